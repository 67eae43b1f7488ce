// The report editor's sections: their panels, grids and buttons, the edit
// mode, opening a section behind the guard, quitting and saving, the two
// layouts and the navigation keys.
#include "offense/fmOffenseReport.h"

#include "foundation/TvSectionButtonBar.h"
#include "foundation/dmAccess.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/UserAction.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <deque>
#include <optional>

namespace {

using S = TReportSection;

// The ellipse runs from 2.5 to 13.5 on both axes, so it is centred in the 16-pixel picture. The
// transparent fill comes first because a new pixmap holds undefined pixels.
QIcon Disc(const QColor& colour) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(picture);
}

// Index 0 shows nothing; the pawn-hit statuses new, under review, confirmed
// and cleared follow the CIC mark.
QList<QIcon> CICGridImages(const QStyle& style) {
    // The position in the list is the image number, so the order must stay: 1 is the CIC mark, 2
    // new, 3 under review, 4 confirmed and 5 cleared. An entry put in the middle would shift the
    // icons after it.
    return {QIcon(),
            style.standardIcon(QStyle::SP_MessageBoxInformation),
            Disc(QColor(0xF2, 0xC1, 0x2E)),
            Disc(QColor(0xE6, 0x7E, 0x22)),
            Disc(QColor(0xC0, 0x39, 0x2B)),
            Disc(QColor(0x27, 0xAE, 0x60))};
}

// The page scrolls by this many pixels.
constexpr int PageIncrement = 528;
// A section's panel in the scrolling page: its grid's height.
constexpr int GridPanelHeight = 210;

// What the editor asks of a section button and what its section's own rule
// allows, kept as members: a property read by name searches the button's
// classes first, and the person buttons follow every scroll of the list.
class TSectionButtonState {
public:
    virtual ~TSectionButtonState() = default;
    // Whether a handler takes the button's clicks.
    virtual bool Handled() const = 0;

    // Empty until EnableSectionButton first runs for the button. It holds the last request, not
    // the result: a button asked on over an empty grid stays off but keeps true here.
    std::optional<bool> asked;  // kept for its grid's rows
    bool ruleAllows = true;
};

// A section's button.
class TSectionButton : public QPushButton, public TSectionButtonState {
public:
    TSectionButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
        // The editor is a dialog: Enter in a grid must click no button of the page.
        setAutoDefault(false);
    }
    bool Handled() const override {
        // isSignalConnected is protected in QObject, so each button class has to answer this for
        // itself. The signal is looked up once and reused by later calls.
        static const QMetaMethod clicked = QMetaMethod::fromSignal(&QAbstractButton::clicked);
        return isSignalConnected(clicked);
    }
};

// A section button with a drop-down glyph, for a handler that opens a menu.
class TSectionToolButton : public QToolButton, public TSectionButtonState {
public:
    explicit TSectionToolButton(const QString& text, QWidget* parent) : QToolButton(parent) {
        setText(text);
        setArrowType(Qt::DownArrow);
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    bool Handled() const override {
        static const QMetaMethod clicked = QMetaMethod::fromSignal(&QAbstractButton::clicked);
        return isSignalConnected(clicked);
    }
};

// Null for a button that is not a section's.
TSectionButtonState* SectionState(QAbstractButton* button) {
    if (auto* push = dynamic_cast<TSectionButton*>(button)) return push;
    return dynamic_cast<TSectionToolButton*>(button);
}

}  // namespace

// ---------------------------------------------------------------------------

TTvSectionPanel* TfrmOffenseReport::Panel(TReportSection ASection) const {
    // The enum value is the index into FSections. The slot is read without a test, so
    // CreateSections must have filled it before Panel, EditAction or Grid is called for that
    // section.
    return FSections[static_cast<std::size_t>(ASection)]->panel;
}

QAction* TfrmOffenseReport::EditAction(TReportSection ASection) const {
    return FSections[static_cast<std::size_t>(ASection)]->action;
}

QAbstractButton* TfrmOffenseReport::SectionButton(const char* AName) const {
    // Walks the buttons of every section and compares the text of the names, not the pointers. The
    // first match wins, so names must differ across sections; an unknown name gives null, which
    // the caller has to expect.
    for (const auto& controls : FSections)
        for (const auto& [button, def] : controls->buttons)
            if (qstrcmp(def.name, AName) == 0) return button;
    return nullptr;
}

ui::DBGrid* TfrmOffenseReport::Grid(TReportSection ASection) const {
    return FSections[static_cast<std::size_t>(ASection)]->grid;
}

// Works in three passes: first a panel and an action for each section, with the grid where one is
// defined, then the scrollable bodies of the three field sections, and last the action handlers.
// The bodies go into panels that the first pass made.
void TfrmOffenseReport::CreateSections() {
    auto* column = new QVBoxLayout(sbMainContents);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const TSectionDef& def : SectionDefs()) {
        auto controls = std::make_unique<TSectionControls>();
        controls->panel = new TTvSectionPanel(sbMainContents);
        controls->panel->setObjectName(QString::fromLatin1(def.panel));
        controls->panel->SetCaption(QString::fromLatin1(def.panelCaption));
        controls->action = new QAction(QString::fromLatin1(def.actionCaption), this);
        controls->action->setObjectName(QString::fromLatin1(def.action));
        controls->action->setShortcut(def.shortcut);
        addAction(controls->action);
        // The slot must be filled before the next two steps, since CreateGridSection and Panel
        // both read the section's controls through FSections.
        FSections[static_cast<std::size_t>(def.section)] = std::move(controls);
        if (def.grid) CreateGridSection(def.section);
        column->addWidget(Panel(def.section));
    }
    QWidget* header = CreateOffenseHeader();
    QWidget* details = CreateModusOperandi();
    QWidget* forwardTo = CreateForwardTo();
    for (auto [section, body] :
         {std::pair{S::Offense, header}, std::pair{S::ModusOperandi, details},
          std::pair{S::ForwardTo, forwardTo}}) {
        auto* area = new QScrollArea(Panel(section));
        area->setObjectName(Panel(section)->objectName() + QStringLiteral("Body"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(body);
        Panel(section)->SetGrid(area);
        // The body's preferred height plus 60 pixels: a hint of 400 gives a panel of 460. What
        // still does not fit scrolls inside the area.
        Panel(section)->setFixedHeight(body->sizeHint().height() + 60);
    }
    for (const TSectionDef& def : SectionDefs()) {
        const TReportSection section = def.section;
        if (section == S::CICHistory)
            ui::ConnectUserAction(EditAction(section), &QAction::triggered, this,
                    &TfrmOffenseReport::actEditCICHistoryExecute);
        else
            ui::ConnectUserAction(EditAction(section), &QAction::triggered, this,
                    [this, section] { actEditSectionExecute(section); });
    }
}

void TfrmOffenseReport::CreateGridSection(TReportSection ASection) {
    const TSectionDef& def = SectionDef(ASection);
    TSectionControls& controls = *FSections[static_cast<std::size_t>(ASection)];
    TTvSectionPanel* panel = controls.panel;
    TdtmOffense& m = *dtmOffense;
    ui::DataSource* source = nullptr;
    switch (ASection) {
        case S::Businesses:
            source = &m.dtsOff_Business;
            break;
        case S::Persons:
            source = &m.dtsOFF_PER;
            break;
        case S::Charges:
            source = &m.dtsOFF_AFSS;
            break;
        case S::VesselCharges:
            source = &m.dtsOFF_BRSS;
            break;
        case S::DVSupplements:
            source = &dtsDVSupplements;
            break;
        case S::SRR:
            source = &m.dsSRR;
            break;
        case S::Weapons:
            source = &m.dtsOff_Weapon;
            break;
        case S::Vehicles:
            source = &m.dtsOFF_VEH;
            break;
        case S::Vessels:
            source = &m.dtsOFF_Vessels;
            break;
        case S::Property:
            source = &m.dtsOFF_PRP;
            break;
        case S::Narrative:
            source = &m.dtsOFF_NAR;
            break;
        case S::AssociatedReports:
            source = &dtsLinkedReportsGrid;
            break;
        case S::AssistingOfficers:
            source = &m.dtsOff_Agencies;
            break;
        case S::CICHistory:
            source = &dtsCICHistory;
            break;
        default:
            break;
    }
    auto* grid = new ui::DBGrid(panel);
    grid->setObjectName(QString::fromLatin1(def.grid));
    grid->SetDataSource(source);
    grid->SetReadOnly(true);
    grid->SetRowSelect(true);
    grid->SetColumns(def.columns);
    if (imgCICGrid.isEmpty()) imgCICGrid = CICGridImages(*grid->style());
    grid->SetImages(imgCICGrid);
    panel->SetGrid(grid);
    controls.grid = grid;
    if (const std::vector<TSectionLegendItem>& items = SectionLegend(ASection); !items.empty()) {
        auto* legend = new TTvSectionLegend(panel);
        legend->setObjectName(panel->objectName() + QStringLiteral("Legend"));
        for (const TSectionLegendItem& item : items)
            legend->AddItem(item.color, QString::fromLatin1(item.text));
        panel->SetLegend(legend);
    }

    auto* bar = new TTvSectionButtonBar(panel);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    for (const TSectionButtonDef& b : def.buttons) {
        QAbstractButton* button =
            b.dropDown ? static_cast<QAbstractButton*>(
                             new TSectionToolButton(QString::fromLatin1(b.caption), bar))
                       : new TSectionButton(QString::fromLatin1(b.caption), bar);
        // The object name is more than a label: EnableSectionButton and FollowSectionRows pass it
        // to ActsOnARow to learn whether the button needs a row.
        button->setObjectName(QString::fromLatin1(b.name));
        // Until its section's handlers exist, a button offers nothing.
        button->setEnabled(false);
        row->addWidget(button);
        // Kept in the order of the definition, which SectionInEditMode counts on when it reads the
        // first button of a section.
        controls.buttons.push_back({button, b});
    }
    row->addStretch();
    panel->SetButtonBar(bar);
    panel->setFixedHeight(GridPanelHeight);
    // Buttons that act on a row must follow the row count, and these three signals cover a reload,
    // added rows and removed rows. Passing the form as context ends the connections when it is
    // destroyed.
    const auto follow = [this, ASection] { FollowSectionRows(ASection); };
    connect(&grid->Model(), &QAbstractItemModel::modelReset, this, follow);
    connect(&grid->Model(), &QAbstractItemModel::rowsInserted, this, follow);
    connect(&grid->Model(), &QAbstractItemModel::rowsRemoved, this, follow);
}

void TfrmOffenseReport::RegisterPanelsWithFrame() {
    for (TReportSection section : FrameRegistrationOrder()) {
        const TSectionDef& def = SectionDef(section);
        fraCaseEdit->AddPanel(Panel(section), def.sheet, def.align);
    }
}

// ---------------------------------------------------------------------------
// Edit mode.

void TfrmOffenseReport::EnableSectionButton(QAbstractButton* button, bool enabled) {
    // A button of neither section class has no state and ends up disabled, whatever is asked.
    TSectionButtonState* state = SectionState(button);
    // The request is stored before any test can turn it down, so FollowSectionRows can repeat it
    // later. Asked on with no rows, the button stays off; when the first row arrives the same
    // request is run again and can turn it on.
    if (state) state->asked = enabled;
    // A section's own rule keeps the button off.
    bool on = enabled && state && state->Handled() && state->ruleAllows;
    if (on && ActsOnARow(button->objectName()))
        for (QWidget* parent = button->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* panel = qobject_cast<TTvSectionPanel*>(parent)) {
                const auto* grid = qobject_cast<const QAbstractItemView*>(panel->Grid());
                // A panel whose content is not an item view, such as the scroll area of a field
                // section, has no rows to ask for and lets the button pass. With a grid, zero rows
                // or no model turns it off.
                on = !grid || (grid->model() && grid->model()->rowCount() > 0);
                break;
            }
    // Left to itself the focus would pass to the next section down the page,
    // which the page then scrolls to: it stays with the section's grid. The
    // window's own focus counts, as a question or a menu may be active.
    if (!on && button->window()->focusWidget() == button)
        for (QWidget* parent = button->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* panel = qobject_cast<TTvSectionPanel*>(parent)) {
                if (QAbstractScrollArea* grid = panel->Grid(); grid && grid->isVisible())
                    grid->setFocus();
                break;
            }
    // Must follow the focus move above, since disabling a focused button is what makes Qt pass the
    // focus on.
    button->setEnabled(on);
}

void TfrmOffenseReport::SetEditMode(const QString& AMode) {
    // Only the exact text ON switches editing on; any other value means off. The method sets
    // controls only: saving the data and releasing the edit flag are the work of QuitEditing.
    const bool on = AMode == QLatin1String("ON");
    if (on) UpdateCrimeSceneExplanations();
    Panel(S::Offense)->setEnabled(on);
    Panel(S::ModusOperandi)->setEnabled(on);
    for (TReportSection section :
         {S::Offense, S::Persons, S::Charges, S::Vehicles, S::ModusOperandi, S::Property,
          S::Narrative, S::ForwardTo, S::Businesses, S::Weapons, S::VesselCharges, S::Vessels,
          S::DVSupplements})
        SetPanelActive(Panel(section), false);
    // These four lists keep flags of their own and set their panel, List buttons and grid in
    // SetListEditMode, whichever way the mode goes.
    SetEditLinkedReports(on);
    SetEditAssistingAgencies(on);
    SetEditCICHistory(on);
    SetEditSRR(on);
    for (const auto& controls : FSections) {
        for (const auto& [button, def] : controls->buttons) {
            switch (def.role) {
                case TSectionButtonRole::EditOnly:
                case TSectionButtonRole::ApproveRight:
                    EnableSectionButton(button, on);
                    break;
                case TSectionButtonRole::ViewAlso:
                    // Asked on in both modes, so the action stays reachable while viewing. Only
                    // the tab stop and the caption change: offCaption while viewing, caption while
                    // editing.
                    EnableSectionButton(button, true);
                    button->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
                    button->setText(QString::fromLatin1(on ? def.caption : def.offCaption));
                    break;
                // List buttons were set by the four setters above. Own buttons are left to their
                // section's rules, which a request made here would overwrite.
                case TSectionButtonRole::List:
                case TSectionButtonRole::Own:
                    break;
            }
        }
        if (controls->grid) controls->grid->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    }
    Panel(S::ForwardTo)->setEnabled(on);
    fraCaseEdit->SetPanelsEnabled(on);
    // Forgets the open section, which is why QuitEditing copies it before calling here.
    if (!on) FEditSection.reset();
}

void TfrmOffenseReport::SetPanelActive(TTvSectionPanel* APanel, bool AActive) {
    fraCaseEdit->SetPanelActive(APanel, AActive);
}

void TfrmOffenseReport::SetListEditMode(bool& AFlag, TReportSection ASection, bool Value) {
    // The flag arrives by reference, so the four setters share this method and each changes its
    // own member, which SectionInEditMode reads later. Opening the list also moves the focus into
    // its grid.
    AFlag = Value;
    SetPanelActive(Panel(ASection), Value);
    TSectionControls& controls = *FSections[static_cast<std::size_t>(ASection)];
    for (const auto& [button, def] : controls.buttons)
        if (def.role == TSectionButtonRole::List) EnableSectionButton(button, Value);
    if (ui::DBGrid* grid = controls.grid) {
        grid->setFocusPolicy(Value ? Qt::StrongFocus : Qt::NoFocus);
        if (Value) grid->setFocus();
    }
}

void TfrmOffenseReport::SetSectionRuleAllows(QAbstractButton* button, bool allows) {
    // Only records the rule. The button itself changes at the next EnableSectionButton, so a
    // caller has to set the rule first and ask for the button afterwards.
    if (TSectionButtonState* state = SectionState(button)) state->ruleAllows = allows;
}

void TfrmOffenseReport::FollowSectionRows(TReportSection ASection) {
    for (const auto& [button, def] : FSections[static_cast<std::size_t>(ASection)]->buttons) {
        if (!ActsOnARow(button->objectName())) continue;
        // Buttons never asked for are skipped, so rows that load before any mode is set enable
        // nothing. The test is for a stored request, not for true: a request of false is repeated
        // too and keeps the button off.
        if (const TSectionButtonState* state = SectionState(button); state && state->asked)
            EnableSectionButton(button, *state->asked);
    }
}

void TfrmOffenseReport::SetEditLinkedReports(bool Value) {
    SetListEditMode(FEditLinkedReports, S::AssociatedReports, Value);
}

void TfrmOffenseReport::SetEditAssistingAgencies(bool Value) {
    SetListEditMode(FEditAssistingAgencies, S::AssistingOfficers, Value);
}

void TfrmOffenseReport::SetEditCICHistory(bool Value) {
    SetListEditMode(FEditCICHistory, S::CICHistory, Value);
}

void TfrmOffenseReport::SetEditSRR(bool Value) {
    SetListEditMode(FEditSRR, S::SRR, Value);
    UpdateSRRButtons();
}

// ---------------------------------------------------------------------------
// Opening a section, quitting and saving.

void TfrmOffenseReport::actEditSectionExecute(TReportSection ASection) {
    // The order matters. QuitEditing saves the section that is open and throws when saving fails,
    // so the new one is not opened over unsaved data. The section is shown before CAN_EDIT is
    // asked, so a refused edit still leaves it in view, and the audit row is written only once
    // editing is allowed.
    QuitEditing();
    ShowSection(Panel(ASection));
    if (!CAN_EDIT(SectionDef(ASection).bypassUnapprove)) return;
    switch (ASection) {
        case S::Offense:
            WriteSectionAudit(QStringLiteral("Updated Offense section"));
            break;
        case S::ModusOperandi:
            WriteSectionAudit(QStringLiteral("Updated Details section"));
            break;
        case S::ForwardTo:
            WriteSectionAudit(QStringLiteral("Updated Forward To section"));
            break;
        default:
            break;
    }
    EnterSection(ASection);
}

void TfrmOffenseReport::EnterSection(TReportSection ASection) {
    FEditSection = ASection;
    TSectionControls& controls = *FSections[static_cast<std::size_t>(ASection)];
    TTvSectionPanel* panel = controls.panel;
    panel->setEnabled(true);
    SetPanelActive(panel, true);
    switch (ASection) {
        case S::AssociatedReports:
            SetEditLinkedReports(true);
            // The setter has done all that this section needs. SRR instead goes on to the general
            // part below, which handles its buttons by role and focuses its grid.
            return;
        case S::AssistingOfficers:
            SetEditAssistingAgencies(true);
            return;
        case S::SRR:
            SetEditSRR(true);
            break;
        case S::Offense:
        case S::ModusOperandi:
            UpdateCrimeSceneExplanations();
            break;
        default:
            break;
    }
    const bool approveRight = dtmOffense->GetOffenseAccessLevel(xsUserName, QStringLiteral("RMS"),
                                                                QStringLiteral("OFFENSE"),
                                                                QStringLiteral("OFFENSE_APPROVE"),
                                                                xsOffNo()) == QLatin1String("FA");
    for (const auto& [button, def] : controls.buttons) {
        switch (def.role) {
            case TSectionButtonRole::EditOnly:
                EnableSectionButton(button, true);
                break;
            case TSectionButtonRole::ApproveRight:
                EnableSectionButton(button, approveRight);
                break;
            case TSectionButtonRole::ViewAlso:
                button->setText(QString::fromLatin1(def.caption));
                button->setFocusPolicy(Qt::StrongFocus);
                break;
            case TSectionButtonRole::List:
            case TSectionButtonRole::Own:
                break;
        }
    }
    if (controls.grid) {
        controls.grid->setFocusPolicy(Qt::StrongFocus);
        controls.grid->setFocus();
    }
    // These section rules run after the loop so that their result stands over what the role alone
    // gave.
    if (ASection == S::ForwardTo) EnableForwardToControls();
    if (ASection == S::Persons) UpdatePersonButtons();
    if (ASection == S::Businesses) UpdateBusinessButtons();
    // Comes last so that it wins over the focus given to the grid above.
    if (controls.focus) controls.focus->setFocus();
}

// The report's own Off_Log row, as the editor's user.
void TfrmOffenseReport::WriteReportEvent(TtvTransEventType AEvent, const QString& ANote,
                                         const QString& AUser, const QString& ATable) {
    TtvTransEvent event;
    event.sKEY1 = xsOffNo();
    event.tvEVENT = AEvent;
    event.sEVENT_TABLE = ATable;
    // No user, or the editor's own name, means the editor's user. The name and the key are chosen
    // by the same test, so they are looked up for the same login.
    const bool editorUser = AUser.isEmpty() || AUser == xsUserName;
    event.sUSER_ID = editorUser ? xsUserName : AUser;
    event.sUSER_KEY =
        editorUser ? dtmOffense->UserPerNo() : dtmAccess->GetLoginPERNO(AUser);
    event.sNOTE3 = ANote;
    WriteTransLog(dtmOffense->tblOff_Log, event);
}

void TfrmOffenseReport::WriteSectionAudit(const QString& ANote) {
    if (dtmOffense->TvConfigInfo.IsMobile()) return;
    WriteReportEvent(etUpdate, ANote);
    if (TOffenseTransEvents* events = dtmOffense->TransEvents())
        events->evTransOffense.tvEVENT = etUpdate;
}

void TfrmOffenseReport::actEditCICHistoryExecute() {
    QuitEditing();
    ShowSection(Panel(S::CICHistory));
    SetEditMode(QStringLiteral("OFF"));
    if (!SetEditFlagActive(true, false)) return;
    if (CheckedOut(skmShowMsg, core::MsgDlgType::Warning)) {
        // The flag was taken just above, so a report that turns out to be checked out must give it
        // back before leaving.
        SetEditFlagActive(false, false);
        return;
    }
    FEditSection = S::CICHistory;
    SetEditCICHistory(true);
}

void TfrmOffenseReport::QuitEditing() {
    // SetEditMode clears FEditSection, so the section is copied first; without the copy a failed
    // save could not reopen it. The edit flag is released last, after the posting has succeeded,
    // so the report stays held while anything is unsaved.
    const std::optional<TReportSection> open = FEditSection;
    SetEditMode(QStringLiteral("OFF"));
    try {
        PostAllChanges();
    } catch (...) {
        // What is not saved stays under the guard: the section reopens with
        // its flag, and the next quit saves the rest.
        if (open) {
            if (*open == S::CICHistory) {
                FEditSection = open;
                SetEditCICHistory(true);
            } else {
                // EnterSection and not actEditSectionExecute: that one would call QuitEditing
                // again and could write a second audit row.
                EnterSection(*open);
            }
        }
        throw;
    }
    SetEditFlagActive(false, false);
}

namespace {

bool Pending(const db::DataSet& ADataSet) {
    return ADataSet.State() == db::DataSetState::Edit ||
           ADataSet.State() == db::DataSetState::Insert;
}

}  // namespace

void TfrmOffenseReport::PostDataSet(db::DataSet& ADataSet) {
    // A dataset with nothing pending is left alone, so a second call does nothing; PostAllChanges
    // relies on this for the report row. The casts below are not checked: the dataset must be a
    // SqlDataSet whose connection is a TTvSQLDatabase.
    if (!Pending(ADataSet)) return;
    // The row and its audit row commit together, in the caller's transaction
    // when one is open.
    PostInTransaction(
        static_cast<TTvSQLDatabase&>(*static_cast<db::SqlDataSet&>(ADataSet).Connection()),
        {ADataSet});
}

void TfrmOffenseReport::PostAllChanges() {
    TdtmOffense& m = *dtmOffense;
    // The controls of what is saved show it once, when the saving ends.
    std::deque<db::ControlsDisabled> quiet;
    // The report row is quieted even without xbIsEdit, because it is posted and read again below
    // in that case too. The loop further down skips it so that it gets one guard, not two.
    quiet.emplace_back(m.tblOFFENSE);
    if (xbIsEdit) {
        const std::array<db::DataSet*, 10> order = {
            &m.tblOFF_AFSS, &m.tblOFF_NAR,          &m.tblOFF_PER,      &m.tblOFF_PRP,
            &m.tblOFF_VEH,  &m.tblRMSLinkedReports, &m.tblOff_Agencies, &m.tblOFFENSE,
            &m.tblOFF_BRSS, &m.tblOFF_Vessels};
        for (db::DataSet* dataSet : order)
            if (dataSet != &m.tblOFFENSE && Pending(*dataSet)) quiet.emplace_back(*dataSet);
        // A new narrative may still lack its report number; it is filled in before posting, so
        // that the row belongs to this report.
        if (Pending(m.tblOFF_NAR)) {
            db::Field& number = m.tblOFF_NAR.FieldByName(QStringLiteral("OFFENSENO"));
            if (number.AsString().trimmed().isEmpty()) number.SetAsString(xsOffNo());
        }
        // A failed post throws out of the loop and leaves xbIsEdit set. The next quit then runs
        // the loop again: the datasets already posted are no longer pending and are passed over,
        // and the rest are tried.
        for (db::DataSet* dataSet : order)
            PostDataSet(*dataSet);
        xbIsEdit = false;
    }
    if (ICaseDataModule* cases = VolkeryDataModule()) cases->PostCaseChanges();
    if (m.tblOFFENSE.Active()) {
        PostDataSet(m.tblOFFENSE);
        m.ReadReportRowAgain();
    }
    UpdateStatusPanels();
}

// ---------------------------------------------------------------------------
// Layouts and navigation.

void TfrmOffenseReport::ShowSection(TTvSectionPanel* APanel) {
    if (FUseTabbedView) {
        fraCaseEdit->DisplayPanelTab(APanel);
        return;
    }
    // Brings a pending layout up to date, since the panel's y may be stale until then. The scroll
    // value is capped: a panel at 2000 on a page that scrolls to 1500 ends at 1500, with the panel
    // lower in view.
    sbMainContents->layout()->activate();
    QScrollBar* bar = sbMain->verticalScrollBar();
    bar->setValue(bar->maximum());
    bar->setValue(std::min(APanel->y(), bar->maximum()));
}

void TfrmOffenseReport::SetUseTabbedView(bool Value) {
    if (Value == FUseTabbedView) return;
    FUseTabbedView = Value;
    if (dtmOffense->tblOFFENSE.Active()) QuitEditing();
    if (Value) {
        FClientArea->setCurrentWidget(fraCaseEdit->Widget());
        fraCaseEdit->MovePanelsToTabs();
        fraCaseEdit->GoToFirstTab();
    } else {
        FClientArea->setCurrentWidget(sbMain);
        fraCaseEdit->MovePanelsToScrollBox();
        sbMain->verticalScrollBar()->setValue(0);
    }
}

void TfrmOffenseReport::actGoToTopExecute() {
    if (FUseTabbedView)
        fraCaseEdit->GoToFirstTab();
    else
        sbMain->verticalScrollBar()->setValue(0);
}

void TfrmOffenseReport::actGoToBottomExecute() {
    if (FUseTabbedView)
        fraCaseEdit->GoToLastTab();
    else
        sbMain->verticalScrollBar()->setValue(sbMain->verticalScrollBar()->maximum());
}

namespace {

// A focused drop-down lookup takes Page Up and Page Down itself.
bool PassToLookup(int key) {
    auto* combo = qobject_cast<ui::DBLookupCombo*>(QApplication::focusWidget());
    if (!combo) return false;
    // Straight to the control: through the application the key would be
    // the page action's shortcut again.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // The event method is protected in QWidget but public in QObject, hence the cast; the virtual
    // call still reaches the combo. True is returned whether or not the combo used the key.
    static_cast<QObject*>(combo)->event(&press);
    return true;
}

}  // namespace

void TfrmOffenseReport::actPageUpExecute() {
    if (FUseTabbedView) {
        fraCaseEdit->GoToPriorTab();
        return;
    }
    if (PassToLookup(Qt::Key_PageUp)) return;
    QScrollBar* bar = sbMain->verticalScrollBar();
    // Stops at 1: from 600 the page goes to 72, from 300 to 1, and at 1 or 0 it stays.
    if (bar->value() > 1) bar->setValue(std::max(bar->value() - PageIncrement, 1));
}

void TfrmOffenseReport::actPageDownExecute() {
    if (FUseTabbedView) {
        fraCaseEdit->GoToNextTab();
        return;
    }
    if (PassToLookup(Qt::Key_PageDown)) return;
    QScrollBar* bar = sbMain->verticalScrollBar();
    // Stops at the end: with a maximum of 1700, a page at 1500 goes to 1700 instead of 2028.
    bar->setValue(std::min(bar->value() + PageIncrement, bar->maximum()));
}

bool TfrmOffenseReport::SectionInEditMode() const {
    // Read from the controls, not from FEditSection. The field sections count as open when their
    // panel is enabled, which SetEditMode and EnterSection control.
    if (Panel(S::Offense)->isEnabled() || Panel(S::ModusOperandi)->isEnabled() ||
        Panel(S::ForwardTo)->isEnabled())
        return true;
    // For these sections the first button speaks for the section, so each needs at least one
    // button and the first must be off in view mode. A ViewAlso button in front would make the
    // editor look as if it were always editing.
    for (TReportSection section :
         {S::Persons, S::Charges, S::Vehicles, S::Property, S::Narrative, S::Weapons, S::Businesses,
          S::DVSupplements, S::VesselCharges, S::Vessels})
        if (FSections[static_cast<std::size_t>(section)]->buttons.front().first->isEnabled())
            return true;
    const auto& narrative = FSections[static_cast<std::size_t>(S::Narrative)]->buttons;
    for (const auto& [button, def] : narrative)
        if (def.role == TSectionButtonRole::ApproveRight && button->isEnabled()) return true;
    return FEditLinkedReports || FEditAssistingAgencies || FEditCICHistory || FEditSRR ||
           fraCaseEdit->ActivePanel();
}

bool TfrmOffenseReport::FormKeyPress(QKeyEvent* event) {
    if (QApplication::focusWidget() == DBLkpCmbBxOFFDESC) sbMain->verticalScrollBar()->setValue(0);
    if (event->key() != Qt::Key_Escape) return false;
    // Escape leaves the edit first, and closes the form only when no section is open. It counts as
    // handled either way; other keys are passed on.
    if (SectionInEditMode())
        actQuitEditing->trigger();
    else
        close();
    return true;
}
