#pragma once

#include "involvements/MNIPersonInterfaces.h"

// Chooses a master-name record, through the link library or by number, and
// asks before a report person is overwritten from it.
class TMNIPersonPresenter : public IMNIPersonPresenter {
public:
    TMNIPersonPresenter(std::shared_ptr<IMNIPersonView> View,
                        std::shared_ptr<IPersonFinder> Finder);

    std::shared_ptr<IPerson> GetPerson() override;
    bool ConfirmUpdate(const QString& MNINo) override;
    bool LinkPerson(const QString& UserName, const QString& ProgramName) override;
    // Exception when no record has been chosen.
    void SetPerson(std::shared_ptr<IPerson> Person) override;

    // The error box of a master-name record that is not there (any more).
    static void ShowPersonNotFound();

private:
    std::shared_ptr<IMNIPersonView> FView;
    std::shared_ptr<IPersonFinder> FFinder;
    std::shared_ptr<IPersonGateway> FGateway;  // the record chosen last
};
