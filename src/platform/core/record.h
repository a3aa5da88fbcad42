// Structured field values (a button binding, an animator state): the content loader hands a JSON
// object over as a list of [key, value] pairs in file order. Record reads such a list by key and
// reports a missing or unknown key as a FormatError naming it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"

namespace rt {

class Record {
public:
    // Raises FormatError when `v` is not a list of [key, value] pairs, or when a key is not one of
    // `allowed`.
    Record(const Value& v, const char* what, std::initializer_list<std::string_view> allowed);

    // Null when the key is absent.
    const Value* find(std::string_view key) const;
    // Raises FormatError when the key is absent.
    const Value& at(std::string_view key) const;

    // Builds the pair list that Record reads, for field getters.
    static Value make(std::vector<std::pair<std::string, Value>> entries);

private:
    std::string what_;
    std::vector<std::pair<std::string, const Value*>> entries_;
};

} // namespace rt
