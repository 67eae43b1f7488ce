/*
 * Answers whether the current user may seal or expunge in a report, and replaces the selected text
 * of an edit control within an edit of its dataset's record. The right is asked through dtmAccess,
 * and the last answer is kept in one slot shared by every caller. The replacement is written
 * against the abstract edit and reaches the control through its getters and setters; the adapter
 * passes those on to a rich edit, and the function at the end brings control, adapter and dataset
 * together.
 */
#include "foundation/utExpungeSeal.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DataSource.h"

#include <chrono>
#include <optional>

namespace {

// The last answer. The user is part of the key, so that an authority login
// never reuses another user's right.
struct ExpungeSealCheck {
    std::chrono::steady_clock::time_point time;
    QString userName;
    QString module;
    QString reportNumber;
    TTvAccessLevel answer = TTvAccessLevel::salNone;
};

// There is one slot, not one per report, so going back and forth between two reports asks again at
// every change.
std::optional<ExpungeSealCheck>& LastCheck() {
    static std::optional<ExpungeSealCheck> check;
    return check;
}

// The level comes back as a text code. A code other than those for full and limited falls through
// to salNone, as does a std::exception.
TTvAccessLevel AskExpungeSeal(const QString& userName, const QString& sModule,
                              const QString& sReportNumber) {
    try {
        const QString level =
            dtmAccess->GetAccessLevelByReportNumber(userName, QStringLiteral("RMS"), sModule,
                                                    QStringLiteral("Expunge_Seal"), sReportNumber);
        if (level == AccessLevelCodes[static_cast<int>(TTvAccessLevel::salFull)])
            return TTvAccessLevel::salFull;
        if (level == AccessLevelCodes[static_cast<int>(TTvAccessLevel::salLimited)])
            return TTvAccessLevel::salLimited;
    } catch (const std::exception&) {
    }
    return TTvAccessLevel::salNone;
}

}  // namespace

TTvAccessLevel CanExpungeSeal(const QString& sModule, const QString& sReportNumber) {
    constexpr auto Duration = std::chrono::minutes(5);
    // The steady clock keeps the age right when the system time is changed. A refusal is stored
    // like any other answer and also lasts five minutes.
    const auto now = std::chrono::steady_clock::now();
    const QString userName = dtmAccess->UserName();
    std::optional<ExpungeSealCheck>& last = LastCheck();
    if (!last || now - last->time > Duration || last->userName != userName ||
        last->module != sModule || last->reportNumber != sReportNumber)
        last = ExpungeSealCheck{now, userName, sModule, sReportNumber,
                                AskExpungeSeal(userName, sModule, sReportNumber)};
    return last->answer;
}

void TTvEdit::ReplaceSelectedText(db::DataSet& ADataSet, const QString& AReplacementText) {
    const QString selText = GetSelText();
    const int selStart = GetSelStart();
    const int selLength = GetSelLength();
    const bool readOnly = GetReadOnly();
    // Stays 0 unless text is replaced, so otherwise the caret returns to where the selection
    // began.
    int inserted = 0;
    SetReadOnly(false);
    try {
        // An edit that was already open belongs to the caller and is neither posted nor cancelled
        // here.
        const bool startedEdit = ADataSet.State() != db::DataSetState::Edit &&
                                 ADataSet.State() != db::DataSetState::Insert;
        if (startedEdit) ADataSet.Edit();
        // Going into edit may have reset the selection.
        SetSelStart(selStart);
        SetSelLength(selLength);
        if (selLength > 0 && GetSelText() == selText) {
            SetSelText(selText.endsWith(u' ') ? AReplacementText + u' ' : AReplacementText);
            // Counts the marker without the kept blank: replacing "John " by "[X]" writes "[X] "
            // and moves the caret 3 characters on. It is set before Post, so the caret is also
            // right when Post throws.
            inserted = static_cast<int>(AReplacementText.size());
            if (startedEdit) ADataSet.Post();
        } else if (startedEdit) {
            // Nothing selected, or the record changed under the edit.
            ADataSet.Cancel();
        }
    } catch (...) {
        SetReadOnly(readOnly);
        SetSelStart(selStart + inserted);
        throw;
    }
    SetReadOnly(readOnly);
    SetSelStart(selStart + inserted);
}

int TTvDevExpressEdit::GetSelStart() const {
    return FDevExpressEdit.SelStart();
}

void TTvDevExpressEdit::SetSelStart(int value) {
    FDevExpressEdit.SetSelStart(value);
}

int TTvDevExpressEdit::GetSelLength() const {
    return FDevExpressEdit.SelLength();
}

void TTvDevExpressEdit::SetSelLength(int value) {
    FDevExpressEdit.SetSelLength(value);
}

QString TTvDevExpressEdit::GetSelText() const {
    return FDevExpressEdit.SelText();
}

void TTvDevExpressEdit::SetSelText(const QString& value) {
    FDevExpressEdit.SetSelText(value);
}

bool TTvDevExpressEdit::GetReadOnly() const {
    return FDevExpressEdit.ReadOnly();
}

void TTvDevExpressEdit::SetReadOnly(bool value) {
    FDevExpressEdit.SetReadOnly(value);
}

// The control must have a data source with a dataset, as both pointers are followed unchecked.
void ReplaceRichEditSelection(ui::DBRichEdit& ADevExpressEdit, const QString& AReplacementText) {
    TTvDevExpressEdit edit(ADevExpressEdit);
    edit.ReplaceSelectedText(*ADevExpressEdit.DataSource()->DataSet(), AReplacementText);
}
