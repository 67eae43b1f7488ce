/*
 * Runs the cycle that the search screens share: criteria are read from the controls into
 * FFilterList, applied to the data set and written back, and the number of rows found is shown.
 * Buttons, function keys and Enter all go through the same actions. FAdvancedSearchEnabled steers
 * the cycle: while it is off, a page change resets the criteria and enables the new page's group;
 * while it is on, the criteria stay and the Advanced page sums them up. SearchString turns the
 * state into text and SetSearchString brings it back. ExecuteSearch begins by reading the
 * controls, so criteria changed in code must be written to the controls before it is called.
 */
#include "foundation/faRMSSearch.h"

#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/Query.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

// Static, so one hook serves all search frames. The edit is passed by reference, which lets the
// hook change its text in place.
core::Hook<void(QLineEdit&)> TfraRMSSearch::NormalizeReportNumberEdit{
    "TfraRMSSearch::NormalizeReportNumberEdit"};

namespace {

// Full-text condition errors of the server.
bool IsFullTextConditionError(int number) {
    // ExecuteSearch shows only these to the user as a message; it passes other database errors on
    // to its caller.
    return number == 7630 || number == 7632 || number == 7645;
}

// Gives the length of the "=" line under a saved search's title. Only "\r\n" ends a line:
// "ab\r\nabcd" gives 4, and an empty text gives 0.
int MaxLineLength(const QString& text) {
    int length = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        length = std::max(length, static_cast<int>(line.size()));
    return length;
}

}  // namespace

QFont TfraRMSSearch::SummaryFont() {
    QFont font(QStringLiteral("Courier New"), 8);
    // A QFont keeps the family name it was asked for even when that font is missing. QFontInfo
    // tells the family really used, so a substitute is noticed here.
    if (QFontInfo(font).family().compare(QLatin1String("Courier New"), Qt::CaseInsensitive) != 0) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system font comes with its own size, so the 8 points are set again.
        font.setPointSize(8);
    }
    return font;
}

TfraRMSSearch::TfraRMSSearch(QWidget* AOwner) : QFrame(AOwner) {
    setObjectName(QStringLiteral("fraRMSSearch"));
    pcSearch = new QTabWidget(this);
    pcSearch->setObjectName(QStringLiteral("pcSearch"));
    tsAdvancedSearch = new QWidget;
    tsAdvancedSearch->setObjectName(QStringLiteral("tsAdvancedSearch"));
    mmSummary = new QPlainTextEdit(tsAdvancedSearch);
    mmSummary->setObjectName(QStringLiteral("mmSummary"));
    mmSummary->setReadOnly(true);
    mmSummary->setFont(SummaryFont());
    mmSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* advanced = new QVBoxLayout(tsAdvancedSearch);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->addWidget(mmSummary);
    pcSearch->addTab(tsAdvancedSearch, QStringLiteral("Advanced (&9)"));
    // The page stays in the tab widget and is only hidden, so indexOf finds it at any time, as
    // AddSearchPage needs.
    pcSearch->setTabVisible(0, false);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    // At least its design width, and as wide as its buttons' captions.
    Panel2->setMinimumWidth(95);
    Panel2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    ckAdvancedSearchEnabled = new QCheckBox(QStringLiteral("Adv Search"), Panel2);
    ckAdvancedSearchEnabled->setObjectName(QStringLiteral("ckAdvancedSearchEnabled"));
    ckAdvancedSearchEnabled->setToolTip(QStringLiteral("Advanced Search"));
    lblCount = new QLabel(QStringLiteral("Count:"), Panel2);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblResultCount = new QLabel(QStringLiteral("0"), Panel2);
    lblResultCount->setObjectName(QStringLiteral("lblResultCount"));
    lblResultCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const auto action = [this](const char* name, const QString& caption, Qt::Key key) {
        auto* result = new QAction(caption, this);
        result->setObjectName(QLatin1String(name));
        result->setShortcut(key);
        result->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut with this context works only through a widget that holds the action. Without
        // this line the keys would do nothing; with it they work while the focus is in the frame
        // or its children.
        addAction(result);
        return result;
    };
    actApply = action("actApply", QStringLiteral("&Search"), Qt::Key_F8);
    actSave = action("actSave", QStringLiteral("Save Sea&rch"), Qt::Key_F9);
    actClearAll = action("actClearAll", QStringLiteral("&Clear"), Qt::Key_F10);
    const auto button = [this](const char* name, const QString& caption, QAction* act) {
        auto* result = new QPushButton(caption, Panel2);
        result->setObjectName(QLatin1String(name));
        // The button triggers the action instead of calling the handler, so a click and the key
        // take the same path.
        connect(result, &QPushButton::clicked, act, &QAction::trigger);
        return result;
    };
    btnApply = button("btnApply", QStringLiteral("Search (F8)"), actApply);
    btnSave = button("btnSave", QStringLiteral("Save Search (F9)"), actSave);
    btnClearAll = button("btnClearAll", QStringLiteral("Clear (F10)"), actClearAll);

    auto* side = new QVBoxLayout(Panel2);
    side->setContentsMargins(2, 2, 2, 2);
    side->addWidget(ckAdvancedSearchEnabled);
    auto* count = new QHBoxLayout;
    count->addWidget(lblCount);
    count->addWidget(lblResultCount, 1);
    side->addLayout(count);
    side->addWidget(btnApply);
    side->addWidget(btnSave);
    side->addWidget(btnClearAll);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcSearch, 1);
    layout->addWidget(Panel2);

    connect(actApply, &QAction::triggered, this, &TfraRMSSearch::actApplyExecute);
    connect(actSave, &QAction::triggered, this, &TfraRMSSearch::actSaveExecute);
    connect(actClearAll, &QAction::triggered, this, &TfraRMSSearch::actClearAllExecute);
    // Connected only after the Advanced page was added, so that adding it does not run
    // pcSearchChange during construction.
    connect(pcSearch, &QTabWidget::currentChanged, this, &TfraRMSSearch::pcSearchChange);
    // Unlike toggled, clicked is not emitted when code sets the check mark, so only the user's
    // click gets here.
    connect(ckAdvancedSearchEnabled, &QCheckBox::clicked, this,
            &TfraRMSSearch::ckAdvancedSearchEnabledClick);
    // Enter runs the search while the focus is inside the frame.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Qt has two keys here: Key_Return is the main one, Key_Enter that of the numeric keypad.
        auto* enter = new QShortcut(key, this);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        connect(enter, &QShortcut::activated, actApply, &QAction::trigger);
    }
}

TfraRMSSearch::~TfraRMSSearch() = default;

// Pages get their index in the order of the calls: the first takes 0 and moves Advanced to 1, the
// second takes 1 and moves it to 2. Saved searches hold this index, so another order of calls
// would make them open a different page.
void TfraRMSSearch::AddSearchPage(QWidget* page, const QString& caption) {
    pcSearch->insertTab(pcSearch->indexOf(tsAdvancedSearch), page, caption);
    // The hidden Advanced page is never the one shown.
    if (pcSearch->currentWidget() == tsAdvancedSearch && !FAdvancedSearchEnabled)
        SetActivePageSilently(pcSearch->indexOf(page));
}

// Counts the visible tabs before the page. With the first of three tabs hidden, the third has
// index 2 among all pages but gives 1 here. A page that was not added gives -1 as well.
int TfraRMSSearch::TabIndex(const QWidget* page) const {
    const int index = pcSearch->indexOf(page);
    if (index < 0 || !pcSearch->isTabVisible(index)) return -1;
    int visible = 0;
    for (int i = 0; i < index; ++i)
        if (pcSearch->isTabVisible(i)) ++visible;
    return visible;
}

// Switches the page without running pcSearchChange, which would reset the criteria while advanced
// search is off. Only the signals of pcSearch itself are blocked, so the page shown still changes.
void TfraRMSSearch::SetActivePageSilently(int index) {
    const QSignalBlocker blocker(pcSearch);
    pcSearch->setCurrentIndex(index);
}

void TfraRMSSearch::actApplyExecute() {
    btnApply->setFocus();  // the edit being left hands its value over
    QApplication::processEvents();
    // ExecuteSearch does not call this itself. A restored search gets it only through the
    // SearchString call at the start of SetSearchString.
    BeforeSearch();
    ExecuteSearch();
}

// If ApplyFilter throws, the steps after it are skipped: the modified mark is not cleared and the
// count label keeps its old number.
void TfraRMSSearch::ExecuteSearch() {
    FFilterList.UpdateAllFromControls();
    if (FAdvancedSearchEnabled) {
        SetActivePageSilently(pcSearch->indexOf(tsAdvancedSearch));
        UpdateSummary();
        // Lets the Advanced page be painted before the query runs.
        QApplication::processEvents();
    }
    try {
        {
            // The inner block ends the guard before DoSearchComplete, so the callback does not run
            // under the hourglass. An exception ends it too, before the message box opens.
            core::HourglassGuard hourglass;
            FFilterList.ApplyFilter();
            FFilterList.UpdateAllControls();
            FFilterList.SetModified(false);
            lblResultCount->clear();
            UpdateResultCountDisplay(true);
        }
        DoSearchComplete();
    } catch (const EDatabaseError& e) {
        if (!IsFullTextConditionError(e.ErrorNumber())) throw;
        core::MessageDlg(
            e.Message() + QStringLiteral("\n\nSee the application help for information "
                                         "about using complex full-text searches."),
            core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    }
}

void TfraRMSSearch::DoSearchComplete() {
    if (FOnSearchComplete) FOnSearchComplete(*this);
}

void TfraRMSSearch::UpdateResultCountDisplay(bool ShowWarning) {
    const int count = DataSet() && DataSet()->Active() ? DataSet()->RecordCount() : 0;
    // Takes away the red that an earlier, limited search may have left.
    lblResultCount->setStyleSheet(QString());
    lblResultCount->setText(QString::number(count));
    const int limit = FFilterList.ResultsLimit();
    // A limit of 0 or less means none. Reaching the limit exactly counts as limited: with a limit
    // of 500, 500 rows warn and 499 do not.
    if (limit <= 0 || count < limit) return;
    lblResultCount->setStyleSheet(QStringLiteral("color: red"));
    if (ShowWarning)
        core::MessageDlg(
            QStringLiteral("Requested search was limited to the first %1 matches.\r\n\t"
                           "     Please be more specific.")
                .arg(limit),
            core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
}

void TfraRMSSearch::ClearSearchResults() {
    FFilterList.OpenEmptyDataSet();
    UpdateResultCountDisplay(false);
}

void TfraRMSSearch::UpdateSummary() {
    const QString summary = FFilterList.Summary();
    mmSummary->setPlainText(summary);
    mmSummary->setToolTip(summary);
}

// Resets the criteria and the controls but not the count label, which ClearSearchResults handles.
void TfraRMSSearch::ClearAll() {
    FFilterList.ResetAllValues({ftFilter});
    FFilterList.SetAllEnabledCheckBoxToDefault(true);
    // Goes over the indexes of all tabs, hidden ones too. Group numbers count visible tabs only,
    // so they are never higher than these.
    for (int i = 0; i < pcSearch->count(); ++i)
        FFilterList.SetGroupsEnabledToDefault({i});
    FFilterList.UpdateAllControls();
    UpdateSummary();
    FocusFirstSearchField();
}

void TfraRMSSearch::pcSearchChange() {
    // Must come first: the later UpdateAllControls would overwrite what the user typed but the
    // list has not read yet.
    FFilterList.UpdateAllFromControls();
    if (!FAdvancedSearchEnabled) {
        FFilterList.SetEnabled(false);
        FFilterList.SetAllEnabledCheckBoxToDefault(true);
        FFilterList.ResetAllValues({ftFilter});
    }
    // Groups are numbered by visible tab, so the plain page index would pick the wrong group after
    // a hidden tab.
    const QList<int> group{TabIndex(pcSearch->currentWidget())};
    // With advanced search on, a group that is already enabled is left as the user set it.
    if (!FFilterList.GetGroupsEnabled(group)) FFilterList.SetGroupsEnabledToDefault(group);
    FFilterList.UpdateAllControls();
    if (pcSearch->currentWidget() == tsAdvancedSearch) UpdateSummary();
    FocusFirstSearchField();
}

void TfraRMSSearch::SetAdvancedSearchEnabled(bool value) {
    // Set before the tab is hidden: hiding the Advanced tab while it is shown makes the tab widget
    // change page, and pcSearchChange then reads this flag.
    FAdvancedSearchEnabled = value;
    SetCheckedSilently(ckAdvancedSearchEnabled, value);
    if (!value) FFilterList.ResetAllValues({ftFilter});
    pcSearch->setTabVisible(pcSearch->indexOf(tsAdvancedSearch), value);
    UpdateSummary();
}

void TfraRMSSearch::ckAdvancedSearchEnabledClick() {
    SetAdvancedSearchEnabled(ckAdvancedSearchEnabled->isChecked());
}

void TfraRMSSearch::actSaveExecute() {
    if (FAdvancedSearchEnabled) {
        SetActivePageSilently(pcSearch->indexOf(tsAdvancedSearch));
        UpdateSummary();
    }
    // Called before the callback because it also fills sSearchSummary, the second argument.
    const QString state = SearchString();
    if (FOnSaveSearch) FOnSaveSearch(state, sSearchSummary);
}

QString TfraRMSSearch::SearchString() {
    BeforeSearch();
    FFilterList.UpdateAllFromControls();
    const int page = pcSearch->currentIndex();
    const QString summary = FFilterList.Summary();
    QString caption = pcSearch->tabText(page).remove(u'&');
    // "Advanced (&9)" is "Advanced (9)" without the "&" and "Advanced" after the cut. Captions
    // given to AddSearchPage must therefore end in a space and one character in brackets, or part
    // of the name is lost.
    caption.chop(4);  // the " (n)" of the accelerator
    sSearchSummary = caption.toUpper() + QStringLiteral(" SEARCH\r\n") +
                     QString(MaxLineLength(summary), u'=') + QStringLiteral("\r\n") + summary;
    // Page 2 with advanced search on starts with "21". Restore reads a single digit for the page,
    // so the format holds for at most ten tabs.
    return QString::number(page) + (FAdvancedSearchEnabled ? u'1' : u'0') + FFilterList.StateStr();
}

void TfraRMSSearch::SetSearchString(const QString& value) {
    // Taken before Restore, which clears the criteria even when the text turns out to be
    // unreadable.
    const QString previous = SearchString();
    try {
        Restore(value);
    } catch (const Exception& e) {
        Restore(previous);
        FFilterList.UpdateAllControls();
        core::MessageDlg(QStringLiteral("The saved search could not be read: ") + e.Message(),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return;
    }
    // ExecuteSearch reads the controls first; without this line their old contents would replace
    // the restored criteria.
    FFilterList.UpdateAllControls();
    UpdateSummary();
    QApplication::processEvents();
    ExecuteSearch();
}

void TfraRMSSearch::Restore(const QString& value) {
    ClearAll();
    const int page = value.left(1).toInt();
    // toInt gives 0 for a text that is no number, so the digit is checked as well; otherwise "x"
    // would pass as page 0.
    if (value.isEmpty() || !value.at(0).isDigit() || page >= pcSearch->count())
        throw EConvertError(QStringLiteral("'%1' is not a valid page").arg(value.left(1)));
    if (value.size() < 2 || (value[1] != u'0' && value[1] != u'1'))
        throw EConvertError(
            QStringLiteral("'%1' is not a valid boolean value").arg(value.mid(1, 1)));
    SetActivePageSilently(page);
    SetAdvancedSearchEnabled(value[1] == u'1');
    // Called directly because the page was set silently. It needs the flag from the step before,
    // and it must run before SetStateStr, as it resets the criteria while advanced search is off.
    pcSearchChange();
    FFilterList.SetAllEnabledCheckBoxToDefault(false);
    FFilterList.SetStateStr(value);
}

void TfraRMSSearch::FocusFirstSearchField() {
    QWidget* page = pcSearch->currentWidget();
    if (!page) return;
    // Controls made after other pages follow those in the window's focus chain.
    for (QWidget* child = page->nextInFocusChain(); child && child != page;
         child = child->nextInFocusChain()) {
        // isVisibleTo asks whether the control would show if the page did, so this also works
        // before the window is on screen.
        if (page->isAncestorOf(child) && child->isEnabled() && child->isVisibleTo(page) &&
            child->focusPolicy() != Qt::NoFocus) {
            child->setFocus();
            return;
        }
    }
}

// Writes the list back after reading it, so that controls that depend on the check box follow it.
void TfraRMSSearch::CheckBoxClick() {
    FFilterList.UpdateAllFromControls();
    FFilterList.UpdateAllControls();
}

void TfraRMSSearch::DatePickerCloseUp() {
    FFilterList.UpdateAllFromControls();
    FFilterList.UpdateAllControls();
}

void TfraRMSSearch::EditExit() {
    FFilterList.UpdateAllFromControls();
}

void TfraRMSSearch::LookupComboCloseup() {
    FFilterList.UpdateAllFromControls();
}

void TfraRMSSearch::ReportNumberEditExit(QLineEdit& edit) {
    NormalizeReportNumberEdit(edit);
}
