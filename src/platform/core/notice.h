// What the player is told outside the game's own panels, in a small box over the game: that progress
// cannot be kept on this device, or that a damaged save was set aside. The storage posts them; the
// renderer shows each one once a run, for a few seconds, one after another. Safe from any thread.
#pragma once

#include <string>
#include <vector>

namespace rt {

enum class Notice {
    CannotSave,   // the storage is missing, refused or full: the game plays on from memory
    SaveReset,    // the save was damaged and nothing of it could be read
    SaveRepaired, // the save was damaged; the values that could be read were kept
    SavedHere,    // the page's host could not keep the save; this device keeps it instead
};

// The words the player sees.
const char* noticeText(Notice notice);

// Posts `notice`; a kind already posted in this run is not posted again.
void postNotice(Notice notice);
// Every notice posted in this run, in order.
std::vector<Notice> postedNotices();
// The text to show at `seconds` on the host's clock; empty when none. Each notice is shown for
// kNoticeSeconds from the first time it is asked for, then the next one.
inline constexpr double kNoticeSeconds = 5;
std::string noticeShowing(double seconds);
// Forgets every notice (tests).
void clearNotices();

} // namespace rt
