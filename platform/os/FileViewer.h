#pragma once

#include <QString>

namespace os {

// Shows a file with the program the desktop has for files of its kind.
class IFileViewer {
public:
    virtual ~IFileViewer() = default;
    // False when the desktop has no program for the file, or it cannot be started.
    virtual bool Show(const QString& nativePath) = 0;
};

// The viewer in use: the desktop's, unless another was put in its place.
IFileViewer& FileViewer();
// Puts a viewer in place of the desktop's (tests); nullptr puts the desktop's back.
void SetFileViewer(IFileViewer* viewer);

}  // namespace os
