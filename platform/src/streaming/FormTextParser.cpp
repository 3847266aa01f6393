// The reader of the text form format: a lexer over the bytes of the file and a recursive-descent
// parser that writes the TPF0 stream as it goes, without building a tree.
//
// Speed matters here (forms are read at every start of a program that stores them as text), so the
// lexer works on pointers into the text, tokens are views, and the line and column of a fault are
// counted only when there is one.
#include <vcl/Streaming.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "FormDecimal.h"
#include "FormTextSyntax.h"

namespace vcl {

namespace {

using formtext::HasClass;
using formtext::IsIdentChar;
using formtext::IsIdentStart;
using formtext::IsKeyword;

enum class TToken : Byte { Eof, Symbol, Integer, Float, String, Char };

constexpr bool IsDigit(char c) {
    return HasClass(c, formtext::ccDigit);
}
constexpr bool IsHexDigit(char c) {
    return HasClass(c, formtext::ccDigit | formtext::ccHexLetter);
}
constexpr int HexValue(char c) {
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
constexpr bool IsBlank(char c) {
    return HasClass(c, formtext::ccBlank);
}

// Binary data is most of the text of forms with pictures: its digits are decoded in pairs through
// this table, whose entries are the digit's value, or hxBlank, or hxInvalid (also for the '}' that
// ends the data).
constexpr std::uint8_t hxBlank = 0x10;
constexpr std::uint8_t hxInvalid = 0x20;
constexpr std::array<std::uint8_t, 256> HexDigits = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        t[static_cast<std::size_t>(b)] = IsHexDigit(c) ? static_cast<std::uint8_t>(HexValue(c))
                                         : IsBlank(c)  ? hxBlank
                                                       : hxInvalid;
    }
    return t;
}();
unsigned HexEntry(char c) {
    return HexDigits[static_cast<unsigned char>(c)];
}

// The runs that the lexer passes over: blanks, the characters of a name, the text of a quoted piece
// (which ends at its quote, or at the end of the line before one).
enum class TRun { Blanks, Name, Quoted };

template <TRun run>
bool InRun(char c) {
    if constexpr (run == TRun::Blanks)
        return IsBlank(c);
    else if constexpr (run == TRun::Name)
        return IsIdentChar(c);
    else
        return c != '\'' && c != '\n' && c != '\r';
}

// ---- sixteen bytes at a time ---------------------------------------------------------------------
//
// The loops over blanks, names, quoted text and the digits of binary data take sixteen bytes per step
// where the processor has the vector instructions for it (every x86-64 has them); a question about
// each byte is answered in bit i of a mask for byte i. Elsewhere, and for the last bytes before the
// end, they go byte by byte through the tables above.
#if defined(__SSE2__)
__m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
__m128i Bytes(char c) {
    return _mm_set1_epi8(c);
}
// The count bytes from first on: an add moves them to the lowest signed bytes, where one compare finds
// them.
__m128i InSpan(__m128i v, int first, int count) {
    return _mm_cmplt_epi8(_mm_add_epi8(v, Bytes(static_cast<char>(0x80 - first))),
                          Bytes(static_cast<char>(0x80 + count)));
}
unsigned Mask(__m128i m) {
    return static_cast<unsigned>(_mm_movemask_epi8(m));
}
__m128i LowerCase(__m128i v) { // of letters; other bytes change too, but not into letters
    return _mm_or_si128(v, Bytes(0x20));
}

// The bytes among sixteen that end the run.
template <TRun run>
unsigned RunStops(const char* p) {
    const __m128i v = Load16(p);
    if constexpr (run == TRun::Blanks) {
        return Mask(InSpan(v, 1, ' ')) ^ 0xFFFF;
    } else if constexpr (run == TRun::Name) {
        // bytes from 0x80 up by their top bit alone
        const __m128i name = _mm_or_si128(_mm_or_si128(InSpan(LowerCase(v), 'a', 26), InSpan(v, '0', 10)),
                                          _mm_cmpeq_epi8(v, Bytes('_')));
        return (Mask(name) | Mask(v)) ^ 0xFFFF;
    } else {
        return Mask(
            _mm_or_si128(_mm_cmpeq_epi8(v, Bytes('\'')),
                         _mm_or_si128(_mm_cmpeq_epi8(v, Bytes('\n')), _mm_cmpeq_epi8(v, Bytes('\r')))));
    }
}

// Sixteen characters taken as hexadecimal digits: their values in pairs, a byte in each 16-bit lane,
// and in digits a bit per character that is a digit (the lanes from the first one that is not are
// garbage).
__m128i HexPairs16(const char* p, unsigned& digits) {
    const __m128i v = Load16(p);
    const __m128i letter = InSpan(LowerCase(v), 'a', 6);
    digits = Mask(_mm_or_si128(InSpan(v, '0', 10), letter));
    const __m128i nibbles = _mm_add_epi8(_mm_and_si128(v, Bytes(0x0F)), _mm_and_si128(letter, Bytes(9)));
    // a pair of digits is a 16-bit lane with the first digit low, which becomes the high nibble
    return _mm_and_si128(_mm_or_si128(_mm_slli_epi16(nibbles, 4), _mm_srli_epi16(nibbles, 8)),
                         _mm_set1_epi16(0x00FF));
}

// Sixteen characters into eight bytes at out, which must have room for all eight; returns the bits of
// the digits.
unsigned DecodeHex16(const char* p, char* out) {
    unsigned digits = 0;
    const __m128i pairs = HexPairs16(p, digits);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs, pairs));
    return digits;
}

// A line of 64 digits, as the format's writer makes them, into 32 bytes; false when one of them is no
// digit (out then holds garbage).
bool DecodeHex64(const char* p, char* out) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    const __m128i pa = HexPairs16(p, a), pb = HexPairs16(p + 16, b);
    const __m128i pc = HexPairs16(p + 32, c), pd = HexPairs16(p + 48, d);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pa, pb));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_packus_epi16(pc, pd));
    return (a & b & c & d) == 0xFFFF;
}
#endif

// Where the run from p on ends, at end at the latest.
template <TRun run>
[[gnu::always_inline]] inline const char* RunEnd(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        if (const unsigned m = RunStops<run>(p); m != 0) return p + std::countr_zero(m);
#endif
    while (p < end && InRun<run>(*p)) ++p;
    return p;
}

// Decodes the digits from p on while they come in pairs; stops at the first pair that is not two
// digits, at the last character before stop, or where fewer than eight bytes are left before limit.
// Returns the new position.
const char* DecodeHexRun(const char* p, const char* stop, char*& out, const char* limit) {
#if defined(__SSE2__)
    // Whole lines of 64 digits at once, else sixteen characters: the pairs before a line break, and the
    // break with the indentation behind it when the digits go on within the sixteen. out moves at most
    // half as far as p, so one bound on p keeps both the loads and the stores inside.
    const std::ptrdiff_t reach = std::min(stop - p - 16, 2 * (limit - out - 8));
    if (reach >= 0)
        for (const char* const last = p + reach; p <= last;) {
            if (last - p >= 48 && DecodeHex64(p, out)) {
                p += 64;
                out += 32;
                // and the line break with the indentation behind it
                if (stop - p >= 16) {
                    const unsigned stops = RunStops<TRun::Blanks>(p);
                    p += stops == 0 ? 16 : std::countr_zero(stops);
                }
                continue;
            }
            const unsigned digits = DecodeHex16(p, out);
            if (digits == 0xFFFF) {
                p += 16;
                out += 8;
                continue;
            }
            const int lead = std::countr_zero(~digits);
            out += lead / 2;
            const unsigned stops = RunStops<TRun::Blanks>(p) >> lead;
            if ((lead & 1) != 0 || (stops & 1) != 0) return p + (lead & ~1);
            p += stops == 0 ? 16 : lead + std::countr_zero(stops);
        }
#endif
    while (stop - p >= 2 && out < limit) {
        const unsigned high = HexEntry(p[0]);
        const unsigned low = HexEntry(p[1]);
        if ((high | low) > 15) break;
        *out++ = static_cast<char>((high << 4) | low);
        p += 2;
    }
    return p;
}

// The stream as the parser writes it: bytes go straight through a cursor into the string that becomes
// the result, so a value costs one check of the room left and its stores, not a length update and a
// terminator per byte as a string's appends do. The string is made longer in steps (the characters are
// set to zero first, a string has no other way to grow) and cut to what was written at the end. Values
// that few forms hold (numbers with a fraction, wide and long strings) take the value writer's own way.
class TStreamOut {
public:
    explicit TStreamOut(std::size_t expected) {
        FData.reserve(expected);
        FCur = FLimit = FData.data();
    }

    // At least bytes of room at the cursor; the caller moves the cursor over what it writes (Advance).
    char* Room(std::size_t bytes) {
        if (static_cast<std::size_t>(FLimit - FCur) < bytes) [[unlikely]]
            Grow(bytes);
        return FCur;
    }
    void Advance(char* to) { FCur = to; }
    char* Limit() const { return FLimit; }
    std::size_t Offset(const char* at) const { return static_cast<std::size_t>(at - FData.data()); }
    char* At(std::size_t offset) { return FData.data() + offset; }

    void WriteSignature() {
        std::memcpy(Room(4), "TPF0", 4);
        FCur += 4;
    }
    void WriteValue(TValueType value) { *Room(1) = static_cast<char>(value), ++FCur; }
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // A short string whose length the parser has checked (at most 255 bytes).
    void WriteStr(std::string_view s) { FCur = PutStr(Room(1 + s.size()), s); }
    void WriteInteger(Int64 value) {
        FCur = TValueWriter::PutInteger(Room(TValueWriter::MaxIntegerBytes), value);
    }
    // False, True, nil and Null in any letter case have values of their own (the value writer's rule).
    void WriteIdent(std::string_view ident) {
        const TValueType word = TValueWriter::IdentValue(ident);
        char* p = Room(2 + ident.size());
        *p = static_cast<char>(word);
        FCur = word == vaIdent ? PutStr(p + 1, ident) : p + 1;
    }
    // The head of an object whose names the parser has checked (a class name of 1 to 239 bytes).
    void WriteObjectHeader(const TObjectHeader& h) {
        char* p = Room(1 + TValueWriter::MaxIntegerBytes + 2 + h.ClassName.size() + h.ObjectName.size());
        if (h.Flags != 0) {
            *p++ = static_cast<char>(0xF0 | h.Flags);
            if ((h.Flags & ffChildPos) != 0) p = TValueWriter::PutInteger(p, h.ChildPos);
        }
        FCur = PutStr(PutStr(p, h.ClassName), h.ObjectName);
    }
    // Through a value writer of its own, for the rare values.
    template <class Write>
    void WriteThrough(Write write) {
        TValueWriter w;
        write(w);
        const RawByteString& bytes = w.GetData();
        std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
        FCur += bytes.size();
    }
    void WriteString(std::string_view s) {
        if (s.size() > 255) return WriteThrough([&](TValueWriter& w) { w.WriteString(s); });
        char* p = Room(2 + s.size());
        *p = static_cast<char>(vaString);
        FCur = PutStr(p + 1, s);
    }

    RawByteString Take() {
        FData.resize(static_cast<std::size_t>(FCur - FData.data()));
        return std::move(FData);
    }

private:
    // Names are short: two overlapping words copy up to 32 bytes without a call.
    static char* PutStr(char* p, std::string_view s) {
        const std::size_t n = s.size();
        *p++ = static_cast<char>(n);
        const char* from = s.data();
        if (n - 4 <= 12) { // 4 to 16, most names
            if (n >= 8) {
                std::memcpy(p, from, 8);
                std::memcpy(p + n - 8, from + n - 8, 8);
            } else {
                std::memcpy(p, from, 4);
                std::memcpy(p + n - 4, from + n - 4, 4);
            }
        } else if (n < 4) {
            if (n != 0) {
                p[0] = from[0];
                p[n / 2] = from[n / 2];
                p[n - 1] = from[n - 1];
            }
        } else if (n <= 32) {
            std::memcpy(p, from, 16);
            std::memcpy(p + n - 16, from + n - 16, 16);
        } else {
            std::memcpy(p, from, n);
        }
        return p + n;
    }

    // Small steps keep the zeroed characters in the cache until they are written over.
    static constexpr std::size_t Step = 1024;
    [[gnu::noinline]] void Grow(std::size_t bytes) {
        const std::size_t used = Offset(FCur);
        FData.resize(std::max(FData.size() + Step, used + bytes));
        FCur = FData.data() + used;
        FLimit = FData.data() + FData.size();
    }

    RawByteString FData;
    char* FCur;
    char* FLimit;
};

class TFormTextParser {
public:
    TFormTextParser(std::string_view text, const AnsiString& fileName, TStreamOut& writer)
        : FBegin(text.data()), FEnd(text.data() + text.size()), FCur(FBegin), FFileName(fileName),
          FWriter(writer) {
        if (text.starts_with("\xEF\xBB\xBF")) FBegin = FCur = FCur + 3;
    }

    void Convert() {
        // A text saved as UTF-16 (by an editor) reads as bytes no form text has: said so.
        const std::string_view text(FBegin, static_cast<std::size_t>(FEnd - FBegin));
        if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
            ErrorAt(FBegin, "the text is UTF-16; a form text is UTF-8 or ANSI");
        FWriter.WriteSignature();
        NextToken();
        ParseObject();
        if (FToken != TToken::Eof) Expected("the end of the file after the root object");
    }

private:
    // ---- errors ------------------------------------------------------------------------------------

    // Line and column of a position: lines end at LF, CRLF or CR; columns count characters of UTF-8
    // text (continuation bytes do not count).
    void LineColumn(const char* at, int& line, int& column) const {
        line = 1;
        column = 1;
        for (const char* p = FBegin; p < at && p < FEnd; ++p) {
            if (*p == '\n' || (*p == '\r' && (p + 1 >= FEnd || p[1] != '\n'))) {
                ++line;
                column = 1;
            } else if (*p != '\r' && (static_cast<unsigned char>(*p) & 0xC0) != 0x80) {
                ++column;
            }
        }
    }

    std::string LineOf(const char* at) const {
        int line = 0, column = 0;
        LineColumn(at, line, column);
        return std::to_string(line);
    }

    // A view, so that a fault with a fixed message costs its caller no string of its own.
    [[noreturn]] void ErrorAt(const char* at, std::string_view message) const {
        int line = 0, column = 0;
        LineColumn(at, line, column);
        throw EParserError(std::string(message), FFileName, line, column);
    }

    std::string Describe() const {
        switch (FToken) {
        case TToken::Eof:
            return "the end of the file";
        case TToken::String:
            return "a string";
        case TToken::Integer:
        case TToken::Float:
            return "the number " + Shortened(TokenText());
        case TToken::Symbol:
            return "'" + Shortened(TokenText()) + "'";
        case TToken::Char:
            break;
        }
        const auto b = static_cast<unsigned char>(*FTokStart);
        if (b < 32 || b == 127) return "the character #" + std::to_string(b);
        return "'" + std::string(1, *FTokStart) + "'";
    }

    static std::string Shortened(std::string_view s) {
        return s.size() <= 40 ? std::string(s) : std::string(s.substr(0, 40)) + "...";
    }

    [[noreturn]] void Expected(const std::string& what) const {
        ErrorAt(FTokStart, "expected " + what + ", found " + Describe());
    }

    // ---- lexer -------------------------------------------------------------------------------------

    std::string_view TokenText() const { return {FTokStart, static_cast<std::size_t>(FTokEnd - FTokStart)}; }

    bool IsChar(char c) const { return FToken == TToken::Char && *FTokStart == c; }
    bool IsSymbol(std::string_view keyword) const {
        return FToken == TToken::Symbol && IsKeyword(TokenText(), keyword);
    }

    // Tokens on a line are mostly apart by one space; only a line end and the indentation behind it
    // take the loop.
    const char* SkipBlanksFrom(const char* p) const {
        if (p < FEnd && IsBlank(*p) && ++p < FEnd && IsBlank(*p)) p = RunEnd<TRun::Blanks>(p + 1, FEnd);
        return p;
    }

    [[gnu::always_inline]] void NextToken() {
        const char* p = SkipBlanksFrom(FCur);
        FTokStart = p;
        if (p >= FEnd) {
            FToken = TToken::Eof;
            FTokEnd = FCur = p;
            return;
        }
        const char c = *p;
        if (IsIdentStart(c)) {
            ++p;
            for (;;) {
                p = RunEnd<TRun::Name>(p, FEnd);
                if (p + 1 < FEnd && *p == '.' && IsIdentStart(p[1])) {
                    p += 2;
                    continue;
                }
                break;
            }
            FToken = TToken::Symbol;
        } else if (IsDigit(c) || c == '$' || (c == '-' && p + 1 < FEnd && (IsDigit(p[1]) || p[1] == '$'))) {
            p = LexNumber(p);
        } else if (c == '\'' || c == '#') {
            FToken = TToken::String; // ParseString reads it from FTokStart
            ++p;
        } else {
            if (c == '\0') ErrorAt(p, "unexpected character #0");
            FToken = TToken::Char;
            ++p;
        }
        FTokEnd = FCur = p;
    }

    const char* LexNumber(const char* p) {
        const char* start = p;
        const bool negative = *p == '-';
        if (negative) ++p;
        FIntOverflow = false;
        if (*p == '$') {
            ++p;
            const char* digits = p;
            std::uint64_t v = 0;
            while (p < FEnd && IsHexDigit(*p)) {
                if ((v >> 60) != 0) FIntOverflow = true;
                v = (v << 4) | static_cast<std::uint64_t>(HexValue(*p));
                ++p;
            }
            if (p == digits) ErrorAt(start, "expected hexadecimal digits after '$'");
            // hex fills all 64 bits ($FFFFFFFFFFFFFFFF is -1)
            FInt = static_cast<Int64>(negative ? 0 - v : v);
            FToken = TToken::Integer;
        } else {
            std::uint64_t v = 0;
            const char* digits = p;
            for (unsigned d = 0; p < FEnd && (d = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
                v = v * 10 + d;
            // 19 digits always fit in 64 bits; only a longer number is counted again with the checks
            if (p - digits > 19) {
                v = 0;
                for (const char* q = digits; q < p; ++q) {
                    const auto d = static_cast<std::uint64_t>(*q - '0');
                    if (v > (UINT64_MAX - d) / 10) FIntOverflow = true;
                    v = v * 10 + d;
                }
            }
            FToken = TToken::Integer;
            // a plain integer, the most frequent number by far, ends at a character that no number holds
            if (p < FEnd && InNumber(*p)) [[unlikely]] {
                p = LexFloatTail(p);
                if (p < FEnd && InNumber(*p)) InvalidNumber(start, p + 1);
            }
            if (FToken == TToken::Integer) {
                const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
                if (v > limit) FIntOverflow = true;
                FInt = negative ? static_cast<Int64>(0 - v) : static_cast<Int64>(v);
            }
            return p;
        }
        if (p < FEnd && InNumber(*p)) InvalidNumber(start, p + 1);
        return p;
    }
    // A character that goes on with a number (a fraction, an exponent, a kind letter) or spoils it: a
    // plain integer ends at none of them.
    static bool InNumber(char c) { return IsIdentChar(c) || c == '.' || c == '$'; }

    // The fraction, the exponent and the kind letter of a number, from the end of its integer digits.
    const char* LexFloatTail(const char* p) {
        if (p < FEnd && *p == '.') {
            ++p;
            while (p < FEnd && IsDigit(*p)) ++p;
            FToken = TToken::Float;
        }
        if (p < FEnd && (*p == 'e' || *p == 'E')) {
            const char* q = p + 1;
            if (q < FEnd && (*q == '+' || *q == '-')) ++q;
            if (q < FEnd && IsDigit(*q)) {
                while (q < FEnd && IsDigit(*q)) ++q;
                p = q;
                FToken = TToken::Float;
            }
        }
        FFloatEnd = p;
        FFloatKind = 0;
        if (p < FEnd) {
            const char kind = static_cast<char>(*p | 0x20);
            if (kind == 's' || kind == 'c' || kind == 'd') {
                FFloatKind = kind;
                FToken = TToken::Float;
                ++p;
            }
        }
        return p;
    }

    // Apart, so that the lexer's own code stays small.
    [[noreturn]] [[gnu::noinline]] void InvalidNumber(const char* start, const char* end) const {
        ErrorAt(start, "invalid number '" +
                           Shortened(std::string_view(start, static_cast<std::size_t>(end - start))) + "'");
    }

    // ---- objects -----------------------------------------------------------------------------------

    void Enter(const char* what) {
        if (++FDepth > MaxFormNestingDepth) {
            ErrorAt(FTokStart, std::string(what) + " nest deeper than " +
                                   std::to_string(MaxFormNestingDepth) + " levels");
        }
    }

    std::string_view ShortName(const char* what) const {
        if (FTokEnd - FTokStart > 255) [[unlikely]]
            NameTooLong(what);
        return TokenText();
    }
    [[noreturn]] [[gnu::noinline]] void NameTooLong(const char* what) const {
        ErrorAt(FTokStart, std::string(what) + " '" + Shortened(TokenText()) + "' is longer than 255 bytes");
    }

    void ParseObject() {
        Enter("objects");
        const char* opened = FTokStart;
        TObjectHeader h;
        if (IsSymbol("object")) {
            h.Flags = 0;
        } else if (IsSymbol("inherited")) {
            h.Flags = ffInherited;
        } else if (IsSymbol("inline")) {
            h.Flags = ffInline;
        } else {
            Expected("'object', 'inherited' or 'inline'");
        }
        const std::string_view keyword = TokenText();
        NextToken();
        if (FToken != TToken::Symbol)
            Expected("an object name or a class name after '" + std::string(keyword) + "'");
        std::string_view first = ShortName("the name");
        NextToken();
        if (IsChar(':')) {
            NextToken();
            if (FToken != TToken::Symbol) Expected("a class name after ':'");
            h.ObjectName = first;
            h.ClassName = TokenText();
            NextToken();
        } else {
            h.ClassName = first;
        }
        if (h.ClassName.size() >= 0xF0) {
            ErrorAt(opened, "the class name '" + Shortened(h.ClassName) + "' is longer than 239 bytes");
        }
        if (IsChar('[')) {
            NextToken();
            if (FToken != TToken::Integer || FIntOverflow || FInt < INT32_MIN || FInt > INT32_MAX)
                Expected("the position of the object (an integer) after '['");
            h.ChildPos = static_cast<Integer>(FInt);
            h.Flags |= ffChildPos;
            NextToken();
            if (!IsChar(']')) Expected("']' after the position of the object");
            NextToken();
        }
        const std::string_view name = h.ObjectName.empty() ? h.ClassName : h.ObjectName;
        FWriter.WriteObjectHeader(h);

        while (FToken == TToken::Symbol && !formtext::IsObjectKeyword(TokenText())) ParseProperty();
        FWriter.WriteListEnd();
        while (IsSymbol("object") || IsSymbol("inherited") || IsSymbol("inline")) ParseObject();
        if (!IsSymbol("end")) {
            if (FToken == TToken::Symbol) {
                Expected("'object', 'inherited', 'inline' or 'end' (the properties of '" + Shortened(name) +
                         "' must come before its child objects)");
            }
            Expected("a property, a child object or 'end' of '" + Shortened(name) + "' (opened at line " +
                     LineOf(opened) + ")");
        }
        FWriter.WriteListEnd();
        NextToken();
        --FDepth;
    }

    [[gnu::always_inline]] void ParseProperty() {
        const std::string_view name = ShortName("the property name");
        FWriter.WriteStr(name);
        // the '=' is taken without making it a token; " = " is how nearly every form has it
        if (const char* p = FCur; FEnd - p >= 3 && p[0] == ' ' && p[1] == '=' && p[2] == ' ') {
            FCur = p + 3;
        } else if (p = SkipBlanksFrom(p); p < FEnd && *p == '=') {
            FCur = p + 1;
        } else {
            NoEquals(name);
        }
        NextToken();
        ParseValue(false, name);
    }
    [[noreturn]] [[gnu::noinline]] void NoEquals(std::string_view name) {
        NextToken();
        Expected("'=' after property name '" + Shortened(name) + "'");
    }

    // ---- values ------------------------------------------------------------------------------------

    // The frequent values here, the others apart, so that the common path stays small.
    [[gnu::always_inline]] void ParseValue(bool inList, std::string_view property) {
        switch (FToken) {
        case TToken::Integer:
            if (FIntOverflow) IntegerOutOfRange();
            FWriter.WriteInteger(FInt);
            NextToken();
            return;
        case TToken::String:
            ParseString();
            NextToken();
            return;
        case TToken::Symbol: {
            const std::string_view ident = ShortName("the identifier");
            // WriteIdent gives False, True, nil and Null values of their own, and only they need it; in a
            // list Null stays an identifier, as vaNull would end the list
            if (inList && IsKeyword(ident, "null")) {
                FWriter.WriteValue(vaIdent);
                FWriter.WriteStr(ident);
            } else {
                FWriter.WriteIdent(ident);
            }
            NextToken();
            return;
        }
        default:
            ParseOtherValue(inList, property);
        }
    }

    [[gnu::noinline]] void ParseOtherValue(bool inList, std::string_view property) {
        switch (FToken) {
        case TToken::Float:
            ParseFloat();
            NextToken();
            return;
        case TToken::Char:
            switch (*FTokStart) {
            case '[':
                ParseSet();
                return;
            case '(':
                ParseList(property);
                return;
            case '<':
                ParseCollection(property);
                return;
            case '{':
                ParseBinary();
                NextToken();
                return;
            default:
                break;
            }
            break;
        default:
            break;
        }
        if (inList) Expected("a value or ')' in the list of '" + Shortened(property) + "'");
        Expected("a value for property '" + Shortened(property) + "'");
    }

    [[noreturn]] [[gnu::noinline]] void IntegerOutOfRange() const {
        ErrorAt(FTokStart, "the integer " + Shortened(TokenText()) + " is out of range");
    }

    void ParseFloat() {
        const std::string_view text(FTokStart, static_cast<std::size_t>(FFloatEnd - FTokStart));
        formdecimal::TDecimal d;
        if (!formdecimal::ParseDecimal(text, d))
            ErrorAt(FTokStart, "invalid number '" + Shortened(text) + "'");
        bool ok = true;
        switch (FFloatKind) {
        case 's': {
            float v = 0;
            ok = formdecimal::DecimalToSingle(d, v);
            if (ok) FWriter.WriteThrough([v](TValueWriter& w) { w.WriteSingle(v); });
            break;
        }
        case 'd': {
            double v = 0;
            ok = formdecimal::DecimalToDouble(d, v);
            if (ok) FWriter.WriteThrough([v](TValueWriter& w) { w.WriteDate(v); });
            break;
        }
        case 'c': {
            Int64 v = 0;
            ok = formdecimal::DecimalToCurrency(d, v);
            if (ok) FWriter.WriteThrough([v](TValueWriter& w) { w.WriteCurrency(v); });
            break;
        }
        default: {
            TExtended80 v;
            ok = formdecimal::DecimalToExtended80(d, v);
            if (ok) FWriter.WriteThrough([&v](TValueWriter& w) { w.WriteExtended80(v); });
            break;
        }
        }
        if (!ok) ErrorAt(FTokStart, "the number " + Shortened(TokenText()) + " is out of range");
    }

    void ParseSet() {
        NextToken();
        FWriter.WriteValue(vaSet);
        if (!IsChar(']')) {
            for (;;) {
                if (FToken != TToken::Symbol && FToken != TToken::Integer) Expected("an element of a set");
                FWriter.WriteStr(ShortName("the set element"));
                NextToken();
                if (IsChar(']')) break;
                if (!IsChar(',')) Expected("',' or ']' in a set");
                NextToken();
            }
        }
        FWriter.WriteStr({});
        NextToken();
    }

    void ParseList(std::string_view property) {
        Enter("lists");
        const char* opened = FTokStart;
        NextToken();
        FWriter.WriteListBegin();
        while (!IsChar(')')) {
            if (FToken == TToken::Eof) {
                ErrorAt(FTokStart, "expected ')' to close the list opened at line " + LineOf(opened) +
                                       ", found the end of the file");
            }
            ParseValue(true, property);
        }
        FWriter.WriteListEnd();
        NextToken();
        --FDepth;
    }

    void ParseCollection(std::string_view property) {
        Enter("collections");
        NextToken();
        FWriter.WriteValue(vaCollection);
        while (!IsChar('>')) {
            if (!IsSymbol("item"))
                Expected("'item' or '>' in the collection of '" + Shortened(property) + "'");
            const char* opened = FTokStart;
            NextToken();
            if (IsChar('[')) {
                NextToken();
                if (FToken != TToken::Integer || FIntOverflow) Expected("the order of the item (an integer)");
                FWriter.WriteInteger(FInt);
                NextToken();
                if (!IsChar(']')) Expected("']' after the order of the item");
                NextToken();
            }
            FWriter.WriteListBegin();
            while (FToken == TToken::Symbol && !IsSymbol("end")) ParseProperty();
            if (!IsSymbol("end")) {
                Expected("a property or 'end' of the item opened at line " + LineOf(opened));
            }
            FWriter.WriteListEnd();
            NextToken();
        }
        FWriter.WriteListEnd();
        NextToken();
        --FDepth;
    }

    // Decoded in pairs of digits straight into the stream, behind a head whose length is filled in at
    // the end.
    void ParseBinary() {
        const char* opened = FTokStart;
        const char* p = FCur;
        const std::size_t head = FWriter.Offset(FWriter.Room(5));
        char* out = FWriter.Room(5 + BinaryStep) + 5;
        for (;;) {
            p = DecodeHexRun(p, FEnd, out, FWriter.Limit());
            if (FWriter.Limit() - out < 8) {
                FWriter.Advance(out);
                out = FWriter.Room(BinaryStep);
                continue;
            }
            if (p == FEnd) Unclosed(opened);
            const unsigned high = HexEntry(*p);
            if (high == hxBlank) {
                p = RunEnd<TRun::Blanks>(p + 1, FEnd);
                continue;
            }
            if (*p == '}') break;
            if (high == hxInvalid) InvalidBinary(p);
            // a digit whose partner comes after blanks, or not at all
            const char* q = RunEnd<TRun::Blanks>(p + 1, FEnd);
            if (q == FEnd) Unclosed(opened);
            if (*q == '}') ErrorAt(opened, "the binary data has an odd number of hexadecimal digits");
            const unsigned low = HexEntry(*q);
            if (low == hxInvalid) InvalidBinary(q);
            *out++ = static_cast<char>((high << 4) | low);
            p = q + 1;
        }
        char* const begin = FWriter.At(head + 5);
        const auto size = static_cast<std::uint64_t>(out - begin);
        if (size > 0xFFFFFFFFu) TValueWriter().WriteBinary(std::string_view(begin, size)); // raises its error
        begin[-5] = static_cast<char>(vaBinary);
        for (int i = 0; i < 4; ++i) begin[-4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        FWriter.Advance(out);
        FCur = p + 1;
    }
    static constexpr std::size_t BinaryStep = 1024;

    [[noreturn]] void Unclosed(const char* opened) const {
        ErrorAt(opened, "the binary data is not closed with '}'");
    }

    [[noreturn]] void InvalidBinary(const char* at) const {
        const auto b = static_cast<unsigned char>(*at);
        ErrorAt(at, b < 32 || b >= 127 ? "invalid character #" + std::to_string(b) + " in binary data"
                                       : "invalid character '" + std::string(1, *at) + "' in binary data");
    }

    // A string: quoted pieces ('' for a quote) and character codes (#13, #$0D), adjacent or joined by
    // '+', across lines. The result is bytes unless a code above 255 occurs; then the whole string is
    // read again as UTF-16, the quoted pieces decoded from UTF-8.
    void ParseString() {
        const char* start = FTokStart;
        // most strings are one quoted piece without a doubled quote: written from the text as it is
        if (*start == '\'') {
            const char* q = RunEnd<TRun::Quoted>(start + 1, FEnd);
            if (FEnd - q >= 2 && *q == '\'' && q[1] != '\'' && q[1] != '#') {
                const char* after = RunEnd<TRun::Blanks>(q + 1, FEnd);
                if (after == FEnd || *after != '+') {
                    FWriter.WriteString(std::string_view(start + 1, static_cast<std::size_t>(q - start - 1)));
                    FCur = q + 1;
                    return;
                }
            }
        }
        FBytes.clear();
        const char* end = ScanString(start, false);
        if (end != nullptr) {
            FWriter.WriteString(FBytes);
        } else {
            FBytes.clear();
            FWide.clear();
            end = ScanString(start, true);
            FWriter.WriteThrough([this](TValueWriter& w) { w.WriteWideString(FWide); });
        }
        FCur = end;
    }

    // Byte mode returns nullptr at the first code above 255.
    const char* ScanString(const char* p, bool wide) {
        for (;;) {
            if (*p == '\'') {
                const char* opened = p;
                ++p;
                for (;;) {
                    const char* q = RunEnd<TRun::Quoted>(p, FEnd);
                    if (q >= FEnd || *q != '\'')
                        ErrorAt(opened, "the string is not closed before the end of the line");
                    FBytes.append(p, static_cast<std::size_t>(q - p));
                    if (q + 1 < FEnd && q[1] == '\'') {
                        FBytes.push_back('\'');
                        p = q + 2;
                        continue;
                    }
                    p = q + 1;
                    break;
                }
            } else { // '#'
                const char* at = p;
                ++p;
                std::uint32_t code = 0;
                const char* digits = p;
                if (p < FEnd && *p == '$') {
                    digits = ++p;
                    for (; p < FEnd && IsHexDigit(*p); ++p)
                        code = std::min<std::uint32_t>(code * 16 + static_cast<std::uint32_t>(HexValue(*p)),
                                                       0x1000000);
                } else {
                    for (; p < FEnd && IsDigit(*p); ++p)
                        code = std::min<std::uint32_t>(code * 10 + static_cast<std::uint32_t>(*p - '0'),
                                                       0x1000000);
                }
                if (p == digits) ErrorAt(at, "expected a character code after '#'");
                if (code > 0x10FFFF) ErrorAt(at, "the character code is beyond the Unicode range");
                if (!wide) {
                    if (code > 255) return nullptr;
                    FBytes.push_back(static_cast<char>(code));
                } else {
                    FlushWide();
                    if (code >= 0x10000) {
                        code -= 0x10000;
                        FWide.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
                        FWide.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
                    } else {
                        FWide.push_back(static_cast<char16_t>(code));
                    }
                }
            }
            if (p < FEnd && (*p == '\'' || *p == '#')) continue;
            const char* q = RunEnd<TRun::Blanks>(p, FEnd);
            if (q < FEnd && *q == '+') {
                q = RunEnd<TRun::Blanks>(q + 1, FEnd);
                if (q >= FEnd) ErrorAt(q, "expected a string after '+', found the end of the file");
                if (*q != '\'' && *q != '#') ErrorAt(q, "expected a string after '+'");
                p = q;
                continue;
            }
            break;
        }
        if (wide) FlushWide();
        return p;
    }

    // Quoted bytes collected in wide mode become UTF-16 before each code and at the end.
    void FlushWide() {
        if (FBytes.empty()) return;
        FWide += AnsiToWide(FBytes);
        FBytes.clear();
    }

    const char* FBegin;
    const char* FEnd;
    const char* FCur;
    const AnsiString& FFileName;
    TStreamOut& FWriter;

    TToken FToken = TToken::Eof;
    const char* FTokStart = nullptr;
    const char* FTokEnd = nullptr;
    Int64 FInt = 0;
    bool FIntOverflow = false;
    const char* FFloatEnd = nullptr;
    char FFloatKind = 0;
    int FDepth = 0;

    std::string FBytes;
    WideString FWide;
};

} // namespace

RawByteString ObjectTextToBinary(std::string_view text, const AnsiString& fileName) {
    TStreamOut out(text.size() / 2 + text.size() / 8 + 64);
    TFormTextParser(text, fileName, out).Convert();
    return out.Take();
}

RawByteString ObjectTextToResource(std::string_view text, const AnsiString& fileName) {
    RawByteString stream = ObjectTextToBinary(text, fileName);
    return FormResourceHeader(stream) + stream;
}

} // namespace vcl
