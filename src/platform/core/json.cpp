#include "platform/core/json.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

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

const std::string Json::kNoText;
const std::vector<Json> Json::kNoItems;
const std::vector<Json::Member> Json::kNoMembers;

const Json* Json::find(std::string_view key) const {
    const std::vector<Member>& all = members();
    auto it = std::lower_bound(all.begin(), all.end(), key,
                               [](const Member& m, std::string_view k) { return m.key < k; });
    return it != all.end() && it->key == key ? &it->value : nullptr;
}

namespace {

// What each byte is to the reader: white space between tokens, or a byte a string holds as it is
// (printable ASCII other than the quote and the backslash).
constexpr unsigned char kBlank = 1, kPlain = 2;
struct ByteKinds {
    unsigned char of[256] = {};
    constexpr ByteKinds() {
        of[0x20] = of[0x09] = of[0x0A] = of[0x0D] = kBlank;
        for (int c = 0x20; c < 0x80; ++c) of[c] |= c != '"' && c != '\\' ? kPlain : 0;
    }
};
constexpr ByteKinds kKinds;

bool blank(unsigned char c) { return kKinds.of[c] & kBlank; }
bool plain(unsigned char c) { return kKinds.of[c] & kPlain; }

// Powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactTen = 22;

} // namespace

// Recursive descent over the text; every method returns false at the first fault. Reads that only
// check (the skips) build nothing; the values an array or object holds are gathered on a stack the
// reader keeps, so each list is allocated once, at its final size.
class Json::Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {
        if (text.substr(0, 3) == "\xEF\xBB\xBF") at_ += 3;
    }

    bool document(Json& out) { return value(out, 0) && end(); }

    // The document checked whole, its member at the key path [key, last) built into `out` and the
    // rest only read.
    bool member(const std::string_view* key, const std::string_view* last, Json& out) {
        space();
        if (key != last && more() && *at_ == '{') {
            if (!skipObject(1, key, last, out)) return false;
        } else if (!skip(0)) {
            return false;
        }
        return end();
    }

private:
    bool more() const { return at_ < end_; }
    static unsigned char byte(char c) { return static_cast<unsigned char>(c); }

    bool end() {
        space();
        // A NUL byte after the value ends the text, as it would a C string.
        return !more() || *at_ == '\0';
    }

    void space() {
        while (at_ < end_ && blank(byte(*at_))) {
            ++at_;
            // Files laid out by hand are indented: a run of blanks after a line's end goes eight at a
            // time.
            if constexpr (std::endian::native == std::endian::little) {
                while (end_ - at_ >= 8) {
                    std::uint64_t eight;
                    std::memcpy(&eight, at_, 8);
                    const std::uint64_t other = eight ^ 0x2020202020202020u;
                    if (other) {
                        at_ += std::countr_zero(other) / 8;
                        break;
                    }
                    at_ += 8;
                }
            }
        }
    }

    bool word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - at_) < w.size() || std::string_view(at_, w.size()) != w)
            return false;
        at_ += w.size();
        return true;
    }

    // After a value in a list: true at its end (`close`, taken), false at a ',' (taken) to read on,
    // and `bad` set for anything else.
    bool closes(char close, bool& bad) {
        space();
        if (more() && *at_ == close) return ++at_, true;
        if (more() && *at_ == ',') return ++at_, false;
        bad = true;
        return true;
    }

    // A member's key and the colon after it; the key kept in `key` when given.
    bool key(std::string* key) {
        space();
        if (!more() || *at_ != '"' || !string(key)) return false;
        space();
        if (!more() || *at_ != ':') return false;
        ++at_;
        return true;
    }

    // The checks of `value`, with nothing kept: one loop over the text, the lists it is inside kept
    // as their closing brackets, as calls into a reader for each value cost more than the checks
    // themselves.
    bool skip(int depth) {
        char closers[kMaxNesting];
        int open = 0;
        for (;;) {
            space();
            if (!more()) return false;
            const char c = *at_;
            if (c == '{' || c == '[') {
                if (depth + open + 1 > kMaxNesting) return false;
                ++at_;
                space();
                const char close = c == '{' ? '}' : ']';
                if (more() && *at_ == close) {
                    ++at_;
                } else {
                    closers[open++] = close;
                    if (close == '}' && !key(nullptr)) return false;
                    continue;
                }
            } else if (c == '"') {
                if (!string(nullptr)) return false;
            } else if (c == 't') {
                if (!word("true")) return false;
            } else if (c == 'f') {
                if (!word("false")) return false;
            } else if (c == 'n') {
                if (!word("null")) return false;
            } else if (!skipNumber()) {
                return false;
            }
            // After a value: the lists it ends are closed, up to one that goes on past a comma.
            for (;;) {
                if (open == 0) return true;
                space();
                if (!more()) return false;
                const char next = *at_++;
                if (next == closers[open - 1]) {
                    --open;
                    continue;
                }
                if (next != ',' || (closers[open - 1] == '}' && !key(nullptr))) return false;
                break;
            }
        }
    }

    // The checks of `number` for the plain decimals content holds; anything else (an exponent, a
    // whole part long enough to pass a double) is left to it.
    bool skipNumber() {
        const char* p = at_;
        if (*p == '-') ++p;
        const char* whole = p;
        while (p < end_ && static_cast<unsigned>(*p - '0') < 10) ++p;
        if (p == whole || (*whole == '0' && p - whole > 1) || p - whole >= 300) return number(nullptr);
        if (p < end_ && *p == '.') {
            const char* fraction = ++p;
            while (p < end_ && static_cast<unsigned>(*p - '0') < 10) ++p;
            if (p == fraction) return false;
        }
        if (p < end_ && (*p == 'e' || *p == 'E')) return number(nullptr);
        at_ = p;
        return true;
    }

    // Checks an object, building the member at the key path [want, last) into `found`.
    bool skipObject(int depth, const std::string_view* want, const std::string_view* last, Json& found) {
        if (depth > kMaxNesting) return false;
        ++at_;
        space();
        if (more() && *at_ == '}') return ++at_, true;
        for (bool bad = false;;) {
            scratch_.clear();
            if (!key(&scratch_)) return false;
            if (scratch_ == *want) {
                // A later repeat of the key replaces what an earlier one gave.
                found = Json();
                if (want + 1 == last) {
                    if (!value(found, depth)) return false;
                } else {
                    space();
                    if (more() && *at_ == '{') {
                        if (!skipObject(depth + 1, want + 1, last, found)) return false;
                    } else if (!skip(depth)) {
                        return false;
                    }
                }
            } else if (!skip(depth)) {
                return false;
            }
            if (closes('}', bad)) return !bad;
        }
    }

    bool value(Json& out, int depth) {
        space();
        if (!more()) return false;
        switch (*at_) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"':
            out.kind_ = Kind::String;
            return string(&out.held_.emplace<std::string>());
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
            return number(&out);
        }
    }

    bool array(Json& out, int depth) {
        if (depth > kMaxNesting) return false;
        out.kind_ = Kind::Array;
        ++at_;
        space();
        if (more() && *at_ == ']') return ++at_, true;
        const std::size_t base = items_.size();
        bool bad = false;
        for (;;) {
            if (holdsList()) {
                // Read aside: reading it grows the stacks.
                Json item;
                if (!value(item, depth)) return false;
                items_.push_back(std::move(item));
            } else if (!value(items_.emplace_back(), depth)) {
                return false;
            }
            if (closes(']', bad)) break;
        }
        if (bad) return false;
        out.held_.emplace<std::vector<Json>>(
            std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(base)),
            std::make_move_iterator(items_.end()));
        items_.resize(base);
        return true;
    }

    bool object(Json& out, int depth) {
        if (depth > kMaxNesting) return false;
        out.kind_ = Kind::Object;
        ++at_;
        space();
        if (more() && *at_ == '}') return ++at_, true;
        const std::size_t base = members_.size();
        bool bad = false;
        for (;;) {
            if (!key(&members_.emplace_back().key)) return false;
            if (holdsList()) {
                // Read aside: reading it grows the stacks.
                const std::size_t at = members_.size() - 1;
                Json inner;
                if (!value(inner, depth)) return false;
                members_[at].value = std::move(inner);
            } else if (!value(members_.back().value, depth)) {
                return false;
            }
            if (closes('}', bad)) break;
        }
        if (bad) return false;
        // Sorted by key, through their places so the members move once; of a repeated key the last
        // one read stays.
        const std::size_t count = members_.size() - base;
        auto keyAt = [&](std::uint32_t i) -> const std::string& { return members_[base + i].key; };
        order_.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t j = i;
            for (; j > 0 && keyAt(i) < keyAt(order_[j - 1]); --j) order_[j] = order_[j - 1];
            order_[j] = i;
        }
        auto kept = [&](std::size_t j) { return j + 1 == count || keyAt(order_[j + 1]) != keyAt(order_[j]); };
        std::size_t keep = 0;
        for (std::size_t j = 0; j < count; ++j) keep += kept(j);
        std::vector<Member>& members = out.held_.emplace<std::vector<Member>>();
        members.reserve(keep);
        for (std::size_t j = 0; j < count; ++j)
            if (kept(j)) members.push_back(std::move(members_[base + order_[j]]));
        members_.resize(base);
        return true;
    }

    // Whether the value ahead is an array or an object.
    bool holdsList() {
        space();
        return more() && (*at_ == '[' || *at_ == '{');
    }

    bool hex4(unsigned& out) {
        if (end_ - at_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            unsigned char c = byte(*at_);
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

    // After the backslash; what it stands for appended to `out` when given.
    bool escape(std::string* out) {
        if (!more()) return false;
        char c = *at_++;
        char plain = 0;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            plain = c;
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u':
            break;
        default:
            return false;
        }
        if (c != 'u') {
            if (out) *out += plain;
            return true;
        }
        unsigned cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned low = 0;
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out) utf8(cp, *out);
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes, starting at a byte of 0x80 or more.
    bool multibyte(std::string* out) {
        unsigned char lead = byte(*at_);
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
        if (end_ - at_ <= follow) return false;
        for (int i = 1; i <= follow; ++i) {
            unsigned char c = byte(at_[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
        }
        if (out) out->append(at_, static_cast<std::size_t>(follow) + 1);
        at_ += follow + 1;
        return true;
    }

    // Past the bytes a string holds as they are, eight at a time while eight are left and none of
    // them is a quote, a backslash, a control byte or a byte of 0x80 or more; stops at or before the
    // first such byte.
    void plainRun() {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t ones = 0x0101010101010101u, highs = ones * 0x80;
            while (end_ - at_ >= 8) {
                std::uint64_t eight;
                std::memcpy(&eight, at_, 8);
                const std::uint64_t quote = eight ^ (ones * '"'), backslash = eight ^ (ones * '\\');
                // A byte's high bit set where it is zero (a quote or backslash after the xor), below
                // 0x20, or 0x80 and up; a flag above the first true one may be false, but not below it.
                const std::uint64_t stop = ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) |
                                           ((eight - ones * 0x20) & ~eight) | eight;
                if (const std::uint64_t flags = stop & highs) {
                    at_ += std::countr_zero(flags) / 8;
                    return;
                }
                at_ += 8;
            }
        }
    }

    // At the opening quote; the text kept in `out` when given.
    bool string(std::string* out) {
        ++at_;
        for (;;) {
            const char* run = at_;
            plainRun();
            while (at_ < end_ && plain(byte(*at_))) ++at_;
            if (out && at_ != run) out->append(run, static_cast<std::size_t>(at_ - run));
            if (!more()) return false;
            const unsigned char c = byte(*at_);
            if (c == '"') return ++at_, true;
            if (c < 0x20) return false;
            if (c == '\\') {
                ++at_;
                if (!escape(out)) return false;
            } else if (!multibyte(out)) {
                return false;
            }
        }
    }

    bool digit() const { return more() && *at_ >= '0' && *at_ <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; whole numbers that fit 64 bits stay whole, and a
    // number beyond a double is refused. Kept in `out` when given.
    bool number(Json* out) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (!more()) return false;
        // The digits as a whole number while they fit, and the power of ten they are scaled by.
        std::uint64_t digits = 0;
        bool exact = true;
        int scale = 0;
        auto take = [&](char c) {
            const unsigned d = static_cast<unsigned>(c - '0');
            if (!out) return;
            if (digits <= (UINT64_MAX - d) / 10)
                digits = digits * 10 + d;
            else
                exact = false;
        };
        const char* wholeStart = at_;
        if (*at_ == '0') {
            ++at_;
        } else if (digit()) {
            for (; digit(); ++at_) take(*at_);
        } else {
            return false;
        }
        const std::ptrdiff_t wholeDigits = at_ - wholeStart;
        bool whole = true;
        if (more() && *at_ == '.') {
            ++at_;
            whole = false;
            if (!digit()) return false;
            for (; digit(); ++at_) {
                take(*at_);
                --scale;
            }
        }
        int exponent = 0;
        bool exponentSmall = true;
        if (more() && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            whole = false;
            bool down = false;
            if (more() && (*at_ == '+' || *at_ == '-')) down = *at_++ == '-';
            if (!digit()) return false;
            for (; digit(); ++at_) {
                if (exponent < 10000)
                    exponent = exponent * 10 + (*at_ - '0');
                else
                    exponentSmall = false;
            }
            if (down) exponent = -exponent;
        }
        const std::string_view token(start, static_cast<std::size_t>(at_ - start));
        if (!out) {
            // Only an exponent or some three hundred digits reach past a double.
            if (exponent == 0 && exponentSmall && wholeDigits < 300) return true;
            double ignored = 0;
            return readNumber(token, ignored) && std::isfinite(ignored);
        }
        if (whole && exact) {
            if (!negative) {
                out->kind_ = Kind::Unsigned;
                out->number_.natural = digits;
                return true;
            }
            if (digits <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
                out->kind_ = Kind::Signed;
                out->number_.whole = digits == static_cast<std::uint64_t>(INT64_MAX) + 1
                                         ? INT64_MIN
                                         : -static_cast<long long>(digits);
                return true;
            }
        }
        out->kind_ = Kind::Float;
        // Digits and a power of ten both exact in a double make one correctly rounded operation.
        const int ten = scale + exponent;
        if (exact && exponentSmall && digits < (std::uint64_t{1} << 53) && ten >= -kMaxExactTen &&
            ten <= kMaxExactTen) {
            const double magnitude = ten < 0 ? static_cast<double>(digits) / kExactTens[-ten]
                                             : static_cast<double>(digits) * kExactTens[ten];
            out->number_.real = negative ? -magnitude : magnitude;
            return true;
        }
        return readNumber(token, out->number_.real) && std::isfinite(out->number_.real);
    }

    const char* at_;
    const char* end_;
    std::string scratch_;              // the keys a search reads, to compare with the one it wants
    std::vector<Json> items_;          // the elements of the arrays being read, innermost last
    std::vector<Member> members_;      // the members of the objects being read, innermost last
    std::vector<std::uint32_t> order_; // an object's members by key, while it is finished
};

bool Json::parse(std::string_view text, Json& out) {
    Json doc;
    if (!Reader(text).document(doc)) return false;
    out = std::move(doc);
    return true;
}

bool Json::member(std::string_view text, std::span<const std::string_view> path, Json& out) {
    Json found;
    if (!Reader(text).member(path.data(), path.data() + path.size(), found)) return false;
    out = std::move(found);
    return true;
}

} // namespace rt
