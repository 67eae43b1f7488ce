/*
 * Checks what crosses between the native facade and the assembly, in both directions. The outgoing
 * half compares the recorder's log line by line, with the type tag of each argument, while the
 * incoming half presets answers or raises an event and looks at the native objects that result.
 * All objects write to one shared log, and TakeLog empties it, so a test has to drain what its own
 * preparation logged before the step it measures.
 */
#include "outside/TCICFacade.h"
#include "outside/TClrProperty.h"
#include "tests/outside/RecordingFixture.h"

// The center's facade over an assembly that records every call across.

using clr::Variant;

namespace {

// The log shows an interface argument as the word Interface and its identifier, so the expected
// broker lines are built from this text.
const QString handlerIid = QString::fromLatin1(clr::IID_IEventHandler);

// The facade is made along with the fixture, so its creation and broker lines are already in the
// log when a test body starts. The first test counts on them; the others drop them through Preset
// or TakeLog.
class CICFacadeTest : public RecordingFixture {
protected:
    // Runs after the constructor of RecordingFixture but before any SetUp, so whatever Create
    // needs from the base has to be ready by then.
    CICFacadeTest() : facade_(TCICFacade::Create(QString(), QString(), QString(), QString())) {}

    // Sets a property of the assembly's object without recording it.
    void Preset(const char* name, const Variant& value) {
        facade_->ClrObject().SetProperty(QString::fromLatin1(name), value);
        // Empties the whole log, not just the line of this one set, so a Preset between a call and
        // its check would lose the call.
        TakeLog();
    }
    // Makes an object of the named type in the recorder assembly. The presets are a flat list of
    // name, value, name, value. The TFacade is a temporary that ends with the return statement, so
    // from then on the returned Variant alone stands for the object.
    Variant Made(const char* type, const std::vector<Variant>& presets) {
        return Variant::FromObject(
            TFacade(QStringLiteral("Recorder.dll"), QString::fromLatin1(type), presets)
                .ClrObject());
    }

    std::shared_ptr<TCICFacade> facade_;
};

}  // namespace

// The second facade is dropped at once. Since the whole log is compared, this also shows that
// neither dropping it nor the first facade's later idling adds a line.
TEST_F(CICFacadeTest, ConstructionPassesFourStringsAndWritesTheSixBrokersInOrder) {
    TCICFacade::Create(QStringLiteral("http://cic"), QStringLiteral("http://config"), QString(),
                       QStringLiteral("http://switch"));
    const QString broker = QStringLiteral("Interface ") + handlerIid;
    // One line per broker in the order the facade must write them. The list is expected twice
    // because each construction writes its own six.
    const QStringList brokers{"set LoginComplete " + broker,
                              "set LogoutComplete " + broker,
                              "set DidReceiveCICQueryConfig " + broker,
                              "set DidPostCICQuery " + broker,
                              "set DidReceiveNewMessage " + broker,
                              "set MessageSelected " + broker};
    // The fixture's facade, made with four empty addresses, then this one.
    EXPECT_EQ(
        TakeLog(),
        QStringList{
            "create Tervala.CIC.Facade.CICFacade(String '', String '', String '', String '')"} +
            brokers +
            QStringList{
                "create Tervala.CIC.Facade.CICFacade(String 'http://cic', String 'http://config', "
                "String '', String 'http://switch')"} +
            brokers);
    // A new broker has no handler until SetOnExecute gives it one.
    EXPECT_FALSE(facade_->LoginComplete()->OnExecute());
}

TEST_F(CICFacadeTest, EveryMemberCallsAcrossWithTheExactTagsOnEachAccess) {
    // Gives the reads below something to return. A method's result is preset under its name with
    // Answer added, so the Null for PopUpQueryViewWait makes that call give back an empty pointer.
    Preset("IsCICQueryConfigDownloaded", Variant::FromBoolean(true));
    Preset("IsInitialized", Variant::FromBoolean(false));
    Preset("IsLoggedIn", Variant::FromBoolean(true));
    Preset("MessageRefreshIntervalSeconds", Variant::FromInt32(2));
    Preset("PopUpQueryViewWaitAnswer", Variant::Null());
    // Each row pairs a call with the single line it must log. The order matters: StateCode is read
    // after the row that sets it to FL, and the refresh interval is read as the preset 2 before a
    // later row sets it to 5.
    const struct {
        std::function<void()> call;
        const char* logged;
    } cases[] = {
        {[&] { facade_->SetStateCode(QStringLiteral("FL")); }, "set StateCode String 'FL'"},
        {[&] { EXPECT_EQ(facade_->StateCode(), QLatin1String("FL")); }, "get StateCode"},
        {[&] { EXPECT_TRUE(facade_->IsCICQueryConfigDownloaded()); },
         "get IsCICQueryConfigDownloaded"},
        {[&] { EXPECT_FALSE(facade_->IsInitialized()); }, "get IsInitialized"},
        {[&] { EXPECT_TRUE(facade_->IsLoggedIn()); }, "get IsLoggedIn"},
        {[&] { EXPECT_EQ(facade_->MessageRefreshIntervalSeconds(), 2); },
         "get MessageRefreshIntervalSeconds"},
        {[&] { facade_->SetMessageRefreshIntervalSeconds(5); },
         "set MessageRefreshIntervalSeconds Int32 5"},
        {[&] { facade_->LogIn(QStringLiteral("clerk"), QStringLiteral("secret")); },
         "call LogIn(String 'clerk', String 'secret')"},
        {[&] { facade_->LogOut(); }, "call LogOut()"},
        {[&] {
             // The query type crosses as a UInt8, here 1, and an empty QString still crosses as a
             // String rather than as Empty or Null.
             facade_->PostQuery(TCICQueryType::qtQueryDLByName, QStringLiteral("SMITH"), QString());
         },
         "call PostQuery(UInt8 1, String 'SMITH', String '')"},
        {[&] {
             // The window handle crosses as an unsigned 32-bit number and is logged in decimal:
             // 0x1234 is 4096 + 512 + 48 + 4 = 4660.
             EXPECT_FALSE(
                 facade_->PopUpQueryViewWait(0x1234, TCICQueryType::qtStolenVehicleEntry, 60));
         },
         "call PopUpQueryViewWait(UInt32 4660, UInt8 34, Int32 60)"},
        {[&] { EXPECT_FALSE(facade_->PopUpQueryView(7, TCICQueryType::qtStolenGunEntry, true)); },
         "call PopUpQueryView(UInt32 7, UInt8 30, Boolean true)"},
        {[&] {
             // A list of strings crosses as an array with a tag on each element. The next row
             // shows the special case: an empty list crosses as Empty, not as an array of length
             // zero.
             EXPECT_FALSE(facade_->SelectMessage(7, {QStringLiteral("A"), QStringLiteral("B")},
                                                 QStringLiteral("R1"), false));
         },
         "call SelectMessage(UInt32 7, Array[String 'A', String 'B'], String 'R1', Boolean false)"},
        {[&] { EXPECT_FALSE(facade_->SelectMessage(7, {}, QStringLiteral("R1"), true)); },
         "call SelectMessage(UInt32 7, Empty, String 'R1', Boolean true)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        c.call();
        // Compares the whole log, so an additional read or a repeated call fails the row just as a
        // wrong tag does.
        EXPECT_EQ(TakeLog(), QStringList{QLatin1String(c.logged)});
    }
}

TEST_F(CICFacadeTest, RepliesAndQueriesAreReadOnceInOrderAndTheirTagsOnEachAccess) {
    // The nested recorder under TagSet stands for the message's tags and logs its own reads.
    Preset("PopUpQueryViewWaitAnswer",
           Made("Tests.Recorder",
                {Text("RequestID"), Text("R1"), Text("ResponseID"), Text("S1"), Text("Data"),
                 Text("ACCEPTED"), Text("RawMessageString"), Text("raw"), Text("TagSet"),
                 Made("Tests.Recorder", {Text("NCICNumber"), Text("V123456789")})}));
    const std::shared_ptr<ICICMessage> message =
        facade_->PopUpQueryViewWait(1, TCICQueryType::qtStolenVehicleEntry, 60);
    // Nothing has been asked of the message yet, so these five reads happen while the reply is
    // being wrapped.
    EXPECT_EQ(TakeLog(), QStringList({"call PopUpQueryViewWait(UInt32 1, UInt8 34, Int32 60)",
                                      "get RawMessageString", "get Data", "get RequestID",
                                      "get ResponseID", "get TagSet"}));
    ASSERT_TRUE(message);
    // These getters answer from the copied values: the next log taken holds no further read of
    // them.
    EXPECT_EQ(message->RequestID() + message->ResponseID() + message->Data() +
                  message->RawMessageString(),
              QLatin1String("R1S1ACCEPTEDraw"));
    // Unlike the message's own fields, a tag is not kept. Two AsString calls leave two reads in
    // the log.
    const std::shared_ptr<IClrProperty> ncic =
        message->TagSet()->GetTag(QStringLiteral("NCICNumber"));
    EXPECT_EQ(ncic->AsString(), QLatin1String("V123456789"));
    EXPECT_EQ(ncic->AsString(), QLatin1String("V123456789"));
    EXPECT_EQ(TakeLog(), QStringList({"get NCICNumber", "get NCICNumber"}));

    const Variant values = Made("Tests.Recorder", {});
    values.ToObject().DictionaryAdd(Text("VIN"), Text("1HGCM82633A004352"));
    // The query's property is RequestId, while the message's is RequestID. Both spellings are
    // preset here, so a read with the wrong case would bring back "wrong" instead of Q1.
    Preset("PopUpQueryViewAnswer",
           Made("Tests.Recorder",
                {Text("RequestId"), Text("Q1"), Text("RequestID"), Text("wrong"), Text("Subject"),
                 Text("SMITH"), Text("MessageType"), Text("QV"), Text("Time"),
                 Variant::FromDate(45000.5), Text("RequestValues"), values}));
    const std::shared_ptr<ICICQuery> query =
        facade_->PopUpQueryView(1, TCICQueryType::qtQueryStolenVehicleByVIN, false);
    EXPECT_EQ(TakeLog(), QStringList({"call PopUpQueryView(UInt32 1, UInt8 6, Boolean false)",
                                      "get MessageType", "get RequestId", "get RequestValues",
                                      "get Subject", "get Time"}));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->RequestID(), QLatin1String("Q1"));
    EXPECT_EQ(query->RequestValues(), TStringDictionary({{"VIN", "1HGCM82633A004352"}}));
    // The date is a count of days whose fraction is the time of day, so the .5 is noon and must
    // survive the crossing.
    EXPECT_EQ(query->Time(), 45000.5);
}

TEST_F(CICFacadeTest, ALoginCompleteEventReachesItsHandlerWithTheFacadeAsSender) {
    const Variant extended = Made("Tests.Recorder", {});
    // Stored as the number 3 but expected below as the text "3", because ExtendedData comes back
    // as a dictionary of strings.
    extended.ToObject().DictionaryAdd(Text("Attempts"), Variant::FromInt32(3));
    // Type and SubType both hold 2, yet they must turn into values of two different enumerations,
    // rtError and ltInvalidCredentials.
    const Variant result = Made(
        "Tests.Recorder", {Text("Type"), Variant::FromInt32(2), Text("Message"),
                           Text("Wrong password"), Text("FullError"), Text(""), Text("SubType"),
                           Variant::FromInt32(2), Text("ExtendedData"), extended});
    // Declared outside the handler so that the objects it receives can be examined after the event
    // has returned.
    std::shared_ptr<ICICFacade> sender;
    std::shared_ptr<ILoginResult> login;
    facade_->LoginComplete()->SetOnExecute(
        [&](std::shared_ptr<ICICFacade> ASender,
            std::shared_ptr<ISingleReturnEventArgs<ILoginResult>> AArgs) {
            sender = ASender;
            login = AArgs->Value();
        });
    TakeLog();
    const Variant args = Made("Tests.Recorder", {Text("Value"), result});
    EXPECT_EQ(facade_->ClrObject()
                  .Invoke(QStringLiteral("Raise"), {Text("LoginComplete"), args})
                  .ToInt32(),
              0);
    // The cast makes both sides pointers to the same base class, so the comparison is one of
    // object identity.
    EXPECT_EQ(sender.get(), static_cast<ICICFacade*>(facade_.get()));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->ResultType(), TResultType::rtError);
    EXPECT_EQ(login->SubType(), TLoginResultType::ltInvalidCredentials);
    EXPECT_EQ(login->ExtendedData(), TStringDictionary({{"Attempts", "3"}}));
    const QStringList log = TakeLog();
    // Starts at the first read of the login result, leaving out whatever was logged while the
    // event was on its way.
    EXPECT_EQ(log.mid(log.indexOf(QStringLiteral("get FullError"))),
              QStringList(
                  {"get FullError", "get Message", "get Type", "get SubType", "get ExtendedData"}));
}

TEST_F(CICFacadeTest, TheParameterDictionaryIsTheLiveOneOrAnInterfaceError) {
    const Variant dictionary = Made("Tests.Recorder", {});
    Preset("ParamStringDictionary", Variant::FromInterface(dictionary.ToInterface()));
    // Each call asks for the dictionary again. Clearing through one result and adding through the
    // next leaves one entry in the recorder's own object, which a copy would not do.
    facade_->ParamStringDictionary().DictionaryClear();
    facade_->ParamStringDictionary().DictionaryAdd(Text("VIN"), Text("1HGCM82633A004352"));
    EXPECT_EQ(dictionary.ToObject().DictionaryEntries().size(), 1u);

    Preset("ParamStringDictionary", Variant::FromInterface(Made("Tests.Plain", {}).ToInterface()));
    try {
        // The getter itself has to throw; nothing is done with its result that could raise the
        // error later.
        facade_->ParamStringDictionary();
        ADD_FAILURE() << "an object without a dictionary was taken for one";
    } catch (const clr::EClrError& e) {
        EXPECT_EQ(e.Message(), QLatin1String("Interface not supported"));
    }
}
