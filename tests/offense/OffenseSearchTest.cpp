/*
 * Drives the offense search frame against rows written straight into a test site's databases, and
 * checks which report numbers its main list then holds. The fixture writes reports, builds an
 * access module and a frame, and signs a user on; the tests set controls by object name, apply the
 * search and read the result back through the offense module's main dataset. Other tests cover
 * saved searches, page layout by variation and access level, check boxes that release one another,
 * and report number formatting. Data and settings have to be in place before the sign-on, because
 * the frame takes its criteria and pages from that moment.
 */
#include "foundation/dmAccess.h"
#include "foundation/dmSharedINI.h"
#include "foundation/faRelativeDateRangeFilterControl.h"
#include "foundation/utAppInfo.h"
#include "foundation/utTransLog.h"
#include "offense/faOFFSearch.h"
#include "offense/utCaseTeamRoles.h"
#include "platform/core/DateTime.h"
#include "platform/db/datasets/Query.h"
#include "platform/db/datasets/VirtualTable.h"
#include "platform/ui/DBLookupCombo.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

// The offense search frame over the main list of a full site: reports made
// for the cases, a user signed on, the criteria defined at that login.

namespace {

// Holds the access module and the frame for one test at a time. Several things it touches outlive
// the fixture object: the variation, the dtmAccess pointer and two static hooks, so the destructor
// puts them back for the next test.
class OffenseSearchTest : public test::OffenseTest {
protected:
    OffenseSearchTest() {
        TFilter::ResetSummaryTitleWidth();
        // The hook is static, so it stays installed after this object is gone unless the
        // destructor resets it.
        TfraRMSSearch::NormalizeReportNumberEdit.Install(
            [](QLineEdit& edit) { ::NormalizeReportNumberEdit(edit); });
        roles_.AddField(QStringLiteral("ChoiceID"), db::FieldType::Integer);
        roles_.AddField(QStringLiteral("Description"), db::FieldType::String, 30);
        roles_.Open();
        roles_.Append();
        roles_.FieldByName(QStringLiteral("ChoiceID")).SetValue(1);
        roles_.FieldByName(QStringLiteral("Description")).SetValue(QStringLiteral("LEAD"));
        roles_.Post();
        // The hook hands out a pointer to this fixture's own table, which stays valid just as long
        // as the fixture does; hence the Reset in the destructor.
        CaseInvTeamRoles.Install([this] { return &roles_; });
    }
    ~OffenseSearchTest() override {
        // The frame goes first, while dtmAccess still points at a live module. The module follows,
        // and the pointer is cleared so that nothing later finds a destroyed object through it.
        frame_.reset();
        access_.reset();
        dtmAccess = nullptr;
        TvApplicationInfo().SetVariation(0);
        CaseInvTeamRoles.Reset();
        TfraRMSSearch::NormalizeReportNumberEdit.Reset();
    }

    // Inserts a report whose key is "K" plus its number, then applies the assignments as raw SQL
    // SET text. With "26OFF1" and an empty string, the row gets key K26OFF1 and its number, and
    // the update is skipped.
    void Report(const QString& number, const QString& assignments) {
        site_.Execute(
            QStringLiteral("OFFENSE"),
            QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO) VALUES (:Key, :No)"),
            {{QStringLiteral("Key"), QStringLiteral("K") + number},
             {QStringLiteral("No"), number}});
        if (!assignments.isEmpty())
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("UPDATE Offense SET ") + assignments +
                              QStringLiteral(" WHERE OFFENSENO = :No"),
                          {{QStringLiteral("No"), number}});
    }
    // Adds an access row for the test site's user with a freshly generated key, so repeated calls
    // do not collide on UNIQUEKEY.
    void Grant(const QString& level) {
        site_.Execute(
            QStringLiteral("UserAccess"),
            QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                           "UNIQUEKEY) VALUES ('RMS', 'SRR', 'RUN', :Level, :PerNo, :Key)"),
            {{QStringLiteral("Level"), level},
             {QStringLiteral("PerNo"), test::TestSite::PerNo},
             {QStringLiteral("Key"), CreateUniqueKey()}});
    }
    // The frame of a variation, then the login that defines its criteria.
    TfraOFFSearch& Frame(int variation = 0) {
        // The variation is set before the frame is constructed, and the layout test relies on this
        // to get different pages from the same call.
        TvApplicationInfo().SetVariation(variation);
        Offense();
        access_ = std::make_unique<TdtmAccess>();
        dtmAccess = access_.get();
        frame_ = std::make_unique<TfraOFFSearch>();
        // Sign-on comes last because the frame has to exist already for the login to define
        // criteria in it.
        access_->SetUserName(test::TestSite::UserName, true);
        return *frame_;
    }
    template <typename T = QWidget>
    T* Control(const QString& name) {
        // The search matches both the object name and the type, so a control of another class
        // counts as not found. The default QWidget suits callers that need no more than the page
        // or its visibility.
        T* control = frame_->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    QTabWidget& Pages() { return *Control<QTabWidget>(QStringLiteral("pcSearch")); }
    void ShowPage(const QString& name) { Pages().setCurrentWidget(Control(name)); }
    QStringList Found() {
        db::Query& list = Offense().tblOffenseMain;
        QStringList numbers;
        // Walks the whole list, leaving its cursor at the end. The numbers are trimmed and sorted
        // as text, so expected lists must be in text order too: 25OFF3 comes before 26OFF1.
        for (list.First(); !list.Eof(); list.Next())
            numbers << list.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed();
        numbers.sort();
        return numbers;
    }

    db::VirtualTable roles_;
    std::unique_ptr<TdtmAccess> access_;
    std::unique_ptr<TfraOFFSearch> frame_;
};

struct Criterion {
    const char* page;
    const char* control;
    // Read according to the kind of control: text, lookup value or preset ID. Check boxes are
    // clicked instead, so their rows leave it empty.
    const char* value;
    QStringList found;
};

}  // namespace

TEST_F(OffenseSearchTest, EachCriterionFindsItsReports) {
    const TDateTime today = EncodeDate(2026, 6, 15);
    // Noon on 15 June 2026. With the clock held there, "Yesterday" means 14 June, which matches
    // 26OFF1 but neither 26OFF2 (15 June) nor 25OFF3 (1 June).
    test::ScopedClock clock(today + 0.5);
    Report("26OFF1",
           "CAD_INCID = '26CAD9', OFFREPUNIT = 'PATROL', OC_STREET = 'MAIN ST', "
           "OffenseStatus = 3, SUPAPPROVE = 'X', REP_DATE = '06/14/2026'");
    // Approved like 26OFF1 but with a UCR review date, so the review criterion passes over it.
    // 25OFF3 is passed over too, having no approval at all.
    Report("26OFF2",
           "CAD_INCID = '26CAD8', OFFREPUNIT = 'DETECT', OC_STREET = 'ELM ST', "
           "OffenseStatus = 4, SUPAPPROVE = 'X', UCRREVIEWD = '06/01/2026', "
           "REP_DATE = '06/15/2026'");
    // The street begins with MAIN without being MAIN ST, so the location case shows that a partial
    // street finds both reports.
    Report("25OFF3", "OFFREPUNIT = 'PATROL', OC_STREET = 'MAINLAND AVE', REP_DATE = '06/01/2026'");
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, SERNO) VALUES "
                                 "('P1', '26OFF2', 'SN-4471'), ('P2', '25OFF3', 'XX-1')"));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, TAG) VALUES "
                                 "('V1', '25OFF3', 'ABC123'), ('V2', '26OFF1', 'XYZ9')"));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, NARRATIVE) VALUES "
                                 "('N1', '26OFF1', 'The red car was stolen.'), "
                                 "('N2', '25OFF3', 'A window was broken.')"));
    // The restriction is a row in a separate table, tied to the report by CaseNumber holding the
    // offense number.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO CaseRestrictedAccess (UNIQUEKEY, CaseNumber) "
                                 "VALUES ('R1', '26OFF2')"));
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CFGUNIT (UNIQUEKEY, ORG_ABBREV, ORG_UNIT) VALUES "
                                 "('U1', 'SO', 'PATROL'), ('U2', 'SO', 'DETECT')"));
    Grant(QStringLiteral("FA"));
    TfraOFFSearch& frame = Frame();
    // Opened after the unit rows were inserted, so both PATROL and DETECT are in the dataset.
    Module().tblCFGUNIT.Open();

    // Several values are deliberately partial: "26OFF" takes both 2026 reports and leaves out
    // 25OFF3, "SN-44" finds SN-4471, and "red car" is found in the middle of a narrative.
    const std::vector<Criterion> cases{
        {"tsOffense", "edtOffenseNo", "26OFF", {"26OFF1", "26OFF2"}},
        {"tsOffense", "edtIncidentNo", "26CAD8", {"26OFF2"}},
        {"tsOffense", "edNarrativeText", "red car", {"26OFF1"}},
        {"tsDate", "DateReportedControl", "Yesterday", {"26OFF1"}},
        {"tsUnitOfficer", "wdlcReportingUnit", "PATROL", {"25OFF3", "26OFF1"}},
        {"tsLocation", "edtStreet", "MAIN", {"25OFF3", "26OFF1"}},
        {"tsStatus", "wdlcOffenseStatus", "4", {"26OFF2"}},
        {"tsStatus", "cbRequiresUCRReview", "", {"26OFF1"}},
        {"tsStatus", "cbAccessRestricted", "", {"26OFF2"}},
        {"tsProperty", "edtSerialNumber", "SN-44", {"26OFF2"}},
        {"tsVehicle", "edtVehicleTagNumber", "ABC", {"25OFF3"}},
    };
    for (const Criterion& c : cases) {
        SCOPED_TRACE(c.control);
        // Without clearing, the previous row's criterion would stay set and narrow this result as
        // well.
        frame.ClearAll();
        ShowPage(QLatin1String(c.page));
        QWidget* control = Control(QLatin1String(c.control));
        // The control's class decides how the value is entered. A new row using some other class
        // needs its own branch here, or the search would run with nothing set.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(QLatin1String(c.value));
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            test::Click(box);
        else if (auto* combo = qobject_cast<ui::DBLookupCombo*>(control))
            combo->SetLookupValue(QLatin1String(c.value));
        else if (auto* dates = qobject_cast<TfraRelativeDateRangeFilterControl*>(control))
            dates->RelativeDateRangeFilter()->SetCurrentPresetID(QLatin1String(c.value));
        frame.actApplyExecute();
        EXPECT_EQ(Found(), c.found);
    }
}

TEST_F(OffenseSearchTest, AccessRestrictedSurvivesASavedSearch) {
    Report("26OFF1", "");
    Report("26OFF2", "");
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO CaseRestrictedAccess (UNIQUEKEY, CaseNumber) "
                                 "VALUES ('R1', '26OFF2')"));
    TfraOFFSearch& frame = Frame();
    QString saved;
    // Keeps the state string passed to the save callback and ignores the second argument. The
    // string is captured by reference, so it must outlive the saving below.
    frame.SetOnSaveSearch([&](const QString& state, const QString&) { saved = state; });
    ShowPage(QStringLiteral("tsStatus"));
    test::Click(Control<QCheckBox>(QStringLiteral("cbAccessRestricted")));
    frame.actApplyExecute();
    EXPECT_EQ(Found(), QStringList{"26OFF2"});
    frame.actSaveExecute();

    frame.ClearAll();
    // Moves the list to the other report first, so that finding 26OFF2 afterwards can come from
    // the restored state and not from a leftover result.
    frame.SearchForOffNumber(QStringLiteral("26OFF1"));
    EXPECT_EQ(Found(), QStringList{"26OFF1"});
    // Restoring also runs the search: no apply follows, yet the list is expected to change.
    frame.SetSearchString(saved);
    EXPECT_TRUE(Control<QCheckBox>(QStringLiteral("cbAccessRestricted"))->isChecked());
    EXPECT_EQ(Found(), QStringList{"26OFF2"});
}

TEST_F(OffenseSearchTest, SearchForOffNumberIgnoresTheCriteriaShown) {
    Report("26OFF1", "OC_STREET = 'MAIN ST'");
    Report("26OFF2", "OC_STREET = 'ELM ST'");
    TfraOFFSearch& frame = Frame();
    ShowPage(QStringLiteral("tsLocation"));
    Control<QLineEdit>(QStringLiteral("edtStreet"))->setText(QStringLiteral("ELM"));
    frame.actApplyExecute();
    EXPECT_EQ(Found(), QStringList{"26OFF2"});
    // 26OFF1 is on MAIN ST, so it could not be found if the ELM criterion still applied. The call
    // also brings the offense page forward and shows the number in its edit.
    EXPECT_TRUE(frame.SearchForOffNumber(QStringLiteral("26OFF1")));
    EXPECT_EQ(Found(), QStringList{"26OFF1"});
    EXPECT_EQ(Pages().currentWidget(), Control(QStringLiteral("tsOffense")));
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("edtOffenseNo"))->text(), "26OFF1");
    // No report number starts with 27OFF, and the return value reports that nothing was found.
    EXPECT_FALSE(frame.SearchForOffNumber(QStringLiteral("27OFF")));
}

namespace {

// Captions of the visible pages and the group of each page's first criterion.
struct Layout {
    int variation;
    bool srrSetting;
    const char* level;
    QStringList captions;
    // Equals the zero-based position of the vehicle page among the visible ones. Six common pages
    // take 0 to 5, so with subject resistance at 6 the vehicle group is 7; adding Volkery makes it
    // 8.
    int vehicleGroup;
    bool caseFilters;
};

}  // namespace

TEST_F(OffenseSearchTest, PagesFollowTheVariationAndTheSubjectResistanceSetting) {
    const QStringList common{"Offense (&1)",  "Date (&2)",   "Unit/Officer (&3)",
                             "Location (&4)", "Status (&5)", "Property (&6)"};
    // Subject resistance shows when the setting is on and the level is FA; the second and third
    // rows each remove one of these. In variation 2 the vehicle page keeps the shortcut 0 whether
    // or not that page shows.
    const std::vector<Layout> layouts{
        {0, true, "FA", common + QStringList{"Subject Resistance (&7)", "Vehicle (&8)"}, 7, false},
        {0, true, "XX", common + QStringList{"Vehicle (&8)"}, 6, false},
        {0, false, "FA", common + QStringList{"Vehicle (&8)"}, 6, false},
        {2, true, "FA",
         common + QStringList{"Volkery (&7)", "Subject Resistance (&8)", "Vehicle (&0)"}, 8, true},
        {2, false, "FA", common + QStringList{"Volkery (&7)", "Vehicle (&0)"}, 7, true},
    };
    Grant(QStringLiteral("FA"));
    for (const Layout& l : layouts) {
        SCOPED_TRACE(testing::Message() << l.variation << l.srrSetting << l.level);
        // There is no WHERE clause, so the row granted before the loop is reused with a new level
        // for each layout.
        site_.Execute(QStringLiteral("UserAccess"),
                      QStringLiteral("UPDATE AccessV4 SET LEVEL = :Level"),
                      {{QStringLiteral("Level"), QString::fromLatin1(l.level)}});
        {
            // The inner scope destroys the settings object before the frame is built.
            TdtmSharedINI ini;
            ini.WriteBooleanValue(QStringLiteral("RMS_SectionCfg"), QStringLiteral("SRR"),
                                  l.srrSetting);
        }
        // Frame() replaces the access module before it replaces the frame, so the old frame is
        // released here while its module still exists.
        frame_.reset();
        TfraOFFSearch& frame = Frame(l.variation);
        QStringList captions;
        // Hidden tabs still count towards count(), so they are skipped by visibility.
        for (int i = 0; i < Pages().count(); ++i)
            if (Pages().isTabVisible(i)) captions << Pages().tabText(i);
        EXPECT_EQ(captions, l.captions);
        const TFilterList& filters = frame.FilterList();
        EXPECT_EQ(filters.FindByFieldName("/*OFF_VEH*/OFFENSENO")->GroupIndex(), l.vehicleGroup);
        // The subject-resistance criteria exist whether or not their page shows.
        EXPECT_NE(filters.FindByFieldName("/*SRR*/OFFENSENO"), nullptr);
        EXPECT_EQ(filters.FindByFieldName("/*Suspense Date*/OFFENSENO") != nullptr, l.caseFilters);
        EXPECT_NE(filters.FindByFieldName("/*INV_Team*/OFFENSENO"), nullptr);
        // isHidden reports whether the widget itself was hidden. isVisible would also be false
        // merely because the frame was not shown.
        EXPECT_EQ(!Control(QStringLiteral("wdlcInvTeamRoleID"))->isHidden(), l.caseFilters);
        // The list is the fixture's own table, reached through the hook installed in the
        // constructor; without case filters the combo gets no list.
        EXPECT_EQ(Control<ui::DBLookupCombo>(QStringLiteral("wdlcInvTeamRoleID"))->ListDataSet(),
                  l.caseFilters ? &roles_ : nullptr);
    }
}

TEST_F(OffenseSearchTest, CheckBoxesThatExcludeEachOther) {
    Frame();
    const struct {
        QString page, a, b;
    } pairs[] = {{"tsStatus", "cbCleared", "cbNotCleared"},
                 {"tsStatus", "cbApproved", "cbUnapproved"},
                 {"tsVehicle", "cbVehicleEnteredInCIC", "cbVehicleNotEnteredInCIC"}};
    for (const auto& [page, a, b] : pairs) {
        SCOPED_TRACE(a.toStdString());
        ShowPage(page);
        auto* first = Control<QCheckBox>(a);
        auto* second = Control<QCheckBox>(b);
        test::Click(first);
        // Clicking the second box must release the first, and the clicks that follow prove the
        // same in the other direction.
        test::Click(second);
        EXPECT_FALSE(first->isChecked());
        EXPECT_TRUE(second->isChecked());
        test::Click(first);
        EXPECT_TRUE(first->isChecked());
        EXPECT_FALSE(second->isChecked());
    }
    // These four form a single group, not two pairs: after each click the other three must be
    // clear, so choosing finished also releases approved.
    const QStringList boxes{"cbSRRUnfinished", "cbSRRFinished", "cbSRRUnapproved", "cbSRRApproved"};
    ShowPage(QStringLiteral("tsSubjectResistance"));
    for (const QString& name : boxes) {
        test::Click(Control<QCheckBox>(name));
        for (const QString& other : boxes)
            EXPECT_EQ(Control<QCheckBox>(other)->isChecked(), other == name) << other.toStdString();
    }
}

TEST_F(OffenseSearchTest, ReportNumberEditsFormatUnlessFormattingIsDisabled) {
    TfraOFFSearch& frame = Frame();
    auto* number = Control<QLineEdit>(QStringLiteral("edtOffenseNo"));
    // Entering the empty edit fills in the prefix. The expected text comes from the same helper,
    // so the test does not depend on the current year.
    frame.edtOffenseNoEnter();
    EXPECT_EQ(number->text(), MakeReportNumberPrefix(QStringLiteral("OFF")));

    Control<QCheckBox>(QStringLiteral("cbDisableFormatting"))->setChecked(true);
    // Lower case and a space would show any reformatting, so the text must come through both enter
    // and exit unchanged.
    number->setText(QStringLiteral("abc 12"));
    frame.edtOffenseNoEnter();
    frame.edtOffenseNoExit();
    EXPECT_EQ(number->text(), "abc 12");

    // Later logins define nothing again.
    const int count = frame.FilterList().Count();
    // Covers both routes to a second setup, a repeated sign-on and a direct call; a criterion
    // added twice would raise the count.
    access_->SetUserName(test::TestSite::UserName, true);
    frame.InitializeAfterLogin();
    EXPECT_EQ(frame.FilterList().Count(), count);
}
