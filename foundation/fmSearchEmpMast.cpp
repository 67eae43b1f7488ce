/*
 * Lets the user pick a person from the EmpMast table, or take the present one out of a field. The
 * LookUpEmployee overloads gather the caller's strings into Outputs and call LookUp, which
 * prepares the query, runs the dialog and copies the Person fields back. Four search edits and the
 * grid share one data source, and the sorted column and the edit in use are kept in step. OK, a
 * double click and Remove meet in accept, which either asks about the removal or takes over the
 * current row.
 */
#include "foundation/fmSearchEmpMast.h"

#include "foundation/TvGridSorter.h"
#include "foundation/utDataRoutines.h"

#include "platform/core/DialogService.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/IncrementalSearchEdit.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Marks the extra row that LookUp adds to the query. The SQL there spells the same text out, so
// the two must stay equal or accept will take that row for a person.
const QString RemovePerNo = QStringLiteral("<Remove>");

// Sort fields with a sort of their own.
QString SearchFieldName(TTvSearchField field) {
    switch (field) {
        case TTvSearchField::sfCallNo:
            return QStringLiteral("CallNo");
        case TTvSearchField::sfPerNo:
            return QStringLiteral("PerNo");
        case TTvSearchField::sfUnit:
            return QStringLiteral("Unit");
        case TTvSearchField::sfName:
            // The name case leaves the switch for the return below, which also catches a value
            // outside the enum.
            break;
    }
    return QStringLiteral("Name");
}

}  // namespace

TfrmSearchEmpMast::TfrmSearchEmpMast(QWidget* owner)
    : TOrvThemeForm(owner),
      gbSearch(new QGroupBox(QStringLiteral("Search"), this)),
      edName(new ui::IncrementalSearchEdit(gbSearch)),
      edCallNo(new ui::IncrementalSearchEdit(gbSearch)),
      edPerNo(new ui::IncrementalSearchEdit(gbSearch)),
      edUnit(new ui::IncrementalSearchEdit(gbSearch)),
      grdEmpMast(new ui::DBGrid(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      btnRemovePerson(new QPushButton(QStringLiteral("&Remove"), this)),
      ckDisableFormatting(new QCheckBox(this)),
      dsEmpMast(nullptr, &qryEmpMast) {
    setObjectName(QStringLiteral("frmSearchEmpMast"));
    SetKeyPreview(true);
    setMinimumSize(655, 215);
    gbSearch->setObjectName(QStringLiteral("gbSearch"));
    grdEmpMast->setObjectName(QStringLiteral("grdEmpMast"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnRemovePerson->setObjectName(QStringLiteral("btnRemovePerson"));
    ckDisableFormatting->setObjectName(QStringLiteral("ckDisableFormatting"));
    ckDisableFormatting->hide();
    qryEmpMast.setObjectName(QStringLiteral("qryEmpMast"));
    // Apparatus and hidden entries are left out. The last line is a macro that LookUp fills before
    // opening the query, either with a UNION ALL row or with nothing. That row lists its columns
    // in this order, so a column added here must be added there too.
    qryEmpMast.SetSQL(QStringList{
        QStringLiteral("SELECT CallNo = RTrim(LTrim(CallNo)), [Name], PerNo, Unit, Agency"),
        QStringLiteral("FROM EmpMast.dbo.EmpMast"), QStringLiteral("WHERE Hide <> 1"),
        QStringLiteral("AND IsNull(IsApparatus, 0) <> 1"), QString(),
        QStringLiteral("&RemoveRecord")});
    dsEmpMast.setObjectName(QStringLiteral("dsEmpMast"));

    auto* search = new QGridLayout(gbSearch);
    // One table row per edit holds the object name, the caption with its shortcut and the query
    // field. The field is also the key by which EditOf finds the edit.
    const struct {
        ui::IncrementalSearchEdit* edit;
        const char* name;
        const char* caption;
        const char* field;
    } edits[] = {{edName, "edName", "&Name", "Name"},
                 {edCallNo, "edCallNo", "&Call No", "CallNo"},
                 {edPerNo, "edPerNo", "&Personnel Number", "PerNo"},
                 {edUnit, "edUnit", "&Unit", "Unit"}};
    int column = 0;
    for (const auto& e : edits) {
        e.edit->setObjectName(QLatin1String(e.name));
        e.edit->SetDataSource(&dsEmpMast);
        e.edit->SetSearchField(QLatin1String(e.field));
        e.edit->SetUpperCase(true);
        e.edit->SetShowMatchText(true);
        auto* label = new QLabel(QLatin1String(e.caption), gbSearch);
        label->setBuddy(e.edit);
        search->addWidget(label, 0, column);
        search->addWidget(e.edit, 1, column++);
    }
    grdEmpMast->SetDataSource(&dsEmpMast);
    grdEmpMast->SetColumns({{QStringLiteral("Name"), QStringLiteral("Name"), 29},
                            {QStringLiteral("CallNo"), QStringLiteral("Call No"), 9},
                            {QStringLiteral("PerNo"), QStringLiteral("Personnel Number"), 22},
                            {QStringLiteral("Unit"), QStringLiteral("Unit"), 38}});
    grdEmpMast->SetRowSelect(true);
    grdEmpMast->SetReadOnly(true);
    grdEmpMast->SetTitleButtons(true);
    btnOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRemovePerson);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbSearch);
    layout->addWidget(grdEmpMast, 1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TfrmSearchEmpMast::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmSearchEmpMast::reject);
    connect(btnRemovePerson, &QPushButton::clicked, this, [this] { btnRemovePersonClick(); });
    connect(grdEmpMast, &QAbstractItemView::doubleClicked, this, &TfrmSearchEmpMast::accept);
    // The sorter sorts by the clicked title; the search edit of the sorted column gets the focus.
    sorter_ = new TTvGridSorter(this, *grdEmpMast);
    // Gives two columns extra sort fields, so rows with the same unit come in name order, and
    // equal names are ordered by unit and call number.
    sorter_->AltSortDefs() = {QStringLiteral("Unit=Unit,Name"),
                              QStringLiteral("Name=Name,Unit,CallNo")};
    // A column without an edit of its own leaves the focus where it is, as EditOf then returns
    // null.
    sorter_->AfterSort = [this](TTvGridSorter& sorter) {
        if (auto* edit = EditOf(sorter.SortFieldName())) edit->setFocus();
    };
    // Moving through the grid makes the search text stale, so it is cleared. The focus test
    // matters: a search from an edit also moves the row, and without the test it would wipe the
    // text being typed.
    connect(&dsEmpMast, &ui::DataSource::DataChanged, this, [this](db::DataChange change) {
        if (change == db::DataChange::Scroll && grdEmpMast->hasFocus()) ClearSearchEdits();
    });
}

void TfrmSearchEmpMast::SortBy(const QString& field) {
    sorter_->SetSortOrder(field, false);
}

QString TfrmSearchEmpMast::SortField() const {
    return sorter_->SortFieldName();
}

// Finds the edit by field name, ignoring case, and returns null when none matches. Callers that
// pass a sort column must expect that.
ui::IncrementalSearchEdit* TfrmSearchEmpMast::EditOf(const QString& field) const {
    for (ui::IncrementalSearchEdit* edit : {edName, edCallNo, edPerNo, edUnit})
        if (edit->SearchField().compare(field, Qt::CaseInsensitive) == 0) return edit;
    return nullptr;
}

// Keeps the text of the edit passed in; a null pointer clears all four.
void TfrmSearchEmpMast::ClearSearchEdits(const ui::IncrementalSearchEdit* except) {
    for (ui::IncrementalSearchEdit* edit : {edName, edCallNo, edPerNo, edUnit})
        if (edit != except) edit->clear();
}

// Sorts by the edit's own field, so that matching rows stand together, and empties the other edits
// so that one search shows at a time.
void TfrmSearchEmpMast::PrepareSearchEdit(ui::IncrementalSearchEdit* edit) {
    SortBy(edit->SearchField());
    ClearSearchEdits(edit);
}

// Starts a search as if the text had been typed into the edit. The focus must move before the row
// does: with the grid still focused, the scroll caused by FindValue would clear the edits again.
// The cursor ends behind the text, so the next key adds to it.
void TfrmSearchEmpMast::TypeInto(ui::IncrementalSearchEdit* edit, const QString& text) {
    PrepareSearchEdit(edit);
    edit->setFocus();
    edit->setText(text);
    edit->FindValue(text);
    edit->setCursorPosition(static_cast<int>(text.size()));
}

void TfrmSearchEmpMast::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Runs FormShow on the first show alone; a later show event would otherwise reset the sort
    // order and the search.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// The dialog opens wide enough for the grid's columns, about the same centre:
// a title centred in a column cut off by the edge would not show at all.
void TfrmSearchEmpMast::FitColumns() {
    int columns = 0;
    for (int i = 0; i < grdEmpMast->horizontalHeader()->count(); ++i)
        columns += grdEmpMast->columnWidth(i);
    // The scroll bar's width is counted whether or not it is visible, so its appearance does not
    // cover the last column.
    const int needed = columns + 2 * grdEmpMast->frameWidth() +
                       grdEmpMast->verticalScrollBar()->sizeHint().width();
    // Needing 700 for a grid 620 wide gives 80: the window moves 40 to the left and becomes 80
    // wider. A grid that is already wide enough leaves the window alone.
    const int grow = needed - grdEmpMast->width();
    if (grow > 0) setGeometry(x() - grow / 2, y(), width() + grow, height());
}

// The name order is the starting point. A first key from the caller comes next and re-sorts by its
// own field; the row of the present person is looked up when there is no such key.
void TfrmSearchEmpMast::FormShow() {
    FitColumns();
    SortBy(QStringLiteral("Name"));
    if (!Key.isNull())
        TypeInto(EditOf(SearchFieldName(SearchField)), Key);
    else if (!PersonPerNo.isEmpty())
        qryEmpMast.Locate(QStringLiteral("PerNo"), PersonPerNo);
}

bool TfrmSearchEmpMast::FormKeyDown(QKeyEvent* event) {
    // The arrows move the row wherever the focus is, so the user can step through matches while
    // staying in a search edit. They count as handled even when the query is closed.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        if (qryEmpMast.Active())
            event->key() == Qt::Key_Up ? qryEmpMast.Prior() : qryEmpMast.Next();
        return true;
    }
    QWidget* focused = QApplication::focusWidget();
    auto* edit = qobject_cast<ui::IncrementalSearchEdit*>(focused);
    // Makes sure the focused edit is one of this dialog's four, not merely of the same class.
    if (edit && EditOf(edit->SearchField()) == edit) {
        // An empty edit means a new search is about to begin, so the sort is changed before the
        // character arrives. The key itself then goes on through the base class.
        if (edit->text().isEmpty()) PrepareSearchEdit(edit);
        return TOrvThemeForm::FormKeyDown(event);
    }
    // Typing in the grid starts a search in the sorted column. Control characters such as Enter
    // are not printable and fall through, as do keys when that column has no edit.
    if (focused == grdEmpMast && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        if (auto* target = EditOf(SortField())) {
            TypeInto(target, event->text());
            return true;
        }
    }
    return TOrvThemeForm::FormKeyDown(event);
}

// Sets the flag that makes accept treat this as a removal whatever row is current.
void TfrmSearchEmpMast::btnRemovePersonClick() {
    fDeletePerson = true;
    accept();
}

// True when the removal may go ahead.
bool TfrmSearchEmpMast::CheckRemoval() {
    // A prevention text from the caller blocks the removal outright: it is shown as a warning and
    // the question is not asked.
    if (!fRemovalPrevention.isEmpty()) {
        core::MessageDlg(fRemovalPrevention, core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        return false;
    }
    return core::MessageDlg(QStringLiteral("Remove ") + fDescription + u'?',
                            core::MsgDlgType::Confirmation,
                            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes;
}

// Decides between removing and choosing. With a closed query or no rows, each field reads as
// empty, so OK on an empty list returns blanks.
void TfrmSearchEmpMast::accept() {
    const bool hasRow = qryEmpMast.Active() && !qryEmpMast.IsEmpty();
    const auto value = [this, hasRow](const char* field) {
        return hasRow ? qryEmpMast.FieldByName(QLatin1String(field)).AsString() : QString();
    };
    if (value("PerNo") == RemovePerNo || fDeletePerson) {
        if (!CheckRemoval()) {
            // Without this reset, after a refused Remove, the next OK on an ordinary row would
            // count as a removal again.
            fDeletePerson = false;
            return;
        }
        // A removal is reported as an accepted dialog with empty values, so callers recognise it
        // by an empty PerNo together with true.
        PersonPerNo.clear();
        PersonName.clear();
        PersonCallNo.clear();
        PersonUnit.clear();
        PersonAgency.clear();
    } else {
        PersonPerNo = value("PerNo");
        PersonName = value("Name");
        PersonUnit = value("Unit");
        PersonCallNo = value("CallNo");
        PersonAgency = value("Agency");
    }
    TOrvThemeForm::accept();
}

// Does the work for the overloads below. The perNo pointer must be set, since it is read before
// the dialog opens; the other outputs may be null.
bool TfrmSearchEmpMast::LookUp(const Outputs& out, const QString& sDescription,
                               db::Database* aConnection, QChar cKey, TTvSearchField eSearchField,
                               const QString& sRemovalPrevention) {
    TfrmSearchEmpMast dialog;
    dialog.fRemovalPrevention = sRemovalPrevention;
    dialog.fDescription = sDescription.trimmed();
    if (dialog.fDescription.isEmpty()) dialog.fDescription = QStringLiteral("Person");
    dialog.setWindowTitle(dialog.fDescription + QStringLiteral(" Lookup"));
    dialog.btnRemovePerson->setToolTip(QStringLiteral("Remove ") + dialog.fDescription);
    dialog.Key = cKey;
    // Carries the present person in, so that FormShow can place the grid on that row.
    dialog.PersonPerNo = *out.perNo;
    dialog.SearchField = eSearchField;
    dialog.qryEmpMast.SetConnection(aConnection);
    // Removal is offered when the caller already has a person. For the description "Officer" the
    // list then gains a row named "<Remove Officer>" whose PerNo is the marker, and the Remove
    // button appears.
    const bool canRemove = !out.perNo->isEmpty();
    // The description is the caller's text: quoted, it cannot end the literal.
    dialog.qryEmpMast.MacroByName(QStringLiteral("RemoveRecord"))
        .SetValue(canRemove
                      ? QStringLiteral("UNION ALL SELECT CallNo = NULL, [Name] = ") +
                            QuotedStr(QStringLiteral("<Remove ") + dialog.fDescription + u'>') +
                            QStringLiteral(", PerNo = '<Remove>', Unit = NULL, Agency = NULL")
                      : QString());
    dialog.btnRemovePerson->setVisible(canRemove);
    dialog.btnRemovePerson->setEnabled(canRemove);
    dialog.fDeletePerson = false;
    // Opening comes after the connection and the macro are set, because both shape the statement
    // that is run.
    dialog.qryEmpMast.Open();
    // A cancel returns before the copies, so the caller's strings keep their old values.
    if (ui::ShowModal(dialog) != QDialog::Accepted) return false;
    const std::pair<QString*, const QString*> copies[] = {{out.perNo, &dialog.PersonPerNo},
                                                          {out.name, &dialog.PersonName},
                                                          {out.callNo, &dialog.PersonCallNo},
                                                          {out.unit, &dialog.PersonUnit},
                                                          {out.agency, &dialog.PersonAgency}};
    // Outputs that the chosen overload did not supply are null and are skipped.
    for (const auto& [to, from] : copies)
        if (to) *to = *from;
    return true;
}

// The overloads differ in how many results they return. The braces fill Outputs in the order
// number, name, call number, unit, agency, so that order must match the struct.
bool TfrmSearchEmpMast::LookUpEmployee(QString& sPerNo, const QString& sDescription,
                                       db::Database* aConnection, QChar cKey,
                                       TTvSearchField eSearchField,
                                       const QString& sRemovalPrevention) {
    return LookUp({&sPerNo}, sDescription, aConnection, cKey, eSearchField, sRemovalPrevention);
}

bool TfrmSearchEmpMast::LookUpEmployee(QString& sPerNo, QString& sName, const QString& sDescription,
                                       db::Database* aConnection, QChar cKey,
                                       TTvSearchField eSearchField,
                                       const QString& sRemovalPrevention) {
    return LookUp({&sPerNo, &sName}, sDescription, aConnection, cKey, eSearchField,
                  sRemovalPrevention);
}

bool TfrmSearchEmpMast::LookUpEmployee(QString& sPerNo, QString& sName, QString& sCallNo,
                                       const QString& sDescription, db::Database* aConnection,
                                       QChar cKey, TTvSearchField eSearchField,
                                       const QString& sRemovalPrevention) {
    return LookUp({&sPerNo, &sName, &sCallNo}, sDescription, aConnection, cKey, eSearchField,
                  sRemovalPrevention);
}

bool TfrmSearchEmpMast::LookUpEmployee(QString& sPerNo, QString& sName, QString& sCallNo,
                                       QString& sUnit, const QString& sDescription,
                                       db::Database* aConnection, QChar cKey,
                                       TTvSearchField eSearchField,
                                       const QString& sRemovalPrevention) {
    return LookUp({&sPerNo, &sName, &sCallNo, &sUnit}, sDescription, aConnection, cKey,
                  eSearchField, sRemovalPrevention);
}

bool TfrmSearchEmpMast::LookUpEmployee(QString& sPerNo, QString& sName, QString& sCallNo,
                                       QString& sUnit, QString& sAgency,
                                       const QString& sDescription, db::Database* aConnection,
                                       QChar cKey, TTvSearchField eSearchField,
                                       const QString& sRemovalPrevention) {
    // Supplies the complete set, so here no copy is skipped.
    return LookUp({&sPerNo, &sName, &sCallNo, &sUnit, &sAgency}, sDescription, aConnection, cKey,
                  eSearchField, sRemovalPrevention);
}
