/*
 * Links an offense report's persons, vehicles, property and vessels to their CIC history. Each
 * ViewCICList method turns the current row into a TCICItem and passes it to ShowCICHistory, which
 * fills a showing with keys, access level and callbacks and calls the ShowCICList hook. During the
 * showing the callbacks fetch entry data and prepare audit records. Afterwards UpdateCICStatus
 * recomputes the report's EnteredInCIC flag and recolours the flag panel. Nearly all of it works
 * on the current rows of the shared offense data module, which must exist by then.
 */
#include "outside/utCICOffenseHelper.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTvUtils.h"
#include "offense/dmOffense.h"
#include "outside/utWebServiceConfig.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <initializer_list>

// Called through hooks, so that this unit needs no header of the forms that show the history.
core::Hook<void(const TCICHistoryShowing&)> ShowCICList("ShowCICList");
core::Hook<bool(const QString&, TCICReportType, const QString&, TTvSQLDatabase&,
                const TCICEntryEvent&)>
    ViewCICEntry("ViewCICEntry");

namespace {

// Looks the module up at each call and raises when there is none, so callers can use the reference
// without a null test.
TdtmOffense& Offense() {
    if (!dtmOffense) throw Exception(QStringLiteral("The offense data module does not exist"));
    return *dtmOffense;
}

// A null or absent column reads as empty text.
QString Text(const TCICItemRow& ARow, const char* AColumn) {
    return ARow(QLatin1String(AColumn)).toString();
}

// The number, or when it is empty the other identification.
QString NumberOrElse(const TCICItemRow& ARow, const char* AState, const char* ANumber,
                     const char* AOther) {
    // State "TX" with number "ABC123" gives "TX ABC123". With no state the trim drops the leading
    // blank, and with no number the state is left out too and the other identification stands
    // alone.
    const QString number = Text(ARow, ANumber);
    if (number.isEmpty()) return Text(ARow, AOther);
    return (Text(ARow, AState) + u' ' + number).trimmed();
}

// ADescription alternates texts and separators. The row must offer a "UniqueKey" column, which
// becomes the item key for the history, the entry data and the audit record.
TCICItem Item(const TCICItemRow& ARow, const QStringList& ADescription, TCICItemCategory ACategory,
              TCICItemType AType, const char* AProcedure) {
    return {Text(ARow, "UniqueKey"), JoinWithSeparators(ADescription), ACategory, AType,
            QLatin1String(AProcedure)};
}

// The returned reader holds a reference to the dataset and reads whatever row is current when it
// is called, so the dataset must outlive it. A column the dataset lacks gives a null value instead
// of an error.
TCICItemRow RowOf(const db::DataSet& AItems) {
    return [&AItems](const QString& AColumn) {
        const db::Field* field = AItems.FindField(AColumn);
        return field ? field->Value() : QVariant();
    };
}

}  // namespace

TCICItem CICPropertyItem(const TCICItemRow& ARow) {
    const auto text = [&](const char* column) { return Text(ARow, column); };
    // A null or absent Firearm column counts as false, so such a row is treated as an article.
    if (ARow(QStringLiteral("Firearm")).toBool())
        return Item(ARow,
                    {text("Brand"), u" "_qs, text("Descript"), u" "_qs, text("FirearmCaliber"),
                     u" "_qs, text("SerNo")},
                    ccFirearm, ciStolenGun, "dbo.sptv_CICEntry_GetStolenGun");
    return Item(ARow, {text("Brand"), u" "_qs, text("Descript"), u" "_qs, text("SerNo")}, ccArticle,
                ciStolenArticle, "dbo.sptv_CICEntry_GetStolenArticle");
}

TCICItem CICVehicleItem(const TCICItemRow& ARow) {
    const auto text = [&](const char* column) { return Text(ARow, column); };
    return Item(ARow,
                {text("Make"), u" "_qs, text("Model"), u" "_qs, text("Year"), u" "_qs,
                 NumberOrElse(ARow, "State", "Tag", "VIN")},
                ccVehicle, ciStolenVehicle, "dbo.sptv_CICEntry_GetStolenVehicle");
}

TCICItem CICVesselItem(const TCICItemRow& ARow) {
    const auto text = [&](const char* column) { return Text(ARow, column); };
    return Item(ARow,
                {text("VesselMake"), u" "_qs, text("VesselType"), u" "_qs, text("VesselYear"),
                 u" "_qs, NumberOrElse(ARow, "VesselRegState", "VesselRegNo", "VesselHIN")},
                ccVessel, ciStolenBoat, "dbo.sptv_CICEntry_GetStolenBoat");
}

TCICItem CICPersonItem(const TCICItemRow& ARow) {
    const auto text = [&](const char* column) { return Text(ARow, column); };
    const QVariant dob = ARow(QStringLiteral("DOB"));
    // Zero stands for no birth date and leaves that part of the description empty. A birth date of
    // 4 July 1980 is written 7/4/1980.
    const TDateTime born = dob.isNull() ? 0 : QDateTimeToDateTime(dob.toDateTime());
    // The empty procedure name makes ShowCICHistory leave OnGetCICEntryData unset for persons.
    return Item(ARow,
                {text("CalcLName"), u", "_qs, text("CalcFName"), u" "_qs, text("CalcTitle"),
                 u" "_qs, born == 0 ? QString() : FormatDateTime(u"m/d/yyyy"_qs, born)},
                ccPerson, ciUnknown, "");
}

// The level is looked up here and kept for ViewCICHistoryEntry, so the number must be set before
// an entry is viewed. ShowCICHistory reads its own level.
void TCICOffenseHelper::SetReportNumber(const QString& AValue) {
    FReportNumber = AValue;
    FCICAccessLevel = AccessLevelFor(AValue);
}

// Without the access module the level is asked for with an empty user name.
QString TCICOffenseHelper::AccessLevelFor(const QString& AReportNumber) {
    return Offense().GetOffenseAccessLevel(dtmAccess ? dtmAccess->UserName() : QString(), u"RMS"_qs,
                                           u"OFFENSE"_qs, u"CIC"_qs, AReportNumber);
}

void TCICOffenseHelper::UpdateCICFlags() {
    if (!FCICFlagPanel) return;
    // Trimmed, so a value padded with blanks still counts as "Y". It comes from the dataset's
    // current row, which must be fresh when the panel is coloured.
    const bool entered =
        Offense().tblOFFENSE.FieldByName(u"EnteredInCIC"_qs).AsString().trimmed() == u"Y";
    const QPalette& standard = QApplication::palette();
    // Starts from the panel's own palette, so the roles not set here keep their colours.
    QPalette palette = FCICFlagPanel->palette();
    palette.setColor(QPalette::Window,
                     entered ? QColor(Qt::white) : standard.color(QPalette::Button));
    palette.setColor(
        QPalette::WindowText,
        entered ? QColor(Qt::black) : standard.color(QPalette::Disabled, QPalette::WindowText));
    // A child widget does not paint its Window colour by itself, so without this the white
    // background would not show.
    FCICFlagPanel->setAutoFillBackground(true);
    FCICFlagPanel->setPalette(palette);
}

// Brings the stored flag, the open datasets and the panel into line with the history. The order
// matters: the flag is queried, pending edits are posted, the row is updated by SQL, and the
// report is then reread before the panel is coloured from it.
void TCICOffenseHelper::UpdateCICStatus() {
    TdtmOffense& m = Offense();
    for (db::DataSet* items : std::initializer_list<db::DataSet*>{&m.tblOFF_PER, &m.tblOFF_VEH,
                                                                  &m.tblOFF_Vessels, &m.tblOFF_PRP})
        if (items->Active()) items->Refresh();
    db::DataSet& report = m.tblOFFENSE;
    // Closed before the parameter changes, so that Open runs the query for the present report
    // number.
    m.qryCICFlag.Close();
    m.qryCICFlag.ParamByName(u"OffenseNo"_qs)
        .SetValue(report.FieldByName(u"OffenseNo"_qs).AsString());
    m.qryCICFlag.Open();
    const QString flag = m.qryCICFlag.FieldByName(u"CICFlag"_qs).AsString();
    m.qryCICFlag.Close();
    // Pending edits are saved first, because the update below goes past the dataset and the
    // Refresh after it rereads the row.
    if (report.State() == db::DataSetState::Edit || report.State() == db::DataSetState::Insert)
        report.Post();
    m.dbOffense.ExecSQL(
        u"update Offense set EnteredInCIC = :EnteredInCIC where UniqueKey = :UniqueKey"_qs,
        {flag, report.FieldByName(u"UniqueKey"_qs).AsString()});
    if (m.qryCICHistory.Active()) m.qryCICHistory.Refresh();
    // The SQL update is not seen by the open dataset. Without this reread UpdateCICFlags would
    // colour the panel by the old flag.
    report.Refresh();
    UpdateCICFlags();
}

// True means the record may be deleted. An item not entered passes without a question, and a null
// answer from the database counts as not entered. For an entered item any reply but Yes keeps the
// record.
bool TCICOffenseHelper::CheckCIC(const QString& /*AReportKey*/, const QString& AItemKey) {
    const bool entered =
        DBSelectValue(Offense().dbOffense,
                      u"SELECT EnteredInCIC FROM RMS.dbo.fntv_IsItemEnteredInCIC(:ItemKey)"_qs,
                      {AItemKey})
            .toBool();
    return !entered ||
           core::MessageDlg(
               u"This record has been submitted to CIC. Would you like to delete anyway?"_qs,
               core::MsgDlgType::Warning,
               {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes;
}

// The report key is matched with LIKE, so wildcards in it take effect: "%" covers the item's
// entries under every report key that is not null. The item key must match exactly.
void TCICOffenseHelper::DeleteCIC(const QString& AReportKey, const QString& AItemKey) {
    DeleteRecords(Offense().dbOffense, {u"RMS..CIC_Entry"_qs},
                  u"ReportFKey LIKE :ReportFKey AND ItemFKey = :ItemFKey"_qs,
                  {AReportKey, AItemKey});
}

// AItemOf builds the item from ARow, which need not read AItems directly: the vessel view passes a
// reader that translates some columns. AItems itself just tells whether there is a row to show.
void TCICOffenseHelper::ShowCICHistory(const db::DataSet& AItems,
                                       TCICItem (*AItemOf)(const TCICItemRow&),
                                       const TCICItemRow& ARow) {
    // With no row there is no item key, so neither the form nor the status update runs.
    if (AItems.IsEmpty()) return;
    TdtmOffense& m = Offense();
    TCICHistoryShowing showing;
    showing.Connection = &m.dbRMS;
    showing.Item = AItemOf(ARow);
    // The handler keeps its own copy of the procedure name, so it does not depend on this local
    // showing. It leaves the success flag as it came, and so does not veto an action.
    if (!showing.Item.EntryDataProcedure.isEmpty())
        showing.OnGetCICEntryData = [procedure = showing.Item.EntryDataProcedure](
                                        const QString& AItemKey, TCICEntryType AEntryType,
                                        TCICEntryDictionary& AData, bool&) {
            GetCICEntryData(procedure, AItemKey, AEntryType, AData);
        };
    showing.ReportType = crOffense;
    showing.ReportKey = m.tblOFFENSE.FieldByName(u"UniqueKey"_qs).AsString();
    showing.ReportNumber = m.tblOFFENSE.FieldByName(u"OffenseNo"_qs).AsString();
    // The level is read again at each showing, for the report row's number.
    showing.AccessLevel = AccessLevelFor(showing.ReportNumber);
    // Makes one handler per kind of change, differing in the event type alone. The handlers hold
    // this helper's pointer, so it must live as long as they can be called.
    const auto audit = [this](TtvTransEventType AEventType) -> TCICEntryEvent {
        return [this, AEventType](const std::shared_ptr<ICICEntryInfo>& AInfo) {
            return WriteCICAuditEvent(AEventType, *AInfo);
        };
    };
    showing.AfterAdd = audit(etAdd);
    showing.AfterEdit = audit(etUpdate);
    showing.AfterDelete = audit(etDelete);
    ShowCICList(showing);
    // Runs once the hook has returned, so that changes made up to then are counted in the report's
    // flag.
    UpdateCICStatus();
}

// Runs the item's stored procedure and copies the first row of its result. The copy replaces
// whatever AData held and outlives the local dataset.
void TCICOffenseHelper::GetCICEntryData(const QString& AProcedure, const QString& AItemKey,
                                        TCICEntryType AEntryType, TCICEntryDictionary& AData) {
    TTvMSStoredProc entry;
    entry.SetConnection(&Offense().dbRMS);
    entry.SetStoredProcName(AProcedure);
    entry.Prepare();
    entry.ParamByName(u"UniqueKey"_qs).SetValue(AItemKey);
    entry.ParamByName(u"PerNo"_qs)
        .SetValue(dtmAccess ? dtmAccess->GetLoginPERNO(dtmAccess->UserName()) : QString());
    // True for a first entry alone; every other action passes false to the same procedure.
    entry.ParamByName(u"IsEntry"_qs).SetValue(AEntryType == ctEnter);
    entry.Open();
    AData.CopyFromDataSet(entry);
}

// Works in two steps. The event is filled now, while the report row and the entry info are at
// hand, and the returned function does the insert later on the connection it is given. That lets
// the caller put the record in the same transaction as the change.
TCICEntryWrite TCICOffenseHelper::WriteCICAuditEvent(TtvTransEventType AEventType,
                                                     const ICICEntryInfo& AInfo) const {
    TdtmOffense& m = Offense();
    TtvTransEvent event;
    event.tvEVENT = AEventType;
    event.sKEY1 = m.tblOFFENSE.FieldByName(u"OffenseNo"_qs).AsString();
    event.sKEY2 = AInfo.ItemKey();
    // A deletion gets a fixed note, since the entry type would name the action of the deleted row
    // and not the deletion.
    event.sNOTE1 = AEventType == etDelete
                       ? u"Delete CIC History Entry"_qs
                       : GetCICEventCategoryDescription(m.dbCfg, AInfo.EntryType());
    event.sNOTE2 = CICItemCategoryName(AInfo.ItemCategory());
    event.sNOTE3 = AInfo.ItemDescription();
    event.sEVENT_TABLE = u"CIC_Entry"_qs;
    // Without the access module the event keeps its default user fields and is still written.
    if (dtmAccess) {
        event.sUSER_ID = dtmAccess->UserName();
        event.sUSER_KEY = dtmAccess->GetLoginPERNO(event.sUSER_ID);
    }
    // The event is captured by value, so later moves in the datasets or changes to AInfo do not
    // alter the record.
    return [event](TTvSQLDatabase& AConnection) {
        WriteTransLogByInsert(AConnection, u"Offense..Off_Log"_qs, event);
    };
}

void TCICOffenseHelper::ViewCICListPerson() {
    const db::DataSet& persons = Offense().tblOFF_PER;
    ShowCICHistory(persons, CICPersonItem, RowOf(persons));
}

void TCICOffenseHelper::ViewCICListVehicle() {
    const db::DataSet& vehicles = Offense().tblOFF_VEH;
    ShowCICHistory(vehicles, CICVehicleItem, RowOf(vehicles));
}

void TCICOffenseHelper::ViewCICListProperty() {
    const db::DataSet& property = Offense().tblOFF_PRP;
    ShowCICHistory(property, CICPropertyItem, RowOf(property));
}

void TCICOffenseHelper::ViewCICListVessel() {
    TdtmOffense& m = Offense();
    // Reads the raw columns. The second reader below refers to this one, and both stay alive until
    // ShowCICHistory returns.
    const TCICItemRow stored = RowOf(m.tblOFF_Vessels);
    // Make and type are shown as the texts of their choices.
    const TCICItemRow shown = [&m, &stored](const QString& AColumn) -> QVariant {
        // Column names are compared without regard to case, as the caller may spell them
        // differently. The stored code is swapped for its display text, and every other column
        // passes through unchanged, so CICVesselItem needs no lookup of its own.
        for (const QString& choice : {u"VesselMake"_qs, u"VesselType"_qs})
            if (AColumn.compare(choice, Qt::CaseInsensitive) == 0)
                return m.GetCfgLookupChoicesDisplayValue(choice, stored(choice).toString(),
                                                         QString());
        return stored(AColumn);
    };
    ShowCICHistory(m.tblOFF_Vessels, CICVesselItem, shown);
}

bool TCICOffenseHelper::ViewCICHistoryEntry(const QString& AUniqueKey, bool AReadOnly) {
    // Read-only lowers full access to limited access; other levels stay.
    const QString level = AReadOnly && FCICAccessLevel == u"FA" ? u"LA"_qs : FCICAccessLevel;
    // Takes the level kept by SetReportNumber. A change made in the entry view is recorded as
    // etUpdate, the same event the history list uses after an edit, and the hook's answer is
    // handed back as it is.
    return ViewCICEntry(AUniqueKey, crOffense, level, Offense().dbRMS,
                        [this](const std::shared_ptr<ICICEntryInfo>& AInfo) {
                            return WriteCICAuditEvent(etUpdate, *AInfo);
                        });
}
