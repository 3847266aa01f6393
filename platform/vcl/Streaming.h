// Form files: the text format, the binary "TPF0" format, and the value layer between them.
//
// A form file comes in two spellings. The text spelling is what people read and edit:
//
//     object Form1: TForm1
//       Caption = 'Hello'
//       object Button1: TButton
//         Anchors = [akLeft, akTop]
//       end
//     end
//
// The binary spelling is a "TPF0" stream: the signature, then the root object as a sequence of tagged
// values (TValueType). The platform stores forms inside modules in this spelling, and a binary form
// file on disk is such a stream behind a small resource header. ObjectTextToBinary and
// ObjectBinaryToText convert between the two; text -> binary -> text reaches a fixed point after one
// round and loses no byte of any string (see docs/form-files.md for the exact rules).
//
// TValueWriter and TValueReader are the value layer: they write and read the tagged values of a TPF0
// stream and nothing else. The converters here sit on them, and so do the component reader and writer,
// which add what a value means for a live component (type information, references, Loaded).
//
// Errors: syntax errors in a text raise EParserError (file name, line, column and what was expected);
// faults in a binary stream raise EReadError naming the byte offset; values that a stream cannot hold
// raise EWriteError.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <vcl/SysUtils.h>
#include <vcl/System.h>

namespace vcl {

// Bytes held in a string: binary streams, binary property data.
using RawByteString = AnsiString;

// The tag in front of every value of a TPF0 stream. The ordinals are part of the format.
enum TValueType : Byte {
    vaNull = 0,        // no value; also ends a list, a property list and a child list
    vaList = 1,        // values up to a vaNull
    vaInt8 = 2,        // 1 byte, signed
    vaInt16 = 3,       // 2 bytes, little endian
    vaInt32 = 4,       // 4 bytes
    vaExtended = 5,    // 10 bytes, 80-bit extended (TExtended80)
    vaString = 6,      // length byte, then up to 255 bytes
    vaIdent = 7,       // length byte, then the identifier
    vaFalse = 8,       //
    vaTrue = 9,        //
    vaBinary = 10,     // 4-byte length, then the bytes
    vaSet = 11,        // identifiers as short strings, up to an empty one
    vaLString = 12,    // 4-byte length, then the bytes
    vaNil = 13,        // an empty reference
    vaCollection = 14, // items up to a vaNull; each item: optional integer (its order), then a list
    vaSingle = 15,     // 4 bytes, IEEE single
    vaCurrency = 16,   // 8 bytes, signed integer in units of 1/10000
    vaDate = 17,       // 8 bytes, IEEE double
    vaWString = 18,    // 4-byte count of UTF-16 code units, then the units
    vaInt64 = 19,      // 8 bytes, signed
    vaUTF8String = 20, // 4-byte length, then UTF-8 bytes
};
inline constexpr Byte vaLast = vaUTF8String;

// The name of a value type as it appears in messages ("vaInt16"), or "value type 99" for a byte that
// is none.
AnsiString ValueTypeName(Byte valueType);

// Flags of an object in a stream, written as the prefix byte 0xF0 | flags when any is set.
enum TFilerFlag : Byte {
    ffInherited = 1, // the object comes from the ancestor form ("inherited")
    ffChildPos = 2,  // an integer value with the object's position among its siblings follows ("[n]")
    ffInline = 4,    // a frame embedded in the form ("inline")
};
using TFilerFlags = Byte;

// The head of an object in a stream: prefix, class name, object name.
struct TObjectHeader {
    TFilerFlags Flags = 0;
    Integer ChildPos = -1;       // the position among its siblings, with ffChildPos
    std::string_view ClassName;  // "TButton", also unit-qualified ("Vcl.Forms.TForm")
    std::string_view ObjectName; // empty for an object without a name
};

// What a buffer holds, judged by its first bytes.
enum TStreamOriginalFormat {
    sofUnknown,
    sofBinary,  // a TPF0 stream, bare or behind a form resource header
    sofText,    // a text form without byte-order mark
    sofUTF8Text // a text form that starts with a UTF-8 byte-order mark
};

// Line breaks that ObjectBinaryToText writes.
enum TTextLineBreakStyle { tlbsLF, tlbsCRLF };

// How deep objects, lists and collections may nest inside each other, in both spellings. Real forms
// stay far below; the limit turns a hostile file into an error instead of a stack overflow.
inline constexpr int MaxFormNestingDepth = 256;

// An 80-bit extended value as it is stored in a stream: 8 bytes significand with the explicit integer
// bit on top, then 2 bytes of sign and 15-bit exponent, little endian. The conversions below work on
// these bytes with integer arithmetic only, so they are exact on every machine, whatever its long
// double is.
struct TExtended80 {
    std::array<Byte, 10> Bytes{};

    std::uint64_t Significand() const;
    int BiasedExponent() const { return ((Bytes[9] & 0x7F) << 8) | Bytes[8]; }
    bool Negative() const { return (Bytes[9] & 0x80) != 0; }
    bool IsFinite() const { return BiasedExponent() != 0x7FFF; }
    friend bool operator==(const TExtended80&, const TExtended80&) = default;
};

// The nearest extended value to the decimal number in text: an optional '-', digits with an optional
// '.' and fraction, and an optional exponent ("1.7E308", "-0.5", "12e-3"), rounded to nearest, ties to
// even, in one step. False when the text is no such number or its magnitude is beyond the extended
// range; values too small for it become zero or a denormal, as the hardware would make them.
bool TryTextToExtended80(std::string_view text, TExtended80& value);
// The shortest decimal that TryTextToExtended80 reads back to exactly this value, in the text format's
// spelling: "0.1", "25.0", "0.0001", "-1.5E-7", "1.7E308". Always has a '.' or an 'E', so that it reads back
// as a floating-point number rather than an integer. Raises EConvertError for an infinity or a NaN, which
// have no spelling.
AnsiString Extended80ToText(const TExtended80& value);
// Conversions to and from the machine's Extended. Exact where long double is the 80-bit format (x86),
// rounded to nearest where it is narrower; values outside the narrower range become infinities.
TExtended80 ExtendedToExtended80(Extended value);
Extended Extended80ToExtended(const TExtended80& value);

// Writes the values of a TPF0 stream into a byte buffer. Each Write call appends one complete value
// (tag and payload) unless it says otherwise; the caller is responsible for the structure (properties,
// then vaNull, children, then vaNull).
class TValueWriter {
public:
    TValueWriter() = default;

    const RawByteString& GetData() const { return FData; }
    // Hands the bytes over and leaves the writer empty.
    RawByteString TakeData() { return std::move(FData); }
    // Writes on at the end of bytes (taken over, with their capacity).
    void Adopt(RawByteString bytes) { FData = std::move(bytes); }
    std::size_t GetPosition() const { return FData.size(); }
    void Reserve(std::size_t bytes) { FData.reserve(bytes); }

    // "TPF0".
    void WriteSignature() { FData.append("TPF0", 4); }
    // The tag alone, for structure: vaList, vaCollection, vaSet, vaNull.
    void WriteValue(TValueType value) { FData.push_back(static_cast<char>(value)); }
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // The prefix of an object: nothing when flags is empty, else 0xF0 | flags and, with ffChildPos, the
    // position as an integer value. Raises EWriteError for flags outside ffInherited|ffChildPos|ffInline.
    void WritePrefix(TFilerFlags flags, Integer childPos);
    // The head of an object. Raises EWriteError for an empty class name (its zero length byte would
    // end the list of children) and for one of 240 bytes or more (its length byte would read as a
    // prefix), besides the checks of WritePrefix and WriteStr.
    void WriteObjectHeader(const TObjectHeader& header);
    // A short string without tag: names of classes, objects and properties, set elements. Raises
    // EWriteError beyond 255 bytes.
    void WriteStr(std::string_view s) {
        if (s.size() > 255) StrTooLong(s);
        FData.push_back(static_cast<char>(s.size()));
        FData.append(s.data(), s.size());
    }

    // An integer in the smallest of vaInt8, vaInt16, vaInt32 and vaInt64 that holds it.
    void WriteInteger(Int64 value) {
        char b[MaxIntegerBytes];
        FData.append(b, static_cast<std::size_t>(PutInteger(b, value) - b));
    }
    // The same encoding into memory with room for MaxIntegerBytes, for a converter that fills a buffer
    // of its own; returns the end of the value.
    static constexpr std::size_t MaxIntegerBytes = 9;
    static char* PutInteger(char* p, Int64 value) {
        const int bytes = value >= -128 && value <= 127                     ? 1
                          : value >= -32768 && value <= 32767               ? 2
                          : value >= -2147483647 - 1 && value <= 2147483647 ? 4
                                                                            : 8;
        p[0] = static_cast<char>(bytes == 1 ? vaInt8 : bytes == 2 ? vaInt16 : bytes == 4 ? vaInt32 : vaInt64);
        // all eight bytes, little endian, of which the tag's length counts
        auto bits = static_cast<std::uint64_t>(value);
        if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
        std::memcpy(p + 1, &bits, 8);
        return p + 1 + bytes;
    }
    void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
    // An identifier: "False", "True", "nil" and "Null" (any letter case) become vaFalse, vaTrue, vaNil
    // and vaNull, everything else vaIdent. Raises EWriteError beyond 255 bytes. As vaNull also ends a
    // list, an element of a list named Null must be written as WriteValue(vaIdent) + WriteStr.
    void WriteIdent(std::string_view ident);
    // The value an identifier is written as: vaFalse, vaTrue, vaNil or vaNull for those words in any
    // letter case, vaIdent for every other.
    static TValueType IdentValue(std::string_view ident) {
        const auto is = [ident](const char* word) {
            for (std::size_t i = 0; i < ident.size(); ++i)
                if ((ident[i] | 0x20) != word[i]) return false;
            return true;
        };
        switch (ident.size()) {
        case 3:
            return is("nil") ? vaNil : vaIdent;
        case 4:
            return is("true") ? vaTrue : is("null") ? vaNull : vaIdent;
        case 5:
            return is("false") ? vaFalse : vaIdent;
        default:
            return vaIdent;
        }
    }
    // Bytes: vaString up to 255 of them, vaLString beyond.
    void WriteString(std::string_view s) {
        if (s.size() <= 255) {
            FData.push_back(static_cast<char>(vaString));
            WriteStr(s);
        } else {
            WriteLong(vaLString, s);
        }
    }
    void WriteUTF8String(std::string_view s) { WriteLong(vaUTF8String, s); }
    void WriteWideString(std::u16string_view s);
    void WriteBinary(std::string_view bytes) { WriteLong(vaBinary, bytes); }
    // Bytes that are already values of this format (a value kept as a reader found it).
    void WriteRaw(std::string_view bytes) { FData.append(bytes.data(), bytes.size()); }
    void WriteExtended80(const TExtended80& value) {
        FData.push_back(static_cast<char>(vaExtended));
        FData.append(reinterpret_cast<const char*>(value.Bytes.data()), value.Bytes.size());
    }
    void WriteFloat(Extended value) { WriteExtended80(ExtendedToExtended80(value)); }
    void WriteSingle(float value);
    // A date and time: days since 1899-12-30, the fraction being the time of day.
    void WriteDate(double value);
    // A currency amount in units of 1/10000.
    void WriteCurrency(Int64 value) { WriteTagged(vaCurrency, static_cast<std::uint64_t>(value), 8); }
    // vaSet, the elements, the empty string that ends them.
    void WriteSet(std::span<const std::string_view> elements);

private:
    void WriteTagged(TValueType tag, std::uint64_t bits, int bytes) {
        char b[9];
        b[0] = static_cast<char>(tag);
        for (int i = 0; i < bytes; ++i) b[1 + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
        FData.append(b, static_cast<std::size_t>(bytes) + 1);
    }
    void WriteLong(TValueType tag, std::string_view bytes);
    [[noreturn]] static void StrTooLong(std::string_view s);

    RawByteString FData;
};

// Reads the values of a TPF0 stream from bytes in memory, which must outlive the reader (the views
// that some calls return point into them). Each Read call consumes one complete value and checks its
// tag; a fault (unexpected tag, truncated data, unknown value type) raises EReadError with the byte
// offset, counted from the start of the bytes given, and leaves the position undefined.
class TValueReader {
public:
    // position: where reading starts, e.g. behind a resource header, so that offsets in messages are
    // those of the file.
    explicit TValueReader(std::string_view data, std::size_t position = 0);

    std::size_t GetPosition() const { return FPos; }
    void SetPosition(std::size_t position);
    std::size_t GetSize() const { return FData.size(); }
    bool Eof() const { return FPos >= FData.size(); }

    // Checks the "TPF0" signature.
    void ReadSignature();
    // The next tag without consuming it. Raises EReadError at the end of the data or for a byte that
    // is no value type.
    TValueType NextValue() const {
        if (FPos >= FData.size() || static_cast<Byte>(FData[FPos]) > vaLast) [[unlikely]]
            NoValueHere();
        return static_cast<TValueType>(static_cast<Byte>(FData[FPos]));
    }
    // Consumes the next tag.
    TValueType ReadValue();
    // Consumes the next tag and raises EReadError when it is not the expected one.
    void CheckValue(TValueType expected);
    // True when the next byte is the vaNull that ends a list; consumes nothing.
    bool EndOfList() const {
        if (FPos >= FData.size()) [[unlikely]]
            ErrorAt(FPos, "the data ends inside a list");
        return FData[FPos] == 0;
    }
    void ReadListBegin() { CheckValue(vaList); }
    void ReadListEnd() { CheckValue(vaNull); }
    // The prefix of an object (see TValueWriter::WritePrefix); childPos is -1 without ffChildPos.
    void ReadPrefix(TFilerFlags& flags, Integer& childPos);
    // A short string without tag, as a view into the data.
    std::string_view ReadStr() { return ReadShort("a name"); }
    // The head of an object; its names are views into the data.
    TObjectHeader ReadObjectHeader();

    // Any of vaInt8, vaInt16, vaInt32, vaInt64.
    Int64 ReadInt64();
    // vaInt8, vaInt16, vaInt32, or a vaInt64 within the 32-bit range.
    Integer ReadInteger();
    // vaFalse or vaTrue.
    bool ReadBoolean();
    // vaIdent; vaFalse, vaTrue, vaNil and vaNull give "False", "True", "nil" and "Null".
    AnsiString ReadIdent();
    // Any string kind as bytes: vaString, vaLString and vaUTF8String as stored, vaWString as UTF-8.
    AnsiString ReadString();
    // Any string kind as UTF-16: vaWString as stored, the byte kinds through AnsiToWide.
    WideString ReadWideString();
    // vaString, vaLString or vaUTF8String, as a view of the stored bytes (no copy, no conversion).
    std::string_view ReadRawString();
    // vaBinary, as a view of the stored bytes.
    std::string_view ReadBinary();
    // vaExtended, exactly as stored.
    TExtended80 ReadExtended80();
    // vaExtended, vaSingle, vaDate, vaCurrency or an integer, as a number.
    Extended ReadFloat();
    // vaSingle (or an integer).
    float ReadSingle();
    // vaDate (or an integer).
    double ReadDate();
    // vaCurrency in units of 1/10000 (or an integer, scaled).
    Int64 ReadCurrency();
    // vaSet: its elements in stream order, as views into the data.
    std::vector<std::string_view> ReadSet();

    // Skips one value of any kind, lists and collections with all they hold.
    void SkipValue();

    // Raises EReadError "Invalid form stream at offset N: <what>" for the current position or a given
    // one; for callers that find a fault in what they read (an identifier they cannot use, ...).
    [[noreturn]] void Error(const std::string& what) const { ErrorAt(FPos, what); }
    [[noreturn]] void ErrorAt(std::size_t offset, const std::string& what) const;

private:
    const Byte* Need(std::size_t count, const char* what) {
        if (FData.size() - FPos < count) [[unlikely]]
            EndsInside(count, what);
        const Byte* p = reinterpret_cast<const Byte*>(FData.data()) + FPos;
        FPos += count;
        return p;
    }
    [[noreturn]] void EndsInside(std::size_t count, const char* what) const;
    [[noreturn]] void NoValueHere() const;
    std::uint64_t ReadLE(int bytes, const char* what);
    std::string_view ReadLongBytes(const char* what);
    std::string_view ReadShort(const char* what) {
        const std::size_t len = *Need(1, what);
        const std::size_t at = FPos;
        Need(len, what);
        return FData.substr(at, len);
    }
    [[noreturn]] void WrongValue(std::size_t offset, TValueType found, const char* expected) const;
    void SkipValueAt(int depth);

    std::string_view FData;
    std::size_t FPos;
};

// Judges a buffer by its first bytes.
TStreamOriginalFormat TestStreamFormat(std::string_view data);

// The form resource header of a binary form file: FF 0A 00 (a resource of type RT_RCDATA), the name
// in capitals ending in a zero byte, the memory flags 30 10, then the 4-byte length of the stream.
// Builds the header for a stream; an empty name stands for the root object's class name, which is what
// the platform names a form's resource.
RawByteString FormResourceHeader(std::string_view stream, std::string_view resourceName = {});
// Where the TPF0 stream sits in data: behind the resource header when data starts with one, else at
// offset 0. The returned view ends where the header's length says. Raises EReadError for a header that
// is cut short or announces more bytes than follow.
std::string_view FormResourceStream(std::string_view data);

// Converts a text form (any of CRLF, LF or CR line breaks, with or without UTF-8 byte-order mark) into
// a bare TPF0 stream. fileName only goes into the messages of EParserError.
RawByteString ObjectTextToBinary(std::string_view text, const AnsiString& fileName = {});
// The same, behind a form resource header: the content of a binary form file.
RawByteString ObjectTextToResource(std::string_view text, const AnsiString& fileName = {});
// Converts a bare TPF0 stream or a binary form file (resource header first) into text: two spaces of
// indentation per level, long strings wrapped into pieces joined with " +". Raises EReadError for a
// fault in the stream, and also for a name or identifier that the text format cannot spell.
AnsiString ObjectBinaryToText(std::string_view binary, TTextLineBreakStyle lineBreaks = tlbsLF);

// ---- form files on disk ----------------------------------------------------------------------------

// The largest form file that ReadFormFile reads. Real forms, pictures included, stay below a few
// megabytes; the cap turns a runaway input (a device, a file that keeps growing) into an error.
inline constexpr std::size_t MaxFormFileSize = std::size_t{256} << 20;

// The bytes of the form file at path. Only a regular file of at most MaxFormFileSize bytes is read: a
// directory, a device, a pipe or a socket, a file that cannot be opened or read, and one beyond the cap
// raise EReadError naming the path and what is wrong with it.
RawByteString ReadFormFile(const std::string& path);
// Replaces the file at path by data as one step: the bytes go to a new file beside it, which takes the
// old one's place only when all of them are written, so a failed write (disk full, a size limit) leaves
// the old file as it was and no stray file behind. A path that names a device or a pipe is written
// directly. Raises EWriteError naming the path and the system's reason.
void WriteFormFile(const std::string& path, std::string_view data);

} // namespace vcl
