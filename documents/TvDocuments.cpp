// Documents: the base, folders, and writing to a folder, a zip file or a mail.
#include "documents/TvDocuments.h"

#include "attachments/dmAttachments.h"
#include "attachments/utFileUtils.h"
#include "attachments/utNewFile.h"
#include "platform/core/WinPath.h"
#include "platform/os/Mail.h"
#include "platform/os/Paths.h"
#include "platform/os/ZipFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Blank entries go too: "a@x, ,b@y," gives two addresses, and an empty string gives an empty list.
QStringList SplitRecipients(const QString& ARecipients) {
    QStringList addresses;
    for (const QString& address : ARecipients.split(u',', Qt::SkipEmptyParts))
        if (!address.trimmed().isEmpty()) addresses << address.trimmed();
    return addresses;
}

// The name of a file without its extension.
QString BaseName(const QString& AFileName) {
    return ChangeFileExt(AFileName, QString());
}

}  // namespace

// ---------------------------------------------------------------------------
// TTvDocument

TTvDocument::~TTvDocument() = default;

// A kind that does not override this leaves the empty file SaveToFolder made for its name.
void TTvDocument::WriteToFile(const QString&) {}

// An explicit name is returned as it stands, so it gets no default extension. With ".pdf" as the
// default, the description "Sales.PDF" is kept, while "Smith J." becomes "Smith J..pdf".
QString TTvDocument::GetFileName() const {
    if (!FFileName.isEmpty()) return FFileName;
    const QString extension = GetDefaultExtension();
    // A description ending in an initial's period still gets its extension.
    if (extension.isEmpty() || FDescription.endsWith(extension, Qt::CaseInsensitive))
        return FDescription;
    return FDescription + extension;
}

void TTvDocument::Progress(const QString& AMsg) const {
    if (FOnProgress) FOnProgress(AMsg);
}

// Claims a free name in the folder first, then has the virtual WriteToFile fill it. A failure is
// passed on after the tidying below, so a folder being saved stops at its first failing document.
void TTvDocument::SaveToFolder(const QString& APath) {
    Progress(QStringLiteral("Saving %1...").arg(GetDescription()));
    // A name from a description never leaves the folder.
    NewFile file = NewFile::Unique(IncludeTrailingPathDelimiter(APath) +
                                       TdtmAttachments::CleanFileName(GetFileName()),
                                   false);
    const QString target = file.Keep(0644);
    try {
        WriteToFile(target);
    } catch (...) {
        // The empty file made for the name goes; what a writer left stays.
        const QFileInfo left(os::NativePath(target));
        // Only a file of zero bytes is removed; partial output has a size and is kept.
        if (left.isFile() && left.size() == 0) QFile::remove(left.filePath());
        throw;
    }
}

// For "C:\Out\Docs.zip" the working folder is named after "Docs". SaveToFolder is virtual, so a
// single document and a whole tree of folders are zipped by the same steps.
void TTvDocument::SaveToZipFile(const QString& AFileName, const QString& APassword) {
    const QString folder = MakeUniqueFolder(BaseName(ExtractFileName(AFileName)), true);
    // Registered before anything is written, so that a save that throws still leaves its folder on
    // the list for DeleteTemporaryFolders.
    TemporaryFolders() << folder;
    SaveToFolder(folder);
    os::ZipFiles(os::FilesBelow(os::NativePath(folder)), os::NativePath(AFileName), APassword);
}

void TTvDocument::SendAsMailAttachment(const QString& AMessageText, const QString& ASubject,
                                       const QString& AToRecipients,
                                       const QString& ACcRecipients,
                                       const QString& ABccRecipients,
                                       const QString& AZipFileName,
                                       const QString& AZipFilePassword) {
    // Only the name part counts: the zip is made in a temporary folder, whatever directory the
    // caller gave. Without a name, the description "Invoices" gives "Invoices.zip".
    QString attachment = ExtractFileName(AZipFileName);
    if (attachment.isEmpty())
        attachment = GetDescription().isEmpty() ? QStringLiteral("Document.zip")
                                                : GetDescription() + QStringLiteral(".zip");
    attachment = TdtmAttachments::CleanFileName(attachment);
    // Tested before the folder and the zip are made, so a missing mail client costs no work and
    // leaves nothing behind.
    if (!os::MailClientInstalled()) throw ETvDocMailError(QStringLiteral("No MAPI client installed"));
    // The composer reads the zip later: its folder stays until the program ends.
    const QString folder = MakeUniqueFolder(BaseName(attachment), true);
    TemporaryFolders() << folder;
    // Joined without a delimiter, so this relies on MakeUniqueFolder returning a path that ends in
    // one.
    const QString zip = folder + attachment;
    // SaveToZipFile makes a second folder for the documents, which keeps the zip out of the set of
    // files being zipped.
    SaveToZipFile(zip, AZipFilePassword);
    Progress(QStringLiteral("Finished saving..."));

    os::MailDraft draft;
    // The first text that is not empty wins: the given subject, the description, then the zip's
    // name.
    draft.subject = !ASubject.isEmpty()          ? ASubject
                    : !GetDescription().isEmpty() ? GetDescription()
                                                  : attachment;
    draft.body = AMessageText;
    draft.to = SplitRecipients(AToRecipients);
    draft.cc = SplitRecipients(ACcRecipients);
    draft.bcc = SplitRecipients(ABccRecipients);
    draft.attachments = QStringList{os::NativePath(zip)};
    // ComposeMail reports failure as text; an empty result means success.
    if (const QString failure = os::ComposeMail(draft); !failure.isEmpty())
        throw ETvDocMailError(failure);
}

// ---------------------------------------------------------------------------
// TTvDocList

TTvDocList::~TTvDocList() = default;

// Takes ownership. The document must not be null, because the loops below dereference each entry.
// The returned index shifts when an earlier document is removed.
int TTvDocList::Add(std::unique_ptr<TTvDocument> ADocument) {
    FDocList.push_back(std::move(ADocument));
    return Count() - 1;
}

// Erasing the entry destroys the document, so the caller's pointer is dead afterwards. A pointer
// that is not in this list is ignored.
void TTvDocList::Remove(TTvDocument* ADocument) {
    const int index = IndexOf(ADocument);
    if (index >= 0) FDocList.erase(FDocList.begin() + index);
}

// Compares addresses and looks at direct children only, not inside sub-folders.
int TTvDocList::IndexOf(const TTvDocument* ADocument) const {
    for (int i = 0; i < Count(); ++i)
        if (FDocList[i].get() == ADocument) return i;
    return -1;
}

void TTvDocList::Clear() {
    FDocList.clear();
}

// The folder test comes first, so a folder adds what it contains and never itself: two selected
// documents beside a sub-folder with one selected give 3.
int TTvDocList::CountSelectedDocuments() const {
    int count = 0;
    for (const auto& document : FDocList) {
        if (const auto* folder = dynamic_cast<const TTvDocList*>(document.get()))
            count += folder->CountSelectedDocuments();
        else if (document->Selected() == TTvDocSelected::sdsSelected)
            ++count;
    }
    return count;
}

// Derived from the children on each call; the inherited FSelected plays no part. Sub-folders
// answer the same way, so an empty one counts as not selected and makes a list of otherwise
// selected documents partly selected.
TTvDocSelected TTvDocList::GetSelected() const {
    if (FDocList.empty()) return TTvDocSelected::sdsNotSelected;
    const TTvDocSelected first = FDocList.front()->Selected();
    for (const auto& document : FDocList)
        if (document->Selected() != first) return TTvDocSelected::sdsPartiallySelected;
    return first;
}

void TTvDocList::SetSelected(TTvDocSelected AValue) {
    if (AValue == TTvDocSelected::sdsPartiallySelected) return;
    for (const auto& document : FDocList)
        document->SetSelected(AValue);
}

// Creates its folder even when no child is selected. With an empty FolderName the children go
// straight into APath.
void TTvDocList::SaveToFolder(const QString& APath) {
    QString folder = IncludeTrailingPathDelimiter(APath);
    if (!FFolderName.isEmpty())
        folder = IncludeTrailingPathDelimiter(folder + TdtmAttachments::CleanFileName(FFolderName));
    if (!os::ForceDirectories(folder))
        throw Exception(QStringLiteral("Cannot create the folder %1").arg(folder));
    for (const auto& document : FDocList) {
        // Only a wholly unselected child is skipped. A partly selected sub-folder is entered, and
        // its own loop does the choosing.
        if (document->Selected() == TTvDocSelected::sdsNotSelected) continue;
        // Handed down just before each save, replacing the child's own handlers; a sub-folder
        // passes them on to its children in turn.
        document->SetOnProgress(FOnProgress);
        document->SetOnProgramRunning(FOnProgramRunning);
        document->SaveToFolder(folder);
    }
}

// ---------------------------------------------------------------------------
// Temporary folders

QStringList& TemporaryFolders() {
    // Built on first use and shared by all callers, which append through the returned reference.
    static QStringList folders;
    return folders;
}

// Blank entries are skipped so that DeleteFolder is not given an empty path. Clearing the list
// makes a second call do nothing.
void DeleteTemporaryFolders() {
    for (const QString& folder : TemporaryFolders())
        if (!folder.trimmed().isEmpty()) DeleteFolder(folder);
    TemporaryFolders().clear();
}
