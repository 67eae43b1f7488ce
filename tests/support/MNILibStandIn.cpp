// The master-name link library for the tests: it answers the number a test
// sets and remembers how it was called. Built a second time without its link
// export (MNILIB_WITHOUT_LINK).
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
}  // namespace

EXPORT int SetAppHandle(std::intptr_t handle) {
    appHandle = handle;
    return 0;
}

#ifndef MNILIB_WITHOUT_LINK
// Writes at most the 25 bytes of the buffer: an answer of 25 characters or
// more fills it without an end.
EXPORT void MasterNameIndex_Linked(const char* indexNo, const char* userName,
                                   const char* programName, char* result) {
    ++calls;
    lastArguments = std::string(indexNo) + "|" + userName + "|" + programName;
    if (duringCall) duringCall();
    std::memcpy(result, answer.c_str(), std::min<std::size_t>(answer.size() + 1, 25));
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
