/*
 * Keeps the user and agency fields that go into a crash report and sets the crash reporter up. One
 * static Unit holds the name and value lists, the info object that writes into them, the agency
 * name and the exception classes to leave out. InstallCrashReporting puts in defaults and
 * registers two handlers: ConfigureCrashReport decides whether an exception is reported and how
 * the report is sent, and AddCrashReportCustomData copies the fields out. The fatal-error path
 * gets a finished list in advance, so a change to the fields reaches it only through another
 * PublishCrashReportCustomData.
 */
#include "foundation/utCrashReport.h"

#include "foundation/utConfigInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/IniFile.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"

#include <QFileInfo>
#include <algorithm>
#include <typeindex>
#include <vector>

const QString CrashReportArchivePassword = QStringLiteral("{6C0F3E52-9B7A-4D1E-A8C3-2F5D7B9E4A61}");

namespace {

struct CustomField {
    const char* name;
    int maxLength;
};

// In this order and with these lengths the fields enter a report.
constexpr CustomField CustomFields[] = {{"TVPerNo", 15},       {"TVUserName", 20},
                                        {"TVFullName", 50},    {"TVAgencyName", 50},
                                        {"TVAgencyAbbrev", 4}, {"TVState", 2}};

// info holds pointers to the two lists beside it, so a Unit must stay where it was built: after a
// move, info would still write to the old object's lists.
struct Unit {
    QStringList fieldNames;
    QStringList fieldValues;
    TTvCustomErrorInfo info{fieldNames, fieldValues};
    QString agencyName;
    std::vector<std::type_index> unreported;
};

Unit& TheUnit() {
    // Built on the first call, so the lists can be used before InstallCrashReporting has run.
    static Unit unit;
    return unit;
}

QString ProgramBaseName() {
    return QFileInfo(os::ProgramFile()).completeBaseName();
}

// The folder of the site configuration, or of a laptop's file beside the program.
QString ConfigurationFolder() {
    // FindSiteIniFile throws when it finds no site file; ConfigureCrashReport calls this inside
    // its try block for that reason.
    return ExtractFilePath(FindSiteIniFile());
}

// Lays the file's ErrorReporting section over the settings already in send. A missing address,
// sender, host or URL keeps its present value, while the other keys fall back to the defaults
// given here.
void ApplySettingsFile(const QString& fileName, os::CrashSendSettings& send) {
    const core::IniFile ini = os::ReadIniFile(fileName);
    const QString section = QStringLiteral("ErrorReporting");
    auto text = [&](const char* key, const QString& def) {
        return ini.ReadString(section, QLatin1String(key), def);
    };
    const int method = ini.ReadInteger(section, QStringLiteral("Method"), 4);
    // A number outside 0 to 6, such as 7, leaves send wholly untouched, and the cast below relies
    // on this check.
    if (method < 0 || method > 6) return;
    send.method = static_cast<os::CrashSendMethod>(method);
    // Methods 1 to 3 share the mail settings and build on each other: 2 and 3 also take a sender,
    // and 3 alone takes the server, port and login.
    if (method >= 1 && method <= 3) {
        send.emailDestAddress = text("EmailDestAddress", send.emailDestAddress);
        send.subject =
            text("Subject", QStringLiteral("Technical support from: ") + ProgramBaseName());
        send.message =
            text("Message", QStringLiteral("An untrapped exception occured, see attached "
                                           "log and screenshot for more details."));
    }
    if (method == 2 || method == 3) send.smtpFrom = text("SMTPFrom", send.smtpFrom);
    if (method == 3) {
        send.smtpHost = text("SMTPHost", send.smtpHost);
        send.smtpPort = ini.ReadInteger(section, QStringLiteral("SMTPPort"), 25);
        send.smtpUserID = text("SMTPUserID", QString());
        send.smtpPassword = text("SMTPPassword", QString());
    }
    if (method >= 4) {
        send.url = text("URL", send.url);
        send.webUser = text("WebUser", QString());
        send.webPassword = text("WebPassword", QString());
        // The default port follows the method: 4 gives 80, 5 gives 443 and 6 gives 21.
        send.webPort = ini.ReadInteger(section, QStringLiteral("WebPort"),
                                       method == 4   ? 80
                                       : method == 5 ? 443
                                                     : 21);
    }
}

}  // namespace

// The owning pointers stay null here, so the caller's lists must outlive this object.
TTvCustomErrorInfo::TTvCustomErrorInfo(QStringList& fieldNames, QStringList& fieldValues)
    : FFieldNames(&fieldNames), FFieldValues(&fieldValues) {}

// The plain pointers are read from the owning ones, which works because ownNames_ and ownValues_
// are declared, and so initialised, before them.
TTvCustomErrorInfo::TTvCustomErrorInfo()
    : ownNames_(std::make_unique<QStringList>()),
      ownValues_(std::make_unique<QStringList>()),
      FFieldNames(ownNames_.get()),
      FFieldValues(ownValues_.get()) {}

QString TTvCustomErrorInfo::GetFieldValue(const QString& fieldName) const {
    // The value list has its own bounds check because callers can change either list through the
    // accessors. An unknown name and a missing value both read as empty.
    const qsizetype at = FFieldNames->indexOf(fieldName);
    return at >= 0 && at < FFieldValues->size() ? FFieldValues->at(at) : QString();
}

void TTvCustomErrorInfo::SetFieldValue(const QString& fieldName, const QString& fieldValue,
                                       int maxLength) {
    // Trimming comes before the cut, so "  NY" with a limit of 2 is kept as "NY" and not as two
    // blanks.
    QString value = fieldValue.trimmed();
    if (maxLength > 0) value.truncate(maxLength);
    const qsizetype at = FFieldNames->indexOf(fieldName);
    if (at >= 0 && at < FFieldValues->size()) {
        (*FFieldValues)[at] = value;
    } else {
        FFieldNames->append(fieldName);
        FFieldValues->append(value);
    }
}

QStringList& CrashReportFieldNames() {
    return TheUnit().fieldNames;
}

QStringList& CrashReportFieldValues() {
    return TheUnit().fieldValues;
}

TTvCustomErrorInfo& CrashReportCustomErrorInfo() {
    return TheUnit().info;
}

QString CrashReportAgencyName() {
    return TheUnit().agencyName;
}

void SetCrashReportAgencyName(const QString& name) {
    TheUnit().agencyName = name;
}

void PublishCrashReportCustomData() {
    QStringList lines;
    AddCrashReportCustomData(lines);
    os::SetFatalCustomData(lines);
}

void InstallCrashReporting() {
    os::InstallCrashReporter();
    Unit& unit = TheUnit();
    // Emptying both lists together keeps them in step and drops what an earlier call or login
    // left.
    unit.fieldNames.clear();
    unit.fieldValues.clear();
    unit.info.SetUserName(QStringLiteral("UNKNOWN"));
    unit.info.SetAgencyName(QStringLiteral("UNKNOWN"));
    os::SetExceptionNotifyHandler(&ConfigureCrashReport);
    os::SetCustomDataHandler(&AddCrashReportCustomData);
    AddUnreportedExceptionClass(typeid(EDBEditError));
    // Handed over at once, so a fatal error before the login still carries the "UNKNOWN" fields.
    PublishCrashReportCustomData();
}

bool ConfigureCrashReport(const os::CrashInfo& info, os::CrashReportOptions& options) {
    const std::vector<std::type_index>& unreported = TheUnit().unreported;
    // The match is on the exact type: an exception derived from a listed class is still reported,
    // and so is one whose type is not known.
    if (info.type && std::find(unreported.begin(), unreported.end(), std::type_index(*info.type)) !=
                         unreported.end())
        return false;

    options.archivePassword = CrashReportArchivePassword;
    options.dialogSeconds = 30;
    options.terminateAfterErrors = 2;
    try {
        const QString settings = ConfigurationFolder() + QStringLiteral("ErrorReporting.ini");
        if (os::FileExists(settings)) {
            ApplySettingsFile(settings, options.send);
        } else {
            // Only the method and port are set here; the URL stays as the options brought it.
            options.send.method = os::CrashSendMethod::Http;
            options.send.webPort = 80;
        }
    } catch (const Exception&) {
        // No configuration folder: the compiled-in send settings apply.
    }
    return true;
}

void AddCrashReportCustomData(QStringList& customData) {
    customData.clear();
    const Unit& unit = TheUnit();
    // The report follows the order of CustomFields, not that of the name list, and leaves out
    // fields not set yet. Straight after InstallCrashReporting it holds just TVUserName=UNKNOWN
    // and TVAgencyName=UNKNOWN.
    for (const CustomField& field : CustomFields) {
        const qsizetype at = unit.fieldNames.indexOf(QLatin1String(field.name));
        if (at < 0 || at >= unit.fieldValues.size()) continue;
        // The length is applied again because a value may have been written straight into the
        // list, past the setters. Both arguments go into one arg call, so a "%1" inside a value is
        // not expanded.
        customData << QStringLiteral("%1=%2").arg(
            QLatin1String(field.name), unit.fieldValues[at].left(field.maxLength).trimmed());
    }
}

void AddUnreportedExceptionClass(const std::type_info& exceptionClass) {
    std::vector<std::type_index>& unreported = TheUnit().unreported;
    // A class added twice is kept once.
    if (std::find(unreported.begin(), unreported.end(), std::type_index(exceptionClass)) ==
        unreported.end())
        unreported.emplace_back(exceptionClass);
}

void ReportException(std::exception_ptr error) {
    os::ReportException(error);
}
