#include "libs/ReportLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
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

void AddSection(QTextCursor& cursor, const Section& section, const QPagedPaintDevice& device) {
    QTextCharFormat normal;
    normal.setFont(Font(device, 9));
    QTextCharFormat bold;
    bold.setFont(Font(device, 9, true));
    QTextCharFormat heading;
    heading.setFont(Font(device, 11, true));
    QTextBlockFormat block;
    block.setTopMargin(Points(device, 4));

    if (!section.heading.isEmpty()) {
        QTextBlockFormat headingBlock;
        headingBlock.setTopMargin(Points(device, 10));
        headingBlock.setBottomMargin(Points(device, 2));
        cursor.insertBlock(headingBlock, heading);
        cursor.insertText(section.heading, heading);
    }
    const auto line = [&](const QString& text, const QTextCharFormat& format) {
        cursor.insertBlock(block, format);
        cursor.insertText(text, format);
    };
    switch (section.kind) {
        case Section::Fields:
            if (section.fields.isEmpty()) line(QStringLiteral("None."), normal);
            for (const auto& [label, value] : section.fields) {
                cursor.insertBlock(block, normal);
                if (!label.isEmpty()) cursor.insertText(label + QStringLiteral(": "), bold);
                cursor.insertText(value, normal);
            }
            break;
        case Section::Narratives:
            if (section.narratives.isEmpty()) line(QStringLiteral("None."), normal);
            for (const Narrative& narrative : section.narratives) {
                line(narrative.header, bold);
                cursor.insertBlock(block, normal);
                InsertPlainText(cursor, narrative.text);
            }
            break;
        case Section::Table: {
            if (section.rows.isEmpty()) {
                line(QStringLiteral("None."), normal);
                break;
            }
            const int columns = static_cast<int>(section.captions.size());
            if (columns == 0) break;
            cursor.insertBlock(block, normal);
            QTextTableFormat format;
            format.setHeaderRowCount(1);
            format.setCellPadding(Points(device, 1.5));
            format.setCellSpacing(0);
            format.setBorder(0.5);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            QList<QTextLength> widths;
            int total = 0;
            for (int i = 0; i < columns; ++i)
                total += i < section.widths.size() ? qMax(1, section.widths[i]) : 1;
            for (int i = 0; i < columns; ++i) {
                const int width = i < section.widths.size() ? qMax(1, section.widths[i]) : 1;
                widths.append(QTextLength(QTextLength::PercentageLength, 100.0 * width / total));
            }
            format.setColumnWidthConstraints(widths);
            QTextTable* table =
                cursor.insertTable(static_cast<int>(section.rows.size()) + 1, columns, format);
            for (int c = 0; c < columns; ++c)
                table->cellAt(0, c).firstCursorPosition().insertText(section.captions[c], bold);
            for (int r = 0; r < section.rows.size(); ++r)
                for (int c = 0; c < columns && c < section.rows[r].size(); ++c) {
                    QTextCursor cell = table->cellAt(r + 1, c).firstCursorPosition();
                    cell.insertText(NormalizedLineBreaks(section.rows[r][c]), normal);
                }
            cursor.movePosition(QTextCursor::End);
            break;
        }
    }
    if (!section.closing.isEmpty() &&
        !(section.kind == Section::Table && section.rows.isEmpty()))
        line(section.closing, normal);
}

std::unique_ptr<QTextDocument> Body(const Document& document, QPagedPaintDevice& device,
                                    const Geometry& geometry) {
    auto body = std::make_unique<QTextDocument>();
    body->documentLayout()->setPaintDevice(&device);
    body->setDefaultFont(Font(device, 9));
    body->setDocumentMargin(0);
    body->setPageSize(geometry.Body().size());
    QTextCursor cursor(body.get());
    for (const Section& section : document.sections)
        AddSection(cursor, section, device);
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
        context.clip = QRectF(0, page * bodyRect.height(), bodyRect.width(), bodyRect.height());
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
