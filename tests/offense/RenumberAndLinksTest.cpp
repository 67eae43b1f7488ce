/*
 * Covers two operations on report numbers: removing the links shown for a report in the reverse
 * links dialog, and giving a report a new number in each table that carries it. Modal handlers
 * play the user by pressing the dialogs' buttons, and the results are read back from the site's
 * databases. Both operations have to be all or nothing, so a child process locks one row partway
 * and the tests check that no other row has changed. The number dialog is tested on top of the
 * fixture used for renumbering.
 */
#include "foundation/TvMSQuery.h"
#include "offense/fmChangeOffNum.h"
#include "offense/fmOff_ReverseLinkedReports.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/db/datasets/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RecordingReportEditor.h"
#include "tests/support/TempSite.h"
#include "tests/support/UserActions.h"

#include <QLineEdit>
#include <QPushButton>
#include <optional>

// A report's number changed, and the links other reports hold to a report
// about to be deleted.

namespace {

// The dialog for 26OFF1 lists the rows with that number in ReportNum, L1 and L2, and shows
// LinkToReportNum as the other report. L3 has the two columns the other way round, so it has to
// stay out of the list and survive.
class ReverseLinkedReportsTest : public test::OffenseTest {
protected:
    ReverseLinkedReportsTest() {
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO RMS_Linked_Reports (UniqueKey, ReportNum, "
                                     "LinkToReportNum, UserName, UserPerNo) VALUES "
                                     "('L1', '26OFF1', '26OFF2', 'ADMIN', '00100'), "
                                     "('L2', '26OFF1', '26OFF3', 'CLERK', '00300'), "
                                     "('L3', '26OFF9', '26OFF1', 'ADMIN', '00100')"));
        Offense().SetTransEvents(&events_);
    }
    ~ReverseLinkedReportsTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOff_ReverseLinkedReports"));
        // The module holds a plain pointer to events_, which is destroyed before the module in the
        // base class, so the pointer is taken back here.
        Offense().SetTransEvents(nullptr);
    }
    // The action runs in place of the user while the dialog is shown, and whatever result the
    // buttons have set is handed back to the caller.
    void OnShow(std::function<void(TfrmOff_ReverseLinkedReports&)> act) {
        ui::SetModalHandler(QStringLiteral("TfrmOff_ReverseLinkedReports"), [act](QDialog& form) {
            auto& dialog = static_cast<TfrmOff_ReverseLinkedReports&>(form);
            act(dialog);
            return dialog.result();
        });
    }
    QStringList Links() {
        QStringList keys;
        const auto rows = site_.Query(QStringLiteral("RMS"),
                                      QStringLiteral("SELECT UniqueKey FROM RMS_Linked_Reports "
                                                     "ORDER BY UniqueKey"));
        for (int i = 0; i < rows->RowCount(); ++i)
            keys << rows->Value(i, 0).toString();
        return keys;
    }
    // For a deleted link KEY1 is the report, KEY2 the link's own key and KEY3 the other report's
    // number, so sorting by KEY2 puts L1 before L2.
    QStringList AuditRows() {
        return site_.Rows(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT KEY1, KEY2, KEY3, EVENT, EVENT_TABLE, USER_ID, NOTE1, NOTE2 "
                           "FROM Off_Log ORDER BY KEY2"));
    }

    TOffenseTransEvents events_{QStringLiteral("OFFICER"), QStringLiteral("00200")};
};

}  // namespace

TEST_F(ReverseLinkedReportsTest, RemoveAllLinksDeletesTheListedRowsWithTheirAuditRows) {
    int rowsShown = 0;
    OnShow([&](TfrmOff_ReverseLinkedReports& dialog) {
        // Counted while the dialog is open and before the button empties the list.
        rowsShown = Offense().tblRMSLinkedReportsBackward.RecordCount();
        EXPECT_EQ(dialog.windowTitle(), "Reports Linked to Offense Report 26OFF1");
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        "Are you sure you want to delete all links to report 26OFF1?",
                        core::ModalResult::Yes);
        test::Click(dialog.btnRemoveAllLinks);
    });
    ShowReverseLinkedReports(QStringLiteral("26OFF1"), QStringLiteral("OFFICER"));
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(Links(), QStringList{"L3"});
    // NOTE1 holds the column names, a carriage return and then their captions; NOTE2 holds the
    // deleted row's values in the same order.
    const QString note1 = QStringLiteral("UserName,UserPerNo\rUser,\"User Per. #\"");
    EXPECT_EQ(AuditRows(),
              (QStringList{
                  "26OFF1|L1|26OFF2|2|RMS_Linked_Reports|OFFICER|" + note1 + "|\"ADMIN\",00100",
                  "26OFF1|L2|26OFF3|2|RMS_Linked_Reports|OFFICER|" + note1 + "|\"CLERK\",00300"}));
    // The event object is shared by later operations, so it must be idle again after the audit
    // rows are written.
    EXPECT_EQ(events_.evTransRmsLinkedRpts.tvEVENT, NoPendingTransEvent);
}

TEST_F(ReverseLinkedReportsTest, ALockedLinkKeepsEveryLinkAndWritesNoAuditRow) {
    // Another process locks L2 only. L1 could be deleted, but it has to stay as well, because the
    // links go together or not at all.
    test::ChildProcess other(
        QStringLiteral("hold-row"),
        {site_.Root(), QStringLiteral("RMS..RMS_Linked_Reports"), QStringLiteral("L2")});
    // Waiting for this line makes sure that the lock is held before the dialog tries to delete.
    ASSERT_EQ(other.ReadLine(), "holding");
    OnShow([&](TfrmOff_ReverseLinkedReports& dialog) {
        dialogs_.Expect(core::MsgDlgType::Confirmation, "Are you sure", core::ModalResult::Yes);
        dialogs_.Expect(core::MsgDlgType::Error, "");
        test::Click(dialog.btnRemoveAllLinks);
        EXPECT_EQ(dialog.result(), 0);  // still open
        // The failed delete does not close the dialog, so the handler has to leave it by the Exit
        // button.
        test::Click(dialog.btnExit);
    });
    ShowReverseLinkedReports(QStringLiteral("26OFF1"), QStringLiteral("OFFICER"));
    EXPECT_EQ(Links(), (QStringList{"L1", "L2", "L3"}));
    EXPECT_EQ(AuditRows(), QStringList());
    // Lets the other process release the row and end.
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
}

TEST_F(ReverseLinkedReportsTest, ViewReportOpensTheLinkingReportAndClosesWhenNoneIsLeft) {
    test::RecordingReportEditor editor;
    // The user removes the link in the report opened.
    editor.OnDoOffense = [this](const QString& number) {
        // Deletes the link to the report just opened, so the list is one row shorter each time the
        // editor returns: L2 is left after the first view and nothing after the second.
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("DELETE FROM RMS_Linked_Reports WHERE ReportNum = '26OFF1' "
                                     "AND LinkToReportNum = :No"),
                      {{QStringLiteral("No"), number}});
    };
    std::vector<int> results;
    OnShow([&](TfrmOff_ReverseLinkedReports& dialog) {
        test::Click(dialog.btnViewReport);
        results.push_back(dialog.result());
        test::Click(dialog.btnViewReport);
        results.push_back(dialog.result());
    });
    ShowReverseLinkedReports(QStringLiteral("26OFF1"), QStringLiteral("OFFICER"));
    using Call = test::RecordingReportEditor::Call;
    // The second press opens 26OFF3 without any row being chosen, so the list has moved on to the
    // link that remained.
    EXPECT_EQ(editor.Calls, (std::vector<Call>{{"DoOffense", "26OFF2", "OFFICER"},
                                               {"DoOffense", "26OFF3", "OFFICER"}}));
    EXPECT_EQ(results, (std::vector<int>{0, QDialog::Rejected}));
}

namespace {

// One report, 26OFF1, with a row in every table that carries its number, and
// the main list standing on it.
class RenumberReportTest : public test::OffenseTest {
protected:
    RenumberReportTest() {
        const auto insert = [this](const QString& database, const QString& sql) {
            site_.Execute(database, sql);
        };
        // 26OFF5 belongs to another unit than the other two, so the filter set below hides it from
        // the main list while it still exists in the table.
        insert(
            "OFFENSE",
            "INSERT INTO Offense (UNIQUEKEY, OFFENSENO, OFFREPUNIT) VALUES "
            "('K1', '26OFF1', 'PATROL'), ('K5', '26OFF5', 'DETECT'), ('K6', '26OFF6', 'PATROL')");
        // P3 belongs to 26OFF6 and shows whether a renumbering strays into another report's rows.
        insert("OFFENSE",
               "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey) "
               "VALUES ('P1', '26OFF1', '26OFF1', 'K1'), ('P2', '26OFF1', '26OFF1', 'K1'), "
               "('P3', '26OFF6', '26OFF6', 'K6')");
        insert("OFFENSE",
               "INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey) "
               "VALUES ('N1', '26OFF1', '26OFF1', 'K1'), ('N2', '26OFF1', '26OFF1', 'K1')");
        insert("OFFENSE",
               "INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey) "
               "VALUES ('C1', '26OFF1', '26OFF1', 'K1')");
        // Each of these tables gets one row with 26OFF1 in each listed column. Its key is the
        // table's bare name, which is how the lock tests find the row 'SRR_Witness'.
        for (const auto& [table, columns] : OtherTables()) {
            const QStringList values(columns.size(), QStringLiteral("'26OFF1'"));
            insert(Database(table),
                   QStringLiteral("INSERT INTO %1 (UniqueKey, %2) VALUES ('%1', %3)")
                       .arg(Bare(table), columns.join(", "), values.join(", ")));
        }
        // This row and the CAD call below carry the number too but must keep the old one, which is
        // why neither table is in AllTables.
        insert("OFFENSE",
               "INSERT INTO Off_Log (UNIQUEKEY, KEY1, EVENT_TABLE) VALUES ('LOG1', '26OFF1', "
               "'OFFENSE')");
        insert("CAD", "INSERT INTO CADCall (UniqueKey, OffenseNo) VALUES ('CALL1', '26OFF1')");
        Offense().SetTransEvents(&events_);
        db::Query& list = Offense().tblOffenseMain;
        list.MacroByName(QStringLiteral("USERFILTER"))
            .SetValue(QStringLiteral("AND A.OFFREPUNIT = 'PATROL'"));
        list.Open();
        // The number is padded to 15 characters for the lookup, so 26OFF1 is followed by nine
        // blanks.
        EXPECT_TRUE(
            list.Locate(QStringLiteral("OFFENSENO"), QStringLiteral("26OFF1").leftJustified(15)));
    }
    ~RenumberReportTest() override { Offense().SetTransEvents(nullptr); }
    using Tables = std::vector<std::pair<QString, QStringList>>;
    // The tables renumbered by statement, with the columns that carry the number.
    static Tables OtherTables() {
        // A prefix of "RMS.." marks a table of the RMS database; the others are in OFFENSE. A new
        // table that carries the number belongs in this list, and the fixture then fills and
        // checks it by itself.
        return {{"Off_Agencies", {"OffenseNo"}},
                {"Off_BusChargeXref", {"OffenseNo"}},
                {"Off_Business", {"OffenseNo", "OffenseNoB"}},
                {"Off_DVSuppCharge", {"OffenseNo"}},
                {"Off_DVSupplement", {"OffenseNo"}},
                {"Off_PerXref", {"OffenseNo"}},
                {"Off_PerChargeXref", {"OffenseNo"}},
                {"Off_Prp", {"OffenseNo"}},
                {"Off_Veh", {"OffenseNo", "OffenseNoB"}},
                {"Off_Weapon", {"OffenseNo"}},
                {"Off_WeaponXref", {"OffenseNo"}},
                {"Off_Vessels", {"OffenseNo", "OffenseNoB"}},
                {"Off_BRSS", {"OffenseNo", "OffenseNoB"}},
                {"CaseInvTeam", {"CaseNumber"}},
                {"CaseInvTasks", {"CaseNumber"}},
                {"CaseSolvability", {"CaseNumber"}},
                {"CaseSolvabilityResponses", {"CaseNumber"}},
                {"CaseInvTimeLog", {"CaseNumber"}},
                {"CaseRestrictedAccess", {"CaseNumber", "OffenseNumber"}},
                {"CaseAttachments", {"AttachedToFKey"}},
                {"RMS..RMS_Linked_Reports", {"ReportNum", "LinkToReportNum"}},
                {"RMS..SRR_SubjectResistance", {"OffenseNo"}},
                {"RMS..SRR_Employees", {"OffenseNo"}},
                {"RMS..SRR_Witness", {"OffenseNo"}}};
    }
    static Tables AllTables() {
        // Adds the four tables whose rows the constructor writes by hand, because they need more
        // columns than the general insert fills.
        Tables all = OtherTables();
        all.insert(all.end(), {{"Off_Per", {"OffenseNo", "OffenseNoB"}},
                               {"Off_Nar", {"OffenseNo", "OffenseNoB"}},
                               {"Off_Afss", {"OffenseNo", "OffenseNoB"}},
                               {"Offense", {"OffenseNo"}}});
        return all;
    }
    static QString Database(const QString& table) {
        return table.startsWith("RMS..") ? QStringLiteral("RMS") : QStringLiteral("OFFENSE");
    }
    static QString Bare(const QString& table) { return QString(table).remove("RMS.."); }
    // Every table's columns that still hold the number, as "table.column".
    QStringList Holding(const QString& number) {
        // Walks the tables in the same order as AllColumns, so the two lists can be compared
        // directly: equal means that each column has the number, empty means that none has. One
        // matching row is enough to list a column.
        QStringList found;
        for (const auto& [table, columns] : AllTables())
            for (const QString& column : columns) {
                const QVariant count =
                    site_.Value(Database(table),
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :No")
                                    .arg(Bare(table), column),
                                {{QStringLiteral("No"), number}});
                if (count.toInt() > 0) found << table + u'.' + column;
            }
        return found;
    }
    QStringList AllColumns() {
        QStringList all;
        for (const auto& [table, columns] : AllTables())
            for (const QString& column : columns)
                all << table + u'.' + column;
        return all;
    }
    QString ListNumber() {
        // Reads the row the main list stands on, without the padding of the column.
        return Offense()
            .tblOffenseMain.FieldByName(QStringLiteral("OFFENSENO"))
            .AsString()
            .trimmed();
    }

    TOffenseTransEvents events_{QStringLiteral("OFFICER"), QStringLiteral("00200")};
};

}  // namespace

TEST_F(RenumberReportTest, EveryRowOfTheReportTakesTheNewNumber) {
    EXPECT_TRUE(Offense().RenumberReport(QStringLiteral("26OFF1"), QStringLiteral("26OFF77")));
    // The two checks belong together. The first shows that each column has taken the new number,
    // the second that no row was left behind with the old one, such as the second person P2.
    EXPECT_EQ(Holding(QStringLiteral("26OFF77")), AllColumns());
    EXPECT_EQ(Holding(QStringLiteral("26OFF1")), QStringList());
    // Audit history and other systems' rows keep the old number.
    EXPECT_EQ(site_.Value("OFFENSE", "SELECT KEY1 FROM Off_Log WHERE UNIQUEKEY = 'LOG1'")
                  .toString()
                  .trimmed(),
              "26OFF1");
    EXPECT_EQ(site_.Value("CAD", "SELECT OffenseNo FROM CADCall").toString().trimmed(), "26OFF1");
    // Rows of other reports are left alone.
    EXPECT_EQ(site_.Value("OFFENSE", "SELECT OFFENSENO FROM Off_Per WHERE UNIQUEKEY = 'P3'")
                  .toString()
                  .trimmed(),
              "26OFF6");
    // The header dataset must not stay open on the report after the call.
    EXPECT_EQ(Offense().tblOFFENSE.State(), db::DataSetState::Inactive);
}

TEST_F(RenumberReportTest, ANumberThatExistsOutsideTheListIsRefused) {
    db::Query& list = Offense().tblOffenseMain;
    // Proves first that the list does not show 26OFF5, so the refusal below has to come from
    // looking in the table itself.
    for (list.First(); !list.Eof(); list.Next())
        EXPECT_NE(list.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed(), "26OFF5");
    // A number in use gives false without an exception, and nothing is renumbered.
    EXPECT_FALSE(Offense().RenumberReport(QStringLiteral("26OFF1"), QStringLiteral("26OFF5")));
    EXPECT_EQ(Holding(QStringLiteral("26OFF1")), AllColumns());
}

TEST_F(RenumberReportTest, ALockedRowOfALaterTableKeepsEveryOldNumber) {
    // Locks the row of the last table in OtherTables. Whatever had been renumbered before the lock
    // was met has to go back to 26OFF1.
    test::ChildProcess other(
        QStringLiteral("hold-row"),
        {site_.Root(), QStringLiteral("RMS..SRR_Witness"), QStringLiteral("SRR_Witness")});
    ASSERT_EQ(other.ReadLine(), "holding");
    EXPECT_THROW(Offense().RenumberReport(QStringLiteral("26OFF1"), QStringLiteral("26OFF77")),
                 Exception);
    EXPECT_EQ(Holding(QStringLiteral("26OFF1")), AllColumns());
    EXPECT_EQ(Holding(QStringLiteral("26OFF77")), QStringList());
    // Only the row LOG1 from the constructor is there, so the failed call has left no audit row.
    EXPECT_EQ(site_.Value("OFFENSE", "SELECT COUNT(*) FROM Off_Log").toInt(), 1);
    EXPECT_EQ(Offense().tblOFFENSE.State(), db::DataSetState::Inactive);
    other.WriteLine(QStringLiteral("done"));
    EXPECT_EQ(other.Wait(), 0);
}

namespace {

// The dialog over the same report: the number typed, OK, and Cancel when the
// dialog stays open.
class ChangeOffNumTest : public RenumberReportTest {
protected:
    ~ChangeOffNumTest() override { ui::ClearModalHandler(QStringLiteral("TfrmChangeOffNum")); }
    int Show(const QString& number) {
        // Types the number and presses OK as a user would. A refused number leaves the result at
        // 0, and Cancel then closes the dialog, so Show gives Accepted for a renumbered report and
        // Rejected for a refusal.
        ui::SetModalHandler(QStringLiteral("TfrmChangeOffNum"), [number](QDialog& form) {
            auto& dialog = static_cast<TfrmChangeOffNum&>(form);
            dialog.FormShow();
            dialog.edtNewNumber->setText(number);
            test::Click(dialog.btnOK);
            if (dialog.result() == 0) test::Click(dialog.btnCancel);
            return dialog.result();
        });
        TfrmChangeOffNum dialog;
        return ui::ShowModal(dialog);
    }
};

}  // namespace

TEST_F(ChangeOffNumTest, OkRenumbersTheReportAndTheListStandsOnTheNewNumber) {
    EXPECT_EQ(Show(QStringLiteral("26OFF77")), QDialog::Accepted);
    EXPECT_EQ(Holding(QStringLiteral("26OFF1")), QStringList());
    // The main list has to be read again and placed on the same report under its new number.
    EXPECT_EQ(ListNumber(), "26OFF77");
}

TEST_F(ChangeOffNumTest, ARefusalIsShownAndTheDialogStaysOpen) {
    struct Case {
        const char* number;
        bool lockARow;
        core::MsgDlgType type;
        const char* message;
    } cases[] = {
        {"26OFF5", false, core::MsgDlgType::Information, "Offense Number 26OFF5 already exists."},
        {"26OFF77", true, core::MsgDlgType::Error, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Started only for the case that needs a lock, and made anew inside the loop so that no
        // lock reaches the next case.
        std::optional<test::ChildProcess> other;
        if (c.lockARow) {
            other.emplace(QStringLiteral("hold-row"),
                          QStringList{site_.Root(), QStringLiteral("RMS..SRR_Witness"),
                                      QStringLiteral("SRR_Witness")});
            ASSERT_EQ(other->ReadLine(), "holding");
        }
        dialogs_.Expect(c.type, c.message);
        EXPECT_EQ(Show(QString::fromLatin1(c.number)), QDialog::Rejected);
        EXPECT_EQ(Holding(QStringLiteral("26OFF1")), AllColumns());
        // After a refusal the list still stands on the report with its old number.
        EXPECT_EQ(ListNumber(), "26OFF1");
        // The row is released only after the checks, since the lock has to last as long as the
        // dialog is at work.
        if (other) {
            other->WriteLine(QStringLiteral("done"));
            EXPECT_EQ(other->Wait(), 0);
        }
    }
}
