// The hand-over from any thread to the engine's main thread: callbacks posted here run, in the order
// posted, when the main thread drains the queue at its one fixed point of the frame.
#pragma once

#include <mutex>
#include <vector>

#include "platform/core/function.h"

namespace rt {

class MainThreadQueue {
public:
    // Any thread.
    void post(rt::Function<void()> fn);
    // Main thread. Runs what was posted before the call; callbacks posted while draining wait for the
    // next drain, so a callback that posts again cannot hold up the frame. Returns how many ran.
    size_t drain();
    size_t size() const;

private:
    mutable std::mutex mutex_;
    // A vector, not a deque: it is only appended to and swapped out whole, and a deque's block
    // bookkeeping costs the browser build kilobytes of code.
    std::vector<rt::Function<void()>> queue_;
};

} // namespace rt
