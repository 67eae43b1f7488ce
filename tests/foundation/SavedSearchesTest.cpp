/*
 * Runs the saved-searches frame against a real SavedSearches table and compares what its list
 * widget shows with what the table holds. The fixture seeds the table, points the global dtmAccess
 * at its own access module and hands each frame a database, a program and a person through Open;
 * the tests then save, rename, open and delete through the frame. State strings must come back
 * unchanged through the open callback, and refused or failed changes must leave list and table as
 * they were. The last two tests leave that fixture and check where the frame gets its connection
 * and person: from a login on a desktop, from the caller on a laptop.
 */
#include "foundation/faSavedSearches.h"
#include "foundation/utRelativeDateRangeFilter.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "tests/foundation/AccessSite.h"
#include "tests/foundation/MastCfgSite.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <QListWidget>
#include <QTimer>

// Saved searches of one user and program, on a real site.

namespace {

class SavedSearchesTest : public ::testing::Test {
protected:
    SavedSearchesTest() {
        dtmAccess = &access_;
        // The unique constraint covers program and name but not PerNo, so two users of one program
        // cannot both hold a "Search 2". AFailedSaveLeavesNoItem depends on this.
        site_.CreateTable(
            "EMPMAST", "SavedSearches",
            "UniqueKey VARCHAR(22), ProgramName VARCHAR(30), PerNo VARCHAR(15), "
            "SearchName VARCHAR(100), SearchState VARCHAR(max), SearchSummary VARCHAR(max), "
            "UNIQUE (ProgramName, SearchName)");
        connection_ = site_.Connect("EMPMAST");
        database_.SetConnection(connection_.get());
        // Person 100 has Search 1 and Search 3 in OFFENSE, which leaves the number 2 free for the
        // next save. K9 does carry the name Search 2, but under program OTHER, so it must neither
        // appear in the list nor stop OFFENSE from using the name.
        connection_->Execute(
            "INSERT INTO SavedSearches VALUES ('K1', 'OFFENSE', '100', 'Search 1', '00', 'S1'), "
            "('K3', 'OFFENSE', '100', 'Search 3', '00', 'S3'), ('K9', 'OTHER', '100', 'Search 2', "
            "'00', '')");
    }
    // access_ is destroyed after this body has run, so the global pointer is cleared first and
    // never points at a dead module.
    ~SavedSearchesTest() override { dtmAccess = nullptr; }
    // Gives the frame the three things that select its rows. Its list can be compared as soon as
    // this returns.
    void Open(TfraSavedSearches& frame) {
        frame.SetConnection(&database_);
        frame.SetProgramName("OFFENSE");
        frame.SetPerNo("100");
    }
    // Reads the names straight from the table, limited to the person and program the frames use,
    // so rows of user 200 or program OTHER do not show up here. The ORDER BY makes the result
    // comparable with a fixed list.
    QStringList Stored() {
        QStringList names;
        const auto rows = connection_->Query(
            "SELECT SearchName FROM SavedSearches WHERE PerNo = '100' AND ProgramName = 'OFFENSE' "
            "ORDER BY SearchName");
        for (int i = 0; i < rows->RowCount(); ++i)
            names << rows->Value(i, 0).toString();
        return names;
    }
    // Gives null when no item has the name, since value(0) of an empty list is a default pointer.
    // Tests that dereference the result rely on the item being there.
    QListWidgetItem* Item(TfraSavedSearches& frame, const QString& name) {
        return frame.lvSavedSearches->findItems(name, Qt::MatchExactly).value(0);
    }

    test::ScriptedDialogs dialogs_;
    test::TempSite site_;
    // Built from site_.Root(), so it has to stay declared after site_.
    test::ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    TdtmAccess access_;
    // database_ is handed this connection as a raw pointer. Members are destroyed in reverse
    // order, so declaring the connection first keeps it alive until database_ is gone.
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
};

// Keeps the order of the widget, so a comparison with a literal list checks the sorting as well as
// the contents.
QStringList Names(const TfraSavedSearches& frame) {
    QStringList names;
    for (int i = 0; i < frame.lvSavedSearches->count(); ++i)
        names << frame.lvSavedSearches->item(i)->text();
    return names;
}

}  // namespace

TEST_F(SavedSearchesTest, NamesAndRenames) {
    TfraSavedSearches frame;
    Open(frame);
    EXPECT_EQ(Names(frame), (QStringList{"Search 1", "Search 3"}));
    // No name is passed: the frame picks the first free number, here 2 between the seeded 1 and 3.
    // The state holds the control characters 2 and 3, which must reach the column and come back
    // intact.
    frame.SaveSearch("01" + QString(QChar(2)) + "F" + QString(QChar(3)), "SUMMARY");
    EXPECT_EQ(Names(frame), (QStringList{"Search 1", "Search 2", "Search 3"}));
    EXPECT_EQ(Stored(), (QStringList{"Search 1", "Search 2", "Search 3"}));

    QString opened;
    frame.SetOnOpenSearch([&](const QString& state) { opened = state; });
    // Opening works on the current item, so it has to be selected before the menu handler is
    // called.
    frame.lvSavedSearches->setCurrentItem(Item(frame, "Search 2"));
    frame.miSavedSearchOpenClick();
    EXPECT_EQ(opened, "01" + QString(QChar(2)) + "F" + QString(QChar(3)));

    // The expectation is queued before the edit because setText itself sets off the rename and,
    // with it, the message.
    dialogs_.Expect(core::MsgDlgType::Error,
                    "A search with the name you specified already exists.");
    // Differs from the existing "Search 1" only in case and is still refused as a duplicate. The
    // item then goes back to its old name.
    Item(frame, "Search 2")->setText("search 1");
    EXPECT_EQ(Names(frame), (QStringList{"Search 1", "Search 2", "Search 3"}));

    // A free name is accepted and stored, and the item moves from the middle of the list to the
    // top, B sorting before S.
    Item(frame, "Search 2")->setText("Burglaries");
    EXPECT_TRUE(frame.FMakeVisibleTimer->isActive());  // scrolls the re-sorted item into view
    EXPECT_EQ(frame.FMakeVisibleTimer->interval(), 100);
    // The timer's handler is called directly instead of waiting out the 100 ms. It must also stop
    // the timer, so that the scroll happens once per rename.
    frame.FMakeVisibleTimerTimer();
    EXPECT_FALSE(frame.FMakeVisibleTimer->isActive());
    EXPECT_EQ(Stored(), (QStringList{"Burglaries", "Search 1", "Search 3"}));
}

TEST_F(SavedSearchesTest, DeleteTakesTheChosenSearch) {
    TfraSavedSearches first, second;
    Open(first);
    Open(second);
    first.lvSavedSearches->setCurrentItem(Item(first, "Search 3"));  // position 1
    second.SaveSearch("00", "");                                     // Search 2 sorts before it
    // The first frame still shows Search 3 at position 1, while in the table that position now
    // belongs to Search 2. Deleting by position would remove the wrong row, so the target has to
    // be the search itself. Afterwards the first list also shows Search 2, which it had not seen
    // before.
    first.miSavedSearchDeleteClick();
    EXPECT_EQ(Stored(), (QStringList{"Search 1", "Search 2"}));
    EXPECT_EQ(Names(first), (QStringList{"Search 1", "Search 2"}));

    // A search deleted elsewhere: nothing else goes.
    first.lvSavedSearches->setCurrentItem(Item(first, "Search 2"));
    connection_->Execute("DELETE FROM SavedSearches WHERE SearchName = 'Search 2'");
    first.miSavedSearchDeleteClick();
    EXPECT_EQ(Stored(), QStringList{"Search 1"});
}

TEST_F(SavedSearchesTest, AFailedSaveLeavesNoItem) {
    // Names are unique per program here, so the post of a second "Search 2" fails.
    connection_->Execute(
        "INSERT INTO SavedSearches VALUES ('K8', 'OFFENSE', '200', 'Search 2', '00', '')");
    TfraSavedSearches frame;
    Open(frame);
    // The frame knows only the searches of person 100, so it takes 2 for a free number and the
    // constraint rejects the row. The exception reaches the caller, and no item may stay behind in
    // the list for a row that was never stored.
    EXPECT_ANY_THROW(frame.SaveSearch("00", ""));  // Search 2 belongs to another user
    EXPECT_EQ(Names(frame), (QStringList{"Search 1", "Search 3"}));
    EXPECT_EQ(Stored(), (QStringList{"Search 1", "Search 3"}));
}

TEST_F(SavedSearchesTest, AListStateSurvivesStorage) {
    // Builds the same filters in the same order for both lists, so that the state taken from one
    // fits the other. The subquery filter holds a list of its own, which makes the state nested.
    const auto makeList = [](TFilterList& list) {
        list.Add(std::make_unique<TStringFilter>("O.OFFDESC", ""));
        auto* sub = list.Add(std::make_unique<TSubQueryFilter>("/*Narrative*/O.UniqueKey"));
        sub->SubQueryFilterList().SQL()
            << "SELECT OffenseReportUniqueFKey FROM Off_Nar WHERE &Where";
        sub->SubQueryFilterList().Add(std::make_unique<TRelativeDateRangeFilter>("DATE"));
        sub->SubQueryFilterList().Add(std::make_unique<TStringFilter>("OFFREPNAME", ""));
    };
    TFilterList list;
    makeList(list);
    // The apostrophe checks that neither the state text nor the storing of it trips over a quote.
    static_cast<TStringFilter*>(list[0])->SetFieldString("O'NEIL");
    auto& sub = static_cast<TSubQueryFilter*>(list[1])->SubQueryFilterList();
    static_cast<TRelativeDateRangeFilter*>(sub[0])->SetRelativeDateRange(
        RelativeDateRange(RelativeDate(EncodeDate(2026, 12, 1), 0, duDay, ubStart),
                          RelativeDate(EncodeDate(2026, 12, 9), 0, duDay, ubEnd)));
    static_cast<TStringFilter*>(sub[1])->SetFieldString("SMITH");
    const QString state = "10" + list.StateStr();

    TfraSavedSearches frame;
    Open(frame);
    frame.SaveSearch(state, "SUMMARY");
    QString opened;
    frame.SetOnOpenSearch([&](const QString& text) { opened = text; });
    // A second frame has to read the search from the table, so the comparison does not rest on
    // anything the saving frame still holds in memory.
    TfraSavedSearches again;
    again.SetOnOpenSearch([&](const QString& text) { opened = text; });
    Open(again);
    again.lvSavedSearches->setCurrentItem(Item(again, "Search 2"));
    again.miSavedSearchOpenClick();
    EXPECT_EQ(opened, state);

    TFilterList restored;
    makeList(restored);
    // SetStateStr is given the whole text including the leading "10", whereas StateStr returns its
    // text without it. That is why the prefix is put back before the comparison below.
    restored.SetStateStr(opened);
    EXPECT_EQ("10" + restored.StateStr(), state);
    EXPECT_EQ(restored.FilterStr(), list.FilterStr());
}

// On a desktop the list is that of whoever logs in, read through the access
// module's EMPMAST connection; a frame gone before a login is not called.
TEST(SavedSearchesSite, OnADesktopTheListFollowsTheLogin) {
    test::AccessSite site;
    site.AddUser({"OTHER", "00200", "Other1234", "Ann", "", "Other", "SO", "", false});
    // Only K1 fits both the first user and the program. K2 becomes visible after the second login,
    // and K3 shows that the program is part of the selection.
    site.Site().Execute(
        "EMPMAST",
        "INSERT INTO SavedSearches (UniqueKey, ProgramName, PerNo, SearchName) VALUES "
        "('K1', 'OFFENSE', '00100', 'Mine'), ('K2', 'OFFENSE', '00200', 'Theirs'), "
        "('K3', 'OTHER', '00100', 'Elsewhere')");
    TdtmAccess& access = site.Access();
    // Held by pointer so that it can be destroyed between the two logins. Before any login it
    // already has the EMPMAST connection but no person, and so an empty list.
    auto early = std::make_unique<TfraSavedSearches>();
    EXPECT_EQ(early->Connection(), &access.dbEmpMast);
    EXPECT_EQ(Names(*early), QStringList());
    access.SetUserName(test::TestSite::UserName, true);
    EXPECT_EQ(early->PerNo(), test::TestSite::PerNo);
    EXPECT_EQ(Names(*early), QStringList{"Mine"});

    TfraSavedSearches late;  // made after the login: the list is there at once
    EXPECT_EQ(Names(late), QStringList{"Mine"});
    // The next login must reach only the frame that is still alive. A notification kept for the
    // destroyed one would call into freed memory.
    early.reset();
    access.SetUserName("OTHER", true);
    EXPECT_EQ(Names(late), QStringList{"Theirs"});
}

// On a laptop the frame waits for the main window, which gives it the MOBILE
// connection: MOBILE's searches, not EMPMAST's.
using MobileSavedSearchesTest = test::MobileMastCfgTest;

TEST_F(MobileSavedSearchesTest, OnALaptopTheMainWindowGivesTheMobileConnection) {
    // One statement serves both databases, and the differing names then tell which of them the
    // list was read from.
    const QString insert =
        "INSERT INTO SavedSearches (UniqueKey, ProgramName, PerNo, SearchName) VALUES "
        "(:Key, 'OFFENSE', '00100', :Name)";
    site_.Execute("EMPMAST", QString(insert), {{"Key", "D1"}, {"Name", "Desktop"}});
    site_.Execute("MOBILE", QString(insert), {{"Key", "M1"}, {"Name", "Laptop"}});
    TfraSavedSearches frame;
    // On a laptop the frame does not take the access module's connection by itself; it stays
    // without one until SetConnection.
    EXPECT_EQ(frame.Connection(), nullptr);
    TTvSQLDatabase mobile;
    mobile.SetTvConfigInfo(&frame.TvConfigInfo);
    mobile.SetProgramName("MOBILE");
    frame.SetConnection(&mobile);
    frame.SetPerNo("00100");
    EXPECT_EQ(Names(frame), QStringList{"Laptop"});
}
