// The person editor's pages beyond its first controls: the involvement
// panel's victim and offender sides, the second detail panel with address
// and occupation, the information and additional-information pages, the
// ages and phones, and the menus.
#include "involvements/fmOff_Person.h"

#include "foundation/dmCounties.h"
#include "foundation/dmMastCfg.h"
#include "foundation/fmAbout.h"
#include "foundation/utChoices.h"
#include "foundation/utTvUtils.h"
#include "involvements/fmOff_PersonAddtlInjury.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Help.h"
#include "platform/ui/Modal.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The victim type of a law-enforcement officer, whose activity, assignment
// and agency are asked for.
constexpr int LawEnforcementOfficerVictim = 52002;

// Used as the Base colour, which is what an edit box paints behind its text; the rest of the
// palette stays the application's.
const QColor Silver(192, 192, 192);

// A box that only shows a value: silver, its text legible while its panel
// is disabled.
void SetSilver(QWidget* box, bool silver) {
    // Starts from the application's palette rather than the box's own, so a call with false wipes
    // an earlier silver completely. Any other colour set on the box through its palette is lost as
    // well.
    QPalette palette = QApplication::palette();
    if (silver) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, Silver);
        // The disabled text alone is darkened; active and inactive boxes keep the application's
        // text colour on the silver.
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    }
    box->setPalette(palette);
}

// Returns a reference into the person table itself, so a Set through it changes the form's data
// and not a copy. dtmOffense must exist by then; it is used without a check.
db::Field& PersonField(const char* name) {
    return dtmOffense->tblOFF_PER.FieldByName(QLatin1String(name));
}

// Binds the box to a column of the person table. The parent owns it through Qt, but the caller
// still has to put it in a layout. Upper case is switched on here, so a box that must keep mixed
// case has to undo it after this call.
ui::DBEdit* PersonEdit(QWidget* parent, const QByteArray& name, const char* field) {
    auto* edit = new ui::DBEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDataSource(&dtmOffense->dtsOFF_PER);
    edit->SetDataField(QLatin1String(field));
    edit->SetUpperCase(true);
    return edit;
}

// The name is the Qt object name, by which findChild can fetch the box later, as CreateDescriptors
// does for one of them.
ui::DBCheckBox* PersonCheck(QWidget* parent, const QByteArray& name, const char* field,
                            const QString& caption) {
    auto* box = new ui::DBCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->SetDataSource(&dtmOffense->dtsOFF_PER);
    box->SetDataField(QLatin1String(field));
    return box;
}

// Three columns are involved: field is the person's column that is bound, key and shown belong to
// the list. The list may be null, as the address boxes pass it when their data module does not
// exist; the combo is then built without one.
ui::DBLookupCombo* PersonLookup(QWidget* parent, const QByteArray& name, const char* field,
                                db::DataSet* list, const char* key, const char* shown) {
    auto* combo = new ui::DBLookupCombo(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->SetDataSource(&dtmOffense->dtsOFF_PER);
    combo->SetDataField(QLatin1String(field));
    combo->SetListDataSet(list);
    combo->SetKeyField(QLatin1String(key));
    combo->SetListField(QLatin1String(shown));
    return combo;
}

// Without a name the label gets no object name. Names are given where a label is changed or hidden
// after it is made, as with the geo areas and the officer's rows.
QLabel* Label(QWidget* parent, const QString& caption, const QByteArray& name = {}) {
    auto* label = new ui::Caption(caption, parent);
    if (!name.isEmpty()) label->setObjectName(QString::fromLatin1(name));
    return label;
}

// One check box per descriptor column (prefix + two digits), in columns.
QGroupBox* DescriptorBox(QWidget* parent, const char* name, const QString& title,
                         const char* prefix, const QStringList& captions, int rows) {
    // The position of a caption decides its column: the first is bound to prefix01, the second to
    // prefix02 and so on. Inserting or reordering captions would therefore tie existing data to
    // other descriptors; the number inside the caption text plays no part in the binding.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < captions.size(); ++i) {
        // Columns count from 01 while i counts from 0, so i = 8 with CLTHNG_ gives CLTHNG_09, and
        // i = 9 gives CLTHNG_10 with no padding needed.
        const QByteArray column = QByteArray(prefix) + QByteArray::number(i + 1).rightJustified(2, '0');
        // Fills downwards first, then to the right. With 8 rows, i = 7 lands in row 7 of column 0
        // and i = 8 in row 0 of column 1.
        grid->addWidget(
            PersonCheck(box, "chk" + column, column.constData(), captions[i]),
            i % rows, i / rows);
    }
    // The spare height goes to a row two below the last check box, which leaves rows and rows + 1
    // free for the caller. The clothing box, with 8 rows, puts its description label in row 8 and
    // its edit in row 9, above the stretch in row 10.
    grid->setRowStretch(rows + 2, 1);
    return box;
}

// An address's boxes, those of the person's home or of the occupation, in
// rows of a grid; the state and county are lookups, the geo areas labelled.
struct AddressFields {
    // Filled by position from a braced list, so the order of the members must match both lists in
    // CreatePages; swapping two of them compiles and binds boxes to the wrong columns. The
    // pointers refer to string literals and own nothing.
    const char *streetNum, *streetDir, *street, *aptLot, *aptLotCaption, *city, *state, *zip,
        *county, *geoArea, *latitude, *longitude, *from, *to;
    // Declared after the plain columns, so the three sub-area names come as a nested list just
    // before the prefix.
    const char* geoSubs[3];
    const char* namePrefix;  // of the state, county and geo-area controls' names
};

}  // namespace

// A lookup bound to the person table whose entries come from the shared choices table; group is
// the number that tells NewChoiceLookup which set of choices is wanted. Two columns may use the
// same group, as both homicide circumstances do with 15.
ui::DBLookupCombo* TfrmOff_Person::ChoiceLookup(QWidget* parent, const char* name,
                                                const char* field, int group) {
    return NewChoiceLookup(parent, QLatin1String(name), dtmOffense->dtsOFF_PER,
                           QLatin1String(field), dtmOffense->tblCfgChoices, group);
}

// Adds to panels that already exist. The layouts of gbInvolvement, gbDetails and tsPerson, and the
// controls edtPhone, edtAge, edtAgeOnDate, dtpDOB and dlcbRace, must have been made before this
// runs, because they are used here without a check.
void TfrmOff_Person::CreatePages() {
    TdtmOffense& m = *dtmOffense;

    // The involvement panel: rape exam and treatment, further injuries, and
    // the victim's and the offender's boxes side by side.
    auto* involvementColumns = static_cast<QHBoxLayout*>(gbInvolvement->layout());
    // The first item of the involvement panel must be its form layout. The cast is static, so
    // putting something else in front of it would go unnoticed until the rows are added below.
    auto* involvement = static_cast<QFormLayout*>(involvementColumns->itemAt(0)->layout());
    chkRapeExam = PersonCheck(gbInvolvement, "chkRapeExam", "RapeExam",
                              QStringLiteral("Verify for rape exam"));
    chkRapeTreated = PersonCheck(gbInvolvement, "chkRapeTreated", "RapeTreated",
                                 QStringLiteral("Treat for rape injury"));
    btnAdditionalInjury = new QPushButton(QStringLiteral("Additional Injury"), gbInvolvement);
    btnAdditionalInjury->setObjectName(QStringLiteral("btnAdditionalInjury"));
    connect(btnAdditionalInjury, &QPushButton::clicked, this,
            &TfrmOff_Person::btnAdditionalInjuryClick);
    auto* injury = new QHBoxLayout();
    injury->addWidget(chkRapeExam);
    injury->addWidget(chkRapeTreated);
    injury->addWidget(btnAdditionalInjury);
    injury->addStretch();
    involvement->addRow(QString(), injury);

    gbVictim = new QGroupBox(QStringLiteral("Victim"), gbInvolvement);
    gbVictim->setObjectName(QStringLiteral("gbVictim"));
    auto* victim = new QFormLayout(gbVictim);
    ui::Caption::AddRow(*victim, QStringLiteral("Victim's relationship to offender"),
                        ChoiceLookup(gbVictim, "dlcbVicRelToOff", "VicRelToOff", 1));
    // The status has a fixed list instead of a configured one: the caption is what the user sees
    // and the value is what goes with it into VICSTAT. The entries stand in reading order, so the
    // values run 3, 1, 2, and a list position must not be taken for a value.
    auto* status = new ui::DBComboBox(gbVictim);
    status->setObjectName(QStringLiteral("cbVictimStatus"));
    status->SetDataSource(&m.dtsOFF_PER);
    status->SetDataField(QStringLiteral("VICSTAT"));
    for (const auto& [caption, value] :
         {std::pair{"Victim on all offenses", "3"}, {"Victim on main offense", "1"},
          {"Victim on secondary offense", "2"}})
        status->AddItem(QLatin1String(caption), QLatin1String(value));
    ui::Caption::AddRow(*victim, QStringLiteral("Victim status"), status);

    gbOffender = new QGroupBox(QStringLiteral("Offender"), gbInvolvement);
    gbOffender->setObjectName(QStringLiteral("gbOffender"));
    auto* offender = new QFormLayout(gbOffender);
    auto* using_ = new QVBoxLayout();
    // Each column name also ends the control's name, so SuspectedOfUsing1 is edited by
    // dlcbSuspectedOfUsing1. All three draw on the same group of choices.
    for (const char* column : {"SuspectedOfUsing1", "SuspectedOfUsing2", "SuspectedOfUsing3"})
        using_->addWidget(
            ChoiceLookup(gbOffender, ("dlcb" + QByteArray(column)).constData(), column, 33));
    offender->addRow(new ui::Caption(QStringLiteral("Suspected of Using")), using_);
    // Belongs to the involvement panel and not to gbVictim, although it is about a victim.
    // ShowPersonTypeControls hides gbVictim under NIBRS but keeps this box for every victim, which
    // would fail if it were a child of that group.
    chkOffenderKnown = PersonCheck(gbInvolvement, "chkOffenderKnown", "OffenderKnown",
                                   QStringLiteral("Offender known to victim"));
    involvement->addRow(QString(), chkOffenderKnown);
    // Both sides sit in one column, one above the other; a hidden group takes no room in a Qt
    // layout, so the one that is shown moves to the top.
    auto* sides = new QVBoxLayout();
    sides->addWidget(gbVictim);
    sides->addWidget(gbOffender);
    involvementColumns->addLayout(sides, 1);
    involvementColumns->setAlignment(sides, Qt::AlignTop);
    // As tall as what the person type shows; the details take the rest.
    gbInvolvement->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // The second detail panel: birthplace, nation and phone, then the home
    // address and the occupation.
    pnlDetails2 = new QWidget(gbDetails);
    pnlDetails2->setObjectName(QStringLiteral("pnlDetails2"));
    // The details layout must be a box layout, as the stretch factor of 3 is given with the added
    // widget.
    static_cast<QBoxLayout*>(gbDetails->layout())->addWidget(pnlDetails2, 3);
    auto* second = new QVBoxLayout(pnlDetails2);
    second->setContentsMargins(0, 0, 0, 0);
    auto* personal = new QGridLayout();
    personal->addWidget(Label(pnlDetails2, QStringLiteral("Birthplace")), 0, 0);
    personal->addWidget(PersonEdit(pnlDetails2, "edtBirthplace", "BIRTHPLACE"), 0, 1);
    personal->addWidget(Label(pnlDetails2, QStringLiteral("Nation")), 0, 2);
    personal->addWidget(PersonEdit(pnlDetails2, "edtNation", "NATION"), 0, 3);
    personal->addWidget(Label(pnlDetails2, QStringLiteral("Phone")), 1, 0);
    // The phone box was made with the earlier controls and is given its place here; adding it to
    // this layout also makes pnlDetails2 its parent.
    personal->addWidget(edtPhone, 1, 1);
    second->addLayout(personal);
    // Both ages begin as display boxes: silver, and reached with the mouse but not with Tab.
    // SetAgeEditable can later open edtAge for typing; nothing here does the same for
    // edtAgeOnDate.
    for (ui::DBEdit* shown : {edtAgeOnDate, edtAge}) {
        SetSilver(shown, true);
        shown->setFocusPolicy(Qt::ClickFocus);
    }

    // The address boxes from the grid's row on; the state and county are
    // lookups and the geo areas take the site's names.
    const auto address = [&](QWidget* box, QGridLayout* grid, int row, const AddressFields& a,
                             std::array<QLabel*, 4>& geoLabels) {
        // Puts a caption in the given column and its control in the next one, so a pair takes two
        // columns. City, at column 0 with a span of 3, has its label in column 0 and its box
        // across columns 1 to 3.
        const auto place = [&](const QString& caption, QWidget* control, int r, int column,
                               int span = 1) {
            grid->addWidget(Label(box, caption), r, column);
            // A box narrower than its column keeps to the left.
            grid->addWidget(control, r, column + 1, 1, span,
                            control->maximumWidth() < QWIDGETSIZE_MAX ? Qt::AlignLeft
                                                                      : Qt::Alignment());
        };
        // With an empty prefix the street box is called edtStreet, with Occu it is edtOccuStreet.
        // This keeps the object names of the two address blocks apart.
        const QByteArray prefix(a.namePrefix);
        const auto name = [&prefix](const char* kind, const char* what) {
            return QByteArray(kind) + prefix + what;
        };
        // Boxes as wide as what they hold.
        const auto chars = [box](QWidget* control, int count) {
            // Room for count letters W plus 12 pixels; where a W is 10 pixels wide, 8 characters
            // give 92. Setting a maximum is also what makes place align the box left, so the width
            // has to be set before place is called, as happens when this call is its argument.
            control->setMaximumWidth(box->fontMetrics().horizontalAdvance(u'W') * count + 12);
            return control;
        };
        place(QStringLiteral("Number"),
              chars(PersonEdit(box, name("edt", "StreetNum"), a.streetNum), 8), row, 0);
        place(QStringLiteral("Dir"),
              chars(PersonEdit(box, name("edt", "StreetDir"), a.streetDir), 2), row, 2);
        place(QStringLiteral("Street"), PersonEdit(box, name("edt", "Street"), a.street), row, 4);
        place(QLatin1String(a.aptLotCaption), PersonEdit(box, name("edt", "AptLot"), a.aptLot),
              row, 6);
        // Row is the lambda's own copy, so counting it up leaves the caller's value alone. An
        // address takes five rows from the one it was given.
        ++row;
        place(QStringLiteral("City"), PersonEdit(box, name("edt", "City"), a.city), row, 0, 3);
        // Kept in a variable of its own type because chars returns a plain QWidget, while the
        // connections below and the returned pair need the lookup.
        auto* state = PersonLookup(box, name("dlcb", "State"), a.state,
                                   dtmMastCfg ? &dtmMastCfg->tblCFGSTATE : nullptr, "CODE", "CODE");
        place(QStringLiteral("State"), chars(state, 4), row, 4);
        place(QStringLiteral("Zip"), PersonEdit(box, name("edt", "Zip"), a.zip), row, 6);
        ++row;
        // Both address blocks take their counties from this one query, so its filter is shared by
        // the home and the occupation. The handlers below exist to keep it on the right state.
        auto* county = PersonLookup(box, name("dlcb", "County"), a.county,
                                    dtmCounties ? &dtmCounties->qryCfgCounties : nullptr,
                                    "County", "County");
        place(QStringLiteral("County"), county, row, 0, 3);
        place(QStringLiteral("Latitude"), PersonEdit(box, name("edt", "Latitude"), a.latitude),
              row, 4);
        place(QStringLiteral("Longitude"),
              PersonEdit(box, name("edt", "Longitude"), a.longitude), row, 6);
        ++row;
        // Gathers the area and its three sub-areas so that one loop can build them; the order must
        // be the same here, in geoNames and in ShowGeoAreaLabels, which fills the labels by index.
        const char* geoFields[] = {a.geoArea, a.geoSubs[0], a.geoSubs[1], a.geoSubs[2]};
        const char* geoNames[] = {"GeoArea", "GeoSub1", "GeoSub2", "GeoSub3"};
        for (int i = 0; i < 4; ++i) {
            // Left empty for now and handed back through geoLabels, because the text depends on
            // the site's names. Labels go to the even columns and boxes to the odd ones, so i = 3
            // uses columns 6 and 7.
            geoLabels[i] = Label(box, QString(), name("lbl", geoNames[i]));
            grid->addWidget(geoLabels[i], row, 2 * i);
            grid->addWidget(PersonEdit(box, name("edt", geoNames[i]), geoFields[i]), row,
                            2 * i + 1);
        }
        ++row;
        place(QStringLiteral("Date From"), PersonEdit(box, name("edt", "From"), a.from), row, 0);
        place(QStringLiteral("Date To"), PersonEdit(box, name("edt", "To"), a.to), row, 2);
        // The odd columns hold the controls and share the spare width; the label columns get none.
        // Column 5, where the street is, grows twice as fast as the others.
        for (const auto& [column, stretch] : {std::pair{1, 1}, {3, 1}, {5, 2}, {7, 1}})
            grid->setColumnStretch(column, stretch);
        // The counties of the address's state, and no county of another state.
        const auto changeState = [state, county] {
            // The state and county pointers are captured by value, since the handler runs long
            // after the local variables of this lambda are gone.
            if (dtmCounties) dtmCounties->ChangeState(state->currentText(), county);
        };
        // Connected to both signals so that a state picked from the list and one left in the box
        // on leaving it are both passed on.
        connect(state, &QComboBox::activated, this, changeState);
        connect(state, &ui::DBLookupCombo::Exit, this, changeState);
        // Entering the county applies this address's own state again. If the home is in one state
        // and the business in another, the shared query may still be filtered for the other block
        // when the user comes here.
        connect(county, &ui::DBLookupCombo::Enter, this, [state] {
            if (dtmCounties) dtmCounties->FilterByState(state->currentText());
        });
        return std::pair{state, county};
    };
    // Returns the group together with its grid, because the caller adds to both: the group to the
    // panel, the grid to the address lambda.
    const auto box = [this](const char* name, const QString& title) {
        auto* group = new QGroupBox(title, pnlDetails2);
        group->setObjectName(QLatin1String(name));
        auto* grid = new QGridLayout(group);
        grid->setVerticalSpacing(2);
        return std::pair{group, grid};
    };
    const auto [home, homeGrid] = box("gbAddress", QStringLiteral("Address"));
    // Starts at row 0, as the home box holds nothing but the address. The pair that comes back
    // fills the two members, while lblGeoAreas is filled through the reference.
    std::tie(dlcbState, dlcbCounty) =
        address(home, homeGrid, 0,
                {"STREETNUM", "STREETDIR", "STREET", "APTLOT", "Apt/Lot", "CITY", "STATE", "ZIP",
                 "County", "GEOAREA", "LATITUDE", "LONGITUDE", "FROM", "TO",
                 {"GEOSUB1", "GEOSUB2", "GEOSUB3"}, ""},
                lblGeoAreas);
    second->addWidget(home);
    const auto [work, workGrid] = box("gbOccupation", QStringLiteral("Occupation"));
    // This row is laid on the address's eight columns: business in 0 to 3, position in 4 and 5,
    // phone in 6 and 7. It occupies row 0, which is why the occupation's address starts at row 1.
    workGrid->addWidget(Label(work, QStringLiteral("Business")), 0, 0);
    workGrid->addWidget(PersonEdit(work, "edtOccuBusiness", "OCCU_BUSINESS"), 0, 1, 1, 3);
    workGrid->addWidget(Label(work, QStringLiteral("Position")), 0, 4);
    workGrid->addWidget(PersonEdit(work, "edtOccuPosition", "OCCU_POSITION"), 0, 5);
    // Kept as a member, unlike its neighbours, since its number is formatted when the focus leaves
    // it.
    edtOccuPhone = PersonEdit(work, "edtOccuPhone", "OCCU_PHONE");
    workGrid->addWidget(Label(work, QStringLiteral("Phone")), 0, 6);
    workGrid->addWidget(edtOccuPhone, 0, 7);
    std::tie(dlcbOccuState, dlcbOccuCounty) =
        address(work, workGrid, 1,
                {"OCCU_STREETNUM", "OCCU_STREETDIR", "OCCU_STREET", "OCCU_APTLOT", "Suite",
                 "OCCU_CITY", "OCCU_STATE", "OCCU_ZIP", "Occu_County", "OCCU_GEOAREA",
                 "OCCU_LATITUDE", "OCCU_LONGITUDE", "OCCU_FROM", "OCCU_TO",
                 {"OCCU_GEOSUB1", "OCCU_GEOSUB2", "OCCU_GEOSUB3"}, "Occu"},
                lblOccuGeoAreas);
    second->addWidget(work);
    second->addStretch();
    // The details take the page's height; the involvement keeps to its own.
    static_cast<QBoxLayout*>(tsPerson->layout())->setStretchFactor(gbDetails, 1);
    // Captioned before the first layout measures them, not after it.
    ShowGeoAreaLabels();

    // Ages and phones.
    OnControlEvent(dtpDOB, QEvent::FocusOut, [this](QEvent*) {
        dtpDOBExit();
        return false;
    });
    // Returning true marks the event as dealt with, because the focus has already been sent on to
    // the race. The handlers that merely react to an event return false.
    OnControlEvent(edtAge, QEvent::FocusIn, [this](QEvent*) {
        // A read-only age is passed over.
        if (!edtAge->isReadOnly()) return false;
        dlcbRace->setFocus();
        return true;
    });
    // A read-only age is calculated and must not be copied into APPROX_AGE, so the handler leaves
    // at once in that case, and also outside editing.
    OnControlEvent(edtAge, QEvent::FocusOut, [this](QEvent*) {
        if (edtAge->isReadOnly() || !EditingEnabled()) return false;
        // The typed text is stored first, then the box writes its own field, and CALCAGE is copied
        // from APPROX_AGE last. In that order both columns end up with the same value, whatever
        // the box wrote in between.
        PersonField("APPROX_AGE").SetAsString(edtAge->text().trimmed());
        edtAge->UpdateRecord();
        PersonField("CALCAGE").SetValue(PersonField("APPROX_AGE").Value());
        return false;
    });
    // Each handler keeps its own edit and column name. The name is a pointer to a string literal,
    // which lives as long as the program, so it may be kept.
    for (const auto& [edit, field] : {std::pair{edtPhone, "PHONE"}, {edtOccuPhone, "OCCU_PHONE"}})
        OnControlEvent(edit, QEvent::FocusOut, [this, edit, field](QEvent*) {
            PhoneExit(edit, field);
            return false;
        });

}

// Built apart from the other pages. Until it has run, pnlVictimInfo is null, and the state methods
// test for that; what they would have shown is remembered in victimPanel_ and applied at the end
// of this method.
void TfrmOff_Person::CreateVictimInfoPage() {
    TdtmOffense& m = *dtmOffense;
    // The victim information on top; the relationship and related-charge
    // lists follow it in the page's layout.
    auto* information = new QVBoxLayout(tsVictimInfo);
    // Once this is set, UpdateLawEnforcementFields no longer returns early and touches the
    // officer's labels and combos, so it must not be called before all six of them have been made
    // below.
    pnlVictimInfo = new QGroupBox(QStringLiteral("Victim Information"), tsVictimInfo);
    pnlVictimInfo->setObjectName(QStringLiteral("pnlVictimInfo"));
    auto* victimInfo = new QGridLayout(pnlVictimInfo);
    victimInfo->setVerticalSpacing(2);
    dlcbVictimType = ChoiceLookup(pnlVictimInfo, "dlcbVictimType", "VictimType", 52);
    dlcbLawEnforceActivity =
        ChoiceLookup(pnlVictimInfo, "dlcbLawEnforceActivity", "LawEnforceActivity", 41);
    dlcbLawEnforcementAssignment = ChoiceLookup(pnlVictimInfo, "dlcbLawEnforcementAssignment",
                                                "LawEnforcementAssignment", 42);
    // The abbreviation is the key that links the person to the agency; the list names two fields
    // to show, the abbreviation and ORG, separated by a semicolon.
    dlcbLeoOnDutyAgency = PersonLookup(pnlVictimInfo, "dlcbLeoOnDutyAgency", "LeoOnDutyAgency",
                                       &m.tblCfgAgncy, "ORG_ABBREV", "ORG_ABBREV;ORG");
    lblLawEnforceActivity = Label(pnlVictimInfo, QStringLiteral("Law Enforcement Activity"),
                                  "lblLawEnforceActivity");
    lblLawEnforcementAssignment =
        Label(pnlVictimInfo, QStringLiteral("Law Enforcement Assignment"),
              "lblLawEnforcementAssignment");
    lblLeoOnDutyAgency =
        Label(pnlVictimInfo, QStringLiteral("Law Enforcement Agency"), "lblLeoOnDutyAgency");
    // The order is the layout: the first four pairs form the left column and the last three the
    // right one. The officer's labels are members because they are hidden together with their
    // combos.
    const std::pair<QWidget*, QWidget*> victimRows[] = {
        {Label(pnlVictimInfo, QStringLiteral("Victim Type")), dlcbVictimType},
        {Label(pnlVictimInfo, QStringLiteral("Homicide Circumstance 1")),
         ChoiceLookup(pnlVictimInfo, "dlcbHomicideCircumstances", "HomicideCircumstances", 15)},
        {Label(pnlVictimInfo, QStringLiteral("Homicide Circumstance 2")),
         ChoiceLookup(pnlVictimInfo, "dlcbHomicideCircumstances2", "HOMICIDECIRCUMSTANCES2",
                      15)},
        {Label(pnlVictimInfo, QStringLiteral("Justifiable Homicide Circum.")),
         ChoiceLookup(pnlVictimInfo, "dlcbJustHomicideCircum", "JustHomicideCircum", 38)},
        {lblLawEnforceActivity, dlcbLawEnforceActivity},
        {lblLawEnforcementAssignment, dlcbLawEnforcementAssignment},
        {lblLeoOnDutyAgency, dlcbLeoOnDutyAgency},
    };
    // Two columns: the victim's, then the officer's.
    for (int i = 0; i < 7; ++i) {
        // Row i = 5 is the third from the end of the left-hand count's remainder: 5 - 4 gives row
        // 1, in columns 2 and 3. A pair added to the array means changing the 7 above, and the 4s
        // as well if it belongs on the left.
        const int column = i < 4 ? 0 : 2;
        const int row = i < 4 ? i : i - 4;
        victimInfo->addWidget(victimRows[i].first, row, column);
        victimInfo->addWidget(victimRows[i].second, row, column + 1);
    }
    victimInfo->setColumnStretch(1, 1);
    victimInfo->setColumnStretch(3, 1);
    information->addWidget(pnlVictimInfo);
    // Picking a type and leaving the box both refresh the officer's fields, so they appear or
    // vanish without waiting for the record to be saved.
    connect(dlcbVictimType, &QComboBox::activated, this, [this] { UpdateLawEnforcementFields(); });
    connect(dlcbVictimType, &ui::DBLookupCombo::Exit, this,
            [this] { UpdateLawEnforcementFields(); });
    information->addStretch();
    CreateLinkLists();
    // What the person type decided before the page was made.
    pnlVictimInfo->setVisible(victimPanel_);
    UpdateLawEnforcementFields();
    UpdatePageStates();
    ShowLinkListCaptions();
    DisableLinkListButtons();
}

// Clothing, appearance and demeanor side by side, then destination and
// wanted, above the weapons.
void TfrmOff_Person::CreateDescriptors() {
    // The page must already have a vertical layout; the new parts are inserted at its positions 0
    // and 1, which pushes what is there further down.
    auto* additional = static_cast<QVBoxLayout*>(tsAdditionalInfo->layout());
    auto* descriptors = new QHBoxLayout();
    // Fifteen captions in 8 rows make two columns, of 8 and 7 boxes.
    auto* clothing = DescriptorBox(
        tsAdditionalInfo, "gbClothing", QStringLiteral("Clothing"), "CLTHNG_",
        {QStringLiteral("01 - Stocking mask"), QStringLiteral("02 - Ski mask"),
         QStringLiteral("03 - Cap / hat"), QStringLiteral("04 - Coat / jacket"),
         QStringLiteral("05 - Shirt"), QStringLiteral("06 - Blouse"), QStringLiteral("07 - Shorts"),
         QStringLiteral("08 - Slacks"), QStringLiteral("09 - Shoes / boots"),
         QStringLiteral("10 - Glasses"), QStringLiteral("11 - Gloves"),
         QStringLiteral("12 - Sweater"), QStringLiteral("13 - Dress"), QStringLiteral("14 - Skirt"),
         QStringLiteral("15 - Other")},
        8);
    auto* clothingGrid = static_cast<QGridLayout*>(clothing->layout());
    // Rows 8 and 9 lie directly below the last check box, and the span of 2 covers both columns.
    // If the number of rows passed above changes, these two must change with it.
    clothingGrid->addWidget(Label(clothing, QStringLiteral("Clothing description")), 8, 0, 1, 2);
    clothingGrid->addWidget(PersonEdit(clothing, "edtClothingDescr", "ClothingDescr"), 9, 0, 1, 2);
    descriptors->addWidget(clothing);
    auto* appearance = DescriptorBox(
        tsAdditionalInfo, "gbGeneralAppearance", QStringLiteral("General appearance"), "GENAPP_",
        {QStringLiteral("01 - Unknown"), QStringLiteral("02 - Conservative"),
         QStringLiteral("03 - Dirty"), QStringLiteral("04 - Disguise"), QStringLiteral("05 - Flashy"),
         QStringLiteral("06 - Military"), QStringLiteral("07 - Unkempt"),
         QStringLiteral("08 - Unusual order"), QStringLiteral("09 - Well-groomed"),
         QStringLiteral("10 - Good looking"), QStringLiteral("11 - Casual"),
         QStringLiteral("12 - Make-up"), QStringLiteral("13 - Heavy"), QStringLiteral("14 - Medium"),
         QStringLiteral("15 - Light"), QStringLiteral("16 - None"), QStringLiteral("17 - Other")},
        9);
    // Found by the name that DescriptorBox builds from "chk" and the column. A changed prefix or
    // naming would leave this member null without any error when compiling.
    chkGeneralAppearance01 = appearance->findChild<ui::DBCheckBox*>(QStringLiteral("chkGENAPP_01"));
    descriptors->addWidget(appearance);
    descriptors->addWidget(DescriptorBox(
        tsAdditionalInfo, "gbDemeanor", QStringLiteral("Demeanor"), "DEMEAN_",
        {QStringLiteral("01 - Unknown"), QStringLiteral("02 - Angry"),
         QStringLiteral("03 - Apologetic"), QStringLiteral("04 - Calm"),
         QStringLiteral("05 - Disorganized"), QStringLiteral("06 - Irrational"),
         QStringLiteral("07 - Nervous"), QStringLiteral("08 - Polite"),
         QStringLiteral("09 - Professional"), QStringLiteral("10 - Stupor"),
         QStringLiteral("11 - Violent"), QStringLiteral("12 - Intoxicated"),
         QStringLiteral("13 - Other")},
        7));
    additional->insertLayout(0, descriptors);
    auto* whereabouts = new QFormLayout();
    ui::Caption::AddRow(*whereabouts, QStringLiteral("Probable destination"),
                        PersonEdit(tsAdditionalInfo, "edtDestination", "Destination"));
    ui::Caption::AddRow(*whereabouts, QStringLiteral("Wanted"),
                        PersonEdit(tsAdditionalInfo, "edtWanted", "Wanted"));
    additional->insertLayout(1, whereabouts);
}

// ---------------------------------------------------------------------------
// Menus.

void TfrmOff_Person::CreateMenus() {
    // The actions are children of the form and carry object names, which is how the menu code
    // below finds them.
    actEditVictimInfo = new QAction(QStringLiteral("Edit &Victim Info."), this);
    actEditVictimInfo->setObjectName(QStringLiteral("actEditVictimInfo"));
    actEditVictimInfo->setShortcut(QKeySequence(Qt::Key_F2));
    connect(actEditVictimInfo, &QAction::triggered, this, [this] { actEditVictimInfoExecute(); });
    actHelpContents = new QAction(QStringLiteral("&Contents"), this);
    actHelpContents->setObjectName(QStringLiteral("actHelpContents"));
    actHelpContents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(actHelpContents, &QAction::triggered, this,
            [] { ui::ApplicationHelp(ui::HelpContentsCommand, 0); });
    actAbout = new QAction(QStringLiteral("&About"), this);
    actAbout->setObjectName(QStringLiteral("actAbout"));
    connect(actAbout, &QAction::triggered, this, [] { ShowAboutBox(); });
    // An action's shortcut works through the widgets it is added to, so F2 and F1 are tied to the
    // form itself and do not depend on the menu. About has no shortcut and needs only its menu
    // entry.
    addActions({actEditVictimInfo, actHelpContents});

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    const auto menu = [this](const char* name, const QString& title) {
        QMenu* m = MainMenu->addMenu(title);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // The form's actions by name, in the menus' order; one a later unit of
    // the form has not made is left out.
    const auto add = [this](QMenu* m, std::initializer_list<const char*> names) {
        // The search goes by object name at this moment, so the actions from other parts of the
        // form must be made before the menus. A misspelt name is skipped silently, just like an
        // action that does not exist.
        for (const char* name : names)
            if (auto* a = findChild<QAction*>(QLatin1String(name))) m->addAction(a);
    };
    mnuFile = menu("mnuFile", QStringLiteral("&File"));
    add(mnuFile, {"actExit", "actCancelChanges"});
    mnuEdit = menu("mnuEdit", QStringLiteral("&Edit"));
    add(mnuEdit, {"actEditInvolvement", "actEditMNI", "actUpdateFromMNI", "actEditAdditionalInfo",
                  "actEditStatement", "actEditVictimInfo", "actEditRelatedPersons",
                  "actEditRelatedCharges", "actSpellCheck"});
    mnuHelp = menu("mnuHelp", QStringLiteral("&Help"));
    mnuHelp->addActions({actHelpContents, actAbout});
    // Set through the form's layout, so that the layout reserves the height of the menu bar above
    // the pages.
    static_cast<QBoxLayout*>(layout())->setMenuBar(MainMenu);
    PreferActionShortcuts(this);
}

// ---------------------------------------------------------------------------
// States.

void TfrmOff_Person::UpdatePageStates() {
    // The action needs two things: the information tab must be visible and the person must be a
    // victim. A victim on a form whose tab is hidden gets no action.
    const bool informationShown = pcPerson->isTabVisible(pcPerson->indexOf(tsVictimInfo));
    const bool victimPanel = informationShown && victimPanel_;
    actEditVictimInfo->setVisible(victimPanel);
    actEditVictimInfo->setEnabled(victimPanel);
    // The panel can be visible and still disabled: visibility follows the person type, enabling
    // follows the edit mode that actEditVictimInfoExecute enters.
    if (pnlVictimInfo) pnlVictimInfo->setEnabled(FEditMode.count(emAdditionalPersonInfo) > 0);
    // The information page's own lists have their own cancel.
    btnCancel->setVisible(pcPerson->currentWidget() != tsVictimInfo);
}

// Decides by the person type's code: V is the victim's side, S and RE share the offender's. With
// any other code, an empty one included, both sides are hidden.
void TfrmOff_Person::ShowPersonTypeControls(const QString& code) {
    const bool nibrs = dtmOffense->bUseNIBRS;
    const bool isVictim = code == u"V";
    const bool isOffender = code == u"S" || code == u"RE";
    btnAdditionalInjury->setVisible(nibrs);
    // The victim's group needs a site without NIBRS, whereas the additional injury button needs
    // one with it, so the two never appear together.
    gbVictim->setVisible(isVictim && !nibrs);
    chkOffenderKnown->setVisible(isVictim);
    gbOffender->setVisible(isOffender);
    // Set before UpdatePageStates, which reads it, and kept for CreateVictimInfoPage in case the
    // page has not been made yet.
    victimPanel_ = isVictim;
    if (pnlVictimInfo) pnlVictimInfo->setVisible(isVictim);
    UpdateLawEnforcementFields();
    UpdatePageStates();
}

// Shows the officer's three labels and combos as one block when the person's VictimType is 52002.
// It reads the field and not the combo, so it reflects what the record holds. Hiding them does not
// clear their values.
void TfrmOff_Person::UpdateLawEnforcementFields() {
    if (!pnlVictimInfo) return;
    const bool officer = PersonField("VictimType").AsInteger() == LawEnforcementOfficerVictim;
    for (QWidget* w : std::initializer_list<QWidget*>{
             lblLawEnforceActivity, dlcbLawEnforceActivity, lblLawEnforcementAssignment,
             dlcbLawEnforcementAssignment, lblLeoOnDutyAgency, dlcbLeoOnDutyAgency})
        w->setVisible(officer);
}

// Home and occupation get the same captions, index by index. Both label arrays must be filled
// first, so CreatePages calls this after it has built the two addresses.
void TfrmOff_Person::ShowGeoAreaLabels() {
    const TGeoAreaNames& areas = GeoAreaNames();
    // Same order as the labels: the area, then its sub-areas 1 to 3. A configured name " Beat " is
    // shown as BEAT, and one of blanks alone falls back to the caption below.
    const QString names[] = {areas.GEO_PRIMARY_NAME, areas.GEO_LAW_SUB1_NAME,
                             areas.GEO_LAW_SUB2_NAME, areas.GEO_LAW_SUB3_NAME};
    const char* captions[] = {"GEO Area", "GEO Sub1", "GEO Sub2", "GEO Sub3"};
    for (int i = 0; i < 4; ++i) {
        // A site without the names keeps the boxes' own captions.
        const QString caption = names[i].trimmed().isEmpty() ? QLatin1String(captions[i])
                                                             : names[i].trimmed().toUpper();
        lblGeoAreas[i]->setText(caption);
        lblOccuGeoAreas[i]->setText(caption);
    }
}

// ---------------------------------------------------------------------------
// Ages and phones.

void TfrmOff_Person::CalcPersonAges() {
    // Held as a reference for the null test and the calculation; callers must have written the
    // date of birth to the record first, since the control is not consulted.
    db::Field& dob = PersonField("DOB");
    if (dob.IsNull()) {
        // Without a date of birth there is nothing to calculate from, so the typed approximate age
        // stands as the age, and the age on the offense date is emptied.
        PersonField("CALCAGE").SetValue(PersonField("APPROX_AGE").Value());
        PersonField("AGEONDATE").Clear();
        return;
    }
    // CalcAge takes its dates as text, so all of them are formatted the same way here.
    const auto text = [](TDateTime value) { return FormatDateTime(QStringLiteral("ddddd"), value); };
    const QString born = text(dob.AsDateTime());
    // The age as of today, so it can differ from the stored one when an old record is calculated
    // again; AGEONDATE below is taken from the offense's date instead.
    PersonField("CALCAGE").SetAsString(QString::number(CalcAge(born, text(Date()))));
    const db::Field& occurred = dtmOffense->tblOFFENSE.FieldByName(QStringLiteral("OCCUR_DATE"));
    if (!occurred.IsNull())
        PersonField("AGEONDATE").SetAsInteger(CalcAge(born, text(occurred.AsDateTime())));
}

// Does nothing outside editing, or when the control is bound to a column other than DOB, because
// the ages are calculated from DOB.
void TfrmOff_Person::dtpDOBExit() {
    if (!EditingEnabled() ||
        dtpDOB->DataField().compare(QStringLiteral("DOB"), Qt::CaseInsensitive) != 0)
        return;
    // The date typed, before the ages are taken from it.
    dtpDOB->UpdateRecord();
    CalcPersonAges();
    // For an unknown person the age may be typed as long as no date of birth is given; once there
    // is one, the box returns to showing the calculated age.
    if (PersonField("ISUNKNOWN").AsBoolean()) SetAgeEditable(PersonField("DOB").IsNull());
}

// Read-only state, Tab order and colour change together so that the look matches the behaviour.
// The focus handlers of edtAge test the read-only state, so this is also what turns them on and
// off.
void TfrmOff_Person::SetAgeEditable(bool editable) {
    edtAge->setReadOnly(!editable);
    edtAge->setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    SetSilver(edtAge, !editable);
}

// The field must be the column the edit is bound to, because the text is written through the edit
// and then read back through the field.
void TfrmOff_Person::PhoneExit(ui::DBEdit* edit, const char* field) {
    if (!EditingEnabled() || edit->isReadOnly()) return;
    // Moves the typed text into the record first; without this the old number would be formatted.
    // A null phone stays null and is not turned into formatted text.
    edit->UpdateRecord();
    db::Field& phone = PersonField(field);
    if (!phone.IsNull()) phone.SetAsString(FormatPhoneNumber(phone.AsString()));
}

// ---------------------------------------------------------------------------
// The pages' actions.

void TfrmOff_Person::actEditVictimInfoExecute() {
    // EnterEdit comes last in the condition, so no edit is begun when the action is hidden or the
    // person may not be edited.
    if (!actEditVictimInfo->isVisible() || !CanEdit() || !EnterEdit()) return;
    // The mode is entered before the states are updated, since the victim panel is enabled by its
    // presence. The focus is set at the very end, because Qt gives none to a disabled control.
    FEditMode.insert(emAdditionalPersonInfo);
    pcPerson->setCurrentWidget(tsVictimInfo);
    UpdateActionStates();
    UpdateLawEnforcementFields();
    dlcbVictimType->setFocus();
}

// The dialog lives on the stack and is gone when the method returns, so nothing may keep a pointer
// to it. It takes the form's font before it is shown.
void TfrmOff_Person::btnAdditionalInjuryClick() {
    TfrmOff_PersonAddtlInjury dialog(this);
    dialog.setFont(font());
    ui::ShowModal(dialog);
}
