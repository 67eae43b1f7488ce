#include "libs/ReportLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTextTableCell>
#include <algorithm>
#include <functional>
#include <memory>

namespace layout {

namespace {

struct Geometry {
    QRectF page;  // the paint rectangle, in device pixels
    qreal headerHeight = 0;
    qreal footerHeight = 0;
    QRectF Body() const {
        return {page.left(), page.top() + headerHeight, page.width(),
                page.height() - headerHeight - footerHeight};
    }
};

qreal Points(const QPagedPaintDevice& device, qreal points) {
    return points * device.logicalDpiY() / 72.0;
}

QFont Font(const QPagedPaintDevice& device, qreal points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(Points(device, points)));
    font.setBold(bold);
    // Text extracted from the PDF must read as typed: no ligatures.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Each narrative's text goes through a document of its own, filled with
// setPlainText, and is copied in as a fragment: no markup is ever read.
void InsertPlainText(QTextCursor& cursor, const QString& text) {
    QTextDocument plain;
    plain.setPlainText(NormalizedLineBreaks(text));
    cursor.insertFragment(QTextDocumentFragment(&plain));
}

// A block that must share its page with the first line of the block after it
// (by their positions in the body).
struct KeepWithNext {
    int block;
    int next;
};

const QRegularExpression& Blanks() {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return blanks;
}

qreal LongestWord(const QString& text, const QFontMetricsF& metrics) {
    qreal longest = 0;
    for (const QString& word : text.split(Blanks(), Qt::SkipEmptyParts))
        longest = qMax(longest, metrics.horizontalAdvance(word));
    return longest;
}

// The text with each word wider than width cut to fit with "...".
QString CutLongWords(const QString& text, const QFontMetricsF& metrics, qreal width) {
    QStringList lines = NormalizedLineBreaks(text).split(u'\n');
    for (QString& line : lines) {
        QStringList words = line.split(u' ');
        for (QString& word : words)
            // A word the column was sized to fits, whatever the rounding.
            if (metrics.horizontalAdvance(word) > width + 0.5)
                word = metrics.elidedText(word, Qt::ElideRight, width);
        line = words.join(u' ');
    }
    return lines.join(u'\n');
}

// The table's column widths in device pixels, filling width: each column its
// relative share, raised to its longest word (caption or cell) plus overhead.
// What the raised columns take comes first from the other columns' room above
// their longest words, in proportion; then from the raised columns furthest
// above their shares, down to a common excess: their longest words are cut.
QList<qreal> ColumnWidths(const Section& section, qreal width, qreal overhead,
                          const QFontMetricsF& normal, const QFontMetricsF& bold) {
    const auto columns = section.captions.size();
    QList<qreal> share, least, widths;
    qreal total = 0;
    for (qsizetype c = 0; c < columns; ++c)
        total += c < section.widths.size() ? qMax(1, section.widths[c]) : 1;
    qreal over = -width;
    for (qsizetype c = 0; c < columns; ++c) {
        share << width * (c < section.widths.size() ? qMax(1, section.widths[c]) : 1) / total;
        qreal longest = LongestWord(section.captions[c], bold);
        for (const QStringList& row : section.rows)
            if (c < row.size()) longest = qMax(longest, LongestWord(row[c], normal));
        least << longest + overhead;
        widths << qMax(share[c], least[c]);
        over += widths[c];
    }
    qreal room = 0;
    for (qsizetype c = 0; c < columns; ++c)
        room += widths[c] - least[c];
    if (over > 0 && room > 0) {
        const qreal taken = qMin(over, room);
        for (qsizetype c = 0; c < columns; ++c)
            widths[c] -= (widths[c] - least[c]) * taken / room;
        over -= taken;
    }
    if (over <= 0) return widths;
    // The common excess above the shares that leaves over taken.
    QList<qreal> excess;
    for (qsizetype c = 0; c < columns; ++c)
        excess << widths[c] - share[c];
    std::sort(excess.begin(), excess.end(), std::greater<>());
    qreal level = 0, sum = 0;
    for (qsizetype k = 0; k < columns; ++k) {
        sum += excess[k];
        level = (sum - over) / static_cast<qreal>(k + 1);
        if (k + 1 == columns || level >= excess[k + 1]) break;
    }
    for (qsizetype c = 0; c < columns; ++c)
        widths[c] = share[c] + qMin(widths[c] - share[c], qMax<qreal>(0, level));
    return widths;
}

// The factor by which the text layout scales its lengths (margins, padding,
// borders, fixed widths) on the device, which it takes from the screen of the
// running program: measured, so that every length given it is meant in the
// device's pixels and a page lays out alike whatever the screen.
qreal LengthScale(QPagedPaintDevice& device) {
    QTextDocument probe;
    probe.documentLayout()->setPaintDevice(&device);
    probe.setDocumentMargin(0);
    QTextCursor cursor(&probe);
    QTextBlockFormat spaced;
    spaced.setTopMargin(1000);
    cursor.insertBlock(spaced);
    cursor.insertText(QStringLiteral("x"));
    const QAbstractTextDocumentLayout* layout = probe.documentLayout();
    const qreal gap = layout->blockBoundingRect(probe.lastBlock()).top() -
                      layout->blockBoundingRect(probe.firstBlock()).bottom();
    return gap > 0 ? gap / 1000 : 1;
}

// Where a section is laid out: the device, the body's width in its pixels,
// and the layout's scale of lengths.
struct Target {
    const QPagedPaintDevice& device;
    qreal width;
    qreal scale;
    // Device pixels as the layout's lengths.
    qreal Length(qreal pixels) const { return pixels / scale; }
    qreal Points(qreal points) const { return Length(layout::Points(device, points)); }
};

// A line of cells as a one-row table that takes no more room than its
// cells: plain cells without borders, boxes with them, fixed boxes at their
// width between their borders' middles.
void AddLine(QTextCursor& cursor, const Line& cells, const Target& target,
             const QTextCharFormat& normal, const QTextCharFormat& bold) {
    if (cells.isEmpty()) return;
    const QPagedPaintDevice& device = target.device;
    const qreal border = Points(device, 0.75);
    QTextTableFormat format;
    // The table draws no border of its own: only the boxes have theirs.
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    QList<QTextLength> constraints;
    for (const Cell& cell : cells)
        constraints.append(cell.boxed && cell.boxWidth > 0
                               ? QTextLength(QTextLength::FixedLength,
                                             target.Length(Points(device, cell.boxWidth)))
                               : QTextLength());
    format.setColumnWidthConstraints(constraints);
    QTextTable* table = cursor.insertTable(1, static_cast<int>(cells.size()), format);
    for (int c = 0; c < cells.size(); ++c) {
        const Cell& cell = cells[c];
        QTextTableCell tableCell = table->cellAt(0, c);
        QTextTableCellFormat cellFormat = tableCell.format().toTableCellFormat();
        if (cell.boxed) {
            cellFormat.setBorder(target.Length(border));
            cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            cellFormat.setBorderBrush(Qt::black);
        }
        // A box of fixed width leaves its text the room it can.
        const qreal padding = Points(device, cell.boxed && cell.boxWidth > 0 ? 1 : 2);
        cellFormat.setLeftPadding(target.Length(padding));
        cellFormat.setRightPadding(target.Length(padding));
        tableCell.setFormat(cellFormat);
        QTextCursor text = tableCell.firstCursorPosition();
        if (cell.boxed) {
            QTextBlockFormat centred = text.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            text.setBlockFormat(centred);
        }
        text.insertText(cell.text, cell.bold ? bold : normal);
    }
}

void AddSection(QTextCursor& cursor, const Section& section, const Target& target,
                QList<KeepWithNext>& keeps) {
    const QPagedPaintDevice& device = target.device;
    QTextCharFormat normal;
    normal.setFont(Font(device, 9));
    QTextCharFormat bold;
    bold.setFont(Font(device, 9, true));
    QTextCharFormat heading;
    heading.setFont(Font(device, 11, true));
    QTextBlockFormat block;
    block.setTopMargin(target.Points(4));

    int headingBlock = -1;
    if (!section.heading.isEmpty()) {
        QTextBlockFormat headingFormat;
        headingFormat.setTopMargin(target.Points(10));
        headingFormat.setBottomMargin(target.Points(2));
        cursor.insertBlock(headingFormat, heading);
        cursor.insertText(section.heading, heading);
        headingBlock = cursor.block().position();
    }
    // The heading goes with the section's first line.
    const auto first = [&](int position) {
        if (headingBlock >= 0) keeps.append({headingBlock, position});
        headingBlock = -1;
    };
    const auto line = [&](const QString& text, const QTextCharFormat& format) {
        cursor.insertBlock(block, format);
        cursor.insertText(text, format);
        first(cursor.block().position());
    };
    switch (section.kind) {
        case Section::Fields:
            if (section.fields.isEmpty()) line(QStringLiteral("None."), normal);
            for (const auto& [label, value] : section.fields) {
                cursor.insertBlock(block, normal);
                first(cursor.block().position());
                if (!label.isEmpty()) cursor.insertText(label + QStringLiteral(": "), bold);
                cursor.insertText(value, normal);
            }
            break;
        case Section::Narratives:
            if (section.narratives.isEmpty()) line(QStringLiteral("None."), normal);
            for (const Narrative& narrative : section.narratives) {
                if (narrative.header.isEmpty()) {
                    cursor.insertBlock(block, normal);
                    first(cursor.block().position());
                } else {
                    line(narrative.header, bold);
                    const int header = cursor.block().position();
                    cursor.insertBlock(block, normal);
                    keeps.append({header, cursor.block().position()});
                }
                InsertPlainText(cursor, narrative.text);
            }
            break;
        case Section::Lines:
            for (const Line& cells : section.lines) {
                cursor.insertBlock(block, normal);
                first(cursor.block().position());
                AddLine(cursor, cells, target, normal, bold);
                cursor.movePosition(QTextCursor::End);
            }
            break;
        case Section::Table: {
            if (section.rows.isEmpty()) {
                line(QStringLiteral("None."), normal);
                break;
            }
            const auto columns = section.captions.size();
            if (columns == 0) break;
            cursor.insertBlock(block, normal);
            QTextTableFormat format;
            const qreal padding = Points(device, 1.5);
            const qreal border = Points(device, 0.5);
            format.setHeaderRowCount(1);
            format.setCellPadding(target.Length(padding));
            format.setCellSpacing(0);
            format.setBorder(target.Length(border));
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            const QFontMetricsF normalMetrics(normal.font(), &device);
            const QFontMetricsF boldMetrics(bold.font(), &device);
            // A cell's text stands inside its padding and borders, with a
            // pixel to spare for rounding.
            const qreal overhead = 2 * (padding + border) + 2;
            // The borders come off the width: each cell's two and the
            // table's own two, a pixel to spare for rounding.
            const QList<qreal> widths =
                ColumnWidths(section, target.width - (2 * static_cast<qreal>(columns) + 2) * border - 1,
                             overhead, normalMetrics, boldMetrics);
            QList<QTextLength> constraints;
            for (const qreal w : widths)
                constraints.append(QTextLength(QTextLength::FixedLength, target.Length(w)));
            format.setColumnWidthConstraints(constraints);
            QTextTable* table = cursor.insertTable(static_cast<int>(section.rows.size()) + 1,
                                                   static_cast<int>(columns), format);
            for (int c = 0; c < columns; ++c)
                table->cellAt(0, c).firstCursorPosition().insertText(
                    CutLongWords(section.captions[c], boldMetrics, widths[c] - overhead), bold);
            for (int r = 0; r < section.rows.size(); ++r)
                for (int c = 0; c < columns && c < section.rows[r].size(); ++c) {
                    QTextCursor cell = table->cellAt(r + 1, c).firstCursorPosition();
                    cell.insertText(
                        CutLongWords(section.rows[r][c], normalMetrics, widths[c] - overhead),
                        normal);
                }
            first(table->cellAt(1, 0).firstCursorPosition().block().position());
            cursor.movePosition(QTextCursor::End);
            break;
        }
    }
    if (!section.closing.isEmpty() &&
        !(section.kind == Section::Table && section.rows.isEmpty()))
        line(section.closing, normal);
}

// The page a line of a block lies on.
int PageOf(const QTextDocument& body, const QTextBlock& block, int lineNumber) {
    const QRectF box = body.documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineAt(lineNumber);
    const qreal middle = box.top() + (line.isValid() ? line.y() + line.height() / 2 : 0);
    return static_cast<int>(middle / body.pageSize().height());
}

// Moves each block that would end its page apart from the first line of its
// next to the next page, with the blocks kept before it (a section's heading
// before its first narrative's header); each move may part later ones, so
// again until none moves.
void KeepTogether(QTextDocument& body, const QList<KeepWithNext>& keeps) {
    QHash<int, int> keptBefore;  // a block's position: the position kept with it
    for (const KeepWithNext& keep : keeps)
        keptBefore.insert(keep.next, keep.block);
    for (bool moved = true; moved;) {
        moved = false;
        for (const KeepWithNext& keep : keeps) {
            const QTextBlock block = body.findBlock(keep.block);
            const QTextBlock next = body.findBlock(keep.next);
            if (!block.isValid() || !next.isValid() ||
                PageOf(body, block, block.layout()->lineCount() - 1) == PageOf(body, next, 0))
                continue;
            int start = keep.block;
            while (keptBefore.contains(start))
                start = keptBefore.value(start);
            const QTextBlock first = body.findBlock(start);
            const QTextBlock before = first.previous();
            QTextBlockFormat format = first.blockFormat();
            // Already at a page's top: nothing to gain.
            if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ||
                !before.isValid() ||
                PageOf(body, before, before.layout()->lineCount() - 1) != PageOf(body, first, 0))
                continue;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(first).setBlockFormat(format);
            moved = true;
        }
    }
}

std::unique_ptr<QTextDocument> Body(const Document& document, QPagedPaintDevice& device,
                                    const Geometry& geometry) {
    auto body = std::make_unique<QTextDocument>();
    body->documentLayout()->setPaintDevice(&device);
    body->setDefaultFont(Font(device, 9));
    body->setDocumentMargin(0);
    body->setPageSize(geometry.Body().size());
    QTextCursor cursor(body.get());
    QList<KeepWithNext> keeps;
    const Target target{device, geometry.Body().width(), LengthScale(device)};
    // Laid out once when all is in, not again after each insertion.
    cursor.beginEditBlock();
    for (const Section& section : document.sections)
        AddSection(cursor, section, target, keeps);
    cursor.endEditBlock();
    KeepTogether(*body, keeps);
    return body;
}

Geometry Measure(const Document& document, QPagedPaintDevice& device) {
    Geometry geometry;
    geometry.page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    geometry.page.moveTopLeft({0, 0});
    const qreal line = Points(device, 14);
    geometry.headerHeight = line * (1 + static_cast<qreal>(document.heading.size())) + line / 2;
    geometry.footerHeight = line * 2;
    return geometry;
}

}  // namespace

QString NormalizedLineBreaks(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

void SetUpPage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(36, 36, 36, 36), QPageLayout::Point));
}

bool WritePdf(const Document& document, const QString& file) {
    QPdfWriter writer(file);
    writer.setResolution(Resolution);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Tervala"));
    SetUpPage(writer);
    return Draw(document, writer) > 0;
}

int PageCount(const Document& document, QPagedPaintDevice& device) {
    const Geometry geometry = Measure(document, device);
    return qMax(1, Body(document, device, geometry)->pageCount());
}

int Draw(const Document& document, QPagedPaintDevice& device) {
    const Geometry geometry = Measure(document, device);
    const std::unique_ptr<QTextDocument> body = Body(document, device, geometry);
    const int pages = qMax(1, body->pageCount());
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    if (document.heading.isEmpty() && document.sections.isEmpty()) return 1;
    const QRectF bodyRect = geometry.Body();
    const qreal line = Points(device, 14);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) device.newPage();
        // Heading.
        qreal y = geometry.page.top();
        for (int i = 0; i < document.heading.size(); ++i) {
            painter.setFont(Font(device, i == 0 ? 14 : 10, i == 0));
            painter.drawText(QRectF(geometry.page.left(), y, geometry.page.width(), line),
                             Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                             document.heading[i]);
            y += line;
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QPointF(bodyRect.left(), bodyRect.top() - line / 2),
                         QPointF(bodyRect.right(), bodyRect.top() - line / 2));
        // Body.
        painter.save();
        painter.translate(bodyRect.left(), bodyRect.top() - page * bodyRect.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // A line the layout moved to the next page starts right at this
        // page's foot: a pixel short, the clip leaves it to that page, which
        // a PDF's text would otherwise hold twice.
        context.clip =
            QRectF(0, page * bodyRect.height(), bodyRect.width(), bodyRect.height() - 1);
        painter.setClipRect(context.clip);
        body->documentLayout()->draw(&painter, context);
        painter.restore();
        // Footer.
        painter.setFont(Font(device, 8));
        const QRectF footer(geometry.page.left(), geometry.page.bottom() - line,
                            geometry.page.width(), line);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         document.footer);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
        if (document.isCopy) {
            painter.save();
            painter.setPen(QColor(170, 170, 170));
            painter.setFont(Font(device, 72, true));
            painter.drawText(geometry.page, Qt::AlignCenter | Qt::TextSingleLine,
                             QStringLiteral("COPY"));
            painter.restore();
        }
    }
    painter.end();
    return pages;
}

}  // namespace layout
