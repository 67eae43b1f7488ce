/*
 * Runs reports from XML definitions to finished PDFs or previews against a small test site and
 * checks both the output and the error texts. The fixture writes two definitions into the site's
 * Reports folder and opens a CFG database; tests then go in at one of three levels: the bridge
 * object, a single report, or a menu built from catalogue rows. Parameter names and values are set
 * before a report is saved or printed, and results are read back as PDF text, captured previews or
 * callback records. Several tests swap or delete the library or a definition midway, so the order
 * of steps inside them matters.
 */
#include "documents/utCrystalEx.h"
#include "tests/support/TestEnvironment.h"
#include "documents/utReportList.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "tests/documents/OutputSite.h"

#include <QAction>
#include <QApplication>
#include <QSet>
#include <QMenu>

// The report library through its bridge, its report definitions, and the
// report catalogue that prints through it.

namespace {

// Other tests derive their variants from this text with replace(), which leaves it unchanged when
// the search string is not found. Rewording the description or re-indenting the second SQL line
// would therefore turn a variant back into this valid report.
const char* const ByStatus = R"(<report title="Offense Reports by Status" database="OFFENSE">
  <description>Reports of one status, newest first.</description>
  <parameter name="Status" caption="Status code" type="integer"/>
  <sql>SELECT OFFENSENO, OFFDESC FROM Offense WHERE OffenseStatus = :Status
       ORDER BY REP_DATE DESC</sql>
  <column field="OFFENSENO" caption="Report" width="15"/>
  <column field="OFFDESC" caption="Description" width="40"/>
</report>)";

const char* const ByNumber = R"(<report title="Report by Number" database="OFFENSE">
  <parameter name="ReportNumber" caption="Report" type="text"/>
  <sql>SELECT OFFENSENO, OFFDESC FROM Offense WHERE OFFENSENO = :ReportNumber</sql>
  <column field="OFFENSENO" caption="Report" width="15"/>
  <column field="OFFDESC" caption="Description" width="40"/>
</report>)";

class ReportLibraryTest : public test::OutputFixture {
protected:
    // Without a WHERE clause the update puts every Offense row in status 8001, the value that
    // later tests pass to find the row.
    ReportLibraryTest() {
        Run("OFFENSE", QStringLiteral("UPDATE Offense SET OffenseStatus = 8001"));
        Write(QStringLiteral("status.xml"), ByStatus);
        Write(QStringLiteral("number.xml"), ByNumber);
        cfg_.SetTvConfigInfo(&config_);
        cfg_.SetProgramName(QStringLiteral("CFG"));
    }
    // A definition in the program's Reports folder; its path of this machine.
    QString Write(const QString& name, const QByteArray& text) {
        const QString folder = site_.Root() + QStringLiteral("/Tervala.App/Reports");
        QDir().mkpath(folder);
        QFile file(folder + u'/' + name);
        // WriteOnly truncates, so a second call with the same name replaces the definition. The
        // file is closed when the function returns, so the text is on disk before the caller uses
        // it.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    // The same path that Write() returns, but nothing is created. The bridge is given this full
    // path, while TTvReportInfo gets the relative form with a backslash, such as
    // Reports\status.xml.
    QString Definition(const QString& name) const {
        return site_.Root() + QStringLiteral("/Tervala.App/Reports/") + name;
    }
    // An empty result means the step threw nothing, so comparing with an expected message also
    // fails when no exception came.
    QString ErrorOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    // Adds a report and the row that assigns it to a program group, tied by FK_Report. The second
    // row's own key is the report key with an A appended, so R1 gives R1A; each key can be used
    // once per test.
    void AddCatalogue(const QString& key, const QString& title, const QString& file, bool single,
                      const QString& param, bool isDefault, const QString& group = u"OFFENSE"_qs,
                      const QString& type = {}) {
        Run("CFG",
            QStringLiteral("INSERT INTO CfgReports (UniqueKey, Title, FileName, SingleRecordRpt, "
                           "ReportNumParamName) VALUES (:Key, :Title, :File, :Single, :Param)"),
            {{u"Key"_qs, key}, {u"Title"_qs, title}, {u"File"_qs, file},
             {u"Single"_qs, single}, {u"Param"_qs, param}});
        Run("CFG",
            QStringLiteral("INSERT INTO CfgReportApplicability (UniqueKey, FK_Report, "
                           "ProgramGroup, ReportType, DefaultReport) VALUES (:Key + 'A', :Key, "
                           ":Group, :Type, :Default)"),
            {{u"Key"_qs, key}, {u"Group"_qs, group}, {u"Type"_qs, type},
             {u"Default"_qs, isDefault}});
    }

    // Declared before cfg_, which is handed its address, so it is destroyed after cfg_.
    TTvConfigInfo config_;
    TTvSQLDatabase cfg_;
};

// Names split at semicolons or blanks, with blanks around them dropped, and pair with the values
// by position: "a;b" with 1 and x gives a=1 and b=x. An equals sign inside a value stays as it is.
TEST_F(ReportLibraryTest, ParameterTextIsOneLinePerName) {
    const struct {
        QString names;
        QVariant values;
        QString text;
    } cases[] = {
        {u"ReportNumber"_qs, u"2015OFF001"_qs, u"ReportNumber=2015OFF001\r\n"_qs},
        {u"a;b"_qs, QVariantList{1, u"x"_qs}, u"a=1\r\nb=x\r\n"_qs},
        {u" a ; b "_qs, QVariantList{1, u"x"_qs}, u"a=1\r\nb=x\r\n"_qs},
        {u"a b"_qs, QVariantList{1, u"x"_qs}, u"a=1\r\nb=x\r\n"_qs},
        {u"Expr"_qs, u"p=q"_qs, u"Expr=p=q\r\n"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTvCrystalEx::ParamText(c.names, c.values), c.text) << c.names.toStdString();
    // Since each line is one parameter, the value 1\r\nStatus=2 would read as a second Status
    // line. A lone CR or LF is refused as well.
    for (const QString& value : {u"1\r\nStatus=2"_qs, u"1\nx"_qs, u"1\rx"_qs})
        EXPECT_EQ(ErrorOf([&] { TTvCrystalEx::ParamText(u"Status"_qs, value); }),
                  u"Report parameter Status cannot contain a line break."_qs);
}

TEST_F(ReportLibraryTest, TheBridgeBindsAsTheContractSays) {
    {
        // The inner blocks end each bridge object before the next step replaces or removes the
        // library file.
        TTvCrystalEx crystal;
        EXPECT_TRUE(crystal.DLLLoaded());
        // 600 bytes of description read as at most 512.
        Write(u"long.xml"_qs, QByteArray(ByStatus).replace("Reports of one status, newest first.",
                                                          QByteArray(600, 'd')));
        EXPECT_EQ(crystal.GetReportDescription(Definition(u"long.xml"_qs)), QString(512, u'd'));
        // Read through the same object after the 512-character text, so remains of the longer
        // description would show here.
        EXPECT_EQ(crystal.GetReportDescription(Definition(u"status.xml"_qs)),
                  u"Reports of one status, newest first."_qs);
    }
    test::PlaceLibrary(test::BuildPath(TEST_VARIANT_DIR "/without_CancelViewer/Crystal.so"),
                       u"Crystal.so"_qs);
    // A missing CancelViewer already fails the constructor. The message names Crystal.dll although
    // the file placed is Crystal.so.
    const QString error = ErrorOf([] { TTvCrystalEx crystal; });
    EXPECT_TRUE(error.startsWith(u"Procedure CancelViewer not found in "_qs)) << error.toStdString();
    EXPECT_TRUE(error.endsWith(u"Crystal.dll."_qs)) << error.toStdString();
    // No destructor runs for an object whose constructor threw, so the constructor itself has to
    // release the library.
    EXPECT_FALSE(test::Mapped(Lib(u"Crystal.so"_qs)));

    test::PlaceLibrary(test::BuildPath(TEST_VARIANT_DIR "/without_SetConnectionString/Crystal.so"),
                       u"Crystal.so"_qs);
    {
        // Unlike CancelViewer, a missing SetConnectionString does not stop loading; the error
        // comes only when it is called.
        TTvCrystalEx crystal;
        EXPECT_TRUE(crystal.DLLLoaded());
        EXPECT_TRUE(ErrorOf([&] { crystal.SetConnectionString(u"x"_qs); })
                        .startsWith(u"Procedure SetConnectionString not found in "_qs));
        // Outside ErrorOf, so this passes only if the call returns without an exception.
        crystal.SetConnectionStringAllowDBOverride(u"x"_qs);
    }
    // Without the library: its box, then every call aborts silently.
    QFile::remove(Lib(u"Crystal.so"_qs));
    // Registered before the object is built, so that the box is already expected when it appears.
    dialogs_.Expect(core::MsgDlgType::Error, u"Crystal.dll Could not be loaded."_qs);
    TTvCrystalEx missing;
    EXPECT_FALSE(missing.DLLLoaded());
    EXPECT_THROW(missing.SetShowSummary(false), EAbort);
}

TEST_F(ReportLibraryTest, AnExportedReportHoldsItsRows) {
    TTvReportInfo info(u"Reports\\status.xml"_qs, u"Status"_qs, u"By status"_qs, false, nullptr);
    info.SetParamValues(8001);
    const QString file = Temp(u"status.pdf"_qs);
    info.SaveToFile(file, TTvCrExportType::AdobeAcrobatPDF);
    const QString text = test::PdfText(file);
    EXPECT_TRUE(text.contains(u"Offense Reports by Status"_qs));
    EXPECT_TRUE(text.contains(test::OutputNumber));
    EXPECT_TRUE(text.contains(u"1 rows"_qs));
    const QString other = Temp(u"status.html"_qs);
    // A refused format must fail before the output file is created, which the check below
    // confirms.
    EXPECT_EQ(ErrorOf([&] { info.SaveToFile(other, TTvCrExportType::HTML32); }),
              u"Export type 2 is not supported."_qs);
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(ReportLibraryTest, ABadDefinitionIsAClearErrorAndDrawsNothing) {
    // Taken before the cases run, to compare at the end: the update.xml case passes 8001, which
    // matches the row, so if its UPDATE ran the description would change.
    const QStringList before =
        site_.Rows(u"OFFENSE"_qs, u"SELECT OFFENSENO, OFFDESC FROM Offense ORDER BY 1"_qs);
    const struct {
        const char* name;
        QByteArray text;
        QString value;
        QString reason;
    } cases[] = {
        {"missing.xml", {}, u"1"_qs, u"the file cannot be read."_qs},
        {"broken.xml", "<report title=\"x\" database=\"OFFENSE\">\n<sql>SELECT 1</sql>\n<column",
         u"1"_qs, u"line 3"_qs},
        {"undeclared.xml",
         QByteArray(ByStatus).replace("= :Status", "= :Other"), u"1"_qs,
         u"parameter Other is not declared."_qs},
        {"value.xml", ByStatus, u"abc"_qs, u"is not a valid integer."_qs},
        {"column.xml", QByteArray(ByStatus).replace("field=\"OFFDESC\"", "field=\"NOPE\""),
         u"1"_qs, u"the statement has no column NOPE."_qs},
        {"update.xml",
         QByteArray(ByStatus).replace(
             "SELECT OFFENSENO, OFFDESC FROM Offense WHERE OffenseStatus = :Status\n"
             "       ORDER BY REP_DATE DESC",
             "UPDATE Offense SET OFFDESC = 'gone' WHERE OffenseStatus = :Status"),
         u"8001"_qs, u"Only reading statements are allowed"_qs},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing.xml case has no text, so its file is never written.
        if (!c.text.isEmpty()) Write(QLatin1String(c.name), c.text);
        TTvReportInfo info(u"Reports\\"_qs + QLatin1String(c.name), u"Status"_qs, u"x"_qs, false,
                           nullptr);
        info.SetParamValues(c.value);
        // A new name for each case, bad0.pdf to bad5.pdf, so a file left by one case cannot affect
        // the existence check of another.
        const QString file = Temp(QStringLiteral("bad%1.pdf").arg(i++));
        const QString error =
            ErrorOf([&] { info.SaveToFile(file, TTvCrExportType::AdobeAcrobatPDF); });
        EXPECT_TRUE(error.contains(QLatin1String(c.name))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
    EXPECT_EQ(site_.Rows(u"OFFENSE"_qs, u"SELECT OFFENSENO, OFFDESC FROM Offense ORDER BY 1"_qs),
              before);
}

// The values reach the statement as data, compared by equality: quotes do not end the literal, and
// % and _ are not wildcards. Saving must succeed for each of them, with an empty report.
TEST_F(ReportLibraryTest, HostileValuesFindNoRows) {
    for (const QString& number :
         {QString(), u"'"_qs, u"O'BRIEN"_qs, u"1' OR '1'='1"_qs, u"%"_qs, u"_"_qs,
          u"x; DROP TABLE Offense"_qs, QString(300, u'9'), u"2026ÖFF000777"_qs}) {
        TTvReportInfo info(u"Reports\\number.xml"_qs, u"ReportNumber"_qs, u"x"_qs, false,
                           nullptr);
        info.SetParamValues(number);
        const QString file = Temp(u"hostile.pdf"_qs);
        info.SaveToFile(file, TTvCrExportType::AdobeAcrobatPDF);
        const QString text = test::PdfText(file);
        EXPECT_FALSE(text.contains(test::OutputNumber)) << number.toStdString();
        // Shows that the report was really drawn; the check above would also pass on a PDF without
        // text.
        EXPECT_TRUE(text.contains(u"None."_qs)) << number.toStdString();
    }
    TTvReportInfo info(u"Reports\\number.xml"_qs, u"ReportNumber"_qs, u"x"_qs, false, nullptr);
    info.SetParamValues(u"2026OFF\r\n000777"_qs);
    EXPECT_EQ(ErrorOf([&] { info.SaveToFile(Temp(u"lf.pdf"_qs), TTvCrExportType::AdobeAcrobatPDF); }),
              u"Report parameter ReportNumber cannot contain a line break."_qs);
    // The row is still there, so the DROP TABLE text was not run as a statement.
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Offense"_qs).toInt(), 1);
}

TEST_F(ReportLibraryTest, ACancelledPromptShowsNothing) {
    const test::RenderPreviews previews;
    int prompts = 0;
    // Answers the parameter form with Rejected in place of a user; the count below shows it was
    // asked exactly once.
    const test::ScopedModalHandler prompt(u"QDialog"_qs, [&](QDialog& form) {
        EXPECT_EQ(form.objectName(), u"TfrmReportParameters"_qs);
        ++prompts;
        return static_cast<int>(QDialog::Rejected);
    });
    TTvCrystalEx crystal;
    bool called = false;
    crystal.GetParametersAndShow(nullptr, [&] { called = true; }, Definition(u"status.xml"_qs));
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(previews.pages.empty());
    EXPECT_FALSE(called);
}

TEST_F(ReportLibraryTest, TheCatalogueStatementFollowsKindAndTypes) {
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    // With rkAll and no types both optional clauses are empty and just the blanks around them
    // remain, hence three before ORDER BY. A quote inside a type is doubled, so O'B becomes
    // 'O''B'.
    const struct {
        TTvReportKind kind;
        QStringList types;
        QString tail;
    } cases[] = {
        {TTvReportKind::rkAll, {}, u"WHERE U.ProgramGroup = :REPORTGROUP   ORDER BY R.Title"_qs},
        {TTvReportKind::rkSingleRecord, {u"a"_qs, u"b"_qs},
         u"AND U.ReportType IN ('a','b') AND R.SingleRecordRpt = '1' ORDER BY"_qs},
        {TTvReportKind::rkMultiRecord, {u"O'B"_qs},
         u"AND U.ReportType IN ('O''B') AND R.SingleRecordRpt = '0' ORDER BY"_qs},
    };
    for (const auto& c : cases) {
        // Without this the search would find the statement of the previous case first.
        log.clear();
        TTvReportList list;
        list.BuildReportsMenu(cfg_, u"OFFENSE"_qs, c.types, nullptr, c.kind);
        const auto statement =
            std::find_if(log.begin(), log.end(), [](const db::LoggedStatement& s) {
                return s.sql.contains(u"CfgReportApplicability"_qs);
            });
        ASSERT_NE(statement, log.end());
        EXPECT_TRUE(statement->sql.contains(c.tail)) << statement->sql.toStdString();
    }
    // The log is a local vector, so the pointer to it is taken back before the test ends.
    db::SetStatementLogForTesting(nullptr);
}

TEST_F(ReportLibraryTest, TheCatalogueMakesItsItemsAndPrints) {
    AddCatalogue(u"R1"_qs, u"Zeta & Sons"_qs, u"Reports\\number.xml"_qs, true, u"ReportNumber"_qs,
                 false);
    AddCatalogue(u"R2"_qs, u"Alpha"_qs, u"Reports\\number.xml"_qs, true, u"UniqueKey"_qs, true);
    AddCatalogue(u"R3"_qs, u"Beta"_qs, u"Reports\\number.xml"_qs, true, u"uniquekey"_qs, false);
    AddCatalogue(u"R4"_qs, u"Multi"_qs, u"Reports\\status.xml"_qs, false, u"Status"_qs, false);
    AddCatalogue(u"R5"_qs, u"Elsewhere"_qs, u"Reports\\status.xml"_qs, true, u"Status"_qs, false,
                 u"SRR"_qs);
    QMenu menu;
    TTvReportList list;
    QStringList printed;
    list.SetAfterPrint([&](const QString& description, const QString& number) {
        printed << description + u'|' + number;
    });
    list.BuildReportsMenu(cfg_, u"OFFENSE"_qs, TTvReportKind::rkSingleRecord, &menu, QString());
    const QList<QAction*> items = menu.actions();
    // Of five reports three remain: R4 is not single-record and R5 belongs to another group. They
    // come by title, not in the order added.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), u"Alpha"_qs);
    EXPECT_EQ(items[1]->text(), u"Beta"_qs);
    // Qt menus take a single & as a shortcut mark, so the title's & is doubled in the item text.
    EXPECT_EQ(items[2]->text(), u"Zeta && Sons"_qs);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items[i]->data().toInt(), i);
    ASSERT_NE(list.DefaultReport(), nullptr);
    EXPECT_EQ(list.DefaultReport()->Title(), u"Alpha"_qs);

    // Blank before a number is set.
    EXPECT_EQ(ErrorOf([&] { items[2]->trigger(); }),
              u"Report number parameter cannot be blank for a single-record report"_qs);
    list.SetReportNum(test::OutputNumber);
    list.SetUniqueKey(u"KEY1"_qs);
    // The parameter name decides which value a report gets, and case counts: Alpha's UniqueKey
    // takes the key, while Beta's uniquekey takes the report number like an ordinary name.
    EXPECT_EQ(list.Reports()[0]->ParamValues().toString(), u"KEY1"_qs);
    EXPECT_EQ(list.Reports()[1]->ParamValues().toString(), test::OutputNumber);
    EXPECT_EQ(list.Reports()[2]->ParamValues().toString(), test::OutputNumber);

    // A print: its items disabled while the viewer is up, then AfterPrint.
    {
        // Starts as true, so the check below fails if the viewer never opened.
        bool enabledWhileShown = true;
        const test::ScopedModalHandler viewer(u"QPrintPreviewDialog"_qs, [&](QDialog&) {
            enabledWhileShown = items[2]->isEnabled();
            return static_cast<int>(QDialog::Rejected);
        });
        items[2]->trigger();
        EXPECT_FALSE(enabledWhileShown);
        // AfterPrint gets the plain title with a single &, not the menu text.
        EXPECT_EQ(printed, QStringList{u"Zeta & Sons|"_qs + test::OutputNumber});
        EXPECT_TRUE(items[2]->isEnabled());
    }
    // A BeforePrint that cancels: no viewer, AfterPrint, items enabled.
    {
        printed.clear();
        const test::RenderPreviews previews;
        list.SetBeforePrint([&](TTvReportInfo&) { list.SetCancelPrint(true); });
        items[2]->trigger();
        EXPECT_TRUE(previews.pages.empty());
        EXPECT_EQ(printed.size(), 1);
        EXPECT_TRUE(items[2]->isEnabled());
        // The cancel flag is cleared after the print it stopped, so it does not carry over to the
        // next one.
        EXPECT_FALSE(list.CancelPrint());
        // Left in place, this handler would cancel the next block's print as well.
        list.SetBeforePrint({});
    }
    // A missing definition: the error, items enabled, no AfterPrint.
    {
        printed.clear();
        // The menu items were built earlier, so the missing file comes to light only when the item
        // is triggered.
        QFile::remove(Definition(u"number.xml"_qs));
        EXPECT_TRUE(ErrorOf([&] { items[2]->trigger(); }).contains(u"number.xml"_qs));
        EXPECT_TRUE(printed.isEmpty());
        for (QAction* item : items)
            EXPECT_TRUE(item->isEnabled());
    }
}

}  // namespace

namespace {

TEST_F(ReportLibraryTest, EachCataloguePrintLeavesNothingBehind) {
    const QWidgetList before = QApplication::topLevelWidgets();
    const test::RenderPreviews previews;
    TTvReportInfo info(u"Reports\\status.xml"_qs, u"Status"_qs, u"By status"_qs, false, nullptr);
    info.SetParamValues(8001);
    for (int round = 0; round < 50; ++round) {
        info.Print();
        // The library must be unloaded again after each print, not just at the end of the run.
        ASSERT_FALSE(test::Mapped(Lib(u"Crystal.so"_qs))) << round;
        // processEvents() alone does not carry out deleteLater() requests made outside an event
        // loop, so they are delivered explicitly before the widgets are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const QWidgetList after = QApplication::topLevelWidgets();
        // Compared as sets because the order of the top-level widget list carries no meaning.
        EXPECT_EQ(QSet<QWidget*>(after.begin(), after.end()),
                  QSet<QWidget*>(before.begin(), before.end()))
            << round;
    }
    // One page set per round, which shows that every print reached its preview and the loop did
    // not pass by doing nothing.
    EXPECT_EQ(previews.pages.size(), 50u);
}

}  // namespace
