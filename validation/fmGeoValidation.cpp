#include "validation/fmGeoValidation.h"

#include "common/CommonInterfaces.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTvUtils.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>

namespace {

const QString StreetListCaption =
    QStringLiteral("SELECT STREET ADDRESS (Press [ESCAPE] to Cancel)");
const QString CrossListCaption = QStringLiteral("SELECT CROSS STREETS (Press [ESCAPE] to Cancel)");
const QString PlaceListCaption =
    QStringLiteral("SELECT PLACE / LANDMARK (Press [ESCAPE] to Cancel)");
const int MaxIntersections = 50;

// The main window, which the form is centred over as it has no owner.
QWidget* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && qobject_cast<TOrvMainThemeForm*>(widget)) return widget;
    return nullptr;
}

QString Text(const db::DataSet& ARow, const char* AColumn) {
    return ARow.FieldByName(QLatin1String(AColumn)).AsString();
}

const char* const SubAreaColumns[9] = {"GEO_LAW_SUB1",  "GEO_LAW_SUB2",  "GEO_LAW_SUB3",
                                       "GEO_FIRE_SUB1", "GEO_FIRE_SUB2", "GEO_FIRE_SUB3",
                                       "GEO_EMS_SUB1",  "GEO_EMS_SUB2",  "GEO_EMS_SUB3"};
const char* const DirectionColumns[5] = {"DIR1", "DIR2", "DIR3", "DIR4", "DIR5"};

// The nine sub-areas of the values in column order.
std::array<QString*, 9> SubAreasOf(TGeoAddressValues& AValues) {
    auto& law = AValues.LawSubAreas;
    auto& fire = AValues.FireSubAreas;
    auto& ems = AValues.EmsSubAreas;
    return {&law[0], &law[1], &law[2], &fire[0], &fire[1], &fire[2], &ems[0], &ems[1], &ems[2]};
}

// The values that come back trimmed: all but the ten areas.
std::vector<QString*> TrimmedValues(TGeoAddressValues& AValues) {
    std::vector<QString*> values{&AValues.StreetNumber, &AValues.StreetDirection,
                                 &AValues.Street,       &AValues.CrossStreets,
                                 &AValues.Apartment,    &AValues.City,
                                 &AValues.State,        &AValues.Zip,
                                 &AValues.PlaceName,    &AValues.MapY,
                                 &AValues.MapX};
    for (QString& direction : AValues.Directions)
        values.push_back(&direction);
    return values;
}

// A text that LIKE matches only as itself, for a LIKE literal: the dialect
// has no ESCAPE clause, so the wildcards go in brackets.
QString LikeLiteralText(const QString& AText) {
    QString result;
    for (const QChar c : AText) {
        if (c == u'%' || c == u'_' || c == u'[')
            result += u'[' + QString(c) + u']';
        else
            result += c;
    }
    return result;
}

// One search of one call: the working values, the form and the hourglass,
// which goes when the user is asked anything.
class TGeoSearch {
public:
    explicit TGeoSearch(TGeoAddressValues& AValues) : values_(AValues) {}

    bool Run();

private:
    bool SearchAddressRange();
    bool SearchIntersection();
    bool SearchPlace();
    void CollectIntersections(const QString& AStreet, const QString& ACross,
                              std::vector<validation::TGeoIntersectionEntry>& AEntries);
    void Warn(const QString& AText);
    // Before the user sees a list or a box, the cursor is the default one.
    void DefaultCursor() { hourglass_.reset(); }
    // Nothing chosen: every value cleared, and nothing to write.
    bool Cancelled() {
        validation::ClearGeoValues(values_);
        return false;
    }

    TGeoAddressValues& values_;
    // Made first and ended last: the form is freed under the hourglass.
    std::optional<core::HourglassGuard> hourglass_{std::in_place};
    TdtmMastCfg& cfg_ = MastCfg();
    TfrmGeoValidation form_;
};

bool TGeoSearch::Run() {
    values_.StreetNumber = PadStreetNumber(values_.StreetNumber);
    const QString street = TrimBoth(values_.Street);
    if (street.endsWith(u'=')) return true;
    const bool numberGiven = !TrimBoth(values_.StreetNumber).isEmpty();
    if (!numberGiven && street.isEmpty()) {
        validation::ClearGeoValues(values_);
        return true;
    }
    if (numberGiven && !street.isEmpty()) return SearchAddressRange();
    if (!numberGiven && street.contains(u'/')) return SearchIntersection();
    if (street.contains(u'\\')) return SearchIntersection();
    if (!street.isEmpty()) return SearchPlace();
    return false;
}

void TGeoSearch::Warn(const QString& AText) {
    DefaultCursor();
    core::MessageDlg(AText, core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
}

bool TGeoSearch::SearchAddressRange() {
    const QString street = TrimBoth(values_.Street);
    const int number = DigitsToInt(values_.StreetNumber);
    TTvMSQuery& query = cfg_.qryCADGEO;
    // The street stays a literal, so that the index on STREET serves its prefix.
    QString sql = QStringLiteral("SELECT * FROM CADGEO WHERE STREET LIKE ") +
                  QuotedStr(street + u'%') +
                  (number % 2 != 0 ? QStringLiteral(" AND (ODD_EVEN = 'O' OR ODD_EVEN = 'A')")
                                   : QStringLiteral(" AND (ODD_EVEN = 'E' OR ODD_EVEN = 'A')")) +
                  QStringLiteral(" AND RANGE_FROM <= :Number AND RANGE_TO >= :Number");
    const bool byDirection = !TrimBoth(values_.StreetDirection).isEmpty();
    if (byDirection) sql += QStringLiteral(" AND DIRECTION = :Direction");
    query.Close();
    query.SetSQL(sql);
    query.ParamByName(QStringLiteral("Number")).SetValue(number);
    if (byDirection)
        query.ParamByName(QStringLiteral("Direction")).SetValue(values_.StreetDirection);
    query.Open();
    if (query.IsEmpty()) {
        Warn(QStringLiteral("No Matches Found for [") + values_.StreetNumber +
             QStringLiteral("] [") + street + u']');
        return false;
    }
    DefaultCursor();
    const QString area = GeoAreaLabel();
    const bool chosen =
        form_.ShowGrid(cfg_.dtsqryCADGEO,
                       {{QStringLiteral("STREET"), QStringLiteral("Street Name"), 18},
                        {QStringLiteral("DIRECTION"), QStringLiteral("Dir  "), 4},
                        {QStringLiteral("RANGE_FROM"), QStringLiteral("Range From"), 8},
                        {QStringLiteral("RANGE_TO"), QStringLiteral("Range To"), 8},
                        {QStringLiteral("ODD_EVEN"), QStringLiteral("O/E"), 4},
                        {QStringLiteral("CITY"), QStringLiteral("City"), 12},
                        {QStringLiteral("GEO_PRIMARY_AREA"), area, 6},
                        {QStringLiteral("PLACENAME"), QStringLiteral("Place Name"), 20}},
                       StreetListCaption);
    form_.grdCADGEO->SetDataSource(&cfg_.dtsCADGEO);
    if (!chosen) return Cancelled();
    validation::TakeGeoRow(query, values_, false);
    return true;
}

bool TGeoSearch::SearchIntersection() {
    values_.Street.replace(u'\\', u'/');
    const QString street = TrimBoth(values_.Street);
    const qsizetype slash = street.indexOf(u'/');
    const QString a = TrimBoth(street.left(slash));
    const QString b = TrimBoth(street.mid(slash + 1));
    std::vector<validation::TGeoIntersectionEntry> entries;
    CollectIntersections(a, b, entries);
    CollectIntersections(b, a, entries);
    if (entries.empty()) {
        Warn(QStringLiteral("No Cross Street Matches Found for [") + street + u']');
        return false;
    }
    if (entries.size() >= MaxIntersections)
        Warn(QStringLiteral("Over 50 Matches for [") + street +
             QStringLiteral("]. You may want to get more specific..."));
    DefaultCursor();
    QStringList lines;
    for (const auto& entry : entries)
        lines << entry.DisplayLine();
    const int chosen = form_.ShowList(lines, CrossListCaption);
    if (chosen < 0) return Cancelled();
    entries[chosen].TakeInto(values_);
    if (TrimBoth(values_.Street).isEmpty()) return Cancelled();
    return true;
}

// The rows on streets beginning with AStreet with a cross street beginning
// with ACross that intersection searches may use, up to the limit.
void TGeoSearch::CollectIntersections(const QString& AStreet, const QString& ACross,
                                      std::vector<validation::TGeoIntersectionEntry>& AEntries) {
    TTvMSQuery& query = cfg_.qryCADGEO;
    const QString length = QString::number(ACross.size());
    query.Close();
    query.SetSQL(QStringLiteral("SELECT * FROM CADGEO WHERE (LEFT(CROSS1, ") + length +
                 QStringLiteral(") = :Cross OR LEFT(CROSS2, ") + length +
                 QStringLiteral(") = :Cross) AND (STREET LIKE ") +
                 QuotedStr(LikeLiteralText(AStreet) + u'%') +
                 QStringLiteral(") ORDER BY STREET, CROSS1, CROSS2"));
    query.ParamByName(QStringLiteral("Cross")).SetValue(ACross);
    query.Open();
    for (; !query.Eof() && static_cast<int>(AEntries.size()) < MaxIntersections; query.Next()) {
        for (const char* column : {"CROSS1", "CROSS2"}) {
            if (static_cast<int>(AEntries.size()) >= MaxIntersections) break;
            const QString cross = PadRightToWidth(Text(query, column), 30).left(ACross.size());
            // Case-blind, as the statement compares.
            if (cross.compare(ACross, Qt::CaseInsensitive) != 0 ||
                !query.FieldByName(QLatin1String(column) + QStringLiteral("_LOOKUP")).AsBoolean())
                continue;
            AEntries.push_back(
                validation::TGeoIntersectionEntry::FromRow(query, QLatin1String(column)));
        }
    }
}

bool TGeoSearch::SearchPlace() {
    TTvMSTable& table = cfg_.tblCADGEO;
    const RestoreSQL restore(table);
    const QString place = TrimBoth(values_.Street);
    if (place.size() <= 10) {
        table.Close();
        table.SetSQL(QStringLiteral("SELECT * FROM CADGEO WHERE QK_PLACE = :QuickKey"));
        table.ParamByName(QStringLiteral("QuickKey")).SetValue(place);
        table.Open();
        if (!table.IsEmpty()) {
            validation::TakeGeoRow(table, values_, true);
            return true;
        }
    }
    table.Close();
    // The name stays a literal, so that the index on PLACENAME serves its prefix.
    table.SetSQL(QStringLiteral("SELECT * FROM CADGEO WHERE PLACENAME LIKE ") +
                 QuotedStr(place + u'%') + QStringLiteral(" ORDER BY STREET"));
    table.Open();
    if (table.IsEmpty()) {
        Warn(QStringLiteral("No Place Matches Found for: [") + place + u']');
        return false;
    }
    DefaultCursor();
    const bool chosen =
        form_.ShowGrid(cfg_.dtsCADGEO,
                       {{QStringLiteral("PLACENAME"), QStringLiteral("Place Name"), 24},
                        {QStringLiteral("QK_PLACE"), QStringLiteral("QuickKey"), 10},
                        {QStringLiteral("RANGE_FROM"), QStringLiteral("StreetNo"), 8},
                        {QStringLiteral("DIRECTION"), QStringLiteral("Dir  "), 4},
                        {QStringLiteral("STREET"), QStringLiteral("Street"), 16},
                        {QStringLiteral("GEO_PRIMARY_AREA"), GeoAreaLabel(), 6},
                        {QStringLiteral("CITY"), QStringLiteral("City"), 12}},
                       PlaceListCaption);
    if (!chosen) return Cancelled();
    validation::TakeGeoRow(table, values_, true);
    return true;
}

}  // namespace

TfrmGeoValidation::TfrmGeoValidation(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmGeoValidation"));
    setWindowTitle(QStringLiteral("ADDRESS / PLACE GEO VALIDATION"));
    // No close button: a list ends by a choice or by Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(900, 400);
    SetKeyPreview(true);

    grdCADGEO = new ui::DBGrid(this);
    grdCADGEO->setObjectName(QStringLiteral("grdCADGEO"));
    grdCADGEO->SetDataSource(&MastCfg().dtsCADGEO);
    grdCADGEO->SetReadOnly(true);
    grdCADGEO->SetRowSelect(true);

    lstCrossStreets = new QListWidget(this);
    lstCrossStreets->setObjectName(QStringLiteral("lstCrossStreets"));
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    lstCrossStreets->setFont(fixed);
    QPalette colours = lstCrossStreets->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    lstCrossStreets->setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdCADGEO);
    layout->addWidget(lstCrossStreets);
    for (QWidget* control :
         {static_cast<QWidget*>(grdCADGEO), static_cast<QWidget*>(lstCrossStreets)}) {
        control->hide();
        control->setEnabled(false);
    }

    connect(grdCADGEO, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(lstCrossStreets, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

TfrmGeoValidation::~TfrmGeoValidation() = default;

bool TfrmGeoValidation::ShowGrid(ui::DataSource& ADataSource, std::vector<ui::GridColumn> AColumns,
                                 const QString& ACaption) {
    grdCADGEO->SetDataSource(&ADataSource);
    grdCADGEO->SetColumns(std::move(AColumns));
    return ShowModalWith(grdCADGEO, ACaption) == QDialog::Accepted;
}

int TfrmGeoValidation::ShowList(const QStringList& ALines, const QString& ACaption) {
    lstCrossStreets->clear();
    lstCrossStreets->addItems(ALines);
    lstCrossStreets->setCurrentRow(0);
    if (ShowModalWith(lstCrossStreets, ACaption) != QDialog::Accepted) return -1;
    return lstCrossStreets->currentRow();
}

int TfrmGeoValidation::ShowModalWith(QWidget* AControl, const QString& ACaption) {
    setWindowTitle(ACaption);
    AControl->setEnabled(true);
    AControl->show();
    AControl->setFocus();
    // Hidden and disabled again however the showing ends.
    struct PutAway {
        QWidget* control;
        ~PutAway() {
            control->hide();
            control->setEnabled(false);
        }
    } putAway{AControl};
    return ui::ShowModal(*this);
}

// Enter or Escape in the grid or the list, before either acts on it.
bool TfrmGeoValidation::FormKeyDown(QKeyEvent* event) {
    return EnterAcceptsEscapeCancels(event);
}

void TfrmGeoValidation::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    if (event->spontaneous()) return;
    if (QWidget* main = MainWindow()) {
        QRect frame = frameGeometry();
        frame.moveCenter(main->frameGeometry().center());
        move(frame.topLeft());
    }
}

namespace validation {

TGeoIntersectionEntry TGeoIntersectionEntry::FromRow(const db::DataSet& ARow,
                                                     const QString& ACrossColumn) {
    TGeoIntersectionEntry entry;
    entry.Street = PadRightToWidth(Text(ARow, "STREET"), 30);
    entry.CrossStreet = PadRightToWidth(ARow.FieldByName(ACrossColumn).AsString(), 30);
    entry.City = PadRightToWidth(Text(ARow, "CITY"), 18);
    entry.PrimaryArea = PadLeftToWidth(Text(ARow, "GEO_PRIMARY_AREA"), 4);
    for (int i = 0; i < 9; ++i)
        entry.SubAreas[i] = PadLeftToWidth(Text(ARow, SubAreaColumns[i]), 4);
    entry.PlaceName = PadRightToWidth(Text(ARow, "PLACENAME"), 55);
    for (int i = 0; i < 5; ++i)
        entry.Directions[i] = PadRightToWidth(Text(ARow, DirectionColumns[i]), 55);
    entry.State = PadRightToWidth(Text(ARow, "STATE"), 2);
    entry.Zip = PadRightToWidth(Text(ARow, "ZIP"), 5);
    return entry;
}

QString TGeoIntersectionEntry::DisplayLine() const {
    return PadRightToWidth(TrimBoth(Street) + QStringLiteral(" / ") + TrimBoth(CrossStreet), 35) +
           u'|' + PadRightToWidth(PlaceName, 20) + u'|' + PadRightToWidth(City, 7) + u'|' +
           PadLeftToWidth(PrimaryArea, 4);
}

void TGeoIntersectionEntry::TakeInto(TGeoAddressValues& AValues) const {
    const QString blank(1, u' ');
    AValues.StreetNumber = blank;
    AValues.StreetDirection = blank;
    AValues.Apartment = blank;
    AValues.Street = TrimBoth(Street);
    AValues.CrossStreets = TrimBoth(CrossStreet);
    AValues.City = TrimBoth(City);
    AValues.State = TrimBoth(State);
    AValues.Zip = TrimBoth(Zip);
    AValues.PlaceName = TrimBoth(PlaceName);
    AValues.PrimaryArea = PrimaryArea;
    const auto subAreas = SubAreasOf(AValues);
    for (int i = 0; i < 9; ++i)
        *subAreas[i] = SubAreas[i];
    for (int i = 0; i < 5; ++i)
        AValues.Directions[i] = TrimBoth(Directions[i]);
}

bool GeoValidateAddress(TGeoAddressValues& AValues) {
    TGeoAddressValues values = AValues;
    bool result = false;
    {
        TGeoSearch search(values);
        result = search.Run();
    }
    for (QString* value : TrimmedValues(values))
        *value = TrimBoth(*value);
    AValues = values;
    return result;
}

void TakeGeoRow(const db::DataSet& ARow, TGeoAddressValues& AValues, bool AAsPlace) {
    AValues.StreetDirection = TrimBoth(Text(ARow, "DIRECTION"));
    AValues.Street = TrimBoth(Text(ARow, "STREET"));
    const QString cross1 = TrimBoth(Text(ARow, "CROSS1"));
    const QString cross2 = TrimBoth(Text(ARow, "CROSS2"));
    QString crossStreets = !cross1.isEmpty() && !cross2.isEmpty()
                               ? cross1 + QStringLiteral(" / ") + cross2
                           : !cross1.isEmpty() ? cross1
                           : !cross2.isEmpty() ? cross2
                                               : QStringLiteral(" ");
    AValues.CrossStreets = crossStreets.left(40);
    AValues.City = Text(ARow, "CITY");
    AValues.State = Text(ARow, "STATE");
    AValues.Zip = Text(ARow, "ZIP");
    AValues.PrimaryArea = PadLeftToWidth(Text(ARow, "GEO_PRIMARY_AREA"), 4);
    const auto subAreas = SubAreasOf(AValues);
    for (int i = 0; i < 9; ++i)
        *subAreas[i] = PadLeftToWidth(Text(ARow, SubAreaColumns[i]), 4);
    AValues.PlaceName = Text(ARow, "PLACENAME");
    for (int i = 0; i < 5; ++i)
        AValues.Directions[i] = Text(ARow, DirectionColumns[i]);
    AValues.MapY = Text(ARow, "MAP_Y");
    AValues.MapX = Text(ARow, "MAP_X");
    if (AAsPlace) AValues.StreetNumber = PadStreetNumber(Text(ARow, "RANGE_FROM"));
}

void ClearGeoValues(TGeoAddressValues& AValues) {
    const QString blank(1, u' ');
    for (QString* value : TrimmedValues(AValues))
        *value = blank;
    AValues.PrimaryArea = blank;
    for (QString* area : SubAreasOf(AValues))
        *area = blank;
}

}  // namespace validation
