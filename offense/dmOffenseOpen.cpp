// Start-up, opening and closing a report, and the module's small lookups.

#include "offense/dmOffense.h"

#include "foundation/dmAccess.h"
#include "foundation/dmCharges.h"
#include "foundation/utDataRoutines.h"
#include "offense/utSectionVisibility.h"
#include "platform/db/datasets/SqlText.h"

#include <QScopedValueRollback>
#include <vector>

namespace {

// The statement without its WHERE clause, given the one condition.
QStringList WithOnlyCondition(const QStringList& lines, const QString& condition) {
    QStringList kept;
    bool inWhere = false;
    for (const QString& line : lines) {
        // Only the first word of a line is looked at, so WHERE, ORDER and GROUP must each begin a
        // line. From the lines SELECT, FROM, WHERE, AND, ORDER BY, the third and fourth are
        // dropped and the others stay.
        const QString word = line.trimmed().section(u' ', 0, 0).toUpper();
        if (word == u"WHERE") inWhere = true;
        if (word == u"ORDER" || word == u"GROUP") inWhere = false;
        if (!inWhere) kept << line;
    }
    return db::AddSqlCondition(kept.join(u'\n'), condition).split(u'\n');
}

}  // namespace

// The first part of the start-up, with the lists needed early. The main report list gets its order
// here but is not opened. Orders are set ahead of each Open so that the rows arrive sorted the
// first time.
void TdtmOffense::InitializeAndActivateDataSets() {
    if (!TvConfigInfo.IsMobile()) {
        FMNI = MNIFactory();
        dtmCharges->SetChargesMasterDetail(&dtsOFF_AFSS, QStringLiteral("ChargeNum"));
    }
    SetQueryOrderBy(tblCfgAgncy, QStringLiteral("ORG_ABBREV"));
    tblCfgAgncy.Open();
    SetQueryOrderBy(tblCfgChoices, QStringLiteral("GroupID, Priority, LongDescr"));
    tblCfgChoices.Open();
    SetQueryOrderBy(tblOffenseMain, QStringLiteral("YEAR(REP_DATE) DESC, OFFENSENO DESC"));
    qryCfgOffenseReportPersonType.Open();
}

// The second part of the start-up. Lists that do not depend on a report are opened here; most of
// the report's own datasets only get their order and are opened later by OpenOffenseRows.
void TdtmOffense::InitializeAndActivateDataSets2() {
    SetQueryOrderBy(tblOffenseLookup, QStringLiteral("YEAR(REP_DATE), OFFENSENO"));
    SetQueryOrderBy(tblOFF_AFSS, QStringLiteral("OFFENSENO, FSN"));
    // SORTORDER is the column that decides the narratives' place; date and time settle it only
    // between rows whose order is equal or missing.
    SetQueryOrderBy(tblOFF_NAR, QStringLiteral("SORTORDER, DATE, TIME"));
    SetTableOrderFields(tblOFF_NARI, QStringLiteral("DESCRIPTION"));
    tblOFF_NARI.Open();
    SetTableOrderFields(tblDISPCOD1, QStringLiteral("CODE"));
    tblDISPCOD1.Open();
    SetQueryOrderBy(tblOFF_USER, QStringLiteral("USERNAME"));
    tblOFF_USER.Open();
    // Empty until a report is opened.
    SetQueryOrderBy(tblRMSLinkedReports, QStringLiteral("ReportNum"));
    tblRMSLinkedReports.Open();
    SetQueryOrderBy(tblRMSLinkedReportsGrid, QStringLiteral("ReportNum"));
    tblRMSLinkedReportsGrid.Open();
    SetQueryOrderBy(tblRMSLinkedReportsBackward, QStringLiteral("LinkToReportNum"));
    tblRMSLinkedReportsBackward.Open();
    SetQueryOrderBy(tblOff_Agencies, QStringLiteral("OFFENSENO"));
    SetQueryOrderBy(tblOffPerXref, QStringLiteral("Person1ID, A.Priority"));
    SetQueryOrderBy(tblCFG_GOC, QStringLiteral("GOC"));
    tblCFG_GOC.Open();
    for (db::DataSet* list :
         {static_cast<db::DataSet*>(&tblFSS_AFIS), static_cast<db::DataSet*>(&tblEyes),
          static_cast<db::DataSet*>(&tblHair), static_cast<db::DataSet*>(&tblRace),
          static_cast<db::DataSet*>(&tblSex)})
        list->Open();
    if (!spGetDrugTaskForceRelated.Prepared()) spGetDrugTaskForceRelated.Prepare();
    spGetDrugTaskForceRelated.ParamByName(QStringLiteral("LookupName"))
        .SetValue(QStringLiteral("OffenseReportDrugTaskForceRelated"));
    spGetDrugTaskForceRelated.Open();
    SetQueryOrderBy(tblOffBusChargeXref, QStringLiteral("BusinessID, A.Priority"));
    SetQueryOrderBy(qryLinkedArrestReports, QStringLiteral("A.ArrestNo"));
    // Type 2 rows are NIBRS codes, type 1 rows summary UCR codes.
    TTvMSQuery& xref = dtmCharges->qryFssUcrXref;
    // The old WHERE clause is replaced, not extended. Adding to it would leave an earlier type
    // condition in force, and rows would have to be of both types at once.
    xref.SetSQL(WithOnlyCondition(
        xref.SQL(), QStringLiteral("(C.CodeID = F.CodeID) AND (F.TypeID=%1) AND (F.ChargeNum = "
                                   ":ChargeNum)")
                        .arg(bUseNIBRS ? 2 : 1)));
    xref.ParamByName(QStringLiteral("ChargeNum")).SetDataType(db::FieldType::Integer);
    if (!TvConfigInfo.IsMobile()) SetQueryOrderBy(tblArrest, QStringLiteral("ARRESTNO"));
    // Set last, so that it stays unset when one of the steps above throws.
    FInitialized = true;
}

// Opens a report by its key. The number is looked up as well, because some of the datasets select
// by number and others by key.
void TdtmOffense::SetParamsAndOpenOffense(const QString& OffenseReportUniqueFKey) {
    OpenOffenseRows(OffenseReportUniqueFKey, GetOffenseNoByUniqueKey(OffenseReportUniqueFKey),
                    true);
}

// Opens a report by its number, taking both the key and the stored number from the report row
// itself, which saves separate lookups. If no row is found, both are empty, the report dataset
// stays open without a row, and the other datasets are reopened with the empty values.
void TdtmOffense::SetParamsAndOpenOffenseByNo(const QString& AOffenseNo) {
    ReopenDataSetWithParams(tblOFFENSE, QStringLiteral("OffenseNo"), AOffenseNo);
    const bool found = !tblOFFENSE.IsEmpty();
    const QString offenseNo =
        found ? tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).Value().toString() : QString();
    const QString key =
        found ? tblOFFENSE.FieldByName(QStringLiteral("UNIQUEKEY")).Value().toString() : QString();
    // The rows go by the number as the report's row holds it, blank-padded to
    // its width; padding alone finds the same row, so the row stays open.
    const auto unpadded = [](QString number) {
        while (number.endsWith(u' '))
            number.chop(1);
        return number;
    };
    // A number that matches in more than padding terms, such as a-1 finding A-1 where the database
    // ignores case, does not count as the same, and the report row is then reopened with the
    // stored spelling.
    const bool sameRow = found && unpadded(offenseNo) == unpadded(AOffenseNo);
    // The open row is kept, but its parameter takes the stored form, so that a later refresh asks
    // with the same value as the other datasets.
    if (sameRow) tblOFFENSE.ParamByName(QStringLiteral("OffenseNo")).SetValue(offenseNo);
    OpenOffenseRows(key, offenseNo, found && !sameRow);
}

void TdtmOffense::ReadReportRowAgain() {
    // In place, by the row's own statement: the dataset keeps its fields and
    // the statements it made for them, and its controls hear of a change of
    // the row, not of a new dataset. A row gone, or more than one, reopens.
    if (tblOFFENSE.RecordCount() == 1) {
        db::Parameters parameters = tblOFFENSE.Params().ToEngine();
        // A false result means the row could not be renewed in place, and the full refresh below
        // takes over.
        if (tblOFFENSE.RefreshCurrentRow(tblOFFENSE.FinalSQL(), parameters)) return;
    }
    tblOFFENSE.Refresh();
}

// Reopens the report's datasets in two groups, one bound to the number and one to the key. Both
// values must belong to the same report, or the sections would show rows of different ones.
// AReportRow is false when the caller already has the report row open.
void TdtmOffense::OpenOffenseRows(const QString& AUniqueKey, const QString& AOffenseNo,
                                  bool AReportRow) {
    // True while the datasets are being reopened. The former value comes back on leaving, also
    // through an exception, so a nested call does not clear it too early.
    const QScopedValueRollback opening(openingRows, true);
    std::vector<db::SqlDataSet*> byNumber{&tblOFF_AFSS,         &tblOFF_PRP,
                                          &tblOFF_NAR,          &tblOff_Agencies,
                                          &tblRMSLinkedReports, &tblRMSLinkedReportsGrid,
                                          &tblOff_Weapon,       &tblOff_Per_Sus,
                                          &tblOff_Per_Vic,      &qryDVSupplements};
    // The report row goes to the head of the list, before the rows that belong to it.
    if (AReportRow) byNumber.insert(byNumber.begin(), &tblOFFENSE);
    ReopenDataSetsWithParams(byNumber, QStringLiteral("OffenseNo"), AOffenseNo);
    ReopenDataSetsWithParams(
        {&tblOFF_PER, &tblOFF_VEH, &tblOff_Business, &qrySRR, &tblOFF_BRSS, &tblOFF_Vessels},
        QStringLiteral("OffenseReportUniqueFKey"), AUniqueKey);
}

// Also closes the cross-reference queries and the linked arrest reports, which OpenOffenseRows
// does not open. RenumberReport ends with this call, so that no dataset listed here goes on
// showing the old number.
void TdtmOffense::CloseOffenseQueries() {
    for (db::DataSet* dataSet : std::vector<db::DataSet*>{&tblOFFENSE,
                                                          &tblOFF_PER,
                                                          &tblOFF_AFSS,
                                                          &tblOFF_VEH,
                                                          &tblOFF_PRP,
                                                          &tblOFF_NAR,
                                                          &tblOff_Agencies,
                                                          &tblRMSLinkedReports,
                                                          &tblRMSLinkedReportsGrid,
                                                          &tblOff_Weapon,
                                                          &tblOff_Per_Sus,
                                                          &tblOff_Per_Vic,
                                                          &tblOff_Business,
                                                          &tblOffPerXref,
                                                          &tblOffPerChargeXref,
                                                          &tblOffPerWeaponXref,
                                                          &tblOffChargeWeaponXref,
                                                          &tblOffBusChargeXref,
                                                          &qryDVSupplements,
                                                          &qryLinkedArrestReports,
                                                          &tblOFF_BRSS,
                                                          &tblOFF_Vessels})
        dataSet->Close();
}

QString TdtmOffense::GetOffenseNoByUniqueKey(const QString& UniqueKey) {
    return DBSelectValue(
               dbOffense,
               QStringLiteral("SELECT OffenseNo FROM Offense WHERE UniqueKey = :UniqueKey"),
               {UniqueKey})
        .toString();
}

QString TdtmOffense::GetUniqueKeyByOffenseNo(const QString& OffenseNo) {
    return DBSelectValue(
               dbOffense,
               QStringLiteral("SELECT UniqueKey FROM Offense WHERE OffenseNo = :OffenseNo"),
               {OffenseNo})
        .toString();
}

QString TdtmOffense::GetOffenseAccessLevel(const QString& ALoginName, const QString& ASuite,
                                           const QString& AModule, const QString& ASection,
                                           const QString& AReportNumber) {
    return OffenseAccessLevel(TvConfigInfo.IsMobile(), dtmAccess, ALoginName, ASuite, AModule,
                              ASection, AReportNumber);
}

QString TdtmOffense::LookupCfgChoiceDescr(int ChoiceID) {
    return DBSelectValue(
               dbCfg, QStringLiteral("SELECT LongDescr FROM CfgChoices WHERE ChoiceID = :ChoiceID"),
               {ChoiceID})
        .toString();
}

QString TdtmOffense::GetCfgLookupChoicesDisplayValue(const QString& ALookupName,
                                                     const QString& AStoreValue,
                                                     const QString& ADefaultValue) {
    const QString value =
        DBSelectValue(dbMobileForms,
                      QStringLiteral("SELECT dbo.fntv_GetCfgLookupChoicesDisplayValue(:LookupName, "
                                     ":StoreValue)"),
                      {ALookupName, AStoreValue})
            .toString();
    // The default stands in both for a value without an entry and for an entry whose display text
    // is empty.
    return value.isEmpty() ? ADefaultValue : value;
}

// Fills the list with one entry per choice, the display text and the stored value parted by a tab,
// as in Yes, tab, Y. If the lookup has no choices, the list keeps what it held before.
void TdtmOffense::LoadDBLookupComboBoxWithMFCfgLookupChoices(QStringList& oDBComboBoxStringList,
                                                             const QString& LookUpName) {
    TTvMSStoredProc& choices = spGetMFCfgLookupChoicesList;
    if (!choices.Prepared()) choices.Prepare();
    choices.ParamByName(QStringLiteral("LookupName")).SetValue(LookUpName);
    choices.Open();
    if (!choices.IsEmpty()) {
        oDBComboBoxStringList.clear();
        for (choices.First(); !choices.Eof(); choices.Next())
            oDBComboBoxStringList
                << choices.FieldByName(QStringLiteral("DisplayValue")).AsString() + u'\t' +
                       choices.FieldByName(QStringLiteral("StoreValue")).AsString();
    }
    // Closed after use, so that the next call runs the procedure again with its own lookup name.
    choices.Close();
}

// Puts the new group's default type into the field when the present type belongs to another group.
// With a type of group 3 and new group 5, the field gets the included default of group 5, or is
// emptied if there is none. A type already in the new group, or one not found in the list, is
// kept.
void TdtmOffense::SetDefaultLocationType(int iNewGroupID, db::Field& AField) {
    // The type's group and the default are looked up over the whole list
    // (a combo being chosen from filters it to its own group), which then
    // stays as the user left it.
    const bool filtered = tblCfgChoices.Filtered();
    const db::Bookmark position = tblCfgChoices.GetBookmark();
    // The filter must be off for both lookups: it could hide the present type as well as the new
    // group's default.
    tblCfgChoices.SetFiltered(false);
    const QVariant group =
        tblCfgChoices.Lookup(QStringLiteral("ChoiceID"), AField.Value(), QStringLiteral("GroupID"));
    QVariant choice;
    const bool change = !group.isNull() && group.toInt() != iNewGroupID;
    if (change)
        choice = tblCfgChoices.Lookup(QStringLiteral("GroupID;Default;Include"),
                                      QVariantList{iNewGroupID, true, true},
                                      QStringLiteral("ChoiceID"));
    tblCfgChoices.SetFiltered(filtered);
    // The filter is back on before the position is restored. An empty list gives no bookmark, and
    // a bookmark that is no longer valid is skipped.
    if (position && tblCfgChoices.BookmarkValid(position)) tblCfgChoices.GotoBookmark(position);
    // Written only after the list is restored, so that code reacting to the field's change finds
    // the list's filter and position as the user left them.
    if (change) AField.SetValue(choice);
}

void TdtmOffense::OpenTblOff_PerLookup(const QString& AOffenseNumber,
                                       const QString& APersonCodeList, const QString& APersonKey) {
    tblOff_PerLookup.Close();
    // A macro becomes part of the statement's text, which lets a list of any length be passed,
    // where a parameter would stand for a single value. The caller has to supply the codes in the
    // form the statement expects.
    tblOff_PerLookup.MacroByName(QStringLiteral("CodeList")).SetValue(APersonCodeList);
    tblOff_PerLookup.ParamByName(QStringLiteral("OffenseNo")).SetValue(AOffenseNumber);
    tblOff_PerLookup.ParamByName(QStringLiteral("UniqueKey")).SetValue(APersonKey);
    // Without the right to see juvenile information, IsJuvenile sorts ahead of the names, so
    // juveniles form a group of their own instead of standing among the others by name.
    tblOff_PerLookup.SetOrderBy(CanViewJuvenileInfo()
                                    ? QStringLiteral("P.OFFENSENO, P.LNAME, P.FNAME, P.MNAME")
                                    : QStringLiteral("P.OFFENSENO, IsJuvenile, P.LNAME, P.FNAME, "
                                                     "P.MNAME"));
    tblOff_PerLookup.Open();
}
