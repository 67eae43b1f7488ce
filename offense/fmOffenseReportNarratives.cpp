// The report editor's narratives section: adding, opening, deleting,
// printing and ordering the report's narratives, who may read an
// investigative one, and the colours of unfinished and unapproved ones.
#include "offense/fmOffenseReport.h"

#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"
#include "offense/dmOffense.h"
#include "offense/rptOffNar.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utSectionVisibility.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/UserAction.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

namespace {

using S = TReportSection;
using core::MsgDlgBtn;
using core::MsgDlgType;

// Hands out the data module's own query rather than a copy, so the helpers and handlers below
// share one cursor: whichever row the grid stands on is the row they read, delete or print.
TTvMSQuery& Narratives() {
    return dtmOffense->tblOFF_NAR;
}

// Reads the current row, so callers first make sure the query is open and not empty. Trimming
// drops column padding, which would otherwise upset comparisons and audit values.
QString Trimmed(const char* AField) {
    return Narratives().FieldByName(QLatin1String(AField)).AsString().trimmed();
}

bool Mobile() {
    return dtmOffense->TvConfigInfo.IsMobile();
}

void Error(const QString& AMessage) {
    core::MessageDlg(AMessage, MsgDlgType::Error, {MsgDlgBtn::OK});
}

// A double-click on a status panel runs the handler.
class TDoubleClickFilter : public QObject {
public:
    // The owner becomes the QObject parent, so the filter is deleted together with the panel it
    // watches.
    TDoubleClickFilter(QObject* AOwner, std::function<void()> AHandler)
        : QObject(AOwner), handler_(std::move(AHandler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            handler_();
            // Returning true consumes the double-click, so the panel itself does not handle it as
            // well. Other events take the default route.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

// The narrative's view or print row in Off_Log, on a desktop.
void WriteNarrativeEvent(TfrmOffenseReport& AEditor, TtvTransEventType AEvent) {
    TfrmOffenseReport::TViewEvent view;
    view.key1 = Trimmed("OFFENSENO");
    view.fields = QStringLiteral("TYPE,OFFREPNAME,OFFREPNO,OFFREPPERNO");
    view.captions = QStringLiteral("\"Reporting Officer\",\"Call #\",\"Per. #\"");
    for (const char* field : {"TYPE", "OFFREPNAME", "OFFREPNO", "OFFREPPERNO"})
        view.values << Trimmed(field);
    AEditor.WriteViewEvent(&TOffenseTransEvents::evTransOffNar, view, AEvent);
}

// The sort orders of the narratives in the list's order; the current row
// stays current and the grid still.
std::vector<std::optional<int>> NarrativeSortOrders() {
    // The walk uses the shared cursor, hence the bookmark. Controls are disabled first and come
    // back on only when the function returns, after the cursor has been put back.
    TTvMSQuery& narratives = Narratives();
    std::vector<std::optional<int>> orders;
    const db::ControlsDisabled quiet(narratives);
    const db::Bookmark here = narratives.GetBookmark();
    // The field reference is taken once and read again on each row, since its value follows the
    // cursor. A row without a sort order gives an empty entry instead of 0, so orders 1, null, 3
    // come back as three entries with the middle one empty.
    const db::Field& order = narratives.FieldByName(QStringLiteral("SortOrder"));
    for (narratives.First(); !narratives.Eof(); narratives.Next())
        orders.push_back(order.IsNull() ? std::nullopt : std::optional<int>(order.AsInteger()));
    // An empty list may yield no bookmark, and then there is no row to go back to.
    if (here) narratives.GotoBookmark(here);
    return orders;
}

// Runs at the end of a handler, however it ends.
class TStatusPanelsUpdate {
public:
    explicit TStatusPanelsUpdate(TfrmOffenseReport& AEditor) : editor_(AEditor) {}
    // A destructor must not let an exception out: during unwinding that would end the program. A
    // failed panel update is therefore dropped and the handler's own error goes on.
    ~TStatusPanelsUpdate() {
        try {
            editor_.UpdateStatusPanels();
        } catch (...) {
        }
    }
    // A copy would run the update a second time when it is destroyed.
    TStatusPanelsUpdate(const TStatusPanelsUpdate&) = delete;
    TStatusPanelsUpdate& operator=(const TStatusPanelsUpdate&) = delete;

private:
    TfrmOffenseReport& editor_;
};

}  // namespace

void TfrmOffenseReport::ConnectNarrativeSection() {
    const std::pair<const char*, void (TfrmOffenseReport::*)()> handlers[] = {
        {"btnAddNar", &TfrmOffenseReport::btnAddNarClick},
        {"btnViewNar", &TfrmOffenseReport::btnViewNarClick},
        {"btnDeleteNar", &TfrmOffenseReport::btnDeleteNarClick},
        {"btnPrintNar", &TfrmOffenseReport::btnPrintNarClick},
        {"btnMoveUpNar", &TfrmOffenseReport::btnMoveUpNarClick},
        {"btnMoveDownNar", &TfrmOffenseReport::btnMoveDownNarClick},
    };
    for (const auto& [name, handler] : handlers)
        ConnectSectionButton(name, handler);
    ui::DBGrid* grid = Grid(S::Narrative);
    ui::ConnectUserAction(grid, &QAbstractItemView::doubleClicked, this, &TfrmOffenseReport::btnViewNarClick);
    // The unfinished test comes first, so a narrative that is neither finished nor approved shows
    // magenta, not red. One that is both finished and approved keeps the grid's own colour.
    grid->Model().SetCalcCellColors([](const db::Field& field, bool, ui::CellColors& colors) {
        const db::DataSet& row = field.Owner();
        if (!row.FieldByName(QStringLiteral("FINISHED")).AsBoolean())
            colors.foreground = Qt::magenta;
        else if (!row.FieldByName(QStringLiteral("Approved")).AsBoolean())
            colors.foreground = Qt::red;
    });
    pnlIncompleteNarratives->installEventFilter(new TDoubleClickFilter(
        pnlIncompleteNarratives, [this] { pnlIncompleteNarrativesDblClick(); }));
}

void TfrmOffenseReport::pnlIncompleteNarrativesDblClick() {
    // Goes through the section's edit action, so a double-click on the panel does the same as
    // choosing that action.
    EditAction(S::Narrative)->trigger();
}

// An empty result means the action is allowed; otherwise the text is the message to show.
// Narratives that are not investigative are let through before any access level is looked up. The
// type comes from the current row, so there must be one.
QString TfrmOffenseReport::InvestigativeNarrativeRefusal(TInvestigativeAction AAction) {
    if (!IsInvestigativeNarrative(Trimmed("TYPE"))) return {};
    // A mobile unit gets FA without a lookup. On the desktop the level is asked for this user and
    // this report at each call, so a change of rights counts from the next click.
    const QString level = Mobile() ? QStringLiteral("FA")
                                   : dtmOffense->GetOffenseAccessLevel(
                                         xsUserName, QStringLiteral("RMS"), QStringLiteral("CASE"),
                                         QStringLiteral("RUN"), xsOffNo());
    const QString user = QStringLiteral("User: ") + xsUserName;
    switch (AAction) {
        case TInvestigativeAction::iaView:
            // Viewing has its own rule in a shared function, which also needs the report number;
            // printing and deleting simply require FA.
            return InvestigativeNarrativeViewRefusal(xsUserName, level, Trimmed("OffenseNo"));
        case TInvestigativeAction::iaPrint:
            if (level == QLatin1String("FA")) return {};
            return user + QStringLiteral(" does not have rights to print Investigative reports!");
        case TInvestigativeAction::iaDelete:
            if (level == QLatin1String("FA")) return {};
            return user + QStringLiteral(" does not have rights to Delete Investigative reports!");
    }
    return {};
}

void TfrmOffenseReport::btnAddNarClick() {
    if (!CAN_EDIT(false)) return;
    // Created after the edit check, so a refused add leaves the panels alone, while each later way
    // out, exceptions included, updates them.
    const TStatusPanelsUpdate update(*this);
    INarrativeEditor& editor = NarrativeEditor();
    // The editor is told that this is a new narrative before it is asked whether one may be
    // edited.
    editor.SetxbNewNar(true);
    if (!editor.IsNarrativeEditable()) return;
    TdtmOffense& m = *dtmOffense;
    TTvMSQuery& narratives = m.tblOFF_NAR;
    // Worked out before the append: collecting the orders moves the cursor through the list, which
    // must be over before a new row is pending.
    const int sortOrder = NextNarrativeSortOrder(NarrativeSortOrders());
    const auto set = [&narratives](const char* AField, const QVariant& AValue) {
        narratives.FieldByName(QLatin1String(AField)).SetValue(AValue);
    };
    // Read once, so DATE and EDITDATE start out equal, and so do TIME and EDITTIME.
    const TDateTime today = Date(), now = Now();
    narratives.Append();
    set("OFFENSENO", xsOffNo());
    set("OFFENSENOB", xsOffNo());
    // The link to the report is taken from the open report row; without one the field stays as the
    // append left it.
    if (m.tblOFFENSE.Active() && !m.tblOFFENSE.IsEmpty())
        set("OffenseReportUniqueFKey",
            m.tblOFFENSE.FieldByName(QStringLiteral("UniqueKey")).Value());
    set("REPTAKER", xsUserName);
    set("REPTAKERPERNO", m.UserPerNo());
    for (const char* field : {"DATE", "EDITDATE"})
        narratives.FieldByName(QLatin1String(field)).SetAsDateTime(today);
    for (const char* field : {"TIME", "EDITTIME"})
        narratives.FieldByName(QLatin1String(field)).SetAsDateTime(now);
    set("SortOrder", sortOrder);
    if (Mobile()) {
        db::Field& callNo = narratives.FieldByName(QStringLiteral("OFFREPNO"));
        // The field's own size is used when it is known. A size of 0 falls back to the column
        // width read from the database, so that the call number is still padded to fit.
        const int width = callNo.Size() > 0 ? callNo.Size()
                                            : ColumnWidth(m.dbOffense, QStringLiteral("Off_Nar"),
                                                          QStringLiteral("OFFREPNO"));
        callNo.SetAsString(PadLeftToWidth(xsCallNo, width));
        set("OFFREPNAME", QString());
        set("OFFREPPERNO", m.UserPerNo());
    }
    // The row is still pending here, and this handler neither posts nor cancels it.
    editor.ShowModal();
    // Refreshes only when no edit is pending, since a reread must not run over a row still being
    // entered.
    if (narratives.State() == db::DataSetState::Browse) RefreshDataSetKeepPosition(narratives);
}

// There is no edit check here: a narrative can be opened for reading when the report cannot be
// changed.
void TfrmOffenseReport::btnViewNarClick() {
    TTvMSQuery& narratives = Narratives();
    if (!narratives.Active() || narratives.IsEmpty()) {
        Error(QStringLiteral("There is no narrative to View!"));
        return;
    }
    const TStatusPanelsUpdate update(*this);
    if (const QString refusal = InvestigativeNarrativeRefusal(TInvestigativeAction::iaView);
        !refusal.isEmpty()) {
        Error(refusal);
        return;
    }
    // Written after the refusal check and before the editor opens, so a refused view leaves no
    // view event.
    WriteNarrativeEvent(*this, etView);
    INarrativeEditor& editor = NarrativeEditor();
    editor.SetxbNewNar(false);
    editor.ShowModal();
    // The workflow's approval writes the row behind the list.
    if (narratives.State() == db::DataSetState::Browse) RefreshDataSetKeepPosition(narratives);
}

void TfrmOffenseReport::btnDeleteNarClick() {
    if (!CAN_EDIT(false)) return;
    TTvMSQuery& narratives = Narratives();
    if (!narratives.Active() || narratives.IsEmpty()) {
        Error(QStringLiteral("There is no narrative to delete!"));
        return;
    }
    // Access is settled before the user is asked to confirm, so nobody answers two questions only
    // to be refused.
    if (const QString refusal = InvestigativeNarrativeRefusal(TInvestigativeAction::iaDelete);
        !refusal.isEmpty()) {
        Error(refusal);
        return;
    }
    // The second question appears only after a Yes to the first; anything but Yes to either ends
    // the delete.
    if (core::MessageDlg(QStringLiteral("Delete Selected Narrative record?"),
                         MsgDlgType::Confirmation,
                         {MsgDlgBtn::Yes, MsgDlgBtn::No}) != core::ModalResult::Yes ||
        core::MessageDlg(QStringLiteral("Are you Sure?"), MsgDlgType::Warning,
                         {MsgDlgBtn::Yes, MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // The row, its audit row, the report's stamp and the full-text index
    // commit together; a failure is shown, not taken for a delete.
    if (dtmOffense->DeleteInTransaction([&narratives] { narratives.Delete(); }, {&narratives}))
        RefreshDataSetKeepPosition(narratives);
    // Runs after a failed delete too. The earlier returns skip it because nothing has changed by
    // then.
    UpdateStatusPanels();
}

void TfrmOffenseReport::btnPrintNarClick() {
    TTvMSQuery& narratives = Narratives();
    if (!narratives.Active() || narratives.IsEmpty()) {
        Error(QStringLiteral("There is no narrative to Print!"));
        return;
    }
    // A mobile unit skips both the access check and the print event and goes straight to the
    // preview.
    if (!Mobile()) {
        if (const QString refusal = InvestigativeNarrativeRefusal(TInvestigativeAction::iaPrint);
            !refusal.isEmpty()) {
            Error(refusal);
            return;
        }
        WriteNarrativeEvent(*this, etPrint);
    }
    rptOffNar::Preview(narratives, this);
}

namespace {

void MoveNarrative(TfrmOffenseReport& AEditor, const char* AButton, bool AMoveUp) {
    QAbstractButton* button = AEditor.SectionButton(AButton);
    // Leaving on a disabled button also means that the enabling below never turns on a button that
    // was off before the move.
    if (!button->isEnabled()) return;
    // Off while the move runs, so that a second click cannot start another one on top of it.
    button->setEnabled(false);
    try {
        dtmOffense->MoveRecordInSortOrder(Narratives(), QStringLiteral("OFF_NAR"),
                                          QStringLiteral("SortOrder"), AMoveUp);
    } catch (const Exception& e) {
        // Enabled again before the message, which waits for the user's answer.
        button->setEnabled(true);
        Error(e.Message());
        return;
    }
    button->setEnabled(true);
}

}  // namespace

void TfrmOffenseReport::btnMoveUpNarClick() {
    MoveNarrative(*this, "btnMoveUpNar", true);
}

void TfrmOffenseReport::btnMoveDownNarClick() {
    MoveNarrative(*this, "btnMoveDownNar", false);
}
