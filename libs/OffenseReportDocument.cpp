/*
 * Builds an offense report as a layout document: title, heading lines, footer and a list of
 * sections filled from database queries. ComposeOffenseReport reads the offense row first and
 * gives up if there is none, then makes one Composer that holds the layout, the number and the
 * parts withheld from the user. A section is added only if that Composer shows it, and some also
 * need a comprehensive layout. Tables go through Composer::Table, which masks juveniles and
 * reshapes the rows for legacy layouts, while the other sections are built by functions of their
 * own. Nothing is drawn here; the caller gets the filled document.
 */
#include "libs/OffenseReportDocument.h"

#include "common/utItemCodes.h"
#include "common/utJuvenileInfo.h"
#include "libs/ReportLayout.h"
#include "libs/StandInHost.h"

#include <vector>

using standin::Param;
using standin::Params;
using standin::Rows;

namespace print {

namespace {

// A printed column: the result's column, its caption, its width relative to
// the others (the editor's grid's where it has one), and the code list its
// values are shown through, as the grid shows them.
struct Column {
    const char* field;
    const char* caption;
    // A table whose columns set no width gets equal columns. In the Property table the widths add
    // up to 180, so Description with 50 takes 50 parts of 180.
    int width = 1;
    // Null prints the value as it was read. The list is only pointed to, so it must outlive the
    // column.
    const TCodeTexts* codes = nullptr;
};

// The person columns of a result whose identifiers are masked for a
// juvenile: the columns that begin with prefix, flagged by the column flag.
struct JuvenileColumns {
    // Names a result column that the query has to supply; the value 1 in it marks the row's person
    // as a juvenile.
    const char* flag;
    const char* prefix;
};

// Trims the parts and drops the blank ones, so a missing value leaves no stray separator: 01, a
// blank and 04 joined with a comma and a space give "01, 04".
QString Joined(const QStringList& parts, const QString& separator = QStringLiteral(" ")) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty()) kept << part.trimmed();
    return kept.join(separator);
}

// Holds what stays the same for the whole report. The withheld parts are read once, on
// construction, so the sections all follow the same answer.
class Composer {
public:
    Composer(Layout layout, const QString& number, const QString& user)
        : layout_(layout),
          byNumber_{Param::Text("Number", number)},
          withheld_(standin::Withheld(user, number)) {}

    // The layout settles two separate things: Comprehensive decides which sections are present,
    // Legacy how tables are shaped. DetailedLegacy thus has the same sections as Detailed in
    // another form.
    bool Comprehensive() const {
        return layout_ == Layout::Comprehensive || layout_ == Layout::ComprehensiveLegacy;
    }
    bool Legacy() const {
        return layout_ == Layout::DetailedLegacy || layout_ == Layout::ComprehensiveLegacy;
    }
    // Whether the editor shows the user the part (a section or a rule's part
    // by the host table's name).
    bool Shown(const char* part) const {
        // The list names what is hidden, so a part it does not mention is shown. A misspelled name
        // in a call would therefore show the part instead of hiding it.
        return !withheld_.contains(QLatin1String(part), Qt::CaseInsensitive);
    }
    // For statements on the OFFENSE database that use :Number. The number is bound as a parameter
    // and not written into the SQL text.
    Rows Items(const QString& sql) const { return standin::Query("OFFENSE", sql, byNumber_); }

    // A table section of the rows' columns under their captions; a
    // juvenile's identifiers masked unless the user sees them. Legacy
    // layouts print one "label: value" line per field instead.
    layout::Section Table(const QString& heading, const Rows& rows,
                          const std::vector<Column>& columns,
                          std::initializer_list<JuvenileColumns> juveniles = {}) const {
        layout::Section section;
        section.heading = heading;
        // For a user who may see juvenile identities no column gets a flag, and the rows below
        // pass through unmasked.
        const bool masked = !Shown("JuvenileIdentities");
        std::vector<int> index, flags;  // a column's masking flag, or -1
        QStringList stored;             // the person's own column name
        for (const Column& column : columns) {
            section.captions << QString::fromUtf8(column.caption);
            section.widths << column.width;
            // index, flags and stored get one entry per column in the order of columns; the cell
            // loop relies on their positions matching.
            index.push_back(rows.Column(column.field));
            int flag = -1;
            QString own;
            for (const JuvenileColumns& person : juveniles) {
                const QString name = QLatin1String(column.field);
                const QLatin1String prefix(person.prefix);
                // The prefix is cut off before the test, so one rule serves several persons in a
                // row. With the prefix V, VLNAME is tested as LNAME; SLNAME does not begin with V
                // and is left to the person with the prefix S.
                if (masked && name.startsWith(prefix, Qt::CaseInsensitive) &&
                    IsJuvenileIdentifier(QStringView(name).mid(prefix.size()))) {
                    flag = rows.Column(person.flag);
                    own = name.mid(prefix.size());
                }
            }
            flags.push_back(flag);
            stored << own;
        }
        for (int r = 0; r < rows.Count(); ++r) {
            QStringList cells;
            for (std::size_t c = 0; c < index.size(); ++c) {
                const QString value = rows.Display(r, index[c]);
                // Masking is tested first, so a masked value reaches neither a code list nor the
                // page. Only the flag value 1 masks; the replacement text is chosen by the
                // person's own column name, not by the value.
                if (flags[c] >= 0 && rows.Number(r, flags[c]) == 1)
                    cells << MaskedJuvenileText(stored[static_cast<qsizetype>(c)]);
                else if (columns[c].codes)
                    cells << ShownCode(*columns[c].codes, value.trimmed());
                else
                    cells << value;
            }
            // Each row has exactly one cell per caption, which the legacy loop below needs when it
            // indexes row by caption.
            section.rows << cells;
        }
        // The legacy form is made from the finished cells, so masking and code texts carry over.
        // Rows simply follow one another: two rows of four columns become eight fields, and no
        // rows leave just the heading.
        if (!Legacy()) return section;
        layout::Section fields;
        fields.kind = layout::Section::Fields;
        fields.heading = heading;
        for (const QStringList& row : section.rows)
            for (int c = 0; c < section.captions.size(); ++c)
                fields.fields.append({section.captions[c], row[c]});
        return fields;
    }

private:
    Layout layout_;
    Params byNumber_;
    QStringList withheld_;
};

// The juvenile test of the editor's person lists, on the server.
QString Juvenile(const char* person) {
    // Gives an SQL expression, not a result. Both places marked %1 take the person's table alias,
    // so P yields P.DOB and P.CODE. The query that uses it must also join the Offense table under
    // the alias O, which supplies the date of occurrence.
    return QStringLiteral("CFG.dbo.fntv_IsJuvenile2(%1.DOB, O.Occur_Date, GetDate(), %1.CODE)")
        .arg(QLatin1String(person));
}

// The report's stamps, each from its own columns, each only when set.
void AddStamps(const Rows& offense, QList<QPair<QString, QString>>& fields) {
    // Reads row 0 without a check; the caller has made sure that the offense row exists.
    const auto text = [&](const char* name) { return offense.Display(0, offense.Column(name)); };
    // The flag decides whether the stamp appears. With the flag set but no time stored, it reads
    // Yes instead of staying blank.
    if (offense.Number(0, offense.Column("OfficerCompleted")) != 0) {
        const QString at = text("OfficerCompletedDateTime");
        fields.append({QStringLiteral("Finished"), at.isEmpty() ? QStringLiteral("Yes") : at});
    }
    // Only a capital X counts as approval; a supervisor's name or date without it prints no stamp.
    if (text("SUPAPPROVE").trimmed() == u"X")
        fields.append({QStringLiteral("Approved"),
                       Joined({text("SUPNAME"), text("SUPDATE"), text("SUPTIME")})});
    // Here the name decides: a screening date without a name prints nothing. The UCR stamp below
    // follows the same rule.
    if (!text("CSSNAME").trimmed().isEmpty())
        fields.append({QStringLiteral("Case Screening"),
                       Joined({text("CSSNAME"), text("CSSDATE"), text("CSSTIME")})});
    if (!text("UCRREVIEWER").trimmed().isEmpty())
        fields.append({QStringLiteral("UCR Reviewed"),
                       Joined({text("UCRREVIEWER"), text("UCRREVIEWD")})});
}

layout::Section OffenseSection(const Rows& offense) {
    const auto field = [&](const char* name) { return offense.Display(0, offense.Column(name)); };
    const standin::AddressLine location(offense, "OC_");
    layout::Section header;
    header.kind = layout::Section::Fields;
    header.heading = QStringLiteral("Offense");
    // These fields are listed even when their value is empty; only the stamps added afterwards
    // depend on being set. Cleared reads Yes plus the date when LCLEARED is set, just Yes when the
    // date is missing, and is empty otherwise.
    header.fields = {
        {QStringLiteral("Description"), field("OFFDESC")},
        {QStringLiteral("Disposition Codes"),
         Joined({field("DISP01"), field("DISP02"), field("DISP03"), field("DISP04")},
                QStringLiteral(", "))},
        {QStringLiteral("Occurred"), Joined({field("OCCUR_DATE"), field("OCCUR_TIME")})},
        {QStringLiteral("Occurred to"), Joined({field("OCCUR_DAT2"), field("OCCUR_TIM2")})},
        {QStringLiteral("Reported"), Joined({field("REP_DATE"), field("REP_TIME")})},
        {QStringLiteral("Location"), location(0)},
        {QStringLiteral("Reporting officer"), field("OFFREPNAME")},
        {QStringLiteral("Status"), field("StatusText")},
        {QStringLiteral("Cleared"),
         offense.Number(0, offense.Column("LCLEARED")) != 0 ? Joined({QStringLiteral("Yes"),
                                                                       field("CLEARDATE")})
                                                            : QString()},
    };
    AddStamps(offense, header.fields);
    return header;
}

// The header's Forward To section as the editor shows it.
layout::Section ForwardToSection(const Rows& offense) {
    // Works from the offense row already read, so this section needs no query of its own.
    const auto field = [&](const char* name) { return offense.Display(0, offense.Column(name)); };
    layout::Section forward;
    forward.kind = layout::Section::Fields;
    forward.heading = QStringLiteral("Forward To");
    forward.fields = {
        {QStringLiteral("Reporting Officer"),
         Joined({field("OFFREPNO"), field("OFFREPNAME"), field("OFFREPUNIT")})},
        {QStringLiteral("Forward for Approval/Follow up To"), field("FORWARD")},
        {QStringLiteral("Lead Investigator"), Joined({field("INVASSNO"), field("INVASSNAME")})},
    };
    return forward;
}

// The header's modus operandi fields, code texts resolved.
layout::Section ModusOperandiSection(const Composer& c) {
    // Six columns hold choice numbers, and each gets its own join to the same choices table. The
    // joins are outer ones, so an unset or unknown choice gives an empty text and does not lose
    // the row.
    const Rows mo = c.Items(QStringLiteral(
        "SELECT O.*, C1.LongDescr AS CalcCategory, C2.LongDescr AS CalcType, "
        "C3.LongDescr AS CalcStatus, C4.LongDescr AS CalcLighting, "
        "C5.LongDescr AS CalcCircumstances, C6.LongDescr AS CalcFirearm FROM Offense O "
        "LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = O.LocationCategory "
        "LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = O.LocationType "
        "LEFT OUTER JOIN Cfg.dbo.CfgChoices C3 ON C3.ChoiceID = O.LocationStatus "
        "LEFT OUTER JOIN Cfg.dbo.CfgChoices C4 ON C4.ChoiceID = O.LightingCond "
        "LEFT OUTER JOIN Cfg.dbo.CfgChoices C5 ON C5.ChoiceID = O.Circumstances "
        "LEFT OUTER JOIN Cfg.dbo.CfgChoices C6 ON C6.ChoiceID = O.FirearmType "
        "WHERE O.OFFENSENO = :Number"));
    // Reads row 0; the caller has already found the offense under the same number.
    const auto text = [&](const char* name) { return mo.Display(0, mo.Column(name)); };
    // Lists the columns that are set, under their column names: with WEAPON and WEAPON_02 nonzero
    // and the rest 0 the result is "WEAPON, WEAPON_02". With none set it is empty.
    const auto marks = [&](std::initializer_list<const char*> names) {
        QStringList set;
        for (const char* name : names)
            if (mo.Number(0, mo.Column(name)) != 0) set << QString::fromUtf8(name);
        return set.join(QStringLiteral(", "));
    };
    layout::Section details;
    details.kind = layout::Section::Fields;
    details.heading = QStringLiteral("Modus Operandi");
    details.fields = {
        {QStringLiteral("Location Category"), text("CalcCategory")},
        {QStringLiteral("Location Type"), text("CalcType")},
        {QStringLiteral("Location Status"), text("CalcStatus")},
        {QStringLiteral("Lighting Condition"), text("CalcLighting")},
        {QStringLiteral("# Premises Burglarized"), text("OC_NOPRIM")},
        {QStringLiteral("Circumstances"), text("CalcCircumstances")},
        {QStringLiteral("Weapons"),
         marks({"WEAPON", "WEAPON_01", "WEAPON_02", "WEAPON_03", "WEAPON_04"})},
        {QStringLiteral("Forced Entry"), marks({"FORCED_ENTRY", "ENTRYM_01", "ENTRYM_02", "ENTRYM_03"})},
        {QStringLiteral("Firearm Type"), text("CalcFirearm")},
        {QStringLiteral("Location Description"), text("LocationDescr")},
        {QStringLiteral("01 Crime Scene"), marks({"CRIMESCENE"})},
        {QStringLiteral("Explanation"),
         Joined({text("ID_EXP1"), text("ID_EXP2"), text("ID_EXP3"), text("ID_EXP4")})},
    };
    return details;
}

// The narratives the user may open, each headed by its own date, time,
// author, marks and approval.
layout::Section NarrativesSection(const Composer& c) {
    layout::Section narratives;
    narratives.kind = layout::Section::Narratives;
    narratives.heading = QStringLiteral("Narratives");
    // This right works inside the section: without it the investigative narratives are left out,
    // while the heading and the others stay. The section as a whole is switched by the part
    // Narrative in ComposeOffenseReport.
    const bool investigative = c.Shown("InvestigativeNarratives");
    const Rows nar = c.Items(QStringLiteral(
        "SELECT * FROM Off_Nar WHERE OFFENSENO = :Number ORDER BY SORTORDER, DATE, TIME"));
    for (int r = 0; r < nar.Count(); ++r) {
        const auto value = [&](const char* name) { return nar.Display(r, nar.Column(name)); };
        const auto set = [&](const char* name) { return nar.Number(r, nar.Column(name)) != 0; };
        const QString type = nar.Text(r, nar.Column("TYPE"));
        // The type is trimmed and compared without case, and its first letter is enough, so a type
        // of n followed by more text is skipped as well.
        if (!investigative && type.trimmed().startsWith(u'N', Qt::CaseInsensitive)) continue;
        // Read as a number so that 0 can be told apart; it is taken as no time and prints nothing.
        const double time = nar.Number(r, nar.Column("TIME"));
        const bool approved = set("Approved");
        // The heading's parts are set two blanks apart, the supervisor's name, date and time one
        // blank apart. A finished narrative without approval shows date, time, author and
        // Finished; the supervisor's data appears only with approval, even if it is stored.
        narratives.narratives.append(
            {Joined({value("DATE"), time == 0 ? QString() : standin::TimeText(time),
                     value("OFFREPNAME"), set("FINISHED") ? QStringLiteral("Finished") : QString(),
                     approved ? QStringLiteral("Approved") : QString(),
                     approved ? Joined({value("SUPNAME"), value("SUPDATE"), value("SUPTIME")})
                              : QString()},
                    QStringLiteral("  ")),
             nar.Text(r, nar.Column("NARRATIVE"))});
    }
    return narratives;
}

}  // namespace

QString LayoutTitle(Layout layout) {
    switch (layout) {
        case Layout::Plain:
            return QStringLiteral("Offense Report");
        case Layout::Detailed:
            return QStringLiteral("Detailed Offense Report");
        case Layout::Comprehensive:
            return QStringLiteral("Comprehensive Offense Report");
        case Layout::DetailedLegacy:
            return QStringLiteral("Legacy Detailed Offense Report");
        case Layout::ComprehensiveLegacy:
            return QStringLiteral("Legacy Comprehensive Offense Report");
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new layout lacks its title.
    return {};
}

// Fills doc and returns true, or returns false and leaves it untouched when no offense has the
// number. Sections are appended, so the caller passes a fresh document.
bool ComposeOffenseReport(Layout layoutKind, const QString& number, const QString& user,
                          bool isCopy, const QString& heading, layout::Document& doc) {
    // Stored numbers are fixed-width: trailing blanks do not count.
    QString key = number;
    // Only blanks at the end go; leading ones stay part of the number. The shortened key is used
    // for the search, the withheld parts and the sections.
    while (key.endsWith(u' '))
        key.chop(1);
    const Params byNumber{Param::Text("Number", key)};
    // This one row serves the heading, the Offense section with its stamps, and the Forward To
    // section.
    const Rows offense =
        standin::Query("OFFENSE",
                       QStringLiteral("SELECT O.*, C.LongDescr AS StatusText FROM Offense O "
                                      "LEFT OUTER JOIN Cfg.dbo.CfgChoices C ON "
                                      "C.ChoiceID = O.OffenseStatus WHERE O.OFFENSENO = :Number"),
                       byNumber);
    // Must come before any use of field, which reads row 0, and before doc is changed.
    if (offense.Count() == 0) return false;
    const auto field = [&](const char* name) { return offense.Display(0, offense.Column(name)); };
    // Taken from the stored row, so the page shows the number as the database has it and not as
    // the caller typed it.
    const QString printedNumber = field("OFFENSENO").trimmed();

    doc.title = LayoutTitle(layoutKind) + u' ' + printedNumber;
    // The caller's heading replaces only the first line; the number and the offense's description
    // follow in either case.
    doc.heading = {heading.isEmpty() ? QStringLiteral("OFFENSE REPORT") : heading, printedNumber,
                   field("OFFDESC")};
    doc.isCopy = isCopy;
    // Read once, so that the footer's date and time belong to the same moment even around
    // midnight.
    const double now = standin::Now();
    doc.footer = QStringLiteral("Printed ") + standin::DateText(now) + u' ' +
                 standin::TimeText(now) + QStringLiteral(" by ") + user;

    // What the editor would show this user of this report on this site.
    const Composer c(layoutKind, key, user);
    // Resistance reports and CIC entries refer to the offense by its unique key, not by its
    // number, so their queries bind this parameter instead of byNumber.
    const Params byKey{Param::Text("Key", field("UniqueKey").trimmed())};
    const bool all = c.Comprehensive();
    const auto shown = [&](const char* section) { return c.Shown(section); };

    // The sections in the editor's order.
    if (shown("Offense")) doc.sections << OffenseSection(offense);
    // From here on, a condition with all marks a section that the detailed and plain layouts leave
    // out even if the user may see it.
    if (all && shown("Businesses")) {
        doc.sections << c.Table(QStringLiteral("Businesses"),
                                c.Items(QStringLiteral("SELECT * FROM OFF_BUSINESS WHERE "
                                                       "OFFENSENO = :Number ORDER BY BUSINESS")),
                                {{"MBINO", "MBI No", 12},
                                 {"BUSINESS", "Business", 34},
                                 {"CONTACT", "Contact", 22},
                                 {"PHONE", "Phone", 14},
                                 {"CITY", "City", 18}});
    }
    // IsJuvenile is selected for Table alone and is not printed. The join to Offense is there for
    // the juvenile test, which needs O.Occur_Date.
    if (shown("Persons"))
        doc.sections << c.Table(
            QStringLiteral("Persons"),
            c.Items(QStringLiteral("SELECT P.*, PT.Description AS PersonDesc, %1 AS IsJuvenile "
                                   "FROM Off_Per P LEFT OUTER JOIN Offense O ON O.OffenseNo = "
                                   "P.OffenseNo LEFT OUTER JOIN Cfg..CfgOffenseReportPersonType "
                                   "PT ON PT.Code = P.CODE WHERE P.OFFENSENO = :Number ORDER BY "
                                   "P.CODE, P.LNAME, P.FNAME")
                        .arg(Juvenile("P"))),
            {{"PersonDesc", "Type", 13},
             {"LNAME", "Last Name", 20},
             {"FNAME", "First Name", 20},
             {"MNAME", "Middle Name", 20},
             {"TITLE", "Title", 5},
             {"DOB", "DOB", 10},
             {"RACE", "Race", 4},
             {"SEX", "Sex", 3}},
            {{"IsJuvenile", ""}});
    // Part of every layout. No widths are given, so the four columns are equally wide; Priority
    // orders the rows before the charge number does.
    if (shown("Charges"))
        doc.sections << c.Table(QStringLiteral("Charges"),
                                c.Items(QStringLiteral("SELECT * FROM Off_Afss WHERE OFFENSENO = "
                                                       ":Number ORDER BY Priority, CHARGENUM")),
                                {{"FSN", "Charge #"},
                                 {"FCICCODEV", "Charge"},
                                 {"FSDESC", "Description"},
                                 {"COUNTS", "Counts"}});
    // The name passed to shown is the host's name for the part and differs from the printed
    // heading; changing the heading does not affect who sees the section.
    if (all && shown("VesselCharges"))
        doc.sections << c.Table(QStringLiteral("Boating/Resource Charges/Offenses"),
                                c.Items(QStringLiteral("SELECT * FROM Off_BRSS WHERE OffenseNo = "
                                                       ":Number ORDER BY Priority, Violation")),
                                {{"Violation", "Violation"},
                                 {"ViolationType", "ViolationType"},
                                 {"ViolationLevel", "ViolationLevel"},
                                 {"ViolationDescription", "ViolationDescription"}});
    // One row holds two persons, so Off_Per is joined twice and each person has a flag of its own.
    // If the victim is a juvenile and the offender is not, only victim columns can be masked. The
    // flags' aliases must match the names given to Table at the end.
    if (all && shown("DVSupplements"))
        doc.sections << c.Table(
            QStringLiteral("Domestic Violence Supplements"),
            c.Items(QStringLiteral(
                        "SELECT V.LNAME AS VLNAME, V.FNAME AS VFNAME, V.MNAME AS VMNAME, "
                        "S.LNAME AS SLNAME, S.FNAME AS SFNAME, S.MNAME AS SMNAME, %1 AS "
                        "VIsJuvenile, %2 AS SIsJuvenile FROM Off_DVSupplement D LEFT OUTER JOIN "
                        "Off_Per V ON V.UniqueKey = D.VictimFKey LEFT OUTER JOIN Off_Per S ON "
                        "S.UniqueKey = D.OffenderFKey LEFT OUTER JOIN Offense O ON O.OffenseNo = "
                        "D.OffenseNo WHERE D.OffenseNo = :Number ORDER BY VLNAME, VFNAME, "
                        "VMNAME, SLNAME, SFNAME, SMNAME")
                        .arg(Juvenile("V"), Juvenile("S"))),
            {{"VLNAME", "Victim Last Name"},
             {"VFNAME", "Victim First Name"},
             {"VMNAME", "Victim Middle Name"},
             {"SLNAME", "Offender Last Name"},
             {"SFNAME", "Offender First Name"},
             {"SMNAME", "Offender Middle Name"}},
            {{"VIsJuvenile", "V"}, {"SIsJuvenile", "S"}});
    // These rows come from the RMS database, so the offense tables are named with their database.
    // The joins are outer ones: a report whose person is not found still gets a row. Unlike the
    // other tables, this one lists the newest first.
    if (all && shown("SRR"))
        doc.sections << c.Table(
            QStringLiteral("Subject Resistance Reports"),
            standin::Query(
                "RMS",
                // A sealed or expunged subject shows only the report's marker,
                // as in the editor's list.
                QStringLiteral(
                    "SELECT SRR.ReportDateTime, CASE WHEN ISNULL(SRR.SubjectSealMarker, '') "
                    "<> '' THEN SRR.SubjectSealMarker ELSE P.LName END AS SubjectLName, CASE "
                    "WHEN ISNULL(SRR.SubjectSealMarker, '') <> '' THEN NULL ELSE P.FName END "
                    "AS SubjectFName, CASE WHEN ISNULL(SRR.SubjectSealMarker, '') <> '' THEN "
                    "NULL ELSE P.MName END AS SubjectMName, CASE WHEN "
                    "ISNULL(SRR.SubjectSealMarker, '') <> '' THEN NULL ELSE P.Title END AS "
                    "SubjectTitle, SRR.RptOfficerName, %1 AS SubjectIsJuvenile FROM "
                    "SRR_SubjectResistance SRR LEFT OUTER JOIN Offense..Off_Per P ON "
                    "P.UniqueKey = SRR.OffenseReportPersonUniqueFKey LEFT OUTER JOIN "
                    "Offense..Offense O ON O.OffenseNo = SRR.OFFENSENO WHERE "
                    "SRR.OffenseReportUniqueFKey = :Key ORDER BY ReportDateTime DESC")
                    .arg(Juvenile("P")),
                byKey),
            {{"ReportDateTime", "Report Date"},
             {"SubjectLName", "Last Name"},
             {"SubjectFName", "First Name"},
             {"SubjectMName", "Middle Name"},
             {"SubjectTitle", "Title"},
             {"RptOfficerName", "Reporting Officer"}},
            {{"SubjectIsJuvenile", "Subject"}});
    // The alias O stands for the weapon table here, not for Offense, so the juvenile expression
    // could not be used in this query as it is. The weapon's text comes from the choices table; a
    // weapon without a match keeps its row and its description.
    if (all && shown("Weapons"))
        doc.sections << c.Table(QStringLiteral("Weapons"),
                                c.Items(QStringLiteral(
                                    "SELECT O.*, C1.LongDescr AS CalcWeapon FROM OFF_WEAPON O "
                                    "LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = "
                                    "O.WEAPON WHERE O.OFFENSENO = :Number ORDER BY O.PRIORITY")),
                                {{"CalcWeapon", "Weapon"}, {"WEAPONDESCR", "Description"}});
    // Owner type and involvement are stored as codes and printed through their lists; Table trims
    // the code before looking it up. The other columns print as stored.
    if (shown("Vehicles"))
        doc.sections << c.Table(QStringLiteral("Vehicles"),
                                c.Items(QStringLiteral("SELECT * FROM Off_Veh WHERE OFFENSENO = "
                                                       ":Number ORDER BY YEAR, MAKE")),
                                {{"CODE1", "Owner Type", 9, &VehicleOwnerTypeTexts()},
                                 {"CODE2", "Involvement", 17, &VehicleInvolvementTexts()},
                                 {"YEAR", "Year", 4},
                                 {"MAKE", "Make", 11},
                                 {"MODEL", "Model", 10},
                                 {"COLORSOLID", "Color", 6},
                                 {"TAG", "Tag", 10},
                                 {"STATE", "State", 5},
                                 {"VIN", "VIN", 17}});
    if (all && shown("Vessels"))
        doc.sections << c.Table(QStringLiteral("Vessels"),
                                c.Items(QStringLiteral("SELECT * FROM Off_Vessels WHERE "
                                                       "OffenseNo = :Number ORDER BY VesselYear")),
                                {{"VesselYear", "Year"},
                                 {"VesselMake", "Make"},
                                 {"VesselHIN", "HIN"},
                                 {"VesselRegNo", "Registration"}});
    // Runs its own query although the offense row is at hand, because that row lacks the texts of
    // the choice columns.
    if (all && shown("ModusOperandi")) doc.sections << ModusOperandiSection(c);
    // The article's name is looked up from the property type and put in capitals. An item without
    // a known type stays in the list with an empty article.
    if (shown("Property"))
        doc.sections << c.Table(
            QStringLiteral("Property"),
            c.Items(QStringLiteral("SELECT A.*, UPPER(pt.Description) AS ArticleLookup FROM "
                                   "Off_Prp A LEFT OUTER JOIN Cfg.dbo.CfgPropertyType pt ON "
                                   "pt.UniqueKey = A.FK_PropertyType WHERE A.OFFENSENO = :Number "
                                   "ORDER BY A.DESCRIPT")),
            {{"CODE", "Code", 20, &PropertyCodeTexts()},
             {"ArticleLookup", "Article", 25},
             {"SERNO", "Serial Number", 25},
             {"BRAND", "Brand", 25},
             {"MODELNO", "Model Number", 16},
             {"VALUE", "Value", 9},
             {"QUANTITY", "Quantity", 10},
             {"DESCRIPT", "Description", 50}});
    // Not built by Table, so narratives have the same form in legacy and other layouts.
    if (shown("Narrative")) doc.sections << NarrativesSection(c);
    // Lists the links stored under this report's number. A link stored under another report that
    // points to this one does not appear. Description, officer and date come from the linked
    // offense and stay empty when it is not found, while the link itself is still listed.
    if (all && shown("AssociatedReports")) {
        doc.sections << c.Table(
            QStringLiteral("Associated Reports"),
            standin::Query(
                "RMS",
                QStringLiteral(
                    "SELECT A.LinkToReportNum, O.OffDesc AS OffenseDescLookup, O.OffRepName "
                    "AS ReportingOfficerLookup, O.Rep_Date AS DateReportedLookup, A.Comment, "
                    "A.Date, A.Time, A.UserName FROM RMS_Linked_Reports A LEFT OUTER JOIN "
                    "Offense.dbo.Offense O ON O.OffenseNo = A.LinkToReportNum WHERE "
                    "A.ReportNum = :Number ORDER BY A.LinkToReportNum"),
                byNumber),
            {{"LinkToReportNum", "Report Number", 30},
             {"OffenseDescLookup", "Description", 26},
             {"ReportingOfficerLookup", "Reporting Officer", 16},
             {"DateReportedLookup", "Date Reported to Agency", 14},
             {"Comment", "Comment", 16},
             {"Date", "Date", 10},
             {"Time", "Time", 9},
             {"UserName", "Linked By", 10}});
    }
    // The part is called AssistingOfficers in the host's table, though the heading speaks of
    // agencies; the withheld list is matched against the former.
    if (all && shown("AssistingOfficers"))
        doc.sections << c.Table(QStringLiteral("Assisting Agencies"),
                                c.Items(QStringLiteral("SELECT * FROM Off_Agencies WHERE "
                                                       "OffenseNo = :Number ORDER BY Agency, Name")),
                                {{"Agency", "Agency"},
                                 {"AgencyReportNo", "Report No"},
                                 {"Name", "Officer"},
                                 {"CallNo", "Call No"}});
    // Two rights apply: CICHistory removes the whole section, CICHistoryRows only its rows.
    // Without the second, Shown is bound as 0, the condition 0 = 1 holds for no row, and an empty
    // table remains. An item category of 4 prints as Vehicle; a number outside 1 to 5, or none,
    // prints as Unknown.
    if (all && shown("CICHistory")) {
        // Without the CIC right the editor shows the history empty.
        doc.sections << c.Table(
            QStringLiteral("CIC History"),
            standin::Query(
                "RMS",
                QStringLiteral(
                    "SELECT C.EventDateTime, CH.LongDescr AS EventCategoryName, CASE "
                    "C.ItemCategory WHEN 1 THEN 'Article' WHEN 2 THEN 'Vessel' WHEN 3 THEN "
                    "'Firearm' WHEN 4 THEN 'Vehicle' WHEN 5 THEN 'Person' ELSE 'Unknown' END "
                    "AS ItemCategoryName, C.ItemDescription, C.NICNumber, E.Name AS "
                    "UserFullName, C.Comments FROM CIC_Entry C LEFT OUTER JOIN "
                    "Cfg.dbo.CfgChoices CH ON CH.ChoiceID = C.EventCategory LEFT OUTER JOIN "
                    "EMPMAST.dbo.EmpMast E ON E.PerNo = C.USERPERNO WHERE C.ReportFKey = :Key "
                    "AND :Shown = 1 ORDER BY C.EventDateTime"),
                {byKey[0], Param::Integer("Shown", c.Shown("CICHistoryRows") ? 1 : 0)}),
            {{"EventDateTime", "Date", 14},
             {"EventCategoryName", "Action", 14},
             {"ItemCategoryName", "Category", 10},
             {"ItemDescription", "Description", 28},
             {"NICNumber", "NIC Number", 12},
             {"UserFullName", "Name", 16},
             {"Comments", "Comments", 20}});
    }
    if (all && shown("ForwardTo")) doc.sections << ForwardToSection(offense);
    // True means that the offense was found. With every section withheld the document still has
    // its title, heading and footer.
    return true;
}

}  // namespace print
