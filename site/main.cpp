// Creates a site: its databases, configuration and demo, and generates reports;
// or serves the crime-information center's services for a site.

#include "platform/core/Exceptions.h"
#include "server/Site.h"
#include "site/CicServices.h"
#include "site/DemoSeed.h"
#include "site/ReportGenerator.h"
#include "site/UltraUploader.h"
#include "tests/support/HttpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// Brings up the services and points the site at them in a fixed order: the site file is checked,
// the port opened, the settings published, and only then does the event loop answer requests.
// Returns the loop's exit code, or 1 when any step throws.
int Serve(QCoreApplication& app, const server::SiteFolder& site) {
    try {
        // Checked first, so that nothing is opened or published for a folder without a site.
        if (!QFileInfo::exists(site.SiteFile()))
            throw Exception(QStringLiteral("There is no site in %1.").arg(site.Root()));
        site::CicServices services(&site);
        if (services.Port() == 0)
            throw Exception(QStringLiteral("No port of 127.0.0.1 could be opened."));
        site::PublishCicServices(site, services);
        // The uploader shares the server of the services, so one port answers for both. It is
        // declared after them and therefore destroyed before the server it was given.
        const site::UltraUploader uploader(services.Server());
        site::PublishUltraUploader(site, uploader);
        std::printf("Serving the crime-information center and the state uploader for %s at "
                    "http://127.0.0.1:%u\n",
                    qPrintable(site.Root()), static_cast<unsigned>(services.Port()));
        // The loop below does not return until the program ends, and piped output is buffered;
        // without the flush a waiting process would not see the address.
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tervala-site: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tervala-site"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates a site with the demo in a folder, or adds generated reports to one.\n"
        "tervala-site serve <folder> serves the crime-information center's services and the "
        "state crime-statistics uploader on 127.0.0.1 for the site, which it points at them, "
        "until it is ended."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The site's folder."));
    const QCommandLineOption generate(QStringLiteral("generate"),
                                      QStringLiteral("Adds N generated reports."),
                                      QStringLiteral("N"));
    // The default is relative to the program's own folder, not the current one; cleanPath resolves
    // any ".." in it.
    const QCommandLineOption lib(
        QStringLiteral("lib"),
        QStringLiteral("The folder of the site's libraries; by default the build's, where the "
                       "master-index stand-ins are."),
        QStringLiteral("folder"),
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" TERVALA_LIB_DIR)));
    const QCommandLineOption mobile(
        QStringLiteral("mobile"),
        QStringLiteral("Makes a laptop's site, with MOBILE in a file of its own."));
    parser.addOption(generate);
    parser.addOption(mobile);
    parser.addOption(lib);
    // Prints and exits by itself on --help or an unknown option, so the code below sees only
    // options that were declared.
    parser.process(app);
    const QStringList positional = parser.positionalArguments();
    // Two arguments are needed for serving: "serve demo" serves the folder demo, while "serve"
    // alone is taken as a folder of that name.
    if (positional.size() == 2 && positional.first() == QLatin1String("serve"))
        return Serve(app, server::SiteFolder(QFileInfo(positional.last()).absoluteFilePath()));
    // showHelp ends the process with code 1, so exactly one argument is left below.
    if (positional.size() != 1) parser.showHelp(1);

    const server::SiteFolder site(
        QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
    try {
        // Taken once, so the demo and the generated reports are given the same present moment.
        const QDateTime now = server::Now();
        // An existing site is not created again: --lib and --mobile then have no effect, and a
        // second run can just add reports.
        if (!QFileInfo::exists(site.SiteFile())) {
            std::printf("Creating the site in %s\n", qPrintable(site.Root()));
            const server::SiteKind kind =
                parser.isSet(mobile) ? server::SiteKind::Mobile : server::SiteKind::Desktop;
            try {
                site::SeedDemo(site, server::CreateSite(site.Root(), parser.value(lib), kind), now,
                               kind);
            } catch (...) {
                // A site without its demo would be taken for a finished one next time.
                QDir(site.Root() + QStringLiteral("/Data")).removeRecursively();
                // Passed on to the outer handler, which prints the message and returns 1.
                throw;
            }
        }
        if (parser.isSet(generate)) {
            bool ok = false;
            const qint64 count = parser.value(generate).toLongLong(&ok);
            // Text that is not a whole number, such as "12x", leaves ok false and stops before a
            // report is added.
            if (!ok) throw Exception(QStringLiteral("--generate takes a number of reports."));
            site::GenerateReports(site, count, now, [count](qint64 done) {
                // The carriage return rewrites the same line at each call; with no line break to
                // push it out, the text needs the flush.
                std::printf("\rGenerated %lld of %lld reports", static_cast<long long>(done),
                            static_cast<long long>(count));
                std::fflush(stdout);
            });
            std::printf("\n");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tervala-site: %s\n", e.what());
        return 1;
    }
    return 0;
}
