#include "foundation/utTransLog.h"

#include "platform/core/UniqueKey.h"

#include <QUuid>

QString CreateUniqueKey() {
    return core::EncodeUniqueKey(QUuid::createUuid());
}
