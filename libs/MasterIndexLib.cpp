// The master-index library's stand-in, MasterIndexLib.so: the master name
// and vehicle indexes' windows behind the program's interfaces.
#include "common/CommonInterfaces.h"
#include "libs/MNIIndex.h"
#include "libs/MVIIndex.h"
#include "libs/StandInHost.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Implements the program's person and vehicle index interfaces with Qt dialogs over SQL tables.
// GetMasterIndexes gives the program a TMasterIndexes, which makes a TPersonIndex or TVehicleIndex
// on request; these run a search window, take the number chosen there and read that record back as
// a value, or show a record in a read-only window. New persons are written here, while vehicles
// are searched, read and added through the functions of MVIIndex.h. SetParent stores the parent
// widget in State(), where windows opened afterwards find it, so it has to be called before a
// window that should have one. A missing record becomes a HostError, which the methods that view
// records turn into a message.
#define EXPORT extern "C" __attribute__((visibility("default")))

using namespace standin;

// A master-name record read-only: names, addresses, occupations and phones.
class TfrmMNIRecord : public QDialog {
    Q_OBJECT

public:
    // Lays out the label with the buttons below it and no grids yet. AddGrid relies on the buttons
    // being the last item of the layout, so anything added to this constructor has to go in ahead
    // of them.
    TfrmMNIRecord(QWidget* parent, const QString& names)
        : QDialog(parent), lblNames(new QLabel(names, this)) {
        setWindowTitle(QStringLiteral("Master Name Record"));
        lblNames->setObjectName(QStringLiteral("lblNames"));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
        // The Close button has the reject role, so pressing it emits rejected and not accepted;
        // without this connection the button would not close the window.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout_ = new QVBoxLayout(this);
        layout_->addWidget(lblNames);
        layout_->addWidget(buttons);
        resize(700, 480);
    }

    // A read-only grid under a caption, before the buttons.
    void AddGrid(const char* name, const QString& caption, const QStringList& columns,
                 const std::vector<QStringList>& rows) {
        // The grid gets its full size here, so the loop below can fill cells without inserting
        // rows. The dialog is its parent and deletes it, and the grid in turn owns the items set
        // in it.
        auto* grid =
            new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(columns.size()), this);
        grid->setObjectName(QLatin1String(name));
        grid->setHorizontalHeaderLabels(columns);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->horizontalHeader()->setStretchLastSection(true);
        grid->verticalHeader()->hide();
        // The value() call yields an empty string past the end of a list, so a row shorter than
        // the headings leaves blank cells instead of reading out of range. Cells beyond the
        // headings are not shown.
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                grid->setItem(row, column,
                              new QTableWidgetItem(rows[static_cast<size_t>(row)].value(column)));
        // The index of the buttons, which stay last. On the first call the layout holds the label
        // and the buttons, so at is 1: the caption goes to 1, the grid to 2 and the buttons move
        // to 3. The next call starts at 3, which keeps the grids in the order they were added. The
        // stretch of 1 gives the grids the spare height.
        const int at = layout_->count() - 1;
        layout_->insertWidget(at, new QLabel(caption, this));
        layout_->insertWidget(at + 1, grid, 1);
    }

    QLabel* lblNames;

private:
    QVBoxLayout* layout_;
};

// A master-vehicle record read-only: description, registration, colours
// and features.
class TfrmMVIRecord : public TfrmMNIRecord {
    Q_OBJECT

public:
    // The base class does the whole layout and puts lines in its label. Its constructor has
    // already set the person title by the time this body runs, so the title set here is the one
    // that stays.
    TfrmMVIRecord(QWidget* parent, const QString& lines) : TfrmMNIRecord(parent, lines) {
        setWindowTitle(QStringLiteral("Master Vehicle Record"));
    }
};

namespace {

// What the program told the library, for every window it opens.
struct TState {
    // A QPointer turns null when its widget is destroyed, so a window opened after that gets no
    // parent instead of a dangling pointer.
    QPointer<QWidget> parent;
    QString userName;
};

// One state for the whole library, built on first use. The index objects hold no data of their
// own, so several of them made by TMasterIndexes still see the same parent.
TState& State() {
    static TState state;
    return state;
}

// The columns of the current address (no prefix) and of the latest
// occupation ("O_"), each with its phone.
const QString PersonSelect = QStringLiteral(
    "SELECT M.UniqueKey, M.ECSOID, M.LNAME, M.FNAME, M.MNAME, M.TITLE, M.RACE, M.SEX,\n"
    "  M.ETHNICITY, M.APPROX_AGE, M.I_LEO, M.I_STATEATT, M.DOB, M.HEIGHT, M.WEIGHT, M.HAIR,\n"
    "  M.EYES, M.SSN, M.IDNO, M.IDSTATE, M.IDTYPE, M.OCA, M.B_CITY, M.B_NATION,\n"
    "  A.HOUSENU, A.QUAD, A.STREET, A.HOUSESU, A.CITY, A.COUNTY, A.STATE, A.ZIP, A.ZONE,\n"
    "  A.DISTGRID, A.GEOSUB2, A.GEOSUB3, A.LATITUDE, A.LONGITUDE, A.[FROM], A.[TO], P.PHONE,\n"
    "  O.TITLE O_POSITION, O.BUSINESS O_BUSINESS, O.HOUSENU O_HOUSENU, O.QUAD O_QUAD,\n"
    "  O.STREET O_STREET, O.HOUSESU O_HOUSESU, O.CITY O_CITY, O.COUNTY O_COUNTY,\n"
    "  O.STATE O_STATE, O.ZIP O_ZIP, O.ZONE O_ZONE, O.DISTGRID O_DISTGRID,\n"
    "  O.GEOSUB2 O_GEOSUB2, O.GEOSUB3 O_GEOSUB3, O.LATITUDE O_LATITUDE,\n"
    "  O.LONGITUDE O_LONGITUDE, O.[FROM] O_FROM, O.[TO] O_TO, OP.PHONE O_PHONE\n"
    "FROM MNI M\n"
    "OUTER APPLY (\n"
    "  SELECT TOP 1 HOUSENU, QUAD, STREET, HOUSESU, CITY, COUNTY, STATE, ZIP, ZONE, DISTGRID,\n"
    "    GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, [FROM], [TO], FKPHONENUM\n"
    "  FROM MNI_ADD WHERE ECSOID = M.ECSOID ORDER BY CURRENTADD DESC, DATE DESC\n"
    ") A\n"
    "LEFT JOIN MNI_PHONE P ON P.UniqueKey = A.FKPHONENUM\n"
    "OUTER APPLY (\n"
    "  SELECT TOP 1 TITLE, BUSINESS, HOUSENU, QUAD, STREET, HOUSESU, CITY, COUNTY, STATE, ZIP,\n"
    "    ZONE, DISTGRID, GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, [FROM], [TO], FKPHONENUM\n"
    "  FROM MNI_OCCU WHERE ECSOID = M.ECSOID ORDER BY DATE DESC\n"
    ") O\n"
    "LEFT JOIN MNI_PHONE OP ON OP.UniqueKey = O.FKPHONENUM\n"
    "WHERE M.ECSOID = :MNINo");

// Reads an address from row 0 of a PersonSelect result, which must have at least one row. The
// prefix picks which of the two addresses: with an empty one "CITY" reads A.CITY, with "O_" it
// reads the alias O_CITY. A column added here therefore needs both names in PersonSelect.
std::shared_ptr<IAddress> ReadAddress(const Rows& rows, const QByteArray& prefix) {
    const auto text = [&](const char* column) {
        return rows.Text(0, (prefix + column).constData());
    };
    // Each joined name is a temporary that lives until its read has finished, so the pointer from
    // constData() stays valid for the call.
    return TAddress::Builder()
        ->WithStreetNumber(text("HOUSENU"))
        .WithStreetDirection(text("QUAD"))
        .WithStreetName(text("STREET"))
        .WithUnitNumber(text("HOUSESU"))
        .WithCity(text("CITY"))
        .WithCounty(text("COUNTY"))
        .WithState(text("STATE"))
        .WithZipCode(text("ZIP"))
        .WithGeoArea(text("ZONE"))
        .WithGeoSub1(text("DISTGRID"))
        .WithGeoSub2(text("GEOSUB2"))
        .WithGeoSub3(text("GEOSUB3"))
        .WithLatitude(rows.Number(0, (prefix + "LATITUDE").constData()))
        .WithLongitude(rows.Number(0, (prefix + "LONGITUDE").constData()))
        .WithPhone(text("PHONE"))
        .WithFromDate(text("FROM"))
        .WithToDate(text("TO"))
        .Build();
}

// The record as the program's person value; null when there is none.
std::shared_ptr<IPerson> ReadPerson(const QString& number) {
    // The OUTER APPLY and LEFT JOIN parts keep the MNI row even when the person has no address,
    // occupation or phone. No rows therefore means that the number itself is unknown, not that
    // some detail is absent.
    const Rows rows = Query("MNI", PersonSelect, {Param::Text("MNINo", number)});
    if (rows.Count() == 0) return nullptr;
    const auto text = [&](const char* column) { return rows.Text(0, column); };
    // Either of the two flags, I_LEO or I_STATEATT, makes the person LEO. The value keeps no trace
    // of which one was set, and AddPerson writes it back as I_LEO with I_STATEATT 0.
    return TPerson::Builder()
        ->WithUniqueKey(text("UniqueKey"))
        .WithMNINo(text("ECSOID"))
        .WithLastName(text("LNAME"))
        .WithFirstName(text("FNAME"))
        .WithMiddleName(text("MNAME"))
        .WithTitle(text("TITLE"))
        .WithRace(text("RACE"))
        .WithSex(text("SEX"))
        .WithEthnicity(static_cast<int>(rows.Number(0, "ETHNICITY")))
        .WithAge(text("APPROX_AGE"))
        .IsLEO(rows.Number(0, "I_LEO") != 0 || rows.Number(0, "I_STATEATT") != 0)
        .WithDOB(rows.Number(0, "DOB"))
        .WithHeight(text("HEIGHT"))
        .WithWeight(static_cast<int>(rows.Number(0, "WEIGHT")))
        .WithHairColor(text("HAIR"))
        .WithEyeColor(text("EYES"))
        .WithSSN(text("SSN"))
        .WithDLNumber(text("IDNO"))
        .WithDLState(text("IDSTATE"))
        .WithDLType(text("IDTYPE"))
        .WithOCA(text("OCA"))
        .WithBirthPlace(text("B_CITY"))
        .WithNation(text("B_NATION"))
        .WithAddress(ReadAddress(rows, {}))
        .WithOccupation(TOccupation::Builder()
                            ->WithPosition(text("O_POSITION"))
                            .WithBusinessName(text("O_BUSINESS"))
                            .WithAddress(ReadAddress(rows, "O_"))
                            .Build())
        .Build();
}

// The address columns of MNI_ADD and MNI_OCCU, and the parameters of an address.
const char* const AddressColumns =
    "HOUSENU, QUAD, STREET, HOUSESU, CITY, COUNTY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, "
    "GEOSUB3, LATITUDE, LONGITUDE, [FROM], [TO]";
// These must stay in the same order as AddressColumns, because the INSERT statements pair columns
// and values by position. Each name also needs its entry in AddressParams. FROM and TO are
// bracketed as columns, being reserved words in SQL, but not as parameters.
const char* const AddressValues =
    ":HOUSENU, :QUAD, :STREET, :HOUSESU, :CITY, :COUNTY, :STATE, :ZIP, :ZONE, :DISTGRID, "
    ":GEOSUB2, :GEOSUB3, :LATITUDE, :LONGITUDE, :FROM, :TO";

// Gives only the parameters the two address lists share. The caller appends the keys and whatever
// else its own table needs before running the INSERT.
Params AddressParams(const IAddress& a) {
    return {Param::Text("HOUSENU", a.StreetNumber()),
            Param::Text("QUAD", a.StreetDirection()),
            Param::Text("STREET", a.StreetName()),
            Param::Text("HOUSESU", a.UnitNumber()),
            Param::Text("CITY", a.City()),
            Param::Text("COUNTY", a.County()),
            Param::Text("STATE", a.State()),
            Param::Text("ZIP", a.ZipCode()),
            Param::Text("ZONE", a.GeoArea()),
            Param::Text("DISTGRID", a.GeoSub1()),
            Param::Text("GEOSUB2", a.GeoSub2()),
            Param::Text("GEOSUB3", a.GeoSub3()),
            Param::Float("LATITUDE", a.Latitude()),
            Param::Float("LONGITUDE", a.Longitude()),
            Param::Text("FROM", a.FromDate()),
            Param::Text("TO", a.ToDate())};
}

// A new record from the report person: MNI, its current address, and its
// occupation when it has one, in one transaction that also draws the number.
QString AddPerson(const IPerson& person) {
    // Declared outside the transaction's lambda, which fills it by reference, so that it can be
    // returned once the transaction is over.
    QString number;
    Transaction("MNI", [&] {
        // Drawn first because the rows of all three tables carry this number as their ECSOID,
        // which is how the queries here find them again.
        number = DrawNumber("MNI", "MNI_Sequence", "MNI");
        Execute("MNI",
                QStringLiteral(
                    "INSERT INTO MNI (UniqueKey, ECSOID, LNAME, FNAME, MNAME, TITLE, RACE, SEX, "
                    "ETHNICITY, APPROX_AGE, DOB, HEIGHT, WEIGHT, HAIR, EYES, SSN, IDNO, IDSTATE, "
                    "IDTYPE, OCA, B_CITY, B_NATION, I_LEO, I_STATEATT) VALUES (:UniqueKey, "
                    ":ECSOID, :LNAME, :FNAME, :MNAME, :TITLE, :RACE, :SEX, :ETHNICITY, "
                    ":APPROX_AGE, :DOB, :HEIGHT, :WEIGHT, :HAIR, :EYES, :SSN, :IDNO, :IDSTATE, "
                    ":IDTYPE, :OCA, :B_CITY, :B_NATION, :I_LEO, 0)"),
                {Param::Text("UniqueKey", NewKey()),
                 Param::Text("ECSOID", number),
                 Param::Text("LNAME", person.LastName()),
                 Param::Text("FNAME", person.FirstName()),
                 Param::Text("MNAME", person.MiddleName()),
                 Param::Text("TITLE", person.Title()),
                 Param::Text("RACE", person.Race()),
                 Param::Text("SEX", person.Sex()),
                 Param::Integer("ETHNICITY", person.Ethnicity()),
                 Param::Text("APPROX_AGE", person.Age()),
                 Param::Date("DOB", person.DOB()),
                 Param::Text("HEIGHT", person.Height()),
                 Param::Integer("WEIGHT", person.Weight()),
                 Param::Text("HAIR", person.HairColor()),
                 Param::Text("EYES", person.EyeColor()),
                 Param::Text("SSN", person.SSN()),
                 Param::Text("IDNO", person.DLNumber()),
                 Param::Text("IDSTATE", person.DLState()),
                 Param::Text("IDTYPE", person.DLType()),
                 Param::Text("OCA", person.OCA()),
                 Param::Text("B_CITY", person.BirthPlace()),
                 Param::Text("B_NATION", person.Nation()),
                 Param::Boolean("I_LEO", person.LEO())});
        // The person must have an address object and, further down, an occupation object with an
        // address of its own, since each is dereferenced. Their texts may be blank: the address
        // row is written in any case.
        Params address = AddressParams(*person.Address());
        address.push_back(Param::Text("UNIQUEKEY", NewKey()));
        address.push_back(Param::Text("ECSOID", number));
        // CURRENTADD 1 marks this as the current address, so PersonSelect, which sorts by that
        // column first, picks it, and ShowRecord shows "Yes" beside it.
        Execute("MNI",
                QStringLiteral("INSERT INTO MNI_ADD (UNIQUEKEY, ECSOID, %1, DATE, CURRENTADD) "
                               "VALUES (:UNIQUEKEY, :ECSOID, %2, GETDATE(), 1)")
                    .arg(QLatin1String(AddressColumns), QLatin1String(AddressValues)),
                address);
        const auto occupation = person.Occupation();
        // This return leaves only the lambda, so the MNI and MNI_ADD rows stay part of the
        // transaction and AddPerson still returns the number. One filled field is enough for an
        // occupation: a blank business with the position "CLERK" gets a row, while two fields of
        // spaces do not, even if the work address is filled in.
        if (occupation->BusinessName().trimmed().isEmpty() &&
            occupation->Position().trimmed().isEmpty())
            return;
        Params work = AddressParams(*occupation->Address());
        work.push_back(Param::Text("UNIQUEKEY", NewKey()));
        work.push_back(Param::Text("ECSOID", number));
        // TITLE means the position in MNI_OCCU but the person's own title in MNI. PersonSelect
        // reads this one back under the alias O_POSITION to keep the two apart.
        work.push_back(Param::Text("TITLE", occupation->Position()));
        work.push_back(Param::Text("BUSINESS", occupation->BusinessName()));
        Execute("MNI",
                QStringLiteral("INSERT INTO MNI_OCCU (UNIQUEKEY, ECSOID, TITLE, BUSINESS, %1, "
                               "DATE) VALUES (:UNIQUEKEY, :ECSOID, :TITLE, :BUSINESS, %2, "
                               "GETDATE())")
                    .arg(QLatin1String(AddressColumns), QLatin1String(AddressValues)),
                work);
    });
    return number;
}

// Builds a grid's rows by calling row with 0 up to Count() - 1; an empty result gives an empty
// table, which AddGrid shows as headings only. The callback runs before this returns and is not
// kept, so callers may capture their locals by reference.
std::vector<QStringList> Table(const Rows& rows, const std::function<QStringList(int)>& row) {
    std::vector<QStringList> table;
    for (int r = 0; r < rows.Count(); ++r)
        table.push_back(row(r));
    return table;
}

// The record's window; an error when there is no record.
void ShowRecord(const QString& number) {
    // All four queries below take the same single parameter, so each must call it :MNINo, whatever
    // the column it is compared with.
    const Params key = {Param::Text("MNINo", number)};
    const Rows person =
        Query("MNI",
              QStringLiteral("SELECT LNAME, FNAME, MNAME, TITLE, DOB, RACE, SEX FROM MNI "
                             "WHERE ECSOID = :MNINo"),
              key);
    // Checked before the window is built, so an unknown number opens nothing. ViewPerson catches
    // the error and shows its message.
    if (person.Count() == 0)
        throw HostError(QStringLiteral("No master-name record %1.").arg(number).toStdString());
    // Trimmed so that a title of spaces counts as none. The separating space belongs to the title:
    // "SMITH" with "JR" gives "SMITH JR, JOHN", and without a title "SMITH, JOHN", with no gap
    // before the comma.
    const QString title = person.Text(0, "TITLE").trimmed();
    // The texts go into one arg call, which replaces the markers in a single pass. Chained calls
    // would search the result again, so a stored name containing "%3" would be taken for a marker.
    TfrmMNIRecord form(
        State().parent,
        QStringLiteral("%1 %2%3, %4 %5\nDOB: %6  Race: %7  Sex: %8")
            .arg(number, person.Text(0, "LNAME"), title.isEmpty() ? QString() : u' ' + title,
                 person.Text(0, "FNAME"), person.Text(0, "MNAME"),
                 DateText(person.Number(0, "DOB")), person.Text(0, "RACE"), person.Text(0, "SEX")));
    // The same order as in PersonSelect, current address first and then the latest, so the top row
    // of the grid corresponds to the address ReadPerson takes.
    const Rows addresses =
        Query("MNI",
              QStringLiteral("SELECT HOUSENU, QUAD, STREET, HOUSESU, CITY, "
                             "STATE, ZIP, DATE, CURRENTADD FROM MNI_ADD WHERE "
                             "ECSOID = :MNINo ORDER BY CURRENTADD DESC, DATE DESC"),
              key);
    // AddressLine is called once for the whole result, when the lambda is made; what it returns
    // then turns a row number into that row's address text.
    form.AddGrid("grdAddresses", QStringLiteral("Addresses"),
                 {QStringLiteral("Address"), QStringLiteral("Entered"), QStringLiteral("Current")},
                 Table(addresses, [&, address = AddressLine(addresses)](int r) {
                     return QStringList{
                         address(r), DateText(addresses.Number(r, "DATE")),
                         addresses.Number(r, "CURRENTADD") != 0 ? u"Yes"_qs : QString()};
                 }));
    const Rows occupations =
        Query("MNI",
              QStringLiteral("SELECT BUSINESS, TITLE, HOUSENU, QUAD, STREET, HOUSESU, CITY, "
                             "STATE, ZIP, DATE FROM MNI_OCCU WHERE ECSOID = :MNINo ORDER BY DATE "
                             "DESC"),
              key);
    // Occupations have no current mark; the latest date comes first, which matches the choice of
    // the latest one in PersonSelect.
    form.AddGrid("grdOccupations", QStringLiteral("Occupations"),
                 {QStringLiteral("Business"), QStringLiteral("Title"), QStringLiteral("Address"),
                  QStringLiteral("Entered")},
                 Table(occupations, [&, address = AddressLine(occupations)](int r) {
                     return QStringList{occupations.Text(r, "BUSINESS"),
                                        occupations.Text(r, "TITLE"), address(r),
                                        DateText(occupations.Number(r, "DATE"))};
                 }));
    const Rows phones =
        Query("MNI",
              QStringLiteral("SELECT Phone, PhoneType, [Date] FROM MNI_PHONE WHERE MniNo = :MNINo "
                             "ORDER BY [Date] DESC"),
              key);
    form.AddGrid("grdPhones", QStringLiteral("Phones"),
                 {QStringLiteral("Phone"), QStringLiteral("Type"), QStringLiteral("Entered")},
                 Table(phones, [&](int r) {
                     return QStringList{phones.Text(r, "Phone"), phones.Text(r, "PhoneType"),
                                        DateText(phones.Number(r, "Date"))};
                 }));
    // Comes last because the window has to hold its grids before it is shown. The form is a local
    // variable and is gone when the function returns.
    ShowModal(form);
}

// Takes everything from the one value that ReadVehicle builds and runs no queries of its own. A
// null value becomes a HostError, which ViewVehicle shows, so no empty window appears.
void ShowVehicle(const QString& number) {
    const auto vehicle = ReadVehicle(number);
    if (!vehicle)
        throw HostError(QStringLiteral("No master-vehicle record %1.").arg(number).toStdString());
    TfrmMVIRecord form(
        State().parent,
        QStringLiteral("%1 %2 %3 %4\nVIN: %5  Tag: %6 %7")
            .arg(vehicle->MVINo(), vehicle->Year(), vehicle->Make(), vehicle->Model(),
                 vehicle->VIN(), vehicle->RegistrationTag(), vehicle->RegistrationState()));
    // Each entry pairs a location number with a colour object; the number is shown as it is
    // stored, with the colour's text beside it.
    std::vector<QStringList> colors;
    for (const auto& [location, color] : vehicle->Colors())
        colors.push_back({QString::number(location), color->Color()});
    form.AddGrid("grdColors", QStringLiteral("Colors"),
                 {QStringLiteral("Location"), QStringLiteral("Color")}, colors);
    // Only the number that keys each feature is shown, hence the grid's single column.
    std::vector<QStringList> features;
    for (const auto& [code, feature] : vehicle->Features())
        features.push_back({QString::number(code)});
    form.AddGrid("grdFeatures", QStringLiteral("Features"), {QStringLiteral("Feature")}, features);
    ShowModal(form);
}

// Lets the user find or add a person and shows a person's record. Both methods catch HostError, so
// a failed query ends in a message and not in an exception reaching the program.
class TPersonIndex : public IPersonIndex {
public:
    int Reserved3() override { return 0; }
    int Reserved4() override { return 0; }

    // Returns null when the user gives up, when an error has been shown, and when the chosen
    // number has no record, so the caller can't tell these apart by the result. The two texts are
    // ignored.
    std::shared_ptr<IPerson> LinkPerson(const std::shared_ptr<IPerson>& Person, const QString&,
                                        const QString&) override {
        try {
            // Adding is offered only when there is a person to add; otherwise the window gets an
            // empty Add. The lambda holds Person by reference, which is sound because the form
            // does not outlive this call.
            TfrmMNISearch form(
                State().parent,
                Person ? TSearchForm::Add([&] { return AddPerson(*Person); }) : TSearchForm::Add());
            // The filters are set before the search so that it uses them. It runs before the
            // window is shown, sparing the user a click, but only with a last name: a person with
            // just a first name has it filled in and waits for the user.
            if (Person) {
                form.SetFilters({Person->LastName(), Person->FirstName()});
                if (!Person->LastName().trimmed().isEmpty()) form.btnSearchClick();
            }
            if (ShowModal(form) != QDialog::Accepted) return nullptr;
            // Read afresh from the tables by number, so the caller receives the stored record and
            // not the Person it passed in.
            return ReadPerson(form.Chosen());
        } catch (const HostError& e) {
            ShowError(e.Message());
        }
        return nullptr;
    }

    void ViewPerson(const QString& MNINo) override {
        try {
            ShowRecord(MNINo);
        } catch (const HostError& e) {
            ShowError(e.Message());
        }
    }
};

// The master vehicle index: the search window for "Offense Report", the
// vehicle of a number, and its record read-only.
class TVehicleIndex : public IVehicleIndex {
public:
    int Reserved3() override { return 0; }
    std::shared_ptr<IVehicle> AddVehicle(const QString&) override {
        try {
            // The add action opens the new-vehicle window and passes on its number, which is empty
            // when the user gave up. The parent is looked up when the action runs, not when the
            // form is made.
            TfrmMVISearch form(State().parent, [] { return NewVehicle(State().parent); });
            // Even an accepted window counts as no choice if its number is empty, so ReadVehicle
            // is not asked for a blank number.
            if (ShowModal(form) != QDialog::Accepted || form.Chosen().isEmpty()) return nullptr;
            return ReadVehicle(form.Chosen());
        } catch (const HostError& e) {
            ShowError(e.Message());
        }
        return nullptr;
    }
    int Reserved5() override { return 0; }
    std::shared_ptr<IVehicle> GetVehicle(const QString& MVINo) override {
        return ReadVehicle(MVINo);
    }
    void ViewVehicle(const QString& MVINo) override {
        try {
            ShowVehicle(MVINo);
        } catch (const HostError& e) {
            ShowError(e.Message());
        }
    }
};

// The entry object the program works through. It keeps nothing itself: what it is told goes to
// State(), and each request for an index makes a new object, which lives as long as the program
// holds it.
class TMasterIndexes : public IMasterIndexes {
public:
    int Reserved3() override { return 0; }
    int Reserved4() override { return 0; }
    int Reserved5() override { return 0; }
#ifdef MASTERINDEXLIB_NOT_READY
    // A build for the tests that is never ready.
    int Initialize() override {
        return 1;
    }
#else
    // 0 reports that the library is ready and 1, in the test build, that it is not. There is
    // nothing to set up here, so calling it again does no harm.
    int Initialize() override {
        return 0;
    }
#endif
    std::shared_ptr<IPersonIndex> PersonIndex() override {
        return std::make_shared<TPersonIndex>();
    }
    int Reserved8() override {
        return 0;
    }
    std::shared_ptr<IVehicleIndex> VehicleIndex() override {
        return std::make_shared<TVehicleIndex>();
    }
    int Reserved10() override {
        return 0;
    }
    int Reserved11() override {
        return 0;
    }
    int Reserved12() override {
        return 0;
    }
    void SetUserName(const QString& UserName) override {
        State().userName = UserName;
    }
    int Reserved14() override {
        return 0;
    }
    // Affects windows opened from now on; one already open keeps the parent it was made with. A
    // null Parent is accepted and gives windows without a parent.
    int SetParent(QWidget* Parent) override {
        State().parent = Parent;
        return 0;
    }
    int Reserved16() override {
        return 0;
    }
    void BringToFront() override {}
};

}  // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by its plain text; renaming
// any of these functions breaks such lookups.
EXPORT int TvAttachHost(const TvLibraryHost* host) {
    return AttachHost(host);
}

// What the vehicle search runs: each vehicle found as its MVI number and then
// the grid's cells: MVI number, year, make, model, tag, state and VIN (UTF-8). The number of
// vehicles, or -1 after a failure, which is shown.
EXPORT int MasterVehicleIndex_Search(const char* tag, const char* vin, FoundRow row,
                                     void* context) {
    // The error is caught here so that it does not cross the C interface as an exception. The -1
    // keeps a failure distinct from 0, a search that found no vehicles.
    try {
        return SendVehicles(QString::fromUtf8(tag), QString::fromUtf8(vin), row, context);
    } catch (const HostError& e) {
        ShowError(e.Message());
        return -1;
    }
}

// Indexes must point to a constructed shared_ptr, since it is assigned to: whatever it held before
// is released, and the caller then owns a share in the new object.
EXPORT void GetMasterIndexes(std::shared_ptr<IMasterIndexes>* Indexes) {
    *Indexes = std::make_shared<TMasterIndexes>();
}

#include "MasterIndexLib.moc"
