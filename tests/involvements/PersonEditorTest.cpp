// The person editor inside the real report editor: adding, showing, closing
// and saving, and the laptop's refusal to add without the name index.
#include "involvements/fmOff_Person.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Modal.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString Number = QStringLiteral("SO26OFF000001");
const QString ReportKey = QStringLiteral("K") + Number;

class PersonEditorTest : public test::ReportEditorTest {
protected:
    PersonEditorTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OCCUR_DATE = '2026-03-10'"));
        fmOff_Person::InstallPersonEditor();
    }
    ~PersonEditorTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOff_Person"));
        AddOffensePerson.Reset();
        ViewOffensePerson.Reset();
        db::FailSiteWriteForTesting(0);
    }
    // The editor's showing runs the steps; a form they leave open is closed.
    void OnPersonEditor(const std::function<void(TfrmOff_Person&)>& steps) {
        ui::SetModalHandler(QStringLiteral("TfrmOff_Person"), [steps](QDialog& dialog) {
            auto& form = static_cast<TfrmOff_Person&>(dialog);
            form.show();
            steps(form);
            if (form.isVisible()) form.close();
            return form.result();
        });
    }
    QString Persons() {
        QStringList rows;
        const auto result = site_.Query(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT ECSOID, ECSOID_BAK, LNAME, FNAME, MNAME, ISUNKNOWN, CODE, "
                           "OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey FROM Off_Per ORDER BY "
                           "ECSOID"));
        for (qsizetype r = 0; r < result->RowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < result->ColumnCount(); ++c)
                row << result->Value(r, c).toString().trimmed();
            rows << row.join(u'|');
        }
        return rows.join(u'\n');
    }
    static QString NoLink(int sequence) {
        return QStringLiteral("NOLINK") +
               FormatDateTime(QStringLiteral("yyyy"), Date()).mid(2, 2) +
               QString::number(sequence);
    }
};

}  // namespace

TEST_F(PersonEditorTest, AnUnknownPersonIsAddedThroughTheHookAndSavedOnExit) {
    OnPersonEditor([](TfrmOff_Person& form) {
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Insert);
        EXPECT_TRUE(form.lblUnknown->isVisible());
        EXPECT_FALSE(form.edtAge->isReadOnly());
        EXPECT_EQ(form.edtLName->DataField(), u"LName");
        EXPECT_EQ(form.edtLName->text(), u"UNKNOWN");
        EXPECT_EQ(form.btnExit->text(), u"Save && e&xit");
        EXPECT_TRUE(form.btnCancel->isEnabled());
        EXPECT_EQ(form.pcPerson->currentWidget(), form.tsPerson);
        EXPECT_FALSE(form.pcPerson->isTabVisible(form.pcPerson->indexOf(form.tsLinkedReports)));
        EXPECT_EQ(form.windowTitle(), u"Person [UNKNOWN, UNKNOWN UNKNOWN]");
    });
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Choose a person type before saving."));
    OnPersonEditor([](TfrmOff_Person& form) {
        form.close();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.EditMode().count(emInvolvement));
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(
            QStringLiteral("W"));
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [this](TfrmOffenseReport&) {
        AddOffensePerson(ReportKey, QStringLiteral("U"));
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
    });
    EXPECT_EQ(Persons(), QStringList({NoLink(1), NoLink(1), QStringLiteral("UNKNOWN"),
                                      QStringLiteral("UNKNOWN"), QStringLiteral("UNKNOWN"),
                                      QStringLiteral("true"), QStringLiteral("W"), Number, Number,
                                      ReportKey})
                             .join(u'|'));
}

TEST_F(PersonEditorTest, CancelledAndFailedSavesLeaveNoRow) {
    // Cancel changes: no row, though the number was drawn.
    OnPersonEditor([](TfrmOff_Person& form) { form.actCancelChanges->trigger(); });
    Open(Number, [](TfrmOffenseReport&) { AddOffensePerson(ReportKey, QStringLiteral("U")); });
    EXPECT_EQ(Persons(), QString());

    // A failing save keeps the form open with the row pending; the retry
    // writes it once.
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Site write 1 failed"));
    OnPersonEditor([this](TfrmOff_Person& form) {
        dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CODE")).SetAsString(
            QStringLiteral("V"));
        db::FailSiteWriteForTesting(1);
        form.close();
        db::FailSiteWriteForTesting(0);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Insert);
        EXPECT_EQ(Persons(), QString());
        form.close();
        EXPECT_FALSE(form.isVisible());
    });
    Open(Number, [](TfrmOffenseReport&) { AddOffensePerson(ReportKey, QStringLiteral("U")); });
    EXPECT_EQ(Persons().count(u'\n'), 0);
    EXPECT_TRUE(Persons().contains(u"|V|"));
}

namespace {

class MobilePersonEditorTest : public test::MobileOffenseTest {
protected:
    MobilePersonEditorTest() { fmOff_Person::InstallPersonEditor(); }
    ~MobilePersonEditorTest() override {
        AddOffensePerson.Reset();
        ViewOffensePerson.Reset();
    }
};

}  // namespace

TEST_F(MobilePersonEditorTest, ALaptopThatWouldLinkSaysSoAndAddsNothing) {
    TdtmOffense& m = Offense();
    m.SetParamsAndOpenOffense(ReportKey);
    const struct {
        TUseMNI use;
        core::ModalResult answer;  // to "Do you want to link to the MNI?"
    } cases[] = {{umYes, core::ModalResult::None}, {umAsk, core::ModalResult::Yes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.use));
        m.UseMNI = c.use;
        if (c.answer != core::ModalResult::None)
            dialogs_.Expect(core::MsgDlgType::Confirmation,
                            QStringLiteral("Do you want to link to the MNI?"), c.answer);
        dialogs_.Expect(core::MsgDlgType::Information,
                        QStringLiteral("The master name index cannot be searched on this laptop."));
        AddOffensePerson(ReportKey, QString());
        EXPECT_EQ(m.tblOFF_PER.State(), db::DataSetState::Browse);
        EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"),
                              QStringLiteral("SELECT COUNT(*) FROM Off_NoLinkNumbers"))
                      .toInt(),
                  0);
    }
}
