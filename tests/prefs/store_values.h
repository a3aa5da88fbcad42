// What the preference-store tests share: a file store that saves at once and never retries by
// itself, so every save a test sees is one it asked for, and whole-number values.
#pragma once

#include <chrono>

#include "platform/prefs/file_prefs.h"
#include "platform/prefs/prefs.h"

namespace rt::test {

inline const FilePrefsOptions kSaveAtOnce{std::chrono::milliseconds(0), std::chrono::hours(1)};

inline PrefValue intValue(int i) { return {PrefType::Int, i, 0.0f}; }

} // namespace rt::test
