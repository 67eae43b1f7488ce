#pragma once

#include "foundation/utConfigInfo.h"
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

// The master-name link library of the tests, copied into the site's library
// folder, and the test's hold on that copy to set its answer and read its
// calls (through dlopen: QLibrary objects of one file share a count that one
// of them can end for all). When it goes, the program's hold on the library
// goes too, so that the next test loads its own.
class MNILibStandIn {
public:
    explicit MNILibStandIn(bool withLink = true)
        : file_(os::NativePath(GetLibFolder() + QStringLiteral("MNILib.so"))) {
        QDir().mkpath(QFileInfo(file_).absolutePath());
        QFile::remove(file_);
        if (!QFile::copy(QString::fromUtf8(withLink ? TEST_MNILIB : TEST_MNILIB_WITHOUT_LINK),
                         file_))
            throw std::runtime_error("the link library could not be copied into the site");
        library_ = dlopen(QFile::encodeName(file_).constData(), RTLD_NOW);
        if (!library_) throw std::runtime_error(dlerror());
    }
    ~MNILibStandIn() {
        SetAnswer({});
        SetDuringCall(nullptr);
        try {
            MasterNameIndexLink({}, {}, {}, true);
        } catch (const Exception&) {
            // Not loaded, and no file to load.
        }
        dlclose(library_);
    }
    MNILibStandIn(const MNILibStandIn&) = delete;
    MNILibStandIn& operator=(const MNILibStandIn&) = delete;

    const QString& File() const { return file_; }
    void SetAnswer(const QString& number) {
        Proc<void (*)(const char*)>("TestSetAnswer")(number.toLocal8Bit().constData());
    }
    // A routine the library runs while its window would be up.
    void SetDuringCall(void (*routine)()) {
        Proc<void (*)(void (*)())>("TestSetDuringCall")(routine);
    }
    int Calls() { return Proc<int (*)()>("TestCalls")(); }
    // "index number|user name|program name" of the last call.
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
    void* library_ = nullptr;
};

}  // namespace test
