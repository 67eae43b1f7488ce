#pragma once

#include <QString>

namespace layout {
struct Document;
}

// An offense report as a print library lays it out: the report editor's
// sections in its order, each showing the printing user no more than the
// editor shows that user.
namespace print {

enum class Layout { Plain, Detailed, Comprehensive, DetailedLegacy, ComprehensiveLegacy };

// The layout's title, as the editor's print menus name it.
QString LayoutTitle(Layout layout);

// The report numbered number as the layout prints it for user, its first
// heading line heading ("OFFENSE REPORT" when empty); false when no report
// has that number.
bool ComposeOffenseReport(Layout layout, const QString& number, const QString& user, bool isCopy,
                          const QString& heading, layout::Document& document);

}  // namespace print
