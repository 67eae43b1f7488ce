#pragma once

// The boundary between the program and an assembly library, header-only so
// that an assembly builds against it without linking the program's object
// layer. Both sides are built with the same compiler and Qt; the assembly is
// never unloaded, so objects it made stay valid for the rest of the run.
//
// No exception crosses the boundary: every call answers a value or an error,
// and the program raises the error on its side.
//
// An assembly exports one function, "TvClrAssembly", answering its type table.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tvclr {

// Raised when the table's layout changes.
inline constexpr uint32_t kAbiVersion = 1;
inline constexpr char kAssemblyExport[] = "TvClrAssembly";

// What an Interface value holds answers one of these identifiers.
inline constexpr char kObjectIid[] = "{5B0F6E31-7C1A-4E0E-9A55-2C4D8E1B7A10}";
inline constexpr char kEventHandlerIid[] = "{A6CBDEC9-F597-422B-9CB0-616E5D637C04}";

enum class Tag : uint8_t {
    Empty,
    Null,
    Boolean,
    UInt8,
    Int32,
    UInt32,
    Double,
    Date,  // days since 30 December 1899, the time of day as the fraction
    String,
    Object,
    Interface,
    Array,  // zero-based
};

class Unknown;

// One value as it crosses: the member its tag names is the one that counts.
struct Value {
    Tag tag = Tag::Empty;
    bool boolean = false;
    int64_t integer = 0;  // UInt8, Int32, UInt32
    double number = 0;    // Double, Date
    QString text;
    std::shared_ptr<Unknown> unknown;  // Object, Interface
    std::vector<Value> items;          // Array
};

struct Error {
    QString type;  // the failing side's error type, "System.ArgumentException"
    QString message;
};

// A value or an error.
template <typename T>
struct Result {
    T value{};
    std::optional<Error> error;

    static Result Fail(QString type, QString message) {
        Result result;
        result.error = Error{std::move(type), std::move(message)};
        return result;
    }
};

class Unknown {
public:
    virtual ~Unknown() = default;
    virtual const char* Iid() const noexcept = 0;
};

// The dictionary capability: cleared, added to, its pairs listed in order.
class Dictionary {
public:
    virtual Result<bool> Clear() noexcept = 0;
    virtual Result<bool> Add(const Value& key, const Value& value) noexcept = 0;
    virtual Result<std::vector<std::pair<Value, Value>>> Entries() noexcept = 0;

protected:
    ~Dictionary() = default;
};

// The enumerable capability: started again, then fetched one item at a time
// until Fetch answers false.
class Enumerable {
public:
    virtual Result<bool> Reset() noexcept = 0;
    virtual Result<bool> Fetch(Value& item) noexcept = 0;

protected:
    ~Enumerable() = default;
};

// An object of the assembly. Names match case-sensitively.
class Object : public Unknown {
public:
    const char* Iid() const noexcept override { return kObjectIid; }
    virtual QString TypeName() const noexcept = 0;
    virtual Result<Value> GetProperty(const QString& name) noexcept = 0;
    virtual Result<bool> SetProperty(const QString& name, const Value& value) noexcept = 0;
    virtual Result<Value> Invoke(const QString& name, const std::vector<Value>& args) noexcept = 0;
    virtual Result<QString> Text() noexcept = 0;
    // Null when the object has the capability not.
    virtual Dictionary* AsDictionary() noexcept { return nullptr; }
    virtual Enumerable* AsEnumerable() noexcept { return nullptr; }
};

// The callback through which an assembly raises an event into the program:
// sender and arguments in, an HRESULT out.
class EventHandler : public Unknown {
public:
    const char* Iid() const noexcept override { return kEventHandlerIid; }
    virtual int32_t Invoke(const Value& sender, const Value& args) noexcept = 0;
};

struct TypeTable {
    uint32_t version;  // kAbiVersion
    uint32_t size;     // sizeof(TypeTable)
    // An object of a full type name made with the arguments in order; an
    // error when the type is unknown or its constructor fails.
    Result<std::shared_ptr<Object>> (*create)(const QString& typeName,
                                              const std::vector<Value>& args) noexcept;
};

using AssemblyProc = const TypeTable* (*)();

}  // namespace tvclr
