// Creates a site: its databases, configuration and demo, and generates reports.

#include "platform/core/Exceptions.h"
#include "server/Site.h"
#include "site/DemoSeed.h"
#include "site/ReportGenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tervala-site"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates a site with the demo in a folder, or adds generated reports to one."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The site's folder."));
    const QCommandLineOption generate(QStringLiteral("generate"),
                                      QStringLiteral("Adds N generated reports."),
                                      QStringLiteral("N"));
    const QCommandLineOption lib(
        QStringLiteral("lib"),
        QStringLiteral("The folder of the site's libraries; by default the build's, where the "
                       "master-index stand-ins are."),
        QStringLiteral("folder"), QStringLiteral(TERVALA_LIB_DIR));
    const QCommandLineOption mobile(
        QStringLiteral("mobile"),
        QStringLiteral("Makes a laptop's site, with MOBILE in a file of its own."));
    parser.addOption(generate);
    parser.addOption(mobile);
    parser.addOption(lib);
    parser.process(app);
    if (parser.positionalArguments().size() != 1) parser.showHelp(1);

    const server::SiteFolder site(
        QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
    try {
        const QDateTime now = server::Now();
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
                throw;
            }
        }
        if (parser.isSet(generate)) {
            bool ok = false;
            const qint64 count = parser.value(generate).toLongLong(&ok);
            if (!ok) throw Exception(QStringLiteral("--generate takes a number of reports."));
            site::GenerateReports(site, count, now, [count](qint64 done) {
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
