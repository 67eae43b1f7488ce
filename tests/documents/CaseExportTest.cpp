#include "documents/TvCaseExport.h"
#include "documents/TvProgressPanel.h"
#include "documents/fmSelectDocuments.h"
#include "documents/utReportOutput.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "platform/core/FormatDateTime.h"
#include "supplements/fmOffenseReportDVSupplementPrint.h"
#include "tests/documents/DocumentFiles.h"
#include "tests/documents/OutputSite.h"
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
    QStringList texts{QString(level * 2, u' ') + node->text(0)};
    for (int i = 0; i < node->childCount(); ++i)
        texts << TreeTexts(node->child(i), level + 1);
    return texts;
}

// Whether a window was enabled, at each change.
class EnabledLog : public QObject {
public:
    explicit EnabledLog(QWidget& window) : window_(window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) states.push_back(window_.isEnabled());
        return false;
    }
    std::vector<bool> states;

private:
    QWidget& window_;
};

class CaseExportTest : public test::OutputFixture {
protected:
    CaseExportTest()
        : select_(QStringLiteral("TfrmSelectDocuments"),
                  [this](QDialog& form) {
                      auto& select = static_cast<TfrmSelectDocuments&>(form);
                      ++selections_;
                      tree_ = TreeTexts(select.tvDocuments->topLevelItem(0));
                      allChecked_ = select.tvDocuments->topLevelItem(0)->checkState(0) == Qt::Checked;
                      if (onSelect_) onSelect_(select);
                      return acceptSelection_ ? int(QDialog::Accepted) : int(QDialog::Rejected);
                  }),
          files_(QStringLiteral("QFileDialog"), [this](QDialog& form) {
              auto& dialog = static_cast<QFileDialog&>(form);
              fileDialogs_ << dialog.windowTitle();
              offered_ = dialog.selectedFiles().value(0);
              if (fileAnswer_.isEmpty()) return int(QDialog::Rejected);
              dialog.selectFile(fileAnswer_);
              return int(QDialog::Accepted);
          }) {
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
    ~CaseExportTest() override { CreateDVSupplementReport.Reset(); }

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
    void AddCaseAttachment(const QString& name, const QByteArray& bytes) {
        Run("OFFENSE",
            QStringLiteral("INSERT INTO CaseAttachments (UniqueKey, AttachedToFKey, FileName, "
                           "DateAdded, Attachment) VALUES (:Name, :No, :Name, '2015-06-01', :Bytes)"),
            {{QStringLiteral("Name"), name}, {QStringLiteral("No"), OutputNumber},
             {QStringLiteral("Bytes"), bytes}});
    }
    // The catalogue's default subject-resistance report and its definition.
    void AddSubjectResistanceReport() {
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
        Run("CFG", QStringLiteral("INSERT INTO CfgReports (UniqueKey, Title, FileName, "
                                  "SingleRecordRpt, ReportNumParamName) VALUES ('SRR1', "
                                  "'Subject Resistance Report', 'Reports\\SRR.xml', 1, 'UniqueKey')"));
        Run("CFG", QStringLiteral("INSERT INTO CfgReportApplicability (UniqueKey, FK_Report, "
                                  "ProgramGroup, DefaultReport) VALUES ('SRR1A', 'SRR1', 'SRR', 1)"));
    }
    void AddSubjectResistanceAttachment(const QString& name, const QByteArray& bytes) {
        Run("RMS",
            QStringLiteral("INSERT INTO SRR_Attachments (UniqueKey, AttachedToFKey, FileName, "
                           "DateAdded, Attachment) VALUES (:Name, :Key, :Name, '2015-06-01', :Bytes)"),
            {{QStringLiteral("Name"), name}, {QStringLiteral("Key"), OutputNumber + QStringLiteral("S")},
             {QStringLiteral("Bytes"), bytes}});
    }
    // Writes the case into a new folder; its path of this machine.
    QString SaveToFolder(TTvCaseExport& exporter, const QString& name) {
        const QString target = folder_.Native(name);
        fileAnswer_ = target;
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("Case %1 has been saved to %2")
                            .arg(OutputNumber, os::DrivePath(target)));
        exporter.SaveToFolder();
        return target;
    }

    test::DocumentFolder folder_;
    test::ScopedClock clock_{EncodeDate(2015, 6, 1) + EncodeTime(9, 30, 0, 0)};
    TTvConfigInfo config_;
    TTvSQLDatabase offense_;
    TtvReportOutput output_;
    QWidget parent_;
    test::ScopedModalHandler select_;
    test::ScopedModalHandler files_;
    bool acceptSelection_ = true;
    std::function<void(TfrmSelectDocuments&)> onSelect_;
    int selections_ = 0;
    QStringList tree_;
    bool allChecked_ = false;
    QString fileAnswer_;
    QStringList fileDialogs_;
    QString offered_;
};

}  // namespace

TEST_F(CaseExportTest, AZipHoldsTheReportAndTheCaseAttachments) {
    Run("OFFENSE", QStringLiteral("DELETE FROM Off_DVSupplement"));
    Run("RMS", QStringLiteral("DELETE FROM SRR_SubjectResistance"));
    AddCaseAttachment(QStringLiteral("a.txt"), "alpha");
    const auto exporter = Exporter();
    const QString zip = folder_.Native(QStringLiteral("zips")) + QStringLiteral("/case.zip");
    fileAnswer_ = zip;
    dialogs_.Expect(core::MsgDlgType::Information,
                    QStringLiteral("Case %1 has been saved to %2").arg(OutputNumber, os::DrivePath(zip)));
    exporter->SaveToZipFile();

    EXPECT_EQ(fileDialogs_, QStringList{QStringLiteral("Save Case File")});
    EXPECT_EQ(QFileInfo(offered_).fileName(),
              QStringLiteral("Case %1 2015-06-01-0930.zip").arg(OutputNumber));
    EXPECT_EQ(tree_, (QStringList{QStringLiteral("Case ") + OutputNumber,
                                  QStringLiteral("  Offense Report ") + OutputNumber,
                                  QStringLiteral("  Case Attachments"), QStringLiteral("    a.txt")}));
    const QByteArray archive = test::ReadAll(zip);
    EXPECT_EQ(test::ZipEntryNames(archive),
              (QStringList{QStringLiteral("Case Attachments/a.txt"),
                           QStringLiteral("Offense Report %1.pdf").arg(OutputNumber)}));
    EXPECT_EQ(test::ReadZipEntry(archive, QStringLiteral("Case Attachments/a.txt")), "alpha");
    EXPECT_EQ(exporter->DocList().Count(), 0);
    EXPECT_FALSE(exporter->ProgressPanel().isVisible());
}

TEST_F(CaseExportTest, DomesticViolenceSupplementsFollowThePersonRules) {
    Run("RMS", QStringLiteral("DELETE FROM SRR_SubjectResistance"));
    Run("OFFENSE", QStringLiteral("UPDATE Offense SET OCCUR_DATE = '2026-03-04'"));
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
        LogIn();
        const auto exporter = Exporter(false);
        const QString target = SaveToFolder(*exporter, QStringLiteral("dv%1").arg(++n));
        const QString description = QStringLiteral("DV Supplement ") + c.shown;
        // The marker alone, never the formatter's "[SEALED],".
        EXPECT_TRUE(tree_.contains(QStringLiteral("    ") + description)) << tree_.join(u'|').toStdString();
        const QString pdf = QStringLiteral("Domestic Violence Supplements/") + description + QStringLiteral(".pdf");
        ASSERT_EQ(test::FilesIn(target), QStringList{pdf});
        const QString text = test::PdfText(target + u'/' + pdf);
        EXPECT_TRUE(text.contains(c.shown)) << text.toStdString();
        EXPECT_FALSE(text.contains(c.absent)) << text.toStdString();
    }
}

TEST_F(CaseExportTest, SubjectResistanceReportsComeWithTheirAttachmentFolders) {
    Run("OFFENSE", QStringLiteral("DELETE FROM Off_DVSupplement"));
    AddSubjectResistanceReport();
    const QString report = QStringLiteral("Subject Resistance Reports/Subject Resistance Report "
                                          "QUILLFEATHER, ANNA");
    {
        const auto exporter = Exporter(false);
        ASSERT_NE(exporter->SubjectResistanceReport(), nullptr);
        const QString target = SaveToFolder(*exporter, QStringLiteral("plain"));
        EXPECT_EQ(test::FilesIn(target), QStringList{report + QStringLiteral(".pdf")});
        EXPECT_TRUE(test::PdfText(target + u'/' + report + QStringLiteral(".pdf"))
                        .contains(QStringLiteral("OFC RESISTER")));
    }
    AddSubjectResistanceAttachment(QStringLiteral("photo.jpg"), "jpeg");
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
    QWidget other;
    other.show();
    parent_.show();
    EnabledLog otherWindow(other);
    const QString target = folder_.Native(QStringLiteral("failed"));
    fileAnswer_ = target;
    const QString pdf = QStringLiteral("Subject Resistance Reports/Subject Resistance Report "
                                       "QUILLFEATHER, ANNA.pdf");
    try {
        exporter->SaveToFolder();
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Report  could not be saved to file %1")
                      .arg(os::DrivePath(target + u'/' + pdf)));
    }
    EXPECT_EQ(test::FilesIn(target), QStringList{QStringLiteral("Offense Report %1.pdf").arg(OutputNumber)});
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
    acceptSelection_ = false;
    onSelect_ = [](TfrmSelectDocuments& form) {
        form.tvDocuments->topLevelItem(0)->child(0)->setCheckState(0, Qt::Unchecked);
    };
    exporter->SaveToZipFile();
    EXPECT_TRUE(fileDialogs_.isEmpty());
    EXPECT_EQ(exporter->DocList().Count(), 0);

    acceptSelection_ = true;
    onSelect_ = {};
    fileAnswer_.clear();
    exporter->SaveToZipFile();
    EXPECT_TRUE(allChecked_);
    EXPECT_EQ(fileDialogs_, QStringList{QStringLiteral("Save Case File")});
    exporter->SaveToFolder();
    EXPECT_EQ(fileDialogs_, (QStringList{QStringLiteral("Save Case File"), QStringLiteral("Save Documents")}));
    EXPECT_EQ(selections_, 3);
    EXPECT_EQ(test::FilesIn(folder_.Native(QString())), QStringList());
    EXPECT_TRUE(TemporaryFolders().isEmpty());
    EXPECT_EQ(exporter->DocList().Count(), 0);
}

TEST_F(CaseExportTest, WithoutAPrintLibraryThereIsNoReportDocument) {
    Run("RMS", QStringLiteral("DELETE FROM SRR_SubjectResistance"));
    const auto exporter = Exporter(false);
    exporter->SetIncludeCaseAttachments(false);
    acceptSelection_ = false;
    exporter->SaveToFolder();
    EXPECT_EQ(tree_, (QStringList{QStringLiteral("Case ") + OutputNumber,
                                  QStringLiteral("  Domestic Violence Supplements"),
                                  QStringLiteral("    DV Supplement QUILLFEATHER, ANNA")}));
}
