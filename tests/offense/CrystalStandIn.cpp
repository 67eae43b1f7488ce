// A report library for the tests: it remembers the report it was asked to
// show, and how often.
#include <string>

namespace {
std::wstring lastReport;
int calls = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void GetParametersAndShow(void*, void (*AProc)(),
                                                                 const wchar_t* sName) {
    lastReport = sName;
    ++calls;
    if (AProc) AProc();
}

__attribute__((visibility("default"))) const wchar_t* LastReport() {
    return lastReport.c_str();
}

__attribute__((visibility("default"))) int Calls() {
    return calls;
}
}
