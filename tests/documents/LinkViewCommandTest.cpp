/*
 * Checks the commands that link viewers run: how a kind is found by name, how bracketed references
 * are answered, how a command line is split, and what happens when a command is executed. The
 * plain tests need just the registered kinds, while the fixture adds a site database with three
 * stored documents, a temporary folder and a desktop that records what is opened. A command takes
 * its lookup handler, file name and parameters first and is then executed; the tests look at the
 * outcome in recorded arguments, opened files, call logs, dialogs or error messages. The last test
 * runs the call printing program as a separate process.
 */
#include "documents/fmTextViewer.h"
#include "documents/utCommandLine.h"
#include "documents/utLinkViewCommands.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Blob.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "tests/documents/OutputSite.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QThread>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

// The commands of the link viewers: the registry, substitution, the split
// command line, and each kind run against a real site, a fake desktop and
// the stand-in print libraries.

namespace {

using test::OutputNumber;

// The registry refuses a name it already holds, so registering the built-in kinds twice in one
// process would throw. Looking up one of them tells whether the whole set is in place, which lets
// tests run alone or in any order.
void RegisterOnce() {
    if (!FindLinkViewCommandClass(QStringLiteral("ExecuteCmdLine"))) RegisterLinkViewCommands();
}

// A command whose lookups answer from a table.
template <typename Command>
std::unique_ptr<Command> Answering(std::map<QString, QVariant> values) {
    // The handler keeps its own copy of the table, so the command can outlive the map passed in. A
    // name that is not in the table leaves the value untouched, which is how the tests express an
    // unanswered reference.
    auto command = std::make_unique<Command>();
    command->SetOnGetLookupValue([values](QObject*, const QString& name, QVariant& value) {
        if (const auto it = values.find(name); it != values.end()) value = it->second;
    });
    return command;
}

// Returns an empty string when the step succeeds, so comparing with an empty string checks for
// success and prints the message on failure. Exceptions of other types pass through and fail the
// test by themselves.
QString ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

class LinkViewCommandTest : public test::OutputFixture {
protected:
    // DOC1 has parent folders in its file name, to show that a copy keeps just the last part. DOC2
    // holds the accented letter as two UTF-8 bytes and DOC3 as the single Latin-1 byte E9, which
    // is not valid UTF-8 there; the text viewer test expects both to read the same.
    LinkViewCommandTest() {
        RegisterOnce();
        Define(QStringLiteral("DocumentData"), QStringLiteral("@DocumentKey varchar(22)"),
               QStringLiteral("SELECT Attachment AS FileData FROM CaseAttachments WHERE "
                              "UniqueKey = :DocumentKey"));
        Define(QStringLiteral("NamedDocument"), QStringLiteral("@DocumentKey varchar(22)"),
               QStringLiteral("SELECT FileName, Attachment AS FileData FROM CaseAttachments "
                              "WHERE UniqueKey = :DocumentKey"));
        Define(QStringLiteral("DocumentText"), QStringLiteral("@DocumentKey varchar(22)"),
               QStringLiteral("SELECT Attachment AS FileData FROM CaseAttachments WHERE "
                              "UniqueKey = :DocumentKey"));
        AddDocument(QStringLiteral("DOC1"), QStringLiteral("../../x.sh"), "%PDF-1.4 one");
        AddDocument(QStringLiteral("DOC2"), QStringLiteral("notes.txt"), "caf\xc3\xa9 au lait\n");
        AddDocument(QStringLiteral("DOC3"), QStringLiteral("latin.txt"), "caf\xe9");
    }

    // The values travel as query parameters, so the raw document bytes reach the table without any
    // quoting or text conversion in the statement.
    void AddDocument(const QString& key, const QString& fileName, const QByteArray& data) {
        Run("OFFENSE",
            QStringLiteral("INSERT INTO CaseAttachments (UniqueKey, FileName, Attachment) VALUES "
                           "(:Key, :Name, :Data)"),
            {{QStringLiteral("Key"), key},
             {QStringLiteral("Name"), fileName},
             {QStringLiteral("Data"), data}});
    }
    // Takes the command over, wires it up and hands it back, so it works for the PDF and text
    // kinds derived from this class too. The procedure's DocumentKey is tied to the lookup name
    // Key, and the handler answers that name with the given key. The command holds a pointer to
    // the fixture's database, so it has to be gone before the fixture is.
    std::unique_ptr<TTvLinkViewCmdLaunchDBFile> FromDatabase(std::unique_ptr<TTvLinkViewCmdLaunchDBFile> command,
                                                             const QString& procedure,
                                                             const QString& key) {
        command->SetStoredProcName(procedure);
        command->SetConnection(&database_);
        command->setProperty("Params", QStringLiteral("DocumentKey=[Key]"));
        command->SetOnGetLookupValue([key](QObject*, const QString& name, QVariant& value) {
            if (name == QLatin1String("Key")) value = key;
        });
        return command;
    }

    // Order matters here: the database is built from the connection and must be declared after it,
    // and the desktop takes its path from the temporary tree. Destruction runs the other way
    // round.
    std::unique_ptr<db::Connection> connection_ = site_.Connect(QStringLiteral("OFFENSE"));
    db::Database database_{*connection_};
    test::TempTree tree_;
    test::FakeDesktop desktop_{tree_.Path()};
};

}  // namespace

TEST(LinkViewCommandRegistry, FindsKindsByAnyLetterCaseAndRefusesANameTwice) {
    RegisterOnce();
    EXPECT_NE(FindLinkViewCommandClass(QStringLiteral("launchdbpdffile")), nullptr);
    EXPECT_EQ(FindLinkViewCommandClass(QStringLiteral("Telnet")), nullptr);
    // The clash is found although the letter case differs, and the message quotes the name as the
    // caller wrote it, not as it was first registered.
    EXPECT_EQ(ErrorOf([] {
                  RegisterLinkViewCommand(QStringLiteral("reportdll"),
                                          FindLinkViewCommandClass(QStringLiteral("ReportDLL")));
              }),
              QStringLiteral("Command class name 'reportdll' already registered"));
    // The lookup returns a factory, not an object; calling it makes a new command of the
    // registered class.
    const auto command = FindLinkViewCommandClass(QStringLiteral("CrystalReport"))();
    EXPECT_NE(dynamic_cast<TTvLinkViewCmdCrystalReport*>(command.get()), nullptr);
}

TEST(LinkViewCommandSubstitution, ReferencesAreReplacedOnceFromLeftToRight) {
    const QDateTime date(QDate(2015, 3, 4), QTime(14, 30));
    auto command = Answering<TTvLinkViewCmdExecute>({{QStringLiteral("Key"), QStringLiteral("K1")},
                                                     {QStringLiteral("Date"), date},
                                                     {QStringLiteral("Self"), QStringLiteral("[Key]")},
                                                     {QStringLiteral("Nothing"), QVariant()}});
    struct Case {
        const char* text;
        QVariant expected;
    };
    // A text that is nothing but one reference gives back the answer itself, with its type; as
    // soon as other text surrounds it, the result is a string. Answers are not searched again, so
    // [Self] stays "[Key]". An unanswered reference gives an invalid value alone and nothing
    // inside a text: "a[Unknown]b" becomes "ab". A closing bracket before the first opening one,
    // or an opening one left unclosed, leaves the whole text as it is.
    const Case cases[] = {
        {"bare word", QStringLiteral("bare word")},
        {"[Key]", QStringLiteral("K1")},
        {"-k [Key] --again=[Key]", QStringLiteral("-k K1 --again=K1")},
        {"[Unknown]", QVariant()},
        {"a[Unknown]b", QStringLiteral("ab")},
        {"[Nothing]!", QStringLiteral("!")},
        {"[Date]", date},
        {"[Self]", QStringLiteral("[Key]")},
        {"<[Self]>", QStringLiteral("<[Key]>")},
        {"[Self][Self]", QStringLiteral("[Key][Key]")},
        {"a]b[Key]", QStringLiteral("a]b[Key]")},
        {"[Key", QStringLiteral("[Key")},
    };
    for (const Case& c : cases) {
        const QVariant value = command->ResolveParamText(QLatin1String(c.text));
        EXPECT_EQ(value, c.expected) << c.text;
        // The type is compared as well as the value, since [Date] has to remain a date and time
        // for a procedure parameter and not turn into its text.
        EXPECT_EQ(value.metaType(), c.expected.metaType()) << c.text;
    }
    // A bare word without "=" is no entry; a name twice is an error naming it.
    const TTvNameValueList list =
        ParseNameValueList(QStringLiteral("ReportNum=[OffenseNo];bare;Title=a=b"));
    // An entry is cut at its first equals sign, so "Title=a=b" gives the name Title and the value
    // "a=b".
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, QStringLiteral("ReportNum"));
    EXPECT_EQ(list[1].second, QStringLiteral("a=b"));
    EXPECT_EQ(ErrorOf([] { ParseNameValueList(QStringLiteral("A=1;B=2;A=3")); }),
              QStringLiteral("Duplicate name \"A\" in \"A=1;B=2;A=3\""));
    auto launch = std::make_unique<TTvLinkViewCmdLaunchDBFile>();
    // The property setter applies the same rule against repeated names, and its exception comes
    // out through setProperty.
    EXPECT_FALSE(ErrorOf([&] { launch->setProperty("ErrorMessages", QStringLiteral("X=1;X=2")); })
                     .isEmpty());
}

TEST(LinkViewCommandLine, ASplitLineFollowsTheWindowsRules) {
    struct Case {
        const char* line;
        QStringList arguments;
    };
    // Backslashes count just before a quote: each pair gives one, and an odd one left over makes
    // the quote literal. So two before a quote give one backslash and open a quoted part, three
    // give a backslash and a literal quote, and the two in x\\y both stay. Inside quotes a doubled
    // quote stands for one quote, while a lone pair of quotes is an empty argument. Quoted
    // references with a space in them stay whole, so they can still be answered after the split.
    const Case cases[] = {
        {R"("q\"r")", {QStringLiteral("q\"r")}},
        {R"(a\\"b c")", {QStringLiteral("a\\b c")}},
        {R"(a "" b)", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {R"("a""b" c)", {QStringLiteral("a\"b"), QStringLiteral("c")}},
        {R"(x\\y \\\"z)", {QStringLiteral("x\\\\y"), QStringLiteral("\\\"z")}},
        {"  one\t two  ", {QStringLiteral("one"), QStringLiteral("two")}},
        {R"("[Incident Number]" "[UserName]")",
         {QStringLiteral("[Incident Number]"), QStringLiteral("[UserName]")}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(QLatin1String(c.line)), c.arguments) << c.line;
}

TEST_F(LinkViewCommandTest, AProgramGetsEachValueAsOneArgumentInASessionOfItsOwn) {
    // The recorder writes its session, then its arguments, NUL-ended.
    const auto lib = [](const char* name) { return os::NativePath(GetLibFolder() + QLatin1String(name)); };
    const QString log = tree_.Path() + QStringLiteral("/argv.log");
    QFile script(lib("Recorder.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes to a temporary name and then renames it, so once the log exists it is
    // complete. The session number comes first, stripped of the padding ps adds. NUL is used as
    // the end mark because it cannot occur inside an argument, whereas a line break can and does
    // in this test.
    script.write(QStringLiteral("#!/bin/bash\n"
                                "{ printf '%s\\0' \"$(ps -o sid= -p $$ | tr -d ' ')\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } "
                                "> '%1.tmp' && mv '%1.tmp' '%1'\n")
                     .arg(log)
                     .toUtf8());
    // The script must be closed before it is run: the text has to be on disk, and Linux refuses to
    // execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Creates an empty file without execute permission, for the start failure checked at the end
    // of this test.
    QFile(lib("Plain.sh")).open(QIODevice::WriteOnly);

    // Values that a shell would act on or break apart: quotes, command substitution, separators, a
    // line break, and a leading dash. They arrive unchanged only if no shell reads them on the
    // way.
    const QStringList hostile{QStringLiteral("O'Brien \"Bud\""), QStringLiteral("$(id)"),
                              QStringLiteral("`id`"), QStringLiteral("a;b|c"),
                              QStringLiteral("two\nlines"), QStringLiteral("-rf")};
    auto command = Answering<TTvLinkViewCmdExecute>(
        {{QStringLiteral("A"), hostile[0]}, {QStringLiteral("B"), hostile[1]},
         {QStringLiteral("C"), hostile[2]}, {QStringLiteral("D"), hostile[3]},
         {QStringLiteral("E"), hostile[4]}, {QStringLiteral("F"), hostile[5]}});
    command->SetFileName(QStringLiteral("Recorder.sh"));
    // Were the answers put in before the split, the quotes in O'Brien "Bud" would be taken as
    // quoting and vanish. The last three arguments are literal text that tests an empty argument,
    // an escaped quote and a backslash pair before a quote.
    command->SetCommandLine(QStringLiteral(R"("[A]" [B] [C] "[D]" "[E]" [F] "" "x\"y" a\\"b c")"));
    command->Execute();
    QElapsedTimer waited;
    waited.start();
    // The program runs on its own, so the test polls for the log for at most ten seconds. If it
    // never appears, opening the log below fails the test.
    while (!QFile::exists(log) && waited.elapsed() < 10000)
        QThread::msleep(20);
    QFile recorded(log);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    QStringList argv = QString::fromUtf8(recorded.readAll()).split(QChar(0));
    // The last argument ends in NUL too, so the split leaves one empty piece after it. Just that
    // piece is dropped; the empty argument in the middle has to stay.
    argv.removeLast();
    ASSERT_FALSE(argv.isEmpty());
    // The first entry is the program's session, which must differ from the session of the test
    // process itself.
    EXPECT_NE(argv.takeFirst(), QString::number(getsid(0)));
    const QStringList expected = hostile +
                                 QStringList{QString(), QStringLiteral("x\"y"), QStringLiteral("a\\b c")};
    EXPECT_EQ(argv, expected);

    command->SetFileName(QStringLiteral("Missing.sh"));
    EXPECT_EQ(ErrorOf([&] { command->Execute(); }),
              QStringLiteral("File not found: \"%1\"").arg(GetLibFolder() + QStringLiteral("Missing.sh")));
    // This file exists but may not be executed, so the failure comes from starting it, and the
    // system's reason has to reach the caller together with the path and the command line.
    command->SetFileName(QStringLiteral("Plain.sh"));
    command->SetCommandLine(QStringLiteral("one"));
    EXPECT_EQ(ErrorOf([&] { command->Execute(); }),
              QStringLiteral("Error executing file \"%1\" with command line \"one\": Permission denied")
                  .arg(GetLibFolder() + QStringLiteral("Plain.sh")));
}

TEST_F(LinkViewCommandTest, AFileFromTheDatabaseIsAReadOnlyCopyInThePrivateFolderGoneWithItsCommand) {
    // Declared outside the block so that the paths are still known after the commands, and their
    // copies with them, are gone.
    QStringList copies;
    {
        auto first = FromDatabase(std::make_unique<TTvLinkViewCmdLaunchDBPDFFile>(),
                                  QStringLiteral("DocumentData"), QStringLiteral("DOC1"));
        first->Execute();
        // Running the same command again makes a second copy beside the first, hence "Document
        // (2).pdf". The procedure returns no file name here, so the PDF kind uses a name of its
        // own.
        first->Execute();
        auto named = FromDatabase(std::make_unique<TTvLinkViewCmdLaunchDBFile>(),
                                  QStringLiteral("NamedDocument"), QStringLiteral("DOC1"));
        named->Execute();
        copies = first->TempFiles() + named->TempFiles();
        ASSERT_EQ(copies.size(), 3);
        const QString folder = desktop_.PrivateFolder();
        QStringList natives;
        // The command reports its copies in the program's path form, while the desktop records
        // native paths, so they are converted before being compared.
        for (const QString& copy : copies) natives << os::NativePath(copy);
        EXPECT_EQ(natives, (QStringList{folder + QStringLiteral("/Document.pdf"),
                                        folder + QStringLiteral("/Document (2).pdf"),
                                        folder + QStringLiteral("/x.sh")}));
        EXPECT_EQ(desktop_.Opened(3), natives);
        for (const QString& file : natives) {
            struct stat info {};
            ASSERT_EQ(stat(QFile::encodeName(file).constData(), &info), 0);
            // The mask covers the special bits as well as the permission bits, so the check holds
            // only if the owner may read and nothing else is set, not even execute permission for
            // the copy named x.sh.
            EXPECT_EQ(info.st_mode & 07777, 0400u) << file.toStdString();
        }
        // No row: the configured message, references answered.
        auto missing = FromDatabase(std::make_unique<TTvLinkViewCmdLaunchDBFile>(),
                                    QStringLiteral("DocumentData"), QStringLiteral("NONE"));
        missing->setProperty("ErrorMessages", QStringLiteral("NoFileExists=[Key] holds no data."));
        // The dialog has to be announced before the command runs, because Execute shows it and
        // needs its answer at once.
        dialogs_.ExpectTask(QStringLiteral("NONE holds no data."), static_cast<int>(core::ModalResult::OK));
        missing->Execute();
    }
    for (const QString& copy : copies)
        EXPECT_FALSE(QFile::exists(os::NativePath(copy))) << copy.toStdString();
}

TEST_F(LinkViewCommandTest, AFailingProcedureIsNamedAndATextIsShownInTheViewer) {
    auto failing = FromDatabase(std::make_unique<TTvLinkViewCmdLaunchDBFile>(),
                                QStringLiteral("NoSuchProcedure"), QStringLiteral("DOC1"));
    // The database's own message is kept and gets the procedure's name in front, so a user can
    // tell which command setting is at fault.
    EXPECT_EQ(ErrorOf([&] { failing->Execute(); }),
              QStringLiteral("Stored procedure NoSuchProcedure: Could not find stored procedure "
                             "'NoSuchProcedure'"));
    QStringList shown;
    // The handler answers the modal viewer in place of a user: it checks the form, keeps its text
    // and returns Accepted so that Execute can go on.
    test::ScopedModalHandler viewer(QStringLiteral("TfrmTextViewer"), [&](QDialog& form) {
        auto& text = test::Child<QPlainTextEdit>(form, "edtText");
        EXPECT_TRUE(text.isReadOnly());
        EXPECT_EQ(text.lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Text Viewer"));
        shown << text.toPlainText();
        return static_cast<int>(QDialog::Accepted);
    });
    for (const char* key : {"DOC2", "DOC3"})
        FromDatabase(std::make_unique<TTvLinkViewCmdLaunchDBTextFile>(), QStringLiteral("DocumentText"),
                     QLatin1String(key))
            ->Execute();
    // DOC2 is read as UTF-8 and DOC3, which is not valid UTF-8, as Latin-1. Both give the same
    // accented letter, and the line end of DOC2 is kept.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("caf\u00e9 au lait\n"), QStringLiteral("caf\u00e9")}));
}

TEST_F(LinkViewCommandTest, AFileOpensOnlyWithTheDefaultVerb) {
    const QString file = Temp(QStringLiteral("plan.txt"));
    QFile(file).open(QIODevice::WriteOnly);
    TTvLinkViewCmdLaunchFile command;
    command.SetFileName(file);
    command.SetOperation(QStringLiteral("Open"));
    command.Execute();
    EXPECT_EQ(desktop_.Opened(1), QStringList{file});
    command.SetOperation(QStringLiteral("print"));
    EXPECT_EQ(ErrorOf([&] { command.Execute(); }),
              QStringLiteral("Error opening file \"%1\": operation \"print\" is not supported").arg(file));
    // With no operation set the command gets as far as the missing file and not to the refusal
    // above, so an empty operation counts as the default one.
    command.SetOperation(QString());
    command.SetFileName(file + QStringLiteral(".gone"));
    EXPECT_EQ(ErrorOf([&] { command.Execute(); }),
              QStringLiteral("Error opening file \"%1.gone\": No such file or directory").arg(file));
    // Still one entry: neither the refused operation nor the missing file was handed to the
    // desktop.
    EXPECT_EQ(desktop_.Opened(1), QStringList{file});
}

TEST_F(LinkViewCommandTest, ReportCommandsPassTheirParametersAndOperation) {
    auto report = Answering<TTvLinkViewCmdReportDLL>({{QStringLiteral("Report Number"), OutputNumber},
                                                      {QStringLiteral("UserName"), PrintingUser}});
    report->SetFileName(QStringLiteral("OffPrintDetailed.dll"));
    // The left side is the report's parameter name and the bracketed right side a lookup name,
    // which may contain spaces. IsCopy is passed as literal text.
    report->setProperty("Params", QStringLiteral("ReportNumber=[Report Number];IsCopy=True"));
    report->SetOperation(QStringLiteral("PRINT"));
    const QString pdf = Temp(QStringLiteral("printed.pdf"));
    {
        // Output goes to the PDF file just while this object lives, so the block ends before the
        // preview part begins.
        const test::PrintToFile printer(pdf);
        report->Execute();
    }
    EXPECT_EQ(LibraryCallLog().count(QStringLiteral("PrintReport")), 1);
    const QString text = test::PdfText(pdf);
    EXPECT_TRUE(text.contains(OutputNumber)) << text.toStdString();
    // Without an operation the same report is shown as a preview and not printed.
    report->SetOperation(QString());
    {
        const test::RenderPreviews previews;
        report->Execute();
        EXPECT_EQ(previews.pages.size(), 1u);
    }

    // The report library reads the definition the command names, with the parameter it passes.
    const QString folder = site_.Root() + QStringLiteral("/Tervala.App/Reports");
    test::WriteReportByNumber(folder + QStringLiteral("/number.xml"));
    auto crystal = Answering<TTvLinkViewCmdCrystalReport>({{QStringLiteral("Report Number"), OutputNumber}});
    // The file name is given with a backslash and relative to the application folder, and it must
    // still lead to the definition written above.
    crystal->SetFileName(QStringLiteral("Reports\\number.xml"));
    crystal->setProperty("Params", QStringLiteral("ReportNumber=[Report Number]"));
    LibraryCallLog().clear();
    const test::RenderPreviews previews;
    EXPECT_EQ(ErrorOf([&] { crystal->Execute(); }), QString());
    EXPECT_EQ(LibraryCallLog().count(QStringLiteral("PassParametersAndShow")), 1);
    EXPECT_EQ(previews.pages.size(), 1u);
}

TEST_F(LinkViewCommandTest, AListReadsItsEnabledRowsAndPicksTheDefault) {
    const auto add = [&](const char* key, const char* title, const char* kind, int isDefault, int enabled) {
        Run("CFG",
            QStringLiteral("INSERT INTO CfgLinkViewCommand (UniqueKey, LinkViewFKey, Enabled, Title, "
                           "CommandType, DefaultCommand, ShortCut, FileName, CommandLine, Params) "
                           "VALUES (:Key, 'VIEW', :Enabled, :Title, :Kind, :Default, 'Ctrl+K', "
                           "'CadCallPdf', '\"[Incident Number]\"', 'A=[B]')"),
            {{QStringLiteral("Key"), QLatin1String(key)},
             {QStringLiteral("Title"), QLatin1String(title)},
             {QStringLiteral("Kind"), QLatin1String(kind)},
             {QStringLiteral("Default"), isDefault},
             {QStringLiteral("Enabled"), enabled}});
    };
    // Two of these four rows must be left out: C3 because no kind is called Telnet, and C4 because
    // it is disabled. C2 spells its kind in lower case and is accepted. Beta is inserted before
    // Alpha, so the order checked below comes from the titles.
    add("C1", "Beta", "ExecuteCmdLine", 0, 1);
    add("C2", "Alpha", "launchdbtextfile", 0, 1);
    add("C3", "Gamma", "Telnet", 1, 1);
    add("C4", "Delta", "ReportDLL", 0, 0);
    TTvLinkViewCommandList list;
    QStringList asked;
    list.SetOnGetLookupValue([&](QObject*, const QString& name, QVariant& value) {
        asked << name;
        value = QStringLiteral("answer");
    });
    list.AddCommandsFromTable(database_, QStringLiteral("Cfg..CfgLinkViewCommand"), QStringLiteral("VIEW"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.First()->Title(), QStringLiteral("Alpha"));
    // The row marked as default was the skipped C3, so the first command takes its place.
    EXPECT_EQ(list.DefaultCommand(), list.First());
    EXPECT_EQ(list.Last()->ShortCut(), QKeySequence(QStringLiteral("Ctrl+K")));
    EXPECT_EQ(list.Last()->property("CommandLine").toString(), QStringLiteral("\"[Incident Number]\""));
    // The command has no handler of its own; its question goes to the list's handler. The check
    // after it also shows that loading the rows asked for nothing.
    EXPECT_EQ(list.Last()->ResolveParamText(QStringLiteral("[X]")), QStringLiteral("answer"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("X")});
    Run("CFG", QStringLiteral("UPDATE CfgLinkViewCommand SET DefaultCommand = 1"));
    TTvLinkViewCommandList again;
    again.AddCommandsFromTable(database_, QStringLiteral("Cfg..CfgLinkViewCommand"), QStringLiteral("VIEW"));
    // With every row marked as default, the last marked command in the list wins, here Beta.
    EXPECT_EQ(again.DefaultCommand(), again.Last());
}

TEST(CallPrinter, WritesTheCallPageOrEndsWithOneWhenItCannot) {
    const QString program = test::BuildPath(TEST_OUTPUT_DIR "/CadCallPdf");
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("call.pdf"));
    // Starts at a value that success cannot give, so a run that never reports its exit code fails
    // the check.
    int code = -1;
    test::ToolOutput(program, {QStringLiteral("SO26CAD000042"), QStringLiteral("O'Brien \"Bud\""), pdf}, &code);
    EXPECT_EQ(code, 0);
    const QString text = test::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("SO26CAD000042"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("O'Brien \"Bud\""))) << text.toStdString();
    // The parent folder does not exist, so the file cannot be created. The program must then end
    // with code 1, name the path on standard error and leave no file.
    const QString nowhere = folder.filePath(QStringLiteral("missing/call.pdf"));
    QProcess printer;
    printer.start(program, {QStringLiteral("X"), QStringLiteral("Y"), nowhere});
    printer.waitForFinished(-1);
    EXPECT_EQ(printer.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(printer.readAllStandardError()).contains(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere));
}
