// The text form of a preference store, shared by the file and browser back ends.
//
//   runtoss-prefs 1
//   float<TAB>GiftBar<TAB>0x1.4p+1
//   int<TAB>Level<TAB>3
//
// One line per key, sorted by key: type, key, value. Keys are escaped so that the text is printable
// ASCII whatever bytes a key holds (\\ \t \n \r and \xHH for every other byte outside 0x20..0x7e).
// Ints are decimal; floats are hex floats (hex_float.h), so they read back bit for bit.
#pragma once

#include "platform/prefs/prefs.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// A text larger than this is not a preference store; it is treated as damaged rather than read.
inline constexpr std::size_t kMaxPrefsBytes = 4u << 20;

struct ParsedPrefs {
    // Every line that could be read; for a key given twice, the first.
    PrefMap entries;
    // Lines that could not be read (a missing or unknown first line counts as one); 0 means clean.
    std::size_t badLines = 0;
    // 1-based number of the first such line; 0 when there is none.
    std::size_t firstBadLine = 0;
};

// Reads as much of `text` as it can; never fails. Blank lines are skipped, and a line may end in
// "\r\n" so a file saved by a text editor on another system still reads.
ParsedPrefs parsePrefsText(std::string_view text);

std::string formatPrefsText(const PrefMap& entries);

// "<base>.damaged-<n>": the name a damaged store is kept under, never reused.
std::string damagedName(std::string_view base, int n);

// "3 unreadable lines, the first is line 7", for the log.
std::string describeDamage(const ParsedPrefs& parsed);

} // namespace rt
