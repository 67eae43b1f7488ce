/*
 * Searches the vehicle index, reads one vehicle in full and adds new ones through a dialog.
 * Searching goes through one query, whose rows are either passed to a callback or gathered for the
 * search window's grid. Reading starts from the vehicle's number, then follows its UniqueKey to
 * the color and feature rows. The dialog runs the other way: it checks what was typed, then draws
 * a number and inserts the vehicle, its colors and its features in one transaction. Color
 * locations 1 to 3 and feature codes 1 to 18 tie the dialog's boxes to the stored rows.
 */
#include "libs/MVIIndex.h"

#include "common/VehicleColor.h"
#include "common/VehicleFeature.h"
#include "common/Vehicles.h"
#include "libs/StandInHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace standin {

namespace {

// The columns are read by position, so their order must agree with SearchColumns, SearchVehicles
// and the grid's headings. The text ends inside the WHERE clause so that a further condition can
// be appended.
const QString SearchSelect = QStringLiteral(
    "SELECT TOP 100 MVINo, [Year], Make, Model, RegistrationTag, RegistrationState, VIN\n"
    "FROM Vehicle\n"
    "WHERE RegistrationTag LIKE :Tag");

// The search's rows: MVINo, [Year], Make, Model, RegistrationTag,
// RegistrationState and VIN.
constexpr int SearchColumns = 7;

// Tag and VIN are put in upper case because Write stores them that way. The VIN condition is added
// only when a VIN was given; the tag's is always present.
Rows QueryVehicles(const QString& tag, const QString& vin) {
    Params params{Param::Text("Tag", PrefixPattern(tag.toUpper()))};
    QString sql = SearchSelect;
    if (!vin.trimmed().isEmpty()) {
        sql += u" AND VIN LIKE :VIN"_qs;
        params.push_back(Param::Text("VIN", PrefixPattern(vin.toUpper())));
    }
    return Query("RMS", sql + u"\nORDER BY RegistrationTag"_qs, params);
}

}  // namespace

// Runs the same query as SearchVehicles, so a callback and the window get the same vehicles in the
// same order.
int SendVehicles(const QString& tag, const QString& vin, FoundRow row, void* context) {
    return SendRows(QueryVehicles(tag, vin), SearchColumns, row, context);
}

// Column 0, the MVINo, is used twice: as the entry's number, which identifies the choice, and as
// the first cell, shown under "MVI #".
std::vector<Found> SearchVehicles(const QString& tag, const QString& vin) {
    const Rows rows = QueryVehicles(tag, vin);
    std::vector<Found> found;
    for (int row = 0; row < rows.Count(); ++row)
        found.push_back(
            {rows.Text(row, 0),
             {rows.Text(row, 0), rows.Text(row, 1), rows.Text(row, 2), rows.Text(row, 3),
              rows.Text(row, 4), rows.Text(row, 5), rows.Text(row, 6)}});
    return found;
}

// Takes three queries: the vehicle by its number, then colors and features by the UniqueKey found
// in the first. An unknown number gives a null pointer, which callers must test for.
std::shared_ptr<IVehicle> ReadVehicle(const QString& MVINo) {
    const Rows v =
        Query("RMS",
              QStringLiteral(
                  "SELECT UniqueKey, MVINo, VIN, Make, Model, [Year], VehicleType, BodyStyle,\n"
                  "  BodyTypeCategory, Doors, Condition, SpecialFunction, RegistrationTag,\n"
                  "  RegistrationDecal, RegistrationExpiration, RegistrationState,\n"
                  "  RegistrationIsPermanent, CreatedDate, [Value], OtherDescription\n"
                  "FROM Vehicle WHERE MVINo = :MVINo"),
              {Param::Text("MVINo", MVINo)});
    // Has to come before the reads of row 0 below, which need a row to exist.
    if (v.Count() == 0) return nullptr;
    const QString key = v.Text(0, "UniqueKey");
    const auto number = [&v](const char* column) { return static_cast<int>(v.Number(0, column)); };
    TVehicleColors colors;
    const Rows c = Query("RMS",
                         QStringLiteral("SELECT UniqueKey, BodyLocation, Color FROM VehicleColor "
                                        "WHERE VehicleKey = :Key ORDER BY BodyLocation"),
                         {Param::Text("Key", key)});
    for (int row = 0; row < c.Count(); ++row) {
        const int location = static_cast<int>(c.Number(row, "BodyLocation"));
        // Colors are keyed by body location, so a second row for the same location would replace
        // the first.
        colors[location] = TVehicleColor::Builder()
                               ->WithUniqueKey(c.Text(row, "UniqueKey"))
                               .WithVehicleKey(key)
                               .WithBodyLocation(location)
                               .WithColor(c.Text(row, "Color"))
                               .Build();
    }
    TVehicleFeatures features;
    const Rows f = Query(
        "RMS",
        QStringLiteral("SELECT UniqueKey, Feature FROM VehicleFeature WHERE VehicleKey = :Key"),
        {Param::Text("Key", key)});
    for (int row = 0; row < f.Count(); ++row) {
        const int code = static_cast<int>(f.Number(row, "Feature"));
        // Keyed by feature code; a feature the vehicle lacks has no row and so no entry here.
        features[code] = TVehicleFeature::Builder()
                             ->WithUniqueKey(f.Text(row, "UniqueKey"))
                             .WithVehicleKey(key)
                             .WithFeature(code)
                             .Build();
    }
    return TVehicle::Builder()
        ->WithMVINo(v.Text(0, "MVINo"))
        .WithVIN(v.Text(0, "VIN"))
        .WithMake(v.Text(0, "Make"))
        .WithModel(v.Text(0, "Model"))
        .WithYear(v.Text(0, "Year"))
        .WithVehicleType(number("VehicleType"))
        .WithBodyStyle(v.Text(0, "BodyStyle"))
        .WithBodyTypeCategory(v.Text(0, "BodyTypeCategory"))
        .WithDoors(number("Doors"))
        .WithCondition(number("Condition"))
        .WithSpecialFunction(v.Text(0, "SpecialFunction"))
        .WithRegistrationTag(v.Text(0, "RegistrationTag"))
        .WithRegistrationDecal(v.Text(0, "RegistrationDecal"))
        .WithRegistrationExpiration(v.Number(0, "RegistrationExpiration"))
        .WithRegistrationState(v.Text(0, "RegistrationState"))
        .WithRegistrationIsPermanent(v.Number(0, "RegistrationIsPermanent") != 0)
        .WithCreatedDate(v.Number(0, "CreatedDate"))
        .WithValue(number("Value"))
        .WithOtherDescription(v.Text(0, "OtherDescription"))
        .WithColors(colors)
        .WithFeatures(features)
        .WithUniqueKey(key)
        .Build();
}

// Empty text means the dialog was cancelled. The number is asked for only after acceptance, since
// Write sets it as its last step.
QString NewVehicle(QWidget* parent) {
    TfrmMVINew form(parent);
    return ShowModal(form) == QDialog::Accepted ? form.Number() : QString();
}

}  // namespace standin

using namespace standin;

// form_ is created before the body runs because Edit and Codes add their rows to it, and the rows
// appear in the order of these calls. Codes also queries the database, so opening the dialog needs
// the CFG tables to be readable.
TfrmMVINew::TfrmMVINew(QWidget* parent) : QDialog(parent), form_(new QFormLayout) {
    setWindowTitle(QStringLiteral("New Master Vehicle"));
    edtVIN = Edit("edtVIN", QStringLiteral("VIN"), 25);
    edtYear = Edit("edtYear", QStringLiteral("Year"), 4);
    edtMake = Edit("edtMake", QStringLiteral("Make"), 20);
    edtModel = Edit("edtModel", QStringLiteral("Model"), 20);
    cboBodyStyle = Codes("cboBodyStyle", QStringLiteral("Body Style"), "CFG",
                         QStringLiteral("SELECT CODE, BODYSTYLE FROM VEHSTYLE ORDER BY CODE"));
    edtDoors = Edit("edtDoors", QStringLiteral("Doors"), 2);
    edtTag = Edit("edtTag", QStringLiteral("Tag"), 10);
    cboState = Codes("cboState", QStringLiteral("State"), "CFG",
                     QStringLiteral("SELECT CODE, DESCRIPT FROM CFGSTATE ORDER BY CODE"));
    edtDecal = Edit("edtDecal", QStringLiteral("Decal"), 10);
    edtDecalExp = Edit("edtDecalExp", QStringLiteral("Decal Expiration"), 10);
    edtValue = Edit("edtValue", QStringLiteral("Value ($)"), 9);
    cboCondition = Codes("cboCondition", QStringLiteral("Condition"), "CFG",
                         QStringLiteral("SELECT ChoiceID, LongDescr FROM CfgChoices "
                                        "WHERE GroupID = 29 ORDER BY ChoiceID"));
    const char* const colorNames[3] = {"cboColorBody", "cboColorTop", "cboColorBottom"};
    const QString colorCaptions[3] = {QStringLiteral("Color Body"), QStringLiteral("Color Top"),
                                      QStringLiteral("Color Bottom")};
    // Box i stands for body location i + 1 in Write: 0 is the body, stored as 1, then the top as 2
    // and the bottom as 3. Reordering the names would change what is stored.
    for (int i = 0; i < 3; ++i)
        cboColor[i] = Codes(colorNames[i], colorCaptions[i], "CFG",
                            QStringLiteral("SELECT CODE, DESCRIPT FROM VEHCLR ORDER BY CODE"));
    edtOther = Edit("edtOther", QStringLiteral("Other Description"), 255);
    auto* features = new QGridLayout;
    // Codes count from 1 and the arrays from 0. Code 7, for example, uses caption and box 6 and
    // sits in grid row 2, column 0. Eighteen codes fill six rows of three.
    for (int code = 1; code <= 18; ++code) {
        auto* box = new QCheckBox(QLatin1String(VehicleFeatureCaptions[code - 1]), this);
        box->setObjectName(QStringLiteral("chkFeature%1").arg(code));
        features->addWidget(box, (code - 1) / 3, (code - 1) % 3);
        chkFeature[code - 1] = box;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    // OK leads to btnOKClick rather than straight to accept, so a refused or failed write can keep
    // the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmMVINew::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // form_ was made without a parent; adding it here gives it to the dialog's layout, which then
    // owns it.
    layout->addLayout(form_);
    layout->addLayout(features);
    layout->addWidget(buttons);
}

// The width limits typing and is read back through maxLength when Write checks the text, so it is
// the single place where a field's limit is set.
QLineEdit* TfrmMVINew::Edit(const char* name, const QString& caption, int width) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(width);
    form_->addRow(caption, edit);
    return edit;
}

// The query must give the code first and its description second. The item shows both, but its data
// is the trimmed code alone, and that is what Write stores.
QComboBox* TfrmMVINew::Codes(const char* name, const QString& caption, const char* program,
                             const QString& sql) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    // The blank first item means no choice. Its data reads as empty text, or as 0 where Write
    // takes a number.
    box->addItem(QString(), QString());
    const Rows rows = Query(program, sql);
    for (int row = 0; row < rows.Count(); ++row)
        box->addItem(rows.Text(row, 0).trimmed() + u"  "_qs + rows.Text(row, 1),
                     rows.Text(row, 0).trimmed());
    form_->addRow(caption, box);
    return box;
}

// Write reports refused input and database failures alike as HostError. Either way the message is
// shown and the dialog stays open with its entries, so Accepted means that the vehicle was
// written.
void TfrmMVINew::btnOKClick() {
    try {
        Write();
    } catch (const HostError& e) {
        ShowError(e.Message());
        return;
    }
    accept();
}

// VIN, year, tag, expiration, doors and value are checked before the transaction starts, so
// refusing one of them draws no number.
void TfrmMVINew::Write() {
    // Throws, so nothing after a call to it runs; the field's caption leads the message that
    // btnOKClick shows.
    const auto refuse = [](const QString& field, const QString& why) {
        throw HostError(QStringLiteral("%1: %2").arg(field, why).toStdString());
    };
    // The length is checked again after upper-casing because that can lengthen text: "ß" becomes
    // "SS", so a tag of ten characters holding one grows to eleven.
    const auto text = [&](QLineEdit* edit, const QString& field) {
        const QString value = edit->text().trimmed().toUpper();
        if (value.size() > edit->maxLength()) refuse(field, QStringLiteral("too long"));
        return value;
    };
    const QString vin = text(edtVIN, QStringLiteral("VIN")),
                  year = text(edtYear, QStringLiteral("Year")),
                  tag = text(edtTag, QStringLiteral("Tag")),
                  expiryText = text(edtDecalExp, QStringLiteral("Decal Expiration"));
    // A blank year is accepted. The length is tested as well as the value, since "98" is a number
    // but not four digits. Next year passes, for coming models; the year after is refused.
    if (!year.isEmpty()) {
        bool ok = false;
        const int y = year.toInt(&ok);
        if (!ok || year.size() != 4 || y > QDate::currentDate().year() + 1)
            refuse(
                QStringLiteral("Year"),
                QStringLiteral("four digits, not after %1").arg(QDate::currentDate().year() + 1));
    }
    double expiry = 0;
    if (!expiryText.isEmpty()) {
        const QDate date = QDate::fromString(expiryText, QStringLiteral("MM/dd/yyyy"));
        if (!date.isValid())
            refuse(QStringLiteral("Decal Expiration"), QStringLiteral("not a date"));
        // Dates are kept as days counted from 30 December 1899, so 01/01/1900 becomes 2. A blank
        // field leaves the 0 set above.
        expiry = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    }
    // Blank counts as 0, so a field left empty and a typed 0 are stored alike.
    const auto whole = [&](QLineEdit* edit, const QString& field) -> qint64 {
        const QString value = edit->text().trimmed();
        if (value.isEmpty()) return 0;
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok || n < 0) refuse(field, QStringLiteral("a whole number"));
        return n;
    };
    const qint64 doors = whole(edtDoors, QStringLiteral("Doors")),
                 value = whole(edtValue, QStringLiteral("Value ($)"));
    // Made ahead of the inserts because the color and feature rows carry it as their VehicleKey.
    const QString key = NewKey();
    QString number;
    Transaction("RMS", [&] {
        // Drawn inside the transaction so that the number and the vehicle that uses it belong to
        // the same unit of work.
        number = DrawNumber("RMS", "MVI_Sequence", "MVI");
        Execute(
            "RMS",
            QStringLiteral(
                "INSERT INTO Vehicle (UniqueKey, MVINo, VIN, Make, Model, [Year], BodyStyle, "
                "Doors, Condition, RegistrationTag, RegistrationDecal, "
                "RegistrationExpiration, RegistrationState, CreatedDate, [Value], "
                "OtherDescription) VALUES (:Key, :MVINo, :VIN, :Make, :Model, :Year, "
                ":BodyStyle, :Doors, :Condition, :Tag, :Decal, :Expiry, :State, "
                "GETDATE(), :Value, :Other)"),
            {Param::Text("Key", key), Param::Text("MVINo", number), Param::Text("VIN", vin),
             Param::Text("Make", text(edtMake, QStringLiteral("Make"))),
             Param::Text("Model", text(edtModel, QStringLiteral("Model"))),
             Param::Text("Year", year),
             Param::Text("BodyStyle", cboBodyStyle->currentData().toString()),
             Param::Integer("Doors", doors),
             Param::Integer("Condition", cboCondition->currentData().toInt()),
             Param::Text("Tag", tag), Param::Text("Decal", text(edtDecal, QStringLiteral("Decal"))),
             Param::Date("Expiry", expiry),
             Param::Text("State", cboState->currentData().toString()),
             Param::Integer("Value", value),
             Param::Text("Other", text(edtOther, QStringLiteral("Other Description")))});
        // A blank color writes no row, so ReadVehicle later finds no entry for that location.
        for (int location = 1; location <= 3; ++location) {
            const QString color = cboColor[location - 1]->currentData().toString();
            if (color.isEmpty()) continue;
            Execute("RMS",
                    QStringLiteral("INSERT INTO VehicleColor (UniqueKey, VehicleKey, "
                                   "BodyLocation, Color) VALUES (:Key, :Vehicle, :Location, "
                                   ":Color)"),
                    {Param::Text("Key", NewKey()), Param::Text("Vehicle", key),
                     Param::Integer("Location", location), Param::Text("Color", color)});
        }
        // Only ticked boxes are stored, one row each, with the code rather than the array index:
        // box 0 is written as 1.
        for (int code = 1; code <= 18; ++code) {
            if (!chkFeature[code - 1]->isChecked()) continue;
            Execute("RMS",
                    QStringLiteral("INSERT INTO VehicleFeature (UniqueKey, VehicleKey, Feature) "
                                   "VALUES (:Key, :Vehicle, :Feature)"),
                    {Param::Text("Key", NewKey()), Param::Text("Vehicle", key),
                     Param::Integer("Feature", code)});
        }
    });
    // Reached only when the transaction has not thrown, so a failed attempt never leaves its
    // number behind.
    number_ = number;
}

// The headings follow SearchVehicles' cells one for one.
TfrmMVISearch::TfrmMVISearch(QWidget* parent, Add add)
    : TSearchForm(
          parent, QStringLiteral("Master Vehicle Index"),
          {{"edtTag", QStringLiteral("&Tag")}, {"edtVIN", QStringLiteral("&VIN")}}, "grdVehicles",
          {QStringLiteral("MVI #"), QStringLiteral("Year"), QStringLiteral("Make"),
           QStringLiteral("Model"), QStringLiteral("Tag"), QStringLiteral("State"),
           QStringLiteral("VIN")},
          [](const QStringList& filters) {
              // The filters arrive in the order of the edit fields above, tag first; value() gives
              // empty text for one that is absent.
              return SearchVehicles(filters.value(0), filters.value(1));
          },
          std::move(add)) {}
