/*
 * Carries a packed crash archive to its destination over HTTP, FTP or SMTP with libcurl, through a
 * sendmail program, or as a draft in the user's mail client. SendCrashArchive first checks that
 * the chosen method has what it needs, then hands over to one sender per transport. The libcurl
 * senders share NewCurl for time-outs and allowed protocols, SetLogin for credentials and Perform
 * for the result. SMTP and sendmail pass on the same text from CrashMailMessage. Failures travel
 * back as text, and an empty string means success at each level.
 */
#include "platform/os/CrashReporterSend.h"

#include "platform/os/Mail.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <curl/curl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace os {

namespace {

constexpr long ConnectSeconds = 15;
constexpr long TransferSeconds = 120;
// Applies separately to starting and to finishing, so RunProcess can block for about twice this
// time.
constexpr int ProcessMilliseconds = 60000;

// A read position in bytes owned by someone else; the byte array behind it must stay alive and
// unchanged until the transfer ends.
struct Reader {
    const char* data;
    size_t left;
};

// Fills libcurl's buffer from the Reader and moves it forward. With 100 bytes left and room for
// 64, the calls return 64, then 36, then 0, and 0 tells libcurl that the upload is complete.
size_t ReadChunk(char* buffer, size_t size, size_t count, void* user) {
    auto* reader = static_cast<Reader*>(user);
    const size_t n = std::min(size * count, reader->left);
    std::memcpy(buffer, reader->data, n);
    reader->data += n;
    reader->left -= n;
    return n;
}

// Claims to have consumed everything, because a smaller count makes libcurl abort the transfer.
// Without this callback libcurl would write the server's answer to standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// Prepares a handle with the settings common to the transports. The result is null when libcurl
// gives no handle, so callers test it before use. The protocol list makes libcurl refuse a URL of
// another scheme.
Curl NewCurl(const QByteArray& url, const char* protocols) {
    Curl curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return curl;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, protocols);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, TransferSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &DiscardBody);
    return curl;
}

// libcurl keeps its own copies of the texts it is given.
void SetLogin(CURL* curl, const QString& user, const QString& password) {
    // Without a user name the password is ignored too, and the transfer goes out without a login.
    if (user.isEmpty()) return;
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.toUtf8().constData());
}

QString Perform(CURL* curl) {
    const CURLcode code = curl_easy_perform(curl);
    return code == CURLE_OK ? QString() : QString::fromUtf8(curl_easy_strerror(code));
}

// Posts the archive as the one part, named "file", of a multipart form. Redirects are not
// followed, so a 302 comes back as "The server answered 302".
QString SendHttp(const CrashSendSettings& settings, const CrashArchive& archive) {
    const QUrl url = CrashUploadUrl(settings);
    const QByteArray address = url.toEncoded();
    const char* protocols = url.scheme() == QLatin1String("https") ? "https" : "http";
    Curl curl = NewCurl(address, protocols);
    if (!curl) return QStringLiteral("libcurl could not be started");
    SetLogin(curl.get(), settings.webUser, settings.webPassword);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPAUTH, CURLAUTH_BASIC);

    // The handle merely points to the form, so the form must live until Perform has returned; the
    // same holds for the header list below.
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form(curl_mime_init(curl.get()),
                                                               &curl_mime_free);
    curl_mimepart* part = curl_mime_addpart(form.get());
    curl_mime_name(part, "file");
    curl_mime_filename(part, archive.fileName.toUtf8().constData());
    curl_mime_type(part, "application/zip");
    curl_mime_data(part, archive.data.constData(), static_cast<size_t>(archive.data.size()));
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, form.get());

    // An empty value removes the Expect header, which libcurl may add to larger posts and which
    // makes it wait for the server's go-ahead before sending the body.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Expect:"), &curl_slist_free_all);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    if (const QString failure = Perform(curl.get()); !failure.isEmpty()) return failure;
    // libcurl reports success for a completed exchange whatever the status, so a 404 or 500 has to
    // be recognised here.
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300 ? QString()
                                         : QStringLiteral("The server answered %1").arg(status);
}

QString SendFtp(const CrashSendSettings& settings, const CrashArchive& archive) {
    QUrl url = CrashUploadUrl(settings);
    // A path that names a folder gets the archive's name: an empty path becomes "/a.zip" and
    // "/in/" becomes "/in/a.zip". A path such as "/in/x.zip" is taken as the target file itself.
    if (url.path().isEmpty() || url.path().endsWith(u'/'))
        url.setPath(url.path() + (url.path().isEmpty() ? QStringLiteral("/") : QString()) +
                    archive.fileName);
    Curl curl = NewCurl(url.toEncoded(), "ftp,ftps");
    if (!curl) return QStringLiteral("libcurl could not be started");
    SetLogin(curl.get(), settings.webUser, settings.webPassword);
    Reader reader{archive.data.constData(), static_cast<size_t>(archive.data.size())};
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &ReadChunk);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &reader);
    curl_easy_setopt(curl.get(), CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(archive.data.size()));
    return Perform(curl.get());
}

// Sends the mail directly to the configured server. The envelope addresses given to libcurl decide
// who receives it; the From and To lines inside the message are just text to the server.
QString SendSmtp(const CrashSendSettings& settings, const CrashArchive& archive) {
    const QByteArray url =
        QStringLiteral("smtp://%1:%2").arg(settings.smtpHost).arg(settings.smtpPort).toUtf8();
    Curl curl = NewCurl(url, "smtp,smtps");
    if (!curl) return QStringLiteral("libcurl could not be started");
    SetLogin(curl.get(), settings.smtpUserID, settings.smtpPassword);
    // A login never crosses the network in clear; without one, TLS when offered.
    curl_easy_setopt(
        curl.get(), CURLOPT_USE_SSL,
        static_cast<long>(settings.smtpUserID.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    // The angle brackets are part of the SMTP address form, for the sender here and for the
    // recipients below.
    const QByteArray from = u'<' + settings.smtpFrom.toUtf8() + u'>';
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(nullptr,
                                                                           &curl_slist_free_all);
    // "a; b" yields two recipients, trimmed of blanks. The list is released before appending
    // because curl_slist_append hands back the head of the same list, which reset must not free.
    for (const QString& to : settings.emailDestAddress.split(u';', Qt::SkipEmptyParts))
        recipients.reset(curl_slist_append(recipients.release(),
                                           ('<' + to.trimmed().toUtf8() + '>').constData()));
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
    // Kept in a local variable because the Reader points into it during Perform. No size is
    // announced, so the end of the message is the 0 from ReadChunk.
    const QByteArray message = CrashMailMessage(settings, archive);
    Reader reader{message.constData(), static_cast<size_t>(message.size())};
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, &ReadChunk);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, &reader);
    return Perform(curl.get());
}

// Runs a program, feeds it the input and waits for its end. Success needs a normal exit with code
// 0; otherwise the program's error output becomes part of the returned text.
QString RunProcess(const QString& program, const QStringList& arguments, const QByteArray& input) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(ProcessMilliseconds))
        return program + QStringLiteral(" could not be started");
    process.write(input);
    // The program sees the end of its input once the buffered data is written; a reader such as
    // sendmail would otherwise wait until the time-out.
    process.closeWriteChannel();
    if (!process.waitForFinished(ProcessMilliseconds)) {
        process.kill();
        // Waits for the killed child to be gone before the QProcess object is destroyed.
        process.waitForFinished();
        return program + QStringLiteral(" did not finish");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") +
               QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {};
}

QString SendWithSendmail(const CrashSendSettings& settings, const CrashArchive& archive) {
    QString sendmail = QStandardPaths::findExecutable(QStringLiteral("sendmail"));
    // The sbin and lib folders are often absent from an ordinary user's PATH, so they are searched
    // second.
    if (sendmail.isEmpty())
        sendmail = QStandardPaths::findExecutable(
            QStringLiteral("sendmail"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/lib")});
    if (sendmail.isEmpty()) return QStringLiteral("No sendmail program is installed");
    // With -t the recipients come from the message's header lines, and -oi keeps a line holding a
    // single dot from ending the message.
    return RunProcess(sendmail, {QStringLiteral("-t"), QStringLiteral("-oi")},
                      CrashMailMessage(settings, archive));
}

// The mail client reads the attachment after xdg-email has returned, from an
// in-memory file that stays open for the rest of the run.
QString SendWithMailClient(const CrashSendSettings& settings, const CrashArchive& archive) {
    const int fd = memfd_create(archive.fileName.toUtf8().constData(), MFD_CLOEXEC);
    if (fd < 0) return QStringLiteral("The attachment could not be prepared");
    // write may accept fewer bytes than offered, so the loop goes on from where it stopped.
    for (qsizetype done = 0; done < archive.data.size();) {
        const ssize_t n = write(fd, archive.data.constData() + done,
                                static_cast<size_t>(archive.data.size() - done));
        if (n <= 0) {
            close(fd);
            return QStringLiteral("The attachment could not be prepared");
        }
        done += n;
    }
    MailDraft draft;
    draft.subject = settings.subject;
    draft.body = settings.message;
    draft.to = QStringList{settings.emailDestAddress};
    // The path leads through this process's descriptor table, so it works for another program just
    // as long as this process runs and keeps fd open.
    draft.attachments = QStringList{QStringLiteral("/proc/%1/fd/%2").arg(getpid()).arg(fd)};
    return ComposeMail(draft);
}

QString WithScheme(const QString& url, const QString& scheme) {
    return url.contains(QLatin1String("://")) ? url : scheme + QStringLiteral("://") + url;
}

}  // namespace

// Tells whether the fields the chosen method depends on are filled in; blanks alone count as
// empty. It does not check that an address or URL is well formed.
bool CrashSendSettings::HasDestination() const {
    switch (method) {
        case CrashSendMethod::None:
            return false;
        case CrashSendMethod::MailClient:
        case CrashSendMethod::Sendmail:
            return !emailDestAddress.trimmed().isEmpty();
        case CrashSendMethod::Smtp:
            return !emailDestAddress.trimmed().isEmpty() && !smtpHost.trimmed().isEmpty();
        case CrashSendMethod::Http:
        case CrashSendMethod::Https:
        case CrashSendMethod::Ftp:
            return !url.trimmed().isEmpty();
    }
    return false;
}

void InitializeSending() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

QUrl CrashUploadUrl(const CrashSendSettings& settings) {
    QUrl url;
    switch (settings.method) {
        case CrashSendMethod::Https:
            url = QUrl(WithScheme(settings.url.trimmed(), QStringLiteral("https")));
            url.setScheme(QStringLiteral("https"));
            break;
        case CrashSendMethod::Ftp:
            url = QUrl(WithScheme(settings.url.trimmed(), QStringLiteral("ftp")));
            // An explicit ftps address keeps its encryption; another scheme is turned into ftp.
            if (url.scheme() != QLatin1String("ftps")) url.setScheme(QStringLiteral("ftp"));
            break;
        default:
            url = QUrl(WithScheme(settings.url.trimmed(), QStringLiteral("http")));
            // An https address entered under the Http method is kept and not downgraded.
            if (url.scheme() != QLatin1String("https")) url.setScheme(QStringLiteral("http"));
            break;
    }
    // QUrl gives -1 when the text names no port: "host:8080/up" keeps 8080, while "host/up" gets
    // webPort.
    if (url.port() == -1) url.setPort(settings.webPort);
    return url;
}

QByteArray CrashMailMessage(const CrashSendSettings& settings, const CrashArchive& archive) {
    // The underscore is not in the base64 alphabet, so no line of the encoded archive can look
    // like this boundary.
    const QByteArray boundary = "=_crash_report_boundary";
    // A header value stays on its line; the text's line ends become CR LF.
    auto header = [](const QString& value) { return value.simplified().toUtf8(); };
    // Goes through plain LF first, because replacing LF directly would turn an existing CR LF into
    // CR CR LF.
    const QByteArray text = settings.message.toUtf8().replace("\r\n", "\n").replace("\n", "\r\n");
    const QByteArray name = header(archive.fileName);
    const QByteArray base64 = archive.data.toBase64();
    QByteArray attachment;
    // MIME allows at most 76 characters in a base64 line. An archive of 100 bytes encodes to 136
    // characters, giving lines of 76 and 60.
    for (qsizetype i = 0; i < base64.size(); i += 76)
        attachment += base64.mid(i, 76) + "\r\n";
    return "From: " + header(settings.smtpFrom) + "\r\nTo: " + header(settings.emailDestAddress) +
           "\r\nSubject: " + header(settings.subject) +
           "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + boundary +
           "\"\r\n\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" +
           text + "\r\n--" + boundary + "\r\nContent-Type: application/zip; name=\"" + name +
           "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
           "filename=\"" +
           name + "\"\r\n\r\n" + attachment + "--" + boundary + "--\r\n";
}

QString SendCrashArchive(const CrashSendSettings& settings, const CrashArchive& archive) {
    if (!settings.HasDestination())
        return QStringLiteral("No destination for error reports is set up");
    switch (settings.method) {
        // HasDestination has already refused None, so this case just completes the switch.
        case CrashSendMethod::None:
            return {};
        case CrashSendMethod::MailClient:
            return SendWithMailClient(settings, archive);
        case CrashSendMethod::Sendmail:
            return SendWithSendmail(settings, archive);
        case CrashSendMethod::Smtp:
            return SendSmtp(settings, archive);
        case CrashSendMethod::Http:
        case CrashSendMethod::Https:
            return SendHttp(settings, archive);
        case CrashSendMethod::Ftp:
            return SendFtp(settings, archive);
    }
    return {};
}

}  // namespace os
