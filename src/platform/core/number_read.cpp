#include "platform/core/number_read.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace rt {
namespace {

// A natural number in 32-bit limbs, least significant first: just what comparing a decimal with a
// binary midpoint exactly needs.
class Big {
public:
    explicit Big(std::uint64_t v = 0) {
        for (; v; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
    }
    void mulAdd(std::uint32_t factor, std::uint32_t add) {
        std::uint64_t carry = add;
        for (std::uint32_t& limb : limbs_) {
            carry += static_cast<std::uint64_t>(limb) * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void mulPow5(int n) {
        for (; n >= 13; n -= 13) mulAdd(1220703125u, 0); // 5^13, the largest power of five in a limb
        std::uint32_t rest = 1;
        while (n-- > 0) rest *= 5;
        mulAdd(rest, 0);
    }
    void shiftLeft(int bits) {
        if (limbs_.empty()) return;
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
        if (const int part = bits % 32) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry) limbs_.push_back(carry);
        }
    }
    friend int compare(const Big& a, const Big& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    std::vector<std::uint32_t> limbs_;
};

// The number read: digits * 5^pow5 * 2^pow2, the digits exactly as given up to a limit.
struct Parsed {
    Big digits;
    int pow5 = 0;
    int pow2 = 0;
    double approx = 0;  // within a few units in the last place of the value, or an infinity or zero
    bool small = false; // every decimal digit is in `lead`, the value lead * 10^pow5
    std::uint64_t lead = 0;
};

// Digits kept exactly. Past them a nonzero tail only has to be seen as such: no midpoint between two
// doubles needs more than 767 significant digits, so the tail stands in as a final 1.
constexpr int kDecimalDigits = 780;
constexpr int kHexDigits = 32;
// Exponents are counted no further than this: far beyond any double, and no overflow of an int.
constexpr int kExponentCap = 100000;

// Powers of ten up to 1e22 are exact doubles.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsFolded(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((text[i] | 0x20) != word[i]) return false;
    return true;
}

// Reads the digits, point and exponent of a decimal (base 10) or hexadecimal (16) number: false when
// the text is anything else.
bool parseDigits(std::string_view s, int base, Parsed& p) {
    const int limit = base == 10 ? kDecimalDigits : kHexDigits;
    std::size_t i = 0;
    int kept = 0, dropped = 0, fraction = 0; // `dropped` whole digits, `fraction` kept ones after the point
    bool anyDigit = false, seenPoint = false, tail = false;
    std::uint64_t lead = 0;
    int leadDigits = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        const int d = digitValue(s[i], base);
        if (d < 0) break;
        anyDigit = true;
        if (d == 0 && kept == 0) { // a leading zero only moves the point
            if (seenPoint) ++fraction;
            continue;
        }
        if (kept < limit) {
            p.digits.mulAdd(static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(d));
            ++kept;
            if (seenPoint) ++fraction;
            if (leadDigits < (base == 10 ? 19 : 15)) {
                lead = lead * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
                ++leadDigits;
            }
        } else {
            tail |= d != 0;
            if (!seenPoint) ++dropped;
        }
    }
    if (!anyDigit) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] | 0x20) == (base == 10 ? 'e' : 'p')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        const std::size_t first = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            if (exponent < kExponentCap) exponent = exponent * 10 + (s[i] - '0');
        if (i == first) return false;
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return false;
    if (tail) {
        p.digits.mulAdd(static_cast<std::uint32_t>(base), 1);
        ++kept;
        --dropped;
    }
    // The value is digits * base^scale, with base 16 counted in powers of two.
    const long scale = exponent + (base == 10 ? 1 : 4) * (dropped - fraction);
    if (kept == 0) {
        p.approx = 0;
        return true;
    }
    const int leadScale = static_cast<int>(scale) + (kept - leadDigits) * (base == 10 ? 1 : 4);
    p.lead = lead;
    double approx = static_cast<double>(lead);
    if (base == 16) {
        p.pow2 = static_cast<int>(scale);
        p.approx = std::ldexp(approx, leadScale);
        return true;
    }
    // Far out of range either way: an infinity or zero at once, with no huge powers to compute.
    const long magnitude = scale + kept;
    if (magnitude > 311 || magnitude < -330) {
        // Far past the largest double, or zero.
        p.digits = Big(magnitude > 0 ? 1 : 0);
        p.pow2 = 2 * 1024;
        p.approx = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0;
        return true;
    }
    p.pow5 = p.pow2 = static_cast<int>(scale);
    p.small = kept == leadDigits;
    // Each step rounds once, so the estimate stays within a few places.
    int n = leadScale;
    for (; n > 22; n -= 22) approx *= 1e22;
    for (; n < -22; n += 22) approx /= 1e22;
    p.approx = n >= 0 ? approx * kTens[n] : approx / kTens[-n];
    return true;
}

template <class T> struct Format;
// Digits that fit the mantissa and a power of ten up to 10^kMaxScale are both exact, which makes the
// answer one rounded operation.
template <> struct Format<double> {
    using Bits = std::uint64_t;
    static constexpr int kPrecision = 53;
    static constexpr int kMinExponent = -1074; // of the last place of the smallest subnormal
    static constexpr int kMaxScale = 22;
};
template <> struct Format<float> {
    using Bits = std::uint32_t;
    static constexpr int kPrecision = 24;
    static constexpr int kMinExponent = -149;
    static constexpr int kMaxScale = 10;
};

// value <=> m * 2^k, exactly.
int compareWith(const Parsed& p, std::uint64_t m, int k) {
    Big left = p.digits, right(m);
    if (p.pow5 >= 0)
        left.mulPow5(p.pow5);
    else
        right.mulPow5(-p.pow5);
    const int shift = p.pow2 - k;
    if (shift >= 0)
        left.shiftLeft(shift);
    else
        right.shiftLeft(-shift);
    return compare(left, right);
}

// Starts from the estimate and steps one place at a time to the float whose rounding interval holds
// the exact value, ties going to the even mantissa.
template <class T> T nearest(const Parsed& p) {
    using F = Format<T>;
    using Bits = typename F::Bits;
    constexpr int kFractionBits = F::kPrecision - 1;
    constexpr Bits kHidden = Bits{1} << kFractionBits;
    if (p.small && p.lead < std::uint64_t{1} << F::kPrecision && p.pow5 >= -F::kMaxScale &&
        p.pow5 <= F::kMaxScale) {
        const T lead = static_cast<T>(p.lead), ten = static_cast<T>(kTens[p.pow5 < 0 ? -p.pow5 : p.pow5]);
        return p.pow5 < 0 ? lead / ten : lead * ten;
    }
    T candidate = static_cast<T>(p.approx);
    if (std::isinf(candidate)) candidate = std::numeric_limits<T>::max();
    for (;;) {
        Bits bits;
        std::memcpy(&bits, &candidate, sizeof bits);
        const int field = static_cast<int>(bits >> kFractionBits);
        const std::uint64_t m = (bits & (kHidden - 1)) | (field ? kHidden : 0);
        const int e = F::kMinExponent + (field ? field - 1 : 0);
        const int up = compareWith(p, 2 * m + 1, e - 1);
        if (up > 0 || (up == 0 && (m & 1))) {
            ++bits; // the next float up, or the infinity past the largest
            std::memcpy(&candidate, &bits, sizeof bits);
            if (std::isinf(candidate)) return candidate;
            continue;
        }
        if (m == 0) return candidate;
        const bool binadeFloor = m == kHidden && field > 1;
        const int down = binadeFloor ? compareWith(p, 4 * m - 1, e - 2) : compareWith(p, 2 * m - 1, e - 1);
        if (down < 0 || (down == 0 && (m & 1))) {
            --bits;
            std::memcpy(&candidate, &bits, sizeof bits);
            continue;
        }
        return candidate;
    }
}

template <class T> bool read(std::string_view s, T& out) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    s.remove_prefix(i);
    T magnitude;
    if (equalsFolded(s, "inf") || equalsFolded(s, "infinity")) {
        magnitude = std::numeric_limits<T>::infinity();
    } else if (equalsFolded(s, "nan")) {
        magnitude = std::numeric_limits<T>::quiet_NaN();
    } else {
        Parsed p;
        const bool hex = s.size() > 2 && s[0] == '0' && (s[1] | 0x20) == 'x';
        if (!parseDigits(hex ? s.substr(2) : s, hex ? 16 : 10, p)) return false;
        magnitude = nearest<T>(p);
    }
    out = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

bool readNumber(std::string_view text, double& out) { return read(text, out); }
bool readNumber(std::string_view text, float& out) { return read(text, out); }

} // namespace rt
