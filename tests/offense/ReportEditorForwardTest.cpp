// The Forward To section's officers and clearance, printing through the
// report outputs, the dissemination entry of a catalogue report and the
// check-out items.
#include "foundation/TvMSQuery.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/dmAccess.h"
#include "foundation/fmDisseminationLog.h"
#include "foundation/fmSearchEmpMast.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ReportEditorDoubles.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

using S = TReportSection;
using core::MsgDlgType;

namespace {

// The literals SO26OFF000001 in the expected team rows, print calls and check-out message repeat
// this value, so they have to change along with it.
const QString Number = QStringLiteral("SO26OFF000001");

// A print library as the editor drives it: its calls in order.
class TestReportOutput : public IReportOutput {
public:
    // The list is held by reference, so the calls can still be read after the editor has destroyed
    // its output. The list must therefore outlive each output built on it.
    TestReportOutput(QStringList& calls, QString file, bool failing)
        : calls_(calls), file_(std::move(file)), failing_(failing) {}
    QString LibraryFileName() const override { return file_; }
    // The editor's file name is dropped without a log entry: LibraryFileName keeps answering with
    // the constructor's value, and the expected call lists don't mention the setter.
    void SetLibraryFileName(const QString&) override {}
    void SetEnabled(bool AValue) override { Log(QStringLiteral("Enabled=%1").arg(AValue)); }
    void SetUserName(const QString& AValue) override { Log(QStringLiteral("UserName=") + AValue); }
    void SetIsCopy(bool AValue) override { Log(QStringLiteral("IsCopy=%1").arg(AValue)); }
    void SetReportNumber(const QString& AValue) override {
        Log(QStringLiteral("ReportNumber=") + AValue);
    }
    void SetUsePreviewer(bool AValue) override {
        Log(QStringLiteral("UsePreviewer=%1").arg(AValue));
    }
    void Preview() override { Log(QStringLiteral("Preview")); }
    void SaveToPDF(const QString& AFileName) override { Log(QStringLiteral("SaveToPDF=") + AFileName); }
    // The call is logged before the throw, so a failing print still counts as attempted.
    void Print() override {
        Log(QStringLiteral("Print"));
        if (failing_) throw std::runtime_error("printer jammed");
    }

private:
    void Log(const QString& call) {
        // What was saved when the library was called.
        calls_ << call;
    }
    QStringList& calls_;
    QString file_;
    bool failing_;
};

// The report catalogue: keeps the after-print handler to raise it.
class TestReportList : public IReportList {
public:
    // Binds to a std::function owned by the test. SetAfterPrint writes through that reference,
    // which lets the test raise the handler itself, so the variable has to outlive this list.
    explicit TestReportList(std::function<void(const QString&, const QString&)>& afterPrint)
        : afterPrint_(afterPrint) {}
    void SetAfterPrint(std::function<void(const QString&, const QString&)> AHandler) override {
        afterPrint_ = std::move(AHandler);
    }
    void SetReportNum(const QString&) override {}
    void SetUniqueKey(const QString&) override {}
    void BuildReportsMenu(TTvSQLDatabase&, const QString&, TTvReportKind, QMenu*,
                          const QString&) override {}

private:
    std::function<void(const QString&, const QString&)>& afterPrint_;
};

// The tests share one pattern: Report stores the case, Open runs a lambda against the editor, and
// Stored or Team reads back what reached the database. Anything the editor will ask for, such as
// an employee search or a message, has to be arranged before the step that raises it, because the
// dialog is answered inside that step.
class ReportEditorForwardTest : public test::ReportEditorTest {
protected:
    ReportEditorForwardTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        // Fixes the time at 2026-03-04 14:07:30. The assignment time in the team row and the
        // clearance date are compared with this moment.
        SetClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(14, 7, 30, 0); });
        // Personnel number and call number differ on purpose, 00300 against 301 and 00400 against
        // 401, so a check can tell which of the two was written to a column. The unit differs too,
        // which lets the forwarding follow the officer. The personnel number also serves as the
        // unique key.
        for (const auto& [perNo, name, callNo, unit] :
             {std::tuple{"00300", "BAKER, BOB", "301", "CID"},
              std::tuple{"00400", "CROSS, CAL", "401", "PATROL"}})
            site_.Execute(QStringLiteral("EMPMAST"),
                          QStringLiteral("INSERT INTO EmpMast (UNIQUEKEY, PERNO, NAME, CALLNO, "
                                         "UNIT, AGENCY, PrimaryAgency, HIDE, ISAPPARATUS) VALUES "
                                         "(:P, :P, :N, :C, :U, 'SO', 'SO', 0, 0)"),
                          {{QStringLiteral("P"), QLatin1String(perNo)},
                           {QStringLiteral("N"), QLatin1String(name)},
                           {QStringLiteral("C"), QLatin1String(callNo)},
                           {QStringLiteral("U"), QLatin1String(unit)}});
    }
    // Clock and modal handlers are registered outside the fixture, and the handlers capture the
    // fixture or locals of a test. Leaving them in place would let a later dialog call into
    // destroyed objects.
    ~ReportEditorForwardTest() override {
        SetClock({});
        ui::ClearModalHandler(QStringLiteral("TfrmSearchEmpMast"));
        ui::ClearModalHandler(QStringLiteral("TfrmDisseminationLog"));
    }

    // The employee search picks that employee.
    void Pick(const QString& perNo) {
        // The handler stays registered after it has run, so one Pick answers several searches in a
        // row, and a further Pick replaces the employee. It captures this to collect the captions,
        // which is why the destructor clears it.
        ui::SetModalHandler(QStringLiteral("TfrmSearchEmpMast"), [this, perNo](QDialog& dialog) {
            auto& form = static_cast<TfrmSearchEmpMast&>(dialog);
            captions_ << form.windowTitle();
            // EXPECT rather than ASSERT, because this lambda returns a value and a fatal assertion
            // can only return from a void function.
            EXPECT_TRUE(form.qryEmpMast.Locate(QStringLiteral("PerNo"), perNo));
            test::Click(form.btnOK);
            return form.result();
        });
    }
    // Reads without a WHERE clause, so it suits a table holding a single report. The column goes
    // into the SQL as written, which is why callers can pass a bracketed name such as [FORWARD].
    // Only strings are trimmed; numbers and flags keep their own type for toInt and toBool.
    QVariant Stored(const QString& column) {
        const QVariant value =
            site_.Value(QStringLiteral("OFFENSE"),
                        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Offense"));
        // Fixed-width columns come back blank-padded.
        return value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value;
    }
    // Turns each team row into one line of case number, personnel number, role and assignment
    // time, for example "SO26OFF000001 00300 111001 2026-03-04 14:07". The seconds are cut off, so
    // 14:07:30 reads 14:07. The unique key is fetched as column 0 but left out of the text. There
    // is no ORDER BY, so with several rows the order would not be fixed.
    QStringList Team() {
        QStringList rows;
        const auto team = site_.Connect(QStringLiteral("OFFENSE"))
                              ->Query(QStringLiteral("SELECT UniqueKey, CaseNumber, PerNo, "
                                                     "RoleID, DateAssigned FROM CaseInvTeam"));
        for (int row = 0; row < team->RowCount(); ++row)
            rows << team->Value(row, 1).toString().trimmed() + u' ' +
                        team->Value(row, 2).toString() + u' ' + team->Value(row, 3).toString() +
                        u' ' +
                        FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"),
                                       QDateTimeToDateTime(team->Value(row, 4).toDateTime()));
        return rows;
    }
    // Looks a child up by its object name, which must match exactly, case included. The result is
    // null when no such widget exists, and callers use it without a check.
    static QWidget* Find(TfrmOffenseReport& editor, const char* name) {
        return editor.findChild<QWidget*>(QString::fromLatin1(name));
    }

    // Window titles of the employee searches in the order they opened, added by the handler from
    // Pick. Its length also tells how many searches took place.
    QStringList captions_;
};

TEST_F(ReportEditorForwardTest, F9EnablesTheReportingOfficerAndClearanceButNotTheApprovals) {
    // Cleared with its date and type, so that closing asks nothing.
    Report(Number, QStringLiteral("LCLEARED = 1, CLEARDATE = '2026-01-02', ClearanceType = 9002"));
    Open(Number, [](TfrmOffenseReport& editor) {
        // The state before the double-click matters: without it the later check would also pass
        // for a section that was open from the start.
        EXPECT_FALSE(editor.Panel(S::ForwardTo)->isEnabled());
        // A double-click on the status flag opens the section.
        QTest::mouseDClick(editor.pnlOffenseStatus, Qt::LeftButton);
        EXPECT_TRUE(editor.Panel(S::ForwardTo)->isEnabled());
        for (const char* name :
             {"chkLCLEARED", "dlcbClearanceType", "edtCLEARDATE", "cbCLEAR_AJ",
              "btnSelectReportingOfficer", "edtOFFREPNO", "edtOFFREPNAME", "DBLkupCboBxForward"})
            EXPECT_TRUE(Find(editor, name)->isEnabled()) << name;
        // isEnabled takes the parents into account, and the panel is enabled by now. These widgets
        // must therefore be held disabled below the panel, by themselves or by a container inside
        // it.
        for (const char* name :
             {"lblSUPDATE", "lblSUPTIME", "chkL_SCONCUR", "chkL_SPTLFU", "chkL_SINVFU",
              "chkL_ICONCUR", "chkL_IPTLFU", "chkL_IINVFU", "edtCSSNAME", "lblCSSDATE",
              "lblCSSTIME", "edtINVASSNO", "edtINVASSNAME", "btnSelectLeadInvestigator"})
            EXPECT_FALSE(Find(editor, name)->isEnabled()) << name;
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(editor.dlcbOffenseStatus));
    });
}

TEST_F(ReportEditorForwardTest, ClearedDrawsDisabledWithItsPanelAsItsNeighboursDo) {
    Report(Number);
    Open(Number, [](TfrmOffenseReport& editor) {
        QWidget* cleared = Find(editor, "chkLCLEARED");
        const QWidget* neighbour = Find(editor, "chkL_SCONCUR");
        // Picks the palette group that goes with the widget's current state and returns its text
        // colour. The checks compare two widgets instead of naming a colour, so they don't depend
        // on the style in use.
        const auto drawn = [](const QWidget* w) {
            return w->palette().color(w->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                      QPalette::WindowText);
        };
        EXPECT_FALSE(cleared->isEnabled());
        EXPECT_EQ(drawn(cleared), drawn(neighbour));
        editor.EditAction(S::ForwardTo)->trigger();
        EXPECT_TRUE(cleared->isEnabled());
        // Enabled, it keeps the colour of a field the crime reporting reads.
        EXPECT_NE(drawn(cleared), drawn(neighbour));
        // Leaving the edit has to bring back the disabled look as well as the disabled state, so
        // both are checked again.
        editor.QuitEditing();
        EXPECT_FALSE(cleared->isEnabled());
        EXPECT_EQ(drawn(cleared), drawn(neighbour));
    });
}

TEST_F(ReportEditorForwardTest, TheReportingOfficerBringsTheReportToHisUnit) {
    // The report starts out forwarded to PATROL while the officer picked belongs to CID, so the
    // final check on [FORWARD] can only hold if the selection changed it.
    Report(Number, QStringLiteral("[FORWARD] = 'PATROL'"));
    Pick(QStringLiteral("00300"));
    Open(Number, [](TfrmOffenseReport& editor) {
        editor.EditAction(S::ForwardTo)->trigger();
        // The button and the key typed afterwards each open a search, and the single Pick above
        // answers both. That gives the two equal captions expected below.
        test::Click(static_cast<QAbstractButton*>(Find(editor, "btnSelectReportingOfficer")));
        // A key typed into the call number searches again, starting with it.
        QTest::keyClick(Find(editor, "edtOFFREPNO"), Qt::Key_3);
        editor.QuitEditing();
    });
    EXPECT_EQ(captions_, QStringList({"Reporting Officer Lookup", "Reporting Officer Lookup"}));
    // The call number 301 lands in OFFREPNO and the personnel number 00300 in OFFREPperno;
    // swapping the two would fail here.
    EXPECT_EQ(Stored(QStringLiteral("OFFREPNO")).toString(), QStringLiteral("301"));
    EXPECT_EQ(Stored(QStringLiteral("OFFREPNAME")).toString(), QStringLiteral("BAKER, BOB"));
    EXPECT_EQ(Stored(QStringLiteral("OFFREPUNIT")).toString(), QStringLiteral("CID"));
    EXPECT_EQ(Stored(QStringLiteral("OFFREPperno")).toString(), QStringLiteral("00300"));
    EXPECT_EQ(Stored(QStringLiteral("[FORWARD]")).toString(), QStringLiteral("CID"));
}

TEST_F(ReportEditorForwardTest, TheLeadInvestigatorKeepsOneTeamRowForTheCase) {
    Report(Number);
    Open(Number, [this](TfrmOffenseReport& editor) {
        editor.EditAction(S::ForwardTo)->trigger();
        Pick(QStringLiteral("00300"));
        // A failed ASSERT leaves only this lambda, so QuitEditing would be skipped while the
        // checks after Open still run. The third argument is empty for the first assignment and
        // 00300, the officer just assigned, for the second.
        ASSERT_TRUE(editor.LookUpOfficer(
            TTvSearchField::sfName, TForwardToOfficer::foLeadInvestigator, QString(), QChar()));
        // Written at once, before the section is quit.
        EXPECT_EQ(Team(), QStringList({"SO26OFF000001 00300 111001 2026-03-04 14:07"}));
        // Moving the clock makes the second assignment recognisable: the row has to show the new
        // time as well as the new officer, not merely a changed personnel number.
        SetClock([] { return EncodeDate(2026, 3, 5) + EncodeTime(9, 0, 0, 0); });
        Pick(QStringLiteral("00400"));
        ASSERT_TRUE(editor.LookUpOfficer(TTvSearchField::sfName,
                                         TForwardToOfficer::foLeadInvestigator,
                                         QStringLiteral("00300"), QChar()));
        editor.QuitEditing();
    });
    EXPECT_EQ(captions_, QStringList({"Lead Investigator Lookup", "Lead Investigator Lookup"}));
    // Comparing the whole list catches both a second row left beside the first and a row that kept
    // the old officer or time.
    EXPECT_EQ(Team(), QStringList({"SO26OFF000001 00400 111001 2026-03-05 09:00"}));
    EXPECT_EQ(Stored(QStringLiteral("INVASSNO")).toString(), QStringLiteral("401"));
    EXPECT_EQ(Stored(QStringLiteral("INVASSNAME")).toString(), QStringLiteral("CROSS, CAL"));
    EXPECT_EQ(Stored(QStringLiteral("invassperno")).toString(), QStringLiteral("00400"));
}

TEST_F(ReportEditorForwardTest, TheCaseManagementVariationShowsTheTeamItsLeadInvestigatorJoins) {
    Report(Number);
    test::RecordingCaseDataModule cases;
    // The factory hands out the address of a local object, so the module stays owned by the test
    // and can be inspected after each editor has closed.
    VolkeryDataModule.Install([&cases]() -> ICaseDataModule* { return &cases; });
    for (const bool volkery : {false, true}) {
        // The data module is installed in both passes, so the application identity is what makes
        // the difference between them. It is set before the editor opens.
        ConfigureApplicationIdentity(
            volkery ? QStringLiteral("volkery") : QStringLiteral("offense"), {});
        // Starting from zero in each pass keeps the count of one pass from showing up in the
        // other.
        cases.teamRefreshes = 0;
        Pick(volkery ? QStringLiteral("00400") : QStringLiteral("00300"));
        Open(Number, [](TfrmOffenseReport& editor) {
            editor.EditAction(S::ForwardTo)->trigger();
            ASSERT_TRUE(editor.LookUpOfficer(
                TTvSearchField::sfName, TForwardToOfficer::foLeadInvestigator, QString(), QChar()));
            editor.QuitEditing();
        });
        EXPECT_EQ(cases.teamRefreshes, volkery ? 1 : 0) << (volkery ? "volkery" : "offense");
        // The row went through the module's general query, closed again.
        ASSERT_TRUE(cases.misc);
        // The SQL text remains readable after the query is closed, so the use of the module's
        // query can be proved while the next check requires it to be inactive. Both identities go
        // through this query.
        EXPECT_TRUE(cases.misc->SQL().join(u' ').contains(QLatin1String("FROM CaseInvTeam")));
        EXPECT_FALSE(cases.misc->Active());
    }
    // The two passes assign different officers, 00300 and then 00400, to the same case, and still
    // one row is left.
    EXPECT_EQ(Team().size(), 1);
}

TEST_F(ReportEditorForwardTest, ARestrictedCaseKeepsItsLeadInvestigator) {
    Report(Number, QStringLiteral("INVASSNO = '301', invassperno = '00300'"));
    const QString prevention = QStringLiteral(
        "The lead investigator cannot be removed from a case that has restricted access.");
    // The unrestricted pass has to come first, because the access row inserted for the second pass
    // stays in the table.
    for (const bool restricted : {false, true}) {
        if (restricted)
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("INSERT INTO CaseRestrictedAccess (UniqueKey, CaseNumber, "
                                         "OffenseNumber) VALUES ('R1', :No, :No)"),
                          {{QStringLiteral("No"), Number}});
        // Set anew in each pass, this handler tries to remove the investigator instead of picking
        // someone. It captures the loop variable by reference, which holds because the editor is
        // opened and closed within the same pass.
        ui::SetModalHandler(QStringLiteral("TfrmSearchEmpMast"), [&](QDialog& dialog) {
            auto& form = static_cast<TfrmSearchEmpMast&>(dialog);
            // The expectation has to be in place before the click, since the message appears
            // during it. An unrestricted case asks and is answered No; a restricted one gives the
            // warning instead of the question. The investigator stays in both cases, for different
            // reasons.
            if (restricted)
                dialogs_.Expect(MsgDlgType::Warning, prevention);
            else
                dialogs_.Expect(MsgDlgType::Confirmation,
                                QStringLiteral("Remove Lead Investigator?"), core::ModalResult::No);
            test::Click(form.btnRemovePerson);
            test::Click(form.btnCancel);
            return form.result();
        });
        Open(Number, [&](TfrmOffenseReport& editor) {
            EXPECT_EQ(editor.IsCaseRestrictedAccess(Number), restricted);
            // The search ends with Cancel, so the lookup reports false even though the remove
            // button was used in between.
            EXPECT_FALSE(editor.LookUpOfficer(TTvSearchField::sfName,
                                              TForwardToOfficer::foLeadInvestigator,
                                              QStringLiteral("00300"), QChar()));
        });
    }
    EXPECT_EQ(Stored(QStringLiteral("invassperno")).toString(), QStringLiteral("00300"));
}

TEST_F(ReportEditorForwardTest, CheckingClearedReplacesTheDateAndCountsOneClearance) {
    // An old clearance date is stored although the case isn't cleared, which shows that checking
    // the box replaces a date already there and doesn't just fill an empty one.
    Report(Number, QStringLiteral("LCLEARED = 0, CLEARDATE = '2026-01-02', NUMOFCLEARANCES = 0"));
    Open(Number, [](TfrmOffenseReport& editor) {
        editor.EditAction(S::ForwardTo)->trigger();
        auto* cleared = static_cast<QAbstractButton*>(Find(editor, "chkLCLEARED"));
        test::Click(cleared);
        const TTvMSQuery& report = dtmOffense->tblOFFENSE;
        // Read from the open dataset, before the edit is quit. The clock stands at 14:07:30, yet
        // the value must equal plain 2026-03-04, so the time of day is dropped.
        EXPECT_EQ(report.FieldByName(QStringLiteral("CLEARDATE")).AsDateTime(),
                  EncodeDate(2026, 3, 4));
        EXPECT_EQ(report.FieldByName(QStringLiteral("NumOfClearances")).AsInteger(), 1);
        EXPECT_TRUE(Find(editor, "edtCLEARDATE")->isEnabled());
        editor.QuitEditing();
    });
    // The same count is read again from the database, which shows that it was saved and that
    // quitting the edit didn't add a second clearance.
    EXPECT_EQ(Stored(QStringLiteral("NUMOFCLEARANCES")).toInt(), 1);
    EXPECT_TRUE(Stored(QStringLiteral("LCLEARED")).toBool());
}

TEST_F(ReportEditorForwardTest, PrintingPostsTheChangesKeepsTheFlagAndDrawsTheGridsAgain) {
    QStringList calls;
    // Installed before the editor opens, since the print menus are expected to be enabled from the
    // start. Each output gets the same call list, so the calls of all of them end up in one place.
    CreateReportOutput.Install([&]() -> std::unique_ptr<IReportOutput> {
        return std::make_unique<TestReportOutput>(calls, site_.IniFile(), false);
    });
    Report(Number);
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_TRUE(editor.miPrint->isEnabled());
        EXPECT_TRUE(editor.miPrintPreview->isEnabled());
        struct Case {
            QAction* item;
            QStringList calls;
        };
        // Preparation shared by printing and previewing, in the order the library must see it.
        // Previewing then adds UsePreviewer=0 before its own call; printing goes straight to
        // Print.
        const QStringList prepared = {"Enabled=1", "UserName=TESTUSER", "IsCopy=0",
                                      "ReportNumber=SO26OFF000001"};
        const Case cases[] = {
            {editor.miPrintReports[1], prepared + QStringList{"Print"}},
            {editor.miPreviewReports[3], prepared + QStringList{"UsePreviewer=0", "Preview"}}};
        for (const Case& c : cases) {
            editor.EditAction(S::Offense)->trigger();
            // The change is left unposted, so finding the text in the database after the print
            // shows that printing posted it first.
            dtmOffense->tblOFFENSE.Edit();
            dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("OFFDESC"))
                .SetAsString(c.item->text());
            // Clears the calls of the previous pass right before the trigger, so the list holds
            // just what this item causes.
            calls.clear();
            test::Trigger(c.item);
            EXPECT_EQ(calls, c.calls) << c.item->objectName().toStdString();
            EXPECT_EQ(Stored(QStringLiteral("OFFDESC")).toString(), c.item->text());
            EXPECT_FALSE(editor.Panel(S::Offense)->isEnabled());
            // Printing closes the section but leaves the edit flag active, so the edit still has
            // to be quit before the next pass.
            EXPECT_TRUE(editor.EditFlag().Active());
            editor.QuitEditing();
        }
        auto failingOutput = TestReportOutput(calls, site_.IniFile(), true);
        // Called directly instead of through a menu item, so the exception reaches EXPECT_THROW
        // without passing through a Qt signal.
        EXPECT_THROW(editor.PrintReportOutput(failingOutput), std::runtime_error);
        // Painting must be switched on again even when printing ends in an exception; a grid left
        // with updates off would no longer redraw.
        for (S section : {S::Persons, S::Charges, S::Vehicles, S::Property})
            EXPECT_TRUE(editor.Grid(section)->updatesEnabled());
    });
}

TEST_F(ReportEditorForwardTest, WithoutReportOutputsThePrintMenusAreDisabled) {
    Report(Number);
    // No output factory is installed here, the counterpart to the printing test. The two menus
    // remain but are disabled, while their items are hidden.
    Open(Number, [](TfrmOffenseReport& editor) {
        EXPECT_FALSE(editor.miPrint->isEnabled());
        EXPECT_FALSE(editor.miPrintPreview->isEnabled());
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(editor.miPrintReports[i]->isVisible());
            EXPECT_FALSE(editor.miPreviewReports[i]->isVisible());
        }
    });
}

TEST_F(ReportEditorForwardTest, APrintedCatalogueReportIsLoggedAsDisseminated) {
    std::function<void(const QString&, const QString&)> afterPrint;
    CreateReportList.Install([&afterPrint](QObject*) -> std::unique_ptr<IReportList> {
        return std::make_unique<TestReportList>(afterPrint);
    });
    // Switches the dissemination log on in the shared settings, before the editor is opened.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO SharedINI (VariableGroup, VariableId, "
                                 "VariableValue, UniqueKey) VALUES ('Printing', "
                                 "'DisseminationLog', '1', 'D1')"));
    // Accepts the dialog without entering anything, so the logged values have to come from the
    // editor, the session and the arguments of the handler.
    ui::SetModalHandler(QStringLiteral("TfrmDisseminationLog"), [](QDialog& form) {
        form.accept();
        return form.result();
    });
    Report(Number);
    Open(Number, [&](TfrmOffenseReport&) {
        // Opening the editor is what fills this variable. The check comes first because calling an
        // empty std::function throws std::bad_function_call.
        ASSERT_TRUE(afterPrint);
        afterPrint(QStringLiteral("Property receipt"), Number);
    });
    const auto row = site_.Connect(QStringLiteral("RMS"))
                         ->Query(QStringLiteral("SELECT Module, ReportNo, PerNo, Description "
                                                "FROM DisseminationLog"));
    // Fatal, because the checks below read row 0 and would have nothing to read in an empty
    // result.
    ASSERT_EQ(row->RowCount(), 1);
    EXPECT_EQ(row->Value(0, 0).toString(), QStringLiteral("Offense"));
    EXPECT_EQ(row->Value(0, 1).toString().trimmed(), Number);
    EXPECT_EQ(row->Value(0, 2).toString(), test::TestSite::PerNo);
    EXPECT_EQ(row->Value(0, 3).toString(), QStringLiteral("Property receipt"));
}

TEST_F(ReportEditorForwardTest, TheCheckOutItemsShowOnlyForACheckedOutReport) {
    Grant(QStringLiteral("OFFENSE_APPROVE"), QStringLiteral("FA"));
    for (const bool checkedOut : {false, true}) {
        // Removes the report of the previous pass, so that one row is left for Stored to read at
        // the end.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Offense"));
        Report(Number, checkedOut ? QStringLiteral("CHECKEDOUT = 1, CHECKEDOUTUSER = '00100', "
                                                   "CHECKEDOUTON = '2026-01-05'")
                                  : QStringLiteral("CHECKEDOUT = 0"));
        Open(Number, [&](TfrmOffenseReport& editor) {
            EXPECT_EQ(editor.actUndoCheckOut->isVisible(), checkedOut);
            EXPECT_EQ(editor.actCheckOutStatus->isVisible(), checkedOut);
            // The item is hidden in this pass, so its code is called directly. No message is
            // expected from it.
            if (!checkedOut) {
                // Nothing to say about a report that is not checked out.
                editor.actCheckOutStatusExecute();
                return;
            }
            dialogs_.Expect(MsgDlgType::Information,
                            QStringLiteral("Report SO26OFF000001 is checked out.\n\n\rCurrently "
                                           "checked out by "));
            test::Trigger(editor.actCheckOutStatus);
            dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("Continue undoing check out?"),
                            core::ModalResult::Yes);
            // The question is answered Yes through the expectation set just before, and the item
            // must disappear while the editor is still open.
            test::Trigger(editor.actUndoCheckOut);
            EXPECT_FALSE(editor.actUndoCheckOut->isVisible());
        });
    }
    // Reads the report of the last pass, which was stored with CHECKEDOUT = 1, so a false value
    // here shows that the undo reached the database.
    EXPECT_FALSE(Stored(QStringLiteral("CHECKEDOUT")).toBool());
}

}  // namespace
