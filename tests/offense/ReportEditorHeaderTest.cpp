// The report header's fields in the editor: the date and time keys, address
// padding, the clearance controls, the status event, the location pair and
// the geo validation of the occurrence address.
#include "foundation/TvSectionPanel.h"
#include "foundation/dmCounties.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTest>

using S = TReportSection;

namespace {

// The one report that the tests create and open. Some read-backs select from Offense without a
// WHERE clause, so they count on this being the table's single row.
const QString Number = QStringLiteral("SO26OFF000001");

// Fixture for the header tests: it grants the report rights, fixes the clock, and adds helpers for
// choice rows, for finding controls by name and for moving the focus. The tests run their checks
// inside the callback given to Open, while the editor is up, and read the database after Open
// returns.
class ReportEditorHeaderTest : public test::ReportEditorTest {
protected:
    ReportEditorHeaderTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        // The time carries 30 seconds, yet the stamped values are expected as 14:07, so the
        // seconds must not show up in a time column.
        SetClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(14, 7, 30, 0); });
    }
    // The clock and the geo validation hook outlive a single test. The hook's function may hold
    // references to a test's local variables, so it has to be dropped before the next test runs.
    ~ReportEditorHeaderTest() override {
        SetClock({});
        GeoValidateAddress.Reset();
    }

    // Adds one row to the choice table. The row's key is built from the choice number alone
    // ("C8001"), so a number may be used once per test, even across groups. A subGroup of 0 is
    // stored as NULL, and the description becomes "CHOICE 8001", which a test can look for on
    // screen.
    void Choice(int group, int choice, int subGroup, bool isDefault) {
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, "
                                     "SubGroupID, LongDescr, Include, [Default]) VALUES (:Key, "
                                     ":Group, :Choice, :Sub, :Descr, 1, :Default)"),
                      {{QStringLiteral("Key"), QStringLiteral("C%1").arg(choice)},
                       {QStringLiteral("Group"), group},
                       {QStringLiteral("Choice"), choice},
                       {QStringLiteral("Sub"), subGroup ? QVariant(subGroup) : QVariant()},
                       {QStringLiteral("Descr"), QStringLiteral("CHOICE %1").arg(choice)},
                       {QStringLiteral("Default"), isDefault}});
    }

    // Finds a child by object name and type. A wrong name and a wrong type both give null; the
    // failure is recorded with the name, but the test goes on, so a caller that uses the pointer
    // at once will crash right after that message.
    template <typename Control = QWidget>
    static Control* Find(TfrmOffenseReport& editor, const char* name) {
        auto* control = editor.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_TRUE(control) << name;
        return control;
    }
    // Reads the current record of the open data set, so a value shows up here before it is posted.
    // What reached the database has to be checked with site_.Value instead.
    static db::Field& Column(const char* name) {
        return dtmOffense->tblOFFENSE.FieldByName(QString::fromLatin1(name));
    }
    // The focus out to another control of the section.
    static void Leave(TfrmOffenseReport& editor, const char* to = "edtOC_CITY") {
        QWidget* next = Find(editor, to);
        ASSERT_TRUE(next->isEnabled()) << to;
        next->setFocus();
        // Lets work queued by the focus change run, so that callers see the effects of the exit as
        // soon as this returns.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), next) << to;
    }
};

// Presses one key in each field and compares the columns with the fixed clock. An asterisk in a
// date field stamps the date and, where there is one, the time column beside it; a colon in a time
// field stamps the time alone.
TEST_F(ReportEditorHeaderTest, TheDateAndTimeKeysStampTheirColumnsFromTheClock) {
    // The report has to be cleared, because the clearance date's control is disabled otherwise and
    // its case could not take the key.
    Report(Number, QStringLiteral("LCLEARED = 1"));
    struct Case {
        S section;
        const char* control;
        char key;
        std::vector<std::pair<const char*, const char*>> stamped;  // column, value shown
        // True for the asterisk cases, where the field's text must be left selected after the key.
        // The colon cases make no claim about the selection.
        bool swallowed;
    };
    const Case cases[] = {
        {S::Offense,
         "edtOCCUR_DATE",
         '*',
         {{"OCCUR_DATE", "03/04/2026"}, {"OCCUR_TIME", "14:07"}},
         true},
        {S::Offense,
         "edtOCCUR_DAT2",
         '*',
         {{"OCCUR_DAT2", "03/04/2026"}, {"OCCUR_TIM2", "14:07"}},
         true},
        {S::Offense, "edtREP_DATE", '*', {{"REP_DATE", "03/04/2026"}, {"REP_TIME", "14:07"}}, true},
        {S::Offense, "edtARR_DATE", '*', {{"ARR_DATE", "03/04/2026"}, {"ARR_TIME", "14:07"}}, true},
        {S::Offense,
         "edtCOMP_DATE",
         '*',
         {{"COMP_DATE", "03/04/2026"}, {"COMP_TIME", "14:07"}},
         true},
        {S::ForwardTo, "edtCLEARDATE", '*', {{"CLEARDATE", "03/04/2026"}}, true},
        {S::ForwardTo,
         "edtStatuteLimitationsDate",
         '*',
         {{"StatuteLimitationsDate", "03/04/2026"}},
         true},
        {S::Offense, "edtReportDateTime", '*', {{"ReportDateTime", "03/04/2026 14:07"}}, true},
        {S::Offense,
         "edtReportCompletedDateTime",
         '*',
         {{"ReportCompletedDateTime", "03/04/2026 14:07"}},
         true},
        {S::Offense, "edtOCCUR_TIME", ':', {{"OCCUR_TIME", "14:07"}}, false},
        {S::Offense, "edtOCCUR_TIM2", ':', {{"OCCUR_TIM2", "14:07"}}, false},
        {S::Offense, "edtREP_TIME", ':', {{"REP_TIME", "14:07"}}, false},
        {S::Offense, "edtARR_TIME", ':', {{"ARR_TIME", "14:07"}}, false},
        {S::Offense, "edtCOMP_TIME", ':', {{"COMP_TIME", "14:07"}}, false},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (const Case& c : cases) {
            // The previous case ended with QuitEditing, so editing is started anew for the section
            // that holds this control.
            editor.EditAction(c.section)->trigger();
            auto* edit = Find<ui::DBEdit>(editor, c.control);
            ASSERT_TRUE(edit->isEnabled()) << c.control;
            edit->setFocus();
            QTest::keyClick(edit, c.key);
            for (const auto& [column, shown] : c.stamped) {
                const db::Field& field = Column(column);
                // String columns are compared as they stand. Date columns are formatted with a
                // time, and a midnight time is cut off: a pure date gives "03/04/2026 00:00" and
                // is compared as "03/04/2026", while ReportDateTime keeps its "14:07". A date
                // column that wrongly took the time as well would therefore fail.
                const QString text =
                    field.DataType() == db::FieldType::String
                        ? field.AsString()
                        : FormatDateTime(QStringLiteral("mm/dd/yyyy hh:nn"), field.AsDateTime())
                              .remove(QStringLiteral(" 00:00"));
                EXPECT_EQ(text, QLatin1String(shown)) << c.control << ' ' << column;
            }
            // The asterisk is a command and must not end up in the field's text next to the
            // stamped date.
            EXPECT_FALSE(edit->displayText().contains(u'*')) << c.control;
            if (c.swallowed) {
                EXPECT_TRUE(edit->hasSelectedText()) << c.control;
            }
            editor.QuitEditing();
        }
    });
    // Stored, each column of its own key.
    EXPECT_EQ(site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT OCCUR_TIM2 FROM Offense WHERE OFFENSENO = '") +
                             Number + u'\'')
                  .toString(),
              QStringLiteral("14:07"));
}

// Leaving an address part trims it and right-aligns it to the column's width. "12" becomes eight
// characters with six leading blanks, " B2 " loses its own blanks before it is padded to four, and
// "12345" keeps its last four characters, "2345".
TEST_F(ReportEditorHeaderTest, AddressPartsArePaddedOnLeavingUnlessEmpty) {
    Report(Number);
    struct Case {
        const char* control;
        const char* column;
        const char* typed;
        // A null value stands for a column that must be empty, not filled with blanks.
        QVariant stored;
    };
    // The second case depends on the first: it empties a house number that already holds the
    // padded "      12", so it shows that clearing a padded value leaves no blanks behind.
    const Case cases[] = {
        {"edtOC_HOUSENU", "OC_HOUSENU", "12", QStringLiteral("      12")},
        {"edtOC_HOUSENU", "OC_HOUSENU", "", QVariant()},
        {"edtOC_HOUSESU", "OC_HOUSESU", "7", QStringLiteral("    7")},
        {"edtOC_ZONE", "OC_ZONE", "A", QStringLiteral("   A")},
        {"edtOC_DISTGRD", "OC_DISTGRD", "12345", QStringLiteral("2345")},
        {"edtOC_LAWSUB2", "OC_LAWSUB2", " B2 ", QStringLiteral("  B2")},
        {"edtOC_LAWSUB3", "OC_LAWSUB3", "C", QStringLiteral("   C")},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Offense)->trigger();
        for (const Case& c : cases) {
            auto* edit = Find<ui::DBEdit>(editor, c.control);
            edit->setFocus();
            // The field may hold an earlier value, so it is emptied before typing. With nothing
            // typed, this deletion is the whole edit.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QLatin1String(c.typed));
            // The padding is done on the way out of the field, so the column is read after the
            // focus has moved.
            Leave(editor);
            const db::Field& field = Column(c.column);
            if (c.stored.isNull())
                EXPECT_TRUE(field.AsString().isEmpty()) << c.control << " '" << c.typed << "'";
            else
                EXPECT_EQ(field.AsString(), c.stored.toString()) << c.control;
        }
    });
}

// Walks a cleared report through two changes: first to a clearance type that has no exceptional
// type, then to not cleared. The controls' enabled state and the columns behind them must change
// together, so that no value stays behind in a disabled field.
TEST_F(ReportEditorHeaderTest, TheClearanceControlsFollowClearedAndTheClearanceType) {
    Report(Number, QStringLiteral("LCLEARED = 1, ClearanceType = 9004, ExceptClearType = 10001, "
                                  "CLEARDATE = '2026-01-02', CLEAR_AJ = 'A', NUMOFCLEARANCES = 1"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::ForwardTo)->trigger();
        const auto enabled = [&editor](const char* name) {
            return Find(editor, name)->isEnabled();
        };
        // Clearance type 9004 is the one here that opens the exceptional type's combo, so with the
        // report cleared the whole group is enabled.
        for (const char* name :
             {"dlcbClearanceType", "lblCLEARDATE", "edtCLEARDATE", "edtNUMOFCLEARANCES",
              "lblNUMOFCLEARANCES", "lblCLEAR_AJ", "cbCLEAR_AJ", "dlcbExceptClearType"})
            EXPECT_TRUE(enabled(name)) << name;

        // Another clearance type takes the exceptional type away.
        dtmOffense->tblOFFENSE.Edit();
        Column("ClearanceType").SetAsInteger(9001);
        // The type was set on the column and not through its combo, so the controls are brought up
        // to date by an explicit call. That call also empties ExceptClearType, which needs the
        // data set to be in edit state already.
        editor.UpdateClearanceControls();
        EXPECT_FALSE(enabled("dlcbExceptClearType"));
        EXPECT_TRUE(Column("ExceptClearType").IsNull());
        EXPECT_EQ(Column("ClearanceType").AsInteger(), 9001);

        // Unchecking empties the four columns and disables their controls.
        test::Click(Find<QAbstractButton>(editor, "chkLCLEARED"));
        for (const char* column : {"ClearanceType", "ExceptClearType", "CLEARDATE", "CLEAR_AJ"})
            EXPECT_TRUE(Column(column).IsNull() || Column(column).AsString().isEmpty()) << column;
        // The count goes back to zero, unlike the other columns, which are emptied.
        EXPECT_EQ(Column("NUMOFCLEARANCES").AsInteger(), 0);
        for (const char* name : {"dlcbClearanceType", "edtCLEARDATE", "cbCLEAR_AJ",
                                 "edtNUMOFCLEARANCES", "dlcbExceptClearType"})
            EXPECT_FALSE(enabled(name)) << name;
        editor.QuitEditing();
    });
    // Read after the editor has closed: the emptied date must be stored as NULL, in place of the
    // 2026-01-02 the report started with.
    EXPECT_TRUE(
        site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT CLEARDATE FROM Offense"))
            .isNull());
}

// Changes one lookup in each of two sections and looks at the pending event of the report.
// Changing the status from 8001 to 8003 must leave etUpdate there; changing the lighting from
// 10401 to 10402 must not.
TEST_F(ReportEditorHeaderTest, AStatusChangeMarksTheReportEventAndALightingChangeDoesNot) {
    Choice(8, 8001, 0, true);
    Choice(8, 8003, 0, false);
    Choice(104, 10401, 0, true);
    Choice(104, 10402, 0, false);
    Report(Number, QStringLiteral("OffenseStatus = 8001, LightingCond = 10401"));
    struct Case {
        S section;
        const char* combo;
        // The neighbour is a control of the same section as the combo, because the focus can only
        // go to a control that is enabled.
        const char* neighbour;
        int value;
        bool marked;
    };
    const Case cases[] = {
        {S::ModusOperandi, "dlcbLightingCond", "edtLocationDescr", 10402, false},
        {S::ForwardTo, "dlcbOffenseStatus", "edtStatuteLimitationsDate", 8003, true}};
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (const Case& c : cases) {
            editor.EditAction(c.section)->trigger();
            TtvTransEvent& event = dtmOffense->TransEvents()->evTransOffense;
            // Reset once editing has started, so that the mark found later can come only from this
            // case's combo.
            event.tvEVENT = NoPendingTransEvent;
            auto* combo = Find<ui::DBLookupCombo>(editor, c.combo);
            combo->setFocus();
            EXPECT_EQ(editor.comboBoxEntered, combo);
            // The original status is kept on entering either combo. It is still 8001 in the second
            // case, because the first one changed the lighting alone.
            EXPECT_EQ(editor.xsOrigOffenseStatus, QStringLiteral("8001"));
            // The choices are those of the combo's group while it has the focus.
            EXPECT_TRUE(dtmOffense->tblCfgChoices.Filtered());
            EXPECT_EQ(dtmOffense->tblCfgChoices.RecordCount(), 2) << c.combo;
            combo->SetLookupValue(c.value);
            Leave(editor, c.neighbour);
            EXPECT_EQ(editor.comboBoxEntered, nullptr);
            // Both directions are checked: a missing mark on the status and an unwanted one on the
            // lighting fail alike.
            EXPECT_EQ(event.tvEVENT == etUpdate, c.marked) << c.combo;
            // Skipping the four letters "dlcb" turns the control's name into its column's name:
            // "dlcbLightingCond" gives "LightingCond".
            EXPECT_EQ(Column(c.combo + 4).AsInteger(), c.value);
            editor.QuitEditing();
        }
        // The status panel shows the description of the new choice, not its number.
        EXPECT_EQ(editor.pnlOffenseStatus->text(), QStringLiteral("CHOICE 8003"));
    });
}

// The injuries, medical statuses and statements of rights of the person and
// domestic-violence editors sit beside the header's groups in one table.
TEST_F(ReportEditorHeaderTest, TheLocationStatusAndLightingPickersOfferOnlyTheirOwnGroups) {
    // Each group gets a single choice numbered from it, so group 7 holds 7001 and group 104 holds
    // 104001. With five groups in the table, one visible row of the right group shows that the
    // filter works.
    for (const int group : {7, 24, 63, 103, 104})
        Choice(group, group * 1000 + 1, 0, true);
    Report(Number, QStringLiteral("LocationStatus = 7001"));
    const struct {
        const char* combo;
        int group;
    } cases[] = {{"dlcbLocationStatus", 7}, {"dlcbLightingCond", 104}};
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::ModusOperandi)->trigger();
        for (const auto& c : cases) {
            Find(editor, c.combo)->setFocus();
            // This stops the callback on a wrong count, because the next check reads GroupID from
            // the current row and means something only if that row is the sole one.
            ASSERT_EQ(dtmOffense->tblCfgChoices.RecordCount(), 1) << c.combo;
            EXPECT_EQ(dtmOffense->tblCfgChoices.FieldByName(QStringLiteral("GroupID")).AsInteger(),
                      c.group)
                << c.combo;
            Leave(editor, "edtLocationDescr");
        }
        editor.QuitEditing();
    });
}

// A category's SubGroupID is the group its location types come from: category 301 leads to group
// 40 with types 4001 and 4002, category 302 to group 41 with type 4101. The type combo keeps the
// group in force in its Tag.
TEST_F(ReportEditorHeaderTest, TheLocationTypeFollowsItsCategory) {
    Choice(3, 301, 40, true);
    Choice(3, 302, 41, false);
    Choice(40, 4001, 0, true);
    Choice(40, 4002, 0, false);
    Choice(41, 4101, 0, true);
    Report(Number, QStringLiteral("LocationCategory = 301, LocationType = 4002"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::ModusOperandi)->trigger();
        auto* category = Find<ui::DBLookupCombo>(editor, "dlcbLocationCategory");
        auto* type = Find<ui::DBLookupCombo>(editor, "dlcbLocationType");
        // Entering the type: its group becomes the category's; the type stays.
        type->setFocus();
        EXPECT_EQ(type->Tag(), 40);
        EXPECT_EQ(Column("LocationType").AsInteger(), 4002);
        EXPECT_EQ(dtmOffense->tblCfgChoices.RecordCount(), 2);
        // Choosing another category: the new group's default.
        category->setFocus();
        category->SetLookupValue(302);
        // Setting the value in code is not a user's choice, so the signal that the category's
        // handler waits for is sent by hand.
        Q_EMIT category->activated(category->currentIndex());
        EXPECT_EQ(type->Tag(), 41);
        // Type 4002 is not in group 41, so it gives way to that group's default, 4101.
        EXPECT_EQ(Column("LocationType").AsInteger(), 4101);
        // A type of the new group is kept.
        category->SetLookupValue(301);
        // The type is set before the signal is sent, so when the handler runs the column already
        // holds a member of group 40.
        Column("LocationType").SetAsInteger(4001);
        Q_EMIT category->activated(category->currentIndex());
        EXPECT_EQ(type->Tag(), 40);
        EXPECT_EQ(Column("LocationType").AsInteger(), 4001);
    });
}

// The officer's name and personnel number are copies kept in the report. Choosing an officer must
// overwrite both old values, and emptying the combo must clear both, so that they do not describe
// someone who is no longer chosen.
TEST_F(ReportEditorHeaderTest, TheIdentifyingOfficerBringsHisNameAndLeavesNoneWhenEmptied) {
    Report(Number, QStringLiteral("ID_OFF = '999', ID_OFFNAME = 'OLD NAME', ID_OFFPERNO = '9'"));
    // The list leaves apparatus out; the fixture's employee is a person.
    site_.Execute(QStringLiteral("EMPMAST"), QStringLiteral("UPDATE EmpMast SET ISAPPARATUS = 0"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(dtmMastCfg->qryEmpMast.Active());
        editor.EditAction(S::Offense)->trigger();
        ui::DBLookupCombo* officer = editor.DBLkupCmboBxIDNO;
        officer->setFocus();
        // Entering the combo sorts the employee query by call number.
        EXPECT_TRUE(GetQueryOrderBy(dtmMastCfg->qryEmpMast).contains(QStringLiteral("CALLNO")));
        // The list's key as stored, blank-padded.
        officer->SetLookupValue(QStringLiteral("101  "));
        Q_EMIT officer->activated(0);
        EXPECT_EQ(Column("ID_OFFNAME").AsString(), QStringLiteral("TEST USER"));
        EXPECT_EQ(Column("ID_OFFPERNO").AsString(), test::TestSite::PerNo);
        // No activated signal is sent this time; the name and number are cleared when the focus
        // leaves the emptied combo.
        officer->SetLookupValue(QVariant());
        Leave(editor);
        EXPECT_TRUE(Column("ID_OFFNAME").AsString().isEmpty());
        EXPECT_TRUE(Column("ID_OFFPERNO").AsString().isEmpty());
    });
}

// Enter in the street field sends the address to the validation hook. When the hook returns true,
// its values are written to the report, the record is posted and the focus goes on to the next
// field. The hook here answers with fixed values and keeps what it was asked.
TEST_F(ReportEditorHeaderTest, GeoValidationWritesTheChosenAddress) {
    Report(Number, QStringLiteral("OC_LATITUDE = '27.1', OC_LONGITUDE = '-82.5'"));
    std::vector<TGeoAddressValues> asked;
    GeoValidateAddress.Install([&asked](TGeoAddressValues& values) {
        // Copied before the answers are filled in, because the same object carries the question in
        // and the answer out.
        asked.push_back(values);
        values.StreetNumber = QStringLiteral("100");
        values.StreetDirection = QStringLiteral("N");
        values.Street = QStringLiteral("MAIN ST");
        values.Apartment = QStringLiteral("2B");
        values.City = QStringLiteral("SPRINGFIELD");
        values.State = QStringLiteral("FL");
        values.Zip = QStringLiteral("32000");
        values.PrimaryArea = QStringLiteral("  Z1");
        values.LawSubAreas = {QStringLiteral("  D1"), QStringLiteral("  L2"),
                              QStringLiteral("  L3")};
        // The answer mixes a zero and a real coordinate on purpose: "0" must leave OC_LATITUDE
        // empty, replacing the old 27.1, while "-82.25" is stored as it is.
        values.MapY = QStringLiteral("0");
        values.MapX = QStringLiteral("-82.25");
        return true;
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Offense)->trigger();
        auto* number = Find<ui::DBEdit>(editor, "edtOC_HOUSENU");
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("100"));
        auto* street = Find<ui::DBEdit>(editor, "edtOC_STREET");
        // Moving on from the house number pads it, which is why the hook is asked for "     100"
        // and not "100".
        street->setFocus();
        QTest::keyClicks(street, QStringLiteral("MAIN"));
        QTest::keyClick(street, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), Find(editor, "edtOC_HOUSESU"));
        // Posted at once.
        EXPECT_EQ(dtmOffense->tblOFFENSE.State(), db::DataSetState::Browse);
        const std::pair<const char*, const char*> expected[] = {
            {"OC_HOUSENU", "     100"}, {"OC_QUAD", "N"},           {"OC_STREET", "MAIN ST"},
            {"OC_HOUSESU", "2B"},       {"OC_CITY", "SPRINGFIELD"}, {"OC_STATE", "FL"},
            {"OC_ZIP", "32000"},        {"OC_ZONE", "  Z1"},        {"OC_DISTGRD", "  D1"},
            {"OC_LAWSUB2", "  L2"},     {"OC_LAWSUB3", "  L3"},     {"OC_LONGITUDE", "-82.25"}};
        for (const auto& [column, value] : expected)
            EXPECT_EQ(Column(column).AsString(), QLatin1String(value)) << column;
        EXPECT_TRUE(Column("OC_LATITUDE").AsString().isEmpty());
    });
    // Enter must ask once. The size is asserted first because the checks below use the first
    // element.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].StreetNumber, QStringLiteral("     100"));
    // The question carries fixed-width values filled up with blanks: "MAIN" is extended to 30
    // characters, and an empty field arrives as blanks of its full width, not as an empty string.
    EXPECT_EQ(asked[0].Street, QStringLiteral("MAIN").leftJustified(30));
    EXPECT_EQ(asked[0].StreetDirection, QStringLiteral("  "));
    EXPECT_EQ(asked[0].CrossStreets, QString(30, u' '));
    EXPECT_EQ(asked[0].City, QString(18, u' '));
    EXPECT_EQ(asked[0].PlaceName, QString(55, u' '));
    EXPECT_EQ(asked[0].FireSubAreas[2], QString(4, u' '));
    // The latitude already in the report, 27.1, is not handed to the validation; the question
    // holds a single blank.
    EXPECT_EQ(asked[0].MapY, QStringLiteral(" "));
    // Reads the stored row after the editor has closed, to compare the database with what the open
    // data set showed.
    const auto stored = [this](const char* column) {
        return site_.Value(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM Offense"));
    };
    EXPECT_EQ(stored("OC_STREET").toString(), QStringLiteral("MAIN ST"));
    EXPECT_TRUE(stored("OC_LATITUDE").toString().isEmpty());
}

TEST_F(ReportEditorHeaderTest, WithGeoValidationOffEnterInTheStreetDoesNothingSpecial) {
    // The setting is appended before the report is opened, so the editor comes up with validation
    // already switched off.
    QFile ini(site_.IniFile());
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\n[Modules]\nGeoValidation=0\n");
    ini.close();
    Report(Number);
    int asked = 0;
    // The hook is installed even though it should stay unused: it would accept the address and
    // count the call, so an unwanted question shows up in the count.
    GeoValidateAddress.Install([&asked](TGeoAddressValues&) { return ++asked > 0; });
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_FALSE(dtmOffense->UseGeoValidation());
        editor.EditAction(S::Offense)->trigger();
        auto* street = Find<ui::DBEdit>(editor, "edtOC_STREET");
        street->setFocus();
        QTest::keyClicks(street, QStringLiteral("MAIN"));
        QTest::keyClick(street, Qt::Key_Return);
    });
    EXPECT_EQ(asked, 0);
}

// Choosing a state keeps the county only when it lies in that state; the
// county's list shows the state's counties.
TEST_F(ReportEditorHeaderTest, TheCountyFollowsTheState) {
    // Code and description get the same text, so the state combo's text can be compared with the
    // code whichever of the two it displays.
    for (const auto& [key, code] : {std::pair{"S1", "FL"}, std::pair{"S2", "IL"}})
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CFGSTATE (UNIQUEKEY, CODE, DESCRIPT) VALUES "
                                     "(:Key, :Code, :Code)"),
                      {{QStringLiteral("Key"), QString::fromLatin1(key)},
                       {QStringLiteral("Code"), QString::fromLatin1(code)}});
    for (const auto& [key, county, state] : {std::tuple{"C1", "LEON", "FL"},
                                            std::tuple{"C2", "DUVAL", "FL"},
                                            std::tuple{"C3", "COOK", "IL"}})
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgStateCounty (UniqueKey, County, State) "
                                     "VALUES (:Key, :County, :State)"),
                      {{QStringLiteral("Key"), QString::fromLatin1(key)},
                       {QStringLiteral("County"), QString::fromLatin1(county)},
                       {QStringLiteral("State"), QString::fromLatin1(state)}});
    Report(Number, QStringLiteral("OC_STATE = 'FL', OC_COUNTY = 'LEON'"));
    TdtmCounties counties;
    // The global points to a local object here. It is set before the editor opens and reset after
    // Open returns, so that it does not dangle once the test ends.
    dtmCounties = &counties;
    struct Case {
        const char* state;
        const char* county;
        const char* kept;  // the county afterwards
    };
    // Columns are the state chosen, the county before and the county afterwards. COOK lies in IL,
    // so it is emptied under FL and kept under IL; DUVAL lies in FL and is emptied under IL.
    const Case cases[] = {
        {"FL", "LEON", "LEON"},
        {"FL", "COOK", ""},
        {"IL", "COOK", "COOK"},
        {"IL", "DUVAL", ""},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Offense)->trigger();
        auto* state = Find<ui::DBLookupCombo>(editor, "dlcbOC_STATE");
        auto* county = Find<ui::DBLookupCombo>(editor, "dlcbOC_COUNTY");
        county->setFocus();
        QApplication::processEvents();
        // Entering the county narrows the list to the report's state: FL has LEON and DUVAL, and
        // COOK is left out.
        EXPECT_EQ(counties.qryCfgCounties.RecordCount(), 2);
        // Leaving the state shows every county again.
        Q_EMIT state->Exit();
        EXPECT_EQ(counties.qryCfgCounties.RecordCount(), 3);
        for (const Case& c : cases) {
            // The columns can be set only in edit state, and a data set already in it is left
            // alone.
            if (dtmOffense->tblOFFENSE.State() != db::DataSetState::Edit)
                dtmOffense->tblOFFENSE.Edit();
            Column("OC_STATE").SetAsString(QString::fromLatin1(c.state));
            Column("OC_COUNTY").SetAsString(QString::fromLatin1(c.county));
            // The combos must show the new columns before the signal is sent. The two assertions
            // below make sure of it, so a case does not run on the previous case's texts.
            QApplication::processEvents();
            ASSERT_EQ(state->currentText().trimmed(), QLatin1String(c.state));
            ASSERT_EQ(county->currentText().trimmed(), QLatin1String(c.county));
            Q_EMIT state->activated(state->currentIndex());
            EXPECT_EQ(Column("OC_COUNTY").AsString().trimmed(), QLatin1String(c.kept))
                << c.state << ' ' << c.county;
            // The list is whole again for the next report.
            EXPECT_FALSE(counties.qryCfgCounties.Filtered());
        }
    });
    dtmCounties = nullptr;
}

// The crime scene's four explanations are for a report without one, and the
// supervisor's and investigator's boxes light up while they have the focus.
TEST_F(ReportEditorHeaderTest, TheCrimeSceneExplanationsAndTheFocusHighlights) {
    Report(Number);
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::ModusOperandi)->trigger();
        auto* scene = Find<ui::DBCheckBox>(editor, "chkCRIMESCENE");
        for (const bool checked : {true, false}) {
            // Clicks only when the box differs from the wanted state, so the loop does not depend
            // on how the report started out.
            if (scene->isChecked() != checked) scene->click();
            // The explanations are enabled exactly when the box is unchecked.
            for (const char* name : {"edtID_EXP1", "edtID_EXP2", "edtID_EXP3", "edtID_EXP4"})
                EXPECT_EQ(Find(editor, name)->isEnabled(), !checked) << name << ' ' << checked;
        }
        editor.QuitEditing();

        editor.EditAction(S::ForwardTo)->trigger();
        for (const char* name : {"chkL_SCONCUR", "chkL_SPTLFU", "chkL_SINVFU", "chkL_ICONCUR",
                                 "chkL_IPTLFU", "chkL_IINVFU"}) {
            QWidget* box = Find(editor, name);
            // The status steps enable them; the highlight is the box's own.
            box->setEnabled(true);
            box->setFocus();
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), box) << name;
            // The highlight has two parts, a filled background and the Highlight colour role. Both
            // have to go back when the focus leaves, otherwise the box would stay lit.
            EXPECT_TRUE(box->autoFillBackground()) << name;
            EXPECT_EQ(box->backgroundRole(), QPalette::Highlight) << name;
            Find(editor, "DBLkupCboBxForward")->setFocus();
            QApplication::processEvents();
            EXPECT_FALSE(box->autoFillBackground()) << name;
            EXPECT_EQ(box->backgroundRole(), QPalette::Window) << name;
        }
    });
}

// Leaving the occurred-from date reads the persons again (their ages follow
// it); the warrant and arrest list is read only while it is dropped down.
TEST_F(ReportEditorHeaderTest, TheOccurrenceDateRefreshesThePersonsAndTheArrestListIsReadOnDemand) {
    Report(Number, QStringLiteral("OCCUR_DATE = '2026-01-02'"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        db::DataSet& persons = dtmOffense->tblOFF_PER;
        ASSERT_TRUE(persons.Active());
        editor.EditAction(S::Offense)->trigger();
        auto* occurred = Find<ui::DBEdit>(editor, "edtOCCUR_DATE");
        occurred->setFocus();
        QApplication::processEvents();
        const int before = persons.RecordCount();
        // Adds a person behind the editor's back. The foreign key is "K" followed by the report
        // number, which ties the row to the open report.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME) VALUES ('P1', :No, "
                                     ":Report, 'V', 'DOE')"),
                      {{QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), QStringLiteral("K") + Number}});
        // Pending events are run first to show that the list does not refresh by itself; the new
        // row appears after the date field is left.
        QApplication::processEvents();
        EXPECT_EQ(persons.RecordCount(), before);
        Leave(editor);
        EXPECT_EQ(persons.RecordCount(), before + 1);

        db::DataSet& arrests = dtmOffense->tblArrest;
        ui::DBLookupCombo* list = editor.DBLkupCmbBxArrestNo;
        EXPECT_FALSE(arrests.Active());
        Q_EMIT list->DropDown();
        EXPECT_TRUE(arrests.Active());
        // Closing the list is put off to the event loop. If the data set closed at once, the
        // choice that follows the close-up would find no row to read.
        Q_EMIT list->CloseUp();
        // Still open for the choice the close-up brings.
        EXPECT_TRUE(arrests.Active());
        QApplication::processEvents();
        EXPECT_FALSE(arrests.Active());
    });
}

}  // namespace
