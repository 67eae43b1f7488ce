/*
 * Checks the crash reporter without sending anything: the upload address made from the settings,
 * when a destination counts as given, the zip with its password, the mail and the text of the
 * report. The archive is read back with the test's own zip reader, and the mail is taken apart by
 * hand down to the decoded attachment.
 */
#include "platform/os/CrashReporterArchive.h"
#include "platform/os/CrashReporterReport.h"
#include "platform/os/CrashReporterSend.h"
#include "platform/os/VersionInfo.h"
#include "tests/support/ZipReader.h"

#include <gtest/gtest.h>

// A port in the address wins over webPort: "reports.example:8443/up" with 443 keeps 8443. Http
// leaves a given https alone, while Https and Ftp put their own scheme in place of http. The port
// is written out even when it is the usual one for the scheme.
TEST(CrashReporter, UploadAddressFollowsTheMethod) {
    struct Case {
        os::CrashSendMethod method;
        const char* url;
        int webPort;
        const char* expected;
    } cases[] = {
        {os::CrashSendMethod::Http, "reports.example/up", 80, "http://reports.example:80/up"},
        {os::CrashSendMethod::Http, "http://reports.example:8080/up", 80,
         "http://reports.example:8080/up"},
        {os::CrashSendMethod::Http, "https://reports.example/up", 443,
         "https://reports.example:443/up"},
        {os::CrashSendMethod::Https, "http://reports.example/up", 443,
         "https://reports.example:443/up"},
        {os::CrashSendMethod::Https, "reports.example:8443/up", 443,
         "https://reports.example:8443/up"},
        {os::CrashSendMethod::Ftp, "files.example/in/", 21, "ftp://files.example:21/in/"},
        {os::CrashSendMethod::Ftp, "http://files.example/in/", 2121,
         "ftp://files.example:2121/in/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        os::CrashSendSettings settings;
        settings.method = c.method;
        settings.url = QLatin1String(c.url);
        settings.webPort = c.webPort;
        EXPECT_EQ(os::CrashUploadUrl(settings).toString(), QLatin1String(c.expected));
    }
}

TEST(CrashReporter, NoDestinationNoSending) {
    os::CrashSendSettings settings;  // compiled in: HTTP without a URL
    EXPECT_FALSE(settings.HasDestination());
    // The text returned is the error, so not empty means that nothing was sent.
    EXPECT_FALSE(os::SendCrashArchive(settings, {QStringLiteral("r.zip"), "zip"}).isEmpty());
    settings.method = os::CrashSendMethod::Sendmail;
    // Mail does not go by the address for uploads: with only this set there is still no
    // destination.
    settings.url = QStringLiteral("http://reports.example/");
    EXPECT_FALSE(settings.HasDestination());
    settings.emailDestAddress = QStringLiteral("support@site.example");
    EXPECT_TRUE(settings.HasDestination());
}

TEST(CrashReporter, ArchiveOpensOnlyWithItsPassword) {
    const QByteArray report = "[Exception]\n  Message: failed\n";
    const QByteArray archive = os::ZipInMemory(
        {{QStringLiteral("offense.txt"), report}, {QStringLiteral("screenshot.png"), "PNG"}},
        QStringLiteral("{password}"));
    // The names can be listed without the password; only the contents need it.
    EXPECT_EQ(test::ZipEntryNames(archive),
              QStringList({QStringLiteral("offense.txt"), QStringLiteral("screenshot.png")}));
    EXPECT_EQ(
        test::ReadZipEntry(archive, QStringLiteral("offense.txt"), QStringLiteral("{password}")),
        report);
    // Both a wrong password and none at all must give no value, rather than garbled bytes.
    EXPECT_FALSE(
        test::ReadZipEntry(archive, QStringLiteral("offense.txt"), QStringLiteral("{wrong}")));
    EXPECT_FALSE(test::ReadZipEntry(archive, QStringLiteral("offense.txt")));
    EXPECT_FALSE(archive.contains("Message: failed"));
}

TEST(CrashReporter, MailCarriesTheArchiveAsAttachment) {
    os::CrashSendSettings settings;
    settings.emailDestAddress = QStringLiteral("support@site.example");
    settings.smtpFrom = QStringLiteral("rms@site.example");
    // The line break in the subject is expected to come out as one blank, which keeps the Bcc text
    // inside the Subject line.
    settings.subject = QStringLiteral("Technical support from: offense\r\nBcc: x@evil.example");
    settings.message = QStringLiteral("See attached log.\nThank you.");
    const QByteArray archive(300, '\x7f');
    const QByteArray mail =
        os::CrashMailMessage(settings, {QStringLiteral("offense_20240101_120000.zip"), archive});
    // No header can be slipped in through a setting.
    EXPECT_TRUE(
        mail.startsWith("From: rms@site.example\r\nTo: support@site.example\r\n"
                        "Subject: Technical support from: offense Bcc: x@evil.example\r\n"));
    // The body starts after the first empty line, and its bare \n becomes the \r\n that mail
    // needs.
    EXPECT_TRUE(mail.contains("\r\n\r\nSee attached log.\r\nThank you.\r\n"));
    const qsizetype start = mail.indexOf("filename=\"offense_20240101_120000.zip\"\r\n\r\n");
    // Asserted, as the positions below are counted from here.
    ASSERT_GE(start, 0);
    const qsizetype body = mail.indexOf("\r\n\r\n", start) + 4;
    // The attachment runs from the empty line after its headers to the next "--", which opens the
    // closing boundary. Base64 has no "-", so the search cannot stop inside the data.
    const QByteArray encoded = mail.mid(body, mail.indexOf("--", body) - body);
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(encoded).replace("\r\n", "")), archive);
}

TEST(CrashReporter, TheReportCarriesTheProgramsVersion) {
    const QString version = os::ProgramVersion().fileVersion;
    ASSERT_FALSE(version.isEmpty());
    // Only the text before "[Exception]", so a version that stands further down does not count.
    const QString application =
        os::BuildCrashReport({}).section(QStringLiteral("[Exception]"), 0, 0);
    EXPECT_TRUE(application.contains(QStringLiteral("Version: ") + version + u'\n'))
        << application.toStdString();
}
