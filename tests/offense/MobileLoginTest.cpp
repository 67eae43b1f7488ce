// A laptop's start-up login: the officer from the command line or the login
// form, the configuration row, the record-permission checks, the search that
// works after the login, and Transmit.
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "offense/fmReadUtcIni.h"
#include "platform/db/datasets/VirtualTable.h"
#include "tests/offense/MainWindowSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <optional>

using test::MobileMainWindowTest;

namespace {

// Expected by the login rows where an unknown name is typed, where no parameters are given, and
// where the options lack the program's section. In each of them it goes with exit status 1, while
// an empty name in the form ends with the same status and no message.
const QString NoPermission = QStringLiteral(
    "YOU DO NOT HAVE PERMISSION TO RUN THIS MODULE.  THE \r\nAPPLICATION WILL TERMINATE.");

// Answers the login form for the tests: formAnswer_ decides both whether a form may appear and
// what is typed into it. The handler is registered by the form's class name and stays in place
// from constructor to destructor.
class MobileLoginTest : public MobileMainWindowTest {
protected:
    MobileLoginTest() {
        // The login form gets JDOE's personnel number from outside the command line, and this
        // entry is what ties the name to 4711. Changing either value here breaks the known-name
        // row, which expects JDOE and 4711.
        AppendToSiteFile("[USER_DATA]\nJDOE=4711\n[Mode]\nRptCkInOut=1\n");
        ui::SetModalHandler(QStringLiteral("TfrmReadUtcIni"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmReadUtcIni&>(dialog);
            // A form that no test expected is recorded as a failure but still answered, with an
            // empty name, so the modal call returns instead of waiting for a user.
            EXPECT_TRUE(formAnswer_.has_value()) << "an unexpected login form";
            form.edtUsername->setText(formAnswer_.value_or(QString()));
            test::Click(form.btnOK);
            return form.result();
        });
    }
    // The handler captures this, so it must be gone before the fixture is.
    ~MobileLoginTest() override { ui::ClearModalHandler(QStringLiteral("TfrmReadUtcIni")); }

    // The citation options beside the program (any letter case finds it).
    void UtcOptions(const QByteArray& text) {
        // Truncate drops whatever an earlier call wrote, and the file is closed when this function
        // returns, so the text is on disk before a window is shown. A failed ASSERT leaves only
        // this helper; the calling test goes on.
        QFile file(QFileInfo(site_.IniFile()).absolutePath() + QStringLiteral("/tervalautc.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // The laptop's configuration row; a null text leaves the column null.
    void ConfigurationRow(const QString& userName, const QString& callNo) {
        // The test is isNull, so QString() gives a null column while an empty but non-null string
        // would be bound as text. The literals ZONE and DIST come back as the window's area
        // labels, so the login test depends on them.
        site_.Execute(QStringLiteral("MOBILE"),
                      QStringLiteral("INSERT INTO CFGMobile (UniqueKey, username, agencyname, "
                                     "agencyabbrev, callno, area, sub1, sub2, sub3) VALUES ('M1', "
                                     ":User, 'TERVALA COUNTY', 'TC', :CallNo, 'ZONE', 'DIST', "
                                     "'GRID', 'BEAT')"),
                      {{QStringLiteral("User"), userName.isNull() ? QVariant() : userName},
                       {QStringLiteral("CallNo"), callNo.isNull() ? QVariant() : callNo}});
    }

    // No value means that no form may appear. A value, even a null QString, means that the form is
    // expected and this text is typed; the row with an empty name relies on that difference.
    std::optional<QString> formAnswer_;
};

// One start-up: first what the laptop holds and what is given or typed, then what must come out.
// The last four texts are compared only when no exit status is expected, so refused logins leave
// them empty.
struct MobileCase {
    const char* name;
    QByteArray utc;  // empty: no file
    QStringList parameters;
    std::optional<QString> formAnswer;
    QString rowUser, rowCallNo;
    QString message;  // the one error shown; empty: none
    // No value means that the window stays open; any value, 0 included, means that the program
    // ends.
    std::optional<int> exitStatus;
    QString user, perNo, callNo, level;
};

}  // namespace

// Runs every row through a complete start-up against the same site. Together the rows fix which
// source wins: a call number on the command line beats the configuration row, and a name typed in
// the form beats the row's user name.
TEST_F(MobileLoginTest, TheOfficerComesFromTheCommandLineTheFormAndTheConfigurationRow) {
    const QString jdoe = QStringLiteral("JDOE"), full = QStringLiteral("FA"),
                  limited = QStringLiteral("LA");
    // Only the beginning of the message; each faulty item follows on a line of its own, so a row
    // appends for instance "Call Number\n".
    const QString mustCorrect = QStringLiteral(
        "The following user configuration item(s) must be corrected for module to function "
        "correctly:\n");
    // The rows that pass this personnel number are the ones with a form answer: it brings up the
    // login form instead of naming an officer.
    const QString formPerNo = QStringLiteral("XXXXXXXXXXXXXXX");
    // In the first row the parameters 12 and 4711 give call number 12, although the configuration
    // row says 77, and the user name JDOE comes from the row. In the second the call number XXXXX
    // is not taken, so 77 from the row is used, and the typed JDOE replaces ROWUSER. Where a
    // source is missing but the login still goes on, the field shows ERR or Error and the access
    // level drops from FA to LA.
    const MobileCase cases[] = {
        {"call and personnel number given",
         {},
         {QStringLiteral("12"), QStringLiteral("4711")},
         std::nullopt,
         jdoe,
         QStringLiteral("77"),
         {},
         {},
         jdoe,
         QStringLiteral("4711"),
         QStringLiteral("12"),
         full},
        {"the login form, a known name",
         {},
         {QStringLiteral("XXXXX"), formPerNo},
         jdoe,
         QStringLiteral("ROWUSER"),
         QStringLiteral("77"),
         {},
         {},
         jdoe,
         QStringLiteral("4711"),
         QStringLiteral("77"),
         full},
        {"the login form, an empty name",
         {},
         {QStringLiteral("12"), formPerNo},
         QString(),
         jdoe,
         QStringLiteral("77"),
         {},
         1,
         {},
         {},
         {},
         {}},
        {"the login form, an unknown name",
         {},
         {QStringLiteral("12"), formPerNo},
         QStringLiteral("NOBODY"),
         jdoe,
         QStringLiteral("77"),
         NoPermission,
         1,
         {},
         {},
         {},
         {}},
        {"no parameters",
         {},
         {},
         std::nullopt,
         jdoe,
         QStringLiteral("77"),
         NoPermission,
         1,
         {},
         {},
         {},
         {}},
        {"no parameters, options without the program's section",
         "[Other]\nRDOCHK=0\n",
         {},
         std::nullopt,
         jdoe,
         QStringLiteral("77"),
         NoPermission,
         1,
         {},
         {},
         {},
         {}},
        {"no parameters with RDOCHK off, no call number anywhere",
         "[Offense Reports]\nRDOCHK=0\n",
         {},
         std::nullopt,
         jdoe,
         QString(),
         mustCorrect + QStringLiteral("Call Number\n"),
         {},
         jdoe,
         {},
         QStringLiteral("ERR"),
         limited},
        {"a row without a user name",
         {},
         {QStringLiteral("12"), QStringLiteral("4711")},
         std::nullopt,
         QString(),
         QStringLiteral("77"),
         mustCorrect + QStringLiteral("Username\n"),
         {},
         QStringLiteral("Error"),
         QStringLiteral("4711"),
         QStringLiteral("12"),
         limited},
    };
    for (const MobileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one database, so the previous configuration row has to go before the next
        // is inserted under the same key M1.
        site_.Execute(QStringLiteral("MOBILE"), QStringLiteral("DELETE FROM CFGMobile"));
        // Without this, the RDOCHK=0 written for one row would still apply to the row after it,
        // which expects no options file. Nothing to remove is fine, so the result is ignored.
        QFile::remove(QFileInfo(site_.IniFile()).absolutePath() +
                      QStringLiteral("/tervalautc.ini"));
        if (!c.utc.isEmpty()) UtcOptions(c.utc);
        ConfigurationRow(c.rowUser, c.rowCallNo);
        SetProgramParameters(c.parameters);
        // The answer and the expected error must be in place before Show, because the login runs
        // and may open its dialogs inside that call.
        formAnswer_ = c.formAnswer;
        if (!c.message.isEmpty()) dialogs_.Expect(core::MsgDlgType::Error, c.message);
        // Drops the previous row's window so that Show goes through the login again with the
        // settings just made.
        window_.reset();
        TfrmOFF& window = Show();
        // Compares two optionals, so a program that ends when it should stay open fails here as
        // well as one that ends with the wrong status.
        EXPECT_EQ(window.ExitStatus(), c.exitStatus);
        // The negation asks whether a status is present, not whether it is zero.
        EXPECT_EQ(window.isVisible(), !c.exitStatus);
        // A refused login leaves no officer to compare, and the remaining checks need a window
        // that stayed open.
        if (c.exitStatus) continue;
        EXPECT_EQ(window.xsUserName, c.user);
        EXPECT_EQ(window.xsUserPerNo, c.perNo);
        EXPECT_EQ(window.xsCallNo, c.callNo);
        EXPECT_EQ(window.xsAccessLevel, c.level);
        // Level FA allows new reports and LA does not, so the two rows with a configuration error
        // also check that the action is disabled.
        EXPECT_EQ(window.actNew->isEnabled(), c.level == full);
        EXPECT_EQ(window.TransEvents(), nullptr);
        EXPECT_EQ(window.miUserSettings->text(), QStringLiteral("Mobile Offense Configuration"));
        EXPECT_EQ(window.xsGeoAreaLabel, QStringLiteral("ZONE"));
        EXPECT_EQ(window.xsGeoSub1Label, QStringLiteral("DIST"));
        // Passes when the item is hidden and when it is shown enabled; only an item that is
        // visible but disabled fails.
        EXPECT_FALSE(window.miTransmit->isVisible() && !window.miTransmit->isEnabled());
        EXPECT_TRUE(window.miCheckOutStatus->isVisible());
        EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("FILTER")));
    }
}

// The number is right-aligned: "12" becomes three blanks and the two digits. The parameters are
// set before the form is constructed, and the values can be read without showing it.
TEST_F(MobileLoginTest, TheRadioNumberIsPaddedToFiveCharacters) {
    SetProgramParameters({QStringLiteral("12"), QStringLiteral("4711")});
    const TfrmReadUtcIni form;
    EXPECT_EQ(form.GetGlobalUserRdoNum(), QStringLiteral("   12"));
    EXPECT_EQ(form.GetGlobalUserPerNo(), QStringLiteral("4711"));
    EXPECT_TRUE(form.GetGlobalRadioChk());
    EXPECT_TRUE(form.GetGlobalUseCmdLine());
}

// Two reports differ only in number and street, so a search that lost its criterion would list
// both and fail the count.
TEST_F(MobileLoginTest, AStreetNameSearchAppliesItsCriterionAfterTheLogin) {
    Report(QStringLiteral("TC26OFF000001"), QStringLiteral("OC_STREET = 'MAIN ST'"));
    Report(QStringLiteral("TC26OFF000002"), QStringLiteral("OC_STREET = 'ELM ST'"));
    ConfigurationRow(QStringLiteral("JDOE"), QStringLiteral("77"));
    SetProgramParameters({QStringLiteral("12"), QStringLiteral("4711")});
    TfrmOFF& window = Show();
    QLineEdit* street = window.fraOFFSearch->findChild<QLineEdit*>(QStringLiteral("edtStreet"));
    ASSERT_NE(street, nullptr);
    street->setText(QStringLiteral("MAIN"));
    // setText alone is not what a user does; the Tab press leaves the field as a user would before
    // starting the search.
    QTest::keyClick(street, Qt::Key_Tab);
    window.fraOFFSearch->ExecuteSearch();
    TTvMSQuery& list = dtmOffense->tblOffenseMain;
    // Stops the test on a wrong count, since the next check reads a field of the found row.
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed(),
              QStringLiteral("TC26OFF000001"));
}

// Goes through Transmit three times: everything accepted, one refused and then cancelled, and
// nothing left to offer. No round may mark a report as transmitted.
TEST_F(MobileLoginTest, TransmitCountsTheChosenReportsAndSaysNothingWasSent) {
    // The blanks around Theft are deliberate: the question below shows the description without
    // them.
    for (const char* number : {"TC26OFF000001", "TC26OFF000002", "TC26OFF000003"})
        Report(QString::fromLatin1(number),
               QStringLiteral("FINISHED = 'X', TRANSMITTED = 0, OFFDESC = ' Theft  '"));
    ConfigurationRow(QStringLiteral("JDOE"), QStringLiteral("77"));
    SetProgramParameters({QStringLiteral("12"), QStringLiteral("4711")});
    TfrmOFF& window = Show();
    const QString honest = QStringLiteral(
        "No report was transmitted: transmission is not available in this installation.");
    // YesToAll on the first report answers for the other two, so one question is followed directly
    // by the closing message.
    dialogs_
        .Expect(core::MsgDlgType::Confirmation,
                QStringLiteral("Transmit report \"TC26OFF000001\" \"Theft\"?"),
                core::ModalResult::YesToAll)
        .Expect(core::MsgDlgType::Information, honest);
    test::Trigger(window.miTransmit);
    // No moves on to the second report, and Cancel there ends the round before the third is
    // offered. Nothing was chosen, so no closing message is expected.
    dialogs_
        .Expect(core::MsgDlgType::Confirmation, QStringLiteral("TC26OFF000001"),
                core::ModalResult::No)
        .Expect(core::MsgDlgType::Confirmation, QStringLiteral("TC26OFF000002"),
                core::ModalResult::Cancel);
    test::Trigger(window.miTransmit);
    // All three still count as not transmitted, although the first round accepted every one.
    EXPECT_EQ(site_
                  .Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Offense WHERE TRANSMITTED = 0"))
                  .toInt(),
              3);
    // With no report finished, the command warns at once and asks no question.
    site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("UPDATE Offense SET FINISHED = NULL"));
    dialogs_.Expect(core::MsgDlgType::Warning,
                    QStringLiteral("There are no finished reports to transmit."));
    test::Trigger(window.miTransmit);
}

namespace {

// One record-permission check against a row of PERNO, RADIONO and OFFBADGE,
// for the officer 4711 with radio number 12.
struct PermissionCase {
    const char* name;
    // A plain function pointer, so the lambdas assigned to it must not capture anything.
    bool (*check)(TfrmReadUtcIni&, const db::DataSet&);
    const char* perNo;
    const char* radioNo;
    const char* badge;
    bool allowed;
    QString message;  // empty: none
};

}  // namespace

// Each case tests a fresh one-row record against the same form. A refusal to add or view explains
// itself in a dialog, while a refusal to edit is silent.
TEST_F(MobileLoginTest, RecordPermissionsFollowTheOfficerAndTheRadioNumber) {
    const QString addRefusal = QStringLiteral(
        "THIS RECORD MAY ONLY BE ADDED BY THE OFFICER ASSIGNED \r\nTO THE RECORD NUMBERS.");
    const QString viewRefusal =
        QStringLiteral("THIS RECORD MAY ONLY BE VIEWED BY THE OFFICER ASSIGNED \r\nTO THE RECORD.");
    const auto add = [](TfrmReadUtcIni& f, const db::DataSet& d) {
        return f.CanAddRecord(d, QStringLiteral("PERNO"));
    };
    // The badge variants look at OFFBADGE and not at RADIONO: a record with radio number 12 but
    // badge 99 is refused.
    const auto addByBadge = [](TfrmReadUtcIni& f, const db::DataSet& d) {
        return f.CanAddRecordByBadge(d, QStringLiteral("PERNO"));
    };
    const auto view = [](TfrmReadUtcIni& f, const db::DataSet& d) {
        return f.CanViewRecord(d, QStringLiteral("PERNO"), QStringLiteral("RADIONO"));
    };
    const auto viewByBadge = [](TfrmReadUtcIni& f, const db::DataSet& d) {
        return f.CanViewRecordByBadge(d, QStringLiteral("PERNO"));
    };
    const auto edit = [](TfrmReadUtcIni& f, const db::DataSet& d) {
        return f.CanEditRecord(d, QStringLiteral("PERNO"));
    };
    // OFFPERNO is not among the record's three fields. The check then warns and refuses, even
    // though the radio number in that case matches the officer's.
    const auto missing = [](TfrmReadUtcIni& f, const db::DataSet& d) {
        return f.CanEditRecord(d, QStringLiteral("OFFPERNO"));
    };
    // The officer has number 4711 and the padded radio number "   12". A record with 9 and "   99"
    // matches neither and is refused; 9 with "   12" passes on the radio number alone. An empty
    // PERNO means that nobody is assigned, so adding is allowed although the radio number is 99.
    const PermissionCase cases[] = {
        {"add, the officer's own record", add, "4711", "   99", "", true, {}},
        {"add, the officer's radio number", add, "9", "   12", "", true, {}},
        {"add, another officer's record", add, "9", "   99", "", false, addRefusal},
        {"add, an unassigned record", add, "", "   99", "", true, {}},
        {"add by badge, blanks ignored", addByBadge, "9", "   99", " 12 ", true, {}},
        {"add by badge, another officer", addByBadge, "9", "   12", "99", false, addRefusal},
        {"view, another officer's record", view, "9", "   99", "", false, viewRefusal},
        {"view by badge", viewByBadge, "9", "   99", "12", true, {}},
        {"edit, another officer's record", edit, "9", "   99", "", false, {}},
        {"a field that does not exist", missing, "9", "   12", "", false,
         QStringLiteral("Field 'OFFPERNO' does not exist in vtRecord.")},
    };
    // Must come before the form is constructed, because the form takes the officer from the
    // parameters.
    SetProgramParameters({QStringLiteral("12"), QStringLiteral("4711")});
    TfrmReadUtcIni form;
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        db::VirtualTable record;
        // The warning about a missing field names the record by this object name, so the expected
        // text depends on it.
        record.setObjectName(QStringLiteral("vtRecord"));
        for (const char* field : {"PERNO", "RADIONO", "OFFBADGE"})
            record.AddField(QString::fromLatin1(field), db::FieldType::String, 15);
        record.Open();
        record.Append();
        record.FieldByName(QStringLiteral("PERNO")).SetValue(QString::fromLatin1(c.perNo));
        record.FieldByName(QStringLiteral("RADIONO")).SetValue(QString::fromLatin1(c.radioNo));
        record.FieldByName(QStringLiteral("OFFBADGE")).SetValue(QString::fromLatin1(c.badge));
        record.Post();
        // The dialog type follows from the text: a message that begins with "Field" is expected as
        // a warning, any other as information. A new case has to fit that rule.
        if (!c.message.isEmpty())
            dialogs_.Expect(c.message.startsWith(QStringLiteral("Field"))
                                ? core::MsgDlgType::Warning
                                : core::MsgDlgType::Information,
                            c.message);
        EXPECT_EQ(c.check(form, record), c.allowed);
    }
    EXPECT_TRUE(form.CanAddRecord());
}

// Changes the agency name through the settings dialog and reads it back from the database, so the
// whole way from menu item to stored row is covered.
TEST_F(MobileLoginTest, UserSettingsEditTheLaptopsConfigurationRow) {
    ConfigurationRow(QStringLiteral("JDOE"), QStringLiteral("77"));
    SetProgramParameters({QStringLiteral("12"), QStringLiteral("4711")});
    TfrmOFF& window = Show();
    QString caption;
    // The handler writes to the local caption, so it is cleared again before the test ends.
    ui::SetModalHandler(QStringLiteral("ui::RecordViewDialog"), [&caption](QDialog& dialog) {
        caption = dialog.windowTitle();
        auto* agency = dialog.findChild<QLineEdit*>(QStringLiteral("AGENCYNAME"));
        EXPECT_NE(agency, nullptr);
        // EXPECT_NE does not stop the handler, so the pointer is tested again before keys are sent
        // to it.
        if (agency) QTest::keyClicks(agency, QStringLiteral(" west"));
        dialog.accept();
        return int(QDialog::Accepted);
    });
    test::Trigger(window.miUserSettings);
    ui::ClearModalHandler(QStringLiteral("ui::RecordViewDialog"));
    // Caption is still empty if the dialog never opened, so this also shows that the handler ran.
    EXPECT_EQ(caption, QStringLiteral("Mobile Offense Configuration"));
    // The typed " west" is stored in capitals after the existing name.
    EXPECT_EQ(
        site_.Value(QStringLiteral("MOBILE"), QStringLiteral("SELECT agencyname FROM CFGMobile")),
        QStringLiteral("TERVALA COUNTY WEST"));
}
