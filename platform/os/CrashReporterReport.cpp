/*
 * Turns an error and the state of the machine into the plain text of a report. CrashInfoOf
 * extracts class, message and stack from an exception, and BuildCrashReport joins titled sections,
 * most of them read afresh from /proc, libc and the dynamic loader at each call. A source that
 * cannot be read mostly leaves its value blank, so the report still comes out. The process start
 * time is the one value kept between calls; NoteStartTime has to run early to fix it.
 */
#include "platform/os/CrashReporterReport.h"

#include "platform/core/Exceptions.h"
#include "platform/os/System.h"
#include "platform/os/VersionInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <arpa/inet.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <link.h>
#include <net/if.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace os {

namespace {

// The static is set by the first call, whoever makes it, and stays the same from then on.
QDateTime& StartTime() {
    static QDateTime time = QDateTime::currentDateTime();
    return time;
}

QString Stamp(const QDateTime& time) {
    return time.toString(Qt::ISODate).replace(u'T', u' ');
}

// __cxa_demangle allocates its result with malloc, hence free as the deleter. A name it cannot
// decode, such as that of a C function, is returned as it is.
QString Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && text ? text.get() : name);
}

QString Hex(quintptr value) {
    return QStringLiteral("0x") + QString::number(value, 16);
}

// Whole megabytes, rounded down: 1572864 bytes give 1 MB.
QString Megabytes(unsigned long long bytes) {
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MB");
}

QByteArray ReadProcFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Line(const char* name, const QString& value) {
    return QLatin1String(name) + QStringLiteral(": ") + value;
}

QStringList ApplicationSection() {
    // The arguments are separated by zero bytes and the first is the program itself, so "tool",
    // "-x", "file" becomes "-x file".
    QStringList arguments =
        QString::fromLocal8Bit(ReadProcFile(QStringLiteral("/proc/self/cmdline")))
            .split(QChar(0), Qt::SkipEmptyParts);
    if (!arguments.isEmpty()) arguments.removeFirst();
    const QString program = ProgramFile();
    return {Line("Start date", Stamp(StartTime())), Line("Name", program),
            Line("Version", ProgramVersion().fileVersion), Line("Parameters", arguments.join(u' ')),
            Line("Build date", Stamp(QFileInfo(program).lastModified()))};
}

QStringList ExceptionSection(const CrashInfo& error, const QDateTime& time) {
    QStringList lines{Line("Date", Stamp(time))};
    // An error without a recorded stack, such as a foreign exception, gets no address and module
    // lines. Otherwise the innermost recorded frame stands for the place of the error.
    if (!error.stack.Frames().empty()) {
        void* address = error.stack.Frames().front();
        Dl_info info{};
        lines << Line("Address", Hex(reinterpret_cast<quintptr>(address)))
              << Line("Module", dladdr(address, &info) && info.dli_fname
                                    ? QString::fromLocal8Bit(info.dli_fname)
                                    : QString());
    }
    lines << Line("Type", error.className) << Line("Message", error.message);
    return lines;
}

QStringList ActiveControlSection(const std::optional<ActiveControlInfo>& active) {
    // Tells "nobody could be asked" apart from a known window whose texts are empty.
    if (!active) return {QStringLiteral("(not known)")};
    return {Line("Form class", active->formClass), Line("Form text", active->formText),
            Line("Control class", active->controlClass), Line("Control text", active->controlText)};
}

QString Processor() {
    const QString info = QString::fromLatin1(ReadProcFile(QStringLiteral("/proc/cpuinfo")));
    QString model;
    for (const QString& line : info.split(u'\n')) {
        if (line.startsWith(QLatin1String("model name"))) {
            // Everything after the first colon, so a colon inside the model name survives. The
            // first processor speaks for all; where there is no such line, the count stands alone.
            model = line.section(u':', 1).trimmed();
            break;
        }
    }
    return QStringLiteral("%1 x %2").arg(sysconf(_SC_NPROCESSORS_ONLN)).arg(model);
}

QStringList ComputerSection(const std::optional<ActiveControlInfo>& active) {
    // The structures start zeroed, so a failing call yields zeros and not random numbers.
    struct sysinfo sys {};
    sysinfo(&sys);
    struct statvfs disk {};
    statvfs(QFile::encodeName(QFileInfo(ProgramFile()).absolutePath()).constData(), &disk);
    // For 93784 seconds: 93784 / 86400 is 1 day, 93784 / 3600 is 26 and modulo 24 gives 2 hours,
    // 93784 / 60 is 1563 and modulo 60 gives 3 minutes.
    const qint64 up = sys.uptime;
    return {
        Line("Name", ComputerName()),
        Line("User", UserName()),
        Line("Total memory",
             Megabytes(static_cast<unsigned long long>(sys.totalram) * sys.mem_unit)),
        Line("Free memory", Megabytes(static_cast<unsigned long long>(sys.freeram) * sys.mem_unit)),
        Line("Total disk",
             Megabytes(static_cast<unsigned long long>(disk.f_blocks) * disk.f_frsize)),
        Line("Free disk",
             Megabytes(static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize)),
        Line("System up time", QStringLiteral("%1 d %2 h %3 min")
                                   .arg(up / 86400)
                                   .arg(up / 3600 % 24)
                                   .arg(up / 60 % 60)),
        Line("Processor", Processor()),
        Line("Display mode", active ? active->displayMode : QString())};
}

QStringList OperatingSystemSection() {
    struct utsname name {};
    uname(&name);
    return {Line("Type", QString::fromLocal8Bit(name.sysname)),
            Line("Build", QString::fromLocal8Bit(name.release)),
            Line("Update", QString::fromLocal8Bit(name.version)),
            Line("Language", QLocale::system().name())};
}

// Accepts null, which getifaddrs may give for a netmask, and other address families; both yield an
// empty text.
QString Ipv4(const sockaddr* address) {
    if (!address || address->sa_family != AF_INET) return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

QString DefaultGateway() {
    const QStringList lines = QString::fromLatin1(ReadProcFile(QStringLiteral("/proc/net/route")))
                                  .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.split(u'\t', Qt::SkipEmptyParts);
        // An all-zero destination marks the default route. The size check guards the reading of
        // f[2], the gateway column.
        if (f.size() > 2 && f[1] == QLatin1String("00000000")) {
            bool ok = false;
            // The kernel prints the address, stored in network order, as one native number.
            // Parsing it back restores the same bytes, so no htonl is needed: on a little-endian
            // machine 0102030A becomes the bytes 0A 03 02 01.
            const in_addr gateway{static_cast<in_addr_t>(f[2].toUInt(&ok, 16))};
            char text[INET_ADDRSTRLEN] = {};
            if (ok && inet_ntop(AF_INET, &gateway, text, sizeof text))
                return QString::fromLatin1(text);
        }
    }
    return {};
}

QStringList NetworkSection() {
    QString address, mask;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* a = list; a; a = a->ifa_next) {
            // Interfaces can come without an address. The first IPv4 one that is not loopback is
            // taken and the others are ignored.
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK))
                continue;
            address = Ipv4(a->ifa_addr);
            mask = Ipv4(a->ifa_netmask);
            break;
        }
        freeifaddrs(list);
    }
    QStringList servers;
    for (const QString& line :
         QString::fromLatin1(ReadProcFile(QStringLiteral("/etc/resolv.conf"))).split(u'\n')) {
        if (line.startsWith(QLatin1String("nameserver")))
            servers << line.section(u' ', 1).trimmed();
    }
    // value() gives an empty text for a server that is not configured, where plain indexing would
    // be out of range.
    return {Line("Address", address),
            Line("Mask", mask),
            Line("Gateway", DefaultGateway()),
            Line("DNS 1", servers.value(0)),
            Line("DNS 2", servers.value(1)),
            Line("DHCP", QStringLiteral("not known on this system"))};
}

QStringList ModulesSection() {
    QStringList modules;
    // The callback is a C function pointer, so the lambda captures nothing and gets the list
    // through data; returning 0 continues the walk. The main program is listed with an empty name
    // and is skipped.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<QStringList*>(data)->append(Hex(info->dlpi_addr) + u' ' +
                                                        QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &modules);
    return modules;
}

// The processes of this user, as far as /proc shows them.
QStringList ProcessesSection() {
    QStringList processes;
    const uid_t me = getuid();
    for (const QFileInfo& entry :
         QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        entry.fileName().toInt(&isPid);
        // Numeric folder names in /proc are process ids. A process that ends before its name is
        // read stays in the list with its number alone.
        if (!isPid || entry.ownerId() != me) continue;
        processes << entry.fileName() + u' ' +
                         QString::fromLocal8Bit(
                             ReadProcFile(entry.filePath() + QStringLiteral("/comm")))
                             .trimmed();
    }
    return processes;
}

// An empty section still shows its title, so a reader sees that there was nothing to list. The
// empty line at the end separates it from the next.
void AddSection(QStringList& report, const char* title, const QStringList& lines) {
    report << QStringLiteral("[%1]").arg(QLatin1String(title));
    for (const QString& line : lines)
        report << QStringLiteral("  ") + line;
    report << QString();
}

}  // namespace

// Without dashes and colons the stamp fits into a file name, 14:07:09 becoming 140709. Its fixed
// width from year to second makes order by name the order in time.
QString FileNameStamp(const QDateTime& time) {
    return time.toString(Qt::ISODate).remove(u'-').remove(u':').replace(u'T', u'_');
}

void NoteStartTime() {
    StartTime();
}

// The pointer must not be null. The first rethrow picks message and stack by the kind of
// exception, with Exception first because it alone brings a stack; the second asks the runtime for
// the actual type, which works for thrown values of any class.
CrashInfo CrashInfoOf(std::exception_ptr error) {
    CrashInfo info;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        info.message = e.Message();
        info.stack = e.Stack();
    } catch (const std::exception& e) {
        info.message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        info.message = QStringLiteral("Unknown exception");
    }
    try {
        std::rethrow_exception(error);
    } catch (...) {
        info.type = abi::__cxa_current_exception_type();
    }
    info.className = info.type ? Demangle(info.type->name()) : QString();
    return info;
}

// One line per frame: address, module, symbol and offset. An address 0x5010 in a function starting
// at 0x5000 ends in "+0x10". Without a symbol the offset counts from the module's load address,
// and outside any module the address stands alone.
QStringList SymbolizeStack(const core::StackTrace& stack) {
    QStringList lines;
    for (void* address : stack.Frames()) {
        Dl_info info{};
        QString line = Hex(reinterpret_cast<quintptr>(address));
        if (dladdr(address, &info) && info.dli_fname) {
            line += u' ' + QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
            const auto base =
                reinterpret_cast<quintptr>(info.dli_sname ? info.dli_saddr : info.dli_fbase);
            line += info.dli_sname ? u'!' + Demangle(info.dli_sname) : QString();
            line += u'+' + Hex(reinterpret_cast<quintptr>(address) - base);
        }
        lines << line;
    }
    return lines;
}

// Reads the machine anew each time, so two reports built from the same content can differ in free
// memory or processes. The last two sections appear only when they have something to say.
QString BuildCrashReport(const CrashReportContent& content) {
    QStringList report;
    AddSection(report, "Application", ApplicationSection());
    AddSection(report, "Exception", ExceptionSection(content.error, content.time));
    AddSection(report, "Active form and control", ActiveControlSection(content.activeControl));
    AddSection(report, "Computer", ComputerSection(content.activeControl));
    AddSection(report, "Operating system", OperatingSystemSection());
    AddSection(report, "Network", NetworkSection());
    AddSection(report, "Custom data", content.customData);
    AddSection(report, "Call stack", SymbolizeStack(content.error.stack));
    AddSection(report, "Modules", ModulesSection());
    AddSection(report, "Processes", ProcessesSection());
    if (!content.reproduceText.trimmed().isEmpty())
        AddSection(report, "Reproduce", content.reproduceText.split(u'\n'));
    if (!content.notes.isEmpty()) AddSection(report, "Crash reporter", content.notes);
    return report.join(u'\n');
}

}  // namespace os
