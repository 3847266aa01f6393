// The value layer of TPF0 streams (TValueWriter, TValueReader) and the form resource header.
#include <vcl/Streaming.h>

#include <bit>
#include <cstring>

namespace vcl {

namespace {

// Indexed by the tag byte itself, so the order here must follow the numbering of TValueType up to
// vaLast. A name put in the wrong place would make the error messages of ValueTypeName and
// CheckValue name the wrong type.
const char* const ValueTypeNames[] = {
    "vaNull",       "vaList",   "vaInt8",     "vaInt16",  "vaInt32",   "vaExtended", "vaString",
    "vaIdent",      "vaFalse",  "vaTrue",     "vaBinary", "vaSet",     "vaLString",  "vaNil",
    "vaCollection", "vaSingle", "vaCurrency", "vaDate",   "vaWString", "vaInt64",    "vaUTF8String",
};

// The four integer tags. The floating-point, date and currency readers use this to accept a whole
// number stored as an integer, and SkipValueAt to spot the optional number before a collection
// item.
bool IsIntegerType(TValueType t) {
    return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64;
}

std::string Quoted(std::string_view s) {
    return "'" + PrintableText(s) + "'";
}

} // namespace

AnsiString ValueTypeName(Byte valueType) {
    // A byte from a damaged stream may lie beyond the table, so it is reported by its number and
    // not looked up.
    if (valueType <= vaLast) return ValueTypeNames[valueType];
    return "value type " + std::to_string(valueType);
}

// ---- TValueWriter ----------------------------------------------------------------------------------

void TValueWriter::StrTooLong(std::string_view s) {
    throw EWriteError("The name " + Quoted(s.substr(0, 40)) + (s.size() > 40 ? "..." : "") + " has " +
                      std::to_string(s.size()) + " bytes; a form stream holds at most 255");
}

void TValueWriter::WriteLong(TValueType tag, std::string_view bytes) {
    // The length field has four bytes. A longer value would have its length cut and the reader
    // would lose its place.
    if (bytes.size() > 0xFFFFFFFFu)
        throw EWriteError("A value of " + std::to_string(bytes.size()) +
                          " bytes is too large for a form stream");
    WriteTagged(tag, bytes.size(), 4);
    FData.append(bytes.data(), bytes.size());
}

void TValueWriter::WritePrefix(TFilerFlags flags, Integer childPos) {
    if ((flags & ~(ffInherited | ffChildPos | ffInline)) != 0)
        throw EWriteError("Unknown object flags " + std::to_string(flags));
    if (flags == 0) return;
    // The high half of the byte marks a prefix and the low half holds the flags, so flags of 3
    // give 0xF3. Without flags no byte is written, and ReadPrefix then reports flags 0 and
    // position -1.
    FData.push_back(static_cast<char>(0xF0 | flags));
    if ((flags & ffChildPos) != 0) WriteInteger(childPos);
}

void TValueWriter::WriteObjectHeader(const TObjectHeader& header) {
    if (header.ClassName.empty()) throw EWriteError("An object in a form stream needs a class name");
    // The limit is 239 and not 255 because the length byte of the class name stands where
    // ReadPrefix looks for a prefix. A name of 240 bytes would start with 0xF0 and be taken for
    // one.
    if (header.ClassName.size() >= 0xF0) {
        throw EWriteError("The class name " + Quoted(header.ClassName.substr(0, 40)) + "... has " +
                          std::to_string(header.ClassName.size()) +
                          " bytes; a form stream holds at most 239");
    }
    WritePrefix(header.Flags, header.ChildPos);
    WriteStr(header.ClassName);
    WriteStr(header.ObjectName);
}

void TValueWriter::WriteIdent(std::string_view ident) {
    // Words that have a tag of their own are stored as that tag alone, and ReadIdent turns the tag
    // back into the word.
    const TValueType value = IdentValue(ident);
    if (value != vaIdent) {
        WriteValue(value);
        return;
    }
    // Checked before the tag goes out, so that a name that is too long leaves no half-written
    // value in FData.
    if (ident.size() > 255) StrTooLong(ident);
    WriteValue(vaIdent);
    WriteStr(ident);
}

void TValueWriter::WriteWideString(std::u16string_view s) {
    if (s.size() > 0xFFFFFFFFu)
        throw EWriteError("A string of " + std::to_string(s.size()) +
                          " characters is too large for a form stream");
    // The count is in 16-bit units, not bytes: "ab" gives 2, followed by the four bytes 61 00 62
    // 00. A character outside the basic plane counts as two units.
    WriteTagged(vaWString, s.size(), 4);
    const std::size_t at = FData.size();
    FData.resize(at + 2 * s.size());
    char* p = FData.data() + at;
    for (char16_t u : s) {
        *p++ = static_cast<char>(u & 0xFF);
        *p++ = static_cast<char>(u >> 8);
    }
}

void TValueWriter::WriteSingle(float value) {
    // The bits are stored, not a converted number: 1.0 goes out as 0x3F800000, and ReadSingle
    // casts the same bits back.
    WriteTagged(vaSingle, std::bit_cast<std::uint32_t>(value), 4);
}

void TValueWriter::WriteDate(double value) {
    WriteTagged(vaDate, std::bit_cast<std::uint64_t>(value), 8);
}

void TValueWriter::WriteSet(std::span<const std::string_view> elements) {
    // An empty string ends a set, so an empty element would cut the set short and leave the rest
    // to be read as something else. All elements are checked before the first byte is written.
    for (auto e : elements)
        if (e.empty()) throw EWriteError("A set element cannot be empty in a form stream");
    WriteValue(vaSet);
    for (auto e : elements) WriteStr(e);
    WriteStr({});
}

// ---- TValueReader ----------------------------------------------------------------------------------

TValueReader::TValueReader(std::string_view data, std::size_t position) : FData(data), FPos(position) {
    // FPos never starts beyond the end, since the tests for remaining bytes compute FData.size() -
    // FPos, which would wrap to a huge number. SetPosition keeps the same rule but raises an
    // error; the end itself is a valid position.
    if (FPos > FData.size()) FPos = FData.size();
}

void TValueReader::SetPosition(std::size_t position) {
    if (position > FData.size())
        ErrorAt(FData.size(), "position " + std::to_string(position) + " is beyond the end");
    FPos = position;
}

// Takes the offset as an argument because callers have often moved FPos past the tag by the time
// they find the fault. They save the position first, so that the message points at the start of
// the value.
void TValueReader::ErrorAt(std::size_t offset, const std::string& what) const {
    throw EReadError("Invalid form stream at offset " + std::to_string(offset) + ": " + what);
}

void TValueReader::WrongValue(std::size_t offset, TValueType found, const char* expected) const {
    ErrorAt(offset, std::string("expected ") + expected + ", found " + ValueTypeName(found));
}

void TValueReader::EndsInside(std::size_t count, const char* what) const {
    ErrorAt(FPos, std::string("the data ends inside ") + what + " (" + std::to_string(count) +
                      " bytes needed, " + std::to_string(FData.size() - FPos) + " left)");
}

std::uint64_t TValueReader::ReadLE(int bytes, const char* what) {
    const Byte* p = Need(static_cast<std::size_t>(bytes), what);
    std::uint64_t v = 0;
    // The lowest byte comes first in the stream, so the loop starts at the last one: 34 12 gives
    // 0x12, then 0x1234. This does not depend on the byte order of the machine.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

std::string_view TValueReader::ReadLongBytes(const char* what) {
    const auto len = static_cast<std::size_t>(ReadLE(4, what));
    // Need moves FPos over the bytes, so their start is kept. It must also run before substr,
    // which would silently return fewer bytes if the length were too large. The result is a view
    // into the stream's data, not a copy.
    const std::size_t at = FPos;
    Need(len, what);
    return FData.substr(at, len);
}

void TValueReader::ReadSignature() {
    const std::size_t at = FPos;
    if (FData.size() - FPos < 4 || std::memcmp(FData.data() + FPos, "TPF0", 4) != 0)
        ErrorAt(at, "the signature TPF0 is missing");
    FPos += 4;
}

void TValueReader::NoValueHere() const {
    // The end is tested first, because the second message reads the byte at FPos.
    if (FPos >= FData.size()) ErrorAt(FPos, "the data ends where a value was expected");
    ErrorAt(FPos, "unknown value type " + std::to_string(static_cast<Byte>(FData[FPos])));
}

TValueType TValueReader::ReadValue() {
    const TValueType t = NextValue();
    ++FPos;
    return t;
}

void TValueReader::CheckValue(TValueType expected) {
    const std::size_t at = FPos;
    const TValueType t = ReadValue();
    if (t != expected) WrongValue(at, t, ValueTypeNames[expected]);
}

void TValueReader::ReadPrefix(TFilerFlags& flags, Integer& childPos) {
    // These are the results when there is no prefix; in that case nothing is consumed and the next
    // byte is the length of the class name.
    flags = 0;
    childPos = -1;
    if (FPos < FData.size() && (static_cast<Byte>(FData[FPos]) & 0xF0) == 0xF0) {
        const auto b = static_cast<Byte>(FData[FPos]);
        // Only the three low bits are known flags: 0xF5 gives flags 5, while 0xF8 is refused.
        if ((b & 0x08) != 0) ErrorAt(FPos, "unknown object flags " + std::to_string(b & 0x0F));
        flags = b & 0x0F;
        ++FPos;
        if ((flags & ffChildPos) != 0) childPos = ReadInteger();
    }
}

TObjectHeader TValueReader::ReadObjectHeader() {
    TObjectHeader h;
    ReadPrefix(h.Flags, h.ChildPos);
    const std::size_t at = FPos;
    h.ClassName = ReadStr();
    if (h.ClassName.empty()) ErrorAt(at, "an object has no class name");
    h.ObjectName = ReadStr();
    return h;
}

Int64 TValueReader::ReadInt64() {
    const std::size_t at = FPos;
    switch (const TValueType t = ReadValue()) {
    case vaInt8:
        // The cast to the stored width restores the sign: the byte FF is -1 here, not 255. The
        // wider cases do the same for their sizes.
        return static_cast<std::int8_t>(ReadLE(1, "an integer"));
    case vaInt16:
        return static_cast<std::int16_t>(ReadLE(2, "an integer"));
    case vaInt32:
        return static_cast<std::int32_t>(ReadLE(4, "an integer"));
    case vaInt64:
        return static_cast<std::int64_t>(ReadLE(8, "an integer"));
    default:
        WrongValue(at, t, "an integer");
    }
}

Integer TValueReader::ReadInteger() {
    const std::size_t at = FPos;
    const Int64 v = ReadInt64();
    // The value decides, not the tag: a vaInt64 holding 5 is accepted, one holding 2147483648 is
    // not. The lower bound is written as a difference because 2147483648 does not fit an int.
    if (v < -2147483647 - 1 || v > 2147483647)
        ErrorAt(at, "the integer " + std::to_string(v) + " is outside the 32-bit range");
    return static_cast<Integer>(v);
}

bool TValueReader::ReadBoolean() {
    const std::size_t at = FPos;
    const TValueType t = ReadValue();
    if (t != vaTrue && t != vaFalse) WrongValue(at, t, "a Boolean");
    return t == vaTrue;
}

AnsiString TValueReader::ReadIdent() {
    const std::size_t at = FPos;
    switch (const TValueType t = ReadValue()) {
    case vaIdent:
        return AnsiString(ReadStr());
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    case vaNull:
        return "Null";
    default:
        WrongValue(at, t, "an identifier");
    }
}

// Gives the bytes as they stand in the stream, as a view. The result does not tell which of the
// three tags was used, so a caller that cares about the encoding must look at the tag beforehand.
std::string_view TValueReader::ReadRawString() {
    const std::size_t at = FPos;
    switch (const TValueType t = ReadValue()) {
    case vaString:
        return ReadShort("a string");
    case vaLString:
    case vaUTF8String:
        return ReadLongBytes("a string");
    default:
        WrongValue(at, t, "a string of bytes");
    }
}

WideString TValueReader::ReadWideString() {
    // NextValue only looks at the tag, so ReadRawString still finds it. ReadString hands over just
    // the vaWString case, so the two methods cannot call each other endlessly.
    if (NextValue() != vaWString) return AnsiToWide(ReadRawString());
    ++FPos;
    const auto count = static_cast<std::size_t>(ReadLE(4, "a wide string"));
    // Runs before the string is allocated, so that a false count in a damaged stream raises an
    // error and does not claim gigabytes of memory.
    const Byte* p = Need(2 * count, "a wide string");
    WideString s(count, u'\0');
    for (std::size_t i = 0; i < count; ++i) s[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return s;
}

AnsiString TValueReader::ReadString() {
    if (NextValue() == vaWString) return WideToAnsi(ReadWideString());
    return AnsiString(ReadRawString());
}

std::string_view TValueReader::ReadBinary() {
    CheckValue(vaBinary);
    return ReadLongBytes("binary data");
}

TExtended80 TValueReader::ReadExtended80() {
    CheckValue(vaExtended);
    TExtended80 v;
    std::memcpy(v.Bytes.data(), Need(10, "an extended value"), 10);
    return v;
}

Extended TValueReader::ReadFloat() {
    const std::size_t at = FPos;
    // The tag is only looked at, since each reader called below reads it again itself.
    switch (const TValueType t = NextValue()) {
    case vaExtended:
        return Extended80ToExtended(ReadExtended80());
    case vaSingle:
        return ReadSingle();
    case vaDate:
        return ReadDate();
    case vaCurrency:
        // A currency amount is stored in ten-thousandths: 12345 is 1.2345.
        return static_cast<Extended>(ReadCurrency()) / 10000;
    default:
        if (!IsIntegerType(t)) WrongValue(at, t, "a floating-point number");
        return static_cast<Extended>(ReadInt64());
    }
}

float TValueReader::ReadSingle() {
    const std::size_t at = FPos;
    const TValueType t = NextValue();
    if (IsIntegerType(t)) return static_cast<float>(ReadInt64());
    // Stricter than ReadFloat: besides integers only vaSingle will do, so a vaExtended value is
    // refused here and not rounded.
    if (t != vaSingle) WrongValue(at, t, "a single-precision number");
    ++FPos;
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLE(4, "a single-precision number")));
}

double TValueReader::ReadDate() {
    const std::size_t at = FPos;
    const TValueType t = NextValue();
    if (IsIntegerType(t)) return static_cast<double>(ReadInt64());
    if (t != vaDate) WrongValue(at, t, "a date");
    ++FPos;
    return std::bit_cast<double>(ReadLE(8, "a date"));
}

Int64 TValueReader::ReadCurrency() {
    const std::size_t at = FPos;
    const TValueType t = NextValue();
    if (IsIntegerType(t)) {
        const Int64 v = ReadInt64();
        // An integer 7 becomes 70000 ten-thousandths. The range is tested before the
        // multiplication, as a signed overflow is undefined; the largest integer accepted is
        // 922337203685477.
        if (v > INT64_MAX / 10000 || v < INT64_MIN / 10000)
            ErrorAt(at, "the integer " + std::to_string(v) + " is outside the currency range");
        return v * 10000;
    }
    if (t != vaCurrency) WrongValue(at, t, "a currency amount");
    ++FPos;
    return static_cast<Int64>(ReadLE(8, "a currency amount"));
}

std::vector<std::string_view> TValueReader::ReadSet() {
    CheckValue(vaSet);
    std::vector<std::string_view> elements;
    for (;;) {
        // Set elements carry no tags and no count, so only the empty string tells where the set
        // ends. The elements are views into the stream's data.
        const std::string_view e = ReadStr();
        if (e.empty()) break;
        elements.push_back(e);
    }
    return elements;
}

void TValueReader::SkipValue() {
    SkipValueAt(0);
}

void TValueReader::SkipValueAt(int depth) {
    // Lists and collections recurse, so a damaged stream with a long run of list tags could
    // exhaust the stack. The outermost value has depth 0.
    if (depth >= MaxFormNestingDepth)
        Error("values nest deeper than " + std::to_string(MaxFormNestingDepth) + " levels");
    // The tag is consumed here, and each case must pass over exactly the bytes of its value;
    // otherwise the next tag would be read from the middle of this one.
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList:
        while (!EndOfList()) SkipValueAt(depth + 1);
        // EndOfList only tests for the end marker, so it is stepped over here.
        ++FPos;
        return;
    case vaInt8:
        Need(1, "an integer");
        return;
    case vaInt16:
        Need(2, "an integer");
        return;
    case vaInt32:
        Need(4, "an integer");
        return;
    case vaSingle:
        Need(4, "a single-precision number");
        return;
    case vaInt64:
    case vaCurrency:
    case vaDate:
        Need(8, "a number");
        return;
    case vaExtended:
        Need(10, "an extended value");
        return;
    case vaString:
    case vaIdent:
        ReadStr();
        return;
    case vaLString:
    case vaUTF8String:
    case vaBinary:
        ReadLongBytes("a value");
        return;
    case vaWString: {
        const auto count = static_cast<std::size_t>(ReadLE(4, "a wide string"));
        // The count is in 16-bit units, hence twice as many bytes.
        Need(2 * count, "a wide string");
        return;
    }
    case vaSet:
        while (!ReadStr().empty()) {
        }
        return;
    case vaCollection:
        while (!EndOfList()) {
            // An item may begin with an integer. After it comes a list of pairs, each an untagged
            // name followed by a tagged value.
            if (IsIntegerType(NextValue())) ReadInt64();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValueAt(depth + 1);
            }
            // This ends one item; the step after the outer loop ends the collection.
            ++FPos;
        }
        ++FPos;
        return;
    }
}

// ---- Files -----------------------------------------------------------------------------------------

TStreamOriginalFormat TestStreamFormat(std::string_view data) {
    // The length 3 is given because the literal ends in a zero byte, at which a plain conversion
    // would stop and compare only two bytes.
    if (data.starts_with("TPF0") || data.starts_with(std::string_view("\xFF\x0A\x00", 3))) return sofBinary;
    TStreamOriginalFormat format = sofText;
    if (data.starts_with("\xEF\xBB\xBF")) {
        data.remove_prefix(3);
        format = sofUTF8Text;
    }
    // Blanks and line breaks may precede the keyword. A zero byte is not skipped, as it does not
    // belong to a text form.
    while (!data.empty() && static_cast<Byte>(data.front()) <= ' ' && data.front() != '\0')
        data.remove_prefix(1);
    for (std::string_view keyword : {"object", "inherited", "inline"}) {
        // The keyword must be followed by a blank or control character: "object Form1" passes,
        // "objects" does not. The size test comes first so that this following character exists.
        if (data.size() > keyword.size() && SameText(data.substr(0, keyword.size()), keyword) &&
            static_cast<Byte>(data[keyword.size()]) <= ' ')
            return format;
    }
    return sofUnknown;
}

RawByteString FormResourceHeader(std::string_view stream, std::string_view resourceName) {
    AnsiString name(resourceName);
    // Without a given name the resource takes the class name of the stream's root object, in upper
    // case like the name by which FindFormResource looks for a class's form.
    if (name.empty()) {
        TValueReader reader(stream);
        reader.ReadSignature();
        TFilerFlags flags;
        Integer pos;
        reader.ReadPrefix(flags, pos);
        name = AnsiString(reader.ReadStr());
    }
    // The name ends at its first zero byte, so one inside it would make FormResourceStream look
    // for the length in the wrong place.
    if (name.empty() || name.find('\0') != AnsiString::npos)
        throw EWriteError("A form resource needs a name without zero bytes");
    if (stream.size() > 0xFFFFFFFFu) throw EWriteError("The form stream is too large for a resource");
    RawByteString header("\xFF\x0A\x00", 3);
    header += UpperCase(name);
    header.push_back('\0');
    header.append("\x30\x10", 2);
    // Lowest byte first: a stream of 300 bytes gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<char>((stream.size() >> (8 * i)) & 0xFF));
    return header;
}

std::string_view FormResourceStream(std::string_view data) {
    // Data without a resource header is returned unchanged, so a caller can pass either kind.
    if (!data.starts_with(std::string_view("\xFF\x0A\x00", 3))) return data;
    auto fail = [](std::size_t at, const std::string& what) -> void {
        throw EReadError("Invalid form resource header at offset " + std::to_string(at) + ": " + what);
    };
    std::size_t pos = 3;
    if (pos < data.size() && static_cast<Byte>(data[pos]) == 0xFF) {
        // The marker FF and two bytes of number. This may step past the end of short data, which
        // the size check below catches before anything is read.
        pos += 3; // the name is an ordinal
    } else {
        const std::size_t end = data.find('\0', pos);
        if (end == std::string_view::npos) fail(pos, "the resource name has no terminating zero byte");
        pos = end + 1;
    }
    // Six bytes must follow the name: two of flags and four of length. From here on pos stays
    // within the data, so the subtraction below cannot wrap.
    if (data.size() < pos + 6) fail(data.size(), "the header ends before the length of the stream");
    pos += 2; // memory flags
    std::size_t len = 0;
    for (int i = 3; i >= 0; --i)
        len = (len << 8) | static_cast<Byte>(data[pos + static_cast<std::size_t>(i)]);
    pos += 4;
    if (len > data.size() - pos) {
        fail(pos - 4, "the header announces " + std::to_string(len) + " bytes of stream, but " +
                          std::to_string(data.size() - pos) + " follow");
    }
    // Bytes after the announced length are dropped. With the name TFORM1 the header takes 3 + 7 +
    // 6 = 16 bytes, so a length of 100 gives the bytes from 16 up to, but not including, 116.
    return data.substr(0, pos + len).substr(pos);
}

} // namespace vcl
