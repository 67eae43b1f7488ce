// The dispatch system's call printer, standing in for the one the agency
// runs: "CadCallPdf <incident number> <user name> [<target PDF>]". With a
// target it writes the call's page there and ends with 0, or with 1 and a
// message when it cannot; without one it shows the page.

#include "libs/ReportLayout.h"
#include "libs/ReportWindows.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <cstdio>

namespace {

layout::Document CallPage(const QString& incident, const QString& user) {
    layout::Document document;
    document.title = QStringLiteral("Call %1").arg(incident);
    document.heading = {QStringLiteral("Dispatch Call"), QStringLiteral("Incident %1").arg(incident)};
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("M/d/yyyy HH:mm"));
    document.footer = QStringLiteral("Printed %1 by %2").arg(printed, user);
    layout::Section call;
    call.kind = layout::Section::Fields;
    call.heading = QStringLiteral("Call");
    call.fields = {{QStringLiteral("Incident Number"), incident},
                   {QStringLiteral("Requested by"), user},
                   {QStringLiteral("Printed"), printed}};
    document.sections = {call};
    return document;
}

}  // namespace

int main(int argc, char** argv) {
    // Writing a file needs no screen.
    if (argc == 4) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fputs("Usage: CadCallPdf <incident number> <user name> [<target PDF>]\n", stderr);
        return 1;
    }
    const layout::Document document = CallPage(arguments[0], arguments[1]);
    if (arguments.size() == 3) {
        if (layout::WritePdf(document, arguments[2])) return 0;
        std::fprintf(stderr, "The call page cannot be written to %s\n",
                     arguments[2].toLocal8Bit().constData());
        return 1;
    }
    layout::ModalHost host;
    host.showModal = [](QDialog& dialog) { return dialog.exec(); };
    host.reportError = [](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    };
    layout::PreviewModal(document, host);
    return 0;
}
