#pragma once

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

// Runs what a user asked for: a menu item, a shortcut, a button, a key or the
// close box. An error of the runtime's kind (a database or lock error, an
// operation refused) is shown in an error box here, at the action, and the
// action ends as its own failure handling left things; EAbort ends it
// silently. Anything else is a fault nobody foresaw and goes to the crash
// reporter. Answers whether the action ran to its end.
bool RunUserAction(const std::function<void()>& AAction);

// Connects a user's signal (its arguments are not passed on) to a handler,
// a member of the receiver or a callable, that runs through RunUserAction.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection ConnectUserAction(Sender* ASender, Signal ASignal, Receiver* AReceiver,
                                          Handler AHandler) {
    return QObject::connect(ASender, ASignal, AReceiver,
                            [AReceiver, handler = std::move(AHandler)] {
                                RunUserAction([&] {
                                    if constexpr (std::is_member_function_pointer_v<Handler>)
                                        (AReceiver->*handler)();
                                    else
                                        handler();
                                });
                            });
}

}  // namespace ui
