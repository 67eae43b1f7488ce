/*
 * Sends offense reports through SubmitUltraUcrReport and WithdrawUltraUcrReport and checks what
 * they leave behind. The fixture puts one report in the site's Offense table; a submission stores
 * an identifier for it, generates the XML, posts it over SOAP to the loopback uploader and logs
 * the answer. Tests script the uploader or change a shared setting before they submit, then
 * compare the result or error with the identifier and log tables, the recorded requests and the
 * fields written back into the submission. The answer parser, the agency check and the SOAP
 * interface are also tested on their own.
 */
#include "outside/Uploader.h"
#include "outside/dmULTRAUcrSubmission.h"
#include "outside/utUltraUcrSubmission.h"
#include "platform/db/Registry.h"
#include "platform/db/Result.h"
#include "platform/os/Paths.h"
#include "platform/soap/Envelope.h"
#include "platform/soap/Wsdl.h"
#include "server/ObjectKit.h"
#include "site/UltraUploader.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/HttpServer.h"
#include "tests/support/LoopbackUploader.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTimer>
#include <QXmlStreamReader>
#include <optional>
#include <tuple>

// The state crime-statistics submission against the loopback uploader on
// 127.0.0.1, on a real site.

namespace {

const QString ReportKey = QStringLiteral("REPORTKEY0000000000001");
const QString ReportNumber = QStringLiteral("SO26OFF000001");
// The ampersand, quote and angle brackets would break the SOAP request if they were not escaped;
// one test reads the password back from the request to see that it arrives whole.
const QString Password = QStringLiteral("p&ss<\"1>");

// The server function's stand-in for a test: it records its arguments and
// answers the given XML; the site's own comes back afterwards.
class ReplacedReportXml {
public:
    // The registered function holds this object's address, so the object has to stay alive and in
    // place while a submission can call it.
    explicit ReplacedReportXml(QString xml) : xml_(std::move(xml)) {
        server::Register(db::ObjectKind::ScalarFunction,
                         QStringLiteral("fntv_ULTRA_XML_GenerateReport"),
                         {server::Returns(db::ValueType::Text),
                          server::In(QStringLiteral("@Action"), db::ValueType::Int32),
                          server::In(QStringLiteral("@ReportType"), db::ValueType::Int32),
                          server::In(QStringLiteral("@SubmissionID"), db::ValueType::Text, 36)},
                         [this](db::Connection&, db::Parameters& p) {
                             // A call is kept as action, report type and identifier, for example
                             // "1|0|" followed by the identifier.
                             calls_ << QStringLiteral("%1|%2|%3").arg(
                                 p.Value(QStringLiteral("@Action")).toString(),
                                 p.Value(QStringLiteral("@ReportType")).toString(),
                                 p.Value(QStringLiteral("@SubmissionID")).toString());
                             server::SetReturn(p, xml_);
                             // The scalar function answers through its return parameter, so there
                             // is no result set to hand back.
                             return std::unique_ptr<db::Result>();
                         });
    }
    // Registering the RMS objects again replaces the function above, which would otherwise go on
    // pointing at a destroyed object.
    ~ReplacedReportXml() { server::RegisterRmsObjects(); }
    const QStringList& Calls() const { return calls_; }

private:
    QString xml_;
    QStringList calls_;
};

class UltraUcrSubmissionTest : public test::OffenseTest {
protected:
    // site_ comes from the base class, so it is complete before loopback_ is built on it and
    // before the report is inserted.
    UltraUcrSubmissionTest() : loopback_(site_, Password) {
        AddReport(site_, ReportKey, ReportNumber);
    }

    // Static and given its site, so that a test can put the same report in a second site. The
    // fixed date is the incident date that the generated XML is later searched for.
    static void AddReport(const test::TestSite& site, const QString& key, const QString& number) {
        site.Execute(QStringLiteral("OFFENSE"),
                     QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO, OCCUR_DATE) "
                                    "VALUES (:Key, :No, '2026-03-14')"),
                     {{QStringLiteral("Key"), key}, {QStringLiteral("No"), number}});
    }

    void Setting(const char* id, const QString& value) { loopback_.SetSetting(id, value); }

    // Each submission starts from a fresh object, because submitting writes the messages and the
    // XML into the object it is given.
    static TUltraUcrSubmission Submission(
        TSubmissionActionType action = TSubmissionActionType::atAddReport) {
        TUltraUcrSubmission submission;
        submission.ReportUniqueKey = ReportKey;
        submission.ReportOrvNumber = ReportNumber;
        submission.SubmissionActionType = action;
        return submission;
    }

    // The submission's result, or the text of what it raised.
    struct Outcome {
        // Empty when the submission raised. An empty optional equals neither true nor false, so
        // comparing with false tells a refusal from an error.
        std::optional<bool> result;
        QString error;
    };
    // Exceptions of other types are not caught here and fail the test.
    static Outcome Submit(TUltraUcrSubmission& submission) {
        try {
            return {utUltraUcrSubmission::SubmitUltraUcrReport(submission), {}};
        } catch (const Exception& e) {
            return {std::nullopt, e.Message()};
        }
    }

    // A row comes back as its columns joined with "|", so the expected text is the report key, a
    // bar and the identifier.
    QStringList Identifiers() {
        return site_.Rows(QStringLiteral("RMS"),
                          QStringLiteral("SELECT ReportFKey, SubmissionID FROM NIBRS_SubmissionID"));
    }
    // Ordered by time of entry, so that last() is the newest attempt.
    QStringList LogRows() {
        return site_.Rows(QStringLiteral("RMS"),
                          QStringLiteral("SELECT ReportKey, SubmissionID, ReportOrvNumber, "
                                         "Successful, Response FROM NIBRS_SubmissionLog "
                                         "ORDER BY EntryDateTime"));
    }
    QString SubmissionId() {
        return site_
            .Value(QStringLiteral("RMS"),
                   QStringLiteral("SELECT SubmissionID FROM NIBRS_SubmissionID WHERE ReportFKey "
                                  "= :Key"),
                   {{QStringLiteral("Key"), ReportKey}})
            .toString();
    }

    // The two references below point into this member, so it has to be declared before them.
    test::LoopbackUploader loopback_;
    test::HttpServer& server_ = loopback_.server;
    site::UltraUploader& uploader_ = loopback_.uploader;
};

// ---- The answer

TEST(UltraUcrAnswerTest, ReadsSuccessAndMessageFromEveryForm) {
    // An answer has three parts, split at the first two commas: identifier, status and message.
    // Thus "X1, OK, Accepted, more" gives the message "Accepted, more". The status is compared
    // without regard to case or surrounding spaces. An empty third part still succeeds, with an
    // empty message, but when there is no third part, as in "X1, OK", the answer counts as failed
    // and the whole text becomes the message.
    const struct {
        const char* answer;
        bool success;
        const char* message;
    } cases[] = {
        {"X1, OK, Accepted", true, "Accepted"},
        {"X1,OK,Accepted", true, "Accepted"},
        {"X1, ok ,x", true, "x"},
        {"X1, OK, Accepted, more", true, "Accepted, more"},
        {"X1, OK", false, "X1, OK"},
        {"X1, ERROR, Bad segment", false, "Bad segment"},
        {"X1,OK,", true, ""},
        {"Service unavailable", false, "Service unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(UltraUcrAnswerSucceeded(QString::fromLatin1(c.answer)), c.success);
        EXPECT_EQ(UltraUcrAnswerMessage(QString::fromLatin1(c.answer)),
                  QString::fromLatin1(c.message));
    }
}

// ---- Whether the agency takes part

TEST_F(UltraUcrSubmissionTest, AnAgencyTakesPartByItsMapRowsAndItsUseNIBRS) {
    const QString configuration = QStringLiteral(
        "The system is not properly configurated for ULTRA reporting. The UseNIBRS setting is "
        "turned off.\n\rPlease notify the System Administrator.");
    // Map rows that name another system do not count. Without a row for the state system the
    // agency stays out and nothing is raised; with exactly one, UseNIBRS decides, and 0 or null
    // raises the configuration error; with two, the agency takes part although UseNIBRS is 0.
    const struct {
        const char* name;
        QVariant useNIBRS;
        int stateRows;
        int otherRows;
        bool takesPart;
        const QString& error;
    } cases[] = {
        {"no row", 1, 0, 0, false, {}},
        {"one row, UseNIBRS 1", 1, 1, 0, true, {}},
        {"one row, UseNIBRS 0", 0, 1, 0, false, configuration},
        {"one row, UseNIBRS null", QVariant(), 1, 0, false, configuration},
        {"two rows, UseNIBRS 0", 0, 2, 0, true, {}},
        {"another system's row", 1, 0, 1, false, {}},
    };
    int agency = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each agency gets its own key and sees no map rows of
        // the earlier ones.
        const QString key = QStringLiteral("AGENCY%1").arg(++agency);
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CFGAGNCY (UNIQUEKEY, ORG_ABBREV, UseNIBRS) "
                                     "VALUES (:Key, :Key, :Use)"),
                      {{QStringLiteral("Key"), key}, {QStringLiteral("Use"), c.useNIBRS}});
        // The first stateRows rows carry the state system's key and the rest "federal". With
        // counts of 0 and 1, row 0 is not below 0 and so becomes the federal one.
        for (int row = 0; row < c.stateRows + c.otherRows; ++row)
            site_.Execute(QStringLiteral("CFG"),
                          QStringLiteral("INSERT INTO CfgAgencyUCRSystemMap (UniqueKey, "
                                         "FK_Agency, FK_UCRSystem) VALUES (:Map, :Key, :System)"),
                          {{QStringLiteral("Map"), key + QString::number(row)},
                           {QStringLiteral("Key"), key},
                           {QStringLiteral("System"), row < c.stateRows
                                                          ? QStringLiteral("2os9XpV5X6RRaVdTnPpRRg")
                                                          : QStringLiteral("federal")}});
        try {
            EXPECT_EQ(utUltraUcrSubmission::AgencyUsesUltraUcr(key), c.takesPart);
            // Reached when the call returned, so a case that expects an error fails here. In the
            // catch, a case that expects none fails because its text is empty.
            EXPECT_TRUE(c.error.isEmpty());
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
    }
}

// ---- Submissions over the uploader's behaviours

struct SubmissionCase {
    const char* name;
    const char* setting;  // a shared setting changed first, or null
    QString settingValue;
    site::UltraUploader::Behaviour behaviour;
    std::optional<bool> result;  // none: it raises
    // A part of the error's text. Rows that expect a result give "", which the empty error
    // contains too.
    const char* errorContains;
    QStringList messages;
    int logRows;
    // Compared with the Successful column, and only when logRows is 1.
    bool successful;
    // In this table it also tells whether XML was generated, since both steps come after the URL
    // check.
    bool identifierKept;
    // True once the upload has reached the uploader, so also for a fault, an HTTP error and a late
    // answer.
    bool posted;
};

// GoogleTest finds this by overload and prints the row's name in a failure, in place of the raw
// bytes of the struct.
void PrintTo(const SubmissionCase& c, std::ostream* os) {
    *os << c.name;
}

// An answer line is logged whether it accepts or refuses, while a row that raises logs nothing but
// keeps its identifier. HTTP 503 outweighs the accepting body sent with it. Delayed waits 300 ms
// for an answer held back for 2000 ms. A blank URL counts as not configured and gives false before
// an identifier is made. A time-out of -5 raises before the post, yet "abc" is passed over and the
// report is accepted.
std::vector<SubmissionCase> SubmissionCases() {
    const site::UltraUploader::Behaviour ok{.answer = QStringLiteral("X1, OK, Accepted")};
    const QStringList accepted{QStringLiteral("Accepted")};
    return {
        {"Accepted", nullptr, {}, ok, true, "", accepted, 1, true, true, true},
        {"Refused", nullptr, {}, {.answer = QStringLiteral("X1, ERROR, Bad segment")}, false, "",
         {QStringLiteral("Bad segment")}, 1, false, true, true},
        {"Fault", nullptr, {}, {.fault = QStringLiteral("The uploader is down")}, std::nullopt,
         "failed: The uploader is down", {}, 0, false, true, true},
        {"Unavailable", nullptr, {},
         {.answer = QStringLiteral("X1, OK, Accepted"), .status = 503}, std::nullopt,
         "failed: HTTP 503", {}, 0, false, true, true},
        {"EmptyArray", nullptr, {}, {.emptyArray = true}, std::nullopt,
         "failed: the answer holds no lines", {}, 0, false, true, true},
        {"Delayed", "WebServiceReceiveTimeout", QStringLiteral("300"),
         {.answer = QStringLiteral("X1, OK, Accepted"), .delayMs = 2000}, std::nullopt,
         "no answer within 300 ms", {}, 0, false, true, true},
        {"RefusedPort", "WebServiceURL", test::RefusedAddress(QStringLiteral("/uploader.asmx")),
         ok, std::nullopt, "UploadXMLReport at http://127.0.0.1:", {}, 0, false, true, false},
        {"NoUrl", "WebServiceURL", QStringLiteral("  "), ok, false, "",
         {QStringLiteral("NBIRS Web Service URL has not been configured, Pease Contact you IT "
                         "Administrator")},
         0, false, false, false},
        {"NegativeTimeout", "WebServiceSendTimeout", QStringLiteral("-5"), ok, std::nullopt,
         "The shared setting RMS_AlabamaUltraUcr/WebServiceSendTimeout is not a valid time-out: "
         "'-5'.",
         {}, 0, false, true, false},
        {"NonNumericTimeout", "WebServiceConnectTimeout", QStringLiteral("abc"), ok, true, "",
         accepted, 1, true, true, true},
    };
}

class UltraUcrSubmissionTableTest : public UltraUcrSubmissionTest,
                                    public ::testing::WithParamInterface<SubmissionCase> {};

TEST_P(UltraUcrSubmissionTableTest, ChecksResultLogIdentifierMessagesAndConnection) {
    const SubmissionCase& c = GetParam();
    // The setting and the script have to be in place before the submission, which reads the shared
    // settings itself.
    if (c.setting) Setting(c.setting, c.settingValue);
    uploader_.Script(c.behaviour);
    TUltraUcrSubmission submission = Submission();
    const Outcome outcome = Submit(submission);
    EXPECT_EQ(outcome.result, c.result) << qPrintable(outcome.error);
    EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.errorContains)))
        << qPrintable(outcome.error);
    // An error text must not carry the password, whichever step raised it.
    EXPECT_FALSE(outcome.error.contains(Password));
    EXPECT_EQ(submission.ResponseMessageList, c.messages);
    EXPECT_EQ(Identifiers().size(), c.identifierKept ? 1 : 0);
    const QStringList log = LogRows();
    // A wrong count stops the test here, so log[0] exists when it is read below.
    ASSERT_EQ(log.size(), c.logRows);
    if (c.logRows == 1) {
        const QString answer = c.behaviour.answer;
        // The Response column holds the uploader's whole answer, such as "X1, OK, Accepted", while
        // ResponseMessageList has just the message part.
        EXPECT_EQ(log[0], QStringList({ReportKey, SubmissionId(), ReportNumber,
                                       c.successful ? QStringLiteral("true")
                                                    : QStringLiteral("false"),
                                       answer})
                              .join(u'|'));
        // The Message column holds the same XML that the submission hands back to its caller.
        EXPECT_EQ(site_.Value(QStringLiteral("RMS"),
                              QStringLiteral("SELECT Message FROM NIBRS_SubmissionLog"))
                      .toString(),
                  submission.GeneratedUltraXML);
    }
    // Past the URL test the XML generated stands in the submission.
    EXPECT_EQ(submission.GeneratedUltraXML.contains(ReportNumber), c.identifierKept);
    EXPECT_EQ(uploader_.Uploads().size(), c.posted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, UltraUcrSubmissionTableTest,
                         ::testing::ValuesIn(SubmissionCases()),
                         [](const ::testing::TestParamInfo<SubmissionCase>& info) {
                             // GoogleTest takes letters, digits and underscores here and needs
                             // distinct names, so the name of a new row has to keep to that.
                             return std::string(info.param.name);
                         });

TEST_F(UltraUcrSubmissionTest, EmptyXmlIsRefusedBeforeAnyPostWithTheIdentifierKept) {
    // Two spaces count as no XML. The identifier is kept because it is an argument of the
    // generating function and so has to exist before the call.
    const ReplacedReportXml function(QStringLiteral("  "));
    TUltraUcrSubmission submission = Submission();
    EXPECT_EQ(Submit(submission).result, false);
    EXPECT_EQ(submission.ResponseMessageList,
              QStringList{QStringLiteral("Unable to Generate Report XML for submisssion")});
    EXPECT_EQ(Identifiers().size(), 1);
    EXPECT_TRUE(LogRows().isEmpty());
    EXPECT_TRUE(uploader_.Uploads().empty());
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(UltraUcrSubmissionTest, TheRequestCarriesTheXmlAndCredentialsExactlyAsUtf8Soap) {
    // The bare "<" means that this is not well-formed XML, so it has to travel as escaped
    // character data and not as part of the envelope. "&amp;" must arrive as those five characters
    // and not as "&", and the Japanese text shows that the body is UTF-8.
    const QString xml = QStringLiteral("<Submission Note=\"a &amp; b\">Ærø & < 東京</Submission>");
    const ReplacedReportXml function(xml);
    uploader_.Script({.answer = QStringLiteral("X1, OK, Accepted")});
    TUltraUcrSubmission submission = Submission();
    ASSERT_EQ(Submit(submission).result, true);
    ASSERT_EQ(server_.Requests().size(), 1u);
    const test::HttpServer::Request& request = server_.Requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/uploader.asmx");
    EXPECT_EQ(request.Header("Content-Type"), "text/xml; charset=utf-8");
    // The expected value is the namespace, a slash and the operation's name, within double quotes.
    EXPECT_EQ(request.Header("SOAPAction"),
              '"' + (UploaderSoapNamespace + QStringLiteral("/UploadXMLReport")).toUtf8() + '"');
    QXmlStreamReader reader(request.body);
    QHash<QString, QString> values;
    // readNextStartElement goes into an element that the body does not consume, so the loop
    // descends through the envelope to the call. readElementText leaves the reader at the end of a
    // value, ready for its sibling, and the first closing tag met after that ends the loop.
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        if (name == QLatin1String("xml") || name == QLatin1String("UID") ||
            name == QLatin1String("PWD")) {
            EXPECT_EQ(reader.namespaceUri(), UploaderSoapNamespace);
            values.insert(name, reader.readElementText());
        }
    }
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    EXPECT_EQ(values.value(QStringLiteral("xml")), xml);
    EXPECT_EQ(values.value(QStringLiteral("UID")), QStringLiteral("agency1"));
    EXPECT_EQ(values.value(QStringLiteral("PWD")), Password);
    EXPECT_EQ(submission.GeneratedUltraXML, xml);
}

// ---- Identifiers

TEST_F(UltraUcrSubmissionTest, AReportKeepsOneIdentifierForEveryAddAndItsWithdrawal) {
    const ReplacedReportXml function(QStringLiteral("<Submission/>"));
    uploader_.Script({.answer = QStringLiteral("X1, OK, Accepted")});
    TUltraUcrSubmission first = Submission();
    ASSERT_EQ(Submit(first).result, true);
    ASSERT_EQ(Identifiers().size(), 1);
    const QString id = SubmissionId();
    // Groups of 8, 4, 4, 4 and 12 upper-case hexadecimal digits, without braces. With the four
    // hyphens that makes 36 characters, the size given to @SubmissionID above.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(id)
                    .hasMatch())
        << qPrintable(id);

    TUltraUcrSubmission second = Submission();
    ASSERT_EQ(Submit(second).result, true);
    // After a second add, a second row or a changed identifier would show here.
    EXPECT_EQ(Identifiers(), QStringList{ReportKey + u'|' + id});

    test::ScriptedDialogs dialogs;
    EXPECT_TRUE(utUltraUcrSubmission::WithdrawUltraUcrReport(
        ReportKey, ReportNumber, TSubmissionReportType::rtOffenseReport));
    // The first number is the action, 1 for an add and 0 for a withdrawal; the second is the
    // report type, 0 for an offense report. The identifier is the same in the three calls.
    EXPECT_EQ(function.Calls(), (QStringList{QStringLiteral("1|0|") + id,
                                             QStringLiteral("1|0|") + id,
                                             QStringLiteral("0|0|") + id}));
    // The withdrawal is posted and logged just as the two adds are.
    EXPECT_EQ(LogRows().size(), 3);
    EXPECT_EQ(uploader_.Uploads().size(), 3u);
}

TEST_F(UltraUcrSubmissionTest, TheSiteFunctionWritesEachReportWithItsIncidentDate) {
    // With an empty script the uploader judges the XML itself: it accepts the dated report and
    // refuses the undated one.
    uploader_.Script({});
    TUltraUcrSubmission submission = Submission();
    ASSERT_EQ(Submit(submission).result, true);
    EXPECT_EQ(submission.ResponseMessageList, QStringList{QStringLiteral("Report accepted")});
    EXPECT_TRUE(submission.GeneratedUltraXML.contains(QStringLiteral("IncidentDate=\"2026-03-14\"")))
        << qPrintable(submission.GeneratedUltraXML);

    // The date goes after the first submission, so the same report is accepted once and refused
    // the next time.
    site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("UPDATE Offense SET OCCUR_DATE = NULL"));
    TUltraUcrSubmission undated = Submission();
    ASSERT_EQ(Submit(undated).result, false);
    EXPECT_EQ(undated.ResponseMessageList,
              QStringList{QStringLiteral("Administrative segment: the incident date is missing.")});
    // The logged answer has the report's identifier, the status and the message; the submission's
    // list above keeps the message alone.
    EXPECT_TRUE(LogRows().last().endsWith(
        SubmissionId() +
        QStringLiteral(", ERROR, Administrative segment: the incident date is missing.")));
}

// ---- One module for submissions in turn

TEST_F(UltraUcrSubmissionTest, EachSubmissionGoesToTheDatabasesTheConfigurationNamesThen) {
    uploader_.Script({.answer = QStringLiteral("X1, OK, Accepted")});
    TUltraUcrSubmission first = Submission();
    ASSERT_EQ(Submit(first).result, true);

    // The report's database moves to another site's file.
    const test::TestSite other;
    // The second submission works in the other site's database, so the report has to exist there
    // too.
    AddReport(other, ReportKey, ReportNumber);
    // The connection string changes between two submissions of one process, so a connection kept
    // from the first would send the second to the old database.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("UPDATE ConnectLib SET ConnString = :String WHERE ProgramID = "
                                 "'RMS'"),
                  {{QStringLiteral("String"),
                    QStringLiteral("Provider=SQLite;Data Source=") +
                        os::DrivePath(other.Root() + QStringLiteral("/Data/Tervala.db")) +
                        QStringLiteral(";Initial Catalog=RMS")}});
    TUltraUcrSubmission second = Submission();
    ASSERT_EQ(Submit(second).result, true);
    // The first site still has its single row; the second submission's row is in the other site.
    EXPECT_EQ(LogRows().size(), 1);
    EXPECT_EQ(other.Rows(QStringLiteral("RMS"),
                         QStringLiteral("SELECT ReportKey FROM NIBRS_SubmissionLog")),
              QStringList{ReportKey});

    // The program finds the other site, whose settings name no uploader.
    const test::ScopedProgramFile program(other.Root() + QStringLiteral("/Tervala.App/offense"));
    // This submission takes its settings from the other site and stops at the missing URL, so the
    // upload count below stays at 2.
    TUltraUcrSubmission third = Submission();
    EXPECT_EQ(Submit(third).result, false);
    EXPECT_EQ(third.ResponseMessageList,
              QStringList{QStringLiteral("NBIRS Web Service URL has not been configured, Pease "
                                         "Contact you IT Administrator")});
    EXPECT_EQ(uploader_.Uploads().size(), 2u);
}

TEST_F(UltraUcrSubmissionTest, ASubmissionBegunWhileAnotherAwaitsItsAnswerKeepsItsOwnReport) {
    const QString otherKey = QStringLiteral("REPORTKEY0000000000002");
    const QString otherNumber = QStringLiteral("SO26OFF000002");
    AddReport(site_, otherKey, otherNumber);
    // The delay gives the inner submission time to start while the outer one waits.
    uploader_.Script({.answer = QStringLiteral("X1, OK, Accepted"), .delayMs = 100});
    TUltraUcrSubmission inner = Submission();
    inner.ReportUniqueKey = otherKey;
    inner.ReportOrvNumber = otherNumber;
    std::optional<bool> innerResult;
    // The zero timer fires once the outer submission runs an event loop, which it does while it
    // waits for its answer. The inner submission then runs to its end inside the outer one, so
    // state shared between the two would mix their reports. If the timer did not fire, innerResult
    // would stay empty and fail its check.
    QTimer::singleShot(0, [&] { innerResult = Submit(inner).result; });
    TUltraUcrSubmission outer = Submission();
    EXPECT_EQ(Submit(outer).result, true);
    EXPECT_EQ(innerResult, true);
    for (const auto& [key, number, submission] :
         {std::tuple{ReportKey, ReportNumber, &outer}, {otherKey, otherNumber, &inner}}) {
        EXPECT_TRUE(submission->GeneratedUltraXML.contains(number));
        const QStringList logged = site_.Rows(
            QStringLiteral("RMS"),
            QStringLiteral("SELECT ReportOrvNumber, Message FROM NIBRS_SubmissionLog WHERE "
                           "ReportKey = :Key"),
            {{QStringLiteral("Key"), key}});
        // One row for the report, with its own number and XML. A mix-up would show as the other
        // report's number or as two rows under one key.
        EXPECT_EQ(logged, QStringList{number + u'|' + submission->GeneratedUltraXML.trimmed()});
    }
}

// ---- Withdrawal

TEST_F(UltraUcrSubmissionTest, AReportNeverSubmittedIsWithdrawnWithoutAConnection) {
    // No identifier is stored for the report, so there is nothing to withdraw: the call succeeds
    // without a request and does not make an identifier on the way.
    test::ScriptedDialogs dialogs;
    EXPECT_TRUE(utUltraUcrSubmission::WithdrawUltraUcrReport(
        ReportKey, ReportNumber, TSubmissionReportType::rtOffenseReport));
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(Identifiers().isEmpty());
}

TEST_F(UltraUcrSubmissionTest, ARefusedWithdrawalShowsTheServiceLinesAndAFailedOneRaises) {
    // The stored identifier makes the withdrawal go to the uploader; without one it would succeed
    // with no request, as in the test above.
    site_.Execute(QStringLiteral("RMS"),
                  QStringLiteral("INSERT INTO NIBRS_SubmissionID (UniqueKey, ReportFKey, "
                                 "SubmissionID) VALUES ('S1', :Key, 'ABC')"),
                  {{QStringLiteral("Key"), ReportKey}});
    uploader_.Script({.answer = QStringLiteral("ABC, ERROR, Unknown submission")});
    {
        test::ScriptedDialogs dialogs;
        // This gives just the opening words of the box; the full text is compared below.
        dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("Process aborted."));
        EXPECT_FALSE(utUltraUcrSubmission::WithdrawUltraUcrReport(
            ReportKey, ReportNumber, TSubmissionReportType::rtOffenseReport));
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown()[0].text,
                  QStringLiteral("Process aborted.  The crime reporting service was unable to "
                                 "process the request and returned the following error: \n\n"
                                 "Unknown submission"));
    }
    // With the connection dropped there is no service line to show, so the error goes to the
    // caller. It is not logged either: the one row at the end belongs to the refused withdrawal.
    uploader_.Script({.hangup = true});
    test::ScriptedDialogs dialogs;
    EXPECT_THROW(utUltraUcrSubmission::WithdrawUltraUcrReport(
                     ReportKey, ReportNumber, TSubmissionReportType::rtOffenseReport),
                 soap::ECallError);
    EXPECT_EQ(LogRows().size(), 1);
}

// ---- Time-outs and certificates

TEST_F(UltraUcrSubmissionTest, TheTimeOutsAreReadAgainBeforeEveryPost) {
    // The script stays in force for both submissions. An answer after 400 ms is in time under the
    // first receive time-out and too late once that is 100 ms, so a time-out read once and kept
    // would let the second submission through.
    uploader_.Script({.answer = QStringLiteral("X1, OK, Accepted"), .delayMs = 400});
    TUltraUcrSubmission first = Submission();
    EXPECT_EQ(Submit(first).result, true);
    Setting("WebServiceReceiveTimeout", QStringLiteral("100"));
    TUltraUcrSubmission second = Submission();
    const Outcome outcome = Submit(second);
    EXPECT_FALSE(outcome.result);
    EXPECT_TRUE(outcome.error.contains(QLatin1String("no answer within 100 ms")))
        << qPrintable(outcome.error);
    EXPECT_EQ(LogRows().size(), 1);
}

TEST_F(UltraUcrSubmissionTest, AnUntrustedCertificateFailsNamingTheAddressWithNothingLogged) {
    test::TempTree tree;
    QSslCertificate certificate;
    QSslKey key;
    ASSERT_TRUE(test::MakeUntrustedCertificate(tree.Path(), certificate, key));
    test::HttpServer secure(certificate, key);
    // The HTTPS server has a working uploader behind it, so a client that accepted the certificate
    // would succeed and fail the checks below.
    const site::UltraUploader uploader(secure);
    const QString address = secure.UrlOf(UploaderPath, QStringLiteral("https"));
    Setting("WebServiceURL", address);
    TUltraUcrSubmission submission = Submission();
    const Outcome outcome = Submit(submission);
    EXPECT_FALSE(outcome.result);
    EXPECT_TRUE(outcome.error.contains(address)) << qPrintable(outcome.error);
    // The connection fails at the certificate, before an HTTP request is sent, so neither the
    // report nor the password has gone out.
    EXPECT_TRUE(secure.Requests().empty());
    EXPECT_TRUE(LogRows().isEmpty());
}

// ---- The site program's serve

TEST_F(UltraUcrSubmissionTest, ServingPointsTheSitesSubmissionAtTheUploaderOnce) {
    // The second run has to replace the setting or leave it; another insert would give two rows
    // where the comparison wants one.
    for (int run = 0; run < 2; ++run)
        site::PublishUltraUploader(site_, uploader_);
    EXPECT_EQ(site_.Rows(QStringLiteral("CFG"),
                         QStringLiteral("SELECT VariableValue FROM SharedINI WHERE VariableGroup "
                                        "= 'RMS_AlabamaUltraUcr' AND VariableId = "
                                        "'WebServiceURL'")),
              QStringList{uploader_.Address()});
}

// ---- The interface

TEST_F(UltraUcrSubmissionTest, WithTheWsdlTheClientPostsToTheLocationItNames) {
    // This server offers the WSDL and nothing else, and the location written in it is the
    // uploader's address. A client that posted back to where it had read the WSDL would miss the
    // uploader.
    test::HttpServer describer;
    describer.Answer("/describe.asmx", 200, "text/xml",
                     soap::WriteWsdl(UploaderSoapDescription(), UploaderServiceName,
                                     UploaderPortName, uploader_.Address()));
    uploader_.Script({.answer = QStringLiteral("X1, OK, Accepted")});
    const auto service =
        GetUploaderSoap(true, describer.UrlOf(QStringLiteral("/describe.asmx?wsdl")), nullptr);
    EXPECT_EQ(service->UploadXMLReport(QStringLiteral("<x/>"), QStringLiteral("u"),
                                       QStringLiteral("p")),
              QStringList{QStringLiteral("X1, OK, Accepted")});
    ASSERT_EQ(uploader_.Uploads().size(), 1u);
    // One GET for the description and no post, which went to the uploader instead.
    EXPECT_EQ(describer.Requests().size(), 1u);
    EXPECT_EQ(describer.Requests().front().method, "GET");

    // The uploader's own WSDL names its own address.
    EXPECT_EQ(GetUploaderSoap(true, uploader_.Address() + QStringLiteral("?wsdl"), nullptr)
                  ->Client()
                  .Address(),
              QUrl(uploader_.Address()));
    // Without the WSDL the address comes from the host constant. Just the address is read here, so
    // no request goes out to it.
    EXPECT_EQ(GetUploaderSoap(false, QString(), nullptr)->Client().Address(),
              QUrl(UploaderHost + QStringLiteral("/uploader.asmx")));
}

TEST_F(UltraUcrSubmissionTest, TheOrdinanceTypeTravelsAsTypeAndTheNamespaceIsOneConstant) {
    EXPECT_TRUE(UploaderSoapNamespace.startsWith(QLatin1String("https://")));
    EXPECT_TRUE(QUrl(UploaderSoapNamespace).host().endsWith(QLatin1String(".invalid")));
    EXPECT_TRUE(UploaderSoapNamespace.endsWith(QLatin1String("/ultra/Uploader.asmx")));
    soap::Client client(UploaderSoapInterface(), QUrl(uploader_.Address()));
    std::vector<soap::Element> arguments;
    // The values are given without names, in the operation's order, and the client takes the names
    // from the interface description. So "7" has to arrive under Type, and Type_ must not appear
    // in the request.
    for (const char* value : {"7", "LO-1", "Noise", "SO0000000", "ADMIN", "agency1", "pw"})
        arguments.push_back(soap::Element::Text({}, QLatin1String(value)));
    // The call is expected to fail, but the request has been recorded by then, and the request is
    // what the checks below read.
    EXPECT_THROW(client.Call(QStringLiteral("AddLocalOrdinance"), std::move(arguments)),
                 soap::ECallError);
    ASSERT_EQ(server_.Requests().size(), 1u);
    const soap::Element call = soap::ReadEnvelope(server_.Requests().front().body);
    EXPECT_EQ(call.name, QLatin1String("AddLocalOrdinance"));
    EXPECT_EQ(call.ChildText(u"Type"), QStringLiteral("7"));
    EXPECT_EQ(call.Child(u"Type_"), nullptr);
    EXPECT_EQ(server_.Requests().front().Header("SOAPAction"),
              '"' + (UploaderSoapNamespace + QStringLiteral("/AddLocalOrdinance")).toUtf8() + '"');
    const soap::Service& service = UploaderSoapInterface();
    EXPECT_EQ(service.operations.size(), 8u);
    // FindType gives null for a type that the description lacks, and the streamed name tells which
    // one it was.
    for (const char* type : {"ArrayOfString", "codes", "guid"})
        EXPECT_NE(service.FindType(QLatin1String(type)), nullptr) << type;
}

}  // namespace
