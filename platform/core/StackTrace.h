#pragma once

#include <vector>

namespace core {

// The return addresses of the calling thread at one moment. Only the
// addresses are taken; turning them into names is left to whoever reports them.
class StackTrace {
public:
    // The caller's stack, without the frames of Capture itself.
    static StackTrace Capture(int skipFrames = 0);
    const std::vector<void*>& Frames() const { return frames_; }

private:
    std::vector<void*> frames_;
};

}  // namespace core
