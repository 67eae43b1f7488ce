#pragma once

#include "foundation/TvPrintLibrary.h"
#include "foundation/utNamedLibrary.h"
#include "offense/utReportEditorHooks.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// The bridge to one print library: loads it by file name, binds its exports,
// and prints, previews or saves one report as PDF for a user.
class TtvReportOutput : public IReportOutput {
public:
    TtvReportOutput();
    ~TtvReportOutput() override;
    TtvReportOutput(const TtvReportOutput&) = delete;
    TtvReportOutput& operator=(const TtvReportOutput&) = delete;

    // The name as the site gives it (".dll"); the getter answers the path of
    // this machine that it resolved to.
    QString LibraryFileName() const override;
    void SetLibraryFileName(const QString& AValue) override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue) override;
    QString UserName() const { return FUserName; }
    void SetUserName(const QString& AValue) override { FUserName = AValue; }
    bool IsCopy() const { return FIsCopy; }
    void SetIsCopy(bool AValue) override { FIsCopy = AValue; }
    QString ReportNumber() const { return FReportNumber; }
    void SetReportNumber(const QString& AValue) override { FReportNumber = AValue; }
    bool UsePreviewer() const { return FUsePreviewer; }
    void SetUsePreviewer(bool AValue) override { FUsePreviewer = AValue; }

    void Print() override;
    void Preview() override;
    void PreviewEx(bool& WasPrinted);
    void SaveToPDF(const QString& AFileName) override;
    void SetLabels();
    void Design();
    void SetReportID(const QString& sReportID);
    uintptr_t CreatePreviewer();
    void FreePreviewer();
    void ResetPreview();
    int ParamCount();
    void GetParamNames(QStringList& AParamNames);
    QVariant GetParamValue(const QString& AParamName);
    void SetParamValue(const QString& AParamName, const QVariant& AParamValue);
    bool ParamsEditable() const;

private:
    void Load();
    void Unload();
    [[noreturn]] void NotFound(const char* AExport) const;
    // Calls an export; raises what the library reported during the call.
    template <typename Call>
    void Run(Call ACall);
    // An export the library need not have: without it, AMissing is shown.
    void RunOptional(TvPrintReport* AEntry, const QString& AMissing);

    TvPrintInitialize* DLLInitialize = nullptr;
    TvPrintCreatePreviewer* DLLCreatePreviewer = nullptr;
    TvPrintFreePreviewer* DLLFreePreviewer = nullptr;
    TvPrintResetPreview* DLLResetPreview = nullptr;
    TvPrintReport* DLLPrintReport = nullptr;
    TvPrintReport* DLLPreviewReport = nullptr;
    TvPrintPreviewReport2* DLLPreviewReport2 = nullptr;
    TvPrintPreviewReport3* DLLPreviewReport3 = nullptr;
    TvPrintSaveReportToPDF* DLLSaveReportToPDF = nullptr;
    TvPrintReport* DLLDesignReport = nullptr;
    TvPrintReport* DLLSetLabels = nullptr;
    TvPrintUninitialize* DLLUninitialize = nullptr;
    TvPrintSetReportID* DLLSetReportID = nullptr;
    TvPrintGetParamNames* DLLGetParamNames = nullptr;
    TvPrintGetParamValue* DLLGetParamValue = nullptr;
    TvPrintSetParamValue* DLLSetParamValue = nullptr;
    TvPrintGetParamCount* DLLGetParamCount = nullptr;
    std::unique_ptr<TNamedLibrary> ReportDLLHandle;

    QString FLibraryFileName;  // Windows form, resolved
    QString FUserName;
    QString FReportNumber;
    bool FEnabled = false;
    bool FUsePreviewer = true;
    bool FIsCopy = false;
};
