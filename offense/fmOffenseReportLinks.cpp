// The report editor's lists edited through small dialogs: associated
// reports, assisting officers and the CIC history; and the editor's other
// actions (help, about, the time log and the case export), with the step
// that runs before any action of the action list.
#include "offense/fmOffenseReport.h"

#include "foundation/fmAbout.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Help.h"
#include "platform/ui/RecordViewDialog.h"
#include "platform/ui/UserAction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

namespace {

using S = TReportSection;

bool Desktop() {
    return !dtmOffense->TvConfigInfo.IsMobile();
}

bool Editing(const db::DataSet& ADataSet) {
    return ADataSet.State() == db::DataSetState::Edit ||
           ADataSet.State() == db::DataSetState::Insert;
}

// The linked report number with its lookup: typing a number and dropping the
// list down reads, through the offense-number index, only the reports the
// list shows from that number on; the lookup's filter leaves the open report
// out.
class TLinkedReportLookup : public QComboBox {
public:
    static constexpr int DropDownRows = 8;

    TLinkedReportLookup(db::Field& AField, db::Query& ALookup) : field_(AField), lookup_(ALookup) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        setMaxVisibleItems(DropDownRows);
        setEditText(AField.AsString().trimmed());
        connect(this, &QComboBox::activated, this,
                [this](int index) { setEditText(itemData(index).toString()); });
    }

    void showPopup() override {
        const QString typed = currentText().trimmed().toUpper();
        clear();
        setEditText(typed);
        lookup_.Close();
        lookup_.ParamByName(QStringLiteral("FromOffenseNo")).SetValue(typed);
        lookup_.Open();
        for (lookup_.First(); !lookup_.Eof() && count() < DropDownRows; lookup_.Next()) {
            const auto text = [this](const char* name) {
                return lookup_.FieldByName(QLatin1String(name)).DisplayText().trimmed();
            };
            addItem(text("OFFENSENO") + QStringLiteral("  ") + text("OFFDESC") +
                        QStringLiteral("  ") + text("REP_DATE") + QStringLiteral("  ") +
                        text("OFFREPNAME"),
                    text("OFFENSENO"));
        }
        setCurrentIndex(-1);
        setEditText(typed);
        // Each row shows a report's number, description, date and officer:
        // the list is as wide as its rows, not the narrow edit.
        view()->setMinimumWidth(view()->sizeHintForColumn(0) +
                                view()->verticalScrollBar()->sizeHint().width() +
                                2 * view()->frameWidth());
        QComboBox::showPopup();
    }

    // What the edit holds, into the row.
    void UpdateRecord() {
        const QString number = currentText().trimmed().toUpper();
        if (field_.AsString().trimmed() == number) return;
        if (!Editing(field_.Owner())) field_.Owner().Edit();
        field_.SetAsString(number);
    }

private:
    db::Field& field_;
    db::Query& lookup_;
};

// The desktop dialog: the lookup's number goes into the row before the post,
// which runs with its audit row on the RMS connection unless a transaction
// of the OFFENSE connection is open: then the row stays pending until the
// editor posts its changes.
class TLinkedReportDialog : public ui::RecordViewDialog {
public:
    using ui::RecordViewDialog::RecordViewDialog;

    TLinkedReportLookup* lookup = nullptr;

    void accept() override {
        TdtmOffense& m = *dtmOffense;
        try {
            if (lookup) lookup->UpdateRecord();
            if (!m.dbOffense.InTransaction()) {
                // The link, its audit row and the report's stamp as one change.
                PostInTransaction(m.dbRMS, {m.tblRMSLinkedReports});
                if (m.tblOFFENSE.State() == db::DataSetState::Browse) m.tblOFFENSE.Refresh();
            }
        } catch (const EAbort&) {
            // A second link the user did not want: nothing was written.
            reject();
            return;
        } catch (const Exception& e) {
            core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
            return;
        }
        QDialog::accept();
    }
};

// The lookup's statement while a dialog shows it, then its own again.
class LookupWindow {
public:
    explicit LookupWindow(db::Query& ALookup, const QString& AOffenseNo)
        : lookup_(ALookup), statement_(ALookup.SQL()) {
        lookup_.Close();
        // The number without its column's padding, as the filter compares it.
        lookup_.SetSQL(QStringLiteral("SELECT TOP %1 RTRIM(OFFENSENO) AS OFFENSENO, OFFDESC, "
                                      "REP_DATE, OFFREPNAME\n"
                                      "FROM Offense\n"
                                      "WHERE\n"
                                      "OFFENSENO >= :FromOffenseNo\n"
                                      "ORDER BY OFFENSENO")
                           .arg(TLinkedReportLookup::DropDownRows + 1));
        lookup_.SetFilter(QStringLiteral("OffenseNo <> ") + QuotedStr(AOffenseNo));
        lookup_.SetFiltered(true);
    }
    ~LookupWindow() {
        lookup_.Close();
        lookup_.SetFiltered(false);
        lookup_.SetFilter(QString());
        lookup_.SetSQL(statement_);
    }
    LookupWindow(const LookupWindow&) = delete;
    LookupWindow& operator=(const LookupWindow&) = delete;

private:
    db::Query& lookup_;
    QStringList statement_;
};

// Shortcuts reach an action through its events: the step runs first.
class TActionListStep : public QObject {
public:
    explicit TActionListStep(TfrmOffenseReport* AEditor) : QObject(AEditor), editor_(AEditor) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) editor_->BeforeActionExecute();
        return false;
    }

private:
    TfrmOffenseReport* editor_;
};

}  // namespace

void TfrmOffenseReport::ConnectLinksSections() {
    ConnectSectionButton("btnAddLinkedReport", &TfrmOffenseReport::btnAddLinkedReportClick);
    ConnectSectionButton("btnViewLinkedReport", &TfrmOffenseReport::btnViewLinkedReportClick);
    ConnectSectionButton("btnDeleteLinkedReport", &TfrmOffenseReport::btnDeleteLinkedReportClick);
    ui::ConnectUserAction(Grid(S::AssociatedReports), &QAbstractItemView::doubleClicked, this,
            &TfrmOffenseReport::dgrLinkedReportsDblClick);
    ConnectSectionButton("btnAddAssistingOfficer", &TfrmOffenseReport::btnAddAssistingOfficerClick);
    ConnectSectionButton("btnViewAssistingOfficer",
                         &TfrmOffenseReport::btnViewAssistingOfficerClick);
    ConnectSectionButton("btnDeleteAssistingOfficer",
                         &TfrmOffenseReport::btnDeleteAssistingOfficerClick);
    ui::ConnectUserAction(Grid(S::AssistingOfficers), &QAbstractItemView::doubleClicked, this,
            &TfrmOffenseReport::dgrAssistingAgenciesDblClick);
    ConnectSectionButton("btnViewCICHistory", &TfrmOffenseReport::btnViewCICHistoryClick);
    ui::ConnectUserAction(Grid(S::CICHistory), &QAbstractItemView::doubleClicked, this,
            &TfrmOffenseReport::btnViewCICHistoryClick);

    ui::ConnectUserAction(actHelp, &QAction::triggered, this, &TfrmOffenseReport::actHelpExecute);
    ui::ConnectUserAction(actAbout, &QAction::triggered, this, &TfrmOffenseReport::actAboutExecute);
    actHelp->setEnabled(true);
    actAbout->setEnabled(true);
    // The time log follows the case module, whose items show only with it.
    ui::ConnectUserAction(actEnterInvestigativeTime, &QAction::triggered, this, [this] {
        if (ICaseDataModule* cases = VolkeryDataModule()) cases->AddCaseTimeLog(this, xsOffNo());
    });
    ui::ConnectUserAction(actInvestigativeTimeLog, &QAction::triggered, this, [this] {
        if (ICaseDataModule* cases = VolkeryDataModule()) cases->ViewCaseTimeLog(this, xsOffNo());
    });
    actEnterInvestigativeTime->setEnabled(true);
    actInvestigativeTimeLog->setEnabled(true);
    // The export items are live only with an exporter.
    const std::pair<QAction*, void (ICaseExport::*)()> exports[] = {
        {actSaveAsZipFile, &ICaseExport::SaveToZipFile},
        {actSaveToFolder, &ICaseExport::SaveToFolder},
        {actSendAsEmail, &ICaseExport::SendAsMailAttachment}};
    for (const auto& [action, run] : exports) {
        ui::ConnectUserAction(action, &QAction::triggered, this, [this, run = run] {
            if (FCaseExport) (FCaseExport.get()->*run)();
        });
        action->setEnabled(FCaseExport != nullptr);
    }

    // The action list's one step before its actions: by shortcut, or when a
    // menu opens to offer them.
    auto* step = new TActionListStep(this);
    for (QAction* action : findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        action->installEventFilter(step);
    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &TfrmOffenseReport::BeforeActionExecute);
}

void TfrmOffenseReport::BeforeActionExecute() {
    ui::DBLookupCombo* combo = comboBoxEntered;
    if (!combo || !combo->hasFocus()) return;
    combo->hidePopup();
    // Leaving runs the combo's exit: its choice taken, the list restored.
    combo->clearFocus();
}

// ---------------------------------------------------------------------------
// Associated reports.

bool TfrmOffenseReport::ShowLinkedReportDialog() {
    TdtmOffense& m = *dtmOffense;
    ui::DataSource links;
    links.SetDataSet(&m.tblRMSLinkedReports);
    TLinkedReportDialog dialog(&links, this);
    dialog.setObjectName(QStringLiteral("dlgLinkedReport"));
    std::unique_ptr<LookupWindow> window;
    if (Desktop()) {
        dialog.setWindowTitle(QStringLiteral("Associated Report"));
        window = std::make_unique<LookupWindow>(m.tblOffenseLookup, xsOffNo());
        dialog.lookup = new TLinkedReportLookup(
            m.tblRMSLinkedReports.FieldByName(QStringLiteral("LinkToReportNum")),
            m.tblOffenseLookup);
        dialog.lookup->setFont(font());
        dialog.AddField(QStringLiteral("LinkToReportNum"), QStringLiteral("Linked Report Number"),
                        0, dialog.lookup);
    } else {
        dialog.setWindowTitle(QStringLiteral("Record View"));
        dialog.AddField(QStringLiteral("LinkToReportNum"), QStringLiteral("Report Number"));
    }
    // The date and the time of day each in its own pattern.
    dialog.AddField(QStringLiteral("Date"), QString(), 0,
                    new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date));
    dialog.AddField(QStringLiteral("Time"), QString(), 0,
                    new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Time));
    dialog.AddField(QStringLiteral("Comment"));
    dialog.SetForceCapitals(true);
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        button->setFont(font());
    return dialog.Execute();
}

void TfrmOffenseReport::btnAddLinkedReportClick() {
    if (!FEditLinkedReports) return;
    TdtmOffense& m = *dtmOffense;
    db::Query& links = m.tblRMSLinkedReports;
    links.Append();
    links.FieldByName(QStringLiteral("ReportNum")).SetAsString(xsOffNo());
    const QString key = links.FieldByName(QStringLiteral("UniqueKey")).AsString();
    bool posted = false;
    try {
        posted = ShowLinkedReportDialog();
    } catch (...) {
        if (Editing(links)) links.Cancel();
        throw;
    }
    if (!posted) return;
    m.tblRMSLinkedReportsGrid.Refresh();
    m.tblRMSLinkedReportsGrid.Locate(QStringLiteral("UniqueKey"), key);
}

void TfrmOffenseReport::btnViewLinkedReportClick() {
    if (!FEditLinkedReports) return;
    TdtmOffense& m = *dtmOffense;
    db::Query& links = m.tblRMSLinkedReports;
    db::Query& grid = m.tblRMSLinkedReportsGrid;
    if (grid.IsEmpty()) return;
    if (Desktop()) {
        const QString key = grid.FieldByName(QStringLiteral("UniqueKey")).AsString();
        if (links.FieldByName(QStringLiteral("UniqueKey")).AsString() != key &&
            !links.Locate(QStringLiteral("UniqueKey"), key))
            return;
        const auto value = [&links](const char* name) {
            return links.FieldByName(QLatin1String(name)).AsString().trimmed();
        };
        WriteViewEvent(
            &TOffenseTransEvents::evTransRmsLinkedRpts,
            {value("ReportNum"), value("UniqueKey"), value("LinkToReportNum"), {}, {}, {}});
    }
    ShowLinkedReportDialog();
    RefreshDataSetKeepPosition(grid);
}

void TfrmOffenseReport::btnDeleteLinkedReportClick() {
    if (!FEditLinkedReports) return;
    TdtmOffense& m = *dtmOffense;
    db::Query& grid = m.tblRMSLinkedReportsGrid;
    if (grid.IsEmpty()) return;
    if (core::MessageDlg(QStringLiteral("Delete associated report from list. Are you really sure?"),
                         core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes) {
        const QString key = grid.FieldByName(QStringLiteral("UniqueKey")).AsString();
        // A failure is shown and the lists come back as they were.
        if (m.DeleteInTransaction([&m, this, &key] { m.DeleteReportLinks(xsOffNo(), key); },
                                  {&m.tblRMSLinkedReports}))
            RefreshDataSetKeepPosition(m.tblRMSLinkedReports);
    }
    RefreshDataSetKeepPosition(grid);
}

void TfrmOffenseReport::dgrLinkedReportsDblClick() {
    CheckedOut(skmShowMsg, core::MsgDlgType::Warning);
    btnViewLinkedReportClick();
}

// ---------------------------------------------------------------------------
// Assisting officers.

void TfrmOffenseReport::ShowAssistingOfficerDialog() {
    std::unique_ptr<IAssistingOfficerDialog> dialog = CreateAssistingOfficerDialog(this);
    dialog->ShowModal();
}

void TfrmOffenseReport::btnAddAssistingOfficerClick() {
    if (!FEditAssistingAgencies) return;
    TdtmOffense& m = *dtmOffense;
    db::Query& officers = m.tblOff_Agencies;
    officers.Append();
    officers.FieldByName(QStringLiteral("OffenseNo")).SetAsString(xsOffNo());
    try {
        ShowAssistingOfficerDialog();
    } catch (...) {
        if (Editing(officers)) officers.Cancel();
        throw;
    }
    // A dialog that could not be shown leaves no half-made row.
    if (Editing(officers)) officers.Cancel();
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnViewAssistingOfficerClick() {
    if (!FEditAssistingAgencies) return;
    TdtmOffense& m = *dtmOffense;
    db::Query& officers = m.tblOff_Agencies;
    if (officers.IsEmpty()) return;
    if (Desktop()) {
        const auto value = [&officers](const char* name) {
            return officers.FieldByName(QLatin1String(name)).AsString().trimmed();
        };
        WriteViewEvent(&TOffenseTransEvents::evTransOffAgencies,
                       {value("OFFENSENO"),
                        value("ID"),
                        {},
                        QStringLiteral("AgencyAbbrev,AgencyReportNo"),
                        QStringLiteral("Agency,\"Agency Rpt. #\""),
                        {value("AgencyAbbrev"), value("AgencyReportNo")}});
    }
    ShowAssistingOfficerDialog();
    m.tblOFFENSE.Refresh();
}

void TfrmOffenseReport::btnDeleteAssistingOfficerClick() {
    if (!FEditAssistingAgencies) return;
    TdtmOffense& m = *dtmOffense;
    db::Query& officers = m.tblOff_Agencies;
    if (officers.IsEmpty()) return;
    if (core::MessageDlg(QStringLiteral("Delete assisting officer from list. Are you really sure?"),
                         core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // The row and its audit row go together; a failure is shown.
    if (m.DeleteInTransaction([&officers] { officers.Delete(); }, {&officers}))
        RefreshDataSetKeepPosition(officers);
}

void TfrmOffenseReport::dgrAssistingAgenciesDblClick() {
    CheckedOut(skmShowMsg, core::MsgDlgType::Warning);
    btnViewAssistingOfficerClick();
}

// ---------------------------------------------------------------------------
// CIC history.

void TfrmOffenseReport::btnViewCICHistoryClick() {
    TdtmOffense& m = *dtmOffense;
    if (!SectionButton("btnViewCICHistory")->isEnabled() || !m.qryCICHistory.Active() ||
        m.qryCICHistory.IsEmpty())
        return;
    const QString key = m.qryCICHistory.FieldByName(QStringLiteral("UniqueKey")).AsString();
    QuitEditing();
    if (!SetEditFlagActive(true, false)) return;
    try {
        const bool readOnly = CheckedOut(skmShowMsg, core::MsgDlgType::Warning);
        FCICHelper->ViewCICHistoryEntry(key, readOnly);
        FCICHelper->UpdateCICStatus();
    } catch (...) {
        SetEditFlagActive(false, false);
        throw;
    }
    SetEditFlagActive(false, false);
}

// ---------------------------------------------------------------------------
// Help and About.

void TfrmOffenseReport::actHelpExecute() {
    ui::ApplicationHelp(ui::HelpContentsCommand, 0);
}

void TfrmOffenseReport::actAboutExecute() {
    ShowAboutBox();
}
