/*
 * Fetches a master-index business by number, shows its name and address and reports whether the
 * user chose to update. The gateway found for the last dialog is kept, and GetBusiness and
 * SetBusiness work on it. Overwriting the report is left to the caller.
 */
#include "involvements/TMBIBusinessPresenter.h"

#include "foundation/utTvUtils.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

TMBIBusinessPresenter::TMBIBusinessPresenter(std::shared_ptr<IMBIBusinessView> View,
                                             std::shared_ptr<IBusinessFinder> Finder)
    : FView(std::move(View)), FFinder(std::move(Finder)) {}

void TMBIBusinessPresenter::ShowBusinessNotFound() {
    core::MessageDlg(QStringLiteral("Business cannot be located in the Master Business Index.\r\n"
                                    "Probable cause: Another user has deleted the MBI record."),
                     core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

bool TMBIBusinessPresenter::ShowUpdateDialog(const QString& MBINo) {
    // Replaced before the user answers, so GetBusiness refers to this number even after a refusal
    // or a missing record.
    FGateway = FFinder->Find(MBINo);
    // A finder may hand back a gateway that already holds a business; refreshing makes the dialog
    // show current data.
    FGateway->Refresh();
    const auto business = FGateway->GetBusiness();
    if (!business) {
        ShowBusinessNotFound();
        return false;
    }
    const auto address = business->GetAddress();
    // Number 12, direction N, street Main St, unit 4, Austin, TX give "12 N Main St 4, Austin, TX"
    // under the name. Empty parts keep their blanks and commas.
    FView->SetBusinessDetails(Format(
        QStringLiteral("%s\n%s %s %s %s, %s, %s"),
        {TrimBoth(business->GetName()), TrimBoth(address->StreetNumber()),
         TrimBoth(address->StreetDirection()), TrimBoth(address->StreetName()),
         TrimBoth(address->UnitNumber()), TrimBoth(address->City()), TrimBoth(address->State())}));
    return FView->ShowModal() == core::TaskDialogRequest::FirstCustomResult;
}

std::shared_ptr<IBusiness> TMBIBusinessPresenter::GetBusiness() {
    return FGateway ? FGateway->GetBusiness() : nullptr;
}

void TMBIBusinessPresenter::SetBusiness(std::shared_ptr<IBusiness> Value) {
    if (!FGateway) throw Exception(QStringLiteral("No master-index business has been chosen."));
    FGateway->SetBusiness(std::move(Value));
}
