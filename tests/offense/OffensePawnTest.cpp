/*
 * Checks how the module compares a reported item with pawned ones and what it writes to Pawn_Hit.
 * A test seeds both sides, places the property list on one item with OnProperty, and runs
 * _SERNOCheck or _OANCheck, which work from that current row. Hits then reads the stored rows back
 * as text. The fixture fixes the clock, so the date and time of a hit are known.
 */
#include "tests/offense/OffenseSite.h"

#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

// Pawn hits of a report's property against the pawn database.

namespace {

const QString OffenseNo = u"SO26OFF00000001"_qs;

class OffensePawnTest : public test::OffenseTest {
protected:
    // The base fixture's site_ already exists when this body runs, so the types are stored before
    // a test creates the module. The long name is there to be cut in the hit text.
    OffensePawnTest() {
        site_.Execute(
            u"CFG"_qs,
            u"INSERT INTO CfgPropertyType (UniqueKey, Description) VALUES "
            "('TYPEBIKE', 'Bicycle'), ('TYPELONG', 'A property type whose name is long')"_qs);
    }
    // The default OAN differs from AddPawned's OAN-9, so a serial number test does not also match
    // on the owner's number.
    void AddReported(const QString& key, const QString& code, const QString& serno,
                     const QString& oan = u"OAN-1"_qs) {
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, CODE, SERNO, OAN, DESCRIPT, "
                      "BRAND, MODELNO, FK_PropertyType) VALUES (:Key, :No, :Code, :Serno, :Oan, "
                      "'RED BIKE', 'ACME', 'M-100', 'TYPEBIKE')"_qs,
                      {{u"Key"_qs, key},
                       {u"No"_qs, OffenseNo},
                       {u"Code"_qs, code},
                       {u"Serno"_qs, serno},
                       {u"Oan"_qs, oan}});
    }
    // The key is "P" plus the ticket, so tickets must differ within a test.
    void AddPawned(const QString& ticket, const QString& serno,
                   const QString& descript = u"BIKE"_qs, const QString& type = u"TYPEBIKE"_qs,
                   const QString& oan = u"OAN-9"_qs) {
        site_.Execute(u"PAWN"_qs,
                      u"INSERT INTO PAWN_PRP (UniqueKey, PAWNTICKNO, SERNO, FK_PropertyType, "
                      "DESCRIPT, BRAND, MODELNO, OAN) VALUES (:Key, :Ticket, :Serno, :Type, "
                      ":Descript, 'ACME', 'M-100', :Oan)"_qs,
                      {{u"Key"_qs, u"P"_qs + ticket},
                       {u"Ticket"_qs, ticket},
                       {u"Serno"_qs, serno},
                       {u"Type"_qs, type},
                       {u"Descript"_qs, descript},
                       {u"Oan"_qs, oan}});
    }
    // Opens the report's property list on the row of the key.
    TdtmOffense& OnProperty(const QString& key) {
        TdtmOffense& module = Offense();
        // The list may still be open from an earlier call; closing it makes the next Open read
        // items added since. A missing key is reported with EXPECT, as ASSERT cannot be used in a
        // function that returns a value.
        module.tblOFF_PRP.Close();
        module.tblOFF_PRP.ParamByName(u"OffenseNo"_qs).SetValue(OffenseNo);
        module.tblOFF_PRP.Open();
        EXPECT_TRUE(module.tblOFF_PRP.Locate(u"UniqueKey"_qs, key));
        return module;
    }
    // Returns one text per hit with the columns joined by '|', so callers that split it again need
    // values without that character.
    QStringList Hits(const QString& columns = u"HITTEXT"_qs) const {
        QStringList rows;
        const auto result = site_.Query(
            u"PAWN"_qs, u"SELECT "_qs + columns + u" FROM Pawn_Hit ORDER BY HITTEXT"_qs);
        // Fetches the whole result first, so that RowCount covers every hit.
        result->FetchAll();
        for (qsizetype r = 0; r < result->RowCount(); ++r) {
            QStringList values;
            for (int i = 0; i < result->ColumnCount(); ++i)
                values << result->Value(r, i).toString();
            rows << values.join(u'|');
        }
        return rows;
    }

    // Lives as long as the fixture, so the checks run under this time. The stored TIME is "09:05":
    // the 30 seconds are dropped.
    test::ScopedClock clock_{EncodeDate(2026, 3, 14) + EncodeTime(9, 5, 30, 0)};
};

TEST_F(OffensePawnTest, TheHitTextSetsThePawnedItemBesideTheReportedOneFromColumn48) {
    AddReported(u"PRP1"_qs, u"S"_qs, u"SN-1"_qs);
    AddPawned(u"TICKET-00000001"_qs, u"SN-1"_qs,
              u"A DESCRIPTION FAR LONGER THAN ITS COLUMN OF THE HIT TEXT"_qs, u"TYPELONG"_qs,
              u"AN OWNER-APPLIED NUMBER OF THIRTY"_qs);
    OnProperty(u"PRP1"_qs)._SERNOCheck();

    const QStringList rows = Hits(u"DESCRIPT, DATE, TIME, OffPropKey, HITTEXT"_qs);
    ASSERT_EQ(rows.size(), 1);
    const QStringList row = rows[0].split(u'|');
    // The title is exactly 50 characters long, so left(50) leaves it whole. It says RPT where the
    // first line of the hit text says REPORT.
    EXPECT_EQ(row[0], u"OFFENSE RPT SERNO HIT ON PROPERTY IN PAWN PROPERTY"_qs.left(50));
    EXPECT_EQ(row[0].size(), 50);
    EXPECT_EQ(QDateTimeToDateTime(QDateTime::fromString(row[1], Qt::ISODate)),
              EncodeDate(2026, 3, 14));
    EXPECT_EQ(row[2], u"09:05"_qs);
    EXPECT_EQ(row[3], u"PRP1"_qs);
    // A pawned value follows a label of 10 characters and is cut or padded to where the reported
    // label starts. ARTICLE leaves 28 characters (10 + 28 + 9 = 47) and OAN leaves 32 (10 + 32 + 5
    // = 47). The reported type is shown in capitals, the pawned one as stored.
    const QStringList expected{
        u"OFFENSE REPORT SERNO HIT ON PROPERTY IN PAWN PROPERTY"_qs,
        u"  PAWNNO: TICKET-00000001           OFFENSENO: SO26OFF00000001"_qs,
        u"   SERNO: SN-1                          SERNO: SN-1"_qs,
        u" ARTICLE: A property type whose name iARTICLE: BICYCLE"_qs,
        u"DESCRIPT: A DESCRIPTION FAR LONGER T DESCRIPT: RED BIKE"_qs,
        u"   BRAND: ACME                          BRAND: ACME"_qs,
        u" MODELNO: M-100                       MODELNO: M-100"_qs,
        u"     OAN: AN OWNER-APPLIED NUMBER OF THIRTOAN: OAN-1"_qs,
    };
    EXPECT_EQ(row[4], expected.join(u"\r\n"_qs));
    const QStringList reported{
        u"SO26OFF00000001"_qs, u"SN-1"_qs, u"BICYCLE"_qs, u"RED BIKE"_qs, u"ACME"_qs,
        u"M-100"_qs,           u"OAN-1"_qs};
    const QStringList lines = row[4].split(u"\r\n"_qs);
    ASSERT_EQ(lines.size(), 8);
    for (int i = 0; i < reported.size(); ++i)
        EXPECT_EQ(lines[i + 1].mid(47), reported[i]);
}

// Three tickets with SN-1 and two reported items make six hits, since a hit belongs to a pair of
// items. PRP1 matches despite the blanks around its serial number, and its second check finds its
// hits already stored.
TEST_F(OffensePawnTest, EachMatchingPawnedItemIsOneHitAndASecondCheckAddsNone) {
    AddReported(u"PRP1"_qs, u"S"_qs, u"  SN-1  "_qs);
    AddReported(u"PRP2"_qs, u"M"_qs, u"SN-1"_qs);
    for (const char* ticket : {"T1", "T2", "T3"})
        AddPawned(QString::fromLatin1(ticket), u"SN-1"_qs);
    AddPawned(u"T4"_qs, u"SN-2"_qs);

    TdtmOffense& module = OnProperty(u"PRP1"_qs);
    module._SERNOCheck();
    module._SERNOCheck();
    OnProperty(u"PRP2"_qs)._SERNOCheck();

    const QStringList rows = Hits(u"OffPropKey, DESCRIPT"_qs);
    EXPECT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.count(u"PRP1|OFFENSE RPT SERNO HIT ON PROPERTY IN PAWN PROPERTY"_qs), 3);
    EXPECT_EQ(rows.count(u"PRP2|OFFENSE RPT SERNO HIT ON PROPERTY IN PAWN PROPERTY"_qs), 3);
    EXPECT_FALSE(module.qryPawnProp.Active());
}

// The serial numbers differ, so the hit can come from the owner's number alone. The seed binds its
// values, whereas the check writes the number into the statement, where the single quote has to be
// doubled.
TEST_F(OffensePawnTest, TheOwnerAppliedNumberIsComparedTrimmedWithItsQuotesDoubled) {
    AddReported(u"PRP1"_qs, u"L"_qs, u"SN-1"_qs, u" O'BRIEN 7 "_qs);
    AddPawned(u"T1"_qs, u"SN-9"_qs, u"BIKE"_qs, u"TYPEBIKE"_qs, u"O'BRIEN 7"_qs);
    TdtmOffense& module = OnProperty(u"PRP1"_qs);
    module._OANCheck();

    EXPECT_EQ(module.qryPawnProp.SQL().last(), u"OAN='O''BRIEN 7'"_qs);
    const QStringList rows = Hits(u"DESCRIPT"_qs);
    EXPECT_EQ(rows, QStringList{u"OFFENSE RPT OAN HIT ON PROPERTY IN PAWN PROPERTY"_qs});
}

// The trimmed code must match as a whole: " M " is checked but "SM" is not. A serial number that
// is empty or blank gives no hit even for a stolen item.
TEST_F(OffensePawnTest, OnlyStolenMissingOrLostItemsWithAValueAreChecked) {
    const struct {
        const char* code;
        const char* serno;
        int hits;
    } cases[] = {{"S", "SN-1", 1},  {" M ", "SN-1", 1}, {"L", "SN-1", 1}, {"R", "SN-1", 0},
                 {"SM", "SN-1", 0}, {"", "SN-1", 0},    {"S", "   ", 0},  {"S", "", 0}};
    AddPawned(u"T1"_qs, u"SN-1"_qs);
    int n = 0;
    for (const auto& c : cases) {
        const QString key = u"PRP%1"_qs.arg(++n);
        AddReported(key, QString::fromLatin1(c.code), QString::fromLatin1(c.serno));
        // Hits of earlier cases stay in the table, so the increase is compared, not the total.
        const qsizetype before = Hits().size();
        OnProperty(key)._SERNOCheck();
        EXPECT_EQ(Hits().size() - before, c.hits) << c.code << "/" << c.serno;
    }
}

}  // namespace
