// A report library for the tests: it remembers the report it was asked to
// show, and how often.
#include "foundation/TvReportLibrary.h"

#include <string>

namespace {
std::string lastReport;
int calls = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) TvReportGetParametersAndShow GetParametersAndShow;

__attribute__((visibility("default"))) void GetParametersAndShow(uintptr_t, TvReportDoneProc proc,
                                                                 void* context,
                                                                 const char* reportFile) {
    lastReport = reportFile;
    ++calls;
    if (proc) proc(context);
}

__attribute__((visibility("default"))) const char* LastReport() {
    return lastReport.c_str();
}

__attribute__((visibility("default"))) int Calls() {
    return calls;
}
}
