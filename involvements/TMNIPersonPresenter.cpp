/*
 * Holds the gateway of the master-name record chosen last, either by the user through LinkPerson
 * or by number through ConfirmUpdate. GetPerson rereads that record on each call, so callers see
 * its present state or null. ConfirmUpdate also shows the record and returns the user's answer,
 * leaving the overwriting to the caller.
 */
#include "involvements/TMNIPersonPresenter.h"

#include "foundation/utTvUtils.h"
#include "involvements/utMNILink.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/FormatDateTime.h"

TMNIPersonPresenter::TMNIPersonPresenter(std::shared_ptr<IMNIPersonView> View,
                                         std::shared_ptr<IPersonFinder> Finder)
    : FView(std::move(View)), FFinder(std::move(Finder)) {}

void TMNIPersonPresenter::ShowPersonNotFound() {
    core::MessageDlg(QStringLiteral("Person cannot be located in the Master Name Index.\r\n"
                                    "Probable cause: Another user has deleted the MNI record."),
                     core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

std::shared_ptr<IPerson> TMNIPersonPresenter::GetPerson() {
    if (!FGateway) return nullptr;
    // Refreshing must come first, since the gateway would otherwise return the person it already
    // holds.
    FGateway->Refresh();
    return FGateway->GetPerson();
}

bool TMNIPersonPresenter::ConfirmUpdate(const QString& MNINo) {
    // The new gateway is stored first because GetPerson works on it. It stays chosen even when the
    // record is missing or the user declines.
    FGateway = FFinder->Find(MNINo);
    const auto person = GetPerson();
    if (!person) {
        ShowPersonNotFound();
        return false;
    }
    // A zero date stands for no birth date and leaves the text after "DOB:" empty.
    const QString dob = person->DOB() != 0
                            ? FormatDateTime(QStringLiteral("mm/dd/yyyy"), person->DOB())
                            : QString();
    const auto address = person->Address();
    // The argument order must follow the placeholders: three name parts, date, race, sex, six
    // address parts and the occupation's business name, 13 in all.
    FView->SetPersonDetails(
        Format(QStringLiteral("%s, %s %s\nDOB: %s Race: %s Sex: %s\nAddress:\n%s %s %s %s, %s, "
                              "%s\nOccupation:\n%s"),
               {TrimBoth(person->LastName()), TrimBoth(person->FirstName()),
                TrimBoth(person->MiddleName()), TrimBoth(dob), TrimBoth(person->Race()),
                TrimBoth(person->Sex()), TrimBoth(address->StreetNumber()),
                TrimBoth(address->StreetDirection()), TrimBoth(address->StreetName()),
                TrimBoth(address->UnitNumber()), TrimBoth(address->City()),
                TrimBoth(address->State()), TrimBoth(person->Occupation()->BusinessName())}));
    return FView->ShowModal() == core::TaskDialogRequest::FirstCustomResult;
}

bool TMNIPersonPresenter::LinkPerson(const QString& UserName, const QString& ProgramName) {
    const QString number = MasterNameIndexLink(QString(), UserName, ProgramName, false);
    // An empty number means nothing was chosen; the gateway of an earlier choice then stays in
    // place.
    if (number.isEmpty()) return false;
    // The record is not read here, so True does not promise that GetPerson will find it.
    FGateway = FFinder->Find(number);
    return true;
}

void TMNIPersonPresenter::SetPerson(std::shared_ptr<IPerson> Person) {
    if (!FGateway) throw Exception(QStringLiteral("No master-name record has been chosen."));
    FGateway->SetPerson(std::move(Person));
}
