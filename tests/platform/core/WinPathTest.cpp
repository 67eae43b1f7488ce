/*
 * Checks path functions that follow Windows rules by text alone, whatever system the test runs on.
 * The first test takes paths apart into drive, folder, name and extension; the second resolves dot
 * segments without climbing above the root.
 */
#include "platform/core/WinPath.h"

#include <gtest/gtest.h>

TEST(WinPath, SplitsWindowsFormPaths) {
    struct Case {
        const char* path;
        const char* drive;
        const char* filePath;
        const char* fileName;
        const char* ext;
    } cases[] = {
        {"C:\\Apps\\Offense.exe", "C:", "C:\\Apps\\", "Offense.exe", ".exe"},
        {"\\\\srv\\data\\Tervala.Cfg\\Tervala.ini", "\\\\srv\\data", "\\\\srv\\data\\Tervala.Cfg\\",
         "Tervala.ini", ".ini"},
        {"/usr/lib/x", "", "/usr/lib/", "x", ""},
        {"C:name.txt", "C:", "C:", "name.txt", ".txt"},
        {"plain", "", "", "plain", ""},
    };
    // For a network path the drive is server and share together. The extension keeps its dot and
    // comes from the last name only, so the dot in the folder Tervala.Cfg does not count.
    for (const Case& c : cases) {
        const QString p = QString::fromLatin1(c.path);
        EXPECT_EQ(ExtractFileDrive(p), QLatin1String(c.drive)) << c.path;
        EXPECT_EQ(ExtractFilePath(p), QLatin1String(c.filePath)) << c.path;
        EXPECT_EQ(ExtractFileName(p), QLatin1String(c.fileName)) << c.path;
        EXPECT_EQ(ExtractFileExt(p), QLatin1String(c.ext)) << c.path;
    }
    EXPECT_EQ(ChangeFileExt(QStringLiteral("C:\\a\\b.dll"), QStringLiteral(".so")),
              QStringLiteral("C:\\a\\b.so"));
    // The folder loses its trailing backslash, except at a drive's root, where "C:" alone would
    // mean the drive's current folder.
    EXPECT_EQ(ExtractFileDir(QStringLiteral("C:\\a\\b.txt")), QStringLiteral("C:\\a"));
    EXPECT_EQ(ExtractFileDir(QStringLiteral("C:\\b.txt")), QStringLiteral("C:\\"));
}

TEST(WinPath, CollapsesDotsWithinTheRoot) {
    EXPECT_EQ(CollapseWinPath(QStringLiteral("C:\\a\\.\\b\\..\\c\\")),
              QStringLiteral("C:\\a\\c\\"));
    EXPECT_EQ(CollapseWinPath(QStringLiteral("C:\\..\\..\\x")), QStringLiteral("C:\\x"));
    EXPECT_EQ(CollapseWinPath(QStringLiteral("\\\\srv\\data\\Tervala.Cfg\\..\\Lib")),
              QStringLiteral("\\\\srv\\data\\Lib"));
    // The share is the root, so both steps up are dropped.
    EXPECT_EQ(CollapseWinPath(QStringLiteral("\\\\srv\\data\\..\\..\\Lib")),
              QStringLiteral("\\\\srv\\data\\Lib"));
    EXPECT_EQ(CollapseWinPath(QStringLiteral("C:/a//b")), QStringLiteral("C:\\a\\b"));
}
