/*
 * Generates bulk offense reports and writes them to a site in batches. GenerateReports reads the
 * last used numbers once, counts them up in memory, has GeneratedReportRows build the rows of each
 * report and passes these to a RowWriter. Apart from the random row keys, all content is computed
 * from the report's index i, the numbers handed in and now, mostly by remainders of i. The
 * counters are stored in the same transaction as the rows that used them, so the two are committed
 * together.
 */
#include "site/ReportGenerator.h"

#include "platform/core/Exceptions.h"
#include "server/NextNumber.h"
#include "site/DemoSeed.h"
#include "site/RowWriter.h"

#include <map>
#include <tuple>

namespace site {

namespace {

constexpr qint64 MaxReports = 1000000;
constexpr int Years = 5;

// Units, Offenses, FirstNames, Streets and Charges are indexed below with their lengths written as
// numbers (3, 6, 10, 6 and 4). Changing the length of one of these lists means changing those
// remainders too; with a shorter list the old ones would read past its end.
const char* const Units[] = {"PATROL", "CID", "TRAFFIC"};
const char* const Offenses[] = {"Burglary", "Theft", "Battery", "Vandalism", "Fraud", "Trespass"};
// Last names: a stem of three letters and an ending. The 950 stems are
// taken in turn, so that each three-letter prefix names about 0.1% of the
// master names.
constexpr char StemFirst[] = "BCDFGHJKLMNPRSTVWYZ";
constexpr char StemVowels[] = "AEIOU";
constexpr char StemLast[] = "LNRSTMDKBP";
// 19 first letters, 5 vowels and 10 last letters give 950; the - 1 leaves out each string's
// terminating zero.
constexpr qint64 Stems = (sizeof StemFirst - 1) * (sizeof StemVowels - 1) * (sizeof StemLast - 1);
const char* const Endings[] = {"SON",  "TON", "LEY", "MAN", "ER", "ING", "FORD",
                               "WELL", "OTT", "ARD", "INS", "EN", "ICK"};
const char* const Businesses[] = {"HARBOR FREIGHT LINES", "SUNCOAST DINER", "TERVALA MEDICAL",
                                  "GULF BUILDERS", "PINE RIDGE SCHOOL"};
const char* const FirstNames[] = {"JAMES", "MARIA", "ROBERT", "LINDA",  "MICHAEL",
                                  "ANA",   "DAVID", "SUSAN",  "CARLOS", "EMILY"};
const char* const Streets[] = {"MAIN ST", "OAK AVE", "BAY DR", "PINE RD", "CEDAR LN", "HARBOR WAY"};
// Statute, description and the state's code.
const std::tuple<const char*, const char*, const char*> Charges[] = {
    {"784.03", "Battery", "1313"},
    {"812.014", "Theft", "2399"},
    {"810.02", "Burglary", "2299"},
    {"806.13", "Criminal mischief", "2901"}};

// The n-th name of the pool; consecutive n take other stems.
QString LastName(qint64 n) {
    // The stem number is split like a number of mixed base: first letter, vowel, last letter. For
    // n = 200 the stem is 1400 % 950 = 450, which gives 450 / 50 = 9 (M), 45 % 5 = 0 (A) and 450 %
    // 10 = 0 (L); the ending is 200 / 950 = 0, so the name is MALSON. The ending changes after 950
    // names, and with 13 endings the pool repeats after 12,350.
    const qint64 stem = n * 7 % Stems;  // 7 and 950 share no factor: every stem in turn
    const qint64 vowels = sizeof StemVowels - 1, lasts = sizeof StemLast - 1;
    return QString(QLatin1Char(StemFirst[stem / (vowels * lasts)])) +
           QLatin1Char(StemVowels[stem / lasts % vowels]) + QLatin1Char(StemLast[stem % lasts]) +
           QLatin1String(Endings[n / Stems % std::size(Endings)]);
}

// Registration tags: a prefix of three letters and four digits. The 1,000
// prefixes are taken in turn, so that each names about 0.1% of the master
// vehicles; none begins with "A", the demo's own.
constexpr char TagFirst[] = "BCDEFGHJKL";
constexpr char TagSecond[] = "MNPRSTVWXY";
constexpr char TagThird[] = "ABCDEFGHJK";
// The product of the three alphabets above, ten letters each. RegistrationTag takes one decimal
// digit of the prefix number for each letter, so each alphabet has to keep ten letters.
constexpr qint64 TagPrefixes = 1000;
const std::pair<const char*, const char*> Models[] = {
    {"FORD", "F150"},     {"TOYOTA", "CAMRY"}, {"HONDA", "CIVIC"},  {"CHEVROLET", "MALIBU"},
    {"NISSAN", "ALTIMA"}, {"DODGE", "RAM"},    {"JEEP", "CHEROKEE"}};
const char* const BodyStyles[] = {"4D", "2D", "PK", "SU", "VN"};

// The tag of the i-th master vehicle; unique for the first ten million.
QString RegistrationTag(qint64 i) {
    // For i = 1234 the prefix is 8638 % 1000 = 638, whose digits pick H, R and J, and the number
    // is 1234 / 1000 = 1, so the tag is HRJ0001.
    const qint64 prefix = i * 7 % TagPrefixes;  // 7 and 1,000 share no factor
    return QString(QLatin1Char(TagFirst[prefix / 100])) + QLatin1Char(TagSecond[prefix / 10 % 10]) +
           QLatin1Char(TagThird[prefix % 10]) +
           QStringLiteral("%1").arg(i / TagPrefixes % 10000, 4, 10, QChar(u'0'));
}

// The master-name number of a sequence number: "MNI" and at least six digits.
QString MasterNameNumber(qint64 sequence) {
    // Six is a minimum width: 42 becomes MNI000042, while 1234567 keeps its seven digits.
    return QStringLiteral("MNI%1").arg(sequence, 6, 10, QChar(u'0'));
}

// The last number of a master index's sequence (one row), and storing it.
qint64 LastIndexNumber(db::Connection& connection, const char* sequence) {
    // A table name cannot be a bound parameter, so it is put into the text; the callers here pass
    // literals.
    const auto rows =
        connection.Query(QStringLiteral("SELECT LastNumber FROM %1").arg(QLatin1String(sequence)));
    // An empty sequence table counts as 0, so the first number handed out is 1.
    return rows->RowCount() > 0 ? rows->Value(0, 0).toLongLong() : 0;
}

void StoreLastIndexNumber(db::Connection& connection, const char* sequence, qint64 last) {
    // The UPDATE has no WHERE because the table holds one row. When it changes no row, the table
    // was empty and the row is inserted instead.
    if (connection.Execute(
            QStringLiteral("UPDATE %1 SET LastNumber = :Last").arg(QLatin1String(sequence)),
            {{QStringLiteral("Last"), last}}) == 0)
        RowWriter(connection).Insert(sequence, {{"LastNumber", last}});
}

// The master vehicle of a master name (its key): the vehicle and its link.
void AddMasterVehicleRows(std::vector<TableRow>& rows, qint64 i, qint64 masterVehicle,
                          const QString& person, const QDateTime& reported) {
    // The key is made here rather than by the RowWriter because the VehiclePerson row below needs
    // it before anything is inserted.
    const QString vehicle = RowWriter::NewKey();
    const auto& [make, model] = Models[i % std::size(Models)];
    // The numbers come from masterVehicle and the looks from i. For masterVehicle 42 the MVINo is
    // MVI000042 and the VIN is 1GV and fourteen digits, 17 characters in all.
    rows.push_back({"Vehicle",
                    {{"UniqueKey", vehicle},
                     {"MVINo", QStringLiteral("MVI%1").arg(masterVehicle, 6, 10, QChar(u'0'))},
                     {"VIN", QStringLiteral("1GV%1").arg(masterVehicle, 14, 10, QChar(u'0'))},
                     {"Make", make},
                     {"Model", model},
                     {"Year", QString::number(2000 + i % 25)},
                     {"BodyStyle", BodyStyles[i % std::size(BodyStyles)]},
                     {"Doors", i % 2 ? 4 : 2},
                     {"RegistrationTag", RegistrationTag(i)},
                     {"RegistrationState", "FL"},
                     {"CreatedDate", reported}}});
    rows.push_back({"VehiclePerson",
                    {{"UniqueKey", RowWriter::NewKey()},
                     {"VehicleKey", vehicle},
                     {"PersonKey", person},
                     {"CreatedDate", reported}}});
}

// The master name of a report's first person: the record, its current
// address and, for one in ten, an older address, an occupation and a phone.
QString AddMasterNameRows(std::vector<TableRow>& rows, qint64 i, const QString& number,
                          const Row& names, const QDateTime& reported) {
    const QString key = RowWriter::NewKey();
    // The record takes over the names of the report's person, so that both rows describe the same
    // one. The addresses, phone and occupation are tied to it by number, the vehicle by the key
    // returned here.
    Row person = names;
    person.insert(person.begin(), {{"UniqueKey", key}, {"ECSOID", number}});
    rows.push_back({"MNI", person});
    // Between 30 and 729 days before the report. The older address below is dated another 800 days
    // back, so it precedes the current one.
    const QDateTime moved = reported.addDays(-30 - i % 700);
    rows.push_back({"MNI_ADD",
                    {{"UNIQUEKEY", RowWriter::NewKey()},
                     {"ECSOID", number},
                     {"HOUSENU", QString::number(10 + i % 4000)},
                     {"STREET", Streets[(i + 2) % 6]},
                     {"CITY", "TERVALA"},
                     {"STATE", "FL"},
                     {"ZIP", "32001"},
                     {"DATE", moved},
                     {"CURRENTADD", true}}});
    // These are the same reports that GeneratedReportRows leaves unfinished, as both go by i % 10
    // == 0.
    if (i % 10 != 0) return key;
    rows.push_back({"MNI_ADD",
                    {{"UNIQUEKEY", RowWriter::NewKey()},
                     {"ECSOID", number},
                     {"HOUSENU", QString::number(20 + i % 3000)},
                     {"STREET", Streets[(i + 4) % 6]},
                     {"CITY", "TERVALA"},
                     {"STATE", "FL"},
                     {"ZIP", "32002"},
                     {"DATE", moved.addDays(-800)},
                     {"CURRENTADD", false}}});
    const QString phone = RowWriter::NewKey();
    rows.push_back({"MNI_PHONE",
                    {{"UniqueKey", phone},
                     {"MniNo", number},
                     {"Phone", QStringLiteral("850555%1").arg(i % 10000, 4, 10, QChar(u'0'))},
                     {"PhoneType", 2},
                     {"PrimaryNumber", true},
                     {"Date", moved}}});
    // The phone's key links the occupation to the phone row above. i is a multiple of ten here, so
    // i % 5 would pick the first business each time; i / 10 goes through them all, and i = 30
    // gives GULF BUILDERS.
    rows.push_back({"MNI_OCCU",
                    {{"UNIQUEKEY", RowWriter::NewKey()},
                     {"ECSOID", number},
                     {"TITLE", "CLERK"},
                     {"BUSINESS", Businesses[i / 10 % std::size(Businesses)]},
                     {"CITY", "TERVALA"},
                     {"STATE", "FL"},
                     {"FKPHONENUM", phone},
                     {"DATE", moved}}});
    return key;
}

// The last report number of each year that GeneratedReportYear can return. A year without a
// sequence row gets 0, so its numbering starts at 1.
std::map<int, qint64> LastNumbers(db::Connection& connection, int year) {
    std::map<int, qint64> last;
    for (int y = year - Years + 1; y <= year; ++y) {
        const auto rows = connection.Query(
            QStringLiteral("SELECT LastNumber FROM CfgNumberSequence WHERE NumberType = 'OFF' AND "
                           "Agency = :Agency AND SequenceYear = :Year"),
            {{QStringLiteral("Agency"), QLatin1String(DemoAgency)}, {QStringLiteral("Year"), y}});
        last[y] = rows->RowCount() > 0 ? rows->Value(0, 0).toLongLong() : 0;
    }
    return last;
}

void StoreLastNumbers(db::Connection& connection, const std::map<int, qint64>& last) {
    RowWriter writer(connection);
    // All the years in the map are written, also those that used no number in this batch. A year
    // whose UPDATE finds no row gets a new one, which the next batch then updates.
    for (const auto& [year, number] : last) {
        db::Parameters key = {{QStringLiteral("Agency"), QLatin1String(DemoAgency)},
                              {QStringLiteral("Year"), year},
                              {QStringLiteral("Last"), number}};
        if (connection.Execute(
                QStringLiteral("UPDATE CfgNumberSequence SET LastNumber = :Last WHERE "
                               "NumberType = 'OFF' AND Agency = :Agency AND "
                               "SequenceYear = :Year"),
                key) == 0)
            writer.Insert("CfgNumberSequence", {{"NumberType", "OFF"},
                                                {"Agency", QLatin1String(DemoAgency)},
                                                {"SequenceYear", year},
                                                {"LastNumber", number}});
    }
}

}  // namespace

// With now in 2026, i = 0 gives 2026, i = 4 gives 2022 and i = 5 gives 2026 again. The range has
// to agree with the years that LastNumbers reads.
int GeneratedReportYear(qint64 i, const QDateTime& now) {
    return now.date().year() - static_cast<int>(i % Years);
}

std::vector<TableRow> GeneratedReportRows(qint64 i, qint64 sequence, qint64 masterName,
                                          qint64 masterVehicle, const QDateTime& now) {
    const int year = GeneratedReportYear(i, now);
    const QString number = server::FormatReportNumber(QLatin1String(DemoAgency), year,
                                                      QStringLiteral("OFF"), sequence);
    // This year's reports go back from now by five minutes for each i, so none lies in the future:
    // i = 100 is 8 hours 20 minutes ago, and the remainder limits the reach to about 300 days.
    // Earlier years take month, day and hour from i; days stop at 28 so that every month has them.
    // With now in 2026, i = 7 is 2024-08-08 07:00.
    const QDateTime reported =
        year == now.date().year()
            ? now.addSecs(-(i % 86400) * 300)
            : QDateTime(QDate(year, 1 + i % 12, 1 + i % 28), QTime(i % 24, 0), Qt::UTC);
    // Dates are stored as midnight UTC, with the time of day in a text column of its own.
    const QDateTime day(reported.date(), QTime(0, 0), Qt::UTC);
    const char* unit = Units[i % 3];
    // The year goes by i % 5, so the unfinished reports all carry this year's numbers, and those
    // finished but not approved carry last year's.
    const int state = static_cast<int>(i % 10);  // 0 not finished, 1 finished, else approved
    const QString report = RowWriter::NewKey();
    std::vector<TableRow> rows;
    // Columns without a value stay in the row as a null QVariant. All reports thus share one
    // column list, and the RowWriter needs one statement for the table.
    rows.push_back(
        {"Offense",
         {{"UniqueKey", report},
          {"OFFENSENO", number},
          {"OFFDESC", Offenses[i % 6]},
          {"REP_DATE", day},
          {"REP_TIME", reported.time().toString(QStringLiteral("hh:mm"))},
          {"OCCUR_DATE", day.addDays(-1)},
          {"OCCUR_TIME", "21:40"},
          {"SUP_DATE", day},
          {"SUP_TIME", "08:00"},
          {"OC_HOUSENU", QString::number(100 + i % 9000)},
          {"OC_STREET", Streets[i % 6]},
          {"OC_CITY", "TERVALA"},
          {"OC_ZONE", QStringLiteral("Z%1").arg(1 + i % 3)},
          {"OFFREPPERNO", i % 2 ? "00200" : "00400"},
          {"OFFREPNAME", i % 2 ? "Marcus Bell" : "Jorge Rivera"},
          {"OFFREPUNIT", unit},
          {"FORWARD", unit},
          {"FINISHED", state >= 1 ? "X" : ""},
          {"OfficerCompleted", state >= 1},
          {"SUPAPPROVE", state >= 2 ? QVariant("X") : QVariant()},
          {"OffenseStatus", state >= 2 ? QVariant(8001 + static_cast<int>(i % 8)) : QVariant()},
          {"CHECKEDOUT", false},
          {"EnteredInCIC", "N"}}});
    // The first person is the master name's.
    const QString mni = MasterNameNumber(masterName);
    // Person 0 is the victim row (V) with a master name, person 1 the row coded S without one. The
    // second last name is taken 475 places further on, half the stems away: report 0 has JAMES
    // BALSON and SUSAN MIMSON.
    for (int person = 0; person < 2; ++person) {
        const Row names = {
            {"LNAME", LastName(i + person * (Stems / 2))},
            {"FNAME", FirstNames[(i + person * 7) % 10]},
            {"MNAME", QString(QLatin1Char(static_cast<char>('A' + (i + person) % 26)))},
            {"DOB",
             QDateTime(QDate(1950 + static_cast<int>((i + person) % 55), 1 + i % 12, 1 + i % 28),
                       QTime(0, 0), Qt::UTC)}};
        Row row = {{"UniqueKey", RowWriter::NewKey()},
                   {"OFFENSENO", number},
                   {"OffenseReportUniqueFKey", report},
                   {"CODE", person == 0 ? "V" : "S"}};
        row.insert(row.end(), names.begin(), names.end());
        // Each table's rows name the same columns.
        row.push_back({"ECSOID", person == 0 ? QVariant(mni) : QVariant()});
        // AddMasterNameRows runs first, as its result is an argument of the outer call. The master
        // name's rows therefore precede the vehicle and the link that names its key, and all of
        // them precede this person's Off_Per row.
        if (person == 0)
            AddMasterVehicleRows(rows, i, masterVehicle,
                                 AddMasterNameRows(rows, i, mni, names, day), day);
        rows.push_back({"Off_Per", row});
    }
    // Charges go by i % 4 and offense descriptions by i % 6, independently of each other: report 0
    // is described as Burglary and charged with Battery.
    const auto& [fsn, description, stateCode] = Charges[i % 4];
    rows.push_back({"Off_Afss",
                    {{"UniqueKey", RowWriter::NewKey()},
                     {"OFFENSENO", number},
                     {"OffenseReportUniqueFKey", report},
                     {"FSN", fsn},
                     {"FSDESC", description},
                     {"FCICCODEV", stateCode}}});
    // The narrative builds house number, street and offense with the same expressions as the
    // Offense row, so they agree; a change to one belongs in the other.
    rows.push_back(
        {"Off_Nar",
         {{"UniqueKey", RowWriter::NewKey()},
          {"OFFENSENO", number},
          {"OffenseReportUniqueFKey", report},
          {"SORTORDER", 1},
          {"TYPE", "I"},
          {"NARRATIVE",
           QStringLiteral("On arrival the deputy met the complainant at %1 %2, who "
                          "reported a %3.")
               .arg(100 + i % 9000)
               .arg(QLatin1String(Streets[i % 6]), QString::fromLatin1(Offenses[i % 6]).toLower())},
          {"Approved", state >= 2}}});
    return rows;
}

void GenerateReports(const server::SiteFolder& site, qint64 count, const QDateTime& now,
                     const std::function<void(qint64 done)>& progress) {
    // Checked before the site is connected, so a refused count writes nothing. A count of 0 is
    // accepted and skips the loop.
    if (count < 0 || count > MaxReports)
        throw Exception(
            QStringLiteral("Between 0 and %1 reports can be generated.").arg(MaxReports));
    const auto connection = site.Connect(QStringLiteral("OFFENSE"));
    RowWriter writer(*connection);
    // Read once; from here on the counters in memory lead and the tables follow at the end of each
    // batch.
    std::map<int, qint64> last = LastNumbers(*connection, now.date().year());
    qint64 lastMasterName = LastIndexNumber(*connection, "MNI_Sequence");
    qint64 lastMasterVehicle = LastIndexNumber(*connection, "MVI_Sequence");
    // The inner loop advances done. A count of 12,000 gives batches ending at 5,000, 10,000 and
    // 12,000.
    for (qint64 done = 0; done < count;) {
        connection->StartTransaction();
        const qint64 end = std::min(count, done + GeneratorBatchSize);
        // Each counter is raised before use, so a stored 41 makes 42 the next number. i starts at
        // 0 in every run: a second run repeats names and tags but continues the numbers.
        for (; done < end; ++done)
            for (const TableRow& row :
                 GeneratedReportRows(done, ++last[GeneratedReportYear(done, now)], ++lastMasterName,
                                     ++lastMasterVehicle, now))
                writer.Insert(row.table, row.values);
        // Stored before the commit, so that committed reports and the sequences that cover them
        // become visible together. If a later batch throws, the earlier ones stay, with their
        // numbers counted.
        StoreLastNumbers(*connection, last);
        StoreLastIndexNumber(*connection, "MNI_Sequence", lastMasterName);
        StoreLastIndexNumber(*connection, "MVI_Sequence", lastMasterVehicle);
        connection->Commit();
        // Called after the commit, so done counts committed reports only. The function must not be
        // empty, as calling an empty std::function throws.
        progress(done);
    }
    connection->UpdateStatistics();
}

}  // namespace site
