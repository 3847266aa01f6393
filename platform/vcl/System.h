// The platform's basic types: integers of fixed width and the three string kinds.
//
// AnsiString is a byte string (the platform's 8-bit text, UTF-8 on this system), WideString holds UTF-16
// code units, and ShortString is a length-prefixed string of at most 255 bytes, the form in which type
// information stores names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vcl {

using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Word = std::uint16_t;
using Byte = std::uint8_t;
using Int64 = std::int64_t;
using Extended = long double;

using AnsiString = std::string;
using WideString = std::u16string;
using String = AnsiString;

// At most 255 bytes, stored with a length byte like the type information's names. Assigning a longer
// text keeps its first 255 bytes.
class ShortString {
public:
    static constexpr std::size_t MaxLength = 255;

    ShortString() = default;
    ShortString(std::string_view s) { Assign(s); } // NOLINT: implicit like the platform's strings
    ShortString(const char* s) : ShortString(std::string_view(s)) {}
    ShortString(const std::string& s) : ShortString(std::string_view(s)) {}

    void Assign(std::string_view s) {
        const std::size_t n = s.size() > MaxLength ? MaxLength : s.size();
        FBytes[0] = static_cast<char>(n);
        for (std::size_t i = 0; i < n; ++i) FBytes[1 + i] = s[i];
    }
    std::size_t Length() const { return static_cast<Byte>(FBytes[0]); }
    bool Empty() const { return Length() == 0; }
    const char* Data() const { return FBytes + 1; }
    std::string_view View() const { return {FBytes + 1, Length()}; }
    // The length byte, then the characters: a short string as form streams store it.
    std::string_view Counted() const { return {FBytes, 1 + Length()}; }
    AnsiString Str() const { return AnsiString(FBytes + 1, Length()); }
    operator std::string_view() const { return View(); } // NOLINT

    friend bool operator==(const ShortString& a, const ShortString& b) { return a.View() == b.View(); }
    friend bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const ShortString& a, const char* b) { return a.View() == std::string_view(b); }
    friend bool operator==(const ShortString& a, const std::string& b) { return a.View() == b; }

private:
    char FBytes[1 + MaxLength] = {};
};

// AnsiString <-> WideString. Ansi text is taken as UTF-8; a byte that does not start a valid UTF-8
// sequence is taken as the Latin-1 character of that value, so no input is lost or rejected.
WideString AnsiToWide(std::string_view s);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
AnsiString WideToAnsi(std::u16string_view s);

} // namespace vcl
