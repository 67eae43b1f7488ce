/*
 * Runs the person editor's presenter against test databases, with a small view that reads the
 * current row of the data module in place of the real form. The fixture stores index record M100
 * and stands on person P1. Presenters made by the fixture register themselves in the view and find
 * index records through a separate MNI connection. Tests then add a person from the index or
 * update P1 from it, and check the dataset state, the stored columns and the audit log. The stored
 * checks go through site queries, so they see what was really posted and not what the dataset
 * holds in memory.
 */
#include "involvements/TMNIPersonPresenter.h"
#include "involvements/TMNIPersonView.h"
#include "involvements/TMniPersonFinder.h"
#include "involvements/TOffensePersonFinder.h"
#include "involvements/TOffensePersonPresenter.h"

#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "tests/involvements/MNISite.h"
#include "tests/involvements/ReportSite.h"

#include <gtest/gtest.h>

// The person editor's master-name steps, through a view of the tests over
// the real data module.

namespace {

// Expected wherever the number is known but its index row is gone when read: a number that was
// never stored, and a row deleted while the question was open.
const QString NotFound =
    u"Person cannot be located in the Master Name Index.\r\nProbable cause: Another user has "
    "deleted the MNI record."_qs;

// The person editor as far as its presenter sees it: the shown number is the
// data module's CalcMniNo of the current person.
class TestPersonView : public IOffensePersonView {
public:
    explicit TestPersonView(TdtmOffense& module) : module_(module) {}

    std::shared_ptr<IOffensePersonPresenter> GetPresenter() const override { return presenter_; }
    void SetPresenter(std::shared_ptr<IOffensePersonPresenter> Presenter) override {
        presenter_ = std::move(Presenter);
    }
    bool GetUpdateFromMNIVisible() const override { return visible_; }
    QString GetMNINo() const override { return Field(u"CalcMniNo"_qs); }
    QString GetPersonKey() const override { return Field(u"UniqueKey"_qs); }
    QString UserName() const override { return u"OFFICER"_qs; }
    void SetUpdateFromMNIVisible(bool Value) override { visible_ = Value; }

private:
    // Read from the dataset on every call, so the view follows the cursor: after a Locate or
    // Refresh the presenter sees the new row without the view being told.
    QString Field(const QString& name) const {
        return module_.tblOFF_PER.FieldByName(name).AsString();
    }

    TdtmOffense& module_;
    std::shared_ptr<IOffensePersonPresenter> presenter_;
    bool visible_ = false;
};

// A confirmation during which another user deletes the record, then "update".
class DeletingView : public IMNIPersonView {
public:
    explicit DeletingView(const test::TestSite& site) : site_(site) {}
    void SetPersonDetails(const QString& Value) override { details_ = Value; }
    QString GetPersonDetails() const override { return details_; }
    int ShowModal() override {
        // Removes the index rows between the question and the write, the moment at which a record
        // read before the question would be out of date. MNI_ADD keeps its row.
        site_.Execute(u"MNI"_qs, u"DELETE FROM MNI"_qs);
        return core::TaskDialogRequest::FirstCustomResult;
    }

private:
    const test::TestSite& site_;
    QString details_;
};

class OffensePersonPresenterTest : public test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // The finders made by Presenter() read through database_, so it needs its connection
        // before a test asks for a record.
        database_.SetConnection(mni_.get());
        site_.Execute(u"MNI"_qs,
                      u"INSERT INTO MNI (UniqueKey, ECSOID, LNAME, FNAME, DOB, SSN, I_LEO) "
                      "VALUES ('MK', 'M100', 'ROE', 'RITA', '1970-05-06', '999-99-9999', 0)"_qs);
        // Tied to the index row by the number M100 and marked current. It is the source of the
        // city ORLANDO that a person added from the index receives.
        site_.Execute(u"MNI"_qs,
                      u"INSERT INTO MNI_ADD (UniqueKey, ECSOID, STREET, CITY, CURRENTADD) VALUES "
                      "('A1', 'M100', 'ELM ST', 'ORLANDO', 1)"_qs);
        Locate(u"P1"_qs);
    }
    // A presenter of the person editor, as the editor makes one per showing.
    std::shared_ptr<TOffensePersonPresenter> Presenter(
        std::shared_ptr<IMNIPersonView> mniView = std::make_shared<TMNIPersonView>()) {
        // Create also hands the presenter to view_, which shares ownership and drops the one from
        // an earlier call. The default argument is evaluated anew on each call, so presenters do
        // not share a TMNIPersonView.
        return TOffensePersonPresenter::Create(
            view_, std::make_shared<TOffensePersonFinder>(Module().dbOffense),
            std::make_shared<TMNIPersonPresenter>(std::move(mniView),
                                                  std::make_shared<TMniPersonFinder>(database_)));
    }
    void Locate(const QString& key) {
        // A failed assertion leaves only this helper, not the calling test, which would then go on
        // with whatever row is current.
        ASSERT_TRUE(Module().tblOFF_PER.Locate(u"UniqueKey"_qs, key));
    }
    // P1 stored with this number and birth date, read again.
    void StorePerson(const QString& number, const QString& dob) {
        site_.Execute(u"OFFENSE"_qs,
                      u"UPDATE Off_Per SET ECSOID = :Number, DOB = :DOB WHERE UniqueKey = 'P1'"_qs,
                      {{u"Number"_qs, number}, {u"DOB"_qs, dob}});
        // The UPDATE went past the dataset, so its rows are read again and the cursor is put back
        // on P1 before a presenter looks at the number.
        Module().tblOFF_PER.Refresh();
        Locate(u"P1"_qs);
    }
    // Counts the audit rows of the whole table: one after a completed update, none after a
    // declined or failed one.
    int LogRows() const {
        return site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Off_Log"_qs).toInt();
    }

    // Declared before database_, which holds its raw pointer. Members are destroyed in reverse
    // order, so the connection outlives its user.
    std::unique_ptr<db::Connection> mni_ = site_.Connect(u"MNI"_qs);
    db::Database database_;
    // Built with the fixture, before SetUp runs. The view merely keeps the reference here and
    // reads fields later.
    TestPersonView view_{Module()};
};

TEST_F(OffensePersonPresenterTest, AddFromMNIStartsARowOfTheOpenReport) {
    test::MNILibStandIn library;
    library.SetAnswer(u"M100"_qs);
    const auto presenter = Presenter();
    EXPECT_EQ(view_.GetPresenter(), presenter);
    ASSERT_TRUE(presenter->AddFromMNI(ReportKey));
    // The middle part is the view's UserName(), which shows that the presenter passes on the user
    // of its view.
    EXPECT_EQ(library.LastArguments(), u"|OFFICER|Offense Report"_qs);

    db::DataSet& persons = Module().tblOFF_PER;
    // AddFromMNI leaves the row in insert state for the editor to complete. The count therefore
    // stays at 1 until Post below raises it to 2.
    EXPECT_EQ(persons.State(), db::DataSetState::Insert);
    const auto text = [&persons](const char* field) {
        return persons.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
    };
    EXPECT_EQ(text("OffenseReportUniqueFKey"), ReportKey);
    EXPECT_EQ(text("OffenseNo"), ReportNo);
    EXPECT_EQ(text("OffenseNoB"), ReportNo);
    EXPECT_EQ(text("ECSOID"), u"M100"_qs);
    EXPECT_EQ(text("LNAME"), u"ROE"_qs);
    EXPECT_EQ(text("CITY"), u"ORLANDO"_qs);
    // The key is generated, so its length is checked in place of its value. 22 characters also
    // rule out that the index row's own key, MK, was copied.
    EXPECT_EQ(text("UniqueKey").size(), 22);
    EXPECT_EQ(PersonRows(), 1) << "the editor posts it";
    persons.Post();
    EXPECT_EQ(PersonRows(), 2);
}

TEST_F(OffensePersonPresenterTest, AddFromMNIStartsNothingWithoutAChosenRecord) {
    test::MNILibStandIn library;
    // No answer has been set on the library yet, so the first call meets an empty choice and must
    // return false without an error dialog.
    const auto presenter = Presenter();
    EXPECT_FALSE(presenter->AddFromMNI(ReportKey)) << "nobody chosen";
    // A number whose record is gone by the time it is read.
    library.SetAnswer(u"M999"_qs);
    dialogs_.Expect(core::MsgDlgType::Error, NotFound);
    EXPECT_FALSE(presenter->AddFromMNI(ReportKey));
    // Browse proves that no half-started insert is left behind, which the row count alone would
    // not show.
    EXPECT_EQ(Module().tblOFF_PER.State(), db::DataSetState::Browse);
    EXPECT_EQ(PersonRows(), 1);
}

TEST_F(OffensePersonPresenterTest, TheUpdateButtonShowsOnlyForAPersonLinkedToTheIndex) {
    // The NOLINK prefix is matched in capitals only, so the lower-case number counts as a real
    // link. M100 appears twice to separate the number from the age: born 6 May 2015, the person is
    // 11 on the occurrence date, and the masked row hides the button although the number is good.
    const struct {
        const char* number;
        const char* dob;  // the occurrence is 30 November 2026
        bool shown;
    } cases[] = {
        {"", "1970-05-06", false},
        {"NOLINK24000001", "1970-05-06", false},
        {"nolink24000001", "1970-05-06", true},
        {"M100", "1970-05-06", true},
        {"M100", "2015-05-06", false},  // a juvenile shown masked
        {"SEALED", "1970-05-06", false},
        {"EXPUNGED", "1970-05-06", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number + (u" born "_qs + QLatin1String(c.dob)).toStdString());
        StorePerson(QString::fromLatin1(c.number), QString::fromLatin1(c.dob));
        const auto presenter = Presenter();
        // Starts from the opposite of the expected value, so that a RefreshUpdateFromMNI that did
        // nothing would fail in both directions.
        view_.SetUpdateFromMNIVisible(!c.shown);
        presenter->RefreshUpdateFromMNI();
        EXPECT_EQ(view_.GetUpdateFromMNIVisible(), c.shown);
        if (!c.shown) {
            // Nor does the command ask or write anything.
            presenter->UpdateFromMNI();
            EXPECT_EQ(Stored(u"P1"_qs, u"LNAME"_qs).toString(), u"DOE"_qs);
        }
    }
}

TEST_F(OffensePersonPresenterTest, UpdateFromAProtectedRecordKeepsTheNamesOnly) {
    WithAudit();
    // Set before the presenter is made, so the record is already marked when it is read.
    site_.Execute(u"MNI"_qs, u"UPDATE MNI SET I_LEO = 1"_qs);
    const auto presenter = Presenter();
    // 100 is the answer that carries out the update; the declining test gives 101.
    dialogs_.ExpectTask(u"ROE, RITA"_qs, 100);
    presenter->UpdateFromMNI();

    EXPECT_EQ(Module().tblOFF_PER.State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored(u"P1"_qs, u"LNAME"_qs).toString(), u"ROE"_qs);
    EXPECT_EQ(Stored(u"P1"_qs, u"FNAME"_qs).toString(), u"RITA"_qs);
    EXPECT_EQ(Stored(u"P1"_qs, u"ECSOID_BAK"_qs).toString(), u"M100"_qs);
    // P1 had the city TAMPA before. The columns withheld for a protected record are emptied, so no
    // old address is left standing beside the new name.
    for (const QString& column : {u"CITY"_qs, u"STREET"_qs, u"DOB"_qs, u"SSN"_qs})
        EXPECT_TRUE(Stored(u"P1"_qs, column).isNull()) << column.toStdString();
    // The report number and the person's code belong to the report and not to the index, so the
    // update must leave them alone.
    EXPECT_EQ(Stored(u"P1"_qs, u"OFFENSENO"_qs).toString().trimmed(), ReportNo);
    EXPECT_EQ(Stored(u"P1"_qs, u"CODE"_qs).toString(), u"V"_qs);
    EXPECT_EQ(LogRows(), 1);
}

TEST_F(OffensePersonPresenterTest, DecliningChangesNothing) {
    WithAudit();
    const auto presenter = Presenter();
    dialogs_.ExpectTask(u"ROE, RITA"_qs, 101);
    presenter->UpdateFromMNI();
    // Neither an open edit nor a log row may remain after a refusal, even though the index record
    // was already read for the question.
    EXPECT_EQ(Module().tblOFF_PER.State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored(u"P1"_qs, u"LNAME"_qs).toString(), u"DOE"_qs);
    EXPECT_EQ(Stored(u"P1"_qs, u"CITY"_qs).toString(), u"TAMPA"_qs);
    EXPECT_EQ(LogRows(), 0);
}

TEST_F(OffensePersonPresenterTest, ARecordDeletedDuringTheQuestionWritesNothing) {
    WithAudit();
    const auto presenter = Presenter(std::make_shared<DeletingView>(site_));
    // The error can appear only if the record is looked up again after the answer. Writing from
    // the copy shown in the question would put ROE into P1.
    dialogs_.Expect(core::MsgDlgType::Error, NotFound);
    presenter->UpdateFromMNI();
    EXPECT_EQ(Module().tblOFF_PER.State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored(u"P1"_qs, u"LNAME"_qs).toString(), u"DOE"_qs);
    EXPECT_EQ(Stored(u"P1"_qs, u"CITY"_qs).toString(), u"TAMPA"_qs);
    EXPECT_EQ(LogRows(), 0);
}

TEST_F(OffensePersonPresenterTest, TheViewAloneKeepsThePresenter) {
    // The returned shared pointer is a temporary and is gone after this statement. What keeps the
    // presenter alive is the reference stored in view_, and clearing that must destroy it, which
    // would fail if the presenter and its parts held each other.
    std::weak_ptr<TOffensePersonPresenter> presenter = Presenter();
    EXPECT_FALSE(presenter.expired());
    view_.SetPresenter(nullptr);
    EXPECT_TRUE(presenter.expired());
}

}  // namespace
