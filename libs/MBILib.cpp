// The master-business link library's stand-in, MBILib.so: its window
// searches the master business index, answers the business chosen, and adds
// the business a report gives.
#include "libs/StandInHost.h"
#include "libs/StandInSearchForm.h"

#include <cstdint>
#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

using namespace standin;

// The master-business search window: business name and street, a grid of
// business, contact, phone and address.
class TfrmMBISearch : public TSearchForm {
    Q_OBJECT

public:
    explicit TfrmMBISearch(QWidget* parent, Add add = {});
};

namespace {

const QString BusinessSelect = QStringLiteral(
    "SELECT TOP 100 ECSOBID, BUSINESS, CONTACT, PHONE1, HOUSENU, QUAD, STREET, HOUSESU, CITY,\n"
    "  STATE, ZIP\n"
    "FROM MBI\n");

std::vector<Found> Businesses(const Rows& rows) {
    const int number = rows.Column("ECSOBID"), business = rows.Column("BUSINESS"),
              contact = rows.Column("CONTACT"), phone = rows.Column("PHONE1");
    const AddressLine address(rows);
    std::vector<Found> found;
    for (int row = 0; row < rows.Count(); ++row)
        found.push_back({rows.Text(row, number),
                         {rows.Text(row, business), rows.Text(row, contact), rows.Text(row, phone),
                          address(row)}});
    return found;
}

// Businesses whose name or street begins with what is given; the first 100
// by name when neither is.
std::vector<Found> SearchBusinesses(const QString& business, const QString& street) {
    QStringList conditions;
    Params params;
    if (!business.trimmed().isEmpty()) {
        conditions << QStringLiteral("BUSINESS LIKE :Business");
        params.push_back(Param::Text("Business", PrefixPattern(business)));
    }
    if (!street.trimmed().isEmpty()) {
        conditions << QStringLiteral("STREET LIKE :Street");
        params.push_back(Param::Text("Street", PrefixPattern(street)));
    }
    const QString where =
        conditions.isEmpty() ? QString() : u"WHERE "_qs + conditions.join(u" OR "_qs) + u'\n';
    return Businesses(Query("MBI", BusinessSelect + where + u"ORDER BY BUSINESS"_qs, params));
}

std::vector<Found> FindBusiness(const QString& number) {
    return Businesses(Query("MBI", BusinessSelect + u"WHERE ECSOBID = :MBINo"_qs,
                            {Param::Text("MBINo", number)}));
}

// The business a report gives, as MasterBusinessLink takes it.
struct TBusiness {
    QString info, business, contact, phone, streetNum, streetDir, street, aptLot, city, state, zip,
        geoArea, geoSub1, geoSub2, geoSub3, latitude, longitude, county;
};

Param Coordinate(const char* name, const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? Param::Float(name, value) : Param{name, TV_NULL, {}, 0};
}

// Adds the business with a new number, drawn in the same transaction.
QString AddBusiness(const TBusiness& b) {
    QString number;
    Transaction("MBI", [&] {
        number = DrawNumber("MBI", "MBI_Sequence", "MBI");
        Execute("MBI",
                QStringLiteral(
                    "INSERT INTO MBI (UniqueKey, ECSOBID, BUSINESS, CONTACT, PHONE1, HOUSENU, "
                    "QUAD, STREET, HOUSESU, CITY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, "
                    "LATITUDE, LONGITUDE, COUNTY, Comment) VALUES (:UniqueKey, :ECSOBID, "
                    ":BUSINESS, :CONTACT, :PHONE1, :HOUSENU, :QUAD, :STREET, :HOUSESU, :CITY, "
                    ":STATE, :ZIP, :ZONE, :DISTGRID, :GEOSUB2, :GEOSUB3, :LATITUDE, :LONGITUDE, "
                    ":COUNTY, :Comment)"),
                {Param::Text("UniqueKey", NewKey()),  Param::Text("ECSOBID", number),
                 Param::Text("BUSINESS", b.business), Param::Text("CONTACT", b.contact),
                 Param::Text("PHONE1", b.phone),      Param::Text("HOUSENU", b.streetNum),
                 Param::Text("QUAD", b.streetDir),    Param::Text("STREET", b.street),
                 Param::Text("HOUSESU", b.aptLot),    Param::Text("CITY", b.city),
                 Param::Text("STATE", b.state),       Param::Text("ZIP", b.zip),
                 Param::Text("ZONE", b.geoArea),      Param::Text("DISTGRID", b.geoSub1),
                 Param::Text("GEOSUB2", b.geoSub2),   Param::Text("GEOSUB3", b.geoSub3),
                 Coordinate("LATITUDE", b.latitude),  Coordinate("LONGITUDE", b.longitude),
                 Param::Text("COUNTY", b.county),     Param::Text("Comment", b.info)});
    });
    return number;
}

void Answer(char* result, const QString& number) {
    const QByteArray text = number.toLocal8Bit().left(24);
    std::memcpy(result, text.constData(), static_cast<std::size_t>(text.size()) + 1);
}

QString Text(const char* text) {
    return QString::fromLocal8Bit(text);
}

}  // namespace

TfrmMBISearch::TfrmMBISearch(QWidget* parent, Add add)
    : TSearchForm(
          parent, QStringLiteral("Master Business Index"),
          {{"edtBusiness", QStringLiteral("&Business")}, {"edtStreet", QStringLiteral("&Street")}},
          "grdBusinesses",
          {QStringLiteral("Business"), QStringLiteral("Contact"), QStringLiteral("Phone"),
           QStringLiteral("Address")},
          [](const QStringList& filters) {
              return SearchBusinesses(filters.value(0), filters.value(1));
          },
          std::move(add)) {}

EXPORT int TvAttachHost(const TvLibraryHost* host) {
    return AttachHost(host);
}

// The window's owner comes from the host table.
EXPORT int SetAppHandle(std::intptr_t) {
    return 0;
}

// With an empty number, a search; with a number, the window opens on its
// business, and an unknown number answers "ERROR". Answers the number
// chosen, or empty text.
EXPORT void MasterBusinessIndex_Linked(const char* indexNo, const char*, const char*,
                                       char* result) {
    Answer(result, {});
    try {
        TfrmMBISearch form(ParentWidget());
        const QString number = Text(indexNo).trimmed();
        if (!number.isEmpty()) {
            const std::vector<Found> found = FindBusiness(number);
            if (found.empty()) return Answer(result, QStringLiteral("ERROR"));
            form.ShowFound([&] { return found; });
        }
        if (ShowModal(form) == QDialog::Accepted) Answer(result, form.Chosen());
    } catch (const HostError& e) {
        ShowError(e.Message());
    }
}

// The businesses that match the report's by name or street, and New, which
// adds the report's. Answers the number chosen or added, "ERROR" when the
// business could not be added, or empty text.
EXPORT void MasterBusinessLink(const char*, const char*, const char* info, const char* business,
                               const char* contact, const char* phone, const char* streetNum,
                               const char* streetDir, const char* street, const char* aptLot,
                               const char* city, const char* state, const char* zip,
                               const char* geoArea, const char* geoSub1, const char* geoSub2,
                               const char* geoSub3, const char*, const char* latitude,
                               const char* longitude, const char* county, char* result) {
    Answer(result, {});
    const TBusiness given{Text(info),      Text(business),  Text(contact), Text(phone),
                          Text(streetNum), Text(streetDir), Text(street),  Text(aptLot),
                          Text(city),      Text(state),     Text(zip),     Text(geoArea),
                          Text(geoSub1),   Text(geoSub2),   Text(geoSub3), Text(latitude),
                          Text(longitude), Text(county)};
    TfrmMBISearch form(ParentWidget(), [&] {
        try {
            return AddBusiness(given);
        } catch (const HostError& e) {
            ShowError(e.Message());
        }
        return QStringLiteral("ERROR");
    });
    form.SetFilters({given.business.trimmed(), given.street.trimmed()});
    form.btnSearchClick();
    if (ShowModal(form) == QDialog::Accepted) Answer(result, form.Chosen());
}

#include "MBILib.moc"
