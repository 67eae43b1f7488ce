#include "site/RowWriter.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// Each row lands in the columns it names, whatever rows of its table came
// before it: in another order, with another last column, or named by a
// buffer that later names another column.
TEST(RowWriter, EachRowLandsInTheColumnsItNames) {
    test::TestSite site;
    const auto connection = site.Connect(QStringLiteral("OFFENSE"));
    site::RowWriter writer(*connection);
    writer.Insert("Off_Nar", {{"OFFENSENO", "A"}, {"TYPE", "I"}});
    writer.Insert("Off_Nar", {{"TYPE", "S"}, {"OFFENSENO", "B"}});
    writer.Insert("Off_Nar", {{"OFFENSENO", "C"}, {"NARRATIVE", "third"}});
    char column[16] = "TYPE";
    writer.Insert("Off_Nar", {{"OFFENSENO", "D"}, {column, "T"}});
    std::strcpy(column, "NARRATIVE");
    writer.Insert("Off_Nar", {{"OFFENSENO", "E"}, {column, "fifth"}});
    EXPECT_EQ(
        site.Rows(QStringLiteral("OFFENSE"),
                  QStringLiteral("SELECT OFFENSENO, TYPE, NARRATIVE FROM Off_Nar "
                                 "ORDER BY OFFENSENO")),
        (QStringList{QStringLiteral("A|I|"), QStringLiteral("B|S|"), QStringLiteral("C||third"),
                     QStringLiteral("D|T|"), QStringLiteral("E||fifth")}));
}

}  // namespace
