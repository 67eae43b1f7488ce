#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace test {

// A desktop whose opener, xdg-open first in PATH, only writes down the
// argument it is given, whose mail composer xdg-email writes down "email" and
// its arguments (and whose xdg-mime has a program for every file), and a temporary folder (TMPDIR) of the test's own,
// both in a folder the test owns. PATH and TMPDIR come back at the end.
class FakeDesktop {
public:
    explicit FakeDesktop(const QString& folder);
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    QString Log() const { return folder_ + QStringLiteral("/opened.log"); }
    QString TempFolder() const { return folder_ + QStringLiteral("/tmp"); }
    // The user's own folder in it, where the program puts its copies.
    QString PrivateFolder() const;
    // Waits up to ten seconds for the opener to have logged n arguments;
    // those it logged.
    QStringList Opened(int n) const;

private:
    QString folder_;
    QByteArray savedPath_;
    QByteArray savedTmp_;
};

}  // namespace test
