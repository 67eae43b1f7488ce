#include "tests/support/SaneTestBackend.h"

namespace test {

SaneTestBackend::SaneTestBackend(const QStringList& options, bool listed)
    : previous_(qgetenv("SANE_CONFIG_DIR")),
      hadPrevious_(qEnvironmentVariableIsSet("SANE_CONFIG_DIR")) {
    folder_.WriteFile(QStringLiteral("dll.conf"), listed ? QByteArray("test\n") : QByteArray());
    // The backend takes no defaults for what its file leaves out: the size of
    // a scan comes first, the case's options after it (a later line wins).
    const QStringList size{QStringLiteral("resolution 50.0"), QStringLiteral("tl_x 0.0"),
                           QStringLiteral("tl_y 0.0"), QStringLiteral("br_x 80.0"),
                           QStringLiteral("br_y 100.0")};
    folder_.WriteFile(QStringLiteral("test.conf"), ((size + options).join(u'\n') + u'\n').toUtf8());
    // Without a trailing colon: this folder and no other.
    qputenv("SANE_CONFIG_DIR", folder_.Path().toLocal8Bit());
}

SaneTestBackend::~SaneTestBackend() {
    if (hadPrevious_)
        qputenv("SANE_CONFIG_DIR", previous_);
    else
        qunsetenv("SANE_CONFIG_DIR");
}

}  // namespace test
