// The businesses, weapons, domestic-violence and subject-resistance sections
// of the report editor: their deletes with the rows that point at the deleted
// one, a failure at every write, the view events, the link to the master
// business index and the subject-resistance rights and flag.
#include "foundation/TvSectionPanel.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utStartup.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGrid.h"
#include "supplements/dmSRR.h"
#include "supplements/utSupplementEditors.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QTest>

using core::ModalResult;
using core::MsgDlgType;
using S = TReportSection;

namespace {

const QString Number = QStringLiteral("SO26OFF000001");
// The key Report gives to the report with this number: the letter K and the number.
const QString ReportKey = QStringLiteral("KSO26OFF000001");

// The supplement editors as the sections call them: each call recorded, the
// view answering as told after the test's step.
class RecordingSupplementEditors : public ISupplementEditors {
public:
    // Each override passes its name, and where the tests need them its arguments, to Call. A test
    // then compares whole strings to see what was called, with what and in which order.
    bool AddVessel(const QString&) override { return Call(QStringLiteral("AddVessel")); }
    bool ViewVessel(bool) override { return Call(QStringLiteral("ViewVessel")); }
    bool AddVesselCharge(const QString&) override {
        return Call(QStringLiteral("AddVesselCharge"));
    }
    bool ViewVesselCharge(bool) override { return Call(QStringLiteral("ViewVesselCharge")); }
    void AddDVSupplement(const QString& AOffenseNo, QString&) override {
        Call(QStringLiteral("AddDVSupplement ") + AOffenseNo);
    }
    bool ViewDVSupplement(const QString& AKey, bool AIsNew) override {
        return Call(QStringLiteral("ViewDVSupplement %1 %2").arg(AKey).arg(AIsNew));
    }
    void PrintDVSupplement(const QString& AKey, TTvSQLDatabase&, bool) override {
        Call(QStringLiteral("PrintDVSupplement ") + AKey);
    }
    // An empty report key, as Add passes it, leaves two spaces in a row in the recorded text. The
    // expected strings depend on that.
    bool ViewSubjectResistanceReport(QString& AReportKey, const QString& AOffenseNo,
                                     const QString& AOffenseKey) override {
        return Call(QStringLiteral("ViewSubjectResistanceReport %1 %2 %3")
                        .arg(AReportKey, AOffenseNo, AOffenseKey));
    }
    void DeleteSubjectResistanceReport(const QString& AKey) override {
        Call(QStringLiteral("DeleteSubjectResistanceReport ") + AKey);
    }

    QStringList calls;
    // Runs inside the call, standing for what the user does while the editor is open.
    std::function<void()> during;
    // What the methods with a result return, so true plays an editor that reports a change or a
    // new record.
    bool answer = false;

private:
    // The answer is read after the step has run, so a step may still change it.
    bool Call(const QString& ACall) {
        calls << ACall;
        if (during) during();
        return answer;
    }
};

// Stores one report with rows in every section under test and puts a recording editor in place of
// the supplement editors.
class ReportEditorBusinessTest : public test::ReportEditorTest {
protected:
    ReportEditorBusinessTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        // The report comes before Seed because the rows refer to its number and key.
        Report(Number);
        Seed();
        // The hook hands out a reference to a member, so the destructor has to reset it before
        // that member is gone.
        SupplementEditors.Install([this]() -> ISupplementEditors& { return editors_; });
    }
    // The rows of the sections, again from the start when called again.
    void Seed() {
        // Emptied first, so that the fixed keys below cannot collide with rows already there.
        for (const char* table :
             {"Off_Per", "Off_Afss", "Off_Business", "Off_BusChargeXref", "Off_Veh", "Off_Vessels",
              "OFF_WEAPON", "Off_WeaponXref", "Off_DVSupplement", "Off_DVSuppCharge"})
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("DELETE FROM ") + QLatin1String(table));
        site_.Execute(QStringLiteral("RMS"), QStringLiteral("DELETE FROM SRR_SubjectResistance"));
        // Binds both the number and the report key for each statement, whether or not the
        // statement uses both.
        const auto exec = [this](const char* database, const char* sql) {
            site_.Execute(QLatin1String(database), QString::fromLatin1(sql),
                          {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
        };
        // P1 has a middle name and P2 an empty one. The view event of the supplement shows both
        // forms: "DOE, JANE Q" and "ROE, RICHARD".
        exec("OFFENSE",
             "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
             "FNAME, MNAME) VALUES "
             "('P1', :No, :Report, 'V', 'DOE', 'JANE', 'Q'), "
             "('P2', :No, :Report, 'S', 'ROE', 'RICHARD', ''), "
             "('P3', :No, :Report, 'W', 'POE', 'EDGAR', '')");
        exec("OFFENSE",
             "INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, FSN, Priority) "
             "VALUES ('C1', :No, :Report, '812.014', 1), ('C2', :No, :Report, '810.02', 2)");
        // B1's number starting with NOLINK counts as unlinked, while B2 is linked to the master
        // index. The link and colour tests rest on this pair.
        exec("OFFENSE",
             "INSERT INTO Off_Business (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, BUSINESS, "
             "BUSINESSTYPE, MBINO) VALUES "
             "('B1', :No, :Report, 'ACME', '12001', 'NOLINK26000001'), "
             "('B2', :No, :Report, 'BOLT', '12002', 'MBI000007')");
        // B1 has two of the three charge links. BX3 belongs to B2 and has to survive when B1 is
        // deleted.
        exec("OFFENSE",
             "INSERT INTO Off_BusChargeXref (UNIQUEKEY, BUSINESSID, CHARGEID, OffenseNo) VALUES "
             "('BX1', 'B1', 'C1', :No), ('BX2', 'B1', 'C2', :No), ('BX3', 'B2', 'C1', :No)");
        // One vehicle for each business, so a delete that cleared the link of every vehicle would
        // be noticed on V2.
        exec("OFFENSE",
             "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
             "BusinessUniqueFKey) VALUES ('V1', :No, :Report, 'B1'), ('V2', :No, :Report, 'B2')");
        exec("OFFENSE",
             "INSERT INTO Off_Vessels (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
             "BusinessUniqueFKey) VALUES ('S1', :No, :Report, 'B1')");
        // The weapon W1 of the Part's case: three persons and two charges.
        exec("OFFENSE",
             "INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, PRIORITY, WEAPON, WEAPONFEATURE1, "
             "WEAPONDESCR) VALUES ('W1', :No, 1, '44001', '45002', 'PISTOL'), "
             "('W2', :No, 2, '44002', '', 'KNIFE'), ('W3', :No, 3, '44003', '', 'BAT')");
        // WX6 ties P2 to the second weapon while WX2 ties the same person to the first. Deleting
        // W1 has to go by the weapon and not by the person, or WX6 would be lost.
        exec("OFFENSE",
             "INSERT INTO Off_WeaponXref (UNIQUEKEY, OFFENSENO, WEAPONID, LINK, LINKTYPE) VALUES "
             "('WX1', :No, 'W1', 'P1', 'P'), ('WX2', :No, 'W1', 'P2', 'P'), "
             "('WX3', :No, 'W1', 'P3', 'P'), ('WX4', :No, 'W1', 'C1', 'C'), "
             "('WX5', :No, 'W1', 'C2', 'C'), ('WX6', :No, 'W2', 'P2', 'P')");
        // Both supplements name the same offender, so they can be told apart only by victim or
        // key. D2 and its charge have to outlast the delete of D1.
        exec("OFFENSE",
             "INSERT INTO Off_DVSupplement (UniqueKey, OffenseNo, VictimFKey, OffenderFKey) "
             "VALUES ('D1', :No, 'P1', 'P2'), ('D2', :No, 'P3', 'P2')");
        exec("OFFENSE",
             "INSERT INTO Off_DVSuppCharge (UniqueKey, DVSupplementFKey, ChargeFKey, OffenseNo) "
             "VALUES ('DC1', 'D1', 'C1', :No), ('DC2', 'D1', 'C2', :No), ('DC3', 'D2', 'C1', :No)");
        exec("RMS",
             "INSERT INTO SRR_SubjectResistance (UniqueKey, OffenseNo, OffenseReportUniqueFKey, "
             "OffenseReportPersonUniqueFKey, ReportDateTime) VALUES "
             "('R1', :No, :Report, 'P2', '2026-01-02 10:00')");
    }
    // Clears the failing write and every hook the tests may have installed. Their lambdas capture
    // locals of a finished test, so a hook left in place would reach into dead variables.
    ~ReportEditorBusinessTest() override {
        db::FailSiteWriteForTesting(0);
        SupplementEditors.Reset();
        AddOffenseBusiness.Reset();
        ViewOffenseBusiness.Reset();
        ViewOffenseWeapon.Reset();
        LinkOffenseBusinessToMBI.Reset();
        ReopenMBI.Reset();
    }

    QStringList Rows(const char* sql) {
        return site_.Rows(QStringLiteral("OFFENSE"), QString::fromLatin1(sql));
    }
    // Every row the deletes touch.
    QStringList Dump() {
        // Each row becomes a text with a tag in front, such as "VEH|V1|B1", and each table is
        // sorted by key. Two dumps can therefore be compared directly, and the texts in
        // DeleteCases have to keep this form.
        QStringList rows;
        for (const char* sql :
             {"SELECT 'BUS', UNIQUEKEY, MBINO FROM Off_Business ORDER BY UNIQUEKEY",
              "SELECT 'BX', UNIQUEKEY, BUSINESSID FROM Off_BusChargeXref ORDER BY UNIQUEKEY",
              "SELECT 'VEH', UNIQUEKEY, BusinessUniqueFKey FROM Off_Veh ORDER BY UNIQUEKEY",
              "SELECT 'VSL', UNIQUEKEY, BusinessUniqueFKey FROM Off_Vessels ORDER BY UNIQUEKEY",
              "SELECT 'WPN', UNIQUEKEY, PRIORITY FROM OFF_WEAPON ORDER BY UNIQUEKEY",
              "SELECT 'WX', UNIQUEKEY, WEAPONID FROM Off_WeaponXref ORDER BY UNIQUEKEY",
              "SELECT 'DV', UniqueKey FROM Off_DVSupplement ORDER BY UniqueKey",
              "SELECT 'DVC', UniqueKey, DVSupplementFKey FROM Off_DVSuppCharge ORDER BY UniqueKey"})
            rows << Rows(sql);
        return rows;
    }
    // A click on a disabled Qt button does nothing. Without the check a test that expects no
    // change could pass without having tried anything.
    static void Click(TfrmOffenseReport& editor, const char* button) {
        QAbstractButton* b = editor.SectionButton(button);
        ASSERT_TRUE(b->isEnabled()) << button;
        b->click();
    }

    RecordingSupplementEditors editors_;
};

// One delete of a section: how it is opened and confirmed, the row it
// starts on, and what it changes.
struct DeleteCase {
    const char* name;
    S section;
    const char* button;
    const char* locateKey;  // the row of the section's list to delete
    // In the order asked, and each is answered Yes.
    std::vector<const char*> questions;
    std::vector<const char*> gone;                             // rows no longer there
    std::vector<std::pair<const char*, const char*>> changed;  // row -> row afterwards
    // Counts one write more than failingWrites where the delete also stamps the report's header: 6
    // against 5 for the business and 9 against 8 for the weapon. The supplement has 2 in both.
    int writes;                                                // the site writes of the delete
    int failingWrites;  // the same without the header's stamp
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows named in neither list must come through unchanged. For the weapon, W2 moves from priority 2
// to 1 and W3 from 3 to 2, while the link WX6 stays as it was.
const DeleteCase DeleteCases[] = {
    {"Business",
     S::Businesses,
     "btnDeleteBusiness",
     "B1",
     {"DELETE BUSINESS: [ACME]  FROM OFFENSE#: [SO26OFF000001] ?",
      "DELETE BUSINESS... ARE YOU REALLY SURE???"},
     {"BUS|B1|NOLINK26000001", "BX|BX1|B1", "BX|BX2|B1"},
     {{"VEH|V1|B1", "VEH|V1|"}, {"VSL|S1|B1", "VSL|S1|"}},
     6,
     5},
    {"Weapon",
     S::Weapons,
     "btnDeleteWeapon",
     "W1",
     {"Deleting the weapon will remove it from all persons on this Offense report!\r\n"
      "Are you sure you want to delete this weapon?"},
     {"WPN|W1|1", "WX|WX1|W1", "WX|WX2|W1", "WX|WX3|W1", "WX|WX4|W1", "WX|WX5|W1"},
     {{"WPN|W2|2", "WPN|W2|1"}, {"WPN|W3|3", "WPN|W3|2"}},
     9,
     8},
    {"DVSupplement",
     S::DVSupplements,
     "btnDeleteDV",
     "D1",
     {"Delete domestic violence supplement from offense #: [SO26OFF000001] ?",
      "Delete domestic violence supplement... Are you really sure???"},
     {"DV|D1", "DVC|DC1|D1", "DVC|DC2|D1"},
     {},
     2,
     2},
};

// Serves the three sections of these tests. Any section other than businesses and weapons gets the
// supplements' query, so a new case needs its own branch.
db::Query& ListOf(S ASection) {
    TdtmOffense& m = *dtmOffense;
    switch (ASection) {
        case S::Businesses:
            return m.tblOff_Business;
        case S::Weapons:
            return m.tblOff_Weapon;
        default:
            return m.qryDVSupplements;
    }
}

// Derives the dump after the delete from the one before. "VEH|V1|B1" comes out as "VEH|V1|",
// "BX|BX1|B1" is dropped and "VEH|V2|B2" passes through. The order holds because the keys do not
// change.
QStringList Expected(const QStringList& ABefore, const DeleteCase& c) {
    QStringList rows;
    for (const QString& row : ABefore) {
        if (std::any_of(c.gone.begin(), c.gone.end(),
                        [&](const char* gone) { return row == QLatin1String(gone); }))
            continue;
        QString after = row;
        // Compared with the row as it was and not with the text already replaced, so one change
        // cannot trigger the next.
        for (const auto& [from, to] : c.changed)
            if (row == QLatin1String(from)) after = QString::fromLatin1(to);
        rows << after;
    }
    return rows;
}

class SectionDeleteTest : public ReportEditorBusinessTest,
                          public ::testing::WithParamInterface<DeleteCase> {
protected:
    // Opens the section for editing and moves its list to the case's row. The failure test calls
    // it before each attempt, so that every attempt starts from the same place.
    void OpenOnRow(TfrmOffenseReport& editor) {
        // Without NIBRS the weapon question speaks of persons alone, which is the wording in
        // DeleteCases.
        dtmOffense->bUseNIBRS = false;
        editor.EditAction(GetParam().section)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        ASSERT_TRUE(
            ListOf(GetParam().section)
                .Locate(GetParam().section == S::Weapons || GetParam().section == S::Businesses
                            ? QStringLiteral("UNIQUEKEY")
                            : QStringLiteral("UniqueKey"),
                        QString::fromLatin1(GetParam().locateKey)));
    }
    // Has to run before the click, because the questions are asked and answered while the click is
    // being handled.
    void Confirm() {
        for (const char* question : GetParam().questions)
            dialogs_.Expect(MsgDlgType::Warning, QString::fromLatin1(question), ModalResult::Yes);
    }
};

// The row goes with the rows that name it; rows that only point at it keep
// their place, unlinked; the other weapons close up.
TEST_P(SectionDeleteTest, TheRowGoesWithItsLinks) {
    const QStringList before = Dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        OpenOnRow(editor);
        Confirm();
        // Zero makes no write fail, and it starts the count again, so writes made by opening the
        // section are left out.
        db::FailSiteWriteForTesting(0);
        Click(editor, GetParam().button);
        EXPECT_EQ(db::SiteWritesForTesting(), GetParam().writes);
        // Deleting a weapon narrows this query for a while. Left narrowed, it would hide links of
        // the other weapons, so the full condition has to be back.
        EXPECT_EQ(GetQueryWhereLine(dtmOffense->tblOff_WeaponXref), QStringLiteral("(1=1)"));
    });
    // Read after the editor has closed, so this is what was stored and not what its lists still
    // held.
    EXPECT_EQ(Dump(), Expected(before, GetParam()));
}

// A failure at any write rolls the whole delete back and is shown; the
// weapon links' list gets its statement back.
TEST_P(SectionDeleteTest, AFailureAtAnyWriteLeavesEverything) {
    const QStringList before = Dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        OpenOnRow(editor);
        // The header's stamp never fails a change, so it is left out here.
        dtmOffense->SetUcrOverride(true);
        const int writes = GetParam().failingWrites;
        // Each pass fails one write further on. For the business k runs from 1 to 5, so every
        // point at which the delete could break off is tried.
        for (int k = 1; k <= writes; ++k) {
            OpenOnRow(editor);
            // Armed after the section is open, so that k counts from the delete's own first write.
            db::FailSiteWriteForTesting(k);
            Confirm();
            // An empty text accepts any error. The exact wording, with the number of the write, is
            // checked after the click.
            dialogs_.Expect(MsgDlgType::Error, QString());
            Click(editor, GetParam().button);
            EXPECT_EQ(dialogs_.Shown().back().text,
                      QStringLiteral("Site write %1 failed as the test asked.").arg(k));
            db::FailSiteWriteForTesting(0);
            // Compared in each pass while the editor is still open, so a half-done delete is found
            // at the write that caused it.
            EXPECT_EQ(Dump(), before) << k;
            EXPECT_EQ(GetQueryWhereLine(dtmOffense->tblOff_WeaponXref), QStringLiteral("(1=1)"))
                << k;
        }
        OpenOnRow(editor);
        Confirm();
        db::FailSiteWriteForTesting(0);
        Click(editor, GetParam().button);
        // Shows that the delete still works after all the failures, and that the loop missed no
        // write: a higher count here would mean that some write was never made to fail.
        EXPECT_EQ(db::SiteWritesForTesting(), writes);
    });
    EXPECT_EQ(Dump(), Expected(before, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionDeleteTest, ::testing::ValuesIn(DeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The weapon question names charges only where the agency reports NIBRS.
TEST_F(ReportEditorBusinessTest, TheWeaponQuestionNamesItsScope) {
    // The fragment runs on to " on this". "persons on this" does not occur in "persons and charges
    // on this", so each pass accepts its own wording alone.
    for (const auto& [nibrs, scope] : {std::pair{false, "persons"}, {true, "persons and charges"}})
        Open(Number, [&](TfrmOffenseReport& editor) {
            dtmOffense->bUseNIBRS = nibrs;
            editor.EditAction(S::Weapons)->trigger();
            dialogs_.Expect(MsgDlgType::Warning,
                            QStringLiteral("remove it from all ") + QLatin1String(scope) +
                                QStringLiteral(" on this"),
                            ModalResult::No);
            Click(editor, "btnDeleteWeapon");
        });
    // Both questions were answered No, so the three seeded weapons are still there.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM OFF_WEAPON"), QStringList(QStringLiteral("3")));
}

// Refusals and empty lists change nothing.
TEST_F(ReportEditorBusinessTest, ADeleteWithoutARowOrAYesChangesNothing) {
    const QStringList before = Dump();
    Open(Number, [&](TfrmOffenseReport& editor) {
        // No row is looked up. The list starts on B1, which is why the question names ACME.
        editor.EditAction(S::Businesses)->trigger();
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("DELETE BUSINESS: [ACME]"),
                        ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("ARE YOU REALLY SURE"),
                        ModalResult::No);
        Click(editor, "btnDeleteBusiness");
        dtmOffense->tblOff_Weapon.Close();
        editor.EditAction(S::Weapons)->trigger();
        // Closed again because opening the section may fill the list. The button is then judged in
        // edit mode with no current row.
        dtmOffense->tblOff_Weapon.Close();
        // Without a row there is nothing to delete: the button is off.
        EXPECT_FALSE(editor.findChild<QAbstractButton*>(u"btnDeleteWeapon"_qs)->isEnabled());
    });
    EXPECT_EQ(Dump(), before);
}

struct ViewEventCase {
    const char* name;
    S section;
    const char* button;
    const char* row;
    // NOTE1 holds the field names and, after a carriage return, their captions. NOTE2 holds the
    // values in quotes.
    const char* expected;  // KEY1|KEY2|KEY3|EVENT_TABLE|NOTE1|NOTE2
};

void PrintTo(const ViewEventCase& c, std::ostream* os) {
    *os << c.name;
}

// KEY3 of the business joins its MBI number and its type with a comma, from B1's values
// NOLINK26000001 and 12001. The supplement has its own key in KEY2 and the names of P1 and P2 as
// values.
const ViewEventCase ViewEventCases[] = {
    {"Business", S::Businesses, "btnViewBusiness", "B1",
     "SO26OFF000001||NOLINK26000001,12001|Off_Business|Business\r\"Business\"|\"ACME\""},
    {"Weapon", S::Weapons, "btnViewWeapon", "W1",
     "SO26OFF000001|||Off_Weapon|WEAPON,WEAPONFEATURE1\rWeapon,Feature|\"44001\",\"45002\""},
    {"DVSupplement", S::DVSupplements, "btnViewDV", "D1",
     "SO26OFF000001|D1||Off_DVSupplement|Victim,Offender|\"DOE, JANE Q\",\"ROE, RICHARD\""},
};

class ViewEventTest : public ReportEditorBusinessTest,
                      public ::testing::WithParamInterface<ViewEventCase> {};

// A view in view mode writes one view event of the user, with its keys and
// notes, and the editor is opened.
TEST_P(ViewEventTest, AViewWritesItsEvent) {
    int views = 0;
    ViewOffenseBusiness.Install([&] { ++views; });
    ViewOffenseWeapon.Install([&] { ++views; });
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The name is spelled as the section's table spells it.
        const QString key = GetParam().section == S::DVSupplements ? QStringLiteral("UniqueKey")
                                                                   : QStringLiteral("UNIQUEKEY");
        ASSERT_TRUE(ListOf(GetParam().section).Locate(key, QLatin1String(GetParam().row)));
        Click(editor, GetParam().button);
    });
    // Businesses and weapons open through the hooks and the supplement through editors_. The sum
    // of one means that exactly one editor opened, whichever kind it was.
    EXPECT_EQ(views + editors_.calls.size(), 1);
    // The filter on event and user leaves other audit rows out. Exactly one row may remain, so a
    // view written twice would fail too.
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT KEY1, KEY2, KEY3, EVENT_TABLE, NOTE1, NOTE2 FROM "
                                        "Off_Log WHERE EVENT = :View AND USER_ID = :User"),
                         {{QStringLiteral("View"), static_cast<int>(etView)},
                          {QStringLiteral("User"), test::TestSite::UserName}}),
              QStringList(QString::fromLatin1(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(Sections, ViewEventTest, ::testing::ValuesIn(ViewEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The report number is a fixed-width column: every audit row the sections
// write names the report, and each row of them, without its padding, so that
// a search of the log by number finds them all.
TEST_F(ReportEditorBusinessTest, EveryAuditRowTheSectionsWriteHasTrimmedKeys) {
    // Seed stores no property row, and without one the property section would have nothing to
    // view.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, SERNO, DESCRIPT) VALUES "
                                 "('PR1', :No, :Report, 'SN1', 'TV')"),
                  {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
    // The hooks do nothing, since this test looks at the audit rows and not at the editors.
    ViewOffensePerson.Install([] {});
    ViewOffenseBusiness.Install([] {});
    ViewOffenseWeapon.Install([] {});
    ShowChargeDetail.Install([](const QString&, const QString&, bool) {});
    ShowOffenseVehicle.Install([](bool, const QString&) {});
    EditProperty.Install([](TTvPropertyAction, const QString&) {});
    // Runs on every way out, an early return from a failed assertion included. The business and
    // weapon hooks are reset by the fixture's destructor.
    const auto reset = qScopeGuard([] {
        ViewOffensePerson.Reset();
        ShowChargeDetail.Reset();
        ShowOffenseVehicle.Reset();
        EditProperty.Reset();
    });
    const std::pair<S, const char*> views[] = {
        {S::Persons, "btnViewPer"},         {S::Charges, "btnViewCharge"},
        {S::Vehicles, "btnViewVeh"},        {S::Property, "btnViewProp"},
        {S::Businesses, "btnViewBusiness"}, {S::Weapons, "btnViewWeapon"},
        {S::DVSupplements, "btnViewDV"}};
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (const auto& [section, button] : views) {
            editor.EditAction(section)->trigger();
            Click(editor, button);
            // Each section is closed before the next one opens, so every view is made from its own
            // section's edit mode.
            editor.QuitEditing();
        }
        // A delete's row too.
        editor.EditAction(S::Businesses)->trigger();
        // The wording is tested elsewhere, so an empty text accepts whatever is asked.
        dialogs_.Expect(MsgDlgType::Warning, QString(), ModalResult::Yes);
        dialogs_.Expect(MsgDlgType::Warning, QString(), ModalResult::Yes);
        ASSERT_TRUE(
            ListOf(S::Businesses).Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("B2")));
        Click(editor, "btnDeleteBusiness");
        editor.QuitEditing();
    });
    const auto rows =
        site_.Query(QStringLiteral("OFFENSE"),
                    QStringLiteral("SELECT EVENT_TABLE, EVENT, KEY1, KEY2, KEY3 FROM Off_Log"));
    QStringList padded;
    int views_written = 0;
    for (qsizetype r = 0; r < rows->RowCount(); ++r) {
        const QString table = rows->Value(r, 0).toString();
        if (rows->Value(r, 1).toInt() == static_cast<int>(etView)) ++views_written;
        // Columns 2 to 4 are KEY1 to KEY3. A key with trailing blanks differs from its trimmed
        // form and is collected with its table's name, so one run reports all offenders.
        for (int c = 2; c <= 4; ++c) {
            const QString key = rows->Value(r, c).toString();
            if (key != key.trimmed()) padded << table + QStringLiteral(": \"") + key + u'"';
        }
    }
    EXPECT_EQ(views_written, static_cast<int>(std::size(views)));
    // Having more rows than the seven views proves that the delete wrote to the log as well, so
    // its keys were among those checked.
    EXPECT_GT(rows->RowCount(), views_written) << "the delete's row";
    EXPECT_TRUE(padded.isEmpty()) << padded.join(u'\n').toStdString();
}

TEST_F(ReportEditorBusinessTest, WithoutARowViewIsOffAndPrintSaysSo) {
    // Deleted before the report is opened, so the sections load empty lists.
    site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_DVSupplement"));
    site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM OFF_WEAPON"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Edit/View needs a row; Print says why it prints nothing.
        for (const char* button : {"btnViewWeapon", "btnViewDV"})
            EXPECT_FALSE(editor.findChild<QAbstractButton*>(QLatin1String(button))->isEnabled())
                << button;
        dialogs_.Expect(MsgDlgType::Error,
                        u"There are no domestic violence supplements to print."_qs);
        // Click insists on an enabled button: unlike Edit/View, Print stays on without a row in
        // order to give its message.
        Click(editor, "btnPrintDV");
    });
    EXPECT_TRUE(editors_.calls.isEmpty());
}

// Link to MBI: an unlinked business takes the library's number; a linked one
// is refused; an answer of "ERROR" leaves the row.
TEST_F(ReportEditorBusinessTest, LinkToMBITakesOnlyAnUnlinkedBusiness) {
    // The hook captures this by reference, so the test can change the answer between two clicks.
    QString answer = QStringLiteral("MBI000011");
    QStringList linked, reopened;
    LinkOffenseBusinessToMBI.Install([&](const QString& AUser, const QString& ASource,
                                         const QString& AInfo, const db::DataSet& ABusiness) {
        linked << AUser + u'|' + ASource + u'|' + AInfo + u'|' +
                      ABusiness.FieldByName(QStringLiteral("BUSINESS")).AsString();
        return answer;
    });
    ReopenMBI.Install([&](const QString& AMbiNo) { reopened << AMbiNo; });
    Open(Number, [&](TfrmOffenseReport& editor) {
        db::Query& business = dtmOffense->tblOff_Business;
        QAbstractButton* link = editor.SectionButton("btnLinkToMBI");
        ASSERT_TRUE(business.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("B1")));
        EXPECT_FALSE(link->isEnabled());  // view mode
        editor.EditAction(S::Businesses)->trigger();
        // Moving to a linked row is enough to turn the button off, without any further action by
        // the test.
        ASSERT_TRUE(business.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("B2")));
        EXPECT_FALSE(link->isEnabled());
        ASSERT_TRUE(business.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("B1")));
        ASSERT_TRUE(link->isEnabled());
        // The failed attempt comes first, because it has to leave the business unlinked for the
        // second one to be possible.
        answer = QStringLiteral("ERROR");
        link->click();
        EXPECT_TRUE(link->isEnabled());
        answer = QStringLiteral("MBI000011");
        link->click();
        EXPECT_FALSE(link->isEnabled());
        // A linked business reached another way gets the message.
        dialogs_.Expect(MsgDlgType::Information,
                        QStringLiteral("Business is already linked to a MBI record."));
        // The handler is called directly, since a disabled button cannot be clicked. It has to
        // check the link itself and not rely on the button.
        editor.btnLinkToMBIClick();
    });
    // Two entries, because the failed attempt also reached the library.
    EXPECT_EQ(linked, QStringList({u"TESTUSER|Offense Report|Information provided from Mobile "
                                   "Offense Report|ACME"_qs,
                                   u"TESTUSER|Offense Report|Information provided from Mobile "
                                   "Offense Report|ACME"_qs}));
    // One entry, because the index is read again only after a link was really made.
    EXPECT_EQ(reopened, QStringList(QStringLiteral("MBI000011")));
    EXPECT_EQ(Rows("SELECT UNIQUEKEY, MBINO FROM Off_Business ORDER BY UNIQUEKEY"),
              QStringList({u"B1|MBI000011"_qs, u"B2|MBI000007"_qs}));
}

// Subject resistance: "LA" may view but is refused Add and Delete; without
// a level nothing opens.
TEST_F(ReportEditorBusinessTest, SubjectResistanceRights) {
    const QString viewRefused =
        u"USER: [TESTUSER] Has No Access Rights to SUBJECT RESISTANCE REPORTS..."_qs;
    const QString changeRefused =
        u"USER: [TESTUSER] Has No Access Rights to Add/Delete SUBJECT RESISTANCE REPORTS..."_qs;
    Grant(QStringLiteral("RUN"), QStringLiteral("LA"), QStringLiteral("SRR"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        ASSERT_TRUE(editor.Panel(S::SRR)->isVisibleTo(editor.sbMainContents));
        // Outside edit mode the two buttons are off. Once the section is open they are on even for
        // "LA", and the refusal comes from the click.
        EXPECT_FALSE(editor.SectionButton("btnAddSRR")->isEnabled());
        EXPECT_FALSE(editor.SectionButton("btnDeleteSRR")->isEnabled());
        Click(editor, "btnViewSRR");
        EXPECT_EQ(editor.SectionButton("btnViewSRR")->text(), u"Edit/View");
        editor.EditAction(S::SRR)->trigger();
        EXPECT_TRUE(editor.FEditSRR);
        // The caption carries its shortcut letter only while the section is open.
        EXPECT_EQ(editor.SectionButton("btnViewSRR")->text(), u"Edit/&View");
        for (const char* button : {"btnAddSRR", "btnDeleteSRR"}) {
            dialogs_.Expect(MsgDlgType::Information, changeRefused);
            Click(editor, button);
        }
    });
    // The one call is the view made before the section was opened. The refused Add and Delete
    // never reached the editors.
    EXPECT_EQ(editors_.calls,
              QStringList(u"ViewSubjectResistanceReport R1 SO26OFF000001 KSO26OFF000001"_qs));
    EXPECT_EQ(site_.Rows(QStringLiteral("RMS"),
                         QStringLiteral("SELECT COUNT(*) FROM SRR_SubjectResistance")),
              QStringList(QStringLiteral("1")));
    (void)viewRefused;
}

TEST_F(ReportEditorBusinessTest, SubjectResistanceFullAccessAddsAndDeletes) {
    Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("SRR"));
    // The editors report success, so the section treats the added and viewed reports as changed.
    editors_.answer = true;
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::SRR)->trigger();
        Click(editor, "btnAddSRR");
        dialogs_.Expect(
            MsgDlgType::Warning,
            QStringLiteral("Delete this SUBJECT RESISTANCE REPORT. Are you really sure?"),
            ModalResult::Yes);
        Click(editor, "btnDeleteSRR");
        // A double-click opens the current report too.
        Q_EMIT editor.Grid(S::SRR)->doubleClicked(editor.Grid(S::SRR)->model()->index(0, 0));
    });
    // Add passes an empty key, hence the two spaces in the first call. The recording Delete
    // removes nothing, so R1 is still the current report when the double-click opens it.
    EXPECT_EQ(editors_.calls,
              QStringList({u"ViewSubjectResistanceReport  SO26OFF000001 KSO26OFF000001"_qs,
                           u"DeleteSubjectResistanceReport R1"_qs,
                           u"ViewSubjectResistanceReport R1 SO26OFF000001 KSO26OFF000001"_qs}));
}

// A subject-resistance view outside the list's edit mode releases the flag
// its editor took, and no flag an open section held.
TEST_F(ReportEditorBusinessTest, ASubjectResistanceViewReleasesOnlyTheFlagItTook) {
    Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("SRR"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Takes the report's flag while the view is open, as a real editor would when the user
        // changes something.
        editors_.during = [&] { EXPECT_TRUE(editor.SetEditFlagActive(true, false)); };
        Click(editor, "btnViewSRR");
        EXPECT_FALSE(editor.EditFlag().Active());
        // Cleared so that the second view takes no flag of its own. The lambda also refers to this
        // editor, which is not there after Open.
        editors_.during = nullptr;
        // Reads the flag from the shared store. The editor's own state alone would not show
        // whether other workstations can see it.
        const auto stored = [this] {
            return site_
                .Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) FROM RMSEditFlags"))
                .toInt();
        };
        EXPECT_EQ(stored(), 0);
        // The open section takes the flag itself, and the view that follows must not give it up.
        editor.EditAction(S::Persons)->trigger();
        ASSERT_TRUE(editor.EditFlag().Active());
        Click(editor, "btnViewSRR");
        EXPECT_TRUE(editor.EditFlag().Active());
        // Another workstation still finds it in the store.
        EXPECT_EQ(stored(), 1);
    });
}

// A laptop writes no view event; the editors open all the same.
TEST_F(ReportEditorBusinessTest, ALaptopWritesNoViewEvent) {
    int views = 0;
    ViewOffenseBusiness.Install([&] { ++views; });
    ViewOffenseWeapon.Install([&] { ++views; });
    Open(Number, [&](TfrmOffenseReport& editor) {
        TTvConfigInfo& config = dtmOffense->TvConfigInfo;
        // The override comes before the mobile setting so that the value set here is the one in
        // force, whatever the machine's own configuration says.
        config.SetOverrideSettings(true);
        config.SetIsMobile(true);
        for (const ViewEventCase& c : ViewEventCases)
            Click(editor, c.button);
        // Set back before the editor closes, so that closing runs as on an ordinary workstation.
        config.SetIsMobile(false);
    });
    // Two views through the hooks and one through editors_: all three opened although no event was
    // written.
    EXPECT_EQ(views + editors_.calls.size(), 3);
    EXPECT_EQ(site_.Rows(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Off_Log WHERE EVENT = :View"),
                         {{QStringLiteral("View"), static_cast<int>(etView)}}),
              QStringList(QStringLiteral("0")));
}

// A laptop has no master business index to read again: the link is made
// and stored without it.
TEST_F(ReportEditorBusinessTest, ALaptopLinksToMBIWithoutReadingTheIndex) {
    int reopened = 0;
    LinkOffenseBusinessToMBI.Install(
        [](const QString&, const QString&, const QString&, const db::DataSet&) {
            return QStringLiteral("MBI000011");
        });
    ReopenMBI.Install([&](const QString&) { ++reopened; });
    Open(Number, [&](TfrmOffenseReport& editor) {
        TTvConfigInfo& config = dtmOffense->TvConfigInfo;
        config.SetOverrideSettings(true);
        config.SetIsMobile(true);
        editor.EditAction(S::Businesses)->trigger();
        ASSERT_TRUE(
            dtmOffense->tblOff_Business.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("B1")));
        Click(editor, "btnLinkToMBI");
        config.SetIsMobile(false);
    });
    // Both halves matter: the index was not read again, and the number was stored all the same.
    EXPECT_EQ(reopened, 0);
    EXPECT_EQ(Rows("SELECT MBINO FROM Off_Business WHERE UNIQUEKEY = 'B1'"),
              QStringList(QStringLiteral("MBI000011")));
}

// The link button goes off while it works: the focus stays with the
// section's grid rather than passing to the next section down the page, also
// while another window (the index's, a question) is the active one.
TEST_F(ReportEditorBusinessTest, LinkingToMBIKeepsTheFocusInTheSection) {
    // Lives outside the loop because the hook shows it in both passes and captures it by
    // reference.
    QDialog other;
    LinkOffenseBusinessToMBI.Install(
        [&](const QString&, const QString&, const QString&, const db::DataSet&) {
            // Makes another window active in the middle of the link, as the index's own window
            // would be. The editor then has to move its focus while it is not the active window.
            other.show();
            QApplication::setActiveWindow(&other);
            return QStringLiteral("MBI000011");
        });
    ReopenMBI.Install([](const QString&) {});
    for (const bool otherActive : {false, true}) {
        SCOPED_TRACE(otherActive ? "another window active" : "the editor active");
        // The first pass links B1, so the number is cleared before each pass. An empty number
        // counts as unlinked, just as one starting with NOLINK does.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Off_Business SET MBINO = NULL WHERE UNIQUEKEY = 'B1'"));
        Open(Number, [&](TfrmOffenseReport& editor) {
            editor.EditAction(S::Businesses)->trigger();
            ASSERT_TRUE(dtmOffense->tblOff_Business.Locate(QStringLiteral("UNIQUEKEY"),
                                                           QStringLiteral("B1")));
            QAbstractButton* link = editor.SectionButton("btnLinkToMBI");
            ASSERT_TRUE(link->isEnabled());
            link->setFocus();
            ASSERT_TRUE(link->hasFocus());
            if (otherActive) {
                other.show();
                QApplication::setActiveWindow(&other);
                // Asks for the window's own focus widget, because hasFocus is false for anything
                // in a window that is not active.
                ASSERT_EQ(editor.focusWidget(), link);
            }
            link->click();
            EXPECT_FALSE(link->isEnabled());
            // The button has gone off with the focus on it. Left to itself, Qt would pass the
            // focus to the next widget in the tab order, which may belong to another section.
            EXPECT_EQ(editor.focusWidget(), editor.Grid(S::Businesses));
            // Hidden and the editor made active again, so that the next pass starts from the same
            // state.
            other.hide();
            QApplication::setActiveWindow(&editor);
        });
        EXPECT_EQ(Rows("SELECT MBINO FROM Off_Business WHERE UNIQUEKEY = 'B1'"),
                  QStringList(QStringLiteral("MBI000011")));
    }
}

// The editor is a dialog, yet Enter in an open section's grid is no click on
// the section's Add.
TEST_F(ReportEditorBusinessTest, EnterInTheGridClicksNoButton) {
    int added = 0;
    AddOffenseBusiness.Install([&](const QString&) { ++added; });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Businesses)->trigger();
        // If Add were off, a count of zero would prove nothing.
        ASSERT_TRUE(editor.SectionButton("btnAddBusiness")->isEnabled());
        ui::DBGrid* grid = editor.Grid(S::Businesses);
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        // Qt has separate codes for the main key and the one on the keypad, and either could
        // trigger a dialog's default button.
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Enter);
    });
    EXPECT_EQ(added, 0);
}

// An unlinked business is written in the legend's fuchsia, a linked one in
// the grid's own colour.
TEST_F(ReportEditorBusinessTest, AnUnlinkedBusinessIsFuchsia) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        QAbstractItemModel* model = editor.Grid(S::Businesses)->model();
        // Checked first, since the colours are read from rows 0 and 1: B1, which is unlinked, and
        // B2, which is linked.
        ASSERT_EQ(model->rowCount(), 2);
        const auto colour = [&](int row) {
            return model->index(row, 1).data(Qt::ForegroundRole).value<QColor>();
        };
        // Confirms that row 0, column 1 is the name of the unlinked business before its colour is
        // judged.
        EXPECT_EQ(model->index(0, 1).data().toString(), u"ACME");
        EXPECT_EQ(colour(0), QColor(Qt::magenta));
        EXPECT_NE(colour(1), QColor(Qt::magenta));
    });
}

// Until their editors exist the supplements' switches decide what shows;
// switched on, the program's stand-in answers Add, Edit/View and Print with
// its message while Delete deletes.
struct SwitchCase {
    const char* name;
    S section;
    const char* setting;   // RMS_SectionCfg identifier
    const char* value;     // its value
    const char* srrLevel;  // RMS/SRR/RUN
    // Whether the panel, the menu action, the tab and the shortcut are all expected to be there.
    bool shown;
    std::vector<std::pair<const char*, const char*>> standIn;  // button, editor's name
    // Null in the cases where the section is hidden. The test returns before it would be used.
    const char* deleteButton;
    std::vector<const char*> questions;
    const char* database;
    const char* left;  // the rows left after the delete
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

// Both counts come back in one row. The seeded data give "2|3".
const char* const DVRows =
    "SELECT (SELECT COUNT(*) FROM Off_DVSupplement), (SELECT COUNT(*) FROM Off_DVSuppCharge)";
const char* const SRRRows = "SELECT COUNT(*) FROM SRR_SubjectResistance";

// DVOn deletes D1 with its charges DC1 and DC2, which leaves D2 and DC3, hence "1|1". SRRNoRights
// has the switch on but no usable level, which shows that the section needs both.
const SwitchCase SwitchCases[] = {
    {"DVOff",
     S::DVSupplements,
     "Domestic Violence",
     "FALSE",
     "FA",
     false,
     {},
     nullptr,
     {},
     "OFFENSE",
     "2|3"},
    {"DVOn",
     S::DVSupplements,
     "Domestic Violence",
     "TRUE",
     "FA",
     true,
     {{"btnAddDV", "domestic violence supplement"},
      {"btnViewDV", "domestic violence supplement"},
      {"btnPrintDV", "domestic violence supplement print"}},
     "btnDeleteDV",
     {"Delete domestic violence supplement from offense #: [SO26OFF000001] ?",
      "Delete domestic violence supplement... Are you really sure???"},
     "OFFENSE",
     "1|1"},
    {"SRROff", S::SRR, "SRR", "FALSE", "FA", false, {}, nullptr, {}, "RMS", "1"},
    {"SRRNoRights", S::SRR, "SRR", "TRUE", "XX", false, {}, nullptr, {}, "RMS", "1"},
    {"SRROn",
     S::SRR,
     "SRR",
     "TRUE",
     "FA",
     true,
     {{"btnAddSRR", "subject resistance report"}, {"btnViewSRR", "subject resistance report"}},
     "btnDeleteSRR",
     {"Delete this SUBJECT RESISTANCE REPORT. Are you really sure?"},
     "RMS",
     "0"},
};

class SupplementSwitchTest : public ReportEditorBusinessTest,
                             public ::testing::WithParamInterface<SwitchCase> {
protected:
    SupplementSwitchTest() {
        InstallSRRDataModule();
        CreateSRRDataModule(&owner_);
        InstallSupplementEditorsStandIn();
    }
    ~SupplementSwitchTest() override { CreateSRRDataModule.Reset(); }

    // Passed to the data module as its owner, so it has to last as long as the fixture.
    QObject owner_;
};

TEST_P(SupplementSwitchTest, TheSwitchDecidesWhatShowsAndTheStandInAnswers) {
    const SwitchCase& c = GetParam();
    // Stored before the report is opened, because the switch and the level have to be in place
    // when the sections are set up.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, VariableId, "
                                 "VariableValue) VALUES (:Id, 'RMS_SectionCfg', :Id, :Value)"),
                  {{QStringLiteral("Id"), QLatin1String(c.setting)},
                   {QStringLiteral("Value"), QLatin1String(c.value)}});
    Grant(QStringLiteral("RUN"), QLatin1String(c.srrLevel), QStringLiteral("SRR"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        QAction* action = editor.EditAction(c.section);
        // Asks whether the panel would show inside its container, so the result does not depend on
        // the window itself being on screen.
        EXPECT_EQ(editor.Panel(c.section)->isVisibleTo(editor.sbMainContents), c.shown);
        EXPECT_EQ(action->isVisible(), c.shown);
        EXPECT_EQ(action->isEnabled(), c.shown);
        EXPECT_EQ(hooks_.frame->tabVisible.at(SectionDef(c.section).sheet), c.shown);
        // The section's key opens it exactly when it shows.
        QTest::keySequence(&editor, action->shortcut());
        // For a hidden section the shortcut just pressed must do nothing at all, so the editor
        // stays in view mode.
        EXPECT_EQ(editor.xbIsEdit, c.shown);
        // For the domestic-violence cases both sides are false, so the check bears on subject
        // resistance alone.
        EXPECT_EQ(c.section == S::SRR && editor.FEditSRR, c.section == S::SRR && c.shown);
        // Leaves the lambda and not the test: the checks after Open still run and show that
        // nothing was asked or deleted.
        if (!c.shown) return;
        for (const auto& [button, name] : c.standIn) {
            dialogs_.Expect(MsgDlgType::Information, EditorNotAvailableText(QLatin1String(name)));
            Click(editor, button);
        }
        for (const char* question : c.questions)
            dialogs_.Expect(MsgDlgType::Warning, QLatin1String(question), ModalResult::Yes);
        Click(editor, c.deleteButton);
    });
    EXPECT_EQ(dialogs_.Shown().size(), c.standIn.size() + c.questions.size());
    EXPECT_EQ(site_.Rows(QLatin1String(c.database),
                         QLatin1String(c.section == S::SRR ? SRRRows : DVRows)),
              QStringList(QLatin1String(c.left)));
}

INSTANTIATE_TEST_SUITE_P(Sections, SupplementSwitchTest, ::testing::ValuesIn(SwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another workstation holds the report exclusively: each section's key
// gets the "exclusively" text, opens nothing and writes nothing.
TEST_F(ReportEditorBusinessTest, AnExclusiveFlagElsewhereRefusesEveryOpening) {
    // Subject resistance needs this level to show its section, so that a refusal there comes from
    // the flag and not from missing rights.
    Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("SRR"));
    const auto logRows = [this] {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT COUNT(*) FROM Off_Log"));
    };
    const QStringList before = Dump();
    // Taken before the report is opened, so audit rows written by opening, refusing or closing
    // would all be noticed.
    const QStringList logBefore = logRows();
    Open(Number, [&](TfrmOffenseReport& editor) {
        // Started with the report already open in the editor. Reading "held" makes sure the
        // exclusive flag is in place before the first key is pressed.
        test::ChildProcess holder(QStringLiteral("hold-report-flag"),
                                  {site_.Root(), QStringLiteral("00300"), Number});
        ASSERT_EQ(holder.ReadLine(), QStringLiteral("held"));
        for (S section : {S::Businesses, S::Weapons, S::DVSupplements, S::SRR}) {
            dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("is being exclusively edited"));
            QTest::keySequence(&editor, editor.EditAction(section)->shortcut());
            EXPECT_FALSE(editor.xbIsEdit) << static_cast<int>(section);
            EXPECT_FALSE(editor.EditFlag().Active());
            // The section's first button stands for the rest: had the section opened in spite of
            // the message, the button would be on.
            EXPECT_FALSE(
                editor.SectionButton(SectionDef(section).buttons.front().name)->isEnabled());
        }
        EXPECT_FALSE(editor.FEditSRR);
        // The holder ends by itself and its exit code is checked, so a crash in the other process
        // does not go unnoticed.
        holder.WriteLine(QStringLiteral("stop"));
        EXPECT_EQ(holder.Wait(), 0);
    });
    // One message for each of the four sections, so no shortcut was ignored and none warned twice.
    EXPECT_EQ(dialogs_.Shown().size(), 4u);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(logRows(), logBefore);
}

}  // namespace
