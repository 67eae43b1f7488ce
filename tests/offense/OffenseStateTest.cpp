/*
 * Checks an offense report from three sides: the state flags read from its open header row, its
 * check-out with the messages and the undoing of it, and what a change to one of its persons does
 * to linked arrest reports. OffenseStateTest stores one report and sets the clock to noon;
 * LinkedArrestTest and UndoCheckOutTest add arrests and users to that report. The tests write rows
 * straight into the site's databases, call the offense module, then judge it by its return values,
 * the stored rows and the dialogs shown. A dialog has to be announced before the call that raises
 * it.
 */
#include "tests/offense/OffenseSite.h"

#include "foundation/dmAccess.h"
#include "foundation/fmLoginDialog.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <memory>

// A report's state, its check-out and the arrest reports linked to it.

namespace {

using core::ModalResult;
using core::MsgDlgType;

// The module's calls name the report by this number, while persons and arrests point at it through
// ReportKey.
const QString OffenseNo = u"SO26OFF00000001"_qs;
const QString ReportKey = u"REPORT1"_qs;
// Made on use: the date routines are not ready while statics are made.
TDateTime Noon() {
    // A TDateTime counts days and keeps the time of day as a fraction, so noon adds 0.5 to the
    // date.
    return EncodeDate(2026, 3, 14) + EncodeTime(12, 0, 0, 0);
}

// Holds one report with the access module in place. The offense module is made at the first call
// of Offense(), so rows stored before that call are there when it starts.
class OffenseStateTest : public test::OffenseTest {
protected:
    OffenseStateTest() {
        access_ = std::make_unique<TdtmAccess>();
        dtmAccess = access_.get();
        AddReport(OffenseNo, ReportKey);
    }
    ~OffenseStateTest() override {
        // This destructor runs before the one of the base class, so the access module goes first
        // and the offense module after it.
        access_.reset();
        dtmAccess = nullptr;
    }
    // Fills in only the number, the key and the occurrence date. A test that depends on another
    // column sets it through SetReport.
    void AddReport(const QString& number, const QString& key) {
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Offense (OFFENSENO, UNIQUEKEY, OCCUR_DATE) VALUES (:No, :Key, "
                      "'2026-03-01')"_qs,
                      {{u"No"_qs, number}, {u"Key"_qs, key}});
    }
    // The assignments go into the SQL as they stand, so a caller may write literals or
    // placeholders such as :Pending9. Each placeholder needs an entry of the same name in values.
    // The row changed is the one of OffenseNo.
    void SetReport(const QString& assignments, db::Parameters&& values = {}) {
        site_.Execute(u"OFFENSE"_qs,
                      u"UPDATE Offense SET "_qs + assignments +
                          u" WHERE "
                          "OFFENSENO = "
                          "'"_qs +
                          OffenseNo + u'\'',
                      std::move(values));
    }
    TdtmOffense& Opened() {
        TdtmOffense& module = Offense();
        // The dataset may still be open from an earlier call. Closing it makes Open run the query
        // again, so the row shows what SetReport has stored since then.
        module.tblOFFENSE.Close();
        module.tblOFFENSE.ParamByName(u"OffenseNo"_qs).SetValue(OffenseNo);
        module.tblOFFENSE.Open();
        return module;
    }
    // The name, agency and call number are fixed because the check-out message spells them out as
    // "Sam Stone, SO, A12".
    void AddEmployee(const QString& perNo) {
        site_.Execute(u"EMPMAST"_qs,
                      u"INSERT INTO EMPMAST (PERNO, FNAME, LNAME, AGENCY, CALLNO) VALUES (:PerNo, "
                      "'Sam', 'Stone', 'SO', 'A12')"_qs,
                      {{u"PerNo"_qs, perNo}});
    }
    QString LastMessage() const {
        // Calling back() on an empty list is undefined, so a test in which no dialog has appeared
        // gets an empty string instead.
        return dialogs_.Shown().empty() ? QString() : dialogs_.Shown().back().text;
    }

    // Pending check-outs are dated back from the same Noon(), which makes their age exact, and the
    // rework stamps come out as 3/14/2026 12:00.
    test::ScopedClock clock_{Noon()};
    std::unique_ptr<TdtmAccess> access_;
};

// In these cases a report is finished when OfficerCompleted is 1 and approved when SUPAPPROVE is a
// capital X; the last case shows that a small x does not count. Closed and approved needs the X
// together with status 8003, 8005 or 8007, so 8004 with an X fails.
TEST_F(OffenseStateTest, TheStateTestsReadTheOpenHeaderRow) {
    const struct {
        const char* assignments;
        bool finished, approved, closedAndApproved;
    } cases[] = {
        {"OfficerCompleted = NULL, SUPAPPROVE = NULL, OffenseStatus = NULL", false, false, false},
        {"OfficerCompleted = 1, SUPAPPROVE = '', OffenseStatus = 8001", true, false, false},
        {"OfficerCompleted = 0, SUPAPPROVE = 'X', OffenseStatus = 8004", false, true, false},
        {"OfficerCompleted = 1, SUPAPPROVE = '', OffenseStatus = 8006", true, false, false},
        {"OfficerCompleted = 1, SUPAPPROVE = 'X', OffenseStatus = 8003", true, true, true},
        {"OfficerCompleted = 1, SUPAPPROVE = 'X', OffenseStatus = 8005", true, true, true},
        {"OfficerCompleted = 1, SUPAPPROVE = 'X', OffenseStatus = 8007", true, true, true},
        {"OfficerCompleted = 1, SUPAPPROVE = 'x', OffenseStatus = 8007", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignments);
        // Each case sets all three columns, because the same row is used throughout and would
        // otherwise carry values over from the case before.
        SetReport(QString::fromLatin1(c.assignments));
        const TdtmOffense& module = Opened();
        EXPECT_EQ(module.isFinishedReport(), c.finished);
        EXPECT_EQ(module.isApprovedReport(), c.approved);
        EXPECT_EQ(module.isClosedAndApprovedReport(), c.closedAndApproved);
    }
}

// A pending check-out counts for 10 minutes unless SharedINI gives another window. Pending for 9
// minutes is inside it and 11 is outside, but a window of 15 takes the 11 in again. The text "ten"
// is not a number, so the window falls back to 10.
TEST_F(OffenseStateTest, ACheckOutCountsWhileItsWindowLasts) {
    AddEmployee(u"300"_qs);
    // A day has 1440 minutes, so this is one minute in TDateTime's unit of days.
    const TDateTime minute = 1.0 / 1440;
    // This is 27.5 hours before the test's noon, far beyond the window, yet the report still
    // counts as checked out: the window limits pending check-outs only. The message shows the date
    // without the 08:30.
    const QString checkedOutOn = u"CHECKEDOUTON = '2026-03-13T08:30:00'"_qs;
    const struct {
        const char* name;
        const char* window;  // the SharedINI value; none when null
        QString assignments;
        bool checkedOut;
        const char* message;  // as a warning
    } cases[] = {
        {"never checked out", nullptr, u"CHECKEDOUT = 0, CheckedOutPending = NULL"_qs, false,
         "Report SO26OFF00000001 is not checked out."},
        {"pending 9 minutes ago", nullptr, u"CHECKEDOUT = 0, CheckedOutPending = :Pending9"_qs,
         true, "Report SO26OFF00000001 is being checked out and cannot be modified."},
        {"pending 11 minutes ago", nullptr, u"CHECKEDOUT = 0, CheckedOutPending = :Pending11"_qs,
         false, "Report SO26OFF00000001 is not checked out."},
        {"pending 11 minutes ago, a window of 15", "15",
         u"CHECKEDOUT = 0, CheckedOutPending = :Pending11"_qs, true,
         "Report SO26OFF00000001 is being checked out and cannot be modified."},
        {"pending 9 minutes ago, a window that is no number", "ten",
         u"CHECKEDOUT = 0, CheckedOutPending = :Pending9"_qs, true,
         "Report SO26OFF00000001 is being checked out and cannot be modified."},
        {"checked out by a known employee", nullptr,
         u"CHECKEDOUT = 1, CHECKEDOUTUSER = '300', "_qs + checkedOutOn, true,
         "Report SO26OFF00000001 is checked out and cannot be modified.\n\n\r"
         "Currently checked out by Sam Stone, SO, A12   since 3/13/2026."},
        {"checked out by an unknown employee", nullptr,
         u"CHECKEDOUT = 1, CHECKEDOUTUSER = '999', "_qs + checkedOutOn, true,
         "Report SO26OFF00000001 is checked out and cannot be modified.\n\n\r"
         "Currently checked out by 999 since 3/13/2026."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the window of the case before, so that a case without one gets the default. It
        // also frees the key 'WINDOW' for the next insert.
        site_.Execute(u"CFG"_qs, u"DELETE FROM SharedINI WHERE VariableGroup = 'CheckOut'"_qs);
        if (c.window)
            site_.Execute(u"CFG"_qs,
                          u"INSERT INTO SharedINI (VariableGroup, VariableId, VariableValue, "
                          "UNIQUEKEY) VALUES ('CheckOut', 'TimeOut', :Value, 'WINDOW')"_qs,
                          {{u"Value"_qs, QString::fromLatin1(c.window)}});
        db::Parameters values;
        // A stamp is bound only when the case's SQL names it. With the clock at 12:00, Pending9 is
        // 11:51 and Pending11 is 11:49.
        if (c.assignments.contains(u":Pending9"_qs))
            values.Set(u"Pending9"_qs, DateTimeToQDateTime(Noon() - 9 * minute));
        if (c.assignments.contains(u":Pending11"_qs))
            values.Set(u"Pending11"_qs, DateTimeToQDateTime(Noon() - 11 * minute));
        SetReport(c.assignments, std::move(values));

        // One module serves all the cases, so the row and the window have to be read again on each
        // call. A window kept from the case with 15 would break the one after it.
        const TTvOffenseCheckoutStatus status = Offense().GetCheckOutStatus(OffenseNo);
        EXPECT_EQ(status.OffenseNo(), OffenseNo);
        EXPECT_EQ(status.CheckedOut(), c.checkedOut);
        // The short form has to agree with the full status for the same number.
        EXPECT_EQ(Offense().IsCheckedOut(OffenseNo), c.checkedOut);
        // Only the text "15" changes the window here; a missing value and "ten" both give 10.
        EXPECT_EQ(status.TimeWindowMinutes(),
                  c.window && QString::fromLatin1(c.window) == u"15" ? 15 : 10);
        // The dialog is announced by its type, and its wording is compared in full afterwards
        // through LastMessage.
        dialogs_.Expect(MsgDlgType::Warning, QString());
        Offense().CheckOutStatusMessage(status, MsgDlgType::Warning);
        EXPECT_EQ(LastMessage(), QString::fromLatin1(c.message));
    }
}

// The type passed in chooses both the kind of dialog and the wording: a warning adds "and cannot
// be modified", while an information message only states the check-out.
TEST_F(OffenseStateTest, TheInformationMessageLeavesOutTheRefusal) {
    SetReport(u"CHECKEDOUT = 1, CHECKEDOUTUSER = '999', CHECKEDOUTON = '2026-03-13'"_qs);
    dialogs_.Expect(MsgDlgType::Information, QString());
    Offense().CheckOutStatusMessage(Offense().GetCheckOutStatus(OffenseNo),
                                    MsgDlgType::Information);
    EXPECT_EQ(LastMessage(),
              u"Report SO26OFF00000001 is checked out.\n\n\r"
              "Currently checked out by 999 since 3/13/2026."_qs);

    dialogs_.Expect(MsgDlgType::Information, QString());
    // A number made of blanks is treated as no selection at all, not as a report that is not
    // checked out.
    Offense().CheckOutStatusMessage(Offense().GetCheckOutStatus(u"  "_qs), MsgDlgType::Information);
    EXPECT_EQ(LastMessage(), u"No offense report is selected."_qs);
}

// Arrest reports: A1 approved, A2 finished, A3 neither, A4 without a recorded
// arrestee, all listing the report's person P1 besides their arrestee; A5
// has P1 as its arrestee; A6 belongs to another report.
class LinkedArrestTest : public OffenseStateTest {
protected:
    // All three persons belong to the first report. P1 is on the arrests A1 to A5, P2 on A3 only,
    // and P3 on A6, an arrest that belongs to the second report.
    LinkedArrestTest() {
        AddReport(u"SO26OFF00000002"_qs, u"REPORT2"_qs);
        AddPerson(u"P1"_qs, u"Brown"_qs, u"Ann"_qs, u"1980-01-01"_qs);
        // With a blank last name and no first name, this person has nothing to show in a listing
        // beside the arrest number.
        AddPerson(u"P2"_qs, u"  "_qs, QString(), u"1980-01-01"_qs);
        // Born in 2015, so eleven years old on the test's date, which makes the name one to hide
        // from users without the right.
        AddPerson(u"P3"_qs, u"Young"_qs, u"Kid"_qs, u"2015-01-01"_qs);
        AddArrest(u"A1"_qs, ReportKey, u"ARRESTEE1"_qs, u"X"_qs, u"X"_qs);
        AddArrest(u"A2"_qs, ReportKey, u"ARRESTEE2"_qs, u"X"_qs, QString());
        AddArrest(u"A3"_qs, ReportKey, u"ARRESTEE3"_qs, QString(), QString());
        AddArrest(u"A4"_qs, ReportKey, QString(), u"X"_qs, u"X"_qs);
        // The arrestee is named by the key of a row in Arr_Per, not by the person's own key. The
        // loop below creates that row as "A5-P1", which leads on to P1. The ARRESTEE keys of the
        // other arrests have no such row.
        AddArrest(u"A5"_qs, ReportKey, u"A5-P1"_qs, u"X"_qs, u"X"_qs);
        AddArrest(u"A6"_qs, u"REPORT2"_qs, u"ARRESTEE6"_qs, u"X"_qs, u"X"_qs);
        for (const char* arrest : {"A1", "A2", "A3", "A4", "A5"})
            LinkPerson(QString::fromLatin1(arrest) + u"-P1"_qs, QString::fromLatin1(arrest),
                       u"P1"_qs);
        LinkPerson(u"A3-P2"_qs, u"A3"_qs, u"P2"_qs);
        LinkPerson(u"A6-P3"_qs, u"A6"_qs, u"P3"_qs);
    }
    // The person is filed under the first report whatever else the test does, so reaching the
    // second report's arrest takes a LinkPerson call.
    void AddPerson(const QString& key, const QString& last, const QString& first,
                   const QString& dob) {
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, "
                      "LNAME, FNAME, DOB) VALUES (:Key, :No, :Report, 'V', :Last, :First, "
                      ":Dob)"_qs,
                      {{u"Key"_qs, key},
                       {u"No"_qs, OffenseNo},
                       {u"Report"_qs, ReportKey},
                       {u"Last"_qs, last},
                       {u"First"_qs, first},
                       {u"Dob"_qs, dob}});
    }
    // The key is the number with a K in front, A1 becoming KA1, so a mix-up of key and number
    // would show. The supervisor's name, date and time are filled in for each arrest, approved or
    // not, to make clearing them visible. An empty arrestee is stored as NULL.
    void AddArrest(const QString& number, const QString& report, const QString& arrestee,
                   const QString& finished, const QString& approved) {
        site_.Execute(u"ARREST"_qs,
                      u"INSERT INTO Arrest (UniqueKey, ArrestNo, OffenseReportUniqueFKey, "
                      "ArrestReportPersonFKey, Finished, ArrSupApp, ARRSUPNAME, ARRSUPDATE, "
                      "ARRSUPTIME) VALUES (:Key, :No, :Report, :Arrestee, :Finished, :Approved, "
                      "'SGT', '2026-03-10', '10:00')"_qs,
                      {{u"Key"_qs, u"K"_qs + number},
                       {u"No"_qs, number},
                       {u"Report"_qs, report},
                       {u"Arrestee"_qs, arrestee.isEmpty() ? QVariant() : QVariant(arrestee)},
                       {u"Finished"_qs, finished},
                       {u"Approved"_qs, approved}});
    }
    // Takes the arrest's number and derives its key by the same K rule as AddArrest, so the two
    // have to change together.
    void LinkPerson(const QString& key, const QString& arrest, const QString& person) {
        site_.Execute(u"ARREST"_qs,
                      u"INSERT INTO Arr_Per (UniqueKey, ArrestReportUniqueFKey, "
                      "OffenseReportPersonUniqueFKey, ArrestNo) VALUES (:Key, :Arrest, :Person, "
                      ":No)"_qs,
                      {{u"Key"_qs, key},
                       {u"Arrest"_qs, u"K"_qs + arrest},
                       {u"Person"_qs, person},
                       {u"No"_qs, arrest}});
    }
    // Each arrest's Finished, ArrSupApp, supervisor name and rework date.
    QStringList Arrests() const {
        // Builds one line for each arrest in the order of the numbers. A NULL is written out as
        // "NULL" to keep it apart from an empty text, but trimming makes a blank look empty, so a
        // test that cares about that difference has to read the column itself.
        QStringList rows;
        const auto result = site_.Query(u"ARREST"_qs,
                                        u"SELECT ArrestNo, Finished, ArrSupApp, ARRSUPNAME, "
                                        "ARRSUPDATE, REPTAKERDE, REPTAKERTE FROM Arrest ORDER BY "
                                        "ArrestNo"_qs);
        for (qsizetype r = 0; r < result->RowCount(); ++r) {
            QStringList values;
            for (int i = 0; i < result->ColumnCount(); ++i) {
                const QVariant v = result->Value(r, i);
                values << (v.isNull() ? u"NULL"_qs
                           : v.typeId() == QMetaType::QDateTime
                               ? FormatDateTime(u"m/d/yyyy"_qs, QDateTimeToDateTime(v.toDateTime()))
                               : v.toString().trimmed());
            }
            rows << values.join(u'|');
        }
        return rows;
    }
    // Rows come in the order of their stamps and then of KEY1, which need not settle the order of
    // several events of one arrest.
    QStringList ArrestLog() const {
        return site_.Rows(u"ARREST"_qs,
                          u"SELECT KEY1, EVENT, EVENT_TABLE, USER_ID, USER_KEY, NOTE1 FROM "
                          "Arr_Log ORDER BY EVENT_STAMP, KEY1"_qs);
    }
};

TEST_F(LinkedArrestTest, TheArrestReportsOfAReportAndOfItsPersonsComeSorted) {
    TdtmOffense& module = Offense();
    // The list starts with an entry of its own to show that results are added to what the caller
    // passes, and that the whole list is then sorted. A6 stays out because it belongs to the
    // second report.
    QStringList list{u"Z9"_qs};
    EXPECT_TRUE(module.HasLinkedArrestReports(OffenseNo, &list));
    EXPECT_EQ(list, (QStringList{u"A1"_qs, u"A2"_qs, u"A3"_qs, u"A4"_qs, u"A5"_qs, u"Z9"_qs}));
    // The list may be left out when only the answer is wanted.
    EXPECT_FALSE(module.HasLinkedArrestReports(u"SO26OFF00000009"_qs));

    list.clear();
    EXPECT_TRUE(module.PersonLinkedToArrestReports(u"P2"_qs, u"   "_qs, &list));
    EXPECT_EQ(list, QStringList{u"A3"_qs});
    EXPECT_FALSE(module.PersonLinkedToArrestReports(u"NOBODY"_qs, u"X"_qs, &list));

    // The child's name is hidden from a user without the right.
    module.SetUserPerNo(test::TestSite::PerNo);
    // This listing goes by the persons of the report, so A6 is in it through P3 although the
    // arrest belongs to another report. A3 appears twice: alone for the nameless P2, and with a
    // name for P1.
    QStringList expected{u"A1 - BROWN ANN"_qs, u"A2 - BROWN ANN"_qs, u"A3"_qs,
                         u"A3 - BROWN ANN"_qs, u"A4 - BROWN ANN"_qs, u"A5 - BROWN ANN"_qs,
                         u"A6 - [JUVENILE]"_qs};
    list.clear();
    EXPECT_TRUE(module.PersonsLinkedToArrestReports(OffenseNo, list));
    EXPECT_EQ(list, expected);
    // The right is granted while the module is running, and the next call has to notice it without
    // a new module being made.
    site_.Execute(u"UserAccess"_qs,
                  u"INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, UNIQUEKEY) "
                  "VALUES ('RMS', 'ALL_APPS', 'VIEWJUV', 'FA', :PerNo, 'GRANT1')"_qs,
                  {{u"PerNo"_qs, test::TestSite::PerNo}});
    list.clear();
    EXPECT_TRUE(module.PersonsLinkedToArrestReports(OffenseNo, list));
    expected.last() = u"A6 - YOUNG KID"_qs;
    EXPECT_EQ(list, expected);
    list.clear();
    // The second report does have an arrest, A6, but no persons of its own, so nothing is found by
    // way of persons.
    EXPECT_FALSE(module.PersonsLinkedToArrestReports(u"SO26OFF00000002"_qs, list));
}

// A changed person sends back the arrests that list that person besides their arrestee. Approved
// ones lose the approval and the finished mark, finished ones the mark only, and A3, which has
// neither, is merely logged. A5 stays as it is because P1 is its arrestee, and A6 because it does
// not list P1.
TEST_F(LinkedArrestTest, ArrestReportsSharingAChangedPersonGoBackForRework) {
    Offense().UpdateAndLogLinkedArrestReports(Offense().dbArrest, test::TestSite::UserName, u"P1"_qs, OffenseNo,
                                              u"Ann Brown"_qs);
    // After the number come Finished, ArrSupApp, supervisor name, approval date, rework date and
    // rework time. A1 loses the approval with its name and date; A2 was never approved, so SGT and
    // 3/10/2026 stay, and it gains only the rework stamp.
    EXPECT_EQ(Arrests(), (QStringList{
                             u"A1||||NULL|3/14/2026|12:00"_qs,
                             u"A2|||SGT|3/10/2026|3/14/2026|12:00"_qs,
                             u"A3|||SGT|3/10/2026|NULL|NULL"_qs,
                             u"A4||||NULL|3/14/2026|12:00"_qs,
                             u"A5|X|X|SGT|3/10/2026|NULL|NULL"_qs,
                             u"A6|X|X|SGT|3/10/2026|NULL|NULL"_qs,
                         }));
    // An approved report is left with a blank, not an empty, finished mark.
    EXPECT_EQ(site_.Value(u"ARREST"_qs, u"SELECT Finished FROM Arrest WHERE ArrestNo = 'A1'"_qs),
              u" "_qs);
    EXPECT_EQ(site_.Value(u"ARREST"_qs, u"SELECT Finished FROM Arrest WHERE ArrestNo = 'A2'"_qs),
              QString());

    // Unfinish 14, unapprove 10, update 1.
    const QString by =
        u"|Arrest|TESTUSER|00100|Changes made to Ann Brown via OffenseNo "
        "SO26OFF00000001"_qs;
    QStringList expected;
    // Each arrest touched gets an update row, one more if it was finished and one more if it was
    // approved: A1 and A4 have three each, A2 two and A3 one, nine in all.
    for (const char* row :
         {"A1|1", "A1|10", "A1|14", "A2|1", "A2|14", "A3|1", "A4|1", "A4|10", "A4|14"})
        expected << QString::fromLatin1(row) + by;
    QStringList log = ArrestLog();
    // Sorting both sides leaves the order of writing out of the comparison, since several rows
    // share one arrest number.
    log.sort();
    expected.sort();
    EXPECT_EQ(log, expected);
}

// The updates and their audit rows have to succeed or fail together, whichever write breaks.
TEST_F(LinkedArrestTest, AFailedWriteSendsNoArrestReportBack) {
    const QStringList before = Arrests();
    // Fail each write in turn until the call gets through.
    int k = 1;
    for (;; ++k) {
        // Stops the test if the call never gets through, where the loop would otherwise run on for
        // ever.
        ASSERT_LT(k, 40);
        // Makes the write with number k fail. Each failed attempt must leave the rows as they
        // were, which is also what lets the next attempt start from the same state.
        db::FailSiteWriteForTesting(k);
        try {
            Offense().UpdateAndLogLinkedArrestReports(Offense().dbArrest, test::TestSite::UserName, u"P1"_qs, OffenseNo,
                                                      u"Ann Brown"_qs);
            break;
        } catch (const EDatabaseError&) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Arrests(), before);
            EXPECT_EQ(ArrestLog(), QStringList{});
            // A transaction left open here would take in the next attempt and spoil its result.
            EXPECT_FALSE(Offense().dbArrest.InTransaction());
        }
    }
    // The last attempt made fewer writes than k, so the failure is still armed and has to be
    // switched off before anything else is written.
    db::FailSiteWriteForTesting(0);
    // Three updates and nine audit rows.
    EXPECT_EQ(k, 13);
    // Only the attempt that got through may have left audit rows; twelve failed ones came before
    // it.
    EXPECT_EQ(ArrestLog().size(), 9);
}

// With a transaction already open on the connection, the call works inside it and leaves the
// ending to the caller. With none open, it begins and commits its own.
TEST_F(LinkedArrestTest, TheUpdateJoinsTheTransactionOfTheConnectionItIsGiven) {
    const QStringList before = Arrests();
    TTvSQLDatabase& offense = Offense().dbOffense;
    offense.StartTransaction();
    Offense().UpdateAndLogLinkedArrestReports(offense, test::TestSite::UserName, u"P1"_qs,
                                              OffenseNo, u"Ann Brown"_qs);
    // The call must not commit for the caller, or the rollback below would have nothing left to
    // undo.
    ASSERT_TRUE(offense.InTransaction());
    EXPECT_FALSE(Offense().dbArrest.InTransaction());
    offense.Rollback();
    EXPECT_EQ(Arrests(), before);
    EXPECT_EQ(ArrestLog(), QStringList{});

    // The same call without an outer transaction: the audit rows stay, and the connection is free
    // again afterwards.
    Offense().UpdateAndLogLinkedArrestReports(offense, test::TestSite::UserName, u"P1"_qs,
                                              OffenseNo, u"Ann Brown"_qs);
    EXPECT_FALSE(offense.InTransaction());
    EXPECT_EQ(ArrestLog().size(), 9);
}

// Undoing a laptop's check-out at a desktop, as OFFICER (who may not) with
// SERGEANT to authorise it.
class UndoCheckOutTest : public OffenseStateTest {
protected:
    UndoCheckOutTest() {
        AddUser(u"OFFICER"_qs, u"200"_qs);
        AddUser(u"SERGEANT"_qs, u"300"_qs);
        // The right goes to number 300 alone, so SERGEANT has it and OFFICER does not.
        site_.Execute(u"UserAccess"_qs,
                      u"INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, UNIQUEKEY) "
                      "VALUES ('RMS', 'OFFENSE', 'OFFENSE_APPROVE', 'FA', '300', 'GRANT1')"_qs);
        // Both dates are filled in so that the tests can see what an undo does to them beside the
        // flag and the user.
        SetReport(
            u"CHECKEDOUT = 1, CHECKEDOUTUSER = '200', CHECKEDOUTON = '2026-03-13', "
            "CheckedOutPending = '2026-03-12'"_qs);
        Offense().SetUserName(u"OFFICER"_qs);
        TdtmAccess::LoginDialog.Install(ShowLoginDialog);
        // Plays the person at the login dialog. Each showing takes the next name from logins_ and
        // presses Login, or Cancel when the name is empty. A dialog that no test asked for fails
        // the check and is then cancelled, so that the run can go on.
        ui::SetModalHandler(u"TfrmLoginDialog"_qs, [this](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            EXPECT_TRUE(form.windowTitle().endsWith(u"SUPERVISOR APPROVAL"_qs));
            EXPECT_FALSE(logins_.empty()) << "an unexpected login";
            const QString user = logins_.empty() ? QString() : logins_.front();
            if (!logins_.empty()) logins_.pop_front();
            form.edtUserName->setText(user);
            form.edtPassword->setText(u"SECRET123"_qs);
            test::Click(user.isEmpty() ? form.btnCancel : form.btnLogin);
            return form.result();
        });
    }
    ~UndoCheckOutTest() override {
        ui::ClearModalHandler(u"TfrmLoginDialog"_qs);
        TdtmAccess::LoginDialog.Reset();
        // A name left over means that a login the test counted on never took place.
        EXPECT_TRUE(logins_.empty());
    }
    // Creates the login in Users and the employee in EmpMast under the same number, which is what
    // ties a user's name to the rights given to that number.
    void AddUser(const QString& name, const QString& perNo) {
        site_.Execute(u"EMPMAST"_qs,
                      u"INSERT INTO Users (UniqueKey, UserName, PerNo, EncryptedPassword, "
                      "PwdLastChanged, PwdChangeNow) VALUES (:PerNo, :Name, :PerNo, :Hash, "
                      "GETDATE(), 0)"_qs,
                      {{u"Name"_qs, name},
                       {u"PerNo"_qs, perNo},
                       {u"Hash"_qs, test::QuickPasswordHash(u"SECRET123"_qs)}});
        site_.Execute(u"EMPMAST"_qs,
                      u"INSERT INTO EmpMast (PERNO, FNAME, LNAME, PrimaryAgency) VALUES (:PerNo, "
                      ":Name, :Name, 'SO')"_qs,
                      {{u"Name"_qs, name}, {u"PerNo"_qs, perNo}});
    }
    // CHECKEDOUT, CHECKEDOUTUSER, CHECKEDOUTON and CheckedOutPending as stored.
    QString CheckOut() const {
        // Joins the four columns into one text for comparison, such as
        // "true|200|3/13/2026|3/12/2026". A NULL comes out as nothing between the bars.
        const auto row =
            site_.Query(u"OFFENSE"_qs,
                        u"SELECT CHECKEDOUT, CHECKEDOUTUSER, CHECKEDOUTON, "
                        "CheckedOutPending FROM Offense WHERE UNIQUEKEY = 'REPORT1'"_qs);
        QStringList values;
        for (int i = 0; i < row->ColumnCount(); ++i)
            values << (row->Value(0, i).typeId() == QMetaType::QDateTime
                           ? DateToStr(QDateTimeToDateTime(row->Value(0, i).toDateTime()))
                           : row->Value(0, i).toString());
        return values.join(u'|');
    }
    // Reads only the rows with event 33, the one an undone check-out is logged under, so other
    // events do not disturb the comparison.
    QStringList UndoRows() const {
        return site_.Rows(u"OFFENSE"_qs,
                          u"SELECT KEY1, EVENT_TABLE, USER_ID, USER_KEY FROM Off_Log WHERE "
                          "EVENT = 33"_qs);
    }

    const QString question_ =
        u"Changes made to the report copy currently checked out may be "
        "lost.\rContinue undoing check out?"_qs;
    const QString checkedOut_ = u"true|200|3/13/2026|3/12/2026"_qs;
    std::deque<QString> logins_;  // empty: cancel
};

TEST_F(UndoCheckOutTest, AUserWithTheRightUndoesItAndIsNamedInTheAuditRow) {
    Offense().SetUserName(u"SERGEANT"_qs);
    dialogs_.Expect(MsgDlgType::Warning, question_, ModalResult::Yes);
    EXPECT_TRUE(Offense().UndoCheckOut(OffenseNo));
    // Undoing clears the flag and the user but leaves both dates as they were.
    EXPECT_EQ(CheckOut(), u"false||3/13/2026|3/12/2026"_qs);
    EXPECT_EQ(UndoRows(), QStringList{u"SO26OFF00000001|OFFENSE|SERGEANT|300"_qs});
}

TEST_F(UndoCheckOutTest, ASupervisorsLoginAuthorisesItAndIsNamedInTheAuditRow) {
    // OFFICER stays signed in and SERGEANT only logs in to authorise, yet the audit row has to
    // name SERGEANT with number 300.
    logins_ = {u"SERGEANT"_qs};
    dialogs_.Expect(MsgDlgType::Warning, question_, ModalResult::Yes);
    EXPECT_TRUE(Offense().UndoCheckOut(OffenseNo));
    EXPECT_EQ(CheckOut(), u"false||3/13/2026|3/12/2026"_qs);
    EXPECT_EQ(UndoRows(), QStringList{u"SO26OFF00000001|OFFENSE|SERGEANT|300"_qs});
}

TEST_F(UndoCheckOutTest, AFailedPostLeavesTheReportCheckedOutAndNotInEdit) {
    Offense().SetUserName(u"SERGEANT"_qs);
    dialogs_.Expect(MsgDlgType::Warning, question_, ModalResult::Yes);
    // The first write of the undo fails, so neither the changed report nor the audit row may
    // remain.
    db::FailSiteWriteForTesting(1);
    EXPECT_THROW(Offense().UndoCheckOut(OffenseNo), EDatabaseError);
    db::FailSiteWriteForTesting(0);
    // The dataset has to be out of edit mode after the error, or the unsaved change would stay in
    // it.
    EXPECT_EQ(Offense().tblOFFENSE.State(), db::DataSetState::Browse);
    EXPECT_EQ(CheckOut(), checkedOut_);
    EXPECT_EQ(UndoRows(), QStringList{});
}

// The cases also fix the order of the checks. A missing or unknown number is refused before any
// login, and the question comes only after the right has been proved, so the case answered No
// needs a SERGEANT login first.
TEST_F(UndoCheckOutTest, RefusalsChangeNothing) {
    const struct {
        const char* name;
        QString number;
        std::deque<QString> logins;
        MsgDlgType type;
        QString message;
        ModalResult answer;
    } cases[] = {
        {"no number",
         QString(),
         {},
         MsgDlgType::Warning,
         u"No offense report is selected."_qs,
         ModalResult::OK},
        {"an unknown number",
         u"SO26OFF00000099"_qs,
         {},
         MsgDlgType::Warning,
         u"No offense report is selected."_qs,
         ModalResult::OK},
        {"the second login cancelled",
         OffenseNo,
         {QString()},
         MsgDlgType::Information,
         u"You do not have permission to undo check out."_qs,
         ModalResult::OK},
        {"a second login without the right",
         OffenseNo,
         {u"OFFICER"_qs},
         MsgDlgType::Information,
         u"You do not have permission to undo check out."_qs,
         ModalResult::OK},
        {"the question answered No",
         OffenseNo,
         {u"SERGEANT"_qs},
         MsgDlgType::Warning,
         question_,
         ModalResult::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logins_ = c.logins;
        dialogs_.Expect(c.type, c.message, c.answer);
        EXPECT_FALSE(Offense().UndoCheckOut(c.number));
        EXPECT_EQ(LastMessage(), c.message);
        // A refusal leaves the row alone, so the next case starts from the same check-out.
        EXPECT_EQ(CheckOut(), checkedOut_);
    }
    EXPECT_EQ(UndoRows(), QStringList{});

    // A report that is not checked out is refused before any login; logins_ is empty here, and a
    // login dialog would fail the test.
    SetReport(u"CHECKEDOUT = 0"_qs);
    dialogs_.Expect(MsgDlgType::Warning, QString());
    EXPECT_FALSE(Offense().UndoCheckOut(OffenseNo));
    EXPECT_EQ(LastMessage(), u"Report SO26OFF00000001 is not checked out."_qs);
}

using MobileUndoCheckOutTest = test::MobileOffenseTest;

// On a mobile site the result is simply the answer to the question. The test adds no report, user
// or right, and Yes still returns true.
TEST_F(MobileUndoCheckOutTest, AMobileUndoOnlyAsks) {
    const QString question =
        u"Changes made to the report copy currently checked out may be "
        "lost.\rContinue undoing check out?"_qs;
    for (const ModalResult answer : {ModalResult::Yes, ModalResult::No}) {
        dialogs_.Expect(MsgDlgType::Warning, question, answer);
        EXPECT_EQ(Offense().UndoCheckOut(OffenseNo), answer == ModalResult::Yes);
    }
}

}  // namespace
