/*
 * Writes the link viewers as data: SQL procedures kept in rows, the viewers that name them, a
 * detail list, icons, and the commands offered on a viewer's row. These parts are tied together
 * only by text, namely procedure names, viewer keys and the column aliases in the SQL, so a rename
 * in one place must be made in the others. InstallLinkViewDefinitions writes those definitions and
 * reports the key of each row. SeedLinkViews calls it first and then adds the demo's own data for
 * the viewers to show: an access right, a dispatch call, and an arrest's charges and probable
 * cause.
 */
#include "site/DemoLinkViews.h"

#include "server/NextNumber.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace site {

namespace {

// An arrest type's icon: a disc, or a diamond for a warrant. Shapes only: the
// demo is seeded without a screen, where no font can be drawn.
QByteArray Badge(QColor color, bool diamond) {
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first; the area outside the shape then
    // stays transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    // The two-pixel outline reaches one pixel beyond the shape on each side, which is why both
    // shapes keep a margin: the disc spans 3 to 29 and its outline 2 to 30 of the 32 pixels.
    painter.setPen(QPen(Qt::white, 2));
    if (diamond)
        painter.drawPolygon(QPolygon({QPoint(16, 2), QPoint(30, 16), QPoint(16, 30), QPoint(2, 16)}));
    else
        painter.drawEllipse(3, 3, 26, 26);
    // Ends the painting before the image is encoded, rather than when the painter goes out of
    // scope after the save.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes and must be open before the image is saved to it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The report's persons' arrests, by the report person each arrest names.
const char* const CaseArrests =
    "SELECT P.ArrestReportUniqueFKey FROM Arrest..Arr_Per P JOIN Offense..Off_Per O "
    "ON O.UniqueKey = P.OffenseReportPersonUniqueFKey WHERE O.OFFENSENO = :OffenseNo";

// Other reports at the report's house number and street.
const char* const SameAddress =
    "FROM Offense..Offense O JOIN Offense..Offense S ON S.OC_HOUSENU = O.OC_HOUSENU "
    "AND S.OC_STREET = O.OC_STREET AND S.OFFENSENO <> O.OFFENSENO "
    "WHERE O.OFFENSENO = :OffenseNo";

// Sets UserHasAccess from the number of matching full-access rows for the officer. It has to be
// the first statement of a body, because the statements after it test UserHasAccess = 1 to decide
// whether anything is counted or listed.
const char* const MayApprove =
    "SELECT :UserHasAccess = COUNT(*) FROM UserAccess..AccessV4 WHERE PERNO = :PerNo "
    "AND MODULE = 'OFFENSE' AND SECTION = 'OFFENSE_APPROVE' AND LEVEL = 'FA'";

// The parameter list shared by the four procedures that viewers name directly. Each of their
// bodies sets all four OUTPUT values and then ends with the SELECT that returns the rows. The list
// declares names with @, while the bodies refer to the same names with a colon.
const char* const ViewerParameters =
    "@OffenseNo varchar(15), @PerNo varchar(15), @ReturnRecordSet bit, @RecordCount int OUTPUT, "
    "@UserHasAccess bit OUTPUT, @HighPriorityRecords int OUTPUT, @JuvenileInfoRestricted bit OUTPUT";

// One row of CfgSiteProcedure before it is written. The texts that are put together at run time
// are QStrings and the rest are literals.
struct Procedure {
    const char* name;
    // Empty for a procedure that takes no parameters, as the one for the icons.
    QString parameters;
    QString body;
    const char* description;
};

// Builds the definitions anew at each call. The column aliases in the final SELECTs are part of
// the contract, since viewers, details and commands refer to them by name. The \r\n inside the
// call's text are real line breaks within the SQL string constants, not escapes left for the
// database to read.
std::vector<Procedure> Procedures() {
    // Replaces %1, which stands twice in the arrest viewer's body, so that the count and the list
    // cover the same arrests. The high-priority count skips approved arrests because COUNT ignores
    // NULL: with ArrSupApp of Y, N and NULL, RecordCount is 3 and HighPriorityRecords is 2.
    const QString arrests = QLatin1String(CaseArrests);
    // Used in two forms by the address procedure. The list takes it as it is; the count takes a
    // copy with a LEFT JOIN to the restricted cases put in front of WHERE, so unrestricted reports
    // still count as records while COUNT(R.CaseNumber) counts only the restricted ones. This
    // relies on the fragment having a single WHERE, and on its ending in a condition, so that the
    // further AND can follow.
    const QString address = QLatin1String(SameAddress);
    // The address procedure passes its three texts to one arg call, which fills %1, %2 and %3 in a
    // single pass; a percent sign inside an inserted text would not be taken for a marker.
    return {
        {"sptv_LinkViewCaseArrestReports", QLatin1String(ViewerParameters),
         QStringLiteral("SELECT :RecordCount = COUNT(*), :HighPriorityRecords = COUNT(CASE WHEN "
                        "A.ArrSupApp = 'Y' THEN NULL ELSE 1 END) FROM Arrest..Arrest A WHERE "
                        "A.UniqueKey IN (%1);\n"
                        "SELECT :UserHasAccess = 1, :JuvenileInfoRestricted = 0;\n"
                        "SELECT A.ArrestNo AS [Arrest Number], A.ArrestType, A.LName AS [Last "
                        "Name], A.FName AS [First Name], A.ReportDate AS [Report Date] FROM "
                        "Arrest..Arrest A WHERE A.UniqueKey IN (%1) ORDER BY A.ArrestNo")
             .arg(arrests),
         "The arrests of the report's persons; unapproved ones are of high priority."},
        {"sptv_LinkViewArrestTypeIcons", QString(),
         QStringLiteral("SELECT IconKey AS ArrestType, Icon, Description FROM "
                        "Cfg..CfgLinkViewIcon WHERE IconGroup = 'ArrestType' ORDER BY IconKey"),
         "The icons of the arrest types."},
        {"sptv_LinkViewCaseArrestCharges", QStringLiteral("@OffenseNo varchar(15)"),
         QStringLiteral("SELECT C.ArrestNo, C.ChargeNum AS [Charge], C.FSN AS [Statute], "
                        "C.FSDESC AS [Description], C.ACL AS [Level] FROM Arrest..Arr_Afss C JOIN "
                        "Arrest..Arrest A ON A.ArrestNo = C.ArrestNo WHERE A.UniqueKey IN (%1) "
                        "ORDER BY C.ArrestNo, C.ChargeNum")
             .arg(arrests),
         "The charges of the report's persons' arrests."},
        {"sptv_LinkViewArrestProbableCause", QStringLiteral("@ArrestNo varchar(15)"),
         QStringLiteral("SELECT ProbCause AS FileData FROM Arrest..Arr_PC WHERE ArrestNo = :ArrestNo"),
         "An arrest's probable cause."},
        {"sptv_LinkViewCaseCADCall", QLatin1String(ViewerParameters),
         QStringLiteral("SELECT :RecordCount = COUNT(*) FROM Cad..CADCall WHERE OffenseNo = :OffenseNo;\n"
                        "SELECT :UserHasAccess = 1, :HighPriorityRecords = 0, :JuvenileInfoRestricted = 0;\n"
                        "SELECT IncidentNo AS [Incident Number], ReceivedTime AS [Received], Code1 "
                        "AS [Code], OccurHouseNumber AS [House Number], OccurStreetName AS [Street] "
                        "FROM Cad..CADCall WHERE OffenseNo = :OffenseNo ORDER BY ReceivedTime"),
         "The report's dispatch call."},
        {"sptv_GetCADCallNarrativeText", QStringLiteral("@IncidentNo varchar(20)"),
         QStringLiteral("SELECT 'Incident: ' + RTRIM(IncidentNo) + '\r\n' + "
                        "'Received: ' + CONVERT(varchar(30), ReceivedTime) + '\r\n' + "
                        "'Arrived: ' + CONVERT(varchar(30), ArrivedTime) + '\r\n' + "
                        "'Completed: ' + CONVERT(varchar(30), CompletedTime) + '\r\n' + "
                        "'Codes: ' + RTRIM(COALESCE(Code1, '')) + ' ' + RTRIM(COALESCE(Code2, '')) + "
                        "'\r\n' + 'Dispatched to: ' + RTRIM(COALESCE(DispatchHouseNumber, "
                        "'')) + ' ' + COALESCE(DispatchStreetName, '') + '\r\n' + "
                        "'Occurred at: ' + LTRIM(RTRIM(COALESCE(OccurHouseNumber, ''))) + ' ' + "
                        "COALESCE(OccurStreetName, '') + ', ' + COALESCE(OccurCity, '') AS FileData "
                        "FROM Cad..CADCall WHERE IncidentNo = :IncidentNo"),
         "A dispatch call's times, codes and addresses as text."},
        {"sptv_LinkViewCaseDocuments", QLatin1String(ViewerParameters),
         QStringLiteral("SELECT :RecordCount = COUNT(*) FROM Offense..CaseAttachments WHERE "
                        "AttachedToFKey = :OffenseNo;\n"
                        "SELECT :UserHasAccess = 1, :HighPriorityRecords = 0, :JuvenileInfoRestricted = 0;\n"
                        "SELECT UniqueKey, FileName AS [File Name], Comments, DateAdded AS [Added] "
                        "FROM Offense..CaseAttachments WHERE AttachedToFKey = :OffenseNo ORDER BY "
                        "DateAdded"),
         "The case's documents."},
        {"sptv_GetCaseDocumentFile", QStringLiteral("@OffenseNo varchar(15), @DocumentKey varchar(22)"),
         QStringLiteral("SELECT FileName, CASE WHEN DATALENGTH(Attachment) > 0 THEN Attachment END "
                        "AS FileData FROM Offense..CaseAttachments WHERE UniqueKey = :DocumentKey "
                        "AND AttachedToFKey = :OffenseNo"),
         "One document of a case; no data for an empty one."},
        {"sptv_LinkViewCaseAddressReports", QLatin1String(ViewerParameters),
         QStringLiteral("%1;\n"
                        "SELECT :RecordCount = COUNT(*), :HighPriorityRecords = COUNT(R.CaseNumber) "
                        "%2 AND :UserHasAccess = 1;\n"
                        "SELECT :JuvenileInfoRestricted = 0;\n"
                        "SELECT S.OFFENSENO AS [Report Number], S.OFFDESC AS [Description], "
                        "S.REP_DATE AS [Reported] %3 AND :UserHasAccess = 1 ORDER BY S.OFFENSENO")
             .arg(QLatin1String(MayApprove),
                  QString(address).replace(QStringLiteral("WHERE"),
                                           QStringLiteral("LEFT JOIN Offense..CaseRestrictedAccess "
                                                          "R ON R.CaseNumber = S.OFFENSENO WHERE")),
                  address),
         "Other reports at the report's address, for those who may approve reports; restricted "
         "cases are of high priority."},
    };
}

// One row of CfgLinkView. Unused texts are empty strings, not null, since they are written to the
// row as they are.
struct Viewer {
    // Becomes the row's UniqueKey, which details and commands repeat in LinkViewFKey.
    const char* key;
    const char* title;
    const char* description;
    const char* shortCut;
    const char* procedure;
    // Columns of the procedure's result that identify a row. They may be needed by a command even
    // when hideKeys keeps them off the screen.
    const char* keyFields;
    bool hideKeys;
    const char* iconProcedure;
    // The column that both the viewer's rows and the icon procedure's rows carry. For arrests it
    // is ArrestType, which the icon procedure returns as the alias of IconKey.
    const char* iconKey;
};

// One row of CfgLinkViewCommand: the columns that all commands have, and in settings those that
// depend on the kind.
struct Command {
    const char* view;
    const char* title;
    const char* description;
    const char* kind;
    // In the list below, one command of each viewer has this set.
    bool isDefault;
    // Column names with their values, appended to the row unchanged, so they must be real columns
    // of CfgLinkViewCommand and none of those already written for every command.
    Row settings;
};

}  // namespace

// Every insert goes through one lambda that notes the table and the new key, so the result lists
// the rows in the order they were made: procedures, icons, viewers, the detail, commands. The
// table names in the result point at string literals and stay valid after the return.
std::vector<std::pair<const char*, QString>> InstallLinkViewDefinitions(RowWriter& w) {
    std::vector<std::pair<const char*, QString>> made;
    const auto insert = [&](const char* table, const Row& row) {
        made.emplace_back(table, w.Insert(table, row));
    };
    for (const Procedure& p : Procedures())
        insert("CfgSiteProcedure", {{"ProcedureName", p.name},
                                      {"Parameters", p.parameters},
                                      {"Body", p.body},
                                      {"Description", p.description},
                                      {"Enabled", true}});
    // The key is the arrest type's letter and also chooses the shape: W gives a blue diamond, A a
    // red disc. IconGroup must stay ArrestType, the value the icon procedure filters on.
    for (const auto& [key, color, description] :
         {std::tuple{'A', QColor(0xc0, 0x39, 0x2b), "On-view arrest"},
          std::tuple{'W', QColor(0x29, 0x80, 0xb9), "Arrest on a warrant"}})
        insert("CfgLinkViewIcon", {{"IconGroup", "ArrestType"},
                                     {"IconKey", QString(QChar(key))},
                                     {"Icon", Badge(color, key == 'W')},
                                     {"Description", description}});

    // The documents viewer is the only one with a key field. Its UniqueKey is hidden from the user
    // but has to be in the result, because the Open command passes it on as DocumentKey.
    const Viewer viewers[] = {
        {"LVARREST", "Arrest Reports", "Arrests of the report's persons", "Ctrl+Shift+A",
         "sptv_LinkViewCaseArrestReports", "", false, "sptv_LinkViewArrestTypeIcons", "ArrestType"},
        {"LVCADCALL", "CAD Call", "The report's dispatch call", "Ctrl+Shift+C",
         "sptv_LinkViewCaseCADCall", "", false, "", ""},
        {"LVDOCS", "Case Documents", "The documents attached to the case", "Ctrl+Shift+D",
         "sptv_LinkViewCaseDocuments", "UniqueKey", true, "", ""},
        {"LVADDRESS", "Reports at this Address", "Other reports at the report's address",
         "Ctrl+Shift+R", "sptv_LinkViewCaseAddressReports", "", false, "", ""},
    };
    // The legend is switched on exactly when an icon column is named, which makes it true for
    // LVARREST and false for the other three.
    for (const Viewer& v : viewers)
        insert("CfgLinkView", {{"UniqueKey", v.key},
                                 {"LinkType", "VOLKERY"},
                                 {"Title", v.title},
                                 {"Description", v.description},
                                 {"ShortCut", v.shortCut},
                                 {"StoredProcName", v.procedure},
                                 {"KeyFieldNames", v.keyFields},
                                 {"HideKeyColumns", v.hideKeys},
                                 {"IconStoredProcName", v.iconProcedure},
                                 {"IconKeyFieldName", v.iconKey},
                                 {"IconLegendEnabled", QString::fromLatin1(v.iconKey).size() > 0},
                                 {"Enabled", true}});
    // The charges procedure takes the report number and returns the charges of all its persons'
    // arrests at once; the pair of key fields assigns each charge to its arrest. Arrest Number is
    // the alias in the master's SELECT and ArrestNo the column in the detail's. The latter is
    // hidden because it would only repeat the master row's number.
    insert("CfgLinkViewDetail", {{"LinkViewFKey", "LVARREST"},
                                   {"Title", "Charges"},
                                   {"StoredProcName", "sptv_LinkViewCaseArrestCharges"},
                                   {"MasterKeyFieldNames", "Arrest Number"},
                                   {"DetailKeyFieldNames", "ArrestNo"},
                                   {"HideDetailKeyColumns", true},
                                   {"HideKeyColumns", false},
                                   {"Enabled", true}});

    // In Params the left side is a parameter of the procedure or report, and the name in brackets
    // is mostly a column alias of the viewer's result: ArrestNo=[Arrest Number] ties the arrest
    // list to @ArrestNo of the probable-cause procedure. OffenseNo and UserName are not columns of
    // their viewers' results, so those two cannot come from the selected row. The document
    // procedure returns NULL for an empty attachment, the case for which the Open command carries
    // its own message.
    const Command commands[] = {
        {"LVARREST", "Probable Cause", "The arrest's probable cause", "LaunchDBTextFile", true,
         {{"StoredProcName", "sptv_LinkViewArrestProbableCause"},
          {"Params", "ArrestNo=[Arrest Number]"}}},
        {"LVCADCALL", "View Call", "The call as the dispatch system prints it", "ExecuteCmdLine",
         true, {{"FileName", "CadCallPdf"}, {"CommandLine", "\"[Incident Number]\" \"[UserName]\""}}},
        {"LVCADCALL", "Call Details", "The call's times, codes and addresses", "LaunchDBTextFile",
         false,
         {{"StoredProcName", "sptv_GetCADCallNarrativeText"},
          {"Params", "IncidentNo=[Incident Number]"}}},
        {"LVDOCS", "Open", "Opens the document", "LaunchDBFile", true,
         {{"StoredProcName", "sptv_GetCaseDocumentFile"},
          {"Params", "OffenseNo=[OffenseNo];DocumentKey=[UniqueKey]"},
          {"ErrorMessages", "NoFileExists=[File Name] holds no data."}}},
        {"LVADDRESS", "Preview Report", "The detailed report", "ReportDLL", true,
         {{"FileName", "OffPrintDetailed.dll"}, {"Params", "ReportNumber=[Report Number]"}}},
        {"LVADDRESS", "Reports by Reporting Officer",
         "Every report of the report's reporting officer", "CrystalReport", false,
         {{"FileName", "Reports\\ByOfficer.xml"}, {"Params", "ReportNumber=[Report Number]"}}},
    };
    for (const Command& c : commands) {
        Row row{{"LinkViewFKey", c.view},   {"Enabled", true},          {"Title", c.title},
                {"Description", c.description}, {"CommandType", c.kind}, {"DefaultCommand", c.isDefault}};
        // Only the settings a command has are added, so columns that don't apply to its kind are
        // absent from the row instead of being written empty.
        row.insert(row.end(), c.settings.begin(), c.settings.end());
        insert("CfgLinkViewCommand", row);
    }
    return made;
}

// Expects the stolen-vehicle report to exist already, since its row is updated here and not made;
// an update that finds no such report changes nothing. The arrest is likewise only referred to by
// its number. The connection serves that one update, and all new rows go through the writer.
void SeedLinkViews(db::Connection& connection, RowWriter& w, const LinkViewDemo& demo) {
    // The list of keys is of no use here and is dropped.
    InstallLinkViewDefinitions(w);

    // The deputy may run the case-management variation.
    w.Insert("AccessV4", {{"SUITE", "RMS"},
                          {"MODULE", "VOLKERY"},
                          {"SECTION", "RUN"},
                          {"LEVEL", "FA"},
                          {"PERNO", demo.deputyPerNo}});

    // The stolen vehicle's call, received before the days the import reads.
    const QString incidentNo =
        server::FormatReportNumber(demo.agency, demo.year, QStringLiteral("CAD"), demo.callNumber);
    // Nine days back lies two days outside the seven that the import reads, so the import does not
    // meet this call.
    const QDateTime received = demo.now.addDays(-9);
    // The date columns hold midnight of the day and the time columns the full moment: a call
    // received on the 11th at 10:00 has ReceivedDate 11th 00:00 and ReceivedTime 11th 10:00.
    const QDateTime day(received.date(), QTime(0, 0), Qt::UTC);
    // OffenseNo is what the dispatch-call viewer searches by. The car arrives 540 seconds, or 9
    // minutes, after the call and the call is completed after 4200 seconds, or 70 minutes. House
    // numbers are padded on the left to eight characters and codes on the right to four; the
    // narrative procedure trims them again.
    w.Insert("CADCall", {{"OffenseNo", demo.stolenVehicleNumber},
                         {"IncidentNo", incidentNo},
                         {"OfficerCallNo", "112"},
                         {"ReceivedDate", day},
                         {"ReceivedTime", received},
                         {"ArrivedDate", day},
                         {"ArrivedTime", received.addSecs(540)},
                         {"CompletedDate", day},
                         {"CompletedTime", received.addSecs(4200)},
                         {"Code1", "MVT "},
                         {"Code2", "RPT "},
                         {"DispatchHouseNumber", "    1200"},
                         {"DispatchStreetName", "MAIN ST"},
                         {"DispatchCity", "TERVALA"},
                         {"OccurHouseNumber", "    1200"},
                         {"OccurStreetName", "MAIN ST"},
                         {"OccurCity", "TERVALA"},
                         {"OccurState", "FL"}});
    // Completes the link in the other direction: the call names the report, and the report now
    // names the call's incident number.
    connection.Execute(QStringLiteral("UPDATE Offense SET CAD_INCID = :Incident WHERE OFFENSENO = :No"),
                       {{QStringLiteral("Incident"), incidentNo},
                        {QStringLiteral("No"), demo.stolenVehicleNumber}});

    // HARLAN's arrest: two charges and the probable cause.
    const Row charges[] = {
        {{"ArrestNo", demo.harlanArrestNumber}, {"ChargeNum", 1}, {"FSN", "812.014"},
         {"FSDESC", "Grand theft of a motor vehicle"}, {"ACL", "F"}, {"COUNTS", 1}, {"Priority", 1}},
        {{"ArrestNo", demo.harlanArrestNumber}, {"ChargeNum", 2}, {"FSN", "322.03"},
         {"FSDESC", "Driving without a license"}, {"ACL", "M"}, {"COUNTS", 1}, {"Priority", 2}},
    };
    // ChargeNum gives the order in the detail list, which sorts by arrest and then by charge.
    for (const Row& charge : charges)
        w.Insert("Arr_Afss", charge);
    // Found by arrest number alone; the probable-cause procedure returns this text as FileData,
    // line break included.
    w.Insert("Arr_PC", {{"ArrestNo", demo.harlanArrestNumber},
                        {"ProbCause",
                         "A witness saw the defendant drive the green pickup away at about 11 p.m.\r\n"
                         "The pickup was found the next morning behind the school; the defendant "
                         "admitted taking it to drive to a party."}});
}

}  // namespace site
