// The master-name link library's stand-in, MNILib.so: its window searches
// the master name index and answers the record chosen.
#include "libs/MNIIndex.h"
#include "libs/StandInHost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

using namespace standin;

namespace {

// The answer into the program's buffer of 25 bytes.
void Answer(char* result, const QString& number) {
    const QByteArray text = number.toLocal8Bit().left(24);
    std::memcpy(result, text.constData(), static_cast<std::size_t>(text.size()) + 1);
}

}  // namespace

EXPORT int TvAttachHost(const TvLibraryHost* host) {
    return AttachHost(host);
}

// The window's owner comes from the host table.
EXPORT int SetAppHandle(std::intptr_t) {
    return 0;
}

// With an empty number, a search; with a number, the window opens on its
// record. Answers the number chosen, or empty text.
EXPORT void MasterNameIndex_Linked(const char* indexNo, const char*, const char*, char* result) {
    Answer(result, {});
    try {
        TfrmMNISearch form(ParentWidget());
        const QString number = QString::fromLocal8Bit(indexNo).trimmed();
        if (!number.isEmpty() && !form.ShowFound([&] { return FindName(number); })) return;
        if (ShowModal(form) == QDialog::Accepted) Answer(result, form.Chosen());
    } catch (const HostError& e) {
        ShowError(e.Message());
    }
}

// What Search runs: each record found as its number, last, first and middle
// name, DOB, race, sex and address (UTF-8). The number of records, or -1
// after a failure, which is shown.
EXPORT int MasterNameIndex_Search(const char* lastName, const char* firstName,
                                  void (*row)(void* context, const char* const* values, int count),
                                  void* context) {
    try {
        return SendFound(SearchNames(QString::fromUtf8(lastName), QString::fromUtf8(firstName)),
                         row, context);
    } catch (const HostError& e) {
        ShowError(e.Message());
        return -1;
    }
}
