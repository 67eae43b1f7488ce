// The subject-resistance editor reached from the real report editor's
// section: Add picks a subject and opens the new report with the offense
// copied, the edit check runs once the editor is up, and the list shows it.
#include "tests/involvements/InvolvementEditorSite.h"

#include "offense/utStartup.h"
#include "supplements/dmSRR.h"
#include "supplements/fmSRR.h"
#include "supplements/fmSubjectSelect.h"
#include "supplements/utSupplementEditors.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QLabel>

namespace {

using S = TReportSection;

// Runs the add path with the real picker and editor forms; only the user's part, the choice of a
// person, is scripted.
class SRRSectionTest : public test::InvolvementEditorTest<TfrmSRR> {
protected:
    SRRSectionTest() : InvolvementEditorTest("TfrmSRR", "SRR_SubjectResistance") {
        Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("SRR"));
        Grant(QStringLiteral("APPROVE"), QStringLiteral("FA"), QStringLiteral("SRR"));
        // The street given here is the value looked for in the new report at the end.
        Report(Number, QStringLiteral("OFFDESC = 'Resisting arrest', OC_STREET = 'MAIN ST', "
                                      "OFFREPNAME = 'MARCUS BELL', OFFREPUNIT = 'PATROL', "
                                      "REP_DATE = '12/01/2026', REP_TIME = '14:30'"));
        // Two suspects, so that choosing P2 shows the picked person is used and not just the first
        // one.
        Execute("OFFENSE",
                "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
                "FNAME) VALUES ('P1', :No, :Report, 'S', 'ROE', 'RICK'), "
                "('P2', :No, :Report, 'S', 'STONE', 'SAM')");
        InstallSRRDataModule();
        CreateSRRDataModule(&owner_);
        InstallSupplementEditors();
        // Plays the user: selects P2 and clicks OK. The dialog's own result is returned, so an OK
        // button that did not accept would count as a cancel.
        ui::SetModalHandler(QStringLiteral("TfrmSubjectSelect"), [](QDialog& dialog) {
            auto& picker = static_cast<TfrmSubjectSelect&>(dialog);
            picker.show();
            EXPECT_EQ(picker.windowTitle(), u"Select Resistive Subject"_qs);
            EXPECT_TRUE(picker.DataSet()->Locate(QStringLiteral("UniqueKey"), u"P2"_qs));
            test::Click(picker.btnOK);
            return picker.result();
        });
    }
    // The data module is deleted here, while owner_ and the base fixture's site still exist.
    // Deleting is harmless if it is already gone, as the pointer is then null.
    ~SRRSectionTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmSubjectSelect"));
        SupplementEditors.Reset();
        CreateSRRDataModule.Reset();
        delete dtmSRR.data();
    }
    QObject owner_;
};

TEST_F(SRRSectionTest, AddOpensTheNewReportAndTheListShowsIt) {
    QString status, caption, subject, street;
    OnEditor(
        [&] {
            TfrmOffenseReport& editor = *frmOffenseReport;
            editor.EditAction(S::SRR)->trigger();
            // The click returns only after the picker and the new report's editor have closed, so
            // the list checked next must already hold the added row.
            editor.SectionButton("btnAddSRR")->click();
            db::Query& list = dtmOffense->qrySRR;
            EXPECT_EQ(list.RecordCount(), 1);
            EXPECT_EQ(list.FieldByName(QStringLiteral("SubjectLName")).AsString(), u"STONE"_qs);
        },
        [&](TfrmSRR& form) {
            // Lets the queued edit check run before the status panel is read.
            QCoreApplication::processEvents();
            // Values are copied out while the form is open and compared after it has closed.
            caption = form.windowTitle();
            status = form.stbPanel2->text();
            subject = form.lblSubjectName->text();
            street = dtmSRR->qrySRR.FieldByName(QStringLiteral("Street")).AsString();
        });
    EXPECT_EQ(caption, u"Subject Resistance Report"_qs);
    EXPECT_EQ(status, u"Access Level: Full Access"_qs);
    // The label puts the first name first, unlike the list, which keeps the last name in a field
    // of its own.
    EXPECT_EQ(subject, u"SAM STONE"_qs);
    EXPECT_EQ(street, u"MAIN ST"_qs);
}

}  // namespace
