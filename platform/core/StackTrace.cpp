/*
 * Records raw return addresses with backtrace(), at most 64 frames, skipped ones included.
 */
#include "platform/core/StackTrace.h"

#include <execinfo.h>
#include <algorithm>

namespace core {

StackTrace StackTrace::Capture(int skipFrames) {
    constexpr int MaxFrames = 64;
    void* frames[MaxFrames];
    const int depth = backtrace(frames, MaxFrames);
    StackTrace trace;
    // The extra 1 drops Capture's own frame; the minimum gives an empty trace when more frames are
    // skipped than exist.
    const int first = std::min(depth, skipFrames + 1);
    trace.frames_.assign(frames + first, frames + depth);
    return trace;
}

}  // namespace core
