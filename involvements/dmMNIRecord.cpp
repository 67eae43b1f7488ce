// What the module does with a person's record: the warrant flags, the
// change log, the protected-person check, the printed summary and phones.

#include "involvements/dmMNI.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/StrUtils.h"

namespace {

QString Text(const db::DataSet& dataSet, const char* name) {
    return dataSet.FieldByName(QLatin1String(name)).AsString();
}

bool IsNull(const db::DataSet& dataSet, const char* name) {
    return dataSet.FieldByName(QLatin1String(name)).IsNull();
}

// A filter that goes off again, whatever happens.
class TFilterOn {
public:
    // The filter text is set before filtering goes on, so the old text is never applied. The
    // destructor switches filtering off but leaves the text in place.
    TFilterOn(db::DataSet& dataSet, const QString& filter) : dataSet_(dataSet) {
        dataSet_.SetFilter(filter);
        dataSet_.SetFiltered(true);
    }
    ~TFilterOn() { dataSet_.SetFiltered(false); }
    TFilterOn(const TFilterOn&) = delete;
    TFilterOn& operator=(const TFilterOn&) = delete;

private:
    db::DataSet& dataSet_;
};

// Each row of a dataset as a line, or the line that says there is none.
QString Listed(db::DataSet& dataSet, const std::function<QString()>& row) {
    // An empty dataset still prints a line, so no heading in the summary stands without something
    // below it.
    if (dataSet.IsEmpty()) return QStringLiteral("     * none found in MNI *\n");
    QString text;
    // Starts from the first row wherever the cursor was, and leaves it at the end.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        text += row();
    return text;
}

}  // namespace

bool TdtmMNI::UpdateMNIWantedFlags(const QString& sMniNo, bool bLocate, bool bShowError) {
    // With bLocate false and both datasets open, the rows are used as they stand. The flags are
    // then worked out from those rows but written to sMniNo, so the caller must already have that
    // person's records open.
    if (bLocate || !tblMNI.Active() || !tblArrPerLookup.Active())
        ReopenDataSetsWithParams({&tblMNI, &tblArrPerLookup}, QStringLiteral("MniNo"), sMniNo);
    if (tblMNI.IsEmpty()) return false;
    try {
        // The three flags change together or not at all.
        dbMNI.StartTransaction();
        // The inner handler undoes the transaction and passes the error on; the outer one turns a
        // database error into a message and false.
        try {
            for (const auto& [code, column] :
                 {std::pair{"A", "Arrest"}, {"S", "WarAct"}, {"O", "WarOth"}}) {
                bool flag = false;
                {
                    // The inner block ends the filter before the update runs and before the next
                    // code sets its own.
                    const TFilterOn filter(tblArrPerLookup,
                                           u"showcode = "_qs + QuotedStr(QLatin1String(code)));
                    // One matching row is enough: a person with two rows of code A and one of O
                    // gets Arrest and WarOth true and WarAct false. A code without rows writes
                    // false, which clears a flag left from before.
                    flag = !tblArrPerLookup.IsEmpty();
                }
                // A column name cannot be a parameter, so it is put into the text from the fixed
                // list above; the flag and the number go in as parameters.
                dbMNI.ExecSQL(QStringLiteral("UPDATE MNI SET %1 = :Flag WHERE ECSOID = :MNINo")
                                  .arg(QLatin1String(column)),
                              {flag, sMniNo});
            }
            dbMNI.Commit();
        } catch (...) {
            // The failure may already have ended the transaction, so it is rolled back only while
            // still open.
            if (dbMNI.InTransaction()) dbMNI.Rollback();
            throw;
        }
        // The updates went straight to the table, past tblMNI, so its rows are read again to show
        // the new flags. Locate then makes sure the cursor is on this person.
        RefreshDataSetKeepPosition(tblMNI);
        tblMNI.Locate(QStringLiteral("ECSOID"), sMniNo);
        return true;
    } catch (const EDatabaseError& e) {
        if (bShowError)
            core::MessageDlg(u"Cannot update MNI Warrant status.\r\n"_qs + e.Message(),
                             core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        // Only database errors end here. Any other exception reaches the caller, after the
        // rollback if it came from inside the transaction.
        return false;
    }
}

void TdtmMNI::WriteLogRecord(const QString& sLogAction) {
    if (IsNull(tblMNI, "ECSOID")) return;
    // AllDataSetsAfterInsert gives the new row its UniqueKey, so the key is not among the values
    // set below.
    tblMni_Log.Append();
    const auto set = [&](const char* name, const QVariant& value) {
        tblMni_Log.FieldByName(QLatin1String(name)).SetValue(value);
    };
    // Copies the raw value, not its text, so a null such as a missing DOB stays null in the log.
    const auto copy = [&](const char* name) {
        set(name, tblMNI.FieldByName(QLatin1String(name)).Value());
    };
    set("MNINO", tblMNI.FieldByName(QStringLiteral("ECSOID")).Value());
    set("USERNAME", dtmAccess ? dtmAccess->UserName() : QString());
    // Day and time go into separate columns. In the time format nn means minutes, so five past two
    // in the afternoon is stored as "14:05".
    tblMni_Log.FieldByName(QStringLiteral("DATE")).SetAsDateTime(Date());
    set("TIME", FormatDateTime(QStringLiteral("hh:nn"), Time()));
    for (const char* name : {"LNAME", "FNAME", "MNAME", "TITLE", "DOB", "RACE", "SEX"})
        copy(name);
    set("LOG_ACTION", sLogAction);
    tblMni_Log.Post();
}

bool TdtmMNI::CheckLeoStatus(const db::DataSet& dDataSet, QString& sReason) {
    sReason.clear();
    bool result = false;
    // Both flags are looked at, so a person with both gets two reasons on separate lines. The
    // result is true exactly when sReason is not empty.
    if (dDataSet.FieldByName(QStringLiteral("I_LEO")).AsBoolean()) {
        sReason = QStringLiteral("(Law Enforcement Official, Former, Spouse, or Child of LEO)");
        result = true;
    }
    if (dDataSet.FieldByName(QStringLiteral("I_STATEATT")).AsBoolean()) {
        if (!sReason.isEmpty()) sReason += u"\r\n"_qs;
        sReason += u"(State Attorney or Judge)"_qs;
        result = true;
    }
    return result;
}

QString TdtmMNI::GetMniPrintInfo(const QString& sMNINO, int iType, const QString& sStaticAddress) {
    // Reopens just the datasets the summary reads; the change log and the arrests are left alone.
    // Afterwards the module's datasets stand on this person.
    ReopenDataSetsWithParams({&tblMNI, &tblMNI_AKA, &tblMNI_SNAM, &tblMNI_OCCU, &tblMNI_ADD},
                             QStringLiteral("MniNo"), sMNINO);
    // Stays empty without a given address, and that emptiness is the test further down for listing
    // the stored addresses instead.
    const QString staticAddress =
        sStaticAddress.isEmpty() ? QString() : u"Address\n"_qs + sStaticAddress + u'\n';
    // A given address is printed even when the person has no record.
    if (tblMNI.IsEmpty()) return staticAddress + u"* No Details found in MNI."_qs;
    // This check must stay ahead of everything that adds personal details. For a protected person
    // the text holds the reason and the notice alone, without even the given address.
    if (QString reason; CheckLeoStatus(tblMNI, reason))
        return reason + u"\r\nInformation Private."_qs;

    QString result = QStringLiteral("Birth Location: ");
    // Null columns are skipped along with their labels: a city of Tampa and a state of FL alone
    // give "Birth Location: City: Tampa State: FL ".
    for (const auto& [column, label] : {std::pair{"B_CITY", "City: "},
                                        {"B_COUNTY", "County: "},
                                        {"B_STATE", "State: "},
                                        {"B_NATION", "Nation: "},
                                        {"CITIZEN_OF", "Citizenship: "}})
        if (!IsNull(tblMNI, column)) result += QLatin1String(label) + Text(tblMNI, column) + u' ';
    result += u'\n';

    // Keeps a label from standing alone: a null HOUSESU adds nothing, while 4 adds "Apt/Lot: 4 ".
    const auto item = [](db::DataSet& d, const char* column, const char* label) {
        return IsNull(d, column) ? QString() : QLatin1String(label) + Text(d, column) + u' ';
    };
    if (!staticAddress.isEmpty()) {
        result += staticAddress;
    } else {
        result += u"Addresses (Current/Last Known is Listed First)\n"_qs;
        result += Listed(tblMNI_ADD, [&] {
            const db::DataSet& a = tblMNI_ADD;
            return u"     "_qs + Text(a, "HOUSENU") + u' ' + Text(a, "QUAD") + u' ' +
                   Text(a, "STREET") + u' ' + item(tblMNI_ADD, "HOUSESU", "Apt/Lot: ") +
                   Text(a, "CITY") + u' ' + Text(a, "STATE") + u' ' + Text(a, "ZIP") + u' ' +
                   item(tblMNI_ADD, "PHONE", "Phone: ") + u"Entered: "_qs + Text(a, "ADD_DATE") +
                   u'\n';
        });
    }
    result += u"Occupations (Current/Last Known is Listed First)\n"_qs;
    result += Listed(tblMNI_OCCU, [&] {
        const db::DataSet& o = tblMNI_OCCU;
        return u"     Business: "_qs + Text(o, "BUSINESS") + u", Job Title: "_qs +
               Text(o, "TITLE") + u", "_qs + item(tblMNI_OCCU, "PHONE", "Phone: ") +
               u"Entered: "_qs + Text(o, "OCCU_DATE") + u"\n\t     "_qs + Text(o, "HOUSENU") +
               u' ' + Text(o, "QUAD") + u' ' + Text(o, "STREET") + u' ' +
               item(tblMNI_OCCU, "HOUSESU", "Suite: ") + Text(o, "CITY") + u' ' + Text(o, "STATE") +
               u' ' + Text(o, "ZIP") + u'\n';
    });
    // The alias and street-name datasets were reopened for any iType, but other values leave them
    // out of the text.
    if (iType == 1) {
        result += u"Aliases (Last, First Middle Title DOB)\n"_qs;
        result += Listed(tblMNI_AKA, [&] {
            const db::DataSet& k = tblMNI_AKA;
            return u"     "_qs + Text(k, "LNAME") + u", "_qs + Text(k, "FNAME") + u' ' +
                   Text(k, "MNAME") + u' ' + Text(k, "TITLE") + u' ' + Text(k, "DOB") + u'\n';
        });
        result += u"Street Names\n"_qs;
        result += Listed(tblMNI_SNAM,
                         [&] { return u"     "_qs + Text(tblMNI_SNAM, "STREETNAME") + u'\n'; });
    }
    return result;
}

// The statement keeps its quoted values and short-date texts.
QString TdtmMNI::AddPhone(const QString& sMNINo, const QString& sPhoneNumber, int iType,
                          TDateTime dtFromDate, TDateTime dtToDate) {
    // Gives a piece of SQL, not a plain value: the bare word NULL for 0, otherwise the short date
    // already in quotes.
    const auto dateText = [](TDateTime value) {
        return value == 0 ? QStringLiteral("NULL")
                          : QuotedStr(FormatDateTime(QStringLiteral("ddddd"), value));
    };
    // Trimming serves this test alone; a number with blanks around it is stored as it was given.
    if (sPhoneNumber.trimmed().isEmpty()) return {};
    // The key is made here and not by the database, so it can be returned without reading the row
    // back.
    const QString key = CreateUniqueKey();
    // The values must follow the order of the column list. PrimaryNumber is written as 0 and Date
    // as today; a database error passes to the caller, who then gets no key.
    dbMNI.ExecSQL(
        u"INSERT INTO MNI_PHONE (UniqueKey, MniNo, Phone, PhoneType, PrimaryNumber, [From], "
        "[To], [Date]) VALUES ( "_qs +
        QStringList{QuotedStr(key), QuotedStr(sMNINo), QuotedStr(sPhoneNumber),
                    QString::number(iType), QStringLiteral("0"), dateText(dtFromDate),
                    dateText(dtToDate), QuotedStr(FormatDateTime(QStringLiteral("ddddd"), Date()))}
            .join(u", "_qs) +
        u')');
    return key;
}
