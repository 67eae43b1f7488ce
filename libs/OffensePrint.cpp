// The print libraries: one offense report printed, previewed or saved as
// PDF. One source for all five; TV_PRINT_LAYOUT picks the layout:
// 0 OffenseReportPrint and 1 OffPrintDetailed (detailed), 2
// OffPrintComprehensive, 3 OffPrintDetailedLegacy, 4
// OffPrintComprehensiveLegacy. TV_OMIT_<export> leaves an export out (test
// variants). Everything the library makes is gone when an export returns or,
// for the previewer, when FreePreviewer or Uninitialize returns.
#include "common/utJuvenileInfo.h"
#include "foundation/TvPrintLibrary.h"
#include "libs/ReportLayout.h"
#include "libs/ReportWindows.h"
#include "libs/StandInHost.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <cmath>
#include <map>
#include <memory>

#ifndef TV_PRINT_LAYOUT
#define TV_PRINT_LAYOUT 0
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

using standin::Param;
using standin::Params;
using standin::Rows;

namespace {

enum class Layout { Detailed, Comprehensive, DetailedLegacy, ComprehensiveLegacy };

constexpr Layout ThisLayout = TV_PRINT_LAYOUT == 2   ? Layout::Comprehensive
                              : TV_PRINT_LAYOUT == 3 ? Layout::DetailedLegacy
                              : TV_PRINT_LAYOUT == 4 ? Layout::ComprehensiveLegacy
                                                     : Layout::Detailed;

bool Comprehensive() {
    return ThisLayout == Layout::Comprehensive || ThisLayout == Layout::ComprehensiveLegacy;
}
bool Legacy() {
    return ThisLayout == Layout::DetailedLegacy || ThisLayout == Layout::ComprehensiveLegacy;
}

struct State {
    std::map<QString, QString> params;
    QString reportId;
    std::unique_ptr<QPrintPreviewWidget> previewer;
    std::unique_ptr<QPrinter> previewPrinter;
    layout::Document previewed;
};
State* state = nullptr;

State& Library() {
    if (!state) state = new State;
    return *state;
}

// Runs an export's body: no exception leaves the library.
template <typename Body>
void Guard(Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        standin::ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        standin::ReportError(QStringLiteral("Unknown error in the print library."));
    }
}

QString Utf8(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// The person columns of a result whose identifiers are masked for a
// juvenile: the columns that begin with prefix, flagged by the column flag.
struct JuvenileColumns {
    const char* flag;
    const char* prefix;
};

// A table section of the rows' columns under their captions; a juvenile's
// identifiers masked unless the user sees them (juvenilesShown).
layout::Section Table(const QString& heading, const Rows& rows,
                      std::initializer_list<std::pair<const char*, const char*>> columns,
                      bool juvenilesShown = true,
                      std::initializer_list<JuvenileColumns> juveniles = {}) {
    layout::Section section;
    section.heading = heading;
    std::vector<int> index;
    std::vector<int> flags;  // the masking flag's column, or -1
    QStringList stored;      // the person's own column name
    for (const auto& [field, caption] : columns) {
        section.captions << QString::fromUtf8(caption);
        index.push_back(rows.Column(field));
        int flag = -1;
        QString own;
        for (const JuvenileColumns& person : juveniles) {
            const QString name = QLatin1String(field);
            const QLatin1String prefix(person.prefix);
            if (!juvenilesShown && name.startsWith(prefix, Qt::CaseInsensitive) &&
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
        for (std::size_t c = 0; c < index.size(); ++c)
            cells << (flags[c] >= 0 && rows.Number(r, flags[c]) == 1
                          ? MaskedJuvenileText(stored[static_cast<qsizetype>(c)])
                          : rows.Display(r, index[c]));
        section.rows << cells;
    }
    if (Legacy()) {
        // One "label: value" line per field, the rows one after the other.
        layout::Section fields;
        fields.kind = layout::Section::Fields;
        fields.heading = heading;
        for (const QStringList& row : section.rows)
            for (int c = 0; c < section.captions.size(); ++c)
                fields.fields.append({section.captions[c], row[c]});
        return fields;
    }
    return section;
}

QString Joined(const QStringList& parts, const QString& separator = QStringLiteral(" ")) {
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty()) kept << part.trimmed();
    return kept.join(separator);
}

// The report as printed; false when no report has that number.
bool Compose(const QString& number, const QString& user, bool isCopy, layout::Document& doc) {
    // Stored numbers are fixed-width: trailing blanks do not count.
    QString key = number;
    while (key.endsWith(u' '))
        key.chop(1);
    const Params byNumber{Param::Text("Number", key)};
    const Rows offense =
        standin::Query("OFFENSE",
                       QStringLiteral("SELECT O.*, C.LongDescr AS StatusText FROM Offense O "
                                      "LEFT OUTER JOIN Cfg.dbo.CfgChoices C ON "
                                      "C.ChoiceID = O.OffenseStatus WHERE O.OFFENSENO = :Number"),
                       byNumber);
    if (offense.Count() == 0) return false;
    const auto field = [&](const char* name) { return offense.Display(0, offense.Column(name)); };

    const auto title = Library().params.find(QStringLiteral("Title"));
    doc.heading = {title != Library().params.end() && !title->second.isEmpty()
                       ? title->second
                       : QStringLiteral("OFFENSE REPORT"),
                   field("OFFENSENO").trimmed(), field("OFFDESC")};
    doc.isCopy = isCopy;
    doc.footer = QStringLiteral("Printed ") +
                 standin::DateText(standin::Now()) + u' ' + [] {
                     const double now = standin::Now();
                     const int minutes = static_cast<int>((now - std::floor(now)) * 1440 + 0.5);
                     return QStringLiteral("%1:%2")
                         .arg(minutes / 60 % 24, 2, 10, QChar(u'0'))
                         .arg(minutes % 60, 2, 10, QChar(u'0'));
                 }() + QStringLiteral(" by ") + user;

    // What the editor would show this user of this report on this site.
    const bool juvenilesShown = standin::CanViewJuvenileInfo(user);
    const QStringList hidden = standin::HiddenSections(user, key);
    const auto shown = [&](const char* section) {
        return !hidden.contains(QLatin1String(section), Qt::CaseInsensitive);
    };
    const auto items = [&](const QString& sql) {
        return standin::Query("OFFENSE", sql, byNumber);
    };
    const Params byKey{Param::Text("Key", field("UniqueKey").trimmed())};
    // The juvenile test of the editor's person lists, on the server.
    const auto juvenile = [](const char* person) {
        return QStringLiteral("CFG.dbo.fntv_IsJuvenile2(%1.DOB, O.Occur_Date, GetDate(), %1.CODE)")
            .arg(QLatin1String(person));
    };

    // The sections in the editor's order.
    if (shown("Offense")) {
        layout::Section header;
        header.kind = layout::Section::Fields;
        header.heading = QStringLiteral("Offense");
        const standin::AddressLine location(offense, "OC_");
        header.fields = {
            {QStringLiteral("Description"), field("OFFDESC")},
            {QStringLiteral("Occurred"), Joined({field("OCCUR_DATE"), field("OCCUR_TIME")})},
            {QStringLiteral("Occurred to"), Joined({field("OCCUR_DAT2"), field("OCCUR_TIM2")})},
            {QStringLiteral("Reported"), Joined({field("REP_DATE"), field("REP_TIME")})},
            {QStringLiteral("Location"), location(0)},
            {QStringLiteral("Reporting officer"), field("OFFREPNAME")},
            {QStringLiteral("Status"), field("StatusText")},
            {QStringLiteral("Cleared"), Joined({field("LCLEARED"), field("CLEARDATE")})},
        };
        doc.sections << header;
    }
    if (Comprehensive() && shown("Businesses")) {
        doc.sections << Table(QStringLiteral("Businesses"),
                              items(QStringLiteral("SELECT * FROM OFF_BUSINESS WHERE "
                                                   "OFFENSENO = :Number ORDER BY BUSINESS")),
                              {{"MBINO", "MBI No"},
                               {"BUSINESS", "Business"},
                               {"CONTACT", "Contact"},
                               {"PHONE", "Phone"},
                               {"CITY", "City"}});
        doc.sections.back().widths = {12, 34, 22, 14, 18};
    }
    if (shown("Persons"))
        doc.sections << Table(QStringLiteral("Persons"),
                              items(QStringLiteral("SELECT P.*, %1 AS IsJuvenile FROM Off_Per P "
                                                   "LEFT OUTER JOIN Offense O ON O.OffenseNo = "
                                                   "P.OffenseNo WHERE P.OFFENSENO = :Number "
                                                   "ORDER BY P.TYPE, P.LNAME, P.FNAME")
                                        .arg(juvenile("P"))),
                              {{"TYPE", "Type"},
                               {"LNAME", "Last Name"},
                               {"FNAME", "First Name"},
                               {"MNAME", "Middle"},
                               {"DOB", "DOB"},
                               {"RACE", "Race"},
                               {"SEX", "Sex"}},
                              juvenilesShown, {{"IsJuvenile", ""}});
    if (shown("Charges"))
        doc.sections << Table(QStringLiteral("Charges"),
                              items(QStringLiteral("SELECT * FROM Off_Afss WHERE OFFENSENO = "
                                                   ":Number ORDER BY Priority, CHARGENUM")),
                              {{"CHARGENUM", "Charge"},
                               {"FSN", "Statute"},
                               {"FSDESC", "Description"},
                               {"COUNTS", "Counts"}});
    if (Comprehensive() && shown("VesselCharges"))
        doc.sections << Table(QStringLiteral("Boating/Resource Charges/Offenses"),
                              items(QStringLiteral("SELECT * FROM Off_BRSS WHERE OffenseNo = "
                                                   ":Number ORDER BY Priority, Violation")),
                              {{"Violation", "Violation"},
                               {"ViolationType", "ViolationType"},
                               {"ViolationLevel", "ViolationLevel"},
                               {"ViolationDescription", "ViolationDescription"}});
    if (Comprehensive() && shown("DVSupplements"))
        doc.sections << Table(
            QStringLiteral("Domestic Violence Supplements"),
            items(QStringLiteral(
                      "SELECT V.LNAME AS VLNAME, V.FNAME AS VFNAME, V.MNAME AS VMNAME, "
                      "S.LNAME AS SLNAME, S.FNAME AS SFNAME, S.MNAME AS SMNAME, %1 AS "
                      "VIsJuvenile, %2 AS SIsJuvenile FROM Off_DVSupplement D LEFT OUTER JOIN "
                      "Off_Per V ON V.UniqueKey = D.VictimFKey LEFT OUTER JOIN Off_Per S ON "
                      "S.UniqueKey = D.OffenderFKey LEFT OUTER JOIN Offense O ON O.OffenseNo = "
                      "D.OffenseNo WHERE D.OffenseNo = :Number ORDER BY VLNAME, VFNAME, VMNAME, "
                      "SLNAME, SFNAME, SMNAME")
                      .arg(juvenile("V"), juvenile("S"))),
            {{"VLNAME", "Victim Last Name"},
             {"VFNAME", "Victim First Name"},
             {"VMNAME", "Victim Middle Name"},
             {"SLNAME", "Offender Last Name"},
             {"SFNAME", "Offender First Name"},
             {"SMNAME", "Offender Middle Name"}},
            juvenilesShown, {{"VIsJuvenile", "V"}, {"SIsJuvenile", "S"}});
    if (Comprehensive() && shown("SRR"))
        doc.sections << Table(
            QStringLiteral("Subject Resistance Reports"),
            standin::Query(
                "RMS",
                QStringLiteral(
                    "SELECT SRR.ReportDateTime, P.LName AS SubjectLName, P.FName AS "
                    "SubjectFName, P.MName AS SubjectMName, P.Title AS SubjectTitle, "
                    "SRR.RptOfficerName FROM SRR_SubjectResistance SRR LEFT OUTER JOIN "
                    "Offense..Off_Per P ON P.UniqueKey = SRR.OffenseReportPersonUniqueFKey "
                    "WHERE SRR.OffenseReportUniqueFKey = :Key ORDER BY ReportDateTime DESC"),
                byKey),
            {{"ReportDateTime", "Report Date"},
             {"SubjectLName", "Last Name"},
             {"SubjectFName", "First Name"},
             {"SubjectMName", "Middle Name"},
             {"SubjectTitle", "Title"},
             {"RptOfficerName", "Reporting Officer"}});
    if (Comprehensive() && shown("Weapons"))
        doc.sections << Table(QStringLiteral("Weapons"),
                              items(QStringLiteral(
                                  "SELECT O.*, C1.LongDescr AS CalcWeapon FROM OFF_WEAPON O "
                                  "LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = "
                                  "O.WEAPON WHERE O.OFFENSENO = :Number ORDER BY O.PRIORITY")),
                              {{"CalcWeapon", "Weapon"}, {"WEAPONDESCR", "Description"}});
    if (shown("Vehicles"))
        doc.sections << Table(QStringLiteral("Vehicles"),
                              items(QStringLiteral("SELECT * FROM Off_Veh WHERE OFFENSENO = "
                                                   ":Number ORDER BY YEAR, MAKE")),
                              {{"YEAR", "Year"},
                               {"MAKE", "Make"},
                               {"MODEL", "Model"},
                               {"COLORSOLID", "Color"},
                               {"TAG", "Tag"},
                               {"STATE", "State"},
                               {"VIN", "VIN"}});
    if (Comprehensive() && shown("Vessels"))
        doc.sections << Table(QStringLiteral("Vessels"),
                              items(QStringLiteral("SELECT * FROM Off_Vessels WHERE "
                                                   "OffenseNo = :Number ORDER BY VesselYear")),
                              {{"VesselYear", "Year"},
                               {"VesselMake", "Make"},
                               {"VesselHIN", "HIN"},
                               {"VesselRegNo", "Registration"}});
    if (Comprehensive() && shown("ModusOperandi")) {
        // The header's modus operandi fields, code texts resolved.
        const Rows mo = items(QStringLiteral(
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
        const auto text = [&](const char* name) { return mo.Display(0, mo.Column(name)); };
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
            {QStringLiteral("Forced Entry"),
             marks({"FORCED_ENTRY", "ENTRYM_01", "ENTRYM_02", "ENTRYM_03"})},
            {QStringLiteral("Firearm Type"), text("CalcFirearm")},
            {QStringLiteral("Location Description"), text("LocationDescr")},
            {QStringLiteral("01 Crime Scene"), marks({"CRIMESCENE"})},
            {QStringLiteral("Explanation"),
             Joined({text("ID_EXP1"), text("ID_EXP2"), text("ID_EXP3"), text("ID_EXP4")})},
        };
        doc.sections << details;
    }
    if (shown("Property"))
        doc.sections << Table(QStringLiteral("Property"),
                              items(QStringLiteral("SELECT * FROM Off_Prp WHERE OFFENSENO = "
                                                   ":Number ORDER BY DESCRIPT")),
                              {{"QUANTITY", "Qty"},
                               {"DESCRIPT", "Description"},
                               {"BRAND", "Brand"},
                               {"MODELNO", "Model"},
                               {"SERNO", "Serial No"}});
    if (shown("Narrative")) {
        layout::Section narratives;
        narratives.kind = layout::Section::Narratives;
        narratives.heading = QStringLiteral("Narratives");
        const Rows nar = items(QStringLiteral(
            "SELECT * FROM Off_Nar WHERE OFFENSENO = :Number ORDER BY SORTORDER, DATE"));
        for (int r = 0; r < nar.Count(); ++r) {
            const auto value = [&](const char* name) { return nar.Display(r, nar.Column(name)); };
            const auto mark = [&](const char* name, const char* text) {
                return nar.Number(r, nar.Column(name)) != 0 ? QString::fromUtf8(text) : QString();
            };
            narratives.narratives.append(
                {Joined({value("DATE"), value("TIME"), value("OFFREPNAME"),
                         mark("FINISHED", "Finished"), mark("Approved", "Approved"),
                         field("SUPNAME"), field("SUP_DATE"), field("SUP_TIME")},
                        QStringLiteral("  ")),
                 nar.Text(r, nar.Column("NARRATIVE"))});
        }
        doc.sections << narratives;
    }
    if (Comprehensive() && shown("AssociatedReports")) {
        doc.sections << Table(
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
            {{"LinkToReportNum", "Report Number"},
             {"OffenseDescLookup", "Description"},
             {"ReportingOfficerLookup", "Reporting Officer"},
             {"DateReportedLookup", "Date Reported to Agency"},
             {"Comment", "Comment"},
             {"Date", "Date"},
             {"Time", "Time"},
             {"UserName", "Linked By"}});
        doc.sections.back().widths = {30, 26, 16, 14, 16, 10, 9, 10};
    }
    if (Comprehensive() && shown("AssistingOfficers"))
        doc.sections << Table(QStringLiteral("Assisting Agencies"),
                              items(QStringLiteral("SELECT * FROM Off_Agencies WHERE "
                                                   "OffenseNo = :Number ORDER BY Agency, Name")),
                              {{"Agency", "Agency"},
                               {"AgencyReportNo", "Report No"},
                               {"Name", "Officer"},
                               {"CallNo", "Call No"}});
    if (Comprehensive() && shown("CICHistory")) {
        doc.sections << Table(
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
                    "ORDER BY C.EventDateTime"),
                byKey),
            {{"EventDateTime", "Date"},
             {"EventCategoryName", "Action"},
             {"ItemCategoryName", "Category"},
             {"ItemDescription", "Description"},
             {"NICNumber", "NIC Number"},
             {"UserFullName", "Name"},
             {"Comments", "Comments"}});
        doc.sections.back().widths = {14, 14, 10, 28, 12, 16, 20};
    }
    if (Comprehensive() && shown("ForwardTo")) {
        doc.sections << Table(QStringLiteral("Forward To"),
                              items(QStringLiteral("SELECT * FROM Offense WHERE "
                                                   "OFFENSENO = :Number")),
                              {{"DISP01", "Forward 1"},
                               {"DISP02", "Forward 2"},
                               {"DISP03", "Forward 3"},
                               {"DISP04", "Forward 4"}});
        layout::Section approval;
        approval.kind = layout::Section::Fields;
        approval.heading = QStringLiteral("Approval");
        approval.fields = {{QStringLiteral("Supervisor"), field("SUPNAME")},
                           {QStringLiteral("Approved"),
                            Joined({field("SUP_DATE"), field("SUP_TIME")})}};
        doc.sections << approval;
    }
    return true;
}

bool ComposeOrReport(const char* number, const char* user, uint8_t isCopy,
                     layout::Document& doc) {
    if (Compose(Utf8(number), Utf8(user), isCopy != 0, doc)) return true;
    standin::ReportError(QStringLiteral("Offense report '") + Utf8(number) +
                         QStringLiteral("' was not found."));
    return false;
}

// The library's modal windows, shown as the program shows its own.
layout::ModalHost Windows() {
    return {standin::ModalParent(), standin::ShowModal,
            [](const QString& message) { standin::ReportError(message); }};
}

void Preview(const char* number, const char* user, uint8_t isCopy, bool usePreviewer,
             bool* wasPrinted) {
    layout::Document doc;
    if (!ComposeOrReport(number, user, isCopy, doc)) return;
    State& s = Library();
    if (usePreviewer && s.previewer) {
        s.previewed = doc;
        s.previewer->updatePreview();
        if (wasPrinted) *wasPrinted = false;
        return;
    }
    const bool printed = layout::PreviewModal(doc, Windows());
    if (wasPrinted) *wasPrinted = printed;
}

}  // namespace

EXPORT int TvAttachHost(const TvLibraryHost* host) {
    try {
        return standin::AttachHost(host);
    } catch (...) {
        return 1;
    }
}

#define DECLARE __attribute__((visibility("default")))
extern "C" {
DECLARE TvPrintInitialize Initialize;
DECLARE TvPrintCreatePreviewer CreatePreviewer;
DECLARE TvPrintFreePreviewer FreePreviewer;
DECLARE TvPrintResetPreview ResetPreview;
DECLARE TvPrintReport PrintReport;
DECLARE TvPrintReport PreviewReport;
DECLARE TvPrintPreviewReport2 PreviewReport2;
DECLARE TvPrintPreviewReport3 PreviewReport3;
DECLARE TvPrintSaveReportToPDF SaveReportToPDF;
DECLARE TvPrintUninitialize Uninitialize;
DECLARE TvPrintSetReportID SetReportID;
DECLARE TvPrintGetParamNames GetParamNames;
DECLARE TvPrintGetParamValue GetParamValue;
DECLARE TvPrintSetParamValue SetParamValue;
DECLARE TvPrintGetParamCount GetParamCount;
}

EXPORT void Initialize(uintptr_t) {
    standin::LogCall("Initialize");
    Guard([] { Library().params[QStringLiteral("Title")] = QString(); });
}

EXPORT uintptr_t CreatePreviewer() {
    standin::LogCall("CreatePreviewer");
    uintptr_t widget = 0;
    Guard([&] {
        State& s = Library();
        if (!s.previewer) {
            s.previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
            s.previewPrinter->setResolution(layout::Resolution);
            layout::SetUpPage(*s.previewPrinter);
            s.previewer = std::make_unique<QPrintPreviewWidget>(s.previewPrinter.get());
            QObject::connect(s.previewer.get(), &QPrintPreviewWidget::paintRequested,
                             s.previewer.get(), [](QPrinter* printer) {
                                 Guard([&] { layout::Draw(Library().previewed, *printer); });
                             });
        }
        widget = reinterpret_cast<uintptr_t>(static_cast<QWidget*>(s.previewer.get()));
    });
    return widget;
}

EXPORT void FreePreviewer() {
    standin::LogCall("FreePreviewer");
    Guard([] {
        State& s = Library();
        s.previewer.reset();
        s.previewPrinter.reset();
        s.previewed = {};
    });
}

EXPORT void ResetPreview() {
    standin::LogCall("ResetPreview");
    Guard([] {
        State& s = Library();
        s.previewed = {};
        if (s.previewer) s.previewer->updatePreview();
    });
}

EXPORT void PrintReport(const char* number, const char* user, uint8_t isCopy, void*) {
    standin::LogCall("PrintReport");
    Guard([&] {
        layout::Document doc;
        if (ComposeOrReport(number, user, isCopy, doc)) layout::PrintWithDialog(doc, Windows());
    });
}

EXPORT void PreviewReport(const char* number, const char* user, uint8_t isCopy, void*) {
    standin::LogCall("PreviewReport");
    Guard([&] { Preview(number, user, isCopy, false, nullptr); });
}

#ifndef TV_OMIT_PreviewReport2
EXPORT void PreviewReport2(const char* number, const char* user, uint8_t isCopy, void*,
                           uint8_t usePreviewer) {
    standin::LogCall("PreviewReport2");
    Guard([&] { Preview(number, user, isCopy, usePreviewer != 0, nullptr); });
}
#endif

#ifndef TV_OMIT_PreviewReport3
EXPORT void PreviewReport3(const char* number, const char* user, uint8_t isCopy, void*,
                           uint8_t usePreviewer, uint8_t* wasPrinted) {
    standin::LogCall("PreviewReport3");
    Guard([&] {
        bool printed = false;
        Preview(number, user, isCopy, usePreviewer != 0, &printed);
        if (wasPrinted && !printed) *wasPrinted = 0;
    });
}
#endif

#ifndef TV_OMIT_SaveReportToPDF
EXPORT void SaveReportToPDF(const char* target, const char* number, const char* user,
                            uint8_t isCopy, void*) {
    standin::LogCall("SaveReportToPDF");
    Guard([&] {
        layout::Document doc;
        if (!ComposeOrReport(number, user, isCopy, doc)) return;
        QPdfWriter writer(Utf8(target));
        writer.setResolution(layout::Resolution);
        writer.setCreator(QStringLiteral("Tervala"));
        layout::SetUpPage(writer);
        layout::Draw(doc, writer);
    });
}
#endif

#ifndef TV_OMIT_Uninitialize
EXPORT void Uninitialize() {
    standin::LogCall("Uninitialize");
    Guard([] {
        delete state;
        state = nullptr;
    });
}
#endif

EXPORT void SetReportID(const char* id) {
    standin::LogCall("SetReportID");
    Guard([&] { Library().reportId = Utf8(id); });
}

EXPORT void GetParamNames(char** names, int32_t count, int32_t maxLength) {
    standin::LogCall("GetParamNames");
    Guard([&] {
        int i = 0;
        for (const auto& [name, value] : Library().params) {
            if (i >= count) break;
            standin::CopyUtf8(name, names[i], maxLength);
            ++i;
        }
    });
}

EXPORT void GetParamValue(const char* name, char* value, int32_t maxLength) {
    standin::LogCall("GetParamValue");
    Guard([&] {
        const auto found = Library().params.find(Utf8(name));
        standin::CopyUtf8(found == Library().params.end() ? QString() : found->second, value,
                          maxLength);
    });
}

EXPORT void SetParamValue(const char* name, const char* value) {
    standin::LogCall("SetParamValue");
    Guard([&] { Library().params[Utf8(name)] = Utf8(value); });
}

EXPORT int32_t GetParamCount() {
    standin::LogCall("GetParamCount");
    int32_t count = 0;
    Guard([&] { count = static_cast<int32_t>(Library().params.size()); });
    return count;
}
