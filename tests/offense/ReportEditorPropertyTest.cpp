// The report editor's property section and its evidence submission, on a
// real site with the editor offscreen. The evidence system's services are
// the ones of the test below: its dialogs are scripted, its operations run
// the evidence statements over the site's server objects.
#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utOffenseTransEvents.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGrid.h"
#include "supplements/utEvidenceServices.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>

using core::ModalResult;
using core::MsgDlgType;

namespace {

const QString Number = QStringLiteral("SO26OFF000001");
// Item() stores this key as OffenseReportUniqueFKey and CICEntry() as ReportFKey, so both kinds of
// row point at the same report.
const QString ReportKey = QStringLiteral("K") + Number;

// A SET list for OpenWith(). It replaces the default assignments instead of adding to them, so it
// has to name OFFREPPERNO again.
const char* const Approved =
    "OffenseStatus = 8001, OfficerCompleted = 0, SUPAPPROVE = 'X', SUP_DATE = '2026-01-04', "
    "OFFREPPERNO = '00100'";

const QString UnapproveQuestion = QStringLiteral(
    "This report is APPROVED, modifications will require Re-approval\r\nMark this report "
    "Unapproved?");
const QString SubmitQuestion =
    QStringLiteral("Submit property item into Evidence and print label?");
const QString ReprintQuestion =
    QStringLiteral("Property item is already in Evidence. Reprint label?");

// The evidence system of the site: the location and tasks dialogs answer as
// the test says and fill the data module's tables; the operations are the
// evidence library's.
class SiteEvidenceServices : public TEvidenceServices {
public:
    // One row of vtEvidencePersons. The key is what an item's link columns name: an item with
    // PersonOwnerFKey = 'per1' is linked to the person whose key is "per1".
    struct Person {
        QString key, name, mniNo, type;
    };
    // One row of vtEvidenceTasks. The effective time is a QVariant so that a task can be given
    // without one; an empty variant ends up as NULL in EvidenceAnalysis.
    struct Task {
        QString type, description, status, performer, performerName, performerUnit;
        QVariant effective;
    };

    // The call is logged before the answer is looked at, so a cancelled dialog is counted too. The
    // log holds the submitter and location as they came in, before the scripted answers replace
    // them.
    bool SelectLocation(TTvSQLDatabase& AConnection, TTvEvidenceLocationFilter AFilter,
                        const QString& AOffenseNo, QString& ASubmitterPerNo, bool& AAnalysis,
                        qint64& ALocNo) override {
        // The three strings go in with a single arg() call, which replaces %1 to %3 together; the
        // number then takes the %4 that is left. A first call logs as
        // "Evidence|SO26OFF000001|00100|-1".
        locationCalls << QStringLiteral("%1|%2|%3|%4")
                             .arg(AConnection.ProgramName(), AOffenseNo, ASubmitterPerNo)
                             .arg(ALocNo);
        dropOffOnly = AFilter == TTvEvidenceLocationFilter::lfShowOnlyDropOffPoints;
        db::VirtualTable& table = dtmOffense->vtEvidencePersons;
        // Rows of an earlier call are removed even when the dialog is then cancelled, so persons
        // of one submission can't leak into the next. First() is repeated because each deletion
        // changes the current row.
        while (!table.IsEmpty()) {
            table.First();
            table.Delete();
        }
        // Cancelled: the submitter, the analysis flag and the location keep the caller's values,
        // and the persons table stays empty.
        if (!answer) return false;
        for (const Person& p : persons) {
            table.Append();
            table.FieldByName(QStringLiteral("UniqueKey")).SetAsString(p.key);
            table.FieldByName(QStringLiteral("Name")).SetAsString(p.name);
            table.FieldByName(QStringLiteral("MNINo")).SetAsString(p.mniNo);
            table.FieldByName(QStringLiteral("PersonType")).SetAsString(p.type);
            table.Post();
        }
        if (!submitter.isEmpty()) ASubmitterPerNo = submitter;
        AAnalysis = analysis;
        ALocNo = locNo;
        return true;
    }
    // Refills the tasks table from the script, dropping what an earlier call left. The counter
    // lets a test tell "not opened" from "opened without tasks".
    void EvidenceTasks() override {
        ++taskDialogs;
        db::VirtualTable& table = dtmOffense->vtEvidenceTasks;
        while (!table.IsEmpty()) {
            table.First();
            table.Delete();
        }
        for (const Task& t : tasks) {
            table.Append();
            table.FieldByName(QStringLiteral("TypeID")).SetAsString(t.type);
            table.FieldByName(QStringLiteral("Description")).SetAsString(t.description);
            table.FieldByName(QStringLiteral("StatusID")).SetAsString(t.status);
            table.FieldByName(QStringLiteral("Performer")).SetAsString(t.performer);
            table.FieldByName(QStringLiteral("PerformerName")).SetAsString(t.performerName);
            table.FieldByName(QStringLiteral("PerformerUnit")).SetAsString(t.performerUnit);
            // SetValue keeps an empty variant as null, where a string setter would need some text
            // for it.
            table.FieldByName(QStringLiteral("Effective")).SetValue(t.effective);
            table.Post();
        }
    }

    // Nothing is printed. The number is kept in call order, so a submission followed by a reprint
    // of the same item leaves it in the list twice.
    void PrintPreview(const QString& AEvpNo) override { labels << AEvpNo; }

    // The dialogs' answers.
    bool answer = true;
    // Set to true, the submission goes on to EvidenceTasks(); left false, taskDialogs stays 0.
    bool analysis = false;
    // An arbitrary location that the submission test finds again in the LocNo column of Evp_Prp.
    qint64 locNo = 7;
    QString submitter;  // empty: the one given stays
    std::vector<Person> persons;
    std::vector<Task> tasks;
    // What they were asked.
    QStringList locationCalls, labels;
    bool dropOffOnly = false;
    int taskDialogs = 0;

};

class PropertySectionTest : public test::ReportEditorTest {
protected:
    // Both hooks capture this fixture, so they must not outlive it; the destructor takes them out
    // again.
    PropertySectionTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        EditProperty.Install([this](TTvPropertyAction AAction, const QString& AOffenseNo) {
            // Indexed by the action's numeric value, so the order of the names has to follow the
            // enum: value 2 is logged as "paView". A new action in the enum needs its name here.
            const char* names[] = {"paAdd", "paRecover", "paView"};
            edits_ << QLatin1String(names[static_cast<int>(AAction)]) + u'|' + AOffenseNo;
        });
        EvidenceServices.Install([this]() -> IEvidenceServices& { return evidence_; });
        // Two statuses of which 'st1' carries the default mark; the analysis test expects it as
        // the record's AnalysisID. Default is bracketed because it is a reserved word in T-SQL.
        site_.Execute(QStringLiteral("EVIDENCE"),
                      QStringLiteral("INSERT INTO CFG_AnalysisStatus (UniqueKey, Description, "
                                     "Include, [Default]) VALUES ('st0', 'Done', 1, 0), "
                                     "('st1', 'Pending', 1, 1)"));
    }
    // This body runs before evidence_ and edits_ are destroyed, so the hooks are gone while their
    // targets still exist. The write failure and the application identity are global state as
    // well: a test that ended early with a failure armed would otherwise break the next one.
    ~PropertySectionTest() override {
        db::FailSiteWriteForTesting(0);
        EditProperty.Reset();
        EvidenceServices.Reset();
        ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    }

    // Puts an item straight into Off_Prp, past the editor. The serial number is derived from the
    // key, "p1" giving "SN-p1", so that expected rows can be told apart. An editor that is already
    // open sees the item after a Refresh() of tblOFF_PRP.
    void Item(const QString& key, const QString& code, const QString& evpNo = QString(),
              const QString& assignments = QString()) {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, SERNO, DESCRIPT, EvpNo) "
                                     "VALUES (:Key, :No, :ReportKey, :Code, :SerNo, 'BICYCLE', "
                                     ":EvpNo)"),
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("ReportKey"), ReportKey},
                       {QStringLiteral("Code"), code},
                       {QStringLiteral("SerNo"), QStringLiteral("SN-") + key},
                       {QStringLiteral("EvpNo"), evpNo.isEmpty() ? QVariant() : evpNo}});
        // The assignments are spliced into the statement as they are, so they must be a valid SET
        // list with its own quotes; the key is bound as a parameter.
        if (!assignments.isEmpty())
            site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("UPDATE Off_Prp SET ") +
                                                         assignments +
                                                         QStringLiteral(" WHERE UNIQUEKEY = :Key"),
                          {{QStringLiteral("Key"), key}});
    }
    // What a submission writes: the evidence tables and the report's items.
    QStringList Dump() {
        // The tables are read in key order, so two dumps are equal when no row or column has
        // changed. Off_Prp belongs to it because a submission writes the evidence number back into
        // the item.
        QStringList rows;
        for (const char* sql :
             {"SELECT * FROM Evp_Prp ORDER BY UniqueKey", "SELECT * FROM Evp_Per ORDER BY UniqueKey",
              "SELECT * FROM EvidenceAnalysis ORDER BY UniqueKey"})
            rows << site_.Rows(QStringLiteral("EVIDENCE"), QString::fromLatin1(sql));
        rows << site_.Rows(QStringLiteral("OFFENSE"),
                           QStringLiteral("SELECT * FROM Off_Prp ORDER BY UNIQUEKEY"));
        return rows;
    }
    // Returns one string per evidence record, its columns joined by '|' in the order asked for.
    QStringList Evidence(const QString& columns) {
        return site_.Rows(QStringLiteral("EVIDENCE"), QStringLiteral("SELECT ") + columns +
                                                          QStringLiteral(" FROM Evp_Prp ORDER BY "
                                                                         "EvpNo"));
    }
    // Creates the report row and then runs the steps on an opened editor. Items that should be
    // there on opening are inserted before this call. An ASSERT inside the steps leaves just the
    // lambda, so the checks after OpenWith() still run.
    void OpenWith(const std::function<void(TfrmOffenseReport&)>& steps,
                  const char* assignments = "OFFREPPERNO = '00100'") {
        Report(Number, QString::fromLatin1(assignments));
        Open(Number, steps);
    }
    // Full access is needed for submitting; the refusal test grants "LA" for the same right and is
    // turned away.
    void GrantSubmit() {
        Grant(QStringLiteral("EVP_SUBMITPRINT"), QStringLiteral("FA"));
    }

    QStringList edits_;
    SiteEvidenceServices evidence_;
};

// The last two digits of the current year, padded, so 2005 gives "05". Evidence numbers follow the
// clock, unlike the fixed report number above.
QString Year() {
    return QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
}

// Builds the number expected for the n-th evidence record of the site: in a year ending in 26, n =
// 1 gives "SO26EVP000001". The counter is padded with zeros to six digits.
QString EvpNo(int n) {
    return QStringLiteral("SO%1EVP%2").arg(Year()).arg(n, 6, 10, QChar(u'0'));
}

// ---- The property buttons

TEST_F(PropertySectionTest, OnAnApprovedReportF7OpensWithoutAQuestionAndAddAsksToUnapprove) {
    Item(QStringLiteral("p1"), QStringLiteral("S"));
    OpenWith(
        [&](TfrmOffenseReport& editor) {
            // Opening the section is no change to the report yet, so the approval isn't questioned
            // here but at the first button that would modify something.
            editor.EditAction(TReportSection::Property)->trigger();
            EXPECT_TRUE(editor.xbIsEdit);
            EXPECT_TRUE(dialogs_.Shown().empty());
            // Answered No, the click has to stop before the property editor is called, which the
            // empty edits_ shows.
            dialogs_.Expect(MsgDlgType::Confirmation, UnapproveQuestion, ModalResult::No);
            editor.btnAddPropClick();
            EXPECT_TRUE(edits_.isEmpty());
            dialogs_.Expect(MsgDlgType::Confirmation, UnapproveQuestion, ModalResult::No);
            editor.btnRecoverPropClick();
            EXPECT_TRUE(edits_.isEmpty());
            // Edit/View asks nothing.
            editor.btnViewPropClick();
            EXPECT_EQ(edits_, QStringList{QStringLiteral("paView|") + Number});
        },
        Approved);
    // Two questions in all, one for Add and one for Recover. A third would mean that F7 or
    // Edit/View had asked as well.
    EXPECT_EQ(dialogs_.Shown().size(), 2u);
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT SUPAPPROVE FROM Offense"))
                  .toString(),
              QStringLiteral("X"));
}

TEST_F(PropertySectionTest, AddOpensTheEditorAndReadsTheReportAgain) {
    OpenWith([&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Property)->trigger();
        // Changed on the server behind the open editor. The new text can show up in tblOFFENSE
        // only if Add reads the report again after the property editor returns.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("UPDATE Offense SET OFFDESC = "
                                                                "'CHANGED'"));
        editor.btnAddPropClick();
        EXPECT_EQ(edits_, QStringList{QStringLiteral("paAdd|") + Number});
        EXPECT_EQ(dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("OFFDESC")).AsString(),
                  QStringLiteral("CHANGED"));
        // The property editor hook records the call but adds no item, so the report still has none
        // and Edit/View must warn instead of opening.
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("There are no property records to view."));
        editor.btnViewPropClick();
    });
    EXPECT_EQ(edits_.size(), 1);
}

TEST_F(PropertySectionTest, OnlyAStolenItemIsRecovered) {
    // The grid test shows "*" as STOLEN/REC, so the second case is an item already recovered; the
    // third was never marked stolen.
    const struct {
        const char* code;
        bool recovered;
    } cases[] = {{"S", true}, {"*", false}, {"U", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Every case opens a report with the same number and an item with the same key, so the
        // rows and the recorded calls of the case before have to go first.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Prp"));
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Offense"));
        edits_.clear();
        Item(QStringLiteral("p1"), QString::fromLatin1(c.code));
        OpenWith([&](TfrmOffenseReport& editor) {
            editor.EditAction(TReportSection::Property)->trigger();
            if (!c.recovered)
                dialogs_.Expect(MsgDlgType::Warning,
                                QStringLiteral("You can only RECOVER a STOLEN Item!"));
            editor.btnRecoverPropClick();
        });
        EXPECT_EQ(edits_, c.recovered ? QStringList{QStringLiteral("paRecover|") + Number}
                                      : QStringList());
    }
}

// Which buttons take clicks, in view mode and with the section open, by the
// user's CIC level.
TEST_F(PropertySectionTest, TheButtonsAreLiveAsTheSectionAndTheCICLevelSay) {
    const char* const names[] = {"btnAddProp",    "btnViewProp", "btnDeleteProp",
                                 "btnRecoverProp", "btnCICProp",  "btnPrintLabelProp"};
    // Read by position: "LLLL-L" has btnCICProp off and the other five on. The label button is
    // live in all four cases, the CIC button follows the level alone, and the first four follow
    // the open section.
    const struct {
        const char* name;
        const char* cicLevel;
        bool open;
        const char* live;  // one letter per button: L live, - not
    } cases[] = {{"ViewMode", "FA", false, "----LL"},
                 {"Open", "FA", true, "LLLLLL"},
                 {"ViewModeWithoutCIC", "XX", false, "-----L"},
                 {"OpenWithoutCIC", "XX", true, "LLLL-L"}};
    Item(QStringLiteral("p1"), QStringLiteral("S"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Offense"));
        Editor();
        hooks_.cicHelper->accessLevel = QLatin1String(c.cicLevel);
        OpenWith([&](TfrmOffenseReport& editor) {
            if (c.open) editor.EditAction(TReportSection::Property)->trigger();
            QString live;
            // Asking for the buttons by name keeps the letters in the order of the names array,
            // whatever the layout of the toolbar.
            for (const char* name : names)
                live += editor.SectionButton(name)->isEnabled() ? u'L' : u'-';
            EXPECT_EQ(live, QLatin1String(c.live));
        });
    }
}

// Every code of the property editor's list, and one outside it.
TEST_F(PropertySectionTest, TheGridShowsEachCodeAsThePropertyEditorNamesIt) {
    // The last case, "Q", has no name in the list and must be shown as the bare code, not as an
    // empty cell.
    const struct {
        const char* key;
        const char* code;
        const char* shown;
    } cases[] = {{"p1", "*", "STOLEN/REC"}, {"p2", "B", "BURNED"},  {"p3", "C", "COUNTERFEITED/FORGED"},
                 {"p4", "D", "DAMAGED"},    {"p5", "E", "EVIDENCE"}, {"p6", "F", "FOUND"},
                 {"p7", "L", "LOST"},       {"p8", "M", "MISSING"},  {"p9", "S", "STOLEN"},
                 {"pA", "U", "UNKNOWN"},    {"pB", "Z", "SEIZED"},   {"pC", "Q", "Q"}};
    for (const auto& c : cases)
        Item(QLatin1String(c.key), QLatin1String(c.code));
    OpenWith([&](TfrmOffenseReport& editor) {
        ui::DBGrid& grid = *editor.Grid(TReportSection::Property);
        const int column = grid.Model().ColumnOf(QStringLiteral("CODE"));
        ASSERT_GE(column, 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.code);
            // Moves the data set to the item, because the order of the grid's rows isn't assumed
            // to be the order of insertion.
            ASSERT_TRUE(dtmOffense->tblOFF_PRP.Locate(QStringLiteral("UNIQUEKEY"),
                                                       QLatin1String(c.key)));
            // RecNo counts from 1 and the model's rows from 0, so record 1 is row 0.
            const int row = dtmOffense->tblOFF_PRP.RecNo() - 1;
            EXPECT_EQ(grid.Model().index(row, column).data().toString(), QLatin1String(c.shown));
        }
    });
}

TEST_F(PropertySectionTest, EditViewWritesTheViewEventOfTheItem) {
    Item(QStringLiteral("p1"), QStringLiteral("S"));
    // Called without opening the section first: viewing needs no edit mode, yet it must leave an
    // audit row.
    OpenWith([&](TfrmOffenseReport& editor) { editor.btnViewPropClick(); });
    // NOTE1 holds the field names and, after a carriage return, their captions; NOTE2 holds the
    // values in the same order. For item p1 that is SERNO with "SN-p1" and DESCRIPT with
    // "BICYCLE".
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT EVENT, KEY1, NOTE1, NOTE2 FROM Off_Log WHERE "
                                        "EVENT = 19")),
              QStringList{QStringLiteral("19|SO26OFF000001|SERNO,DESCRIPT\r\"Serial "
                                         "#\",Description|\"SN-p1\",\"BICYCLE\"")});
    EXPECT_EQ(edits_, QStringList{QStringLiteral("paView|") + Number});
    // Once the event is written the pending one is cleared; left set, it could be logged again
    // with a later change of the item.
    EXPECT_EQ(dtmOffense->TransEvents()->evTransOffPrp.tvEVENT, NoPendingTransEvent);
}

// ---- Deleting an item

// Every prompt answered Yes, its text kept.
class YesToAll : public test::ScriptedDialogs {
public:
    // Nothing is compared here, so an unexpected message doesn't fail at once. The caller has to
    // check the recorded texts, where an error message shows up behind the three questions.
    core::ModalResult ShowMessage(const core::MessageRequest& request) override {
        shown << request.text;
        return ModalResult::Yes;
    }
    QStringList shown;
};

// Uses the real CIC helper, so that deleting an item also reaches CIC_Entry in the RMS database
// and those writes count among the ones that can be failed.
class PropertyDeleteTest : public PropertySectionTest {
protected:
    PropertyDeleteTest() {
        CreateCICOffenseHelper.Install([]() -> std::unique_ptr<ICICOffenseHelper> {
            return std::make_unique<TCICOffenseHelper>();
        });
    }
    // The item, its CIC entry, the report's CIC mark and the audit rows.
    QStringList State() {
        // Joins four results into one list for comparing a failed delete with the state before it.
        // They come from two databases, OFFENSE and RMS, so equality shows that neither kept a
        // part of the delete.
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT UNIQUEKEY FROM Off_Prp ORDER BY UNIQUEKEY")) +
               site_.Rows(QStringLiteral("RMS"), QStringLiteral("SELECT UniqueKey FROM "
                                                                "CIC_Entry")) +
               site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT EnteredInCIC FROM Offense")) +
               site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT EVENT, EVENT_TABLE FROM Off_Log ORDER BY "
                                         "EVENT"));
    }
    // The entry is tied to item p1 through ItemFKey; that link is what makes the delete ask the
    // CIC question ahead of the other two.
    void CICEntry() {
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ItemFKey, "
                                     "ReportNumber, EventCategory) VALUES ('c1', :Report, 'p1', :No, 105001)"),
                      {{QStringLiteral("Report"), ReportKey}, {QStringLiteral("No"), Number}});
    }
    const QString firstQuestion_ =
        QStringLiteral("DELETE PROPERTY ITEM FROM OFFENSE#: [SO26OFF000001] ?");
    const QString secondQuestion_ =
        QStringLiteral("DELETE PROPERTY ITEM... ARE YOU REALLY SURE???");
    const QString cicQuestion_ = QStringLiteral(
        "This record has been submitted to CIC. Would you like to delete anyway?");
};

// Fails the first write of the delete, then the second and so on, until a delete runs through
// without reaching the failing one. After each failure the item, its CIC entry, the report's mark
// and the audit rows must be as before.
TEST_F(PropertyDeleteTest, ACICEnteredItemIsDeletedWholeOrNotAtAll) {
    Item(QStringLiteral("p1"), QStringLiteral("S"));
    Item(QStringLiteral("p2"), QStringLiteral("F"));
    CICEntry();
    // Counts the passes in which the item was deleted although a write had failed. It must stay 0.
    int swallowed = 0;
    OpenWith(
        [&](TfrmOffenseReport& editor) {
            editor.EditAction(TReportSection::Property)->trigger();
            ASSERT_TRUE(dtmOffense->tblOFF_PRP.Locate(QStringLiteral("UNIQUEKEY"),
                                                       QStringLiteral("p1")));
            // Answered No, each question leaves the item.
            for (int no = 0; no < 3; ++no) {
                // In round no, the questions up to that index are asked and the last of them is
                // answered No. Round 0 stops at the CIC question; round 2 answers Yes, Yes, No.
                const QString questions[] = {cicQuestion_, firstQuestion_, secondQuestion_};
                for (int i = 0; i <= no; ++i)
                    dialogs_.Expect(MsgDlgType::Warning, questions[i],
                                    i == no ? ModalResult::No : ModalResult::Yes);
                editor.btnDeletePropClick();
            }
            const QStringList before = State();
            int k = 1;
            // There is no fixed upper bound: with five writes, passes 1 to 5 fail and pass 6 finds
            // nothing left to fail and ends the loop, so k ends one above the number of writes.
            for (;; ++k) {
                SCOPED_TRACE(k);
                // Also starts the write count afresh, so the count read further down covers this
                // pass alone.
                db::FailSiteWriteForTesting(k);
                // Takes the dialogs for the length of this pass. Scripted expectations wouldn't
                // do, as the text and number of the messages depend on whether the write failed.
                YesToAll answers;
                editor.btnDeletePropClick();
                ASSERT_GE(answers.shown.size(), 3);
                EXPECT_EQ(answers.shown.mid(0, 3),
                          (QStringList{cicQuestion_, firstQuestion_, secondQuestion_}));
                // A miss means the item is gone. A hit also leaves p1 current, which the next pass
                // relies on, because the button deletes the current record and not p2.
                if (!dtmOffense->tblOFF_PRP.Locate(QStringLiteral("UNIQUEKEY"),
                                                   QStringLiteral("p1"))) {
                    // Fewer writes than k means the failure was never triggered, so this was a
                    // complete delete and the end of the search.
                    if (db::SiteWritesForTesting() < k) break;
                    // The report's change stamp gives way to the delete: the
                    // item comes back, and the writes after it are failed too.
                    db::FailSiteWriteForTesting(0);
                    EXPECT_EQ(answers.shown.size(), 3);
                    ++swallowed;
                    Item(QStringLiteral("p1"), QStringLiteral("S"));
                    CICEntry();
                    site_.Execute(QStringLiteral("OFFENSE"),
                                  QStringLiteral("UPDATE Offense SET EnteredInCIC = 1"));
                    site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Log"));
                    // The row was inserted past the data set, which must read it before Locate can
                    // find it.
                    dtmOffense->tblOFF_PRP.Refresh();
                    ASSERT_TRUE(dtmOffense->tblOFF_PRP.Locate(QStringLiteral("UNIQUEKEY"),
                                                              QStringLiteral("p1")));
                    continue;
                }
                // The failure is shown; the item is still there and current.
                EXPECT_EQ(answers.shown.size(), 4);
                // Part of the injected error's own text. It tells the planned failure from some
                // other error that would also have added a fourth message.
                EXPECT_TRUE(answers.shown.back().contains(QStringLiteral("as the test asked")));
                EXPECT_EQ(State(), before);
                EXPECT_EQ(dtmOffense->tblOFF_PRP.FieldByName(QStringLiteral("UNIQUEKEY"))
                              .AsString(),
                          QStringLiteral("p1"));
            }
            db::FailSiteWriteForTesting(0);
            // The CIC entry, the audit row, the item, the stamp and the
            // report's CIC mark.
            EXPECT_GE(k, 5);
            // The stamp is part of the delete: its failure fails it too.
            EXPECT_EQ(swallowed, 0);
            // The open data set has dropped p1 by itself, without a refresh from the test; p2
            // remains.
            EXPECT_EQ(dtmOffense->tblOFF_PRP.RecordCount(), 1);
        },
        "OFFREPPERNO = '00100', EnteredInCIC = 1");
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT UNIQUEKEY FROM Off_Prp")),
              QStringList{QStringLiteral("p2")});
    EXPECT_EQ(site_.Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM CIC_Entry"))
                  .toInt(),
              0);
}

TEST_F(PropertyDeleteTest, NothingToDeleteIsSaid) {
    OpenWith([&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Property)->trigger();
        // With no current item the warning comes in place of the questions, so one expectation is
        // enough.
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("THERE ARE NO RECORDS TO DELETE..."));
        editor.btnDeletePropClick();
    });
}

// ---- Evidence submission

TEST_F(PropertySectionTest, EvidenceIsRefusedWithoutTheRightNamingTheLogin) {
    // The right is there, but at a level below the one needed. The refusal must come before any
    // question or location dialog.
    Grant(QStringLiteral("EVP_SUBMITPRINT"), QStringLiteral("LA"));
    Item(QStringLiteral("p1"), QStringLiteral("E"));
    OpenWith([&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning,
                        QStringLiteral("User 'TESTUSER' has no access to submit property to "
                                       "Evidence and print labels."));
        editor.btnPrintLabelPropClick();
    });
    EXPECT_TRUE(evidence_.locationCalls.isEmpty());
    EXPECT_TRUE(evidence_.labels.isEmpty());
}

TEST_F(PropertySectionTest, EvidenceWithoutAnItemOrWithTheItemGoneWritesNothing) {
    GrantSubmit();
    OpenWith([&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("There are no property records to "
                                                            "print."));
        editor.btnPrintLabelPropClick();
        Item(QStringLiteral("p1"), QStringLiteral("E"));
        dtmOffense->tblOFF_PRP.Refresh();
        ASSERT_FALSE(dtmOffense->tblOFF_PRP.IsEmpty());
        // Removed on the server while the data set still shows it. The click has to look the item
        // up again rather than trust the loaded row, or it would submit an item that no longer
        // exists.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Prp"));
        dialogs_.Expect(MsgDlgType::Plain, QStringLiteral("Record has been deleted."));
        editor.btnPrintLabelPropClick();
    });
    EXPECT_EQ(dialogs_.Shown().back().text, QStringLiteral("Record has been deleted."));
    EXPECT_TRUE(evidence_.locationCalls.isEmpty());
    EXPECT_TRUE(evidence_.labels.isEmpty());
}

TEST_F(PropertySectionTest, ASubmissionWritesTheRecordWithItsSubmitterAndPreviewsItsLabel) {
    GrantSubmit();
    Item(QStringLiteral("p1"), QStringLiteral("E"));
    OpenWith([&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        editor.btnPrintLabelPropClick();
        // The open data set shows the new number without a refresh from the test. The reprint
        // below depends on it, as the stored number decides which question is asked.
        EXPECT_EQ(dtmOffense->tblOFF_PRP.FieldByName(QStringLiteral("EvpNo")).AsString(),
                  EvpNo(1));
        EXPECT_EQ(editor.EvdSubmitterPerNo, QStringLiteral("00100"));

        // A reprint previews the stored number and writes nothing.
        const QStringList before = Dump();
        // No failure is wanted here; the call sets the write count back to 0, so that the check
        // after the click sees the reprint's writes alone.
        db::FailSiteWriteForTesting(0);
        dialogs_.Expect(MsgDlgType::Confirmation, ReprintQuestion, ModalResult::Yes);
        editor.btnPrintLabelPropClick();
        EXPECT_EQ(db::SiteWritesForTesting(), 0);
        EXPECT_EQ(Dump(), before);
        dialogs_.Expect(MsgDlgType::Confirmation, ReprintQuestion, ModalResult::No);
        editor.btnPrintLabelPropClick();
    });
    // One entry for three clicks: the reprints ask for no location. The -1 is what the editor
    // passes while no location has been chosen.
    EXPECT_EQ(evidence_.locationCalls,
              QStringList{QStringLiteral("Evidence|SO26OFF000001|00100|-1")});
    EXPECT_TRUE(evidence_.dropOffOnly);
    EXPECT_EQ(evidence_.taskDialogs, 0);
    // Once for the submission and once for the confirmed reprint; the reprint answered No adds
    // none.
    EXPECT_EQ(evidence_.labels, (QStringList{EvpNo(1), EvpNo(1)}));
    // The report's first exhibit is number 1: the import leaves the number to
    // the one asked after it.
    EXPECT_EQ(Evidence(QStringLiteral("EvpNo, ExhibitNo, LocNo, AnalysisID, OFFREPNAME, OFFREPNO, "
                                      "OffenseNo, SerNo")),
              QStringList{EvpNo(1) + QStringLiteral("|1|7||TEST USER|101|SO26OFF000001|SN-p1")});
}

TEST_F(PropertySectionTest, AnEvidenceNumberWithoutItsRecordIsSubmittedAnew) {
    GrantSubmit();
    // The item carries a number for which Evp_Prp has no row. The editor must therefore ask the
    // submission question, not the reprint one, and replace the stale number in Off_Prp.
    Item(QStringLiteral("p1"), QStringLiteral("E"), QStringLiteral("GONE01"));
    evidence_.submitter = QStringLiteral("00100");
    OpenWith([&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        editor.btnPrintLabelPropClick();
    });
    EXPECT_EQ(evidence_.labels, QStringList{EvpNo(1)});
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"), QStringLiteral("SELECT EvpNo FROM Off_Prp")),
              QStringList{EvpNo(1)});
}

TEST_F(PropertySectionTest, ACancelledQuestionOrLocationWritesNothing) {
    GrantSubmit();
    Item(QStringLiteral("p1"), QStringLiteral("E"));
    // The first click ends at the question, the second gets as far as the location dialog, which
    // is then cancelled. Neither may write, since the evidence number is to be taken only after
    // the location is known.
    evidence_.answer = false;
    OpenWith([&](TfrmOffenseReport& editor) {
        const QStringList before = Dump();
        db::FailSiteWriteForTesting(0);
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::No);
        editor.btnPrintLabelPropClick();
        EXPECT_TRUE(evidence_.locationCalls.isEmpty());
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        editor.btnPrintLabelPropClick();
        EXPECT_EQ(evidence_.locationCalls.size(), 1);
        EXPECT_EQ(db::SiteWritesForTesting(), 0);
        EXPECT_EQ(Dump(), before);
    });
    EXPECT_TRUE(evidence_.labels.isEmpty());
}

TEST_F(PropertySectionTest, TwoEvidencePersonsTakeTheirOwnKeysAndTheItemsLinks) {
    GrantSubmit();
    // Two persons fill three links, per1 being both owner and receiver. Each person must be
    // written once and the shared one used in both columns.
    Item(QStringLiteral("p1"), QStringLiteral("E"), QString(),
         QStringLiteral("PersonOwnerFKey = 'per1', PersonSeizedFromFKey = 'per2', "
                        "PersonReleasedToFKey = 'per1'"));
    evidence_.persons = {{QStringLiteral("per1"), QStringLiteral("HARMON, JOHN"),
                          QStringLiteral("M1"), QStringLiteral("OW")},
                         {QStringLiteral("per2"), QStringLiteral("BELL, ANN"),
                          QStringLiteral("M2"), QStringLiteral("SF")}};
    OpenWith([&](TfrmOffenseReport& editor) {
        // It holds a report person's key whole.
        EXPECT_EQ(dtmOffense->vtEvidencePersons.FieldByName(QStringLiteral("FK_PersonKey")).Size(),
                  22);
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        editor.btnPrintLabelPropClick();
    });
    // Keys may hold any character of their alphabet: read them as values.
    const auto persons = site_.Query(
        QStringLiteral("EVIDENCE"),
        QStringLiteral("SELECT UniqueKey, EvpNo, PersonType, Name, MNINo FROM Evp_Per ORDER BY "
                       "MNINo"));
    ASSERT_EQ(persons->RowCount(), 2);
    const QString owner = persons->Value(0, 0).toString(), seized = persons->Value(1, 0).toString();
    EXPECT_EQ(owner.size(), 22);
    EXPECT_EQ(seized.size(), 22);
    EXPECT_NE(owner, seized);
    for (int row = 0; row < 2; ++row) {
        QStringList values;
        // Starts at 1 to leave out the generated key, which is checked above by its length and
        // below through the links.
        for (int column = 1; column < 5; ++column)
            values << persons->Value(row, column).toString();
        EXPECT_EQ(values.join(u'|'), EvpNo(1) + (row == 0 ? QStringLiteral("|OW|HARMON, JOHN|M1")
                                                           : QStringLiteral("|SF|BELL, ANN|M2")));
    }
    const auto links = site_.Query(QStringLiteral("EVIDENCE"),
                                   QStringLiteral("SELECT PersonOwnerFKey, PersonSeizedFromFKey, "
                                                  "PersonReleasedToFKey FROM Evp_Prp"));
    ASSERT_EQ(links->RowCount(), 1);
    // The links in Evp_Prp must hold the new keys of Evp_Per and not "per1" or "per2", which mean
    // something on the report's side alone.
    EXPECT_EQ(links->Value(0, 0).toString(), owner);
    EXPECT_EQ(links->Value(0, 1).toString(), seized);
    EXPECT_EQ(links->Value(0, 2).toString(), owner);
}

TEST_F(PropertySectionTest, AnalysisTasksAreWrittenWithTheDefaultStatusAndTheLoginAsCreator) {
    GrantSubmit();
    Item(QStringLiteral("p1"), QStringLiteral("E"));
    evidence_.analysis = true;
    // The first task fills every field; the second leaves out the performer and the effective
    // time, to show that missing values are stored as empty ones.
    evidence_.tasks = {{QStringLiteral("ty1"), QStringLiteral("Prints"), QStringLiteral("st1"),
                        QStringLiteral("00400"), QStringLiteral("JORGE RIVERA"),
                        QStringLiteral("LAB"), QDateTime(QDate(2026, 3, 4), QTime(0, 0), Qt::UTC)},
                       {QStringLiteral("ty2"), QStringLiteral("DNA"), QStringLiteral("st0"),
                        QString(), QString(), QString(), QVariant()}};
    OpenWith([&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        editor.btnPrintLabelPropClick();
    });
    EXPECT_EQ(evidence_.taskDialogs, 1);
    EXPECT_EQ(Evidence(QStringLiteral("AnalysisID")), QStringList{QStringLiteral("st1")});
    // Generated keys are compared by length and the effective time by being set or not, 1 for the
    // first task and 0 for the second. The date itself is read as a value afterwards, which avoids
    // depending on its text form.
    EXPECT_EQ(site_.Rows(QStringLiteral("EVIDENCE"),
                         QStringLiteral("SELECT EvpNo, TypeID, Description, StatusID, "
                                        "CASE WHEN Effective IS NULL THEN 0 ELSE 1 END, "
                                        "Performer, "
                                        "PerformerName, PerformerUnit, CreatedBy, ModifiedBy, "
                                        "LEN(UniqueKey) FROM EvidenceAnalysis ORDER BY TypeID")),
              (QStringList{EvpNo(1) + QStringLiteral("|ty1|Prints|st1|1|00400|JORGE "
                                                     "RIVERA|LAB|00100|00100|22"),
                           EvpNo(1) + QStringLiteral("|ty2|DNA|st0|0||||00100|00100|22")}));
    EXPECT_EQ(site_
                  .Value(QStringLiteral("EVIDENCE"),
                         QStringLiteral("SELECT Effective FROM EvidenceAnalysis WHERE TypeID = "
                                        "'ty1'"))
                  .toDateTime()
                  .date(),
              QDate(2026, 3, 4));
}

// Works like the delete test, but here the failure reaches the caller as an exception and not as a
// message, so each pass is judged by whether the click throws.
TEST_F(PropertySectionTest, AFailureAtAnyWriteOfTheSubmissionLeavesEverythingAsItWas) {
    GrantSubmit();
    Item(QStringLiteral("p1"), QStringLiteral("E"), QString(),
         QStringLiteral("PersonOwnerFKey = 'per1'"));
    // Analysis, a linked person and a task are all switched on so that the submission makes its
    // optional writes too; without them, those writes would never be failed.
    evidence_.analysis = true;
    evidence_.persons = {{QStringLiteral("per1"), QStringLiteral("HARMON, JOHN"),
                          QStringLiteral("M1"), QStringLiteral("OW")}};
    evidence_.tasks = {{QStringLiteral("ty1"), QStringLiteral("Prints"), QStringLiteral("st1"),
                        QString(), QString(), QString(), QVariant()}};
    OpenWith([&](TfrmOffenseReport& editor) {
        const QStringList before = Dump();
        int k = 1;
        for (;; ++k) {
            SCOPED_TRACE(k);
            db::FailSiteWriteForTesting(k);
            // Queued anew in every pass, since each click asks the question again and uses up one
            // expectation.
            dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
            try {
                editor.btnPrintLabelPropClick();
            } catch (const EDatabaseError&) {
                // Besides the rows, no label may have been previewed and the item in memory must
                // have no number. Otherwise the next click would ask to reprint a record that was
                // rolled back.
                EXPECT_EQ(Dump(), before);
                EXPECT_TRUE(evidence_.labels.isEmpty());
                EXPECT_TRUE(dtmOffense->tblOFF_PRP.FieldByName(QStringLiteral("EvpNo"))
                                .AsString()
                                .isEmpty());
                continue;
            }
            break;
        }
        db::FailSiteWriteForTesting(0);
        // Every write was failed once: the record, its item, exhibit number,
        // location, status, person and its three links, task and submitter.
        EXPECT_GE(k, 11);
    });
    // One label after many attempts: the preview comes after the last write, from the pass that
    // succeeded.
    EXPECT_EQ(evidence_.labels.size(), 1);
    EXPECT_EQ(Evidence(QStringLiteral("OFFREPNAME, OFFREPNO")),
              QStringList{QStringLiteral("TEST USER|101")});
}

TEST_F(PropertySectionTest, TheCaseVariationReadsTheCasesEvidenceAgain) {
    GrantSubmit();
    Item(QStringLiteral("p1"), QStringLiteral("E"));
    // Lives on this test's stack, so the hook that hands out its address has to be replaced before
    // the test ends.
    test::RecordingCaseDataModule cases;
    Editor();
    ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
    VolkeryDataModule.Install([&]() -> ICaseDataModule* { return &cases; });
    OpenWith([&](TfrmOffenseReport& editor) {
        dialogs_.Expect(MsgDlgType::Confirmation, SubmitQuestion, ModalResult::Yes);
        editor.btnPrintLabelPropClick();
    });
    // The fixture's destructor doesn't reset this hook. Left as it was, it would go on handing out
    // a pointer to a destroyed object.
    VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
    // Exactly one refresh, for the one submission made.
    EXPECT_EQ(cases.evidenceRefreshes, 1);
}

}  // namespace
