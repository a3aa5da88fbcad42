// A list of handlers that the advertising stand-in raises from its worker thread, as a real network's
// SDK does. Handlers run on the raising thread: game code that touches the scene hands over to the main
// thread first (rt::ads::runOnMainThread).
#pragma once

#include <mutex>
#include <vector>

#include "platform/core/function.h"

namespace rt::ads {

template <class... Args> class Notification {
public:
    using Handler = rt::Function<void(const Args&...)>;

    void add(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back(std::move(handler));
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.clear();
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_.size();
    }
    // Calls a snapshot of the handlers, outside the lock, so a handler may add more.
    void raise(const Args&... args) const {
        std::vector<Handler> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            snapshot = handlers_;
        }
        for (const Handler& h : snapshot) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

} // namespace rt::ads
