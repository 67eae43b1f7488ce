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

inline QString Text(db::DataSet& ADataSet, const char* AField) {
    return ADataSet.FieldByName(QLatin1String(AField)).AsString();
}

inline bool HasRow(db::DataSet& ADataSet) {
    return ADataSet.Active() && !ADataSet.IsEmpty();
}

}  // namespace sections
