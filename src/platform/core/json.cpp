#include "platform/core/json.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/core/number_read.h"

namespace rt {

long long Json::asLongLong() const {
    switch (kind_) {
    case Kind::Signed:
        return number_.whole;
    case Kind::Unsigned:
        return static_cast<long long>(number_.natural);
    default:
        return static_cast<long long>(number_.real);
    }
}

double Json::asDouble() const {
    switch (kind_) {
    case Kind::Signed:
        return static_cast<double>(number_.whole);
    case Kind::Unsigned:
        return static_cast<double>(number_.natural);
    default:
        return number_.real;
    }
}

float Json::asFloat() const {
    switch (kind_) {
    case Kind::Signed:
        return static_cast<float>(number_.whole);
    case Kind::Unsigned:
        return static_cast<float>(number_.natural);
    default:
        return static_cast<float>(number_.real);
    }
}

const Json* Json::find(std::string_view key) const {
    auto it = std::lower_bound(members_.begin(), members_.end(), key,
                               [](const Member& m, std::string_view k) { return m.key < k; });
    return it != members_.end() && it->key == key ? &it->value : nullptr;
}

// Recursive descent over the text; every method returns false at the first fault.
class Json::Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool document(Json& out) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        if (!value(out, 0)) return false;
        return end();
    }

    // The document checked whole, its member at the key path [key, last) built into `out` and the
    // rest only read.
    bool member(const std::string_view* key, const std::string_view* last, Json& out) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        space();
        if (key != last && more() && peek() == '{') {
            if (!skipObject(1, key, last, &out)) return false;
        } else if (!skip(0)) {
            return false;
        }
        return end();
    }

private:
    bool end() {
        space();
        // A NUL byte after the value ends the text, as it would a C string.
        return !more() || peek() == '\0';
    }

    // The checks of `value`, with nothing kept.
    bool skip(int depth) {
        space();
        if (!more()) return false;
        switch (peek()) {
        case '{':
            return skipObject(depth + 1);
        case '[':
            return skipArray(depth + 1);
        case '"':
            scratch_.clear();
            return string(scratch_);
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default: {
            Json ignored;
            return number(ignored);
        }
        }
    }

    bool skipArray(int depth) {
        if (depth > kMaxNesting) return false;
        ++at_;
        space();
        if (more() && peek() == ']') return ++at_, true;
        for (;;) {
            if (!skip(depth)) return false;
            space();
            if (!more()) return false;
            if (peek() == ']') return ++at_, true;
            if (peek() != ',') return false;
            ++at_;
        }
    }

    // Skips an object, except that, when `found` is given, the member at the key path [want, last)
    // is built into it.
    bool skipObject(int depth, const std::string_view* want = nullptr, const std::string_view* last = nullptr,
                    Json* found = nullptr) {
        if (depth > kMaxNesting) return false;
        ++at_;
        space();
        if (more() && peek() == '}') return ++at_, true;
        for (;;) {
            space();
            scratch_.clear();
            if (!more() || peek() != '"' || !string(scratch_)) return false;
            space();
            if (!more() || peek() != ':') return false;
            ++at_;
            if (found && scratch_ == *want) {
                // A later repeat of the key replaces what an earlier one gave.
                *found = Json();
                if (want + 1 == last) {
                    if (!value(*found, depth)) return false;
                } else {
                    space();
                    if (more() && peek() == '{') {
                        if (!skipObject(depth + 1, want + 1, last, found)) return false;
                    } else if (!skip(depth)) {
                        return false;
                    }
                }
            } else if (!skip(depth)) {
                return false;
            }
            space();
            if (!more()) return false;
            if (peek() == '}') return ++at_, true;
            if (peek() != ',') return false;
            ++at_;
        }
    }

    bool more() const { return at_ < text_.size(); }
    unsigned char peek() const { return static_cast<unsigned char>(text_[at_]); }

    void space() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) ++at_;
    }

    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool value(Json& out, int depth) {
        space();
        if (!more()) return false;
        switch (peek()) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"':
            out.kind_ = Kind::String;
            return string(out.text_);
        case 't':
            out.kind_ = Kind::Bool;
            out.number_.flag = true;
            return word("true");
        case 'f':
            out.kind_ = Kind::Bool;
            out.number_.flag = false;
            return word("false");
        case 'n':
            out.kind_ = Kind::Null;
            return word("null");
        default:
            return number(out);
        }
    }

    bool array(Json& out, int depth) {
        if (depth > kMaxNesting) return false;
        out.kind_ = Kind::Array;
        ++at_;
        space();
        if (more() && peek() == ']') return ++at_, true;
        for (;;) {
            out.items_.emplace_back();
            if (!value(out.items_.back(), depth)) return false;
            space();
            if (!more()) return false;
            if (peek() == ']') return ++at_, true;
            if (peek() != ',') return false;
            ++at_;
        }
    }

    bool object(Json& out, int depth) {
        if (depth > kMaxNesting) return false;
        out.kind_ = Kind::Object;
        ++at_;
        space();
        if (more() && peek() == '}') return ++at_, true;
        std::vector<Member>& members = out.members_;
        for (;;) {
            space();
            members.emplace_back();
            if (!more() || peek() != '"' || !string(members.back().key)) return false;
            space();
            if (!more() || peek() != ':') return false;
            ++at_;
            if (!value(members.back().value, depth)) return false;
            space();
            if (!more()) return false;
            if (peek() == '}') break;
            if (peek() != ',') return false;
            ++at_;
        }
        ++at_;
        // Sorted by key; of a repeated key the last one read stays.
        std::stable_sort(members.begin(), members.end(),
                         [](const Member& a, const Member& b) { return a.key < b.key; });
        auto last = std::unique(members.rbegin(), members.rend(),
                                [](const Member& a, const Member& b) { return a.key == b.key; });
        members.erase(members.begin(), last.base());
        return true;
    }

    bool hex4(unsigned& out) {
        if (text_.size() - at_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned char c = peek();
            unsigned digit = c >= '0' && c <= '9'   ? c - '0'
                             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                             : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : 16;
            if (digit == 16) return false;
            out = out << 4 | digit;
            ++at_;
        }
        return true;
    }

    static void utf8(unsigned cp, std::string& out) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | cp >> 6);
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | cp >> 12);
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | cp >> 18);
            out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool escape(std::string& out) {
        if (!more()) return false;
        char c = text_[at_++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        unsigned cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        utf8(cp, out);
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes, starting at a byte of 0x80 or more.
    bool multibyte(std::string& out) {
        unsigned char lead = peek();
        int follow = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (text_.size() - at_ <= static_cast<size_t>(follow)) return false;
        for (int i = 1; i <= follow; ++i) {
            unsigned char c = static_cast<unsigned char>(text_[at_ + static_cast<size_t>(i)]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
        }
        out.append(text_.substr(at_, static_cast<size_t>(follow) + 1));
        at_ += static_cast<size_t>(follow) + 1;
        return true;
    }

    bool string(std::string& out) {
        ++at_;
        for (;;) {
            if (!more()) return false;
            unsigned char c = peek();
            if (c == '"') return ++at_, true;
            if (c < 0x20) return false;
            if (c == '\\') {
                ++at_;
                if (!escape(out)) return false;
            } else if (c >= 0x80) {
                if (!multibyte(out)) return false;
            } else {
                out += static_cast<char>(c);
                ++at_;
            }
        }
    }

    size_t digits() {
        size_t start = at_;
        while (more() && peek() >= '0' && peek() <= '9') ++at_;
        return at_ - start;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; whole numbers that fit 64 bits stay whole.
    bool number(Json& out) {
        size_t start = at_;
        bool negative = peek() == '-';
        if (negative) ++at_;
        if (!more()) return false;
        if (peek() == '0')
            ++at_;
        else if (digits() == 0)
            return false;
        bool whole = true;
        if (more() && peek() == '.') {
            ++at_;
            whole = false;
            if (digits() == 0) return false;
        }
        if (more() && (peek() == 'e' || peek() == 'E')) {
            ++at_;
            whole = false;
            if (more() && (peek() == '+' || peek() == '-')) ++at_;
            if (digits() == 0) return false;
        }
        const std::string token(text_.substr(start, at_ - start));
        errno = 0;
        if (whole && !negative) {
            unsigned long long v = std::strtoull(token.c_str(), nullptr, 10);
            if (errno == 0) {
                out.kind_ = Kind::Unsigned;
                out.number_.natural = v;
                return true;
            }
        } else if (whole) {
            long long v = std::strtoll(token.c_str(), nullptr, 10);
            if (errno == 0) {
                out.kind_ = Kind::Signed;
                out.number_.whole = v;
                return true;
            }
        }
        out.kind_ = Kind::Float;
        return readNumber(token, out.number_.real) && std::isfinite(out.number_.real);
    }

    std::string_view text_;
    size_t at_ = 0;
    std::string scratch_; // the strings a skip reads, kept for their checks only
};

bool Json::parse(std::string_view text, Json& out) {
    Json doc;
    if (!Reader(text).document(doc)) return false;
    out = std::move(doc);
    return true;
}

bool Json::member(std::string_view text, std::initializer_list<std::string_view> path, Json& out) {
    Json found;
    if (!Reader(text).member(path.begin(), path.end(), found)) return false;
    out = std::move(found);
    return true;
}

} // namespace rt
