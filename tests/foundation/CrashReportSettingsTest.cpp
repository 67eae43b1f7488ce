/*
 * Checks how a site's ErrorReporting.ini decides where crash reports go, and how the user fields
 * put into a report are trimmed, cut and ordered. The settings test builds a folder tree, points
 * the program path into it, lets ConfigureCrashReport overwrite marked options and compares a
 * one-line text of the result. The field tests work on string lists, either passed in or the
 * shared ones behind CrashReportFieldNames and CrashReportFieldValues, which the last test saves
 * and puts back.
 */
#include "foundation/utCrashReport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Prints just the settings that the chosen method uses, so one string comparison covers a case and
// a wrong port or account shows in the failure text. Settings left out of a text, such as the
// message for Sendmail, go unchecked.
QString Describe(const os::CrashSendSettings& s) {
    switch (s.method) {
        case os::CrashSendMethod::None:
            return QStringLiteral("none");
        case os::CrashSendMethod::MailClient:
            return QStringLiteral("mail client to %1 | %2 | %3")
                .arg(s.emailDestAddress, s.subject, s.message);
        case os::CrashSendMethod::Sendmail:
            return QStringLiteral("sendmail from %1 to %2 | %3")
                .arg(s.smtpFrom, s.emailDestAddress, s.subject);
        case os::CrashSendMethod::Smtp:
            // The port is a number and needs an arg call of its own. Each call fills the lowest
            // markers still open, so the last one fills %3 to %6.
            return QStringLiteral("smtp %1:%2 as %3/%4 from %5 to %6")
                .arg(s.smtpHost)
                .arg(s.smtpPort)
                .arg(s.smtpUserID, s.smtpPassword, s.smtpFrom, s.emailDestAddress);
        case os::CrashSendMethod::Http:
        case os::CrashSendMethod::Https:
        case os::CrashSendMethod::Ftp:
            return QStringLiteral("%1 %2 port %3 as %4/%5")
                .arg(s.method == os::CrashSendMethod::Http    ? QStringLiteral("http")
                     : s.method == os::CrashSendMethod::Https ? QStringLiteral("https")
                                                              : QStringLiteral("ftp"))
                .arg(s.url)
                .arg(s.webPort)
                .arg(s.webUser, s.webPassword);
    }
    return {};
}

// Fills in the fields of every destination whatever the method, so that Method alone decides which
// are used. WebPort, Subject and Message are left out to let the defaults show; a case appends
// them as whole lines, which still fall into this section because it is the last.
QByteArray Settings(const char* method) {
    return QByteArray("[ErrorReporting]\nMethod=") + method +
           "\nEmailDestAddress=support@site.example\nSMTPFrom=rms@site.example\n"
           "SMTPHost=mail.site.example\nSMTPPort=2525\nSMTPUserID=rms\nSMTPPassword=pw\n"
           "URL=reports.site.example/upload\nWebUser=wu\nWebPassword=wp\n";
}

}  // namespace

TEST(ConfigureCrashReport, SettingsFileChoosesTheSender) {
    const QString message = QStringLiteral(
        "An untrapped exception occured, see attached log and screenshot for more details.");
    struct Case {
        const char* name;
        QByteArray settings;  // "-" no settings file
        bool siteFound;
        QString expected;
    } cases[] = {
        {"0", Settings("0"), true, QStringLiteral("none")},
        {"1", Settings("1"), true,
         QStringLiteral(
             "mail client to support@site.example | Technical support from: offense | ") +
             message},
        {"2", Settings("2"), true,
         QStringLiteral("sendmail from rms@site.example to support@site.example | Technical "
                        "support from: offense")},
        {"3", Settings("3"), true,
         QStringLiteral("smtp mail.site.example:2525 as rms/pw from rms@site.example to "
                        "support@site.example")},
        {"4", Settings("4"), true,
         QStringLiteral("http reports.site.example/upload port 80 as wu/wp")},
        {"5", Settings("5"), true,
         QStringLiteral("https reports.site.example/upload port 443 as wu/wp")},
        {"6", Settings("6"), true,
         QStringLiteral("ftp reports.site.example/upload port 21 as wu/wp")},
        {"WebPort", Settings("5") + "WebPort=8443\n", true,
         QStringLiteral("https reports.site.example/upload port 8443 as wu/wp")},
        {"Subject and Message", Settings("1") + "Subject=S\nMessage=M\n", true,
         QStringLiteral("mail client to support@site.example | S | M")},
        {"9 keeps the compiled-in settings", Settings("9"), true,
         QStringLiteral("ftp compiled port 2121 as /")},
        {"no settings file: HTTP on port 80", "-", true,
         QStringLiteral("http compiled port 80 as /")},
        {"configuration folder not found", Settings("4"), false,
         QStringLiteral("ftp compiled port 2121 as /")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempTree tree;
        // The configuration is looked for in Tervala.Cfg beside the program's folder. With
        // siteFound false the same files exist under another name, and the compiled-in values must
        // come through untouched, unlike a found site without ErrorReporting.ini, which falls back
        // to HTTP on port 80.
        const QString folder =
            c.siteFound ? QStringLiteral("Tervala.Cfg/") : QStringLiteral("Elsewhere/");
        tree.WriteFile(folder + QStringLiteral("Tervala.ini"));
        if (c.settings != "-")
            tree.WriteFile(folder + QStringLiteral("ErrorReporting.ini"), c.settings);
        test::ScopedProgramFile program(tree.Path() + QStringLiteral("/Tervala.App/offense"));

        os::CrashReportOptions options;  // compiled-in values, told apart by a marker
        // Port 2121 differs from the defaults 80, 443 and 21. A result of "ftp compiled port 2121"
        // therefore means nothing was overwritten, while "http compiled port 80" means method and
        // port were replaced and the address kept.
        options.send.method = os::CrashSendMethod::Ftp;
        options.send.url = QStringLiteral("compiled");
        options.send.webPort = 2121;
        os::CrashInfo info;
        info.type = &typeid(Exception);
        ASSERT_TRUE(ConfigureCrashReport(info, options));
        EXPECT_EQ(Describe(options.send), c.expected);
        // Expected in every case, even where no configuration folder is found, so it does not
        // depend on the site's settings.
        EXPECT_EQ(options.archivePassword.size(), 38);
    }
}

TEST(TTvCustomErrorInfo, FieldsAreTrimmedCutAndAppended) {
    QStringList names{QStringLiteral("TVUserName"), QStringLiteral("TVFullName")};
    QStringList values{QStringLiteral("jdoe")};  // TVFullName has no value
    // The value list may be shorter than the name list: a name without a value reads as empty, and
    // so does a name that is not in the list, such as the state here.
    const TTvCustomErrorInfo partial(names, values);
    EXPECT_EQ(partial.UserName(), QStringLiteral("jdoe"));
    EXPECT_EQ(partial.FullName(), QString());
    EXPECT_EQ(partial.State(), QString());

    values.append(QStringLiteral("Jane Doe"));
    TTvCustomErrorInfo info(names, values);
    // Blanks go before the cut to 20 characters. Cutting first would spend two places on the
    // leading blanks and leave only "a-very-long-user-n".
    info.SetUserName(QStringLiteral("  a-very-long-user-name-indeed  "));
    info.SetState(QStringLiteral(" Texas "));
    // A length of 0 means no cut, but the value is still trimmed.
    info.SetFieldValue(QStringLiteral("Free"), QStringLiteral(" no limit "), 0);
    // The object writes through to the caller's lists: a known name keeps its place, a new one is
    // appended to both lists.
    EXPECT_EQ(names, QStringList({QStringLiteral("TVUserName"), QStringLiteral("TVFullName"),
                                  QStringLiteral("TVState"), QStringLiteral("Free")}));
    EXPECT_EQ(values,
              QStringList({QStringLiteral("a-very-long-user-nam"), QStringLiteral("Jane Doe"),
                           QStringLiteral("Te"), QStringLiteral("no limit")}));

    TTvCustomErrorInfo own;
    own.SetAgencyAbbrev(QStringLiteral("ABCDE"));
    EXPECT_EQ(own.AgencyAbbrev(), QStringLiteral("ABCD"));
}

TEST(AddCrashReportCustomData, FixedOrderAndLengths) {
    // These are references, so the assignments below change the lists that the crash reporter
    // reads. Both are restored at the end for the tests that run after this one in the same
    // process.
    QStringList& names = CrashReportFieldNames();
    QStringList& values = CrashReportFieldValues();
    const QStringList savedNames = names;
    const QStringList savedValues = values;
    // As the login fills them, though in another order and with overlong values.
    names = {QStringLiteral("TVState"),    QStringLiteral("TVFullName"),
             QStringLiteral("TVPerNo"),    QStringLiteral("Other"),
             QStringLiteral("TVUserName"), QStringLiteral("TVAgencyAbbrev")};
    values = {QStringLiteral("TX"), QString(60, u'N'), QStringLiteral("1234567890123456789"),
              QStringLiteral("x"), QStringLiteral("jdoe")};  // TVAgencyAbbrev has no value
    QStringList data{QStringLiteral("left over")};
    AddCrashReportCustomData(data);
    // The earlier content of the list is gone and the order is fixed, whatever order the names
    // came in. The 19 digits are cut to 15 and the 60 letters to 50; the unknown name "Other" and
    // the field without a value are left out.
    EXPECT_EQ(data, QStringList({QStringLiteral("TVPerNo=123456789012345"),
                                 QStringLiteral("TVUserName=jdoe"),
                                 QStringLiteral("TVFullName=") + QString(50, u'N'),
                                 QStringLiteral("TVState=TX")}));
    names = savedNames;
    values = savedValues;
}
