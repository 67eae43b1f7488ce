/*
 * Adapts an offense report form to the IReportEditorHost interface by forwarding each call to the
 * live form. Code elsewhere obtains the adapter through NewReportEditorHost, since the class
 * itself is local to this file.
 */
#include "offense/fmOffenseReport.h"

namespace {

// The editor's public fields carry the names the editors know, so the host
// answers for it rather than the form itself.
class TReportEditorHost : public IReportEditorHost {
public:
    explicit TReportEditorHost(TfrmOffenseReport& AEditor) : editor_(AEditor) {}

    QWidget* Form() override { return &editor_; }
    bool SetEditFlagActive(bool AActive, bool AExclusiveLock) override {
        return editor_.SetEditFlagActive(AActive, AExclusiveLock);
    }
    bool CAN_EDIT(bool BypassUnapprove) override { return editor_.CAN_EDIT(BypassUnapprove); }
    bool CheckedOut(TShowCkedOutMsg ShowCkedOutMsg, core::MsgDlgType MsgType) override {
        return editor_.CheckedOut(ShowCkedOutMsg, MsgType);
    }
    QString xsUserName() const override { return editor_.xsUserName; }
    QString xsAccessLevel() const override { return editor_.xsAccessLevel; }
    // Writes the form's field directly, without going through SetEditFlagActive.
    void SetxbIsEdit(bool AValue) override { editor_.xbIsEdit = AValue; }
    QString xsOffNo() const override { return editor_.xsOffNo(); }
    // value() rather than indexing: an AIndex with no entry gives a null QIcon.
    QIcon imgCICGrid(int AIndex) const override { return editor_.imgCICGrid.value(AIndex); }
    void UpdateStatusPanels() override { editor_.UpdateStatusPanels(); }
    void DBLookupComboBoxEnter(ui::DBLookupCombo* ACombo) override {
        editor_.DBLookupComboBoxEnter(ACombo);
    }
    // The combo is dropped because the form's exit handler takes no argument, unlike its enter
    // handler.
    void DBLookupComboBoxExit(ui::DBLookupCombo*) override { editor_.DBLookupComboBoxExit(); }
    void dlcbOffenseStatusCloseUp() override { editor_.dlcbOffenseStatusCloseUp(); }
    void dlcbOffenseStatusKeyUp() override { editor_.dlcbOffenseStatusKeyUp(); }

private:
    // Not owned; the form must outlive this host.
    TfrmOffenseReport& editor_;
};

}  // namespace

// The caller owns the returned host, but destroying it leaves AEditor untouched.
std::unique_ptr<IReportEditorHost> TfrmOffenseReport::NewReportEditorHost(
    TfrmOffenseReport& AEditor) {
    return std::make_unique<TReportEditorHost>(AEditor);
}
