#pragma once

#include "platform/os/CrashReporter.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <typeinfo>

// The six fields that identify the user and agency in a crash report, kept as
// a names list and a values list in step by index.
class TTvCustomErrorInfo {
public:
    // Uses the given lists without owning them.
    TTvCustomErrorInfo(QStringList& fieldNames, QStringList& fieldValues);
    // Creates and owns two lists.
    TTvCustomErrorInfo();

    QString GetFieldValue(const QString& fieldName) const;
    // Trimmed, cut to maxLength when it is above 0; replaces a listed name's
    // value, else appends the name and the value.
    void SetFieldValue(const QString& fieldName, const QString& fieldValue, int maxLength);

    QString PerNo() const { return GetFieldValue(QStringLiteral("TVPerNo")); }
    void SetPerNo(const QString& v) { SetFieldValue(QStringLiteral("TVPerNo"), v, 15); }
    QString UserName() const { return GetFieldValue(QStringLiteral("TVUserName")); }
    void SetUserName(const QString& v) { SetFieldValue(QStringLiteral("TVUserName"), v, 20); }
    QString FullName() const { return GetFieldValue(QStringLiteral("TVFullName")); }
    void SetFullName(const QString& v) { SetFieldValue(QStringLiteral("TVFullName"), v, 50); }
    QString AgencyName() const { return GetFieldValue(QStringLiteral("TVAgencyName")); }
    void SetAgencyName(const QString& v) { SetFieldValue(QStringLiteral("TVAgencyName"), v, 50); }
    QString AgencyAbbrev() const { return GetFieldValue(QStringLiteral("TVAgencyAbbrev")); }
    void SetAgencyAbbrev(const QString& v) {
        SetFieldValue(QStringLiteral("TVAgencyAbbrev"), v, 4);
    }
    QString State() const { return GetFieldValue(QStringLiteral("TVState")); }
    void SetState(const QString& v) { SetFieldValue(QStringLiteral("TVState"), v, 2); }

private:
    std::unique_ptr<QStringList> ownNames_;
    std::unique_ptr<QStringList> ownValues_;
    QStringList* FFieldNames;
    QStringList* FFieldValues;
};

// The unit initialisation, first in the program: the crash reporter's handlers,
// the custom fields with UserName and AgencyName "UNKNOWN", and EDBEditError on
// the list of classes that are not reported.
void InstallCrashReporting();

// The unit's lists and object, which the login refills.
QStringList& CrashReportFieldNames();
QStringList& CrashReportFieldValues();
TTvCustomErrorInfo& CrashReportCustomErrorInfo();
// The agency name of the current user, set at login.
QString CrashReportAgencyName();
void SetCrashReportAgencyName(const QString& name);
// Hands the refilled fields to the fatal-error handler; the login calls it
// after refilling them.
void PublishCrashReportCustomData();

// The crash reporter's handlers.
bool ConfigureCrashReport(const os::CrashInfo& info, os::CrashReportOptions& options);
void AddCrashReportCustomData(QStringList& customData);
void AddUnreportedExceptionClass(const std::type_info& exceptionClass);

// Hands a caught exception to the crash reporter.
void ReportException(std::exception_ptr error = std::current_exception());

// The password of the report archives.
extern const QString CrashReportArchivePassword;
