/*
 * Drives the object layer from the program's side against shared libraries loaded at run time. The
 * fixture installs a loader based on QLibrary, Create loads test_assembly and makes an object of a
 * named type, and the tests reach that object through Object and Variant. Errors raised by the
 * assembly are expected as EClrError with a type name and a message, loading errors as Exception.
 * The loader hook outlives a single fixture, so the destructor resets it.
 */
#include "platform/clr/Assembly.h"
#include "tests/support/TestEnvironment.h"
#include "platform/clr/Object.h"

#include <gtest/gtest.h>
#include <QLibrary>

using clr::Object;
using clr::Variant;
using clr::VarType;

namespace {

// TEST_ASSEMBLY_DIR is a string literal joined to the pattern at compile time; "test_assembly"
// then fills %1 and gives the path of test_assembly.so.
QString AssemblyPath(const char* name) {
    return test::BuildPath(TEST_ASSEMBLY_DIR "/%1.so").arg(QLatin1String(name));
}

// The program's loader names the file and the missing export; this one does
// the same through QLibrary.
class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() {
        clr::AssemblyLoader.Install([](const QString& path, const char* exportName) {
            // QLibrary does not unload the file when it goes out of scope, so the resolved pointer
            // stays valid after the lambda returns.
            QLibrary library(path);
            if (!library.load()) throw Exception(library.errorString());
            const QFunctionPointer proc = library.resolve(exportName);
            if (!proc)
                throw Exception(
                    QStringLiteral("%1 not found in %2").arg(QLatin1String(exportName), path));
            return proc;
        });
    }
    ~ObjectTest() override { clr::AssemblyLoader.Reset(); }

    // The Assembly is a temporary that ends with this statement, while the object it made is used
    // afterwards by the tests.
    Object Create(const QString& typeName, const std::vector<Variant>& args = {}) {
        return clr::Assembly(AssemblyPath("test_assembly")).CreateObject(typeName, args);
    }
};

// An event handler of the program's side that records what it was given.
class RecordingHandler : public clr::EventHandler {
public:
    // Runs when the assembly raises its event and turns the raw values back into Variants. The
    // returned number has to come back as the answer of Raise. Since the method is noexcept, a
    // conversion that throws in here ends the process.
    int32_t Invoke(const tvclr::Value& sender, const tvclr::Value& args) noexcept override {
        senderType = Variant::FromRaw(sender).ToObject().TypeName();
        argument = Variant::FromRaw(args).ToString();
        return 0x1234;
    }
    QString senderType;
    QString argument;
};

}  // namespace

TEST_F(ObjectTest, AnObjectAnswersItsMembersByExactNameWithTheirTags) {
    const Object bag = Create(QStringLiteral("Tests.PropertyBag"),
                              {Variant::FromString(QString()), Variant::FromUInt8(34)});
    EXPECT_EQ(bag.TypeName(), QLatin1String("Tests.PropertyBag"));
    EXPECT_EQ(bag.ToString(), QLatin1String("Tests.PropertyBag"));
    // The bag stores its constructor arguments as Arg0 and Arg1, so reading them back shows that a
    // string and a byte keep their tags on the way in and out.
    EXPECT_EQ(bag.GetProperty(QStringLiteral("Arg0")).Type(), VarType::String);
    EXPECT_EQ(bag.GetProperty(QStringLiteral("Arg1")).Type(), VarType::UInt8);

    bag.SetProperty(QStringLiteral("RequestId"), Variant::FromString(QStringLiteral("R1")));
    EXPECT_EQ(bag.GetProperty(QStringLiteral("RequestId")).ToString(), QLatin1String("R1"));
    // The bag looks names up as hash keys, so RequestID does not find the RequestId set above.
    try {
        bag.GetProperty(QStringLiteral("RequestID"));
        ADD_FAILURE() << "a name in other letter case was found";
    } catch (const clr::EClrError& e) {
        EXPECT_EQ(e.TypeName(), QLatin1String("System.MissingMemberException"));
        EXPECT_EQ(e.Message(), QLatin1String("Member 'RequestID' not found."));
    }

    // Echo answers its own arguments as an array, so every tag crosses the boundary twice. Null
    // and Empty must remain distinct, and the array inside the array must keep its item.
    const std::vector<Variant> echoed =
        bag.Invoke(QStringLiteral("Echo"),
                   {Variant::FromUInt32(7), Variant::Null(), Variant(),
                    Variant::FromArray({Variant::FromString(QStringLiteral("a"))})})
            .ToArray();
    ASSERT_EQ(echoed.size(), 4u);
    EXPECT_EQ(echoed[0].Type(), VarType::UInt32);
    EXPECT_TRUE(echoed[1].IsNull());
    EXPECT_TRUE(echoed[2].IsEmpty());
    EXPECT_EQ(echoed[3].ToArray().at(0).ToString(), QLatin1String("a"));
}

TEST_F(ObjectTest, AnErrorOfTheAssemblyIsRaisedWithItsTypeAndMessage) {
    // Each call is wrapped in a function so that it runs inside the try below and not while the
    // table is built.
    struct Case {
        std::function<void()> call;
        const char* type;
        const char* message;
    } cases[] = {
        {[this] { Create(QStringLiteral("Tests.PropertyBag")).Invoke(QStringLiteral("Fail")); },
         "System.InvalidOperationException", "Failed on purpose"},
        {[this] { Create(QStringLiteral("Tests.Refused")); }, "System.ArgumentException",
         "Refused: Tests.Refused"},
        {[this] { Create(QStringLiteral("Tests.PropertyBag")).DictionaryClear(); },
         "System.InvalidCastException", "Interface not supported"},
        {[] { Object().GetProperty(QStringLiteral("Value")); }, "System.NullReferenceException",
         "Object reference not set to an instance of an object."},
    };
    // The four rows fail in different places: in a method of the object, in the factory that makes
    // it, at a capability the object lacks, and at an Object that holds nothing.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error, expected " << c.message;
        } catch (const clr::EClrError& e) {
            EXPECT_EQ(e.TypeName(), QLatin1String(c.type));
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        }
    }
}

// The loads fail one stage later each time: no file to open, a file without the TvClrAssembly
// export, and an assembly whose factory answers no object and no error for the type name.
TEST_F(ObjectTest, LoadingNamesTheFileTheExportOrTheUnknownType) {
    const QString missing = AssemblyPath("no_such_assembly");
    const QString withoutExport = AssemblyPath("test_assembly_without_export");
    struct Case {
        std::function<void()> load;
        QString contains;
    } cases[] = {
        {[&] { clr::Assembly{missing}; }, missing},
        {[&] { clr::Assembly{withoutExport}; },
         QStringLiteral("TvClrAssembly not found in ") + withoutExport},
        {[this] { Create(QStringLiteral("Tests.Missing")); },
         QStringLiteral("Could not load type 'Tests.Missing' from assembly '%1'.")
             .arg(AssemblyPath("test_assembly"))},
    };
    for (const Case& c : cases) {
        try {
            c.load();
            ADD_FAILURE() << "loaded, expected " << qPrintable(c.contains);
        } catch (const Exception& e) {
            // Only a part of the message is compared, because the wording of a failed library load
            // comes from the platform.
            EXPECT_TRUE(e.Message().contains(c.contains)) << qPrintable(e.Message());
        }
    }
}

TEST_F(ObjectTest, TheDictionaryAndEnumerableCapabilitiesListWhatWasAdded) {
    const Object dictionary = Create(QStringLiteral("Tests.Dictionary"));
    ASSERT_TRUE(dictionary.IsDictionary());
    ASSERT_TRUE(dictionary.IsEnumerable());
    // The dictionary type derives from the bag, so this shows that enumeration is added by the
    // derived type and not inherited from the bag.
    EXPECT_FALSE(Create(QStringLiteral("Tests.PropertyBag")).IsEnumerable());

    // This entry must be gone after the clear; otherwise entries[0] would be "old" and the size 3.
    dictionary.DictionaryAdd(Variant::FromString(QStringLiteral("old")), Variant());
    dictionary.DictionaryClear();
    dictionary.DictionaryAdd(Variant::FromString(QStringLiteral("VIN")), Variant::Null());
    dictionary.DictionaryAdd(Variant::FromString(QStringLiteral("Plate")),
                             Variant::FromString(QStringLiteral("ABC123")));
    const auto entries = dictionary.DictionaryEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first.ToString(), QLatin1String("VIN"));
    EXPECT_TRUE(entries[0].second.IsNull());
    EXPECT_EQ(entries[1].second.ToString(), QLatin1String("ABC123"));

    QStringList values;
    // The second pass only yields values if Reset rewinds the cursor. Each pass gives the Null of
    // VIN as an empty text and then ABC123, so four values are collected in all.
    for (int pass = 0; pass < 2; ++pass) {
        dictionary.Reset();
        Variant item;
        while (dictionary.Fetch(item))
            values << item.ToString();
    }
    EXPECT_EQ(values, QStringList({"", "ABC123", "", "ABC123"}));
}

TEST_F(ObjectTest, AnEventHandlerCrossesAsAnInterfaceWithItsIdentifier) {
    // The assembly recognises a handler by comparing identifier texts before it casts, so the
    // spelling counts down to letter case and braces.
    EXPECT_STREQ(clr::IID_IEventHandler, "{A6CBDEC9-F597-422B-9CB0-616E5D637C04}");
    const auto handler = std::make_shared<RecordingHandler>();
    const Object raiser = Create(QStringLiteral("Tests.Raiser"), {Variant::FromInterface(handler)});
    // Raise passes the raiser itself as sender and this string as the argument, then wraps the
    // handler's return value as an Int32.
    const Variant answer =
        raiser.Invoke(QStringLiteral("Raise"), {Variant::FromString(QStringLiteral("arguments"))});
    EXPECT_EQ(answer.ToInt32(), 0x1234);
    EXPECT_EQ(handler->senderType, QLatin1String("Tests.Raiser"));
    EXPECT_EQ(handler->argument, QLatin1String("arguments"));

    // An object is not an event handler, though it crosses as an interface too.
    const Object bag = Create(QStringLiteral("Tests.PropertyBag"));
    // Creating the raiser succeeds because its constructor only stores the interface; the
    // identifier is compared when Raise is invoked, and there the bag is refused.
    const Object refusing =
        Create(QStringLiteral("Tests.Raiser"),
               {Variant::FromInterface(Variant::FromObject(bag).ToInterface())});
    EXPECT_THROW(refusing.Invoke(QStringLiteral("Raise"), {Variant()}), clr::EClrError);
    // The same interface can still be read back as the object it belongs to.
    EXPECT_EQ(Variant::FromInterface(bag.Raw()).ToObject().TypeName(),
              QLatin1String("Tests.PropertyBag"));
}
