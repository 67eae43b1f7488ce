/*
 * Wraps one runtime object so that callers can read its properties by name and its text, and
 * copies dictionaries and sequences out of such objects into Qt containers. The constructor that
 * takes a file name starts the runtime, loads the assembly and creates the object, in that order;
 * the other two wrap an object that exists already. The static loaders need no facade and treat a
 * value that holds no object as an empty source.
 */
#include "outside/TFacade.h"

#include "outside/TClrProperty.h"
#include "platform/clr/Assembly.h"
#include "platform/clr/Runtime.h"
#include "platform/core/WinPath.h"
#include "platform/os/System.h"

void InitializeClr() {
    clr::Runtime& runtime = clr::ProgramRuntime();
    runtime.SetConfigurationFile(os::ProgramFile() + QStringLiteral(".config"));
    try {
        runtime.Start();
    } catch (const clr::EOleSysError& e) {
        // Only this error code gets its own exception type; other start errors pass on unchanged.
        if (e.ErrorCode() == clr::CLR_E_SHIM_RUNTIMELOAD) throw EClrIncorrectVersionException();
        throw;
    }
}

TFacade::TFacade(clr::Object AClrObject) : FClrObject(std::move(AClrObject)) {}

TFacade::TFacade(const clr::Variant& Obj) : FClrObject(Obj.ToObject()) {}

TFacade::TFacade(const QString& AFileName, const QString& ATypeName,
                 const std::vector<clr::Variant>& Args) {
    LoadAssembly(AFileName);
    FClrObject = FAssembly->CreateObject(ATypeName, Args);
}

TFacade::~TFacade() = default;

std::shared_ptr<IClrProperty> TFacade::GetProp(const QString& AName) const {
    return std::make_shared<TClrProperty>(FClrObject, AName);
}

QString TFacade::ToString() const {
    return FClrObject.ToString();
}

void TFacade::LoadAssembly(const QString& AFileName) {
    InitializeClr();
    const QString path = ExtractFilePath(AFileName).isEmpty()
                             ? ExtractFilePath(os::ProgramFileWinPath()) + AFileName
                             : AFileName;
    FAssembly = std::make_unique<clr::Assembly>(path);
}

namespace {

// The object a value holds; unassigned when it holds none.
clr::Object ObjectOf(const clr::Variant& AValue) {
    // A number or a string is turned away here without a conversion attempt; the catch below
    // covers an object value whose conversion fails.
    if (AValue.Type() != clr::VarType::Object && AValue.Type() != clr::VarType::Interface)
        return {};
    try {
        return AValue.ToObject();
    } catch (const EConvertError&) {
        return {};
    }
}

}  // namespace

void TFacade::LoadStringsFromDictionary(TStringDictionary& ADest, const clr::Variant& ASource) {
    ADest.clear();
    const clr::Object source = ObjectOf(ASource);
    if (!source.Assigned() || !source.IsDictionary()) return;
    for (const auto& [key, value] : source.DictionaryEntries())
        ADest.append({key.ToString(), value.ToString()});
}

void TFacade::LoadStringsFromEnumerable(const clr::Variant& ASource, QStringList& ADest) {
    ADest.clear();
    ForEachInEnumerable(ASource,
                        [&ADest](const clr::Variant& AItem) { ADest.append(AItem.ToString()); });
}

void TFacade::ForEachInEnumerable(const clr::Variant& ASource,
                                  const std::function<void(const clr::Variant&)>& AProc) {
    if (ASource.IsEmpty() || ASource.IsNull()) return;
    const clr::Object source = ObjectOf(ASource);
    if (!source.Assigned() || !source.IsEnumerable()) return;
    source.Reset();
    // One variable is refilled on each pass, so AProc must copy an item it wants to keep.
    clr::Variant item;
    while (source.Fetch(item))
        AProc(item);
}
