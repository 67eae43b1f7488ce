#pragma once

#include "involvements/MBIBusinessInterfaces.h"

// Shows a business of the master business index and asks before a report
// business is overwritten from it.
class TMBIBusinessPresenter : public IMBIBusinessPresenter {
public:
    TMBIBusinessPresenter(std::shared_ptr<IMBIBusinessView> View,
                          std::shared_ptr<IBusinessFinder> Finder);

    bool ShowUpdateDialog(const QString& MBINo) override;
    std::shared_ptr<IBusiness> GetBusiness() override;
    // Exception when no dialog has chosen a business yet.
    void SetBusiness(std::shared_ptr<IBusiness> Value) override;

    // The error box of an MBI business that is not there (any more).
    static void ShowBusinessNotFound();

private:
    std::shared_ptr<IMBIBusinessView> FView;
    std::shared_ptr<IBusinessGateway> FGateway;  // the MBI business of the last dialog
    std::shared_ptr<IBusinessFinder> FFinder;
};
