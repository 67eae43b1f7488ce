/*
 * Puts different files in place of one library in a temporary site, then loads it through
 * TNamedLibrary and checks the outcome. Place decides what the loader will find, ErrorOf turns a
 * thrown error into text to compare, and Hold keeps the library in memory so that its attach
 * counter can be read across loads and unloads. The tests share the fixture's host table, whose
 * address is handed to the library on loading. Place has to run before Hold or Load, since both
 * open the file it leaves behind.
 */
#include "foundation/TvLibraryHost.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utNamedLibrary.h"
#include "platform/core/Exceptions.h"
#include "platform/os/Paths.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestSite.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

// Libraries loaded by name from the site's library folder: the two ways
// their failures are reported, and the host table handed to each load.

namespace {

// WithoutHost is a real library that exports SetAppHandle but not MasterNameIndex_Linked;
// NotALibrary is a text file under the library's name.
enum class Placed { Nothing, WithHost, WithoutHost, NotALibrary };

class NamedLibraryTest : public ::testing::Test {
protected:
    // The tests ask for MNILib.dll, yet the file looked for is MNILib.so in the library folder, so
    // this is the name Place has to write.
    static QString File() { return os::NativePath(GetLibFolder() + QStringLiteral("MNILib.so")); }
    // The test library as MNILib.so in the library folder.
    void Place(Placed what) {
        const QString file = File();
        QDir().mkpath(QFileInfo(file).absolutePath());
        // QFile::copy does not overwrite an existing file, so what an earlier case left must be
        // removed first. For Placed::Nothing this removal is the whole job.
        QFile::remove(file);
        if (what == Placed::NotALibrary) {
            QFile text(file);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("not a library");
        } else if (what != Placed::Nothing) {
            ASSERT_TRUE(
                QFile::copy(test::BuildPath(what == Placed::WithHost ? TEST_MNILIB
                                                                       : TEST_MNILIB_WITHOUT_LINK),
                            file));
        }
    }
    // The test's own hold on the library in the folder, which keeps its
    // counts while the program's loads come and go.
    struct Hold {
        // Opening a file that is already loaded yields the same library with one more reference.
        // While this reference lasts, an Unload by the program cannot drop the library's static
        // data, so the counter goes on from where it was.
        void* library = dlopen(QFile::encodeName(File()).constData(), RTLD_NOW);
        ~Hold() { dlclose(library); }
        int AttachCalls() const {
            return reinterpret_cast<int (*)()>(dlsym(library, "TestAttachCalls"))();
        }
    };

    // Declared before program_, whose initializer reads site_.Root().
    test::TestSite site_;
    test::ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    // A table no library of these tests calls into.
    TvLibraryHost host_{TV_HOST_VERSION, sizeof(TvLibraryHost),
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr,         nullptr,
                        nullptr};
};

// Returns the message of a thrown Exception, or an empty string if the step went through.
// Exceptions of other types pass on to the test framework.
QString ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

TEST_F(NamedLibraryTest, FailuresAreReportedAsTheCallerAsks) {
    // The two ways of reporting quote the file differently: Link errors use the path as built
    // here, System errors its native form.
    const QString path = GetLibFolder() + QStringLiteral("MNILib.so");
    const QString native = os::NativePath(path);
    const struct {
        const char* name;
        Placed placed;
        TLibraryErrors errors;
        const char* proc;  // resolved after the load
        QString expected;  // the start of the error; empty: none
    } cases[] = {
        {"a missing file names the path", Placed::Nothing, TLibraryErrors::Link, nullptr,
         path + QStringLiteral(" not found")},
        {"a file that is no library", Placed::NotALibrary, TLibraryErrors::Link, nullptr,
         QStringLiteral("Error loading ") + path},
        {"a missing export names it and the file", Placed::WithoutHost, TLibraryErrors::Link,
         "MasterNameIndex_Linked", QStringLiteral("MasterNameIndex_Linked not found in MNILib.so")},
        {"the system's text names the missing file", Placed::Nothing, TLibraryErrors::System,
         nullptr, QStringLiteral("Cannot load library ") + native},
        {"and the file that is no library", Placed::NotALibrary, TLibraryErrors::System, nullptr,
         QStringLiteral("Cannot load library ") + native},
        {"and the missing export", Placed::WithoutHost, TLibraryErrors::System,
         "MasterNameIndex_Linked",
         QStringLiteral("Cannot resolve symbol \"MasterNameIndex_Linked\" in ") + native},
        {"a library without the host's export loads", Placed::WithoutHost, TLibraryErrors::System,
         "SetAppHandle", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.placed);
        // Built anew for each case, because the way errors are reported is fixed in the
        // constructor.
        TNamedLibrary library(QStringLiteral("MNILib.dll"), c.errors, &host_);
        // Load and Resolve share one step, so the first failure supplies the text: when the load
        // fails, Resolve is not reached.
        const QString error = ErrorOf([&] {
            library.Load();
            if (c.proc) library.Resolve(c.proc);
        });
        if (c.expected.isEmpty())
            EXPECT_EQ(error, QString());
        else
            EXPECT_TRUE(error.startsWith(c.expected)) << error.toStdString();
        // A missing export does not undo the load: in the WithoutHost cases the library stays
        // loaded even after Resolve has thrown.
        EXPECT_EQ(library.Loaded(), c.placed == Placed::WithoutHost);
        // Also runs after failed loads, so Unload must accept a library that is not loaded.
        library.Unload();
    }
}

TEST_F(NamedLibraryTest, AFailedLoadKeepsNothingAndTheNextOneLoads) {
    // One object is used for both attempts, since the point is that the failure leaves no state
    // behind that would block the second Load.
    TNamedLibrary library(QStringLiteral("MNILib.dll"), TLibraryErrors::System, &host_);
    Place(Placed::Nothing);
    EXPECT_THROW(library.Load(), Exception);
    EXPECT_FALSE(library.Loaded());
    Place(Placed::WithHost);
    library.Load();
    EXPECT_TRUE(library.Loaded());
    EXPECT_NE(library.Resolve("MasterNameIndex_Linked"), nullptr);
    library.Unload();
}

TEST_F(NamedLibraryTest, TheHostTableGoesToEachLoadOnce) {
    Place(Placed::WithHost);
    // Taken before the first Load, so that the counter covers the loads below. Opening the library
    // this way does not count as an attach: the first Load brings the count to 1.
    const Hold hold;
    TNamedLibrary library(QStringLiteral("MNILib.dll"), TLibraryErrors::Link, &host_);
    library.Load();
    // A second Load while loaded must not hand over the table again.
    library.Load();
    EXPECT_EQ(hold.AttachCalls(), 1) << "loaded once";
    const auto kept = library.GetProc<const TvLibraryHost* (*)()>("TestHost");
    // The library keeps the address it was given, not a copy, so the table must outlive the time
    // the library is loaded.
    EXPECT_EQ(kept(), &host_);
    library.Unload();

    // The library never left memory because of hold, so a count of 2 shows that Load itself passes
    // the table again after an Unload.
    library.Load();
    EXPECT_EQ(hold.AttachCalls(), 2) << "loaded again";
    library.Unload();

    // A library that refuses the table is not used.
    TvLibraryHost older = host_;
    // A version one above TV_HOST_VERSION makes the library turn the table down. The caller sees
    // the same error as for a file that cannot be loaded, and the object ends up not loaded.
    older.version = TV_HOST_VERSION + 1;
    TNamedLibrary refusing(QStringLiteral("MNILib.dll"), TLibraryErrors::Link, &older);
    EXPECT_EQ(ErrorOf([&] { refusing.Load(); }),
              QStringLiteral("Error loading ") + GetLibFolder() + QStringLiteral("MNILib.so"));
    EXPECT_FALSE(refusing.Loaded());
}

}  // namespace
