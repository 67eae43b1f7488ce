/*
 * Runs TTvCaseExport on prepared databases with scripted dialog answers, then compares the tree
 * shown, the folder or zip written and the PDF text with what the rows call for. ExportDialogs
 * supplies the answers and records what the dialogs showed, so its fields are set before a save
 * and read after it. CaseExportTest changes rows and rights, then takes a ready exporter from
 * Exporter(). CaseExportCallTest builds viewer pages on the demo site, because the dispatch call
 * enters the case through such a page. Message boxes are announced to dialogs_ before the save
 * that opens them.
 */
#include "documents/TvCaseExport.h"
#include "documents/TvProgressPanel.h"
#include "documents/fmSelectDocuments.h"
#include "documents/utLinkViewCommands.h"
#include "documents/utLinkViewers.h"
#include "documents/utReportOutput.h"
#include "foundation/dmAccess.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "platform/ui/PageControl.h"
#include "supplements/fmOffenseReportDVSupplementPrint.h"
#include "tests/documents/DocumentFiles.h"
#include "tests/documents/OutputSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/ZipReader.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QTreeWidget>

// The case export on a report of the test site: the tree it offers, the
// files it writes, the dialogs it asks and what a failure leaves.

namespace {

using test::OutputNumber;

// The texts of the selection tree, indented by level.
QStringList TreeTexts(const QTreeWidgetItem* node, int level = 0) {
    // Two blanks per level, a parent before its children: the root has none, a group two, and an
    // attachment below the group four, as in "    a.txt".
    QStringList texts{QString(level * 2, u' ') + node->text(0)};
    for (int i = 0; i < node->childCount(); ++i)
        texts << TreeTexts(node->child(i), level + 1);
    return texts;
}

// Whether a window was enabled, at each change.
class EnabledLog : public QObject {
public:
    // The window is held by reference, so it has to outlive the log.
    explicit EnabledLog(QWidget& window) : window_(window) { window.installEventFilter(this); }
    // Qt sends EnabledChange after the state has changed, so isEnabled() gives the new value:
    // disabling and enabling once logs {false, true}. Returning false lets the event go on to the
    // window.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) states.push_back(window_.isEnabled());
        return false;
    }
    std::vector<bool> states;

private:
    QWidget& window_;
};

// Answers the selection form and the file dialogs as the test says, and
// remembers what they showed.
class ExportDialogs {
public:
    // The handlers are found by class name, and the static casts rely on that name matching the
    // form. Both lambdas capture this, so the object has to stay where it was built.
    ExportDialogs()
        : select_(QStringLiteral("TfrmSelectDocuments"),
                  [this](QDialog& form) {
                      auto& select = static_cast<TfrmSelectDocuments&>(form);
                      ++selections;
                      // Read before onSelect runs, so tree and allChecked show the form as it
                      // opened and not as the test then changed it.
                      tree = TreeTexts(select.tvDocuments->topLevelItem(0));
                      allChecked = select.tvDocuments->topLevelItem(0)->checkState(0) == Qt::Checked;
                      if (onSelect) onSelect(select);
                      return acceptSelection ? int(QDialog::Accepted) : int(QDialog::Rejected);
                  }),
          files_(QStringLiteral("QFileDialog"), [this](QDialog& form) {
              auto& dialog = static_cast<QFileDialog&>(form);
              fileDialogs << dialog.windowTitle();
              // Taken before selectFile() replaces the selection with the test's answer. A dialog
              // that proposes nothing leaves an empty string.
              offered = dialog.selectedFiles().value(0);
              // The title and the proposed name are already recorded here, so a cancelled dialog
              // can still be checked.
              if (fileAnswer.isEmpty()) return int(QDialog::Rejected);
              dialog.selectFile(fileAnswer);
              return int(QDialog::Accepted);
          }) {}

    bool acceptSelection = true;
    std::function<void(TfrmSelectDocuments&)> onSelect;
    // Counts over the life of the object, as fileDialogs collects titles; neither is cleared
    // between exports, so a test with several exports expects the running total.
    int selections = 0;
    QStringList tree;
    bool allChecked = false;
    QString fileAnswer;  // none: cancelled
    QStringList fileDialogs;
    QString offered;

private:
    // Declared last, so the handlers are installed after the fields they write to exist and are
    // removed before those fields go.
    test::ScopedModalHandler select_;
    test::ScopedModalHandler files_;
};

class CaseExportTest : public test::OutputFixture {
protected:
    // The updates have no WHERE and reach every row: all persons become adults with code V, and
    // the subject-resistance record is tied to the person with key OutputNumber + "P". The tests
    // expect that person's name in descriptions and file names.
    CaseExportTest() {
        offense_.SetTvConfigInfo(&config_);
        offense_.SetProgramName(QStringLiteral("OFFENSE"));
        output_.SetLibraryFileName(QStringLiteral("OffPrintDetailed.dll"));
        CreateDVSupplementReport.Install(&TfrmOffenseReportDVSupplementPrint::CreateReport);
        Run("OFFENSE", QStringLiteral("UPDATE Off_Per SET DOB = '1980-05-06', CODE = 'V'"));
        Run("RMS", QStringLiteral("UPDATE SRR_SubjectResistance SET OffenseReportPersonUniqueFKey "
                                  "= :P, ReportDateTime = '2026-03-04 10:00'"),
            {{QStringLiteral("P"), OutputNumber + QStringLiteral("P")}});
        LogIn();
    }
    // The supplement printer is installed in a global hook, so it is taken out again for the tests
    // that follow.
    ~CaseExportTest() override { CreateDVSupplementReport.Reset(); }

    // Renews the access object before setting the user. A test that grants or revokes a right
    // calls this again before it makes its exporter.
    void LogIn() {
        ResetAccess();
        access_->SetUserName(PrintingUser, true);
    }
    // The exporter as the editor sets it for the report.
    std::unique_ptr<TTvCaseExport> Exporter(bool withPrintLibrary = true) {
        auto exporter = std::make_unique<TTvCaseExport>(offense_, &parent_);
        exporter->SetOffenseReport(withPrintLibrary ? &output_ : nullptr);
        exporter->SetOffenseNumber(OutputNumber);
        exporter->SetIncludeDomesticViolenceReports(true);
        exporter->SetIncludeSubjectResistanceReports(true);
        exporter->SetIncludeCaseAttachments(true);
        return exporter;
    }
    // The name also serves as the row's UniqueKey, so attachments within one test need different
    // names.
    void AddCaseAttachment(const QString& name, const QByteArray& bytes) {
        Run("OFFENSE",
            QStringLiteral("INSERT INTO CaseAttachments (UniqueKey, AttachedToFKey, FileName, "
                           "DateAdded, Attachment) VALUES (:Name, :No, :Name, '2015-06-01', :Bytes)"),
            {{QStringLiteral("Name"), name}, {QStringLiteral("No"), OutputNumber},
             {QStringLiteral("Bytes"), bytes}});
    }
    // The catalogue's default subject-resistance report and its definition.
    void AddSubjectResistanceReport() {
        // The report needs both halves: the definition file here and the catalogue rows below. The
        // name UniqueKey has to agree in the parameter, the SQL and ReportNumParamName, since it
        // carries the key of the record to print.
        const QString folder = site_.Root() + QStringLiteral("/Tervala.App/Reports");
        QDir().mkpath(folder);
        QFile definition(folder + QStringLiteral("/SRR.xml"));
        ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
        definition.write(R"(<report title="Subject Resistance Report" database="RMS">
  <parameter name="UniqueKey" caption="Report" type="text"/>
  <sql>SELECT RptOfficerName FROM SRR_SubjectResistance WHERE UniqueKey = :UniqueKey</sql>
  <column field="RptOfficerName" caption="Officer" width="30"/>
</report>)");
        definition.close();
        // FileName is relative and has a backslash; 'Reports\SRR.xml' stands for the file just
        // written below Tervala.App.
        Run("CFG", QStringLiteral("INSERT INTO CfgReports (UniqueKey, Title, FileName, "
                                  "SingleRecordRpt, ReportNumParamName) VALUES ('SRR1', "
                                  "'Subject Resistance Report', 'Reports\\SRR.xml', 1, 'UniqueKey')"));
        // DefaultReport = 1 for the group SRR is what makes this the default report. The failure
        // test leaves these rows out to make the document fail.
        Run("CFG", QStringLiteral("INSERT INTO CfgReportApplicability (UniqueKey, FK_Report, "
                                  "ProgramGroup, DefaultReport) VALUES ('SRR1A', 'SRR1', 'SRR', 1)"));
    }
    // Attached to the record with key OutputNumber + "S", not to the case, so the file belongs in
    // the report's own attachment folder. Empty bytes are allowed and give an empty file.
    void AddSubjectResistanceAttachment(const QString& name, const QByteArray& bytes) {
        Run("RMS",
            QStringLiteral("INSERT INTO SRR_Attachments (UniqueKey, AttachedToFKey, FileName, "
                           "DateAdded, Attachment) VALUES (:Name, :Key, :Name, '2015-06-01', :Bytes)"),
            {{QStringLiteral("Name"), name}, {QStringLiteral("Key"), OutputNumber + QStringLiteral("S")},
             {QStringLiteral("Bytes"), bytes}});
    }
    // Writes the case into a new folder; its path of this machine.
    QString SaveToFolder(TTvCaseExport& exporter, const QString& name) {
        // One path is needed in two forms: the dialog answer and the file checks use the native
        // one, while the closing message shows the drive form.
        const QString target = folder_.Native(name);
        export_.fileAnswer = target;
        // Announced before the save, because the box opens while SaveToFolder() is still running.
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("Case %1 has been saved to %2")
                            .arg(OutputNumber, os::DrivePath(target)));
        exporter.SaveToFolder();
        return target;
    }

    test::DocumentFolder folder_;
    // The proposed zip name carries this time: 1 June 2015, 9:30 becomes "2015-06-01-0930".
    test::ScopedClock clock_{EncodeDate(2015, 6, 1) + EncodeTime(9, 30, 0, 0)};
    TTvConfigInfo config_;
    TTvSQLDatabase offense_;
    TtvReportOutput output_;
    QWidget parent_;
    ExportDialogs export_;
};

}  // namespace

TEST_F(CaseExportTest, AZipHoldsTheReportAndTheCaseAttachments) {
    // Without these two kinds of record the case holds just the offense report and the one
    // attachment, so the tree and the zip can be compared whole.
    Run("OFFENSE", QStringLiteral("DELETE FROM Off_DVSupplement"));
    Run("RMS", QStringLiteral("DELETE FROM SRR_SubjectResistance"));
    AddCaseAttachment(QStringLiteral("a.txt"), "alpha");
    const auto exporter = Exporter();
    const QString zip = folder_.Native(QStringLiteral("zips")) + QStringLiteral("/case.zip");
    export_.fileAnswer = zip;
    dialogs_.Expect(core::MsgDlgType::Information,
                    QStringLiteral("Case %1 has been saved to %2").arg(OutputNumber, os::DrivePath(zip)));
    exporter->SaveToZipFile();

    EXPECT_EQ(export_.fileDialogs, QStringList{QStringLiteral("Save Case File")});
    // Only the file name is compared; the folder the dialog proposes is left open.
    EXPECT_EQ(QFileInfo(export_.offered).fileName(),
              QStringLiteral("Case %1 2015-06-01-0930.zip").arg(OutputNumber));
    EXPECT_EQ(export_.tree, (QStringList{QStringLiteral("Case ") + OutputNumber,
                                  QStringLiteral("  Offense Report ") + OutputNumber,
                                  QStringLiteral("  Case Attachments"), QStringLiteral("    a.txt")}));
    const QByteArray archive = test::ReadAll(zip);
    EXPECT_EQ(test::ZipEntryNames(archive),
              (QStringList{QStringLiteral("Case Attachments/a.txt"),
                           QStringLiteral("Offense Report %1.pdf").arg(OutputNumber)}));
    EXPECT_EQ(test::ReadZipEntry(archive, QStringLiteral("Case Attachments/a.txt")), "alpha");
    // A finished export empties its document list. After a failure the list stays filled, as the
    // failure test checks.
    EXPECT_EQ(exporter->DocList().Count(), 0);
    EXPECT_FALSE(exporter->ProgressPanel().isVisible());
}

TEST_F(CaseExportTest, DomesticViolenceSupplementsFollowThePersonRules) {
    Run("RMS", QStringLiteral("DELETE FROM SRR_SubjectResistance"));
    // Sets the occurrence date against which the ages are clear: a person born 1980-05-06 is 45 on
    // 2026-03-04, one born 2015-01-01 is 11.
    Run("OFFENSE", QStringLiteral("UPDATE Offense SET OCCUR_DATE = '2026-03-04'"));
    // The shown text has to appear in the tree, the file name and the PDF; the absent text is
    // looked for in the PDF. The sealed case stays last, because it overwrites LNAME and no other
    // case sets it back.
    const struct {
        const char* name;
        const char* update;
        bool juvenileRight;
        QString shown;
        QString absent;
    } cases[] = {
        {"an adult", "UPDATE Off_Per SET DOB = '1980-05-06'", false,
         QStringLiteral("QUILLFEATHER, ANNA"), QStringLiteral("[JUVENILE]")},
        {"a juvenile, hidden", "UPDATE Off_Per SET DOB = '2015-01-01'", false,
         QStringLiteral("[JUVENILE]"), QStringLiteral("QUILLFEATHER")},
        {"a juvenile, shown", "UPDATE Off_Per SET DOB = '2015-01-01'", true,
         QStringLiteral("QUILLFEATHER, ANNA"), QStringLiteral("[JUVENILE]")},
        {"a sealed person", "UPDATE Off_Per SET DOB = '1980-05-06', LNAME = '[SEALED]'", false,
         QStringLiteral("[SEALED]"), QStringLiteral("QUILLFEATHER")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run("OFFENSE", QLatin1String(c.update));
        if (c.juvenileRight)
            Grant(QStringLiteral("ALL_APPS"), QStringLiteral("VIEWJUV"));
        else
            Revoke(QStringLiteral("ALL_APPS"), QStringLiteral("VIEWJUV"));
        // The right has just changed, so the user is logged in anew before the exporter is made.
        LogIn();
        const auto exporter = Exporter(false);
        // Each case saves into its own folder, dv1 to dv4, so the check for exactly one file is
        // not upset by the case before.
        const QString target = SaveToFolder(*exporter, QStringLiteral("dv%1").arg(++n));
        const QString description = QStringLiteral("DV Supplement ") + c.shown;
        // The marker alone, never the formatter's "[SEALED],".
        EXPECT_TRUE(export_.tree.contains(QStringLiteral("    ") + description)) << export_.tree.join(u'|').toStdString();
        const QString pdf = QStringLiteral("Domestic Violence Supplements/") + description + QStringLiteral(".pdf");
        // The description serves as the file name, so a hidden or sealed name is kept out of the
        // folder listing as well as the page. ASSERT stops here, since the text below is read from
        // this file.
        ASSERT_EQ(test::FilesIn(target), QStringList{pdf});
        const QString text = test::PdfText(target + u'/' + pdf);
        EXPECT_TRUE(text.contains(c.shown)) << text.toStdString();
        EXPECT_FALSE(text.contains(c.absent)) << text.toStdString();
    }
}

TEST_F(CaseExportTest, SubjectResistanceReportsComeWithTheirAttachmentFolders) {
    Run("OFFENSE", QStringLiteral("DELETE FROM Off_DVSupplement"));
    AddSubjectResistanceReport();
    // The file name joins the report's title and the person's name; the attachment folder adds "
    // Attachments" to the same stem.
    const QString report = QStringLiteral("Subject Resistance Reports/Subject Resistance Report "
                                          "QUILLFEATHER, ANNA");
    {
        // First without attachments: the PDF stands alone and no attachment folder appears. The
        // block ends this exporter before the rows change.
        const auto exporter = Exporter(false);
        ASSERT_NE(exporter->SubjectResistanceReport(), nullptr);
        const QString target = SaveToFolder(*exporter, QStringLiteral("plain"));
        EXPECT_EQ(test::FilesIn(target), QStringList{report + QStringLiteral(".pdf")});
        // The officer's name comes from the definition's SQL, so finding it shows that the query
        // ran with the key of the record and not merely that a page was printed.
        EXPECT_TRUE(test::PdfText(target + u'/' + report + QStringLiteral(".pdf"))
                        .contains(QStringLiteral("OFC RESISTER")));
    }
    AddSubjectResistanceAttachment(QStringLiteral("photo.jpg"), "jpeg");
    // An attachment without content is still part of the case and has to arrive as a file of zero
    // bytes.
    AddSubjectResistanceAttachment(QStringLiteral("empty.txt"), QByteArray());
    const auto exporter = Exporter(false);
    const QString target = SaveToFolder(*exporter, QStringLiteral("attached"));
    EXPECT_EQ(test::FilesIn(target),
              (QStringList{report + QStringLiteral(" Attachments/empty.txt"),
                           report + QStringLiteral(" Attachments/photo.jpg"),
                           report + QStringLiteral(".pdf")}));
    EXPECT_EQ(test::ReadAll(target + u'/' + report + QStringLiteral(" Attachments/photo.jpg")), "jpeg");
}

TEST_F(CaseExportTest, AFailureMidwayKeepsWhatWasWrittenAndGivesTheWindowsBack) {
    Run("OFFENSE", QStringLiteral("DELETE FROM Off_DVSupplement"));
    // No default subject-resistance report: its document fails when written.
    const auto exporter = Exporter();
    // A second top-level window, since the export disables the application's other windows while
    // it works and has to enable them again even when it fails.
    QWidget other;
    other.show();
    parent_.show();
    // Installed after show(), just before the export whose changes it is to record.
    EnabledLog otherWindow(other);
    const QString target = folder_.Native(QStringLiteral("failed"));
    // No closing message is announced, as an export that fails must not report the case as saved.
    export_.fileAnswer = target;
    const QString pdf = QStringLiteral("Subject Resistance Reports/Subject Resistance Report "
                                       "QUILLFEATHER, ANNA.pdf");
    try {
        exporter->SaveToFolder();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        // The text is compared exactly, with its two blanks after "Report". The path still says
        // "Subject Resistance Report" although no such report is in the catalogue.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Report  could not be saved to file %1")
                      .arg(os::DrivePath(target + u'/' + pdf)));
    }
    // The offense report comes earlier in the tree and was complete, so it stays. The failed
    // document leaves no file of its own.
    EXPECT_EQ(test::FilesIn(target), QStringList{QStringLiteral("Offense Report %1.pdf").arg(OutputNumber)});
    // One change to disabled and one back: a second round, or a window left disabled, would show
    // here.
    EXPECT_EQ(otherWindow.states, (std::vector<bool>{false, true}));
    EXPECT_TRUE(parent_.isEnabled());
    EXPECT_FALSE(exporter->ProgressPanel().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The tree stays until the next export, which starts it anew.
    EXPECT_GT(exporter->DocList().Count(), 0);
}

TEST_F(CaseExportTest, CancellingWritesNothingAndTheNextExportStartsAllSelected) {
    AddCaseAttachment(QStringLiteral("a.txt"), "alpha");
    const auto exporter = Exporter(false);
    export_.acceptSelection = false;
    // Unchecks the first document and then cancels, so that the next export would reveal a
    // selection carried over from this one.
    export_.onSelect = [](TfrmSelectDocuments& form) {
        form.tvDocuments->topLevelItem(0)->child(0)->setCheckState(0, Qt::Unchecked);
    };
    exporter->SaveToZipFile();
    EXPECT_TRUE(export_.fileDialogs.isEmpty());
    EXPECT_EQ(exporter->DocList().Count(), 0);

    export_.acceptSelection = true;
    export_.onSelect = {};
    // The selection is now accepted but the file dialog has no answer, so the export stops one
    // step later than before.
    export_.fileAnswer.clear();
    exporter->SaveToZipFile();
    EXPECT_TRUE(export_.allChecked);
    EXPECT_EQ(export_.fileDialogs, QStringList{QStringLiteral("Save Case File")});
    exporter->SaveToFolder();
    EXPECT_EQ(export_.fileDialogs, (QStringList{QStringLiteral("Save Case File"), QStringLiteral("Save Documents")}));
    // One cancelled selection, then one for the zip and one for the folder. The two file dialogs
    // above belong to the last two.
    EXPECT_EQ(export_.selections, 3);
    EXPECT_EQ(test::FilesIn(folder_.Native(QString())), QStringList());
    // Cancelling at either step must leave neither files in the target folder nor a temporary
    // folder behind.
    EXPECT_TRUE(TemporaryFolders().isEmpty());
    EXPECT_EQ(exporter->DocList().Count(), 0);
}

TEST_F(CaseExportTest, WithoutAPrintLibraryThereIsNoReportDocument) {
    Run("RMS", QStringLiteral("DELETE FROM SRR_SubjectResistance"));
    const auto exporter = Exporter(false);
    exporter->SetIncludeCaseAttachments(false);
    // The tree is recorded before the form is answered, so cancelling is enough and nothing has to
    // be written.
    export_.acceptSelection = false;
    exporter->SaveToFolder();
    EXPECT_EQ(export_.tree, (QStringList{QStringLiteral("Case ") + OutputNumber,
                                  QStringLiteral("  Domestic Violence Supplements"),
                                  QStringLiteral("    DV Supplement QUILLFEATHER, ANNA")}));
}

namespace {

// The demo's stolen-vehicle report with its dispatch call, the case editor's
// viewers on pages, and ADMIN logged in.
class CaseExportCallTest : public ::testing::Test {
protected:
    CaseExportCallTest() {
        // The command classes stay registered for the whole process while the fixture is built
        // anew for each test, hence the check before registering.
        if (!FindLinkViewCommandClass(QStringLiteral("ExecuteCmdLine"))) RegisterLinkViewCommands();
        number_ = site_.Value(QStringLiteral("OFFENSE"),
                              QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Stolen vehicle'"))
                      .toString()
                      .trimmed();
        incident_ = site_.Value(QStringLiteral("OFFENSE"),
                                QStringLiteral("SELECT CAD_INCID FROM Offense WHERE OFFENSENO = :No"),
                                {{QStringLiteral("No"), number_}})
                        .toString()
                        .trimmed();
        offense_.SetTvConfigInfo(&config_);
        offense_.SetProgramName(QStringLiteral("OFFENSE"));
        access_.SetUserName(test::DemoSite::UserName, true);
        // The global points at a member of this fixture, and the destructor clears it before
        // access_ is destroyed.
        dtmAccess = &access_;
        // The call printer in the site's library folder, where the command finds it.
        QDir().mkpath(site_.Root() + QStringLiteral("/Lib"));
        // EXPECT because a constructor cannot use the ASSERT macros, which return from the
        // function.
        EXPECT_TRUE(QFile::link(test::BuildPath(TEST_OUTPUT_DIR "/CadCallPdf"),
                                site_.Root() + QStringLiteral("/Lib/CadCallPdf")));
    }
    ~CaseExportCallTest() override { dtmAccess = nullptr; }

    // The page of the viewer of that title, its rows read for the user.
    TTvLinkViewTabSheet* Page(const QString& title, const QString& perNo = QStringLiteral("00100")) {
        // Starts a new viewer list on each call, so a test asks for its page again after changing
        // rows or the person. The parameters have to be set before UpdateStatus(), which reads the
        // rows for them.
        viewers_ = TTvMSLinkViewerList();
        viewers_.AddLinkViewers(&window_, database_, QStringLiteral("VOLKERY"));
        viewers_.SetParamValue(QStringLiteral("OffenseNo"), number_, true);
        viewers_.SetParamValue(QStringLiteral("PerNo"), perNo, true);
        viewers_.UpdateStatus();
        std::vector<TTvLinkViewTabSheet*> sheets;
        CreateLinkViewTabSheets(pages_, viewers_, nullptr, TTvLinkViewNoRecordsAction::lvrNone,
                                &sheets, TTvLinkViewNoAccessAction::lvnNone, 2, 1, 0);
        for (TTvLinkViewTabSheet* sheet : sheets)
            if (sheet->LinkViewer().Title() == title) return sheet;
        // A title without a sheet gives nullptr, which Offered() passes on as no page at all.
        return nullptr;
    }
    // The descriptions the export offers with the page.
    QStringList Offered(QWidget* page) {
        // Only the dispatch call is switched on, so the result is either that one description or
        // an empty list. The tree is built directly, without any dialog.
        TTvCaseExport exporter(offense_, &window_);
        exporter.SetOffenseNumber(number_);
        exporter.SetIncludeCADCall(true);
        exporter.SetCADCallPage(page);
        exporter.BuildDocumentTree();
        QStringList descriptions;
        for (const auto& document : exporter.DocList())
            descriptions << document->Description();
        return descriptions;
    }

    // The order of the members matters: the program path and the connection are made from site_,
    // and database_ from the connection. They are destroyed in reverse, so the site goes last.
    test::DemoSite site_;
    test::ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    std::unique_ptr<db::Connection> connection_ = site_.Connect(QStringLiteral("OFFENSE"));
    db::Database database_{*connection_};
    TdtmAccess access_;
    TTvConfigInfo config_;
    TTvSQLDatabase offense_;
    QWidget window_;
    ui::PageControl pages_{&window_};
    TTvMSLinkViewerList viewers_;
    test::DocumentFolder folder_;
    test::ScriptedDialogs dialogs_;
    QString number_;
    QString incident_;
};

}  // namespace

TEST_F(CaseExportCallTest, TheCallIsOfferedOnlyThroughAVisibleCallPageThatPrintsIt) {
    // Without an incident number the empty lists expected below would prove nothing.
    ASSERT_FALSE(incident_.isEmpty());
    const QStringList call{QStringLiteral("CAD Call ") + incident_};
    EXPECT_EQ(Offered(Page(QStringLiteral("CAD Call"))), call);
    EXPECT_EQ(Offered(nullptr), QStringList());
    // A plain widget is accepted as a page but is no viewer sheet, so it offers no call.
    EXPECT_EQ(Offered(&window_), QStringList());

    // Another default command.
    TTvLinkViewTabSheet* page = Page(QStringLiteral("CAD Call"));
    TTvLinkViewCommandList& commands = page->LinkViewer().CommandList();
    // Makes a command that runs no program the default. The call page then still shows the call
    // but can no longer print it.
    for (int i = 0; i < commands.Count(); ++i)
        if (!qobject_cast<TTvLinkViewCmdExecute*>(commands.GetItem(i)))
            commands.SetDefaultCommand(commands.GetItem(i));
    EXPECT_EQ(Offered(page), QStringList());

    // A page the user may not see, though it would run a program.
    for (const auto& [perNo, offered] :
         {std::pair{"00100", call}, std::pair{"00400", QStringList()}}) {
        TTvLinkViewTabSheet* address = Page(QStringLiteral("Reports at this Address"), QLatin1String(perNo));
        auto execute = std::make_unique<TTvLinkViewCmdExecute>();
        // Taken before the move, which leaves execute empty; the list needs this pointer to name
        // its default.
        TTvLinkViewCommand* program = execute.get();
        address->LinkViewer().CommandList().Add(std::move(execute));
        address->LinkViewer().CommandList().SetDefaultCommand(program);
        EXPECT_EQ(Offered(address), offered) << perNo;
    }

    // A call the viewer has no record of, and a report without a call.
    site_.Execute(QStringLiteral("CAD"), QStringLiteral("DELETE FROM CADCall WHERE OffenseNo = :No"),
                  {{QStringLiteral("No"), number_}});
    EXPECT_EQ(Offered(Page(QStringLiteral("CAD Call"))), QStringList());
    // The call deleted above stays deleted, so this last case has neither a record nor an incident
    // number.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET CAD_INCID = NULL WHERE OFFENSENO = :No"),
                  {{QStringLiteral("No"), number_}});
    EXPECT_EQ(Offered(Page(QStringLiteral("CAD Call"))), QStringList());
}

TEST_F(CaseExportCallTest, TheCallPrinterWritesTheCallIntoTheCase) {
    ExportDialogs answers;
    const QString target = folder_.Native(QStringLiteral("call"));
    answers.fileAnswer = target;
    TTvCaseExport exporter(offense_, &window_);
    exporter.SetOffenseNumber(number_);
    exporter.SetIncludeCADCall(true);
    exporter.SetCADCallPage(Page(QStringLiteral("CAD Call")));
    // A part of the message is enough here; CaseExportTest checks the full text.
    dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("has been saved to"));
    exporter.SaveToFolder();
    const QString pdf = QStringLiteral("CAD Call %1.pdf").arg(incident_);
    ASSERT_EQ(test::FilesIn(target), QStringList{pdf});
    const QString text = test::PdfText(target + u'/' + pdf);
    // The incident and the user's name reach the page through the printer program, so both show
    // that the values were handed to it.
    EXPECT_TRUE(text.contains(QStringLiteral("Incident ") + incident_)) << text.toStdString();
    EXPECT_TRUE(text.contains(test::DemoSite::UserName)) << text.toStdString();
}

TEST_F(CaseExportCallTest, TheDemosStolenVehicleZipsItsSubjectResistanceReportAndItsNotes) {
    // The report is printed through a library, so the host is set and the library linked into the
    // site's Lib folder before the export starts.
    SetProgramLibraryHost(LibraryHost());
    QFile::link(test::BuildPath(TEST_OUTPUT_DIR "/Crystal.so"), site_.Root() + QStringLiteral("/Lib/Crystal.so"));
    // The site's copy has no program folder: the demo's definition goes there.
    QDir().mkpath(site_.Root() + QStringLiteral("/Tervala.App/Reports"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/reports/SubjectResistance.xml"),
                            site_.Root() + QStringLiteral("/Tervala.App/Reports/SubjectResistance.xml")));
    ExportDialogs answers;
    const QString zip = folder_.Native(QStringLiteral("demo")) + QStringLiteral("/case.zip");
    answers.fileAnswer = zip;
    // No offense report is set and the supplements are switched on, yet the tree begins with the
    // subject-resistance group: a kind without documents gets no group.
    TTvCaseExport exporter(offense_, &window_);
    exporter.SetOffenseNumber(number_);
    exporter.SetIncludeDomesticViolenceReports(true);
    exporter.SetIncludeSubjectResistanceReports(true);
    exporter.SetIncludeCaseAttachments(true);
    dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("has been saved to"));
    exporter.SaveToZipFile();
    const QString report = QStringLiteral("Subject Resistance Report HARLAN, ");
    // Guards the indexes up to 5 used below. Entry 4 has six blanks, the third level: group,
    // report, attachment node, file.
    ASSERT_GE(answers.tree.size(), 8) << answers.tree.join(u'|').toStdString();
    EXPECT_EQ(answers.tree[1], QStringLiteral("  Subject Resistance Reports"));
    EXPECT_TRUE(answers.tree[2].startsWith(QStringLiteral("    ") + report)) << answers.tree[2].toStdString();
    EXPECT_EQ(answers.tree[4], QStringLiteral("      officer-notes.txt"));
    EXPECT_EQ(answers.tree[5], QStringLiteral("  Case Attachments"));
    const QString folder = QStringLiteral("Subject Resistance Reports/Subject Resistance Report HARLAN, TREVOR");
    const QByteArray archive = test::ReadAll(zip);
    QStringList entries = test::ZipEntryNames(archive);
    // Sorted to match the expected list, where " Attachments/" comes before ".pdf" because a blank
    // sorts before a dot.
    entries.sort();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Case Attachments/empty.txt"),
                                    QStringLiteral("Case Attachments/records.example.orgvehiclesABC1234.url"),
                                    QStringLiteral("Case Attachments/statement.txt"),
                                    QStringLiteral("Case Attachments/vehicle.jpg"),
                                    folder + QStringLiteral(" Attachments/officer-notes.txt"),
                                    folder + QStringLiteral(".pdf")}));
    // PdfText reads from a path, so the zipped PDF is first written out and closed. A missing
    // entry would give an empty file and fail the text checks.
    const QString pdf = folder_.Native(QStringLiteral("pdf")) + QStringLiteral("/srr.pdf");
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(test::ReadZipEntry(archive, folder + QStringLiteral(".pdf")).value_or(QByteArray()));
    out.close();
    const QString text = test::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Resisting arrest"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1200 MAIN ST, TERVALA"))) << text.toStdString();
    // ReadZipEntry returns an optional, so an entry that is missing differs from one that is
    // present and empty.
    EXPECT_EQ(test::ReadZipEntry(archive, QStringLiteral("Case Attachments/empty.txt")), QByteArray(""));
}

TEST_F(CaseExportTest, AMailAttachesTheCaseZipUnderTheProposedName) {
    Run("OFFENSE", QStringLiteral("DELETE FROM Off_DVSupplement"));
    Run("RMS", QStringLiteral("DELETE FROM SRR_SubjectResistance"));
    const auto exporter = Exporter();
    exporter->SendAsMailAttachment();
    // Mailing asks for no file name: the zip gets the name the save dialog would have proposed.
    EXPECT_TRUE(export_.fileDialogs.isEmpty());
    const QStringList opened = folder_.Desktop().Opened(1);
    ASSERT_EQ(opened.size(), 1);
    const QString zip = QStringLiteral("Case %1 2015-06-01-0930.zip").arg(OutputNumber);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("email --subject Case %1 --attach ").arg(OutputNumber)))
        << opened[0].toStdString();
    // section() from field 1 takes everything after the separator, so the blanks in the zip's name
    // do not cut the path short.
    const QString attached = opened[0].section(QStringLiteral(" --attach "), 1);
    EXPECT_TRUE(attached.endsWith(u'/' + zip)) << attached.toStdString();
    // The zip has to outlast the export, since the mail program reads it after
    // SendAsMailAttachment() has returned.
    EXPECT_EQ(test::ZipEntryNames(test::ReadAll(attached)),
              QStringList{QStringLiteral("Offense Report %1.pdf").arg(OutputNumber)});
    EXPECT_EQ(exporter->DocList().Count(), 0);
}
