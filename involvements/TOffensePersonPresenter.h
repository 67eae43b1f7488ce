#pragma once

#include "involvements/MNIPersonInterfaces.h"
#include "involvements/OffensePersonInterfaces.h"

// The presenter behind the person editor, over the offense data module's
// tblOFF_PER (the report persons) and tblOFFENSE (the open report).
class TOffensePersonPresenter : public IOffensePersonPresenter {
public:
    // Makes the presenter and hands it to View, which keeps it.
    static std::shared_ptr<TOffensePersonPresenter> Create(
        IOffensePersonView& View, std::shared_ptr<IPersonFinder> Finder,
        std::shared_ptr<IMNIPersonPresenter> MNIPersonPresenter);

    // The person chosen is stamped with the key and number of tblOFFENSE's
    // current row, the report the editor adds to (OffenseKey). A record gone
    // by the time it is read is reported and starts no row.
    bool AddFromMNI(const QString& OffenseKey) override;
    // The button shows for a person linked to the index: not for an empty
    // number, a placeholder ("NOLINK", compared in that case), a removed
    // person ("EXPUNGED", "SEALED"), nor a juvenile the user may not see.
    void RefreshUpdateFromMNI() override;
    // Only where the button shows. A record gone after the question is
    // reported and nothing is written. Lock and post errors pass to the editor.
    void UpdateFromMNI() override;

    // The gateway over tblOFF_PER, made on first use. It keeps the first
    // person it reads for the presenter's life.
    std::shared_ptr<IPersonGateway> CreatePersonGateway();

private:
    TOffensePersonPresenter(IOffensePersonView& View, std::shared_ptr<IPersonFinder> Finder,
                            std::shared_ptr<IMNIPersonPresenter> MNIPersonPresenter);

    // The stored number of the gateway's person; empty without a person.
    QString MNINo();
    bool CanUpdateFromMNI();

    IOffensePersonView& FView;
    std::shared_ptr<IMNIPersonPresenter> FMNIPersonPresenter;
    // The editor's report-person finder; held for the editor, unused here.
    std::shared_ptr<IPersonFinder> FFinder;
    std::shared_ptr<IPersonGateway> FGateway;
};
