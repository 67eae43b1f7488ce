// The boating and resource charge editor inside the real report editor: the
// fine and its explanation as the catalogue lookups reach them, the county
// rule of the codes, and the clear and hand-typed changes.
#include "tests/supplements/VesselSite.h"

#include "platform/db/Connection.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Modal.h"
#include "supplements/fmCfgBoatingViolations.h"
#include "supplements/fmCfgBoatingViolationsCodesLookup.h"
#include "supplements/fmOFF_VesselCharge.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {

using Form = TfrmOFF_VesselCharge;

// Drives the charge editor through the lookups it opens. ChooseViolation and ChooseCode only
// register an answer; the lookup appears, and takes it, when a step clicks the button. They are
// public because the steps in the case table are lambdas outside the class that call them through
// a reference.
class BoatingChargeTest : public test::VesselFixture<Form> {
protected:
    BoatingChargeTest() : VesselFixture("TfrmOFF_VesselCharge", "Off_BRSS") {}
    ~BoatingChargeTest() override {
        // The handlers are registered by form name outside the fixture, so one left behind would
        // answer a lookup in a later test.
        ui::ClearModalHandler(QStringLiteral("TfrmCfgBoatingViolations"));
        ui::ClearModalHandler(QStringLiteral("TfrmCfgBoatingViolationsCodesLookup"));
    }

public:
    // The violation lookup chooses that violation ("Select"), or its code in
    // the second level when one is given.
    void ChooseViolation(const QString& violation, const QString& code = QString()) {
        // Both strings are captured by value, since the handler runs long after ChooseViolation
        // has returned.
        ui::SetModalHandler(QStringLiteral("TfrmCfgBoatingViolations"), [=](QDialog& dialog) {
            auto& form = static_cast<TfrmCfgBoatingViolations&>(dialog);
            const QModelIndex row = ViolationRow(form, violation, code);
            EXPECT_TRUE(row.isValid()) << violation.toStdString();
            // Select takes no argument, so the row has to be current before the button is clicked.
            form.tvViolations->setCurrentIndex(row);
            // Without a code the violation is taken by the button; a code of the second level is
            // taken by calling the double-click handler with its row.
            if (code.isEmpty())
                test::Click(form.btnSelect);
            else
                form.tvViolationsDblClick(row);
            return form.result();
        });
    }
    // The code lookup chooses the code of that key.
    void ChooseCode(const QString& key) {
        ui::SetModalHandler(
            QStringLiteral("TfrmCfgBoatingViolationsCodesLookup"), [=](QDialog& dialog) {
                auto& form = static_cast<TfrmCfgBoatingViolationsCodesLookup&>(dialog);
                // A key the lookup does not offer fails the test here, rather than letting Select
                // quietly take another row.
                EXPECT_TRUE(
                    form.qryCfgBoatingViolationsCodes->Locate(QStringLiteral("UniqueKey"), key));
                test::Click(form.btnSelect);
                return form.result();
            });
    }
    // The tree row of the violation, or of its code (the violation expanded).
    static QModelIndex ViolationRow(TfrmCfgBoatingViolations& form, const QString& violation,
                                    const QString& code) {
        // Top-level rows are violations and their children are codes. Both are matched by the
        // exact text of the first column.
        QAbstractItemModel& model = *form.tvViolations->model();
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex top = model.index(i, 0);
            if (top.data().toString() != violation) continue;
            if (code.isEmpty()) return top;
            // Expanded before the children are counted, so that rows filled in on expansion are
            // counted too.
            form.tvViolations->expand(top);
            for (int j = 0; j < model.rowCount(top); ++j)
                if (model.index(j, 0, top).data().toString() == code) return model.index(j, 0, top);
        }
        // An invalid index stands for a violation or code that is not in the tree; ChooseViolation
        // reports it with the violation's name.
        return {};
    }
    // Adds a charge, runs the steps in its editor and leaves it with "E&xit".
    void AddCharge(const std::function<void(Form&)>& steps) {
        // The first lambda opens the editor and the second works in it. The exit button comes
        // after the steps, so when AddCharge returns the charge can be read from the database.
        OnEditor([&] { SupplementEditors().AddVesselCharge(ReportKey); },
                 [&](Form& form) {
                     steps(form);
                     test::Click(form.btnExit);
                 });
    }

protected:
    // There is no WHERE clause, so the table must hold a single charge. NULL and an empty text
    // both come back as an empty string.
    QString Charge(const char* column) const {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT [%1] FROM Off_BRSS").arg(QLatin1String(column)))
            .toString();
    }
};

// Puts a blank line after every line, the last included: "a" and "b" give a, CRLF, CRLF, b, CRLF,
// CRLF. Two results can therefore be joined with a plain +, as the explanation itself grows.
QString Lines(std::initializer_list<const char*> lines) {
    QString text;
    for (const char* line : lines)
        text += QLatin1String(line) + QStringLiteral("\r\n\r\n");
    return text;
}

// The violation's own $100 gives way to the county's $150, and the last line states the amount
// that counts.
const QString ViolationBUI = Lines(
    {"Violation BUI shows Fine Amount of $100", "> Violation was added using the Violation Lookup",
     "Searching Violation Record for TERVALA County Specific Fines",
     "> County found on Violation Record with County Fine Amount of $150", "Fine Amount is $150"});
// No county fine is found, so the violation's own $100 stands. The cases that go on to choose a
// code start from this text.
const QString ViolationNOPFD =
    Lines({"Violation NOPFD shows Fine Amount of $100",
           "> Violation was added using the Violation Lookup",
           "Searching Violation Record for TERVALA County Specific Fines",
           "> County Fine not found for Violation Record", "Fine Amount is $100"});

// One way to reach a fine. The steps run inside the open editor, and the other fields are what the
// stored row must hold afterwards, an empty violation meaning none.
struct FineCase {
    const char* name;
    std::function<void(BoatingChargeTest&, Form&)> steps;
    double fine;  // NaN: none stored
    QString explanation;
    const char* violation;
};

}  // namespace

// Each way to the fine leaves the amount and the explanation as the
// catalogue and the steps give them, line by line.
TEST_F(BoatingChargeTest, TheFineAndItsExplanationFollowTheCatalogue) {
    // Returns the steps instead of running them. The captured pointers stay valid because the
    // names passed in are string literals.
    const auto violation = [](const char* name, const char* code = nullptr) {
        return [=](BoatingChargeTest& t, Form& form) {
            t.ChooseViolation(QLatin1String(name), code ? QLatin1String(code) : QString());
            test::Click(form.btnViolation);
        };
    };
    // Makes two choices in one editor, so the code's explanation follows the violation's instead
    // of replacing it.
    const auto thenCode = [](const char* name, const char* key) {
        return [=](BoatingChargeTest& t, Form& form) {
            t.ChooseViolation(QLatin1String(name));
            test::Click(form.btnViolation);
            t.ChooseCode(QLatin1String(key));
            test::Click(form.btnCode);
        };
    };
    // NaN is not equal to any number, itself included, so it cannot be confused with a real fine
    // of 0 and has to be tested with isnan.
    const double none = std::nan("");
    // With C5 the code's county fine of $60 replaces the violation's $100. With C-40 the code has
    // no county fine and an amount of $0, so the search goes on to the violation, whose county
    // fine gives $150. C2 leaves the fine at $100 but stores OVR-1 as the violation. The last two
    // cases fix how amounts are written: 37.5 without a padded zero, and 1000000 in full, where a
    // six-digit general format would give 1e+06.
    const FineCase cases[] = {
        {"a county fine of the report's county", violation("BUI"), 150, ViolationBUI, "BUI"},
        {"no county fine", violation("NOPFD"), 100, ViolationNOPFD, "NOPFD"},
        {"a code's fine override", thenCode("NOPFD", "C1"), 75,
         ViolationNOPFD +
             Lines({"Searching Violation Code Record for TERVALA County Specific Fines",
                    "> County Fine not found for Violation Code Record", "Fine Amount is $100"}),
         "NOPFD"},
        {"a code's county fine", thenCode("NOPFD", "C5"), 60,
         ViolationNOPFD +
             Lines({"Searching Violation Code Record for TERVALA County Specific Fines",
                    "> County found on Violation Code Record with County Fine Amount of $60",
                    "Fine Amount is $60"}),
         "NOPFD"},
        {"a code of the second level, then the violation's county fine", violation("BUI", "C-40"),
         150,
         Lines({"Searching Violation Code Record for TERVALA County Specific Fines",
                "> County Fine not found for Violation Code Record", "Fine Amount is $0",
                "Searching Violation Record for TERVALA County Specific Fines",
                "> County found on Violation Record with County Fine Amount of $150",
                "Fine Amount is $150"}),
         "BUI"},
        {"a violation override", thenCode("NOPFD", "C2"), 100,
         ViolationNOPFD +
             Lines({"Searching Violation Code Record for TERVALA County Specific Fines",
                    "> County Fine not found for Violation Code Record", "Fine Amount is $100"}),
         "OVR-1"},
        {"Clear Violation",
         [](BoatingChargeTest& t, Form& form) {
             // A violation is chosen first so that there is an amount and a text to clear. The
             // text left behind has no blank line after it, unlike those built by Lines.
             t.ChooseViolation(QStringLiteral("BUI"));
             test::Click(form.btnViolation);
             test::Click(form.btnClearViolation);
         },
         none, QStringLiteral("Violation Not Selected"), ""},
        {"150 typed over as 80",
         [](BoatingChargeTest& t, Form& form) {
             t.ChooseViolation(QStringLiteral("BUI"));
             test::Click(form.btnViolation);
             form.edtMailFineAmount->setFocus();
             // The selection makes the keys replace 150; without it 80 would be inserted into the
             // old amount.
             form.edtMailFineAmount->selectAll();
             QTest::keyClicks(form.edtMailFineAmount, QStringLiteral("80"));
             // Tab leaves the field, which turns the typed text into a change of the fine. The
             // note added for it names both the old and the new amount.
             QTest::keyClick(form.edtMailFineAmount, Qt::Key_Tab);
         },
         80,
         ViolationBUI +
             QStringLiteral("\r\n\r\nUser has manually changed Fine Amount from 150 to 80"),
         "BUI"},
        {"a fine with a fraction", violation("SPEED"), 37.5,
         Lines({"Violation SPEED shows Fine Amount of $37.5",
                "> Violation was added using the Violation Lookup",
                "Searching Violation Record for TERVALA County Specific Fines",
                "> County Fine not found for Violation Record", "Fine Amount is $37.5"}),
         "SPEED"},
        {"a fine of a million", violation("BIG"), 1000000,
         Lines({"Violation BIG shows Fine Amount of $1000000",
                "> Violation was added using the Violation Lookup",
                "Searching Violation Record for TERVALA County Specific Fines",
                "> County Fine not found for Violation Record", "Fine Amount is $1000000"}),
         "BIG"},
    };
    for (const FineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Charge reads whatever row it finds, so the previous case's charge has to go first.
        Execute("OFFENSE", "DELETE FROM Off_BRSS");
        AddCharge([&](Form& form) { c.steps(*this, form); });
        // An assertion that stops the test, since the checks below mean nothing unless there is
        // exactly one row.
        ASSERT_EQ(Rows("SELECT COUNT(*) FROM Off_BRSS"), QStringList{QStringLiteral("1")});
        // A missing fine is compared as text, because converting the empty string to a number
        // would give 0 and look like a stored zero.
        if (std::isnan(c.fine))
            EXPECT_EQ(Charge("MailFineAmount"), QString());
        else
            EXPECT_EQ(Charge("MailFineAmount").toDouble(), c.fine);
        EXPECT_EQ(Charge("HowWasFineCalculated"), c.explanation);
        EXPECT_EQ(Charge("Violation"), QLatin1String(c.violation));
    }
}

// A chosen violation fills the row's texts from the catalogue; "Code" is
// live only while the violation has codes for the report's county, and the
// explanation is shown as it is stored.
TEST_F(BoatingChargeTest, AViolationFillsTheChargeAndTheCodeButtonFollowsItsCodes) {
    AddCharge([&](Form& form) {
        // No violation has been chosen yet, so there is nothing whose codes could be offered.
        EXPECT_FALSE(form.btnCode->isEnabled());
        ChooseViolation(QStringLiteral("NOPFD"));
        test::Click(form.btnViolation);
        EXPECT_TRUE(form.btnCode->isEnabled());
        EXPECT_EQ(form.edtViolationType->text(), u"BOATING");
        EXPECT_EQ(form.edtViolationLevel->text(), u"NONCRIMINAL");
        // The level moves from NONCRIMINAL to MISDEMEANOR, which shows that a code can replace a
        // text the violation has already filled in.
        ChooseCode(QStringLiteral("C3"));
        test::Click(form.btnCode);
        EXPECT_EQ(form.edtViolationLevel->text(), u"MISDEMEANOR");
        // Must be registered before the click, because the message is shown and answered within
        // it.
        dialogs_.Expect(core::MsgDlgType::Information, QStringLiteral("Fine Amount is $100"));
        test::Click(form.btnHowWasFineCalculated);
        test::Click(form.btnClearCode);
        EXPECT_EQ(form.edtCodeViolation->text(), QString());
        // The second violation replaces NOPFD in the same row and has no codes, so the button has
        // to be disabled again, not just left as it was.
        ChooseViolation(QStringLiteral("WAKE"));
        test::Click(form.btnViolation);
        EXPECT_FALSE(form.btnCode->isEnabled());
    });
    // The row must hold the last choice alone: the key, code and level of WAKE and its fine of 50,
    // with nothing left of NOPFD's 100 or of the code C3.
    EXPECT_EQ(Charge("ViolationUniqueKey"), u"V5");
    EXPECT_EQ(Charge("ViolationCode"), u"327.46");
    EXPECT_EQ(Charge("ViolationLevelCode"), u"NC");
    EXPECT_EQ(Charge("ViolationLevelCourtAppearanceMandatory").toInt(), 0);
    EXPECT_EQ(Charge("CodeViolationUniqueKey"), QString());
    EXPECT_EQ(Charge("MailFineAmount").toDouble(), 50);
}

// "&Add" then "&Cancel Changes" leaves no charge; a lookup that chooses
// nothing leaves the row as it was.
TEST_F(BoatingChargeTest, ADiscardedChargeLeavesNoRow) {
    // Opens the editor directly because AddCharge leaves with the exit button, and this test needs
    // the cancel button and the false result it gives.
    OnEditor([&] { EXPECT_FALSE(SupplementEditors().AddVesselCharge(ReportKey)); },
             [&](Form& form) {
                 ui::SetModalHandler(
                     QStringLiteral("TfrmCfgBoatingViolations"), [](QDialog& dialog) {
                         // The lookup is closed by its own cancel button, so the editor gets the
                         // result a user's cancel would give.
                         test::Click(static_cast<TfrmCfgBoatingViolations&>(dialog).btnCancel);
                         return dialog.result();
                     });
                 test::Click(form.btnViolation);
                 // Checked while the new charge is still open, to tell a cancelled lookup from the
                 // discarded row that follows.
                 EXPECT_EQ(form.edtViolation->text(), QString());
                 EXPECT_TRUE(form.btnViolation->hasFocus());
                 test::Click(form.btnCancel);
             });
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Off_BRSS"), QStringList{QStringLiteral("0")});
}

namespace {

// One county as stored with a code, and whether the code applies to a report of TERVALA or to a
// report of no county or of another one.
struct CountyCase {
    const char* codeCounty;  // null: NULL
    bool forTervala;
    bool forNone;
};

}  // namespace

// A code applies where its county is the report's (blanks and letter case
// aside), "[ALL]", or empty; the lookup offers exactly the codes that
// "Code" counts, and the county is bound, never written into the statement.
TEST_F(BoatingChargeTest, CodesApplyToTheirCountyToEveryCountyWhenAllOrEmpty) {
    // "tervala " equals TERVALA once trimmed and compared without case. An empty text and NULL are
    // separate cases because SQL compares them differently, and LEON matches none of the report
    // counties tried.
    const CountyCase cases[] = {{"TERVALA", true, false}, {"tervala ", true, false},
                                {"[ALL]", true, true},    {" [all] ", true, true},
                                {"", true, true},         {nullptr, true, true},
                                {"LEON", false, false}};
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The empty county must not match the codes of TERVALA or LEON. The apostrophe in ST.
        // JOHN'S would end a quoted text early if the name were written into the statement.
        for (const QString& county :
             {QStringLiteral("TERVALA"), QString(), QStringLiteral("ST. JOHN'S")}) {
            for (const CountyCase& c : cases) {
                SCOPED_TRACE(county.toStdString() + " / " + (c.codeCounty ? c.codeCounty : "NULL"));
                // Removes the violation's codes, the previous round's K1 included, so the row
                // inserted next is the only one that can be counted or offered.
                site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                              QStringLiteral("DELETE FROM CfgBoatingViolationsCodes WHERE "
                                             "ViolationUniqueFKey = 'V5'"));
                // The null case binds an empty QVariant, which is stored as NULL, while "" is
                // stored as an empty text.
                site_.Execute(
                    QStringLiteral("MOBILEFORMSSERVER"),
                    QStringLiteral("INSERT INTO CfgBoatingViolationsCodes (UniqueKey, "
                                   "ViolationUniqueFKey, CodeViolation, County) VALUES "
                                   "('K1', 'V5', 'K-1', :County)"),
                    {{QStringLiteral("County"),
                      c.codeCounty ? QVariant(QLatin1String(c.codeCounty)) : QVariant()}});
                // Another county than TERVALA takes the codes every county takes.
                const bool expected = county == u"TERVALA" ? c.forTervala : c.forNone;
                std::vector<db::LoggedStatement> log;
                // Installed before both the count and the lookup, so the statements of either one
                // are checked below.
                db::SetStatementLogForTesting(&log);
                const bool counted =
                    TfrmCfgBoatingViolationsCodesLookup::CodesExistForViolation(county, "V5");
                // Stays -1 if the lookup never opens, which differs from a lookup that opens with
                // 0 rows.
                int offered = -1;
                ui::SetModalHandler(
                    QStringLiteral("TfrmCfgBoatingViolationsCodesLookup"), [&](QDialog& dialog) {
                        auto& form = static_cast<TfrmCfgBoatingViolationsCodesLookup&>(dialog);
                        offered = form.qryCfgBoatingViolationsCodes->RecordCount();
                        test::Click(form.btnCancel);
                        return dialog.result();
                    });
                // With no code to offer, a message takes the lookup's place; it is shown during
                // _Execute, so it has to be expected beforehand.
                if (!expected)
                    dialogs_.Expect(core::MsgDlgType::Information,
                                    QStringLiteral("No Codes Exist for this Violation"));
                TBoatViolationRecord record;
                record.CountyOf = county;
                record.ViolationUniqueKey = QStringLiteral("V5");
                // False in either case: the handler cancels a lookup that opens, and without codes
                // there is nothing to choose.
                EXPECT_FALSE(TfrmCfgBoatingViolationsCodesLookup::_Execute(&editor, record));
                // The log is local to this round, so the pointer to it must be withdrawn before
                // the round ends.
                db::SetStatementLogForTesting(nullptr);
                EXPECT_EQ(counted, expected);
                // One row offered where the count says codes exist, and no lookup at all where it
                // says none do, so the button and the lookup cannot disagree.
                EXPECT_EQ(offered, expected ? 1 : -1);
                for (const db::LoggedStatement& s : log) {
                    // The violation's key has to be bound as well, not just the county.
                    EXPECT_FALSE(s.sql.contains(QStringLiteral("V5"))) << s.sql.toStdString();
                    // Every string contains the empty string, so without this condition the empty
                    // county would always fail.
                    if (!county.isEmpty()) {
                        // Letter case is ignored, so a county written in upper or lower case
                        // before being put into the text would be found too.
                        EXPECT_FALSE(s.sql.contains(county, Qt::CaseInsensitive))
                            << s.sql.toStdString();
                    }
                }
            }
        }
    });
}
