#pragma once

#include "platform/core/Exceptions.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class IReportOutput;
class TdtmAttachments;
class TTvAttachmentInfo;
class TTvAttachmentInfoList;
class TTvReportInfo;
enum class TTvCrExportType : uint8_t;
namespace ui {
class PagedReport;
}

// Documents: what the program can write to files on request, gathered in
// folders, picked by the user and written to a folder, a zip file or a mail.
// Paths are Windows-form; files are touched through os::NativePath.

enum class TTvDocSelected { sdsNotSelected, sdsSelected, sdsPartiallySelected };

using TTvDocProgressEvent = std::function<void(const QString& AMsg)>;
// While a document's outside program runs: a routine that ends it; empty
// once the program has ended.
using TTvDocProgramEvent = std::function<void(std::function<void()> ACancel)>;

class ETvDocMailError : public Exception {
public:
    using Exception::Exception;
};

class ETvCrystalReportsDocError : public Exception {
public:
    using Exception::Exception;
};

class TTvDocument {
public:
    TTvDocument() = default;
    virtual ~TTvDocument();
    TTvDocument(const TTvDocument&) = delete;
    TTvDocument& operator=(const TTvDocument&) = delete;

    virtual QString GetDescription() const { return FDescription; }
    virtual void SetDescription(const QString& AValue) { FDescription = AValue; }
    virtual QIcon GetIcon() const { return FIcon; }
    virtual void SetIcon(const QIcon& AValue) { FIcon = AValue; }
    virtual TTvDocSelected GetSelected() const { return FSelected; }
    virtual void SetSelected(TTvDocSelected AValue) { FSelected = AValue; }
    // Writes the document to the file, which exists empty or not at all.
    virtual void WriteToFile(const QString& AFileName);
    // The explicit name when set; else the description, with the default
    // extension appended unless it already ends with it (any case).
    virtual QString GetFileName() const;
    virtual void SetFileName(const QString& AValue) { FFileName = AValue; }
    virtual QString GetDefaultExtension() const { return {}; }
    // Writes itself into the folder under its cleaned file name, numbered
    // when the name is taken.
    virtual void SaveToFolder(const QString& APath);
    // Saves itself into a new temporary folder named after the zip file and
    // zips that folder into the file.
    virtual void SaveToZipFile(const QString& AFileName, const QString& APassword);
    // A zip of the document, attached to a message in the desktop's mail
    // composer. Recipients are comma-separated.
    void SendAsMailAttachment(const QString& AMessageText, const QString& ASubject,
                              const QString& AToRecipients, const QString& ACcRecipients,
                              const QString& ABccRecipients, const QString& AZipFileName,
                              const QString& AZipFilePassword);

    QString Description() const { return GetDescription(); }
    QIcon Icon() const { return GetIcon(); }
    TTvDocSelected Selected() const { return GetSelected(); }
    const TTvDocProgressEvent& OnProgress() const { return FOnProgress; }
    void SetOnProgress(TTvDocProgressEvent AValue) { FOnProgress = std::move(AValue); }
    const TTvDocProgramEvent& OnProgramRunning() const { return FOnProgramRunning; }
    void SetOnProgramRunning(TTvDocProgramEvent AValue) { FOnProgramRunning = std::move(AValue); }

protected:
    void Progress(const QString& AMsg) const;

    QString FDescription;
    QIcon FIcon;
    TTvDocSelected FSelected = TTvDocSelected::sdsNotSelected;
    QString FFileName;
    TTvDocProgressEvent FOnProgress;
    TTvDocProgramEvent FOnProgramRunning;
};

// A folder of documents, which it owns; written as a sub-folder named
// FolderName (none when empty).
class TTvDocList : public TTvDocument {
public:
    ~TTvDocList() override;

    int Add(std::unique_ptr<TTvDocument> ADocument);  // its index
    template <typename Kind, typename... Args>
    Kind& AddNew(Args&&... AArgs) {
        auto made = std::make_unique<Kind>(std::forward<Args>(AArgs)...);
        Kind& kind = *made;
        Add(std::move(made));
        return kind;
    }
    void Remove(TTvDocument* ADocument);  // frees it
    int IndexOf(const TTvDocument* ADocument) const;
    void Clear();
    int Count() const { return static_cast<int>(FDocList.size()); }
    TTvDocument* Items(int AIndex) const { return FDocList.at(AIndex).get(); }
    auto begin() const { return FDocList.begin(); }
    auto end() const { return FDocList.end(); }
    // Selected non-folder documents below the list.
    int CountSelectedDocuments() const;

    QString FolderName() const { return FFolderName; }
    void SetFolderName(const QString& AValue) { FFolderName = AValue; }

    // The children's common state; partly when they differ, not selected
    // when empty. Setting passes selected or not selected down; partly does
    // nothing.
    TTvDocSelected GetSelected() const override;
    void SetSelected(TTvDocSelected AValue) override;
    void SaveToFolder(const QString& APath) override;

private:
    std::vector<std::unique_ptr<TTvDocument>> FDocList;
    QString FFolderName;
};

// A report the program lays out itself, written as a PDF.
class TTvReportBuilderDoc : public TTvDocument {
public:
    using TSaveEvent = std::function<void(TTvReportBuilderDoc& Sender)>;

    ui::PagedReport* Report() const { return FReport; }
    void SetReport(ui::PagedReport* AValue) { FReport = AValue; }  // not owned
    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }
    QString Subject() const { return FSubject; }
    void SetSubject(const QString& AValue) { FSubject = AValue; }
    QString Author() const { return FAuthor; }
    void SetAuthor(const QString& AValue) { FAuthor = AValue; }
    QString Keywords() const { return FKeywords; }
    void SetKeywords(const QString& AValue) { FKeywords = AValue; }
    TSaveEvent BeforeSave;
    TSaveEvent AfterSave;

    QString GetDefaultExtension() const override { return QStringLiteral(".pdf"); }
    void WriteToFile(const QString& AFileName) override;

private:
    ui::PagedReport* FReport = nullptr;
    QString FTitle;
    QString FSubject;
    QString FAuthor;
    QString FKeywords;
};

// A report of a print library, saved as PDF through its bridge.
class TTvReportDLLDoc : public TTvDocument {
public:
    IReportOutput* Report() const { return FReport; }
    void SetReport(IReportOutput* AValue) { FReport = AValue; }  // not owned
    QString GetDefaultExtension() const override { return QStringLiteral(".pdf"); }
    void WriteToFile(const QString& AFileName) override;

private:
    IReportOutput* FReport = nullptr;
};

// A report of the report library's catalogue, exported in a chosen type.
class TTvCrystalReportsDoc : public TTvDocument {
public:
    TTvCrystalReportsDoc();
    ~TTvCrystalReportsDoc() override;

    TTvReportInfo* Report() const { return FReport.get(); }
    // Copies the report; none leaves the document without one, which fails
    // when written.
    void SetReport(const TTvReportInfo* AValue);
    TTvCrExportType ExportType() const { return FExportType; }
    void SetExportType(TTvCrExportType AValue) { FExportType = AValue; }
    // The extension of an export type, with its dot; empty for none.
    static QString ExportTypeExtension(TTvCrExportType AType);

    QString GetDefaultExtension() const override { return ExportTypeExtension(FExportType); }
    void WriteToFile(const QString& AFileName) override;

private:
    std::unique_ptr<TTvReportInfo> FReport;
    TTvCrExportType FExportType;
};

// A stored attachment, written under its own cleaned name.
class TTvAttachmentDoc : public TTvDocument {
public:
    // Neither is owned; the snapshot belongs to the store's list.
    TTvAttachmentDoc(TTvAttachmentInfo* AAttachmentInfo, TdtmAttachments* AdtmAttachments);

    TTvAttachmentInfo* AttachmentInfo() const { return FAttachmentInfo; }
    void SetAttachmentInfo(TTvAttachmentInfo* AValue);
    TdtmAttachments* dtmAttachments() const { return FdtmAttachments; }

    QString GetFileName() const override;
    void WriteToFile(const QString& AFileName) override;

private:
    TTvAttachmentInfo* FAttachmentInfo = nullptr;
    TdtmAttachments* FdtmAttachments;
};

// A folder of attachment documents, optionally owning their store.
class TTvAttachmentDocList : public TTvDocList {
public:
    ~TTvAttachmentDocList() override;

    TdtmAttachments* dtmAttachments() const { return FdtmAttachments; }
    void SetdtmAttachments(TdtmAttachments* AValue) { FdtmAttachments = AValue; }
    // When true the store goes with the list.
    bool OwnsDtmAttachments() const { return FOwnsDtmAttachments; }
    void SetOwnsDtmAttachments(bool AValue) { FOwnsDtmAttachments = AValue; }

    // One document per snapshot, in list order.
    void AddAttachmentInfoList(const TTvAttachmentInfoList& AList,
                               TdtmAttachments* AdtmAttachments);
    // The same for the store's own list.
    void AddAllAttachments();

private:
    TdtmAttachments* FdtmAttachments = nullptr;
    bool FOwnsDtmAttachments = false;
};

// A file an outside program writes: the program gets the configured
// arguments, each with its references replaced, "[FileName]" by the target.
class TTvCmdExecuteDoc : public TTvDocument {
public:
    QString CommandLine() const { return FCommandLine; }
    void SetCommandLine(const QString& AValue) { FCommandLine = AValue; }
    QString Extension() const { return FExtension; }
    void SetExtension(const QString& AValue) { FExtension = AValue; }
    QString ApplicationName() const { return FApplicationName; }
    void SetApplicationName(const QString& AValue) { FApplicationName = AValue; }
    // A reference such as "[UserName]" and its value, replaced in any letter
    // case inside each argument after the command line is split.
    void AddSubstitution(const QString& AReference, const QString& AValue) {
        FSubstitutions.emplace_back(AReference, AValue);
    }

    QString GetDefaultExtension() const override { return FExtension; }
    // Runs the program in a process group of its own and waits for it in a
    // local event loop; OnProgramRunning can end it meanwhile.
    void WriteToFile(const QString& AFileName) override;

private:
    QString FCommandLine;
    QString FExtension;
    QString FApplicationName;
    std::vector<std::pair<QString, QString>> FSubstitutions;
};

// The temporary folders made for zip files and mails in this run; they stay
// until DeleteTemporaryFolders, which the program calls when it ends normally.
QStringList& TemporaryFolders();
void DeleteTemporaryFolders();
