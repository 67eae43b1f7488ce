/*
 * Looks up a file type by extension and returns its theme icon, falling back from the specific to
 * the generic.
 */
#include "platform/os/FileTypeIcons.h"

#include <QMimeDatabase>

namespace os {

QIcon FileTypeIcon(const QString& fileName) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (type.isDefault()) return {};
    QIcon icon = QIcon::fromTheme(type.iconName());
    return icon.isNull() ? QIcon::fromTheme(type.genericIconName()) : icon;
}

}  // namespace os
