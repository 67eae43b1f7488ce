#pragma once

#include <QString>

class QPagedPaintDevice;

namespace ui {

// A report the program lays out itself: the same pages drawn on a printer, a
// preview or a PDF file.
class PagedReport {
public:
    virtual ~PagedReport() = default;
    // Draws every page from the device's first on; the page count.
    virtual int DrawPages(QPagedPaintDevice& device) = 0;
    // Writes the report as a PDF file, whole, or raises and leaves no file.
    virtual void SaveToPDF(const QString& file) = 0;
};

}  // namespace ui
