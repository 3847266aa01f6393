/*
 * Reads and writes the little-endian binary forms around Windows resources: .res files, 16-colour
 * bitmaps and icons, version blocks, UTF-16 strings and package records. Writers append to a byte
 * vector and pad relative to its start; sizes known only at the end are patched in afterwards.
 * Readers go through TByteReader, which raises EReadError instead of reading past the bytes.
 * Nested structures add a tighter limit, the end of the enclosing header or block. Encoders and
 * decoders mirror each other field by field, so a change of layout belongs in both.
 */
#include <vcl/ResFile.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <string>

namespace vcl {

namespace {

// ---- little-endian writing ----------------------------------------------------------------------------

void PutWord(std::vector<Byte>& out, std::uint32_t v) {
    // Takes the low 16 bits and drops the rest, so callers check the range where it matters.
    // 0x1234 is written as 34 12.
    out.push_back(static_cast<Byte>(v));
    out.push_back(static_cast<Byte>(v >> 8));
}

void PutDWord(std::vector<Byte>& out, std::uint32_t v) {
    // The low word goes first: 0x00010002 becomes 02 00 01 00.
    PutWord(out, v & 0xFFFF);
    PutWord(out, v >> 16);
}

void SetWordAt(std::vector<Byte>& out, std::size_t at, std::size_t v) {
    // Overwrites two bytes that must already be there. A length beyond 16 bits raises an error, as
    // cutting it off would make a reader lose its place in the blocks.
    if (v > 0xFFFF)
        throw EWriteError("A resource block of " + IntToStr(Int64(v)) + " bytes exceeds 65535 bytes");
    out[at] = static_cast<Byte>(v);
    out[at + 1] = static_cast<Byte>(v >> 8);
}

void PadTo4(std::vector<Byte>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

void PutWideZ(std::vector<Byte>& out, std::string_view text) {
    // Two bytes per UTF-16 unit and two for the closing NUL, so "AB" takes 6 bytes.
    for (char16_t c : AnsiToWide(text)) PutWord(out, c);
    PutWord(out, 0);
}

// ---- bounded little-endian reading --------------------------------------------------------------------

// Reads within [0, size) of the bytes and raises EReadError naming the source and the offset of every
// attempt to read past the end.
class TByteReader {
public:
    // Keeps views of the bytes and of both texts, so the caller's originals must outlive the
    // reader.
    TByteReader(std::span<const Byte> bytes, std::string_view source, std::string_view what)
        : FBytes(bytes), FSource(source), FWhat(what) {}

    std::size_t Pos() const { return FPos; }
    std::size_t Size() const { return FBytes.size(); }
    // Relies on FPos never passing the size, or the subtraction would wrap to a huge number. The
    // reads check first, Seek clamps, and AlignTo4 stops at a limit that callers take from within
    // the bytes.
    std::size_t Remaining() const { return FBytes.size() - FPos; }
    bool AtEnd() const { return FPos >= FBytes.size(); }

    [[noreturn]] void Fail(const std::string& reason, std::size_t at) const {
        throw EReadError("Malformed " + std::string(FWhat) + " in " + std::string(FSource) + " at offset " +
                         IntToStr(Int64(at)) + ": " + reason);
    }
    [[noreturn]] void Fail(const std::string& reason) const { Fail(reason, FPos); }

    void Need(std::size_t n, std::string_view what) const {
        // Compared with what remains rather than by adding n to FPos, a sum that a huge n could
        // overflow.
        if (n > Remaining())
            Fail(std::string(what) + " needs " + IntToStr(Int64(n)) + " bytes but only " +
                 IntToStr(Int64(Remaining())) + " remain");
    }
    Byte ReadByte(std::string_view what) {
        Need(1, what);
        return FBytes[FPos++];
    }
    Word ReadWord(std::string_view what) {
        Need(2, what);
        const Word v = static_cast<Word>(FBytes[FPos] | (FBytes[FPos + 1] << 8));
        FPos += 2;
        return v;
    }
    Cardinal ReadDWord(std::string_view what) {
        Need(4, what);
        // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        const Cardinal v = Cardinal(FBytes[FPos]) | (Cardinal(FBytes[FPos + 1]) << 8) |
                           (Cardinal(FBytes[FPos + 2]) << 16) | (Cardinal(FBytes[FPos + 3]) << 24);
        FPos += 4;
        return v;
    }
    // The span points into the source bytes, so a caller that keeps the data has to copy it, as
    // DecodeResFile does.
    std::span<const Byte> ReadBytes(std::size_t n, std::string_view what) {
        Need(n, what);
        auto s = FBytes.subspan(FPos, n);
        FPos += n;
        return s;
    }
    // UTF-16 up to and including a NUL, which must come before `limit`.
    AnsiString ReadWideZ(std::size_t limit, std::string_view what) {
        // Kept so that the error points at the beginning of the string and not at the place where
        // the search gave up.
        const std::size_t start = FPos;
        std::u16string text;
        for (;;) {
            // Both ends are tested: limit is the end of the enclosing block, and the size guards
            // against a limit beyond the bytes.
            if (FPos + 2 > limit || FPos + 2 > FBytes.size())
                Fail(std::string(what) + " has no closing NUL", start);
            const char16_t c = ReadWord(what);
            if (c == 0) break;
            text.push_back(c);
        }
        return WideToAnsi(text);
    }
    void AlignTo4(std::size_t limit) {
        // Offsets count from the start of the bytes, matching PadTo4 on the writing side. From 30
        // with limit 40 the position becomes 32; with limit 31 it stops at 31, since the last item
        // may lack its padding.
        const std::size_t aligned = (FPos + 3) & ~std::size_t(3);
        FPos = aligned < limit ? aligned : limit;
    }
    // A target past the end lands on the end, where the next read fails with a proper error.
    void Seek(std::size_t pos) { FPos = pos < FBytes.size() ? pos : FBytes.size(); }

private:
    std::span<const Byte> FBytes;
    std::string_view FSource;
    std::string_view FWhat;
    std::size_t FPos = 0;
};

void PutResId(std::vector<Byte>& out, const TResId& id) {
    if (id.IsOrdinal()) {
        // The word 0xFFFF in place of a first character announces an ordinal; ReadResId tells the
        // two forms apart by it.
        PutWord(out, 0xFFFF);
        PutWord(out, id.Ordinal());
    } else {
        PutWideZ(out, id.Name());
    }
}

TResId ReadResId(TByteReader& r, std::size_t limit, std::string_view what) {
    r.Need(2, what);
    const std::size_t at = r.Pos();
    const Word first = r.ReadWord(what);
    if (first == 0xFFFF) {
        // Need knows just the end of all bytes; this test keeps the ordinal inside its own header.
        if (r.Pos() + 2 > limit) r.Fail(std::string(what) + " ordinal runs past the entry header", at);
        return TResId(r.ReadWord(what));
    }
    // The word just read was the name's first character, so the reader goes back to take the name
    // whole.
    r.Seek(at);
    AnsiString name = r.ReadWideZ(limit, what);
    if (name.empty()) r.Fail(std::string(what) + " is an empty string", at);
    // Resource compilers turn "#12" into the ordinal 12; a string spelled so cannot be looked up.
    TResId id(name);
    if (id.IsOrdinal()) r.Fail(std::string(what) + " \"" + name + "\" is spelled like an ordinal", at);
    return id;
}

// Indexed by the ordinal of the predefined resource type: 2 is BITMAP, 16 is VERSION. Ordinals
// without a name hold null, and ResourceTypeName then falls back to the "#13" form.
const char* const TypeNames[] = {nullptr,  "CURSOR",       "BITMAP",       "ICON",  "MENU",
                                 "DIALOG", "STRING",       "FONTDIR",      "FONT",  "ACCELERATOR",
                                 "RCDATA", "MESSAGETABLE", "GROUP_CURSOR", nullptr, "GROUP_ICON",
                                 nullptr,  "VERSION"};

} // namespace

// ---- TResId -------------------------------------------------------------------------------------------

TResId::TResId(int ordinal) {
    if (ordinal < 0 || ordinal > 0xFFFF)
        throw EConvertError("Resource id " + IntToStr(ordinal) + " is outside 0..65535");
    FOrdinal = static_cast<Word>(ordinal);
}

TResId::TResId(std::string_view name) {
    // A '#' with one to five characters after it can be an ordinal, 65535 having five digits.
    // "#12" becomes the ordinal 12, while "#", "#1x" and "#70000" remain names.
    if (name.size() > 1 && name.size() <= 6 && name[0] == '#') {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), v);
        if (ec == std::errc() && p == name.data() + name.size() && v <= 0xFFFF) {
            FOrdinal = static_cast<Word>(v);
            return;
        }
    }
    FIsOrdinal = false;
    // Names are kept in capitals, so ids that differ in case alone are equal.
    FName = UpperCase(name);
}

AnsiString TResId::ToString() const {
    // An ordinal comes out as "#12", which the string constructor reads back as the same id.
    return FIsOrdinal ? '#' + IntToStr(FOrdinal) : FName;
}

AnsiString ResourceTypeName(const TResId& type) {
    if (type.IsOrdinal() && type.Ordinal() < std::size(TypeNames) && TypeNames[type.Ordinal()])
        return TypeNames[type.Ordinal()];
    return type.ToString();
}

// ---- .res ---------------------------------------------------------------------------------------------

std::vector<TResourceEntry> DecodeResFile(std::span<const Byte> bytes, std::string_view source) {
    TByteReader r(bytes, source, "resource file");
    // The empty entry marks a 32-bit file; a 16-bit file begins with a type byte instead.
    static constexpr Byte Empty[32] = {0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    // The size is tested first, as the comparison reads 32 bytes. The array's unlisted elements
    // are zero and are compared too.
    if (bytes.size() < 32 || !std::equal(std::begin(Empty), std::end(Empty), bytes.begin()))
        r.Fail("it does not begin with the empty entry of a 32-bit resource file", 0);
    r.Seek(32);
    std::vector<TResourceEntry> entries;
    while (r.Remaining() > 0) {
        // Errors in an entry are reported at its beginning, and the header's end is counted from
        // here.
        const std::size_t start = r.Pos();
        if (r.Remaining() < 4) {
            // tolerate zero bytes of padding after the last entry
            auto tail = r.ReadBytes(r.Remaining(), "padding");
            for (Byte b : tail)
                if (b != 0) r.Fail("stray bytes after the last entry", start);
            break;
        }
        const std::string entryName = "entry " + IntToStr(Int64(entries.size() + 1));
        const Cardinal dataSize = r.ReadDWord(entryName + " data size");
        const Cardinal headerSize = r.ReadDWord(entryName + " header size");
        // The two sizes (8 bytes) and the fixed fields (16) already make 24; whether the type and
        // name also fit shows when they are read. A multiple of four keeps the data that follows
        // aligned.
        if (headerSize < 24 || headerSize % 4 != 0)
            r.Fail(entryName + " has a header size of " + IntToStr(headerSize) + " bytes", start);
        // Checked before headerEnd is formed, so that it lies within the bytes and can serve as a
        // limit for the ids.
        if (std::uint64_t(headerSize) > r.Size() - start)
            r.Fail(entryName + " claims a header of " + IntToStr(headerSize) + " bytes but only " +
                       IntToStr(Int64(r.Size() - start)) + " remain",
                   start);
        const std::size_t headerEnd = start + headerSize;
        TResourceEntry e;
        e.Type = ReadResId(r, headerEnd, entryName + " type");
        e.Name = ReadResId(r, headerEnd, entryName + " name");
        r.AlignTo4(headerEnd);
        // With an ordinal type and name the ids end at 8 + 4 + 4 = 16, so a header of 32 leaves
        // exactly 16. Neither id can end beyond headerEnd, so the difference cannot wrap.
        if (headerEnd - r.Pos() != 16)
            r.Fail(entryName + " header leaves " + IntToStr(Int64(headerEnd - r.Pos())) +
                       " bytes for the 16 bytes of its fixed fields",
                   start);
        e.DataVersion = r.ReadDWord("data version");
        e.MemoryFlags = r.ReadWord("memory flags");
        e.LanguageId = r.ReadWord("language");
        e.Version = r.ReadDWord("version");
        e.Characteristics = r.ReadDWord("characteristics");
        // Tested before the read to name the resource in the message, and before any memory is
        // taken for a false size.
        if (std::uint64_t(dataSize) > r.Remaining())
            r.Fail(entryName + " (" + ResourceTypeName(e.Type) + " " + e.Name.ToString() + ") claims " +
                       IntToStr(dataSize) + " bytes of data but only " + IntToStr(Int64(r.Remaining())) +
                       " remain",
                   start);
        auto data = r.ReadBytes(dataSize, "data");
        e.Data.assign(data.begin(), data.end());
        // The data size leaves out the padding, so it is skipped here; the last entry may end
        // without it.
        r.AlignTo4(r.Size());
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<Byte> EncodeResFile(std::span<const TResourceEntry> entries) {
    // The same 32 bytes that DecodeResFile demands at the start, so even an empty list gives a
    // readable file.
    std::vector<Byte> out = {0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0,
                             0, 0, 0, 0, 0,    0, 0, 0, 0,    0,    0, 0, 0,    0,    0, 0};
    for (const auto& e : entries) {
        if (e.Data.size() > std::numeric_limits<Cardinal>::max())
            throw EWriteError("Resource " + e.Name.ToString() + " is too large for a resource file");
        const std::size_t start = out.size();
        // The true size of the data, without the padding added after it.
        PutDWord(out, static_cast<Cardinal>(e.Data.size()));
        PutDWord(out, 0); // header size, filled in below
        PutResId(out, e.Type);
        PutResId(out, e.Name);
        // Padding counts from the start of the vector. That equals counting from the entry,
        // because the marker and each padded entry end on a multiple of four.
        PadTo4(out);
        PutDWord(out, e.DataVersion);
        PutWord(out, e.MemoryFlags);
        PutWord(out, e.LanguageId);
        PutDWord(out, e.Version);
        PutDWord(out, e.Characteristics);
        // Includes the two size fields. An ordinal type with the name "TEDIT" gives 8 + 4 + 12 +
        // 16 = 40.
        const std::size_t headerSize = out.size() - start;
        for (int i = 0; i < 4; ++i) out[start + 4 + i] = static_cast<Byte>(headerSize >> (8 * i));
        out.insert(out.end(), e.Data.begin(), e.Data.end());
        PadTo4(out);
    }
    return out;
}

// ---- pictures -----------------------------------------------------------------------------------------

namespace {

void CheckImage(const TIndexedImage& image, const char* what) {
    // The upper bound also keeps the later size calculations far below the 32-bit fields they are
    // written to.
    if (image.Width <= 0 || image.Height <= 0 || image.Width > 4096 || image.Height > 4096)
        throw EWriteError(std::string("Cannot make ") + what + " of " + IntToStr(image.Width) + " x " +
                          IntToStr(image.Height) + " pixels");
    if (image.Pixels.size() != std::size_t(image.Width) * std::size_t(image.Height))
        throw EWriteError(std::string("The pixels of ") + what + " do not fill " + IntToStr(image.Width) +
                          " x " + IntToStr(image.Height));
    // A pixel gets four bits; a greater index would spill into its neighbour's half of the byte in
    // PutColourRows.
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        if (image.Pixels[i] > 15)
            throw EWriteError(std::string("Pixel ") + IntToStr(Int64(i % std::size_t(image.Width))) + "," +
                              IntToStr(Int64(i / std::size_t(image.Width))) + " of " + what +
                              " has the colour index " + IntToStr(image.Pixels[i]) + ", beyond 15");
    // An empty mask is allowed and means that no pixel is transparent.
    if (!image.Transparent.empty() && image.Transparent.size() != image.Pixels.size())
        throw EWriteError(std::string("The mask of ") + what + " does not match its pixels");
}

std::size_t RowBytes(int width, int bitsPerPixel) {
    // Rounds a row up to whole 32-bit units, as bitmap rows require. 24 pixels of 4 bits are 96
    // bits or 12 bytes; 5 pixels are 20 bits and still take 4 bytes.
    return ((std::size_t(width) * std::size_t(bitsPerPixel) + 31) / 32) * 4;
}

// Writes the 40 header bytes and the 16 palette entries that come before the pixels. The height is
// positive, which in a bitmap means that the bottom row is stored first, as PutColourRows does.
void PutInfoHeader(std::vector<Byte>& out, int width, int height, std::size_t imageSize) {
    PutDWord(out, BitmapInfoHeaderSize);
    PutDWord(out, static_cast<Cardinal>(width));
    PutDWord(out, static_cast<Cardinal>(height));
    PutWord(out, 1);  // planes
    PutWord(out, 4);  // bits per pixel
    PutDWord(out, 0); // BI_RGB, no compression
    PutDWord(out, static_cast<Cardinal>(imageSize));
    PutDWord(out, 0); // pixels per metre, x and y: unspecified
    PutDWord(out, 0);
    PutDWord(out, 0); // colours used: all 16
    PutDWord(out, 0); // colours important: all
    // A palette entry is stored as blue, green, red, the reverse of the usual way of naming a
    // colour.
    for (const auto& q : StandardPalette16) {
        out.push_back(q.Blue);
        out.push_back(q.Green);
        out.push_back(q.Red);
        out.push_back(q.Reserved);
    }
}

void PutColourRows(std::vector<Byte>& out, const TIndexedImage& image) {
    const std::size_t w = std::size_t(image.Width);
    // The image holds its top row first, so it is walked from the end; y has to be signed for the
    // loop to finish below 0.
    for (int y = image.Height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        const Byte* row = &image.Pixels[std::size_t(y) * w];
        for (std::size_t x = 0; x < w; x += 2) {
            const Byte hi = row[x];
            const Byte lo = x + 1 < w ? row[x + 1] : 0;
            // The left pixel takes the high half of the byte: indices 3 and 10 give 0x3A. With an
            // odd width the last low half is 0.
            out.push_back(static_cast<Byte>((hi << 4) | lo));
        }
        // Fills the row with zeros up to its 4-byte boundary; RowBytes must agree with the size
        // given in the header.
        out.resize(rowStart + RowBytes(image.Width, 4), 0);
    }
}

} // namespace

// Gives the bitmap without a file header, as a resource holds it. For 24 x 24 pixels that is 40 +
// 64 + 12 * 24 = 392 bytes. MakeBmpFile turns the result into a .bmp file.
std::vector<Byte> MakeDib16(const TIndexedImage& image) {
    CheckImage(image, "a bitmap");
    std::vector<Byte> out;
    PutInfoHeader(out, image.Width, image.Height, RowBytes(image.Width, 4) * std::size_t(image.Height));
    PutColourRows(out, image);
    return out;
}

std::vector<Byte> MakeIconImage16(const TIndexedImage& image) {
    CheckImage(image, "an icon");
    const std::size_t colourBytes = RowBytes(image.Width, 4) * std::size_t(image.Height);
    const std::size_t maskRow = RowBytes(image.Width, 1);
    std::vector<Byte> out;
    // An icon's header counts the colour rows and the mask rows together, so 24 x 24 pixels are
    // declared 48 high. MakeIcoFile halves the height again.
    PutInfoHeader(out, image.Width, image.Height * 2, colourBytes + maskRow * std::size_t(image.Height));
    PutColourRows(out, image);
    const std::size_t w = std::size_t(image.Width);
    for (int y = image.Height - 1; y >= 0; --y) {
        // Zero bits are opaque. One bit per pixel, the leftmost in the highest bit: x = 10 sets
        // 0x20 in byte 1. Mask rows run bottom up like the colour rows and are padded to 4 bytes.
        std::vector<Byte> row(maskRow, 0);
        if (!image.Transparent.empty())
            for (std::size_t x = 0; x < w; ++x)
                if (image.Transparent[std::size_t(y) * w + x])
                    row[x / 8] |= static_cast<Byte>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<Byte> MakeBmpFile(std::span<const Byte> dib) {
    // The pixels start after the file header, the info header and 16 palette entries: 14 + 40 + 64
    // = 118. The sum holds for a bitmap with a full 16-colour palette, such as MakeDib16 makes.
    const std::size_t offBits = BitmapFileHeaderSize + BitmapInfoHeaderSize + 16 * 4;
    if (dib.size() < offBits - BitmapFileHeaderSize)
        throw EWriteError("A bitmap needs its header and palette");
    std::vector<Byte> out = {'B', 'M'};
    PutDWord(out, static_cast<Cardinal>(BitmapFileHeaderSize + dib.size()));
    PutDWord(out, 0); // reserved
    PutDWord(out, static_cast<Cardinal>(offBits));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

std::vector<Byte> MakeIcoFile(std::span<const Byte> iconImage) {
    TByteReader r(iconImage, "an icon image", "icon image");
    // Steps over the info header's own size field to reach the width and height.
    r.Seek(4);
    const Cardinal width = r.ReadDWord("width");
    // The stored height covers colour and mask rows, so 48 means an icon 24 high.
    const Cardinal height = r.ReadDWord("height") / 2;
    // The directory has one byte for each dimension, with 0 standing for 256, so nothing larger
    // can be written.
    if (width == 0 || width > 256 || height == 0 || height > 256)
        r.Fail("its size does not fit an icon file", 4);
    std::vector<Byte> out;
    PutWord(out, 0);                         // reserved
    PutWord(out, 1);                         // type: icon
    PutWord(out, 1);                         // one image
    out.push_back(static_cast<Byte>(width)); // 256 is written as 0
    out.push_back(static_cast<Byte>(height));
    out.push_back(16); // colours
    out.push_back(0);  // reserved
    PutWord(out, 1);   // planes
    PutWord(out, 4);   // bits per pixel
    PutDWord(out, static_cast<Cardinal>(iconImage.size()));
    // The 6-byte directory header and one 16-byte entry come before the image.
    PutDWord(out, 6 + 16); // offset of the image
    out.insert(out.end(), iconImage.begin(), iconImage.end());
    return out;
}

// ---- version block ------------------------------------------------------------------------------------

TFileVersion TFileVersion::Parse(std::string_view text) {
    // Accepts one to four decimal parts; those left out keep the default of TFileVersion. "4.5"
    // sets Major to 4 and Minor to 5.
    TFileVersion v;
    Word* parts[] = {&v.Major, &v.Minor, &v.Release, &v.Build};
    std::size_t i = 0;
    std::string_view rest = text;
    while (true) {
        // Reached when a dot follows the fourth part, so "1.2.3.4.5" is refused before a write
        // past the end of parts.
        if (i == 4) throw EConvertError("'" + std::string(text) + "' is not a valid version number");
        const std::size_t dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        unsigned n = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // Empty parts as in "1..2" or "1.", signs, spaces, trailing letters and values above 65535
        // all fail here.
        if (part.empty() || ec != std::errc() || p != part.data() + part.size() || n > 0xFFFF)
            throw EConvertError("'" + std::string(text) + "' is not a valid version number");
        *parts[i++] = static_cast<Word>(n);
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return v;
}

AnsiString TFileVersion::ToString() const {
    return IntToStr(Major) + "." + IntToStr(Minor) + "." + IntToStr(Release) + "." + IntToStr(Build);
}

namespace {

// Begins a block: wLength (filled in by EndBlock), wValueLength, wType, the key and padding.
std::size_t BeginBlock(std::vector<Byte>& out, std::string_view key, Word valueLength, Word type) {
    // Aligned before start is taken, so this padding counts in the parent's length and not in the
    // block's own.
    PadTo4(out);
    const std::size_t start = out.size();
    PutWord(out, 0);
    PutWord(out, valueLength);
    PutWord(out, type);
    PutWideZ(out, key);
    PadTo4(out);
    return start;
}

void EndBlock(std::vector<Byte>& out, std::size_t start) {
    // The length runs to the present end of the vector, so a block's children must be ended before
    // it. A block with key "A" and value "B" has 6 + 4 bytes, 2 of padding and 4 of value, thus
    // 16.
    SetWordAt(out, start, out.size() - start);
}

// Offsets count from the start of all bytes and not from the parent block, so they can go straight
// to Seek.
struct TBlock {
    std::size_t Start = 0;
    std::size_t End = 0; // start + wLength
    // Counted in UTF-16 units for a string and in bytes for binary data, as MakeVersionInfo writes
    // it.
    Word ValueLength = 0;
    Word Type = 0;
    AnsiString Key;
    std::size_t ValueStart = 0; // after the key's padding
};

// Reads a block's header and leaves the reader at its value. The block is proven to lie within
// limit, the parent's end, and to be at least 6 bytes long, so a loop that moves on to End always
// advances.
TBlock ReadBlock(TByteReader& r, std::size_t limit) {
    r.AlignTo4(limit);
    TBlock b;
    b.Start = r.Pos();
    const Word length = r.ReadWord("block length");
    b.ValueLength = r.ReadWord("value length");
    b.Type = r.ReadWord("block type");
    if (length < 6 || b.Start + length > limit)
        r.Fail("a block of " + IntToStr(length) + " bytes does not fit its parent", b.Start);
    b.End = b.Start + length;
    b.Key = r.ReadWideZ(b.End, "block key");
    r.AlignTo4(b.End);
    b.ValueStart = r.Pos();
    return b;
}

} // namespace

std::vector<Byte> MakeVersionInfo(const TVersionInfo& info) {
    std::vector<Byte> out;
    // 52 is the size in bytes of the 13 double words that follow; DecodeVersionInfo insists on the
    // same number.
    const std::size_t root = BeginBlock(out, "VS_VERSION_INFO", 52, 0);
    PutDWord(out, VS_FFI_SIGNATURE);
    PutDWord(out, VS_FFI_STRUCVERSION);
    PutDWord(out, info.FileVersion.MS());
    PutDWord(out, info.FileVersion.LS());
    PutDWord(out, info.ProductVersion.MS());
    PutDWord(out, info.ProductVersion.LS());
    PutDWord(out, info.FileFlagsMask);
    PutDWord(out, info.FileFlags);
    PutDWord(out, info.FileOS);
    PutDWord(out, info.FileType);
    PutDWord(out, info.FileSubtype);
    PutDWord(out, info.FileDateMS);
    PutDWord(out, info.FileDateLS);

    const std::size_t sfi = BeginBlock(out, "StringFileInfo", 0, 1);
    // The table's key is the language and code page in hex: 0x0409 with 1252 gives "040904E4".
    const std::size_t table =
        BeginBlock(out, IntToHex(info.LanguageId, 4) + IntToHex(info.CodePage, 4), 0, 1);
    for (const auto& [key, value] : info.Strings) {
        const std::u16string wide = AnsiToWide(value);
        // Counts characters with the closing NUL, not bytes: "1.0" gives 4. A value too long for
        // the Word also makes the block exceed 65535 bytes, so EndBlock raises an error.
        const std::size_t s = BeginBlock(out, key, static_cast<Word>(wide.size() + 1), 1);
        PutWideZ(out, value);
        EndBlock(out, s);
    }
    // From the inside out, since each length must take in all that the block contains.
    EndBlock(out, table);
    EndBlock(out, sfi);

    const std::size_t vfi = BeginBlock(out, "VarFileInfo", 0, 1);
    // The value is the language and code page as two words, so it is binary and its length is 4
    // bytes.
    const std::size_t var = BeginBlock(out, "Translation", 4, 0);
    PutWord(out, info.LanguageId);
    PutWord(out, info.CodePage);
    EndBlock(out, var);
    EndBlock(out, vfi);
    EndBlock(out, root);
    return out;
}

TVersionInfo DecodeVersionInfo(std::span<const Byte> bytes, std::string_view source) {
    TByteReader r(bytes, source, "version block");
    TVersionInfo info;
    const TBlock root = ReadBlock(r, bytes.size());
    if (root.Key != "VS_VERSION_INFO") r.Fail("the root block is \"" + root.Key + "\"", root.Start);
    if (root.ValueLength != 52)
        r.Fail("the fixed file info has " + IntToStr(root.ValueLength) + " bytes, not 52");
    // ValueLength is just a claim; this makes sure that the root block really has room for the
    // fixed fields.
    if (r.Pos() + 52 > root.End) r.Fail("the fixed file info runs past the block");
    if (r.ReadDWord("signature") != VS_FFI_SIGNATURE)
        r.Fail("the fixed file info lacks its signature", root.ValueStart);
    r.ReadDWord("structure version");
    // Each double word holds two parts, the higher first: 0x00050001 and 0x00000003 give 5, 1, 0
    // and 3.
    auto split = [](Cardinal ms, Cardinal ls) {
        return TFileVersion{Word(ms >> 16), Word(ms & 0xFFFF), Word(ls >> 16), Word(ls & 0xFFFF)};
    };
    // Read into variables first because declarators are evaluated from left to right; as arguments
    // of split, the two reads could happen in either order.
    const Cardinal fvMS = r.ReadDWord("file version"), fvLS = r.ReadDWord("file version");
    const Cardinal pvMS = r.ReadDWord("product version"), pvLS = r.ReadDWord("product version");
    info.FileVersion = split(fvMS, fvLS);
    info.ProductVersion = split(pvMS, pvLS);
    info.FileFlagsMask = r.ReadDWord("file flags mask");
    info.FileFlags = r.ReadDWord("file flags");
    info.FileOS = r.ReadDWord("file OS");
    info.FileType = r.ReadDWord("file type");
    info.FileSubtype = r.ReadDWord("file subtype");
    info.FileDateMS = r.ReadDWord("file date");
    info.FileDateLS = r.ReadDWord("file date");

    bool haveTable = false;
    while (true) {
        // Children start on 4-byte boundaries. The limit stops the step at the root's end, which
        // also ends the loop when the last child has no padding.
        r.AlignTo4(root.End);
        if (r.Pos() >= root.End) break;
        const TBlock child = ReadBlock(r, root.End);
        // The first string table found is the one that is read; further tables, say for other
        // languages, are passed over.
        if (child.Key == "StringFileInfo" && !haveTable) {
            r.Seek(child.ValueStart);
            r.AlignTo4(child.End);
            if (r.Pos() < child.End) {
                const TBlock table = ReadBlock(r, child.End);
                Integer code = 0;
                // Eight hex digits, language before code page; the "$" makes TryStrToInt read them
                // as hex.
                if (table.Key.size() != 8 || !TryStrToInt("$" + table.Key, code))
                    r.Fail("the string table is named \"" + table.Key + "\"", table.Start);
                info.LanguageId = static_cast<Word>(static_cast<Cardinal>(code) >> 16);
                info.CodePage = static_cast<Word>(static_cast<Cardinal>(code) & 0xFFFF);
                haveTable = true;
                while (true) {
                    r.AlignTo4(table.End);
                    if (r.Pos() >= table.End) break;
                    const TBlock s = ReadBlock(r, table.End);
                    AnsiString value;
                    if (s.ValueLength > 0) {
                        // ValueLength is in UTF-16 units here, hence the doubling.
                        const std::size_t valueEnd = s.ValueStart + std::size_t(s.ValueLength) * 2;
                        if (valueEnd > s.End)
                            r.Fail("the value of \"" + s.Key + "\" runs past its block", s.Start);
                        r.Seek(s.ValueStart);
                        std::u16string text;
                        for (Word i = 0; i < s.ValueLength; ++i) {
                            const char16_t c = r.ReadWord("string value");
                            // The length normally includes the closing NUL, which must not become
                            // part of the text; a value without one is taken at its full length.
                            if (c == 0) break;
                            text.push_back(c);
                        }
                        value = WideToAnsi(text);
                    }
                    info.Strings.emplace_back(s.Key, std::move(value));
                    // Moves on by the block's length, whatever the value left unread.
                    r.Seek(s.End);
                }
            }
        } else if (child.Key == "VarFileInfo") {
            r.Seek(child.ValueStart);
            while (true) {
                r.AlignTo4(child.End);
                if (r.Pos() >= child.End) break;
                const TBlock var = ReadBlock(r, child.End);
                // Takes the first language and code page pair. It replaces what the string table's
                // name supplied if that came earlier, as it does in the order MakeVersionInfo
                // writes.
                if (var.Key == "Translation" && var.ValueLength >= 4 && var.ValueStart + 4 <= var.End) {
                    r.Seek(var.ValueStart);
                    info.LanguageId = r.ReadWord("translation language");
                    info.CodePage = r.ReadWord("translation code page");
                }
                r.Seek(var.End);
            }
        }
        // Continues after the child whether it was read, read in part or unknown, so blocks with
        // other keys do no harm.
        r.Seek(child.End);
    }
    return info;
}

// ---- strings ------------------------------------------------------------------------------------------

std::vector<Byte> MakeWideStringData(std::string_view text) {
    std::vector<Byte> out;
    PutWideZ(out, text);
    return out;
}

AnsiString DecodeWideStringData(std::span<const Byte> bytes, std::string_view source) {
    TByteReader r(bytes, source, "UTF-16 string");
    // Each character needs two bytes; checked at the start so that the message tells the cause.
    if (bytes.size() % 2 != 0) r.Fail("it has an odd number of bytes", 0);
    std::u16string text;
    // Ends at the first NUL or at the end of the bytes, so data without a closing NUL is accepted
    // and no bytes give an empty string.
    while (!r.AtEnd()) {
        const char16_t c = r.ReadWord("character");
        if (c == 0) break;
        text.push_back(c);
    }
    return WideToAnsi(text);
}

// ---- package record -----------------------------------------------------------------------------------

namespace {

void PutShortName(std::vector<Byte>& out, const AnsiString& name) {
    // The length is stored in a single byte ahead of the characters, with no NUL after them.
    if (name.size() > 255)
        throw EWriteError("The package name or unit name \"" + name + "\" exceeds 255 bytes");
    out.push_back(static_cast<Byte>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

void PutCount(std::vector<Byte>& out, std::size_t n, const char* what) {
    // Refused rather than cut to 16 bits, which would leave the decoder with names it does not
    // expect.
    if (n > 0xFFFF)
        throw EWriteError(std::string("A package record cannot hold ") + IntToStr(Int64(n)) + " " + what);
    PutWord(out, static_cast<Word>(n));
}

AnsiString ReadShortName(TByteReader& r, std::string_view what) {
    // A length of 0 gives an empty name; one that runs past the record raises EReadError in
    // ReadBytes.
    const Byte len = r.ReadByte(what);
    auto s = r.ReadBytes(len, what);
    return AnsiString(s.begin(), s.end());
}

} // namespace

// Writes the flags, then both lists, each behind its count, with nothing aligned or padded. One
// required package "vcl" and no units take 4 + 2 + 4 + 2 = 12 bytes.
std::vector<Byte> EncodePackageInfo(const TPackageInfo& info) {
    std::vector<Byte> out;
    PutDWord(out, info.Flags);
    PutCount(out, info.Requires.size(), "required packages");
    for (const auto& name : info.Requires) PutShortName(out, name);
    PutCount(out, info.Contains.size(), "units");
    for (const auto& unit : info.Contains) {
        out.push_back(unit.Flags);
        PutShortName(out, unit.Name);
    }
    return out;
}

TPackageInfo DecodePackageInfo(std::span<const Byte> bytes, std::string_view source) {
    TByteReader r(bytes, source, "package record");
    TPackageInfo info;
    info.Flags = r.ReadDWord("package flags");
    const Word required = r.ReadWord("number of required packages");
    // The index has the count's own type and stops at 65535 at the latest, so it cannot wrap.
    for (Word i = 0; i < required; ++i) info.Requires.push_back(ReadShortName(r, "required package name"));
    const Word units = r.ReadWord("number of units");
    for (Word i = 0; i < units; ++i) {
        TPackageUnit unit;
        // The flags byte stands before the name, as EncodePackageInfo writes it; reading the two
        // the other way round would take the flags for a length.
        unit.Flags = r.ReadByte("unit flags");
        unit.Name = ReadShortName(r, "unit name");
        info.Contains.push_back(std::move(unit));
    }
    // The record has to end exactly here. Bytes left over mean that the counts and the contents
    // disagree, so not even zero padding is accepted.
    if (!r.AtEnd()) r.Fail(IntToStr(Int64(r.Remaining())) + " bytes follow the last unit");
    return info;
}

} // namespace vcl
