/*
 * Appends JSON text to one string as the calls come in. A single flag, needComma_, says whether
 * the next item must be preceded by a comma: separate() reads and sets it, and opening a container
 * or writing a key clears it. No nesting is tracked, so callers must balance begin and end and
 * give each key one value.
 */
#include "host/json_writer.h"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/number_read.h"
#include "platform/core/text.h"

namespace rt::host {

// Writing a:1 and then b:2 in an object: the brace clears the flag, key a needs no comma, its
// colon clears the flag again for 1, and 1 leaves it set, so key b gets the comma.
void JsonWriter::separate() {
    if (needComma_) out_ += ',';
    needComma_ = true;
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    needComma_ = false;
    return *this;
}
JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    // The closed container is itself an item of its parent, so whatever follows it needs a comma.
    needComma_ = true;
    return *this;
}
JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    needComma_ = false;
    return *this;
}
JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view k) {
    string(k);
    out_ += ':';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view s) {
    separate();
    out_ += '"';
    // Read as unsigned so that bytes from 0x80 up do not turn negative and pass for control
    // characters; UTF-8 text goes through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out_ += buf;
            } else {
                out_ += static_cast<char>(c);
            }
        }
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::number(float f) {
    // JSON has no infinity or NaN. This comes before separate() because null() calls it too, and a
    // second call would add a stray comma.
    if (!std::isfinite(f)) return null();
    separate();
    out_ += formatFloat(f);
    return *this;
}

JsonWriter& JsonWriter::number(double d) {
    if (!std::isfinite(d)) return null();
    separate();
    char buf[32];
    // The fallback: 17 significant digits identify any double. The loop stops far earlier for
    // simple values, at one digit for 0.1.
    std::snprintf(buf, sizeof buf, "%.17g", d);
    // Prefer the shortest text that reads back the same.
    for (int p = 1; p <= 17; ++p) {
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", p, d);
        double back = 0;
        if (readNumber(shorter, back) && back == d) {
            out_ += shorter;
            return *this;
        }
    }
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::number(long long i) {
    separate();
    out_ += std::to_string(i);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool b) {
    separate();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    return *this;
}

// Picks the JSON form by the type the Value holds; a list calls value() again for each element, so
// lists may nest.
JsonWriter& JsonWriter::value(const Value& v) {
    struct Visit {
        JsonWriter& w;
        void operator()(std::monostate) const { w.null(); }
        void operator()(bool b) const { w.boolean(b); }
        void operator()(int i) const { w.number(static_cast<long long>(i)); }
        void operator()(float f) const { w.number(f); }
        void operator()(const std::string& s) const { w.string(s); }
        void operator()(Vec3 p) const { w.beginArray().number(p.x).number(p.y).number(p.z).endArray(); }
        void operator()(Color c) const {
            w.beginArray().number(c.r).number(c.g).number(c.b).number(c.a).endArray();
        }
        void operator()(Id id) const {
            // Resolved at the time of writing, so the text shows the object's current path.
            GameObject* o = resolveObject(id);
            if (o)
                w.string(o->path());
            else
                w.null();
        }
        void operator()(const std::vector<Value>& list) const {
            w.beginArray();
            for (const Value& e : list) w.value(e);
            w.endArray();
        }
    };
    std::visit(Visit{*this}, v.v);
    return *this;
}

} // namespace rt::host
