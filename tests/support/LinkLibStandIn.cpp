// The master indexes' link libraries for the tests: they answer the number a
// test sets and remember how they were called. Built as MNILib.so, once more
// without its link export and without taking the host table
// (MNILIB_WITHOUT_LINK), and as MBILib.so (MBILIB).
#include "foundation/TvLibraryHost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string answer;
std::string lastArguments;
int calls = 0;
std::intptr_t appHandle = -1;
void (*duringCall)() = nullptr;
int attachCalls = 0;
const TvLibraryHost* host = nullptr;

// Counts the call and keeps its texts joined by '|'; then runs what the test
// set to run while the window would be up, and answers. Writes at most the 25
// bytes of the buffer: an answer of 25 characters or more fills it without
// an end.
template <typename... Texts>
void Answer(char* result, const char* first, const Texts*... rest) {
    ++calls;
    lastArguments = first;
    ((lastArguments += "|", lastArguments += rest), ...);
    if (duringCall) duringCall();
    std::memcpy(result, answer.c_str(), std::min<std::size_t>(answer.size() + 1, 25));
}
}  // namespace

EXPORT int SetAppHandle(std::intptr_t handle) {
    appHandle = handle;
    return 0;
}

#if defined(MBILIB)
EXPORT void MasterBusinessIndex_Linked(const char* indexNo, const char* userName,
                                       const char* programName, char* result) {
    Answer(result, indexNo, userName, programName);
}

EXPORT void MasterBusinessLink(const char* userName, const char* programName, const char* info,
                               const char* business, const char* contact, const char* phone,
                               const char* streetNum, const char* streetDir, const char* street,
                               const char* aptLot, const char* city, const char* state,
                               const char* zip, const char* geoArea, const char* geoSub1,
                               const char* geoSub2, const char* geoSub3, const char* infoAgain,
                               const char* latitude, const char* longitude, const char* county,
                               char* result) {
    Answer(result, userName, programName, info, business, contact, phone, streetNum, streetDir,
           street, aptLot, city, state, zip, geoArea, geoSub1, geoSub2, geoSub3, infoAgain,
           latitude, longitude, county);
}
#elif !defined(MNILIB_WITHOUT_LINK)
EXPORT void MasterNameIndex_Linked(const char* indexNo, const char* userName,
                                   const char* programName, char* result) {
    Answer(result, indexNo, userName, programName);
}
#endif

#ifndef MNILIB_WITHOUT_LINK
// Keeps a table of its own version only.
EXPORT int TvAttachHost(const TvLibraryHost* table) {
    ++attachCalls;
    if (table->version != TV_HOST_VERSION || table->size != sizeof(TvLibraryHost)) return 1;
    host = table;
    return 0;
}
#endif

// What the tests set and read.
EXPORT void TestSetAnswer(const char* text) {
    answer = text;
}
EXPORT void TestSetDuringCall(void (*routine)()) {
    duringCall = routine;
}
EXPORT int TestCalls() {
    return calls;
}
EXPORT const char* TestLastArguments() {
    return lastArguments.c_str();
}
EXPORT std::intptr_t TestAppHandle() {
    return appHandle;
}
EXPORT int TestAttachCalls() {
    return attachCalls;
}
EXPORT const TvLibraryHost* TestHost() {
    return host;
}
