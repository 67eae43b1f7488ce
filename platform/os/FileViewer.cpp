#include "platform/os/FileViewer.h"

#include "platform/os/Files.h"

#include <QProcess>
#include <QStringList>

namespace os {

namespace {

// The desktop's answer to an xdg-mime question; empty when it has none.
QString AskDesktop(const QStringList& arguments) {
    QProcess xdgMime;
    xdgMime.start(QStringLiteral("xdg-mime"), arguments);
    if (!xdgMime.waitForFinished(10000)) {
        xdgMime.kill();
        xdgMime.waitForFinished();
        return {};
    }
    if (xdgMime.exitStatus() != QProcess::NormalExit || xdgMime.exitCode() != 0) return {};
    return QString::fromLocal8Bit(xdgMime.readAllStandardOutput()).trimmed();
}

// The opener starts at once and tells nobody when it finds no program, so
// the desktop is asked first which program it has for the file's kind.
class DesktopFileViewer : public IFileViewer {
public:
    bool Show(const QString& nativePath) override {
        const QString type = AskDesktop({QStringLiteral("query"), QStringLiteral("filetype"),
                                         nativePath});
        if (type.isEmpty() ||
            AskDesktop({QStringLiteral("query"), QStringLiteral("default"), type}).isEmpty())
            return false;
        return ShellOpen(nativePath);
    }
};

IFileViewer*& Replacement() {
    static IFileViewer* viewer = nullptr;
    return viewer;
}

}  // namespace

IFileViewer& FileViewer() {
    static DesktopFileViewer desktop;
    return Replacement() ? *Replacement() : desktop;
}

void SetFileViewer(IFileViewer* viewer) {
    Replacement() = viewer;
}

}  // namespace os
