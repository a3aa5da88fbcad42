/*
 * Checks a list of key and value pairs once, on construction, then answers lookups by a linear
 * scan in list order.
 */
#include "platform/core/record.h"

#include <algorithm>

#include "platform/core/errors.h"

namespace rt {

Record::Record(const Value& v, const char* what, std::initializer_list<std::string_view> allowed)
    : what_(what) {
    for (const Value& item : v.asList(what)) {
        const auto* pair = item.is<std::vector<Value>>() ? &item.asList() : nullptr;
        // The size is tested before the first element is touched, so a malformed entry raises
        // FormatError.
        if (!pair || pair->size() != 2 || !(*pair)[0].is<std::string>())
            throw FormatError(what_ + " wants an object of named entries, got " + v.describe());
        const std::string& key = (*pair)[0].asString();
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            throw FormatError(what_ + " has no entry \"" + key + "\"");
        // Only the key is copied. The value stays in `v`, which must outlive this Record and stay
        // unmodified.
        entries_.emplace_back(key, &(*pair)[1]);
    }
}

const Value* Record::find(std::string_view key) const {
    // With a repeated key the first entry wins.
    for (const auto& [k, value] : entries_)
        if (k == key) return value;
    return nullptr;
}

const Value& Record::at(std::string_view key) const {
    if (const Value* v = find(key)) return *v;
    throw FormatError(what_ + " needs an entry \"" + std::string(key) + "\"");
}

Value Record::make(std::vector<std::pair<std::string, Value>> entries) {
    std::vector<Value> out;
    out.reserve(entries.size());
    for (auto& [key, value] : entries) out.push_back(std::vector<Value>{Value(key), std::move(value)});
    return out;
}

} // namespace rt
