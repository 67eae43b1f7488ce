#pragma once

// The narrative report (rptOffNar): one narrative of a report on letter
// paper with margins of 6.35 mm, previewed on the screen, from which the
// user prints.

#include "platform/core/DateTime.h"

#include <QString>
#include <memory>

class QPrintPreviewDialog;
class QPrinter;
class QTextDocument;
class QWidget;
namespace db {
class DataSet;
}

namespace rptOffNar {

// The type's text by the first character of TYPE; empty for an empty or
// unknown type.
QString NarrativeTypeText(const QString& AType);
// The report's content for the current row of a narratives dataset, dated
// AToday: the header, the narrative's fields and text and its approval.
std::unique_ptr<QTextDocument> CreateDocument(const db::DataSet& ANarrative, TDateTime AToday);
// The foot of a page: "Page N of M".
QString PageFooter(int APage, int APageCount);
// Letter paper, portrait, 6.35 mm margins; PDF when no printer is set up.
void SetUpPrinter(QPrinter& APrinter);
// Lays the document out on the printer's pages, each with its footer.
void Print(QTextDocument& ADocument, QPrinter& APrinter);
// The preview window over the current narrative, maximized at the page's
// width, shown through ui::ShowModal.
void Preview(const db::DataSet& ANarrative, QWidget* AParent);

enum class TPreviewZoom { pzPageWidth, pzWholePage };
// Shows a print preview through ui::ShowModal, maximized over the screen of
// AParent (the primary screen without one) at the zoom given.
void ShowPreview(QPrintPreviewDialog& ADialog, QWidget* AParent, TPreviewZoom AZoom);

}  // namespace rptOffNar
