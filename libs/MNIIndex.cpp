/*
 * Finds people in the MNI table by name or by number and turns the rows into entries for the
 * search window. Both lookups share one SELECT and one row reader, so a column added for one is
 * there for the other. A name with no address still comes back, because OUTER APPLY keeps it with
 * empty address columns.
 */
#include "libs/MNIIndex.h"

#include "libs/StandInHost.h"

namespace standin {

namespace {

// The names with the address the person gateway of the program also takes:
// the current one, else the newest.
const QString SearchSelect = QStringLiteral(
    "SELECT TOP 100 M.ECSOID, M.LNAME, M.FNAME, M.MNAME, M.DOB, M.RACE, M.SEX,\n"
    "  A.HOUSENU, A.QUAD, A.STREET, A.HOUSESU, A.CITY, A.STATE, A.ZIP\n"
    "FROM MNI M\n"
    "OUTER APPLY (\n"
    "  SELECT TOP 1 HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP\n"
    "  FROM MNI_ADD\n"
    "  WHERE ECSOID = M.ECSOID\n"
    "  ORDER BY CURRENTADD DESC, DATE DESC\n"
    ") A\n");
// With TOP 100 this order also decides which hundred rows are kept. It starts without a line
// break, so each WHERE text put before it has to end in one.
const QString SearchOrder = QStringLiteral("ORDER BY M.LNAME, M.FNAME, M.MNAME");

// Each entry is the record's number followed by its cells. The cells have to stay in the order of
// the headings TfrmMNISearch gives its grid.
std::vector<Found> Names(const Rows& rows) {
    const int number = rows.Column("ECSOID"), last = rows.Column("LNAME"),
              first = rows.Column("FNAME"), middle = rows.Column("MNAME"), dob = rows.Column("DOB"),
              race = rows.Column("RACE"), sex = rows.Column("SEX");
    const AddressLine address(rows);
    std::vector<Found> found;
    for (int row = 0; row < rows.Count(); ++row)
        found.push_back({rows.Text(row, number),
                         {rows.Text(row, last), rows.Text(row, first), rows.Text(row, middle),
                          DateText(rows.Number(row, dob)), rows.Text(row, race),
                          rows.Text(row, sex), address(row)}});
    return found;
}

}  // namespace

// A blank first name drops its condition altogether, while the last name's condition is always
// sent.
std::vector<Found> SearchNames(const QString& lastName, const QString& firstName) {
    const QString first = firstName.trimmed();
    if (first.isEmpty())
        return Names(Query("MNI", SearchSelect + u"WHERE M.LNAME LIKE :LastName\n"_qs + SearchOrder,
                           {Param::Text("LastName", PrefixPattern(lastName))}));
    return Names(Query("MNI",
                       SearchSelect +
                           u"WHERE M.LNAME LIKE :LastName AND M.FNAME LIKE :FirstName\n"_qs +
                           SearchOrder,
                       {Param::Text("LastName", PrefixPattern(lastName)),
                        Param::Text("FirstName", PrefixPattern(first))}));
}

// The number is matched whole and untrimmed, so callers trim it first.
std::vector<Found> FindName(const QString& number) {
    return Names(Query("MNI", SearchSelect + u"WHERE M.ECSOID = :MNINo\n"_qs + SearchOrder,
                       {Param::Text("MNINo", number)}));
}

}  // namespace standin

using namespace standin;

TfrmMNISearch::TfrmMNISearch(QWidget* parent, Add add)
    : TSearchForm(
          parent, QStringLiteral("Master Name Index"),
          {{"edtLastName", QStringLiteral("&Last name")},
           {"edtFirstName", QStringLiteral("&First name")}},
          "grdNames",
          {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
           QStringLiteral("DOB"), QStringLiteral("Race"), QStringLiteral("Sex"),
           QStringLiteral("Address")},
          [](const QStringList& filters) {
              return SearchNames(filters.value(0), filters.value(1));
          },
          std::move(add)) {}
