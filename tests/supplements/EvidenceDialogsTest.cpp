// The evidence submission's dialogs offscreen over a report's rows: the
// location list and its messages, the persons of the property item and the
// person picker, the submitting officer, and the analysis tasks with their
// editor.
#include "foundation/fmSearchEmpMast.h"
#include "platform/core/DialogService.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/IncrementalSearchEdit.h"
#include "supplements/fmAnalysis.h"
#include "supplements/fmAnalysisItems.h"
#include "supplements/fmEvidenceLocationInputDlg.h"
#include "supplements/fmPersonSelect.h"
#include "tests/supplements/EvidenceSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

using core::ModalResult;
using core::MsgDlgType;
using Filter = TTvEvidenceLocationFilter;
using test::EvidenceTest;

// The locations a dialog lists: description and number.
QStringList Listed(TfrmEvidenceLocationInputDlg& dialog) {
    // The walk uses the dialog's own query and leaves it at the end, so calling this moves the
    // dialog's current location.
    db::Query& list = dialog.qryEvpLocLookup;
    QStringList rows;
    for (list.First(); !list.Eof(); list.Next())
        rows << list.FieldByName(QStringLiteral("Description")).AsString() + u'|' +
                    list.FieldByName(QStringLiteral("LOCNO")).AsString();
    return rows;
}

TEST_F(EvidenceTest, TheLocationListBuildsEachDescriptionFromItsPartsInOrder) {
    OpenReportRows();
    // The fixture's own locations are removed, so the list holds only the rows below.
    site_.Execute(QStringLiteral("EVIDENCE"), QStringLiteral("DELETE FROM EVP_LOC"));
    // Three parts of 30 characters and two slashes make 92, more than the 79 a description may
    // hold: two whole parts with their slashes take 62, and 17 characters of the third remain.
    const QString thirty = QString(30, u'X');
    const struct {
        const char* key;
        int number;
        // QVariant lets a part be NULL or an empty string. Both must be skipped without leaving a
        // slash behind, as in "GARAGE/BAY" from a NULL room and an empty first sub-location.
        QVariant building, room, sub1, sub2, sub3;
    } rows[] = {
        {"a", 10, "HQ", "ROOM 1", "A", "B", "C"},
        {"b", 11, "ANNEX", "", "DROP BOX 2", QVariant(), QVariant()},
        {"c", 12, "GARAGE", QVariant(), "", "BAY", ""},
        {"d", 13, thirty, thirty, thirty, QVariant(), QVariant()},
        {"e", 14, QVariant(), "NO BUILDING", QVariant(), QVariant(), QVariant()},
        {"f", 15, "", "EMPTY BUILDING", QVariant(), QVariant(), QVariant()},
    };
    // The rows go in with HQ before ANNEX, and the expected numbers run 11, 12, 10, 13, so the
    // order can come neither from the insertion nor from LOCNO.
    for (const auto& r : rows)
        site_.Execute(QStringLiteral("EVIDENCE"),
                      QStringLiteral("INSERT INTO EVP_LOC (UNIQUEKEY, LOCNO, BUILDING, ROOM, "
                                     "SUBLOC1, SUBLOC2, SUBLOC3, DropOffPoint) VALUES (:Key, :No, "
                                     ":Building, :Room, :Sub1, :Sub2, :Sub3, 0)"),
                      {{QStringLiteral("Key"), QLatin1String(r.key)},
                       {QStringLiteral("No"), r.number},
                       {QStringLiteral("Building"), r.building},
                       {QStringLiteral("Room"), r.room},
                       {QStringLiteral("Sub1"), r.sub1},
                       {QStringLiteral("Sub2"), r.sub2},
                       {QStringLiteral("Sub3"), r.sub3}});
    // -1 means that no location is preset. None of the rows is a drop-off point, so the list must
    // be opened without that filter.
    TfrmEvidenceLocationInputDlg dialog(EvidenceConnection(), -1, Filter::lfNone);
    EXPECT_TRUE(dialog.qryEvpLocLookup.FetchOnDemand());
    // Ordered by building, then room and sub-locations; no building, no row.
    EXPECT_EQ(Listed(dialog),
              (QStringList{QStringLiteral("ANNEX/DROP BOX 2|11"), QStringLiteral("GARAGE/BAY|12"),
                           QStringLiteral("HQ/ROOM 1/A/B/C|10"),
                           (thirty + u'/' + thirty + u'/' + thirty).left(79) +
                               QStringLiteral("|13")}));
    EXPECT_TRUE(dialog.btnOK->isEnabled());
}

TEST_F(EvidenceTest, TheFiltersListTheirLocationsOrSayThereAreNone) {
    OpenReportRows();
    // The cases build on one another, because the deletions add up. "1 = 0" removes nothing. Once
    // the drop-off points are gone, only VAULT/SHELF 3 is left, so the filtered list is empty
    // although a location exists, and its message differs from the one for an empty table. The
    // number 4294967300 is 2^32 + 4: cut to 32 bits it would become 4, the number of VAULT/SHELF
    // 3.
    const struct {
        Filter filter;
        const char* deleted;  // the locations removed first
        QStringList listed;
        const char* message;  // when none is listed
    } cases[] = {
        {Filter::lfShowOnlyDropOffPoints,
         "1 = 0",
         {QStringLiteral("ANNEX/DROP BOX 2|4294967300"), QStringLiteral("EVIDENCE ROOM/LOCKER A|1"),
          QStringLiteral("EVIDENCE ROOM/LOCKER B|2")},
         nullptr},
        {Filter::lfNone,
         "1 = 0",
         {QStringLiteral("ANNEX/DROP BOX 2|4294967300"), QStringLiteral("EVIDENCE ROOM/LOCKER A|1"),
          QStringLiteral("EVIDENCE ROOM/LOCKER B|2"), QStringLiteral("VAULT/SHELF 3|4")},
         nullptr},
        {Filter::lfShowOnlyDropOffPoints,
         "DropOffPoint = 1",
         {},
         "No evidence storage locations are configured as drop off points."},
        {Filter::lfNone, "1 = 1", {}, "No evidence storage locations have been configured."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        site_.Execute(QStringLiteral("EVIDENCE"), QStringLiteral("DELETE FROM EVP_LOC WHERE ") +
                                                      QLatin1String(c.deleted));
        TfrmEvidenceLocationInputDlg dialog(EvidenceConnection(), -1, c.filter);
        // The dialog has to be shown, since isVisible() is false for every child of a hidden
        // window.
        dialog.show();
        EXPECT_EQ(Listed(dialog), c.listed);
        // The grid and the message take each other's place, and OK goes with the grid.
        EXPECT_EQ(dialog.grdLocation->isVisible(), c.message == nullptr);
        EXPECT_EQ(dialog.lblNoLocations->isVisible(), c.message != nullptr);
        EXPECT_EQ(dialog.btnOK->isEnabled(), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(dialog.lblNoLocations->text(), QLatin1String(c.message));
            // With nothing listed there is no current row, and the answer is the same -1 that
            // stands for no preset.
            EXPECT_EQ(dialog.LocationNumber(), -1);
        }
    }
}

TEST_F(EvidenceTest, APresetLocationIsTheCurrentOneAndCancelChangesNothing) {
    OpenReportRows();
    // The second number needs more than 32 bits, so the preset must pass through as a 64-bit
    // value.
    for (const qint64 preset : {qint64(2), qint64(4294967300)}) {
        TfrmEvidenceLocationInputDlg dialog(EvidenceConnection(), preset,
                                            Filter::lfShowOnlyDropOffPoints);
        EXPECT_EQ(dialog.LocationNumber(), preset);
    }
    // OK answers the current location, the flag and the officer; Cancel
    // leaves every out as it was.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // The handler is called in place of the modal run. It works the dialog as a user would and
        // returns the result that the clicked button set.
        ui::SetModalHandler(QStringLiteral("TfrmEvidenceLocationInputDlg"), [ok](QDialog& form) {
            auto& dialog = static_cast<TfrmEvidenceLocationInputDlg&>(form);
            dialog.show();
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Evidence Property Submission"));
            // The name belongs to the number 00100 passed in below.
            EXPECT_EQ(dialog.edtOfficerName->text(), QStringLiteral("TEST USER"));
            EXPECT_EQ(dialog.LocationNumber(), 2);
            // The location and the check box are changed before either button is clicked, so
            // Cancel really has something to discard.
            EXPECT_TRUE(dialog.qryEvpLocLookup.Locate(QStringLiteral("LOCNO"), 4294967300LL));
            dialog.chkAnalysis->setChecked(true);
            test::Click(ok ? dialog.btnOK : dialog.btnCancel);
            return dialog.result();
        });
        // The three variables go in as the dialog's starting values and come back changed only
        // after OK.
        QString perNo = QStringLiteral("00100");
        bool analysis = false;
        qint64 locNo = 2;
        EXPECT_EQ(TfrmEvidenceLocationInputDlg::SelectLocation(
                      EvidenceConnection(), Filter::lfShowOnlyDropOffPoints, Number, perNo,
                      analysis, locNo),
                  ok);
        // The officer is not touched in the dialog, so the number stays the same for OK as well.
        EXPECT_EQ(perNo, QStringLiteral("00100"));
        EXPECT_EQ(analysis, ok);
        EXPECT_EQ(locNo, ok ? 4294967300LL : 2);
    }
}

TEST_F(EvidenceTest, TheItemsPersonsAreListedOnceAndLocked) {
    // Owner and seized-from person are one: one row. A key of no person of
    // the report adds nothing.
    Item(QStringLiteral("p2"), QStringLiteral("nobody"), QString(), OwnerKey);
    // Each row reads code, name, MNI number and lock. HARLAN has neither a middle name nor a birth
    // date, which leaves two blanks after RAY and one at the end.
    const struct {
        const char* item;
        QStringList listed;
    } cases[] = {
        {"p1",
         {QStringLiteral("V|DOE, JANE Q W/F 5/17/1980|MNI000001|locked"),
          QStringLiteral("S|HARLAN JR, RAY  B/M |MNI000002|locked")}},
        {"p2", {QStringLiteral("V|DOE, JANE Q W/F 5/17/1980|MNI000001|locked")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The key chooses the property item whose persons the dialog is to list.
        OpenReportRows(QLatin1String(c.item));
        TfrmEvidenceLocationInputDlg dialog(EvidenceConnection(), -1,
                                            Filter::lfShowOnlyDropOffPoints);
        // The persons are looked for once the offense number is set.
        dialog.SetOffNo(Number);
        EXPECT_EQ(ListedPersons(), c.listed);
        // The query over the report's persons must be closed again, although the item's persons
        // have been listed.
        EXPECT_FALSE(dtmOffense->qryOffenseSubjects.Active());
    }
}

TEST_F(EvidenceTest, AddPicksAnotherPersonOnceAndDeleteKeepsTheItemsOwn) {
    OpenReportRows();
    TfrmEvidenceLocationInputDlg dialog(EvidenceConnection(), -1, Filter::lfShowOnlyDropOffPoints);
    dialog.SetOffNo(Number);
    dialog.show();
    // The handler captures this by reference, so each click on Add picks the person set just
    // before it.
    QString picked;
    int pickerShown = 0;
    ui::SetModalHandler(QStringLiteral("TfrmPersonSelect"), [&](QDialog& form) {
        auto& picker = static_cast<TfrmPersonSelect&>(form);
        picker.show();
        ++pickerShown;
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Evidence Import Person Selection"));
        EXPECT_EQ(picker.lblOffenseNo->text(), QStringLiteral("Offense No: ") + Number);
        // All the report's persons are offered.
        EXPECT_EQ(dtmOffense->qryOffenseSubjects.RecordCount(), 3);
        // Moving the query moves the picker's current row, which is the one that is accepted.
        EXPECT_TRUE(dtmOffense->qryOffenseSubjects.Locate(QStringLiteral("UNIQUEKEY"), picked));
        // A double-click means OK.
        const QModelIndex cell = picker.grdPersons->model()->index(
            picker.grdPersons->currentIndex().row() < 0 ? 0 : picker.grdPersons->currentIndex().row(),
            0);
        Q_EMIT picker.grdPersons->doubleClicked(cell);
        return picker.result();
    });
    // The witness is neither owner nor seized-from person of the item, so the new row is free to
    // be removed.
    picked = WitnessKey;
    test::Click(dialog.btnAdd);
    picked = OwnerKey;  // already listed
    test::Click(dialog.btnAdd);
    // The picker did open for the second click, so the unchanged list is due to the duplicate
    // being refused and not to a click that did nothing.
    EXPECT_EQ(pickerShown, 2);
    // The item's own persons come first and the added one last; First and Last below rely on this
    // order.
    EXPECT_EQ(ListedPersons(),
              (QStringList{QStringLiteral("V|DOE, JANE Q W/F 5/17/1980|MNI000001|locked"),
                           QStringLiteral("S|HARLAN JR, RAY  B/M |MNI000002|locked"),
                           QStringLiteral("W|MORALES, ANA L H/F 1/2/1975||free")}));

    db::VirtualTable& persons = dtmOffense->vtEvidencePersons;
    persons.First();
    // The message appears during the click, so it has to be announced before. The start of the
    // text is enough here; the whole text is compared afterwards.
    dialogs_.Expect(MsgDlgType::Information, QStringLiteral("This person cannot be removed."));
    test::Click(dialog.btnDelete);
    EXPECT_EQ(dialogs_.Shown().back().text,
              QStringLiteral("This person cannot be removed.  They are assigned as either the "
                             "Owner, Seized From or Released To persons."));
    EXPECT_EQ(ListedPersons().size(), 3);
    // The witness is now current. No message is announced, as a free person goes without one.
    persons.Last();
    test::Click(dialog.btnDelete);
    EXPECT_EQ(ListedPersons().size(), 2);
}

TEST_F(EvidenceTest, ThePersonPickerIsDisabledWithoutPersons) {
    OpenReportRows();
    // The persons are deleted before the dialog is made, so neither its list nor the picker finds
    // anyone.
    site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Per"));
    TfrmEvidenceLocationInputDlg dialog(EvidenceConnection(), -1, Filter::lfShowOnlyDropOffPoints);
    dialog.SetOffNo(Number);
    dialog.show();
    ui::SetModalHandler(QStringLiteral("TfrmPersonSelect"), [](QDialog& form) {
        auto& picker = static_cast<TfrmPersonSelect&>(form);
        picker.show();
        EXPECT_FALSE(picker.btnOK->isEnabled());
        // A double-click normally means OK. With no person there is no valid index, and it must
        // not get past the disabled button.
        Q_EMIT picker.grdPersons->doubleClicked(QModelIndex());
        // Fails only if the picker has both closed and reported Accepted.
        EXPECT_FALSE(picker.isHidden() && picker.result() == QDialog::Accepted);
        test::Click(picker.btnCancel);
        return picker.result();
    });
    test::Click(dialog.btnAdd);
    EXPECT_TRUE(ListedPersons().isEmpty());
}

TEST_F(EvidenceTest, TheOfficerIsLookedUpByNumberOrByTheNameKeyTyped) {
    // A second officer beside the test user, so that a change of officer can be seen.
    site_.Execute(QStringLiteral("EMPMAST"),
                  QStringLiteral("INSERT INTO EmpMast (PERNO, NAME, CALLNO, HIDE) VALUES "
                                 "('00300', 'OTHER USER', '301', 0)"));
    OpenReportRows();
    TfrmEvidenceLocationInputDlg dialog(EvidenceConnection(), -1, Filter::lfShowOnlyDropOffPoints);
    // Starts on the test user, so that 00300 can come only from the lookup.
    dialog.OffPerNo = QStringLiteral("00100");
    dialog.show();
    QStringList lookups;
    ui::SetModalHandler(QStringLiteral("TfrmSearchEmpMast"), [&](QDialog& form) {
        auto& search = static_cast<TfrmSearchEmpMast&>(form);
        search.show();
        // Records title, sort field and search text for each opening; the two ways into the search
        // differ only in the text.
        lookups << search.windowTitle() + u'|' + search.SortField() + u'|' +
                       search.edName->text();
        EXPECT_TRUE(search.qryEmpMast.Locate(QStringLiteral("PerNo"), QStringLiteral("00300")));
        // The dialog is not run modally here, so it is accepted by hand and the same result is
        // returned to the caller.
        search.accept();
        return static_cast<int>(QDialog::Accepted);
    });
    test::Click(dialog.btnOfficerLookup);
    EXPECT_EQ(dialog.OffPerNo, QStringLiteral("00300"));
    EXPECT_EQ(dialog.edtOfficerName->text(), QStringLiteral("OTHER USER"));
    dialog.edtOfficerName->setFocus();
    // Typing a letter in the name edit opens the search with that letter already entered.
    QTest::keyClick(dialog.edtOfficerName, Qt::Key_O, Qt::NoModifier);
    // Without a key the search starts on the officer set, by name.
    EXPECT_EQ(lookups, (QStringList{QStringLiteral("Evidence Label Officer Lookup|Name|"),
                                    QStringLiteral("Evidence Label Officer Lookup|Name|O")}));
    // The key went to the search, not into the edit.
    EXPECT_EQ(dialog.edtOfficerName->text(), QStringLiteral("OTHER USER"));
}

// PersonName is static and needs no report, so this test runs without the fixture.
TEST(EvidencePersonName, TheNameJoinsItsPartsAndIsCutToFifty) {
    const QVariant dob = QDateTime(QDate(1980, 5, 17), QTime(0, 0), Qt::UTC);
    const struct {
        const char *last, *title, *first, *middle, *race, *sex;
        QVariant dob;
        const char* name;
    } cases[] = {
        {"DOE", "", "JANE", "Q", "W", "F", dob, "DOE, JANE Q W/F 5/17/1980"},
        {" SMITH ", " JR ", " JOHN ", " A ", " B ", " M ", dob, "SMITH JR, JOHN A B/M 5/17/1980"},
        {"DOE", "", "JANE", "", "W", "F", dob, "DOE, JANE  W/F 5/17/1980"},
        {"DOE", "", "JANE", "Q", "W", "F", QVariant(), "DOE, JANE Q W/F "},
        {"WOLFESCHLEGELSTEINHAUSEN", "III", "BARTHOLOMEW", "MAXIMILIAN", "W", "M", dob,
         "WOLFESCHLEGELSTEINHAUSEN III, BARTHOLOMEW MAXIMILI"},
    };
    // Each part is trimmed, and the title follows the last name before the comma. An empty middle
    // name leaves its blank, so two blanks stand before the race, and a NULL birth date leaves the
    // blank at the end. In the long name, "WOLFESCHLEGELSTEINHAUSEN III, BARTHOLOMEW " takes 42
    // characters, so 8 of MAXIMILIAN fit within 50.
    for (const auto& c : cases)
        EXPECT_EQ(TfrmEvidenceLocationInputDlg::PersonName(
                      QLatin1String(c.last), QLatin1String(c.title), QLatin1String(c.first),
                      QLatin1String(c.middle), QLatin1String(c.race), QLatin1String(c.sex), c.dob),
                  QLatin1String(c.name));
}

// ---------------------------------------------------------------------------
// Analysis tasks.

TEST_F(EvidenceTest, CancelAfterAddLeavesNoTaskAndAnEmptyListOffersNoEdit) {
    OpenReportRows();
    int editors = 0;
    // Answers the editor that Add opens. It counts the openings and cancels each time.
    ui::SetModalHandler(QStringLiteral("TfrmAnalysis"), [&](QDialog& form) {
        ++editors;
        form.show();
        test::Click(static_cast<TfrmAnalysis&>(form).btnCancel);
        return form.result();
    });
    // The two handlers nest: this one runs the list, and its click on Add calls the editor's
    // handler before the click returns.
    ui::SetModalHandler(QStringLiteral("TfrmAnalysisItems"), [&](QDialog& form) {
        auto& list = static_cast<TfrmAnalysisItems&>(form);
        list.show();
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Evidence Analysis Tasks"));
        EXPECT_FALSE(list.btnEdit->isEnabled());
        EXPECT_FALSE(list.btnDelete->isEnabled());
        // A double-click on a task edits it. On the empty grid it must do nothing, which the count
        // of 0 confirms.
        QTest::mouseDClick(list.grdTasks->viewport(), Qt::LeftButton);
        EXPECT_EQ(editors, 0);
        test::Click(list.btnAdd);
        EXPECT_EQ(editors, 1);
        // Add puts a row in the table for the editor to work on, and Cancel has to take it out
        // again.
        EXPECT_TRUE(dtmOffense->vtEvidenceTasks.IsEmpty());
        EXPECT_FALSE(list.btnEdit->isEnabled());
        test::Click(list.btnOK);
        return list.result();
    });
    TfrmAnalysisItems::EvidenceTasks();
    EXPECT_TRUE(dtmOffense->vtEvidenceTasks.IsEmpty());
}

TEST_F(EvidenceTest, AddFillsTheUsersDefaultsAndDeleteAsksFirst) {
    OpenReportRows();
    // The clock is held at 9:30 on March 4, 2026 until the test ends, so the default times have a
    // known value.
    const test::ScopedClock clock(EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0));
    ui::SetModalHandler(QStringLiteral("TfrmAnalysis"), [&](QDialog& form) {
        auto& editor = static_cast<TfrmAnalysis&>(form);
        editor.show();
        editor.cboType->SetLookupValue(QStringLiteral("ty1"));
        editor.cboStatus->SetLookupValue(QStringLiteral("st1"));
        // The description goes in through the editor's data set and not through its control.
        editor.DataSet()->FieldByName(QStringLiteral("Description"))
            .SetAsString(QStringLiteral("Lift prints"));
        test::SaveGrab(editor, QStringLiteral("EvidenceAnalysisTask"));
        test::Click(editor.btnOK);
        return editor.result();
    });
    ui::SetModalHandler(QStringLiteral("TfrmAnalysisItems"), [&](QDialog& form) {
        auto& list = static_cast<TfrmAnalysisItems&>(form);
        list.show();
        // Two tasks are added, so that one remains after a confirmed deletion.
        test::Click(list.btnAdd);
        test::Click(list.btnAdd);
        EXPECT_TRUE(list.btnEdit->isEnabled());
        // Each answer is set before the click that asks for it. No must keep both tasks, and Yes
        // removes one.
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("Delete selected Analysis Task?"),
                        ModalResult::No);
        test::Click(list.btnDelete);
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("Delete selected Analysis Task?"),
                        ModalResult::Yes);
        test::Click(list.btnDelete);
        test::Click(list.btnOK);
        return list.result();
    });
    // A task left from an earlier submission goes first.
    dtmOffense->vtEvidenceTasks.Append();
    // This task has to be posted, so that it counts as a real row when the list opens.
    dtmOffense->vtEvidenceTasks.Post();
    TfrmAnalysisItems::EvidenceTasks();
    db::VirtualTable& tasks = dtmOffense->vtEvidenceTasks;
    // Two added less one deleted leaves one. A count of 2 would mean that the earlier task was not
    // cleared or that No deleted a row.
    ASSERT_EQ(tasks.RecordCount(), 1);
    tasks.First();
    QStringList values;
    for (const char* field :
         {"TypeID", "StatusID", "Description", "Effective", "Created", "CreatedBy", "CreaterUser",
          "Performer", "PerformerName", "PerformerUnit", "Modified", "ModifiedBy"})
        values << tasks.FieldByName(QLatin1String(field)).AsString();
    // arg() fills both %1 marks with the text of Created, so Effective must equal it. The two
    // empty values at the end are Modified and ModifiedBy, which a new task does not have.
    EXPECT_EQ(values.join(u'|'),
              QStringLiteral("ty1|st1|Lift prints|%1|%1|00100|TESTUSER|00100|TEST USER|PATROL||")
                  .arg(tasks.FieldByName(QStringLiteral("Created")).AsString()));
    // The line above compares Effective only with Created; this one ties both to the held clock.
    EXPECT_EQ(tasks.FieldByName(QStringLiteral("Effective")).AsDateTime(),
              EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0));
}

TEST_F(EvidenceTest, ARetiredTypeIsShownOnItsTaskButNotOffered) {
    OpenReportRows();
    db::VirtualTable& tasks = dtmOffense->vtEvidenceTasks;
    tasks.Append();
    // The retired keys are written straight into the row, because the combo boxes do not offer
    // them.
    tasks.FieldByName(QStringLiteral("TypeID")).SetAsString(QStringLiteral("ty9"));
    tasks.FieldByName(QStringLiteral("StatusID")).SetAsString(QStringLiteral("st9"));
    tasks.Post();
    TfrmAnalysis editor;
    editor.SetDataSet(&tasks);
    editor.show();
    // Both combo boxes have to keep the same rule, each with its own retired entry.
    for (ui::DBLookupCombo* combo : {editor.cboType, editor.cboStatus}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        const QString retired = combo == editor.cboType ? QStringLiteral("Ballistics")
                                                        : QStringLiteral("Obsolete");
        EXPECT_EQ(combo->currentText(), retired);
        // The entries are read while the popup is open, since what is offered there may differ
        // from what the closed box shows.
        combo->showPopup();
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
        EXPECT_FALSE(offered.contains(retired)) << offered.join(u',').toStdString();
        // An empty list would also lack the retired entry, so this check gives the one above its
        // meaning.
        EXPECT_FALSE(offered.isEmpty());
        combo->hidePopup();
        // Closing the popup without a choice must not replace or clear the retired value.
        EXPECT_EQ(combo->currentText(), retired);
    }
}

TEST_F(EvidenceTest, TheStatusLineSaysWhoLastTouchedTheTask) {
    OpenReportRows();
    const test::ScopedClock clock(EncodeDate(2026, 3, 4) + EncodeTime(9, 5, 0, 0));
    db::VirtualTable& tasks = dtmOffense->vtEvidenceTasks;
    const struct {
        const char* modifiedBy;
        const char* status;
    } cases[] = {{"", "Created: TESTUSER  3/4/2026 09:05"},
                 {"00300", "Last Modified: OTHER  3/5/2026 14:45"}};
    // Each pass appends a task, which becomes the current row and so the one the new editor shows.
    for (const auto& c : cases) {
        tasks.Append();
        tasks.FieldByName(QStringLiteral("Created")).SetAsDateTime(Now());
        tasks.FieldByName(QStringLiteral("CreaterUser")).SetAsString(QStringLiteral("TESTUSER"));
        // Modified and ModifierUser are filled in both cases. ModifiedBy alone decides the
        // wording, so the first case still says "Created" although a modification time is stored.
        tasks.FieldByName(QStringLiteral("Modified"))
            .SetAsDateTime(EncodeDate(2026, 3, 5) + EncodeTime(14, 45, 0, 0));
        tasks.FieldByName(QStringLiteral("ModifiedBy")).SetAsString(QLatin1String(c.modifiedBy));
        tasks.FieldByName(QStringLiteral("ModifierUser")).SetAsString(QStringLiteral("OTHER"));
        tasks.Post();
        TfrmAnalysis editor;
        editor.SetDataSet(&tasks);
        editor.show();
        // The date has no leading zeros but the time has them: 3/4/2026 09:05.
        EXPECT_EQ(editor.lblStatus->text(), QLatin1String(c.status));
    }
}

TEST_F(EvidenceTest, NotesChangeTheEditorsSizeOnlyBeforeItShows) {
    OpenReportRows();
    TfrmAnalysis editor;
    // Both heights are taken before any change, as the later expectations are worked out from
    // them.
    const int full = editor.height();
    const int panel = editor.pnlNotes->height();
    editor.SetShowNotes(false);
    EXPECT_FALSE(editor.ShowNotes());
    EXPECT_EQ(editor.height(), full - panel);
    // Equal minimum and maximum heights fix the window, which is why the maximize button goes as
    // well.
    EXPECT_EQ(editor.minimumHeight(), full - panel);
    EXPECT_EQ(editor.maximumHeight(), full - panel);
    EXPECT_FALSE(editor.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    editor.SetShowNotes(true);
    EXPECT_TRUE(editor.ShowNotes());
    EXPECT_EQ(editor.height(), full);
    EXPECT_EQ(editor.minimumHeight(), full);
    // QWIDGETSIZE_MAX is Qt's value for no limit, so the editor can grow again once the notes are
    // back.
    EXPECT_EQ(editor.maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_TRUE(editor.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    editor.show();
    // Once the editor is shown the call is ignored, so the flag keeps its earlier value.
    editor.SetShowNotes(false);
    EXPECT_TRUE(editor.ShowNotes());
}

TEST_F(EvidenceTest, EscapeInTheNotesCancelsTheTask) {
    OpenReportRows();
    db::VirtualTable& tasks = dtmOffense->vtEvidenceTasks;
    // The row is appended but not posted, as when a new task is being added, so a cancel can drop
    // it whole.
    tasks.Append();
    ui::SetModalHandler(QStringLiteral("TfrmAnalysis"), [&](QDialog& form) {
        auto& editor = static_cast<TfrmAnalysis&>(form);
        editor.show();
        EXPECT_TRUE(editor.ShowNotes());
        editor.memNotes->setFocus();
        // The key goes to the memo and not to the dialog, so the memo must pass Escape on for the
        // editor to close.
        QTest::keyClick(editor.memNotes, Qt::Key_Escape);
        return editor.result();
    });
    TfrmAnalysis::EvidenceAnalysisTask(tasks, true);
    // An empty table shows that Escape did the same as the Cancel button and left no half-filled
    // task.
    EXPECT_TRUE(tasks.IsEmpty());
}

}  // namespace
