/*
 * Drives the overwrite of a report's business with its MBI record, using seeded site databases and
 * queued dialog answers. The fixture is itself the view the presenter works for: it hands over the
 * number and key of the row the business dataset is on, so a test picks its subject by moving that
 * dataset. A test queues the answer, calls UpdateFromMBI, then checks the dataset's state, the
 * stored row or the audit log. The answer must be queued before the call, because the dialog opens
 * inside it.
 */
#include "involvements/TMBIBusinessFinder.h"
#include "involvements/TMBIBusinessPresenter.h"
#include "involvements/TMBIBusinessView.h"
#include "involvements/TOffenseBusinessPresenter.h"

#include "foundation/TvMSQuery.h"
#include "offense/dmOffense.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/DataSet.h"
#include "tests/involvements/ReportSite.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <vector>

// A report business overwritten from its master-business-index record once
// the user agrees.

namespace {

const QString NotFound =
    u"Business cannot be located in the Master Business Index.\r\n"
    "Probable cause: Another user has deleted the MBI record."_qs;

class BusinessPresenterTest : public test::ReportTest, public IOffenseBusinessView {
protected:
    void SetUp() override {
        // B1 has an MBI number that the record inserted below matches, and differs from it in
        // name, contact and address, so an overwrite shows. B2 has a NOLINK number without a
        // record.
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, OFFENSENOB, "
                      "OffenseReportUniqueFKey, MBINO, BUSINESSTYPE, BUSINESS, CONTACT, STREETNUM, "
                      "STREET, APTLOT, CITY, STATE, VICTIMTYPE) VALUES ('B1', 'SO26OFF000001', "
                      "'SO26OFF000001', 'K1', 'MBI000010', 49006, 'ACME', 'OLD CONTACT', '12', "
                      "'OLD RD', '3', 'OLDTOWN', 'GA', 37001), ('B2', 'SO26OFF000001', "
                      "'SO26OFF000001', 'K1', 'NOLINK26000001', 49002, 'CORNER CAFE', NULL, NULL, "
                      "NULL, NULL, NULL, NULL, NULL)"_qs);
        ReportTest::SetUp();
        site_.Execute(
            u"MBI"_qs,
            u"INSERT INTO MBI (UniqueKey, ECSOBID, BUSINESS, CONTACT, PHONE1, HOUSENU, "
            "QUAD, STREET, HOUSESU, CITY, STATE, ZIP, LATITUDE, LONGITUDE) VALUES ('BK1', "
            "'MBI000010', ' ACME HARDWARE ', 'LENA ORTIZ', '8505550142', '450', 'N', "
            "'BAY DR', NULL, 'TERVALA', 'FL', '32000', 30.25, -85.5)"_qs);
        // Leaves the dataset on B1, the row the tests update unless they move on. A fatal failure
        // here makes GoogleTest skip the test body.
        ASSERT_TRUE(Businesses().Locate(u"UNIQUEKEY"_qs, u"B1"_qs));
    }
    void TearDown() override {
        // The log points at a vector local to a test, so it is detached before the base class
        // tears down, even when the test left early.
        db::SetStatementLogForTesting(nullptr);
        ReportTest::TearDown();
    }

    std::shared_ptr<IOffenseBusinessPresenter> GetPresenter() const override { return presenter_; }
    // Reads the current row at each call, pending values included, so a business still being
    // inserted can supply its number.
    QString GetMBINo() const override {
        return dtmOffense->tblOff_Business.FieldByName(u"MBINO"_qs).AsString();
    }
    QString GetUniqueKey() const override {
        return dtmOffense->tblOff_Business.FieldByName(u"UNIQUEKEY"_qs).AsString();
    }
    void SetPresenter(std::shared_ptr<IOffenseBusinessPresenter> Presenter) override {
        presenter_ = std::move(Presenter);
    }

    db::DataSet& Businesses() { return Module().tblOff_Business; }
    // Reads the database, not the dataset, so pending edits don't show. NULL comes back as the
    // word null and an empty string as empty, which keeps the two apart; blanks at both ends are
    // trimmed.
    QString Stored(const char* column, const char* key = "B1") const {
        const QVariant value = site_.Value(
            u"OFFENSE"_qs, u"SELECT [%1] FROM OFF_BUSINESS WHERE UniqueKey = '%2'"_qs.arg(
                               QLatin1String(column), QLatin1String(key)));
        return value.isNull() ? u"null"_qs : value.toString().trimmed();
    }
    int AuditRows() const {
        return site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM Off_Log"_qs).toInt();
    }
    // Creates the presenter on first use and keeps it, so repeated updates in a test share one.
    // Create has to hand it over through SetPresenter, as presenter_ is dereferenced straight
    // after.
    TOffenseBusinessPresenter& Presenter() {
        if (!presenter_) TOffenseBusinessPresenter::Create(*this);
        return static_cast<TOffenseBusinessPresenter&>(*presenter_);
    }
    void UpdateFromMBI() { Presenter().UpdateFromMBI(); }

    std::shared_ptr<IOffenseBusinessPresenter> presenter_;
};

TEST_F(BusinessPresenterTest, TheQuestionShowsTheMBIBusinessWithTheBlankBeforeTheComma) {
    // 101 declines and 100 accepts, as the tests below show; here only the question matters.
    dialogs_.ExpectTask(u"Do you want to update this business from MBI?"_qs, 101);
    UpdateFromMBI();
    ASSERT_EQ(dialogs_.Tasks().size(), 1u);
    const core::TaskDialogRequest& shown = dialogs_.Tasks()[0];
    EXPECT_EQ(shown.title, u"Update From MBI"_qs);
    EXPECT_EQ(shown.instruction, u"Do you want to update this business from MBI?"_qs);
    // No unit number: the blank the format puts after it stays.
    EXPECT_EQ(shown.content, u"ACME HARDWARE\n450 N BAY DR , TERVALA, FL"_qs);
    ASSERT_EQ(shown.customButtons.size(), 2u);
    EXPECT_EQ(shown.customButtons[0].caption, u"Update business From MBI"_qs);
    EXPECT_EQ(shown.customButtons[0].note,
              u"Updating this business will overwrite the name, contact information and address "
              "of this business in the report you are viewing."_qs);
    EXPECT_EQ(shown.customButtons[1].caption, u"Do not update business from MBI"_qs);
    EXPECT_TRUE(shown.commandLinks);
    EXPECT_EQ(Stored("BUSINESS"), u"ACME"_qs);
}

TEST_F(BusinessPresenterTest, DecliningOrClosingLeavesTheRowUntouched) {
    WithAudit();
    // An unchanged name alone would not rule out a post of the old values; with auditing on, the
    // empty log does.
    for (const int answer : {101, 102}) {
        dialogs_.ExpectTask(u"update this business"_qs, answer);
        UpdateFromMBI();
        EXPECT_EQ(Businesses().State(), db::DataSetState::Browse) << answer;
        EXPECT_EQ(Stored("BUSINESS"), u"ACME"_qs) << answer;
        EXPECT_EQ(AuditRows(), 0) << answer;
    }
}

TEST_F(BusinessPresenterTest, AnUnknownNumberIsReportedAndAnswersFalse) {
    // First the MBI presenter alone, with no report business involved: an absent number gives
    // false and leaves no business behind.
    TMBIBusinessPresenter mbi(std::make_shared<TMBIBusinessView>(),
                              std::make_shared<TMBIBusinessFinder>(Module().dbMBI));
    dialogs_.Expect(core::MsgDlgType::Error, NotFound);
    EXPECT_FALSE(mbi.ShowUpdateDialog(u"MBI999999"_qs));
    EXPECT_EQ(mbi.GetBusiness(), nullptr);

    // A NOLINK business of the editor gets the same message and no question.
    WithAudit();
    ASSERT_TRUE(Businesses().Locate(u"UNIQUEKEY"_qs, u"B2"_qs));
    dialogs_.Expect(core::MsgDlgType::Error, NotFound);
    UpdateFromMBI();
    EXPECT_TRUE(dialogs_.Tasks().empty());
    EXPECT_EQ(Stored("BUSINESS", "B2"), u"CORNER CAFE"_qs);
    EXPECT_EQ(AuditRows(), 0);
}

TEST_F(BusinessPresenterTest, AcceptingWritesTheMBIBusinessWithOneAuditRowAndTheStamp) {
    WithAudit();
    dialogs_.ExpectTask(u"update this business"_qs, 100);
    UpdateFromMBI();
    EXPECT_EQ(Businesses().State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored("BUSINESS"), u"ACME HARDWARE"_qs) << "the name is written as the MBI has it";
    EXPECT_EQ(Stored("CONTACT"), u"LENA ORTIZ"_qs);
    EXPECT_EQ(Stored("PHONE"), u"8505550142"_qs);
    EXPECT_EQ(Stored("STREET"), u"BAY DR"_qs);
    // The MBI unit is NULL and B1 had '3'. Stored would give the word null for NULL, so this
    // expects an empty string in the column.
    EXPECT_EQ(Stored("APTLOT"), QString()) << "an empty unit is written too";
    EXPECT_EQ(Stored("LATITUDE"), u"30.25"_qs);
    // The MBI record supplies neither type, so both keep what the report had.
    EXPECT_EQ(Stored("BUSINESSTYPE"), u"49006"_qs);
    EXPECT_EQ(Stored("VICTIMTYPE"), u"37001"_qs);
    EXPECT_EQ(site_.Rows(u"OFFENSE"_qs, u"SELECT EVENT, EVENT_TABLE FROM Off_Log"_qs),
              QStringList{u"1|Off_Business"_qs});
    EXPECT_NE(site_.Value(u"OFFENSE"_qs, u"SELECT SUP_DATE FROM Offense WHERE UniqueKey = 'K1'"_qs),
              QVariant());
}

TEST_F(BusinessPresenterTest, ASecondUpdateReadsTheMBIRowAgainAndKeepsItsGateway) {
    std::vector<db::LoggedStatement> log;
    db::SetStatementLogForTesting(&log);
    dialogs_.ExpectTask(u"update this business"_qs, 100);
    UpdateFromMBI();
    // Taken between the updates and compared after the second: the presenter must return the same
    // object both times, although the call is named Create.
    const auto gateway = Presenter().CreateBusinessGateway();
    // Changed between the updates, so a record kept from the first one would write LENA ORTIZ
    // again.
    site_.Execute(u"MBI"_qs, u"UPDATE MBI SET CONTACT = 'SAM ORTIZ'"_qs);
    dialogs_.ExpectTask(u"update this business"_qs, 100);
    UpdateFromMBI();
    db::SetStatementLogForTesting(nullptr);
    EXPECT_EQ(Presenter().CreateBusinessGateway(), gateway);
    EXPECT_EQ(Stored("CONTACT"), u"SAM ORTIZ"_qs);
    int reads = 0;
    for (const db::LoggedStatement& statement : log)
        if (statement.sql == TMBIBusinessFinder::Statement) ++reads;
    EXPECT_EQ(reads, 2);
}

TEST_F(BusinessPresenterTest, APendingChangeIsSavedWithTheUpdateInOneAuditRow) {
    WithAudit();
    Businesses().Edit();
    // The type is not among the MBI's values and must survive, while the typed name is
    // overwritten. Saving the edit and the update separately would give two audit rows, hence the
    // count of one below.
    Businesses().FieldByName(u"BUSINESSTYPE"_qs).SetValue(49002);
    Businesses().FieldByName(u"BUSINESS"_qs).SetAsString(u"TYPED"_qs);
    dialogs_.ExpectTask(u"update this business"_qs, 100);
    UpdateFromMBI();
    EXPECT_EQ(Businesses().State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored("BUSINESSTYPE"), u"49002"_qs);
    EXPECT_EQ(Stored("BUSINESS"), u"ACME HARDWARE"_qs);
    EXPECT_EQ(AuditRows(), 1);
}

TEST_F(BusinessPresenterTest, ABusinessBeingInsertedTakesTheValuesUnposted) {
    WithAudit();
    Businesses().Append();
    Businesses().FieldByName(u"UNIQUEKEY"_qs).SetAsString(u"B3"_qs);
    Businesses().FieldByName(u"OFFENSENO"_qs).SetAsString(ReportNo);
    Businesses().FieldByName(u"OffenseReportUniqueFKey"_qs).SetAsString(ReportKey);
    // The number has to be in the unposted row before the update, since that is where the view
    // reads it.
    Businesses().FieldByName(u"MBINO"_qs).SetAsString(u"MBI000010"_qs);
    Businesses().FieldByName(u"BUSINESSTYPE"_qs).SetValue(49003);
    dialogs_.ExpectTask(u"update this business"_qs, 100);
    UpdateFromMBI();
    // The update leaves the insert open: the table stays at its two seeded rows and the log stays
    // empty until Post below.
    EXPECT_EQ(Businesses().State(), db::DataSetState::Insert);
    EXPECT_EQ(Businesses().FieldByName(u"BUSINESS"_qs).AsString().trimmed(), u"ACME HARDWARE"_qs);
    EXPECT_EQ(Businesses().FieldByName(u"CITY"_qs).AsString(), u"TERVALA"_qs);
    EXPECT_EQ(Businesses().FieldByName(u"BUSINESSTYPE"_qs).AsInteger(), 49003);
    EXPECT_EQ(site_.Value(u"OFFENSE"_qs, u"SELECT COUNT(*) FROM OFF_BUSINESS"_qs).toInt(), 2);
    EXPECT_EQ(AuditRows(), 0);

    Businesses().Post();
    EXPECT_EQ(Stored("BUSINESS", "B3"), u"ACME HARDWARE"_qs);
    EXPECT_EQ(AuditRows(), 1);
}

TEST_F(BusinessPresenterTest, ARowHeldElsewhereIsRefusedUntilItsHolderIsGone) {
    WithAudit();
    test::ChildProcess other(u"hold-row"_qs, {site_.Root(), u"B1"_qs, u"OFF_BUSINESS"_qs});
    // Waits until the child reports that it has the row; without this the update could run before
    // the hold and succeed.
    ASSERT_EQ(other.ReadLine(), u"holding"_qs);
    dialogs_.ExpectTask(u"update this business"_qs, 100);
    try {
        UpdateFromMBI();
        ADD_FAILURE() << "updated a row held elsewhere";
    } catch (const ETvDBLockError& e) {
        EXPECT_TRUE(e.Message().contains(u"The record is already being edited."_qs)) << e.what();
        EXPECT_TRUE(e.Message().contains(u"Table Name: OFF_BUSINESS"_qs)) << e.what();
        EXPECT_EQ(e.UniqueKey(), u"B1"_qs);
    }
    EXPECT_EQ(Businesses().State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored("BUSINESS"), u"ACME"_qs);
    EXPECT_EQ(Stored("CONTACT"), u"OLD CONTACT"_qs);
    EXPECT_EQ(AuditRows(), 0);

    // The hold ends with the process, and the same presenter then succeeds, so the refusal left
    // nothing behind that blocks a retry.
    other.Kill();
    dialogs_.ExpectTask(u"update this business"_qs, 100);
    UpdateFromMBI();
    EXPECT_EQ(Stored("BUSINESS"), u"ACME HARDWARE"_qs);
    EXPECT_EQ(AuditRows(), 1);
}

TEST_F(BusinessPresenterTest, AFailedWriteKeepsThePendingChangeAndWritesNothing) {
    WithAudit();
    Businesses().Edit();
    Businesses().FieldByName(u"CONTACT"_qs).SetAsString(u"TYPED"_qs);
    dialogs_.ExpectTask(u"update this business"_qs, 100);
    // Makes the first site write fail; zero turns that off again before the retry.
    db::FailSiteWriteForTesting(1);
    EXPECT_ANY_THROW(UpdateFromMBI());
    db::FailSiteWriteForTesting(0);
    // The failed update puts the row back as it was just before the call: still in edit, with the
    // typed contact and the old name, not the MBI's values.
    EXPECT_EQ(Businesses().State(), db::DataSetState::Edit);
    EXPECT_EQ(Businesses().FieldByName(u"CONTACT"_qs).AsString(), u"TYPED"_qs);
    EXPECT_EQ(Businesses().FieldByName(u"BUSINESS"_qs).AsString(), u"ACME"_qs);
    EXPECT_EQ(Stored("CONTACT"), u"OLD CONTACT"_qs);
    EXPECT_EQ(AuditRows(), 0);

    dialogs_.ExpectTask(u"update this business"_qs, 100);
    UpdateFromMBI();
    EXPECT_EQ(Stored("CONTACT"), u"LENA ORTIZ"_qs);
    EXPECT_EQ(AuditRows(), 1);
}

}  // namespace
