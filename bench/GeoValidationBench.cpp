/*
 * Times address validation against plain Qt copies of its list forms plus the same SQL run
 * directly. The site is built once, on the first call to GeoSite::Instance, and is shared by the
 * three benchmarks. Ready then runs both searches untimed: the modal handler set by UsingGeoSite
 * copies each list form into a floor kept by its caption, and the statement log fills one vector
 * per search. BM_FloorGeoValidate replays those floors and statements, so it depends on Ready
 * having run first.
 */
#include "bench/Floor.h"
#include "bench/Ratios.h"
#include "foundation/dmMastCfg.h"
#include "offense/utReportEditorHooks.h"
#include "platform/db/Connection.h"
#include "platform/os/DriveTable.h"
#include "platform/os/System.h"
#include "platform/ui/Modal.h"
#include "server/ServerObjects.h"
#include "server/Site.h"
#include "site/RowWriter.h"
#include "validation/fmGeoValidation.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <map>

// Address validation over a dispatch geography of 100,000 rows (2,000
// streets with their blocks and cross streets, 5,000 places of which 2,000
// begin "ST") in a site made in a temporary folder: a block of a street of 50
// blocks, and the name search "ST" with its 2,000 places, each up to its list
// (whose first row is taken) and back with the values, against the lists'
// floors shown by plain Qt with the statements those calls sent, as the
// engine logged them, run directly. Also a quick key's single place.

namespace {

const int Streets = 2000;
const int Places = 5000;
// Places numbered below this get the "ST PLACE " prefix, the rest "PLACE ", so the search "ST"
// matches place names of the first group.
const int PlacesNamedSt = 2000;

// The index wraps at Streets, so callers may run past the end: 2000 gives "AVENUE 0000", and place
// 4321 stands on "AVENUE 0321".
QString StreetName(int i) {
    return QStringLiteral("AVENUE %1").arg(i % Streets, 4, 10, QLatin1Char('0'));
}

void AddGeography(const server::SiteFolder& site) {
    const auto cad = site.Connect(QStringLiteral("CAD"));
    site::RowWriter writer(*cad);
    // One transaction holds both loops. If an insert throws, Commit is not reached and the
    // exception ends up in GeoSite's constructor, which keeps its text.
    cad->StartTransaction();
    for (int i = 0; i < Streets; ++i) {
        // 95,000 blocks in all: half the streets have 50, half 45.
        const int blocks = i % 2 ? 45 : 50;
        // Block 25 of "AVENUE 0008" runs from 2500 to 2599 between "AVENUE 0034" and "AVENUE
        // 0035", in areas Z7 and D7. A block's second cross street is the next block's first.
        for (int b = 0; b < blocks; ++b)
            writer.Insert("CADGEO", {{"STREET", StreetName(i)},
                                     {"RANGE_FROM", b * 100},
                                     {"RANGE_TO", b * 100 + 99},
                                     {"ODD_EVEN", "A"},
                                     {"CROSS1", StreetName(i + 1 + b)},
                                     {"CROSS2", StreetName(i + 2 + b)},
                                     {"CROSS1_LOOKUP", true},
                                     {"CROSS2_LOOKUP", true},
                                     {"CITY", "TERVALA"},
                                     {"STATE", "FL"},
                                     {"ZIP", "32000"},
                                     {"GEO_PRIMARY_AREA", QStringLiteral("Z%1").arg(b % 9)},
                                     {"GEO_LAW_SUB1", QStringLiteral("D%1").arg(b % 9)},
                                     {"MAP_Y", "30.44"},
                                     {"MAP_X", "-84.28"}});
    }
    for (int p = 0; p < Places; ++p) {
        // Four padded digits make each quick key distinct: place 4321 is "PLACE 4321" with key
        // "QK4321", at number 4421 on the odd side.
        const QString number = QStringLiteral("%1").arg(p, 4, 10, QLatin1Char('0'));
        writer.Insert("CADGEO", {{"STREET", StreetName(p)},
                                 {"RANGE_FROM", 100 + p},
                                 {"RANGE_TO", 100 + p},
                                 {"ODD_EVEN", p % 2 ? "O" : "E"},
                                 {"CITY", "TERVALA"},
                                 {"STATE", "FL"},
                                 {"ZIP", "32000"},
                                 {"GEO_PRIMARY_AREA", "Z1"},
                                 {"PLACENAME", (p < PlacesNamedSt ? QStringLiteral("ST PLACE ")
                                                                  : QStringLiteral("PLACE ")) +
                                                   number},
                                 {"QK_PLACE", QStringLiteral("QK") + number}});
    }
    cad->Commit();
}

// Pads the values to fixed widths: "2550" becomes four blanks and the digits, and an empty number
// becomes eight blanks.
TGeoAddressValues Typed(const QString& number, const QString& street) {
    TGeoAddressValues values;
    values.StreetNumber = number.rightJustified(8);
    values.StreetDirection = QStringLiteral("  ");
    values.Street = street.leftJustified(30);
    return values;
}

// The one site of this benchmark, with its module, floors and logged statements. It is a
// function's static, so it lives until the process exits.
class GeoSite {
public:
    static GeoSite& Instance() {
        static GeoSite site;
        return site;
    }
    const QString& Error() const { return error_; }
    TdtmMastCfg& Module() { return *module_; }
    // The lists' floors, made from the form as it showed each, by caption.
    std::map<QString, std::unique_ptr<QWidget>> floors;
    std::vector<db::LoggedStatement> rangeStatements, placeStatements;

private:
    GeoSite() {
        try {
            server::RegisterServerObjects();
            os::DriveTable::Install(os::DriveTable::RootOnly());
            server::CreateSite(site_.Root(), QString());
            AddGeography(site_);
            // Nobody is logged in, as before any other benchmark's login.
            if (!MastCfgLoggedInPerNo.IsInstalled())
                MastCfgLoggedInPerNo.Install([] { return QString(); });
            if (!MastCfgUserPrimaryAgency.IsInstalled())
                MastCfgUserPrimaryAgency.Install([] { return QString(); });
            // The program file points into this site's folder just while the module is
            // constructed, then gets its former value back for the code that runs later.
            const QString program = os::ProgramFile();
            os::SetProgramFile(site_.Root() + QStringLiteral("/Tervala.App/offense"));
            module_ = std::make_unique<TdtmMastCfg>();
            os::SetProgramFile(program);
        } catch (const std::exception& e) {
            // Caught here, the failure still leaves the static constructed, so the setup is not
            // tried again and each benchmark skips with the same message.
            error_ = QString::fromUtf8(e.what());
            return;
        }
        // Widgets have to be gone before the QApplication is, and this static would outlive it.
        bench::BeforeApplicationEnds([this] { floors.clear(); });
    }

    QString error_;
    // Declared before site_, whose path is taken from it, and destroyed after site_ and module_.
    QTemporaryDir folder_;
    server::SiteFolder site_{folder_.filePath(QStringLiteral("site"))};
    std::unique_ptr<TdtmMastCfg> module_;
};

// The site's module is the global one while a benchmark runs; the others'
// comes back after it.
class UsingGeoSite {
public:
    explicit UsingGeoSite(GeoSite& site) : previous_(dtmMastCfg) {
        dtmMastCfg = &site.Module();
        // Stands in for the user at the list: the form is shown and laid out before it is copied,
        // so the floor gets its final geometry. A floor is built just the first time a caption
        // turns up, which Ready's untimed runs bring about.
        ui::SetModalHandler(QStringLiteral("TfrmGeoValidation"), [&site](QDialog& form) {
            form.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            auto& floor = site.floors[form.windowTitle()];
            if (!floor) floor = bench::BuildFloor(form);
            form.hide();
            return static_cast<int>(QDialog::Accepted);
        });
    }
    ~UsingGeoSite() {
        // The handler is cleared, not put back to an earlier one, so two of these objects must not
        // overlap. Ready's ends with its block, before a benchmark makes its own.
        ui::ClearModalHandler(QStringLiteral("TfrmGeoValidation"));
        dtmMastCfg = previous_;
    }
    UsingGeoSite(const UsingGeoSite&) = delete;
    UsingGeoSite& operator=(const UsingGeoSite&) = delete;

private:
    // Reads as null if that module is deleted in the meantime, so no dangling pointer is restored.
    QPointer<TdtmMastCfg> previous_;
};

bool Validate(const QString& number, const QString& street) {
    TGeoAddressValues values = Typed(number, street);
    const bool chosen = validation::GeoValidateAddress(values);
    // Events the call left posted are handled here, within the iteration that caused them.
    QCoreApplication::processEvents();
    return chosen;
}

// Both captions must equal the form's window titles to the letter: they are the keys of floors,
// and at() throws on a missing one.
const QString StreetCaption = QStringLiteral("SELECT STREET ADDRESS (Press [ESCAPE] to Cancel)");
const QString PlaceCaption = QStringLiteral("SELECT PLACE / LANDMARK (Press [ESCAPE] to Cancel)");
// An even-numbered street, so one with 50 blocks; 2550 falls in its block from 2500 to 2599.
const QString RangeNumber = QStringLiteral("2550");
const QString RangeStreet = QStringLiteral("AVENUE 0008");
const QString PlacePrefix = QStringLiteral("ST");

GeoSite* Ready(benchmark::State& state) {
    GeoSite& site = GeoSite::Instance();
    if (!site.Error().isEmpty()) {
        state.SkipWithError(site.Error().toUtf8().constData());
        return nullptr;
    }
    // An empty log means the site is not prepared yet, so this block runs for whichever benchmark
    // comes first.
    if (site.rangeStatements.empty()) {
        const UsingGeoSite using_(site);
        Validate(RangeNumber, RangeStreet);  // warms the statement caches
        Validate(QString(), PlacePrefix);
        db::SetStatementLogForTesting(&site.rangeStatements);
        Validate(RangeNumber, RangeStreet);
        db::SetStatementLogForTesting(&site.placeStatements);
        Validate(QString(), PlacePrefix);
        // Logging stops here, or the timed runs would add to placeStatements and the floor would
        // replay more than one search.
        db::SetStatementLogForTesting(nullptr);
    }
    return &site;
}

void BM_GeoValidate(benchmark::State& state) {
    GeoSite* site = Ready(state);
    if (!site) return;
    const UsingGeoSite using_(*site);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Validate(RangeNumber, RangeStreet));
        benchmark::DoNotOptimize(Validate(QString(), PlacePrefix));
    }
}

// The two lists' floors shown, each with the statements of its call.
void BM_FloorGeoValidate(benchmark::State& state) {
    GeoSite* site = Ready(state);
    if (!site) return;
    const std::pair<const QWidget*, const std::vector<db::LoggedStatement>*> calls[] = {
        {site->floors.at(StreetCaption).get(), &site->rangeStatements},
        {site->floors.at(PlaceCaption).get(), &site->placeStatements}};
    for (auto _ : state)
        for (const auto& [floor, statements] : calls) {
            // Copies the kept floor anew in each iteration, so making and destroying the widgets
            // is timed as well as showing them.
            bench::ShowFloor(*bench::BuildFloor(*floor));
            for (const db::LoggedStatement& statement : *statements) {
                // Query gets its own copy, which leaves the logged parameters as recorded for the
                // next iteration.
                db::Parameters parameters = statement.parameters;
                benchmark::DoNotOptimize(
                    statement.connection->Query(statement.sql, parameters)->RowCount());
            }
        }
    // Statements in one iteration, both searches together, set once after the loop.
    state.counters["statements"] =
        static_cast<double>(site->rangeStatements.size() + site->placeStatements.size());
}

// A quick key's single place, taken without a list, form included.
void BM_GeoQuickKey(benchmark::State& state) {
    GeoSite* site = Ready(state);
    if (!site) return;
    const UsingGeoSite using_(*site);
    for (auto _ : state)
        benchmark::DoNotOptimize(Validate(QString(), QStringLiteral("QK4321")));
}

BENCHMARK(BM_GeoQuickKey)->Unit(benchmark::kMillisecond)->Repetitions(bench::Repetitions(9));

// Registers the pair by passing the functions themselves, which is why neither has a BENCHMARK
// line.
const bench::RatioRegistrar GeoValidate({"geo_validate", "BM_GeoValidate", "BM_FloorGeoValidate",
                                         2},
                                        {BM_GeoValidate, BM_FloorGeoValidate, 9,
                                         bench::InMilliseconds});
// The string repeats the name BENCHMARK takes from the function, so a rename has to change both.
const bench::MedianRegistrar GeoQuickKey({"geo_quick_key", "BM_GeoQuickKey", 50});

}  // namespace
