#pragma once

#include "platform/devices/Scanner.h"

namespace test {

// A scanner library that the test sets up: whether it starts, its sources,
// and what each scan ends with (from the event loop, as a real scan does).
class FakeScanner : public devices::IScanner {
    Q_OBJECT

public:
    bool loaded = true;
    QList<devices::ScannerSource> sources;
    bool opens = true;
    devices::ScanResult next{devices::ScanResult::Status::Done, {}, {}};

    bool Loaded() const override { return loaded; }
    QList<devices::ScannerSource> Sources() override;
    bool Open(const QString&) override { return opens; }
    void StartScan() override;
    void Cancel() override;
    bool Scanning() const override { return scanning_; }

private:
    bool scanning_ = false;
    bool cancelled_ = false;
};

}  // namespace test
