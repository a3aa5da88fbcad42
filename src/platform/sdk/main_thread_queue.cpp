/*
 * Collects callbacks under a lock and runs them in batches outside it.
 */
#include "platform/sdk/main_thread_queue.h"

#include "platform/core/log.h"

namespace rt {

void MainThreadQueue::post(rt::Function<void()> fn) {
    // Empty callbacks are dropped here, so drain() can call each entry unchecked.
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
}

size_t MainThreadQueue::drain() {
    std::vector<rt::Function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped under the lock, so callbacks run unlocked and may post again.
        batch.swap(queue_);
    }
    for (auto& fn : batch) {
        // One failing callback must not lose the ones behind it.
        try {
            fn();
        } catch (const std::exception& e) {
            logError(std::string("main-thread hand-over: ") + e.what());
        }
    }
    return batch.size();
}

size_t MainThreadQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

} // namespace rt
