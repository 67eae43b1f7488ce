// The narrative's prepared texts: the list, its record dialog, and the case
// outline and supplemental header generated from the open report.
#include "involvements/fmOffCustomInsertStrings.h"

#include "common/utItemCodes.h"
#include "foundation/dmAccess.h"
#include "foundation/utTvUtils.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Modal.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <functional>

namespace {

// These must equal the DESCRIPTION of the two rows whose inserted text is generated. The
// protection against changes and the choice of builder both compare with them.
const QString CaseOutlineName = QStringLiteral("CASE OUTLINE");
const QString SupplementalHeaderName = QStringLiteral("SUPPLEMENTAL HEADER");

// Characters AFirst to ALast of the template, counted from 1.
QString Cut(const QString& text, int AFirst, int ALast) {
    // QString::mid counts from 0, hence the - 1, and both ends are included: Cut(t, 39, 56) takes
    // 18 characters from offset 38. A text that ends before AFirst gives an empty piece, not an
    // error.
    return text.mid(AFirst - 1, ALast - AFirst + 1);
}

// The first equal key wins and letter case counts. A code that is not in the list gives an empty
// text, so its line in the outline keeps the label with no value.
QString Named(const QString& code, std::initializer_list<std::pair<const char*, const char*>> names) {
    for (const auto& [key, name] : names)
        if (code == QLatin1String(key)) return QLatin1String(name);
    return {};
}

// Writes one line for each person whose code is among those wanted. The outer loop runs over the
// people, so with several codes the lines keep the order of the data and are not grouped by code.
QString Persons(const TCaseOutlineData& data, std::initializer_list<const char*> codes) {
    QString text;
    for (const TOutlinePerson& p : data.persons)
        for (const char* code : codes)
            if (p.code == QLatin1String(code))
                text += QStringLiteral("   ") +
                        FormatPersonName(p.first, p.middle, p.last, p.title, 0) + u'\r';
    return text;
}

QString Vehicles(const TCaseOutlineData& data) {
    // The index of a flag in v.conditions picks the word here, so both must keep the same order.
    static const char* const conditions[] = {"EXCELLENT", "GOOD",     "FAIR",     "POOR",
                                             "VANDALIZED", "WRECKED", "STRIPPED", "BURNED"};
    QString text;
    for (const TOutlineVehicle& v : data.vehicles) {
        // Vehicles with another CODE1 leave no line, so this section can be empty although the
        // report has vehicles.
        if (v.code1 != u"S") continue;
        for (const auto& [label, value] :
             {std::pair<const char*, QString>{"MAKE       : ", v.make},
              {"MODEL      : ", v.model},
              {"BODY STYLE : ", v.bodyStyle},
              {"DOORS      : ", v.doors},
              {"TAG/STATE  : ", v.tag + QStringLiteral(" / ") + v.state},
              {"VIN        : ", v.vin}})
            text += QStringLiteral("   ") + QLatin1String(label) + value + u'\r';
        text += QStringLiteral("   CONDITION  : ");
        // Only the first flag set is named, in the table's order: a vehicle marked both good
        // (index 1) and wrecked (index 5) prints as GOOD. With no flag set the label stands alone.
        for (std::size_t i = 0; i < v.conditions.size(); ++i)
            if (v.conditions[i]) {
                text += QLatin1String(conditions[i]);
                break;
            }
        // Ended always, so that the next vehicle starts a line of its own.
        text += u'\r';
    }
    return text;
}

QString Charges(const TCaseOutlineData& data) {
    QString text;
    for (const TOutlineCharge& c : data.charges) {
        // The same letter means different things in these three lists: "F" is Facilitate as the
        // offense code, Felony as the level and First Degree as the degree. The lists therefore
        // cannot be merged.
        const QString goc = Named(c.goc, {{"L", "Conspiracy to Attempt"},
                                          {"M", "Accessory to Attempt"},
                                          {"Q", "Principal to Attempt"},
                                          {"A", "Attempt"},
                                          {"B", "Assault"},
                                          {"C", "Conspiracy"},
                                          {"F", "Facilitate"},
                                          {"P", "Principal"},
                                          {"S", "Solicitation"},
                                          {"T", "Threat"},
                                          {"X", "Aid & Abet"},
                                          {"Y", "Accessory before the fact"},
                                          {"Z", "Accessory after the fact"},
                                          {"N", "Not Applicable"}});
        const QString level = Named(c.acl, {{"M", "Misdemeanor"}, {"F", "Felony"}, {"I", "Infraction"}});
        const QString degree = Named(c.acd, {{"C", "Capital"},
                                             {"F", "First Degree"},
                                             {"L", "Life"},
                                             {"N", "N/A"},
                                             {"S", "Second Degree"},
                                             {"T", "Third Degree"}});
        for (const auto& [label, value] :
             {std::pair<const char*, QString>{"FSS ...................... : ", c.fsn},
              {"COUNTS ................... : ", c.counts},
              {"AOL2 ..................... : ", c.fcicCodeV},
              {"DESC ..................... : ", c.fsDesc},
              {"GENERAL OFFENSE CODE (GOC) : ", goc},
              {"ARREST CHARGE LEVEL  (ACL) : ", level},
              {"ARREST CHARGE DEGREE (ACD) : ", degree},
              {"ARREST OFFENSE NUMBER(AON) : ", c.aon}})
            text += QStringLiteral("   ") + QLatin1String(label) + value + u'\r';
        // A charge gives eight lines, those with blank values included, and this empty line parts
        // it from the next.
        text += u'\r';
    }
    return text;
}

QString Weapons(const TCaseOutlineData& data) {
    // The index is that of the weapon flag, WEAPON_01 being 0 and WEAPON_04 being 3. A flag added
    // in BuildCaseOutline needs a line here too, or the loop would read past the table.
    static const char* const lines[] = {"   FIRE ARM -\r", "   KNIFE -\r",
                                        "   OTHER/DANGEROUS -\r", "   HAND, FIST,...\r"};
    QString text;
    for (std::size_t i = 0; i < data.weapons.size(); ++i)
        if (data.weapons[i]) text += QLatin1String(lines[i]);
    return text;
}

QString Property(const TCaseOutlineData& data) {
    QString text;
    for (const TOutlineProperty& p : data.properties) {
        // Stolen and seized items only, named as the property code list names them.
        if (p.code != u"S" && p.code != u"Z") continue;
        text += QStringLiteral("   PROPERTY CODE: ") + ShownCode(PropertyCodeTexts(), p.code);
        // Continues the line begun above; code, article and NCIC code share one line, which ends
        // only here.
        text += QStringLiteral("   ARTICLE: ") + p.article + QStringLiteral("   NCIC CODE: ") +
                p.ncicCode + u'\r';
    }
    return text;
}

// Walks a dataset from its first row without its scroll handlers or its
// controls seeing the walk, and puts it back on the row it was on. A dataset
// being edited gives its current row only.
void Walk(db::DataSet& dataSet, const std::function<void(const db::DataSet&)>& visit) {
    // A closed or empty dataset gets no visit, so its section of the outline is simply empty.
    if (!dataSet.Active() || dataSet.IsEmpty()) return;
    // This path returns before handlers or controls are touched, so there is nothing to restore on
    // it.
    if (dataSet.State() != db::DataSetState::Browse) {
        visit(dataSet);
        return;
    }
    const db::Bookmark bookmark = dataSet.GetBookmark();
    db::DataSet::Event beforeScroll = std::move(dataSet.BeforeScroll);
    db::DataSet::Event afterScroll = std::move(dataSet.AfterScroll);
    // Set to null explicitly, because an object that was moved from is not sure to be empty.
    dataSet.BeforeScroll = nullptr;
    dataSet.AfterScroll = nullptr;
    dataSet.DisableControls();
    // The order matters: the old row is found again while the handlers are still off and the
    // controls still disabled, so the jump back goes as unseen as the walk. The saved handlers are
    // moved out, so this may run only once; the normal and the failing path each call it a single
    // time.
    const auto restore = [&] {
        if (dataSet.BookmarkValid(bookmark)) dataSet.GotoBookmark(bookmark);
        dataSet.BeforeScroll = std::move(beforeScroll);
        dataSet.AfterScroll = std::move(afterScroll);
        dataSet.EnableControls();
    };
    try {
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) visit(dataSet);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

QString Text(const db::DataSet& row, const char* name) {
    // A column the dataset lacks gives an empty text, so a mistyped name shows up as a blank in
    // the outline and not as an error.
    const db::Field* field = row.FindField(QLatin1String(name));
    return field ? field->AsString().trimmed() : QString();
}

bool Flag(const db::DataSet& row, const char* name) {
    const db::Field* field = row.FindField(QLatin1String(name));
    // A missing column and a null value both count as not set, and the value is read only after
    // both have been ruled out.
    return field && !field->IsNull() && field->AsBoolean();
}

void Ok(const QString& text, core::MsgDlgType type) {
    core::MessageDlg(text, type, {core::MsgDlgBtn::OK});
}

}  // namespace

// Fills the stored template by fixed character positions, alternating pieces of it with generated
// sections. Characters between the pieces, such as 38 or 93 and 94, are dropped and the section
// takes their place. The template must keep its exact length: one character more in its first
// heading would shift all the later cuts by one. A change to the template's text therefore needs
// these numbers changed with it.
QString CaseOutline(const QString& ATemplate, const TCaseOutlineData& AData) {
    const QString& t = ATemplate;
    return Cut(t, 1, 37) + u'\n' + QStringLiteral("   ") + AData.houseNumber + u' ' +
           AData.street + u' ' + AData.city + u' ' + AData.state + u' ' + AData.zip + u'\r' +
           Cut(t, 39, 56) + Persons(AData, {"V"}) + Cut(t, 57, 92) + Persons(AData, {"S"}) +
           Cut(t, 95, 119) + Vehicles(AData) + Cut(t, 120, 164) + Charges(AData) +
           Cut(t, 168, 248) + Weapons(AData) + Cut(t, 250, 269) + Property(AData) +
           Cut(t, 271, 308) + Persons(AData, {"WA", "WB", "WC"}) + Cut(t, 311, 355);
}

QString SupplementalHeader(const TSupplementalHeaderData& AData) {
    // The header is built from AData alone; the text stored in its row plays no part. Blank values
    // still leave their labels and the four rules in place, so the layout is the same for an empty
    // report.
    const QString rule = QString(80, u'=');
    return rule + u'\n' + QStringLiteral("PREVIOUSLY REPORTED BY:  ") + AData.offRepNo +
           QStringLiteral("  ") + AData.offRepName + u'\n' +
           QStringLiteral("                                           UNIT:  ") +
           AData.offRepUnit + u'\n' + rule + u'\n' + QStringLiteral("PREVIOUSLY APPROVED BY:  ") +
           AData.supName + QStringLiteral("   ON  ") + AData.supDate + u'\n' + rule + u'\n' +
           QStringLiteral("REPORT SUPPLEMENT [Added on:  ") + AData.date + QStringLiteral("   ") +
           AData.time + QStringLiteral(" by Report Taker:  ") + AData.userName + u'\n' + rule +
           QStringLiteral("\n\n");
}

// ---------------------------------------------------------------------------
// The record dialog.

TfrmOffCustomInsertStringRecord::TfrmOffCustomInsertStringRecord(QWidget* owner)
    : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOffCustomInsertStringRecord"));
    setWindowTitle(QStringLiteral("Custom Insert String Record"));
    TdtmOffense& m = *dtmOffense;
    auto* layout = new QFormLayout(this);
    edtDescription = new ui::DBEdit(this);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    // Both controls are bound to the shared table's current row. The list puts that row into Edit
    // or Insert before it shows this dialog, which starts no edit of its own.
    edtDescription->SetDataSource(&m.dtsOFF_NARI);
    edtDescription->SetDataField(QStringLiteral("DESCRIPTION"));
    layout->addRow(QStringLiteral("Description:"), edtDescription);
    memInsertText = new ui::DBMemo(this);
    memInsertText->setObjectName(QStringLiteral("memInsertText"));
    memInsertText->SetDataSource(&m.dtsOFF_NARI);
    memInsertText->SetDataField(QStringLiteral("INSERT_TEXT"));
    memInsertText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addRow(QStringLiteral("Insert Text:"), memInsertText);
    btnSaveClose = new QPushButton(QStringLiteral("Save && Close"), this);
    btnSaveClose->setObjectName(QStringLiteral("btnSaveClose"));
    layout->addRow(btnSaveClose);
    connect(btnSaveClose, &QPushButton::clicked, this, [this] {
        TTvMSTable& texts = dtmOffense->tblOFF_NARI;
        // Both controls hand over their text before the state is tested and the row posted; a
        // value still being typed could otherwise be missed.
        edtDescription->UpdateRecord();
        memInsertText->UpdateRecord();
        if (texts.State() == db::DataSetState::Edit || texts.State() == db::DataSetState::Insert) {
            try {
                texts.Post();
            } catch (const Exception& e) {
                // A failed post returns before accept, so the dialog stays open and the typed text
                // can be corrected.
                Ok(e.Message(), core::MsgDlgType::Error);
                return;
            }
        }
        accept();
    });
}

void TfrmOffCustomInsertStringRecord::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    edtDescription->setFocus();
}

// ---------------------------------------------------------------------------
// The list.

TfrmOffCustomInsertStrings::TfrmOffCustomInsertStrings(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOffCustomInsertStrings"));
    setWindowTitle(QStringLiteral("CUSTOM INSERT STRINGS"));
    // CustomizeWindowHint switches off the default title bar buttons and only the title is asked
    // for again, so the window shows no close button and is left through its own actions.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TdtmOffense& m = *dtmOffense;
    auto* layout = new QVBoxLayout(this);
    grdInsertStrings = new ui::DBGrid(this);
    grdInsertStrings->setObjectName(QStringLiteral("grdInsertStrings"));
    grdInsertStrings->SetReadOnly(true);
    grdInsertStrings->SetRowSelect(true);
    grdInsertStrings->SetColumns(
        {{QStringLiteral("DESCRIPTION"), QStringLiteral("Description of Insert Text")}});
    grdInsertStrings->SetDataSource(&m.dtsOFF_NARI);
    grdInsertStrings->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdInsertStrings, 1);

    auto* buttons = new QHBoxLayout();
    // Makes an action and its button as a pair. The button does nothing but trigger the action, so
    // a click and the shortcut run the same handler. The action must also be added to the form,
    // since a Qt shortcut works only for an action that belongs to a widget.
    const auto item = [this, buttons](const char* actionName, const char* buttonName,
                                      const char* caption, const QKeySequence& key,
                                      void (TfrmOffCustomInsertStrings::*handler)(),
                                      QPushButton*& button) {
        auto* a = new QAction(QLatin1String(caption), this);
        a->setObjectName(QLatin1String(actionName));
        a->setShortcut(key);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        button = new QPushButton(QLatin1String(caption), this);
        button->setObjectName(QLatin1String(buttonName));
        // Without this a button would become the default one on getting the focus and take Enter
        // away from "Insert Text".
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, a, &QAction::trigger);
        buttons->addWidget(button);
        return a;
    };
    actInsertText = item("actInsertText", "btnInsertText", "Insert Text",
                         QKeySequence(Qt::Key_Return),
                         &TfrmOffCustomInsertStrings::actInsertTextExecute, btnInsertText);
    btnInsertText->setDefault(true);
    actFindRecord = item("actFindRecord", "btnFindRecord", "Find Record",
                         QKeySequence(Qt::Key_Space),
                         &TfrmOffCustomInsertStrings::actFindRecordExecute, btnFindRecord);
    actEditRecord = item("actEditRecord", "btnEditRecord", "Edit Record",
                         QKeySequence(Qt::CTRL | Qt::Key_Return),
                         &TfrmOffCustomInsertStrings::actEditRecordExecute, btnEditRecord);
    actAddRecord = item("actAddRecord", "btnAddRecord", "Add Record", QKeySequence(Qt::Key_Insert),
                        &TfrmOffCustomInsertStrings::actAddRecordExecute, btnAddRecord);
    actDeleteRecord = item("actDeleteRecord", "btnDeleteRecord", "Delete Record",
                           QKeySequence(Qt::Key_Delete),
                           &TfrmOffCustomInsertStrings::actDeleteRecordExecute, btnDeleteRecord);
    actCloseCancel = item("actCloseCancel", "btnCloseCancel", "Close && Cancel",
                          QKeySequence(Qt::ALT | Qt::Key_X),
                          &TfrmOffCustomInsertStrings::actCloseCancelExecute, btnCloseCancel);
    layout->addLayout(buttons);
    resize(520, 420);
}

void TfrmOffCustomInsertStrings::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    grdInsertStrings->setFocus();
}

bool TfrmOffCustomInsertStrings::IsProtectedRow() const {
    // Reads the current row, so the callers first make sure that the table is open and not empty.
    // The match is exact, letter case included.
    const QString description =
        dtmOffense->tblOFF_NARI.FieldByName(QStringLiteral("DESCRIPTION")).AsString();
    return description == CaseOutlineName || description == SupplementalHeaderName;
}

void TfrmOffCustomInsertStrings::actInsertTextExecute() {
    TTvMSTable& texts = dtmOffense->tblOFF_NARI;
    if (!texts.Active() || texts.IsEmpty()) return;
    const QString description = texts.FieldByName(QStringLiteral("DESCRIPTION")).AsString();
    const QString text = texts.FieldByName(QStringLiteral("INSERT_TEXT")).AsString();
    try {
        // The stored text is a template for the case outline only. The supplemental header is
        // built without it, and the text of an ordinary row is inserted as it stands.
        if (description == CaseOutlineName)
            xsResult = BuildCaseOutline(text);
        else if (description.toUpper() == SupplementalHeaderName)
            xsResult = BuildSupplementalHeader();
        else
            xsResult = text;
    } catch (const Exception& e) {
        // The builder failed before anything was assigned, so xsResult is unchanged and the list
        // stays open for another choice.
        Ok(e.Message(), core::MsgDlgType::Error);
        return;
    }
    accept();
}

void TfrmOffCustomInsertStrings::actFindRecordExecute() {
    TTvMSTable& texts = dtmOffense->tblOFF_NARI;
    const QString answer = core::Dialogs()
                               .InputBox({QStringLiteral("Find Record"),
                                          QStringLiteral("Description to Find: "), QString()})
                               .trimmed();
    // A blank answer ends the search without moving off the current row.
    if (answer.isEmpty()) return;
    // Letter case counts; the description starts with the answer.
    bool found = false;
    texts.DisableControls();
    // The search is the table's own cursor moving from the first row, so stopping at a match also
    // selects it. Controls are disabled meanwhile, so the grid shows only where the cursor ends
    // up.
    for (texts.First(); !texts.Eof(); texts.Next())
        if (texts.FieldByName(QStringLiteral("DESCRIPTION")).AsString().startsWith(answer)) {
            found = true;
            break;
        }
    // A failed search has run to the end of the table, so the selection goes to the first row and
    // not back to the one chosen before.
    if (!found) texts.First();
    texts.EnableControls();
    if (!found)
        Ok(QStringLiteral("Description of [") + answer + QStringLiteral("] Not Found..."),
           core::MsgDlgType::Information);
}

void TfrmOffCustomInsertStrings::EditCurrentRecord() {
    // The table must already be in Edit or Insert when this is called. After a successful save it
    // is in neither state, so the Cancel below affects only a dialog that was left unsaved.
    TfrmOffCustomInsertStringRecord record(this);
    ui::ShowModal(record);
    // A record dialog left without saving leaves no half-made row.
    TTvMSTable& texts = dtmOffense->tblOFF_NARI;
    if (texts.State() == db::DataSetState::Edit || texts.State() == db::DataSetState::Insert)
        texts.Cancel();
}

void TfrmOffCustomInsertStrings::actEditRecordExecute() {
    TTvMSTable& texts = dtmOffense->tblOFF_NARI;
    if (!texts.Active() || texts.IsEmpty()) return;
    if (IsProtectedRow()) {
        Ok(QStringLiteral("You cannot Change the [CASE OUTLINE] or [SUPPLEMENTAL HEADER] Insert "
                          "Text Definition!"),
           core::MsgDlgType::Warning);
        return;
    }
    try {
        // The record dialog opens only once the row is in edit; when the table refuses, its
        // message is shown and the row stays as it was.
        texts.Edit();
    } catch (const Exception& e) {
        Ok(e.Message(), core::MsgDlgType::Error);
        return;
    }
    EditCurrentRecord();
}

void TfrmOffCustomInsertStrings::actAddRecordExecute() {
    if (core::MessageDlg(QStringLiteral("Add A New Record?"), core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // The new row is not stored yet. "Save & Close" posts it, and any other way out of the record
    // dialog cancels it in EditCurrentRecord.
    dtmOffense->tblOFF_NARI.Append();
    EditCurrentRecord();
}

void TfrmOffCustomInsertStrings::actDeleteRecordExecute() {
    TTvMSTable& texts = dtmOffense->tblOFF_NARI;
    if (!texts.Active() || texts.IsEmpty()) return;
    // Tested before the question is asked. The generated texts are reached only through their rows
    // in this list, and nothing here would make a deleted one again.
    if (IsProtectedRow()) {
        Ok(QStringLiteral("You cannot Delete the [CASE OUTLINE] Insert Text Definition!"),
           core::MsgDlgType::Warning);
        return;
    }
    if (core::MessageDlg(QStringLiteral("Delete Current Record?"), core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    try {
        texts.Delete();
    } catch (const Exception& e) {
        Ok(e.Message(), core::MsgDlgType::Error);
    }
}

void TfrmOffCustomInsertStrings::actCloseCancelExecute() {
    // InsertTextDialog returns xsResult whichever way the dialog closed, so it must be empty for a
    // cancel.
    xsResult.clear();
    reject();
}

QString TfrmOffCustomInsertStrings::BuildCaseOutline(const QString& ATemplate) {
    TdtmOffense& m = *dtmOffense;
    TCaseOutlineData data;
    // Without a current report row the address stays blank, and the outline is still built from
    // the lists below.
    if (m.tblOFFENSE.Active() && !m.tblOFFENSE.IsEmpty()) {
        const db::DataSet& r = m.tblOFFENSE;
        data.houseNumber = Text(r, "OC_HOUSENU");
        data.street = Text(r, "OC_STREET");
        data.city = Text(r, "OC_CITY");
        data.state = Text(r, "OC_STATE");
        data.zip = Text(r, "OC_ZIP");
        data.weapons = {Flag(r, "WEAPON_01"), Flag(r, "WEAPON_02"), Flag(r, "WEAPON_03"),
                        Flag(r, "WEAPON_04")};
    }
    // The names as the report shows them: juveniles stay masked.
    Walk(m.tblOFF_PER, [&](const db::DataSet& p) {
        // The values fill the structure by position, so their order must follow its members. The
        // same holds for the vehicles, charges and properties below.
        data.persons.push_back({Text(p, "CODE"), Text(p, "CalcFName"), Text(p, "CalcMName"),
                                Text(p, "CalcLName"), Text(p, "CalcTitle")});
    });
    Walk(m.tblOFF_VEH, [&](const db::DataSet& v) {
        TOutlineVehicle vehicle{Text(v, "CODE1"), Text(v, "MAKE"),  Text(v, "MODEL"),
                                Text(v, "BODYSTYLE"), Text(v, "DOORS"), Text(v, "TAG"),
                                Text(v, "STATE"), Text(v, "VIN"), {}};
        // Runs from 0 for IS_EXCEL to 7 for IS_BURN. A vehicle with only IS_POOR set gets
        // conditions[3] and prints as POOR.
        int i = 0;
        for (const char* flag : {"IS_EXCEL", "IS_GOOD", "IS_FAIR", "IS_POOR", "IS_VANDAL",
                                 "IS_WRECK", "IS_STRIP", "IS_BURN"})
            vehicle.conditions[i++] = Flag(v, flag);
        data.vehicles.push_back(vehicle);
    });
    Walk(m.tblOFF_AFSS, [&](const db::DataSet& c) {
        data.charges.push_back({Text(c, "FSN"), Text(c, "COUNTS"), Text(c, "FCICCODEV"),
                                Text(c, "FSDESC"), Text(c, "GOC"), Text(c, "ACL"), Text(c, "ACD"),
                                Text(c, "AON")});
    });
    // Every property is collected here, whatever its code; the choice by code is made when the
    // section's text is built.
    Walk(m.tblOFF_PRP, [&](const db::DataSet& p) {
        data.properties.push_back({Text(p, "CODE"), Text(p, "ArticleLookup"), Text(p, "NCICCODE")});
    });
    return CaseOutline(ATemplate, data);
}

QString TfrmOffCustomInsertStrings::BuildSupplementalHeader() {
    TdtmOffense& m = *dtmOffense;
    TSupplementalHeaderData data;
    if (m.tblOFFENSE.Active() && !m.tblOFFENSE.IsEmpty()) {
        const db::DataSet& r = m.tblOFFENSE;
        data.offRepNo = Text(r, "offrepno");
        data.offRepName = Text(r, "OFFREPNAME");
        data.offRepUnit = Text(r, "OFFREPUNIT");
        data.supName = Text(r, "SUPNAME");
        const db::Field& supDate = r.FieldByName(QStringLiteral("SUPDATE"));
        // A null date must be caught before the conversion, so that the header shows a blank and
        // not a date made from no value.
        data.supDate = supDate.IsNull() ? QString() : DateToStr(supDate.AsDateTime());
    }
    // The clock is read once for both texts. Two readings around midnight could join the old date
    // with the new time.
    const TDateTime now = Now();
    data.date = DateToStr(now);
    data.time = TimeToStr(now);
    // dtmAccess can be null, and the offense module's user name then stands in.
    data.userName = dtmAccess ? dtmAccess->UserName() : m.UserName();
    return SupplementalHeader(data);
}

QString InsertTextDialog() {
    // The dialog lives for this call only, and its result is copied out before it goes. An empty
    // answer means a cancel or a chosen row without text; the caller cannot tell the two apart.
    TfrmOffCustomInsertStrings dialog;
    dialog.xsResult.clear();
    TTvMSTable& texts = dtmOffense->tblOFF_NARI;
    // Opened only when needed and not closed again here, so the shared table stays open after the
    // dialog.
    if (!texts.Active()) texts.Open();
    ui::ShowModal(dialog);
    return dialog.xsResult;
}
