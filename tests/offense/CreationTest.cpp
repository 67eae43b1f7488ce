#include "offense/utOffenseTransEvents.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>
#include <functional>
#include <utility>

// Creating a report: blank, from a dispatch call and from an arrest report.

namespace {

const QString OffenseNo = u"SO26OFF000007"_qs;
const QString IncidentNo = u"SO26CAD000007"_qs;
const QString ArrestNo = u"SO26ARR000003"_qs;

TDateTime Clock() {
    return EncodeDate(2026, 12, 12) + EncodeTime(10, 30, 0, 0);
}

// Answers every message with OK and keeps its text, and counts the messages
// shown while the probe says the write transaction is open.
class RecordedDialogs : public core::DialogService {
public:
    explicit RecordedDialogs(std::function<bool()> inTransaction = [] { return false; })
        : inTransaction_(std::move(inTransaction)), previous_(core::InstallDialogService(this)) {}
    ~RecordedDialogs() override { core::InstallDialogService(previous_); }
    core::ModalResult ShowMessage(const core::MessageRequest& request) override {
        Record(request.text);
        return core::ModalResult::OK;
    }
    core::TaskDialogResult RunTaskDialog(const core::TaskDialogRequest& request) override {
        Record(request.instruction);
        return {};
    }
    void ShowTimedMessage(const core::TimedMessageRequest&) override {}
    QString InputBox(const core::InputBoxRequest& request) override { return request.value; }
    core::CrashDialogAnswer ShowCrashDialog(const core::CrashDialogRequest&) override { return {}; }

    QStringList texts;
    int shownInTransaction = 0;

private:
    void Record(const QString& text) {
        texts << text;
        if (inTransaction_()) ++shownInTransaction;
    }

    std::function<bool()> inTransaction_;
    core::DialogService* previous_;
};

template <typename Site>
class CreationFixture : public test::OffenseFixture<Site> {
protected:
    CreationFixture() : events_(u"OFFICER"_qs, u"00200"_qs) {}

    TdtmOffense& Module() {
        TdtmOffense& module = this->Offense();
        if (!module.TransEvents()) {
            module.SetUserName(u"OFFICER"_qs);
            module.SetUserPerNo(u"00200"_qs);
            module.SetCallNo(u"A12"_qs);
            if (!module.TvConfigInfo.IsMobile()) module.SetTransEvents(&events_);
        }
        return module;
    }
    void Execute(const char* sql) { this->site_.Execute(u"OFFENSE"_qs, QString::fromLatin1(sql)); }
    QVariant Value(const char* sql) {
        return this->site_.Value(u"OFFENSE"_qs, QString::fromLatin1(sql));
    }
    QVariant Header(const char* column) {
        return this->site_.Value(
            u"OFFENSE"_qs,
            u"SELECT "_qs + QLatin1String(column) + u" FROM Offense WHERE OFFENSENO = :N"_qs,
            {{u"N"_qs, OffenseNo}});
    }
    QString Text(const char* column) { return Header(column).toString().trimmed(); }
    QString Date(const char* column) {
        const QVariant value = Header(column);
        return value.isNull()
                   ? QString()
                   : FormatDateTime(u"m/d/yyyy"_qs, QDateTimeToDateTime(value.toDateTime()));
    }
    // The rows of the statement, each as its trimmed values joined by '|'.
    QStringList Rows(const char* sql) {
        return this->site_.Rows(u"OFFENSE"_qs, QString::fromLatin1(sql));
    }
    // The audit rows in the order written.
    QStringList LogRows() {
        return Rows("SELECT EVENT_TABLE, EVENT, KEY1, NOTE2, USER_ID FROM Off_Log");
    }

    void AddDispositionCode() {
        this->site_.Execute(u"CAD"_qs,
                            u"INSERT INTO CFGDISPO (UniqueKey, Code, DESCRIPT, StatuteNumber1, "
                            "StatuteNumber2, Offense) VALUES ('D1', 'BURG', 'BURGLARY', '810.02', "
                            "'810.07', 1)"_qs);
    }
    void AddCall(const char* received = "'12/03/2026 00:00:00', '1/1/1900 08:15:30'",
                 const char* occurStreet = "'OAK AVE'") {
        this->site_.Execute(
            u"CAD"_qs,
            u"INSERT INTO CADCall (UniqueKey, OffenseNo, IncidentNo, OfficerCallNo, OfficerPerNo, "
            "ReceivedDate, ReceivedTime, ArrivedDate, ArrivedTime, CompletedDate, CompletedTime, "
            "Code1, Code2, Code3, Code4, DispatchHouseNumber, DispatchStreetName, DispatchCity, "
            "DispatchLatitude, DispatchLongitude, DispatchCounty, OccurHouseNumber, "
            "OccurStreetName, OccurCity, OccurLatitude, OccurLongitude, OccurCounty) VALUES "
            "('CALLKEY', 'SO26OFF000007', 'SO26CAD000007', 'A12', '00200', "_qs +
                QLatin1String(received) +
                u", '12/31/2026', '1/1/1900 00:00:00', '12/04/2026', '1/1/1900 09:05:00', "
                "'BURG', 'AR', NULL, 'X', '100', 'MAIN ST', 'TOWN', 29.5, -81.25, 'CLAY', '7', "_qs +
                QLatin1String(occurStreet) + u", 'CITY', 0, -82.5, 'DUVAL')"_qs);
    }
    void AddEmployee() {
        this->site_.Execute(u"EMPMAST"_qs,
                            u"INSERT INTO EMPMAST (UNIQUEKEY, PERNO, NAME, UNIT) VALUES ('E1', "
                            "'00200', 'SMITH, JOHN', 'PATROL')"_qs);
    }
    void AddArrest(const char* offenseNo = "'SO26OFF000007'") {
        this->site_.Execute(
            u"ARREST"_qs,
            u"INSERT INTO Arrest (UniqueKey, ArrestNo, OffenseNo, RepOffPerNo, RepOffName, "
            "RepOffUnit, RepOffNo, ReportDate, ReportTime, OCCUR_DATE, OCCUR_TIME, OC_STREET, "
            "DGEO_LAW_SUB2, OC_COUNTYNO) VALUES ('AK1', 'SO26ARR000003', "_qs +
                QLatin1String(offenseNo) +
                u", '00300', 'JONES', 'K9', 'B7', '12/01/2026', '07:45', '11/30/2026', '23:10', "
                "'ELM ST', 'L2', '16')"_qs);
        for (const char* sql :
             {"INSERT INTO Arr_PC (UniqueKey, ArrestNo, ProbCause) VALUES ('PC1', "
              "'SO26ARR000003', 'SEEN ENTERING')",
              "INSERT INTO Arr_Per (UniqueKey, ArrestNo, ECSOID, ECSOIDBAK, CODE, LNAME, FNAME, "
              "HouseNu, Quad, Street, DistGrid, Zone, IsUnknown) VALUES ('AP1', 'SO26ARR000003', "
              "'M1', 'M0', 'SO', 'ROE', 'RICK', '12', 'N', 'MAIN ST', 'G1', 'Z1', 0), ('AP2', "
              "'SO26ARR000003', 'M2', NULL, 'W', 'DOE', 'JANE', '5', NULL, 'ELM ST', NULL, NULL, "
              "1), ('AP3', 'SO26ARR000003', 'M3', NULL, 'RE', 'POE', 'ANN', NULL, NULL, NULL, "
              "NULL, NULL, 0)",
              "INSERT INTO Arr_Afss (UniqueKey, ArrestNo, ChargeNum, FSN, FSDESC, COUNTS, DV) "
              "VALUES ('AC1', 'SO26ARR000003', 1, '810.02', 'BURGLARY', 2, 1)"})
            this->site_.Execute(u"ARREST"_qs, QString::fromLatin1(sql));
    }

    void ClearArrests() {
        for (const char* table : {"Arrest", "Arr_PC", "Arr_Per", "Arr_Afss"})
            this->site_.Execute(u"ARREST"_qs, u"DELETE FROM "_qs + QLatin1String(table));
    }

    // Every row of every table of the site, for before and after.
    QString Dump() {
        const auto connection = this->site_.Connect(u"OFFENSE"_qs);
        QString dump;
        for (const db::TableInfo& table : connection->Catalogue().Tables()) {
            if (table.isView) continue;
            const auto rows = connection->Query(u"SELECT * FROM ["_qs + table.name + u']');
            QStringList lines;
            for (qsizetype row = 0; row < rows->RowCount(); ++row) {
                QStringList values;
                for (int column = 0; column < rows->ColumnCount(); ++column)
                    values << rows->Value(row, column).toString();
                lines << values.join(u'|');
            }
            lines.sort();
            dump += table.name + u'\n' + lines.join(u'\n') + u'\n';
        }
        return dump;
    }

    // Fails each write of the creation in turn, audit rows included; every
    // failure leaves the site as it was, the report closed and no audit event
    // pending. Ends with the creation that no failure reached.
    void FailEachWrite(const std::function<void()>& create) {
        TdtmOffense& module = Module();
        for (int k = 1;; ++k) {
            SCOPED_TRACE(k);
            const QString before = Dump();
            RecordedDialogs dialogs;
            db::FailSiteWriteForTesting(k);
            bool failed = false;
            try {
                create();
            } catch (const EDatabaseError&) {
                failed = true;
            }
            const int writes = db::SiteWritesForTesting();
            db::FailSiteWriteForTesting(0);
            if (!failed) {
                EXPECT_LT(writes, k) << "a failed write went unnoticed";
                EXPECT_TRUE(dialogs.texts.isEmpty());
                EXPECT_GT(k, 2);
                return;
            }
            ASSERT_FALSE(module.dbOffense.InTransaction());
            EXPECT_TRUE(dialogs.texts.isEmpty());
            EXPECT_EQ(Dump(), before);
            for (db::DataSet* dataSet : std::initializer_list<db::DataSet*>{
                     &module.tblOFFENSE, &module.tblOFF_AFSS, &module.tblOFF_PRP,
                     &module.tblOFF_NAR, &module.tblOff_Agencies, &module.tblRMSLinkedReports,
                     &module.tblRMSLinkedReportsGrid, &module.tblOff_Weapon, &module.tblOff_Per_Sus,
                     &module.tblOff_Per_Vic, &module.qryDVSupplements, &module.tblOFF_PER,
                     &module.tblOFF_VEH, &module.tblOff_Business, &module.tblOFF_BRSS,
                     &module.tblOFF_Vessels})
                EXPECT_FALSE(dataSet->Active()) << dataSet->objectName().toStdString();
            EXPECT_NE(module.tblOff_Log.State(), db::DataSetState::Insert);
            EXPECT_EQ(module.tblOff_Log.RecordCount(), 0);
            for (TtvTransEvent* event : events_.All())
                EXPECT_EQ(event->tvEVENT, NoPendingTransEvent);
        }
    }

    test::ScopedClock clock_{Clock()};
    TOffenseTransEvents events_;
};

using CreationTest = CreationFixture<test::TestSite>;
using MobileCreationTest = CreationFixture<test::MobileTestSite>;

// ---- Blank report

TEST_F(CreationTest, ABlankReportWithoutACallHasTheEmptyDispositionNarrative) {
    Module().CreateOffenseReport(OffenseNo, IncidentNo);
    EXPECT_EQ(Text("CAD_INCID"), IncidentNo);
    EXPECT_EQ(Header("OffenseStatus").toInt(), 8001);
    EXPECT_EQ(Text("PHYEVID"), u"0"_qs);
    EXPECT_EQ(Text("REPTAKER"), u"OFFICER"_qs);
    EXPECT_EQ(Text("REPTAKERPERNO"), u"00200"_qs);
    EXPECT_EQ(Date("REPTAKERD"), u"12/12/2026"_qs);
    EXPECT_EQ(Text("REPTAKERT"), u"10:30"_qs);
    EXPECT_EQ(Date("ReportDateTime"), u"12/12/2026"_qs);
    EXPECT_EQ(Date("REP_DATE"), QString());
    EXPECT_EQ(Date("SUP_DATE"), QString());
    EXPECT_EQ(Text("ArrestNo"), QString());
    EXPECT_EQ(Rows("SELECT NARRATIVE, TYPE, OFFENSENOB, OffenseReportUniqueFKey FROM Off_Nar"),
              QStringList{u"CAD INCIDENT DISPOSITION CODE: [ ] [ ]|I|SO26OFF000007|"_qs +
                          Text("UniqueKey")});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Off_Afss").toInt(), 0);
}

TEST_F(CreationTest, ABlankReportTakesTheCallsTimesCodesAndCharges) {
    AddDispositionCode();
    AddCall();
    Module().CreateOffenseReport(OffenseNo, IncidentNo);
    EXPECT_EQ(Date("REP_DATE"), u"12/3/2026"_qs);
    EXPECT_EQ(Text("REP_TIME"), u"08:15"_qs);
    // Written through its own dataset: the received time stays.
    EXPECT_EQ(Date("SUP_DATE"), u"12/3/2026"_qs);
    EXPECT_EQ(Text("SUP_TIME"), u"08:15"_qs);
    EXPECT_EQ(Text("ARR_TIME"), u"00:00"_qs);
    EXPECT_EQ(Text("COMP_TIME"), u"09:05"_qs);
    EXPECT_EQ(Text("DISP01"), u"BURG"_qs);
    EXPECT_EQ(Text("OFFDESC"), u"BURG BURGLARY"_qs);
    EXPECT_EQ(Rows("SELECT FSN, OffenseReportUniqueFKey FROM Off_Afss ORDER BY FSN"),
              (QStringList{u"810.02|"_qs + Text("UniqueKey"), u"810.07|"_qs + Text("UniqueKey")}));
    EXPECT_EQ(Value("SELECT NARRATIVE FROM Off_Nar").toString(),
              u"CAD INCIDENT DISPOSITION CODE: [BURG] [AR  ] [] [X   ]"_qs);
    EXPECT_EQ(Date("ARR_DATE"), u"12/31/2026"_qs);
    EXPECT_TRUE(Module().tblOFF_AFSS.Active());
    EXPECT_EQ(Module().tblOFF_AFSS.RecordCount(), 2);
}

TEST_F(CreationTest, ABlankReportLeavesNothingWhenAnyWriteFails) {
    AddDispositionCode();
    AddCall();
    FailEachWrite([&] { Module().CreateOffenseReport(OffenseNo, IncidentNo); });
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Off_Afss").toInt(), 2);
}

TEST_F(CreationTest, ATakenNumberIsWarnedAfterTheRollbackAndEndsSilently) {
    Execute("INSERT INTO Offense (UniqueKey, OFFENSENO) VALUES ('OLD', 'SO26OFF000007')");
    TdtmOffense& module = Module();
    const RecordedDialogs dialogs([&] { return module.dbOffense.InTransaction(); });
    EXPECT_THROW(module.CreateOffenseReport(OffenseNo, IncidentNo), EAbort);
    EXPECT_EQ(dialogs.texts,
              QStringList{u"Offense report number SO26OFF000007 already exists."_qs});
    EXPECT_EQ(dialogs.shownInTransaction, 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Off_Nar").toInt(), 0);
    EXPECT_FALSE(module.dbOffense.InTransaction());
}

TEST_F(CreationTest, ACreationJoinsTheCallersTransaction) {
    TdtmOffense& module = Module();
    module.dbOffense.StartTransaction();
    module.CreateOffenseReport(OffenseNo, IncidentNo);
    EXPECT_TRUE(module.dbOffense.InTransaction());
    module.dbOffense.Rollback();
    EXPECT_TRUE(Header("UniqueKey").isNull());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Off_Nar").toInt(), 0);
}

// ---- Report from a dispatch call

TEST_F(CreationTest, ACallMakesTheReportWithItsAuditRowsInOrder) {
    AddDispositionCode();
    AddCall();
    AddEmployee();
    TdtmOffense& module = Module();
    TtvCadIncident call;
    ASSERT_TRUE(module.FillCadIncident(IncidentNo, OffenseNo, call));
    QString key = u"OLD"_qs;
    ASSERT_TRUE(module.Import_CAD(call, key));
    EXPECT_EQ(Text("UniqueKey"), key);
    EXPECT_EQ(Text("CAD_INCID"), IncidentNo);
    for (const char* date : {"OCCUR_DATE", "OCCUR_DAT2", "REP_DATE"})
        EXPECT_EQ(Date(date), u"12/3/2026"_qs) << date;
    for (const char* time : {"OCCUR_TIME", "OCCUR_TIM2", "REP_TIME"})
        EXPECT_EQ(Text(time), u"08:15"_qs) << time;
    // The stamp of its charges, narrative and header.
    EXPECT_EQ(Date("SUP_DATE"), u"12/12/2026"_qs);
    EXPECT_EQ(Text("SUP_TIME"), u"10:30"_qs);
    // Arrival at midnight sharp: a date without a time.
    EXPECT_EQ(Date("ARR_DATE"), u"12/31/2026"_qs);
    EXPECT_TRUE(Header("ARR_TIME").isNull());
    EXPECT_EQ(Date("COMP_DATE"), u"12/4/2026"_qs);
    EXPECT_EQ(Text("COMP_TIME"), u"09:05"_qs);
    EXPECT_EQ(Text("OFFDESC"), u"BURG BURGLARY"_qs);
    EXPECT_TRUE(Header("OffenseStatus").isNull());
    // The occurrence address, its zero coordinate left empty.
    EXPECT_EQ(Text("OC_STREET"), u"OAK AVE"_qs);
    EXPECT_EQ(Text("OC_HOUSENU"), u"7"_qs);
    EXPECT_TRUE(Text("OC_LATITUDE").isEmpty());
    EXPECT_EQ(Text("OC_LONGITUDE"), u"-82.5"_qs);
    EXPECT_EQ(Text("OC_COUNTY"), u"DUVAL"_qs);
    EXPECT_EQ(Text("OFFREPNO"), u"A12"_qs);
    EXPECT_EQ(Text("OFFREPPERNO"), u"00200"_qs);
    EXPECT_EQ(Text("OFFREPNAME"), u"SMITH, JOHN"_qs);
    EXPECT_EQ(Text("OFFREPUNIT"), u"PATROL"_qs);
    EXPECT_EQ(
        Rows("SELECT NARRATIVE, OFFREPNO, OFFREPNAME, REPTAKER FROM Off_Nar"),
        QStringList{
            u"CAD INCIDENT DISPOSITION CODE: [BURG] [AR  ] [] [X   ]|A12|SMITH, JOHN|OFFICER"_qs});
    EXPECT_EQ(LogRows(), (QStringList{u"OFF_AFSS|0|SO26OFF000007|\"810.02\"|OFFICER"_qs,
                                      u"OFF_AFSS|0|SO26OFF000007|\"810.07\"|OFFICER"_qs,
                                      u"OFF_NAR|0|SO26OFF000007|\"I\",\"SMITH, JOHN\",\"A12\","
                                      "\"00200\"|OFFICER"_qs,
                                      u"OFFENSE|0|SO26OFF000007||OFFICER"_qs}));
    EXPECT_TRUE(dialogs_.Shown().empty());
}

TEST_F(CreationTest, ACallWithoutTimesOrOccurrenceStreetTakesTheDispatchAddress) {
    AddCall("NULL, NULL", "NULL");
    AddEmployee();
    TdtmOffense& module = Module();
    TtvCadIncident call;
    ASSERT_TRUE(module.FillCadIncident(IncidentNo, OffenseNo, call));
    QString key;
    ASSERT_TRUE(module.Import_CAD(call, key));
    for (const char* column :
         {"OCCUR_DATE", "OCCUR_TIME", "OCCUR_DAT2", "OCCUR_TIM2", "REP_DATE", "REP_TIME"})
        EXPECT_TRUE(Header(column).isNull()) << column;
    EXPECT_EQ(Date("SUP_DATE"), u"12/12/2026"_qs);
    EXPECT_EQ(Text("OC_HOUSENU"), u"100"_qs);
    EXPECT_EQ(Text("OC_STREET"), u"MAIN ST"_qs);
    EXPECT_EQ(Text("OC_CITY"), u"TOWN"_qs);
    EXPECT_EQ(Text("OC_LATITUDE"), u"29.5"_qs);
    EXPECT_EQ(Text("OC_LONGITUDE"), u"-81.25"_qs);
    EXPECT_EQ(Text("OC_COUNTY"), u"CLAY"_qs);
}

TEST_F(CreationTest, AnUnknownOfficerIsToldAfterTheReportIsCreated) {
    AddCall();
    TdtmOffense& module = Module();
    TtvCadIncident call;
    ASSERT_TRUE(module.FillCadIncident(IncidentNo, OffenseNo, call));
    const RecordedDialogs dialogs([&] { return module.dbOffense.InTransaction(); });
    QString key;
    EXPECT_TRUE(module.Import_CAD(call, key));
    EXPECT_EQ(dialogs.texts, QStringList{u"Reporting officer not located in Employee File!"_qs});
    EXPECT_EQ(dialogs.shownInTransaction, 0);
    EXPECT_EQ(Text("UniqueKey"), key);
    EXPECT_TRUE(Text("OFFREPNAME").isEmpty());
    EXPECT_TRUE(Text("OFFREPUNIT").isEmpty());
}

TEST_F(CreationTest, ACallWithoutANumberOrWithATakenOneWritesNothing) {
    TdtmOffense& module = Module();
    TtvCadIncident call;
    QString key = u"OLD"_qs;
    EXPECT_FALSE(module.Import_CAD(call, key));
    EXPECT_EQ(key, QString());
    Execute("INSERT INTO Offense (UniqueKey, OFFENSENO) VALUES ('OLD', 'SO26OFF000007')");
    call.SetOffenseNumber(OffenseNo);
    dialogs_.Expect(core::MsgDlgType::Warning,
                    u"Offense report number SO26OFF000007 already exists."_qs);
    const QString before = Dump();
    EXPECT_FALSE(module.Import_CAD(call, key));
    EXPECT_EQ(Dump(), before);
}

TEST_F(CreationTest, ACallLeavesNothingWhenAnyWriteFails) {
    AddDispositionCode();
    AddCall();
    AddEmployee();
    TtvCadIncident call;
    ASSERT_TRUE(Module().FillCadIncident(IncidentNo, OffenseNo, call));
    FailEachWrite(
        [&] {
            QString key;
            EXPECT_TRUE(Module().Import_CAD(call, key));
        });
    EXPECT_EQ(LogRows().size(), 4);
}

TEST_F(MobileCreationTest, OnALaptopTheCallGivesOnlyItsNumber) {
    AddCall();
    TdtmOffense& module = Module();
    TtvCadIncident call;
    ASSERT_TRUE(module.FillCadIncident(IncidentNo, OffenseNo, call));
    QString key;
    ASSERT_TRUE(module.Import_CAD(call, key));
    EXPECT_EQ(Header("OFFREPNO").toString(), u"  A12"_qs);
    EXPECT_EQ(Text("OFFREPPERNO"), u"00200"_qs);
    EXPECT_TRUE(Text("CAD_INCID").isEmpty());
    EXPECT_TRUE(Header("OCCUR_DATE").isNull());
    EXPECT_TRUE(Text("DISP01").isEmpty());
    EXPECT_EQ(Rows("SELECT NARRATIVE, REPTAKER, OFFREPNO FROM Off_Nar"),
              QStringList{u"CAD INCIDENT DISPOSITION CODE: [ ] [ ]||A12"_qs});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Off_Log").toInt(), 0);
}

// ---- Report from an arrest report

TEST_F(CreationTest, AnArrestBringsItsHeaderCausePersonsAndCharges) {
    AddDispositionCode();
    AddCall();
    AddArrest();
    EXPECT_EQ(Module().ImportFromArrest(ArrestNo, IncidentNo).trimmed(), OffenseNo);
    const QString key = Text("UniqueKey");
    EXPECT_EQ(Text("ArrestNo"), ArrestNo);
    EXPECT_EQ(Text("OFFREPNAME"), u"JONES"_qs);
    EXPECT_EQ(Text("OFFREPNO"), u"B7"_qs);
    EXPECT_EQ(Date("REP_DATE"), u"12/1/2026"_qs);
    EXPECT_EQ(Text("REP_TIME"), u"07:45"_qs);
    EXPECT_EQ(Date("SUP_DATE"), u"12/12/2026"_qs);
    EXPECT_EQ(Text("SUP_TIME"), u"10:30"_qs);
    EXPECT_EQ(Date("OCCUR_DATE"), u"11/30/2026"_qs);
    EXPECT_EQ(Text("OCCUR_TIME"), u"23:10"_qs);
    EXPECT_EQ(Text("OC_STREET"), u"ELM ST"_qs);
    EXPECT_EQ(Text("OC_LAWSUB2"), u"L2"_qs);
    EXPECT_EQ(Text("OC_COUNTYNO"), u"16"_qs);
    EXPECT_EQ(Date("ARR_DATE"), u"12/31/2026"_qs);
    EXPECT_TRUE(Header("ARR_TIME").isNull());
    EXPECT_EQ(Text("COMP_TIME"), u"09:05"_qs);
    EXPECT_EQ(Text("OFFDESC"), u"BURG BURGLARY"_qs);
    // No disposition charges for an arrest: its own come over.
    EXPECT_EQ(Rows("SELECT FSN, FSDESC, COUNTS, DV, OffenseReportUniqueFKey FROM Off_Afss"),
              QStringList{u"810.02|BURGLARY|2|true|"_qs + key});
    EXPECT_EQ(Rows("SELECT TYPE, NARRATIVE, OFFREPNAME, OFFREPNO, REPTAKER FROM Off_Nar ORDER BY "
                   "TYPE"),
              (QStringList{u"I|CAD INCIDENT DISPOSITION CODE: [BURG] [AR  ] [] [X   ]|JONES|B7|"
                           "OFFICER"_qs,
                           u"P|SEEN ENTERING|JONES|B7|OFFICER"_qs}));
    EXPECT_EQ(this->site_.Value(u"ARREST"_qs, u"SELECT OffenseReportUniqueFKey FROM Arrest"_qs)
                  .toString(),
              key);
    // Every person moves to the report, the arrest keeping its link; only a
    // respondent (or an arrestee coded "S") keeps its data there as well.
    EXPECT_EQ(Rows("SELECT P.CODE, P.LNAME, P.STREETNUM, P.GEOAREA, P.GEOSUB1, P.ECSOID_BAK, "
                   "P.OffenseReportUniqueFKey, A.CODE, A.LNAME, A.IsUnknown FROM Off_Per P JOIN "
                   "Arr_Per A ON A.OffenseReportPersonUniqueFKey = P.UNIQUEKEY ORDER BY "
                   "A.UniqueKey"),
              (QStringList{u"S|ROE|12|G1|Z1|M0|"_qs + key + u"|||false"_qs,
                           u"W|DOE|5||||"_qs + key + u"|||false"_qs,
                           u"RE|POE|||||"_qs + key + u"|RE|POE|false"_qs}));
}

TEST_F(CreationTest, AnArrestLeavesNothingWhenAnyWriteFails) {
    AddDispositionCode();
    AddCall();
    AddArrest();
    FailEachWrite([&] { Module().ImportFromArrest(ArrestNo, IncidentNo); });
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM Off_Per"), QStringList{u"3"_qs});
}

TEST_F(CreationTest, AnArrestWithoutAFreeOffenseNumberIsRefusedAfterTheRollback) {
    struct Case {
        const char* offenseNo;
        QString warning;
    } cases[] = {
        {"NULL", u"Arrest report SO26ARR000003 has no offense number."_qs},
        {"'SO26OFF000001'", u"Offense report number SO26OFF000001 already exists."_qs},
    };
    Execute("INSERT INTO Offense (UniqueKey, OFFENSENO) VALUES ('OLD', 'SO26OFF000001')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offenseNo);
        ClearArrests();
        AddArrest(c.offenseNo);
        const QString before = Dump();
        dialogs_.Expect(core::MsgDlgType::Warning, c.warning);
        EXPECT_THROW(Module().ImportFromArrest(ArrestNo, IncidentNo), EAbort);
        EXPECT_EQ(Dump(), before);
        EXPECT_FALSE(Module().dbOffense.InTransaction());
    }
}

TEST_F(CreationTest, InTheCallersTransactionARefusalIsRaisedForTheCallerToShow) {
    AddArrest("NULL");
    TdtmOffense& module = Module();
    module.dbOffense.StartTransaction();
    try {
        module.ImportFromArrest(ArrestNo, IncidentNo);
        ADD_FAILURE() << "no refusal";
    } catch (const EAbort&) {
        ADD_FAILURE() << "a silent end";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Arrest report SO26ARR000003 has no offense number."_qs);
    }
    EXPECT_TRUE(module.dbOffense.InTransaction());
    module.dbOffense.Rollback();
}

TEST_F(CreationTest, AnArrestWithoutAProbableCauseAddsNoCauseNarrative) {
    for (const char* cause : {"DELETE FROM Arr_PC", "UPDATE Arr_PC SET ProbCause = '   '"}) {
        SCOPED_TRACE(cause);
        for (const char* table : {"Offense", "Off_Nar", "Off_Per", "Off_Afss"})
            Execute((std::string("DELETE FROM ") + table).c_str());
        ClearArrests();
        AddArrest();
        this->site_.Execute(u"ARREST"_qs, QString::fromLatin1(cause));
        Module().ImportFromArrest(ArrestNo, IncidentNo);
        EXPECT_EQ(Rows("SELECT TYPE FROM Off_Nar"), QStringList{u"I"_qs});
    }
}

}  // namespace
