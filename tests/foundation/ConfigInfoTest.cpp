/*
 * Tests how a program finds its site file and what the configuration component reads from it.
 * Workstation lays out drives, a network share and a current folder below a temporary tree, so the
 * search can be checked with Windows paths while the files sit in native folders. The search tests
 * fix the order of the places looked in. The component tests cover connection string overlays,
 * library paths, the locks on the setters, mobile installations and rereading after a change. A
 * test writes its files and sets the program's path before it creates the component, because
 * creation already searches and loads.
 */
#include "foundation/utConfigInfo.h"
#include "platform/core/Exceptions.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Makes a complete site file in which only the connection string and the help folder vary. An
// empty connStr still writes the ConnStr key, but without a value, which is the case the component
// refuses. LibPath is relative on purpose, so it has to be expanded against the site file's
// folder.
QByteArray SiteIni(const char* connStr = "Provider=SQLite;Data Source=site.db;Initial Catalog=CFG",
                   const char* help = "C:\\Help") {
    return QByteArray("[Paths]\nHelpPath=") + help +
           "\nLogPath=C:\\Logs\nLibPath=..\\Lib\n[Paging]\nEnabled=1\n[Server]\nServerKey="
           "0123456789abcdefghijkl\n"
           "[DataProvider]\nConnStr=" +
           connStr + "\n";
}

// A workstation: drives C: and D: fixed, E: removable, N: mapped to \\srv\data,
// every one a folder of a temporary tree; the current folder is C:\cwd.
class Workstation {
public:
    // Each %1 becomes the path of the tree, so C: is its folder c, and both N: and the share
    // \\srv\data are its folder share.
    Workstation()
        : drives_(QStringLiteral("C: fixed %1/c; D: fixed %1/d; E: removable %1/e;"
                                 "N: network \\\\srv\\data; \\\\srv\\data %1/share")
                      .arg(tree_.Path())),
          cwd_(tree_.MakeFolder(QStringLiteral("c/cwd"))) {}

    // relative: below the tree, "c/...", "d/...", "e/...", "share/..." or "cwd/...".
    QString Write(const QString& relative, const QByteArray& text = SiteIni()) {
        return tree_.WriteFile(relative, text);
    }
    QString Folder(const QString& relative) { return tree_.MakeFolder(relative); }
    // Gives the real path in the tree, which ScopedProgramFile is given; the expected results are
    // in drive or network form instead.
    QString Native(const QString& relative) const { return tree_.Path() + u'/' + relative; }

private:
    // Declared first because the drive table and the current folder are built from its path. It is
    // also destroyed last, after both have been undone.
    test::TempTree tree_;
    test::ScopedDriveTable drives_;
    test::ScopedCurrentDir cwd_;
};

}  // namespace

// Most cases offer two files, and the expected one shows which place wins. The mobile file beside
// the program comes before Tervala.Cfg next to the program's Tervala.App folder. Tervala.Cfg below
// the current folder comes before the one at the root of the program's drive, and that before the
// other drives, fixed ones ahead of network ones. Removable drives are skipped. Letter case does
// not matter for finding a file, and the result is spelled Tervala.Cfg and Tervala.ini whatever
// the disk says.
TEST(SiteFileSearch, FindsTheFileWhereTheProgramExpectsIt) {
    struct Case {
        const char* name;
        const char* program;             // native, relative to the tree
        std::vector<const char*> files;  // native, relative to the tree
        const char* expected;            // Windows form; "" when not found
    } cases[] = {
        {"marker folder, any letter case",
         "c/Apps/tervala.app/Offense/offense",
         {"c/Apps/TERVALA.CFG/Tervala.ini", "c/Tervala.Cfg/Tervala.ini"},
         "C:\\Apps\\Tervala.Cfg\\Tervala.ini"},
        {"mobile file beside the program wins",
         "c/Apps/Tervala.App/offense",
         {"c/Apps/Tervala.App/TervalaMCT.ini", "c/Apps/Tervala.Cfg/Tervala.ini"},
         "C:\\Apps\\Tervala.App\\TervalaMCT.ini"},
        {"relative folder of the current folder",
         "d/Prog/offense",
         {"c/cwd/Tervala.Cfg/Tervala.ini", "d/Tervala.Cfg/Tervala.ini"},
         "C:\\cwd\\Tervala.Cfg\\Tervala.ini"},
        {"root of the program's drive",
         "d/Prog/offense",
         {"d/Tervala.Cfg/Tervala.ini", "c/Tervala.Cfg/Tervala.ini"},
         "D:\\Tervala.Cfg\\Tervala.ini"},
        {"C: to Z: skipping removable drives",
         "d/Prog/offense",
         {"e/Tervala.Cfg/Tervala.ini", "share/Tervala.Cfg/Tervala.ini"},
         "N:\\Tervala.Cfg\\Tervala.ini"},
        {"fixed drive before network drive",
         "d/Prog/offense",
         {"share/Tervala.Cfg/Tervala.ini", "c/tervala.cfg/TERVALA.INI"},
         "C:\\Tervala.Cfg\\Tervala.ini"},
        {"not found", "d/Prog/offense", {"e/Tervala.Cfg/Tervala.ini", "d/Prog/Tervala.ini"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps the files of one case from being found in the next.
        Workstation ws;
        for (const char* file : c.files)
            ws.Write(QLatin1String(file));
        // The program file is empty; the search depends on where it lies, not on what it holds.
        ws.Write(QLatin1String(c.program), "");
        test::ScopedProgramFile program(ws.Native(QLatin1String(c.program)));
        // An empty expected text means that the search must fail with an exception, not return an
        // empty name.
        if (*c.expected) {
            EXPECT_EQ(FindSiteIniFile(), QLatin1String(c.expected));
        } else {
            try {
                FindSiteIniFile();
                ADD_FAILURE() << "a site file was found";
            } catch (const EIniFileException& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Tervala.ini not found."));
            }
        }
    }
}

TEST(SiteFileSearch, StartsFromTheGivenFileName) {
    Workstation ws;
    ws.Write(QStringLiteral("share/Apps/Tervala.Cfg/Tervala.ini"));
    // The given name takes the place of the program's own path, so no program file is set here.
    // The answer stays in network form although N: is mapped to the same share.
    EXPECT_EQ(FindSiteIniFile(QStringLiteral("\\\\srv\\data\\Apps\\Tervala.App\\x.exe")),
              QStringLiteral("\\\\srv\\data\\Apps\\Tervala.Cfg\\Tervala.ini"));
}

TEST(TervalaIni, ConnectionStringOverlay) {
    Workstation ws;
    ws.Write(QStringLiteral("c/Tervala.Cfg/Tervala.ini"));
    test::ScopedProgramFile program(ws.Native(QStringLiteral("c/offense")));
    // The overlay is a method of the component, which cannot be created without a site file; the
    // file's contents play no part in the cases.
    const TTervalaIni ini;
    // A key matches in any letter case and is replaced where it stands, in the overlay's spelling;
    // new keys go to the end. An empty value removes the key, and a part without an equals sign is
    // ignored. A value may contain equals signs, as in "Password=a=b". For "A=1;B=2" with
    // "b=3;a=", B becomes b=3 in place and A is removed, which leaves "b=3". One closing semicolon
    // is dropped, so "A=1;;" becomes "A=1;", while an empty part in the middle stays.
    struct Case {
        const char* base;
        const char* overlay;
        const char* expected;
    } cases[] = {
        {"Provider=P;user id=y;Data Source=S", "User ID=x", "Provider=P;User ID=x;Data Source=S"},
        {"Provider=P;Integrated Security=SSPI;Data Source=S",
         "Integrated Security=;User ID=u;Password=p",
         "Provider=P;Data Source=S;User ID=u;Password=p"},
        {"A=1;B=2;", "", "A=1;B=2"},
        {"A=1;;B=2", "", "A=1;;B=2"},
        {"A=1;;", "", "A=1;"},
        {";", "", ""},
        {"", "", ""},
        {"A=1", "Junk;B=", "A=1"},
        {"A=1", "Password=a=b;", "A=1;Password=a=b"},
        {"A=1;B=2", "b=3;a=", "b=3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ApplyConnectionStringOverlay(QLatin1String(c.base), QLatin1String(c.overlay)),
                  QLatin1String(c.expected))
            << c.base << " + " << c.overlay;
}

TEST(TervalaIni, LibraryPath) {
    Workstation ws;
    ws.Write(QStringLiteral("c/Apps/Tervala.Cfg/Tervala.ini"));
    ws.Write(QStringLiteral("share/Tervala.Cfg/Tervala.ini"));
    test::ScopedProgramFile program(ws.Native(QStringLiteral("c/Apps/Tervala.App/offense")));
    TTervalaIni ini;
    // Both locks have to be opened, or SetTervalaIni and SetLibPathUnexpanded below would raise an
    // error.
    ini.SetOverrideIniFileName(true);
    ini.SetOverrideSettings(true);
    // An empty path gives the site file's own folder with a closing backslash. A relative path
    // starts from that folder, so "..\Lib" climbs from C:\Apps\Tervala.Cfg to C:\Apps\Lib. A
    // leading slash of either kind means the root of the site file's drive or share. A full path
    // is taken as it stands.
    struct Case {
        const char* siteFile;
        const char* libPath;
        const char* expected;
    } cases[] = {
        {"C:\\Apps\\Tervala.Cfg\\Tervala.ini", "", "C:\\Apps\\Tervala.Cfg\\"},
        {"C:\\Apps\\Tervala.Cfg\\Tervala.ini", "Lib", "C:\\Apps\\Tervala.Cfg\\Lib"},
        {"C:\\Apps\\Tervala.Cfg\\Tervala.ini", "..\\Lib", "C:\\Apps\\Lib"},
        {"C:\\Apps\\Tervala.Cfg\\Tervala.ini", "\\Shared\\Lib", "C:\\Shared\\Lib"},
        {"C:\\Apps\\Tervala.Cfg\\Tervala.ini", "D:\\Lib", "D:\\Lib"},
        {"C:\\Apps\\Tervala.Cfg\\Tervala.ini", "\\\\srv\\data\\Lib", "\\\\srv\\data\\Lib"},
        {"C:\\Apps\\Tervala.Cfg\\Tervala.ini", "/usr/lib/x", "C:\\usr\\lib\\x"},
        {"\\\\srv\\data\\Tervala.Cfg\\Tervala.ini", "..\\Lib", "\\\\srv\\data\\Lib"},
        {"\\\\srv\\data\\Tervala.Cfg\\Tervala.ini", "\\Lib", "\\\\srv\\data\\Lib"},
        {"N:\\Tervala.Cfg\\Tervala.ini", "..\\Lib",
         "\\\\srv\\data\\Lib"},  // the network form of a mapped drive
    };
    for (const Case& c : cases) {
        // SetTervalaIni refuses a file that does not exist, which is why the site files on C: and
        // on the share were written above. The one on the share serves the \\srv\data and the N:
        // cases alike.
        ini.SetTervalaIni(QLatin1String(c.siteFile));
        ini.SetLibPathUnexpanded(QLatin1String(c.libPath));
        EXPECT_EQ(ini.LibPath(), QLatin1String(c.expected)) << c.siteFile << " + " << c.libPath;
    }
}

// A site file written on this machine may name its folders as paths of it.
TEST(TervalaIni, APathOfThisMachineNamesItsFolderInDriveForm) {
    Workstation ws;
    // The paths are written in native form and must come back as drive paths, each by the drive
    // whose folder contains it. The share's folder is reported as N:, its mapped letter, and not
    // as \\srv\data.
    ws.Write(QStringLiteral("c/Apps/Tervala.Cfg/Tervala.ini"),
             ("[Paths]\nHelpPath=" + ws.Native(QStringLiteral("c/Help")) +
              "\nLogPath=" + ws.Native(QStringLiteral("d/Logs")) +
              "\nLibPath=" + ws.Native(QStringLiteral("share/Lib")) +
              "\n[DataProvider]\nConnStr=Provider=SQLite;Data Source=site.db\n")
                 .toUtf8());
    test::ScopedProgramFile program(ws.Native(QStringLiteral("c/Apps/Tervala.App/offense")));
    const TTervalaIni ini;
    EXPECT_EQ(ini.HelpFilePath(), QStringLiteral("C:\\Help"));
    EXPECT_EQ(ini.LogFilePath(), QStringLiteral("D:\\Logs"));
    EXPECT_EQ(ini.LibPath(), QStringLiteral("N:\\Lib"));
}

TEST(TervalaIni, LibraryFolderAndFiles) {
    Workstation ws;
    ws.Write(QStringLiteral("c/Apps/Tervala.Cfg/Tervala.ini"));
    ws.Write(QStringLiteral("c/Apps/Lib/Crystal.dll"), "");
    test::ScopedProgramFile program(ws.Native(QStringLiteral("c/Apps/Tervala.App/offense")));
    // The site file says "..\Lib", counted from C:\Apps\Tervala.Cfg; the result ends in a
    // backslash.
    EXPECT_EQ(GetLibFolder(), QStringLiteral("C:\\Apps\\Lib\\"));
    // A bare file name gets the library folder in front even though this file does not exist
    // there. A full path is only tidied of its "..". A name with a folder in it is counted from
    // the current folder, C:\cwd, not from the library folder.
    EXPECT_EQ(ResolveLibraryFile(QStringLiteral("MNILib.dll")),
              QStringLiteral("C:\\Apps\\Lib\\MNILib.dll"));
    EXPECT_EQ(ResolveLibraryFile(QStringLiteral("C:\\Apps\\Lib\\..\\Lib\\Crystal.dll")),
              QStringLiteral("C:\\Apps\\Lib\\Crystal.dll"));
    EXPECT_EQ(ResolveLibraryFile(QStringLiteral("sub\\Other.dll")),
              QStringLiteral("C:\\cwd\\sub\\Other.dll"));
}

// The loading sequence and the setter rules, one step after another on one component.
TEST(TervalaIni, LoadingSequenceAndSetterRules) {
    Workstation ws;
    const QString site = QStringLiteral("C:\\Apps\\Tervala.Cfg\\Tervala.ini");
    const QString other = QStringLiteral("D:\\Other.ini");
    ws.Write(QStringLiteral("c/Apps/Tervala.Cfg/Tervala.ini"));
    ws.Write(QStringLiteral("d/Other.ini"),
             SiteIni("Provider=SQLite;Data Source=other.db", "D:\\Help"));
    // This file can be found and read but lacks a connection string, unlike It's.ini below, which
    // is never written.
    ws.Write(QStringLiteral("d/Empty.ini"), SiteIni(""));
    test::ScopedProgramFile program(ws.Native(QStringLiteral("c/Apps/Tervala.App/offense")));

    TTervalaIni ini;
    // Creation alone has searched for the file and loaded it, with both overrides still off.
    EXPECT_EQ(ini.TervalaIni(), site);
    EXPECT_FALSE(ini.IsMobile());
    EXPECT_TRUE(ini.PagingEnabled());
    EXPECT_EQ(ini.HelpFilePath(), QStringLiteral("C:\\Help"));
    EXPECT_EQ(ini.LogFilePath(), QStringLiteral("C:\\Logs"));
    EXPECT_EQ(ini.ServerKey(), QStringLiteral("0123456789abcdefghijkl"));
    EXPECT_EQ(ini.LibPathUnexpanded(), QStringLiteral("..\\Lib"));
    EXPECT_EQ(ini.ConnectionString(),
              QStringLiteral("Provider=SQLite;Data Source=site.db;Initial Catalog=CFG"));

    using Step = std::function<void(TTervalaIni&)>;
    // The rows run in order on one component, and each starts from the state the earlier ones
    // left. Moving or removing one can break those after it: for example, the values can be set
    // only after "override settings" has opened the lock.
    struct Row {
        const char* step;
        Step action;
        const char* error;  // the exact message of a plain Exception, "" for success
        // True for errors about the file itself, which raise EIniFileException; a locked setter
        // raises a plain Exception.
        bool iniFileError = false;
    } rows[] = {
        {"ConnectionString locked", [](auto& i) { i.SetConnectionString("x"); },
         "Cannot set ConnectionString when OverrideSettings is False"},
        {"HelpFilePath locked", [](auto& i) { i.SetHelpFilePath("x"); },
         "Cannot set HelpFilePath when OverrideSettings is False"},
        {"IsMobile locked", [](auto& i) { i.SetIsMobile(true); },
         "Cannot set IsMobile when OverrideSettings is False"},
        {"LogFilePath locked", [](auto& i) { i.SetLogFilePath("x"); },
         "Cannot set LogFilePath when OverrideSettings is False"},
        {"PagingEnabled locked", [](auto& i) { i.SetPagingEnabled(false); },
         "Cannot set PagingEnabled when OverrideSettings is False"},
        {"ServerKey locked", [](auto& i) { i.SetServerKey("x"); },
         "Cannot set ServerKey when OverrideSettings is False"},
        {"LibPathUnexpanded locked", [](auto& i) { i.SetLibPathUnexpanded("x"); },
         "Cannot set LibPathUnexpanded when OverrideSettings is False"},
        {"TervalaIni locked", [&](auto& i) { i.SetTervalaIni(other); },
         "Cannot set TervalaIni when OverrideIniFileName is False"},
        {"override settings", [](auto& i) { i.SetOverrideSettings(true); }, ""},
        {"set values",
         [](auto& i) {
             // These values differ from the site file's, so the later reread is visible.
             i.SetConnectionString("Provider=SQLite;Data Source=mine.db");
             i.SetHelpFilePath("H");
             i.SetIsMobile(true);
             i.SetPagingEnabled(false);
         },
         ""},
        {"overlay applies at once",
         [](auto& i) { i.SetConnectionStringOverlay("Initial Catalog=RMS"); }, ""},
        {"settings read again", [](auto& i) { i.SetOverrideSettings(false); }, ""},
        {"override file name", [](auto& i) { i.SetOverrideIniFileName(true); }, ""},
        {"missing file refused", [](auto& i) { i.SetTervalaIni("D:\\It's.ini"); },
         "File not found: 'D:\\It''s.ini'", true},
        {"file without ConnStr", [](auto& i) { i.SetTervalaIni("D:\\Empty.ini"); },
         "Database connection information not found in D:\\Empty.ini (DataProvider.ConnStr)", true},
        {"other file read", [&](auto& i) { i.SetTervalaIni(other); }, ""},
        {"search again", [](auto& i) { i.SetOverrideIniFileName(false); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        // The help path stands for the whole state when a refused setter is checked for side
        // effects.
        const QString before = ini.HelpFilePath();
        try {
            row.action(ini);
            // Reached only when the step raised nothing, so a row that names an error fails here.
            EXPECT_STREQ(row.error, "") << "no error was raised";
        } catch (const EIniFileException& e) {
            // The two handlers keep the kinds of error apart: the right message in the wrong type
            // still fails the test.
            EXPECT_TRUE(row.iniFileError) << "an ini-file error: " << e.what();
            EXPECT_EQ(e.Message(), QLatin1String(row.error));
        } catch (const Exception& e) {
            EXPECT_FALSE(row.iniFileError) << "a plain Exception: " << e.what();
            EXPECT_EQ(e.Message(), QLatin1String(row.error));
            EXPECT_EQ(ini.HelpFilePath(), before) << "a refused setter changed nothing";
        }
        // Checks that belong to one step are chosen by its name, so renaming a row without its
        // branch below would silently skip them.
        const QString step = QLatin1String(row.step);
        if (step == QLatin1String("set values")) {
            // No Initial Catalog is left over from the site file: the setter replaces the whole
            // string.
            EXPECT_EQ(ini.ConnectionString(),
                      QStringLiteral("Provider=SQLite;Data Source=mine.db"));
            EXPECT_TRUE(ini.IsMobile());
        } else if (step == QLatin1String("overlay applies at once")) {
            // The overlay is merged into the string set by hand, without reading the file again.
            EXPECT_EQ(ini.ConnectionString(),
                      QStringLiteral("Provider=SQLite;Data Source=mine.db;Initial Catalog=RMS"));
        } else if (step == QLatin1String("settings read again")) {
            // Locking the settings again reloads them from the site file, which undoes the "H" and
            // the disabled paging set by hand.
            EXPECT_EQ(ini.HelpFilePath(), QStringLiteral("C:\\Help"));
            EXPECT_TRUE(ini.PagingEnabled());
        } else if (step == QLatin1String("missing file refused")) {
            // The old name stays after the refusal. In the message the apostrophe of It's.ini is
            // doubled, because the name is quoted.
            EXPECT_EQ(ini.TervalaIni(), site);
        } else if (step == QLatin1String("other file read")) {
            // Choosing another file also loads its settings, so the help folder moves to D:\Help.
            EXPECT_EQ(ini.TervalaIni(), other);
            EXPECT_EQ(ini.HelpFilePath(), QStringLiteral("D:\\Help"));
        } else if (step == QLatin1String("search again")) {
            // Giving up the file name override starts a new search, which finds the first site
            // file again and reloads from it.
            EXPECT_EQ(ini.TervalaIni(), site);
            EXPECT_EQ(ini.HelpFilePath(), QStringLiteral("C:\\Help"));
        }
    }
}

TEST(TervalaIni, MobileInstallation) {
    Workstation ws;
    ws.Write(QStringLiteral("c/Apps/Tervala.Cfg/Tervala.ini"));
    // The office file is there as well, so the test shows that the mobile one wins and that
    // finding it is what sets IsMobile.
    ws.Write(QStringLiteral("c/Apps/Tervala.App/TervalaMCT.ini"),
             SiteIni("Provider=SQLite;Data Source=mobile.db", "C:\\MobileHelp"));
    test::ScopedProgramFile program(ws.Native(QStringLiteral("c/Apps/Tervala.App/offense")));
    const TTervalaIni ini;
    EXPECT_TRUE(ini.IsMobile());
    EXPECT_EQ(ini.TervalaIni(), QStringLiteral("C:\\Apps\\Tervala.App\\TervalaMCT.ini"));
    EXPECT_EQ(ini.HelpFilePath(), QStringLiteral("C:\\MobileHelp"));
}

TEST(TervalaIni, CreationFailsWithoutConnectionString) {
    Workstation ws;
    ws.Write(QStringLiteral("c/Tervala.Cfg/Tervala.ini"), SiteIni(""));
    test::ScopedProgramFile program(ws.Native(QStringLiteral("c/offense")));
    try {
        TTervalaIni ini;
        // Reaching this line means that the constructor did not throw.
        FAIL() << "created without a connection string";
    } catch (const EIniFileException& e) {
        // The message names the file in drive form and the missing entry as section and key, so a
        // user can find what to fill in.
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Database connection information not found in "
                                 "C:\\Tervala.Cfg\\Tervala.ini (DataProvider.ConnStr)"));
    }
}

// Each configuration made later in the process takes the site file as the
// first found and read it, until the file or the program's folder changes:
// a rewritten file (same size, its time put back) and a laptop's file that
// appears beside the program are seen by the next configuration.
TEST(TervalaIni, ALaterConfigurationSeesTheSiteFileChangedOrALaptopFileAdded) {
    Workstation ws;
    const QString office = ws.Write(QStringLiteral("c/Apps/Tervala.Cfg/Tervala.ini"),
                                    SiteIni("Provider=SQLite;Data Source=site.db", "C:\\Help1"));
    ws.Write(QStringLiteral("c/Apps/Tervala.App/offense"), "");
    ws.Write(QStringLiteral("d/Apps/Tervala.Cfg/Tervala.ini"));
    ws.Write(QStringLiteral("d/Apps/Tervala.App/offense"), "");
    test::WaitUntilFilesSettle();
    {
        // The inner block ends this program path before the one on D: is set.
        test::ScopedProgramFile program(ws.Native(QStringLiteral("c/Apps/Tervala.App/offense")));
        EXPECT_EQ(TTervalaIni().HelpFilePath(), QStringLiteral("C:\\Help1"));
        // The second configuration, made with nothing changed in between, must give the same
        // answer as the first.
        EXPECT_EQ(TTervalaIni().HelpFilePath(), QStringLiteral("C:\\Help1"));
        ws.Write(QStringLiteral("c/Apps/Tervala.Cfg/Tervala.ini"),
                 SiteIni("Provider=SQLite;Data Source=site.db", "C:\\Help2"));
        // Help1 and Help2 are equally long, so with the old time put back neither size nor
        // modification time gives the change away.
        test::SetOldModificationTime(office);
        EXPECT_EQ(TTervalaIni().HelpFilePath(), QStringLiteral("C:\\Help2"));
    }
    test::ScopedProgramFile program(ws.Native(QStringLiteral("d/Apps/Tervala.App/offense")));
    // There is no mobile file beside the program on D: yet. This first search must not settle the
    // answer for the next configuration, made from the same folder.
    EXPECT_FALSE(TTervalaIni().IsMobile());
    ws.Write(QStringLiteral("d/Apps/Tervala.App/tervalamct.INI"),
             SiteIni("Provider=SQLite;Data Source=mobile.db", "C:\\MobileHelp"));
    const TTervalaIni laptop;
    EXPECT_TRUE(laptop.IsMobile());
    // The file was written as tervalamct.INI, but its name is reported in the usual spelling.
    EXPECT_EQ(laptop.TervalaIni(), QStringLiteral("D:\\Apps\\Tervala.App\\TervalaMCT.ini"));
    EXPECT_EQ(laptop.HelpFilePath(), QStringLiteral("C:\\MobileHelp"));
}
