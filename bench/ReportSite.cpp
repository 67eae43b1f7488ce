/*
 * Prepares a cached site folder with one fixed report and starts the program's data modules over
 * it, once per process. The constructor takes the folder from the environment, adds the missing
 * rows in four steps, makes the site current and opens the report in a new offense module. Rows
 * are found again through fixed keys, so a second run over the same folder adds nothing twice.
 * Benchmarks enter through ReportSiteReady, which builds the site on first use and makes it
 * current again on each later call. Replay is separate from this state and needs only a list of
 * logged statements.
 */
#include "bench/ReportSite.h"

#include "foundation/dmCharges.h"
#include "foundation/dmMastCfg.h"
#include "platform/os/DriveTable.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"
#include "server/Site.h"

#include <benchmark/benchmark.h>

namespace bench {

namespace {

// Builds a repeatable 22-character key: BENCH, a three-letter kind and the number padded with
// zeros to 14 digits. Key("PER", 5) gives BENCHPER00000000000005. Rows refer to each other by
// calling this again with the same kind and number, so changing the format would orphan the rows
// in sites already cached. A kind of another length would change the key's length.
QString Key(const char* kind, int i) {
    return QStringLiteral("BENCH%1%2").arg(QLatin1String(kind)).arg(i, 14, 10, QChar(u'0'));
}

// 10 persons, 10 charges, 10 property items, 5 vehicles, 5 narratives, 3
// businesses and 3 weapons, with relationships, person, business and weapon links.
void AddReport(const server::SiteFolder& site) {
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    // The report row stands for the whole set. It is committed in one transaction with the rows
    // below, so finding it means the others were committed too. Rows added to this function later
    // would therefore not reach a site that already has the report; they need a step with its own
    // check, as the functions below have.
    if (offense
            ->Query(QStringLiteral("SELECT 1 FROM Offense WHERE UniqueKey = :Key"),
                    {{QStringLiteral("Key"), ReportKey}})
            ->RowCount() > 0)
        return;
    offense->StartTransaction();
    // Adds the report's number and key to the parameters of each statement, so the calls list only
    // what is particular to their row. Both are set even where the SQL names one or neither of
    // them, as in the person and charge links.
    const auto insert = [&](const char* sql, db::Parameters&& parameters) {
        parameters.Set(QStringLiteral("No"), ReportNo);
        parameters.Set(QStringLiteral("Report"), ReportKey);
        offense->Execute(QString::fromLatin1(sql), parameters);
    };
    // The report row's own key is :Report, the value that the rows below carry in
    // OffenseReportUniqueFKey. The shared parameters cover everything it needs, hence the empty
    // list.
    insert(
        "INSERT INTO Offense (UniqueKey, OFFENSENO, OFFDESC, OCCUR_DATE, REP_DATE, SUP_DATE, "
        "SUP_TIME, OffenseStatus) VALUES (:Report, :No, 'BURGLARY', '2026-11-30', '2026-11-30', "
        "'2026-12-01', '09:00', 8001)",
        {});
    // One pass writes a person, a charge, a property item and the two links of that person. The
    // links come last, so the rows they name already exist: person 0, the target of every
    // relationship, was written in the first pass, where it is also related to itself.
    for (int i = 0; i < 10; ++i) {
        // Persons 0 to 4 become victims and 5 to 9 suspects. AddDVSupplement relies on this split
        // when it takes person 0 as the victim and person 5 as the offender.
        const bool victim = i < 5;
        insert(
            "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, TYPE, CODE, "
            "ECSOID, LNAME, FNAME, MNAME, DOB, STREET, CITY) VALUES (:Key, :No, :Report, :Code, "
            ":Code, :Mni, :Last, 'ANN', 'B', '1980-01-01', 'MAIN ST', 'TOWN')",
            {{QStringLiteral("Key"), Key("PER", i)},
             {QStringLiteral("Code"), victim ? QStringLiteral("V") : QStringLiteral("S")},
             {QStringLiteral("Mni"), QStringLiteral("NOLINK26%1").arg(i + 1)},
             {QStringLiteral("Last"), QStringLiteral("PERSON %1").arg(i)}});
        insert(
            "INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CHARGENUM, FSN, "
            "FSDESC, FCICCODEV, COUNTS) VALUES (:Key, :No, :Report, :Num, '812.014', 'THEFT', "
            "'LARC', 1)",
            {{QStringLiteral("Key"), Key("CHG", i)}, {QStringLiteral("Num"), i + 1}});
        insert(
            "INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, SERNO, "
            "DESCRIPT, QUANTITY) VALUES (:Key, :No, :Report, 'S', :Serial, 'TV', 1)",
            {{QStringLiteral("Key"), Key("PRP", i)},
             {QStringLiteral("Serial"), QStringLiteral("SN%1").arg(i)}});
        // Each person is related to the first victim and charged with the like-numbered charge.
        insert(
            "INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, RELPER1TOPER2, Priority, "
            "OffenseNo) VALUES (:Key, :Victim, :Person, 1, 1, :No)",
            {{QStringLiteral("Key"), Key("REL", i)},
             {QStringLiteral("Victim"), Key("PER", 0)},
             {QStringLiteral("Person"), Key("PER", i)}});
        // Pairs equal numbers: for i = 7 the link PCH 7 joins person 7 to charge 7.
        insert(
            "INSERT INTO Off_PerChargeXref (UNIQUEKEY, PERSONID, CHARGEID, Priority) VALUES "
            "(:Key, :Person, :Charge, 1)",
            {{QStringLiteral("Key"), Key("PCH", i)},
             {QStringLiteral("Person"), Key("PER", i)},
             {QStringLiteral("Charge"), Key("CHG", i)}});
    }
    for (int i = 0; i < 5; ++i) {
        insert(
            "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, YEAR, MAKE, "
            "MODEL) VALUES (:Key, :No, :Report, '2020', 'FORD', 'F150')",
            {{QStringLiteral("Key"), Key("VEH", i)}});
        insert(
            "INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, SORTORDER, TYPE, "
            "NARRATIVE) VALUES (:Key, :No, :Report, :Order, 'O', 'The officer arrived.')",
            {{QStringLiteral("Key"), Key("NAR", i)}, {QStringLiteral("Order"), i}});
    }
    for (int i = 0; i < 3; ++i) {
        insert(
            "INSERT INTO OFF_BUSINESS (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, MBINO, "
            "BUSINESS) VALUES (:Key, :No, :Report, :Mbi, 'ACME')",
            {{QStringLiteral("Key"), Key("BUS", i)},
             {QStringLiteral("Mbi"), QStringLiteral("NOLINK26%1").arg(i + 1)}});
        // Charges 0 to 2 are linked to a business here as well as to a person above, so those
        // three have both kinds of link.
        insert(
            "INSERT INTO Off_BusChargeXref (UNIQUEKEY, BUSINESSID, CHARGEID, Priority, "
            "OffenseNo) VALUES (:Key, :Business, :Charge, 1, :No)",
            {{QStringLiteral("Key"), Key("BCH", i)},
             {QStringLiteral("Business"), Key("BUS", i)},
             {QStringLiteral("Charge"), Key("CHG", i)}});
        // Weapons carry only the report's number, not its key, and their priorities run from 1 to
        // 3.
        insert(
            "INSERT INTO OFF_WEAPON (UNIQUEKEY, OFFENSENO, WEAPONDESCR, PRIORITY) VALUES "
            "(:Key, :No, 'KNIFE', :Priority)",
            {{QStringLiteral("Key"), Key("WPN", i)}, {QStringLiteral("Priority"), i + 1}});
        // Two links for each weapon, six in all: weapon 2 is linked to person 2 with type P and to
        // charge 2 with type C. The kinds WXP and WXC keep the two link keys apart, since both use
        // the same number.
        for (const char* type : {"P", "C"})
            insert(
                "INSERT INTO Off_WeaponXref (UNIQUEKEY, OFFENSENO, WEAPONID, LINK, LINKTYPE) "
                "VALUES (:Key, :No, :Weapon, :Link, :Type)",
                {{QStringLiteral("Key"), Key(*type == 'P' ? "WXP" : "WXC", i)},
                 {QStringLiteral("Weapon"), Key("WPN", i)},
                 {QStringLiteral("Link"), Key(*type == 'P' ? "PER" : "CHG", i)},
                 {QStringLiteral("Type"), QString::fromLatin1(type)}});
    }
    offense->Commit();
}

// The report's vehicles as the vehicles section adds them: codes, an index
// number, a person and a vehicle type. Done apart from the report, so that a
// site cached before the vehicles had them gets them too.
void IndexReportVehicles(const server::SiteFolder& site) {
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    const QString type = QStringLiteral("BENCHVEHICLETYPE000001");
    // The vehicle type lives in the CFG database, outside the offense transaction, so it has its
    // own check. It is added before the vehicles that refer to it.
    if (cfg->Query(QStringLiteral("SELECT 1 FROM CfgPropertyType WHERE UniqueKey = :Key"),
                   {{QStringLiteral("Key"), type}})
            ->RowCount() == 0)
        cfg->Execute(QStringLiteral("INSERT INTO CfgPropertyType (UniqueKey, Description, Include, "
                                    "Vehicle) VALUES (:Key, 'AUTOMOBILE', 1, 1)"),
                     {{QStringLiteral("Key"), type}});
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->StartTransaction();
    // Vehicle i gets person i and index number i + 1, from MVI000001 to MVI000005. The test for a
    // null MVINo makes a repeated run change nothing, because the first run fills that column.
    for (int i = 0; i < 5; ++i)
        offense->Execute(
            QStringLiteral("UPDATE Off_Veh SET OFFENSENOB = :No, CODE1 = 'V', CODE2 = 'SV', "
                           "MVINo = :Mvi, PersonUniqueFKey = :Person, FK_PropertyType = :Type "
                           "WHERE UNIQUEKEY = :Key AND MVINo IS NULL"),
            {{QStringLiteral("No"), ReportNo},
             {QStringLiteral("Mvi"), QStringLiteral("MVI%1").arg(i + 1, 6, 10, QChar(u'0'))},
             {QStringLiteral("Person"), Key("PER", i)},
             {QStringLiteral("Type"), type},
             {QStringLiteral("Key"), Key("VEH", i)}});
    offense->Commit();
}

// The report's property items as the property editor shows them: each with
// an article and a value, the first two with a hit the pawn unit confirmed.
// Done apart from the report, as the vehicles' codes are.
void ArticleReportProperty(const server::SiteFolder& site) {
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    const QString article = QStringLiteral("BENCHPROPERTYTYPE00001");
    // True when the query finds no row for the key. It takes the connection as an argument because
    // it serves both the configuration and the offense database.
    const auto missing = [](db::Connection& connection, const char* sql, const QString& key) {
        return connection.Query(QLatin1String(sql), {{QStringLiteral("Key"), key}})->RowCount() ==
               0;
    };
    if (missing(*cfg, "SELECT 1 FROM CfgPropertyType WHERE UniqueKey = :Key", article))
        cfg->Execute(QStringLiteral("INSERT INTO CfgPropertyType (UniqueKey, Description, Include, "
                                    "Vehicle, Firearm) VALUES (:Key, 'COMPUTER HARDWARE/SOFTWARE', "
                                    "1, 0, 0)"),
                     {{QStringLiteral("Key"), article}});
    const int confirmed = 108003;
    // Looked up by ChoiceID rather than by the key inserted below, so a site that already has this
    // choice under another key keeps its own row and gets no second one.
    if (cfg->Query(QStringLiteral("SELECT 1 FROM CfgChoices WHERE ChoiceID = :Choice"),
                   {{QStringLiteral("Choice"), confirmed}})
            ->RowCount() == 0)
        cfg->Execute(
            QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, "
                           "LongDescr, Include, [Default], Priority) VALUES "
                           "('BENCHPAWNSTATUS0000001', 108, :Choice, 'CONFIRMED', 1, 0, 3)"),
            {{QStringLiteral("Choice"), confirmed}});
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->StartTransaction();
    for (int i = 0; i < 10; ++i) {
        // Values rise by 100 from 100 for item 0 to 1000 for item 9. An item that already has a
        // type is left as it is, value included.
        offense->Execute(
            QStringLiteral("UPDATE Off_Prp SET FK_PropertyType = :Type, [VALUE] = "
                           ":Value WHERE UNIQUEKEY = :Key AND FK_PropertyType IS NULL"),
            {{QStringLiteral("Type"), article},
             {QStringLiteral("Value"), 100 * (i + 1)},
             {QStringLiteral("Key"), Key("PRP", i)}});
        // The hit is checked apart from the update, so an item that already has its article can
        // still get a missing hit. Items 0 and 1 get tickets PT-1 and PT-2.
        if (i < 2 &&
            missing(*offense, "SELECT 1 FROM Pawn_Hit WHERE OffPropKey = :Key", Key("PRP", i)))
            offense->Execute(
                QStringLiteral("INSERT INTO Pawn_Hit (UNIQUEKEY, DATE, TIME, DESCRIPT, "
                               "OffPropKey, HitStatus, PawnRepNo) VALUES (:Hit, '2026-12-01', "
                               "'10:00', 'OFFENSE RPT SERNO HIT ON PROPERTY IN PAWN PROPERTY', "
                               ":Key, :Status, :Ticket)"),
                {{QStringLiteral("Hit"), Key("HIT", i)},
                 {QStringLiteral("Key"), Key("PRP", i)},
                 {QStringLiteral("Status"), confirmed},
                 {QStringLiteral("Ticket"), QStringLiteral("PT-%1").arg(i + 1)}});
    }
    offense->Commit();
}

// The report's supplement of the first victim and the first suspect, done
// apart from the report, as the vehicles' codes are.
void AddDVSupplement(const server::SiteFolder& site) {
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    // The supplement and its charge are committed together below, so the supplement's row alone
    // tells whether both are there.
    if (offense
            ->Query(QStringLiteral("SELECT 1 FROM Off_DVSupplement WHERE UniqueKey = :Key"),
                    {{QStringLiteral("Key"), DVSupplementKey}})
            ->RowCount() > 0)
        return;
    // The same paragraph three times, joined with CR LF, so the text has two breaks and none at
    // the end.
    QStringList paragraphs;
    for (int i = 0; i < 3; ++i)
        paragraphs << QStringLiteral("The victim had a bruise on her left forearm and a cut lip. "
                                     "She said the offender struck her twice during an argument.");
    offense->StartTransaction();
    offense->Execute(
        QStringLiteral(
            "INSERT INTO Off_DVSupplement (UniqueKey, OffenseNo, StatementOfRights, VictimFKey, "
            "OffenderFKey, VictimInflByAlcohol, OffenderInflByAlcohol, VictimInjury, "
            "VictimOffenderLiveTogether, VictimOffenderAreParents, ChildrenInvolved, "
            "ChildrenPresent, VictimPregnant, FamilyServicesNotified, "
            "PriorVictimOffenderComplaints, PriorComplaintsCount, RestrainingOrder, "
            "PriorRestrainingOrders, ScenePhotographs, VictimPhotographs, ReportedVia911, "
            "Firearm, Knife, KnifeDesc, HandsFistsFeet, Verbal, OtherWeapon, "
            "OtherDangerousWeapon, WeaponCausingMostInjury, VictimObservations, Advised, "
            "Counseled, ReferredVictimTo) VALUES (:Key, :No, 63001, :Victim, :Offender, 0, 1, "
            "24001, '1', 'True', 'False', 'False', 'False', 'True', 'YES', '2', 'False', 'UNK', "
            "'True', 'True', 'True', 'False', 'True', '1 KITCHEN KNIFE', 'True', 'True', 'False', "
            "'False', 'FISTS', :Observations, 1, 1, 'SHELTER')"),
        {{QStringLiteral("Key"), DVSupplementKey},
         {QStringLiteral("No"), ReportNo},
         {QStringLiteral("Victim"), Key("PER", 0)},
         {QStringLiteral("Offender"), Key("PER", 5)},
         {QStringLiteral("Observations"), paragraphs.join(QStringLiteral("\r\n"))}});
    // Ties the supplement to charge 0 of the report. The key is a literal because there is a
    // single such row.
    offense->Execute(
        QStringLiteral("INSERT INTO Off_DVSuppCharge (UniqueKey, OffenseNo, DVSupplementFKey, "
                       "ChargeFKey) VALUES ('BENCHDVSUPPCHARGE00001', :No, :Key, :Charge)"),
        {{QStringLiteral("No"), ReportNo},
         {QStringLiteral("Key"), DVSupplementKey},
         {QStringLiteral("Charge"), Key("CHG", 0)}});
    offense->Commit();
}

}  // namespace

// The site is built on the first call and kept until the process ends. A failed setup is not tried
// again: later calls return the same object with its error.
ReportSite& ReportSite::Instance() {
    static ReportSite site;
    return site;
}

// Defined here and not in the header, where TdtmCharges and TdtmMastCfg are only declared:
// unique_ptr needs the complete types to delete them.
ReportSite::~ReportSite() = default;

ReportSite::ReportSite() {
    // The second variable is used only when the first is not set at all. A first variable set to
    // an empty text leaves the root empty and ends in the error below.
    root_ = qEnvironmentVariable("TERVALA_BENCH_REPORT_SITE",
                                 qEnvironmentVariable("TERVALA_BENCH_SITE_100K"));
    // Without a folder the modules are never made and offense_ stays null, so callers must look at
    // Error() before they use Module().
    if (root_.isEmpty()) {
        error_ = QStringLiteral("TERVALA_BENCH_SITE_100K is not set; run tools/bench");
        return;
    }
    server::RegisterServerObjects();
    // The report goes in first, since the next three steps update its rows or refer to them by
    // key. On a site without those rows the updates would match nothing.
    AddReport(server::SiteFolder(root_));
    IndexReportVehicles(server::SiteFolder(root_));
    ArticleReportProperty(server::SiteFolder(root_));
    AddDVSupplement(server::SiteFolder(root_));
    // Must come before the data modules are made, because they read the configuration of the site
    // that is current at that moment.
    MakeCurrent();
    // The hooks are filled before any module is made. The first two answer with an empty text and
    // the factory with a null pointer, so no MNI module is created through it.
    MastCfgLoggedInPerNo.Install([] { return QString(); });
    MastCfgUserPrimaryAgency.Install([] { return QString(); });
    TdtmOffense::MNIFactory.Install([]() -> TdtmMNI* { return nullptr; });
    // Each module is owned by a member and also published through a global pointer before the next
    // one is made. The members are declared in this same order, so they are destroyed in reverse,
    // the offense module first.
    mastCfg_ = std::make_unique<TdtmMastCfg>();
    dtmMastCfg = mastCfg_.get();
    charges_ = std::make_unique<TdtmCharges>();
    dtmCharges = charges_.get();
    offense_ = std::make_unique<TdtmOffense>();
    dtmOffense = offense_.get();
    // Both groups of data sets are set up before the report is opened on them.
    offense_->InitializeAndActivateDataSets();
    offense_->InitializeAndActivateDataSets2();
    offense_->SetParamsAndOpenOffense(ReportKey);  // warms the statement caches
}

// Const because it changes settings of the whole process and nothing in the object. For a root of
// /tmp/site the drive table reads "C: fixed /tmp/site; R: fixed /".
void ReportSite::MakeCurrent() const {
    os::SetProgramFile(root_ + QStringLiteral("/Tervala.App/offense"));
    // R: keeps every other folder reachable, the other benchmarks' temporary sites too.
    os::DriveTable::Install(os::DriveTable::Parse(QStringLiteral("C: fixed ") + root_ +
                                                  QStringLiteral("; R: fixed /")));
}

bool ReportSiteReady(benchmark::State& state) {
    // The first benchmark to get here pays for the whole setup, before its timing loop starts.
    const ReportSite& site = ReportSite::Instance();
    if (!site.Error().isEmpty()) {
        // SkipWithError only marks the run and does not leave the benchmark's function, so the
        // caller has to return when it gets false.
        state.SkipWithError(site.Error().toUtf8().constData());
        return false;
    }
    site.MakeCurrent();
    return true;
}

// Statements run in the order they were logged, each on the connection it was logged with, so
// those connections must still exist. An empty list does nothing.
void Replay(const std::vector<db::LoggedStatement>& statements) {
    for (const db::LoggedStatement& statement : statements) {
        // A copy for each run, so the logged parameters stay as recorded when the same list is
        // replayed in the next iteration.
        db::Parameters parameters = statement.parameters;
        // Leading white space and letter case don't matter, so "  select 1" counts as a query. A
        // statement that begins with another word, even one that returns rows, is executed without
        // reading them. DoNotOptimize keeps the compiler from dropping the row count as unused.
        if (statement.sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            benchmark::DoNotOptimize(
                statement.connection->Query(statement.sql, parameters)->RowCount());
        else
            statement.connection->Execute(statement.sql, parameters);
    }
}

}  // namespace bench
