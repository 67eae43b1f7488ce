// The seal and expunge right and the replacement of selected text.
#include "foundation/utExpungeSeal.h"
#include "platform/db/datasets/VirtualTable.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DataSource.h"
#include "tests/foundation/AccessSite.h"

#include <gtest/gtest.h>

namespace {

using test::SiteUser;

// The two users get different levels in the test, full for the clerk and limited for the judge, so
// an answer shows whose right was read.
const SiteUser Clerk{QStringLiteral("CLERK"),
                     QStringLiteral("600"),
                     QStringLiteral("CLERK123"),
                     QStringLiteral("Cleo"),
                     QString(),
                     QStringLiteral("Cole"),
                     QStringLiteral("SO"),
                     QString(),
                     false};
const SiteUser Judge{QStringLiteral("JUDGE"),
                     QStringLiteral("700"),
                     QStringLiteral("JUDGE123"),
                     QStringLiteral("Jo"),
                     QString(),
                     QStringLiteral("Jay"),
                     QStringLiteral("SO"),
                     QString(),
                     false};

TEST(CanExpungeSeal, AsksOncePerUserModuleAndReportWithinFiveMinutes) {
    test::AccessSite site;
    site.AddUser(Clerk);
    site.AddUser(Judge);
    // With this setting a changed grant shows at once for a new report, so a repeated old answer
    // below comes from what CanExpungeSeal keeps.
    site.Configure("PermissionCaching=0");
    site.Grant(Clerk.perNo, QStringLiteral("OFFENSE"), QStringLiteral("Expunge_Seal"),
               QStringLiteral("FA"));
    site.Grant(Judge.perNo, QStringLiteral("OFFENSE"), QStringLiteral("Expunge_Seal"),
               QStringLiteral("LA"));
    TdtmAccess& access = site.Access();
    access.SetUserName(Clerk.userName, true);
    // Changes the clerk's row directly in the table, without telling the access object. The
    // judge's row, 700, stays as granted.
    const auto regrant = [&](const char* level) {
        site.Site().Execute(QStringLiteral("UserAccess"),
                            QStringLiteral("UPDATE AccessV4 SET LEVEL = :L WHERE PERNO = '600'"),
                            {{QStringLiteral("L"), QLatin1String(level)}});
    };
    EXPECT_EQ(CanExpungeSeal("OFFENSE", "SO2026-0100"), TTvAccessLevel::salFull);
    regrant("XX");
    EXPECT_EQ(CanExpungeSeal("OFFENSE", "SO2026-0100"), TTvAccessLevel::salFull)
        << "the cached answer";
    EXPECT_EQ(CanExpungeSeal("OFFENSE", "SO2026-0101"), TTvAccessLevel::salNone)
        << "another report";
    // A refusal is kept like a grant: the right is back, yet report 0101 still answers salNone.
    regrant("FA");
    EXPECT_EQ(CanExpungeSeal("OFFENSE", "SO2026-0101"), TTvAccessLevel::salNone);

    // An authority login: the authoriser's own right at once.
    access.SetUserName(Judge.userName, true);
    // The clerk's kept answer for this same report was salNone, so the user must be part of what
    // an answer is kept under.
    EXPECT_EQ(CanExpungeSeal("OFFENSE", "SO2026-0101"), TTvAccessLevel::salLimited);

    // A failed lookup is no right.
    site.Site().Execute(QStringLiteral("UserAccess"), QStringLiteral("DROP TABLE AccessV4"));
    // The report number is new on purpose. One asked about before could be answered without the
    // lookup that has to fail here.
    EXPECT_EQ(CanExpungeSeal("OFFENSE", "SO2026-0102"), TTvAccessLevel::salNone);
    site.Drop();
}

class ReplaceSelectedTextTest : public ::testing::Test {
protected:
    ReplaceSelectedTextTest() {
        table_.AddField(QStringLiteral("Narrative"), db::FieldType::Memo);
        table_.Open();
        table_.Append();
        table_.FieldByName(QStringLiteral("Narrative"))
            .SetAsString(QStringLiteral("Seen by Bob Roe here"));
        table_.Post();
        edit_.SetPlainText(true);
        edit_.SetDataSource(&source_);
        edit_.SetDataField(QStringLiteral("Narrative"));
    }
    // Reads the field of the table and not the text of the edit, so a replacement that never
    // reached the record would show.
    QString Stored() const { return table_.FieldByName(QStringLiteral("Narrative")).AsString(); }

    // The source points to the table and the edit to the source, so this order of declaration lets
    // them be destroyed from the edit back to the table.
    db::VirtualTable table_;
    ui::DataSource source_{nullptr, &table_};
    ui::DBRichEdit edit_;
};

TEST_F(ReplaceSelectedTextTest, Cases) {
    struct Case {
        const char* name;
        int selStart;
        int selLength;
        bool readOnly;
        QString stored;
        int caret;
    };
    // "Seen by " has 8 characters, so the selection starts at the B of Bob. Length 7 covers "Bob
    // Roe" and length 8 also the blank after it, which must survive the replacement. The caret
    // ends behind the 8 characters of "[SEALED]", at 8 + 8 = 16.
    const Case cases[] = {
        {"a name ending in a blank", 8, 8, false, "Seen by [SEALED] here", 16},
        {"a read-only edit", 8, 7, true, "Seen by [SEALED] here", 16},
        {"nothing selected", 8, 0, false, "Seen by Bob Roe here", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have replaced the text, so each one starts by storing the full
        // sentence again.
        table_.Edit();
        table_.FieldByName(QStringLiteral("Narrative"))
            .SetAsString(QStringLiteral("Seen by Bob Roe here"));
        table_.Post();
        // Read-only does not stop the replacement, and the property must have its old value
        // afterwards.
        edit_.SetReadOnly(c.readOnly);
        edit_.SetSelStart(c.selStart);
        edit_.SetSelLength(c.selLength);
        ReplaceRichEditSelection(edit_, QStringLiteral("[SEALED]"));
        // Browse means that the change is already posted; with nothing selected, the record must
        // not be left in edit either.
        EXPECT_EQ(table_.State(), db::DataSetState::Browse);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(edit_.SelStart(), c.caret);
        EXPECT_EQ(edit_.SelLength(), 0);
        EXPECT_EQ(edit_.ReadOnly(), c.readOnly);
    }
}

}  // namespace
