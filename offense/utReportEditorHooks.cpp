#include "offense/utReportEditorHooks.h"

core::Hook<std::unique_ptr<ICaseEditFrame>(IReportEditorHost&)> CreateCaseEditFrame(
    "CreateCaseEditFrame");
core::Hook<std::unique_ptr<ICICOffenseHelper>()> CreateCICOffenseHelper("CreateCICOffenseHelper");
core::Hook<std::unique_ptr<IReportOutput>()> CreateReportOutput("CreateReportOutput");
core::Hook<std::unique_ptr<IReportList>(QObject*)> CreateReportList("CreateReportList");
core::Hook<std::unique_ptr<ICaseExport>(TTvSQLDatabase&, QWidget*)> CreateCaseExport(
    "CreateCaseExport");
core::Hook<ICaseDataModule*()> VolkeryDataModule("VolkeryDataModule");
core::Hook<IEditRuleValidation*()> EditRuleValidation("EditRuleValidation");
core::Hook<void(const QString&)> FinishSRRNarratives("FinishSRRNarratives");
core::Hook<void(const QString&)> ApproveSRRNarratives("ApproveSRRNarratives");
core::Hook<std::unique_ptr<IGenericRecordSelect>(QWidget*)> CreateGenericRecordSelect(
    "CreateGenericRecordSelect");
core::Hook<bool(const QString&, const QString&, TSubmissionReportType)> WithdrawUltraUcrReport(
    "WithdrawUltraUcrReport");
