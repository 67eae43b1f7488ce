/*
 * Turns calls on the center into SOAP requests and their answers into plain structures handed to a
 * callback. A login comes first: its answer supplies the login identifier, which the later
 * requests carry and LoggedIn tests. A query is then posted, and the request ID it returns is used
 * to ask for the reply until one is there. The clients live as long as the Center, one for each
 * service.
 */
#include "libs/CICCenter.h"

#include "libs/CICServicesContract.h"
#include "platform/soap/Client.h"

#include <QUrl>

namespace ciccenter {

namespace {

using soap::Element;

// Keeps the answer's order and repeated names, which a map would lose. A missing group gives an
// empty list.
Pairs Children(const Element* group) {
    Pairs pairs;
    if (group)
        for (const Element& child : group->children)
            pairs.emplace_back(child.name, child.text);
    return pairs;
}

// Text that is not a number reads as 0, which is none of the result kinds listed in LoginAnswer.
LoginAnswer ReadResult(const Element& answer) {
    return {answer.ChildText(u"Type").toInt(), answer.ChildText(u"SubType").toInt(),
            answer.ChildText(u"Message"), answer.ChildText(u"FullError"),
            Children(answer.Child(u"ExtendedData"))};
}

// A service that cannot be reached, as the assembly reports it.
LoginAnswer DataSourceError(const soap::ECallError& error) {
    return {7, 0, error.Message(), error.Reason(), {}};
}

}  // namespace

Center::Center(QString cicAddress, QString configAddress, QString messagingAddress,
               QString switchAddress)
    : cicAddress_(std::move(cicAddress)),
      configAddress_(std::move(configAddress)),
      messagingAddress_(std::move(messagingAddress)),
      switchAddress_(std::move(switchAddress)) {}

Center::~Center() = default;

soap::Client& Center::Client(std::unique_ptr<soap::Client>& client, const QString& address,
                             soap::Service (*service)()) {
    // The service description and the address are used only when the client is made; later calls
    // get the same client back.
    if (!client) client = std::make_unique<soap::Client>(service(), QUrl(address));
    return *client;
}

void Center::StartLogIn(const QString& user, const QString& password, const QString& stateCode,
                        std::function<void(const LoginAnswer&)> done) {
    // Cleared before the request goes out, so LoggedIn is false until a new login succeeds, even
    // if an earlier one was still in force.
    loginId_.clear();
    Client(switch_, switchAddress_, &cic::SwitchService)
        .Start(QStringLiteral("LogIn"),
               {Element::Text({}, user), Element::Text({}, password), Element::Text({}, stateCode)},
               [this, done](const Element* answer, const soap::ECallError* error) {
                   if (!answer) return done(DataSourceError(*error));
                   // Stored before done runs, so that done can already make calls that need the
                   // login.
                   loginId_ = answer->ChildText(cic::LoginIdParameter);
                   done(ReadResult(*answer));
               });
}

void Center::StartLogOut(std::function<void(const LoginAnswer&)> done) {
    // The copy still goes out with the request, while LoggedIn turns false at once, whatever the
    // service answers.
    const QString loginId = loginId_;
    loginId_.clear();
    Client(switch_, switchAddress_, &cic::SwitchService)
        .Start(QStringLiteral("LogOut"), {Element::Text({}, loginId)},
               [done](const Element* answer, const soap::ECallError* error) {
                   done(answer ? ReadResult(*answer) : DataSourceError(*error));
               });
}

void Center::StartGetQueryConfig(std::function<void(bool, const std::vector<int>&)> done) {
    Client(config_, configAddress_, &cic::ConfigService)
        .Start(QStringLiteral("GetQueryConfig"), {Element::Text({}, loginId_)},
               [done](const Element* answer, const soap::ECallError*) {
                   // An answer without entries gives true with an empty list; a failed call gives
                   // false, and its error text is not passed on.
                   std::vector<int> types;
                   if (answer)
                       for (const Element& type : answer->children)
                           types.push_back(type.text.toInt());
                   done(answer != nullptr, types);
               });
}

void Center::StartPost(int queryType, const QString& subject, const QString& overrideSSN,
                       const Pairs& parameters, Posted done) {
    // Unlike the outer values, these elements are named, because the set of parameters differs
    // from query to query.
    Element values;
    for (const auto& [name, value] : parameters)
        values.children.push_back(Element::Text(name, value));
    Client(cic_, cicAddress_, &cic::CicService)
        .Start(QStringLiteral("PostQuery"),
               {Element::Text({}, loginId_), Element::Text({}, QString::number(queryType)),
                Element::Text({}, subject), Element::Text({}, overrideSSN), values},
               [done](const Element* answer, const soap::ECallError* error) {
                   if (answer)
                       done(answer->ChildText(u"RequestID"), {});
                   else
                       done({}, error->Message());
               });
}

void Center::StartGetReply(const QString& requestId, Replied done) {
    Client(messaging_, messagingAddress_, &cic::MessagingService)
        .Start(
            QStringLiteral("GetReply"), {Element::Text({}, loginId_), Element::Text({}, requestId)},
            [done](const Element* answer, const soap::ECallError* error) {
                if (!answer) return done(nullptr, error->Message());
                // An answer without a ResponseID means the reply is still pending: no reply and no
                // error, so the caller can ask again.
                if (answer->ChildText(u"ResponseID").isEmpty()) return done(nullptr, {});
                // Lives only until done returns; a caller that wants to keep the reply must copy
                // it.
                const Reply reply{answer->ChildText(u"RequestID"), answer->ChildText(u"ResponseID"),
                                  answer->ChildText(u"Data"), answer->ChildText(u"RawMessage"),
                                  Children(answer->Child(u"Tags"))};
                done(&reply, {});
            });
}

void Center::Abandon() {
    // Covers posts and reply requests only; login, logout and configuration calls go on. A client
    // not yet made has nothing to drop.
    for (const auto* client : {&cic_, &messaging_})
        if (*client) (*client)->Abandon();
}

}  // namespace ciccenter
