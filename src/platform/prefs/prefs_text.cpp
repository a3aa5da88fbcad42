/*
 * Turns a preference map into lines of text and back. Writing walks the map in key order and
 * escapes each key; reading cuts the text at newlines and passes each entry line through
 * parseLine(), which unescapes the key and parses the value by its type. A line that fails is
 * counted by countBad() and reading goes on with the next, so one bad line does not cost the
 * others. Escaping keeps raw tabs and newlines out of keys, and the splitting relies on that.
 */
#include "platform/prefs/prefs_text.h"

#include "platform/prefs/hex_float.h"

#include <charconv>
#include <optional>

namespace rt {
namespace {

constexpr std::string_view kHeader = "runtoss-prefs 1";
constexpr char kHexDigits[] = "0123456789abcdef";

bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7e; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string escapeKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (const char c : key) {
        // Goes through unsigned char because a plain char may be negative for bytes above 0x7f,
        // and the shift below would then index outside kHexDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (printable(byte))
            out += c;
        else {
            // Byte 0xe9 is written as \xe9: its high half, 14, picks 'e' and its low half, 9,
            // picks '9'.
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xf];
        }
    }
    return out;
}

std::optional<std::string> unescapeKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!printable(static_cast<unsigned char>(c))) return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            // i stands on the 'x', so the x and its two digits need three characters from here.
            // The i += 2 below stops on the last digit and the loop's ++i steps past it.
            if (text.size() - i < 3) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12a" gives 12 with ptr on the
    // 'a'. A number outside the range of int sets ec instead.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // Leading zeros and "-0" would give one number two spellings; only what we write is read.
    if (std::to_string(value) != text) return std::nullopt;
    return value;
}

std::optional<PrefValue> parseValue(std::string_view type, std::string_view text) {
    if (type == "int") {
        const std::optional<int> i = parseInt(text);
        if (!i) return std::nullopt;
        return PrefValue{PrefType::Int, *i, 0.0f};
    }
    if (type == "float") {
        const std::optional<float> f = parseHexFloat(text);
        if (!f) return std::nullopt;
        return PrefValue{PrefType::Float, 0, *f};
    }
    return std::nullopt;
}

// Splits "type<TAB>key<TAB>value"; the key is escaped, so exactly two tabs.
bool parseLine(std::string_view line, PrefMap& entries) {
    // For int, Level and 3 the tabs are at 3 and 9, so the key is the 5 characters from 4 and the
    // value starts at 10.
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos) return false;
    const std::size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos || line.find('\t', second + 1) != std::string_view::npos)
        return false;
    const std::optional<std::string> key = unescapeKey(line.substr(first + 1, second - first - 1));
    if (!key) return false;
    const std::optional<PrefValue> value = parseValue(line.substr(0, first), line.substr(second + 1));
    if (!value) return false;
    // emplace leaves an existing key alone, so a repeated key keeps its first value and the later
    // line is reported as bad.
    return entries.emplace(std::move(*key), *value).second;
}

void countBad(ParsedPrefs& parsed, std::size_t lineNumber) {
    if (parsed.badLines++ == 0) parsed.firstBadLine = lineNumber;
}

} // namespace

ParsedPrefs parsePrefsText(std::string_view text) {
    ParsedPrefs parsed;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        // A last line without its newline was cut short; its value may be missing digits.
        const bool complete = end != std::string_view::npos;
        std::string_view line = text.substr(0, end);
        text.remove_prefix(complete ? end + 1 : text.size());
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (lineNumber == 1) {
            if (complete && line == kHeader) continue;
            // Without its first line the text is damaged, but the line may still be an entry to keep.
            countBad(parsed, 1);
            if (complete) parseLine(line, parsed.entries);
            continue;
        }
        // An unfinished last line that held only a carriage return is empty here too, but it is
        // not skipped and counts as bad below.
        if (line.empty() && complete) continue;
        if (!complete || !parseLine(line, parsed.entries)) countBad(parsed, lineNumber);
    }
    // Empty text never enters the loop, so its missing header is counted here and badLines ends as
    // 1, not 0.
    if (lineNumber == 0) countBad(parsed, 1);
    return parsed;
}

std::string formatPrefsText(const PrefMap& entries) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : entries) {
        const bool isInt = value.type == PrefType::Int;
        out += isInt ? "int\t" : "float\t";
        out += escapeKey(key);
        out += '\t';
        out += isInt ? std::to_string(value.i) : formatHexFloat(value.f);
        out += '\n';
    }
    return out;
}

std::string damagedName(std::string_view base, int n) {
    return std::string(base) + ".damaged-" + std::to_string(n);
}

std::string describeDamage(const ParsedPrefs& parsed) {
    const bool one = parsed.badLines == 1;
    return std::to_string(parsed.badLines) +
           (one ? " unreadable line, line " : " unreadable lines, the first is line ") +
           std::to_string(parsed.firstBadLine);
}

} // namespace rt
