/*
 * Checks how the fields and rows of a VirtualTable behave: typed and old values, display formats,
 * text handlers, defaults, calculated and lookup fields, searches, bookmarks, blobs and change
 * signals. Tests share a fixture with three persons and two codes and reach the current row's
 * fields through F; some build a table of their own. The usual path is Edit or Append, writes to
 * fields, then Post or Cancel, with values checked on the way. The later tests count DataChanged
 * signals to see what controls are told.
 */
#include "platform/core/DateTime.h"
#include "platform/db/datasets/VirtualTable.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace {

using db::FieldKind;
using db::FieldType;
using db::LocateOption;

// The rows have gaps on purpose: K2 has no DOB, K3 has no weight, and K3's code W has no row in
// codes_. Changing a row here can break tests far below.
class FieldTest : public ::testing::Test {
protected:
    FieldTest() {
        // Error messages about the table begin with this name, and a test compares one in full.
        persons_.setObjectName(QStringLiteral("tblPersons"));
        // Written in capitals here but asked for as "UniqueKey" below, which works because field
        // names match in any letter case.
        persons_.AddField(QStringLiteral("UNIQUEKEY"), FieldType::String, 22);
        persons_.AddField(QStringLiteral("LName"), FieldType::String, 30);
        persons_.AddField(QStringLiteral("Code"), FieldType::String, 1);
        persons_.AddField(QStringLiteral("DOB"), FieldType::DateTime);
        persons_.AddField(QStringLiteral("Weight"), FieldType::Float);
        // Smith and smithers share their first letters but differ in case, which the search
        // options below depend on.
        Add("K1", "Smith", "V", EncodeDate(1980, 2, 3) + EncodeTime(14, 5, 0, 0), 1234.5);
        Add("K2", "smithers", "S", 0, 80);
        Add("K3", "Jones", "W", EncodeDate(2001, 12, 31), QVariant());
        codes_.AddField(QStringLiteral("Code"), FieldType::String, 1);
        codes_.AddField(QStringLiteral("Description"), FieldType::String, 30);
        for (const auto& [code, description] :
             {std::pair{"V", "Victim"}, std::pair{"S", "Suspect"}}) {
            codes_.Append();
            codes_.FieldByName(QStringLiteral("Code")).SetAsString(QString::fromLatin1(code));
            codes_.FieldByName(QStringLiteral("Description"))
                .SetAsString(QString::fromLatin1(description));
            codes_.Post();
        }
        // Adding leaves the table on the last row, K3; the tests expect to start on K1.
        persons_.First();
    }

    // A dob of 0 stands for no date: the field is not written and stays null. A weight is written
    // even when it is a null QVariant, which leaves the field null as well.
    void Add(const char* key, const char* name, const char* code, TDateTime dob, QVariant weight) {
        persons_.Append();
        persons_.FieldByName(QStringLiteral("UniqueKey")).SetAsString(QString::fromLatin1(key));
        persons_.FieldByName(QStringLiteral("LName")).SetAsString(QString::fromLatin1(name));
        persons_.FieldByName(QStringLiteral("Code")).SetAsString(QString::fromLatin1(code));
        if (dob != 0) persons_.FieldByName(QStringLiteral("DOB")).SetAsDateTime(dob);
        persons_.FieldByName(QStringLiteral("Weight")).SetValue(weight);
        persons_.Post();
    }

    // A field shows the value of the current row, so the same call gives another value once the
    // table has moved.
    db::Field& F(const char* name) { return persons_.FieldByName(QString::fromLatin1(name)); }

    db::VirtualTable persons_;
    db::VirtualTable codes_;
};

}  // namespace

TEST_F(FieldTest, NamesMatchInAnyLetterCase) {
    // Compares addresses: both spellings must give the very same field object.
    EXPECT_EQ(&F("UniqueKey"), &F("uniquekey"));
    EXPECT_EQ(persons_.FindField(QStringLiteral("NOTE3")), nullptr);
    try {
        // For an unknown name FindField returns null, while FieldByName throws and quotes the name
        // as it was asked for.
        F("NOTE3");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("tblPersons: Field 'NOTE3' not found"));
    }
}

TEST_F(FieldTest, ValuesAreTypedAndWrittenOnlyWhileEditing) {
    // The table is still browsing, so the write is refused whatever the value.
    EXPECT_THROW(F("LName").SetAsString(QStringLiteral("x")), EDatabaseError);
    persons_.Edit();
    F("Weight").SetAsString(QStringLiteral("70.25"));
    EXPECT_EQ(F("Weight").AsFloat(), 70.25);
    EXPECT_THROW(F("Weight").SetAsString(QStringLiteral("heavy")), EDatabaseError);
    // The month comes first, so 7/4 is the fourth of July. The form with the year first is
    // accepted as well, with its time.
    F("DOB").SetAsString(QStringLiteral("7/4/1976"));
    EXPECT_EQ(F("DOB").AsDateTime(), EncodeDate(1976, 7, 4));
    F("DOB").SetAsString(QStringLiteral("1976-07-05 10:30:00.000"));
    EXPECT_EQ(F("DOB").AsDateTime(), EncodeDate(1976, 7, 5) + EncodeTime(10, 30, 0, 0));
    // After two writes the old value is still the date from before Edit.
    EXPECT_EQ(F("DOB").OldValue().toDateTime().date(), QDate(1980, 2, 3));
    F("Weight").Clear();
    EXPECT_TRUE(F("Weight").IsNull());
    // A null number reads as empty text, not as "0".
    EXPECT_EQ(F("Weight").AsString(), QString());
    persons_.Cancel();
    EXPECT_EQ(F("Weight").AsFloat(), 1234.5);
}

// An edit keeps each value as it began, whether the field was given a value
// once, again, back, or not at all, or is calculated: the old values, a
// cancel and the changes a post writes all see the row as it was.
TEST_F(FieldTest, AnEditKeepsEveryValueAsItBeganForOldValuesACancelAndTheChanges) {
    db::VirtualTable t;
    for (const char* name : {"Key", "Name", "Code"})
        t.AddField(QString::fromLatin1(name), FieldType::String, 20);
    // Calculated from the two fields before it, to show that old values and a cancel cover fields
    // that are not written directly.
    t.AddField(QStringLiteral("Shown"), FieldType::String, 40, FieldKind::Calculated);
    const auto f = [&t](const char* name) -> db::Field& {
        return t.FieldByName(QString::fromLatin1(name));
    };
    // Builds Shown from the values the row has now, so it follows a pending edit: Brown and V give
    // "Brown/V".
    t.OnCalcFields = [&](db::DataSet&) {
        f("Shown").SetAsString(f("Name").AsString() + u'/' + f("Code").AsString());
    };
    const auto changed = [&t] {
        QStringList names;
        for (const db::Field* field : t.ChangedFields())
            names << field->FieldName();
        return names;
    };
    for (const char* key : {"K1", "K2"}) {
        t.Append();
        f("Key").SetAsString(QString::fromLatin1(key));
        f("Name").SetAsString(QStringLiteral("Smith"));
        f("Code").SetAsString(QStringLiteral("V"));
        t.Post();
    }
    t.First();

    t.Edit();
    f("Name").SetAsString(QStringLiteral("Jones"));
    f("Name").SetAsString(QStringLiteral("Brown"));
    // Name was written twice; the old value comes from before the first write, not from the
    // "Jones" in between.
    EXPECT_EQ(f("Name").OldValue().toString(), u"Smith");
    EXPECT_EQ(f("Code").OldValue().toString(), u"V");
    EXPECT_EQ(f("Shown").OldValue().toString(), u"Smith/V");
    EXPECT_EQ(f("Shown").AsString(), u"Brown/V");
    // Shown has changed too but is not listed, since a post does not write calculated fields.
    EXPECT_EQ(changed(), QStringList{QStringLiteral("Name")});
    f("Code").SetAsString(QStringLiteral("S"));
    // Putting back the value the edit began with takes Name off the list again. The list thus goes
    // by values, not by which fields were written.
    f("Name").SetAsString(QStringLiteral("Smith"));
    EXPECT_EQ(changed(), QStringList{QStringLiteral("Code")});
    t.Cancel();
    EXPECT_EQ(f("Name").AsString(), u"Smith");
    EXPECT_EQ(f("Code").AsString(), u"V");
    EXPECT_EQ(f("Shown").AsString(), u"Smith/V");

    // A field added during an edit began empty; the next edit starts from the post.
    t.Edit();
    f("Code").SetAsString(QStringLiteral("S"));
    t.AddField(QStringLiteral("Extra"), FieldType::String, 10);
    f("Extra").SetAsString(QStringLiteral("x"));
    EXPECT_TRUE(f("Extra").OldValue().isNull());
    EXPECT_EQ(changed(), QStringList({QStringLiteral("Code"), QStringLiteral("Extra")}));
    t.Post();
    t.Edit();
    EXPECT_EQ(f("Code").OldValue().toString(), u"S");
    EXPECT_EQ(f("Extra").OldValue().toString(), u"x");
    f("Name").SetAsString(QStringLiteral("Brown"));
    t.Cancel();
    // The posted S stays and the cancelled "Brown" is gone, so Shown is calculated again from
    // Smith and S.
    EXPECT_EQ(f("Shown").AsString(), u"Smith/S");
    t.Next();
    // The second row was never edited: it keeps its V, and the field added meanwhile is null
    // there.
    EXPECT_EQ(f("Code").AsString(), u"V");
    EXPECT_TRUE(f("Extra").IsNull());
}

TEST_F(FieldTest, DisplayFormatsUseTheRuntimeLibraryPatterns) {
    F("DOB").SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(F("DOB").DisplayText(), QStringLiteral("02/03/1980"));
    // ddddd is the short date. Minutes are nn because mm already means the month.
    F("DOB").SetDisplayFormat(QStringLiteral("ddddd hh:nn"));
    EXPECT_EQ(F("DOB").DisplayText(), QStringLiteral("2/3/1980 14:05"));
    // Text is the form meant for editing and ignores the display format, so the seconds are back.
    EXPECT_EQ(F("DOB").Text(), QStringLiteral("2/3/1980 2:05:00 PM"));
    // The comma groups the thousands and each 0 forces a digit, so 1234.5 becomes "1,234.50".
    F("Weight").SetDisplayFormat(QStringLiteral("###,##0.00"));
    EXPECT_EQ(F("Weight").DisplayText(), QStringLiteral("1,234.50"));
    // K3 has no weight, and null shows as empty text rather than "0.00".
    persons_.Last();
    EXPECT_EQ(F("Weight").DisplayText(), QString());
    // Without a display format a date shows no time of zero, milliseconds or not.
    F("DOB").SetDisplayFormat(QString());
    persons_.Edit();
    // Half a second past midnight is not zero, but in whole seconds it would show as 12:00:00 AM,
    // so the time is left out.
    F("DOB").SetAsDateTime(EncodeDate(2026, 7, 4) + EncodeTime(0, 0, 0, 500));
    EXPECT_EQ(F("DOB").DisplayText(), QStringLiteral("7/4/2026"));
    EXPECT_EQ(F("DOB").AsString(), QStringLiteral("7/4/2026"));
    persons_.Cancel();
}

TEST_F(FieldTest, TextHandlersAndChangeEvents) {
    QStringList changes;
    F("Code").SetOnChange([&](db::Field& field) { changes << field.AsString(); });
    // The text arrives already filled with the normal form. It is replaced for display only, so
    // DisplayText gives "<V>" while Text keeps "V".
    F("Code").SetOnGetText([](db::Field& field, QString& text, bool display) {
        if (display) text = QStringLiteral("<%1>").arg(field.AsString());
    });
    // With this handler set, SetText leaves the storing to it: " s " is trimmed and raised to "S"
    // before it is written.
    F("Code").SetOnSetText([](db::Field& field, const QString& text) {
        field.SetAsString(text.trimmed().toUpper());
    });
    EXPECT_EQ(F("Code").DisplayText(), QStringLiteral("<V>"));
    EXPECT_EQ(F("Code").Text(), QStringLiteral("V"));
    persons_.Edit();
    F("Code").SetText(QStringLiteral(" s "));
    // A single entry shows that the event fired once, and "S" that the new value was already in
    // place by then.
    EXPECT_EQ(changes, QStringList{"S"});
    EXPECT_TRUE(persons_.Modified());
}

TEST_F(FieldTest, DefaultExpressionsComeBeforeOnNewRecord) {
    // The text is evaluated as an expression, so a string needs quotes of its own inside it.
    F("Code").SetDefaultExpression(QStringLiteral("'V'"));
    F("Weight").SetDefaultExpression(QStringLiteral("0"));
    QString seen;
    persons_.OnNewRecord = [&](db::DataSet& d) {
        // Reads Code while the event runs; finding V here proves that the default was set first.
        seen = d.FieldByName(QStringLiteral("CODE")).AsString();
    };
    persons_.Append();
    EXPECT_EQ(seen, QStringLiteral("V"));
    EXPECT_EQ(F("Weight").AsFloat(), 0.0);
    // Defaults do not count as a change, so a new row nobody has touched does not pass for
    // modified.
    EXPECT_FALSE(persons_.Modified());
    persons_.Cancel();
    EXPECT_EQ(persons_.RecordCount(), 3);
}

TEST_F(FieldTest, CalculatedAndLookupFields) {
    db::VirtualTable table;
    table.AddField(QStringLiteral("Code"), FieldType::String, 1);
    table.AddField(QStringLiteral("Name"), FieldType::String, 30);
    // Finds the row of codes_ with the same Code and shows its Description. The table is given the
    // address of codes_, a fixture member that outlives it.
    table.AddField(QStringLiteral("CodeLookup"), FieldType::String, 30, FieldKind::Lookup)
        .SetLookup(&codes_, QStringLiteral("Code"), QStringLiteral("Code"),
                   QStringLiteral("Description"));
    table.AddField(QStringLiteral("NameCalc"), FieldType::String, 40, FieldKind::Calculated);
    // Reads CodeLookup, so lookup fields must have their values before this event runs.
    table.OnCalcFields = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("NameCalc"))
            .SetAsString(d.FieldByName(QStringLiteral("Name")).AsString().toUpper() + u'/' +
                         d.FieldByName(QStringLiteral("CodeLookup")).AsString());
    };
    table.Append();
    table.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Smith"));
    table.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("S"));
    // The row is not posted yet: calculated and lookup fields already follow the pending values.
    EXPECT_EQ(table.FieldByName(QStringLiteral("NameCalc")).AsString(),
              QStringLiteral("SMITH/Suspect"));
    table.Post();
    table.Append();
    // There is no code X, and a lookup without a match gives null instead of an error.
    table.FieldByName(QStringLiteral("Code")).SetAsString(QStringLiteral("X"));
    table.Post();
    EXPECT_TRUE(table.FieldByName(QStringLiteral("CodeLookup")).IsNull());
    table.First();
    EXPECT_EQ(table.FieldByName(QStringLiteral("CodeLookup")).AsString(),
              QStringLiteral("Suspect"));
    EXPECT_THROW(table.FieldByName(QStringLiteral("NameCalc")).SetAsString(QStringLiteral("x")),
                 EDatabaseError);
}

TEST_F(FieldTest, LocateAndLookupOptions) {
    struct Case {
        const char* fields;
        QVariant values;
        db::LocateOptions options;
        const char* foundKey;  // nullptr: not found
    };
    // "smith" alone matches no name exactly. Ignoring case it finds Smith, and as a case-sensitive
    // beginning it finds smithers. "SMITHE" with both options skips Smith, which is too short.
    // With several fields the values pair up in order and must all match one row, so Jones with V
    // fails although both values exist. A null value finds the row whose weight is null.
    const std::vector<Case> cases{
        {"LName", QStringLiteral("smith"), {}, nullptr},
        {"LName", QStringLiteral("smith"), LocateOption::CaseInsensitive, "K1"},
        {"LName", QStringLiteral("smith"), LocateOption::PartialKey, "K2"},
        {"LName", QStringLiteral("SMITHE"),
         LocateOption::CaseInsensitive | LocateOption::PartialKey, "K2"},
        {"lname;code", QVariantList{QStringLiteral("Jones"), QStringLiteral("W")}, {}, "K3"},
        {"lname;code", QVariantList{QStringLiteral("Jones"), QStringLiteral("V")}, {}, nullptr},
        {"Weight", 80, {}, "K2"},
        {"Weight", QVariant(), {}, "K3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // A failed Locate leaves the table where it was, so each case starts on K1 and a miss is
        // expected to end there.
        persons_.First();
        // Returns the value without moving the table. Lookup takes no options, so its result is
        // compared only for the cases that have none.
        const QVariant key =
            persons_.Lookup(QString::fromLatin1(c.fields), c.values, QStringLiteral("UniqueKey"));
        const bool found = persons_.Locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.foundKey != nullptr);
        EXPECT_EQ(F("UniqueKey").AsString(), QString::fromLatin1(c.foundKey ? c.foundKey : "K1"));
        if (c.options == db::LocateOptions()) {
            // For a case without a match fromLatin1(nullptr) gives a null string, so the text of
            // the result must be empty.
            EXPECT_EQ(key.toString(), QString::fromLatin1(c.foundKey));
        }
    }
}

TEST_F(FieldTest, BookmarksSurviveFilteringAndDeletion) {
    persons_.Last();
    const db::Bookmark jones = persons_.GetBookmark();
    persons_.First();
    const db::Bookmark smith = persons_.GetBookmark();
    persons_.SetFilter(QStringLiteral("Code = 'W'"));
    persons_.SetFiltered(true);
    // The filter hides Smith, so the bookmark is invalid for now. It is good again once the filter
    // is off, as the jump to it below shows.
    EXPECT_FALSE(persons_.BookmarkValid(smith));
    persons_.SetFiltered(false);
    persons_.GotoBookmark(jones);
    EXPECT_EQ(F("LName").AsString(), QStringLiteral("Jones"));
    persons_.GotoBookmark(smith);
    persons_.Delete();
    EXPECT_FALSE(persons_.BookmarkValid(smith));
    // Deleting the row ends its bookmark for good, and the failed jump leaves the table where it
    // is.
    EXPECT_THROW(persons_.GotoBookmark(smith), EDatabaseError);
    // The row after the deleted one has moved up and become the current row.
    EXPECT_EQ(persons_.RecNo(), 1);
    EXPECT_EQ(F("LName").AsString(), QStringLiteral("smithers"));
}

TEST_F(FieldTest, BlobsAndMemosInBlocks) {
    db::VirtualTable table;
    // The reference is used after a second field has been added, so a field must keep its address
    // when the table grows.
    db::Field& photo = table.AddField(QStringLiteral("Photo"), FieldType::Blob);
    db::Field& narrative = table.AddField(QStringLiteral("Narrative"), FieldType::Memo);
    table.Append();
    photo.WriteBlob(0, QByteArray(10, 'a'));
    photo.WriteBlob(10, QByteArray(5, 'b'));
    // Writes over the bytes at 3 and 4 without changing the length: three a, two c, five a, five
    // b.
    photo.WriteBlob(3, QByteArray(2, 'c'));
    EXPECT_EQ(photo.AsBytes(), QByteArray("aaaccaaaaabbbbb"));
    // The blob has 15 bytes, so a read from 12 gives the last three however many are asked for.
    EXPECT_EQ(photo.ReadBlob(12, 100), QByteArray("bbb"));
    const QByteArray text = QStringLiteral("Café – done").toUtf8();
    // "é" takes two bytes in UTF-8, at 3 and 4, so the cut after four bytes splits it. The memo
    // must keep the blocks as bytes and decode them only when the whole text is read.
    narrative.WriteBlob(0, text.left(4));
    narrative.WriteBlob(4, text.mid(4));
    EXPECT_EQ(narrative.AsString(), QStringLiteral("Café – done"));
    // The size is in bytes: 14 here, for a text of 11 characters.
    EXPECT_EQ(narrative.BlobSize(), text.size());
}

TEST_F(FieldTest, ControlsHearOfChangesUnlessDisabled) {
    QSignalSpy spy(&persons_, &db::DataSet::DataChanged);
    persons_.DisableControls();
    // The calls nest, so it takes two EnableControls before the controls are told again.
    persons_.DisableControls();
    persons_.Next();
    persons_.Edit();
    F("LName").SetAsString(QStringLiteral("x"));
    persons_.Post();
    persons_.EnableControls();
    // Only the request to write what controls hold gets through.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).value<db::DataChange>(), db::DataChange::UpdateRecord);
    persons_.EnableControls();
    ASSERT_EQ(spy.count(), 1);
    // The move, the edit and the post are made up for by one signal for the whole dataset.
    EXPECT_EQ(spy.takeFirst().at(0).value<db::DataChange>(), db::DataChange::DataSet);
    persons_.Next();
    // takeFirst emptied the spy, so this one signal comes from Next.
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(FieldTest, ControlsWriteWhatTheyHoldBeforeThePendingRowIsSettled) {
    // A control holding typed text writes it when asked, before the post.
    QObject control;
    // With control as the context object the connection ends when control is destroyed, which
    // happens before the fixture goes away.
    QObject::connect(&persons_, &db::DataSet::DataChanged, &control, [&](db::DataChange change) {
        // Other changes are also signalled while the table is browsing, when a write would throw,
        // so the handler must look at the kind of change.
        if (change == db::DataChange::UpdateRecord) F("LName").SetAsString(QStringLiteral("Typed"));
    });
    persons_.DisableControls();  // the typed text is never dropped
    persons_.Edit();
    persons_.Post();
    persons_.EnableControls();
    EXPECT_EQ(F("LName").AsString(), QStringLiteral("Typed"));
    // Scrolling settles the row as a post would: the held text makes it modified.
    persons_.Next();
    // This edit changes nothing itself. Next asks the control, which writes "Typed" into row 2;
    // the row now counts as modified and is posted, not cancelled. Prior comes back to it from row
    // 3.
    persons_.Edit();
    persons_.Next();
    persons_.Prior();
    EXPECT_EQ(F("LName").AsString(), QStringLiteral("Typed"));
    EXPECT_THROW(persons_.UpdateRecord(), EDatabaseError);  // only a pending row
}

TEST_F(FieldTest, ReadRowShowsAnotherRowWithoutMovingOrTelling) {
    persons_.Next();
    // Created after the move, so that signal is not counted.
    QSignalSpy spy(&persons_, &db::DataSet::DataChanged);
    QString read;
    // Rows are numbered from 1. While the function runs, the fields show row 3; afterwards the
    // table is on row 2 as before.
    EXPECT_TRUE(persons_.ReadRow(3, [&] { read = F("LName").AsString(); }));
    EXPECT_EQ(read, QStringLiteral("Jones"));
    EXPECT_EQ(persons_.RecNo(), 2);
    EXPECT_EQ(F("LName").AsString(), QStringLiteral("smithers"));
    EXPECT_FALSE(persons_.ReadRow(4, [&] { read.clear(); }));
    EXPECT_FALSE(persons_.ReadRow(0, [&] { read.clear(); }));
    // Rows 4 and 0 do not exist, so the function was not called; otherwise it would have emptied
    // the text.
    EXPECT_EQ(read, QStringLiteral("Jones"));
    // An exception from the function reaches the caller, but the current row must be put back
    // first.
    EXPECT_THROW(persons_.ReadRow(1, [] { throw EDatabaseError(QStringLiteral("x")); }),
                 EDatabaseError);
    EXPECT_EQ(F("LName").AsString(), QStringLiteral("smithers"));  // the current row again
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(FieldTest, AFieldAddedToATableWithRowsKeepsTheirValues) {
    persons_.Edit();
    F("LName").SetAsString(QStringLiteral("Smyth"));
    // Added while an edit is pending, so the values kept for a cancel have to stay matched to
    // their fields too.
    persons_.AddField(QStringLiteral("Remark"), FieldType::String, 20);
    F("Remark").SetAsString(QStringLiteral("edited"));
    persons_.Cancel();
    EXPECT_EQ(F("LName").AsString(), QStringLiteral("Smith"));
    EXPECT_TRUE(F("Remark").IsNull());
    persons_.Last();
    EXPECT_EQ(F("UniqueKey").AsString(), QStringLiteral("K3"));
    // The rows that were not being edited also keep each value under its own field.
    EXPECT_EQ(F("DOB").AsDateTime(), EncodeDate(2001, 12, 31));
    persons_.Edit();
    F("Remark").SetAsString(QStringLiteral("last"));
    persons_.Post();
    persons_.Prior();
    EXPECT_EQ(F("LName").AsString(), QStringLiteral("smithers"));
    // The remark posted on K3 must not show up in the row before it.
    EXPECT_TRUE(F("Remark").IsNull());
    persons_.Next();
    EXPECT_EQ(F("Remark").AsString(), QStringLiteral("last"));
}
