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

// A piece of a form's line: text, bold or not, plain or inside a box. A box
// of a fixed width (in points) keeps it whatever its text; a box of width 0
// fits its text. A box of an empty text is an empty box (a mark not made).
struct Cell {
    QString text;
    bool bold = false;
    bool boxed = false;
    qreal boxWidth = 0;
};
using Line = QList<Cell>;

struct Section {
    enum Kind { Table, Fields, Narratives, Lines };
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
    QList<Narrative> narratives;  // a narrative without header shows its text only
    // Lines: each a row of cells, left to right, at their own widths.
    QList<Line> lines;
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
// Draws the document from the device's first page on; the page count. A
// document without heading and sections is one blank page.
int Draw(const Document& document, QPagedPaintDevice& device);
// The page count the document takes on such a device, without drawing.
int PageCount(const Document& document, QPagedPaintDevice& device);

// Writes the document as a PDF file, titled with its title; false when the
// file cannot be written.
bool WritePdf(const Document& document, const QString& file);

// Line breaks of every kind as one form: CR LF, CR and LF each one break.
QString NormalizedLineBreaks(const QString& text);

}  // namespace layout
