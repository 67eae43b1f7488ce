// Creating a report through the editor's Add: the creation question, then
// the blank, dispatch-call and arrest routes, driven through their dialogs.
#include "offense/fmCallHistory.h"
#include "platform/ui/DBGrid.h"
#include "tests/offense/ReportCreateSite.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QRegularExpression>

using core::ModalResult;
using core::MsgDlgType;
using test::TestSite;

namespace {

// Custom results count up in button order, so the arrest button, at index 1 of customButtons,
// answers FirstButton + 1.
constexpr int FirstButton = core::TaskDialogRequest::FirstCustomResult;
constexpr int ArrestButton = FirstButton + 1;
constexpr int CancelButton = static_cast<int>(ModalResult::Cancel);
const QString Question = QStringLiteral("How would you like to create the offense report?");

// One setting of the two module switches, with the first button it must lead to. The name also
// becomes the end of the test's name, so it has to be unique within its suite and made of letters,
// digits or underscores.
struct QuestionCase {
    const char* name;
    bool cad, autoNumbers;
    const char* caption;
    const char* note;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const QuestionCase& c) {
    return out << c.name;
}

const char* const CadCaption = "From a CAD incident";
const char* const CadNote = "Copy the incident and charges from a CAD incident";
const char* const CadNumberCaption = "Enter CAD number manually";
const char* const CadNumberNote = "Create the report using CAD number entered manually";
const char* const BothNumbersCaption = "Enter CAD and offense numbers manually";
const char* const BothNumbersNote = "Create the report using report numbers entered manually";

// Builds the site file's section for the switches: Modules(false, true) gives CAD=0 and
// AutoOffenseNoWithoutCAD=1. The tests append it before they get their editor.
QByteArray Modules(bool cad, bool autoNumbers) {
    return QByteArray("[Modules]\nCAD=") + (cad ? "1" : "0") +
           "\nAutoOffenseNoWithoutCAD=" + (autoNumbers ? "1" : "0") + "\n";
}

// The question as it was asked, and that it was asked once.
void CheckQuestion(const test::ScriptedDialogs& dialogs, const QuestionCase& c) {
    // The size checks are ASSERTs because front() and the two indexes below need the elements to
    // exist. A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(dialogs.Tasks().size(), 1u);
    const core::TaskDialogRequest& asked = dialogs.Tasks().front();
    EXPECT_EQ(asked.title, QStringLiteral("New Offense Report"));
    EXPECT_EQ(asked.instruction, Question);
    EXPECT_TRUE(asked.commandLinks);
    ASSERT_EQ(asked.customButtons.size(), 2u);
    EXPECT_EQ(asked.customButtons[0].caption, QString::fromLatin1(c.caption));
    EXPECT_EQ(asked.customButtons[0].note, QString::fromLatin1(c.note));
    EXPECT_EQ(asked.customButtons[1].caption, QStringLiteral("From an arrest report"));
    EXPECT_EQ(
        asked.customButtons[1].note,
        QStringLiteral("Copy the incident, persons, charges and narrative from an arrest report"));
    EXPECT_EQ(asked.commonButtons, std::vector<core::MsgDlgBtn>{core::MsgDlgBtn::Cancel});
    // Esc gives the same result as the Cancel button, so the caller has one way out to handle.
    EXPECT_EQ(asked.escapeResult, CancelButton);
}

class CreationQuestionTest : public test::ReportCreateFixture,
                             public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(CreationQuestionTest, FirstButtonFollowsTheSwitches) {
    const QuestionCase& c = GetParam();
    AppendToSiteFile(Modules(c.cad, c.autoNumbers));
    TfrmOffenseReport& editor = Editor();
    dialogs_.ExpectTask(Question, CancelButton);
    // The out values start filled, so the checks below prove that a cancelled Add empties them and
    // does not just leave them alone.
    QString number = QStringLiteral("X"), key = QStringLiteral("X");
    EXPECT_FALSE(editor.Add(TestSite::UserName, number, key));
    EXPECT_TRUE(number.isEmpty());
    EXPECT_TRUE(key.isEmpty());
    CheckQuestion(dialogs_, c);
}

// With CAD on, the first button offers a CAD incident whatever autoNumbers says. With CAD off,
// autoNumbers decides whether the CAD number alone is typed or both numbers are.
INSTANTIATE_TEST_SUITE_P(
    Desktop, CreationQuestionTest,
    ::testing::Values(QuestionCase{"CadAuto", true, true, CadCaption, CadNote},
                      QuestionCase{"CadTyped", true, false, CadCaption, CadNote},
                      QuestionCase{"NoCadAuto", false, true, CadNumberCaption, CadNumberNote},
                      QuestionCase{"NoCadTyped", false, false, BothNumbersCaption,
                                   BothNumbersNote}),
    [](const auto& info) { return std::string(info.param.name); });

// A laptop never takes the dispatch route.
class MobileCreationQuestionTest : public test::OffenseFixture<test::MobileTestSite>,
                                   public ::testing::WithParamInterface<QuestionCase> {
protected:
    // This body runs before the members and the base fixture are destroyed, so the editor goes
    // while hooks_ and the site still exist. The global is cleared as well, or it would point at a
    // deleted form in the next test.
    ~MobileCreationQuestionTest() override {
        editor_.reset();
        frmOffenseReport = nullptr;
    }
    test::ReportEditorHookDoubles hooks_;
    std::unique_ptr<TfrmOffenseReport> editor_;
};

TEST_P(MobileCreationQuestionTest, FirstButtonFollowsTheSwitches) {
    const QuestionCase& c = GetParam();
    AppendToSiteFile(Modules(c.cad, c.autoNumbers));
    Offense();
    editor_ = std::make_unique<TfrmOffenseReport>();
    // editor_ owns the form; the global only borrows it until the destructor above clears it.
    frmOffenseReport = editor_.get();
    dialogs_.ExpectTask(Question, CancelButton);
    QString number, key;
    EXPECT_FALSE(editor_->Add(QStringLiteral("JDOE"), number, key));
    CheckQuestion(dialogs_, c);
}

// The CAD switch makes no difference here: CadAuto expects the same button as NoCadAuto, and
// CadTyped the same as NoCadTyped. Only autoNumbers counts.
INSTANTIATE_TEST_SUITE_P(
    Mobile, MobileCreationQuestionTest,
    ::testing::Values(QuestionCase{"CadAuto", true, true, CadNumberCaption, CadNumberNote},
                      QuestionCase{"CadTyped", true, false, BothNumbersCaption, BothNumbersNote},
                      QuestionCase{"NoCadAuto", false, true, CadNumberCaption, CadNumberNote},
                      QuestionCase{"NoCadTyped", false, false, BothNumbersCaption,
                                   BothNumbersNote}),
    [](const auto& info) { return std::string(info.param.name); });

// Base of the route tests. A test queues the dialog answers, runs Add(), and then ExpectCreated or
// ExpectNothing compares the out values, the editor's showings and the stored reports.
class AddTest : public test::ReportCreateFixture {
protected:
    // Each showing of the picker is recorded after its first search; the
    // steps then act on it.
    void OnPicker(std::function<void(TfrmGenericRecordSelect&)> steps) {
        // The steps are captured by copy because the handler runs later, inside Add, when OnPicker
        // has long returned.
        ui::SetModalHandler(QStringLiteral("TfrmGenericRecordSelect"),
                            [this, steps](QDialog& dialog) {
                                auto& form = static_cast<TfrmGenericRecordSelect&>(dialog);
                                form.show();
                                events_ << QStringLiteral("grid");
                                steps(form);
                                // Visibility is read before hide(), which would make every picker
                                // look closed. Hiding comes before the check so that a form its
                                // steps left open does not stay on screen after the failure.
                                const bool closed = !form.isVisible();
                                form.hide();
                                EXPECT_TRUE(closed) << "the picker stayed open";
                                return form.result();
                            });
    }
    // The steps act on the list without a show() first, and Add receives whatever result they set.
    // Steps that close nothing leave a new dialog's result at 0, which is Rejected.
    void OnCallHistory(std::function<void(TfrmCallHistory&)> steps) {
        ui::SetModalHandler(QStringLiteral("TfrmCallHistory"), [steps](QDialog& dialog) {
            auto& form = static_cast<TfrmCallHistory&>(dialog);
            steps(form);
            return form.result();
        });
    }
    // The base fixture does not clear this handler, and its steps may hold this, as those of
    // ANumberTakenMeanwhileOpensNothing do.
    ~AddTest() override { ui::ClearModalHandler(QStringLiteral("TfrmCallHistory")); }

    // Both out values start as OLD, so a route that gives up without clearing them is caught by
    // ExpectNothing.
    bool Add() {
        number_ = QStringLiteral("OLD");
        key_ = QStringLiteral("OLD");
        return Editor().Add(TestSite::UserName, number_, key_);
    }
    // The key stored with the report, trimmed so that column padding cannot spoil the comparison.
    QString KeyOf(const QString& number) {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT UNIQUEKEY FROM Offense WHERE OFFENSENO = :No"),
                   {{QStringLiteral("No"), number}})
            .toString()
            .trimmed();
    }
    // Created and shown, with the out values naming it.
    void ExpectCreated(const QString& number) {
        EXPECT_EQ(number_, number);
        // Checked on its own, since an empty key could otherwise equal an empty answer from the
        // database.
        EXPECT_FALSE(key_.isEmpty());
        EXPECT_EQ(key_, KeyOf(number));
        // opened_ gathers showings until it is cleared, so this demands exactly one. A test that
        // creates several reports must clear it between them.
        EXPECT_EQ(opened_, QStringList{number});
    }
    // The argument lists the reports the site should still hold, in OFFENSENO order. A test that
    // seeds a report has to name it here, because the default expects none.
    void ExpectNothing(const QStringList& reports = {}) {
        EXPECT_TRUE(number_.isEmpty());
        EXPECT_TRUE(key_.isEmpty());
        EXPECT_TRUE(opened_.isEmpty());
        EXPECT_EQ(Reports(), reports);
    }

    QString number_, key_;
};

TEST_F(AddTest, TheAnswersLeadToTheirRoutes) {
    AppendToSiteFile(Modules(false, true));
    Editor();
    // The first button: the incident number, cancelled.
    dialogs_.ExpectTask(Question, FirstButton);
    typed_ = {std::nullopt};
    EXPECT_FALSE(Add());
    EXPECT_EQ(events_, QStringList{"box Enter Incident (CAD) Number"});
    // The arrest button: the picker, whose search and form are cancelled.
    events_.clear();
    dialogs_.ExpectTask(Question, ArrestButton);
    // This one answer cancels the number box of the picker's first search. The grid still appears
    // after it, and its own Cancel ends the route.
    typed_ = {std::nullopt};
    OnPicker([](TfrmGenericRecordSelect& form) { test::Click(form.btnCancel); });
    EXPECT_FALSE(Add());
    EXPECT_EQ(events_, QStringList({"box Offense or Arrest Number", "grid"}));
    // Cancel, and Esc, which answers Cancel: nothing more.
    events_.clear();
    // Nothing is queued in typed_, so a number box would fail the test by itself as well as show
    // up in events_.
    dialogs_.ExpectTask(Question, CancelButton);
    EXPECT_FALSE(Add());
    EXPECT_TRUE(events_.isEmpty());
    // opened_ was not cleared between the routes, so this covers the showings of all three; the
    // out values are those of the last Add.
    ExpectNothing();
}

TEST_F(AddTest, BlankWithTypedNumbers) {
    AppendToSiteFile(Modules(false, false));
    Report(QStringLiteral("SO26OFF000001"));
    Editor();
    // A cancelled offense number ends before the incident is asked.
    dialogs_.ExpectTask(Question, FirstButton);
    typed_ = {std::nullopt};
    EXPECT_FALSE(Add());
    EXPECT_EQ(events_, QStringList{"box Enter Agency Report/Offense Number"});
    ExpectNothing({"SO26OFF000001"});

    // An existing number is refused; the next one is created and shown.
    events_.clear();
    dialogs_.ExpectTask(Question, FirstButton);
    dialogs_.Expect(MsgDlgType::Error, QStringLiteral("[SO26OFF000001] exists."), ModalResult::Yes);
    // Short numbers are filled out to six digits. SO26OFF1 becomes SO26OFF000001, which exists, so
    // the error is shown and the box returns; SO26OFF5 becomes SO26OFF000005, which is free. The
    // third answer belongs to the incident box and is stored as SO26CAD000005.
    typed_ = {QStringLiteral("SO26OFF1"), QStringLiteral("SO26OFF5"), QStringLiteral("SO26CAD5")};
    EXPECT_TRUE(Add());
    EXPECT_EQ(events_, QStringList({"box Enter Agency Report/Offense Number",
                                    "box Enter Agency Report/Offense Number",
                                    "box Enter Incident (CAD) Number"}));
    ExpectCreated(QStringLiteral("SO26OFF000005"));
    EXPECT_EQ(site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT CAD_INCID FROM Offense WHERE OFFENSENO = "
                                        "'SO26OFF000005'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("SO26CAD000005"));
}

TEST_F(AddTest, BlankWithTheNextNumber) {
    AppendToSiteFile(Modules(false, true));
    Editor();
    dialogs_.ExpectTask(Question, FirstButton);
    // Only the incident is typed; a box for the offense number would find the queue empty and fail
    // the test.
    typed_ = {QStringLiteral("SO26CAD7")};
    EXPECT_TRUE(Add());
    EXPECT_EQ(events_, QStringList{"box Enter Incident (CAD) Number"});
    // The program picks this number, so only its form can be checked: SO, two digits, OFF and six
    // digits. The anchors rule out anything before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^SO\\d\\dOFF\\d{6}$")).match(number_).hasMatch())
        << number_.toStdString();
    // number_ is compared with itself here, so what counts is that the stored key and the editor
    // shown agree with it.
    ExpectCreated(number_);
    EXPECT_EQ(Reports(), QStringList{number_});
}

// Seeds one call that carries both an offense and an incident number. No module switches are
// appended, and under the site's own settings the first button is expected to open the call
// history.
class AddFromCallTest : public AddTest {
protected:
    AddFromCallTest() {
        site_.Execute(QStringLiteral("CAD"),
                      QStringLiteral("INSERT INTO CADCall (UniqueKey, OffenseNo, IncidentNo, "
                                     "OfficerCallNo, OfficerPerNo, ReceivedDate, ReceivedTime, "
                                     "OccurStreetName) VALUES ('C1', 'SO26OFF000021', "
                                     "'SO26CAD000021', '101', '00100', '06/15/2026 10:00', "
                                     "'1/1/1900 10:00', 'ELM ST')"));
        Editor();
    }
    // Every call, the one call chosen and linked.
    static void Link(TfrmCallHistory& form) {
        test::Trigger(form.actLast7Days);
        // Locate makes C1 the current record before the link button is clicked. If it is missing,
        // the ASSERT leaves this function with nothing linked, and the caller's steps go on.
        ASSERT_TRUE(
            dtmOffense->qryCallHist.Locate(QStringLiteral("UniqueKey"), QStringLiteral("C1")));
        test::Click(form.btnLinkToReport);
    }
    // Contains the OffenseNo of the call seeded above, so the two must be changed together.
    const QString linkQuestion_ = QStringLiteral("Add New Offense Record # [ SO26OFF000021 ] ?");
};

TEST_F(AddFromCallTest, ALinkedCallGivesTheReportShown) {
    dialogs_.ExpectTask(Question, FirstButton);
    dialogs_.Expect(MsgDlgType::Confirmation, linkQuestion_, ModalResult::Yes);
    OnCallHistory(Link);
    EXPECT_TRUE(Add());
    ExpectCreated(QStringLiteral("SO26OFF000021"));
    // The incident number must come from the call as well: typed_ is empty, so no number box could
    // have supplied it.
    EXPECT_EQ(site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT CAD_INCID FROM Offense WHERE OFFENSENO = "
                                        "'SO26OFF000021'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("SO26CAD000021"));
}

TEST_F(AddFromCallTest, ACancelledListGivesNothing) {
    dialogs_.ExpectTask(Question, FirstButton);
    OnCallHistory([](TfrmCallHistory& form) { test::Click(form.btnCancel); });
    EXPECT_FALSE(Add());
    ExpectNothing();
}

TEST_F(AddFromCallTest, ANumberTakenMeanwhileOpensNothing) {
    dialogs_.ExpectTask(Question, FirstButton);
    dialogs_.Expect(MsgDlgType::Confirmation, linkQuestion_, ModalResult::Yes);
    dialogs_.Expect(MsgDlgType::Warning,
                    QStringLiteral("Offense report number SO26OFF000021 already exists."));
    // The report is made after the link is confirmed but before Add gets the list's result. The
    // number is therefore free while the list is open and taken by the time Add comes to create
    // the report.
    OnCallHistory([this](TfrmCallHistory& form) {
        Link(form);
        // Another workstation makes the report before this one does.
        Report(QStringLiteral("SO26OFF000021"));
    });
    EXPECT_FALSE(Add());
    ExpectNothing({"SO26OFF000021"});
    // The key is still the one Report() gave, so the other workstation's report was neither
    // replaced nor rewritten.
    EXPECT_EQ(KeyOf(QStringLiteral("SO26OFF000021")), QStringLiteral("KSO26OFF000021"));
}

// Seeds three arrests, one for each case: A1 has its incident number and can be imported at once,
// A2 has none, so it must be typed, and A3 has an offense number that a report already uses.
class AddFromArrestTest : public AddTest {
protected:
    AddFromArrestTest() {
        AppendToSiteFile(Modules(false, true));
        site_.Execute(
            QStringLiteral("ARREST"),
            QStringLiteral(
                "INSERT INTO Arrest (UniqueKey, ArrestNo, OffenseNo, Other, LName, FName) VALUES "
                "('A1', 'SO26ARR000001', 'SO26OFF000011', 'SO26CAD000011', 'ROE', 'RICK'), "
                "('A2', 'SO26ARR000002', 'SO26OFF000012', NULL, 'DOE', 'JANE'), "
                "('A3', 'SO26ARR000003', 'SO26OFF000013', 'SO26CAD000013', 'POE', 'ANN')"));
        // Pairs each offense number with its incident. A typed incident has to match its pair:
        // SO26OFF000012 goes with SO26CAD000012 and no other.
        site_.Execute(QStringLiteral("CAD"),
                      QStringLiteral("INSERT INTO CADCall_RepNo (UniqueKey, OffenseNo, "
                                     "IncidentNo) VALUES ('R1', 'SO26OFF000011', "
                                     "'SO26CAD000011'), ('R2', 'SO26OFF000012', "
                                     "'SO26CAD000012'), ('R3', 'SO26OFF000013', "
                                     "'SO26CAD000013')"));
        // The third arrest's number is used by a report already.
        Report(QStringLiteral("SO26OFF000013"));
        Editor();
    }
    QStringList Sql(TfrmGenericRecordSelect& form) { return form.DataSet()->SQL(); }

    // The line a search adds to the picker's statement. The one typed number is compared with both
    // columns, so an arrest can also be found by its offense number.
    const QString searchLine_ =
        QStringLiteral("AND (OffenseNo = :SearchNumber OR ArrestNo = :SearchNumber)");
};

TEST_F(AddFromArrestTest, NoMatchKeepsOkOffAndCancelStillCloses) {
    dialogs_.ExpectTask(Question, ArrestButton);
    typed_ = {QStringLiteral("SO26ARR000099")};
    OnPicker([](TfrmGenericRecordSelect& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Select an arrest report"));
        EXPECT_EQ(form.grdRecords->model()->rowCount(), 0);
        EXPECT_FALSE(form.btnOK->isEnabled());
        // Calling accept() directly gets past the disabled button, as another way of confirming
        // might. With no record to choose, the form itself must refuse and stay open.
        form.accept();
        EXPECT_TRUE(form.isVisible());
        test::Click(form.btnCancel);
    });
    EXPECT_FALSE(Add());
    // The number is asked before the grid can be used.
    EXPECT_EQ(events_, QStringList({"box Offense or Arrest Number", "grid"}));
    ExpectNothing({"SO26OFF000013"});
}

TEST_F(AddFromArrestTest, SearchesFindOnlyArrestsAReportMayComeFrom) {
    dialogs_.ExpectTask(Question, ArrestButton);
    // A quote, the used arrest, then one without an incident; its incident is
    // first a wrong one, then the entry is cancelled.
    typed_ = {QStringLiteral("SO26OFF'"), QStringLiteral("SO26ARR000003"),
              QStringLiteral("SO26ARR000002"), QStringLiteral("SO26CAD000099"), std::nullopt};
    OnPicker([this](TfrmGenericRecordSelect& form) {
        // The first search has already run with the quote, which is mere text to the bound
        // :SearchNumber and matches nothing. The next Find takes SO26ARR000003, left out because
        // its report exists, and the one after it finds SO26ARR000002.
        EXPECT_EQ(form.grdRecords->model()->rowCount(), 0);
        test::Click(form.btnFind);
        EXPECT_EQ(form.grdRecords->model()->rowCount(), 0);
        EXPECT_FALSE(form.btnOK->isEnabled());
        test::Click(form.btnFind);
        // Each search starts from the caller's statement.
        EXPECT_EQ(Sql(form), QStringList({Sql(form).at(0), searchLine_}));
        ASSERT_EQ(form.grdRecords->model()->rowCount(), 1);
        EXPECT_TRUE(form.btnOK->isEnabled());
        test::Click(form.btnOK);
    });
    // SO26CAD000099 is not the incident paired with SO26OFF000012, so this message appears and the
    // incident is asked again. The empty answer then ends Add, although an arrest had been chosen.
    dialogs_.Expect(MsgDlgType::Information,
                    QStringLiteral("An incident [SO26CAD000099] does not exist with offense "
                                   "number [SO26OFF000012]."));
    EXPECT_FALSE(Add());
    EXPECT_EQ(events_,
              QStringList({"box Offense or Arrest Number", "grid", "box Offense or Arrest Number",
                           "box Offense or Arrest Number", "box Enter Incident (CAD) Number",
                           "box Enter Incident (CAD) Number"}));
    ExpectNothing({"SO26OFF000013"});
}

TEST_F(AddFromArrestTest, AGoodPairImportsAndOpens) {
    // incidents holds what is typed after the arrest number. The first arrest has its own incident
    // and needs none; for the second, SO26CAD12 is filled out to SO26CAD000012, the incident
    // paired with its offense number.
    struct Case {
        const char* arrest;
        std::deque<std::optional<QString>> incidents;
        const char* number;
    } cases[] = {
        {"SO26ARR000001", {}, "SO26OFF000011"},
        {"SO26ARR000002", {QStringLiteral("SO26CAD12")}, "SO26OFF000012"},
    };
    // Both rounds run on the same site, so the expected list starts with the fixture's report and
    // grows by one each time.
    QStringList reports{QStringLiteral("SO26OFF000013")};
    for (Case& c : cases) {
        SCOPED_TRACE(c.arrest);
        // ExpectCreated wants a single showing, so the one from the round before must go.
        opened_.clear();
        dialogs_.ExpectTask(Question, ArrestButton);
        typed_ = {QString::fromLatin1(c.arrest)};
        typed_.insert(typed_.end(), c.incidents.begin(), c.incidents.end());
        OnPicker([](TfrmGenericRecordSelect& form) { test::Click(form.btnOK); });
        EXPECT_TRUE(Add());
        ExpectCreated(QString::fromLatin1(c.number));
        reports << QString::fromLatin1(c.number);
        // Reports() answers in OFFENSENO order, while the new number was added at the end: 13, 11
        // has to become 11, 13 before the two are compared.
        reports.sort();
        EXPECT_EQ(Reports(), reports);
        // The arrest must point back to the new report by its key. Exactly one row may do so,
        // which catches an import that links no arrest as well as one that links several.
        EXPECT_EQ(site_
                      .Value(QStringLiteral("OFFENSE"),
                             QStringLiteral("SELECT Count(*) FROM Arrest..Arrest WHERE "
                                            "OffenseReportUniqueFKey = :Key"),
                             {{QStringLiteral("Key"), key_}})
                      .toInt(),
                  1);
    }
}

}  // namespace
