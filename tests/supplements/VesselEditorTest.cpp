// The vessel editor inside the real report editor: adding and discarding,
// the year's range, the caption and the lists it reads, the date's "*", the
// length unit's keys, a failing save and the errors-and-warnings indicator.
#include "tests/supplements/VesselSite.h"

#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/RuleMark.h"
#include "supplements/fmOFF_Vessel.h"
#include "supplements/fmOFF_VesselCharge.h"
#include "validation/fmValidationRulesMsg.h"
#include "validation/utValidationInstall.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

using Form = TfrmOFF_Vessel;

class VesselEditorTest : public test::VesselFixture<Form> {
protected:
    VesselEditorTest() : VesselFixture("TfrmOFF_Vessel", "Off_Vessels") {}

    // A stored vessel of that key with its links; the editor opens on it.
    void Vessel(const char* key, const char* owner, const char* business) {
        site_.Execute(
            QStringLiteral("OFFENSE"),
            QStringLiteral("INSERT INTO Off_Vessels (UniqueKey, OffenseNo, OffenseNoB, "
                           "OffenseReportUniqueFKey, VesselRegNo, OwnerUniqueFKey, "
                           "BusinessUniqueFKey) VALUES (:Key, :No, :No, :Report, "
                           "'FL1234AB', :Owner, :Business)"),
            {{QStringLiteral("Key"), QLatin1String(key)},
             {QStringLiteral("No"), Number},
             {QStringLiteral("Report"), ReportKey},
             {QStringLiteral("Owner"), owner ? QVariant(QLatin1String(owner)) : QVariant()},
             {QStringLiteral("Business"),
              business ? QVariant(QLatin1String(business)) : QVariant()}});
    }
    // Opens the vessel of that key in the editor; the steps run in it.
    void OnVessel(const char* key, const std::function<void(Form&)>& steps,
                  const std::function<void()>& before = {}) {
        OnEditor(
            [&] {
                TdtmOffense& m = *dtmOffense;
                if (before) before();
                m.tblOFF_Vessels.Refresh();
                ASSERT_TRUE(
                    m.tblOFF_Vessels.Locate(QStringLiteral("UniqueKey"), QLatin1String(key)));
                SupplementEditors().ViewVessel(false);
            },
            steps);
    }
    QStringList Vessels() const {
        return Rows(
            "SELECT RTRIM(OffenseNo) + '|' + RTRIM(OffenseNoB) + '|' + "
            "OffenseReportUniqueFKey + '|' + ISNULL(VesselRegNo, '') FROM Off_Vessels");
    }
    static db::Field& Row(const char* name) {
        return dtmOffense->tblOFF_Vessels.FieldByName(QLatin1String(name));
    }
};

}  // namespace

// A new vessel is kept only when left with "E&xit": its row and add audit
// row stay; "&Cancel Changes" removes the row and keeps the add audit row.
TEST_F(VesselEditorTest, AddKeepsTheVesselOnlyWhenLeftWithExit) {
    bool kept = true;
    OnEditor([&] { kept = SupplementEditors().AddVessel(ReportKey); },
             [](Form& form) {
                 EXPECT_TRUE(form.PanelEDIT->isEnabled());
                 EXPECT_EQ(form.btnExit->text(), u"Save and E&xit");
                 EXPECT_FALSE(form.btnEdit->isEnabled());
                 EXPECT_TRUE(form.cboVesselRegState->hasFocus());
                 EXPECT_EQ(form.windowTitle(), u"VESSEL RECORD");
                 test::Click(form.btnCancel);
             });
    EXPECT_FALSE(kept);
    EXPECT_EQ(Vessels(), QStringList());
    EXPECT_EQ(AuditRows(), 1);

    OnEditor([&] { kept = SupplementEditors().AddVessel(ReportKey); },
             [](Form& form) {
                 form.edtVesselRegNo->setFocus();
                 QTest::keyClicks(form.edtVesselRegNo, QStringLiteral("fl1234ab"));
                 test::Click(form.btnExit);
             });
    EXPECT_TRUE(kept);
    EXPECT_EQ(Vessels(),
              QStringList{Number + u'|' + Number + u'|' + ReportKey + QStringLiteral("|FL1234AB")});
    EXPECT_GE(AuditRows(), 2);
}

// On the last day of a year the year goes up to the next one, and never
// below 1900: a step below it empties the year.
TEST_F(VesselEditorTest, TheYearRunsFrom1900ToNextYear) {
    const test::ScopedClock clock(EncodeDate(2026, 12, 31));
    Vessel("VS1", nullptr, nullptr);
    OnVessel("VS1", [](Form& form) {
        EXPECT_EQ(form.speVesselYear->MinValue(), 1900);
        EXPECT_EQ(form.speVesselYear->MaxValue(), 2027);
        test::Click(form.btnEdit);
        form.speVesselYear->setValue(2031);
        EXPECT_EQ(Row("VesselYear").AsString(), u"2027");
        form.speVesselYear->setValue(1900);
        EXPECT_EQ(Row("VesselYear").AsString(), u"1900");
        form.speVesselYear->setFocus();
        QTest::keyClick(form.speVesselYear, Qt::Key_Down);
        EXPECT_TRUE(Row("VesselYear").IsNull());
        QTest::keyClick(form.speVesselYear, Qt::Key_Down);
        EXPECT_TRUE(Row("VesselYear").IsNull());
        test::Click(form.btnExit);
    });
    EXPECT_EQ(Rows("SELECT ISNULL(VesselYear, 'none') FROM Off_Vessels"),
              QStringList{QStringLiteral("none")});
}

namespace {

struct CaptionCase {
    const char* name;
    const char* owner;
    const char* business;
    const char* caption;
};

}  // namespace

// The caption names the owner person, else the business; reading them
// leaves the report's persons and businesses with their rows and current row.
TEST_F(VesselEditorTest, TheCaptionNamesTheOwnerElseTheBusiness) {
    const CaptionCase cases[] = {
        {"owner", "P1", nullptr, "VESSEL RECORD FOR: [M100] DOE,JANE ANN"},
        {"business", nullptr, "B1", "VESSEL RECORD FOR: [B100] HARBOR MARINE"},
        {"both", "P1", "B1", "VESSEL RECORD FOR: [M100] DOE,JANE ANN"},
        {"none", nullptr, nullptr, "VESSEL RECORD"},
        {"a juvenile owner without the right", "P2", nullptr,
         "VESSEL RECORD FOR: [JUVENILE] [JUVENILE], "},
    };
    Execute("OFFENSE",
            "INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, MBINO, "
            "BUSINESS) VALUES ('B2', :No, :Report, 'B200', 'DOCKSIDE BAIT')");
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Execute("OFFENSE", "DELETE FROM Off_Vessels");
        Vessel("VS1", c.owner, c.business);
        OnVessel(
            "VS1",
            [&](Form& form) {
                EXPECT_EQ(form.windowTitle(), QLatin1String(c.caption));
                TdtmOffense& m = *dtmOffense;
                EXPECT_EQ(m.tblOFF_PER.RecordCount(), 2);
                EXPECT_EQ(m.tblOff_Business.RecordCount(), 2);
                // The lists were on P2 and B2 before the editor read its caption.
                EXPECT_EQ(m.tblOFF_PER.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(), u"P2");
                EXPECT_EQ(m.tblOff_Business.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(),
                          u"B2");
            },
            [] {
                TdtmOffense& m = *dtmOffense;
                ASSERT_TRUE(m.tblOFF_PER.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("P2")));
                ASSERT_TRUE(
                    m.tblOff_Business.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("B2")));
            });
    }
}

// "*" in the expiration date writes today and selects the date.
TEST_F(VesselEditorTest, AStarInTheExpirationDateWritesToday) {
    const test::ScopedClock clock(EncodeDate(2026, 12, 13));
    Vessel("VS1", nullptr, nullptr);
    OnVessel("VS1", [](Form& form) {
        test::Click(form.btnEdit);
        form.dtpVesselRegExpires->setFocus();
        QTest::keyClick(form.dtpVesselRegExpires, '*');
        EXPECT_EQ(Row("VesselRegExpires").AsDateTime(), EncodeDate(2026, 12, 13));
        EXPECT_FALSE(form.dtpVesselRegExpires->text().contains(u'*'));
        EXPECT_EQ(form.dtpVesselRegExpires->selectedText(), form.dtpVesselRegExpires->text());
        test::Click(form.btnExit);
    });
    EXPECT_EQ(Rows("SELECT VesselRegExpires FROM Off_Vessels").value(0).left(10), u"2026-12-13");
}

namespace {

enum class From { Length, Year, Feet, Meters };

struct UnitKeyCase {
    const char* name;
    const char* unit;    // stored VesselLengthType; null: none
    const char* length;  // typed in "Length"
    From from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    From to;
};

QWidget* Control(TfrmOFF_Vessel& form, From which) {
    switch (which) {
        case From::Length:
            return form.edtVesselLength;
        case From::Year:
            return form.speVesselYear;
        case From::Feet:
            return form.rbFeet;
        case From::Meters:
            return form.rbMeters;
    }
    return nullptr;
}

}  // namespace

// Into the length unit group the stored unit decides; with none stored an
// empty length passes the group and a typed one lands on "Feet"; Shift+Tab
// out of a unit goes back to "Length".
TEST_F(VesselEditorTest, TheLengthUnitGroupTakesTheFocusByTheStoredUnit) {
    const UnitKeyCase cases[] = {
        {"Tab to a stored Meters", "M", "20", From::Length, Qt::Key_Tab, {}, From::Meters},
        {"Tab to a stored Feet", "F", "20", From::Length, Qt::Key_Tab, {}, From::Feet},
        {"Enter to a stored Meters", "M", "20", From::Length, Qt::Key_Return, {}, From::Meters},
        {"Tab past an empty length", nullptr, "", From::Length, Qt::Key_Tab, {}, From::Year},
        {"Enter past an empty length", nullptr, "", From::Length, Qt::Key_Return, {}, From::Year},
        {"Shift+Tab back past an empty length", nullptr, "", From::Year, Qt::Key_Backtab,
         Qt::ShiftModifier, From::Length},
        {"Tab after a typed length", nullptr, "18", From::Length, Qt::Key_Tab, {}, From::Feet},
        {"Enter after a typed length", nullptr, "18", From::Length, Qt::Key_Return, {}, From::Feet},
        {"Shift+Tab back to a stored Meters", "M", "20", From::Year, Qt::Key_Backtab,
         Qt::ShiftModifier, From::Meters},
        {"Shift+Tab out of Feet", "F", "20", From::Feet, Qt::Key_Backtab, Qt::ShiftModifier,
         From::Length},
        {"Shift+Tab out of Meters", "M", "20", From::Meters, Qt::Key_Backtab, Qt::ShiftModifier,
         From::Length},
    };
    Vessel("VS1", nullptr, nullptr);
    OnVessel("VS1", [&](Form& form) {
        test::Click(form.btnEdit);
        for (const UnitKeyCase& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.unit)
                Row("VesselLengthType").SetAsString(QLatin1String(c.unit));
            else
                Row("VesselLengthType").Clear();
            form.edtVesselLength->setFocus();
            form.edtVesselLength->selectAll();
            QTest::keyClick(form.edtVesselLength, Qt::Key_Delete);
            QTest::keyClicks(form.edtVesselLength, QLatin1String(c.length));
            QWidget* from = Control(form, c.from);
            from->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(from->hasFocus());
            QTest::keyClick(from, c.key, c.modifiers);
            EXPECT_EQ(QApplication::focusWidget(), Control(form, c.to))
                << (QApplication::focusWidget()
                        ? QApplication::focusWidget()->objectName().toStdString()
                        : std::string("none"));
        }
        test::Click(form.btnCancel);
    });
}

// A failure at any write of "E&xit" keeps the form with the typed values
// and writes nothing; the next "E&xit" saves.
TEST_F(VesselEditorTest, AFailedSaveKeepsTheFormAndWritesNothing) {
    Vessel("VS1", nullptr, nullptr);
    const auto save = [this](int k) {
        // Each save stamps the report anew.
        Execute("OFFENSE", "UPDATE Offense SET SUP_DATE = NULL, SUP_TIME = NULL");
        int writes = 0;
        OnVessel("VS1", [&](Form& form) {
            test::Click(form.btnEdit);
            form.edtVesselHIN->setFocus();
            QTest::keyClicks(form.edtVesselHIN, QStringLiteral("abc12345d606"));
            if (k) dialogs_.Expect(core::MsgDlgType::Error, QString());
            db::FailSiteWriteForTesting(k ? k : 1000);
            test::Click(form.btnExit);
            writes = db::SiteWritesForTesting();
            db::FailSiteWriteForTesting(0);
            if (!k) return;
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.edtVesselHIN->text(), u"ABC12345D606");
            EXPECT_EQ(Rows("SELECT ISNULL(VesselHIN, 'none') FROM Off_Vessels"),
                      QStringList{QStringLiteral("none")});
            test::Click(form.btnCancel);
        });
        return writes;
    };
    const int audits = AuditRows();
    const int writes = save(0);
    EXPECT_EQ(Rows("SELECT VesselHIN FROM Off_Vessels"),
              QStringList{QStringLiteral("ABC12345D606")});
    ASSERT_GE(writes, 2);
    const int saved = AuditRows();
    EXPECT_GT(saved, audits);
    Execute("OFFENSE", "UPDATE Off_Vessels SET VesselHIN = NULL");
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        save(k);
        EXPECT_EQ(AuditRows(), saved);
    }
}

// A rule on the vessel's registration number marks its edit; while the
// editor shows, the errors-and-warnings window hangs under it and its
// indicator reopens it, and after it closes the window is the report
// editor's again.
TEST_F(VesselEditorTest, TheErrorsAndWarningsWindowFollowsTheEditor) {
    InstallEditRuleValidation();
    // A statement rule: the one kind that names its field for every row.
    site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                  QStringLiteral("INSERT INTO CfgValidationRules (UniqueKey, TableName, RuleType, "
                                 "ActionType, IfFieldName, MessageToUser, SQLStatement) VALUES "
                                 "('R1', 'Off_Vessels', 8, 1, 'VesselRegNo', 'A vessel needs its "
                                 "registration number.', :Sql)"),
                  {{QStringLiteral("Sql"),
                    QStringLiteral("SELECT @Result = CASE WHEN ISNULL(VesselRegNo, '') <> '' THEN "
                                   "1 ELSE 0 END FROM Offense..Off_Vessels WHERE UniqueKey = "
                                   "@UniqueKey")}});
    Vessel("VS1", nullptr, nullptr);
    Execute("OFFENSE", "UPDATE Off_Vessels SET VesselRegNo = NULL");
    const auto window = [] { return dynamic_cast<TfrmValidationRulesMsg*>(frmValidationRulesMsg); };
    test::OnForm<Form>("TfrmOFF_Vessel", [&](Form& form) {
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->parentWidget(), &form);
        EXPECT_FALSE(form.sbErrorsAndWarnings->isHidden());
        EXPECT_FALSE(window()->isVisible());
        test::Click(form.sbErrorsAndWarnings);
        ASSERT_NE(window(), nullptr);
        EXPECT_TRUE(window()->isVisible());
        EXPECT_EQ(window()->WarningCount(), 1);
        EXPECT_EQ(ui::RuleMarkOf(form.edtVesselRegNo), ui::RuleMark::Warning);
        test::Click(form.btnExit);
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.actValidateEditRules->trigger();
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->WarningCount(), 1);
        window()->close();
        ASSERT_TRUE(
            dtmOffense->tblOFF_Vessels.Locate(QStringLiteral("UniqueKey"), QStringLiteral("VS1")));
        SupplementEditors().ViewVessel(false);
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->parentWidget(), &editor);
        EXPECT_TRUE(window()->isVisible());
    });
    ValidateDataSetRules.Reset();
    MarkRuleControls.Reset();
}

// With both switches on, the sections' "&Add" and "Edit/&View" open the
// vessel and the boating charge editors; an "&Add" cancelled leaves the
// lists as they were.
TEST_F(VesselEditorTest, TheSectionsButtonsOpenTheEditors) {
    Vessel("VS1", "P1", nullptr);
    QStringList shown;
    test::OnForm<Form>("TfrmOFF_Vessel", [&](Form& form) {
        shown << form.windowTitle();
        test::Click(form.btnCancel->isEnabled() ? form.btnCancel : form.btnExit);
    });
    test::OnForm<TfrmOFF_VesselCharge>("TfrmOFF_VesselCharge", [&](TfrmOFF_VesselCharge& form) {
        shown << form.windowTitle();
        test::Click(form.btnCancel->isEnabled() ? form.btnCancel : form.btnExit);
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        test::Trigger(editor.EditAction(TReportSection::Vessels));
        test::Click(editor, QStringLiteral("btnAddVessel"));
        EXPECT_EQ(dtmOffense->tblOFF_Vessels.RecordCount(), 1);
        test::Click(editor, QStringLiteral("btnViewVessel"));
        editor.QuitEditing();
        test::Trigger(editor.EditAction(TReportSection::VesselCharges));
        test::Click(editor, QStringLiteral("btnAddVesselCharge"));
        EXPECT_EQ(dtmOffense->tblOFF_BRSS.RecordCount(), 0);
        editor.QuitEditing();
    });
    ui::ClearModalHandler(QStringLiteral("TfrmOFF_VesselCharge"));
    EXPECT_EQ(shown, (QStringList{u"VESSEL RECORD"_qs, u"VESSEL RECORD FOR: [M100] DOE,JANE ANN"_qs,
                                  u"Boating/Resource Charge"_qs}));
    EXPECT_EQ(Vessels().size(), 1);
}
