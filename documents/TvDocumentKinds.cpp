// The kinds of document that reports and attachments make.
#include "attachments/dmAttachments.h"
#include "documents/TvDocuments.h"
#include "documents/utReportList.h"
#include "offense/utReportEditorHooks.h"
#include "platform/os/Paths.h"
#include "platform/ui/PagedReport.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

constexpr int PdfResolution = 300;

// The document information the PDF writer has no setters for.
QByteArray XmpMetadata(const QString& ATitle, const QString& ASubject, const QString& AAuthor,
                       const QString& AKeywords) {
    // The packet is written with literal prefixes, so each xmlns attribute must stand on its
    // element or on one around it.
    QByteArray xmp;
    QXmlStreamWriter w(&xmp);
    w.writeProcessingInstruction(QStringLiteral("xpacket"),
                                 QStringLiteral("begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    w.writeStartElement(QStringLiteral("x:xmpmeta"));
    w.writeAttribute(QStringLiteral("xmlns:x"), QStringLiteral("adobe:ns:meta/"));
    w.writeStartElement(QStringLiteral("rdf:RDF"));
    w.writeAttribute(QStringLiteral("xmlns:rdf"),
                     QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"));
    w.writeStartElement(QStringLiteral("rdf:Description"));
    w.writeAttribute(QStringLiteral("rdf:about"), QString());
    w.writeAttribute(QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    w.writeAttribute(QStringLiteral("xmlns:pdf"), QStringLiteral("http://ns.adobe.com/pdf/1.3/"));
    // XMP stores title and description as lists of language versions; the single text given here
    // is the x-default entry.
    const auto alternative = [&w](const QString& name, const QString& text) {
        w.writeStartElement(name);
        w.writeStartElement(QStringLiteral("rdf:Alt"));
        w.writeStartElement(QStringLiteral("rdf:li"));
        w.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
        w.writeCharacters(text);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    };
    alternative(QStringLiteral("dc:title"), ATitle);
    if (!ASubject.isEmpty()) alternative(QStringLiteral("dc:description"), ASubject);
    // XMP keeps creators as an ordered list, hence the Seq even for one author. As with subject
    // and keywords, an empty value leaves the element out.
    if (!AAuthor.isEmpty()) {
        w.writeStartElement(QStringLiteral("dc:creator"));
        w.writeStartElement(QStringLiteral("rdf:Seq"));
        w.writeTextElement(QStringLiteral("rdf:li"), AAuthor);
        w.writeEndElement();
        w.writeEndElement();
    }
    if (!AKeywords.isEmpty()) w.writeTextElement(QStringLiteral("pdf:Keywords"), AKeywords);
    // The three calls close rdf:Description, rdf:RDF and x:xmpmeta, which have to end before the
    // closing processing instruction.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    return xmp;
}

QString NotSavedText(const QString& AReportName, const QString& AFileName) {
    return QStringLiteral("Report %1 could not be saved to file %2").arg(AReportName, AFileName);
}

// Being noreturn, it lets callers use a pointer after their null check without another branch.
[[noreturn]] void NotSaved(const QString& AReportName, const QString& AFileName) {
    throw Exception(NotSavedText(AReportName, AFileName));
}

// The same text as NotSaved, but thrown as the Crystal documents' own exception type.
[[noreturn]] void ReportNotSaved(const QString& AReportName, const QString& AFileName) {
    throw ETvCrystalReportsDocError(NotSavedText(AReportName, AFileName));
}

}  // namespace

// ---------------------------------------------------------------------------
// TTvReportBuilderDoc

void TTvReportBuilderDoc::WriteToFile(const QString& AFileName) {
    // Runs before the title and the report are read, so a handler can still set either.
    if (BeforeSave) BeforeSave(*this);
    const QString title = FTitle.isEmpty() ? GetDescription() : FTitle;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile out(os::NativePath(AFileName));
    if (!FReport || !out.open(QIODevice::WriteOnly))
        NotSaved(title, AFileName);
    int pages = 0;
    {
        // The inner block destroys the writer, which finishes the PDF, before the file is
        // committed.
        QPdfWriter writer(&out);
        writer.setResolution(PdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tervala"));
        // Own metadata takes the place of what the writer would produce, so the title is passed
        // once more. Without subject, author and keywords the writer's own is enough.
        if (!FSubject.isEmpty() || !FAuthor.isEmpty() || !FKeywords.isEmpty())
            writer.setDocumentXmpMetadata(XmpMetadata(title, FSubject, FAuthor, FKeywords));
        // Must be set before drawing. Margins of 36 points are half an inch, or 150 dots at 300
        // per inch, which leaves 2250 by 3000 of a Letter page's 2550 by 3300 dots.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(36, 36, 36, 36), QPageLayout::Point));
        pages = FReport->DrawPages(writer);
    }
    // A report that drew no page counts as failed and is not committed, so no empty PDF appears.
    // AfterSave runs only after a successful commit.
    if (pages == 0 || !out.commit()) NotSaved(title, AFileName);
    if (AfterSave) AfterSave(*this);
}

// ---------------------------------------------------------------------------
// TTvReportDLLDoc

void TTvReportDLLDoc::WriteToFile(const QString& AFileName) {
    // There is no report to take a name from, so the message carries only the file.
    if (!FReport) NotSaved(QString(), AFileName);
    FReport->SetEnabled(true);
    FReport->SaveToPDF(AFileName);
}

// ---------------------------------------------------------------------------
// TTvCrystalReportsDoc

TTvCrystalReportsDoc::TTvCrystalReportsDoc() : FExportType(TTvCrExportType::AdobeAcrobatPDF) {}

TTvCrystalReportsDoc::~TTvCrystalReportsDoc() = default;

// Keeps a copy, so the caller's report may change or go afterwards, and parameter values set on
// this document stay with it. Null drops the copy.
void TTvCrystalReportsDoc::SetReport(const TTvReportInfo* AValue) {
    if (!AValue) {
        FReport.reset();
        return;
    }
    if (!FReport)
        FReport = std::make_unique<TTvReportInfo>(QString(), QString(), QString(), false, nullptr);
    FReport->Assign(*AValue);
}

QString TTvCrystalReportsDoc::ExportTypeExtension(TTvCrExportType AType) {
    // Without a default label, compilers can warn when a new export type is not handled here.
    switch (AType) {
        case TTvCrExportType::AdobeAcrobatPDF:
            return QStringLiteral(".pdf");
        case TTvCrExportType::CrystalReportRPT:
            return QStringLiteral(".rpt");
        case TTvCrExportType::HTML32:
        case TTvCrExportType::HTML40:
            return QStringLiteral(".html");
        case TTvCrExportType::MSExcel:
            return QStringLiteral(".xls");
        case TTvCrExportType::MSWord:
            return QStringLiteral(".doc");
        case TTvCrExportType::RichText:
            return QStringLiteral(".rtf");
        case TTvCrExportType::SeparatedValues:
            return QStringLiteral(".csv");
        case TTvCrExportType::TabSeparatedText:
        case TTvCrExportType::TextFormat:
            return QStringLiteral(".txt");
        case TTvCrExportType::XML1:
            return QStringLiteral(".xml");
        // These types get no extension and fall through to the empty result.
        case TTvCrExportType::ODBCTable:
        case TTvCrExportType::Records:
        case TTvCrExportType::ReportDefinition:
            break;
    }
    return {};
}

void TTvCrystalReportsDoc::WriteToFile(const QString& AFileName) {
    const QString native = os::NativePath(AFileName);
    // The old file must go first: success is judged below by the file being there, and a leftover
    // would pass for a new export.
    if (QFileInfo::exists(native) && !QFile::remove(native))
        throw ETvCrystalReportsDocError(
            QStringLiteral("File %1 already exists and cannot be replaced").arg(AFileName));
    // Without a catalogue report there is nothing to ask the library for.
    if (!FReport || FReport->FileName().isEmpty()) ReportNotSaved(QString(), AFileName);
    FReport->SaveToFile(AFileName, FExportType);
    if (!QFileInfo::exists(native)) ReportNotSaved(FReport->FullFileName(), AFileName);
}

// ---------------------------------------------------------------------------
// TTvAttachmentDoc and TTvAttachmentDocList

TTvAttachmentDoc::TTvAttachmentDoc(TTvAttachmentInfo* AAttachmentInfo,
                                   TdtmAttachments* AdtmAttachments)
    : FdtmAttachments(AdtmAttachments) {
    // Goes through the setter, so that description and icon come from the attachment as well.
    SetAttachmentInfo(AAttachmentInfo);
}

void TTvAttachmentDoc::SetAttachmentInfo(TTvAttachmentInfo* AValue) {
    FAttachmentInfo = AValue;
    // Null only drops the pointer; the description and icon set earlier stay.
    if (!AValue) return;
    SetDescription(AValue->FileName);
    SetIcon(AValue->Icon);
}

QString TTvAttachmentDoc::GetFileName() const {
    // The attachment's own file name wins over the description, which can be changed separately;
    // the description serves only when there is no attachment.
    return TdtmAttachments::CleanFileName(FAttachmentInfo ? FAttachmentInfo->FileName : FDescription);
}

void TTvAttachmentDoc::WriteToFile(const QString& AFileName) {
    // Without an attachment or a store nothing is written and no error is raised.
    if (!FAttachmentInfo || !FdtmAttachments) return;
    if (FdtmAttachments->SaveAttachmentToFile(FAttachmentInfo->UniqueKey, AFileName)) return;
    // The store makes no file for an attachment without bytes; a chosen one
    // is never missing.
    QFile empty(os::NativePath(AFileName));
    // Opening with Truncate is all it takes: the file is left with zero bytes, even if one of that
    // name had content.
    if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot create the file %1: %2")
                            .arg(AFileName, empty.errorString()));
}

TTvAttachmentDocList::~TTvAttachmentDocList() {
    // The documents point into the store's snapshots.
    Clear();
    // The documents are cleared above because the base destructor would drop them only after this
    // delete.
    if (FOwnsDtmAttachments) delete FdtmAttachments;
}

void TTvAttachmentDocList::AddAttachmentInfoList(const TTvAttachmentInfoList& AList,
                                                 TdtmAttachments* AdtmAttachments) {
    // The documents keep pointers to the list's items, so the list must stay unchanged in its
    // store for as long as they exist.
    for (int i = 0; i < AList.Count(); ++i)
        AddNew<TTvAttachmentDoc>(AList.Items(i), AdtmAttachments);
}

void TTvAttachmentDocList::AddAllAttachments() {
    // The store needs its key by now, since its attachment list is read here. Without a store the
    // folder stays empty.
    if (FdtmAttachments) AddAttachmentInfoList(FdtmAttachments->AttachmentList(), FdtmAttachments);
}
