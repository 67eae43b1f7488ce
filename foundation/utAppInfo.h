#pragma once

#include <QString>
#include <QStringList>

// How the running program describes itself: its variation, names, report type,
// report-number prefix and help file. Filled once at start, before anything reads it.
class TTvApplicationInfo {
public:
    QString LongName() const { return longName_; }
    void SetLongName(const QString& v) { longName_ = v; }
    QString ShortName() const { return shortName_; }
    void SetShortName(const QString& v) { shortName_ = v; }
    int Variation() const { return variation_; }  // 0 offense reports, 2 case management
    void SetVariation(int v) { variation_ = v; }
    QString LongGroupName() const { return longGroupName_; }
    void SetLongGroupName(const QString& v) { longGroupName_ = v; }
    QString ShortGroupName() const { return shortGroupName_; }
    void SetShortGroupName(const QString& v) { shortGroupName_ = v; }
    QString ReportNumberPrefix() const { return reportNumberPrefix_; }
    void SetReportNumberPrefix(const QString& v) { reportNumberPrefix_ = v; }
    QString ReportTypeName() const { return reportTypeName_; }
    void SetReportTypeName(const QString& v) { reportTypeName_ = v; }
    QString HelpFileName() const { return helpFileName_; }
    void SetHelpFileName(const QString& v) { helpFileName_ = v; }
    QStringList& ConfigStrings() { return configStrings_; }

private:
    QString longName_;
    QString shortName_;
    int variation_ = 0;
    QString longGroupName_;
    QString shortGroupName_;
    QString reportNumberPrefix_;
    QString reportTypeName_;
    QString helpFileName_;
    QStringList configStrings_;
};

// The single application-information object.
TTvApplicationInfo& TvApplicationInfo();

// The workstation's computer name, "unknown" when there is none.
QString GetComputerNameStr();
// The file of the loaded module that holds the given address (the program
// itself for nullptr), in drive form; empty when it cannot be told.
QString GetModuleFileNameStr(const void* addressInModule);
QString GetThisModuleFileName();
