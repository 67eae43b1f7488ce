/*
 * Makes sites in temporary trees and compares the permission bits found on disk with the modes the
 * tests share. The first test runs two umasks against a root that is absent and one that exists
 * but is empty, seeds the demo data, then checks the root and the entries below it. The second
 * puts a file in the root beforehand and expects the root to keep its mode while the configuration
 * made inside it still gets the site's.
 */
#include "server/Site.h"
#include "site/DemoSeed.h"
#include "tests/support/FileModes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

using test::SiteFileMode;
using test::SiteFolderMode;

// What the site program makes follows the site's modes whatever the umask:
// the Reports menu's list and its definitions as much as the databases, in
// a folder made for the site or an empty one given to it.
TEST(SiteModes, WhatTheSiteProgramMakesIsTheSitesUsersAloneUnderAnyUmask) {
    // Umask 022 lets the read bits of group and others through and 077 strips them, so a mode left
    // to the umask would differ between the cases.
    const struct {
        mode_t umask;
        bool existing;
    } cases[] = {{022, false}, {077, false}, {022, true}, {077, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << test::Octal(c.umask)
                                        << (c.existing ? ", an existing folder" : ""));
        test::TempTree tree;
        const QString root = c.existing ? tree.MakeFolder(QStringLiteral("Site"))
                                        : tree.Path() + QStringLiteral("/Site");
        // Set after the existing folder is made, so that folder has the surrounding umask's mode
        // and CreateSite has to change it.
        const test::ScopedUmask mask(c.umask);
        // CreateSite is an argument here, so the site is complete before SeedDemo starts to fill
        // it.
        site::SeedDemo(server::SiteFolder(root), server::CreateSite(root, QString()),
                       server::Now());
        EXPECT_EQ(test::Octal(test::StatOf(root).st_mode), test::Octal(SiteFolderMode));
        test::ExpectGroupOnly(root, {{u"Tervala.Cfg"_qs, SiteFolderMode},
                                     {u"Tervala.Cfg/Tervala.ini"_qs, SiteFileMode},
                                     {u"Tervala.Cfg/Volkery.ini"_qs, SiteFileMode},
                                     {u"Tervala.App"_qs, SiteFolderMode},
                                     {u"Tervala.App/Reports"_qs, SiteFolderMode},
                                     {u"Tervala.App/Reports/ByOfficer.xml"_qs, SiteFileMode},
                                     {u"Tervala.App/Reports/ByStatus.xml"_qs, SiteFileMode},
                                     {u"Data/Tervala.db"_qs, SiteFileMode}});
        QFile list(root + QStringLiteral("/Tervala.Cfg/Volkery.ini"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        // The section header must be the very first bytes, with no byte order mark or blank line
        // ahead of it.
        EXPECT_TRUE(list.readAll().startsWith("[Reports]\n"));
    }
}

// A folder that holds something else is not the site's to close.
TEST(SiteModes, AFolderThatHoldsOtherFilesKeepsItsMode) {
    test::TempTree tree;
    const QString root = tree.MakeFolder(QStringLiteral("Shared"));
    tree.WriteFile(QStringLiteral("Shared/notes.txt"), "kept");
    ASSERT_TRUE(QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther));
    server::CreateSite(root, QString());
    EXPECT_EQ(test::Octal(test::StatOf(root).st_mode), "755");
    test::ExpectGroupOnly(
        root, {{u"Tervala.Cfg"_qs, SiteFolderMode}, {u"Tervala.Cfg/Tervala.ini"_qs, SiteFileMode}});
}

}  // namespace
