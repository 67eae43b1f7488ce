#pragma once

// Small steps the report editor's section units share: their questions and
// messages, and reading the current row of a section's list.
#include "platform/core/DialogService.h"
#include "platform/db/datasets/DataSet.h"

#include <QString>

namespace sections {

// A warning with Yes and No; true for Yes.
inline bool Ask(const QString& AText) {
    return core::MessageDlg(AText, core::MsgDlgType::Warning,
                            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes;
}

inline void Say(const QString& AText, core::MsgDlgType AType) {
    core::MessageDlg(AText, AType, {core::MsgDlgBtn::OK});
}

inline QString Text(const db::DataSet& ADataSet, const char* AField) {
    return ADataSet.FieldByName(QLatin1String(AField)).AsString();
}

inline bool HasRow(const db::DataSet& ADataSet) {
    return ADataSet.Active() && !ADataSet.IsEmpty();
}

// The two delete questions, both answered Yes.
inline bool ConfirmDelete(const QString& AQuestion, const QString& AAgain) {
    return Ask(AQuestion) && Ask(AAgain);
}

// The current row is one of the open report's (its column holds the value,
// blanks aside); otherwise the no-records warning.
inline bool RowOfThisReport(const db::DataSet& ARows, const char* AField, const QString& AValue) {
    if (HasRow(ARows) && Text(ARows, AField).trimmed() == AValue.trimmed()) return true;
    Say(QStringLiteral("THERE ARE NO RECORDS TO DELETE..."), core::MsgDlgType::Warning);
    return false;
}

}  // namespace sections
