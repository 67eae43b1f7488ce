#pragma once

#include "foundation/utThemeSupport.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QListWidget;
struct TGeoAddressValues;
namespace db {
class DataSet;
}
namespace ui {
class DataSource;
class DBGrid;
struct GridColumn;
}  // namespace ui

// The candidate lists of address validation: the street and place lists in
// one grid, the cross-street list in one list box, each shown alone under its
// caption as the window title. Enter or a double-click chooses, Escape
// chooses nothing.
class TfrmGeoValidation : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmGeoValidation(QWidget* owner = nullptr);
    ~TfrmGeoValidation() override;

    // The grid over the data source with these columns; true when the user
    // chose its dataset's current row.
    bool ShowGrid(ui::DataSource& ADataSource, std::vector<ui::GridColumn> AColumns,
                  const QString& ACaption);
    // The lines, the first one current; the index of the chosen line, -1 when
    // none was chosen.
    int ShowList(const QStringList& ALines, const QString& ACaption);

    ui::DBGrid* grdCADGEO;
    QListWidget* lstCrossStreets;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int ShowModalWith(QWidget* AControl, const QString& ACaption);
};

namespace validation {

// One candidate of the intersection search: the row's texts with the cross
// street that matched, each left-aligned in its width, the ten areas
// right-aligned in 4.
struct TGeoIntersectionEntry {
    QString Street;                     // 30
    QString CrossStreet;                // 30
    QString City;                       // 18
    QString PrimaryArea;                // 4
    std::array<QString, 9> SubAreas;    // law 1-3, fire 1-3, EMS 1-3, 4 each
    QString PlaceName;                  // 55
    std::array<QString, 5> Directions;  // 55 each
    QString State;                      // 2
    QString Zip;                        // 5

    // From the dataset's current row, with the cross street of that column.
    static TGeoIntersectionEntry FromRow(const db::DataSet& ARow, const QString& ACrossColumn);
    // "street / cross" in 35, "|", place in 20, "|", city in 7, "|", area in 4.
    QString DisplayLine() const;
    // Sets the location to the entry's, without number, direction or
    // apartment; the map values stay.
    void TakeInto(TGeoAddressValues& AValues) const;
};

// Checks a typed address against the dispatch geography (CADGEO) and fills
// in the rest of the location: "1200"/"MAIN ST" searches the address ranges,
// "MAI/OAK" (or "MAI\OAK") the intersections, "CITYHALL" the places' quick
// keys and then their names. True when the values now hold the location to
// write back (validated, cleared for a blank address, or taken as typed for a
// street ending in "="); false when nothing matched or the user chose
// nothing. On return every value is trimmed but the primary area and the
// nine sub-areas. Database errors pass on.
bool GeoValidateAddress(TGeoAddressValues& AValues);

// Takes a geography row into the values; a place's street number is its
// range's start.
void TakeGeoRow(const db::DataSet& ARow, TGeoAddressValues& AValues, bool AAsPlace);

// Every value one blank.
void ClearGeoValues(TGeoAddressValues& AValues);

}  // namespace validation
