// The game's log: levelled lines, kept for the driver's `dump log` and echoed to standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Thread-safe. Lines at Warning and Error are kept until takeKept() reads them.
void log(LogLevel level, std::string_view text);
inline void logInfo(std::string_view text) { log(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { log(LogLevel::Warning, text); }
inline void logError(std::string_view text) { log(LogLevel::Error, text); }

// Returns the kept lines and forgets them.
std::vector<LogLine> takeKeptLog();
// Echo to standard error: on by default; tests and the driver may turn it off.
void setLogEcho(bool echo);
// Lines at or above this level are echoed.
void setLogEchoLevel(LogLevel level);

} // namespace rt
