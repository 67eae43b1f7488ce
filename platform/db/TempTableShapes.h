#pragma once

#include "platform/db/Translation.h"

#include <QHash>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>

namespace db {

// The translations of statements on global temporary tables by their shape:
// the text with the ##name and the quoted texts left out. A record lock's
// statements name the locked row and the time, so each is a new text; their
// shape is one of a few (a batch of statements on one table is one shape), and a statement of a known shape takes its
// translation with its own name and texts put in, not translated again.
//
// A shape is kept only when its translation shows the name and every quoted
// text, in order, as they stand in the statement, so that putting another
// statement's in gives what translating it would. Safe across threads.
class TempTableShapes {
public:
    // The translation of sql, from its shape or else from translate (whose
    // shape is then kept when it may be).
    Translation Translate(const QString& sql, const std::function<Translation()>& translate);

private:
    std::mutex mutex_;
    QHash<QString, Translation> shapes_;
};

}  // namespace db
