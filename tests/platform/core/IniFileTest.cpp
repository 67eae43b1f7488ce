/*
 * Parses a small settings text held in memory and checks how sections, keys and typed values are
 * looked up. Names match without regard to case, the first of two equal sections or keys wins, and
 * a lookup that finds nothing usable gives the caller's default. A file that does not exist reads
 * like an empty one instead of raising.
 */
#include "platform/core/IniFile.h"

#include <gtest/gtest.h>

namespace {

const char* const Site = R"(; site settings
[DataProvider]
ConnStr = Provider=SQLite;Data Source=C:\Site\site.db;Initial Catalog=CFG;Password=a=b;
[paths]
HelpPath=  C:\Help  
LibPath=..\Lib ; not a comment
[Paging]
Enabled=1
Flag=0
Word=yes
Hex=$1F
[Paths]
HelpPath=second section is ignored
[Server]
ServerKey=first
SERVERKEY=second
NoEquals
)";

}  // namespace

TEST(IniFile, ReadsValuesAsWritten) {
    // The lines end in CR LF here, while the next test parses the same text with bare LF, so both
    // endings have to work.
    const core::IniFile ini =
        core::IniFile::Parse(QString::fromUtf8(Site).replace(u'\n', QLatin1String("\r\n")));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"DataProvider", "ConnStr",
         "Provider=SQLite;Data Source=C:\\Site\\site.db;Initial Catalog=CFG;Password=a=b;"},
        {"PATHS", "helppath", "C:\\Help"},
        {"Paths", "LibPath", "..\\Lib ; not a comment"},
        {"Server", "ServerKey", "first"},
        {"Server", "NoEquals", "<default>"},
        {"Missing", "Key", "<default>"},
    };
    // A value runs from the first equals sign to the line's end, without its outer blanks: ConnStr
    // keeps its later equals signs and semicolons.
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(QLatin1String(c.section), QLatin1String(c.key),
                                 QStringLiteral("<default>")),
                  QLatin1String(c.expected))
            << c.section << "." << c.key;
    EXPECT_EQ(ini.ReadSection(QStringLiteral("server")), QStringList{QStringLiteral("ServerKey")});
    // Five headers give four sections, since [paths] and [Paths] are one.
    EXPECT_EQ(ini.ReadSections().size(), 4);
}

TEST(IniFile, BooleansAndIntegers) {
    const core::IniFile ini = core::IniFile::Parse(QString::fromUtf8(Site));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Paging"), QStringLiteral("Enabled"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Paging"), QStringLiteral("Flag"), true));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Paging"), QStringLiteral("Word"),
                             true));  // non-numeric: default
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Paging"), QStringLiteral("Word"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Paging"), QStringLiteral("Missing"), false));
    // A leading $ marks hexadecimal: $1F is 16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Paging"), QStringLiteral("Hex"), 0), 31);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Paging"), QStringLiteral("Word"), 7), 7);
}

TEST(IniFile, MissingFileReadsEmpty) {
    const core::IniFile ini = core::IniFile::Load(QStringLiteral("/nonexistent/Tervala.ini"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Paths")));
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("Paths"), QStringLiteral("HelpPath"), QStringLiteral("d")),
        QStringLiteral("d"));
}
