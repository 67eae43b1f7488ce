/*
 * Checks file modes and groups, comparing modes as octal text so that a failure shows them
 * readably.
 */
#include "tests/support/FileModes.h"

#include <gtest/gtest.h>
#include <QFile>

namespace test {

std::string Octal(mode_t mode) {
    // The mask drops the file type bits: 0100660 gives "660".
    return QString::number(mode & 07777, 8).toStdString();
}

struct stat StatOf(const QString& path) {
    // Zeroed, so a failed stat gives mode 0 instead of random values.
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << qPrintable(path);
    return info;
}

void ExpectGroupOnly(const QString& root, std::initializer_list<std::pair<QString, mode_t>> paths) {
    const gid_t group = StatOf(root).st_gid;
    for (const auto& [path, mode] : paths) {
        SCOPED_TRACE(qPrintable(path));
        const struct stat info = StatOf(root + u'/' + path);
        EXPECT_EQ(Octal(info.st_mode), Octal(mode));
        EXPECT_EQ(info.st_gid, group);
    }
}

}  // namespace test
