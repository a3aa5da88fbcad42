// A small JSON writer for the driver's dump lines: floats in their shortest round-trip form.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace rt::host {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view k);
    JsonWriter& string(std::string_view s);
    JsonWriter& number(double d);
    JsonWriter& number(float f);
    JsonWriter& number(long long i);
    JsonWriter& boolean(bool b);
    JsonWriter& null();
    // A registry value: vectors as arrays, object handles as paths (null when unset or gone).
    JsonWriter& value(const Value& v);
    // Already-formed JSON.
    JsonWriter& raw(std::string_view json);
    const std::string& str() const { return out_; }

private:
    void separate();
    std::string out_;
    bool needComma_ = false;
};

} // namespace rt::host
