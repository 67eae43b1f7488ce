/*
 * Checks the shared settings module against a SharedINI table in the CFG database: typed reads
 * with defaults, writes that replace, reads that notice outside changes, and errors that end in a
 * message box. The fixture supplies the site, the key function and the scripted dialogs, but not
 * the table. A test calls CreateSharedINI first when it needs one, and the error test relies on
 * its absence. Stored reads the rows back over a connection of its own, past the module under
 * test.
 */
#include "foundation/dmSharedINI.h"
#include "foundation/utTransLog.h"
#include "platform/db/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>

// The shared settings, as every workstation of a site reads and writes them.

namespace {

// The server's key function, which the site's schema supplies.
class ScopedUniqueIdFunction {
public:
    // Registers a scalar function that returns a 22-character text key. The @Guid argument is
    // declared to match the call but not read; each call makes a fresh key. A scalar function has
    // no rows, so the result pointer is null.
    ScopedUniqueIdFunction() {
        db::Registry::Instance().Register(db::MakeServerObject(
            db::ObjectKind::ScalarFunction, QStringLiteral("fntv_GetUniqueID"),
            {{db::ReturnValueName, db::ValueType::Text, 22, db::ParameterDirection::ReturnValue},
             {QStringLiteral("@Guid"), db::ValueType::Text, 0, db::ParameterDirection::Input}},
            {}, [](db::Connection&, db::Parameters& parameters) {
                parameters.Set(db::ReturnValueName, CreateUniqueKey());
                return std::unique_ptr<db::Result>();
            }));
    }
    // The registry is one instance for the whole process, so the function is taken out again to
    // keep it from reaching other tests.
    ~ScopedUniqueIdFunction() {
        db::Registry::Instance().Unregister(QStringLiteral("fntv_GetUniqueID"));
    }
};

class SharedINITest : public ::testing::Test {
protected:
    void CreateSharedINI() {
        site_.CreateTable(QStringLiteral("CFG"), QStringLiteral("SharedINI"),
                          QStringLiteral("VariableGroup VARCHAR(50), VariableId VARCHAR(50), "
                                         "VariableValue VARCHAR(255), UNIQUEKEY VARCHAR(22)"));
    }
    // Returns one value for each row with this id, so a duplicate row shows as a second entry. It
    // selects by id alone, not by group, and also checks on the way that each row got a full
    // 22-character key.
    QStringList Stored(const QString& id) {
        const auto rows =
            site_.Connect(QStringLiteral("CFG"))
                ->Query(
                    QStringLiteral(
                        "SELECT VariableValue, UniqueKey FROM SharedINI WHERE VariableId = :Id"),
                    {{QStringLiteral("Id"), id}});
        QStringList values;
        for (qsizetype row = 0; row < rows->RowCount(); ++row) {
            values << rows->Value(row, 0).toString();
            EXPECT_EQ(rows->Value(row, 1).toString().size(), 22);
        }
        return values;
    }

    // Declared first, so the function is registered before the site exists and removed only after
    // everything else is gone.
    ScopedUniqueIdFunction uniqueId_;
    test::TempSite site_;
    test::ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    test::ScriptedDialogs dialogs_;
};

}  // namespace

TEST_F(SharedINITest, TypedValuesWithDefaults) {
    CreateSharedINI();
    TdtmSharedINI settings;
    const QString group = QStringLiteral("Offense");
    // Each value is stored under "Is" plus its own text, so the empty value gets the id "Is".
    for (const char* value : {"true", "0", "Yes", "12a", "42", "FALSE", ""})
        settings.WriteStringValue(group, QLatin1String("Is") + QLatin1String(value),
                                  QLatin1String(value));
    // Text that does not fit the asked type gives the default: "12a" is not read as 12 but gives
    // -1, and "true" as an integer gives -1 too. Numbers do count as booleans, so "0" is false and
    // "42" true. "FALSE" is recognised in capitals, and an empty value behaves like a missing one.
    const struct {
        const char* id;
        bool boolean;  // with the default true
        int integer;   // with the default -1
    } cases[] = {
        {"Istrue", true, -1}, {"Is0", false, 0},      {"IsYes", true, -1}, {"Is12a", true, -1},
        {"Is42", true, 42},   {"IsFALSE", false, -1}, {"Is", true, -1},    {"Missing", true, -1},
    };
    for (const auto& c : cases) {
        const QString id = QLatin1String(c.id);
        EXPECT_EQ(settings.GetBooleanValue(group, id, true), c.boolean) << c.id;
        EXPECT_EQ(settings.GetIntegerValue(group, id, -1), c.integer) << c.id;
    }
    // With the default turned round the answer turns too, which proves that "Yes" is not
    // understood as true but falls back to the default.
    EXPECT_FALSE(settings.GetBooleanValue(group, QStringLiteral("IsYes"), false));
    EXPECT_EQ(settings.GetStringValue(group, QStringLiteral("Missing"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
}

TEST_F(SharedINITest, WritingTwiceKeepsOneRow) {
    CreateSharedINI();
    TdtmSharedINI settings;
    const QString group = QStringLiteral("Case");
    EXPECT_FALSE(settings.CheckIfExist(group, QStringLiteral("Days")));
    settings.WriteIntegerValue(group, QStringLiteral("Days"), 30);
    EXPECT_TRUE(settings.CheckIfExist(group, QStringLiteral("Days")));
    // The second write has to update the row found for this group and id; a plain insert would
    // make Stored return both 30 and 45.
    settings.WriteIntegerValue(group, QStringLiteral("Days"), 45);
    EXPECT_EQ(Stored(QStringLiteral("Days")), QStringList{QStringLiteral("45")});

    // The stored text follows the argument: 1 is kept as "1", while false below is kept as
    // "FALSE". Both forms are readable as booleans.
    settings.WriteBooleanValue(group, QStringLiteral("Flag"), 1);
    EXPECT_EQ(Stored(QStringLiteral("Flag")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(settings.GetBooleanValue(group, QStringLiteral("Flag"), false));
    settings.WriteBooleanValue(group, QStringLiteral("Flag"), false);
    EXPECT_EQ(Stored(QStringLiteral("Flag")), QStringList{QStringLiteral("FALSE")});

    // Another instance, as another workstation would, sees the same setting.
    EXPECT_EQ(TdtmSharedINI().GetIntegerValue(group, QStringLiteral("Days"), 0), 45);
}

TEST_F(SharedINITest, EachReadSeesWhatAnotherWorkstationWroteSinceTheLast) {
    CreateSharedINI();
    TdtmSharedINI settings;
    const QString group = QStringLiteral("Offense");
    TdtmSharedINI().WriteStringValue(group, QStringLiteral("Url"), QStringLiteral("first"));
    EXPECT_EQ(settings.GetStringValue(group, QStringLiteral("Url"), QString()),
              QStringLiteral("first"));
    // Changes the row behind the back of the settings object, which has already read "first". A
    // value cached at the first read would fail the next check.
    site_.Connect(QStringLiteral("CFG"))
        ->Execute(QStringLiteral("UPDATE SharedINI SET VariableValue = 'second' WHERE "
                                 "VariableId = 'Url'"));
    EXPECT_EQ(settings.GetStringValue(group, QStringLiteral("Url"), QString()),
              QStringLiteral("second"));
    site_.Connect(QStringLiteral("CFG"))
        ->Execute(QStringLiteral("DELETE FROM SharedINI WHERE VariableId = 'Url'"));
    // Once the row is gone the caller's default applies, not the value last seen.
    EXPECT_EQ(settings.GetStringValue(group, QStringLiteral("Url"), QStringLiteral("gone")),
              QStringLiteral("gone"));
}

TEST_F(SharedINITest, ErrorsAreShownAndNotRaised) {
    TdtmSharedINI settings;  // no table SharedINI
    dialogs_.Expect(core::MsgDlgType::Error,
                    QStringLiteral(" / Procedure : TdtmSharedINI.GetStringValue"));
    // A failed read returns an empty string, not the default "d" that a merely missing setting
    // would give. Callers cannot count on their default when the table is unreachable.
    EXPECT_EQ(
        settings.GetStringValue(QStringLiteral("G"), QStringLiteral("I"), QStringLiteral("d")),
        QString());
    // A write first asks whether the setting exists. That check shows its own error and does not
    // stop the write, which then fails as well. One box from the read and two from the write make
    // the three counted below.
    dialogs_
        .Expect(core::MsgDlgType::Error,
                QStringLiteral(" / Procedure : TdtmSharedINI.CheckIfExist"))
        .Expect(core::MsgDlgType::Error,
                QStringLiteral(" / Procedure : TdtmSharedINI.WriteVariableValue"));
    settings.WriteStringValue(QStringLiteral("G"), QStringLiteral("I"), QStringLiteral("v"));
    EXPECT_EQ(dialogs_.Shown().size(), 3u);
}
