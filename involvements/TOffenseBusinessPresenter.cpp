/*
 * Copies a business from the master index into the report business open in the editor.
 * UpdateFromMBI asks through the MBI presenter, takes the business it holds and gives it to a
 * gateway over tblOff_Business, whose Update either posts in a transaction or just fills the row
 * being inserted. The one-argument Create and the gateway both use dtmOffense, so that data module
 * must exist first.
 */
#include "involvements/TOffenseBusinessPresenter.h"

#include "foundation/TvSQLDatabase.h"
#include "involvements/TMBIBusinessFinder.h"
#include "involvements/TMBIBusinessPresenter.h"
#include "involvements/TMBIBusinessView.h"
#include "involvements/TOffenseBusinessFinder.h"
#include "involvements/TOffenseBusinessGateway.h"
#include "offense/dmOffense.h"

namespace {

// The editor's business: posted in one transaction on the offense
// connection, or filled in while it is still being inserted.
class TEditorBusinessGateway : public TOffenseBusinessGateway {
public:
    using TOffenseBusinessGateway::TOffenseBusinessGateway;

    void Update() override {
        const IBusiness& business = BusinessToWrite();
        OpenDataSet();
        if (DataSet().State() == db::DataSetState::Insert) {
            WriteBusiness(business);
            return;
        }
        // The base Update must be called by its qualified name; a plain Update() would come back
        // to this override and recurse.
        UpdateInTransaction(dtmOffense->dbOffense, [this] { TOffenseBusinessGateway::Update(); });
    }
};

}  // namespace

std::shared_ptr<TOffenseBusinessPresenter> TOffenseBusinessPresenter::Create(
    IOffenseBusinessView& View, std::shared_ptr<IBusinessFinder> Finder,
    std::shared_ptr<IMBIBusinessPresenter> MBIPresenter) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<TOffenseBusinessPresenter> presenter(
        new TOffenseBusinessPresenter(View, std::move(Finder), std::move(MBIPresenter)));
    View.SetPresenter(presenter);
    return presenter;
}

std::shared_ptr<TOffenseBusinessPresenter> TOffenseBusinessPresenter::Create(
    IOffenseBusinessView& View) {
    return Create(View, std::make_shared<TOffenseBusinessFinder>(dtmOffense->dbOffense),
                  std::make_shared<TMBIBusinessPresenter>(
                      std::make_shared<TMBIBusinessView>(),
                      std::make_shared<TMBIBusinessFinder>(dtmOffense->dbMBI)));
}

TOffenseBusinessPresenter::TOffenseBusinessPresenter(
    IOffenseBusinessView& View, std::shared_ptr<IBusinessFinder> Finder,
    std::shared_ptr<IMBIBusinessPresenter> MBIPresenter)
    : FView(View), FMBIBusinessPresenter(std::move(MBIPresenter)), FFinder(std::move(Finder)) {}

std::shared_ptr<IBusinessGateway> TOffenseBusinessPresenter::CreateBusinessGateway() {
    if (!FGateway) FGateway = std::make_shared<TEditorBusinessGateway>(dtmOffense->tblOff_Business);
    return FGateway;
}

void TOffenseBusinessPresenter::UpdateFromMBI() {
    // Declining returns before a gateway is made or the row is touched.
    if (!FMBIBusinessPresenter->ShowUpdateDialog(FView.GetMBINo())) return;
    const auto business = FMBIBusinessPresenter->GetBusiness();
    const auto gateway = CreateBusinessGateway();
    // The gateway is reused between calls, so this replaces the business left from an earlier
    // update.
    gateway->SetBusiness(business);
    gateway->Update();
}
