/*
 * Asks for, checks, draws and changes the numbers that reports, persons and businesses go by. A
 * typed number is accepted once it is valid and, where uniqueness is demanded, not yet in OFFENSE.
 * Renumbering runs in one transaction, first through the report's own datasets and then through a
 * list of further tables that is turned into lock conditions and update statements. NOLINK numbers
 * come from a counter row for each column and year, which is raised past the numbers already in
 * use.
 */
#include "offense/dmOffense.h"

#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <initializer_list>

// Asks until a number is accepted. An empty entry, or No to the question after a refusal, ends it
// with false, and AReportNumber is then empty, since it is cleared at the start and set only on
// success.
bool TdtmOffense::InputNewReportNumber(const QString& ANumberDescription, const QString& AFieldName,
                                       const QString& AReportType, bool AForceUnique,
                                       QString& AReportNumber) {
    AReportNumber.clear();
    // Another number, or false when the user gives up.
    const auto askAgain = [&](const QString& number, const QString& reason) {
        return core::MessageDlg(
                   ANumberDescription + QStringLiteral(" [") + number + QStringLiteral("] ") +
                       reason + QStringLiteral("\rEnter new ") + ANumberDescription + u'?',
                   core::MsgDlgType::Error,
                   {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes;
    };
    for (;;) {
        QString number;
        ReportNumberInputBox(number, QStringLiteral("NEW ") + ANumberDescription.toUpper(),
                             QStringLiteral("Enter ") + ANumberDescription, AReportType, QString());
        if (number.isEmpty()) return false;
        // The form is checked first, so an invalid number is never looked up in the table.
        if (!IsValidReportNumber(number)) {
            if (!askAgain(number, QStringLiteral("is not a valid number."))) return false;
        } else if (AForceUnique && CheckReportNumberExists(AFieldName, number)) {
            if (!askAgain(number, QStringLiteral("exists."))) return false;
        } else {
            AReportNumber = number;
            return true;
        }
    }
}

bool TdtmOffense::InputNewOffenseNumber(QString& AOffenseNumber) {
    return InputNewReportNumber(QStringLiteral("Agency Report/Offense Number"),
                                QStringLiteral("OFFENSENO"), QStringLiteral("OFF"), true,
                                AOffenseNumber);
}

bool TdtmOffense::InputNewIncidentNumber(QString& AIncidentNumber) {
    // Several reports may come from one dispatch incident.
    return InputNewReportNumber(QStringLiteral("Incident (CAD) Number"),
                                QStringLiteral("CAD_INCID"), QStringLiteral("CAD"), false,
                                AIncidentNumber);
}

bool TdtmOffense::CheckReportNumberExists(const QString& AFieldName, const QString& AReportNumber) {
    // The column is one of two fixed names; the number is bound.
    return dbOffense.Connection()
               .Query(QStringLiteral("SELECT UNIQUEKEY FROM OFFENSE WHERE ") + AFieldName +
                          QStringLiteral(" = :Number"),
                      {{QStringLiteral("Number"), AReportNumber}})
               ->RowCount() > 0;
}

namespace {

// The rows that carry the report's number besides the report, its charges,
// narratives and persons; a table with a copy column (OffenseNoB) keeps it
// equal to OffenseNo.
struct NumberedTable {
    const char* name;
    // A row belongs to the report when any one of these columns holds its number.
    std::vector<const char*> columns;
    bool copy = false;
};

// Built on the first call and kept. A table left out would keep the old number after a
// renumbering. The linked reports name both columns, so links that point to the report from others
// follow it as well.
const std::vector<NumberedTable>& NumberedTables() {
    static const std::vector<NumberedTable> tables{
        {"Off_Agencies", {"OffenseNo"}},
        {"Off_BusChargeXref", {"OffenseNo"}},
        {"Off_Business", {"OffenseNo"}, true},
        {"Off_DVSuppCharge", {"OffenseNo"}},
        {"Off_DVSupplement", {"OffenseNo"}},
        {"Off_PerXref", {"OffenseNo"}},
        {"Off_PerChargeXref", {"OffenseNo"}},
        {"Off_Prp", {"OffenseNo"}},
        {"Off_Veh", {"OffenseNo"}, true},
        {"Off_Weapon", {"OffenseNo"}},
        {"Off_WeaponXref", {"OffenseNo"}},
        {"Off_Vessels", {"OffenseNo"}, true},
        {"Off_BRSS", {"OffenseNo"}, true},
        {"CaseInvTeam", {"CaseNumber"}},
        {"CaseInvTasks", {"CaseNumber"}},
        {"CaseSolvability", {"CaseNumber"}},
        {"CaseSolvabilityResponses", {"CaseNumber"}},
        {"CaseInvTimeLog", {"CaseNumber"}},
        {"CaseRestrictedAccess", {"CaseNumber", "OffenseNumber"}},
        {"CaseAttachments", {"AttachedToFKey"}},
        {"RMS..RMS_Linked_Reports", {"ReportNum", "LinkToReportNum"}},
        {"RMS..SRR_SubjectResistance", {"OffenseNo"}},
        {"RMS..SRR_Employees", {"OffenseNo"}},
        {"RMS..SRR_Witness", {"OffenseNo"}},
    };
    return tables;
}

// "c = CASE WHEN c = :Old THEN :New ELSE c END, ..." and the condition on any column.
QString UpdateStatement(const NumberedTable& table) {
    QStringList assignments, conditions;
    for (const char* c : table.columns) {
        const QString column = QLatin1String(c);
        // A row can match through one column while another holds a different report's number,
        // which the CASE preserves. Renumbering 100 to 300, a link from 100 to 200 becomes 300 to
        // 200.
        assignments << column + QStringLiteral(" = CASE WHEN ") + column +
                           QStringLiteral(" = :Old THEN :New ELSE ") + column +
                           QStringLiteral(" END");
        conditions << column + QStringLiteral(" = :Old");
    }
    // No CASE is needed here: the tables with a copy have a single number column, so a matching
    // row is known to hold the old number.
    if (table.copy) assignments << QStringLiteral("OffenseNoB = :New");
    return QStringLiteral("UPDATE ") + QLatin1String(table.name) + QStringLiteral(" SET ") +
           assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
           conditions.join(QStringLiteral(" OR "));
}

// Selects the same rows as the WHERE clause of UpdateStatement, with the number written in as a
// quoted literal. The two must stay alike, or rows would be changed without having been locked.
QString OldNumberCondition(const NumberedTable& table, const QString& number) {
    QStringList conditions;
    for (const char* column : table.columns)
        conditions << QLatin1String(column) + QStringLiteral(" = ") + QuotedStr(number);
    return conditions.join(QStringLiteral(" OR "));
}

}  // namespace

// Returns false, with nothing changed, when the new number is already in use; other failures are
// thrown after a rollback. Once past that check, the report's datasets are closed on success and
// failure alike, so the caller has to open the report again.
bool TdtmOffense::RenumberReport(const QString& AOldNumber, const QString& ANewNumber) {
    // The whole table, not only the reports the main list shows.
    if (CheckReportNumberExists(QStringLiteral("OFFENSENO"), ANewNumber)) return false;
    const std::initializer_list<TTvMSQuery*> reportRows{&tblOFF_AFSS, &tblOFF_NAR, &tblOFF_PER,
                                                        &tblOFFENSE};
    // The row keys locked so far, by table. Both ways out go through release, which unlocks
    // exactly these, after the commit or the rollback.
    std::vector<std::pair<QString, QStringList>> locked;
    const auto release = [&] {
        for (const auto& [table, keys] : locked)
            UnlockRows(dbOffense, table, keys);
        CloseOffenseQueries();
    };
    dbOffense.StartTransaction();
    try {
        // The datasets must be opened while the old number is still stored, since several of them
        // select their rows by it.
        SetParamsAndOpenOffense(GetUniqueKeyByOffenseNo(AOldNumber));
        // Each row once, first to last: a renumbered person stays in its
        // dataset, which is chosen by the report's key. The report row last.
        for (TTvMSQuery* rows : reportRows) {
            for (rows->First(); !rows->Eof(); rows->Next()) {
                rows->Edit();
                rows->FieldByName(QStringLiteral("OFFENSENO")).SetValue(ANewNumber);
                if (db::Field* copy = rows->FindField(QStringLiteral("OFFENSENOB")))
                    copy->SetValue(ANewNumber);
                rows->Post();
            }
        }
        for (const NumberedTable& table : NumberedTables()) {
            const QString name = QLatin1String(table.name);
            QStringList keys;
            LockRowsWhere(dbOffense, name, OldNumberCondition(table, AOldNumber), &keys);
            locked.emplace_back(name, keys);
            // The values stand in the order in which :Old and :New first appear in the statement.
            dbOffense.ExecSQL(UpdateStatement(table), {AOldNumber, ANewNumber});
        }
        dbOffense.Commit();
    } catch (...) {
        if (dbOffense.InTransaction()) dbOffense.Rollback();
        // A failure between Edit and Post leaves a row half changed; it is cancelled before
        // release closes the datasets.
        for (TTvMSQuery* rows : reportRows)
            if (rows->State() == db::DataSetState::Edit) rows->Cancel();
        release();
        throw;
    }
    release();
    return true;
}

QString TdtmOffense::GetNextOffenseNumber() {
    const QString number = MastCfg().GetNextNumber(QStringLiteral("OFF"), QString());
    // A failure comes back as this fixed text, not as an exception. It is turned into one here so
    // that the text cannot end up as a report's number.
    if (number == QLatin1String("ERRORERRORERROR"))
        throw Exception(
            QStringLiteral("\r\nError getting Offense Number. \r\n"
                           "Please contact your system administrator"));
    return number;
}

namespace {

// The next number of the kind (the column that holds it) for the year: one
// past both the counter and the highest number the table already holds,
// stored at once in the caller's transaction or one of its own.
QString DrawNoLinkNumber(TTvSQLDatabase& database, const QString& table, const QString& column) {
    // The last two digits of the year: 2025 gives 25 and the prefix NOLINK25, so the count starts
    // again with each year.
    const QString yy = FormatDateTime(QStringLiteral("yyyy"), Date()).mid(2, 2);
    const QString prefix = QStringLiteral("NOLINK") + yy;
    db::Connection& connection = database.Connection();
    // Within a caller's transaction the raised counter is stored only when the caller commits; if
    // the caller rolls back, the same number can be drawn again.
    const bool own = !connection.InTransaction();
    if (own) connection.StartTransaction();
    try {
        const db::Parameters key{{QStringLiteral("Kind"), column},
                                 {QStringLiteral("YearDigits"), yy}};
        // Writing first takes the site's write lock, so that what is read next
        // cannot change before the new number is stored.
        db::Parameters added(key);
        added.Set(QStringLiteral("UniqueKey"), CreateUniqueKey());
        // Adds the counter row at 0 on the first draw for this column and year, and nothing after
        // that. The query below can therefore count on finding a row.
        connection.Execute(
            QStringLiteral(
                "INSERT INTO Off_NoLinkNumbers (UniqueKey, Kind, YearDigits, LastNumber) "
                "SELECT :UniqueKey, :Kind, :YearDigits, 0 WHERE NOT EXISTS (SELECT 1 "
                "FROM Off_NoLinkNumbers WHERE Kind = :Kind AND YearDigits = "
                ":YearDigits)"),
            added);
        qint64 last = connection
                          .Query(QStringLiteral("SELECT LastNumber FROM Off_NoLinkNumbers WHERE "
                                                "Kind = :Kind AND YearDigits = :YearDigits"),
                                 db::Parameters(key))
                          ->Value(0, 0)
                          .toLongLong();
        // Finds numbers that reached the table without the counter, which would otherwise be
        // handed out a second time.
        const auto taken = connection.Query(
            QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                QStringLiteral(" WHERE ") + column + QStringLiteral(" LIKE :Pattern"),
            {{QStringLiteral("Pattern"), prefix + u'%'}});
        for (qsizetype row = 0; row < taken->RowCount(); ++row) {
            // "NOLINKyy" alone counts as 0; a tail that is not digits is no number.
            const QString tail = taken->Value(row, 0).toString().trimmed().mid(prefix.size());
            bool digits = std::all_of(tail.begin(), tail.end(),
                                      [](QChar c) { return c >= u'0' && c <= u'9'; });
            // With the counter at 4 and NOLINK25, NOLINK257 and NOLINK25A in the table, the tails
            // are empty, 7 and A. The highest is 7, so the new number is NOLINK258. A tail too
            // long for 64 bits converts to 0 and does not raise the count.
            if (digits) last = std::max(last, tail.isEmpty() ? 0 : tail.toLongLong());
        }
        db::Parameters stored(key);
        // The counter takes the new number itself, so it also catches up with higher numbers found
        // in the table.
        stored.Set(QStringLiteral("LastNumber"), last + 1);
        connection.Execute(QStringLiteral("UPDATE Off_NoLinkNumbers SET LastNumber = :LastNumber "
                                          "WHERE Kind = :Kind AND YearDigits = :YearDigits"),
                           stored);
        if (own) connection.Commit();
        return prefix + QString::number(last + 1);
    } catch (...) {
        if (own) connection.Rollback();
        throw;
    }
}

void PostIfEditing(db::DataSet& dataSet) {
    // Post is meant for a row being edited or inserted; a dataset in any other state is left
    // alone.
    if (dataSet.State() == db::DataSetState::Edit || dataSet.State() == db::DataSetState::Insert)
        dataSet.Post();
}

}  // namespace

// Pending person rows are posted first, because the query in DrawNoLinkNumber sees only what is
// stored. The datasets are then no longer in edit state, so a caller that wants to put the number
// into the current row has to call Edit again.
QString TdtmOffense::CalcNoLinkEcsoid() {
    PostIfEditing(tblOff_Per_Sus);
    PostIfEditing(tblOff_Per_Vic);
    PostIfEditing(tblOFF_PER);
    return DrawNoLinkNumber(dbOffense, QStringLiteral("OFF_PER"), QStringLiteral("ECSOID"));
}

// Posts the pending business row for the same reason as CalcNoLinkEcsoid does. Its counter is
// separate, as the counter rows go by column name.
QString TdtmOffense::CalcNoLinkMBINo() {
    PostIfEditing(tblOff_Business);
    return DrawNoLinkNumber(dbOffense, QStringLiteral("OFF_BUSINESS"), QStringLiteral("MBINO"));
}
