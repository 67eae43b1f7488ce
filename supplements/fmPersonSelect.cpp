/*
 * Runs a modal dialog that lists the persons of an offense report so that the user can pick one.
 * The grid works directly on the offense data module's shared data source, so Execute hands back
 * no person, just whether the dialog was accepted. The query has to be open before Execute is
 * called: showEvent takes the offense number from its parameter and leaves OK disabled when the
 * query is closed or has no rows.
 */
#include "supplements/fmPersonSelect.h"

#include "offense/dmOffense.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmPersonSelect::TfrmPersonSelect(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmPersonSelect"));
    setWindowTitle(QStringLiteral("Evidence Import Person Selection"));
    grdPersons = new ui::DBGrid(this);
    grdPersons->setObjectName(QStringLiteral("grdPersons"));
    grdPersons->SetDataSource(&dtmOffense->dsOffenseSubjects);
    grdPersons->SetReadOnly(true);
    grdPersons->SetRowSelect(true);
    // The report's persons carry their involvement as its description.
    grdPersons->SetColumns({{QStringLiteral("FULLNAME"), QStringLiteral("Name"), 34},
                            {QStringLiteral("PersonDesc"), QStringLiteral("Involvement"), 15},
                            {QStringLiteral("APPROX_AGE"), QStringLiteral("Age"), 8},
                            {QStringLiteral("RACE"), QStringLiteral("Race"), 5},
                            {QStringLiteral("SEX"), QStringLiteral("Sex"), 4},
                            {QStringLiteral("EYES"), QStringLiteral("Eyes"), 5},
                            {QStringLiteral("HAIR"), QStringLiteral("Hair"), 5},
                            {QStringLiteral("HEIGHT"), QStringLiteral("Height"), 7},
                            {QStringLiteral("WEIGHT"), QStringLiteral("Weight"), 8}});
    lblOffenseNo = new QLabel(this);
    lblOffenseNo->setObjectName(QStringLiteral("lblOffenseNo"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblOffenseNo);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdPersons, 1);
    layout->addLayout(buttons);
    resize(640, 320);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click goes through the OK button instead of calling accept directly, so it does
    // nothing while OK is disabled.
    connect(grdPersons, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnOK->isEnabled()) btnOK->click();
    });
}

TfrmPersonSelect::~TfrmPersonSelect() = default;

bool TfrmPersonSelect::Execute(QWidget* AOwner) {
    TfrmPersonSelect form(AOwner);
    return ui::ShowModal(form) == QDialog::Accepted;
}

void TfrmPersonSelect::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. The label and the button are set just for shows the program itself makes.
    if (event->spontaneous()) return;
    db::Query& subjects = dtmOffense->qryOffenseSubjects;
    lblOffenseNo->setText(QStringLiteral("Offense No: ") +
                          subjects.ParamByName(QStringLiteral("OffenseNo")).Value().toString());
    // Active is tested first, so a closed query is not asked whether it is empty.
    btnOK->setEnabled(subjects.Active() && !subjects.IsEmpty());
}
