// The subject-resistance editor offscreen: its entry and rights, the
// view-only rules, and expunging or sealing the subject.
#include "tests/supplements/SRRSite.h"

#include "attachments/faAttachments.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/PageControl.h"
#include "supplements/fmGenericPersonSelect.h"
#include "supplements/fmSubjectSelect.h"
#include "tests/support/UserActions.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace test {

// The handler runs later, when the picker opens, so it keeps its own copy of the person's key. An
// empty key presses Cancel; any other key must be found among the offered rows before OK is
// pressed.
void SRRTest::AnswerSubject(const QString& person) {
    ui::SetModalHandler(QStringLiteral("TfrmSubjectSelect"), [person](QDialog& dialog) {
        auto& picker = static_cast<TfrmSubjectSelect&>(dialog);
        picker.show();
        if (person.isEmpty()) {
            Click(picker.btnCancel);
        } else {
            EXPECT_TRUE(picker.DataSet()->Locate(QStringLiteral("UniqueKey"), person));
            Click(picker.btnOK);
        }
        return picker.result();
    });
}

// Scripts the person picker and can report what it offered. Keys are appended to offered in row
// order, so a caller that uses one list twice clears it between, and the list must outlive the
// picker because only the pointer is kept.
void SRRTest::AnswerPerson(const QString& key, QStringList* offered) {
    ui::SetModalHandler(QStringLiteral("TfrmGenericPersonSelect"), [key, offered](QDialog& dialog) {
        auto& picker = static_cast<TfrmGenericPersonSelect&>(dialog);
        picker.show();
        db::Query& rows = *picker.DataSet();
        // Reading the keys leaves the cursor past the last row; the Locate below puts it on the
        // wanted person again before OK.
        if (offered)
            for (rows.First(); !rows.Eof(); rows.Next())
                *offered << rows.FieldByName(QStringLiteral("UniqueKey")).AsString();
        if (key.isEmpty()) {
            Click(picker.btnCancel);
        } else {
            EXPECT_TRUE(rows.Locate(QStringLiteral("UniqueKey"), key));
            Click(picker.btnOK);
        }
        return picker.result();
    });
}

}  // namespace test

namespace {

using test::SRRTest;

// NoPersons still scripts P2 as the answer; what sets it apart is the two extra reports on P2 and
// P3, which leave nobody to pick.
enum class Picker { OK, Cancel, NoPersons };

// One way into the editor. With GONE, a key no report has, LA opens nothing and keeps one row,
// while XX makes a new report and ends with two.
struct EntryCase {
    const char* run;     // RUN level, none when empty
    const char* key;     // the key asked for
    Picker picker;
    bool shown;          // the editor opened
    // Only tested for null; the text expected is the none string in the test, not this one.
    const char* message; // information shown, when one is
    QStringList log;     // events and notes, "Report closed" and "opened" included
    int reports;         // SRR_SubjectResistance rows afterwards
};

// RUN "LA" makes nothing; any other level picks a subject and makes the
// report with its log row, or logs the cancellation.
TEST_F(SRRTest, TheEntryMakesOrOpensAReportByTheUsersRights) {
    const QString none = QStringLiteral(
        "There are not any persons to add a subject resistance report for.");
    const EntryCase cases[] = {
        {"LA", "", Picker::OK, false, nullptr, {}, 1},
        {"LA", "R1", Picker::OK, true, nullptr,
         {Event(etView, "Report opened to view"), Event(etCancel, "Report closed")}, 1},
        {"LA", "GONE", Picker::OK, false, nullptr, {}, 1},
        {"FA", "", Picker::OK, true, nullptr,
         {Event(etAdd, "New report created"), Event(etView, "Report opened to view"), Event(etCancel, "Report closed")}, 2},
        {"FA", "", Picker::Cancel, false, nullptr, {Event(etCancel, "New report creation cancelled")}, 1},
        {"XX", "", Picker::NoPersons, false, "none",
         {Event(etCancel, "New report creation cancelled")}, 1},
        {"XX", "GONE", Picker::OK, true, nullptr,
         {Event(etAdd, "New report created"), Event(etView, "Report opened to view"), Event(etCancel, "Report closed")}, 2},
        {"FA", "R1", Picker::Cancel, true, nullptr,
         {Event(etView, "Report opened to view"), Event(etCancel, "Report closed")}, 1},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.run) + " " + c.key);
        SetRun(QLatin1String(c.run));
        ClearLog();
        // Each case starts from R1 alone, so a count of 1 means nothing was added and 2 means one
        // new report.
        Execute("RMS", "DELETE FROM SRR_SubjectResistance WHERE UniqueKey <> 'R1'");
        if (c.picker == Picker::NoPersons)
            Execute("RMS",
                    "INSERT INTO SRR_SubjectResistance (UniqueKey, OffenseReportUniqueFKey, "
                    "OffenseReportPersonUniqueFKey) VALUES ('X2', 'O1', 'P2'), ('X3', 'O1', 'P3')");
        AnswerSubject(c.picker == Picker::Cancel ? QString() : QStringLiteral("P2"));
        if (c.message) dialogs_.Expect(core::MsgDlgType::Information, none);
        QString key = QLatin1String(c.key);
        // Set only inside the callback, which tells an editor that really opened from a mere true
        // result.
        bool shown = false;
        QString subject;
        const bool result = OnEditor(key, [&](TfrmSRR& form) {
            shown = true;
            subject = form.lblSubjectName->text();
        });
        EXPECT_EQ(result, c.shown);
        EXPECT_EQ(shown, c.shown);
        // The change-log rows of the posts aside; rows of one instant in any order.
        QStringList events;
        // A row starts with its event number and a bar, so the bar keeps a longer number with the
        // same first digits from matching.
        for (const QString& row : Log())
            if (!row.startsWith(QString::number(etUpdate) + u'|')) events << row;
        events.sort();
        QStringList expected = c.log;
        expected.sort();
        EXPECT_EQ(events, expected);
        // The helper reports go before the count; left in, the NoPersons case would count three
        // rows instead of one.
        if (c.picker == Picker::NoPersons)
            Execute("RMS", "DELETE FROM SRR_SubjectResistance WHERE UniqueKey IN ('X2', 'X3')");
        EXPECT_EQ(Value("RMS", "SELECT COUNT(*) FROM SRR_SubjectResistance").toInt(), c.reports);
        if (c.shown && QLatin1String(c.key) != QLatin1String("R1")) {
            // The new report is about the picked person, with the offense copied.
            EXPECT_EQ(subject, u"SAM STONE");
            EXPECT_EQ(Rows("RMS", "SELECT OffenseReportPersonUniqueFKey, RptOfficerName, "
                                  "ForwardForApprovalUnit, Street FROM SRR_SubjectResistance "
                                  "WHERE UniqueKey <> 'R1'"),
                      QStringList{u"P2|MARCUS BELL|CID|MAIN ST"_qs});
            // OnEditor hands the new report's key back through the argument, which went in empty
            // or as the four letters of GONE.
            EXPECT_EQ(key.size(), 22);
        }
    }
}

}  // namespace
