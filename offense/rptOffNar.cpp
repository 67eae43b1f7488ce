/*
 * Turns the current row of a narratives dataset into a rich-text document and paints it page by
 * page on a printer or in a print preview. Preview ties the steps together: CreateDocument copies
 * the row's values, SetUpPrinter fixes the paper, and Print runs whenever the dialog asks for
 * pages. The document no longer needs the dataset once it is built, so it can be painted again and
 * again. ShowPreview depends on nothing of the narrative and takes a dialog that is already
 * connected to its painting code.
 */
#include "offense/rptOffNar.h"

#include "offense/utReportSections.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/ui/Modal.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

namespace rptOffNar {

namespace {

// Serves as the heading on the paper, the name of the print job and the title of the preview
// window.
const QString Title = QStringLiteral("Offense Report Narrative");
constexpr double MarginMillimetres = 6.35;
constexpr int BodyPoints = 10;

// A column the dataset lacks reads as an empty text, so its caption still prints with nothing
// after it.
QString Text(const db::DataSet& ANarrative, const char* AField) {
    const db::Field* field = ANarrative.FindField(QLatin1String(AField));
    return field ? field->AsString().trimmed() : QString();
}

// Qt takes the first family that is installed. Liberation Sans has the same character widths as
// Arial, so lines break alike with either.
QTextCharFormat Font(int APoints, bool ABold) {
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    format.setFontPointSize(APoints);
    format.setFontWeight(ABold ? QFont::Bold : QFont::Normal);
    return format;
}

// A caption in bold and its value, on a line of their own.
void Line(QTextCursor& ACursor, const QString& ACaption, const QString& AValue) {
    // The block is opened before the text, not after it, so the cursor stays at the end of the
    // value and whatever follows must open its own block.
    ACursor.insertBlock();
    ACursor.insertText(ACaption + QStringLiteral(": "), Font(BodyPoints, true));
    ACursor.insertText(AValue, Font(BodyPoints, false));
}

}  // namespace

QString NarrativeTypeText(const QString& AType) {
    // Only the first character counts, in either case: "s1" is looked up as "S".
    const QString type = AType.left(1).toUpper();
    if (type.isEmpty()) return {};
    for (const ui::GridValueText& text : NarrativeTypeTexts())
        if (text.value == type) return text.text;
    return {};
}

std::unique_ptr<QTextDocument> CreateDocument(const db::DataSet& ANarrative, TDateTime AToday) {
    auto document = std::make_unique<QTextDocument>();
    // The printer's page layout already supplies the margins; the document's default margin would
    // be added to them.
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    cursor.setCharFormat(Font(16, true));
    cursor.insertText(Title, Font(16, true));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Offense No. ") + Text(ANarrative, "OFFENSENO"),
                      Font(14, true));
    cursor.insertBlock();
    cursor.insertText(FormatDateTime(QStringLiteral("mm/dd/yyyy"), AToday), Font(BodyPoints, false));
    // Line opens a block of its own, so this one stays empty and separates the heading from the
    // fields. The single blocks before the narrative text and before the approval lines work the
    // same way.
    cursor.insertBlock();
    Line(cursor, QStringLiteral("Narrative Type"), NarrativeTypeText(Text(ANarrative, "TYPE")));
    Line(cursor, QStringLiteral("Call #"), Text(ANarrative, "OFFREPNO"));
    Line(cursor, QStringLiteral("Reporting Officer"), Text(ANarrative, "OFFREPNAME"));
    Line(cursor, QStringLiteral("Narrative Description"), Text(ANarrative, "NarrativeDescription"));
    cursor.insertBlock();
    // The text keeps its own line breaks, each a paragraph of the report.
    const db::Field* narrative = ANarrative.FindField(QStringLiteral("NARRATIVE"));
    // Not read through Text, which would trim away leading indents and blank lines of the
    // narrative.
    QString body = narrative ? narrative->AsString() : QString();
    // The pair has to be replaced first: "a\r\nb" then gives two paragraphs, while replacing the
    // lone "\r" first would give three, the middle one empty.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Splitting an empty text still gives one empty part, so a missing or empty narrative leaves
    // one blank paragraph.
    for (const QString& paragraph : body.split(u'\n')) {
        cursor.insertBlock();
        cursor.insertText(paragraph, Font(BodyPoints, false));
    }
    cursor.insertBlock();
    const db::Field* supDate = ANarrative.FindField(QStringLiteral("SUPDATE"));
    // With no such column or a null date the caption prints with nothing after it.
    const QString approvalDate = supDate && !supDate->IsNull()
                                     ? FormatDateTime(QStringLiteral("mm/dd/yyyy"),
                                                      supDate->AsDateTime())
                                     : QString();
    Line(cursor, QStringLiteral("Approving Officer"), Text(ANarrative, "SUPNAME"));
    Line(cursor, QStringLiteral("Approval Date"), approvalDate);
    Line(cursor, QStringLiteral("Time"), Text(ANarrative, "SUPTIME"));
    return document;
}

// APage counts from 1, whereas the loop in Print counts from 0 and adds 1.
QString PageFooter(int APage, int APageCount) {
    return QStringLiteral("Page %1 of %2").arg(APage).arg(APageCount);
}

// Has to run before a painter is opened on the printer, since the output format cannot be changed
// while printing.
void SetUpPrinter(QPrinter& APrinter) {
    APrinter.setDocName(Title);
    APrinter.setPageLayout(QPageLayout(
        QPageSize(QPageSize::Letter), QPageLayout::Portrait,
        QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres, MarginMillimetres),
        QPageLayout::Millimeter));
    if (QPrinterInfo::defaultPrinter().isNull()) APrinter.setOutputFormat(QPrinter::PdfFormat);
}

// Changes the document's paint device and page size, so each call lays it out afresh for the
// printer it is given.
void Print(QTextDocument& ADocument, QPrinter& APrinter) {
    QPainter painter(&APrinter);
    // Without this the layout would be measured at the screen's resolution, and the text would
    // come out far too small on a high-resolution printer.
    ADocument.documentLayout()->setPaintDevice(&APrinter);
    // The printable area inside the margins. The painter's origin is its top left corner, so only
    // the width and height are used below.
    const QRectF page = APrinter.pageRect(QPrinter::DevicePixel);
    const QFont footerFont(QStringLiteral("Arial"), BodyPoints);
    // Two text lines are kept free at the foot. The footer is drawn at the bottom of that band,
    // which leaves a gap below the body.
    const double footerHeight = QFontMetricsF(footerFont, &APrinter).height() * 2;
    const QSizeF body(page.width(), page.height() - footerHeight);
    ADocument.setPageSize(body);
    // Read only after the page size is set, because the number of pages follows from it.
    const int count = ADocument.pageCount();
    for (int i = 0; i < count; ++i) {
        // Opening the painter has already started the first page; a call for page 0 would put out
        // a blank sheet.
        if (i > 0) APrinter.newPage();
        painter.save();
        // The layout is one tall column cut into pages. With a body height of 2900, the third page
        // (i = 2) is moved up by 5800 and draws the strip from 5800 to 8700.
        painter.translate(0, -i * body.height());
        ADocument.drawContents(&painter, QRectF(QPointF(0, i * body.height()), body));
        // Back to the page's own coordinates, or the footer would be shifted along with the body.
        painter.restore();
        painter.setFont(footerFont);
        painter.drawText(QRectF(0, body.height(), body.width(), footerHeight),
                         Qt::AlignHCenter | Qt::AlignBottom, PageFooter(i + 1, count));
    }
}

void Preview(const db::DataSet& ANarrative, QWidget* AParent) {
    // Document, printer and dialog are declared in this order so that the dialog is destroyed
    // first, while the printer and the document its painting uses still exist.
    const std::unique_ptr<QTextDocument> document = CreateDocument(ANarrative, Date());
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer, AParent);
    dialog.setWindowTitle(Title);
    // The signal can come several times for one dialog, so the handler must not use up the
    // document.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* target) { Print(*document, *target); });
    ShowPreview(dialog, AParent, TPreviewZoom::pzPageWidth);
}

// The size set first is nine tenths of the free screen area: 1920 by 1080 gives 1728 by 972.
void ShowPreview(QPrintPreviewDialog& ADialog, QWidget* AParent, TPreviewZoom AZoom) {
    // Restored, or where nothing maximizes it, the preview still shows a
    // readable page rather than its small size hint.
    if (const QScreen* screen = AParent ? AParent->screen() : QGuiApplication::primaryScreen())
        ADialog.resize(screen->availableGeometry().size() * 9 / 10);
    // Adds the flag to the current state, keeping the others.
    ADialog.setWindowState(ADialog.windowState() | Qt::WindowMaximized);
    // Through the window's own action, so that its tool bar shows the zoom.
    const bool wholePage = AZoom == TPreviewZoom::pzWholePage;
    // The actions are found by object names internal to Qt, which are not part of its documented
    // interface. If the name is not found, the preview widget is set directly.
    if (auto* fit = ADialog.findChild<QAction*>(wholePage ? QStringLiteral("fitPageAction")
                                                          : QStringLiteral("fitWidthAction")))
        fit->trigger();
    else if (auto* preview = ADialog.findChild<QPrintPreviewWidget*>())
        wholePage ? preview->fitInView() : preview->fitToWidth();
    ui::ShowModal(ADialog);
}

}  // namespace rptOffNar
