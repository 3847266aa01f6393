// The lexical rules of the text form format that its reader and its writer must agree on: what an
// identifier is and which words are reserved. Internal to the platform library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <vcl/SysUtils.h>

namespace vcl::formtext {

// What each byte is to the lexer, as bits of one table entry, so that its loops cost a load and a
// test per character instead of a chain of range compares. Not inline: each unit has its own copy,
// reached directly rather than through the shared library's table of symbols.
enum : std::uint8_t {
    ccIdentStart = 1, // letters, '_' and every byte from 0x80 up
    ccDigit = 2,
    ccHexLetter = 4,
    ccBlank = 8, // control characters and the space, except NUL (which no text form holds)
};
constexpr std::array<std::uint8_t, 256> CharClasses = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        std::uint8_t c = 0;
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b >= 0x80) c |= ccIdentStart;
        if (b >= '0' && b <= '9') c |= ccDigit;
        if ((b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F')) c |= ccHexLetter;
        if (b != 0 && b <= ' ') c |= ccBlank;
        t[static_cast<std::size_t>(b)] = c;
    }
    return t;
}();
constexpr bool HasClass(char c, std::uint8_t classes) {
    return (CharClasses[static_cast<unsigned char>(c)] & classes) != 0;
}

// Letters, digits and underscores; every byte from 0x80 up counts as a letter, so that identifiers in
// UTF-8 (or in an 8-bit code page) pass unchanged.
constexpr bool IsIdentStart(char c) {
    return HasClass(c, ccIdentStart);
}
constexpr bool IsIdentChar(char c) {
    return HasClass(c, ccIdentStart | ccDigit);
}

// What the reader takes as one identifier token: parts joined by single dots ("Font.Name",
// "Vcl.Forms.TForm", "Form2.Timer1").
inline bool IsDottedIdent(std::string_view s) {
    std::size_t i = 0;
    for (;;) {
        if (i >= s.size() || !IsIdentStart(s[i])) return false;
        ++i;
        while (i < s.size() && IsIdentChar(s[i])) ++i;
        if (i == s.size()) return true;
        if (s[i] != '.') return false;
        ++i;
    }
}

// A whole integer token: decimal or '$' hex, optionally negative. Range is not checked.
inline bool IsIntegerLiteral(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    const bool hex = !s.empty() && s.front() == '$';
    if (hex) s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s) {
        const bool digit = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && hexLetter)) return false;
    }
    return true;
}

// A word of the format, given in lowercase letters, in any letter case (as SameText compares). The
// letters differ from their capitals in bit 5 alone, so the bytes are compared in words of 8, 4, 2
// and 1 with that bit set in each: loads of the exact sizes, which the length of the keyword, known
// where it is called, fixes.
[[gnu::always_inline]] constexpr bool IsKeyword(std::string_view s, std::string_view keyword) {
    if (s.size() != keyword.size()) return false;
    const std::size_t n = s.size();
    if (std::is_constant_evaluated()) {
        for (std::size_t i = 0; i < n; ++i)
            if ((s[i] | 0x20) != keyword[i]) return false;
        return true;
    }
    const auto piece = [&]<class T>(std::size_t at, T bit5) {
        T a, b;
        std::memcpy(&a, s.data() + at, sizeof a);
        std::memcpy(&b, keyword.data() + at, sizeof b);
        return static_cast<T>(a | bit5) == b;
    };
    bool same = true;
    std::size_t i = 0;
    for (; n - i >= 8; i += 8) same &= piece(i, std::uint64_t{0x2020202020202020});
    if (n - i >= 4) same &= piece(i, std::uint32_t{0x20202020}), i += 4;
    if (n - i >= 2) same &= piece(i, std::uint16_t{0x2020}), i += 2;
    if (n - i >= 1) same &= piece(i, std::uint8_t{0x20});
    return same;
}

// Words that open or close an object; a property of an object cannot carry one of these names.
constexpr bool IsObjectKeyword(std::string_view s) {
    switch (s.size()) {
    case 3:
        return IsKeyword(s, "end");
    case 6:
        return (s[0] | 0x20) == 'o' ? IsKeyword(s, "object") : IsKeyword(s, "inline");
    case 9:
        return IsKeyword(s, "inherited");
    default:
        return false;
    }
}

} // namespace vcl::formtext
