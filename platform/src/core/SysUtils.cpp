/*
 * Converts text between UTF-8 and UTF-16 and between integers and their decimal or hex spelling,
 * and compares, hashes and checks the names used elsewhere. Integer parsing runs through
 * ParseInt64, which reports failure by its result; StrToInt and StrToInt64 turn that into an
 * exception and StrToIntDef into a default. Case folding covers ASCII letters alone, so bytes of
 * multi-byte characters pass unchanged. SameText and TextHash share the same word helpers, so that
 * names equal to one hash alike in the other. The functions share no state but constants.
 */
#include <vcl/SysUtils.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vcl {

// Malformed input does not fail: a byte that starts no valid sequence becomes one character and
// decoding resumes at the next byte. The reserved size suffices, since no sequence yields more
// UTF-16 units than it has bytes (four bytes give two).
WideString AnsiToWide(std::string_view s) {
    WideString out;
    out.reserve(s.size());
    std::size_t i = 0;
    // Tests the bound before it reads, so a sequence cut off by the end of the text falls to the
    // Latin-1 case.
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<Byte>(s[i + k]) & 0xC0) == 0x80;
    };
    while (i < s.size()) {
        const Byte b = static_cast<Byte>(s[i]);
        char32_t cp = 0;
        std::size_t len = 0;
        if (b < 0x80) {
            cp = b, len = 1;
        } else if (b >= 0xC2 && b <= 0xDF && cont(1)) {
            // Lead bytes C0 and C1 are left out of the range because they could spell nothing but
            // ASCII the long way. Bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
            cp = ((b & 0x1Fu) << 6) | (static_cast<Byte>(s[i + 1]) & 0x3Fu), len = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(1) && cont(2)) {
            cp = ((b & 0x0Fu) << 12) | ((static_cast<Byte>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<Byte>(s[i + 2]) & 0x3Fu);
            // Length 0 rejects overlong forms and surrogates: ED A0 80 would decode to 0xD800, so
            // it becomes three separate characters instead.
            len = (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ? 3 : 0;
        } else if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            cp = ((b & 0x07u) << 18) | ((static_cast<Byte>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<Byte>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<Byte>(s[i + 3]) & 0x3Fu);
            len = (cp >= 0x10000 && cp <= 0x10FFFF) ? 4 : 0;
        }
        if (len == 0) cp = b, len = 1; // not UTF-8: keep the byte as a Latin-1 character
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here: the upper ten bits give D83D and the lower ten DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

// Undoes AnsiToWide for well-formed text. A surrogate without its partner becomes U+FFFD. The
// reserved size is a starting point, as one unit may need three bytes.
AnsiString WideToAnsi(std::u16string_view s) {
    AnsiString out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i skips the
            // low half, which would otherwise be read again as unpaired.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

AnsiString IntToStr(Int64 value) {
    return std::to_string(value);
}

// digits is a minimum width: 10 with 4 digits gives 000A, while -1 gives sixteen Fs whatever the
// width. Shifting an unsigned copy brings in zeros, so the loop ends for negative values too.
AnsiString IntToHex(Int64 value, int digits) {
    static const char* hex = "0123456789ABCDEF";
    auto v = static_cast<std::uint64_t>(value);
    AnsiString out;
    do {
        out.insert(out.begin(), hex[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    while (static_cast<int>(out.size()) < digits) out.insert(out.begin(), '0');
    return out;
}

namespace {

// Takes outer white space, one sign, an optional $ or 0x, then digits up to the end. value is
// written on success alone.
bool ParseInt64(std::string_view s, Int64& value) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    bool neg = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign stands before the prefix: -$10 is -16, while $-10 fails, since from_chars reads no
    // minus into an unsigned type.
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    std::uint64_t mag = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), mag, base);
    // from_chars stops quietly at the first foreign character, so 12a is refused by comparing the
    // end pointer.
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    if (base == 16 && !neg) { // hex literals may fill all 64 bits, as in $FFFFFFFFFFFFFFFF
        value = static_cast<Int64>(mag);
        return true;
    }
    if (neg) {
        // The lowest Int64 has a magnitude one above the highest. The subtraction is unsigned, so
        // it wraps instead of overflowing for that value.
        if (mag > static_cast<std::uint64_t>(std::numeric_limits<Int64>::max()) + 1) return false;
        value = static_cast<Int64>(0 - mag);
    } else {
        if (mag > static_cast<std::uint64_t>(std::numeric_limits<Int64>::max())) return false;
        value = static_cast<Int64>(mag);
    }
    return true;
}

[[noreturn]] void NotAnInteger(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

} // namespace

bool TryStrToInt(std::string_view s, Integer& value) {
    Int64 v = 0;
    if (!ParseInt64(s, v)) return false;
    // hex may spell a negative 32-bit value as $FFFFFFFF, as the platform accepts
    if (v > std::numeric_limits<Integer>::max() && v <= 0xFFFFFFFFLL && s.find('$') != std::string_view::npos)
        v = static_cast<Integer>(static_cast<std::uint32_t>(v));
    // $FFFFFFFF has become -1 by now and passes; the decimal 4294967295 is refused.
    if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) return false;
    value = static_cast<Integer>(v);
    return true;
}

Integer StrToInt(std::string_view s) {
    Integer v = 0;
    if (!TryStrToInt(s, v)) NotAnInteger(s);
    return v;
}

Int64 StrToInt64(std::string_view s) {
    Int64 v = 0;
    if (!ParseInt64(s, v)) NotAnInteger(s);
    return v;
}

// Malformed and out-of-range text both yield def.
Integer StrToIntDef(std::string_view s, Integer def) {
    Integer v = 0;
    return TryStrToInt(s, v) ? v : def;
}

static char Up(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
static char Low(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

namespace {

// Eight bytes at a time, ASCII lower-case letters made upper-case and every other byte left alone,
// as Up does it byte by byte. These few helpers sit on the hottest paths of name lookups: always inlined.
[[gnu::always_inline]] inline std::uint64_t UpWord(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101u, high = 0x8080808080808080u;
    const std::uint64_t low7 = w & ~high;                   // each byte below 0x80: no carries below
    // 'a' is 0x61 and 0x61 + 0x1F = 0x80 sets the top bit. For pastZ, 'z' gives 0x7A + 5 = 0x7F
    // and '{' gives 0x80.
    const std::uint64_t fromA = low7 + ones * (0x80 - 'a'); // top bit: at least 'a'
    const std::uint64_t pastZ = low7 + ones * (0x7F - 'z'); // top bit: beyond 'z'
    // ~w drops bytes from 0x80 up, whose low seven bits may look like a letter: 0xE1 would pass
    // for 'a'.
    const std::uint64_t lower = fromA & ~pastZ & ~w & high;
    return w - (lower >> 2); // 0x80 >> 2 is the 0x20 between the cases
}

// Needs eight readable bytes at p; memcpy lets p have any alignment.
[[gnu::always_inline]] inline std::uint64_t Load8(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
// A string of fewer than 8 bytes as one word that holds every byte (some twice, by overlapping loads):
// equal strings give equal words and unequal ones unequal words, for strings of one length.
[[gnu::always_inline]] inline std::uint64_t Short8(const char* p, std::size_t n) {
    // With n = 5 the two loads cover bytes 0 to 3 and 1 to 4.
    if (n >= 4) {
        std::uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        return lo | (std::uint64_t{hi} << 32);
    }
    if (n == 0) return 0;
    const auto at = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    // For n = 1 all three reads hit byte 0, for n = 2 they hit 0, 1, 1 and for n = 3 they hit 0,
    // 1, 2.
    return at(0) | (at(n / 2) << 8) | (at(n - 1) << 16);
}

} // namespace

bool SameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8) return UpWord(Short8(a.data(), n)) == UpWord(Short8(b.data(), n));
    // The strict bound leaves the final block to the return below: 20 bytes are compared at 0, 8
    // and then 12.
    for (std::size_t i = 0; i + 8 < n; i += 8)
        if (UpWord(Load8(a.data() + i)) != UpWord(Load8(b.data() + i))) return false;
    return UpWord(Load8(a.data() + n - 8)) == UpWord(Load8(b.data() + n - 8)); // the last 8, overlapping
}

std::size_t TextHash(std::string_view s) {
    // Multiplicative mixing of the upper-case words (the last 8 bytes overlapping the word before),
    // the length folded in, and a finish that carries the high bits down to the low ones a table uses.
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15u;
    const std::size_t n = s.size();
    // The length must take part, because Short8 gives the same word for a, aa and aaa.
    std::uint64_t h = n * k;
    if (n < 8) {
        h = (h ^ UpWord(Short8(s.data(), n))) * k;
    } else {
        for (std::size_t i = 0; i + 8 < n; i += 8) h = (h ^ UpWord(Load8(s.data() + i))) * k;
        h = (h ^ UpWord(Load8(s.data() + n - 8))) * k;
    }
    h ^= h >> 32;
    h *= k;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// Orders by upper-case bytes taken as unsigned, so an underscore sorts after the letters. When one
// text starts the other, the shorter comes first.
int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(Up(a[i]));
        const auto y = static_cast<unsigned char>(Up(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareStr(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

AnsiString UpperCase(std::string_view s) {
    AnsiString out(s);
    for (auto& c : out) c = Up(c);
    return out;
}

AnsiString LowerCase(std::string_view s) {
    AnsiString out(s);
    for (auto& c : out) c = Low(c);
    return out;
}

// Strips control characters as well as blanks. Without the unsigned cast, bytes from 0x80 up could
// count as negative and be stripped too.
AnsiString Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return AnsiString(s);
}

// A line feed comes out as #10. A # in the text is copied as it is, so the result is for display
// and cannot be read back unambiguously.
AnsiString PrintableText(std::string_view s) {
    AnsiString out;
    out.reserve(s.size());
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127)
            out += '#' + std::to_string(b);
        else
            out += c;
    }
    return out;
}

namespace {
// 1: may start an identifier (letters, underscore); 2: may follow (those and digits).
constexpr std::array<unsigned char, 256> IdentClasses = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = 3;
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = 3;
    t['_'] = 3;
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = 2;
    return t;
}();
} // namespace

bool IsValidIdent(std::string_view s) {
    if (s.empty() || (IdentClasses[static_cast<unsigned char>(s[0])] & 1) == 0) return false;
    // The classes of all bytes are ANDed, so bit 2 survives just when each byte has it: in a-b the
    // hyphen has class 0 and clears it.
    unsigned all = 2;
    for (char c : s) all &= IdentClasses[static_cast<unsigned char>(c)];
    return all != 0;
}

} // namespace vcl
