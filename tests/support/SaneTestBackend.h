#pragma once

#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QStringList>

namespace test {

// SANE's test backend and nothing else, for the length of a test: a
// configuration folder whose dll.conf names only "test" (or nothing) and
// whose test.conf holds the case's options ("mode Color", "depth 16",
// "three-pass true", "test-picture \"Color pattern\"", ...). SANE_CONFIG_DIR
// names that folder alone, so no other backend loads or probes the network.
// Its first scanner is "test:0", vendor "Noname", model "frontend-tester".
// The library finds its configuration folder at its first start in a process
// and keeps it: one backend of this kind a process (ctest runs each test in
// a process of its own).
class SaneTestBackend {
public:
    explicit SaneTestBackend(const QStringList& options = {}, bool listed = true);
    ~SaneTestBackend();
    SaneTestBackend(const SaneTestBackend&) = delete;
    SaneTestBackend& operator=(const SaneTestBackend&) = delete;

private:
    TempTree folder_;
    QByteArray previous_;
    bool hadPrevious_;
};

}  // namespace test
