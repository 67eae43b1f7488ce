#include "common/CommonInterfaces.h"
#include "tests/support/TestEnvironment.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>
#include <QLibrary>

// The values in a shared library of their own, linked without the engine.

namespace {

using BuildPersonProc = void (*)(std::shared_ptr<IPerson>*, int);

TEST(ValuesAlone, APersonBuiltInALibraryOfTheValuesAloneIsReadHere) {
    QLibrary library(test::BuildPath(TEST_VALUES_ALONE_LIBRARY));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    const auto build = reinterpret_cast<BuildPersonProc>(library.resolve("BuildPerson"));
    ASSERT_NE(build, nullptr);

    std::shared_ptr<IPerson> person;
    build(&person, 180);
    EXPECT_EQ(person->LastName(), u"DOE"_qs);
    EXPECT_EQ(person->Address()->City(), u"TAMPA"_qs);
    EXPECT_EQ(person->Weight(), 180);
    EXPECT_EQ(std::dynamic_pointer_cast<IPersonBuilder>(person), nullptr);
    // The library's range error is the program's.
    EXPECT_THROW(build(&person, 40000), ERangeError);
}

}  // namespace
