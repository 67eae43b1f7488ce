#pragma once

#include "foundation/utConfigInfo.h"
#include "tests/support/TestEnvironment.h"
#include "involvements/utMNILink.h"
#include "platform/core/Exceptions.h"
#include "platform/os/Paths.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <stdexcept>

namespace test {

// A link library of the tests, copied into the site's library folder, and the
// test's hold on that copy to set its answer and read its calls (through
// dlopen: QLibrary objects of one file share a count that one of them can end
// for all). When it goes, the program's hold on the library goes too, so that
// the next test loads its own.
class LinkLibStandIn {
public:
    // release: a call that makes the program unload its library.
    LinkLibStandIn(const char* fileName, const char* built, void (*release)())
        : file_(os::NativePath(GetLibFolder() + QLatin1String(fileName))), release_(release) {
        QDir().mkpath(QFileInfo(file_).absolutePath());
        QFile::remove(file_);
        if (!QFile::copy(test::BuildPath(built), file_))
            throw std::runtime_error("the link library could not be copied into the site");
        library_ = dlopen(QFile::encodeName(file_).constData(), RTLD_NOW);
        if (!library_) throw std::runtime_error(dlerror());
    }
    ~LinkLibStandIn() {
        SetAnswer({});
        SetDuringCall(nullptr);
        try {
            release_();
        } catch (const Exception&) {
            // Not loaded, and no file to load.
        }
        dlclose(library_);
    }
    LinkLibStandIn(const LinkLibStandIn&) = delete;
    LinkLibStandIn& operator=(const LinkLibStandIn&) = delete;

    const QString& File() const { return file_; }
    void SetAnswer(const QString& number) {
        Proc<void (*)(const char*)>("TestSetAnswer")(number.toLocal8Bit().constData());
    }
    // A routine the library runs while its window would be up.
    void SetDuringCall(void (*routine)()) {
        Proc<void (*)(void (*)())>("TestSetDuringCall")(routine);
    }
    int Calls() { return Proc<int (*)()>("TestCalls")(); }
    // The texts of the last call joined by '|'.
    QString LastArguments() {
        return QString::fromLocal8Bit(Proc<const char* (*)()>("TestLastArguments")());
    }
    std::intptr_t AppHandle() { return Proc<std::intptr_t (*)()>("TestAppHandle")(); }

private:
    template <typename P>
    P Proc(const char* name) {
        return reinterpret_cast<P>(dlsym(library_, name));
    }

    QString file_;
    void (*release_)();
    void* library_ = nullptr;
};

// The master-name link library; without its link export when withLink is false.
class MNILibStandIn : public LinkLibStandIn {
public:
    explicit MNILibStandIn(bool withLink = true)
        : LinkLibStandIn("MNILib.so", withLink ? TEST_MNILIB : TEST_MNILIB_WITHOUT_LINK,
                         [] { MasterNameIndexLink({}, {}, {}, true); }) {}
};

// The master-business link library.
class MBILibStandIn : public LinkLibStandIn {
public:
    MBILibStandIn()
        : LinkLibStandIn("MBILib.so", TEST_MBILIB,
                         [] { MasterBusinessIndexLink({}, {}, {}, true); }) {}
};

}  // namespace test
