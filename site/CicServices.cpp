/*
 * Answers SOAP calls on four loopback paths from one shared State, which keeps the logins,
 * requests and replies that tie one call to the next. Serve applies the behaviour scripted for the
 * operation, then Answer checks the login and passes the call to the method for it. A client has
 * to call LogIn first, then PostQuery with the login's ID, then GetReply with the request's ID.
 * The reply is made at the first ask that is not held as pending and is kept for later asks. With
 * a site, raw requests and replies also go into its tables, and PublishCicServices enters the
 * addresses in its configuration.
 */
#include "site/CicServices.h"

#include "libs/CICServicesContract.h"
#include "platform/db/Connection.h"
#include "platform/db/Result.h"
#include "platform/soap/Envelope.h"
#include "server/ObjectKit.h"
#include "server/Passwords.h"
#include "server/Site.h"
#include "site/RowWriter.h"
#include "tests/support/HttpServer.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

namespace site {

namespace {

using soap::Element;

// A fault the service answers: 500 with its text.
struct Refusal {
    // Refusal does not derive from std::exception, so Serve catches it on its own and answers
    // soap:Client, where an exception from the work itself becomes soap:Server.
    QString text;
};

// What GetReply hands out for one request, kept whole so that a repeated ask returns the same
// ResponseID and numbers. The tags are a vector of pairs, so they come out in the order they were
// added.
struct Reply {
    QString responseId;
    QString data;
    QString rawMessage;
    std::vector<std::pair<QString, QString>> tags;
};

// Names the answer after the call, so LogIn is answered by LogInResponse. Without children it is
// the empty answer that GetReply gives for a pending reply.
Element Response(const QString& operation, std::vector<Element> children) {
    Element response;
    response.name = operation + QStringLiteral("Response");
    response.children = std::move(children);
    return response;
}

Element Group(const QString& name, const std::vector<std::pair<QString, QString>>& entries) {
    Element group;
    group.name = name;
    for (const auto& [key, value] : entries)
        group.children.push_back(Element::Text(key, value));
    return group;
}

// Pads with zeros to the given width and puts the prefix in front of it: ("ST", 7, 8) gives
// ST00000007. The width is a minimum, so a longer number keeps all its digits and the text grows.
QString Number(const char* prefix, qint64 number, int digits) {
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, digits, 10, QChar(u'0'));
}

}  // namespace

// A request's ID enters queryTypes when it is posted, asks when it is first asked for and replies
// once its reply is made. Those entries stay as long as the object does; only logins shrinks,
// through LogOut.
struct CicServices::State {
    test::HttpServer server;
    std::unique_ptr<db::Connection> site;  // null without a site
    QHash<QString, Behaviour> scripts;
    QSet<QString> logins;
    QHash<QString, int> queryTypes;  // of the requests posted, by RequestID
    QHash<QString, Reply> replies;   // by RequestID, once made
    QHash<QString, int> asks;        // by RequestID
    std::vector<PostedQuery> posted;
    qint64 lastNicNumber = 0;

    QString Address(const char* path) const { return server.UrlOf(QLatin1String(path)); }

    test::HttpServer::Reply Serve(const test::HttpServer::Request& request);
    Element Answer(const Element& call, const QByteArray& raw);
    Element LogIn(const Element& call);
    void CheckLogin(const Element& call) const;
    Element PostQuery(const Element& call, const QByteArray& raw);
    Element GetReply(const Element& call);
    const Reply& MakeReply(const QString& requestId);
    void Write(const char* table, const Row& row);
};

CicServices::CicServices(const server::SiteFolder* site) : state_(std::make_unique<State>()) {
    if (site) state_->site = site->Connect(QStringLiteral("TervalaCOM"));
    // The paths share one handler, which goes by the operation's name in the body and not by the
    // path, so a login made at one address also holds at the others. The handler keeps a plain
    // pointer to State, which sits on the heap and owns the server that calls it.
    for (const char* path : {cic::SwitchPath, cic::ConfigPath, cic::CicPath, cic::MessagingPath})
        state_->server.Handle(path, [state = state_.get()](const test::HttpServer::Request& r) {
            return state->Serve(r);
        });
}

// Defined here because the unique_ptr in the header can delete State only where State is a
// complete type.
CicServices::~CicServices() = default;

quint16 CicServices::Port() const {
    return state_->server.serverPort();
}
test::HttpServer& CicServices::Server() {
    return state_->server;
}
QString CicServices::CicAddress() const {
    return state_->Address(cic::CicPath);
}
QString CicServices::ConfigAddress() const {
    return state_->Address(cic::ConfigPath);
}
QString CicServices::MessagingAddress() const {
    return state_->Address(cic::MessagingPath);
}
QString CicServices::SwitchAddress() const {
    return state_->Address(cic::SwitchPath);
}

// Replaces an earlier script of the same operation. The name must equal the call's element name,
// case included, and a default Behaviour brings the plain answer back.
void CicServices::Script(const QString& operation, Behaviour behaviour) {
    state_->scripts.insert(operation, std::move(behaviour));
}

// The vector grows with each accepted PostQuery, so a reference to one of its elements may not
// survive the next one.
const std::vector<CicServices::PostedQuery>& CicServices::Posted() const {
    return state_->posted;
}

test::HttpServer::Reply CicServices::State::Serve(const test::HttpServer::Request& request) {
    const QByteArray xml("text/xml; charset=utf-8");
    Element call;
    try {
        call = soap::ReadEnvelope(request.body);
    } catch (const Exception& e) {
        // A body that cannot be read yields no operation name, so no script and no delay applies
        // here.
        return {500, xml, soap::WriteFault(QStringLiteral("soap:Client"), e.Message())};
    }
    // An operation without a script gets a default Behaviour: no delay, no fault, no pending asks.
    // A hangup wins over a fault, and both return before Answer runs, so a scripted failure leaves
    // logins, requests and ask counts as they were.
    const Behaviour behaviour = scripts.value(call.name);
    if (behaviour.hangup) return {200, xml, {}, behaviour.delayMs, true};
    if (!behaviour.fault.isEmpty())
        return {500, xml, soap::WriteFault(QStringLiteral("soap:Server"), behaviour.fault),
                behaviour.delayMs};
    try {
        return {200, xml, soap::WriteEnvelope(cic::ServiceNamespace, Answer(call, request.body)),
                behaviour.delayMs};
    } catch (const Refusal& refusal) {
        return {500, xml, soap::WriteFault(QStringLiteral("soap:Client"), refusal.text),
                behaviour.delayMs};
    } catch (const std::exception& e) {
        return {500, xml,
                soap::WriteFault(QStringLiteral("soap:Server"), QString::fromUtf8(e.what())),
                behaviour.delayMs};
    }
}

Element CicServices::State::Answer(const Element& call, const QByteArray& raw) {
    if (call.name == QLatin1String("LogIn")) return LogIn(call);
    // LogIn is handled above because its caller has no ID yet. Whatever comes after this line,
    // even an unknown operation, is refused first for a missing login.
    CheckLogin(call);
    if (call.name == QLatin1String("LogOut")) {
        // From here on the ID fails CheckLogin, so a second LogOut with it is refused.
        logins.remove(call.ChildText(cic::LoginIdParameter));
        return Response(call.name, {Element::Text(QStringLiteral("Type"), QStringLiteral("1")),
                                    Element::Text(QStringLiteral("Message"), QString()),
                                    Element::Text(QStringLiteral("FullError"), QString())});
    }
    if (call.name == QLatin1String("GetQueryConfig")) {
        std::vector<Element> types;
        // Starts at 1 because PostQuery refuses type 0. The types offered are the indexes of
        // QueryTypeNames.
        for (int type = 1; type < static_cast<int>(cic::QueryTypeNames.size()); ++type)
            types.push_back(Element::Text(QStringLiteral("QueryType"), QString::number(type)));
        return Response(call.name, std::move(types));
    }
    if (call.name == QLatin1String("PostQuery")) return PostQuery(call, raw);
    if (call.name == QLatin1String("GetReply")) return GetReply(call);
    throw Refusal{QStringLiteral("There is no operation %1.").arg(call.name)};
}

Element CicServices::State::LogIn(const Element& call) {
    const QString user = call.ChildText(u"UserName");
    bool accepted = !user.isEmpty();
    if (accepted && site) {
        const auto row = site->Query(
            QStringLiteral("SELECT EncryptedPassword FROM Users WHERE UserName = :User"),
            {{QStringLiteral("User"), user}});
        // The row count is tested before the cell is read, so an unknown user is turned down just
        // as a wrong password is, and so is a user whose stored password is null.
        accepted =
            row->RowCount() > 0 && !row->Value(0, 0).isNull() &&
            server::PasswordMatches(row->Value(0, 0).toString(), call.ChildText(u"Password"));
    }
    // A refused login is still an ordinary 200 answer, with Type 2 and an empty ID that is not
    // added to logins.
    const QString loginId = accepted ? RowWriter::NewKey() : QString();
    if (accepted) logins.insert(loginId);
    // The result's Type and SubType are the assembly's result and login kinds.
    return Response(call.name,
                    {Element::Text(QStringLiteral("Type"),
                                   accepted ? QStringLiteral("1") : QStringLiteral("2")),
                     Element::Text(QStringLiteral("SubType"),
                                   accepted ? QStringLiteral("1") : QStringLiteral("2")),
                     Element::Text(QStringLiteral("Message"),
                                   accepted ? QStringLiteral("Logged in.")
                                            : QStringLiteral("Invalid user name or password.")),
                     Element::Text(QStringLiteral("FullError"), QString()),
                     Group(QStringLiteral("ExtendedData"),
                           {{QStringLiteral("UserName"), user},
                            {QStringLiteral("StateCode"), call.ChildText(u"StateCode")}}),
                     Element::Text(cic::LoginIdParameter, loginId)});
}

void CicServices::State::CheckLogin(const Element& call) const {
    if (!logins.contains(call.ChildText(cic::LoginIdParameter)))
        throw Refusal{QStringLiteral("Not logged in.")};
}

Element CicServices::State::PostQuery(const Element& call, const QByteArray& raw) {
    PostedQuery query;
    // toInt gives 0 for text that is not a number, so the test for 0 below refuses such text along
    // with type 0 itself.
    query.queryType = call.ChildText(u"QueryType").toInt();
    if (cic::QueryTypeName(query.queryType).isEmpty() || query.queryType == 0)
        throw Refusal{QStringLiteral("Unknown query type %1.").arg(call.ChildText(u"QueryType"))};
    query.subject = call.ChildText(u"Subject");
    query.overrideSSN = call.ChildText(u"OverrideSSN");
    if (const Element* parameters = call.Child(u"Parameters"))
        for (const Element& parameter : parameters->children)
            query.parameters.emplace_back(parameter.name, parameter.text);
    query.requestId = RowWriter::NewKey();
    // The row is written before the request is remembered. If the insert throws, the caller gets a
    // fault, and the request is neither in Posted nor open to GetReply.
    Write("CICRequests", {{"UniqueKey", query.requestId}, {"RawData", QString::fromUtf8(raw)}});
    queryTypes.insert(query.requestId, query.queryType);
    posted.push_back(query);
    return Response(call.name, {Element::Text(QStringLiteral("RequestID"), query.requestId)});
}

Element CicServices::State::GetReply(const Element& call) {
    const QString requestId = call.ChildText(u"RequestID");
    if (!queryTypes.contains(requestId))
        throw Refusal{QStringLiteral("There is no request %1.").arg(requestId)};
    // With pendingAsks at 2, asks 1 and 2 for a request get the empty answer and ask 3 gets the
    // reply; at 0 the first ask gets it. The count is kept per request, so a new request starts
    // pending again.
    if (++asks[requestId] <= scripts.value(call.name).pendingAsks) return Response(call.name, {});
    const Reply& reply = MakeReply(requestId);
    return Response(call.name, {Element::Text(QStringLiteral("RequestID"), requestId),
                                Element::Text(QStringLiteral("ResponseID"), reply.responseId),
                                Element::Text(QStringLiteral("Data"), reply.data),
                                Element::Text(QStringLiteral("RawMessage"), reply.rawMessage),
                                Group(QStringLiteral("Tags"), reply.tags)});
}

// Makes the reply once and takes it from replies afterwards, so asking again uses up no number and
// writes no second row. The reference points into the hash and may not survive a later insert;
// GetReply uses it at once.
const Reply& CicServices::State::MakeReply(const QString& requestId) {
    if (const auto made = replies.constFind(requestId); made != replies.constEnd()) return *made;
    const int queryType = queryTypes.value(requestId);
    Reply reply;
    reply.responseId = RowWriter::NewKey();
    reply.data = QStringLiteral("ACCEPTED ") + cic::QueryTypeName(queryType);
    // A zero letter means that the query type earns no numbers, and the tags stay empty. Otherwise
    // both numbers come from one counter: the first such reply gets the letter with 000000001, and
    // ST00000001.
    if (const char16_t letter = cic::NicCategoryLetter(queryType)) {
        ++lastNicNumber;
        reply.tags = {
            {QStringLiteral("NCICNumber"), QString(QChar(letter)) + Number("", lastNicNumber, 9)},
            {QStringLiteral("FCICProcessControlNumber"), Number("ST", lastNicNumber, 8)}};
    }
    QXmlStreamWriter xml(&reply.rawMessage);
    xml.writeStartElement(QStringLiteral("CICReply"));
    xml.writeTextElement(QStringLiteral("RequestID"), requestId);
    xml.writeTextElement(QStringLiteral("ResponseID"), reply.responseId);
    xml.writeTextElement(QStringLiteral("Data"), reply.data);
    for (const auto& [tag, value] : reply.tags)
        xml.writeTextElement(tag, value);
    xml.writeEndElement();
    // Comes after the closing element, when rawMessage is complete, and before the reply is
    // remembered. If the insert throws, the next ask builds a new reply with a new ResponseID, and
    // a number already taken is skipped.
    Write("CICReplies", {{"UniqueKey", reply.responseId}, {"RawCICReturn", reply.rawMessage}});
    return *replies.insert(requestId, reply);
}

void CicServices::State::Write(const char* table, const Row& row) {
    if (site) RowWriter(*site).Insert(table, row);
}

void PublishCicServices(const server::SiteFolder& site, const CicServices& services) {
    const auto connection = site.Connect(QStringLiteral("MOBILEFORMSSERVER"));
    server::WithinTransaction(*connection, [&] {
        // Deleting first keeps a repeated call from piling up rows for the same types. Rows of
        // other service types stay as they are.
        connection->Execute(QStringLiteral(
            "DELETE FROM CfgMobileFormsWebServices WHERE WebServiceType BETWEEN 5 AND 8"));
        RowWriter writer(*connection);
        const std::pair<int, QString> addresses[] = {{5, services.CicAddress()},
                                                     {6, services.ConfigAddress()},
                                                     {7, services.MessagingAddress()},
                                                     {8, services.SwitchAddress()}};
        for (const auto& [type, url] : addresses)
            writer.Insert("CfgMobileFormsWebServices",
                          {{"WebServiceType", type},
                           {"URL", url},
                           {"Enabled", true},
                           {"Description", QStringLiteral("Loopback CIC services")}});
        return 0;
    });
}

}  // namespace site
