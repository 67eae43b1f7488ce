/*
 * Shows the catalogue of violations as a two-level tree and its codes as a flat list on a second
 * page, lets the user search and choose, and copies the choice into a TBoatViolationRecord.
 * _ExecuteLookUp drives it: it builds the form, preselects the record's violation, runs the form
 * modally and then calls FillRecord. The Tag of btnSelect carries the outcome from the choosing
 * handlers to that last step. The violations query, the tree and the query of the current
 * violation's codes have to stay on the same violation, so code that moves the list by itself
 * calls ShowCurrentViolation and then ReadCodes, while a move in the tree comes back through
 * TreeRowChanged.
 */
#include "supplements/fmCfgBoatingViolations.h"

#include "offense/dmOffense.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatFloat.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "supplements/fmCfgBoatingViolationsCodesLookup.h"
#include "supplements/utViolationTreeModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

TfrmCfgBoatingViolations* frmCfgBoatingViolations = nullptr;

namespace {

// With this format 1234.5 reads 1,234.50 and zero reads 0.00.
const QString AmountFormat = QStringLiteral("###,###,##0.00");
const QString Footer =
    QStringLiteral("Press Enter or Double Click to Select and Escape to Cancel Click on Violation");

QString Text(const db::DataSet& ARow, const char* AName) {
    return ARow.FieldByName(QLatin1String(AName)).AsString();
}

// Returns the query unopened, so the caller can still set macros and parameters. The data module
// dtmOffense has to exist by then, because its connection is taken here.
std::unique_ptr<db::Query> CatalogueQuery(const char* AName, const QString& ASQL) {
    auto query = std::make_unique<db::Query>();
    query->setObjectName(QLatin1String(AName));
    query->SetConnection(&dtmOffense->dbMobileForms);
    query->SetReadOnly(true);
    query->SetSQL(ASQL);
    // The display format is set on each open, since ReadCodes closes and reopens its query again
    // and again. CodeRows takes DisplayText, so the fines in the tree's second level get this
    // format too.
    query->AfterOpen = [](db::DataSet& d) {
        if (db::Field* fine = d.FindField(QStringLiteral("FineAmount")))
            fine->SetDisplayFormat(AmountFormat);
    };
    return query;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter in an edit
    // would then click one of them. Here Enter is left to FormKeyDown.
    button->setAutoDefault(false);
    return button;
}

// The first column of the list's OrderBy macro, upper case.
QString FirstOrderColumn(db::Query& AList) {
    // Taking the column from the macro keeps the prefix find on the column the list is sorted by.
    // "Violation, ViolationTypeCode, ViolationLevelCode" gives VIOLATION, and the order of the
    // codes page gives CODEVIOLATION.
    return AList.MacroByName(QStringLiteral("OrderBy"))
        .Value()
        .section(u',', 0, 0)
        .trimmed()
        .toUpper();
}

}  // namespace

// The queries are initialised before model_, which takes a reference to the violations query and a
// callback into CodeRows. The header declares the members in that same order, and it must stay so,
// because C++ initialises by declaration and not by this list.
TfrmCfgBoatingViolations::TfrmCfgBoatingViolations(QWidget* owner)
    : TOrvThemeForm(owner),
      qryCfgBoatingViolations(CatalogueQuery(
          "qryCfgBoatingViolations",
          QStringLiteral(
              "SELECT a.*, L.ViolationLevel as LViolationLevel, T.ViolationType as TViolationType "
              "FROM CfgBoatingViolations a WITH (NOLOCK) left outer join CfgBoatingViolationLevel "
              "L on a.ViolationLevelCode = L.ViolationLevelCode left outer join "
              "CfgBoatingViolationType T on a.ViolationTypeCode = T.ViolationTypeCode &Join "
              "ORDER BY &OrderBy"))),
      qryCfgBoatingViolationsCodes(CatalogueQuery(
          "qryCfgBoatingViolationsCodes",
          QStringLiteral("SELECT C.UniqueKey as CKEY, C.*, L.ViolationLevel as LViolationLevel "
                         "FROM CfgBoatingViolationsCodes C WITH (NOLOCK) left outer join "
                         "CfgBoatingViolationLevel L on C.CodeViolationLevelCode = "
                         "L.ViolationLevelCode where C.ViolationUniqueFKey = :ViolationUniqueFKey "
                         "order by C.CodeViolation, C.County, C.CodeViolationLevelCode"))),
      qryCodes(CatalogueQuery(
          "qryCodes",
          QStringList{QStringLiteral("SELECT *, c.UniqueKey as CKEY, v.UniqueKey as VKEY"),
                      QStringLiteral("FROM   CfgBoatingViolationsCodes AS c WITH (NOLOCK)"),
                      QStringLiteral("       INNER JOIN CfgBoatingViolations AS v WITH (NOLOCK) ON "
                                     "(c.ViolationUniqueFKey = v.UniqueKey)"),
                      QStringLiteral("WHERE CodeViolation is not NULL"),
                      QStringLiteral("ORDER BY &OrderBy")}
              .join(u'\n'))),
      dtsCodes(std::make_unique<ui::DataSource>()),
      model_(new ViolationTreeModel(
          *qryCfgBoatingViolations,
          {QStringLiteral("Violation"), QStringLiteral("TViolationType"),
           QStringLiteral("LViolationLevel"), QStringLiteral("ViolationDescription"),
           QStringLiteral("BAL"), QStringLiteral("FineAmount")},
          {QStringLiteral("Violation"), QStringLiteral("Type"), QStringLiteral("Level"),
           QStringLiteral("Description"), QStringLiteral("BAL"), QStringLiteral("Fine")},
          [this](const QString& key) { return CodeRows(key); }, this)) {
    setObjectName(QStringLiteral("frmCfgBoatingViolations"));
    setWindowTitle(QStringLiteral("Boating & Resource Violation Configuration"));
    SetKeyPreview(true);
    // The macros stand in the SQL text as &Join and &OrderBy and need their values before Open.
    // The first column named in OrderBy is also the one FindPrefix searches, so changing the order
    // changes what typing in the find edit looks for.
    qryCfgBoatingViolations->MacroByName(QStringLiteral("Join")).SetValue(QString());
    qryCfgBoatingViolations->MacroByName(QStringLiteral("OrderBy"))
        .SetValue(QStringLiteral("Violation, ViolationTypeCode, ViolationLevelCode"));
    qryCodes->MacroByName(QStringLiteral("OrderBy"))
        .SetValue(QStringLiteral("CodeViolation, CodeViolationDescription"));
    // dtsCodes is declared after the queries and so is destroyed before the query it points to.
    dtsCodes->SetDataSet(qryCodes.get());

    pcLookup = new ui::PageControl(this);
    pcLookup->setObjectName(QStringLiteral("pcLookup"));
    tsViolations = new QWidget;
    tsViolations->setObjectName(QStringLiteral("tsViolations"));
    tsCodes = new QWidget;
    tsCodes->setObjectName(QStringLiteral("tsCodes"));
    pcLookup->AddPage(tsViolations, QStringLiteral("Violations"));
    pcLookup->AddPage(tsCodes, QStringLiteral("Administrative Codes"));

    // A find row: the edit and its three buttons.
    const auto findRow = [](QWidget* page, QLineEdit*& edit, const char* editName,
                            std::array<std::pair<QPushButton**, const char*>, 3> buttons) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Find "), page));
        edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(editName));
        row->addWidget(edit, 1);
        const char* captions[] = {"Find in Violation Description Text", "Find Next", "Find Prior"};
        // Captions and buttons are paired by position, so a caller lists its buttons as
        // description, next, prior.
        for (int i = 0; i < 3; ++i) {
            *buttons[i].first = Button(page, buttons[i].second, QLatin1String(captions[i]));
            row->addWidget(*buttons[i].first);
        }
        return row;
    };
    auto* violations = new QVBoxLayout(tsViolations);
    violations->addLayout(findRow(tsViolations, edtFind, "edtFind",
                                  {{{&btnFindDescription, "btnFindDescription"},
                                    {&btnFindNext, "btnFindNext"},
                                    {&btnFindPrior, "btnFindPrior"}}}));
    tvViolations = new QTreeView(tsViolations);
    tvViolations->setObjectName(QStringLiteral("tvViolations"));
    tvViolations->setModel(model_);
    // Qt then measures one row instead of each of them, which holds only as long as all rows have
    // the same height.
    tvViolations->setUniformRowHeights(true);
    tvViolations->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double click chooses the row here, so it must not open or close the branch as well.
    tvViolations->setExpandsOnDoubleClick(false);
    violations->addWidget(tvViolations, 1);
    violations->addWidget(new QLabel(Footer, tsViolations));

    auto* codes = new QVBoxLayout(tsCodes);
    codes->addLayout(findRow(tsCodes, edtFindCode, "edtFindCode",
                             {{{&btnFindCodeDescription, "btnFindCodeDescription"},
                               {&btnFindCodeNext, "btnFindCodeNext"},
                               {&btnFindCodePrior, "btnFindCodePrior"}}}));
    grdCodes = new ui::DBGrid(tsCodes);
    grdCodes->setObjectName(QStringLiteral("grdCodes"));
    grdCodes->SetReadOnly(true);
    grdCodes->SetRowSelect(true);
    grdCodes->SetColumns(
        {{QStringLiteral("CodeViolation"), QStringLiteral("Code Violation")},
         {QStringLiteral("CodeViolationDescription"), QStringLiteral("Code Violation Description"),
          40},
         {QStringLiteral("Violation"), QStringLiteral("Violation")},
         {QStringLiteral("ViolationDescription"), QStringLiteral("Violation Description"), 40},
         {QStringLiteral("County"), QStringLiteral("County")}});
    grdCodes->SetDataSource(dtsCodes.get());
    codes->addWidget(grdCodes, 1);
    codes->addWidget(new QLabel(Footer, tsCodes));

    pnlButtonsLookup = new QWidget(this);
    pnlButtonsLookup->setObjectName(QStringLiteral("pnlButtonsLookup"));
    auto* buttons = new QHBoxLayout(pnlButtonsLookup);
    btnSelect = Button(pnlButtonsLookup, "btnSelect", QStringLiteral("Select"));
    btnSelect->setProperty("Tag", 0);
    btnCancel = Button(pnlButtonsLookup, "btnCancel", QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcLookup, 1);
    layout->addWidget(pnlButtonsLookup);

    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        // _ExecuteLookUp judges the outcome by the Tag and not by the modal result, so cancelling
        // resets it.
        btnSelect->setProperty("Tag", 0);
        reject();
    });
    connect(btnFindDescription, &QPushButton::clicked, this, [this] { btnFindDescriptionClick(); });
    connect(btnFindNext, &QPushButton::clicked, this, [this] { btnFindNextClick(); });
    connect(btnFindPrior, &QPushButton::clicked, this, [this] { btnFindPriorClick(); });
    connect(btnFindCodeDescription, &QPushButton::clicked, this,
            [this] { btnFindCodeDescriptionClick(); });
    connect(btnFindCodeNext, &QPushButton::clicked, this, [this] { btnFindCodeNextClick(); });
    connect(btnFindCodePrior, &QPushButton::clicked, this, [this] { btnFindCodePriorClick(); });
    // textEdited fires for the user's typing only, so setting the text from code does not move the
    // list.
    connect(edtFind, &QLineEdit::textEdited, this,
            [this](const QString& text) { FindPrefix(*qryCfgBoatingViolations, text); });
    connect(edtFindCode, &QLineEdit::textEdited, this,
            [this](const QString& text) { FindPrefix(*qryCodes, text); });
    // A violation's codes are read when its branch is first opened, not for the whole catalogue at
    // once. canFetchMore keeps rows that are already there from being read again.
    connect(tvViolations, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (model_->canFetchMore(index)) model_->fetchMore(index);
    });
    // setModel gives the view a new selection model, so this connection has to come after it and
    // would have to be made again if the model were replaced.
    connect(tvViolations->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) { TreeRowChanged(index); });
    connect(tvViolations, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { tvViolationsDblClick(index); });
    connect(grdCodes, &QAbstractItemView::doubleClicked, this, [this] { grdCodesDblClick(); });

    // The order matters: ReadCodes needs the current row of the open violations list, the model
    // loads its rows from that list, and ShowCurrentViolation checks against the model's row
    // count, so it comes after Reload.
    qryCfgBoatingViolations->Open();
    ReadCodes(Text(*qryCfgBoatingViolations, "UniqueKey"));
    qryCodes->Open();
    model_->Reload();
    ShowCurrentViolation();
    resize(900, 520);
}

TfrmCfgBoatingViolations::~TfrmCfgBoatingViolations() {
    // The pointer is cleared only when it refers to this form, so destroying another instance
    // leaves the registered one in place.
    if (frmCfgBoatingViolations == this) frmCfgBoatingViolations = nullptr;
}

// ---------------------------------------------------------------------------
// The violations' tree.

void TfrmCfgBoatingViolations::ReadCodes(const QString& AViolationKey) {
    db::Query& codes = *qryCfgBoatingViolationsCodes;
    // Closing first makes Open run the query with the new key. The position among the codes is
    // lost, so a caller that wants a certain code sets the row afterwards.
    codes.Close();
    codes.ParamByName(QStringLiteral("ViolationUniqueFKey")).SetValue(AViolationKey);
    codes.Open();
}

std::vector<ViolationTreeModel::CodeRow> TfrmCfgBoatingViolations::CodeRows(
    const QString& AViolationKey) {
    // This borrows the query that otherwise holds the codes of the current violation, so it has to
    // be put back before returning.
    ReadCodes(AViolationKey);
    std::vector<ViolationTreeModel::CodeRow> rows;
    db::Query& codes = *qryCfgBoatingViolationsCodes;
    {
        // The guard covers only the walk over the rows; the inner block ends it before the query
        // is read again below.
        const db::ControlsDisabled quiet(codes);
        for (codes.First(); !codes.Eof(); codes.Next()) {
            ViolationTreeModel::CodeRow row{Text(codes, "UniqueKey"), {}};
            for (const char* name :
                 {"CodeViolation", "CodeViolationDescription", "ViolationOverride",
                  "CodeViolationLevelCode", "FineAmount", "County"})
                row.texts << codes.FieldByName(QLatin1String(name)).DisplayText();
            rows.push_back(std::move(row));
        }
    }
    // The codes query holds the current violation's codes again.
    const QString current = Text(*qryCfgBoatingViolations, "UniqueKey");
    // With the list on violation A and branch B being opened, the loop has left B's codes in the
    // query, so A's are read again. When A itself is opened the right codes are already there and
    // going back to the first row is enough.
    if (current != AViolationKey)
        ReadCodes(current);
    else
        codes.First();
    return rows;
}

// Record numbers count from 1 and tree rows from 0, so record 3 is top-level row 2. An empty list
// or a model with fewer rows leaves the tree as it is.
void TfrmCfgBoatingViolations::ShowCurrentViolation() {
    const int recNo = qryCfgBoatingViolations->RecNo();
    if (recNo < 1 || recNo > model_->rowCount()) return;
    // setCurrentIndex emits currentRowChanged before it returns. The flag makes TreeRowChanged
    // ignore that signal, which is why the callers read the codes themselves.
    following_ = true;
    tvViolations->setCurrentIndex(model_->index(recNo - 1, 0));
    following_ = false;
}

void TfrmCfgBoatingViolations::TreeRowChanged(const QModelIndex& AIndex) {
    if (following_ || !AIndex.isValid()) return;
    // A code row counts as its violation here: for the second code under the fifth violation, top
    // is row 4, the list goes to record 5 and the codes query to record 2.
    const QModelIndex top = AIndex.parent().isValid() ? AIndex.parent() : AIndex;
    db::Query& list = *qryCfgBoatingViolations;
    // Moving among the codes of one violation skips the reread, which would cost a query for each
    // step.
    if (list.RecNo() != top.row() + 1) {
        list.SetRecNo(top.row() + 1);
        ReadCodes(Text(list, "UniqueKey"));
    }
    // This has to follow ReadCodes, which reopens the query. The row numbers match because
    // CodeRows filled the branch from the same query in the same order.
    if (AIndex.parent().isValid()) qryCfgBoatingViolationsCodes->SetRecNo(AIndex.row() + 1);
}

// ---------------------------------------------------------------------------
// Choosing.

void TfrmCfgBoatingViolations::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and must not reset the position among the codes.
    if (event->spontaneous()) return;
    // The current violation and its codes as they stand now.
    if (!qryCfgBoatingViolations->IsEmpty()) {
        // _ExecuteLookUp may have moved the list after the constructor filled the tree, so both
        // the tree row and the codes catch up here.
        ShowCurrentViolation();
        ReadCodes(Text(*qryCfgBoatingViolations, "UniqueKey"));
    }
}

// Select on the violations page takes the violation even when one of its codes is the current row;
// only a double click on the code chooses the code itself. With nothing in the active page's list
// the form stays open.
void TfrmCfgBoatingViolations::btnSelectClick() {
    const bool codesPage = pcLookup->ActivePage() == tsCodes;
    if ((codesPage ? *qryCodes : *qryCfgBoatingViolations).IsEmpty()) return;
    btnSelect->setProperty("Tag", 1);
    accept();
}

void TfrmCfgBoatingViolations::tvViolationsDblClick(const QModelIndex& AIndex) {
    if (!AIndex.isValid()) return;
    if (!AIndex.parent().isValid()) {
        btnSelectClick();
        return;
    }
    // A code of the second level.
    if (qryCfgBoatingViolationsCodes->IsEmpty()) return;
    // FillRecord will read the code from the current row of the codes query, which TreeRowChanged
    // sets when a code row becomes current.
    btnSelect->setProperty("Tag", 2);
    accept();
}

// Also serves Enter in the grid. Tag 1 is enough, because FillRecord recognises a code of this
// page by the active page.
void TfrmCfgBoatingViolations::grdCodesDblClick() {
    if (qryCodes->IsEmpty()) return;
    btnSelect->setProperty("Tag", 1);
    accept();
}

bool TfrmCfgBoatingViolations::FormKeyDown(QKeyEvent* event) {
    QWidget* focused = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (focused == tvViolations || focused == edtFind)) {
        // Enter is taken even when the list is empty; it then does nothing and the form stays
        // open.
        if (!qryCfgBoatingViolations->IsEmpty()) {
            btnSelect->setProperty("Tag", 1);
            accept();
        }
        return true;
    }
    if (enter && focused == grdCodes) {
        grdCodesDblClick();
        return true;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        (focused == edtFind || focused == edtFindCode)) {
        // The arrows move the list while the focus stays in the find edit, so the user can type a
        // prefix and step on from the match.
        MoveInList(focused == edtFind ? *qryCfgBoatingViolations : *qryCodes,
                   event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return TOrvThemeForm::FormKeyDown(event);
}

// ---------------------------------------------------------------------------
// Finding.

void TfrmCfgBoatingViolations::MoveInList(db::Query& AList, int ADistance) {
    if (AList.IsEmpty()) return;
    AList.MoveBy(ADistance);
    // Only the violations list has a tree and dependent codes to bring along. The grid of the
    // other page is bound to qryCodes through dtsCodes.
    if (&AList == qryCfgBoatingViolations.get()) {
        ShowCurrentViolation();
        ReadCodes(Text(AList, "UniqueKey"));
    }
}

// Runs on each keystroke: typing "bo" looks for the first sort column beginning with those letters
// in either case. Without a match the tree and the codes are left untouched.
void TfrmCfgBoatingViolations::FindPrefix(db::Query& AList, const QString& AText) {
    if (AList.IsEmpty()) return;
    if (!AList.Locate(FirstOrderColumn(AList), AText,
                      db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey))
        return;
    if (&AList == qryCfgBoatingViolations.get()) {
        ShowCurrentViolation();
        ReadCodes(Text(AList, "UniqueKey"));
    }
}

// Tests rows from AStart in steps of AStep until one contains the text, ignoring case, or the row
// number leaves 1 to count. From row 5 of 8, Find Next tries 6, 7 and 8 and Find Prior tries 4
// down to 1. On the last row Find Next starts at 9, so no row is tested and the message appears;
// the search does not wrap round.
void TfrmCfgBoatingViolations::FindDescription(db::Query& AList, const QString& AField,
                                               const QString& AText, int AStart, int AStep,
                                               const QString& AListName) {
    if (AList.IsEmpty()) return;
    const QString wanted = AText.toUpper();
    const int count = AList.RecordCount();
    const int before = AList.RecNo();
    int found = 0;
    {
        // Each tested row becomes the current one, so bound controls are kept from following until
        // the final row is set.
        const db::ControlsDisabled quiet(AList);
        for (int recNo = AStart; recNo >= 1 && recNo <= count && !found; recNo += AStep) {
            AList.SetRecNo(recNo);
            if (AList.FieldByName(AField).AsString().toUpper().contains(wanted)) found = recNo;
        }
        // The loop leaves the list on the last row it tested. Without a hit the list returns to
        // where it was, or to row 1 if that number was out of range.
        AList.SetRecNo(found ? found : (before >= 1 && before <= count ? before : 1));
    }
    if (&AList == qryCfgBoatingViolations.get()) {
        ShowCurrentViolation();
        ReadCodes(Text(AList, "UniqueKey"));
    }
    if (found) return;
    // Shown last, when the list and the tree are back in place behind the box. The wording depends
    // on the direction alone, so a failed search from row 1 also says "further".
    core::MessageDlg(QStringLiteral("Could not find any ") +
                         (AStep > 0 ? QStringLiteral("further") : QStringLiteral("prior")) +
                         QStringLiteral(" occurrences of [") + AText + QStringLiteral("] in ") +
                         AListName + QStringLiteral(" Descriptions."),
                     core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
}

// Starts at row 1 whatever the current row is; the next and prior searches start beside the
// current row, so that they do not find it again.
void TfrmCfgBoatingViolations::btnFindDescriptionClick() {
    FindDescription(*qryCfgBoatingViolations, QStringLiteral("ViolationDescription"),
                    edtFind->text(), 1, 1, QStringLiteral("Violation"));
}

void TfrmCfgBoatingViolations::btnFindNextClick() {
    FindDescription(*qryCfgBoatingViolations, QStringLiteral("ViolationDescription"),
                    edtFind->text(), qryCfgBoatingViolations->RecNo() + 1, 1,
                    QStringLiteral("Violation"));
}

void TfrmCfgBoatingViolations::btnFindPriorClick() {
    FindDescription(*qryCfgBoatingViolations, QStringLiteral("ViolationDescription"),
                    edtFind->text(), qryCfgBoatingViolations->RecNo() - 1, -1,
                    QStringLiteral("Violation"));
}

// The codes page searches its own description column in qryCodes, so a hit becomes the current row
// of the grid without further steps.
void TfrmCfgBoatingViolations::btnFindCodeDescriptionClick() {
    FindDescription(*qryCodes, QStringLiteral("CodeViolationDescription"), edtFindCode->text(), 1,
                    1, QStringLiteral("Code"));
}

void TfrmCfgBoatingViolations::btnFindCodeNextClick() {
    FindDescription(*qryCodes, QStringLiteral("CodeViolationDescription"), edtFindCode->text(),
                    qryCodes->RecNo() + 1, 1, QStringLiteral("Code"));
}

void TfrmCfgBoatingViolations::btnFindCodePriorClick() {
    FindDescription(*qryCodes, QStringLiteral("CodeViolationDescription"), edtFindCode->text(),
                    qryCodes->RecNo() - 1, -1, QStringLiteral("Code"));
}

// ---------------------------------------------------------------------------
// Filling the record.

void TfrmCfgBoatingViolations::LoadViolationFields(db::DataSet& AViolation,
                                                   TBoatViolationRecord& ARecord) {
    ARecord.ViolationUniqueKey = Text(AViolation, "UniqueKey");
    ARecord.Violation = Text(AViolation, "Violation");
    ARecord.ViolationCode = Text(AViolation, "ViolationCode");
    ARecord.ViolationTypeCode = Text(AViolation, "ViolationTypeCode");
    // This call is handed nothing but the record, so the type code goes in before it; the level
    // below follows the same pattern.
    BoatViolations::ReadViolationType(ARecord);
    ARecord.ViolationLevelCode = Text(AViolation, "ViolationLevelCode");
    BoatViolations::ReadViolationLevel(ARecord);
    ARecord.ViolationDescription = Text(AViolation, "ViolationDescription");
    ARecord.ViolationInstructions = Text(AViolation, "ViolationInstructions");
    // Starts empty, so that no text from an earlier choice stays with the new violation.
    ARecord.DescriptionOfViolations.clear();
}

// There are three sources: the codes page, whatever the Tag says; a code of the tree's second
// level for Tag 2; otherwise the violation alone. The form's queries must still stand on the
// chosen rows.
void TfrmCfgBoatingViolations::FillRecord(TBoatViolationRecord& ARecord) {
    const int tag = btnSelect->property("Tag").toInt();
    if (pcLookup->ActivePage() == tsCodes) {
        // Both joined tables have a UniqueKey, so qryCodes names the violation's one VKEY.
        // Locating it puts the violations list on the parent, whose row also supplies the
        // violation fields. This moves the list without the tree, which is fine once the form has
        // closed.
        if (qryCodes->IsEmpty() ||
            !qryCfgBoatingViolations->Locate(QStringLiteral("UniqueKey"),
                                             qryCodes->FieldByName(QStringLiteral("VKEY")).Value()))
            return;
        LoadViolationFields(*qryCfgBoatingViolations, ARecord);
        TfrmCfgBoatingViolationsCodesLookup::LoadViolationCode(*qryCodes, ARecord);
        return;
    }
    db::Query& violation = *qryCfgBoatingViolations;
    LoadViolationFields(violation, ARecord);
    if (tag == 2) {
        TfrmCfgBoatingViolationsCodesLookup::LoadViolationCode(*qryCfgBoatingViolationsCodes,
                                                               ARecord);
        return;
    }
    // A violation chosen without a code must not keep the code of an earlier choice, so each code
    // field is emptied.
    ARecord.CodeViolation.clear();
    ARecord.CodeViolationUniqueKey.clear();
    ARecord.CodeViolationDescription.clear();
    ARecord.CodeViolationInstructions.clear();
    ARecord.CodeViolationCounty.clear();
    // With no code chosen, the alcohol flag and the fine come from the violation itself.
    ARecord.BloodAlcoholLevel = violation.FieldByName(QStringLiteral("BAL")).AsBoolean();
    ARecord.FineAmount = violation.FieldByName(QStringLiteral("FineAmount")).AsFloat();
    // The explanation is emptied before the new lines are added. They quote Violation and
    // FineAmount from the record, so both must be set by now.
    ARecord.HowWasFineCalculated.clear();
    BoatViolations::AddFineLine(ARecord, QStringLiteral("Violation ") + ARecord.Violation +
                                             QStringLiteral(" shows Fine Amount of $") +
                                             BoatViolations::AmountText(ARecord.FineAmount));
    BoatViolations::AddFineLine(ARecord,
                                QStringLiteral("> Violation was added using the Violation Lookup"));
}

bool TfrmCfgBoatingViolations::_ExecuteLookUp(QWidget* AOwner, TBoatViolationRecord& ARecord) {
    TfrmCfgBoatingViolations form(AOwner);
    // The form lives on the stack, so this pointer is good only until the function returns; the
    // destructor clears it.
    frmCfgBoatingViolations = &form;
    form.btnSelect->setProperty("Tag", 0);
    form.pnlButtonsLookup->show();
    db::Query& list = *form.qryCfgBoatingViolations;
    // A record without a key leaves the list where it opened, and a key no longer in the catalogue
    // puts it on the first row. The showing form then brings the tree to that row.
    if (!ARecord.ViolationUniqueKey.trimmed().isEmpty() && !list.IsEmpty() &&
        !list.Locate(QStringLiteral("UniqueKey"), ARecord.ViolationUniqueKey.trimmed()))
        list.First();
    ui::ShowModal(form);
    // The handlers set a Tag of 1 or 2 just before accept, so closing the form in any other way
    // leaves 0 and the record unchanged. FillRecord has to run here, while the form and its
    // queries still exist.
    const int tag = form.btnSelect->property("Tag").toInt();
    if (tag >= 1) form.FillRecord(ARecord);
    return tag >= 1;
}
