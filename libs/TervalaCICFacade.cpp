// The crime-information center's assembly, standing in for the one the
// program hosts: its type "Tervala.CIC.Facade.CICFacade" talks SOAP to the
// four services whose addresses it is made with, and shows its query window
// through the program's host table.
#include "foundation/TvLibraryHost.h"
#include "libs/CICCenter.h"
#include "libs/fmCICQueryView.h"
#include "platform/clr/TvClrObjects.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <algorithm>
#include <stdexcept>

using namespace tvclr;

namespace {

// Presents the crime-information center to the program as an object reached by name: Create checks
// the type name and the four addresses and makes a CICFacade, whose properties, methods and events
// are looked up by their text. The facade hands login, logout, posting and configuration to its
// center and turns the answers into Record objects, raised to the handlers stored in it. Replies
// that arrive in a query window are kept by request identifier, so that SelectMessage can find
// them again. TvAttachHost must store the host table here before PopUp can open a window.
const TvLibraryHost* host = nullptr;

// Sets only the tag; the caller then fills the member that belongs to it, such as text for String
// or unknown for Object. Used as it is for Null.
Value Make(Tag tag) {
    Value value;
    value.tag = tag;
    return value;
}
Value String(const QString& text) {
    Value value = Make(Tag::String);
    value.text = text;
    return value;
}
Value Integer(int number) {
    Value value = Make(Tag::Int32);
    value.integer = number;
    return value;
}
Value Boolean(bool flag) {
    Value value = Make(Tag::Boolean);
    value.boolean = flag;
    return value;
}
// The value shares ownership, so the object lives at least as long as the value or a copy of it.
Value Of(std::shared_ptr<Object> object) {
    Value value = Make(Tag::Object);
    value.unknown = std::move(object);
    return value;
}

// Failures travel inside the Result instead of being thrown, because the functions that return
// them are noexcept and an escaping exception would end the process.
template <typename T>
Result<T> Fail(const char* type, const QString& message) {
    return Result<T>::Fail(QLatin1String(type), message);
}

// An object of fixed properties, as the assembly's results and messages are.
class Record : public Object {
public:
    explicit Record(QString typeName) : typeName_(std::move(typeName)) {}
    // Returns the record itself so that calls can be chained while it is built; a repeated name
    // replaces the earlier value. Through the Object interface the properties cannot change
    // afterwards, since SetProperty refuses each write.
    Record& Set(const QString& name, Value value) {
        properties_.insert(name, std::move(value));
        return *this;
    }
    QString TypeName() const noexcept override { return typeName_; }
    // Names are matched exactly, case included. An unknown name is a failure and not Null, so a
    // caller can tell a missing member from one whose value is Null.
    Result<Value> GetProperty(const QString& name) noexcept override {
        const auto found = properties_.constFind(name);
        if (found == properties_.constEnd())
            return Fail<Value>("System.MissingMemberException",
                               QStringLiteral("Member '%1.%2' not found.").arg(typeName_, name));
        return {*found, {}};
    }
    Result<bool> SetProperty(const QString& name, const Value&) noexcept override {
        return Fail<bool>(
            "System.MissingMemberException",
            QStringLiteral("Property '%1.%2' cannot be written.").arg(typeName_, name));
    }
    Result<Value> Invoke(const QString& name, const std::vector<Value>&) noexcept override {
        return Fail<Value>("System.MissingMethodException",
                           QStringLiteral("Method '%1.%2' not found.").arg(typeName_, name));
    }
    Result<QString> Text() noexcept override { return {typeName_, {}}; }

private:
    QString typeName_;
    QHash<QString, Value> properties_;
};

// A dictionary of strings, in the order of its pairs.
class StringDictionary : public Record, public ListDictionary {
public:
    StringDictionary() : Record(QStringLiteral("System.Collections.Generic.Dictionary")) {}
    // Delegates first, so that the type name is set before the pairs go in, in the order given.
    explicit StringDictionary(const ciccenter::Pairs& pairs) : StringDictionary() {
        for (const auto& [key, value] : pairs)
            Add(String(key), String(value));
    }
    // Both views are this same object, so entries that a caller adds through them are the ones
    // Pairs reads later.
    Dictionary* AsDictionary() noexcept override { return this; }
    Enumerable* AsEnumerable() noexcept override { return this; }

    // Copies the entries out as plain text. A value that is not a String is not dropped but
    // becomes empty: the entry ("Name", 5) leaves as ("Name", "").
    ciccenter::Pairs Pairs() {
        ciccenter::Pairs pairs;
        for (const auto& [key, value] : Entries().value)
            pairs.emplace_back(key.text, value.tag == Tag::String ? value.text : QString());
        return pairs;
    }
};

// Serves login and logout alike, which differ only in the type name. The extended data is copied
// into a new dictionary, so the result does not depend on the answer, which callbacks receive only
// by reference.
std::shared_ptr<Object> ResultObject(const char* typeName, const ciccenter::LoginAnswer& answer) {
    auto result = std::make_shared<Record>(QLatin1String(typeName));
    result->Set(QStringLiteral("Type"), Integer(answer.type))
        .Set(QStringLiteral("SubType"), Integer(answer.subType))
        .Set(QStringLiteral("Message"), String(answer.message))
        .Set(QStringLiteral("FullError"), String(answer.fullError))
        .Set(QStringLiteral("ExtendedData"),
             Of(std::make_shared<StringDictionary>(answer.extendedData)));
    return result;
}

// Events of the facade carry their content in this one property: a result, a query or a message,
// or Null when there is nothing to tell.
std::shared_ptr<Object> EventArgs(Value value) {
    auto args = std::make_shared<Record>(QStringLiteral("Tervala.CIC.Facade.EventArgs"));
    args->Set(QStringLiteral("Value"), std::move(value));
    return args;
}

// Each tag becomes a property of the TagSet record and is read by its name; if a name comes twice,
// the later value stands. Asking for a tag that the reply lacks gives the missing-member failure.
std::shared_ptr<Object> Message(const ciccenter::Reply& reply) {
    auto tags = std::make_shared<Record>(QStringLiteral("Tervala.CIC.Facade.CICTagSet"));
    for (const auto& [name, value] : reply.tags)
        tags->Set(name, String(value));
    auto message = std::make_shared<Record>(QStringLiteral("Tervala.CIC.Facade.CICMessage"));
    message->Set(QStringLiteral("RawMessageString"), String(reply.rawMessage))
        .Set(QStringLiteral("Data"), String(reply.data))
        .Set(QStringLiteral("RequestID"), String(reply.requestId))
        .Set(QStringLiteral("ResponseID"), String(reply.responseId))
        .Set(QStringLiteral("TagSet"), Of(tags));
    return message;
}

std::shared_ptr<Object> Query(int queryType, const QString& requestId, const QString& subject,
                              const ciccenter::Pairs& parameters) {
    // Read once, so that the day and the time of day belong to the same moment even around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    // An automation date counts days from 30 December 1899, with the time of day as a fraction: 1
    // January 1900 at 18:00 is 2 + 64800000 / 86400000 = 2.75. The clock is local time.
    Value time = Make(Tag::Date);
    time.number = static_cast<double>(QDate(1899, 12, 30).daysTo(now.date())) +
                  now.time().msecsSinceStartOfDay() / 86400000.0;
    auto query = std::make_shared<Record>(QStringLiteral("Tervala.CIC.Facade.CICQuery"));
    // The message type is the window's caption without its first four characters, so a change to
    // the prefix in CaptionOf has to be matched here.
    query->Set(QStringLiteral("MessageType"), String(TfrmCICQueryView::CaptionOf(queryType).mid(4)))
        .Set(QStringLiteral("RequestId"), String(requestId))
        .Set(QStringLiteral("RequestValues"), Of(std::make_shared<StringDictionary>(parameters)))
        .Set(QStringLiteral("Subject"), String(subject))
        .Set(QStringLiteral("Time"), time);
    return query;
}

// GetProperty and SetProperty accept handlers only under these names. An event raised under a name
// that is absent here could never have a handler.
const QStringList eventNames = {QStringLiteral("LoginComplete"),
                                QStringLiteral("LogoutComplete"),
                                QStringLiteral("DidReceiveCICQueryConfig"),
                                QStringLiteral("DidPostCICQuery"),
                                QStringLiteral("DidReceiveNewMessage"),
                                QStringLiteral("MessageSelected")};

// The facade object: its state read and written by property, its work by
// method; events raised through the handlers written into them.
class CICFacade : public Object, public std::enable_shared_from_this<CICFacade> {
public:
    // The parameter dictionary is made once and never replaced, so a caller that fetched it early
    // still fills the one that queries read.
    CICFacade(const QString& cic, const QString& config, const QString& messaging,
              const QString& switchAddress)
        : center_(cic, config, messaging, switchAddress),
          parameters_(std::make_shared<StringDictionary>()) {}

    QString TypeName() const noexcept override {
        return QStringLiteral("Tervala.CIC.Facade.CICFacade");
    }

    Result<Value> GetProperty(const QString& name) noexcept override {
        if (name == QLatin1String("StateCode")) return {String(stateCode_), {}};
        if (name == QLatin1String("IsCICQueryConfigDownloaded")) return {Boolean(configured_), {}};
        if (name == QLatin1String("IsInitialized")) return {Boolean(initialized_), {}};
        // Asked of the center at each read, whereas the two flags above are set and cleared by
        // this class.
        if (name == QLatin1String("IsLoggedIn")) return {Boolean(center_.LoggedIn()), {}};
        if (name == QLatin1String("MessageRefreshIntervalSeconds"))
            return {Integer(refreshSeconds_), {}};
        // The live dictionary, not a copy. Nothing here empties it after a query, so entries carry
        // over to the next one unless the caller changes them.
        if (name == QLatin1String("ParamStringDictionary")) return {Of(parameters_), {}};
        if (eventNames.contains(name)) {
            Value handler = Make(handlers_.value(name) ? Tag::Interface : Tag::Null);
            handler.unknown = handlers_.value(name);
            return {handler, {}};
        }
        return Fail<Value>("System.MissingMemberException",
                           QStringLiteral("Member 'CICFacade.%1' not found.").arg(name));
    }

    // Tags must match exactly and nothing is converted. A wrong type, an interval of 0 or less, an
    // unknown name and a read-only property such as IsLoggedIn all end in the same failure.
    Result<bool> SetProperty(const QString& name, const Value& value) noexcept override {
        if (name == QLatin1String("StateCode") && value.tag == Tag::String) {
            // Only LogIn passes this on, so it has to be set before logging in; a later change
            // waits for the next login.
            stateCode_ = value.text;
        } else if (name == QLatin1String("MessageRefreshIntervalSeconds") &&
                   value.tag == Tag::Int32 && value.integer > 0) {
            // PopUp gives the interval to each window it makes, so a change takes effect with the
            // next window.
            refreshSeconds_ = static_cast<int>(value.integer);
        } else if (eventNames.contains(name) &&
                   (value.tag == Tag::Interface || value.tag == Tag::Null)) {
            // One handler for each event: a new one replaces the old, and an empty pointer unhooks
            // the event.
            handlers_.insert(name, value.unknown);
        } else {
            return Fail<bool>("System.ArgumentException",
                              QStringLiteral("CICFacade.%1 cannot take that value.").arg(name));
        }
        return {true, {}};
    }

    // The border between throwing and noexcept code: Call and what it reaches report trouble by
    // throwing, and it becomes a failed Result here. Throw only types derived from std::exception
    // below this point, since others would run into noexcept and end the program.
    Result<Value> Invoke(const QString& name, const std::vector<Value>& args) noexcept override {
        try {
            return {Call(name, args), {}};
        } catch (const std::exception& e) {
            return Fail<Value>("System.InvalidOperationException", QString::fromUtf8(e.what()));
        }
    }

    Result<QString> Text() noexcept override { return {TypeName(), {}}; }

private:
    // The returned reference points into args and is valid only as long as that vector. Surplus
    // arguments are not looked at.
    static const Value& Argument(const std::vector<Value>& args, size_t index, Tag tag) {
        if (index >= args.size() || args[index].tag != tag)
            throw std::invalid_argument("An argument is missing or of the wrong type.");
        return args[index];
    }

    Value Call(const QString& name, const std::vector<Value>& args) {
        if (name == QLatin1String("LogIn")) {
            LogIn(Argument(args, 0, Tag::String).text, Argument(args, 1, Tag::String).text);
            return {};
        }
        if (name == QLatin1String("LogOut")) {
            // Cleared before the logout starts, so the facade does not report itself ready while
            // the answer is pending.
            initialized_ = configured_ = false;
            // The weak reference keeps a pending answer from holding the facade alive; if the
            // facade is gone by then, the answer is dropped.
            center_.StartLogOut([self = weak_from_this()](const ciccenter::LoginAnswer& answer) {
                if (const auto facade = self.lock())
                    facade->Raise(
                        QStringLiteral("LogoutComplete"),
                        Of(EventArgs(Of(ResultObject("Tervala.CIC.Facade.LogoutResult", answer)))));
            });
            return {};
        }
        // The query type must arrive tagged UInt8; the same number tagged Int32 is refused.
        if (name == QLatin1String("PostQuery"))
            return PostQuery(static_cast<int>(Argument(args, 0, Tag::UInt8).integer),
                             Argument(args, 1, Tag::String).text,
                             Argument(args, 2, Tag::String).text);
        // The parent window's handle is checked, not used: the host's window
        // in front is the parent; the window is always modal.
        if (name == QLatin1String("PopUpQueryViewWait")) {
            Argument(args, 0, Tag::UInt32);
            // Raised to at least 1 because PopUp takes 0 to mean "do not wait": a timeout of 0 or
            // -5 becomes 1, and the caller still gets a reply rather than the posted query.
            return PopUp(static_cast<int>(Argument(args, 1, Tag::UInt8).integer),
                         std::max<int>(static_cast<int>(Argument(args, 2, Tag::Int32).integer), 1));
        }
        if (name == QLatin1String("PopUpQueryView")) {
            Argument(args, 0, Tag::UInt32);
            Argument(args, 2, Tag::Boolean);
            return PopUp(static_cast<int>(Argument(args, 1, Tag::UInt8).integer), 0);
        }
        if (name == QLatin1String("SelectMessage")) {
            // The identifier is the third argument; the first two only have to be present. Only
            // replies received in a query window are stored, so an identifier known just from
            // PostQuery normally gives Null.
            const auto found = messages_.constFind(Argument(args, 2, Tag::String).text);
            if (found == messages_.constEnd()) return Make(Tag::Null);
            Raise(QStringLiteral("MessageSelected"), Of(EventArgs(Of(*found))));
            return Of(*found);
        }
        throw std::invalid_argument(
            QStringLiteral("Method 'CICFacade.%1' not found.").arg(name).toStdString());
    }

    // Answers at once; the outcome arrives as events: LoginComplete, then on
    // success the query configuration and DidReceiveCICQueryConfig, and only
    // then IsInitialized.
    void LogIn(const QString& user, const QString& password) {
        // Cleared at once, or IsInitialized would still speak for the earlier login while the new
        // one is undecided.
        initialized_ = configured_ = false;
        center_.StartLogIn(user, password, stateCode_,
                           [self = weak_from_this()](const ciccenter::LoginAnswer& answer) {
                               if (const auto facade = self.lock()) facade->LoggedIn(answer);
                           });
    }

    // Raises the event for a refused login too, so that the program can show the reason, and goes
    // on to the configuration only if the center counts as logged in.
    void LoggedIn(const ciccenter::LoginAnswer& answer) {
        Raise(QStringLiteral("LoginComplete"),
              Of(EventArgs(Of(ResultObject("Tervala.CIC.Facade.LoginResult", answer)))));
        if (!center_.LoggedIn()) return;
        // If the configuration fails, no event follows and both flags stay false, though the login
        // itself stands.
        center_.StartGetQueryConfig([self = weak_from_this()](bool ok, const std::vector<int>&) {
            const auto facade = self.lock();
            if (!facade || !ok) return;
            // Set before the event, while initialized_ is set after it: a handler sees
            // IsCICQueryConfigDownloaded true and IsInitialized still false.
            facade->configured_ = true;
            facade->Raise(QStringLiteral("DidReceiveCICQueryConfig"),
                          Of(EventArgs(Make(Tag::Null))));
            facade->initialized_ = true;
        });
    }

    // Posts the parameter dictionary's entries and waits for the request
    // identifier.
    Value PostQuery(int queryType, const QString& subject, const QString& overrideSSN) {
        // Copied before posting, because handlers may change the live dictionary during the wait;
        // the event then reports what was posted.
        const ciccenter::Pairs parameters = parameters_->Pairs();
        QString requestId, failure;
        bool done = false;
        QEventLoop loop;
        // The callback writes to this function's locals by reference, so the function has to stay
        // until it has run.
        center_.StartPost(queryType, subject, overrideSSN, parameters,
                          [&](const QString& id, const QString& error) {
                              requestId = id;
                              failure = error;
                              done = true;
                              loop.quit();
                          });
        // If the callback already ran inside StartPost, its quit had no running loop to stop, and
        // exec would then wait for an end that has passed. User input is held back, so no click
        // starts another action meanwhile.
        if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Invoke turns this into a failed Result, and DidPostCICQuery is not raised.
        if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
        Posted(queryType, requestId, subject, parameters);
        return {};
    }

    // The posted query, announced.
    std::shared_ptr<Object> Posted(int queryType, const QString& requestId, const QString& subject,
                                   const ciccenter::Pairs& parameters) {
        // PostQuery drops the returned object, so its caller learns the request identifier only
        // from this event; PopUp may return the same object to its caller.
        std::shared_ptr<Object> query = Query(queryType, requestId, subject, parameters);
        Raise(QStringLiteral("DidPostCICQuery"), Of(EventArgs(Of(query))));
        return query;
    }

    // The query window, modal over the program's window in front: the reply
    // as a message when waiting (timeoutSeconds > 0), else the posted query;
    // Null when cancelled or nothing came.
    Value PopUp(int queryType, int timeoutSeconds) {
        // Checked before the form is made, since both its parent and the modal run come from the
        // host table.
        if (!host) throw std::runtime_error("The program has not handed over its host table.");
        TfrmCICQueryView form(center_, queryType, parameters_->Pairs(), timeoutSeconds,
                              refreshSeconds_, static_cast<QWidget*>(host->modal_parent()));
        std::shared_ptr<Object> answer;
        form.OnPosted = [&](const QString& requestId, const ciccenter::Pairs& parameters) {
            const std::shared_ptr<Object> query =
                Posted(queryType, requestId, QString(), parameters);
            // When waiting, the query is not kept as the answer, so a wait without a reply ends in
            // Null and not in a query taken for a message.
            if (timeoutSeconds == 0) answer = query;
        };
        form.OnReply = [&](const ciccenter::Reply& reply) {
            answer = Message(reply);
            // Stored before the event is raised, so a handler can already select the message. A
            // later reply to the same request replaces this one.
            messages_.insert(reply.requestId, answer);
            Raise(QStringLiteral("DidReceiveNewMessage"), Of(EventArgs(Of(answer))));
        };
        // A reply that came before a cancel is not returned, but it stays available to
        // SelectMessage.
        if (host->show_modal(static_cast<QDialog*>(&form)) != QDialog::Accepted || !answer)
            return Make(Tag::Null);
        return Of(answer);
    }

    // A handler's answer is its own affair.
    void Raise(const QString& event, const Value& args) {
        // Holds its own reference, so the handler outlives the call even if it removes itself from
        // the table meanwhile.
        if (const std::shared_ptr<Unknown> handler = handlers_.value(event))
            RaiseThrough(handler, shared_from_this(), args);
    }

    ciccenter::Center center_;
    std::shared_ptr<StringDictionary> parameters_;
    QHash<QString, std::shared_ptr<Unknown>> handlers_;
    QHash<QString, std::shared_ptr<Object>> messages_;  // by RequestID
    QString stateCode_;
    // SetProperty keeps this above 0.
    int refreshSeconds_ = 2;
    bool configured_ = false;
    bool initialized_ = false;
};

// An unknown type name gives an empty Result without an error, while the right name with wrong
// arguments is a failure.
Result<std::shared_ptr<Object>> Create(const QString& typeName,
                                       const std::vector<Value>& args) noexcept {
    if (typeName != QLatin1String("Tervala.CIC.Facade.CICFacade")) return {};
    if (args.size() != 4 ||
        std::any_of(args.begin(), args.end(), [](const Value& v) { return v.tag != Tag::String; }))
        return Result<std::shared_ptr<Object>>::Fail(
            QStringLiteral("System.MissingMethodException"),
            QStringLiteral("CICFacade is made with four strings: the CIC, configuration, "
                           "messaging and switch service addresses."));
    // Has to be owned by a shared_ptr, because the callbacks use weak_from_this and Raise uses
    // shared_from_this.
    return {std::make_shared<CICFacade>(args[0].text, args[1].text, args[2].text, args[3].text),
            {}};
}

// Carries version and size so that a loader can compare them with its own. Being static, it stays
// valid while the library is loaded.
const TypeTable table{kAbiVersion, sizeof(TypeTable), &Create};

}  // namespace

extern "C" Q_DECL_EXPORT const TypeTable* TvClrAssembly() {
    return &table;
}

// Accepts only a table of exactly the expected version and size; otherwise it returns 1 and keeps
// the host it had. The pointer is stored, not the contents, so the table must outlive its use
// here.
extern "C" Q_DECL_EXPORT int TvAttachHost(const TvLibraryHost* table) {
    if (!table || table->version != TV_HOST_VERSION || table->size != sizeof(TvLibraryHost))
        return 1;
    host = table;
    return 0;
}
