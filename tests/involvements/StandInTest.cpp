/*
 * Exercises the link libraries of the master name and business indexes, from a plain search to
 * windows that choose or add a record. Searches call the library's export directly and compare its
 * rows as text. Window tests register a modal handler for the window's class before calling a link
 * function; the handler works the controls while that call is running and leaves what it saw in
 * locals, which are checked once the call has returned. The answer is a record number, an empty
 * string after a cancelled name search, or ERROR when the business link fails.
 */
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "involvements/utMNILink.h"
#include "platform/db/Connection.h"
#include "tests/foundation/MastCfgSite.h"
#include "tests/involvements/StandInSite.h"
#include "tests/support/DemoSite.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

// The stand-ins of the master indexes' link libraries on the demo site, loaded
// by name from its library folder as the program loads them.

namespace {

class StandInTest : public test::MastCfgFixture<test::DemoSite> {
protected:
    // Runs before any test body, so the libraries are in place when the first one is loaded by
    // name.
    StandInTest() { test::PlaceStandIns(); }
};

// The routine behind the master-name search window.
QStringList Search(const QString& lastName, const QString& firstName = {}) {
    // The library is asked for as MNILib.dll although PlaceStandIns puts down MNILib.so, so this
    // also relies on the loader mapping the name.
    return test::SearchExport(u"MNILib.dll"_qs, "MasterNameIndex_Search", lastName, firstName);
}

TEST_F(StandInTest, ASearchForHarShowsTheFiveDemoPersons) {
    // Rows are expected in order of last name, not number: MNI000127 HARMON comes before MNI000124
    // HARPER. The first birth year is reckoned from today, for example 2015 in 2030, so it moves
    // with the clock. Missing values stay as empty cells, hence the runs of '|' in HARMON's row.
    EXPECT_EQ(
        Search(u"HAR"_qs),
        (QStringList{u"MNI000123|HARLAN|TREVOR||04/02/%1|W|M|410 PALM ST, TERVALA, FL 32001"_qs.arg(
                         QDate::currentDate().year() - 15),
                     u"MNI000127|HARMON|RAY|||W|M|"_qs,
                     u"MNI000124|HARPER|ELLEN|Q|03/14/1978|W|F|22 OAK AVE, TERVALA, FL 32001"_qs,
                     u"MNI000125|HARRIS|DANIEL||11/05/1969|B|M|77 CEDAR LN, TERVALA, FL 32001"_qs,
                     u"MNI000126|HARTLEY|SUSAN||06/21/1961|W|F|"_qs}));
}

// A typed name is bound as the prefix it is, LIKE's wildcards dropped.
TEST_F(StandInTest, TheNamesTypedAreTakenAsTheyStand) {
    // Reduces each row to its first cell, the record number, so an empty string means that nobody
    // was found.
    const auto numbers = [](const QString& lastName, const QString& firstName) {
        QStringList found;
        for (const QString& row : Search(lastName, firstName))
            found << row.section(u'|', 0, 0);
        return found.join(u' ');
    };
    // H_R is the telling wildcard case: as a LIKE pattern it would match HAR, but with the
    // underscore dropped it becomes HR and finds nobody. HA%R and [H]AR both shrink to HAR and
    // find all five. Blanks around the name and letter case do not matter, and the quote in HAR'
    // simply matches no name.
    const struct {
        const char* lastName;
        const char* firstName;
        const char* numbers;
    } cases[] = {
        {" har ", "", "MNI000123 MNI000127 MNI000124 MNI000125 MNI000126"},
        {"HA%R", "", "MNI000123 MNI000127 MNI000124 MNI000125 MNI000126"},
        {"H_R", "", ""},
        {"[H]AR", "", "MNI000123 MNI000127 MNI000124 MNI000125 MNI000126"},
        {"HARP", "", "MNI000124"},
        {"HAR", "s", "MNI000126"},
        {"HAR'", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastName);
        EXPECT_EQ(numbers(QLatin1String(c.lastName), QLatin1String(c.firstName)),
                  QLatin1String(c.numbers));
    }
}

TEST_F(StandInTest, TheNameWindowAnswersTheRecordChosen) {
    QStringList shown;
    test::ScopedModalHandler handler(u"TfrmMNISearch"_qs, [&](QDialog& form) {
        shown = test::GridRows(form, "grdNames", 2);
        // One handler serves both calls. Without a number the grid is empty and a search is
        // needed; with a number the window already shows that record, so Select is enough. The
        // grid is read before the search, so shown holds the opening state.
        if (shown.isEmpty()) {
            test::Type(form, "edtLastName", u"HAR"_qs);
            test::Click(form, "btnSearch");
            test::SelectRow(form, "grdNames", u"HARPER"_qs);
        }
        test::Click(form, "btnSelect");
        return form.result();
    });
    EXPECT_EQ(MasterNameIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false), u"MNI000124"_qs);
    EXPECT_EQ(shown, QStringList()) << "a search without a number starts empty";
    EXPECT_EQ(MasterNameIndexLink(u"MNI000125"_qs, u"OFFICER"_qs, u"Offense Report"_qs, false),
              u"MNI000125"_qs);
    EXPECT_EQ(shown, QStringList{u"HARRIS|DANIEL"_qs}) << "opened on the record";

    // Registered for the same class name, this handler takes over for the last call, which has to
    // answer an empty string and not ERROR.
    test::ScopedModalHandler cancel(u"TfrmMNISearch"_qs, [](QDialog& form) {
        test::Click(form, "btnCancel");
        return form.result();
    });
    EXPECT_EQ(MasterNameIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false), QString());
}

// A search window opens with the focus in its first field, so that what the
// user types first is what is searched for.
TEST_F(StandInTest, TheNameWindowTakesWhatIsTypedFirstInItsFirstField) {
    QString focused;
    test::ScopedModalHandler handler(u"TfrmMNISearch"_qs, [&](QDialog& form) {
        // Qt reports a focus widget only for an active window, so the form is shown, activated and
        // given its pending events before the focus is read.
        form.show();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        if (QWidget* focus = QApplication::focusWidget()) {
            focused = focus->objectName();
            QTest::keyClicks(focus, u"HARP"_qs);
        }
        test::Click(form, "btnSearch");
        test::SelectRow(form, "grdNames", u"HARPER"_qs);
        test::Click(form, "btnSelect");
        return form.result();
    });
    EXPECT_EQ(MasterNameIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false), u"MNI000124"_qs);
    EXPECT_EQ(focused, u"edtLastName"_qs);
}

// MBI rows and the business sequence, to see that nothing was left.
QStringList Businesses(const test::DemoSite& site) {
    // The sequence's last number is appended to the business rows, so one comparison also catches
    // a number that was used up without a business being stored.
    return site.Rows(u"MBI"_qs,
                     u"SELECT ECSOBID, BUSINESS, STREET, COUNTY, LATITUDE, Comment "
                     "FROM MBI ORDER BY ECSOBID"_qs) +
           site.Rows(u"MBI"_qs, u"SELECT LastNumber FROM MBI_Sequence"_qs);
}

TEST_F(StandInTest, TheBusinessWindowAnswersTheBusinessChosenOrERRORForAnUnknownNumber) {
    QStringList shown;
    test::ScopedModalHandler handler(u"TfrmMBISearch"_qs, [&](QDialog& form) {
        shown = test::GridRows(form, "grdBusinesses", 2);
        test::Click(form, "btnSelect");
        return form.result();
    });
    EXPECT_EQ(MasterBusinessIndexLink(u"MBI000011"_qs, u"OFFICER"_qs, u"Offense Report"_qs, false),
              u"MBI000011"_qs);
    EXPECT_EQ(shown, QStringList{u"BAYSIDE MARINE|"_qs});
    // Emptied so that the rows of the first call cannot pass for those of the second; it stays
    // empty only if the handler put no rows there.
    shown.clear();
    EXPECT_EQ(MasterBusinessIndexLink(u"MBI000099"_qs, u"OFFICER"_qs, u"Offense Report"_qs, false),
              u"ERROR"_qs);
    EXPECT_EQ(shown, QStringList()) << "no window for an unknown number";
}

// Only name and street vary. The other values are fixed because the stored row is compared with
// them further down.
QString LinkReportBusiness(const char* business, const char* street) {
    return LinkBusinessFieldsToMBI(
        u"OFFICER"_qs, u"Offense Report"_qs, u"Information provided from Mobile Offense Report"_qs,
        QLatin1String(business), u"PAT"_qs, u"8505550177"_qs, u"15"_qs, u"N"_qs,
        QLatin1String(street), {}, u"TERVALA"_qs, u"FL"_qs, u"32000"_qs, u"Z1"_qs, {}, {}, {},
        u"30.5"_qs, u"-84.25"_qs, u"LEON"_qs, false);
}

TEST_F(StandInTest, ABusinessOfAReportIsChosenOrAddedAsNew) {
    QStringList shown;
    test::ScopedModalHandler choose(u"TfrmMBISearch"_qs, [&](QDialog& form) {
        shown = test::GridRows(form, "grdBusinesses", 1);
        test::SelectRow(form, "grdBusinesses", u"ACME HARDWARE"_qs);
        test::Click(form, "btnSelect");
        return form.result();
    });
    // BAYSIDE fits only one of the two names listed, so ACME HARDWARE must have been found by its
    // street.
    EXPECT_EQ(LinkReportBusiness("BAYSIDE", "MAIN ST"), u"MBI000010"_qs);
    EXPECT_EQ(shown, (QStringList{u"ACME HARDWARE"_qs, u"BAYSIDE MARINE"_qs}))
        << "by name or by street";

    const QStringList before = Businesses(site_);
    test::ScopedModalHandler add(u"TfrmMBISearch"_qs, [&](QDialog& form) {
        test::Click(form, "btnNew");
        return form.result();
    });
    // Each write of the new business failing in turn leaves nothing behind.
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        // Makes the k-th write fail. With k = 2 the number has already been drawn, so the
        // unchanged list proves that the draw is rolled back too.
        db::FailSiteWriteForTesting(k);
        dialogs_.Expect(core::MsgDlgType::Error, u"failed as the test asked"_qs);
        EXPECT_EQ(LinkReportBusiness("CORNER STORE", "ELM ST"), u"ERROR"_qs);
        EXPECT_EQ(Businesses(site_), before);
    }
    db::FailSiteWriteForTesting(0);
    // The failed attempts used up no number, so the business after MBI000011 gets 12.
    EXPECT_EQ(LinkReportBusiness("CORNER STORE", "ELM ST"), u"MBI000012"_qs);
    EXPECT_EQ(db::SiteWritesForTesting(), 2) << "the number drawn and the business";
    EXPECT_EQ(site_.Rows(u"MBI"_qs,
                         u"SELECT BUSINESS, CONTACT, PHONE1, HOUSENU, QUAD, STREET, CITY, STATE, "
                         "ZIP, ZONE, LATITUDE, LONGITUDE, COUNTY, Comment FROM MBI WHERE "
                         "ECSOBID = 'MBI000012'"_qs),
              QStringList{u"CORNER STORE|PAT|8505550177|15|N|ELM ST|TERVALA|FL|32000|Z1|30.5|"
                          "-84.25|LEON|Information provided from Mobile Offense Report"_qs});
    EXPECT_EQ(site_.Value(u"MBI"_qs, u"SELECT LastNumber FROM MBI_Sequence"_qs), QVariant(12));
}

}  // namespace
