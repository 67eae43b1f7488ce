#pragma once

#include "involvements/MBIBusinessInterfaces.h"
#include "involvements/OffenseBusinessInterfaces.h"

// "Update From MBI" of the business editor, over the offense data module's
// tblOff_Business (the business the editor shows).
class TOffenseBusinessPresenter : public IOffenseBusinessPresenter {
public:
    // Makes the presenter and hands it to View, which keeps it.
    static std::shared_ptr<TOffenseBusinessPresenter> Create(
        IOffenseBusinessView& View, std::shared_ptr<IBusinessFinder> Finder,
        std::shared_ptr<IMBIBusinessPresenter> MBIPresenter);
    // The same, wired as the business editor is: an MBI finder on the offense
    // data module's dbMBI with the "Update From MBI" dialog, and a
    // report-business finder on its dbOffense.
    static std::shared_ptr<TOffenseBusinessPresenter> Create(IOffenseBusinessView& View);

    // Asks about the MBI business of the view's MBI number (a number the
    // index does not hold is reported) and, on "update", writes its name,
    // contact, phone and address into tblOff_Business's current row. A row
    // in edit or browse is posted with its pending changes in one
    // transaction under its record lock, with its audit row and the report's
    // stamp; a failure leaves the row as it was and passes on. A row being
    // inserted takes the values and stays in insert, unposted, for the
    // editor's closing save: the editor must not read the dataset again then.
    void UpdateFromMBI() override;

    // The gateway over tblOff_Business, made on first use and kept.
    std::shared_ptr<IBusinessGateway> CreateBusinessGateway();

private:
    TOffenseBusinessPresenter(IOffenseBusinessView& View, std::shared_ptr<IBusinessFinder> Finder,
                              std::shared_ptr<IMBIBusinessPresenter> MBIPresenter);

    IOffenseBusinessView& FView;  // holds this presenter
    std::shared_ptr<IMBIBusinessPresenter> FMBIBusinessPresenter;
    std::shared_ptr<IBusinessGateway> FGateway;
    // The editor's report-business finder; held for the editor, never
    // written through (its rows take no record lock and write no audit row).
    std::shared_ptr<IBusinessFinder> FFinder;
};
