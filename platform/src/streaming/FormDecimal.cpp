// Exact conversions between decimal text and the 80-bit extended format of form streams.
//
// The text format writes floating-point numbers in decimal, the binary format stores them as 80-bit
// extended values. A long double is that format on x86 only, and the C library's conversions of it
// depend on the locale; so both directions are done here with a small arbitrary-precision integer:
// decimal -> extended rounds the exact rational value once, to nearest with ties to even, and
// extended -> decimal expands the value exactly before looking for the shortest digits that read back
// to it. Single and double values use the standard library's exact to_chars/from_chars.
#include "FormDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace vcl {

namespace {

// Non-negative integer of any size, 32-bit limbs, least significant first, no leading zero limbs.
class TBigInt {
public:
    TBigInt() = default;
    explicit TBigInt(std::uint64_t v) {
        while (v != 0) {
            FLimbs.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    bool IsZero() const { return FLimbs.empty(); }

    std::size_t BitLength() const {
        if (FLimbs.empty()) return 0;
        std::size_t bits = (FLimbs.size() - 1) * 32;
        for (std::uint32_t top = FLimbs.back(); top != 0; top >>= 1) ++bits;
        return bits;
    }

    // this = this * m + add. The loops here work on raw pointers: these numbers run to thousands of
    // limbs for extreme exponents, and debug builds do not inline the vector's operator[].
    void MulAdd(std::uint32_t m, std::uint32_t add) {
        std::uint64_t carry = add;
        std::uint32_t* p = FLimbs.data();
        for (std::uint32_t* end = p + FLimbs.size(); p != end; ++p) {
            const std::uint64_t t = static_cast<std::uint64_t>(*p) * m + carry;
            *p = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) FLimbs.push_back(static_cast<std::uint32_t>(carry));
    }

    // 10^k = 5^k * 2^k: fewer and shorter multiplication passes than by powers of ten
    void MulPow10(std::size_t k) {
        MulPow5(k);
        ShiftLeft(k);
    }

    void MulPow5(std::size_t k) {
        if (IsZero()) return;
        for (; k >= 13; k -= 13) MulAdd(1220703125u, 0); // 5^13
        std::uint32_t m = 1;
        while (k-- > 0) m *= 5;
        if (m != 1) MulAdd(m, 0);
    }

    void ShiftLeft(std::size_t bits) {
        if (IsZero() || bits == 0) return;
        const std::size_t limbs = bits / 32, rest = bits % 32;
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (auto& limb : FLimbs) {
                const std::uint32_t next = limb >> (32 - rest);
                limb = (limb << rest) | carry;
                carry = next;
            }
            if (carry != 0) FLimbs.push_back(carry);
        }
        FLimbs.insert(FLimbs.begin(), limbs, 0u);
    }

    void ShiftRight1() {
        const std::size_t n = FLimbs.size();
        std::uint32_t* p = FLimbs.data();
        for (std::size_t i = 0; i + 1 < n; ++i) p[i] = (p[i] >> 1) | (p[i + 1] << 31);
        if (n != 0) p[n - 1] >>= 1;
        Trim();
    }

    friend int Compare(const TBigInt& a, const TBigInt& b) {
        if (a.FLimbs.size() != b.FLimbs.size()) return a.FLimbs.size() < b.FLimbs.size() ? -1 : 1;
        const std::uint32_t* x = a.FLimbs.data();
        const std::uint32_t* y = b.FLimbs.data();
        for (std::size_t i = a.FLimbs.size(); i-- > 0;)
            if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
        return 0;
    }

    // this -= b; requires this >= b
    void Subtract(const TBigInt& b) {
        std::uint32_t* x = FLimbs.data();
        const std::uint32_t* y = b.FLimbs.data();
        const std::size_t n = FLimbs.size(), m = b.FLimbs.size();
        std::uint32_t borrow = 0;
        for (std::size_t i = 0; i < n && (i < m || borrow != 0); ++i) {
            const std::uint64_t sub = static_cast<std::uint64_t>(i < m ? y[i] : 0) + borrow;
            borrow = x[i] < sub ? 1 : 0;
            x[i] = static_cast<std::uint32_t>(x[i] - sub);
        }
        Trim();
    }

    // this += b
    void Add(const TBigInt& b) {
        if (FLimbs.size() < b.FLimbs.size()) FLimbs.resize(b.FLimbs.size(), 0);
        std::uint32_t* x = FLimbs.data();
        const std::uint32_t* y = b.FLimbs.data();
        const std::size_t n = FLimbs.size(), m = b.FLimbs.size();
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < n && (i < m || carry != 0); ++i) {
            const std::uint64_t t = x[i] + carry + (i < m ? y[i] : 0);
            x[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) FLimbs.push_back(static_cast<std::uint32_t>(carry));
    }

    // this -= b * q; requires this >= b * q
    void SubtractMul(const TBigInt& b, std::uint32_t q) {
        std::uint32_t* x = FLimbs.data();
        const std::uint32_t* y = b.FLimbs.data();
        const std::size_t n = FLimbs.size(), m = b.FLimbs.size();
        std::uint64_t carry = 0;  // of the product
        std::uint32_t borrow = 0; // of the subtraction
        for (std::size_t i = 0; i < n && (i < m || carry != 0 || borrow != 0); ++i) {
            const std::uint64_t p = (i < m ? static_cast<std::uint64_t>(y[i]) * q : 0) + carry;
            carry = p >> 32;
            const std::uint64_t sub = (p & 0xFFFFFFFFu) + borrow;
            borrow = x[i] < sub ? 1 : 0;
            x[i] = static_cast<std::uint32_t>(x[i] - sub);
        }
        Trim();
    }

    // floor(this / b) for a quotient below 10, estimated from the leading limbs and then corrected
    // upwards; this becomes the remainder.
    std::uint32_t DivDigit(const TBigInt& b) {
        if (Compare(*this, b) < 0) return 0;
        const std::size_t n = b.FLimbs.size();
        auto top = [n](const TBigInt& x) { // x / 2^(32(n-2)) as a double, roughly
            double v = 0;
            for (std::size_t i = x.FLimbs.size(); i-- > 0 && i + 3 > n;) v = v * 4294967296.0 + x.FLimbs[i];
            return v;
        };
        const double estimate =
            n >= 2 ? top(*this) / (top(b) + 1) : static_cast<double>(FLimbs[0]) / (b.FLimbs[0] + 1.0);
        // one below the estimate, which may come out one too high through rounding: subtracting too
        // much would wrap around
        auto q = static_cast<std::uint32_t>(std::max(0.0, std::min(9.0, estimate - 1)));
        if (q > 0) SubtractMul(b, q);
        while (Compare(*this, b) >= 0) {
            Subtract(b);
            ++q;
        }
        return q;
    }

private:
    void Trim() {
        while (!FLimbs.empty() && FLimbs.back() == 0) FLimbs.pop_back();
    }
    std::vector<std::uint32_t> FLimbs;
};

// Both formats keep at most this many significant digits exactly; further digits are summed up in a
// final sticky digit. A halfway point between two neighbouring extended values (denormals included)
// has fewer significant digits than this, so the rounding comes out as with all digits.
constexpr std::size_t MaxExactDigits = 12000;

constexpr int ExtBias = 16383;
constexpr int ExtMinE2 = 1 - ExtBias - 63; // exponent of the significand's lowest bit for denormals

TExtended80 MakeExtended(bool negative, int biased, std::uint64_t significand) {
    TExtended80 r;
    for (int i = 0; i < 8; ++i) r.Bytes[i] = static_cast<Byte>(significand >> (8 * i));
    r.Bytes[8] = static_cast<Byte>(biased & 0xFF);
    r.Bytes[9] = static_cast<Byte>(((biased >> 8) & 0x7F) | (negative ? 0x80 : 0));
    return r;
}

// The text format's spelling of digits * 10^exp: plain decimals for magnitudes from 1E-4 to below
// 1E18, else one digit before the point and an exponent ("1.7E308", "1.5E-7").
void FormatDigits(bool negative, const std::string& digits, int exp, bool forceFloat, std::string& out) {
    if (negative) out += '-';
    if (digits.empty()) {
        out += forceFloat ? "0.0" : "0";
        return;
    }
    const int n = static_cast<int>(digits.size());
    const int sci = n - 1 + exp; // value = d.ddd * 10^sci
    if (sci >= -4 && sci < 18) {
        if (sci >= 0) {
            if (n <= sci + 1) {
                out += digits;
                out.append(static_cast<std::size_t>(sci + 1 - n), '0');
                if (forceFloat) out += ".0";
            } else {
                out.append(digits, 0, static_cast<std::size_t>(sci + 1));
                out += '.';
                out.append(digits, static_cast<std::size_t>(sci + 1));
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-sci - 1), '0');
            out += digits;
        }
    } else {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(sci);
    }
}

template <class T>
bool ShortestBinary(T value, std::string& digits, int& exp) {
    if (!std::isfinite(value)) return false;
    digits.clear();
    exp = 0;
    if (value == 0) return true;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf)); // "d.ddde+XX"
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    int sci = 0;
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), sci);
    exp = sci - static_cast<int>(digits.size() - 1);
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exp;
    }
    return true;
}

template <class T>
bool DecimalToBinary(const formdecimal::TDecimal& d, T& out) {
    if (d.Digits.empty()) {
        out = d.Negative ? -T(0) : T(0);
        return true;
    }
    // Far outside the range: decide without handing the library a huge exponent.
    const long long mag = static_cast<long long>(d.Digits.size()) + d.Exponent;
    if (mag > 400) return false;
    if (mag < -400) {
        out = d.Negative ? -T(0) : T(0);
        return true;
    }
    std::string s;
    if (d.Negative) s += '-';
    s += d.Digits;
    s += 'e';
    s += std::to_string(d.Exponent);
    T v{};
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::scientific);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports underflow the same way; tiny values become zero as with the extended type
        if (mag < 0) {
            out = d.Negative ? -T(0) : T(0);
            return true;
        }
        return false;
    }
    if (res.ec != std::errc() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace

std::uint64_t TExtended80::Significand() const {
    std::uint64_t m = 0;
    for (int i = 7; i >= 0; --i) m = (m << 8) | Bytes[static_cast<std::size_t>(i)];
    return m;
}

namespace formdecimal {

bool ParseDecimal(std::string_view text, TDecimal& out) {
    out = TDecimal{};
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.Negative = true;
        ++i;
    }
    auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
    if (!digit(i)) return false;
    std::string& digits = out.Digits;
    long long exp = 0;
    for (; digit(i); ++i)
        if (!digits.empty() || text[i] != '0') digits += text[i];
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; digit(i); ++i) {
            if (!digits.empty() || text[i] != '0') digits += text[i];
            --exp;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool neg = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
        if (!digit(i)) return false;
        long long e = 0;
        for (; digit(i); ++i) e = std::min<long long>(e * 10 + (text[i] - '0'), 100000000);
        exp += neg ? -e : e;
    }
    if (i != text.size()) return false;
    // digits holds the significant digits from the first non-zero one; drop trailing zeros into exp
    std::size_t keep = digits.find_last_not_of('0');
    if (keep == std::string::npos) {
        digits.clear();
        exp = 0;
    } else {
        exp += static_cast<long long>(digits.size() - keep - 1);
        digits.resize(keep + 1);
    }
    // clamp: everything beyond these bounds over- or underflows every format anyway
    out.Exponent = static_cast<int>(std::clamp<long long>(exp, -200000000, 200000000));
    return true;
}

bool DecimalToExtended80(const TDecimal& d, TExtended80& out) {
    if (d.Digits.empty()) {
        out = MakeExtended(d.Negative, 0, 0);
        return true;
    }
    std::string_view digits = d.Digits;
    long long exp10 = d.Exponent;
    bool sticky = false;
    if (digits.size() > MaxExactDigits) {
        exp10 += static_cast<long long>(digits.size() - MaxExactDigits);
        digits = digits.substr(0, MaxExactDigits);
        sticky = true; // the dropped tail ends in a non-zero digit
    }
    const long long n = static_cast<long long>(digits.size()) + (sticky ? 1 : 0);
    if (sticky) --exp10;
    // value in [10^(n-1+exp10), 10^(n+exp10)); the largest extended value is about 1.19E4932 and half
    // the smallest denormal about 1.8E-4951
    if (n - 1 + exp10 >= 4933) return false;
    if (n + exp10 < -4952) {
        out = MakeExtended(d.Negative, 0, 0);
        return true;
    }

    TBigInt num, den(1);
    for (std::size_t i = 0; i < digits.size();) {
        std::uint32_t chunk = 0, scale = 1;
        for (int k = 0; k < 9 && i < digits.size(); ++k, ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            scale *= 10;
        }
        num.MulAdd(scale, chunk);
    }
    if (sticky) num.MulAdd(10, 1);
    if (exp10 >= 0) {
        num.MulPow10(static_cast<std::size_t>(exp10));
    } else {
        den.MulPow10(static_cast<std::size_t>(-exp10));
    }

    // Quotient with 66 or 67 bits: q = floor(num / den * 2^-f)
    const long long bl = static_cast<long long>(num.BitLength()) - static_cast<long long>(den.BitLength());
    const long long f = bl - 66;
    if (f < 0) {
        num.ShiftLeft(static_cast<std::size_t>(-f));
    } else {
        den.ShiftLeft(static_cast<std::size_t>(f));
    }
    std::uint64_t qhi = 0, qlo = 0;
    {
        const long long t = static_cast<long long>(num.BitLength()) - static_cast<long long>(den.BitLength());
        if (t >= 0) {
            den.ShiftLeft(static_cast<std::size_t>(t));
            for (long long i = t; i >= 0; --i) {
                qhi = (qhi << 1) | (qlo >> 63);
                qlo <<= 1;
                if (Compare(num, den) >= 0) {
                    num.Subtract(den);
                    qlo |= 1;
                }
                den.ShiftRight1();
            }
        }
    }
    const bool remainder = !num.IsZero();

    int qbits = 0;
    if (qhi != 0) {
        qbits = 64;
        for (std::uint64_t h = qhi; h != 0; h >>= 1) ++qbits;
    } else {
        for (std::uint64_t l = qlo; l != 0; l >>= 1) ++qbits;
    }
    long long shift = qbits - 64;
    long long e2 = f + shift;
    if (e2 < ExtMinE2) {
        shift += ExtMinE2 - e2;
        e2 = ExtMinE2;
    }
    // m = q >> shift, rounded half to even; q < 2^67, so shift >= 2 (3 at most for normal values)
    auto bit = [&](long long k) -> bool {
        if (k >= 128) return false;
        return k < 64 ? ((qlo >> k) & 1) != 0 : ((qhi >> (k - 64)) & 1) != 0;
    };
    auto anyBelow = [&](long long k) -> bool { // any bit of q in positions 0..k-1
        if (k <= 0) return false;
        if (k < 64) return (qlo & ((std::uint64_t(1) << k) - 1)) != 0;
        if (qlo != 0) return true;
        if (k >= 128) return qhi != 0;
        return k > 64 && (qhi & ((std::uint64_t(1) << (k - 64)) - 1)) != 0;
    };
    std::uint64_t m = 0;
    if (shift < 64) {
        m = (qlo >> shift) | (qhi << (64 - shift));
    } else if (shift == 64) {
        m = qhi;
    } else if (shift < 128) {
        m = qhi >> (shift - 64);
    }
    const bool round = bit(shift - 1);
    const bool rest = remainder || anyBelow(shift - 1);
    if (round && (rest || (m & 1) != 0)) {
        ++m;
        if (m == 0) { // carried out of 64 bits
            m = std::uint64_t(1) << 63;
            ++e2;
        }
    }
    if (m == 0) {
        out = MakeExtended(d.Negative, 0, 0);
        return true;
    }
    int biased = 0;
    if ((m >> 63) != 0) {
        const long long b = e2 + 63 + ExtBias;
        if (b >= 0x7FFF) return false;
        biased = static_cast<int>(b);
    }
    out = MakeExtended(d.Negative, biased, m);
    return true;
}

bool DecimalToDouble(const TDecimal& d, double& out) {
    return DecimalToBinary(d, out);
}
bool DecimalToSingle(const TDecimal& d, float& out) {
    return DecimalToBinary(d, out);
}

bool DecimalToCurrency(const TDecimal& d, Int64& out) {
    if (d.Digits.empty()) {
        out = 0;
        return true;
    }
    const long long n = static_cast<long long>(d.Digits.size());
    const long long scale = static_cast<long long>(d.Exponent) + 4; // value * 10^4 = digits * 10^scale
    if (n + scale > 19) return false;
    const long long intDigits = scale >= 0 ? n : n + scale; // digits that stay left of the point
    std::uint64_t mag = 0;
    for (long long i = 0; i < intDigits; ++i)
        mag = mag * 10 + static_cast<std::uint64_t>(d.Digits[static_cast<std::size_t>(i)] - '0');
    for (long long i = 0; i < scale; ++i) {
        if (mag > std::numeric_limits<std::uint64_t>::max() / 10) return false;
        mag *= 10;
    }
    if (intDigits >= 0 && intDigits < n) { // round half to even on the dropped digits
        const auto first = static_cast<std::size_t>(intDigits);
        const char next = d.Digits[first];
        const bool more = d.Digits.find_first_not_of('0', first + 1) != std::string::npos;
        if (next > '5' || (next == '5' && (more || (mag & 1) != 0))) ++mag;
    } // intDigits < 0: below half a unit, rounds to zero
    const std::uint64_t limit = d.Negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    if (mag > limit) return false;
    out = d.Negative ? static_cast<Int64>(0 - mag) : static_cast<Int64>(mag);
    return true;
}

bool AppendExtended80(const TExtended80& value, std::string& out) {
    if (!value.IsFinite()) return false;
    const bool neg = value.Negative();
    const std::uint64_t m = value.Significand();
    const int biased = value.BiasedExponent();
    if (m == 0) {
        FormatDigits(neg, {}, 0, true, out);
        return true;
    }
    // The shortest digits that read back to value = m * 2^e2, by free-format digit generation
    // (Steele and White; Burger and Dybvig): value = r/s, and every number within m-/s below it and
    // m+/s above it reads back as the same value; at the ends themselves only when m is even (ties go
    // to the even neighbour). Below a power of two the lower neighbour is half as far away.
    const long long e2 = biased == 0 ? ExtMinE2 : static_cast<long long>(biased) - ExtBias - 63;
    const bool closerBelow = m == (std::uint64_t(1) << 63) && biased > 1;
    const bool ties = (m & 1) == 0;
    const std::size_t extra = closerBelow ? 2 : 1;
    TBigInt r(m), s(1), mPlus(1), mMinus(1);
    r.ShiftLeft(extra);
    s.ShiftLeft(extra);
    if (e2 >= 0) {
        r.ShiftLeft(static_cast<std::size_t>(e2));
        mPlus.ShiftLeft(static_cast<std::size_t>(e2));
        mMinus.ShiftLeft(static_cast<std::size_t>(e2));
    } else {
        s.ShiftLeft(static_cast<std::size_t>(-e2));
    }
    if (closerBelow) mPlus.ShiftLeft(1);

    // k: the decimal exponent of the first digit, value < 10^k; estimated from the binary exponent
    // (never too high), then corrected
    int bits = 0;
    for (std::uint64_t t = m; t != 0; t >>= 1) ++bits;
    int k = static_cast<int>(std::ceil(static_cast<double>(e2 + bits - 1) * 0.30102999566398119521 - 1e-10));
    if (k >= 0) {
        s.MulPow10(static_cast<std::size_t>(k));
    } else {
        r.MulPow10(static_cast<std::size_t>(-k));
        mPlus.MulPow10(static_cast<std::size_t>(-k));
        mMinus.MulPow10(static_cast<std::size_t>(-k));
    }
    TBigInt t;                  // scratch, keeps its storage between the digits
    auto reachesAbove = [&]() { // r + m+ beyond s
        t = r;
        t.Add(mPlus);
        const int c = Compare(t, s);
        return c > 0 || (ties && c == 0);
    };
    while (reachesAbove()) {
        s.MulAdd(10, 0);
        ++k;
    }

    std::string digits;
    for (;;) {
        r.MulAdd(10, 0);
        mPlus.MulAdd(10, 0);
        mMinus.MulAdd(10, 0);
        std::uint32_t d = r.DivDigit(s);
        const int lowCmp = Compare(r, mMinus);
        const bool low = lowCmp < 0 || (ties && lowCmp == 0);
        const bool high = reachesAbove();
        if (!low && !high) {
            digits += static_cast<char>('0' + d);
            continue;
        }
        if (low && high) { // both neighbours of the digit read back: take the nearer, to even on a tie
            TBigInt twice = r;
            twice.ShiftLeft(1);
            const int c = Compare(twice, s);
            if (c > 0 || (c == 0 && (d & 1) != 0)) ++d;
        } else if (high) {
            ++d;
        }
        digits += static_cast<char>('0' + d); // d stays below 10: r + m+ < s held before this digit
        break;
    }
    int exp = k - static_cast<int>(digits.size());
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exp;
    }
    FormatDigits(neg, digits, exp, true, out);
    return true;
}

bool AppendDouble(double value, bool forceFloat, std::string& out) {
    std::string digits;
    int exp = 0;
    if (!ShortestBinary(value, digits, exp)) return false;
    FormatDigits(std::signbit(value), digits, exp, forceFloat, out);
    return true;
}

bool AppendSingle(float value, bool forceFloat, std::string& out) {
    std::string digits;
    int exp = 0;
    if (!ShortestBinary(value, digits, exp)) return false;
    FormatDigits(std::signbit(value), digits, exp, forceFloat, out);
    return true;
}

void AppendCurrency(Int64 value, std::string& out) {
    std::uint64_t mag = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (value < 0) out += '-';
    out += std::to_string(mag / 10000);
    std::uint64_t frac = mag % 10000;
    if (frac != 0) {
        char buf[5] = {'0', '0', '0', '0', 0};
        for (int i = 3; i >= 0; --i, frac /= 10) buf[i] = static_cast<char>('0' + frac % 10);
        std::string_view f(buf, 4);
        f = f.substr(0, f.find_last_not_of('0') + 1);
        out += '.';
        out += f;
    }
}

} // namespace formdecimal

bool TryTextToExtended80(std::string_view text, TExtended80& value) {
    formdecimal::TDecimal d;
    return formdecimal::ParseDecimal(text, d) && formdecimal::DecimalToExtended80(d, value);
}

AnsiString Extended80ToText(const TExtended80& value) {
    std::string out;
    if (!formdecimal::AppendExtended80(value, out))
        throw EConvertError("An infinite or undefined floating-point value has no decimal spelling");
    return out;
}

TExtended80 ExtendedToExtended80(Extended value) {
    const bool neg = std::signbit(value);
    if (std::isnan(value)) return MakeExtended(neg, 0x7FFF, 0xC000000000000000ull);
    if (std::isinf(value)) return MakeExtended(neg, 0x7FFF, 0x8000000000000000ull);
    if (value == 0) return MakeExtended(neg, 0, 0);
    int e = 0;
    const Extended f = std::frexp(std::fabs(value), &e); // value = f * 2^e, f in [0.5, 1)
    // the 64 bits of f, in two exact steps so that no conversion ever exceeds 32 bits of a long double
    const Extended hiPart = std::ldexp(f, 32);
    const auto hi = static_cast<std::uint64_t>(hiPart);
    const auto lo = static_cast<std::uint64_t>(std::ldexp(hiPart - static_cast<Extended>(hi), 32));
    std::uint64_t m = (hi << 32) | lo;
    long long biased = static_cast<long long>(e) + ExtBias - 1;
    if (biased >= 0x7FFF) return MakeExtended(neg, 0x7FFF, 0x8000000000000000ull);
    if (biased <= 0) { // denormal: only where long double is this very format, so the bits shifted out are 0
        const long long sh = 1 - biased;
        m = sh >= 64 ? 0 : m >> sh;
        biased = 0;
    }
    return MakeExtended(neg, static_cast<int>(biased), m);
}

Extended Extended80ToExtended(const TExtended80& value) {
    const bool neg = value.Negative();
    const std::uint64_t m = value.Significand();
    const int biased = value.BiasedExponent();
    Extended r;
    if (biased == 0x7FFF) {
        r = (m << 1) == 0 ? std::numeric_limits<Extended>::infinity()
                          : std::numeric_limits<Extended>::quiet_NaN();
    } else {
        const int e2 = biased == 0 ? ExtMinE2 : biased - ExtBias - 63;
        r = std::ldexp(static_cast<Extended>(m >> 32), e2 + 32) +
            std::ldexp(static_cast<Extended>(m & 0xFFFFFFFFu), e2);
    }
    return neg ? -r : r;
}

} // namespace vcl
