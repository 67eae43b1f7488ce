// The case editor's Solvability page: the questions, the score and the
// recommendation it falls into, the case status and the suspense and review
// periods with their next dates.
#include "supplements/faCaseEdit.h"

#include "foundation/TvSectionPanel.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "platform/core/DateTime.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/UserAction.h"
#include "supplements/CaseDaysSpinEdit.h"
#include "supplements/dmVolkery.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A TDateTime counts days, with the time of day as the fraction. Cutting the fraction gives
// midnight, so adding whole days to it yields a plain date: 45000.75 becomes 45000.
TDateTime Today() {
    return std::floor(Now());
}

// The size is in pixels, not points, so it doesn't follow the screen's font scaling.
QFont BoldTahoma(int APixels) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(APixels);
    font.setBold(true);
    return font;
}

// The text has no parent yet; it gets one from the layout it is added to. ASource may be null, as
// it is when the page is built without its data module.
ui::DBText* FieldText(ui::DataSource* ASource, const char* AField, const char* AName) {
    auto* text = new ui::DBText;
    text->setObjectName(QString::fromLatin1(AName));
    text->SetDataSource(ASource);
    text->SetDataField(QString::fromLatin1(AField));
    return text;
}

// Runs a handler for Space pressed in a widget, which then goes no further.
class TSpaceKey : public QObject {
public:
    // The watched widget becomes the filter's parent and deletes it, which is why the caller can
    // drop the pointer it gets from new.
    TSpaceKey(QWidget* AWidget, std::function<void()> AHandler)
        : QObject(AWidget), handler_(std::move(AHandler)) {
        AWidget->installEventFilter(this);
    }

protected:
    // The type is tested first because the cast holds only for key events. Returning true keeps
    // Space from the widget, whose own handling of the key would otherwise run as well; other
    // events pass through.
    bool eventFilter(QObject*, QEvent* AEvent) override {
        if (AEvent->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(AEvent)->key() != Qt::Key_Space)
            return false;
        ui::RunUserAction(handler_);
        return true;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

// Builds three groups: questions and assessment side by side, the status group under both. The
// case status and its modified time come from the offense report's row, the other data from
// dtmVolkery. If either module is absent, the controls that depend on it get a null source.
void TfraCaseEdit::CreateSolvabilityPage() {
    TdtmVolkery* m = dtmVolkery;
    ui::DataSource* answers = m ? &m->dtsCaseSolvabilityResponses : nullptr;
    ui::DataSource* recommendations = m ? &m->dtsCfgSolvabilityRecommendations : nullptr;
    ui::DataSource* solvability = m ? &m->dtsCaseSolvability : nullptr;
    ui::DataSource* report = dtmOffense ? &dtmOffense->dtsOFFENSE : nullptr;
    pnlSolvability->SetCaptionVisible(false);
    pnlSolvability->SetCaptionLineVisible(false);

    // The questions: a check box and the text on each row of 20 pixels.
    dcgSolvabilityQuestions = new ui::DBGrid;
    dcgSolvabilityQuestions->setObjectName(QStringLiteral("dcgSolvabilityQuestions"));
    dcgSolvabilityQuestions->SetDataSource(answers);
    dcgSolvabilityQuestions->SetColumns(
        {ui::GridColumn(QStringLiteral("Answer"), QStringLiteral(" "), 3).WithCheckBox(),
         ui::GridColumn(QStringLiteral("QuestionText"), QStringLiteral("Question"), 60, true)});
    dcgSolvabilityQuestions->horizontalHeader()->hide();
    dcgSolvabilityQuestions->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    dcgSolvabilityQuestions->verticalHeader()->setDefaultSectionSize(20);
    dcgSolvabilityQuestions->horizontalHeader()->setStretchLastSection(true);
    dcgSolvabilityQuestions->setShowGrid(false);
    // Room for 15 rows of 20 pixels plus the frame above and below: 302 pixels with a frame 1
    // wide. This counts on the hidden header and on the section size set above, so change them
    // together.
    dcgSolvabilityQuestions->setFixedHeight(15 * 20 + 2 * dcgSolvabilityQuestions->frameWidth());
    // An answer can be changed by clicking its box or by pressing Space on its row. The two take
    // different handlers, but both end in UpdateSolvabilityScore.
    connect(&dcgSolvabilityQuestions->Model(), &ui::DataSetModel::CheckClicked, this,
            [this] { ui::RunUserAction([this] { dckSolvabilityAnswerClick(); }); });
    new TSpaceKey(dcgSolvabilityQuestions, [this] { dcgSolvabilityQuestionsSpace(); });
    auto* questions = new QGroupBox(QStringLiteral("Solvability Questions"));
    auto* questionsColumn = new QVBoxLayout(questions);
    questionsColumn->addWidget(dcgSolvabilityQuestions);
    // The box grows with the assessment beside it; the rows stay at its top.
    questionsColumn->addStretch();

    // The assessment: the ranges, the score and the recommendation.
    dgrActionRecommended = new ui::DBGrid;
    dgrActionRecommended->setObjectName(QStringLiteral("dgrActionRecommended"));
    dgrActionRecommended->SetDataSource(recommendations);
    dgrActionRecommended->SetReadOnly(true);
    dgrActionRecommended->SetRowSelect(true);
    dgrActionRecommended->setShowGrid(false);
    dgrActionRecommended->SetColumns(
        {{QStringLiteral("Points"), QStringLiteral("Points")},
         {QStringLiteral("CaseStatus"), QStringLiteral("Case Status"), 24},
         {QStringLiteral("SuspenseDays"), QStringLiteral("Suspense\nDays"), 8},
         {QStringLiteral("ReviewDays"), QStringLiteral("Review\nDays"), 8}});
    dgrActionRecommended->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    dtxScore = FieldText(solvability, "Score", "dtxScore");
    dtxScore->setFont(BoldTahoma(32));
    btnAcceptRecommendations = new QPushButton(QStringLiteral("Accept"));
    btnAcceptRecommendations->setObjectName(QStringLiteral("btnAcceptRecommendations"));
    // Disabled until UpdateSolvabilityScore finds a range that holds the score.
    btnAcceptRecommendations->setEnabled(false);
    // These texts read the same source as the grid above, so they show its current row. Moving
    // that row to the score's range is what fills in the recommendation.
    dtxRecommendedStatus = FieldText(recommendations, "CaseStatus", "dtxRecommendedStatus");
    dtxRecommendedSuspenseDays =
        FieldText(recommendations, "SuspenseDays", "dtxRecommendedSuspenseDays");
    dtxRecommendedReviewDays = FieldText(recommendations, "ReviewDays", "dtxRecommendedReviewDays");
    for (ui::DBText* text :
         {dtxRecommendedStatus, dtxRecommendedSuspenseDays, dtxRecommendedReviewDays})
        text->setFont(BoldTahoma(21));
    auto* assessment = new QGroupBox(QStringLiteral("Solvability Assessment"));
    auto* assessmentGrid = new QGridLayout(assessment);
    assessmentGrid->addWidget(new QLabel(QStringLiteral("Action Recommended")), 0, 0, 1, 3);
    assessmentGrid->addWidget(dgrActionRecommended, 1, 0, 1, 3);
    assessmentGrid->addWidget(new QLabel(QStringLiteral("Solvability Score:")), 2, 0);
    assessmentGrid->addWidget(dtxScore, 2, 1, 1, 2);
    assessmentGrid->addWidget(new QLabel(QStringLiteral("Recommendations")), 3, 0);
    assessmentGrid->addWidget(btnAcceptRecommendations, 3, 2, Qt::AlignRight);
    // Rows 0 to 3 are taken above. The increment sits in the second addWidget, so a caption and
    // its text share a row: status 4, suspense 5, review 6.
    int row = 4;
    for (const auto& [caption, text] : {std::pair{"Case Status:", dtxRecommendedStatus},
                                        std::pair{"Suspense Days:", dtxRecommendedSuspenseDays},
                                        std::pair{"Review Days:", dtxRecommendedReviewDays}}) {
        assessmentGrid->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        assessmentGrid->addWidget(text, row++, 1, 1, 2);
    }

    // The case status, the periods and the dates.
    dlcbCaseStatus = new ui::DBLookupCombo;
    dlcbCaseStatus->setObjectName(QStringLiteral("dlcbCaseStatus"));
    // The combo edits the report row, not the solvability row that the spin edits write to. It
    // stores the ChoiceID and shows the LongDescr.
    dlcbCaseStatus->SetDataSource(report);
    dlcbCaseStatus->SetDataField(QStringLiteral("OffenseStatus"));
    if (dtmOffense) dlcbCaseStatus->SetListDataSet(&dtmOffense->tblCfgChoices);
    dlcbCaseStatus->SetKeyField(QStringLiteral("ChoiceID"));
    dlcbCaseStatus->SetListField(QStringLiteral("LongDescr"));
    dlcbCaseStatus->SetTag(8);
    dlcbCaseStatus->setToolTip(QStringLiteral("Offense status"));
    // The combo's events are handed on to editor_. btnAcceptRecommendationsClick makes the same
    // enter, close-up and exit calls itself, so a change to this sequence has to be made there
    // too.
    connect(dlcbCaseStatus, &ui::DBLookupCombo::Enter, this, [this] {
        editor_.SetxbIsEdit(true);
        editor_.DBLookupComboBoxEnter(dlcbCaseStatus);
    });
    connect(dlcbCaseStatus, &ui::DBLookupCombo::Exit, this,
            [this] { editor_.DBLookupComboBoxExit(dlcbCaseStatus); });
    // Qt sends activated only when the user picks an entry, not when code changes the value.
    connect(dlcbCaseStatus, &QComboBox::activated, this,
            [this] { editor_.dlcbOffenseStatusCloseUp(); });
    connect(dlcbCaseStatus, &ui::DBLookupCombo::KeyUp, this,
            [this] { editor_.dlcbOffenseStatusKeyUp(); });
    // Makes a spin edit for a day count and wires typing and stepping to separate handlers. The
    // object name matters beyond lookup: DateFieldOf uses it to choose the date that goes with the
    // days.
    const auto spinEdit = [this, solvability](const char* AName, const char* AField) {
        auto* spin = new TCaseDaysSpinEdit;
        spin->setObjectName(QString::fromLatin1(AName));
        spin->SetDataSource(solvability);
        spin->SetDataField(QString::fromLatin1(AField));
        connect(spin, &TCaseDaysSpinEdit::TypedChange, this,
                [this, spin] { ui::RunUserAction([this, spin] { wdseDaysChange(spin); }); });
        // The two step signals work as a pair: the one before gives an empty date a starting
        // value, the one after moves it.
        connect(spin, &TCaseDaysSpinEdit::BeforeStep, this,
                [this, spin] { ui::RunUserAction([this, spin] { wdseDaysBeforeStep(spin); }); });
        connect(spin, &TCaseDaysSpinEdit::AfterStep, this, [this, spin](int ASteps) {
            ui::RunUserAction([this, spin, ASteps] { wdseDaysAfterStep(spin, ASteps); });
        });
        return spin;
    };
    wdseSuspenseDays = spinEdit("wdseSuspenseDays", "SuspenseDays");
    wdseReviewDays = spinEdit("wdseReviewDays", "ReviewDays");
    dtxStatusModified = FieldText(report, "OffenseStatusModifiedDateTime", "dtxStatusModified");
    dtxSuspenseDate = FieldText(solvability, "SuspenseDate", "dtxSuspenseDate");
    dtxReviewDate = FieldText(solvability, "ReviewDate", "dtxReviewDate");
    auto* status = new QGroupBox;
    auto* statusGrid = new QGridLayout(status);
    statusGrid->addWidget(new QLabel(QStringLiteral("Case Status")), 0, 0);
    statusGrid->addWidget(new QLabel(QStringLiteral("Suspense Days")), 0, 1);
    statusGrid->addWidget(new QLabel(QStringLiteral("Review Days")), 0, 2);
    statusGrid->addWidget(dlcbCaseStatus, 1, 0);
    statusGrid->addWidget(wdseSuspenseDays, 1, 1);
    statusGrid->addWidget(wdseReviewDays, 1, 2);
    statusGrid->addWidget(new QLabel(QStringLiteral("Status Modified:")), 2, 0);
    statusGrid->addWidget(new QLabel(QStringLiteral("Next Suspense:")), 2, 1);
    statusGrid->addWidget(new QLabel(QStringLiteral("Next Review:")), 2, 2);
    statusGrid->addWidget(dtxStatusModified, 3, 0);
    statusGrid->addWidget(dtxSuspenseDate, 3, 1);
    statusGrid->addWidget(dtxReviewDate, 3, 2);
    statusGrid->setColumnStretch(0, 2);
    statusGrid->setColumnStretch(1, 1);
    statusGrid->setColumnStretch(2, 1);

    auto* layout = new QGridLayout(PanelContents(pnlSolvability));
    layout->addWidget(questions, 0, 0);
    layout->addWidget(assessment, 0, 1);
    layout->addWidget(status, 1, 0, 1, 2);
    // Row 2 is empty and takes the spare height, which keeps the groups at the top of the page.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    ui::ConnectUserAction(btnAcceptRecommendations, &QPushButton::clicked, this,
                          &TfraCaseEdit::btnAcceptRecommendationsClick);
}

// The click wrote the box's state into the answer being edited.
void TfraCaseEdit::dckSolvabilityAnswerClick() {
    UpdateSolvabilityScore();
}

// Flips the current row's answer, saves it and rescores. A closed or empty query has no row to
// flip, so the key press then does nothing.
void TfraCaseEdit::dcgSolvabilityQuestionsSpace() {
    TTvMSQuery& answers = dtmVolkery->qryCaseSolvabilityResponses;
    if (!answers.Active() || answers.IsEmpty()) return;
    if (!DataSetEditing(answers)) answers.Edit();
    // Remembered before the refresh, which rereads the rows; Locate uses it afterwards to return
    // to the question the user was on.
    const QString key = answers.FieldByName(QStringLiteral("UniqueKey")).AsString();
    db::Field& answer = answers.FieldByName(QStringLiteral("Answer"));
    answer.SetAsBoolean(!answer.AsBoolean());
    // Posted before both the refresh and the scoring, so the new answer is already saved when they
    // run.
    answers.Post();
    answers.Refresh();
    answers.Locate(QStringLiteral("UniqueKey"), key);
    UpdateSolvabilityScore();
}

// Stores the new score on the case's solvability row, then brings the recommendation into line
// with it. Both ways of answering a question end here, and dtmVolkery must exist.
void TfraCaseEdit::UpdateSolvabilityScore() {
    TdtmVolkery& m = *dtmVolkery;
    TTvMSQuery& solvability = m.qryCaseSolvability;
    // The row may already be in edit, since the day handlers leave it so. The post below then also
    // saves the changes still waiting in it.
    if (!DataSetEditing(solvability)) solvability.Edit();
    const int score = m.GetSolvabilityScore();
    solvability.FieldByName(QStringLiteral("Score")).SetAsInteger(score);
    solvability.Post();
    // The call does two jobs: it moves the recommendations to the score's range, which updates the
    // bound texts, and it reports whether there is such a range. Accept is enabled only if there
    // is.
    btnAcceptRecommendations->setEnabled(m.GoToSolvabilityRecommendation(score));
    RefreshDataSetKeepPosition(solvability);
}

// As if the status were picked in the combo. The status change is marked
// before the report row's post, which writes its audit row in the same
// commit; the combo's exit then finds the row posted and marks nothing.
void TfraCaseEdit::btnAcceptRecommendationsClick() {
    TdtmVolkery& m = *dtmVolkery;
    // No range holds the score: the list stands on its last row, not on a
    // recommendation.
    if (!m.SolvabilityRecommendationFound()) return;
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    // Both statuses are read before the accept, because the comparison below needs the one the row
    // held until now.
    const QString stored = report.FieldByName(QStringLiteral("OffenseStatus")).AsString();
    const QString recommended =
        m.qryCfgSolvabilityRecommendations.FieldByName(QStringLiteral("CaseStatusChoiceID"))
            .AsString();
    // From here the calls follow what the combo's own events do: edit flag and enter first,
    // close-up and exit last.
    editor_.SetxbIsEdit(true);
    editor_.DBLookupComboBoxEnter(dlcbCaseStatus);
    // On a mobile setup there are no events to mark; the null pointer then skips each marking step
    // below.
    TOffenseTransEvents* events =
        dtmOffense->TvConfigInfo.IsMobile() ? nullptr : dtmOffense->TransEvents();
    // Accepting the status the report already has is not a status change: stored 5 and recommended
    // 5 marks nothing, stored 3 and recommended 5 marks an update.
    const bool marked = events && stored != recommended;
    if (marked) events->evTransOffense.tvEVENT = etUpdate;
    // Tells an edit that was already open from one opened by the accept, so a failure cancels only
    // the latter and the user's own pending changes stay.
    const bool reportWasEditing = DataSetEditing(report);
    try {
        m.AcceptSolvabilityRecommendations();
    } catch (...) {
        // A failed accept is unwound before the error goes on: the edit it opened is cancelled,
        // the mark is cleared so that a later post doesn't carry it, and the combo gets the exit
        // that matches its enter.
        if (!reportWasEditing && DataSetEditing(report)) report.Cancel();
        if (marked) events->evTransOffense.tvEVENT = NoPendingTransEvent;
        editor_.DBLookupComboBoxExit(dlcbCaseStatus);
        throw;
    }
    editor_.dlcbOffenseStatusCloseUp();
    editor_.DBLookupComboBoxExit(dlcbCaseStatus);
}

namespace {

// The date a spin edit's days belong to.
const char* DateFieldOf(const TCaseDaysSpinEdit* ASpinEdit) {
    return ASpinEdit->objectName() == QLatin1String("wdseSuspenseDays") ? "SuspenseDate"
                                                                        : "ReviewDate";
}

}  // namespace

// The date moves by the typed days less the stored ones; an empty date
// starts from today, as the arrows start it.
void TfraCaseEdit::wdseDaysChange(TCaseDaysSpinEdit* ASpinEdit) {
    TTvMSQuery& solvability = dtmVolkery->qryCaseSolvability;
    // Taken first, so nothing done to the row below can alter the number the date is worked out
    // from.
    const int typed = ASpinEdit->value();
    if (!DataSetEditing(solvability)) solvability.Edit();
    db::Field& days = *ASpinEdit->Field();
    db::Field& date = solvability.FieldByName(QString::fromLatin1(DateFieldOf(ASpinEdit)));
    // Date less stored days is the day the period started, and that day stays fixed: with 10 days
    // stored and the 20th as date, typing 15 gives the 25th. With no date, typing 15 on the 1st
    // gives the 16th. This must come before the new days are stored, since it still needs the old
    // ones.
    const TDateTime moved =
        date.IsNull() ? Today() + typed : date.AsDateTime() - days.AsInteger() + typed;
    days.SetAsInteger(typed);
    date.SetAsDateTime(moved);
    solvability.Post();
    // The change is saved at once, then the row is opened again so that editing can go on.
    solvability.Edit();
}

// Gives an empty date the value today plus the days shown before the step, so that
// wdseDaysAfterStep has a date to move. On the 1st with 7 days, this stores the 8th; one step up
// then makes it 8 days and the 9th. A date that is already set is left alone.
void TfraCaseEdit::wdseDaysBeforeStep(TCaseDaysSpinEdit* ASpinEdit) {
    TTvMSQuery& solvability = dtmVolkery->qryCaseSolvability;
    db::Field& date = solvability.FieldByName(QString::fromLatin1(DateFieldOf(ASpinEdit)));
    if (!date.IsNull()) return;
    const int days = ASpinEdit->value();
    if (!DataSetEditing(solvability)) solvability.Edit();
    date.SetAsDateTime(Today() + days);
    solvability.Post();
    solvability.Edit();
}

// Here the spin edit already holds the new number. The date moves by the steps taken rather than
// being worked out from the days, so it needs the value that wdseDaysBeforeStep made sure of. The
// row is left in edit, with no post here.
void TfraCaseEdit::wdseDaysAfterStep(TCaseDaysSpinEdit* ASpinEdit, int ASteps) {
    TTvMSQuery& solvability = dtmVolkery->qryCaseSolvability;
    const int days = ASpinEdit->value();
    if (!DataSetEditing(solvability)) solvability.Edit();
    db::Field& date = solvability.FieldByName(QString::fromLatin1(DateFieldOf(ASpinEdit)));
    ASpinEdit->Field()->SetAsInteger(days);
    // Stepping down to zero ends the period: from 1 day, one step down stores 0 and empties the
    // date. The next step up starts again from today, giving 1 day and tomorrow's date.
    if (ASteps < 0 && days <= 0)
        date.Clear();
    else
        date.SetAsDateTime(date.AsDateTime() + ASteps);
}
