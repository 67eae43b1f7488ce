/*
 * Decides at start-up which of two variations the program runs as, and writes the matching names,
 * title and help file into the shared application information. IsVolkeryVariation reads the choice
 * back from there, so ConfigureApplicationIdentity has to run before its answer means anything.
 */
#include "offense/utApplicationIdentity.h"

#include "foundation/utAppInfo.h"
#include "platform/core/DialogService.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace {

// No value means that no parameters were given. An empty list that was given is a value and hides
// the real command line.
std::optional<QStringList>& GivenParameters() {
    static std::optional<QStringList> parameters;
    return parameters;
}

}  // namespace

QStringList ProgramParameters() {
    return GivenParameters().value_or(QCoreApplication::arguments().mid(1));
}

void SetProgramParameters(const QStringList& parameters) {
    GivenParameters() = parameters;
}

void ConfigureApplicationIdentity(const QString& programFile, const QStringList& arguments) {
    TTvApplicationInfo& info = TvApplicationInfo();
    // Upper case makes the prefix test below ignore case: "volkery2.exe" becomes "VOLKERY2" and
    // matches.
    const QString baseName = QFileInfo(programFile).completeBaseName().toUpper();
    info.SetLongGroupName(ProductGroupLongName);
    info.SetShortGroupName(QStringLiteral("TervalaRMS"));
    info.SetReportNumberPrefix(QStringLiteral("OFF"));
    const bool volkery =
        baseName.startsWith(QLatin1String("VOLKERY")) ||
        std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
            // The whole rest of the argument must match: "-volkery" and "/VOLKERY" count,
            // "-volkery2" does not.
            return (argument.startsWith(u'-') || argument.startsWith(u'/')) &&
                   argument.mid(1).compare(QLatin1String("VOLKERY"), Qt::CaseInsensitive) == 0;
        });
    if (volkery) {
        core::SetApplicationTitle(VolkeryModuleName);
        info.SetVariation(2);
        info.SetLongName(VolkeryModuleName + QStringLiteral(" System"));
        info.SetShortName(VolkeryModuleName);
        info.SetReportTypeName(QStringLiteral("Case"));
        info.SetHelpFileName(QStringLiteral("TervalaRMS_Volkery.chm"));
    } else {
        core::SetApplicationTitle(QStringLiteral("Offense Reports"));
        info.SetVariation(0);
        info.SetLongName(QStringLiteral("Offense Reports System"));
        info.SetShortName(QStringLiteral("Offense Reports"));
        info.SetReportTypeName(QStringLiteral("Offense Report"));
        info.SetHelpFileName(QStringLiteral("TervalaRMS_Offense.chm"));
    }
    QApplication::setApplicationName(core::ApplicationTitle());
}

bool IsVolkeryVariation() {
    // The number must stay the one ConfigureApplicationIdentity sets for this variation.
    return TvApplicationInfo().Variation() == 2;
}
