/*
 * Prints lines to standard error and keeps warnings and errors in one process-wide buffer, with a
 * single mutex over both. What is printed and what is kept are decided separately, so changing the
 * echo never alters what a later take returns.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace rt {
namespace {

// Bounded so a component that fails every frame for hours cannot eat the memory.
constexpr size_t kMaxKept = 10000;

struct LogState {
    std::mutex mutex;
    std::vector<LogLine> kept;
    size_t dropped = 0;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Warning;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

} // namespace

void log(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Comes before the tests below, so a line turned away by a full buffer is still printed.
    if (s.echo && level >= s.echoLevel)
        std::fprintf(stderr, "%s: %.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    if (level == LogLevel::Info) return;
    if (s.kept.size() >= kMaxKept) {
        ++s.dropped;
        return;
    }
    s.kept.push_back({level, std::string(text)});
}

std::vector<LogLine> takeKeptLog() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<LogLine> out;
    out.swap(s.kept);
    // The overflow becomes one extra last line: after 10003 warnings a take returns 10001 lines,
    // the last counting 3 dropped.
    if (s.dropped) {
        out.push_back({LogLevel::Warning, std::to_string(s.dropped) + " more log lines were dropped"});
        s.dropped = 0;
    }
    return out;
}

void setLogEcho(bool echo) {
    std::lock_guard lock(state().mutex);
    state().echo = echo;
}

void setLogEchoLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().echoLevel = level;
}

} // namespace rt
