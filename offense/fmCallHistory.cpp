/*
 * Shows the archived dispatch calls in a modal dialog and copies the chosen one into the caller's
 * record. ShowCallHistory is the way in: it gives the form its connection and report type, runs
 * the query, places the cursor, shows the dialog and returns xbAssignCallHistToOffense as the
 * outcome. The list is a query owned by dtmOffense, not by the form. Its sort order is not kept in
 * a member either: CurrentSort reads it back from the query's ORDER BY, and sorting, cell colours
 * and Find all go by that answer.
 */
#include "offense/fmCallHistory.h"

#include "foundation/dmMastCfg.h"
#include "foundation/fmInputBoxReportNumber.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utFilter.h"
#include "foundation/utTvUtils.h"
#include "offense/dmOffense.h"
#include "offense/fmInputBoxCallNo.h"
#include "offense/fmInputBoxDate.h"
#include "offense/fmInputBoxLocation.h"
#include "offense/utCadServices.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/db/datasets/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One sort order of the list. orderBy is both written into the query and compared with it to
// recognise the order, so it has to identify its row alone. firstColumn is an index into the
// columns FormShow sets: street name is column 3 there. An entry's position in the table also
// matters, because actFindExecute switches on it.
struct TCallSort {
    const char* orderBy;
    const char* caption;
    int firstColumn;
    std::vector<const char*> sortedFields;  // drawn apart
};

// Sort moves down this table and back to its top.
const TCallSort CallSorts[] = {
    {"YEAR(ReceivedDate) DESC, C.OffenseNo DESC", "Offense Number", 0, {"OffenseNo"}},
    {"OfficerCallNo, ReceivedDate, ReceivedTime", "Officer Call Number", 1, {"OfficerCallNo"}},
    {"ReceivedDate DESC, ReceivedTime DESC", "Date and Time Received", 2, {"ReceivedDateTimeCalc"}},
    {"OccurStreetName, OccurStreetDirection, OccurHouseNumber, OccurAptLotNumber, OccurCity, "
     "ReceivedDate, ReceivedTime",
     "Dispatch Location",
     3,
     {"OccurHouseNumber", "OccurStreetDirection", "OccurStreetName", "OccurAptLotNumber",
      "OccurCity"}},
};
constexpr int CallSortCount = static_cast<int>(std::size(CallSorts));

// The query belongs to the data module and outlives the form, so whatever is changed here (macros,
// connection, order, open state) is changed for its other users too.
db::Query& CallList() {
    return dtmOffense->qryCallHist;
}

// Reads from the call the list stands on. Trimming makes a column that holds nothing but blanks
// count as empty, which the check in btnLinkToReportClick relies on.
QString Trimmed(const char* field) {
    return CallList().FieldByName(QLatin1String(field)).AsString().trimmed();
}

}  // namespace

TfrmCallHistory::TfrmCallHistory(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmCallHistory"));
    setWindowTitle(QStringLiteral("Call History Archives"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dtsCallHist = new ui::DataSource(this);
    dtsCallHist->SetDataSet(&CallList());
    dbgCallHist = new ui::DBGrid(this);
    dbgCallHist->setObjectName(QStringLiteral("dbgCallHist"));
    dbgCallHist->SetDataSource(dtsCallHist);
    dbgCallHist->SetReadOnly(true);
    dbgCallHist->SetRowSelect(true);
    dbgCallHist->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Sends the grid's key presses through eventFilter before the grid handles them.
    dbgCallHist->installEventFilter(this);
    dbgCallHist->Model().SetCalcCellColors(
        [this](const db::Field& field, bool highlight, ui::CellColors& colors) {
            dbgCallHistCalcCellColors(field, highlight, colors);
        });

    // Adding the action to the form as well as creating it is what makes its shortcut work while
    // the focus is in one of the form's widgets.
    const auto action = [this](const char* name, const QString& caption, Qt::Key key) {
        auto* result = new QAction(caption, this);
        result->setObjectName(QLatin1String(name));
        result->setShortcut(key);
        addAction(result);
        return result;
    };
    actFind = action("actFind", QStringLiteral("Find Record"), Qt::Key_F5);
    actSort = action("actSort", QStringLiteral("Sort"), Qt::Key_F4);
    actClose = action("actClose", QStringLiteral("Close"), Qt::Key_Escape);
    actLast7Days = action("actLast7Days", QStringLiteral("Last 7 Days"), Qt::Key_F7);
    actLast7Days->setCheckable(true);
    actLast7Days->setChecked(true);
    // With the ActionsContextMenu policy set above, these actions become the grid's right-click
    // menu.
    dbgCallHist->addActions({actFind, actSort, actClose});

    auto* sortCaption = new QLabel(QStringLiteral("Current Sort Order: "), this);
    lblSortOrder = new QLabel(this);
    lblSortOrder->setObjectName(QStringLiteral("lblSortOrder"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* result = new QPushButton(caption, this);
        result->setObjectName(QLatin1String(name));
        return result;
    };
    btnCancel = button("btnCancel", QStringLiteral("Cancel [Escape]"));
    btnFind = button("btnFind", QStringLiteral("Find [F5]"));
    btnSort = button("btnSort", QStringLiteral("Sort [F4]"));
    btnLinkToReport = button("btnLinkToReport", QStringLiteral("&Link to Report"));
    btnLast7Days = new QToolButton(this);
    btnLast7Days->setObjectName(QStringLiteral("btnLast7Days"));
    btnLast7Days->setDefaultAction(actLast7Days);
    btnLast7Days->setText(QStringLiteral("Last 7 Days (F7)"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(sortCaption);
    bottom->addWidget(lblSortOrder);
    bottom->addStretch();
    bottom->addWidget(btnLast7Days);
    for (QPushButton* b : {btnFind, btnSort, btnLinkToReport, btnCancel})
        bottom->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgCallHist, 1);
    layout->addLayout(bottom);

    connect(actFind, &QAction::triggered, this, &TfrmCallHistory::actFindExecute);
    connect(actSort, &QAction::triggered, this, &TfrmCallHistory::actSortExecute);
    connect(actClose, &QAction::triggered, this, &TfrmCallHistory::reject);
    connect(actLast7Days, &QAction::triggered, this, &TfrmCallHistory::actLast7DaysExecute);
    // The Find and Sort buttons trigger the actions instead of calling the slots, so button, key
    // and menu share one path.
    connect(btnFind, &QPushButton::clicked, actFind, &QAction::trigger);
    connect(btnSort, &QPushButton::clicked, actSort, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmCallHistory::reject);
    connect(btnLinkToReport, &QPushButton::clicked, this, &TfrmCallHistory::btnLinkToReportClick);
}

TfrmCallHistory::~TfrmCallHistory() = default;

void TfrmCallHistory::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    FormShow();
}

// The first four columns must stay in this order, since CallSorts names them by index. The heading
// for OccurGeoArea is looked up at show time; the other headings are fixed text.
void TfrmCallHistory::FormShow() {
    lblSortOrder->setText(QStringLiteral("Offense Number"));
    dbgCallHist->SetColumns(
        {{QStringLiteral("OffenseNo"), QStringLiteral("Offense Number"), 17},
         {QStringLiteral("OfficerCallNo"), QStringLiteral("Officer Call Number"), 5},
         {QStringLiteral("ReceivedDateTimeCalc"), QStringLiteral("Date and Time Received"), 18},
         {QStringLiteral("OccurStreetName"), QStringLiteral("Street Name"), 30},
         {QStringLiteral("OccurHouseNumber"), QStringLiteral("Street Number"), 8},
         {QStringLiteral("OccurGeoArea"), GeoAreaNames().GEO_PRIMARY_NAME.trimmed(), 4},
         {QStringLiteral("OccurGeoLawSub1"), QStringLiteral("Geo Law Sub 1"), 4},
         {QStringLiteral("OccurGeoLawSub2"), QStringLiteral("Geo Law Sub 2"), 4},
         {QStringLiteral("OccurGeoLawSub3"), QStringLiteral("Geo Law Sub 3"), 4}});
    dbgCallHist->setFocus();
}

bool TfrmCallHistory::CreateOffenseFromCall(const QString& AIncidentNo, const QString& AOffenseNo,
                                            TtvCadIncident& ACadIncident) {
    return FillCadIncident(*CADDatabase, AIncidentNo, AOffenseNo, ACadIncident);
}

// Reloads the list for the state of the check mark. A checkable action changes its state before it
// emits triggered, so isChecked() already gives the new state here. setChecked() does not emit
// triggered, which is why ShowCallHistory calls this method itself. CADDatabase must be set first.
void TfrmCallHistory::actLast7DaysExecute() {
    core::HourglassGuard hourglass;
    db::Query& list = CallList();
    // The connection and both macros are changed while the query is closed; the Open at the end
    // runs it with all of them.
    list.Close();
    list.SetConnection(CADDatabase);
    // Whole days by day number, so that a clock change never moves a bound.
    const bool on = actLast7Days->isChecked();
    // With the box checked on the 20th, the bounds are the 13th and the 21st, both as whole days.
    // Unchecked, the word NULL goes into the statement in place of each date.
    list.MacroByName(QStringLiteral("FromReceivedDate"))
        .SetValue(on ? SQLDateTimeStr(Date() - 7) : QStringLiteral("NULL"));
    list.MacroByName(QStringLiteral("ToReceivedDate"))
        .SetValue(on ? SQLDateTimeStr(Date() + 1) : QStringLiteral("NULL"));
    list.Open();
}

// Both sides go through NormalizeOrderBy, so the comparison is between texts in the same form. An
// order that is not in the table gives -1, and the callers then leave sorting, colouring and
// searching alone.
int TfrmCallHistory::CurrentSort() const {
    const QString current = NormalizeOrderBy(GetQueryOrderBy(CallList()));
    for (int i = 0; i < CallSortCount; ++i)
        if (NormalizeOrderBy(QLatin1String(CallSorts[i].orderBy)) == current) return i;
    return -1;
}

// The scroll bar counts columns in per-item mode and pixels otherwise, so column 2 is either the
// value 2 or the pixel offset at which that column starts. The bar limits the value to its range,
// so a column near the right end may not reach the left edge.
void TfrmCallHistory::ShowColumnFirst(int column) {
    QScrollBar* bar = dbgCallHist->horizontalScrollBar();
    bar->setValue(dbgCallHist->horizontalScrollMode() == QAbstractItemView::ScrollPerItem
                      ? column
                      : dbgCallHist->horizontalHeader()->sectionPosition(column));
}

// Returning without touching colors keeps the grid's own choice; that is the result for the
// highlighted row, an unknown order and unsorted columns. Sorted fields without a column, such as
// OccurCity, simply never match.
void TfrmCallHistory::dbgCallHistCalcCellColors(const db::Field& field, bool highlight,
                                                ui::CellColors& colors) {
    const int sort = CurrentSort();
    if (highlight || sort < 0) return;
    for (const char* name : CallSorts[sort].sortedFields)
        if (field.FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            colors.background = palette().color(QPalette::Button);
            colors.foreground = palette().color(QPalette::WindowText);
            return;
        }
}

// An order outside the table has no successor, so the list then stays as it is and just gets the
// focus back.
void TfrmCallHistory::actSortExecute() {
    const int current = CurrentSort();
    if (current >= 0) {
        core::HourglassGuard hourglass;
        // The remainder wraps the index: after 1 comes 2, and after the last entry, 3, comes (3 +
        // 1) % 4 = 0.
        const TCallSort& next = CallSorts[(current + 1) % CallSortCount];
        SetQueryOrderBy(CallList(), QLatin1String(next.orderBy));
        lblSortOrder->setText(QLatin1String(next.caption));
        ShowColumnFirst(next.firstColumn);
    }
    dbgCallHist->setFocus();
}

// What is asked for depends on the current order, so the search runs on what the list is sorted
// by. The case numbers are positions in CallSorts: moving or inserting an entry there means
// changing the cases here.
void TfrmCallHistory::actFindExecute() {
    db::Query& list = CallList();
    const db::LocateOptions partial = db::LocateOption::PartialKey;
    switch (CurrentSort()) {
        case 0: {
            QString number;
            InputBoxReportNumber(number, QStringLiteral("SEARCH FOR OFFENSE NUMBER"),
                                 QStringLiteral("Offense Number"), QStringLiteral("OFF"),
                                 QString());
            // An empty answer means there is nothing to look for, and the cursor stays where it
            // is.
            if (!number.isEmpty()) list.Locate(QStringLiteral("OffenseNo"), number, partial);
            break;
        }
        case 1: {
            const QString callNo = InputBoxCallNo(QStringLiteral("Officer Call Number"));
            if (!callNo.isEmpty()) list.Locate(QStringLiteral("OfficerCallNo"), callNo, partial);
            break;
        }
        case 2: {
            const TDateTime received = InputBoxDate(QStringLiteral("FIND BY RECEIVED DATE"),
                                                    QStringLiteral("Received Date"));
            list.Locate(QStringLiteral("ReceivedDate"), DateTimeToQDateTime(received), partial);
            break;
        }
        case 3: {
            QString number, direction, street;
            bool globalSearch = false;
            // Leaving the box without an answer breaks out of the switch, not the method, so the
            // grid still gets the focus back.
            if (!InputBoxLocation(QStringLiteral("FIND BY LOCATION"),
                                  QStringLiteral("Dispatch Location"), false, number, direction,
                                  street, globalSearch))
                break;
            // The box gives blanks for no number.
            number = number.trimmed();
            // The number is padded on the left to the column's full size: for a size of 8, "120"
            // gets five characters in front. An empty number must skip this, or the padding would
            // turn it into a value and make it a search condition.
            if (!number.isEmpty())
                number = PadLeftToWidth(
                    number, list.FieldByName(QStringLiteral("OccurHouseNumber")).Size());
            // An empty part matches any value, an empty column included.
            QStringList fields;
            // fields and values grow together, so that the n-th value belongs to the n-th field
            // name.
            QVariantList values;
            for (const auto& [field, value] :
                 {std::pair{"OccurStreetName", street.trimmed()},
                  std::pair{"OccurStreetDirection", direction.trimmed()},
                  std::pair{"OccurHouseNumber", number}}) {
                if (value.isEmpty()) continue;
                fields << QLatin1String(field);
                values << value;
            }
            // A street and a house number give "OccurStreetName;OccurHouseNumber" with a list of
            // two values; a single part is passed as a plain value, not as a list of one. With all
            // parts empty there is no search.
            if (!fields.isEmpty())
                list.Locate(fields.join(u';'),
                            values.size() == 1 ? values.front() : QVariant(values), partial);
            break;
        }
        default:
            break;
    }
    dbgCallHist->setFocus();
}

// Checks the current call and, if it passes, fills the caller's record and closes the dialog. The
// warnings return without closing, so the user can pick another call. The test for an existing
// report and the question apply to offense reports; an arrest goes straight to the copy.
void TfrmCallHistory::btnLinkToReportClick() {
    const QString offenseNo = Trimmed("OffenseNo");
    if (offenseNo.isEmpty()) {
        core::MessageDlg(QStringLiteral("Cannot Create Report. There is no OFFENSE NUMBER on this "
                                        "Call History Record."),
                         core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return;
    }
    const QString incidentNo = Trimmed("IncidentNo");
    if (fReportType == rtOffense) {
        // The three-part table name reaches the Offense database over the call connection. The
        // readuncommitted hint reads without waiting for locks, so a report another session has
        // inserted but not yet committed counts as existing.
        const QVariant existing = DBSelectValue(
            *CADDatabase,
            QStringLiteral("SELECT OffenseNo, UniqueKey FROM Offense.dbo.OFFENSE (readuncommitted) "
                           "WHERE OffenseNo = :OffenseNo"),
            {offenseNo});
        if (!existing.isNull()) {
            core::MessageDlg(QStringLiteral("Offense Report: ") + offenseNo +
                                 QStringLiteral(" Exists!!\nChoose another Offense Number."),
                             core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
            return;
        }
        // Yes goes on to the copy, No returns to the list, and any other answer closes the whole
        // dialog through reject().
        switch (core::MessageDlg(
            QStringLiteral("Add New Offense Record # [ ") + offenseNo + QStringLiteral(" ] ?"),
            core::MsgDlgType::Confirmation,
            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No, core::MsgDlgBtn::Cancel})) {
            case core::ModalResult::Yes:
                break;
            case core::ModalResult::No:
                xbAssignCallHistToOffense = false;
                return;
            default:
                reject();
                return;
        }
    }
    // FCadIncident is dereferenced here and starts as null, so it has to be set before the form is
    // shown, as ShowCallHistory does.
    CreateOffenseFromCall(incidentNo, offenseNo, *FCadIncident);
    // ShowCallHistory returns this flag and does not look at the dialog's result code.
    xbAssignCallHistToOffense = true;
    accept();
}

// Cancel, Escape and the Cancel answer in btnLinkToReportClick all end here, so each of them
// clears the flag.
void TfrmCallHistory::reject() {
    xbAssignCallHistToOffense = false;
    TOrvThemeForm::reject();
}

// Left and Right scroll the grid sideways, and Space starts a search. Returning true keeps those
// keys from the grid; others, such as Up and Down, pass through to it.
bool TfrmCallHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgCallHist && event->type() == QEvent::KeyPress) {
        QScrollBar* bar = dbgCallHist->horizontalScrollBar();
        // One step is a single column in per-item mode, otherwise the header's default section
        // width in pixels.
        const int step = dbgCallHist->horizontalScrollMode() == QAbstractItemView::ScrollPerItem
                             ? 1
                             : dbgCallHist->horizontalHeader()->defaultSectionSize();
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left:
                bar->setValue(bar->value() - step);
                return true;
            case Qt::Key_Right:
                bar->setValue(bar->value() + step);
                return true;
            case Qt::Key_Space:
                actFind->trigger();
                return true;
            default:
                break;
        }
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

// ACadIncident is filled in place and must outlive the call, because the form keeps a pointer to
// it.
bool ShowCallHistory(TtvCadIncident& ACadIncident, db::Database& ADatabase, TReportType AReportType,
                     const QString& AStartOffenseNo) {
    TfrmCallHistory form;
    {
        // The block ends the hourglass before the dialog appears. Inside it the connection has to
        // be set before the load, which passes it to the query.
        core::HourglassGuard hourglass;
        form.CADDatabase = &ADatabase;
        form.fReportType = AReportType;
        form.actLast7Days->setChecked(true);
        form.actLast7DaysExecute();
    }
    // Needs the list open, so it follows the load. Without a start number the cursor stays where
    // opening the query left it.
    if (!AStartOffenseNo.isEmpty())
        LocateNearestRecord(CallList(), QStringLiteral("OffenseNo"), {AStartOffenseNo});
    form.FCadIncident = &ACadIncident;
    form.xbAssignCallHistToOffense = false;
    ui::ShowModal(form);
    const bool assigned = form.xbAssignCallHistToOffense;
    CallList().Close();
    return assigned;
}
