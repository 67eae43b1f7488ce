// Controls whose dataset was quiet while a save or a batch of changes ran:
// enabled again, they show what changed and are spared what did not.
#include "platform/db/Connection.h"
#include "platform/db/SiteFile.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldDataLink.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

class ControlsEnabledAgainTest : public ::testing::Test {
protected:
    ControlsEnabledAgainTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Persons"),
                          QStringLiteral("UNIQUEKEY VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "LName VARCHAR(30), Age INT, Race INT"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        database_.SetConnection(connection_.get());
        connection_->Execute(QStringLiteral(
            "INSERT INTO Persons (UniqueKey, LName, Age, Race) VALUES "
            "('K1', 'Adams', 30, 1), ('K2', 'Jones', 41, 2)"));
        persons_.SetConnection(&database_);
        persons_.SetSQL(QStringLiteral("SELECT * FROM Persons ORDER BY LName"));
        persons_.Open();
        source_.SetDataSet(&persons_);
    }

    // What another workstation writes.
    void WriteElsewhere(const QString& sql) {
        site_.Connect(QStringLiteral("OFFENSE"))->Execute(sql);
    }

    void ReadRowAgain() {
        db::Parameters key{{QStringLiteral("Key"),
                            persons_.FieldByName(QStringLiteral("UNIQUEKEY")).Value()}};
        ASSERT_TRUE(persons_.RefreshCurrentRow(
            QStringLiteral("SELECT * FROM Persons WHERE UniqueKey = :Key"), key));
    }

    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    db::Query persons_;
    ui::DataSource source_;
};

template <typename Control>
void Bind(Control& control, ui::DataSource& source, const char* field) {
    control.SetDataSource(&source);
    control.SetDataField(QLatin1String(field));
}

// Each control shows what a control bound afresh shows: every way a value
// can change while the controls are disabled.
TEST_F(ControlsEnabledAgainTest, ControlsShowEveryChangeMadeWhileTheyWereDisabled) {
    // The race is shown through a text handler that reads the name too.
    persons_.FieldByName(QStringLiteral("Race"))
        .SetOnGetText([](db::Field& field, QString& text, bool) {
            text = field.Owner().FieldByName(QStringLiteral("LName")).AsString() + u'/' +
                   field.AsString();
        });
    const std::vector<std::pair<const char*, std::function<void()>>> spells = {
        {"a value set and posted",
         [&] {
             persons_.Edit();
             persons_.FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Baker"));
             persons_.Post();
         }},
        {"a value another workstation wrote, the row read again in place",
         [&] {
             WriteElsewhere(QStringLiteral("UPDATE Persons SET LName = 'Clark' WHERE UniqueKey = 'K1'"));
             ReadRowAgain();
         }},
        {"a value a trigger wrote at the post, the row read again in place",
         [&] {
             db::SiteFile::Open(site_.SiteFile()).Execute(QStringLiteral(
                 "CREATE TRIGGER Persons_Aged AFTER UPDATE OF Age ON Persons BEGIN "
                 "UPDATE Persons SET LName = 'Aged ' || NEW.Age WHERE UniqueKey = NEW.UniqueKey; "
                 "END"));
             persons_.Edit();
             persons_.FieldByName(QStringLiteral("Age")).SetAsInteger(31);
             persons_.Post();
             ReadRowAgain();
         }},
        {"an edit cancelled",
         [&] {
             persons_.Edit();
             persons_.FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Temp"));
             persons_.Cancel();
         }},
        {"another row made current", [&] { persons_.Next(); }},
        {"another row and back, the rows read again",
         [&] {
             persons_.Next();
             WriteElsewhere(QStringLiteral("UPDATE Persons SET Age = 55 WHERE UniqueKey = 'K1'"));
             persons_.Refresh();
             persons_.First();
         }},
        {"a display format given",
         [&] { persons_.FieldByName(QStringLiteral("Age")).SetDisplayFormat(QStringLiteral("0.00")); }},
    };
    for (const auto& [spell, step] : spells) {
        SCOPED_TRACE(spell);
        persons_.First();
        ui::DBEdit name, age;
        ui::DBText race;
        Bind(name, source_, "LName");
        Bind(age, source_, "Age");
        Bind(race, source_, "Race");
        {
            const db::ControlsDisabled quiet(persons_);
            step();
        }
        ui::DBEdit freshName, freshAge;
        ui::DBText freshRace;
        Bind(freshName, source_, "LName");
        Bind(freshAge, source_, "Age");
        Bind(freshRace, source_, "Race");
        EXPECT_EQ(name.text(), freshName.text());
        EXPECT_EQ(age.text(), freshAge.text());
        EXPECT_EQ(race.text(), freshRace.text());
        persons_.FieldByName(QStringLiteral("Age")).SetDisplayFormat(QString());
    }

    // A format given once the fields exist, the controls then enabled again
    // with nothing else to tell, as a form has them show it.
    ui::DBEdit age;
    Bind(age, source_, "Age");
    persons_.FieldByName(QStringLiteral("Age")).SetDisplayFormat(QStringLiteral("0.0"));
    persons_.DisableControls();
    persons_.EnableControls();
    EXPECT_EQ(age.text(), QStringLiteral("55.0"));
}

// A save that writes one field asks only that field's controls to show again,
// and a value the user typed but that is not written yet is dropped as before.
TEST_F(ControlsEnabledAgainTest, OnlyTheControlsOfFieldsThatChangedAreAskedToShowAgain) {
    QObject nameControl, ageControl;
    ui::FieldDataLink name(&nameControl), age(&ageControl);
    int nameShown = 0, ageShown = 0;
    name.OnDataChange = [&] { ++nameShown; };
    age.OnDataChange = [&] { ++ageShown; };
    name.SetDataSource(&source_);
    name.SetDataField(QStringLiteral("LName"));
    age.SetDataSource(&source_);
    age.SetDataField(QStringLiteral("Age"));
    nameShown = ageShown = 0;
    {
        const db::ControlsDisabled quiet(persons_);
        persons_.Edit();
        persons_.FieldByName(QStringLiteral("Age")).SetAsInteger(32);
        persons_.Post();
    }
    EXPECT_EQ(nameShown, 0);
    EXPECT_EQ(ageShown, 1);

    // Typed, then dropped by a spell that does not post it.
    name.UserChanged([] {});
    ASSERT_TRUE(name.Modified());
    {
        const db::ControlsDisabled quiet(persons_);
        persons_.Cancel();
    }
    EXPECT_FALSE(name.Modified());
    EXPECT_EQ(nameShown, 2);  // shown as the edit began, and again as it was dropped
}

// A control that goes while its data source tells the controls leaves the
// others told.
TEST_F(ControlsEnabledAgainTest, AControlRemovedWhileTheControlsAreToldLeavesTheOthersTold) {
    auto second = std::make_unique<ui::DBEdit>();
    QObject remover;
    ui::FieldDataLink removing(&remover);
    removing.OnDataChange = [&] {
        if (persons_.RecNo() == 2) second.reset();
    };
    removing.SetDataSource(&source_);
    removing.SetDataField(QStringLiteral("LName"));
    ui::DBEdit third;
    Bind(*second, source_, "LName");
    Bind(third, source_, "LName");
    persons_.Next();
    EXPECT_FALSE(second);
    EXPECT_EQ(third.text(), QStringLiteral("Jones"));
    persons_.First();
    EXPECT_EQ(third.text(), QStringLiteral("Adams"));
}

}  // namespace
