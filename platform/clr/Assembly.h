#pragma once

#include "platform/clr/Object.h"
#include "platform/core/Hook.h"

#include <QFunctionPointer>
#include <QString>
#include <vector>

namespace tvclr {
struct TypeTable;
}

namespace clr {

// Loads the library at a full path, keeps it loaded, and answers its export
// of the given name; raises the loader's own error, naming the file, when the
// file or the export is missing. The program fills it with its one loader.
extern core::Hook<QFunctionPointer(const QString& path, const char* exportName)> AssemblyLoader;

// An assembly library, loaded once and never unloaded; it makes objects by
// their full type names.
class Assembly {
public:
    // Loads the library at a full path through AssemblyLoader.
    explicit Assembly(QString path);

    const QString& Path() const { return path_; }
    Object CreateObject(const QString& typeName, const std::vector<Variant>& args = {}) const;

private:
    QString path_;
    const tvclr::TypeTable* table_ = nullptr;
};

}  // namespace clr
