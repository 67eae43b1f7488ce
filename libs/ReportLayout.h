#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

// The printed form of a report, drawn the same way on a PDF writer, a printer
// or a preview: Letter, portrait; the heading on every page, the footer with
// the page number, "COPY" across each page of a copy. A section's heading and
// a narrative's header stay on the page of their first lines. Every text is
// plain text: nothing is read as markup.
namespace layout {

struct Narrative {
    QString header;  // date, author, marks, supervisor
    QString text;    // CR LF, CR or LF each a line break
};

struct Section {
    enum Kind { Table, Fields, Narratives };
    Kind kind = Table;
    QString heading;  // none when empty
    // Table: one caption per column and the rows' cells; relative widths
    // (empty: equal). A column is at least as wide as its longest word where
    // the page allows, and a word too long for it is cut with "...".
    QStringList captions;
    QList<int> widths;
    QList<QStringList> rows;
    // Fields: one "label: value" line each.
    QList<QPair<QString, QString>> fields;
    QList<Narrative> narratives;
    // After the rows, e.g. "12 rows"; an empty table shows "None." instead.
    QString closing;
};

struct Document {
    QString title;        // the PDF's title
    QStringList heading;  // its first line large
    QString footer;       // "Printed <date time> by <user>"
    bool isCopy = false;
    QList<Section> sections;
};

// The resolution of every device the layout draws on (dots per inch), so
// that a preview, a print and a PDF break their pages alike.
inline constexpr int Resolution = 300;

// Prepares the device's page (Letter, portrait, half-inch margins).
void SetUpPage(QPagedPaintDevice& device);
// Draws the document from the device's first page on; the page count.
int Draw(const Document& document, QPagedPaintDevice& device);
// The page count the document takes on such a device, without drawing.
int PageCount(const Document& document, QPagedPaintDevice& device);

// Writes the document as a PDF file, titled with its title; false when the
// file cannot be written.
bool WritePdf(const Document& document, const QString& file);

// Line breaks of every kind as one form: CR LF, CR and LF each one break.
QString NormalizedLineBreaks(const QString& text);

}  // namespace layout
