#pragma once

#include "foundation/dmMastCfg.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <type_traits>

namespace test {

// A site with the master configuration made on first use, and the logged-in
// user's hooks answering from the fixture.
template <typename Site>
class MastCfgFixture : public ::testing::Test {
protected:
    MastCfgFixture() {
        if constexpr (std::is_same_v<Site, MobileTestSite>) SetMobileAgency(QString());
        MastCfgLoggedInPerNo.Install([this] { return perNo_; });
        MastCfgUserPrimaryAgency.Install([this] { return userAgency_; });
    }
    ~MastCfgFixture() override {
        module_.reset();
        delete dtmMastCfg.data();  // one made on demand
        MastCfgLoggedInPerNo.Reset();
        MastCfgUserPrimaryAgency.Reset();
    }
    TdtmMastCfg& Module() {
        if (!module_) {
            module_ = std::make_unique<TdtmMastCfg>();
            dtmMastCfg = module_.get();
        }
        return *module_;
    }
    void AddAgency(const QString& abbrev, const QString& name, bool primary) {
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CFGAGNCY (UNIQUEKEY, ORG_ABBREV, ORG, [PRIMARY]) "
                                     "VALUES (:Key, :Abbrev, :Name, :Primary)"),
                      {{QStringLiteral("Key"), abbrev + QStringLiteral("KEY")},
                       {QStringLiteral("Abbrev"), abbrev},
                       {QStringLiteral("Name"), name},
                       {QStringLiteral("Primary"), primary}});
    }
    // A laptop's terminal file sits beside the program; [USER_DATA] Agency
    // names the agency the laptop works for (none when empty).
    void SetMobileAgency(const QString& agency) {
        QFile site(site_.IniFile());
        ASSERT_TRUE(site.open(QIODevice::ReadOnly));
        QByteArray text = site.readAll();
        if (!agency.isEmpty()) text += "\n[USER_DATA]\nAgency=" + agency.toUtf8() + "\n";
        QFile mobile(QFileInfo(site_.IniFile()).absolutePath() + QStringLiteral("/TervalaMCT.ini"));
        ASSERT_TRUE(mobile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mobile.write(text);
    }
    static QString ProgramFile(const Site& site) {
        // A laptop's program runs from the folder of its terminal file.
        if constexpr (std::is_same_v<Site, MobileTestSite>)
            return site.Root() + QStringLiteral("/Tervala.Cfg/offense");
        return site.Root() + QStringLiteral("/Tervala.App/offense");
    }
    static QString Year() { return FormatDateTime(QStringLiteral("yy"), Date()); }

    Site site_;
    test::ScopedProgramFile program_{ProgramFile(site_)};
    test::ScriptedDialogs dialogs_;
    QString perNo_;
    QString userAgency_;
    std::unique_ptr<TdtmMastCfg> module_;
};

using MastCfgTest = MastCfgFixture<test::TestSite>;
using MobileMastCfgTest = MastCfgFixture<test::MobileTestSite>;

}  // namespace test
