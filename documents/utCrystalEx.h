#pragma once

#include "foundation/TvReportLibrary.h"
#include "foundation/utNamedLibrary.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

// TTvCrExportType: only AdobeAcrobatPDF is written.
enum class TTvCrExportType : uint8_t {
    AdobeAcrobatPDF,
    CrystalReportRPT,
    HTML32,
    HTML40,
    MSExcel,
    MSWord,
    ODBCTable,
    Records,
    ReportDefinition,
    RichText,
    SeparatedValues,
    TabSeparatedText,
    TextFormat,
    XML1,
};

// The bridge to the report library: loaded when made, unloaded when freed.
class TTvCrystalEx {
public:
    using TCallback = std::function<void()>;
    using TReportCallback =
        std::function<void(const QString& pReportType, const QString& pMessage, bool bCritical)>;

    // An empty name means "Crystal.dll"; a bare name is looked up in the
    // library folder. A library that cannot be loaded is reported in an
    // error box; every later call then aborts silently.
    explicit TTvCrystalEx(const QString& ADLLFileName = QString());
    ~TTvCrystalEx();
    TTvCrystalEx(const TTvCrystalEx&) = delete;
    TTvCrystalEx& operator=(const TTvCrystalEx&) = delete;

    bool DLLLoaded() const { return FDLLHandle && FDLLHandle->Loaded(); }
    QString DLLFileName() const { return FDLLFileName; }

    // The library's parameter text: "name=value" lines, each ended by CR LF.
    // Raises when a value holds a line break.
    static QString ParamText(const QString& AParamNames, const QVariant& AParamValues);

    void PassParamsAndOpen(QWidget* Parent, TCallback AProc, const QString& sReportName,
                           const QString& AParamNames, const QVariant& AParamValues);
    void PassParamsAndExport(QWidget* Parent, TCallback AProc, const QString& sCrystalFilename,
                             const QString& sExportFileName, TTvCrExportType ExportType,
                             const QString& AParamNames, const QVariant& AParamValues);
    void PassParamsAndPrint(QWidget* Parent, TCallback AProc, const QString& sCrystalFilename,
                            const QString& AParamNames, const QVariant& AParamValues);
    void GetParametersAndShow(QWidget* Parent, TCallback AProc, const QString& SName);
    void ShowReport(const QString& sName, TReportCallback AProc);
    void DeleteReport(const QString& sName);
    bool EditParameters(const QString& sName);
    void SetShowSummary(bool bShowSummary);
    void SetSelectPrinter(bool bSelectPrinter);
    void SetSubRptParams(bool bSetSubRptParams);
    void SetConnectionString(const QString& AConnectionString);
    void SetConnectionStringAllowDBOverride(const QString& AConnectionString);
    void CancelReport();
    void CancelViewer();
    void ResizeViewer();
    void RegisterReportCallback(TReportCallback AProc);
    QString GetReportDescription(const QString& AReportFileName);

private:
    template <typename Call>
    void Run(Call ACall);
    template <typename Function>
    Function* Need(Function* AEntry, const char* AName) const;
    // Shows or prints (the two exports share a type) with "name=value" lines.
    void PassParams(TvReportPassParametersAndShow* AEntry, const char* AName, QWidget* Parent,
                    TCallback& AProc, const QString& AReportFile, const QString& AParamNames,
                    const QVariant& AParamValues);

    TvReportPassParametersAndShow* xPassParametersAndShow = nullptr;
    TvReportPassParametersAndExport* xPassParametersAndExport = nullptr;
    TvReportPassParametersAndPrint* xPassParametersAndPrint = nullptr;
    TvReportGetParametersAndShow* xGetParametersAndShow = nullptr;
    TvReportShowReport* xShowReport = nullptr;
    TvReportDeleteReport* xDeleteReport = nullptr;
    TvReportEditParameters* xEditParameters = nullptr;
    TvReportSetFlag* xSetShowSummary = nullptr;
    TvReportSetFlag* xSetSelectPrinter = nullptr;
    TvReportSetFlag* xSetSubRptParams = nullptr;
    TvReportSetConnectionString* xSetConnectionString = nullptr;
    TvReportSetConnectionString* xSetConnectionStringAllowDBOverride = nullptr;
    TvReportAction* xCancelReport = nullptr;
    TvReportAction* xCancelViewer = nullptr;
    TvReportAction* xResizeViewer = nullptr;
    TvReportRegisterReportCallback* xRegisterReportCallback = nullptr;
    TvReportGetReportDescription* xGetReportDescription = nullptr;
    std::unique_ptr<TNamedLibrary> FDLLHandle;
    QString FDLLFileName;
    // Kept while the library may call it.
    std::unique_ptr<TReportCallback> FReportCallback;
};
