// The subject-resistance data module: the change log of every post, the
// deletion log, the copy of the offense report into a new report, and the
// persons offered as subjects.
#include "tests/supplements/SRRSite.h"

#include "foundation/utDataRoutines.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "tests/support/TestEnvironment.h"

namespace {

using test::SRRTest;

// Adds one officer and one injury to report R1 and leaves the data module open on that report with
// an empty log.
class SRRDataModuleTest : public SRRTest {
protected:
    SRRDataModuleTest() {
        Execute("RMS",
                "INSERT INTO SRR_Employees (UniqueKey, FKReport, Name, Unit, MedicalTreatment) "
                "VALUES ('E1', 'R1', 'SMITH', 'PATROL', 0)");
        // The injury's person key is the report's own key, not the officer's, which makes it a row
        // of the report's subject.
        Execute("RMS",
                "INSERT INTO SRR_Injuries (UniqueKey, FKPerson, InjuryLocation) VALUES "
                "('I1', 'R1', 'INJ1')");
        TdtmSRR& m = *dtmSRR;
        // Runs after the inserts so that the opened data includes them. The tests then use the
        // officer and injury queries without opening them themselves.
        ReopenDataSetWithParams(m.qrySRR, QStringLiteral("UniqueKey"), QStringLiteral("R1"));
        // Whatever was logged during the setup must not count as the row of the step under test.
        ClearLog();
    }
    // NOTE1 and table of the one log row the step wrote.
    QString OnlyLogRow() const {
        // The two columns come back as one string joined by a bar, for example "Injury Location
        // Deleted|SRR qrySubjectInjuries".
        const QStringList rows = Rows("RMS", "SELECT NOTE1, EVENT_TABLE FROM SRR_Log");
        EXPECT_EQ(rows.size(), 1) << rows.join(u'\n').toStdString();
        // Gives an empty string when nothing was logged, so the comparison fails cleanly instead
        // of reading past the end.
        return rows.value(0);
    }
};

// One step on the data module, from opening the row for change to its post, and the log row
// expected from it.
struct ChangeCase {
    const char* name;
    std::function<void(TdtmSRR&)> change;
    QString logged;
};

// Each changed field in field order, quoted as the runtime library writes
// it, three blanks between them (the column keeps no trailing blanks); no
// change still writes its row.
TEST_F(SRRDataModuleTest, APostLogsItsChangedFieldsAsTheRuntimeWritesThem) {
    const auto officer = [](std::initializer_list<std::pair<const char*, QVariant>> values) {
        return [values](TdtmSRR& m) {
            m.qryEmployees.Edit();
            for (const auto& [field, value] : values)
                m.qryEmployees.FieldByName(QLatin1String(field)).SetValue(value);
            m.qryEmployees.Post();
        };
    };
    // The cases run in turn on the same data and are not undone, so a later one starts from the
    // values an earlier one posted. A quote inside a value is doubled, and a field set to null is
    // logged as an empty quoted value.
    const ChangeCase cases[] = {
        {"name and unit",
         officer({{"Name", u"O'BRIEN"_qs}, {"Unit", u"CID"_qs}}),
         u"qryEmployees: Name = 'O''BRIEN'   Unit = 'CID'|SRR qryEmployees"_qs},
        {"a cleared unit", officer({{"Unit", QVariant()}}),
         u"qryEmployees: Unit = ''|SRR qryEmployees"_qs},
        {"nothing", officer({}), u"|SRR qryEmployees"_qs},
        {"a Boolean", officer({{"MedicalTreatment", true}}),
         u"qryEmployees: MedicalTreatment = 'True'|SRR qryEmployees"_qs},
        {"a date and a float",
         [](TdtmSRR& m) {
             m.qrySRR.Edit();
             // Date values count in days, so 9.25 / 24 is nine and a quarter hours, logged as
             // 9:15:00 AM without leading zeros.
             m.qrySRR.FieldByName(QStringLiteral("ReportDateTime"))
                 .SetAsDateTime(EncodeDate(2026, 12, 2) + 9.25 / 24);
             // A large round number must be logged in plain digits, with no exponent and no
             // thousands separator.
             m.qrySRR.FieldByName(QStringLiteral("Latitude")).SetAsFloat(1000000);
             m.qrySRR.Post();
         },
         u"qrySRR: ReportDateTime = '12/2/2026 9:15:00 AM'   Latitude = '1000000'|SRR qrySRR"_qs},
        {"a new row",
         [](TdtmSRR& m) {
             // In a new row the fields that were given a value are the changed ones, so its key
             // and link are logged along with the name.
             m.qryWitnesses.Append();
             m.qryWitnesses.FieldByName(QStringLiteral("UniqueKey")).SetAsString(u"W1"_qs);
             m.qryWitnesses.FieldByName(QStringLiteral("FKReport")).SetAsString(u"R1"_qs);
             m.qryWitnesses.FieldByName(QStringLiteral("LName")).SetAsString(u"DOE"_qs);
             m.qryWitnesses.Post();
         },
         u"qryWitnesses: UniqueKey = 'W1'   FKReport = 'R1'   LName = 'DOE'|SRR qryWitnesses"_qs},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied before each step, since the check expects exactly one row.
        ClearLog();
        c.change(*dtmSRR);
        EXPECT_EQ(OnlyLogRow(), c.logged);
    }
    // The stamps are written, not logged.
    EXPECT_EQ(Value("RMS", "SELECT ModifiedBy FROM SRR_Employees WHERE UniqueKey = 'E1'").toString(),
              test::TestSite::UserName);
}

TEST_F(SRRDataModuleTest, DeletingACodedRowLogsItsDeletion) {
    TdtmSRR& m = *dtmSRR;
    // Guards the delete below: the injury from the constructor must have come in with the report,
    // or there would be no current row to remove.
    ASSERT_FALSE(m.qrySubjectInjuries.IsEmpty());
    m.qrySubjectInjuries.Delete();
    // A deletion logs a readable name for the kind of row and not its field values.
    EXPECT_EQ(OnlyLogRow(), u"Injury Location Deleted|SRR qrySubjectInjuries"_qs);
    EXPECT_EQ(Value("RMS", "SELECT COUNT(*) FROM SRR_Injuries").toInt(), 0);
}

// One state of the offense report and the fields expected in the new row. Null strings stand for
// fields that stay blank.
struct CopyCase {
    const char* name;
    const char* offenseChange;  // SET clause on O1, none when null
    QString offenseKey;
    QString forward, reported, occurred, street;
};

// The offense's address, officer and times go into the new row, which is
// not posted; a null date gives the clock's now, a time that is none midnight.
TEST_F(SRRDataModuleTest, CopyOffenseDataFillsTheNewRowFromItsOffenseReport) {
    // Stops the clock at 8:30 on 5 December 2026, as 8.5 / 24 of a day is half past eight. The
    // case without a report date expects exactly that moment, so the stored time of 14:30 is not
    // combined with it.
    const test::ScopedClock clock(EncodeDate(2026, 12, 5) + 8.5 / 24);
    // In the case of the bad times both "25:70" and an empty time become 00:00, while the stored
    // dates are kept. An unknown key still returns true and leaves the fields blank.
    const CopyCase cases[] = {
        {"as stored", nullptr, u"O1"_qs, u"CID"_qs, u"12/01/2026 14:30"_qs, u"11/30/2026 22:15"_qs,
         u"MAIN ST"_qs},
        {"an empty forward-to", "FORWARD = ''", u"O1"_qs, u"PATROL"_qs, u"12/01/2026 14:30"_qs,
         u"11/30/2026 22:15"_qs, u"MAIN ST"_qs},
        {"no report date", "REP_DATE = NULL", u"O1"_qs, u"CID"_qs, u"12/05/2026 08:30"_qs,
         u"11/30/2026 22:15"_qs, u"MAIN ST"_qs},
        {"a time that is none", "OCCUR_TIME = '25:70', REP_TIME = ''", u"O1"_qs, u"CID"_qs,
         u"12/01/2026 00:00"_qs, u"11/30/2026 00:00"_qs, u"MAIN ST"_qs},
        {"an unknown key", nullptr, u"NONE"_qs, QString(), QString(), QString(), QString()},
    };
    TdtmSRR& m = *dtmSRR;
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.offenseChange)
            Execute("OFFENSE", (QByteArray("UPDATE Offense SET ") + c.offenseChange).constData());
        // The copy writes into the current record, so a new row has to be open before it is
        // called.
        m.qrySRR.Append();
        EXPECT_TRUE(m.CopyOffenseData(c.offenseKey));
        // A null field becomes an empty string here. Formatting it as a date would show some date
        // and hide that nothing was copied.
        const auto text = [&m](const char* field) {
            const db::Field& f = m.qrySRR.FieldByName(QLatin1String(field));
            return f.IsNull() ? QString()
                              : FormatDateTime(QStringLiteral("mm/dd/yyyy hh:nn"), f.AsDateTime());
        };
        EXPECT_EQ(m.qrySRR.FieldByName(QStringLiteral("ForwardForApprovalUnit")).AsString(),
                  c.forward);
        EXPECT_EQ(text("ReportDateTime"), c.reported);
        EXPECT_EQ(text("IncidentDateTime"), c.occurred);
        EXPECT_EQ(m.qrySRR.FieldByName(QStringLiteral("Street")).AsString(), c.street);
        // The row is still being inserted after the copy, so posting or dropping it is left to the
        // caller.
        EXPECT_EQ(m.qrySRR.State(), db::DataSetState::Insert);
        // Drops the unposted row so that the next case begins with a fresh one.
        m.qrySRR.Cancel();
        // Puts back the columns that the cases change, so that each case alters the same stored
        // report.
        Execute("OFFENSE", "UPDATE Offense SET FORWARD = 'CID', REP_DATE = '2026-12-01', "
                           "REP_TIME = '14:30', OCCUR_TIME = '22:15'");
    }
    // After all the cases the table still holds just the one report it started with.
    EXPECT_EQ(Value("RMS", "SELECT COUNT(*) FROM SRR_SubjectResistance").toInt(), 1);
}

TEST_F(SRRDataModuleTest, TheSubjectsOfferedAreThePersonsWithoutAReport) {
    TdtmSRR& m = *dtmSRR;
    // The list is opened with the key of the offense report, not with that of the resistance
    // report.
    ReopenDataSetWithParams(m.qryOffenseSubjects, QStringLiteral("OffenseReportUniqueFKey"),
                            QStringLiteral("O1"));
    QStringList offered;
    for (m.qryOffenseSubjects.First(); !m.qryOffenseSubjects.Eof(); m.qryOffenseSubjects.Next())
        offered << m.qryOffenseSubjects.FieldByName(QStringLiteral("UniqueKey")).AsString() +
                       u'|' +
                       m.qryOffenseSubjects.FieldByName(QStringLiteral("FULLNAME")).AsString();
    // The order is part of the check, and the long name has to come through uncut.
    EXPECT_EQ(offered, (QStringList{u"P2|SAM STONE"_qs,
                                    u"P3|MAXIMILIANA CORNELIA WILLOUGHBY-HARTINGTON III"_qs}));
}

}  // namespace
