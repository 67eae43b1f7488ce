#pragma once

#include <QIcon>
#include <QString>

// File-type icons from the desktop's MIME database and icon theme, in place
// of the registry's associations. A library of its own, the only piece of
// platform/os that needs Qt Gui.
namespace os {

// The icon of the file type that the name's extension gives (no file is
// read): the theme's icon of the MIME type, else its generic icon. A null
// icon for an extension of no known type, or when the theme has neither
// (headless, no theme).
QIcon FileTypeIcon(const QString& fileName);

}  // namespace os
