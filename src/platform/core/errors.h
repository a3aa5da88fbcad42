// The errors a component callback may raise. The engine catches them around every callback, logs one
// line naming the class, the callback and the cause, and calls the component again next frame.
// This is the only use of exceptions in the game.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace rt {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An unset or destroyed reference was read.
struct MissingReference : ScriptError {
    explicit MissingReference(const std::string& what) : ScriptError("missing reference: " + what) {}
};

// An index outside its list.
struct IndexOutOfRange : ScriptError {
    explicit IndexOutOfRange(const std::string& what) : ScriptError("index out of range: " + what) {}
};

// A text that should hold a number does not.
struct FormatError : ScriptError {
    explicit FormatError(const std::string& what) : ScriptError("format error: " + what) {}
};

// Raises IndexOutOfRange for `index` in a list of `size`. Out of line, so each list type's checked
// access below is a compare and a call rather than its own copy of the message and the throw.
[[noreturn]] void throwIndexOutOfRange(long long index, size_t size);

// Checked element access for the game's lists: raises IndexOutOfRange instead of reading past the end.
template <class List> auto& at(List& list, long long index) {
    if (index < 0 || static_cast<unsigned long long>(index) >= list.size())
        throwIndexOutOfRange(index, list.size());
    return list[static_cast<size_t>(index)];
}

} // namespace rt
