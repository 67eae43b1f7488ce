/*
 * Types into masked edits bound to the offense module's data source, posts the record and reads
 * the column back from the database. The fixture stores one report, R1, and puts an edit for each
 * tested field on a form. One test looks at how stored values are displayed with and without the
 * focus; the other runs a table of typed texts that are either stored in normal form or refused
 * with a message.
 */
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

// The report header's time and date masks, typed into the data-aware edits.

namespace {

class HeaderMasksTest : public test::OffenseTest {
protected:
    HeaderMasksTest() {
        // The time 25:70 could not be typed, as the second test shows; it stands here to prove
        // that a stored value is displayed unchanged. OCCUR_TIM2, ARR_TIME and COMP_TIME are left
        // null.
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Offense (UniqueKey, OFFENSENO, OCCUR_TIME, REP_TIME, REP_DATE, "
                      "DISP_TIME) VALUES ('R1', 'SO26OFF000001', ' 9:30', '25:70', "
                      "'2026-03-04 00:00:00', '2026-03-04 08:00:00')"_qs);
        Offense().SetParamsAndOpenOffense(u"R1"_qs);
        new QLineEdit(&form_);  // holds the focus first
        for (const char* time : {"OCCUR_TIME", "OCCUR_TIM2", "REP_TIME", "ARR_TIME", "COMP_TIME"})
            Bind(new ui::DBEdit(&form_), time);
        Bind(new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, &form_), "REP_DATE");
        Bind(new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Time, &form_), "DISP_TIME");
        form_.show();
        // An edit gets the keyboard focus only in the active window, and the masks depend on that
        // focus.
        QApplication::setActiveWindow(&form_);
    }
    void Bind(ui::DBEdit* edit, const char* field) {
        // The field name doubles as the object name, by which Edit finds the widget again.
        edit->setObjectName(QLatin1String(field));
        edit->SetDataSource(&Offense().dtsOFFENSE);
        edit->SetDataField(QLatin1String(field));
    }
    ui::DBEdit* Edit(const QString& field) { return form_.findChild<ui::DBEdit*>(field); }
    // Asks the database and not the module's data set, so a value that was typed but never posted
    // does not count as stored.
    QVariant Stored(const QString& field) {
        return site_.Value(u"OFFENSE"_qs,
                           u"SELECT "_qs + field + u" FROM Offense WHERE UniqueKey = 'R1'"_qs);
    }

    // Owns the edits as their parent. Being a member of the derived class, it is destroyed before
    // the base fixture.
    QWidget form_;
};

TEST_F(HeaderMasksTest, StoredValuesShowAsTheyAre) {
    EXPECT_EQ(Edit(u"OCCUR_TIME"_qs)->text(), u" 9:30"_qs);
    EXPECT_EQ(Edit(u"REP_TIME"_qs)->text(), u"25:70"_qs);
    EXPECT_EQ(Edit(u"OCCUR_TIM2"_qs)->text(), QString());
    // With the focus the value stands in the mask.
    Edit(u"OCCUR_TIM2"_qs)->setFocus();
    EXPECT_EQ(Edit(u"OCCUR_TIM2"_qs)->displayText(), u"  :  "_qs);
    Edit(u"REP_DATE"_qs)->setFocus();
    EXPECT_EQ(Edit(u"REP_DATE"_qs)->displayText(), u"03/04/26"_qs);
    Edit(u"DISP_TIME"_qs)->setFocus();
    EXPECT_EQ(Edit(u"DISP_TIME"_qs)->displayText(), u"08:00"_qs);
}

TEST_F(HeaderMasksTest, EachMaskStoresWhatIsTypedOrRefusesIt) {
    // Two-digit years fall in the century that the format settings' window starts.
    int year, month, today;
    DecodeDate(Date(), year, month, today);
    // Were the window 50 and the year 2026, first would be 1976: 76 is then read as 1976, and 75
    // as 2075, which is first + 99. The two REP_DATE cases built with yy test both edges.
    const int first = year - FormatSettings().TwoDigitYearCenturyWindow;
    const auto yy = [](int year) { return QString::number(year % 100).rightJustified(2, u'0'); };
    const auto day = [](int year, int month, int day, int hour = 0, int minute = 0) {
        return QVariant(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
    };
    // With an error text the post must fail and the column keep its value. Without one, a null
    // stored value means that the column must end up null.
    struct Case {
        QString field;
        QString typed;  // after the edit is emptied
        QVariant stored;
        QString error;
    };
    // The cases run in order on the same record, so each starts from what the earlier ones left.
    // DISP_TIME keeps the date already stored: 0930 gives 2026-03-04 09:30. For REP_DATE, 1345
    // leaves the mask unfilled, while 134526 fills it with something that is no date, hence the
    // two messages.
    const Case cases[] = {
        {u"OCCUR_TIME"_qs, u"0930"_qs, u"09:30"_qs, {}},
        {u"OCCUR_TIME"_qs, u"9:30"_qs, u"09:30"_qs, {}},  // typed as " 9:30"
        {u"OCCUR_TIME"_qs, u"2359"_qs, u"23:59"_qs, {}},
        {u"OCCUR_TIME"_qs, u"0000"_qs, u"00:00"_qs, {}},
        {u"OCCUR_TIME"_qs, u"2570"_qs, {}, u"'25:70' is not a valid time"_qs},
        {u"OCCUR_TIME"_qs, u"2400"_qs, {}, u"'24:00' is not a valid time"_qs},
        {u"OCCUR_TIME"_qs, u"9"_qs, {}, u"'9:' is not a valid time"_qs},
        {u"OCCUR_TIME"_qs, u":15"_qs, {}, u"':15' is not a valid time"_qs},
        {u"OCCUR_TIME"_qs, QString(), QVariant(), {}},  // emptied to its literals
        {u"OCCUR_TIM2"_qs, u"7:5"_qs, u"07:05"_qs, {}},
        {u"REP_TIME"_qs, u"1145"_qs, u"11:45"_qs, {}},
        {u"ARR_TIME"_qs, u"12:3"_qs, u"12:03"_qs, {}},
        {u"COMP_TIME"_qs, u"1:00"_qs, u"01:00"_qs, {}},
        {u"REP_DATE"_qs, u"011526"_qs, day(2026, 1, 15), {}},
        {u"REP_DATE"_qs, u"1/5/26"_qs, day(2026, 1, 5), {}},
        {u"REP_DATE"_qs, u"1231"_qs + yy(first), day(first, 12, 31), {}},
        {u"REP_DATE"_qs, u"0101"_qs + yy(first - 1), day(first + 99, 1, 1), {}},
        {u"REP_DATE"_qs,
         u"1345"_qs,
         {},
         u"Invalid input value.  Use escape key to abandon changes"_qs},
        {u"REP_DATE"_qs, u"134526"_qs, {}, u"'13/45/26' is not a valid date"_qs},
        {u"REP_DATE"_qs, QString(), QVariant(), {}},
        {u"DISP_TIME"_qs, u"0930"_qs, day(2026, 3, 4, 9, 30), {}},
        {u"DISP_TIME"_qs, u"9:5"_qs, day(2026, 3, 4, 9, 5), {}},
        {u"DISP_TIME"_qs, u"2570"_qs, {}, u"'25:70' is not a valid time"_qs},
        {u"DISP_TIME"_qs, QString(), QVariant(), {}},
    };
    TTvMSQuery& report = Offense().tblOFFENSE;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.field + u' ' + c.typed).toStdString());
        const QVariant before = Stored(c.field);
        ui::DBEdit* edit = Edit(c.field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Puts the cursor on the first place of the mask, so that the typed characters fill it
        // from the left.
        edit->home(false);
        QTest::keyClicks(edit, c.typed);
        if (!c.error.isEmpty()) {
            try {
                // The edit still has the focus, so Post itself has to bring in the typed text and
                // raise the error.
                report.Post();
                ADD_FAILURE() << "stored";
            } catch (const EDBEditError& e) {
                EXPECT_EQ(e.Message(), c.error);
            }
            // Drops the refused text and ends the edit, so that the next case does not inherit it.
            report.Cancel();
            EXPECT_EQ(Stored(c.field), before);
            continue;
        }
        report.Post();
        const QVariant stored = Stored(c.field);
        // A null from the database may still carry a type and so differ from an empty QVariant,
        // which is why it is tested apart.
        if (c.stored.isNull())
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
        else
            EXPECT_EQ(stored, c.stored);
    }
}

}  // namespace
