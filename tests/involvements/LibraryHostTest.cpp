#include "foundation/TvLibraryHost.h"
#include "involvements/utLibraryHost.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The host table's reading of a result's rows, as the libraries see it.

namespace {

class LibraryHostTest : public ::testing::Test {
protected:
    LibraryHostTest() {
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO Vehicle (UniqueKey, MVINo, Make, Model, [Year], "
                      "RegistrationExpiration, RegistrationIsPermanent, [Value], OtherDescription) "
                      "VALUES ('VK1', 'MVI900001', :Make, NULL, '2019', '2027-06-30 08:15:00', 1, "
                      "9000, :Description)"_qs,
                      {{u"Make"_qs, u"CITRO\u00cbN \u6771"_qs},
                       {u"Description"_qs, QString(250, u'D') + u"\u00e9"_qs}});
    }
    // The vehicle's row with its columns in the statement's order.
    TvRows* Vehicle() const {
        return host_.query("RMS",
                           "SELECT MVINo, Make, Model, [Year], RegistrationExpiration, "
                           "RegistrationIsPermanent, [Value], OtherDescription FROM Vehicle",
                           nullptr, 0);
    }

    test::TestSite site_;
    test::ScopedProgramFile program_{site_.Root() + u"/Tervala.App/offense"_qs};
    const TvLibraryHost& host_ = *LibraryHost();
};

// A row's texts read together are each what a read of its own gives, all
// valid at once, however far the buffer grew under the first ones; a missing
// row or column is refused.
TEST_F(LibraryHostTest, ARowsTextsReadTogetherAreEachAsReadAlone) {
    constexpr int Columns = 8;
    std::vector<std::string> alone;
    TvRows* rows = Vehicle();
    ASSERT_NE(rows, nullptr) << host_.error();
    for (int column = 0; column < Columns; ++column) {
        const char* text = host_.text(rows, 0, column);
        alone.push_back(text ? text : "(null)");
    }
    host_.free_rows(rows);
    EXPECT_EQ(alone, (std::vector<std::string>{"MVI900001", "CITRO\u00cbN \u6771", "(null)", "2019",
                                               "2027-06-30T08:15:00", "1", "9000",
                                               std::string(250, 'D') + "\u00e9"}));

    // Rows of their own, whose buffer grows from nothing while it is filled.
    rows = Vehicle();
    const char* together[Columns] = {};
    ASSERT_EQ(host_.row_texts(rows, 0, Columns, together), 1);
    for (int column = 0; column < Columns; ++column)
        EXPECT_EQ(together[column] ? together[column] : "(null)", alone[column]) << column;

    const char* untouched[Columns + 1] = {};
    EXPECT_EQ(host_.row_texts(rows, 1, Columns, untouched), 0);
    EXPECT_EQ(host_.row_texts(rows, 0, Columns + 1, untouched), 0);
    EXPECT_EQ(untouched[0], nullptr);
    host_.free_rows(rows);
}

}  // namespace
