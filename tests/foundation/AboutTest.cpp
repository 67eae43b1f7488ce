/*
 * Opens the About form for a made-up program, configuration file and drive table, then checks the
 * labels and the list of file versions. The names and paths the form shows come from shared
 * application state, so the test sets that state before creating the form and restores it at the
 * end.
 */
#include "foundation/fmAbout.h"
#include "foundation/utAppInfo.h"
#include "platform/os/VersionInfo.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// A missing label yields a readable text instead of a null pointer, so the comparison fails and
// names the label.
QString Text(const QWidget& form, const char* name) {
    const auto* label = form.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

}  // namespace

TEST(About, ShowsWhatTheProgramIs) {
    test::TempTree tree;
    const QString program = tree.WriteFile(QStringLiteral("Apps/Tervala.App/offense"));
    tree.WriteFile(QStringLiteral("Apps/Tervala.Cfg/Tervala.ini"),
                   "[DataProvider]\nConnStr=Provider=SQLite\n");
    // Maps S: to the temporary tree, so the file Apps/Tervala.Cfg/Tervala.ini in it must show as
    // S:\Apps\Tervala.Cfg\Tervala.ini.
    test::ScopedDriveTable drives(QStringLiteral("C: fixed /; S: fixed ") + tree.Path());
    test::ScopedProgramFile scoped(program);
    TTvApplicationInfo& app = TvApplicationInfo();
    // A copy, not a reference: the long names set next would otherwise change the saved values
    // too.
    const TTvApplicationInfo saved = app;
    app.SetLongGroupName(QStringLiteral("Tervala Records Management"));
    app.SetLongName(QStringLiteral("Offense Reports"));

    TfrmAbout form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About Offense Reports"));
    EXPECT_EQ(Text(form, "lblProgramGroup"), QStringLiteral("Tervala Records Management"));
    EXPECT_EQ(Text(form, "lblVersion"),
              QStringLiteral("offense ") + os::ProgramVersion().fileVersion);
    EXPECT_EQ(Text(form, "lblDataAccess"), QStringLiteral("SQLite"));
    EXPECT_EQ(Text(form, "lblConfigFile"), QStringLiteral("S:\\Apps\\Tervala.Cfg\\Tervala.ini"));
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("pnlParentApp"))->isHidden());
    test::SaveGrab(form, QStringLiteral("About"));

    test::Click(form, QStringLiteral("btnFileVersions"));
    const auto* pages = form.findChild<QStackedWidget*>(QStringLiteral("pcAbout"));
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tsFileVersions"));
    const auto* list = form.findChild<QTreeWidget*>(QStringLiteral("lvFileVersions"));
    QStringList names;
    QString coreVersion;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        names.append(list->topLevelItem(i)->text(0));
        // Matches by prefix because the file name may carry a version after .so. The version shown
        // must be that of the Qt library the test runs with.
        if (names.last().startsWith(QLatin1String("libQt6Core.so")))
            coreVersion = list->topLevelItem(i)->text(1);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("offense")));
    EXPECT_TRUE(names.contains(QStringLiteral("libQt6Widgets.so.6")));
    EXPECT_EQ(coreVersion, QString::fromLatin1(qVersion()));
    // Sorts a copy without regard to case; the list is in order if the copy equals it.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);

    app = saved;
}
