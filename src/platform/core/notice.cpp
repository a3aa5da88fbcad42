/*
 * Queues notices and hands out the text of one at a time, timed by the clock value the caller
 * passes in. Posting only appends; the queue moves on solely when the showing text is asked for,
 * all under one lock.
 */
#include "platform/core/notice.h"

#include <algorithm>
#include <mutex>

namespace rt {
namespace {

// The file store's writer posts from its own thread.
std::mutex gLock;

struct Notices {
    std::vector<Notice> posted;
    size_t next = 0;       // the first not yet shown to the end
    double shownFrom = -1; // when posted[next] was first shown
};

Notices& notices() {
    static Notices n;
    return n;
}

} // namespace

const char* noticeText(Notice notice) {
    switch (notice) {
    case Notice::CannotSave:
        return "Progress can't be saved on this device";
    case Notice::SaveReset:
        return "Your save was damaged; a fresh one was started";
    case Notice::SaveRepaired:
        return "Your save was damaged; what could be read was kept";
    case Notice::SavedHere:
        return "Progress is saved on this device only";
    }
    return "";
}

void postNotice(Notice notice) {
    const std::lock_guard hold(gLock);
    Notices& n = notices();
    // Shown notices stay in the list, so a kind already shown is also found here and not repeated.
    if (std::find(n.posted.begin(), n.posted.end(), notice) == n.posted.end()) n.posted.push_back(notice);
}

std::vector<Notice> postedNotices() {
    const std::lock_guard hold(gLock);
    return notices().posted;
}

std::string noticeShowing(double seconds) {
    const std::lock_guard hold(gLock);
    Notices& n = notices();
    while (n.next < n.posted.size()) {
        // A clock that went backwards restarts the current notice's time, rather than holding it
        // until the clock catches up.
        if (n.shownFrom < 0 || seconds < n.shownFrom) n.shownFrom = seconds;
        if (seconds - n.shownFrom < kNoticeSeconds) return noticeText(n.posted[n.next]);
        ++n.next;
        // The next pass starts the following notice at this same moment: two notices first asked
        // for at 10 show from 10 and from 15.
        n.shownFrom = -1;
    }
    return {};
}

void clearNotices() {
    const std::lock_guard hold(gLock);
    notices() = {};
}

} // namespace rt
