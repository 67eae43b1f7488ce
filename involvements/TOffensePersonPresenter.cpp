/*
 * Ties the report's person row to the master name index, either by starting a new row from a
 * chosen index person or by rewriting the current one. Both paths take the person from
 * FMNIPersonPresenter, hand it to the gateway over tblOFF_PER with SetPerson and then call Insert
 * or Update. CreatePersonGateway gives back the same gateway on later calls, so the number that
 * decides the button's visibility comes from the object that is later written.
 */
#include "involvements/TOffensePersonPresenter.h"

#include "involvements/TMNIPersonPresenter.h"
#include "involvements/TOffensePersonGateway.h"
#include "offense/dmOffense.h"

std::shared_ptr<TOffensePersonPresenter> TOffensePersonPresenter::Create(
    IOffensePersonView& View, std::shared_ptr<IPersonFinder> Finder,
    std::shared_ptr<IMNIPersonPresenter> MNIPersonPresenter) {
    // The constructor is private, so make_shared cannot reach it and new is used here.
    std::shared_ptr<TOffensePersonPresenter> presenter(
        new TOffensePersonPresenter(View, std::move(Finder), std::move(MNIPersonPresenter)));
    View.SetPresenter(presenter);
    return presenter;
}

TOffensePersonPresenter::TOffensePersonPresenter(
    IOffensePersonView& View, std::shared_ptr<IPersonFinder> Finder,
    std::shared_ptr<IMNIPersonPresenter> MNIPersonPresenter)
    : FView(View), FMNIPersonPresenter(std::move(MNIPersonPresenter)), FFinder(std::move(Finder)) {}

std::shared_ptr<IPersonGateway> TOffensePersonPresenter::CreatePersonGateway() {
    if (!FGateway) FGateway = std::make_shared<TOffensePersonGateway>(dtmOffense->tblOFF_PER);
    return FGateway;
}

bool TOffensePersonPresenter::AddFromMNI(const QString& /*OffenseKey*/) {
    if (!FMNIPersonPresenter->LinkPerson(FView.UserName(), QStringLiteral("Offense Report")))
        return false;
    // LinkPerson has to succeed first; even then the person can be missing, which is why null is a
    // case of its own.
    const auto chosen = FMNIPersonPresenter->GetPerson();
    if (!chosen) {
        TMNIPersonPresenter::ShowPersonNotFound();
        return false;
    }
    const db::DataSet& report = dtmOffense->tblOFFENSE;
    const auto gateway = CreatePersonGateway();
    gateway->SetPerson(
        TPerson::Builder()
            ->From(chosen)
            .WithReportKey(report.FieldByName(QStringLiteral("UniqueKey")).AsString())
            .WithReportNo(report.FieldByName(QStringLiteral("OffenseNo")).AsString())
            .Build());
    gateway->Insert();
    return true;
}

QString TOffensePersonPresenter::MNINo() {
    const auto person = CreatePersonGateway()->GetPerson();
    return person ? person->MNINo() : QString();
}

bool TOffensePersonPresenter::CanUpdateFromMNI() {
    const QString number = MNINo();
    const QString juvenile = QStringLiteral("JUVENILE");
    // NOLINK counts as a prefix, so "NOLINK7" is refused, while the other words must match whole.
    // The view's own number is tested as well, because it can read JUVENILE where the stored
    // number does not.
    return !number.isEmpty() && !number.startsWith(QLatin1String("NOLINK")) && number != juvenile &&
           number != QLatin1String("EXPUNGED") && number != QLatin1String("SEALED") &&
           FView.GetMNINo() != juvenile;
}

void TOffensePersonPresenter::RefreshUpdateFromMNI() {
    FView.SetUpdateFromMNIVisible(CanUpdateFromMNI());
}

void TOffensePersonPresenter::UpdateFromMNI() {
    // The rule is tested before the question, so an unlinked person never brings up the
    // confirmation.
    if (!CanUpdateFromMNI() || !FMNIPersonPresenter->ConfirmUpdate(MNINo())) return;
    const auto person = FMNIPersonPresenter->GetPerson();
    if (!person) {
        TMNIPersonPresenter::ShowPersonNotFound();
        return;
    }
    const auto gateway = CreatePersonGateway();
    gateway->SetPerson(person);
    gateway->Update();
}
