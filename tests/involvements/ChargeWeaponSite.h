/*
 * Builds the database content and the scripted user actions that tests of the charge and weapon
 * editors share. The constructor writes the report, then the configuration rows, then the persons
 * and the charge that refer to them, and last installs the three editors in their hooks. A test
 * registers steps for a form through OnCharge, OnWeapon or ChooseInLookups before it triggers the
 * action that opens that form. Handlers and hooks outlive a single test object, so the destructor
 * takes them down again. Rows and Unbound let a test inspect the stored data and the field
 * bindings of a form.
 */
#pragma once

#include "involvements/fmOFF_ChargeDetail.h"
#include "involvements/fmOff_Person.h"
#include "involvements/fmOff_Weapon.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupBox.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"
#include "tests/involvements/InvolvementEditorSite.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QApplication>

namespace test {

// The report editor over a report with two persons, one charge and the
// configuration the charge and weapon editors list: statutes with their
// codes, choice groups, general offense codes and firearm lists. The three
// editors are installed in their hooks.
class ChargeWeaponTest : public ReportEditorTest {
protected:
    // ReportKey is Number with a K in front. The person and charge rows below carry both, the
    // number in OFFENSENO and the key in OffenseReportUniqueFKey.
    static inline const QString Number = QStringLiteral("SO26OFF000001");
    static inline const QString ReportKey = QStringLiteral("KSO26OFF000001");

    ChargeWeaponTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("LocationCategory = 3001, LocationType = 301002, "
                                      "LocationStatus = 7001"));
        const auto cfg = [this](const char* sql) {
            site_.Execute(QStringLiteral("CFG"), QLatin1String(sql));
        };
        // S1 and S2 are active statutes, while S3 has INACTIVE set to 1 and gets no code links
        // below. ChargeNum is what links a statute to its codes and to a charge.
        cfg("INSERT INTO FSS_AFIS (REF_NUM, ChargeNum, FSN, AON, ACL, ACD, FCICCODEV, FSDESC, "
            "INACTIVE, UNIQUEKEY) VALUES (11, 1, '784.03', '1300', 'M', 'F', 'BATTERY', "
            "'Battery', 0, 'S1'), (12, 2, '812.014', '2300', 'F', 'T', 'THEFT', 'Theft', 0, "
            "'S2'), (13, 3, '893.13', '3500', 'F', 'S', 'COCAINE', 'Possession', 1, 'S3')");
        cfg("INSERT INTO CfgUcrNibrsChoices (CodeID, Code, Description, UniqueKey) VALUES "
            "(1, '04E', 'Battery', 'U1'), (2, '13B', 'Simple assault', 'U2'), "
            "(3, '06', 'Larceny', 'U3'), (4, '23H', 'All other larceny', 'U4')");
        // Links each of the first two statutes to one code of TypeID 1 and one of TypeID 2.
        // ChargeNum 1, for example, gets code 1 ('04E') and code 2 ('13B'), the same numbers
        // charge C1 stores in UCRTYPE and NIBRSTYPE.
        cfg("INSERT INTO FssUcrNibrsXref (CodeID, ChargeNum, TypeID, [Default], UNIQUEKEY) "
            "VALUES (1, 1, 1, 1, 'X1'), (2, 1, 2, 1, 'X2'), (3, 2, 1, 1, 'X3'), (4, 2, 2, 1, "
            "'X4')");
        cfg("INSERT INTO CFGGOC (UNIQUEKEY, GOC, DESCRIPTION) VALUES ('G1', 'A', 'Attempt'), "
            "('G2', 'N', 'Not Applicable')");
        // Lives outside the lambda and is captured by reference, so that each call yields a new
        // unique key: CH1, CH2 and so on.
        int key = 0;
        // The choice's id is also stored as its priority, so choices sorted by priority come in id
        // order within a group.
        const auto choice = [&](int group, int id, const char* text, int subGroup, bool isDefault) {
            site_.Execute(QStringLiteral("CFG"),
                          QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, "
                                         "SubGroupID, LongDescr, Include, [Default], Priority) "
                                         "VALUES (:Key, :Group, :Id, :Sub, :Text, 1, :Default, "
                                         ":Id)"),
                          {{QStringLiteral("Key"), QStringLiteral("CH%1").arg(++key)},
                           {QStringLiteral("Group"), group},
                           {QStringLiteral("Id"), id},
                           {QStringLiteral("Sub"), subGroup ? QVariant(subGroup) : QVariant()},
                           {QStringLiteral("Text"), QLatin1String(text)},
                           {QStringLiteral("Default"), isDefault}});
        };
        // The subgroup of a choice is the group that holds its dependent choices: 3001 leads to
        // group 301 with 301001 and 301002, and 3002 leads to group 302. The report's
        // LocationType, 301002, is not the default of its group, so a stored value can be told
        // from a preselected one.
        choice(3, 3001, "Residential", 301, true);
        choice(3, 3002, "Public Way", 302, false);
        choice(301, 301001, "Residence", 0, true);
        choice(301, 301002, "Apartment", 0, false);
        choice(302, 302001, "Highway", 0, false);
        choice(302, 302002, "Street", 0, true);
        choice(7, 7001, "Secured", 0, true);
        choice(61, 61001, "Victim's home", 0, true);
        choice(36, 36001, "Anti-Hispanic", 0, true);
        choice(47, 47001, "Juvenile gang", 0, true);
        choice(44, 44001, "Handgun", 0, true);
        choice(44, 44002, "Knife", 0, false);
        choice(45, 45001, "Automatic", 0, true);
        choice(45, 45002, "Loaded", 0, false);
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO CfgPropertyFirearmChoices (UniqueKey, ListName, "
                                     "StoreValue, DisplayValue, SortOrder) VALUES ('F1', 'TYPE', "
                                     "'PI', 'Pistol', 1), ('F2', 'FINISH', 'BL', 'Blued', 1)"));
        // Binds both the number and the key on each call, so a statement run through it can use
        // :No and :Report without passing them.
        const auto offense = [this](const char* sql) {
            site_.Execute(QStringLiteral("OFFENSE"), QLatin1String(sql),
                          {{QStringLiteral("No"), Number}, {QStringLiteral("Report"), ReportKey}});
        };
        offense("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
                "FNAME, ECSOID) VALUES ('P1', :No, :Report, 'V', 'DOE', 'JANE', 'NOLINK261'), "
                "('P2', :No, :Report, 'S', 'ROE', 'RICK', 'NOLINK262')");
        // The charge refers to statute S1 by ChargeNum 1 and FSN 784.03, but its ACD is 'L' where
        // the statute has 'F'. A value taken from the charge can thus be told from one taken from
        // the statute.
        offense("INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey, "
                "CHARGENUM, FSN, FSDESC, FCICCODEV, UCRTYPE, NIBRSTYPE, COUNTS, ACL, ACD, AON, "
                "GOC) VALUES ('C1', :No, :No, :Report, 1, '784.03', 'Battery', 'BATTERY', 1, 2, "
                "3, 'M', 'L', '1300', 'A')");
        fmOff_Person::InstallPersonEditor();
        fmOff_Weapon::InstallWeaponEditor();
        fmOFF_ChargeDetail::InstallChargeEditor();
    }
    // Resets state that is not owned by this object. A handler left behind could act on a form in
    // a later test, with captured references to locals that are gone. The names cover forms that
    // only some tests handle.
    ~ChargeWeaponTest() override {
        for (const char* form : {"TfrmOff_ChargeDetail", "TfrmOff_Weapon", "TfrmOff_Person",
                                 "TfrmOff_ChargeWeapons", "TfrmChargeCriminalGangActivity",
                                 "ui::LookupDialog"})
            ui::ClearModalHandler(QLatin1String(form));
        AddOffensePerson.Reset();
        ViewOffensePerson.Reset();
        AddOffenseWeapon.Reset();
        ViewOffenseWeapon.Reset();
        ShowChargeDetail.Reset();
        // Passes 0 so that a value set by one test does not carry over into the next.
        db::FailSiteWriteForTesting(0);
    }

    // The string is the key under which the handler is stored, so it has to agree with the form
    // type and with the name cleared in the destructor.
    void OnCharge(const std::function<void(TfrmOff_ChargeDetail&)>& steps) {
        OnForm<TfrmOff_ChargeDetail>("TfrmOff_ChargeDetail", steps);
    }
    void OnWeapon(const std::function<void(TfrmOff_Weapon&)>& steps) {
        OnForm<TfrmOff_Weapon>("TfrmOff_Weapon", steps);
    }
    // The lookup dialogs choose the row of that key in their list, or are
    // cancelled when it is empty; "+" clicks the extra button instead.
    void ChooseInLookups(const QString& keyField, const QString& key) {
        // Captures the field and key by value, because the handler runs after this method has
        // returned. It stays in force for every lookup dialog until it is replaced or cleared.
        ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [keyField, key](QDialog& form) {
            auto& dialog = static_cast<ui::LookupDialog&>(form);
            if (key == u"+") {
                test::Click(dialog.btnExtra);
            } else if (key.isEmpty()) {
                test::Click(dialog.btnCancel);
            } else {
                // Locating the row makes it current in the dialog's own list, and OK then accepts
                // it. If the key is not found, the failure is recorded and OK is still clicked, so
                // the dialog closes and the test does not hang.
                db::DataSet* rows = dialog.DataSource()->DataSet();
                EXPECT_TRUE(rows->Locate(keyField, key)) << key.toStdString();
                test::Click(dialog.btnOK);
            }
            // Hands back the result the clicked button left in the dialog.
            return form.result();
        });
    }

    QStringList Rows(const QString& sql) { return site_.Rows(QStringLiteral("OFFENSE"), sql); }

    // The names of the form's data-aware controls whose field is missing.
    static QStringList Unbound(QWidget& form) {
        QStringList missing;
        // A generic lambda, since the control classes are passed as different pointer types. It
        // records the object name when the field is null, so an empty list at the end means that
        // each control found its field.
        const auto check = [&missing](auto* control, db::Field* field) {
            if (!field) missing << control->objectName();
        };
        for (auto* c : form.findChildren<ui::DBEdit*>())
            check(c, c->Field());
        for (auto* c : form.findChildren<ui::DBMemo*>())
            check(c, c->Field());
        for (auto* c : form.findChildren<ui::DBCheckBox*>())
            check(c, c->Field());
        for (auto* c : form.findChildren<ui::DBLookupBox*>())
            check(c, c->Field());
        for (auto* c : form.findChildren<ui::DBLookupCombo*>()) {
            check(c, c->Field());
            // A combo depends on a second data set for its choices, which must exist, be open and
            // contain both the key and the display field. A combo that fails both checks is listed
            // twice, once plainly and once with " (list)".
            db::DataSet* list = c->ListDataSet();
            if (!list || !list->Active() || !list->FindField(c->KeyField()) ||
                !list->FindField(c->ListField()))
                missing << c->objectName() + QStringLiteral(" (list)");
        }
        return missing;
    }
};

}  // namespace test
