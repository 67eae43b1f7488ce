#pragma once

#include "foundation/utDataRoutines.h"
#include "foundation/utThemeSupport.h"
#include "foundation/utTransLog.h"
#include "offense/utReportEditorHooks.h"

#include <QString>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace ui {
class DBComboBox;
class DBEdit;
class DBRichEdit;
class DBText;
class SpellChecker;
}  // namespace ui

// The replacement of a narrative's selected text: the selection shown, the
// new text typed.
class TfrmReplaceNarrText : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmReplaceNarrText(QWidget* owner = nullptr);

    // The text to put in place of the selection; nothing when the user
    // cancelled or left the memo empty. A typed text is never a signal.
    std::optional<QString> Execute(const QString& ASelectedText);

    QPlainTextEdit *memSelected, *memReplacement;
    QPushButton *btnOK, *btnCancel;
};

// The editor of one narrative of the open report: the current row of the
// offense data module's tblOFF_NAR. The report editor makes it once and
// shows it for each narrative it adds or edits.
class TfrmOffNar : public TOrvThemeForm, public INarrativeEditor {
    Q_OBJECT

public:
    explicit TfrmOffNar(QWidget* owner = nullptr);
    ~TfrmOffNar() override;

    // INarrativeEditor
    QWidget* Form() override { return this; }
    bool xbNewNar() const override { return newNar_; }
    void SetxbNewNar(bool AValue) override { newNar_ = AValue; }
    bool IsNarrativeEditable() override;
    int ShowModal() override;

    // The actions, by their menu items.
    void btnEditClick();
    // Stamps and posts a narrative being edited, the laptop's report first;
    // raises when the save fails, with everything still pending.
    void SaveNarrative();
    void actSaveSoFarExecute();
    void actUndoExecute();
    void actMarkFinishedExecute();
    void actSupervisorApprovalExecute();
    void actReplaceTextExecute();
    void actSealExecute() { SealOrExpunge(false); }
    void actExpungeExecute() { SealOrExpunge(true); }
    void actInsertTextExecute();
    void actSpellCheckExecute();
    // The employee lookup: search mode 0 by name, 1 by call number, 2 from
    // the button; AKey starts the search.
    void SelectReportingOfficer(int ASearchMode, QChar AKey);
    // Seal and expunge offered for the user, the report and the selection.
    void UpdateSealActions();
    // Whether the narrative is being edited (the header is open).
    bool Editing() const;

    QWidget* pnlHeader;
    ui::DBComboBox* dcbType;
    ui::DBEdit *edtCallNo, *edtOfficer, *edtDescription, *edtSupName, *edtSupDate, *edtSupTime;
    QPushButton* btnSelectOfficer;
    QLabel *lblFinished, *lblUnfinished, *lblApproved, *lblUnapproved;
    ui::DBRichEdit* reNarrative;
    ui::DBText *txtDateEntered, *txtTimeEntered, *txtUserEntered, *txtDateEdited, *txtTimeEdited;
    QPushButton *btnSpell, *btnSaveDone, *btnSaveSoFar, *btnInsertText, *btnEdit, *btnReplaceText;
    QMenu *mnuFile, *mnuEdit, *mnuNarrativeStatus, *mnuHelp;
    QAction *actClose, *actUndo, *actSpellCheck, *actSaveSoFar, *actSaveDone, *actEditNarrative,
        *actInsertText, *actExpunge, *actSeal, *actMarkFinished, *actSupervisorApproval, *actHelp,
        *actAbout;
    // Underlines the narrative while it is edited; its files are the user's.
    ui::SpellChecker* SpellChecker;
    // The flag request met another user: read-only until the next showing.
    bool ReadOnlyForGood() const { return readOnlyForGood_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc saves and closes; the close check still applies.
    void reject() override { close(); }
    bool FormKeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void RequestEditFlag();
    bool FormCloseQuery();
    void UpdateStatusLabels();
    void SetEditingControls(bool AEditing);
    // Puts the narrative into edit; false after the lock error.
    bool EnterEdit();
    // The narrative's pending row, its audit row and the report's stamp in
    // one transaction, after the caller's steps (ABefore) and with
    // AWrites before the narrative's post.
    void PostNarrative(std::vector<TTransactionStep> ABefore,
                       std::vector<TTransactionStep> AWrites);
    // The pending audit event of the narratives; null on a laptop or
    // before login.
    TtvTransEvent* NarrativeEvent() const;
    void MarkEvent(TtvTransEventType AEvent);
    void SealOrExpunge(bool AExpunge);
    // The report editor's user has full access to the section on this report.
    bool HasFullAccess(const QString& AUser, const QString& AModule,
                       const QString& ASection) const;
    void ShowError(const QString& AMessage);

    bool newNar_ = false;
    bool readOnlyForGood_ = false;
};

// The unit's creation hook, which main.cpp installs.
namespace fmOffNarrative {
void InstallNarrativeEditor();
}
