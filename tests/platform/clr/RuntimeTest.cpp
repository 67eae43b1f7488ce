/*
 * Checks when clr::Runtime agrees to start, depending on the supportedRuntime entries of a
 * configuration file. Each row of the table uses a new Runtime and a file name of its own, and the
 * path is set before Start. A refusal is expected as EOleSysError with CLR_E_SHIM_RUNTIMELOAD and
 * leaves Started false.
 */
#include "platform/clr/Runtime.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(RuntimeTest, StartsAsTheConfigurationFileAllowsAndOnlyOnce) {
    test::TempTree tree;
    auto config = [](const char* version) {
        return QByteArrayLiteral("<?xml version=\"1.0\"?>\n<configuration><startup>") +
               QByteArray("<supportedRuntime version=\"") + version +
               QByteArrayLiteral(
                   "\" sku=\".NETFramework,Version=v4.0\"/></startup></configuration>");
    };
    struct Case {
        const char* name;
        QByteArray contents;  // no file when null
        bool starts;
    } cases[] = {
        {"none", QByteArray(), true},
        {"no element", QByteArrayLiteral("<configuration><startup/></configuration>"), true},
        {"v4.0", config("v4.0"), true},
        {"v4.0.30319", config("v4.0.30319"), true},
        {"v2.0.50727", config("v2.0.50727"), false},
        {"v4.01", config("v4.01"), false},
        {"v2.0 and v4.0",
         QByteArrayLiteral("<configuration><startup><supportedRuntime version=\"v2.0.50727\"/>"
                           "<supportedRuntime version=\"v4.0\"/></startup></configuration>"),
         true},
    };
    // A version must match as a whole: v4.0 and v4.0.30319 start, but v4.01 does not, although it
    // begins with v4.0. With several entries one acceptable version is enough, even when it comes
    // second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clr::Runtime runtime;
        const QString path = tree.Path() + QStringLiteral("/%1.config").arg(QLatin1String(c.name));
        // A default QByteArray is null, so the "none" row writes nothing and its path leads to no
        // file.
        if (!c.contents.isNull())
            tree.WriteFile(QStringLiteral("%1.config").arg(QLatin1String(c.name)), c.contents);
        runtime.SetConfigurationFile(path);
        try {
            runtime.Start();
            EXPECT_TRUE(c.starts);
            EXPECT_TRUE(runtime.Started());
        } catch (const clr::EOleSysError& e) {
            EXPECT_FALSE(c.starts) << qPrintable(e.Message());
            EXPECT_EQ(e.ErrorCode(), clr::CLR_E_SHIM_RUNTIMELOAD);
            EXPECT_FALSE(runtime.Started());
        }
    }

    // Once up, the runtime stays up whatever the file says later.
    clr::Runtime runtime;
    runtime.SetConfigurationFile(tree.WriteFile(QStringLiteral("later.config"), config("v4.0")));
    runtime.Start();
    // The table above shows this version being refused, so a second Start that judged the file
    // again would throw.
    tree.WriteFile(QStringLiteral("later.config"), config("v2.0.50727"));
    EXPECT_NO_THROW(runtime.Start());
}
