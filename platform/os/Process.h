#pragma once

#include <QString>
#include <QStringList>

namespace os {

// Starts a program with its arguments as separate items, never through a
// shell, in a session of its own, and does not wait for it: it outlives the
// caller and leaves no zombie behind. 0 when the program runs, else the errno
// of the failure (a missing or non-executable file). Paths of this machine.
int StartDetached(const QString& nativeProgram, const QStringList& arguments);

}  // namespace os
