/*
 * Runs the facade classes against Recorder objects that live in a loadable assembly, and compares
 * both the results and the log of what the assembly was asked. RecordingFixture gives each test a
 * fresh runtime, a temporary program folder and an emptied log. TakeLog hands over the log and
 * clears it, so a call between two steps separates their entries. The tests go from starting the
 * runtime and loading types, through property access and copied collections, to events that the
 * assembly raises back into C++ handlers.
 */
#include "outside/TClrProperty.h"
#include "outside/TEventArgs.h"
#include "outside/TEventBroker.h"
#include "outside/TResult.h"
#include "platform/clr/Runtime.h"
#include "platform/os/Paths.h"
#include "tests/outside/RecordingFixture.h"

#include <QDir>
#include <QFile>

// Facades over the objects of an assembly that records what it is asked.

using clr::Variant;

namespace {

class FacadeCoreTest : public RecordingFixture {};

using IResultArgs = ISingleReturnEventArgs<IResult>;
using TResultArgs = TSingleReturnEventArgs<IResult, TResult>;
using TResultBroker = TEventBroker<IFacade, IResultArgs>;

}  // namespace

TEST_F(FacadeCoreTest, InitializeClrReportsARuntimeTheConfigurationRulesOut) {
    // The configuration is named after the program file, which the fixture sets to app/tervala.
    const QString config = app_ + QStringLiteral("/tervala.config");
    // ASSERT_TRUE returns from the function it stands in, so a failed open leaves only this
    // lambda. The file closes when the lambda ends, which puts the text on disk before
    // InitializeClr runs.
    auto write = [&](const char* version) {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<configuration><startup><supportedRuntime version=\"") + version +
                   "\"/></startup></configuration>");
    };
    write("v2.0.50727");
    try {
        InitializeClr();
        ADD_FAILURE() << "the runtime started";
    } catch (const EClrIncorrectVersionException& e) {
        EXPECT_EQ(e.Message(), QLatin1String("Incorrect version of .NET framework installed"));
    }
    // Opening for writing truncates the old text. The refused attempt above must not keep a later
    // one from starting the runtime.
    write("v4.0.30319");
    InitializeClr();
    EXPECT_TRUE(clr::ProgramRuntime().Started());
}

TEST_F(FacadeCoreTest, LoadsABareNameFromTheProgramsFolderAndAnyOtherAsGiven) {
    // The fixture makes elsewhere/ the current folder, so "sub/Other.so" is found from there. The
    // bare "Other.dll" is looked for only in app/, where no such file exists.
    QDir(elsewhere_).mkpath(QStringLiteral("sub"));
    QFile::link(recordingAssembly, elsewhere_ + QStringLiteral("/sub/Other.so"));
    struct Case {
        QString fileName;
        QString typeName;
        QString error;  // empty when it loads
    } cases[] = {
        {QStringLiteral("Recorder.dll"), QStringLiteral("Tests.Recorder"), QString()},
        {QStringLiteral("sub/Other.so"), QStringLiteral("Tests.Recorder"), QString()},
        {os::DrivePath(recordingAssembly), QStringLiteral("Tests.Recorder"), QString()},
        {QStringLiteral("Other.dll"), QStringLiteral("Tests.Recorder"),
         os::DrivePath(app_ + QStringLiteral("/Other.so")) + QStringLiteral(" not found")},
        {QStringLiteral("Recorder.dll"), QStringLiteral("Tests.Missing"),
         QStringLiteral("Could not load type 'Tests.Missing' from assembly '%1'.")
             .arg(os::DrivePath(app_) + QStringLiteral("\\Recorder.dll"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.fileName));
        try {
            TFacade facade(c.fileName, c.typeName);
            // Either wrong outcome fails: a load that should have thrown stops here, and an
            // unexpected exception has its message compared with an empty error below.
            EXPECT_TRUE(c.error.isEmpty());
            EXPECT_EQ(facade.ToString(), QLatin1String("Recorder"));
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
    }
}

TEST_F(FacadeCoreTest, APropertyIsReadAndWrittenOnEveryAccessWithItsTag) {
    const auto facade = Recorder({Text("Count"), Variant::FromInt32(3), Text("Gone"),
                                  Variant::Null(), Text("Unset"), Variant()});
    // Drops the "create" entry that making the recorder has just logged.
    TakeLog();
    // Getting the property object does not touch the underlying object; only its accessors do.
    const std::shared_ptr<IClrProperty> count = facade->GetProp(QStringLiteral("Count"));
    EXPECT_TRUE(TakeLog().isEmpty());
    // Three accessors leave three "get" entries, IsNull included, so no value is kept between
    // calls.
    EXPECT_EQ(count->AsInteger(), 3);
    EXPECT_EQ(count->AsString(), QLatin1String("3"));
    EXPECT_FALSE(count->IsNull());
    EXPECT_EQ(TakeLog(), QStringList({"get Count", "get Count", "get Count"}));
    // Null and Empty both count as null, and reading a null as a string gives an empty one.
    EXPECT_TRUE(facade->GetProp(QStringLiteral("Gone"))->IsNull());
    EXPECT_TRUE(facade->GetProp(QStringLiteral("Unset"))->IsNull());
    EXPECT_EQ(facade->GetProp(QStringLiteral("Gone"))->AsString(), QString());
    // Names are case-sensitive: the recorder holds "Count", so "count" is a missing member, and
    // that failure arrives as EClrError.
    EXPECT_THROW(facade->GetProp(QStringLiteral("count"))->AsInteger(), clr::EClrError);
    TakeLog();

    const std::shared_ptr<IClrProperty> value = facade->GetProp(QStringLiteral("Value"));
    // Each setter must pass its own tag and not merely an equal value. The same recorder goes out
    // as Object through SetAsClrObject but as Interface, with its identifier, through
    // SetAsInterface.
    const struct {
        std::function<void()> write;
        const char* logged;
    } writes[] = {
        {[&] { value->SetValue(Variant::FromUInt8(34)); }, "set Value UInt8 34"},
        {[&] { value->SetAsBoolean(true); }, "set Value Boolean true"},
        {[&] { value->SetAsInteger(7); }, "set Value Int32 7"},
        {[&] { value->SetAsFloat(2.5); }, "set Value Double 2.5"},
        {[&] { value->SetAsDateTime(45000.25); }, "set Value Date 45000.25"},
        {[&] { value->SetAsString(QStringLiteral("x")); }, "set Value String 'x'"},
        {[&] { value->SetAsClrObject(facade->ClrObject()); }, "set Value Object"},
        {[&] { value->SetAsInterface(facade->ClrObject().Raw()); },
         "set Value Interface {5B0F6E31-7C1A-4E0E-9A55-2C4D8E1B7A10}"},
    };
    for (const auto& write : writes) {
        write.write();
        // The whole log is compared, so a setter that read the property first would fail here.
        EXPECT_EQ(TakeLog(), QStringList{QLatin1String(write.logged)});
    }
    // The last write stored an interface, and it still reads back as the recorder object.
    EXPECT_EQ(value->AsClrObject().TypeName(), QLatin1String("Tests.Recorder"));
}

TEST_F(FacadeCoreTest, AResultReadsItsPropertiesOnceInOrder) {
    // The presets stand in the order Type, Message, FullError, so the reverse order in the log
    // below comes from TResult itself.
    const auto object = Recorder({Text("Type"), Variant::FromInt32(7), Text("Message"),
                                  Text("Down"), Text("FullError"), Variant::Null()})
                            ->ClrObject();
    TakeLog();
    const TResult result(object);
    EXPECT_EQ(TakeLog(), QStringList({"get FullError", "get Message", "get Type"}));
    EXPECT_EQ(result.ResultType(), TResultType::rtDataSourceError);
    EXPECT_EQ(result.Message(), QLatin1String("Down"));
    EXPECT_EQ(result.FullError(), QString());
    // The getters answer from what the constructor read, so they add nothing to the log.
    EXPECT_TRUE(TakeLog().isEmpty());
}

TEST_F(FacadeCoreTest, DictionariesAndEnumerationsAreCopiedAsTexts) {
    const clr::Object source = Recorder()->ClrObject();
    source.DictionaryAdd(Text("VIN"), Variant::Null());
    source.DictionaryAdd(Text("Year"), Variant::FromInt32(2004));
    TStringDictionary dictionary{{QStringLiteral("stale"), QStringLiteral("entry")}};
    TFacade::LoadStringsFromDictionary(dictionary, Variant::FromObject(source));
    EXPECT_EQ(dictionary, TStringDictionary({{"VIN", ""}, {"Year", "2004"}}));
    // A value that is no dictionary empties the destination instead of throwing or leaving the old
    // entries.
    TFacade::LoadStringsFromDictionary(dictionary, Text("not a dictionary"));
    EXPECT_TRUE(dictionary.isEmpty());

    QStringList items{QStringLiteral("stale")};
    // A recorder enumerates its values without their names, so the null VIN gives "" and the year
    // "2004". The source is passed as an interface here and as an object above.
    TFacade::LoadStringsFromEnumerable(Variant::FromInterface(source.Raw()), items);
    EXPECT_EQ(items, QStringList({"", "2004"}));
    for (const Variant& nothing : {Variant(), Variant::Null(), Text("plain")}) {
        int calls = 0;
        TFacade::ForEachInEnumerable(nothing, [&calls](const Variant&) { ++calls; });
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(FacadeCoreTest, ABrokerHandsEventsToItsHandlerAndAlwaysAnswersSuccess) {
    const auto raiser = Recorder();
    const auto broker =
        std::make_shared<TResultBroker>(FacadeClass<TFacade>, FacadeClass<TResultArgs>);
    // The recorder keeps the broker as the value of "Done". Its "Raise" method looks that property
    // up and calls the broker with the recorder itself as sender.
    raiser->GetProp(QStringLiteral("Done"))->SetAsInterface(broker);
    const clr::Object result = Recorder({Text("Type"), Variant::FromInt32(1), Text("Message"),
                                         Text("Logged in"), Text("FullError"), Text("")})
                                   ->ClrObject();
    // Wraps the value in an object whose "Value" property holds it, raises "Done" with that object
    // as the arguments, and returns the broker's answer, where 0 is success.
    const auto raise = [&](const Variant& value) {
        const clr::Object args = Recorder({Text("Value"), value})->ClrObject();
        return raiser->ClrObject()
            .Invoke(QStringLiteral("Raise"), {Text("Done"), Variant::FromObject(args)})
            .ToInt32();
    };

    // Without a handler nothing happens.
    EXPECT_EQ(raise(Variant::FromObject(result)), 0);

    std::shared_ptr<IFacade> sender;
    std::shared_ptr<IResultArgs> args;
    broker->SetOnExecute([&](std::shared_ptr<IFacade> ASender, std::shared_ptr<IResultArgs> AArgs) {
        // Kept outside the handler so that the sender and arguments can be examined after the
        // event has returned.
        sender = std::move(ASender);
        args = std::move(AArgs);
    });
    EXPECT_EQ(raise(Variant::FromObject(result)), 0);
    ASSERT_TRUE(sender && args);
    // The raiser reaches the handler in a facade of its own, so the underlying objects are
    // compared rather than the facades.
    EXPECT_EQ(sender->ClrObject().Raw(), raiser->ClrObject().Raw());
    ASSERT_TRUE(args->Value());
    EXPECT_EQ(args->Value()->Message(), QLatin1String("Logged in"));

    // A null value still reaches the handler, with arguments whose Value() is a null pointer.
    EXPECT_EQ(raise(Variant::Null()), 0);
    EXPECT_FALSE(args->Value());

    // A handler's failure goes no further, and nobody is asked anything.
    broker->SetOnExecute([](std::shared_ptr<IFacade>, std::shared_ptr<IResultArgs>) {
        throw Exception(QStringLiteral("handler failed"));
    });
    EXPECT_EQ(raise(Variant::FromObject(result)), 0);

    // A sender given at the start stands for every event's sender.
    const auto fixedSender = std::make_shared<TFacade>(result);
    // This broker takes a finished facade where the first took a class to wrap the sender in; the
    // arguments are still wrapped for each event.
    const auto overriding = std::make_shared<TResultBroker>(fixedSender, FacadeClass<TResultArgs>);
    overriding->SetOnExecute(
        [&](std::shared_ptr<IFacade> ASender, std::shared_ptr<IResultArgs>) { sender = ASender; });
    raiser->GetProp(QStringLiteral("Done"))->SetAsInterface(overriding);
    EXPECT_EQ(raise(Variant::Null()), 0);
    // Compares the facades themselves. The fixed sender wraps the result object, not the raiser,
    // so the raiser's facade left from the earlier events could not match.
    EXPECT_EQ(sender, fixedSender);
}
