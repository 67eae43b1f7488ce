/*
 * Obtains an assembly's type table through the AssemblyLoader hook and creates objects from it by
 * type name. The constructor either leaves a checked table behind or throws, so CreateObject uses
 * table_ without testing it.
 */
#include "platform/clr/Assembly.h"

#include "platform/clr/TvClrAbi.h"

#include <utility>

namespace clr {

core::Hook<QFunctionPointer(const QString& path, const char* exportName)> AssemblyLoader(
    "clr::AssemblyLoader");

Assembly::Assembly(QString path) : path_(std::move(path)) {
    const auto proc =
        reinterpret_cast<tvclr::AssemblyProc>(AssemblyLoader(path_, tvclr::kAssemblyExport));
    const tvclr::TypeTable* table = proc ? proc() : nullptr;
    // The version must match exactly, but the size is only a minimum, so a longer table is
    // accepted. A null export ends here too.
    if (!table || table->version != tvclr::kAbiVersion || table->size < sizeof(tvclr::TypeTable))
        throw Exception(QStringLiteral("%1 is not an assembly of object layer version %2")
                            .arg(path_)
                            .arg(tvclr::kAbiVersion));
    table_ = table;
}

Object Assembly::CreateObject(const QString& typeName, const std::vector<Variant>& args) const {
    std::vector<tvclr::Value> raw;
    raw.reserve(args.size());
    for (const Variant& arg : args)
        raw.push_back(arg.Raw());
    Object object(Take(table_->create(typeName, raw)));
    // Take has already raised any error the assembly reported; this covers an empty object
    // returned without one.
    if (!object.Assigned())
        throw EClrError(
            QStringLiteral("System.TypeLoadException"),
            QStringLiteral("Could not load type '%1' from assembly '%2'.").arg(typeName, path_));
    return object;
}

}  // namespace clr
