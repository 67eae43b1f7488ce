#pragma once

#include "offense/dmOffense.h"
#include "tests/foundation/MastCfgSite.h"

#include <QFile>
#include <memory>

namespace test {

// A site with the master configuration and the offense data module made on
// first use.
template <typename Site>
class OffenseFixture : public MastCfgFixture<Site> {
protected:
    // The main window's mail switch is off; no name-index module is made.
    OffenseFixture() {
        TdtmOffense::DesktopMailOn.Install([] { return false; });
        TdtmOffense::MNIFactory.Install([]() -> TdtmMNI* { return nullptr; });
    }
    ~OffenseFixture() override {
        offense_.reset();
        TdtmOffense::DesktopMailOn.Reset();
        TdtmOffense::MNIFactory.Reset();
        TdtmOffense::SendDesktop.Reset();
    }
    TdtmOffense& Offense() {
        if (!offense_) {
            this->Module();
            offense_ = std::make_unique<TdtmOffense>();
            dtmOffense = offense_.get();
        }
        return *offense_;
    }
    // Appends lines to the site file the program reads.
    void AppendToSiteFile(const QByteArray& text) {
        const QString file = std::is_same_v<Site, MobileTestSite>
                                 ? QFileInfo(this->site_.IniFile()).absolutePath() +
                                       QStringLiteral("/TervalaMCT.ini")
                                 : this->site_.IniFile();
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\n" + text);
    }

    std::unique_ptr<TdtmOffense> offense_;
};

using OffenseTest = OffenseFixture<TestSite>;
using MobileOffenseTest = OffenseFixture<MobileTestSite>;

}  // namespace test
