/*
 * Tests the loading and unloading of the query library and the course of a query through
 * TTervalaCICEx. The fixture links a test library into a temporary program folder, where a client
 * made without a file name finds it. The first test goes through the ways a load can end and looks
 * at the process's memory map to see what stayed loaded. The second follows one client from a
 * refused query through login, announcement and fetching of responses.
 */
#include "outside/TTervalaCICEx.h"
#include "platform/core/Exceptions.h"
#include "platform/os/Paths.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLibrary>

// The query library's wrapper over the stand-in library, which the program's
// folder (a temporary one) holds as TervalaCIC.so.

namespace {

const QString queryLibrary = test::BuildPath(CIC_QUERY_LIBRARY);
const QString withoutQVehEx = test::BuildPath(CIC_QUERY_LIBRARY_WITHOUT_QVEH_EX);
const QString refusing = test::BuildPath(CIC_QUERY_LIBRARY_REFUSING);

// Linux lists a mapped file under its real path, so a library loaded through the link in app/
// appears as queryLibrary. If the map cannot be opened the answer is false.
bool Mapped(const QString& path) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(path.toUtf8());
}

class TervalaCICExTest : public ::testing::Test {
protected:
    TervalaCICExTest()
        : app_(tree_.MakeFolder(QStringLiteral("app"))),
          program_(app_ + QStringLiteral("/tervala")) {
        QFile::link(queryLibrary, app_ + QStringLiteral("/TervalaCIC.so"));
    }

    // The order of these members matters: app_ is made from tree_ and program_ from app_, and
    // members are initialized in the order of their declaration.
    test::TempTree tree_;
    QString app_;
    test::ScopedProgramFile program_;
};

}  // namespace

TEST_F(TervalaCICExTest, LoadsFromTheProgramsFolderOrNamesWhatFailed) {
    // The file exists but holds plain text, so the failure comes from loading it and not from
    // finding it.
    tree_.WriteFile(QStringLiteral("app/Broken.so"), "not a library");
    const QString withoutPath = os::DrivePath(withoutQVehEx);
    struct Case {
        QString fileName;
        QString error;  // empty when it loads
    } cases[] = {
        {QString(), QString()},
        {os::DrivePath(app_ + QStringLiteral("/TervalaCIC.dll")), QString()},
        {withoutPath, QStringLiteral("Procedure 'QVEH_EX' not found in %1.").arg(withoutPath)},
        {os::DrivePath(refusing), QStringLiteral("The query configuration is missing.")},
        {QStringLiteral("Broken.dll"), os::DrivePath(app_ + QStringLiteral("/Broken.so")) +
                                           QStringLiteral(" could not be loaded.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.fileName));
        try {
            TTervalaCICEx client(c.fileName);
            EXPECT_TRUE(c.error.isEmpty());
            EXPECT_TRUE(client.DLLLoaded());
            EXPECT_TRUE(Mapped(queryLibrary));
            // The name comes back as it was given, so the empty name of the first case stays
            // empty.
            EXPECT_EQ(client.DLLFileName(), c.fileName);
            client.Destroy();
            EXPECT_FALSE(client.DLLLoaded());
            // A second Destroy must do no harm.
            client.Destroy();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.error);
        }
    }
    // The library without an export and the one that would not start went again.
    EXPECT_FALSE(Mapped(withoutQVehEx));
    EXPECT_FALSE(Mapped(refusing));
}

TEST_F(TervalaCICExTest, QueriesAnswerTheirIdentifiersAndTheirResponsesComeBackWithinTheBuffers) {
    TTervalaCICEx client;
    // Opening the library again gives the copy the client already uses, so this export sees the
    // client's state. QLibrary does not unload when destroyed, so the pointer outlives the
    // temporary.
    const auto initializedWindow =
        reinterpret_cast<uintptr_t (*)()>(QLibrary(queryLibrary).resolve("TvInitializedWindow"));
    ASSERT_NE(initializedWindow, nullptr);
    EXPECT_EQ(initializedWindow(), 0u);  // no main window yet

    QString message;
    // A query before login answers an empty identifier, and GetLastError then gives the reason as
    // a code and a text.
    EXPECT_EQ(
        client.QNF1(QStringLiteral("SMITH"), QString(), QString(), QString(), QString(), QString()),
        QString());
    EXPECT_EQ(client.GetLastError(message), TTvDLLErrorCode::errNoUserLoggedIn);
    EXPECT_EQ(message, QLatin1String("No user is logged in."));
    EXPECT_EQ(client.LoginName(), QString());

    ASSERT_TRUE(client.Login());
    EXPECT_FALSE(client.LoginName().isEmpty());
    QStringList announced;
    // Each announcement adds two strings: first the key that fetches the response, then the
    // identifier of its query.
    client.SetOnNewResponse([&](const QString& AUniqueKey, const QString& AQueryID) {
        announced << AUniqueKey << AQueryID;
    });

    const QString queryID =
        client.QNF1(QStringLiteral("MÜLLER"), QStringLiteral("HANS"), QString(),
                    QStringLiteral("M"), QStringLiteral("W"), QStringLiteral("01/02/1960"));
    EXPECT_EQ(queryID.size(), 22);
    // Nothing waits between the query and this check, so the announcement must arrive before QNF1
    // returns.
    ASSERT_EQ(announced.size(), 2);
    EXPECT_EQ(announced[1], queryID);
    QString perNo, responseQueryID, header, body;
    ASSERT_TRUE(client.GetResponse(announced[0], 45000.5, perNo, responseQueryID, header, body));
    EXPECT_EQ(responseQueryID, queryID);
    EXPECT_EQ(header, QLatin1String("QNF1"));
    // The body repeats the arguments one to a line. The empty third one keeps its blank line, and
    // the "Ü" must survive the way into the library and back.
    EXPECT_EQ(body, QStringLiteral("QNF1\r\nMÜLLER\r\nHANS\r\n\r\nM\r\nW\r\n01/02/1960"));

    const QString dialogID = client.QVEH_EXDialog();
    EXPECT_EQ(dialogID.size(), 22);
    EXPECT_NE(dialogID, queryID);

    // A body longer than its buffer comes back as the buffer's length.
    announced.clear();
    // "QGUN" and its line break take 6 characters, so 11994 more bring the body to 12000.
    client.QGUN(QString(12000 - 6, u'X'), false);
    ASSERT_EQ(announced.size(), 2);
    ASSERT_TRUE(client.GetResponse(announced[0], 0, perNo, responseQueryID, header, body));
    EXPECT_EQ(body.size(), TV_CIC_BODY_LENGTH);
    EXPECT_TRUE(body.startsWith(QLatin1String("QGUN\r\nXXX")));

    // The variables still hold the previous response, so this also shows that a failed fetch
    // empties them.
    EXPECT_FALSE(
        client.GetResponse(QStringLiteral("no such key"), 0, perNo, responseQueryID, header, body));
    EXPECT_TRUE(perNo.isEmpty() && responseQueryID.isEmpty() && header.isEmpty() && body.isEmpty());

    announced.clear();
    // Without a handler a query still answers its identifier, and the response is simply not
    // announced.
    client.SetOnNewResponse(nullptr);
    EXPECT_EQ(client.QGUNDialog().size(), 22);
    EXPECT_TRUE(announced.isEmpty());
}
