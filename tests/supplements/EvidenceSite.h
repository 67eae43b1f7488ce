/*
 * Builds the common ground for evidence tests. The constructor writes straight into the site's
 * databases, in the order the rows depend on each other: rights and officer, lookup rows, the
 * report, its persons, and last the item that refers to them. A test can then load these rows into
 * dtmOffense through OpenReportRows, and ask EvidenceConnection for a second database object that
 * takes its configuration from dtmOffense. The destructor takes back what would outlive the test
 * object: the write failure setting, the modal handlers and the evidence services.
 */
#pragma once

// A report ready for evidence submission on a real site after a desktop
// login: storage locations, analysis types and statuses, three persons and
// a property item whose owner and seized-from person is DOE and whose
// released-to person is HARLAN; the evidence connection of a submission.
#include "foundation/TvSQLDatabase.h"
#include "offense/dmOffense.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"
#include "supplements/utEvidenceServices.h"
#include "tests/offense/ReportEditorSite.h"

namespace test {

// Keys and values are fixed so that derived tests can spell out expected rows literally. Derived
// fixtures set their own modal handlers, and this class clears them by form name, so a handler for
// a form not listed in the destructor must be cleared elsewhere.
class EvidenceTest : public ReportEditorTest {
protected:
    // Persons and items carry this number and also the report's key, which is the number with K in
    // front: KSO26OFF000001.
    static inline const QString Number = QStringLiteral("SO26OFF000001");
    static inline const QString OwnerKey = QStringLiteral("per-doe");
    static inline const QString ReleasedKey = QStringLiteral("per-harlan");
    static inline const QString WitnessKey = QStringLiteral("per-morales");

    EvidenceTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("EVP_SUBMITPRINT"), QStringLiteral("FA"));
        InstallEvidenceServices();
        // An update, not an insert: the employee row 00100 has to be in the site already. Its name
        // and unit are what the tests expect for the officer and for the performer of a task.
        site_.Execute(QStringLiteral("EMPMAST"),
                      QStringLiteral("UPDATE EmpMast SET FNAME = 'TEST', LNAME = 'USER', "
                                     "UNIT = 'PATROL' WHERE PERNO = '00100'"));
        // L3's number is 4294967296 + 4. Cut to 32 bits it would become 4, the number of L4, so a
        // narrowed value would point to another real location instead of failing to match. L4 is
        // the one row with DropOffPoint 0.
        site_.Execute(QStringLiteral("EVIDENCE"),
                      QStringLiteral("INSERT INTO EVP_LOC (UNIQUEKEY, LOCNO, BUILDING, ROOM, "
                                     "SUBLOC1, DropOffPoint) VALUES "
                                     "('L1', 1, 'EVIDENCE ROOM', 'LOCKER A', NULL, 1), "
                                     "('L2', 2, 'EVIDENCE ROOM', 'LOCKER B', NULL, 1), "
                                     "('L3', 4294967300, 'ANNEX', '', 'DROP BOX 2', 1), "
                                     "('L4', 4, 'VAULT', 'SHELF 3', NULL, 0)"));
        // st1 is the single default. st9 here and ty9 among the types below have Include 0, which
        // gives both tables a row set apart from the rest.
        site_.Execute(QStringLiteral("EVIDENCE"),
                      QStringLiteral("INSERT INTO CFG_AnalysisStatus (UniqueKey, Description, "
                                     "Include, [Default]) VALUES ('st1', 'Pending', 1, 1), "
                                     "('st2', 'Complete', 1, 0), ('st9', 'Obsolete', 0, 0)"));
        site_.Execute(QStringLiteral("EVIDENCE"),
                      QStringLiteral("INSERT INTO CFG_AnalysisType (UniqueKey, Description, "
                                     "Include) VALUES ('ty1', 'Latent Prints', 1), ('ty2', "
                                     "'DNA', 1), ('ty9', 'Ballistics', 0)"));
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgOffenseReportPersonType (UniqueKey, Code, "
                                     "Description, Enabled) VALUES ('t1', 'V', 'Victim', 1), "
                                     "('t2', 'S', 'Suspect', 1), ('t3', 'W', 'Witness', 1)"));
        Report(Number, QStringLiteral("OFFREPPERNO = '00100'"));
        // The key member is a reference to the static keys above, which outlive this array. The
        // persons differ in their gaps: HARLAN has a title but no middle name or birth date,
        // MORALES has no MNI number. Only the birth date is stored as null; the other gaps become
        // empty strings.
        const struct {
            const QString& key;
            const char *code, *last, *first, *middle, *title, *race, *sex, *dob, *mni;
        } persons[] = {
            {OwnerKey, "V", "DOE", "JANE", "Q", "", "W", "F", "1980-05-17", "MNI000001"},
            {ReleasedKey, "S", "HARLAN", "RAY", "", "JR", "B", "M", nullptr, "MNI000002"},
            {WitnessKey, "W", "MORALES", "ANA", "L", "", "H", "F", "1975-01-02", ""}};
        for (const auto& p : persons)
            site_.Execute(
                QStringLiteral("OFFENSE"),
                QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, "
                               "CODE, LNAME, FNAME, MNAME, TITLE, RACE, SEX, DOB, ECSOID) VALUES "
                               "(:Key, :No, :Report, :Code, :Last, :First, :Middle, :Title, "
                               ":Race, :Sex, :DOB, :MNI)"),
                {{QStringLiteral("Key"), p.key},
                 {QStringLiteral("No"), Number},
                 {QStringLiteral("Report"), QStringLiteral("K") + Number},
                 {QStringLiteral("Code"), QLatin1String(p.code)},
                 {QStringLiteral("Last"), QLatin1String(p.last)},
                 {QStringLiteral("First"), QLatin1String(p.first)},
                 {QStringLiteral("Middle"), QLatin1String(p.middle)},
                 {QStringLiteral("Title"), QLatin1String(p.title)},
                 {QStringLiteral("Race"), QLatin1String(p.race)},
                 {QStringLiteral("Sex"), QLatin1String(p.sex)},
                 {QStringLiteral("DOB"), p.dob ? QVariant(QLatin1String(p.dob)) : QVariant()},
                 {QStringLiteral("MNI"), QLatin1String(p.mni)}});
        // Comes after the persons because the item stores their keys. The order is owner,
        // seized-from, released-to, so DOE is passed twice.
        Item(QStringLiteral("p1"), OwnerKey, OwnerKey, ReleasedKey);
    }
    // Handlers may capture the derived test object, whose own members are already gone when this
    // body runs, so none may stay registered for the next test. The evidence_ member is destroyed
    // after this body, and thus after the services are reset.
    ~EvidenceTest() override {
        db::FailSiteWriteForTesting(0);
        for (const char* form : {"TfrmEvidenceLocationInputDlg", "TfrmPersonSelect",
                                 "TfrmAnalysisItems", "TfrmAnalysis", "TfrmSearchEmpMast",
                                 "QPrintPreviewDialog"})
            ui::ClearModalHandler(QLatin1String(form));
        EvidenceServices.Reset();
    }

    // A property item of the report with its owner, seized-from and
    // released-to persons (empty: none).
    void Item(const QString& key, const QString& owner, const QString& seized,
              const QString& released, const QString& code = QStringLiteral("E")) {
        // Stores a missing person as SQL null, so that no link is distinct from a link to an empty
        // key.
        const auto orNull = [](const QString& value) {
            return value.isEmpty() ? QVariant() : QVariant(value);
        };
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, SERNO, DESCRIPT, "
                                     "PersonOwnerFKey, PersonSeizedFromFKey, "
                                     "PersonReleasedToFKey) VALUES (:Key, :No, :Report, :Code, "
                                     ":SerNo, 'LAPTOP', :Owner, :Seized, :Released)"),
                      {{QStringLiteral("Key"), key},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), QStringLiteral("K") + Number},
                       {QStringLiteral("Code"), code},
                       {QStringLiteral("SerNo"), QStringLiteral("SN-") + key},
                       {QStringLiteral("Owner"), orNull(owner)},
                       {QStringLiteral("Seized"), orNull(seized)},
                       {QStringLiteral("Released"), orNull(released)}});
    }
    // The report's rows as the editor reads them, on the item of that key.
    void OpenReportRows(const QString& itemKey = QStringLiteral("p1")) {
        // The cursor is placed last, since code that follows reads tblOFF_PRP at its current row.
        // A failed assertion leaves only this function; the calling test goes on unless it checks
        // for the failure itself.
        Editor();
        dtmOffense->SetParamsAndOpenOffenseByNo(Number);
        ASSERT_TRUE(dtmOffense->tblOFF_PRP.Locate(QStringLiteral("UniqueKey"), itemKey));
    }
    // A submission's own connection.
    TTvSQLDatabase& EvidenceConnection() {
        // Made on the first call and then reused, so a test gets the same object each time.
        // dtmOffense must exist by then, because its TvConfigInfo is passed by address before
        // Connect.
        if (!evidence_) {
            evidence_ = std::make_unique<TTvSQLDatabase>();
            evidence_->SetTvConfigInfo(&dtmOffense->TvConfigInfo);
            evidence_->SetProgramName(QStringLiteral("Evidence"));
            evidence_->Connect();
        }
        return *evidence_;
    }
    // The persons listed for the submission: type, name, MNI number, locked.
    static QStringList ListedPersons() {
        // Walks the dataset with its own cursor, which therefore stands past the last row
        // afterwards. An empty MNI number keeps its place between the bars, as in W|name||free.
        db::VirtualTable& persons = dtmOffense->vtEvidencePersons;
        QStringList rows;
        for (persons.First(); !persons.Eof(); persons.Next())
            rows << QStringList{persons.FieldByName(QStringLiteral("PersonType")).AsString(),
                                persons.FieldByName(QStringLiteral("Name")).AsString(),
                                persons.FieldByName(QStringLiteral("MNINo")).AsString(),
                                persons.FieldByName(QStringLiteral("Locked")).AsBoolean()
                                    ? QStringLiteral("locked")
                                    : QStringLiteral("free")}
                        .join(u'|');
        return rows;
    }

    std::unique_ptr<TTvSQLDatabase> evidence_;
};

}  // namespace test
