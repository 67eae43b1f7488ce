// The module's connections and datasets, and its start.

#include "involvements/dmMNI.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"
#include "offense/dmOffense.h"
#include "platform/core/FormatDateTime.h"

#include <QCoreApplication>

// A QPointer, so it turns null by itself when the module is destroyed.
QPointer<TdtmMNI> dtmMNI;

namespace {

QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList sql;
    for (const char* line : lines)
        sql << QString::fromLatin1(line);
    return sql;
}

}  // namespace

// Sets up the connections first, then the queries over them, then parameter types, events and
// calculated fields. DataModuleCreate runs last, since it adds the sort orders to statements that
// must already be set.
TdtmMNI::TdtmMNI(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmMNI"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    // The three connections share one TvConfigInfo and one provider setting; the program name is
    // what tells their configurations apart.
    for (auto [database, name, program] : {std::tuple{&dbMNI, "dbMNI", "MNI"},
                                           {&dbArrest, "dbArrest", "ARREST"},
                                           {&dbMBI, "dbMBI", "MBI"}}) {
        database->setObjectName(QLatin1String(name));
        database->SetTvConfigInfo(&TvConfigInfo);
        database->SetProgramName(QLatin1String(program));
        database->Options().SetProvider(QStringLiteral("SQLOLEDB.1"));
    }

    // Gives a query its connection and statement and points its data source at it. Nothing is
    // opened here.
    const auto query = [](TTvMSQuery& q, const char* name, TTvSQLDatabase& database,
                          ui::DataSource& source, const char* sourceName,
                          std::initializer_list<const char*> lines) {
        q.setObjectName(QLatin1String(name));
        q.SetConnection(&database);
        q.SetSQL(Lines(lines));
        q.Loaded();
        source.setObjectName(QLatin1String(sourceName));
        source.SetDataSet(&q);
    };
    // Juv is worked out by the server from DOB and today's date. The uncommitted read does not
    // wait for other users' locks, so it can show changes that are later rolled back.
    query(
        tblMNI, "tblMNI", dbMNI, dtsMNI, "dtsMNI",
        {"SELECT", "  MNI.*, CFG.dbo.fntv_IsJuvenile2(DOB, GetDate(), GetDate(), 'General') AS Juv",
         "FROM", "  MNI (readuncommitted)", "WHERE", "  ECSOID LIKE :MniNo"});
    query(tblMNI_AKA, "tblMNI_AKA", dbMNI, dtsMNI_AKA, "dtsMNI_AKA",
          {"SELECT", "  *", "FROM", "  MNI_AKA", "WHERE", "  ECSOID LIKE :MniNo"});
    query(tblMNI_SNAM, "tblMNI_SNAM", dbMNI, dtsMNI_SNAM, "dtsMNI_SNAM",
          {"SELECT", "  *", "FROM", "  MNI_SNAM", "WHERE", "  ECSOID LIKE :MniNo"});
    // The columns both tables have are the address's.
    query(
        tblMNI_ADD, "tblMNI_ADD", dbMNI, dtsMNI_ADD, "dtsMNI_ADD",
        {"SELECT", "  p.PHONE, p.[DATE] PHONE_DATE, a.ECSOID, HOUSENU, QUAD, STREET, HOUSESU,",
         "  CITY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, FKPHONENUM, a.[FROM], a.[TO],",
         "  a.[DATE] ADD_DATE, COMMENT, LATITUDE, LONGITUDE, a.UNIQUEKEY, EMAIL, CURRENTADD,",
         "  VERIFYADD, COUNTY", "FROM", "  MNI_ADD a",
         "  LEFT JOIN MNI_PHONE p ON p.UNIQUEKEY = a.FKPHONENUM", "WHERE", "  ECSOID LIKE :MniNo"});
    query(tblMNI_OCCU, "tblMNI_OCCU", dbMNI, dtsMNI_OCCU, "dtsMNI_OCCU",
          {"SELECT", "  [BEGIN], ECSOID, TITLE, BUSINESS, HOUSENU, QUAD, STREET, HOUSESU, CITY,",
           "  STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, PATROL, TRACT, FKPHONENUM, COMMENT,",
           "  OCCU.[FROM], OCCU.[TO], ECSOID_BAK, [END], LATITUDE, LONGITUDE, OCCU.UNIQUEKEY,",
           "  OCCU.DATE OCCU_DATE, MBINO, PHONE.PHONE, PHONE.DATE PHONE_DATE, COUNTY", "FROM",
           "  MNI_OCCU OCCU", "  LEFT JOIN MNI_PHONE PHONE ON PHONE.UNIQUEKEY = OCCU.FKPHONENUM",
           "WHERE", "  OCCU.ECSOID LIKE :MniNo"});
    // Keyed by MbiNo, unlike its neighbours, which is why it is absent from the MniNo loop below
    // and from DetailDataSets.
    query(tblMBI, "tblMBI", dbMBI, dtsMBI, "dtsMBI",
          {"SELECT", "  *", "FROM", "  MBI", "WHERE", "  ECSOBID = :MbiNo"});
    query(tblMni_Log, "tblMni_Log", dbMNI, dtsMni_Log, "dtsMni_Log",
          {"SELECT", "  *", "FROM", "  MNI_LOG", "WHERE", "  MNINO LIKE :MniNo"});
    // The last condition lets all of the person's arrests through when CanViewJuvenileInfo is
    // true; when it is false, just the rows for which the juvenile function answers 0.
    // WarStatusLookup is blank for types A and N, and ArrTypeShortLookup takes its text from group
    // 3 instead of group 1 when OTTIC is 1.
    query(tblArrPerLookup, "tblArrPerLookup", dbArrest, dtsArrPerLookup, "dtsArrPerLookup",
          {"/* 000048-000001 */",
           "SELECT",
           "  P.ARRESTNO, P.ARRESTTYPE, P.WARSTATUS, P.CODE, P.SHOWCODE, P.ECSOID, P.UNIQUEKEY,",
           "  A.REPORTDATE REPDATE, A.REPOFFNAME REPOFFICER, A.OFFENSENO, A.FINISHED,",
           "  CASE WHEN A.OTTIC = 1 THEN UPPER(CA3.ShortDescription)",
           "    ELSE UPPER(CA1.ShortDescription) END ArrTypeShortLookup,",
           "  CASE WHEN P.ARRESTTYPE NOT IN ('A', 'N') THEN UPPER(CA2.LongDescription)",
           "    ELSE '' END WarStatusLookup",
           "FROM",
           "  vwtv_Arr_Per P WITH (NOLOCK)",
           "  LEFT JOIN Arrest A WITH (NOLOCK) ON A.ARRESTNO = P.ARRESTNO",
           "  LEFT JOIN CfgArrType CA1 WITH (READUNCOMMITTED)",
           "    ON CA1.ArrestType = P.ARRESTTYPE AND CA1.GroupID = 1",
           "  LEFT JOIN CfgArrType CA2 WITH (READUNCOMMITTED)",
           "    ON CA2.WarStatus = P.WARSTATUS AND CA2.GroupID = 2",
           "  LEFT JOIN CfgArrType CA3 WITH (READUNCOMMITTED)",
           "    ON CA3.ArrestType = P.ARRESTTYPE AND CA3.GroupID = 3",
           "WHERE",
           "  P.ECSOID = :MniNo AND",
           "  (1=:CanViewJuvenileInfo OR CFG.dbo.fntv_IsJuvenile2(P.DOB, A.OCCUR_DATE, GetDate(), "
           "P.CODE) = 0)"});
    // The condition 1=1 lets every business through. The query has no parameters and is left out
    // of the loops below.
    query(dsMbiLookup, "dsMbiLookup", dbMBI, dtsMbiLookup, "dtsMbiLookup",
          {"SELECT", "  BUSINESS, DECALNO, CONTACT, ECSOBID, PHONE1, HOUSENU, QUAD, STREET,",
           "  HOUSESU, CITY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, UNIQUEKEY", "FROM",
           "  MBI", "WHERE", "  1=1", "ORDER BY", "  BUSINESS"});

    // New rows in these datasets get their UniqueKey from the handler, so code that appends to
    // them need not set one.
    for (TTvMSQuery* q : {&tblMNI, &tblMNI_AKA, &tblMNI_SNAM, &tblMNI_ADD, &tblMNI_OCCU, &tblMBI,
                          &tblMni_Log, &tblArrPerLookup})
        q->AfterInsert = AllDataSetsAfterInsert;
    for (TTvMSQuery* q : {&tblMNI, &tblMNI_AKA, &tblMNI_SNAM, &tblMNI_ADD, &tblMNI_OCCU,
                          &tblMni_Log, &tblArrPerLookup})
        q->ParamByName(QStringLiteral("MniNo")).SetDataType(db::FieldType::String);
    tblArrPerLookup.ParamByName(QStringLiteral("CanViewJuvenileInfo"))
        .SetDataType(db::FieldType::Boolean);
    // Juvenile arrests stay hidden until AfterLogin sets the user's real right.
    tblArrPerLookup.ParamByName(QStringLiteral("CanViewJuvenileInfo")).SetValue(false);

    // Name and CalcAge are not in the statement; tblMNICalcFields fills them for each record.
    tblMNI.AddField(QStringLiteral("Name"), db::FieldType::String, 50, db::FieldKind::Calculated);
    tblMNI.AddField(QStringLiteral("CalcAge"), db::FieldType::Integer, 0,
                    db::FieldKind::Calculated);
    tblMNI.OnCalcFields = tblMNICalcFields;
    // DOB comes with the query's result and is not among the fields added above, so its format is
    // set at each opening.
    tblMNI.AfterOpen = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("DOB")).SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    };
    tblMni_Log.AfterOpen = [](db::DataSet& d) {
        db::Field& dob = d.FieldByName(QStringLiteral("DOB"));
        dob.SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
        // tblMni_LogDOBGetText: a date of 0 shows nothing.
        dob.SetOnGetText([](db::Field& field, QString& text, bool) {
            const TDateTime value = field.AsDateTime();
            text = value == 0 ? QString() : FormatDateTime(QStringLiteral("ddddd"), value);
        });
    };
    DataModuleCreate();
}

void TdtmMNI::DataModuleCreate() {
    // Without an access module no hook is registered, and CanViewJuvenileInfo keeps the false
    // given in the constructor.
    if (dtmAccess) {
        // The access module keeps its hooks for good: this one ends with the module.
        dtmAccess->AddAfterLoginEvent([self = QPointer<TdtmMNI>(this)](QObject*) {
            if (self) self->AfterLogin();
        });
    }
    // GetMniPrintInfo prints addresses and occupations under headings that promise the current or
    // last known first, and it relies on these orders for that. A row marked CURRENTADD comes
    // ahead of a newer one that is not.
    SetQueryOrderBy(tblMNI_ADD, QStringLiteral("CURRENTADD DESC, ADD_DATE DESC"));
    SetQueryOrderBy(tblMNI_AKA, QStringLiteral("DATE DESC"));
    SetQueryOrderBy(tblMNI_OCCU, QStringLiteral("OCCU_DATE DESC"));
    SetQueryOrderBy(tblMNI_SNAM, QStringLiteral("DATE DESC"));
    SetQueryOrderBy(tblMni_Log, QStringLiteral("MNINO, DATE DESC, TIME DESC"));
    SetQueryOrderBy(tblArrPerLookup, QStringLiteral("A.REPORTDATE DESC, P.ARRESTNO DESC"));
    SetQueryOrderBy(tblMBI, QStringLiteral("BUSINESS"));
}

// The right is the session user's: after a checking login (a supervisor's
// approval) still the logged-in user's.
void TdtmMNI::AfterLogin() {
    // This changes the parameter alone. Nothing is reopened here, so the right counts from the
    // next opening of the query.
    tblArrPerLookup.ParamByName(QStringLiteral("CanViewJuvenileInfo"))
        .SetValue(dtmAccess->CanViewJuvenileInfo());
}

// Runs for inserts into every dataset hooked in the constructor; WriteLogRecord depends on it for
// the key of its log row.
void TdtmMNI::AllDataSetsAfterInsert(db::DataSet& DataSet) {
    DataSet.FieldByName(QStringLiteral("UniqueKey")).SetAsString(CreateUniqueKey());
}

void TdtmMNI::tblMNICalcFields(db::DataSet& DataSet) {
    const auto field = [&](const char* name) -> db::Field& {
        return DataSet.FieldByName(QLatin1String(name));
    };
    const db::Field& dob = field("DOB");
    // Without a birth date the age is cleared, so it shows as unknown and not as 0.
    if (dob.IsNull())
        field("CalcAge").Clear();
    else
        field("CalcAge").SetAsInteger(
            CalcAge(FormatDateTime(QStringLiteral("ddddd"), dob.AsDateTime()),
                    FormatDateTime(QStringLiteral("ddddd"), Date())));
    // Last name and title stand before the comma, first and middle name after it: DOE, JR, JOHN
    // and Q give "DOE JR, JOHN Q".
    field("Name").SetAsString(field("LNAME").AsString() + u' ' + field("TITLE").AsString() +
                              u", "_qs + field("FNAME").AsString() + u' ' +
                              field("MNAME").AsString());
}

// Every dataset listed must have a MniNo parameter, because OpenAllDetailDataSets sets it on the
// whole list. Opening and closing share the list, so a dataset added here takes part in both.
std::vector<db::SqlDataSet*> TdtmMNI::DetailDataSets() {
    return {&tblMNI,      &tblMNI_AKA, &tblMNI_SNAM,    &tblMNI_ADD,
            &tblMNI_OCCU, &tblMni_Log, &tblArrPerLookup};
}

void TdtmMNI::OpenAllDetailDataSets(const QString& AMniNo) {
    ReopenDataSetsWithParams(DetailDataSets(), QStringLiteral("MniNo"), AMniNo);
}

void TdtmMNI::CloseAllDetailDataSets() {
    for (db::SqlDataSet* dataSet : DetailDataSets())
        dataSet->Close();
}

void InstallMNIDataModule() {
    // Installing just registers the factory; the module is made when the factory is called. The
    // application object owns it, and dtmMNI is still null while the constructor runs, so code
    // called from there must use this.
    TdtmOffense::MNIFactory.Install([]() -> TdtmMNI* {
        dtmMNI = new TdtmMNI(QCoreApplication::instance());
        return dtmMNI;
    });
}
