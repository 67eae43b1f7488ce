/*
 * Checks that a dissemination entry is written just when the shared setting switches it on, and
 * that the form's values reach the log row as typed. A temporary site supplies the purposes, the
 * setting, the users and the log table in three databases. A registered handler takes the place of
 * the modal form: it fills in the controls, accepts and returns the result, after which the tests
 * read the log table through their own connection.
 */
#include "foundation/fmDisseminationLog.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class DisseminationTest : public ::testing::Test {
protected:
    DisseminationTest() : program_(site_.Root() + QStringLiteral("/Tervala.App/offense")) {
        // The purposes go in out of order and with one excluded. The form lists Attorney and
        // Court, by description and without Hidden, which is why the second entry has ID 2.
        site_.CreateTable(QStringLiteral("RMS"), QStringLiteral("PrintPurpose"),
                          QStringLiteral("PurposeID INT, ShortDesc VARCHAR(50), Include BIT"));
        site_.CreateTable(
            QStringLiteral("RMS"), QStringLiteral("DisseminationLog"),
            QStringLiteral(
                "[DateTime] DATETIME, Module VARCHAR(20), ReportNo VARCHAR(15), PerNo "
                "VARCHAR(15), Description VARCHAR(255), PurposeID INT, Entity VARCHAR(100), "
                "Notes TEXT, Cost MONEY, UniqueKey VARCHAR(22)"));
        site_.CreateTable(
            QStringLiteral("CFG"), QStringLiteral("SharedINI"),
            QStringLiteral("VariableGroup VARCHAR(50), VariableId VARCHAR(50), VariableValue "
                           "VARCHAR(255), UniqueKey VARCHAR(22)"));
        site_.CreateTable(QStringLiteral("EMPMAST"), QStringLiteral("Users"),
                          QStringLiteral("UserName VARCHAR(15), PerNo VARCHAR(15)"));
        rms_ = site_.Connect(QStringLiteral("RMS"));
        rms_->Execute(
            QStringLiteral("INSERT INTO PrintPurpose VALUES (2, 'Court', 1), (1, 'Attorney', 1), "
                           "(3, 'Hidden', 0)"));
        site_.Connect(QStringLiteral("EMPMAST"))
            ->Execute(QStringLiteral("INSERT INTO Users VALUES ('SMITH', '1234')"));
    }
    // The handlers capture a test's local variables by reference. Removing them here keeps a later
    // test from calling one whose variables are gone.
    ~DisseminationTest() override { ui::ClearModalHandler(QStringLiteral("TfrmDisseminationLog")); }

    // Replaces the setting: a null value leaves the table empty, as on a site where it was never
    // set.
    void SwitchTo(const QVariant& value) {
        const auto cfg = site_.Connect(QStringLiteral("CFG"));
        cfg->Execute(QStringLiteral("DELETE FROM SharedINI"));
        if (!value.isNull())
            cfg->Execute(
                QStringLiteral(
                    "INSERT INTO SharedINI VALUES ('Printing', 'DisseminationLog', :V, 'k')"),
                {{QStringLiteral("V"), value}});
    }
    qsizetype Rows() {
        return rms_->Query(QStringLiteral("SELECT * FROM DisseminationLog"))->RowCount();
    }

    // The order matters: program_ is built from site_'s root, and on destruction the connection
    // closes before the site goes.
    test::TempSite site_;
    test::ScopedProgramFile program_;
    std::unique_ptr<db::Connection> rms_;
};

}  // namespace

TEST_F(DisseminationTest, WritesOnlyWhenSwitchedOn) {
    int shown = 0;
    ui::SetModalHandler(QStringLiteral("TfrmDisseminationLog"), [&](QDialog& form) {
        ++shown;
        form.accept();
        return form.result();
    });
    // A missing setting, "0" and "1 " with a trailing blank all mean off; the value has to be
    // exactly "1".
    for (const QVariant& value :
         {QVariant(), QVariant(QStringLiteral("0")), QVariant(QStringLiteral("1 "))}) {
        SwitchTo(value);
        WriteDisseminationLogEntry(QStringLiteral("Offense report"), QStringLiteral("Offense"),
                                   QStringLiteral("SO15OFF000001"), QStringLiteral("SMITH"));
    }
    // With logging off the user is not asked either: the form does not appear.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Rows(), 0);
    SwitchTo(QStringLiteral("1"));
    WriteDisseminationLogEntry(QStringLiteral("Offense report"), QStringLiteral("Offense"),
                               QStringLiteral("SO15OFF000001"), QStringLiteral("SMITH"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(DisseminationTest, CostsAndTheRowAsTyped) {
    SwitchTo(QStringLiteral("1"));
    // A cost may be empty or a number without sign and with at most two decimals: 12.34 passes,
    // 12.345 and -1 do not.
    const struct {
        const char* cost;
        bool accepted;
    } costs[] = {{"12.345", false}, {"-1", false}, {"-5", false}, {"1a", false},
                 {"12.34", true},   {"12", true},  {"", true}};
    for (const auto& c : costs) {
        // New for each cost, with a warning scripted for the refused ones alone.
        test::ScriptedDialogs dialogs;
        if (!c.accepted)
            dialogs.Expect(
                core::MsgDlgType::Warning,
                QStringLiteral("'%1' is not a valid cost value.").arg(QLatin1String(c.cost)));
        TfrmDisseminationLog form;
        auto* cost = form.findChild<QLineEdit*>(QStringLiteral("edCost"));
        form.show();
        QApplication::setActiveWindow(&form);
        // Focus starts on another field, so finding it on the cost afterwards shows that accept()
        // moved it there.
        form.findChild<QLineEdit*>(QStringLiteral("edEntity"))->setFocus();
        cost->setText(QLatin1String(c.cost));
        form.accept();
        // A refused accept() leaves the dialog's result at its initial value, Rejected.
        EXPECT_EQ(form.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected) << c.cost;
        if (!c.accepted) {
            EXPECT_EQ(form.focusWidget(), cost) << c.cost;
        }
    }

    // Holds a quote and SQL text, and has to come back from the table character for character.
    const QString entity = QStringLiteral("O'Brien'); DROP TABLE DisseminationLog; --");
    ui::SetModalHandler(QStringLiteral("TfrmDisseminationLog"), [&](QDialog& form) {
        form.findChild<QComboBox*>(QStringLiteral("cbPurpose"))->setCurrentIndex(1);
        form.findChild<QLineEdit*>(QStringLiteral("edEntity"))->setText(entity);
        form.findChild<QPlainTextEdit*>(QStringLiteral("mmoNotes"))
            ->setPlainText(QStringLiteral("Line 1\nLine 2"));
        form.findChild<QLineEdit*>(QStringLiteral("edCost"))->setText(QStringLiteral("12.34"));
        form.accept();
        return form.result();
    });
    // NOBODY is not among the users. The entry is written all the same, with its PerNo left null.
    WriteDisseminationLogEntry(QStringLiteral("Offense report"), QStringLiteral("Offense"),
                               QStringLiteral("SO15OFF000001"), QStringLiteral("NOBODY"));
    // The order of the columns sets the indexes used below, such as 3 for PurposeID and 6 for
    // Cost.
    const auto rows = rms_->Query(
        QStringLiteral("SELECT Module, ReportNo, PerNo, PurposeID, Entity, Notes, Cost, "
                       "UniqueKey, [DateTime] FROM DisseminationLog"));
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->Value(0, 0).toString(), QStringLiteral("Offense"));
    EXPECT_TRUE(rows->Value(0, 2).isNull());  // an unknown user has no PerNo
    EXPECT_EQ(rows->Value(0, 3).toInt(), 2);  // Attorney, Court: the second is Court
    EXPECT_EQ(rows->Value(0, 4).toString(), entity);
    EXPECT_EQ(rows->Value(0, 5).toString(), QStringLiteral("Line 1\nLine 2"));
    EXPECT_DOUBLE_EQ(rows->Value(0, 6).toDouble(), 12.34);
    // The generated key fills the 22 characters of its column.
    EXPECT_EQ(rows->Value(0, 7).toString().size(), 22);
    // Neither the call nor the handler gives a time; the entry sets it itself.
    EXPECT_FALSE(rows->Value(0, 8).isNull());
}
