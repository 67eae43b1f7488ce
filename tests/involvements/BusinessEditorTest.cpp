// The business editor inside the real report editor: adding from the master
// business index (or unlinked on a laptop), the details of linked and
// unlinked businesses, the victim page and its related charges, and the
// closing save with the victim data it removes, all or nothing.
#include "involvements/fmOff_Business.h"

#include "foundation/dmCounties.h"
#include "involvements/dmMNI.h"
#include "offense/fmOffenseReport.h"
#include "offense/utReportEditorHooks.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGrid.h"
#include "tests/involvements/ChargeWeaponSite.h"
#include "tests/involvements/MNISite.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Works on whatever row tblOff_Business stands on at the moment, through the global dtmOffense, so
// the editor or the test must have placed the cursor first. The reference is to the dataset's own
// field: setting a value through it changes the pending row, which is how tests type into a field
// without a control.
db::Field& Business(const char* name) {
    return dtmOffense->tblOff_Business.FieldByName(QLatin1String(name));
}

// Asks whether the page's tab is hidden, not whether the page is the current one. A shown page may
// still be behind another.
bool VictimPageShown(TfrmOff_Business& form) {
    return form.pcBusiness->isTabVisible(form.pcBusiness->indexOf(form.tsVictimInformation));
}

// The type chosen in the list as the user would: the list closes up.
void ChooseType(TfrmOff_Business& form, int type) {
    // Signals are emitted by hand since no focus or mouse moves here. Enter must come before the
    // value changes, so that its handlers still see the old type; CloseUp and Exit come after it,
    // so that theirs see the new one.
    Q_EMIT form.dlcbBusinessType->Enter();
    form.dlcbBusinessType->SetLookupValue(type);
    Q_EMIT form.dlcbBusinessType->CloseUp();
    Q_EMIT form.dlcbBusinessType->Exit();
}

// The report editor's report with its charge, the business choices, the
// master business index with ACME HARDWARE, and the index's link library.
class BusinessEditorTest : public test::ChargeWeaponTest {
protected:
    // Sets up everything an add or a view reaches: the index module's factory, the choice lists,
    // one index business, the counties and the editor's hooks. The database is filled before any
    // form opens.
    BusinessEditorTest() {
        // The factory hands out a plain pointer while mni_ keeps ownership. Another call would
        // destroy the previous module and move dtmMNI to the new one, so a pointer from an earlier
        // call must not be kept.
        TdtmOffense::MNIFactory.Install([this]() -> TdtmMNI* {
            mni_ = std::make_unique<TdtmMNI>();
            dtmMNI = mni_.get();
            return mni_.get();
        });
        // Raised before each use, so the five choices get the keys BC101 to BC105. Each choice's
        // id is also bound as its Priority.
        int key = 100;
        for (const auto& [group, id, text] :
             std::initializer_list<std::tuple<int, int, const char*>>{
                 {49, 49001, "Commercial"},
                 {49, 49002, "Financial"},
                 {49, 49006, "Victim"},
                 {37, 37001, "Individual"},
                 {37, 37002, "Business"}})
            site_.Execute(QStringLiteral("CFG"),
                          QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, "
                                         "LongDescr, Include, Priority) VALUES (:Key, :Group, "
                                         ":Id, :Text, 1, :Id)"),
                          {{QStringLiteral("Key"), QStringLiteral("BC%1").arg(++key)},
                           {QStringLiteral("Group"), group},
                           {QStringLiteral("Id"), id},
                           {QStringLiteral("Text"), QLatin1String(text)}});
        // No two columns hold the same value, so a copy that mixes up two of them, such as GEOSUB2
        // and GEOSUB3, shows up in the adding test instead of passing by chance.
        site_.Execute(QStringLiteral("MBI"),
                      QStringLiteral("INSERT INTO MBI (UniqueKey, ECSOBID, BUSINESS, CONTACT, "
                                     "PHONE1, HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, "
                                     "ZONE, DISTGRID, GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, "
                                     "COUNTY) VALUES ('MB10', 'MBI000010', 'ACME HARDWARE', "
                                     "'WILE COYOTE', '555-0100', '1200', 'N', 'MAIN ST', '4', "
                                     "'SPRINGFIELD', 'FL', '32401', 'Z1', 'D2', 'S2', 'S3', "
                                     "28.5, -81.25, 'BAY')"));
        // As start-up makes it.
        counties_ = std::make_unique<TdtmCounties>();
        // The global only borrows the object that counties_ owns, so the destructor has to clear
        // it.
        dtmCounties = counties_.get();
        // Counterpart of the two Reset calls in the destructor. Add and View go through the hooks
        // AddOffenseBusiness and ViewOffenseBusiness, so this has to run before either.
        fmOff_Business::InstallBusinessEditor();
    }
    // The modal handler, the hooks and the global pointers outlive a single test. They are cleared
    // here, while mni_ and counties_ still exist, so that the next test meets neither a lambda
    // holding dead references nor a dangling module.
    ~BusinessEditorTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOff_Business"));
        AddOffenseBusiness.Reset();
        ViewOffenseBusiness.Reset();
        dtmMNI = nullptr;
        dtmCounties = nullptr;
    }

    // Registers the steps that run once the modal editor is up, so call it before Add or View.
    // Those return only after the form has closed, which lets the checks after them read what was
    // finally stored.
    void OnBusiness(const std::function<void(TfrmOff_Business&)>& steps) {
        test::OnForm<TfrmOff_Business>("TfrmOff_Business", steps);
    }
    // A report business of that key, type and number.
    void AddRow(const char* key, int type, const char* number, bool victimType = false) {
        // CONTACT is not among the inserted columns and stays NULL until something edits it.
        // Without victimType the VICTIMTYPE is NULL as well, even for type 49006, so a victim
        // without a victim type can be set up.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, MBINO, BUSINESSTYPE, VICTIMTYPE, "
                                     "BUSINESS) VALUES (:Key, :No, :Report, :Mbi, :Type, :Victim, "
                                     "'ACME HARDWARE')"),
                      {{QStringLiteral("Key"), QLatin1String(key)},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), ReportKey},
                       {QStringLiteral("Mbi"), QLatin1String(number)},
                       {QStringLiteral("Type"), type},
                       {QStringLiteral("Victim"), victimType ? QVariant(37001) : QVariant()}});
    }
    // Related charges of the business at priorities 1, 2, ...
    void AddCharges(const char* business, int count) {
        // All the rows point at the same charge, C1, and differ by key and place: a count of 3
        // gives X1 at 1, X2 at 2 and X3 at 3. The keys start from X1 on each call, so loops that
        // call this again first delete the old rows.
        for (int i = 1; i <= count; ++i)
            site_.Execute(
                QStringLiteral("OFFENSE"),
                QStringLiteral("INSERT INTO Off_BusChargeXref (UNIQUEKEY, BUSINESSID, CHARGEID, "
                               "Priority, OffenseNo) VALUES (:Key, :Business, 'C1', :Priority, "
                               ":No)"),
                {{QStringLiteral("Key"), QStringLiteral("X%1").arg(i)},
                 {QStringLiteral("Business"), QLatin1String(business)},
                 {QStringLiteral("Priority"), i},
                 {QStringLiteral("No"), Number}});
    }
    // Views the business of that key.
    void View(const char* key) {
        // The view hook takes no key and works on the current row, so the row is located first. If
        // it is missing, ASSERT_TRUE leaves just this lambda, and the editor is not opened on some
        // other row.
        Open(Number, [key](TfrmOffenseReport&) {
            ASSERT_TRUE(dtmOffense->tblOff_Business.Locate(QStringLiteral("UNIQUEKEY"),
                                                           QLatin1String(key)));
            ViewOffenseBusiness();
        });
    }
    // The number to link comes from library_, so a test sets its answer before calling this.
    void Add() {
        Open(Number, [](TfrmOffenseReport&) { AddOffenseBusiness(ReportKey); });
    }
    // Queries the table instead of the form's dataset, so a charge that is still being edited does
    // not appear. Each row reads as key and place, for example "X1|1".
    QStringList Charges() {
        return Rows(QStringLiteral("SELECT UNIQUEKEY, Priority FROM Off_BusChargeXref ORDER BY "
                                   "Priority"));
    }

    // This and counties_ own the objects behind dtmMNI and dtmCounties; the globals must never be
    // used after them.
    std::unique_ptr<TdtmMNI> mni_;
    std::unique_ptr<TdtmCounties> counties_;
    // Answers in place of the link library and remembers the number of calls and the last
    // arguments.
    test::MBILibStandIn library_;
};

}  // namespace

// The index's business is copied into the new row, column by column.
TEST_F(BusinessEditorTest, AddingCopiesTheIndexBusiness) {
    library_.SetAnswer(QStringLiteral("MBI000010"));
    // Several names change on the way: PHONE1 becomes PHONE, HOUSENU STREETNUM, QUAD STREETDIR,
    // HOUSESU APTLOT, ZONE GEOAREA and DISTGRID GEOSUB1. The last two entries come from the open
    // report, not from the index, and tie the new row to it.
    const std::pair<const char*, const char*> copied[] = {
        {"MBINO", "MBI000010"},  {"BUSINESS", "ACME HARDWARE"}, {"CONTACT", "WILE COYOTE"},
        {"PHONE", "555-0100"},   {"STREETNUM", "1200"},         {"STREETDIR", "N"},
        {"STREET", "MAIN ST"},   {"APTLOT", "4"},               {"CITY", "SPRINGFIELD"},
        {"STATE", "FL"},         {"ZIP", "32401"},              {"GEOAREA", "Z1"},
        {"GEOSUB1", "D2"},       {"GEOSUB2", "S2"},             {"GEOSUB3", "S3"},
        {"County", "BAY"},       {"OFFENSENO", "SO26OFF000001"}, {"OffenseReportUniqueFKey",
                                                                  "KSO26OFF000001"}};
    OnBusiness([&copied](TfrmOff_Business& form) {
        // Trimmed because fixed-width columns can come back padded with blanks.
        for (const auto& [column, value] : copied)
            EXPECT_EQ(Business(column).AsString().trimmed(), QLatin1String(value)) << column;
        EXPECT_DOUBLE_EQ(Business("LATITUDE").AsFloat(), 28.5);
        EXPECT_DOUBLE_EQ(Business("LONGITUDE").AsFloat(), -81.25);
        EXPECT_EQ(form.windowTitle(), u"Business [ACME HARDWARE]");
        EXPECT_EQ(ChargeWeaponTest::Unbound(form), QStringList());
        EXPECT_TRUE(form.gbInvolvement->isEnabled());
        // A linked business's details belong to the index.
        EXPECT_FALSE(form.gbDetails->isEnabled());
        EXPECT_EQ(form.btnEditViewMBI->text(), u"Edit/View &MBI");
        EXPECT_EQ(form.btnExit->text(), u"Save && e&xit");
        // Closing the form saves, and a business without a type is refused, so one has to be
        // chosen before the close.
        ChooseType(form, 49001);
        form.close();
    });
    Add();
    // The first argument, the business number, is empty because a new business has none yet. For
    // an existing one it is filled, as in "MBI000010|TESTUSER|Offense Report".
    EXPECT_EQ(library_.LastArguments(), u"|TESTUSER|Offense Report");
    EXPECT_EQ(Rows(QStringLiteral("SELECT MBINO, BUSINESSTYPE, RTRIM(OFFENSENO) FROM "
                                  "OFF_BUSINESS")),
              QStringList({QStringLiteral("MBI000010|49001|") + Number}));
}

// "ERROR", no answer and a number the index no longer holds add nothing;
// only the last says so.
TEST_F(BusinessEditorTest, AnAnswerWithoutABusinessAddsNothing) {
    // Reaching the editor is itself the failure, so the handler does nothing but report it. It
    // stays registered for all three answers.
    OnBusiness([](TfrmOff_Business&) { ADD_FAILURE() << "the editor opened"; });
    for (const char* answer : {"ERROR", "", "MBI999999"}) {
        SCOPED_TRACE(answer);
        library_.SetAnswer(QLatin1String(answer));
        // Only a number that looks like a real one gets as far as a search of the index, which
        // holds just MBI000010. The other two answers end the add quietly, so no dialog is queued
        // for them.
        if (QLatin1String(answer) == u"MBI999999")
            dialogs_.Expect(core::MsgDlgType::Error,
                            QStringLiteral("Business cannot be located in the Master Business "
                                           "Index.\r\nProbable cause: Another user has deleted "
                                           "the MBI record."));
        Add();
        EXPECT_EQ(Rows(QStringLiteral("SELECT UNIQUEKEY FROM OFF_BUSINESS")), QStringList());
    }
}

// A type is needed before the business is saved.
TEST_F(BusinessEditorTest, ABusinessTypeIsNeededToSave) {
    library_.SetAnswer(QStringLiteral("MBI000010"));
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Choose a business type before "
                                                            "saving."));
    // The first exit meets the refusal and must leave the form open on the page with the type
    // list, still editable. The second goes through with type 49002. Only one error is queued, so
    // the second exit has to pass without a message.
    OnBusiness([](TfrmOff_Business& form) {
        form.actExit->trigger();
        // The later steps make sense only on an open form, so the lambda stops here if the refused
        // save closed it.
        ASSERT_TRUE(form.isVisible());
        EXPECT_EQ(form.pcBusiness->currentWidget(), form.tsBusiness);
        EXPECT_TRUE(form.gbInvolvement->isEnabled());
        ChooseType(form, 49002);
        form.actExit->trigger();
        EXPECT_FALSE(form.isVisible());
    });
    Add();
    EXPECT_EQ(Rows(QStringLiteral("SELECT BUSINESSTYPE FROM OFF_BUSINESS")),
              QStringList({QStringLiteral("49002")}));
}

// An unlinked business is edited in place and never reaches the library; a
// linked one opens in the library's window and its details stay closed.
TEST_F(BusinessEditorTest, UnlinkedBusinessesAreEditedInPlace) {
    // The two rows differ only in key and number. The NOLINK number marks B1 as unlinked, and that
    // alone decides which caption and which way of editing the form offers.
    AddRow("B1", 49001, "NOLINK260000001");
    AddRow("B2", 49001, "MBI000010");
    OnBusiness([](TfrmOff_Business& form) {
        EXPECT_EQ(form.btnEditViewMBI->text(), u"Edit &Details");
        EXPECT_EQ(form.actEditViewMBI->text(), u"Edit &Details");
        // Even an unlinked business opens with its details closed. They accept input only after
        // the action has been triggered, and the exit then saves what was entered.
        EXPECT_FALSE(form.gbDetails->isEnabled());
        form.actEditViewMBI->trigger();
        EXPECT_TRUE(form.gbDetails->isEnabled());
        Business("CONTACT").SetAsString(QStringLiteral("ROAD RUNNER"));
        form.actExit->trigger();
    });
    View("B1");
    // Has to be checked before B2 is viewed, since that view makes the one call counted below.
    EXPECT_EQ(library_.Calls(), 0);
    OnBusiness([](TfrmOff_Business& form) {
        EXPECT_EQ(form.btnEditViewMBI->text(), u"Edit/View &MBI");
        // The same action on a linked business hands its number to the library and starts no
        // editing in the form, so there is nothing to save afterwards.
        form.actEditViewMBI->trigger();
        EXPECT_FALSE(form.gbDetails->isEnabled());
        EXPECT_FALSE(form.EditingEnabled());
    });
    View("B2");
    EXPECT_EQ(library_.Calls(), 1);
    EXPECT_EQ(library_.LastArguments(), u"MBI000010|TESTUSER|Offense Report");
    // B2 ends in an empty part because its CONTACT was never set: the call to the library wrote
    // nothing to the report's row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT UNIQUEKEY, CONTACT FROM OFF_BUSINESS ORDER BY 1")),
              QStringList({QStringLiteral("B1|ROAD RUNNER"), QStringLiteral("B2|")}));
}

// The victim page shows exactly for the type "Victim".
TEST_F(BusinessEditorTest, TheVictimPageFollowsTheType) {
    // The row has a victim type and two charges but the type 49001. The page must stay hidden all
    // the same, as the type decides and not the data left in the row.
    AddRow("B1", 49001, "MBI000010", true);
    AddCharges("B1", 2);
    OnBusiness([](TfrmOff_Business& form) {
        test::SaveGrab(form, QStringLiteral("TfrmOff_Business"));
        EXPECT_FALSE(VictimPageShown(form));
        EXPECT_FALSE(form.actEditVictimInfo->isVisible());
        form.actEditInvolvement->trigger();
        // Show, hide and show again, so that a page switched only on the first change is caught.
        // Going from 49006 to 49002 raises no question here: that is left to a close that saves.
        for (const auto& [type, shown] : {std::pair{49006, true}, {49002, false}, {49006, true}}) {
            ChooseType(form, type);
            EXPECT_EQ(VictimPageShown(form), shown) << type;
            EXPECT_EQ(form.actEditVictimInfo->isVisible(), shown) << type;
        }
        form.actEditVictimInfo->trigger();
        EXPECT_EQ(form.pcBusiness->currentWidget(), form.tsVictimInformation);
        EXPECT_TRUE(form.gbVictimInformation->isEnabled());
        EXPECT_TRUE(form.pnlRelatedCharges->isEnabled());
        test::SaveGrab(form, QStringLiteral("TfrmOff_Business_Victim"));
        // Cancelled instead of saved, so the chosen types never reach the row and no confirmation
        // has to be queued.
        form.actCancelChanges->trigger();
    });
    View("B1");
}

// A business leaving the victims is asked about its victim data at every
// close that saves; one that never was a victim is asked nothing.
TEST_F(BusinessEditorTest, LeavingTheVictimsAsksAboutTheVictimData) {
    // The two ways out, the exit action and the window's close box. Both save, so both must ask.
    enum class Close { Exit, CloseBox };
    const struct {
        const char* name;
        bool victim;        // a victim with a victim type and two charges
        Close close;
        bool secondVisit;   // the type field entered again after the change
        // Without a value no question is queued, because the business was not stored as a victim.
        std::optional<core::ModalResult> answer;
        QStringList stored;  // type, victim type; then the charges
    } cases[] = {
        {"Yes", true, Close::Exit, false, core::ModalResult::Yes, {"49001|"}},
        {"No", true, Close::Exit, false, core::ModalResult::No, {"49006|37001", "X1|1", "X2|2"}},
        {"the close box", true, Close::CloseBox, false, core::ModalResult::Yes, {"49001|"}},
        {"a second visit", true, Close::Exit, true, core::ModalResult::Yes, {"49001|"}},
        {"never a victim", false, Close::Exit, false, std::nullopt, {"49001|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the keys B1, X1 and X2, so the rows of the case before have to go first.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM OFF_BUSINESS"));
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_BusChargeXref"));
        AddRow("B1", c.victim ? 49006 : 49002, "MBI000010", c.victim);
        if (c.victim) AddCharges("B1", 2);
        if (c.answer)
            dialogs_.Expect(core::MsgDlgType::Confirmation,
                            QStringLiteral("Changing the Business Type from Victim will remove "
                                           "all related Charges.\r  Do you wish to continue with "
                                           "the change?"),
                            *c.answer);
        OnBusiness([&c](TfrmOff_Business& form) {
            form.actEditInvolvement->trigger();
            ChooseType(form, 49001);
            // On this second Enter the field already holds 49001. An editor that took the type at
            // the latest Enter for the old one would see no victim leaving and skip the question,
            // so the old type has to be remembered from further back.
            if (c.secondVisit) {
                Q_EMIT form.dlcbBusinessType->Enter();
                Q_EMIT form.dlcbBusinessType->Exit();
            }
            if (c.close == Close::Exit)
                form.actExit->trigger();
            else
                form.close();
            // One answer is queued per case, so the second exit must not ask again. It does not
            // need to: the type is back at Victim, and nothing is leaving the victims any more.
            if (c.answer == core::ModalResult::No) {
                // The victim stays, on its page, and the next close saves it.
                ASSERT_TRUE(form.isVisible());
                EXPECT_EQ(form.pcBusiness->currentWidget(), form.tsVictimInformation);
                EXPECT_TRUE(VictimPageShown(form));
                form.actExit->trigger();
            }
            EXPECT_FALSE(form.isVisible());
        });
        View("B1");
        // The business row comes first and the charges follow by place, matching the layout of the
        // stored column in the table of cases.
        EXPECT_EQ(Rows(QStringLiteral("SELECT BUSINESSTYPE, VICTIMTYPE FROM OFF_BUSINESS")) +
                      Charges(),
                  c.stored);
    }
}

// Related charges keep their places from 1: the first added takes 1, a
// delete closes the gap, and moves trade places.
TEST_F(BusinessEditorTest, RelatedChargesKeepTheirPlaces) {
    AddRow("B1", 49006, "MBI000010");
    // Registered before the form opens, because the charge list appears as a modal dialog while
    // OpenDialog is still running. It picks the row with the key C1.
    ChooseInLookups(QStringLiteral("UNIQUEKEY"), QStringLiteral("C1"));
    OnBusiness([this](TfrmOff_Business& form) {
        form.actEditVictimInfo->trigger();
        // From this click until the charge is saved the button is disabled, so a second charge
        // cannot be started over an unsaved one.
        test::Click(form.btnAddCharge);
        EXPECT_FALSE(form.btnAddCharge->isEnabled());
        EXPECT_TRUE(form.dlbCharge->OpenDialog());
        test::Click(form.btnSaveCharge);
        EXPECT_TRUE(form.btnAddCharge->isEnabled());
        EXPECT_EQ(Rows(QStringLiteral("SELECT Priority, CHARGEID FROM Off_BusChargeXref")),
                  QStringList({QStringLiteral("1|C1")}));
        // The row stores the key C1, while the grid shows the user the charge's own number,
        // 784.03.
        EXPECT_EQ(form.grdRelatedCharges->model()->index(0, 0).data().toString(), u"784.03");
        form.actExit->trigger();
    });
    View("B1");

    // Each case starts from X1, X2 and X3 at places 1, 2 and 3 and lists the rows in the order of
    // their places after the act.
    const struct {
        const char* name;
        std::function<void(TfrmOff_Business&)> act;
        QStringList order;  // key|priority
    } cases[] = {
        {"deleting the second",
         [this](TfrmOff_Business& form) {
             // The buttons act on the dataset's current row, so locating the record stands in for
             // a click in the grid.
             dtmOffense->tblOffBusChargeXref.Locate(QStringLiteral("UNIQUEKEY"),
                                                    QStringLiteral("X2"));
             // Queued before the click, since the confirmation runs inside it. With X2 gone, X3
             // moves from 3 to 2 and X1 is left alone.
             dialogs_.Expect(core::MsgDlgType::Confirmation,
                             QStringLiteral("Are you sure you want to delete this record?"),
                             core::ModalResult::Yes);
             test::Click(form.btnDeleteCharge);
         },
         {"X1|1", "X3|2"}},
        {"moving the third up",
         [](TfrmOff_Business& form) {
             dtmOffense->tblOffBusChargeXref.Locate(QStringLiteral("UNIQUEKEY"),
                                                    QStringLiteral("X3"));
             // X3 goes from 3 to 2 and X2 from 2 to 3. X1 is not part of the trade and keeps 1.
             test::Click(form.btnChargeUp);
         },
         {"X1|1", "X3|2", "X2|3"}},
        {"moving the first down",
         [](TfrmOff_Business& form) {
             dtmOffense->tblOffBusChargeXref.First();
             test::Click(form.btnChargeDown);
         },
         {"X2|1", "X1|2", "X3|3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the charge added by the first half of the test. B1 itself stays and is used
        // by every case.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_BusChargeXref"));
        AddCharges("B1", 3);
        OnBusiness([&c](TfrmOff_Business& form) {
            form.actEditVictimInfo->trigger();
            c.act(form);
            form.actExit->trigger();
        });
        View("B1");
        EXPECT_EQ(Charges(), c.order);
    }
}

// "&Add Charge" in the charge list opens the charge editor on a new charge,
// which the list then offers.
TEST_F(BusinessEditorTest, AddChargeOpensTheChargeEditorOnANewCharge) {
    AddRow("B1", 49006, "MBI000010");
    // One handler has to serve two dialogs of the same name: the report's charge list, and the
    // list that opens from inside the charge editor. The dataset behind the dialog tells them
    // apart.
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        if (dialog.DataSource()->DataSet() == &dtmOffense->tblOFF_AFSS) {
            EXPECT_EQ(dialog.btnExtra->text(), u"&Add Charge");
            // The click returns only after the charge editor has closed. By then the new charge
            // must be in this list's dataset, where the next step looks for it.
            test::Click(dialog.btnExtra);
            EXPECT_TRUE(dtmOffense->tblOFF_AFSS.Locate(QStringLiteral("FSN"),
                                                        QStringLiteral("812.014")));
            test::Click(dialog.btnOK);
        } else {
            EXPECT_TRUE(dialog.DataSource()->DataSet()->Locate(QStringLiteral("FSN"),
                                                                QStringLiteral("812.014")));
            test::Click(dialog.btnOK);
        }
        return form.result();
    });
    // Expectations inside a handler that never runs cannot fail. The flag, checked after the view,
    // proves that the charge editor did open.
    bool opened = false;
    OnCharge([&opened](TfrmOff_ChargeDetail& form) {
        opened = true;
        // The editor must stand on a row being inserted; otherwise the steps below would overwrite
        // one of the report's existing charges.
        EXPECT_EQ(dtmOffense->tblOFF_AFSS.State(), db::DataSetState::Insert);
        EXPECT_TRUE(form.dlbFSN->OpenDialog());
        dtmOffense->tblOFF_AFSS.FieldByName(QStringLiteral("GOC")).SetAsString(QStringLiteral("A"));
        test::Click(form.btnSaveExit);
    });
    // The dialogs nest: OpenDialog shows the charge list, its extra button opens the charge
    // editor, and that one opens a list of its own. All of them have closed before the save of the
    // related charge.
    OnBusiness([](TfrmOff_Business& form) {
        form.actEditVictimInfo->trigger();
        test::Click(form.btnAddCharge);
        EXPECT_TRUE(form.dlbCharge->OpenDialog());
        test::Click(form.btnSaveCharge);
        form.actExit->trigger();
    });
    View("B1");
    EXPECT_TRUE(opened);
    // The join follows CHARGEID to the charge, so it shows that the link points at the new charge,
    // 812.014, and not at C1, which is 784.03.
    EXPECT_EQ(Rows(QStringLiteral("SELECT C.FSN FROM Off_BusChargeXref X JOIN Off_Afss C ON "
                                  "C.UNIQUEKEY = X.CHARGEID")),
              QStringList({QStringLiteral("812.014")}));
}

// Cancelling a new business takes the charges saved meanwhile with it.
TEST_F(BusinessEditorTest, CancellingANewBusinessLeavesNothing) {
    library_.SetAnswer(QStringLiteral("MBI000010"));
    ChooseInLookups(QStringLiteral("UNIQUEKEY"), QStringLiteral("C1"));
    OnBusiness([this](TfrmOff_Business& form) {
        ChooseType(form, 49006);
        form.actEditVictimInfo->trigger();
        test::Click(form.btnAddCharge);
        EXPECT_TRUE(form.dlbCharge->OpenDialog());
        test::Click(form.btnSaveCharge);
        // Proves that the charge row is already in the table while the business is still new.
        // Without this the empty list at the end would show nothing about the cancel.
        ASSERT_EQ(Charges().size(), 1);
        form.actCancelChanges->trigger();
        EXPECT_FALSE(form.isVisible());
    });
    Add();
    EXPECT_EQ(Rows(QStringLiteral("SELECT UNIQUEKEY FROM OFF_BUSINESS")), QStringList());
    EXPECT_EQ(Charges(), QStringList());
}

// The close that removes the victim data is one transaction: a failure at
// any of its writes leaves charges, type and audit rows as they were, the
// form open and the change pending.
TEST_F(BusinessEditorTest, RemovingTheVictimDataIsAllOrNothing) {
    // Puts back the same victim with two charges, so that the counting run and the failing run
    // start from equal rows and need the same writes.
    const auto seed = [this] {
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM OFF_BUSINESS"));
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_BusChargeXref"));
        AddRow("B1", 49006, "MBI000010", true);
        AddCharges("B1", 2);
    };
    const auto stored = [this] {
        return Rows(QStringLiteral("SELECT BUSINESSTYPE, VICTIMTYPE FROM OFF_BUSINESS")) +
               Charges();
    };
    // Gives only the beginning of the message. It is called once per exit, as each attempt to save
    // asks again.
    const auto expectQuestion = [this] {
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("Changing the Business Type from Victim"),
                        core::ModalResult::Yes);
    };
    // The writes of one whole save.
    seed();
    // This first run makes no write fail and only counts. The count is the upper limit of the loop
    // further down, so an additional write in the save is covered without a change here.
    int writes = 0;
    OnBusiness([&](TfrmOff_Business& form) {
        form.actEditInvolvement->trigger();
        ChooseType(form, 49001);
        expectQuestion();
        // Zero lets every write through. The count is read straight after the exit, before the
        // report editor around the form has closed and could write more.
        db::FailSiteWriteForTesting(0);
        form.actExit->trigger();
        writes = db::SiteWritesForTesting();
        EXPECT_FALSE(form.isVisible());
    });
    View("B1");
    // Two charge deletes and the business's update, each with its audit row.
    ASSERT_GE(writes, 6);

    seed();
    const QStringList before = stored();
    const QString audit = QStringLiteral("SELECT COUNT(*) FROM Off_Log");
    OnBusiness([&](TfrmOff_Business& form) {
        form.actEditInvolvement->trigger();
        ChooseType(form, 49001);
        // Taken with the form already open and right before the failures, so that the comparison
        // covers the failed saves alone.
        const QStringList auditBefore = Rows(audit);
        // The last write is the report's stamp, which never fails a change.
        for (int k = 1; k < writes; ++k) {
            SCOPED_TRACE(k);
            expectQuestion();
            // The failed save must tell the user. It comes after the question in the queue because
            // the writing starts only once that is answered.
            dialogs_.Expect(core::MsgDlgType::Error, QString());
            db::FailSiteWriteForTesting(k);
            form.actExit->trigger();
            // Switched off again before anything else runs, so that the failure hits nothing but
            // the exit under test.
            db::FailSiteWriteForTesting(0);
            ASSERT_TRUE(form.isVisible());
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(Rows(audit), auditBefore);
            EXPECT_TRUE(form.EditingEnabled());
            // The form's row still holds the new type although the table has 49006. That pending
            // change is what lets the user simply try again.
            EXPECT_EQ(Business("BUSINESSTYPE").AsInteger(), 49001);
        }
        // The same form, after all those failures, must still be able to save. Leftover state from
        // a rolled back attempt would show here.
        expectQuestion();
        form.actExit->trigger();
        EXPECT_FALSE(form.isVisible());
    });
    View("B1");
    EXPECT_EQ(stored(), QStringList({QStringLiteral("49001|")}));
}

namespace {

// A laptop adds businesses unlinked, whatever the answer.
class MobileBusinessEditorTest : public test::MobileOffenseTest {
protected:
    // Installs the same editor as the other fixture, but neither an index module nor a link
    // library is set up here, as an unlinked add needs none.
    MobileBusinessEditorTest() { fmOff_Business::InstallBusinessEditor(); }
    ~MobileBusinessEditorTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOff_Business"));
        AddOffenseBusiness.Reset();
        ViewOffenseBusiness.Reset();
    }
};

}  // namespace

TEST_F(MobileBusinessEditorTest, ALaptopAddsUnlinkedBusinessesWhateverTheAnswer) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO) VALUES ('K2', "
                                 "'SO26OFF000002')"));
    TdtmOffense& m = Offense();
    // The report is opened straight in the data module, without the report editor, so the key K2
    // has to be given to the add as well.
    m.SetParamsAndOpenOffense(QStringLiteral("K2"));
    test::OnForm<TfrmOff_Business>("TfrmOff_Business", [](TfrmOff_Business& form) {
        // A new unlinked business opens with its details ready for input, unlike a stored one,
        // where the edit action has to be triggered first.
        EXPECT_EQ(form.btnEditViewMBI->text(), u"Edit &Details");
        EXPECT_TRUE(form.gbDetails->isEnabled());
        // Set in the field directly, as the list is not under test. Without a type the close would
        // be refused and the form would stay open.
        Business("BUSINESSTYPE").SetAsInteger(49001);
        form.close();
    });
    // Yes and No must end in the same kind of row. Yes only adds a message, queued after the
    // question because it follows the answer. The steps registered above serve both rounds.
    for (const core::ModalResult answer : {core::ModalResult::Yes, core::ModalResult::No}) {
        dialogs_.Expect(core::MsgDlgType::Confirmation,
                        QStringLiteral("Do you want to link to the MBI?"), answer);
        if (answer == core::ModalResult::Yes)
            dialogs_.Expect(core::MsgDlgType::Information,
                            QStringLiteral("Linking to the MBI is not available on a mobile "
                                           "installation; the business is added unlinked."));
        AddOffenseBusiness(QStringLiteral("K2"));
    }
    const QStringList rows = site_.Rows(
        QStringLiteral("OFFENSE"),
        QStringLiteral("SELECT MBINO, RTRIM(OFFENSENO), OffenseReportUniqueFKey FROM "
                       "OFF_BUSINESS ORDER BY MBINO"));
    ASSERT_EQ(rows.size(), 2);
    for (const QString& row : rows)
        EXPECT_TRUE(row.startsWith(u"NOLINK") && row.endsWith(u"|SO26OFF000002|K2")) << row.toStdString();
    // Each add draws a number of its own, so two unlinked businesses of one report can be told
    // apart.
    EXPECT_NE(rows[0], rows[1]);
}

// "&Update From MBI" writes the index's business into a stored business with
// its pending change and reads it again; a new business keeps the values for
// its closing save; an unlinked one is not in the index.
TEST_F(BusinessEditorTest, UpdateFromMBITakesTheIndexBusiness) {
    AddRow("B1", 49001, "MBI000010");
    AddRow("B2", 49001, "NOLINK260000001");
    // Has no WHERE, so both rows now differ from the index. B1 can then show that the values were
    // fetched, and B2, still ACME at the end, that they were not.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE OFF_BUSINESS SET BUSINESS = 'ACME', STREETNUM = '450', "
                                 "STREET = 'BAY DR'"));
    const QString update = QStringLiteral("Do you want to update this business from MBI?");
    const QString audit = QStringLiteral("SELECT COUNT(*) FROM Off_Log");
    const QStringList auditBefore = Rows(audit);
    dialogs_.ExpectTask(update, 100);
    // The type change is pending when the update runs and must survive it. The title and the
    // street are read before the exit, so they show that the form itself has taken in the new
    // values.
    OnBusiness([](TfrmOff_Business& form) {
        form.actEditInvolvement->trigger();
        ChooseType(form, 49002);
        form.actUpdateFromMBI->trigger();
        EXPECT_EQ(form.windowTitle(), u"Business [ACME HARDWARE]");
        EXPECT_EQ(Business("STREET").AsString(), u"MAIN ST");
        form.actExit->trigger();
    });
    View("B1");
    EXPECT_EQ(Rows(QStringLiteral("SELECT BUSINESSTYPE, BUSINESS, RTRIM(STREETNUM), STREET, "
                                  "CONTACT FROM OFF_BUSINESS WHERE UNIQUEKEY = 'B1'")),
              QStringList({QStringLiteral("49002|ACME HARDWARE|1200|MAIN ST|WILE COYOTE")}));
    // One audit row more: the pending type and the index's values go out as a single update, and
    // the exit finds nothing left to write.
    EXPECT_EQ(Rows(audit), QStringList({QString::number(auditBefore.first().toInt() + 1)}));

    // B2's number, NOLINK260000001, has no row in the index, so the error is queued in place of
    // the question.
    dialogs_.Expect(core::MsgDlgType::Error,
                    QStringLiteral("Business cannot be located in the Master Business Index."));
    OnBusiness([](TfrmOff_Business& form) { form.actUpdateFromMBI->trigger(); });
    View("B2");
    EXPECT_EQ(Rows(QStringLiteral("SELECT BUSINESS FROM OFF_BUSINESS WHERE UNIQUEKEY = 'B2'")),
              QStringList({QStringLiteral("ACME")}));

    library_.SetAnswer(QStringLiteral("MBI000010"));
    site_.Execute(QStringLiteral("MBI"),
                  QStringLiteral("UPDATE MBI SET CONTACT = 'ROAD RUNNER'"));
    dialogs_.ExpectTask(update, 100);
    OnBusiness([](TfrmOff_Business& form) {
        ChooseType(form, 49001);
        form.actUpdateFromMBI->trigger();
        // The row must still be in its insert: the update only fills the fields, and the business
        // reaches the table with the exit.
        EXPECT_EQ(dtmOffense->tblOff_Business.State(), db::DataSetState::Insert);
        EXPECT_EQ(Business("CONTACT").AsString(), u"ROAD RUNNER");
        form.actExit->trigger();
    });
    Add();
    // The new row's key is made during the add and not known here, so the row is found by leaving
    // out the two that are.
    EXPECT_EQ(Rows(QStringLiteral("SELECT CONTACT FROM OFF_BUSINESS WHERE UNIQUEKEY NOT IN "
                                  "('B1', 'B2')")),
              QStringList({QStringLiteral("ROAD RUNNER")}));
}
