/*
 * Follows a master dataset's cursor and keeps four detail queries on the charge number of its row.
 * The constructor gives seven queries their SQL, handlers and bindings, then DataModuleCreate
 * opens four of them and links tblFSS_AFIS as the default master. Linking replaces the master's
 * after-scroll handler and keeps the old one, so a scroll reruns the details and then calls the
 * handler it displaced. New rows get their key on insert, and all but two of the queries re-read
 * after a post or delete to pick up joined columns.
 */
#include "foundation/dmCharges.h"

#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"

QPointer<TdtmCharges> dtmCharges;

namespace {

// The three update statements of FssUcrNibrsXref are one.
const db::UpdateStatements XrefUpdates{
    QStringLiteral(
        "insert into FssUcrNibrsXref\n  (CodeID, ChargeNum, TypeID, \"Default\", UNIQUEKEY)\n"
        "values\n  (:CodeID, :ChargeNum, :TypeID, :Default, :UNIQUEKEY)"),
    QStringLiteral("update FssUcrNibrsXref\nset\n  CodeID = :CodeID,\n  ChargeNum = :ChargeNum,\n"
                   "  TypeID = :TypeID,\n  \"Default\" = :Default,\n  UNIQUEKEY = :UNIQUEKEY\n"
                   "where\n  UNIQUEKEY = :OLD_UNIQUEKEY"),
    QStringLiteral("delete from FssUcrNibrsXref\nwhere\n  UNIQUEKEY = :OLD_UNIQUEKEY"),
};

// Covers only the table's own columns: ChoiceDescription comes from a join and must stay out. The
// WHERE clauses use the OLD_ value, so a row is still found when its UNIQUEKEY itself was changed.
const db::UpdateStatements CategoryUpdates{
    QStringLiteral("insert into FSS_Category\n  (ChargeNum, ChoiceID, UNIQUEKEY)\nvalues\n"
                   "  (:ChargeNum, :ChoiceID, :UNIQUEKEY)"),
    QStringLiteral("update FSS_Category\nset\n  ChargeNum = :ChargeNum,\n  ChoiceID = :ChoiceID,\n"
                   "  UNIQUEKEY = :UNIQUEKEY\nwhere\n  UNIQUEKEY = :OLD_UNIQUEKEY"),
    QStringLiteral("delete from FSS_Category\nwhere\n  UNIQUEKEY = :OLD_UNIQUEKEY"),
};

struct FieldDecl {
    const char* name;
    db::FieldType type;
    int size;
};

void DeclareFields(db::DataSet& dataSet, std::initializer_list<FieldDecl> fields) {
    for (const FieldDecl& f : fields)
        dataSet.AddField(QLatin1String(f.name), f.type, f.size);
}

// The three names must match the SELECT aliases of the query they are declared on, such as
// UcrCode, UcrCodeDescr and UcrDescription. The combined column is 107 wide because it holds a
// code of 4, the separator ' - ' of 3 and a description of 100.
void DeclareXrefFields(db::DataSet& dataSet, const char* code, const char* codeDescr,
                       const char* description) {
    using db::FieldType;
    DeclareFields(dataSet, {{"ChargeNum", FieldType::Integer, 0},
                            {"CodeID", FieldType::Integer, 0},
                            {"TypeID", FieldType::Integer, 0},
                            {"Default", FieldType::Boolean, 0},
                            {code, FieldType::String, 4},
                            {codeDescr, FieldType::String, 107},
                            {description, FieldType::String, 100},
                            {"UNIQUEKEY", FieldType::String, 22}});
}

}  // namespace

TdtmCharges::TdtmCharges(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmCharges"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    dbCfg.setObjectName(QStringLiteral("dbCfg"));
    dbCfg.SetTvConfigInfo(&TvConfigInfo);
    dbCfg.SetProgramName(QStringLiteral("CFG"));
    dbCfg.Options().SetProvider(QStringLiteral("SQLOLEDB.1"));

    enum Refresh { RefreshAfterWrite, NoRefresh };
    // Sets up one query. A null source means none is bound, as for qryFssUcrXref, and its source
    // name is then not read. With RefreshAfterWrite one handler serves post and delete; with
    // NoRefresh the refresh options are emptied and no such handler is attached.
    const auto query = [this](TTvMSQuery& q, ui::DataSource* source, const char* name,
                              const char* sourceName, std::initializer_list<const char*> lines,
                              Refresh refresh) {
        q.setObjectName(QLatin1String(name));
        q.SetConnection(&dbCfg);
        QStringList sql;
        for (const char* line : lines)
            sql << QString::fromLatin1(line);
        q.SetSQL(sql);
        q.AfterInsert = AllDataSetsAfterInsert;
        if (refresh == NoRefresh)
            q.SetRefreshOptions({});
        else
            q.AfterPost = q.AfterDelete = AfterPostDelete;
        q.Loaded();
        if (!source) return;
        source->setObjectName(QLatin1String(sourceName));
        source->SetDataSet(&q);
    };
    query(tblFSS_AFIS, &dtsFSS_AFIS, "tblFSS_AFIS", "dtsFSS_AFIS",
          {"SELECT *", "FROM FSS_AFIS", "WHERE INACTIVE = 0", "ORDER BY FSN,  ACL DESC"},
          NoRefresh);
    query(tblCfgUcrNibrsChoices, &dsCfgUcrNibrsChoices, "tblCfgUcrNibrsChoices",
          "dsCfgUcrNibrsChoices", {"SELECT *", "FROM CfgUcrNibrsChoices", "ORDER BY Code;"},
          RefreshAfterWrite);
    // The LEFT JOIN keeps a cross-reference whose CodeID has no row in CfgUcrNibrsChoices, with
    // null code columns. The inner join of qryFssUcrXref below drops such a row.
    query(tblFssUcrXref, &dsFssUcrXref, "tblFssUcrXref", "dsFssUcrXref",
          {"SELECT F.*,", "  C.Code UcrCode,", "  C.Description UcrDescription,",
           "  C.Code + ' - ' + C.Description UcrCodeDescr", "FROM FssUcrNibrsXref F",
           "LEFT JOIN CfgUcrNibrsChoices C ON (F.CodeID = C.CodeID)",
           "WHERE F.TypeID = 1 /* 1 = UCR */", "AND F.ChargeNum = :ChargeNum",
           "ORDER BY F.ChargeNum;"},
          RefreshAfterWrite);
    query(tblFssNibrsXref, &dsFssNibrsXref, "tblFssNibrsXref", "dsFssNibrsXref",
          {"SELECT F.*,", "  C.Code NibrsCode,", "  C.Description NibrsDescription,",
           "  C.Code + ' - ' + C.Description NibrsCodeDescr", "FROM FssUcrNibrsXref F",
           "LEFT JOIN CfgUcrNibrsChoices C ON (F.CodeID = C.CodeID)",
           "WHERE F.TypeID = 2 /* 2 = NIBRS */", "AND F.ChargeNum = :ChargeNum",
           "ORDER BY F.ChargeNum;"},
          RefreshAfterWrite);
    query(tblFSS_Category, &dsFSS_Category, "tblFSS_Category", "dsFSS_Category",
          {"SELECT F.*,", "  C.LongDescr ChoiceDescription", "FROM FSS_Category F",
           "LEFT JOIN CfgChoices C ON (F.ChoiceID = C.ChoiceID)", "WHERE F.ChargeNum = :ChargeNum",
           "ORDER BY F.ChargeNum;"},
          RefreshAfterWrite);
    query(
        qryFssUcrXref, nullptr, "qryFssUcrXref", nullptr,
        {"SELECT F.CodeID,", "  F.ChargeNum,", "  F.TypeID,", "  F.\"Default\",", "  F.UniqueKey,",
         "  C.Code,", "  C.Description,", "  C.Code + ' - ' + C.Description CodeDescrCalc",
         "FROM CfgUcrNibrsChoices C, FssUcrNibrsXref F", "WHERE (C.CodeID = F.CodeID)",
         "AND (F.TypeID=1)", "AND F.ChargeNum = :ChargeNum", "ORDER BY F.ChargeNum, C.Code;"},
        RefreshAfterWrite);
    query(qryViolationTypes, &dsViolationTypes, "qryViolationTypes", "dsViolationTypes",
          {"SELECT UniqueKey,", "  Description,", "  Include", "FROM CFG.dbo.CfgViolationTypes",
           "ORDER BY SortOrder"},
          NoRefresh);

    // The parameter comes from the SQL text, so this has to follow the query calls above. Its type
    // is fixed before DataModuleCreate opens three of these queries with no value assigned yet.
    for (TTvMSQuery* details : {&tblFssUcrXref, &tblFssNibrsXref, &tblFSS_Category, &qryFssUcrXref})
        details->ParamByName(QStringLiteral("ChargeNum")).SetDataType(db::FieldType::Integer);
    tblFssUcrXref.SetUpdateStatements(XrefUpdates);
    tblFssNibrsXref.SetUpdateStatements(XrefUpdates);
    qryFssUcrXref.SetUpdateStatements(XrefUpdates);
    tblFSS_Category.SetUpdateStatements(CategoryUpdates);

    using db::FieldType;
    DeclareXrefFields(tblFssUcrXref, "UcrCode", "UcrCodeDescr", "UcrDescription");
    DeclareXrefFields(tblFssNibrsXref, "NibrsCode", "NibrsCodeDescr", "NibrsDescription");
    DeclareFields(tblFSS_Category, {{"ChargeNum", FieldType::Integer, 0},
                                    {"ChoiceID", FieldType::Integer, 0},
                                    {"ChoiceDescription", FieldType::String, 75},
                                    {"UNIQUEKEY", FieldType::String, 22}});
    DeclareFields(qryFssUcrXref, {{"CodeID", FieldType::Integer, 0},
                                  {"TypeID", FieldType::Integer, 0},
                                  {"ChargeNum", FieldType::Integer, 0},
                                  {"Default", FieldType::Boolean, 0},
                                  {"Description", FieldType::String, 100},
                                  {"Code", FieldType::String, 4},
                                  {"CodeDescrCalc", FieldType::String, 107},
                                  {"UniqueKey", FieldType::String, 22}});
    DataModuleCreate();
}

// The installed handler captures this, so it must not outlive the module. FMasterDataSet is a
// QPointer and is already null when the master was destroyed first.
TdtmCharges::~TdtmCharges() {
    if (FMasterDataSet) FMasterDataSet->AfterScroll = OrigMasterAfterScroll;
}

void TdtmCharges::DataModuleCreate() {
    tblCfgUcrNibrsChoices.Open();
    // A row added through either dataset must satisfy that dataset's own WHERE clause, or it would
    // vanish at the refresh after posting: UCR rows need TypeID 1, NIBRS rows TypeID 2.
    tblFssUcrXref.FieldByName(QStringLiteral("TypeID")).SetDefaultExpression(QStringLiteral("1"));
    tblFssNibrsXref.FieldByName(QStringLiteral("TypeID")).SetDefaultExpression(QStringLiteral("2"));
    tblFssUcrXref.Open();
    qryFssUcrXref.Open();
    tblFssNibrsXref.Open();
    SetChargesMasterDetail(&tblFSS_AFIS, QStringLiteral("ChargeNum"));
}

// Only installs the hook: the details are loaded at the master's next scroll, not for the row it
// is on now. A null master just unlinks.
void TdtmCharges::SetChargesMasterDetail(db::DataSet* MasterDataSet,
                                         const QString& MasterChargeNumField) {
    // The old handler goes back before the new master's handler is read. Linking the same dataset
    // twice would otherwise save this module's own handler as the original, and MasterAfterScroll
    // would call itself without end.
    if (FMasterDataSet) FMasterDataSet->AfterScroll = OrigMasterAfterScroll;
    FMasterDataSet = MasterDataSet;
    FMasterChargeNumField = MasterChargeNumField;
    OrigMasterAfterScroll = nullptr;
    if (!MasterDataSet) return;
    OrigMasterAfterScroll = MasterDataSet->AfterScroll;
    MasterDataSet->AfterScroll = [this](db::DataSet& master) { MasterAfterScroll(master); };
}

void TdtmCharges::SetChargesMasterDetail(ui::DataSource* MasterDataSource,
                                         const QString& MasterChargeNumField) {
    // The dataset is taken once, so a later change of the source's dataset is not followed; a null
    // source unlinks.
    SetChargesMasterDetail(MasterDataSource ? MasterDataSource->DataSet() : nullptr,
                           MasterChargeNumField);
}

void TdtmCharges::MasterAfterScroll(db::DataSet& master) {
    ReopenDataSetsWithParams({&tblFssUcrXref, &qryFssUcrXref, &tblFssNibrsXref, &tblFSS_Category},
                             QStringLiteral("ChargeNum"),
                             master.FieldByName(FMasterChargeNumField).AsInteger());
    // Called after the details are reopened, so the master's own handler already sees the rows of
    // the new charge.
    if (OrigMasterAfterScroll) OrigMasterAfterScroll(master);
}

// Attached to all seven queries, so a dataset that takes inserts needs a UniqueKey column. The
// insert statements above write the key set here.
void TdtmCharges::AllDataSetsAfterInsert(db::DataSet& dataSet) {
    dataSet.FieldByName(QStringLiteral("UniqueKey")).SetAsString(CreateUniqueKey());
}

// The cast holds because the constructor attaches this handler only to TTvMSQuery members; it must
// not be put on another kind of dataset.
void TdtmCharges::AfterPostDelete(db::DataSet& dataSet) {
    RefreshDataSetKeepPosition(static_cast<db::Query&>(dataSet));
}
