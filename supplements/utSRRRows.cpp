/*
 * Gathers the dataset, prompt and button steps that the subject-resistance pages repeat. A page
 * typically checks HasRow, reads the row with Key, and puts it into edit or appends a new one
 * before setting fields. AppendReportRow depends on the global dtmSRR with its report query on the
 * open report.
 */
#include "supplements/utSRRRows.h"

#include "foundation/utTransLog.h"
#include "platform/core/DialogService.h"
#include "platform/ui/Controls.h"
#include "supplements/dmSRR.h"

#include <QAction>
#include <QPushButton>

namespace srr {

bool HasRow(const db::DataSet& ADataSet) {
    // Active is tested first, so a closed dataset answers false without being asked whether it is
    // empty.
    return ADataSet.Active() && !ADataSet.IsEmpty();
}

QString Key(const db::DataSet& ADataSet) {
    return ADataSet.FieldByName(QStringLiteral("UniqueKey")).AsString();
}

QString Quoted(const QString& AKey) {
    return u'\'' + AKey + u'\'';
}

void EditRow(db::DataSet& ADataSet) {
    if (ADataSet.State() != db::DataSetState::Edit && ADataSet.State() != db::DataSetState::Insert)
        ADataSet.Edit();
}

QString AppendReportRow(db::DataSet& ADataSet) {
    const db::Query& report = dtmSRR->qrySRR;
    ADataSet.Append();
    const QString key = CreateUniqueKey();
    // The new row is left in insert state; posting it is up to the caller.
    ADataSet.FieldByName(QStringLiteral("UniqueKey")).SetAsString(key);
    for (const char* field : {"OffenseReportUniqueFKey", "OffenseReportPersonUniqueFKey"})
        ADataSet.FieldByName(QLatin1String(field))
            .SetAsString(report.FieldByName(QLatin1String(field)).AsString());
    return key;
}

bool Confirmed(const QString& AQuestion) {
    return core::MessageDlg(AQuestion, core::MsgDlgType::Confirmation,
                            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes;
}

QPushButton* ActionButton(QWidget* AParent, const char* AName, QAction* AAction) {
    auto* button = new QPushButton(AParent);
    button->setObjectName(QLatin1String(AName));
    // An auto-default button in a dialog would be pressed by Enter from another field.
    button->setAutoDefault(false);
    FollowAction(button, AAction);
    const auto enable = [button, AAction] { button->setEnabled(AAction->isEnabled()); };
    enable();
    // The button is the connection's context, so the connection ends with it and the lambda never
    // touches a deleted button.
    QObject::connect(AAction, &QAction::changed, button, enable);
    return button;
}

}  // namespace srr
