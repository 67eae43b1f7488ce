/*
 * Decides whether the runtime may start from the supportedRuntime elements of the configuration
 * file. Start collects the named versions, throws when there are some but none is supported, and
 * otherwise marks the runtime as started. Another configuration file has to be set before Start,
 * which reads it once.
 */
#include "platform/clr/Runtime.h"

#include "platform/os/System.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>

namespace clr {

namespace {

bool Supported(QStringView version) {
    // The dot in the prefix matters: "v4.0.30319" passes, while "v4.01" does not.
    return version == QLatin1String("v4.0") || version.startsWith(QLatin1String("v4.0."));
}

// The versions the file's supportedRuntime elements name; empty when it has
// none. A file that is not well-formed is refused as the runtime refuses it.
QStringList NamedVersions(QFile& file) {
    QStringList versions;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        // Matches the element at any depth. One without a version attribute adds an empty string,
        // which counts as a named but unsupported version.
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("supportedRuntime"))
            versions << reader.attributes().value(QLatin1String("version")).toString();
    }
    // A parse error also ends the loop, so it is checked here, and the versions found before it
    // are discarded.
    if (reader.hasError())
        throw EOleSysError(QStringLiteral("The configuration file %1 cannot be read: %2")
                               .arg(file.fileName(), reader.errorString()),
                           CLR_E_SHIM_RUNTIMELOAD);
    return versions;
}

}  // namespace

QString Runtime::ConfigurationFile() const {
    return configurationFile_.isEmpty() ? os::ProgramFile() + QStringLiteral(".config")
                                        : configurationFile_;
}

void Runtime::Start() {
    if (started_) return;
    QFile file(ConfigurationFile());
    if (file.open(QIODevice::ReadOnly)) {
        const QStringList versions = NamedVersions(file);
        // One supported version is enough, whatever its position in the list.
        if (!versions.isEmpty() && std::none_of(versions.cbegin(), versions.cend(), Supported))
            throw EOleSysError(
                QStringLiteral("The configuration file %1 allows only runtime %2, which is not "
                               "available")
                    .arg(file.fileName(), versions.join(QLatin1String(", "))),
                CLR_E_SHIM_RUNTIMELOAD);
    }
    // Set last, so a start that threw leaves started_ false and a later call reads the file again.
    started_ = true;
}

Runtime& ProgramRuntime() {
    static Runtime runtime;
    return runtime;
}

}  // namespace clr
