#pragma once

#include "foundation/dmAccess.h"
#include "offense/utReportEditorHooks.h"
#include "offense/utStartup.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"
#include "supplements/dmSRR.h"
#include "supplements/fmSRR.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <functional>

namespace test {

// An offense report O1 ("Resisting arrest", reported by Marcus Bell 00200)
// with persons P1 (the subject), P2 (a second suspect) and P3 (a witness),
// assisting officers A1 (Bell) and A2 (Rivera 00400), the codes of every
// category (INJ3 a retired injury location), and subject-resistance report
// R1 about P1. TESTUSER (00100) has RUN and APPROVE "FA"; SUPER (00900)
// has APPROVE "FA", CLERK (00800) none. The report editor opens O1 when a
// test needs the offense side as the program has it (the edit check, the
// check-out).
class SRRTest : public ReportEditorTest {
protected:
    static inline const QString OffenseKey = QStringLiteral("O1");
    static inline const QString OffenseNo = QStringLiteral("SO26OFF000001");

    SRRTest() {
        Module();
        Execute("OFFENSE",
                "INSERT INTO Offense (UniqueKey, OFFENSENO, OFFDESC, OC_HOUSENU, OC_QUAD, "
                "OC_STREET, OC_CITY, OC_STATE, OC_ZIP, OC_ZONE, OC_DISTGRD, OC_LATITUDE, "
                "OC_LONGITUDE, OFFREPNO, OFFREPNAME, OFFREPUNIT, OFFREPPERNO, FORWARD, REP_DATE, "
                "REP_TIME, OCCUR_DATE, OCCUR_TIME, OfficerCompleted) VALUES ('O1', :No, "
                "'Resisting arrest', '    1200', 'N', 'MAIN ST', 'TERVALA', 'FL', '32000', 'Z1', "
                "'D1', '30.5', '-84.25', '  214', 'MARCUS BELL', 'PATROL', '00200', 'CID', "
                "'2026-12-01', '14:30', '2026-11-30', '22:15', 0)");
        Execute("OFFENSE",
                "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
                "FNAME, MNAME, TITLE, DOB, APPROX_AGE, SEX, RACE, ETHNICITY, SSN, BIRTHPLACE, "
                "NATION, ECSOID) VALUES "
                "('P1', :No, 'O1', 'S', 'ROE', 'RICK', 'A', 'JR', '1990-03-04', '36', 'M', 'W', "
                "39001, '123-45-6789', 'TAMPA', 'USA', 'M100'), "
                "('P2', :No, 'O1', 'S', 'STONE', 'SAM', NULL, NULL, NULL, '30', 'M', 'B', 39001, "
                "NULL, NULL, NULL, 'M200'), "
                "('P3', :No, 'O1', 'WA', 'WILLOUGHBY-HARTINGTON', 'MAXIMILIANA', 'CORNELIA', "
                "'III', NULL, '41', 'F', 'W', 39002, NULL, NULL, NULL, 'M300')");
        Execute("OFFENSE",
                "INSERT INTO Off_Agencies (UniqueKey, OffenseNo, OffenseReportUniqueFKey, PerNo, "
                "Name, CallNo, Unit, Agency) VALUES "
                "('A1', :No, 'O1', '00200', 'MARCUS BELL', '  214', 'PATROL', 'SHERIFF'), "
                "('A2', :No, 'O1', '00400', 'JORGE RIVERA', '  412', 'PATROL', 'SHERIFF')");
        Execute("CFG",
                "INSERT INTO CfgSubjectResistanceChoices (UniqueKey, Description, Include, "
                "Category) VALUES ('RES1', 'Pulled away', 1, 1), ('RES2', 'Fled', 1, 1), "
                "('MEA1', 'Taser', 1, 2), ('MEA2', 'Hands on', 1, 2), "
                "('OCC1', 'At arrest', 1, 3), ('INJ1', 'Head', 1, 4), ('INJ2', 'Arm', 1, 4), "
                "('INJ3', 'Back', 0, 4), ('INJ4', 'Leg', 0, 4), ('LOC1', 'Street', 1, 5), "
                "('EXT1', 'Minor', 1, 6), ('EXT2', 'None', 1, 6), ('RSN1', 'Resisting', 1, 7)");
        Execute("CFG",
                "INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr, Include) VALUES "
                "('E1', 39, 39001, 'Not Hispanic', 1), ('E2', 39, 39002, 'Hispanic', 1)");
        Execute("CFG", "INSERT INTO CFGUNIT (UNIQUEKEY, ORG_ABBREV, ORG_UNIT) VALUES "
                       "('U1', 'SO', 'PATROL'), ('U2', 'SO', 'CID')");
        Execute("RMS",
                "INSERT INTO SRR_SubjectResistance (UniqueKey, OFFENSENO, OffenseReportUniqueFKey, "
                "OffenseReportPersonUniqueFKey, ReportDateTime, IncidentDateTime) VALUES ('R1', "
                ":No, 'O1', 'P1', '2026-12-01 14:30', '2026-11-30 22:15')");
        AddUser(QStringLiteral("SUPER"), QStringLiteral("00900"));
        AddUser(QStringLiteral("CLERK"), QStringLiteral("00800"));
        Grant(QStringLiteral("00100"), QStringLiteral("RUN"), QStringLiteral("FA"));
        Grant(QStringLiteral("00100"), QStringLiteral("APPROVE"), QStringLiteral("FA"));
        Grant(QStringLiteral("00900"), QStringLiteral("APPROVE"), QStringLiteral("FA"));
        LogIn();
        InstallSRRDataModule();
        CreateSRRDataModule(&owner_);
    }
    ~SRRTest() override {
        db::FailSiteWriteForTesting(0);
        for (const char* form : {"TfrmSRR", "TfrmSubjectSelect", "TfrmGenericPersonSelect"})
            ui::ClearModalHandler(QLatin1String(form));
        TdtmAccess::LoginDialog.Reset();
        CreateSRRDataModule.Reset();
        FinishSRRNarratives.Reset();
        ApproveSRRNarratives.Reset();
        delete dtmSRR.data();
    }

    void Execute(const char* database, const char* sql) const {
        site_.Execute(QLatin1String(database), QLatin1String(sql),
                      {{QStringLiteral("No"), OffenseNo}});
    }
    QStringList Rows(const char* database, const char* sql) const {
        return site_.Rows(QLatin1String(database), QLatin1String(sql));
    }
    QVariant Value(const char* database, const char* sql) const {
        return site_.Value(QLatin1String(database), QLatin1String(sql));
    }
    static QString Event(TtvTransEventType AEvent, const char* ANote) {
        return QString::number(AEvent) + u'|' + QLatin1String(ANote);
    }
    // Event and note of every SRR_Log row, in the order written.
    QStringList Log() const {
        return Rows("RMS", "SELECT EVENT, NOTE1 FROM SRR_Log ORDER BY EVENT_STAMP, UNIQUEKEY");
    }
    void ClearLog() const { Execute("RMS", "DELETE FROM SRR_Log"); }

    void AddUser(const QString& name, const QString& perNo) {
        site_.Execute(QStringLiteral("EMPMAST"),
                      QStringLiteral("INSERT INTO Users (UserName, PerNo, EncryptedPassword, "
                                     "PwdLastChanged, PwdChangeNow) VALUES (:Name, :PerNo, :Hash, "
                                     "GETDATE(), 0)"),
                      {{QStringLiteral("Name"), name},
                       {QStringLiteral("PerNo"), perNo},
                       {QStringLiteral("Hash"), QuickPasswordHash(name + QStringLiteral("2026"))}});
        site_.Execute(QStringLiteral("EMPMAST"),
                      QStringLiteral("INSERT INTO EmpMast (PERNO, FNAME, LNAME, NAME, UNIT, "
                                     "CALLNO, HIDE) VALUES (:PerNo, 'PAT', :Name, :Name, 'CID', "
                                     "'  900', 0)"),
                      {{QStringLiteral("PerNo"), perNo}, {QStringLiteral("Name"), name}});
    }
    void Grant(const QString& perNo, const QString& section, const QString& level) {
        site_.Execute(QStringLiteral("UserAccess"),
                      QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                                     "UNIQUEKEY) VALUES ('RMS', 'SRR', :Section, :Level, :PerNo, "
                                     ":Key)"),
                      {{QStringLiteral("Section"), section},
                       {QStringLiteral("Level"), level},
                       {QStringLiteral("PerNo"), perNo},
                       {QStringLiteral("Key"), CreateUniqueKey()}});
    }
    void SetRun(const QString& level) {
        site_.Execute(QStringLiteral("UserAccess"),
                      QStringLiteral("DELETE FROM AccessV4 WHERE PERNO = '00100' AND "
                                     "SECTION = 'RUN'"));
        if (!level.isEmpty()) Grant(QStringLiteral("00100"), QStringLiteral("RUN"), level);
        LogIn();
    }
    // A new access module, whose levels are read afresh, with TESTUSER in.
    void LogIn() {
        access_.reset();
        access_ = std::make_unique<TdtmAccess>();
        dtmAccess = access_.get();
        access_->SetUserName(TestSite::UserName, true);
    }

    // The catalogue's two definitions of group "SRR", single-record and read
    // by the report's key, the first the default.
    void AddSRRReportCatalogue() const {
        Execute("CFG",
                "INSERT INTO CfgReports (UniqueKey, Title, FileName, SingleRecordRpt, "
                "ReportNumParamName) VALUES ('C1', 'Subject Resistance Report', "
                "'Reports\\SubjectResistance.xml', 1, 'UniqueKey'), ('C2', 'Subject Resistance "
                "Officers and Measures', 'Reports\\SubjectResistanceOfficers.xml', 1, 'UniqueKey')");
        Execute("CFG",
                "INSERT INTO CfgReportApplicability (UniqueKey, FK_Report, ProgramGroup, "
                "DefaultReport) VALUES ('A1', 'C1', 'SRR', 1), ('A2', 'C2', 'SRR', 0)");
    }

    // Opens the report of the key through the entry routine; the steps run in
    // the editor once shown (its queued edit check done).
    bool OnEditor(QString& key, const std::function<void(TfrmSRR&)>& steps) {
        ui::SetModalHandler(QStringLiteral("TfrmSRR"), [&](QDialog& dialog) {
            auto& form = static_cast<TfrmSRR&>(dialog);
            form.show();
            QCoreApplication::processEvents();
            steps(form);
            form.close();
            return int(QDialog::Accepted);
        });
        return TfrmSRR::ViewSubjectResistanceReport(key, OffenseNo, OffenseKey);
    }
    void OnReport(const std::function<void(TfrmSRR&)>& steps) {
        QString key = QStringLiteral("R1");
        ASSERT_TRUE(OnEditor(key, steps));
    }
    // The subject picker answers OK on the person of that key, Cancel when empty.
    void AnswerSubject(const QString& person);
    // The person picker answers OK on the row of that key, Cancel when empty;
    // the keys it offered are kept.
    void AnswerPerson(const QString& key, QStringList* offered = nullptr);

    QObject owner_;
    ScriptedDialogs dialogs_;
};

}  // namespace test
