/*
 * Plays a scan whose end StartScan queues for the event loop: a Cancel made before that turns the
 * result into Cancelled, otherwise next is sent.
 */
#include "tests/support/FakeScanner.h"

#include "platform/core/Exceptions.h"

#include <QMetaObject>

namespace test {

QList<devices::ScannerSource> FakeScanner::Sources() {
    if (!loaded) throw Exception(QStringLiteral("The scanner library is not loaded."));
    return sources;
}

void FakeScanner::StartScan() {
    scanning_ = true;
    cancelled_ = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a slot can start another scan.
            scanning_ = false;
            Q_EMIT ScanEnded(
                cancelled_ ? devices::ScanResult{devices::ScanResult::Status::Cancelled, {}, {}}
                           : next);
        },
        Qt::QueuedConnection);
}

void FakeScanner::Cancel() {
    if (scanning_) cancelled_ = true;
}

}  // namespace test
