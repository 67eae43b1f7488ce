/*
 * Tests three parts of the foundation code against real data sets. The choice tests fill in-memory
 * tables and check how a lookup combo's data set is filtered on entry and given back afterwards.
 * The county and charge tests insert rows into the CFG database of a site, make the data module
 * over them and watch its queries follow a state or a master row. Much of what is checked is what
 * must stay as it was: filters, current records, event handlers and field values.
 */
#include "foundation/dmCharges.h"
#include "foundation/dmCounties.h"
#include "foundation/utChoices.h"
#include "platform/db/datasets/VirtualTable.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "tests/foundation/MastCfgSite.h"

#include <gtest/gtest.h>

// The choice routines, the counties by state and the charges' details.

namespace {

using test::MastCfgTest;

struct Choice {
    int group;
    int choice;
    // An invalid QVariant, written {} in the rows, leaves SubGroupID null.
    QVariant subGroup;
    const char* text;
    bool include;
    bool isDefault;
};

class ChoicesTest : public ::testing::Test {
protected:
    // Both tables get the same columns, but only choices_ gets rows; other_ stays empty and serves
    // as a second data set to switch to. The rows cover a choice with a subgroup (1201), an
    // included default (1202), an excluded choice (1203) and a default that is itself excluded
    // (1401).
    ChoicesTest() {
        using db::FieldType;
        for (auto* choices : {&choices_, &other_}) {
            choices->AddField(QStringLiteral("GroupID"), FieldType::Integer);
            choices->AddField(QStringLiteral("ChoiceID"), FieldType::Integer);
            choices->AddField(QStringLiteral("SubGroupID"), FieldType::Integer);
            choices->AddField(QStringLiteral("LongDescr"), FieldType::String, 75);
            choices->AddField(QStringLiteral("Include"), FieldType::Boolean);
            choices->AddField(QStringLiteral("Default"), FieldType::Boolean);
        }
        Add(choices_, {{12, 1201, 5, "Spouse", true, false},
                       {12, 1202, {}, "Child", true, true},
                       {12, 1203, {}, "Former", false, false},
                       {13, 1301, {}, "House", true, false},
                       {14, 1401, {}, "Old default", false, true}});
    }
    // RestoreLookupFilter takes no argument, so the choice routines themselves remember which data
    // set they filtered. Restoring here makes them let go of it before the tables of this test are
    // destroyed.
    ~ChoicesTest() override { RestoreLookupFilter(); }
    static void Add(db::DataSet& choices, std::initializer_list<Choice> rows) {
        for (const Choice& c : rows) {
            choices.Append();
            choices.FieldByName(QStringLiteral("GroupID")).SetValue(c.group);
            choices.FieldByName(QStringLiteral("ChoiceID")).SetValue(c.choice);
            choices.FieldByName(QStringLiteral("SubGroupID")).SetValue(c.subGroup);
            choices.FieldByName(QStringLiteral("LongDescr")).SetValue(QLatin1String(c.text));
            choices.FieldByName(QStringLiteral("Include")).SetValue(c.include);
            choices.FieldByName(QStringLiteral("Default")).SetValue(c.isDefault);
            choices.Post();
        }
        // Posting leaves the last row current, so the table is put back on its first row.
        choices.First();
    }
    // Walks the rows that pass the current filter and leaves the data set at its end.
    QStringList Visible(db::DataSet& choices) {
        QStringList texts;
        for (choices.First(); !choices.Eof(); choices.Next())
            texts << choices.FieldByName(QStringLiteral("LongDescr")).AsString();
        return texts;
    }
    ui::DBLookupCombo& Combo(int tag, db::DataSet& list) {
        auto* combo = new ui::DBLookupCombo;
        // The fixture owns the combo through a pointer, so the returned reference stays good when
        // a later call makes the vector grow.
        combos_.emplace_back(combo);
        combo->SetListDataSet(&list);
        combo->SetKeyField(QStringLiteral("ChoiceID"));
        combo->SetListField(QStringLiteral("LongDescr"));
        // The tag carries the GroupID: tag 12 becomes "GroupID = 12" in the filter that
        // PrepareLookupComboDropDown sets.
        combo->SetTag(tag);
        return *combo;
    }

    db::VirtualTable choices_;
    db::VirtualTable other_;
    // Declared after the tables so that the combos are destroyed before the data sets they list.
    std::vector<std::unique_ptr<ui::DBLookupCombo>> combos_;
};

TEST_F(ChoicesTest, EnteringAComboFiltersToItsGroupAndLeavingGivesTheFilterBack) {
    struct Case {
        const char* filter;
        bool filtered;
    };
    // The filter's text and its on/off flag are saved separately. The third case shows why: it has
    // a text that is switched off, and restoring the text alone or switching it on would change
    // what the data set shows.
    for (const Case& c :
         {Case{"", false}, Case{"GroupID = 13", true}, Case{"GroupID = 13", false}}) {
        choices_.SetFilter(QLatin1String(c.filter));
        choices_.SetFiltered(c.filtered);
        PrepareLookupComboDropDown(Combo(12, choices_));
        EXPECT_EQ(choices_.Filter(), QStringLiteral("Include = True and GroupID = 12"));
        // Of the rows of group 12, Former drops out because its Include is false.
        EXPECT_EQ(Visible(choices_),
                  (QStringList{QStringLiteral("Spouse"), QStringLiteral("Child")}));
        RestoreLookupFilter();
        EXPECT_EQ(choices_.Filter(), QLatin1String(c.filter));
        EXPECT_EQ(choices_.Filtered(), c.filtered);
    }
}

// The earlier filter has to come back before the second combo sets its own. If the group 12 filter
// were saved as the original instead, the final restore would leave the data set on group 12 and
// the filter for group 14 would be lost.
TEST_F(ChoicesTest, TheSecondComboGivesTheFirstDataSetItsFilterBack) {
    choices_.SetFilter(QStringLiteral("GroupID = 14"));
    choices_.SetFiltered(true);
    PrepareLookupComboDropDown(Combo(12, choices_));
    PrepareLookupComboDropDown(Combo(13, choices_));
    EXPECT_EQ(Visible(choices_), QStringList{QStringLiteral("House")});
    RestoreLookupFilter();
    EXPECT_EQ(choices_.Filter(), QStringLiteral("GroupID = 14"));
    EXPECT_TRUE(choices_.Filtered());

    PrepareLookupComboDropDown(Combo(12, choices_));
    // The second combo lists another data set this time, and the switch alone must give choices_
    // its filter back, without a call of RestoreLookupFilter.
    PrepareLookupComboDropDown(Combo(13, other_));
    EXPECT_EQ(choices_.Filter(), QStringLiteral("GroupID = 14"));
    EXPECT_TRUE(other_.Filtered());
}

TEST_F(ChoicesTest, DropDownSizeIsComputedOnce) {
    struct Case {
        int screen, font, records, rows;
    };
    // With a screen height of 1080 and a font height of 13 the list stops at 27 rows, so 300
    // records give 27 and 10 records give 10. A font height of -13 counts like 13.
    for (const Case& c : {Case{1080, 13, 300, 27}, {1080, 13, 10, 10}, {1080, -13, 300, 27}})
        EXPECT_EQ(ChoiceDropDownRows(c.screen, c.font, c.records), c.rows);

    auto& combo = Combo(12, choices_);
    combo.resize(40, 20);
    PrepareLookupComboDropDown(combo);
    // Two rows pass the filter of group 12, Spouse and Child, so the list is two rows high. Its
    // width outgrows the 40 pixels of the combo.
    EXPECT_EQ(combo.DropDownRows(), 2);
    EXPECT_GT(combo.DropDownWidth(), 40);
    // A row count set after the first drop-down survives the next one, which would otherwise put
    // it back to 2.
    combo.SetDropDownRows(7);
    PrepareLookupComboDropDown(combo);
    EXPECT_EQ(combo.DropDownRows(), 7);
}

TEST_F(ChoicesTest, GroupSubGroupAndDefaultOfAChoice) {
    // The filter shows group 13 only, yet the calls below ask for choices of groups 12 and 14. The
    // routines must therefore look past the current filter and put it back, along with the current
    // record.
    choices_.SetFilter(QStringLiteral("GroupID = 13"));
    choices_.SetFiltered(true);
    int value = -1;
    EXPECT_TRUE(GetChoiceGroupID(1201, choices_, value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(GetChoiceSubGroupID(1201, choices_, value));
    EXPECT_EQ(value, 5);
    // Choice 1202 exists but its subgroup is null, which counts as not found, just like the
    // unknown choice 9999.
    EXPECT_FALSE(GetChoiceSubGroupID(1202, choices_, value));
    EXPECT_FALSE(GetChoiceGroupID(9999, choices_, value));
    EXPECT_TRUE(GetDefaultChoiceID(12, choices_, value));
    EXPECT_EQ(value, 1202);
    // The default of group 14 has Include set to false, so the group counts as having no default.
    EXPECT_FALSE(GetDefaultChoiceID(14, choices_, value));
    EXPECT_EQ(choices_.Filter(), QStringLiteral("GroupID = 13"));
    EXPECT_TRUE(choices_.Filtered());
    // House was the current record before the lookups and must still be current after them.
    EXPECT_EQ(choices_.FieldByName(QStringLiteral("LongDescr")).AsString(),
              QStringLiteral("House"));
}

TEST_F(ChoicesTest, BackspaceOrDeleteClearsTheLookupOnlyWithoutModifiers) {
    db::VirtualTable person;
    person.AddField(QStringLiteral("Relation"), db::FieldType::Integer);
    person.Append();
    person.FieldByName(QStringLiteral("Relation")).SetValue(1201);
    person.Post();
    ui::DataSource source(nullptr, &person);
    auto& combo = Combo(12, choices_);
    combo.SetDataSource(&source);
    combo.SetDataField(QStringLiteral("Relation"));
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool clears;
    };
    // Control, Shift and Alt each block the clearing, but the keypad flag does not, so Delete on
    // the numeric keypad works like the other Delete key.
    const Case cases[] = {
        {Qt::Key_Delete, Qt::ControlModifier, false}, {Qt::Key_Backspace, Qt::ShiftModifier, false},
        {Qt::Key_Delete, Qt::AltModifier, false},     {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Delete, Qt::KeypadModifier, true},   {Qt::Key_Backspace, Qt::NoModifier, true}};
    for (const Case& c : cases) {
        ClearLookupOnKey(combo, c.key, c.modifiers);
        EXPECT_EQ(person.FieldByName(QStringLiteral("Relation")).IsNull(), c.clears) << c.key;
        // Clearing leaves the row in an edit state. Cancel brings 1201 back, so the next clearing
        // case starts from a value and cannot pass on a field that is already null.
        if (person.State() != db::DataSetState::Browse) person.Cancel();
    }
}

// ---- Counties

class CountiesTest : public MastCfgTest {
protected:
    CountiesTest() {
        // The county's name also serves as its unique key, so each name may be inserted once.
        for (const auto& [county, state] :
             {std::pair{"Duval", "FL"}, {"Clay", "FL"}, {"Cobb", "GA"}})
            site_.Execute(QStringLiteral("CFG"),
                          QStringLiteral("INSERT INTO CfgStateCounty (UniqueKey, County, State) "
                                         "VALUES (:County, :County, :State)"),
                          {{QStringLiteral("County"), QLatin1String(county)},
                           {QStringLiteral("State"), QLatin1String(state)}});
        // Only Georgia gets a row in CfgState. FL has none, which lets a test tell a state's name
        // that must be looked up from a code that is used as it stands.
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgState (UNIQUEKEY, CODE, DESCRIPT) VALUES "
                                     "('G', 'GA', 'Georgia')"));
        counties_ = std::make_unique<TdtmCounties>();
    }
    QStringList Counties() {
        QStringList names;
        TTvMSQuery& q = counties_->qryCfgCounties;
        for (q.First(); !q.Eof(); q.Next())
            names << q.FieldByName(QStringLiteral("County")).AsString();
        return names;
    }
    std::unique_ptr<TdtmCounties> counties_;
};

TEST_F(CountiesTest, CountiesOfTheChosenOrThePrimaryAgencysState) {
    // Before a state is chosen the query shows no counties, rather than all of them.
    EXPECT_TRUE(Counties().isEmpty());
    counties_->FilterByState(QStringLiteral("GA"));
    EXPECT_EQ(Counties(), QStringList{QStringLiteral("Cobb")});
    // An apostrophe in the state must be taken as part of the value: no county matches and no
    // error is raised.
    counties_->FilterByState(QStringLiteral("G'A"));
    EXPECT_TRUE(Counties().isEmpty());

    struct Case {
        const char* orgState;
        QStringList counties;
    };
    // With no state given, the agency's ORG_STATE decides. "Georgia" is found in CfgState and
    // becomes GA, which gives Cobb; "FL" has no row there and is used as the code; an empty value
    // gives no counties. Clay comes before Duval although Duval was inserted first, so the query
    // sorts by name.
    const Case cases[] = {{"Georgia", {QStringLiteral("Cobb")}},
                          {"FL", {QStringLiteral("Clay"), QStringLiteral("Duval")}},
                          {"", {}}};
    for (const Case& c : cases) {
        // The update has no WHERE clause, so it sets the state of every agency row, the primary
        // agency's included.
        site_.Execute(QStringLiteral("CFG"), QStringLiteral("UPDATE CFGAGNCY SET ORG_STATE = :S"),
                      {{QStringLiteral("S"), QLatin1String(c.orgState)}});
        counties_->FilterByState(QString());
        EXPECT_EQ(Counties(), c.counties) << c.orgState;
    }
    counties_->ClearFilter();
    EXPECT_EQ(Counties().size(), 3);
}

TEST_F(CountiesTest, ChangingTheStateClearsACountyOfTheOldStateOnlyInEdit) {
    db::VirtualTable address;
    address.AddField(QStringLiteral("County"), db::FieldType::String, 50);
    address.Append();
    address.FieldByName(QStringLiteral("County")).SetAsString(QStringLiteral("Duval"));
    address.Post();
    ui::DataSource source(nullptr, &address);
    counties_->ClearFilter();
    ui::DBLookupCombo combo;
    combo.SetListDataSet(&counties_->qryCfgCounties);
    combo.SetKeyField(QStringLiteral("County"));
    combo.SetListField(QStringLiteral("County"));
    combo.SetDataSource(&source);
    combo.SetDataField(QStringLiteral("County"));
    // The steps below mean something only if the combo really shows the stored county first.
    ASSERT_EQ(combo.currentText(), QStringLiteral("Duval"));

    // The address is being browsed, not edited, so its county stays although Duval is not in
    // Georgia.
    counties_->ChangeState(QStringLiteral("GA"), &combo);
    EXPECT_EQ(address.FieldByName(QStringLiteral("County")).AsString(), QStringLiteral("Duval"));
    address.Edit();
    // Now the row is in edit, but Duval belongs to FL, so there is nothing to clear.
    counties_->ChangeState(QStringLiteral("FL"), &combo);
    EXPECT_EQ(address.FieldByName(QStringLiteral("County")).AsString(), QStringLiteral("Duval"));
    counties_->ChangeState(QStringLiteral("GA"), &combo);
    EXPECT_TRUE(address.FieldByName(QStringLiteral("County")).IsNull());
    // Looking for the county in the new state must not leave the query filtered.
    EXPECT_FALSE(counties_->qryCfgCounties.Filtered());
}

// ---- Charges

class ChargesTest : public MastCfgTest {
protected:
    // Charge 10 has a cross-reference of type 1 (X1) and one of type 2 (X2), while charge 20 has
    // neither; both have a category. Moving from one charge to the other therefore empties some
    // details and changes another. The module is made after the rows are inserted.
    ChargesTest() {
        const auto cfg = [this](const char* sql) {
            site_.Execute(QStringLiteral("CFG"), QLatin1String(sql));
        };
        cfg("INSERT INTO FSS_AFIS (ChargeNum, FSN, ACL, INACTIVE) VALUES (10, '810.02', 'F', 0)");
        cfg("INSERT INTO FSS_AFIS (ChargeNum, FSN, ACL, INACTIVE) VALUES (20, '812.014', 'M', 0)");
        cfg("INSERT INTO CfgUcrNibrsChoices (CodeID, Code, Description, UniqueKey) VALUES "
            "(1, '05A', 'Burglary', 'U1'), (2, '220', 'Burglary/B&E', 'N1')");
        cfg("INSERT INTO FssUcrNibrsXref (CodeID, ChargeNum, TypeID, [Default], UNIQUEKEY) VALUES "
            "(1, 10, 1, 1, 'X1'), (2, 10, 2, 0, 'X2')");
        cfg("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr, Include) VALUES "
            "('C1', 50, 5001, 'Property', 1)");
        cfg("INSERT INTO FSS_Category (ChargeNum, ChoiceID, UNIQUEKEY) VALUES (10, 5001, 'K1'), "
            "(20, 5001, 'K2')");
        charges_ = std::make_unique<TdtmCharges>();
    }
    std::unique_ptr<TdtmCharges> charges_;
};

TEST_F(ChargesTest, ScrollingTheStatutesReopensTheirDetails) {
    TdtmCharges& c = *charges_;
    EXPECT_TRUE(c.tblFssUcrXref.IsEmpty());
    c.tblFSS_AFIS.Open();
    ASSERT_EQ(c.tblFSS_AFIS.FieldByName(QStringLiteral("ChargeNum")).AsInteger(), 10);
    // Moving away and back makes the table scroll, and that scroll is what reopens the details for
    // charge 10.
    c.tblFSS_AFIS.Next();
    c.tblFSS_AFIS.First();
    // Type 1 rows appear in the UCR table and type 2 rows in the NIBRS table. The description is
    // put together from code and text, as in "05A - Burglary".
    EXPECT_EQ(c.tblFssUcrXref.FieldByName(QStringLiteral("UcrCodeDescr")).AsString(),
              QStringLiteral("05A - Burglary"));
    EXPECT_EQ(c.tblFssNibrsXref.FieldByName(QStringLiteral("NibrsCode")).AsString(),
              QStringLiteral("220"));
    EXPECT_EQ(c.qryFssUcrXref.FieldByName(QStringLiteral("CodeDescrCalc")).AsString(),
              QStringLiteral("05A - Burglary"));
    EXPECT_EQ(c.tblFSS_Category.FieldByName(QStringLiteral("ChoiceDescription")).AsString(),
              QStringLiteral("Property"));
    c.tblFSS_AFIS.Next();
    // Charge 20 has no cross-reference, so the table must become empty instead of keeping the row
    // of charge 10. Its category changes to K2.
    EXPECT_TRUE(c.tblFssUcrXref.IsEmpty());
    EXPECT_EQ(c.tblFSS_Category.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(),
              QStringLiteral("K2"));
}

TEST_F(ChargesTest, LinkingAnotherMasterGivesTheOldOneItsHandlerBack) {
    int ownCalls = 0;
    db::VirtualTable master;
    master.AddField(QStringLiteral("Charge"), db::FieldType::Integer);
    for (int charge : {20, 10}) {
        master.Append();
        master.FieldByName(QStringLiteral("Charge")).SetValue(charge);
        master.Post();
    }
    // The handler is set after the rows are posted, so filling the table is not counted.
    master.AfterScroll = [&ownCalls](db::DataSet&) { ++ownCalls; };
    charges_->SetChargesMasterDetail(&master, QStringLiteral("Charge"));
    // One scroll must do two things: call the master's own handler, which linking has to keep in
    // the chain, and open the details of charge 10, which is the last row.
    master.Last();
    EXPECT_EQ(ownCalls, 1);
    EXPECT_EQ(charges_->tblFssUcrXref.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(),
              QStringLiteral("X1"));

    ui::DataSource afis(nullptr, &charges_->tblFSS_AFIS);
    charges_->SetChargesMasterDetail(&afis, QStringLiteral("ChargeNum"));
    // This moves to charge 20, which has no cross-reference. The master's own handler still counts
    // the scroll, but X1 stays in the detail table, which shows that the old master no longer
    // drives it.
    master.First();
    EXPECT_EQ(ownCalls, 2);
    EXPECT_EQ(charges_->tblFssUcrXref.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(),
              QStringLiteral("X1"));
}

TEST_F(ChargesTest, APostReturnsToTheSameRowWithANewKey) {
    TdtmCharges& c = *charges_;
    c.tblFSS_AFIS.Open();
    c.tblFssUcrXref.Append();
    // Append itself fills in a 22-character key and the type that belongs to this table, before a
    // field is set by hand.
    EXPECT_EQ(c.tblFssUcrXref.FieldByName(QStringLiteral("UNIQUEKEY")).AsString().size(), 22);
    EXPECT_EQ(c.tblFssUcrXref.FieldByName(QStringLiteral("TypeID")).AsInteger(), 1);
    c.tblFssUcrXref.FieldByName(QStringLiteral("ChargeNum")).SetValue(10);
    c.tblFssUcrXref.FieldByName(QStringLiteral("CodeID")).SetValue(1);
    c.tblFssUcrXref.FieldByName(QStringLiteral("Default")).SetValue(false);
    // The key is read before Post, so that the row found afterwards can be compared with it.
    const QString key = c.tblFssUcrXref.FieldByName(QStringLiteral("UNIQUEKEY")).AsString();
    c.tblFssUcrXref.Post();
    // X1 and the new row make two. The new row must still be current after the post, with its code
    // 05A found again from CodeID 1.
    EXPECT_EQ(c.tblFssUcrXref.RecordCount(), 2);
    EXPECT_EQ(c.tblFssUcrXref.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(), key);
    EXPECT_EQ(c.tblFssUcrXref.FieldByName(QStringLiteral("UcrCode")).AsString(),
              QStringLiteral("05A"));
    // Deletes the current row, which is the one just posted, and leaves X1.
    c.tblFssUcrXref.Delete();
    EXPECT_EQ(c.tblFssUcrXref.RecordCount(), 1);
}

}  // namespace
