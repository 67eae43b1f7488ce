#include "foundation/fmInputBoxReportNumber.h"
#include "foundation/fmSearchEmpMast.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/IncrementalSearchEdit.h"
#include "platform/ui/Modal.h"
#include "tests/foundation/MastCfgSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The employee lookup and the report-number box, driven offscreen.

namespace {

using test::MastCfgTest;

// Runs the handler on the form shown (not modally) and gives its result.
template <typename Form>
class ScopedModalHandler {
public:
    // Stores a wrapper under the class name; nothing runs until a dialog of that class is
    // executed. The handler has to leave the form closed through one of its buttons if the test
    // wants that button's result.
    ScopedModalHandler(const char* className, std::function<void(Form&)> handler)
        : className_(QLatin1String(className)) {
        ui::SetModalHandler(className_, [handler](QDialog& dialog) {
            // The cast is unchecked, so className has to name the same class as Form.
            auto& form = static_cast<Form&>(dialog);
            // Focus checks such as hasFocus() hold only in the active window, so the form is shown
            // and activated before the handler starts.
            form.show();
            QApplication::setActiveWindow(&form);
            handler(form);
            // Visibility has to be read before hide() below. A form still open after the handler
            // counts as Rejected, because no button has given it a result yet.
            const int result = form.isVisible() ? QDialog::Rejected : form.result();
            form.hide();
            return result;
        });
    }
    // Clears by class name, so two handlers for the same class must not overlap: the first one
    // destroyed would take the other's registration with it. Tests that need several create each
    // in its own loop round or block.
    ~ScopedModalHandler() { ui::ClearModalHandler(className_); }

private:
    QString className_;
};

// Seeds the employees and keeps the five values the lookup reads and writes as members, so a test
// can set a current employee before the call and check the outputs after it.
class EmpMastLookupTest : public MastCfgTest {
protected:
    // Of the five rows three can be listed: HIDDEN, HAL has HIDE 1 and ENGINE 1 has ISAPPARATUS 1.
    // The blanks around call number 101 are deliberate input for the trimming test.
    EmpMastLookupTest() {
        const struct {
            const char* name;
            const char* callNo;
            const char* perNo;
            const char* unit;
            int hide;
            int apparatus;
        } employees[] = {{"ADAMS, ANN", " 101 ", "P100", "PATROL", 0, 0},
                         {"BAKER, BOB", "202", "P200", "SWAT", 0, 0},
                         {"CARTER, CY", "303", "P300", "DETECTIVES", 0, 0},
                         {"HIDDEN, HAL", "404", "P400", "PATROL", 1, 0},
                         {"ENGINE 1", "505", "P500", "FIRE", 0, 1}};
        // :P stands twice in the statement, so the personnel number also serves as the row's
        // UNIQUEKEY, and perNo has to be unique in the table above.
        for (const auto& e : employees)
            site_.Execute(
                QStringLiteral("EMPMAST"),
                QStringLiteral("INSERT INTO EMPMAST (UNIQUEKEY, NAME, CALLNO, PERNO, UNIT, "
                               "AGENCY, HIDE, ISAPPARATUS) VALUES (:P, :N, :C, :P, :U, "
                               "'SO', :H, :A)"),
                {{QStringLiteral("N"), QLatin1String(e.name)},
                 {QStringLiteral("C"), QLatin1String(e.callNo)},
                 {QStringLiteral("P"), QLatin1String(e.perNo)},
                 {QStringLiteral("U"), QLatin1String(e.unit)},
                 {QStringLiteral("H"), e.hide},
                 {QStringLiteral("A"), e.apparatus}});
    }
    // perNo_ is both input and output: a number in it makes that employee the current one, an
    // empty one means none is set. Module() creates the master configuration on the first call, so
    // rows seeded earlier are in place by then.
    bool LookUp(const QString& description, QChar key = QChar(),
                TTvSearchField field = TTvSearchField::sfName, const QString& prevention = {}) {
        return TfrmSearchEmpMast::LookUpEmployee(perNo_, name_, callNo_, unit_, agency_,
                                                 description, &Module().dbEmpMast, key, field,
                                                 prevention);
    }
    // Walks the query from its first row to the end and leaves it there, so a caller that cares
    // about the current row has to move it again afterwards.
    static QStringList Names(TfrmSearchEmpMast& form) {
        QStringList names;
        TTvMSQuery& q = form.qryEmpMast;
        for (q.First(); !q.Eof(); q.Next())
            names << q.FieldByName(QStringLiteral("Name")).AsString();
        return names;
    }
    // This perNo_ hides the fixture's member of the same name. The logged-in user's hook still
    // reads the fixture's one, so setting the current employee here does not change who is logged
    // in.
    QString perNo_, name_, callNo_, unit_, agency_;
};

// Each round types a lower-case or numeric prefix into one edit and expects the matching row on
// OK. For example, "30" in the call number edit leads to 303 and so to P300, and "sw" in the unit
// edit leads to SWAT and so to P200.
TEST_F(EmpMastLookupTest, SearchesByEachField) {
    struct Case {
        const char* edit;
        const char* typed;
        const char* perNo;
    };
    const Case cases[] = {{"edName", "bak", "P200"},
                          {"edCallNo", "30", "P300"},
                          {"edPerNo", "p1", "P100"},
                          {"edUnit", "sw", "P200"}};
    for (const Case& c : cases) {
        const ScopedModalHandler<TfrmSearchEmpMast> handler(
            "TfrmSearchEmpMast", [&c](TfrmSearchEmpMast& form) {
                EXPECT_EQ(Names(form).size(), 3);  // no hidden employee, no apparatus
                // Found by object name; a name in the table that the form lacks gives a null
                // pointer on the next line.
                auto* edit = form.findChild<ui::IncrementalSearchEdit*>(QLatin1String(c.edit));
                edit->setFocus();
                QTest::keyClicks(edit, QLatin1String(c.typed));
                test::Click(form.btnOK);
            });
        // The round before left its result here. Kept, it would count as a current employee, whose
        // Remove row would make the list four names long.
        perNo_.clear();
        EXPECT_TRUE(LookUp(QStringLiteral("Reporting Officer"))) << c.edit;
        EXPECT_EQ(perNo_, QLatin1String(c.perNo)) << c.edit;
    }
    // These outputs come from the last round, the search by unit, so reordering the cases changes
    // what is expected here.
    EXPECT_EQ(name_, QStringLiteral("BAKER, BOB"));
    EXPECT_EQ(callNo_, QStringLiteral("202"));
    EXPECT_EQ(unit_, QStringLiteral("SWAT"));
    EXPECT_EQ(agency_, QStringLiteral("SO"));
}

// The stored call number " 101 " comes back trimmed, also when the list holds
// the <Remove ...> row the query adds by UNION for a current employee.
TEST_F(EmpMastLookupTest, TheCallNumberComesBackTrimmedWithOrWithoutAnEmployeeSet) {
    // The second round sets P200 but picks P100, so the result has to come from the chosen row and
    // not from the value passed in.
    for (const QString& current : {QString(), QStringLiteral("P200")}) {
        const ScopedModalHandler<TfrmSearchEmpMast> handler(
            "TfrmSearchEmpMast", [](TfrmSearchEmpMast& form) {
                // A failed ASSERT leaves just this lambda. The form is then still open, the
                // wrapper reports Rejected, and the checks after the lookup go on running.
                ASSERT_TRUE(
                    form.qryEmpMast.Locate(QStringLiteral("PerNo"), QStringLiteral("P100")));
                test::Click(form.btnOK);
            });
        perNo_ = current;
        EXPECT_TRUE(LookUp(QStringLiteral("Reporting Officer")));
        EXPECT_EQ(perNo_, QStringLiteral("P100"));
        EXPECT_EQ(callNo_, QStringLiteral("101")) << "employee set: " << current.toStdString();
    }
}

// A column is whole when its left edge plus its width stays within the viewport; one that needs
// scrolling fails under its own title. Closing with Cancel also shows that the lookup then returns
// false.
TEST_F(EmpMastLookupTest, EveryColumnShowsItsTitleWholeInTheOpenedDialog) {
    const ScopedModalHandler<TfrmSearchEmpMast> handler(
        "TfrmSearchEmpMast", [](TfrmSearchEmpMast& form) {
            const QHeaderView* titles = form.grdEmpMast->horizontalHeader();
            QStringList shown;
            for (int i = 0; i < titles->count(); ++i) {
                shown << titles->model()->headerData(i, Qt::Horizontal).toString();
                EXPECT_LE(titles->sectionViewportPosition(i) + titles->sectionSize(i),
                          titles->viewport()->width())
                    << shown.last().toStdString();
            }
            EXPECT_EQ(shown, QStringList({"Name", "Call No", "Personnel Number", "Unit"}));
            test::Click(form.btnCancel);
        });
    EXPECT_FALSE(LookUp(QStringLiteral("Narrative Officer")));
}

// Sorting by unit decides which edit receives the key. SWAT is the one listed unit beginning with
// S, so the query lands on P200, while the name edit has to stay empty.
TEST_F(EmpMastLookupTest, ACharacterTypedInTheGridGoesToTheEditOfTheSortField) {
    const ScopedModalHandler<TfrmSearchEmpMast> handler(
        "TfrmSearchEmpMast", [](TfrmSearchEmpMast& form) {
            form.SortBy(QStringLiteral("Unit"));
            form.grdEmpMast->setFocus();
            QTest::keyClick(form.grdEmpMast, Qt::Key_S);
            EXPECT_TRUE(form.edUnit->text().startsWith(u'S'));
            EXPECT_TRUE(form.edName->text().isEmpty());
            EXPECT_EQ(form.qryEmpMast.FieldByName(QStringLiteral("PerNo")).AsString(),
                      QStringLiteral("P200"));
            test::Click(form.btnOK);
        });
    EXPECT_TRUE(LookUp(QStringLiteral("Officer")));
    EXPECT_EQ(perNo_, QStringLiteral("P200"));
}

// The key and the field arrive as arguments, so the search has already run when the handler gets
// the form. Of the listed call numbers 303 alone starts with 3, and OK without further typing
// returns P300.
TEST_F(EmpMastLookupTest, ACharacterTheCallerPassesStartsTheSearch) {
    const ScopedModalHandler<TfrmSearchEmpMast> handler(
        "TfrmSearchEmpMast", [](TfrmSearchEmpMast& form) {
            EXPECT_TRUE(form.edCallNo->text().startsWith(u'3'));
            test::Click(form.btnOK);
        });
    EXPECT_TRUE(LookUp(QStringLiteral("Officer"), u'3', TTvSearchField::sfCallNo));
    EXPECT_EQ(perNo_, QStringLiteral("P300"));
}

// Covers both ways to remove, the row in the list and the button, and the case where the caller
// forbids it. Removal counts as success: the lookup returns true with empty outputs.
TEST_F(EmpMastLookupTest, RemovingTheEmployeeSet) {
    // Without a current employee: no Remove row, no Remove button.
    {
        // The block ends this handler before the loop below registers others for the same class.
        const ScopedModalHandler<TfrmSearchEmpMast> handler(
            "TfrmSearchEmpMast", [](TfrmSearchEmpMast& form) {
                EXPECT_EQ(form.windowTitle(), QStringLiteral("Reporting Officer Lookup"));
                EXPECT_FALSE(Names(form).join(u'|').contains(QStringLiteral("<Remove")));
                EXPECT_TRUE(form.btnRemovePerson->isHidden());
                EXPECT_FALSE(form.btnRemovePerson->isEnabled());
                test::Click(form.btnCancel);
            });
        EXPECT_FALSE(LookUp(QStringLiteral("Reporting Officer")));
    }
    struct Case {
        const char* description;
        const char* row;       // empty: the Remove button
        const char* question;  // empty: the caller forbids removal
        bool removed;
    };
    // A description of blanks trims to nothing and falls back to "Person" in the title and the
    // question. The role with an apostrophe checks that the quote comes through the query into the
    // row's text unchanged. The last case passes a prevention text and expects to be refused.
    const Case cases[] = {
        {"Reporting Officer", "<Remove Reporting Officer>", "Remove Reporting Officer?", true},
        {"  ", "", "Remove Person?", true},
        {"O'Reilly Role", "<Remove O'Reilly Role>", "Remove O'Reilly Role?", true},
        {"Lead Investigator", "", "", false},
    };
    const QString prevention = QStringLiteral(
        "The lead investigator cannot be removed from a case that has restricted access.");
    for (const Case& c : cases) {
        // Set anew in each round, since a successful removal empties both.
        perNo_ = QStringLiteral("P100");
        name_ = QStringLiteral("ADAMS, ANN");
        // The first character of an empty C string is its terminator, which marks the forbidden
        // case.
        const bool forbidden = *c.question == 0;
        const ScopedModalHandler<TfrmSearchEmpMast> handler(
            "TfrmSearchEmpMast", [&](TfrmSearchEmpMast& form) {
                EXPECT_TRUE(form.btnRemovePerson->isEnabled());
                const QString role = QString::fromLatin1(c.description).trimmed();
                EXPECT_EQ(form.windowTitle(), (role.isEmpty() ? QStringLiteral("Person") : role) +
                                                  QStringLiteral(" Lookup"));
                if (*c.row) {
                    EXPECT_TRUE(
                        form.qryEmpMast.Locate(QStringLiteral("Name"), QLatin1String(c.row)))
                        << c.row;
                    // The Remove row is told from an employee by this marker in PerNo, while its
                    // Name carries the role.
                    EXPECT_EQ(form.qryEmpMast.FieldByName(QStringLiteral("PerNo")).AsString(),
                              QStringLiteral("<Remove>"));
                    test::Click(form.btnOK);
                } else {
                    test::Click(form.btnRemovePerson);
                }
                // A refused removal leaves the dialog open with no result, so the handler closes
                // it with Cancel, and the lookup returns false.
                if (forbidden) {
                    EXPECT_TRUE(form.isVisible());
                    test::Click(form.btnCancel);
                }
            });
        // Queued before the lookup, because the message box appears while the dialog is running.
        // The forbidden case expects a warning in place of the question.
        if (forbidden)
            dialogs_.Expect(core::MsgDlgType::Warning, prevention);
        else
            dialogs_.Expect(core::MsgDlgType::Confirmation, QLatin1String(c.question),
                            core::ModalResult::Yes);
        EXPECT_EQ(LookUp(QLatin1String(c.description), QChar(), TTvSearchField::sfName,
                         forbidden ? prevention : QString()),
                  c.removed)
            << c.description;
        // dialogs_ lives for the whole test and gathers the messages of all rounds, so the last
        // entry belongs to this one.
        EXPECT_EQ(dialogs_.Shown().back().text,
                  forbidden ? prevention : QString::fromLatin1(c.question));
        // QString() compares equal to a null and to an empty string, so either passes as a cleared
        // output. The refused round has to return the values it was given.
        EXPECT_EQ(perNo_, c.removed ? QString() : QStringLiteral("P100"));
        EXPECT_EQ(name_, c.removed ? QString() : QStringLiteral("ADAMS, ANN"));
    }
}

// After No the same dialog has to remain usable: the handler picks another employee and confirms,
// and P300 replaces P100.
TEST_F(EmpMastLookupTest, NoSaysNoAndKeepsTheDialogOpen) {
    perNo_ = QStringLiteral("P100");
    const ScopedModalHandler<TfrmSearchEmpMast> handler(
        "TfrmSearchEmpMast", [](TfrmSearchEmpMast& form) {
            test::Click(form.btnRemovePerson);
            EXPECT_TRUE(form.isVisible());
            form.qryEmpMast.Locate(QStringLiteral("PerNo"), QStringLiteral("P300"));
            test::Click(form.btnOK);
        });
    // The handler above is merely stored so far, so queuing the answer here is still early enough.
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Remove Officer?"),
                    core::ModalResult::No);
    EXPECT_TRUE(LookUp(QStringLiteral("Officer")));
    EXPECT_EQ(perNo_, QStringLiteral("P300"));
}

// Traces the rows P200, Down to P300, Up to P200, Up to P100. The first arrow is sent to the name
// edit and the others to the grid, and both have to move the same query.
TEST_F(EmpMastLookupTest, StartsAtTheEmployeeSetAndArrowsMoveTheGrid) {
    perNo_ = QStringLiteral("P200");
    const ScopedModalHandler<TfrmSearchEmpMast> handler(
        "TfrmSearchEmpMast", [](TfrmSearchEmpMast& form) {
            // Reads the query afresh at each call, so it follows the row the arrow keys have
            // reached.
            const auto current = [&form] {
                return form.qryEmpMast.FieldByName(QStringLiteral("PerNo")).AsString();
            };
            EXPECT_EQ(current(), QStringLiteral("P200"));
            QTest::keyClick(form.edName, Qt::Key_Down);
            EXPECT_EQ(current(), QStringLiteral("P300"));
            // The arrow must not be taken as search text.
            EXPECT_TRUE(form.edName->text().isEmpty());
            QTest::keyClick(form.grdEmpMast, Qt::Key_Up);
            QTest::keyClick(form.grdEmpMast, Qt::Key_Up);
            EXPECT_EQ(current(), QStringLiteral("P100"));
            test::Click(form.btnOK);
        });
    EXPECT_TRUE(LookUp(QStringLiteral("Officer")));
    EXPECT_EQ(perNo_, QStringLiteral("P100"));
}

// With no rows OK still returns true. The "X" put into name_ shows that the output is really
// cleared and not just left as it was.
TEST_F(EmpMastLookupTest, OkOnAnEmptyListGivesEmptyOutputs) {
    site_.Execute(QStringLiteral("EMPMAST"), QStringLiteral("DELETE FROM EMPMAST"));
    const ScopedModalHandler<TfrmSearchEmpMast> handler(
        "TfrmSearchEmpMast", [](TfrmSearchEmpMast& form) { test::Click(form.btnOK); });
    name_ = QStringLiteral("X");
    EXPECT_TRUE(LookUp(QStringLiteral("Officer")));
    EXPECT_EQ(perNo_, QString());
    EXPECT_EQ(name_, QString());
}

// ---- Report-number box

class InputBoxReportNumberTest : public MastCfgTest {
protected:
    // The abbreviation is changed before Module() creates the configuration. Module() also sets
    // the global dtmMastCfg, which matters because the input box functions are given no module by
    // their callers.
    InputBoxReportNumberTest() {
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("UPDATE CFGAGNCY SET ORG_ABBREV = 'ABC'"));
        Module();
    }
};

// With year 26 the box opens with ABC26OFF. Typing 5 gives ABC26OFF000005, the sequence padded to
// six digits, while a % is kept as typed. Escape returns false and leaves the number empty.
TEST_F(InputBoxReportNumberTest, ThePreFilledNumberIsCompletedAndNormalised) {
    struct Case {
        const char* typed;  // after the pre-filled text
        bool ok;
        QString number;
    };
    const QString prefix = QStringLiteral("ABC") + Year() + QStringLiteral("OFF");
    const Case cases[] = {{"5", true, prefix + QStringLiteral("000005")},
                          {"%", true, prefix + u'%'},
                          {"7", false, QString()}};
    for (const Case& c : cases) {
        const ScopedModalHandler<TfrmInputBoxReportNumber> handler(
            "TfrmInputBoxReportNumber", [&](TfrmInputBoxReportNumber& box) {
                EXPECT_EQ(box.edtRepNo->text(), prefix);
                EXPECT_TRUE(box.edtRepNo->hasFocus());
                // The typed characters are meant to follow the prefix, so the cursor has to stand
                // at its end with the text kept.
                EXPECT_EQ(box.edtRepNo->cursorPosition(), prefix.size());
                QTest::keyClicks(box.edtRepNo, QLatin1String(c.typed));
                if (c.ok)
                    test::Click(box.btnOk);
                else
                    QTest::keyClick(box.edtRepNo, Qt::Key_Escape);
            });
        QString number;
        // Starts as true so that the cancelled round proves the function writes false.
        bool global = true;
        EXPECT_EQ(InputBoxReportNumberEx(number, global, QStringLiteral("Search for report"),
                                         QStringLiteral("Offense Number"), QStringLiteral("OFF"),
                                         QString(), false),
                  c.ok);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(global, c.ok);  // the check box's state, shown or not
    }
}

// Moving on with Enter is enough to normalise the text: it is checked before OK is clicked. The
// year is part of the typed text, so the expected number does not depend on today's date.
TEST_F(InputBoxReportNumberTest, EnterMovesToOkWhichNormalises) {
    const ScopedModalHandler<TfrmInputBoxReportNumber> handler(
        "TfrmInputBoxReportNumber", [](TfrmInputBoxReportNumber& box) {
            box.edtRepNo->setText(QStringLiteral("abc26off12"));
            QTest::keyClick(box.edtRepNo, Qt::Key_Return);
            EXPECT_TRUE(box.btnOk->hasFocus());
            EXPECT_EQ(box.edtRepNo->text(), QStringLiteral("ABC26OFF000012"));
            test::Click(box.btnOk);
        });
    QString number = QStringLiteral("X");
    InputBoxReportNumber(number, QStringLiteral("ReportCheck Out"),
                         QStringLiteral("Offense Report to Check Out"), QStringLiteral("OFF"), {});
    EXPECT_EQ(number, QStringLiteral("ABC26OFF000012"));
}

TEST_F(InputBoxReportNumberTest, TheEditTakesFifteenUpperCaseCharacters) {
    const ScopedModalHandler<TfrmInputBoxReportNumber> handler(
        "TfrmInputBoxReportNumber", [](TfrmInputBoxReportNumber& box) {
            // The pre-filled prefix would use up part of the fifteen characters. Typed into an
            // empty edit, 8 characters plus 10 percent signs make 18, and the last three are
            // dropped.
            box.edtRepNo->clear();
            QTest::keyClicks(box.edtRepNo, QStringLiteral("abc26off%%%%%%%%%%"));
            EXPECT_EQ(box.edtRepNo->text(), QStringLiteral("ABC26OFF%%%%%%%"));
            test::Click(box.btnOk);
        });
    QString number;
    bool global = false;
    EXPECT_TRUE(InputBoxReportNumberEx(number, global, {}, {}, QStringLiteral("OFF"), {}, false));
    EXPECT_EQ(number, QStringLiteral("ABC26OFF%%%%%%%"));
}

// Each text is different, so two arguments passed on in the wrong order would show up in the wrong
// place.
TEST_F(InputBoxReportNumberTest, EachArgumentGoesToItsPlace) {
    for (const bool showCheckBox : {true, false}) {
        const ScopedModalHandler<TfrmInputBoxReportNumber> handler(
            "TfrmInputBoxReportNumber", [&](TfrmInputBoxReportNumber& box) {
                EXPECT_EQ(box.windowTitle(), QStringLiteral("the caption"));
                EXPECT_EQ(box.lblMsg->text(), QStringLiteral("the message"));
                EXPECT_EQ(box.edtRepNo->text(),
                          QStringLiteral("ABC") + Year() + QStringLiteral("SUF"));
                EXPECT_EQ(box.lblAddInfo->text(), QStringLiteral("the extra line"));
                EXPECT_EQ(box.ckGlobalSearch->isHidden(), !showCheckBox);
                // Without the check box the form is 24 pixels lower in height, with the width
                // unchanged.
                EXPECT_EQ(box.height(), showCheckBox ? 145 : 121);
                EXPECT_EQ(box.width(), 314);
                test::Click(box.btnOk);
            });
        QString number;
        // Starts as false and has to end as true in both rounds, so a hidden check box still
        // delivers its checked state.
        bool global = false;
        EXPECT_TRUE(InputBoxReportNumberEx(number, global, QStringLiteral("the caption"),
                                           QStringLiteral("the message"), QStringLiteral("SUF"),
                                           QStringLiteral("the extra line"), showCheckBox));
        EXPECT_TRUE(global);
    }
}

}  // namespace
