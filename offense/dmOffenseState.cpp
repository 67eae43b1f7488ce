/*
 * Answers whether a report is finished, approved or checked out, undoes a check-out, and carries
 * person changes over to linked arrest reports. Both check-out questions end in CheckOutStatus,
 * which reads the report's row and folds a check-out still pending into the same flag. The
 * report-state tests read the current row of tblOFFENSE, so it has to stand on the wanted report
 * first; UndoCheckOut sees to that itself. The arrest lookups share two helpers, one running a
 * bound statement and one turning its first column into list lines. Changes to arrest reports run
 * in the caller's transaction if there is one, otherwise in their own.
 */
#include "offense/dmOffense.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatDateTime.h"

namespace {

// The rows of a statement on the connection, its parameters bound in order.
std::unique_ptr<db::Query> Select(db::Database& connection, const QString& sql,
                                  const QVariantList& values) {
    auto query = connection.CreateDataSet();
    query->SetReadOnly(true);
    query->SetSQL(sql);
    // Binding goes by position, so the values must follow the order in which the parameters appear
    // in the SQL: the juvenile query below needs :Now, then :PerNo, then :OffenseNo.
    for (int k = 0; k < values.size(); ++k)
        query->Params()[k].SetValue(values[k]);
    query->Open();
    return query;
}

// Adds each row's number (without the blanks of its fixed width), with the
// suffix, to the list, which is then sorted; whether there was a row.
bool AddFirstColumn(db::Query& rows, QStringList* lstReports, const QString& suffix = {}) {
    // A null list turns the call into a plain test for rows.
    if (lstReports) {
        for (rows.First(); !rows.Eof(); rows.Next())
            *lstReports << rows.Fields(0).AsString().trimmed() + suffix;
        // The whole list is sorted, lines from earlier calls included, so a list filled person by
        // person still ends up in one order. Duplicates stay.
        lstReports->sort(Qt::CaseInsensitive);
    }
    // Tells of this query's rows and not of the list, which may already hold lines from elsewhere.
    return !rows.IsEmpty();
}

}  // namespace

// ---- The open report's state

bool TdtmOffense::isFinishedReport() const {
    return tblOFFENSE.FieldByName(QStringLiteral("OfficerCompleted")).AsBoolean();
}

// Approval is a text mark: an empty field or any text other than a capital X counts as unapproved.
bool TdtmOffense::isApprovedReport() const {
    return tblOFFENSE.FieldByName(QStringLiteral("SUPAPPROVE")).AsString() == u"X";
}

bool TdtmOffense::isClosedAndApprovedReport() const {
    // The status alone does not settle it. A report at 8005 without the approval mark gives false,
    // and so does an approved one whose status is outside this list.
    static const QList<int> closed{8003, 8005, 8006, 8007};
    return closed.contains(tblOFFENSE.FieldByName(QStringLiteral("OffenseStatus")).AsInteger()) &&
           isApprovedReport();
}

// ---- Check-out

TTvOffenseCheckoutStatus TdtmOffense::GetCheckOutStatus(const QString& sOffenseNo) {
    return CheckOutStatus(sOffenseNo, true);
}

// Asks for the flag alone, which spares the officer lookup and, when no check-out is pending, the
// read of the time window.
bool TdtmOffense::IsCheckedOut(const QString& sOffenseNo) {
    return CheckOutStatus(sOffenseNo, false).CheckedOut();
}

// With AComplete false the officer, and without a pending check-out the window too, are not filled
// in, so such a status is good for its flag and not for a message.
TTvOffenseCheckoutStatus TdtmOffense::CheckOutStatus(const QString& sOffenseNo, bool AComplete) {
    TTvOffenseCheckoutStatus status;
    status.fOffenseNo = sOffenseNo;
    // Read by one statement the connection keeps prepared: the report editor
    // asks at every change of its person buttons.
    const auto row = dbOffense.Connection().Query(
        QStringLiteral("SELECT CheckedOut, CheckedOutOn, CheckedOutUser, "
                       "CheckedOutPending FROM Offense (nolock) WHERE "
                       "OffenseNo = :OffenseNo"),
        {{QStringLiteral("OffenseNo"), sOffenseNo}});
    if (row->RowCount() > 0) {
        // NULL becomes 0, the zero point of TDateTime, which the test below takes as "no check-out
        // pending". The column numbers follow the SELECT: 1 is CheckedOutOn, 3 is
        // CheckedOutPending.
        const auto date = [&row](int column) -> TDateTime {
            const QVariant& value = row->Value(0, column);
            return value.isNull() ? 0 : QDateTimeToDateTime(value.toDateTime());
        };
        status.fCheckedOut = row->Value(0, 0).toBool();
        status.fCheckOutPending = date(3);
        if (AComplete) {
            // As a dataset shows a text column: without its trailing blanks.
            QString user = row->Value(0, 2).toString();
            qsizetype end = user.size();
            while (end > 0 && user[end - 1] == u' ')
                --end;
            user.truncate(end);
            // An officer not found in the employee table comes back as the bare number, so the
            // message still names someone.
            status.fCheckedOutUser = GetUserInfo(dbOffense, user);
        }
        status.fCheckedOutDate = date(1);
    }
    // Without a pending check-out the window ends a few minutes into 1899.
    if (AComplete || (!status.fCheckedOut && status.fCheckOutPending != 0)) {
        const QVariant window = DBSelectValue(
            dbOffense,
            QStringLiteral("SELECT VariableValue FROM CFG.dbo.SharedINI (nolock) WHERE "
                           "VariableGroup = :Group AND VariableID = :TimeOut"),
            {QStringLiteral("CheckOut"), QStringLiteral("TimeOut")});
        // Text that is not a whole number, empty text included, falls back to 10 minutes. A
        // setting of "15 " gives 15, and "0" is kept, which ends the window at the moment the
        // check-out began.
        bool number = false;
        const int minutes = window.toString().trimmed().toInt(&number);
        status.fTimeWindowMinutes = number ? minutes : 10;
    }
    // A check-out a laptop began holds others off for the window.
    if (!status.fCheckedOut) {
        // TDateTime counts in days, hence the 1440 minutes: begun at 09:00 with a window of 10,
        // the hold ends at 09:10. It lapses by the clock alone, with nothing written to the row.
        status.fTimeOutEnd = status.fCheckOutPending + status.fTimeWindowMinutes / 1440.0;
        if (Now() <= status.fTimeOutEnd) status.fCheckedOut = true;
    }
    return status;
}

void TdtmOffense::CheckOutStatusMessage(const TTvOffenseCheckoutStatus& Status,
                                        core::MsgDlgType MsgType) {
    const QString n = Status.OffenseNo().trimmed();
    const QString cannot = MsgType == core::MsgDlgType::Warning
                               ? QStringLiteral(" and cannot be modified")
                               : QString();
    QString text;
    // CheckOutStatus works out TimeOutEnd only for a row not flagged as checked out. A flag raised
    // by the window therefore has its end still ahead and reads "is being checked out", while a
    // completed check-out names the officer and the date.
    if (n.isEmpty())
        text = QStringLiteral("No offense report is selected.");
    else if (Status.CheckedOut() && Now() > Status.TimeOutEnd())
        text = QStringLiteral("Report ") + n + QStringLiteral(" is checked out") + cannot +
               QStringLiteral(".\n\n\rCurrently checked out by ") + Status.CheckedOutUser() +
               QStringLiteral(" since ") + DateToStr(Status.CheckedOutDate()) + u'.';
    else if (Status.CheckedOut())
        text =
            QStringLiteral("Report ") + n + QStringLiteral(" is being checked out") + cannot + u'.';
    else
        text = QStringLiteral("Report ") + n + QStringLiteral(" is not checked out.");
    core::MessageDlg(text, MsgType, {core::MsgDlgBtn::OK});
}

// Returns true only when the undo went through or, on a mobile installation, was confirmed. The
// refusals come before tblOFFENSE goes into edit, so a false return has changed no data, though
// the dataset may now stand on AOffenseNo.
bool TdtmOffense::UndoCheckOut(const QString& AOffenseNo) {
    const auto refuse = [](const QString& text, core::MsgDlgType type) {
        core::MessageDlg(text, type, {core::MsgDlgBtn::OK});
        return false;
    };
    const auto confirmed = [] {
        return core::MessageDlg(QStringLiteral("Changes made to the report copy currently checked "
                                               "out may be lost.\rContinue undoing check out?"),
                                core::MsgDlgType::Warning,
                                {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) ==
               core::ModalResult::Yes;
    };
    // Here the answer to the question is the whole result: no row is changed and no audit entry
    // written.
    if (TvConfigInfo.IsMobile()) return confirmed();

    if (!AOffenseNo.isEmpty()) SetParamsAndOpenOffense(GetUniqueKeyByOffenseNo(AOffenseNo));
    if (AOffenseNo.isEmpty() || !tblOFFENSE.Active() || tblOFFENSE.IsEmpty())
        return refuse(QStringLiteral("No offense report is selected."), core::MsgDlgType::Warning);
    // Reads the stored flag and not CheckOutStatus, so a check-out that is merely pending counts
    // as not checked out here.
    if (!tblOFFENSE.FieldByName(QStringLiteral("CHECKEDOUT")).AsBoolean())
        return refuse(
            QStringLiteral("Report ") + AOffenseNo + QStringLiteral(" is not checked out."),
            core::MsgDlgType::Warning);

    // Without the right, a supervisor may authorise the undo; the audit row
    // names whoever did.
    const auto level = [&](const QString& login) {
        return GetOffenseAccessLevel(login, QStringLiteral("RMS"), QStringLiteral("OFFENSE"),
                                     QStringLiteral("OFFENSE_APPROVE"), AOffenseNo);
    };
    // Starts as the current user and is replaced by the login given in the approval dialog. That
    // login has to pass the same test for this same report, and the audit entry below uses
    // whichever one passed.
    QString login = FUserName;
    if (level(login) != u"FA") {
        login = dtmAccess->Login(QStringLiteral("SUPERVISOR APPROVAL"), false);
        if (level(login) != u"FA")
            return refuse(QStringLiteral("You do not have permission to undo check out."),
                          core::MsgDlgType::Information);
    }
    // Asked after the rights are settled, so nobody confirms a loss of changes and is then
    // refused.
    if (!confirmed()) return false;

    tblOFFENSE.Edit();
    try {
        tblOFFENSE.FieldByName(QStringLiteral("CheckedOut")).SetAsBoolean(false);
        tblOFFENSE.FieldByName(QStringLiteral("CHECKEDOUTUSER")).SetAsString(QString());
        tblOFFENSE.Post();
    } catch (...) {
        // Not left in edit, holding the row's lock.
        tblOFFENSE.Cancel();
        // Rethrown so that the audit entry below is not written for an undo that failed.
        throw;
    }
    TtvTransEvent event;
    event.tvEVENT = etUndoCheckOut;
    event.sKEY1 = tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).AsString();
    event.sEVENT_TABLE = QStringLiteral("OFFENSE");
    event.sUSER_ID = login;
    event.sUSER_KEY = dtmAccess->GetLoginPERNO(login);
    WriteTransLog(tblOff_Log, event);
    return true;
}

// Builds "first last, agency, call number". An empty part leaves its separators standing, so a
// missing agency shows two commas. The uncommitted read keeps this lookup from waiting on someone
// who is editing the employee row.
QString TdtmOffense::GetUserInfo(db::Database& AConnection, const QString& sPerNo) {
    const auto row = Select(AConnection,
                            QStringLiteral("Select FName, LName, Agency, CallNo From "
                                           "EMPMAST.dbo.EMPMAST (readuncommitted) Where PerNo = "
                                           ":PerNo"),
                            {sPerNo});
    if (row->IsEmpty()) return sPerNo;
    const auto text = [&](const char* column) {
        return row->FieldByName(QString::fromLatin1(column)).AsString();
    };
    return text("FName") + u' ' + text("LName") + QStringLiteral(", ") + text("Agency") +
           QStringLiteral(", ") + text("CallNo");
}

// ---- Linked arrest reports

bool TdtmOffense::HasLinkedArrestReports(const QString& sOffenseReport, QStringList* lstReports) {
    // The condition on Offense.OffenseNo drops arrests without an offense report, so the outer
    // join gives the same rows as an inner one.
    const auto rows =
        Select(dbArrest,
               QStringLiteral("SELECT Arrest.ArrestNo FROM Arrest.dbo.Arrest LEFT JOIN "
                              "Offense.dbo.Offense Offense ON Arrest.OffenseReportUniqueFKey = "
                              "Offense.UniqueKey WHERE Offense.OffenseNo = :OffenseNo"),
               {sOffenseReport});
    return AddFirstColumn(*rows, lstReports);
}

bool TdtmOffense::PersonLinkedToArrestReports(const QString& sPersonKey, const QString& sName,
                                              QStringList* lstReports) {
    // A blank name leaves the bare arrest number; otherwise a line reads like "100 - NAME".
    const QString suffix = sName.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + sName;
    const auto rows = Select(
        dbArrest,
        QStringLiteral("SELECT Arrest.ArrestNo FROM Arrest.dbo.Arr_Per Person LEFT JOIN "
                       "Arrest.dbo.Arrest Arrest ON Arrest.UniqueKey = "
                       "Person.ArrestReportUniqueFKey WHERE Person.OffenseReportPersonUniqueFKey "
                       "= :PersonKey"),
        {sPersonKey});
    return AddFirstColumn(*rows, lstReports, suffix);
}

bool TdtmOffense::PersonsLinkedToArrestReports(const QString& sOffenseNumber,
                                               QStringList& lstReports) {
    // A juvenile's name stays hidden from a user without the right to see it.
    const auto persons = Select(
        dbOffense,
        QStringLiteral(
            "SELECT Off_Per.UniqueKey, Off_Per.LNAME, Off_Per.TITLE, Off_Per.FNAME, "
            "Off_Per.MNAME,\n"
            "  CASE WHEN CFG.dbo.fntv_IsJuvenile2(Off_Per.DOB, Offense.Occur_Date, :Now, "
            "Off_Per.CODE) = 1\n"
            "    AND NOT EXISTS (SELECT 1 FROM USERACCESS..ACCESSv4 A WHERE A.PERNO = :PerNo\n"
            "      AND A.SUITE = 'RMS' AND A.MODULE = 'ALL_APPS' AND A.SECTION = 'VIEWJUV'\n"
            "      AND A.LEVEL = 'FA')\n"
            "  THEN 1 ELSE 0 END AS Hidden\n"
            "FROM Offense..Off_Per Off_Per\n"
            "  INNER JOIN Offense..Offense Offense ON Off_Per.OffenseReportUniqueFKey = "
            "Offense.UniqueKey\n"
            "WHERE Offense.OffenseNo = :OffenseNo"),
        {DateTimeToQDateTime(Now()), FUserPerNo, sOffenseNumber});
    for (persons->First(); !persons->Eof(); persons->Next()) {
        // Empty parts are left out, so a missing title makes no double blank: "Doe ", "" and "Al"
        // give "DOE AL".
        QStringList parts;
        for (const char* column : {"LNAME", "TITLE", "FNAME", "MNAME"}) {
            const QString part =
                persons->FieldByName(QString::fromLatin1(column)).AsString().trimmed();
            if (!part.isEmpty()) parts << part.toUpper();
        }
        const QString name = persons->FieldByName(QStringLiteral("Hidden")).AsInteger() == 1
                                 ? QStringLiteral("[JUVENILE]")
                                 : parts.join(u' ');
        // The single result is not needed, because the list gathers the lines of all persons.
        PersonLinkedToArrestReports(persons->FieldByName(QStringLiteral("UniqueKey")).AsString(),
                                    name, &lstReports);
    }
    // Judged by the list and not by this call's finds, so the caller has to hand it in empty for
    // the answer to mean anything.
    return !lstReports.isEmpty();
}

// Takes each arrest report that lists the person back to unfinished if it was finished or
// approved, and logs the change in every case.
void TdtmOffense::UpdateAndLogLinkedArrestReports(TTvSQLDatabase& AConnection,
                                                  const QString& sUser, const QString& sUniqueKey,
                                                  const QString& sOffenseNo,
                                                  const QString& sPersonInfo) {
    TtvTransEvent event;
    event.sEVENT_TABLE = QStringLiteral("Arrest");
    event.sUSER_ID = sUser;
    event.sUSER_KEY = dtmAccess->GetLoginPERNO(sUser);
    event.sNOTE1 = QStringLiteral("Changes made to ") + sPersonInfo +
                   QStringLiteral(" via OffenseNo ") + sOffenseNo;
    // Written through the same connection as the updates, so the log entries are rolled back
    // together with them.
    const auto log = [&](TtvTransEventType type) {
        event.tvEVENT = type;
        WriteTransLogByInsert(AConnection, QStringLiteral("Arrest.dbo.Arr_Log"), event);
    };

    // Inside the caller's transaction the arrest reports go back with its other writes.
    const bool own = !AConnection.InTransaction();
    if (own) AConnection.StartTransaction();
    try {
        // The arrest reports that list the person other than as their
        // arrestee, those without a recorded arrestee included.
        const auto arrests = Select(
            AConnection,
            QStringLiteral(
                "SELECT DISTINCT Arrest.ArrestNo, Arrest.UniqueKey, Arrest.ArrSupApp, "
                "Arrest.Finished\n"
                "FROM Arrest.dbo.Arr_Per (readuncommitted)\n"
                "  LEFT JOIN Arrest.dbo.Arrest (readuncommitted) ON Arr_Per.ArrestReportUniqueFKey "
                "= Arrest.UniqueKey\n"
                "WHERE Arrest.UniqueKey IS NOT NULL\n"
                "  AND (Arrest.ArrestReportPersonFKey IS NULL OR Arr_Per.UniqueKey <> "
                "Arrest.ArrestReportPersonFKey)\n"
                "  AND Arr_Per.OffenseReportPersonUniqueFKey = :UniqueKey"),
            {sUniqueKey});
        for (arrests->First(); !arrests->Eof(); arrests->Next()) {
            const auto text = [&](const char* column) {
                return arrests->FieldByName(QString::fromLatin1(column)).AsString();
            };
            // Date, time and key in the order both statements below name them. The time is stored
            // apart from the date, as text such as 14:05.
            const QVariantList values{DateTimeToQDateTime(Date()),
                                      FormatDateTime(QStringLiteral("hh:nn"), Now()),
                                      text("UniqueKey")};
            event.sKEY1 = text("ArrestNo");
            // Tested before Finished because this update clears both marks at once. A report that
            // is approved and finished takes this branch alone.
            if (text("ArrSupApp") == u"X") {
                AConnection.ExecSQL(QStringLiteral("UPDATE Arrest.dbo.Arrest SET Finished = ' ', REPTAKERDE = "
                                                ":Date, REPTAKERTE = :Time,  ARRSUPAPP = '', "
                                                "ARRSUPNAME = '', ARRSUPDATE = NULL, ARRSUPTIME = "
                                                "'' WHERE UniqueKey =  :UniqueKey"),
                                 values);
                log(etUnfinish);
                log(etUnapprove);
            } else if (text("Finished") == u"X") {
                AConnection.ExecSQL(QStringLiteral("UPDATE Arrest.dbo.Arrest SET Finished = '', REPTAKERDE = "
                                                ":Date, REPTAKERTE = :Time WHERE UniqueKey =  "
                                                ":UniqueKey"),
                                 values);
                log(etUnfinish);
            }
            // Logged even when neither mark was set: an approved report gets three entries, a
            // finished one two, an open one just this.
            log(etUpdate);
        }
        if (own) AConnection.Commit();
    } catch (...) {
        // Only a transaction begun here is rolled back, and only while it is still open, since the
        // failure may have ended it already. The caller gets the exception either way.
        if (own && AConnection.InTransaction()) AConnection.Rollback();
        throw;
    }
}
