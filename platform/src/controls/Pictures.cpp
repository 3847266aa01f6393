// Bitmaps, PNG images and pictures: their file formats and how form files store them.
#include <vcl/Filer.h>
#include <vcl/Pictures.h>

#include "GraphicSizes.h"

#include "Inflate.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vcl {

// Checks BMP and PNG data, decodes them to 32-bit ARGB pixels and keeps them in graphic objects
// that form files can store. Loading checks the bytes first, then stores them unchanged; Image
// decodes them on the first request and caches the result. The row decoders read without bounds
// checks, so they must only get data that the matching check has passed. TPicture owns one
// graphic, made from a class name, and stores that name in front of the graphic's own data; a name
// it does not know gives a TKeptGraphic. Changes travel upwards through notify events, from the
// graphic to the picture and on to the picture's listener. Pens and brushes notify in the same
// way.
VCL_PUBLISHED(TGraphic)
VCL_PUBLISHED(TBitmap)
VCL_PUBLISHED(TPngImage)
VCL_PUBLISHED(TKeptGraphic)
VCL_PUBLISHED(TPicture)

// clang-format off
VCL_PUBLISHED(TPen,
    Property("Color", &TPen::GetColor, &TPen::SetColor).Default(clBlack),
    Property("Mode",  &TPen::GetMode,  &TPen::SetMode).Default(pmCopy),
    Property("Style", &TPen::GetStyle, &TPen::SetStyle).Default(psSolid),
    Property("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1))

VCL_PUBLISHED(TBrush,
    Property("Color", &TBrush::GetColor, &TBrush::SetColor).Default(clWhite),
    Property("Style", &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid))
// clang-format on

namespace {

// Bytes read with bounds checks; every failure names the source.
class TByteReader {
public:
    // Holds views only, so both the data and the source name must outlive the reader.
    TByteReader(std::string_view data, std::string_view source) : FData(data), FSource(source) {}

    std::size_t Size() const { return FData.size(); }
    void Need(std::size_t offset, std::size_t count, const char* what) const {
        // The offset is tested first, so the subtraction cannot go below zero, and a huge count
        // cannot wrap as it could in offset + count. With 54 bytes, offset 50 allows a count of 4
        // but not 5.
        if (offset > FData.size() || count > FData.size() - offset)
            throw EInvalidGraphic(std::string(FSource) + ": " + what + " lies beyond the end of the data (" +
                                  std::to_string(FData.size()) + " bytes)");
    }
    std::uint8_t U8(std::size_t at) const {
        Need(at, 1, "a byte");
        return static_cast<std::uint8_t>(FData[at]);
    }
    // Low byte first, as BMP files and the size prefix of form data store their numbers.
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2, "a field");
        return static_cast<std::uint16_t>(U8(at) | (U8(at + 1) << 8));
    }
    std::uint32_t U32(std::size_t at) const {
        Need(at, 4, "a field");
        return static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
    }
    // High byte first, as PNG stores its numbers.
    std::uint32_t BigU32(std::size_t at) const {
        Need(at, 4, "a field");
        return (static_cast<std::uint32_t>(U8(at)) << 24) | (static_cast<std::uint32_t>(U8(at + 1)) << 16) |
               (static_cast<std::uint32_t>(U8(at + 2)) << 8) | U8(at + 3);
    }
    [[noreturn]] void Fail(const std::string& reason) const {
        throw EInvalidGraphic(std::string(FSource) + ": " + reason);
    }

private:
    std::string_view FData;
    std::string_view FSource;
};

// Alpha is in the top byte and blue in the lowest. Nothing is masked, so each argument must be 0
// to 255 or it spills into the channel above.
constexpr std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The largest picture accepted (2048 x 2048): a damaged header must not make us allocate gigabytes.
constexpr std::uint64_t MaxPixels = 4u * 1024u * 1024u;

void CheckSize(const TByteReader& in, std::int64_t width, std::int64_t height) {
    // Zero and negative sizes go first, so the casts below keep the value. Both factors then fit
    // in 32 bits, so their product fits in 64.
    if (width <= 0 || height <= 0)
        in.Fail("the size " + std::to_string(width) + " x " + std::to_string(height) + " is empty");
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxPixels)
        in.Fail("the size " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
}

// The shift and width of a bit field's mask, for scaling its value to 8 bits.
struct TBitField {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
    // Mask 0x03E0 gives Shift 5 and Bits 5. A zero mask must return early, because the search for
    // its lowest set bit would find none.
    explicit TBitField(std::uint32_t mask) : Mask(mask) {
        if (mask == 0) return;
        while (((mask >> Shift) & 1u) == 0) ++Shift;
        while (Shift + Bits < 32 && ((mask >> (Shift + Bits)) & 1u) != 0) ++Bits;
    }
    // Scales a field to 0 to 255 with rounding. In a 5-bit field the value 16 gives (16 * 255 +
    // 15) / 31 = 132, and the largest value, 31, gives exactly 255. An absent field yields 0,
    // which also avoids dividing by a zero maximum.
    unsigned Get(std::uint32_t v) const {
        if (Mask == 0) return 0;
        const std::uint32_t x = (v & Mask) >> Shift;
        const std::uint32_t max = Bits >= 32 ? 0xFFFFFFFFu : ((1u << Bits) - 1u);
        return static_cast<unsigned>((x * 255u + max / 2) / max);
    }
};

} // namespace

TRasterImage TRasterImage::Crop(Integer x, Integer y, Integer width, Integer height) const {
    TRasterImage out;
    // Parts of the rectangle outside the image are cut off, not filled. In an image 10 wide, x =
    // -2 with width 5 gives x0 = 0 and x1 = 3, so three columns remain. The end is never below the
    // start, so a rectangle wholly outside gives an empty image.
    const Integer x0 = std::clamp<Integer>(x, 0, Width), y0 = std::clamp<Integer>(y, 0, Height);
    const Integer x1 = std::clamp<Integer>(x + width, x0, Width),
                  y1 = std::clamp<Integer>(y + height, y0, Height);
    out.Width = x1 - x0;
    out.Height = y1 - y0;
    const auto w = static_cast<std::size_t>(out.Width);
    out.Pixels.resize(w * static_cast<std::size_t>(out.Height));
    for (Integer row = y0; row < y1; ++row) {
        const auto from = Pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) *
                                                                           static_cast<std::size_t>(Width) +
                                                                       static_cast<std::size_t>(x0));
        std::copy(from, from + static_cast<std::ptrdiff_t>(w),
                  out.Pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row - y0) * w));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// BMP

namespace {

// Where a bitmap file keeps what its pixels need, found by its check.
struct TBmpLayout {
    std::size_t Width = 0, Height = 0;
    bool TopDown = false;
    unsigned Bpp = 0;
    bool Plain32 = false; // 32 bits without masks: the top byte is alpha, or unused when all are 0
    // BitsOffset counts from the start of the file. Stride is the length of a stored row with its
    // padding.
    std::size_t BitsOffset = 0, Stride = 0;
    TBitField Red{0}, Green{0}, Blue{0}, Alpha{0};
    std::size_t PaletteAt = 0, PaletteCount = 0, PaletteEntry = 4;
};

// Everything about a bitmap file that can be wrong; the rows that DecodeBmpRows reads lie within it.
TBmpLayout CheckBmpLayout(std::string_view file, std::string_view source) {
    const TByteReader in(file, source);
    // The size is tested first, so that reading the two letters stays inside the data.
    if (in.Size() < 14 || file[0] != 'B' || file[1] != 'M') in.Fail("not a bitmap file (no 'BM' header)");
    TBmpLayout l;
    l.BitsOffset = in.U32(10);
    const std::uint32_t headerSize = in.U32(14);
    std::int64_t width = 0, height = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    if (headerSize == 12) { // the old core header
        width = in.U16(18);
        // Read as signed, so this header can also mark its rows as top-down by a negative height.
        height = static_cast<std::int16_t>(in.U16(20));
        l.Bpp = in.U16(24);
        l.PaletteEntry = 3;
    } else if (headerSize >= 40) {
        width = static_cast<std::int32_t>(in.U32(18));
        height = static_cast<std::int32_t>(in.U32(22));
        l.Bpp = in.U16(28);
        compression = in.U32(30);
        colorsUsed = in.U32(46);
    } else {
        in.Fail("unknown bitmap header of " + std::to_string(headerSize) + " bytes");
    }
    // A negative height means that the top row is stored first. The height is held in 64 bits, so
    // even the lowest 32-bit value can be negated.
    l.TopDown = height < 0;
    if (l.TopDown) height = -height;
    // This has to precede the stride and row size computations, which rely on the limit on pixels
    // to stay in range.
    CheckSize(in, width, height);
    l.Width = static_cast<std::size_t>(width);
    l.Height = static_cast<std::size_t>(height);
    if (compression != 0 && compression != 3)
        in.Fail("compression " + std::to_string(compression) + " is not supported");
    const unsigned bpp = l.Bpp;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        in.Fail(std::to_string(bpp) + " bits per pixel are not supported");
    l.Plain32 = bpp == 32 && compression == 0;

    // Bit fields: in the header from version 4 on, else in the three masks after it.
    l.Red = TBitField(0x00FF0000), l.Green = TBitField(0x0000FF00), l.Blue = TBitField(0x000000FF);
    // 16-bit pixels without masks of their own have five bits for each colour, with the top bit
    // unused.
    if (bpp == 16) l.Red = TBitField(0x7C00), l.Green = TBitField(0x03E0), l.Blue = TBitField(0x001F);
    if (compression == 3) {
        // With a 40-byte header the masks follow it, at 14 + 40 = 54. Headers of 52 bytes or more
        // contain them at the same place, so their own length must not be added.
        const std::size_t at = 14 + (headerSize >= 52 ? 40 : headerSize);
        l.Red = TBitField(in.U32(at));
        l.Green = TBitField(in.U32(at + 4));
        l.Blue = TBitField(in.U32(at + 8));
        if (headerSize >= 56) l.Alpha = TBitField(in.U32(14 + 52));
    }

    if (bpp <= 8) {
        // A count of 0 stands for the full palette, for example 16 colours at 4 bits per pixel.
        // The core header has no count, so colorsUsed is still 0 and it takes this path too.
        l.PaletteCount = colorsUsed != 0 ? std::min<std::size_t>(colorsUsed, 256) : (1u << bpp);
        l.PaletteAt = 14 + headerSize;
        // Only three bytes of an entry are read, so the last one may lack its fourth: 16 entries
        // of 4 bytes need 15 * 4 + 3 = 63 bytes.
        if (l.PaletteCount > 0) // blue, green, red
            in.Need(l.PaletteAt, (l.PaletteCount - 1) * l.PaletteEntry + 3, "the palette");
    }

    // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes.
    l.Stride = ((l.Width * bpp + 31) / 32) * 4;
    // This one check covers every row with its padding. DecodeBmpRows depends on it, because it
    // reads through plain pointers.
    in.Need(l.BitsOffset, l.Stride * l.Height, "the pixel rows");
    return l;
}

// The pixels of a bitmap file that CheckBmpLayout passed; reads only what the layout placed in the file.
TRasterImage DecodeBmpRows(const TBmpLayout& l, std::string_view file) {
    // The palette, filled up to every index the pixels can hold (missing colours are black), so that
    // the rows below look colours up without a check.
    std::vector<std::uint32_t> palette;
    if (l.Bpp <= 8) {
        const auto* e = reinterpret_cast<const std::uint8_t*>(file.data()) + l.PaletteAt;
        palette.assign(std::size_t{1} << l.Bpp, Argb(255, 0, 0, 0));
        for (std::size_t i = 0; i < l.PaletteCount && i < palette.size(); ++i, e += l.PaletteEntry)
            palette[i] = Argb(255, e[2], e[1], e[0]);
    }
    TRasterImage image;
    image.Width = static_cast<Integer>(l.Width);
    image.Height = static_cast<Integer>(l.Height);
    image.Pixels.resize(l.Width * l.Height);
    const std::size_t w = l.Width;
    const unsigned bpp = l.Bpp;
    // Collects the bits of all plain 32-bit pixels. A single pixel with a top byte other than 0
    // makes the whole image keep its alpha values.
    std::uint32_t alphaSeen = 0;
    for (std::size_t y = 0; y < l.Height; ++y) {
        // Unless the file is top-down, its first row is the bottom one, so output row 0 comes from
        // file row Height - 1.
        const auto* row = reinterpret_cast<const std::uint8_t*>(file.data()) + l.BitsOffset +
                          l.Stride * (l.TopDown ? y : l.Height - 1 - y);
        std::uint32_t* out = &image.Pixels[y * w];
        if (bpp == 8) {
            for (std::size_t x = 0; x < w; ++x) out[x] = palette[row[x]];
        } else if (bpp < 8) {
            // The leftmost pixel is in the highest bits of a byte. At 4 bits per pixel, pixel 0 is
            // shifted right by 4 and pixel 1 by 0; pixel 2 starts the next byte.
            const unsigned mask = (1u << bpp) - 1u;
            for (std::size_t x = 0, bit = 0; x < w; ++x, bit += bpp)
                out[x] = palette[(row[bit / 8] >> (8 - bpp - bit % 8)) & mask];
        } else if (bpp == 24) {
            for (std::size_t x = 0; x < w; ++x, row += 3) out[x] = Argb(255, row[2], row[1], row[0]);
        } else if (l.Plain32) {
            // A 32-bit bitmap without an alpha mask still often carries alpha in its top byte.
            for (std::size_t x = 0; x < w; ++x, row += 4) {
                // The bytes are stored as blue, green, red, alpha, so reading them low byte first
                // already gives the layout that Argb makes.
                const std::uint32_t v = std::uint32_t{row[0]} | (std::uint32_t{row[1]} << 8) |
                                        (std::uint32_t{row[2]} << 16) | (std::uint32_t{row[3]} << 24);
                alphaSeen |= v;
                out[x] = v;
            }
        } else {
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint32_t v =
                    bpp == 16
                        ? (std::uint32_t{row[x * 2]} | (std::uint32_t{row[x * 2 + 1]} << 8))
                        : (std::uint32_t{row[x * 4]} | (std::uint32_t{row[x * 4 + 1]} << 8) |
                           (std::uint32_t{row[x * 4 + 2]} << 16) | (std::uint32_t{row[x * 4 + 3]} << 24));
                // Without an alpha mask the pixel is opaque; Get would return 0 for the missing
                // field and make it transparent.
                const unsigned a = l.Alpha.Mask != 0 ? l.Alpha.Get(v) : 255;
                out[x] = Argb(a, l.Red.Get(v), l.Green.Get(v), l.Blue.Get(v));
            }
        }
    }
    // A 32-bit bitmap whose top bytes are all 0 is opaque: it simply does not use them.
    if (l.Plain32 && (alphaSeen >> 24) == 0)
        for (auto& p : image.Pixels) p |= 0xFF000000u;
    return image;
}

} // namespace

// Gives the size without making any pixels. The casts cannot lose anything, since CheckSize limits
// the area and so each side.
TGraphicSize CheckBmp(std::string_view file, std::string_view source) {
    const TBmpLayout l = CheckBmpLayout(file, source);
    return {static_cast<Integer>(l.Width), static_cast<Integer>(l.Height)};
}

TRasterImage DecodeBmp(std::string_view file, std::string_view source) {
    return DecodeBmpRows(CheckBmpLayout(file, source), file);
}

// Writes an uncompressed 32-bit file with a 40-byte header; header fields that are not set stay 0.
// The buffer is sized from Pixels but filled by Width and Height, so the image must hold exactly
// Width * Height pixels.
RawByteString EncodeBmp(const TRasterImage& image) {
    const std::size_t size = image.Pixels.size() * 4;
    RawByteString out(14 + 40 + size, '\0');
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        out[at] = static_cast<char>(v & 0xFF);
        out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<std::uint32_t>(out.size()));
    // The pixels start right after the 14-byte file header and the 40-byte bitmap header.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(image.Width));
    put32(22, static_cast<std::uint32_t>(image.Height));
    put16(26, 1);
    put16(28, 32);
    put32(34, static_cast<std::uint32_t>(size));
    std::size_t at = 54;
    // The height is written as positive, so the rows must go out from the bottom up. At 4 bytes
    // per pixel they need no padding.
    for (Integer y = image.Height - 1; y >= 0; --y)
        for (Integer x = 0; x < image.Width; ++x, at += 4) put32(at, image.Pixel(x, y));
    return out;
}

// ---------------------------------------------------------------------------------------------------
// PNG

namespace {

// Picks the neighbour nearest to a + b - c, where a is to the left, b above and c above left. For
// 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and the result is 20. Ties go to
// a, then b; another order would decode wrong bytes.
unsigned Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned>(a);
    return static_cast<unsigned>(pb <= pc ? b : c);
}

// What a PNG file's chunks say about its pixels, found by its check.
struct TPngLayout {
    std::uint32_t Width = 0, Height = 0;
    unsigned Depth = 0, ColorType = 0, Channels = 0;
    std::vector<std::uint32_t> Palette;
    // These are views into the file, so its bytes must outlive the layout.
    std::vector<std::string_view> Data; // the IDAT chunks' bodies, in order
    std::size_t Stride = 0;             // bytes of a row after its filter byte
    std::size_t Bpp = 0;                // bytes from a pixel to the one that filters refer to
};

// The chunks and the header of a PNG file; the compressed data are checked by CheckPngData.
TPngLayout ReadPngChunks(std::string_view file, const TByteReader& in) {
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    // The length is given explicitly, so the literal's closing null is not compared.
    if (file.size() < 8 || file.substr(0, 8) != std::string_view(Signature, 8))
        in.Fail("not a PNG file (no PNG signature)");
    TPngLayout l;
    unsigned interlace = 0;
    bool haveHeader = false;
    // Walks the chunks until IEND. A file that ends without one runs into the reader's bounds
    // check and fails, so the loop cannot run on past the data.
    for (std::size_t at = 8;;) {
        const std::uint32_t length = in.BigU32(at);
        // Covers the body and the 4-byte checksum after it. Since at + 8 then lies within the
        // file, the type can be taken without a check of its own.
        in.Need(at + 8, static_cast<std::size_t>(length) + 4, "a chunk");
        const std::string_view type = file.substr(at + 4, 4);
        const std::string_view body = file.substr(at + 8, length);
        if (type == "IHDR") {
            if (length < 13) in.Fail("the header chunk is too short");
            l.Width = in.BigU32(at + 8);
            l.Height = in.BigU32(at + 12);
            l.Depth = in.U8(at + 16);
            l.ColorType = in.U8(at + 17);
            interlace = in.U8(at + 20);
            haveHeader = true;
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 2 < body.size(); i += 3)
                l.Palette.push_back(Argb(255, static_cast<std::uint8_t>(body[i]),
                                         static_cast<std::uint8_t>(body[i + 1]),
                                         static_cast<std::uint8_t>(body[i + 2])));
        } else if (type == "tRNS" && l.ColorType == 3) {
            // Gives palette entries their alpha. They must exist by now, so this works only when
            // the palette chunk came first; entries beyond the end of this chunk stay opaque.
            for (std::size_t i = 0; i < body.size() && i < l.Palette.size(); ++i)
                l.Palette[i] = (l.Palette[i] & 0x00FFFFFFu) |
                               (static_cast<std::uint32_t>(static_cast<std::uint8_t>(body[i])) << 24);
        } else if (type == "IDAT") {
            // The bodies of all these chunks form one compressed stream, so their order must be
            // kept and none can be inflated alone.
            l.Data.push_back(body);
        } else if (type == "IEND") {
            break;
        }
        // 12 is the length field, the type and the checksum, 4 bytes each.
        at += 12 + static_cast<std::size_t>(length);
    }
    if (!haveHeader) in.Fail("the header chunk is missing");
    CheckSize(in, l.Width, l.Height);
    // Samples per pixel, indexed by colour type. Types 1 and 5 do not exist and have 0, which is
    // rejected below together with any type beyond the table.
    static constexpr std::array<unsigned, 7> Channels{1, 0, 3, 1, 2, 0, 4};
    l.Channels = l.ColorType < Channels.size() ? Channels[l.ColorType] : 0;
    if (l.Channels == 0) in.Fail("colour type " + std::to_string(l.ColorType) + " is not valid");
    if (l.Depth != 1 && l.Depth != 2 && l.Depth != 4 && l.Depth != 8 && l.Depth != 16)
        in.Fail("a bit depth of " + std::to_string(l.Depth) + " is not valid");
    if (interlace != 0) in.Fail("interlaced images are not supported");
    if (l.ColorType == 3 && l.Palette.empty()) in.Fail("the palette is missing");
    const std::size_t bitsPerPixel = std::size_t{l.Channels} * l.Depth;
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    l.Stride = (l.Width * bitsPerPixel + 7) / 8;
    // Filters work on bytes, so pixels smaller than a byte refer to the byte before. 8-bit RGB
    // gives 3, and 16-bit RGBA gives 8.
    l.Bpp = std::max<std::size_t>(1, bitsPerPixel / 8);
    return l;
}

// The compressed data inflate to a filter byte and the bytes of every row, and every filter byte is
// one of the five there are. Inflated through a small window: nothing of the pixels' size is made.
// Data beyond the rows are let be, as long as zlib finds no damage before it would produce them.
void CheckPngData(const TPngLayout& l, const TByteReader& in) {
    const std::size_t row = l.Stride + 1;
    const std::size_t expected = row * l.Height;
    pixels::TInflater inflater(l.Data);
    std::array<std::uint8_t, pixels::InflateWindow> window;
    // Both are positions in the inflated stream, so rows need not line up with reads. With rows of
    // 100 bytes and reads of 150, the first read shows the filter bytes at 0 and 100; the second
    // finds the one at 200 in window[50].
    std::size_t at = 0, nextFilter = 0;
    std::int64_t badRow = -1;
    unsigned badFilter = 0;
    while (at < expected) {
        const std::size_t n = inflater.Read(window.data(), std::min(window.size(), expected - at));
        if (n == 0) break;
        for (; nextFilter < at + n; nextFilter += row)
            if (window[nextFilter - at] > 4 && badRow < 0) {
                // Only the first bad row is kept for the message. Reading goes on, so that damage
                // further down is still found and is reported in preference to the filter.
                badRow = static_cast<std::int64_t>(nextFilter / row);
                badFilter = window[nextFilter - at];
            }
        at += n;
    }
    if (inflater.Damaged() || at != expected) in.Fail("the compressed image data are damaged");
    if (badRow >= 0)
        in.Fail("row " + std::to_string(badRow) + " has the unknown filter " + std::to_string(badFilter));
}

// The pixels of a PNG file whose data CheckPngData passed.
TRasterImage DecodePngRows(TPngLayout& l) {
    const std::uint32_t width = l.Width, height = l.Height;
    const unsigned depth = l.Depth, colorType = l.ColorType, channels = l.Channels;
    const std::size_t stride = l.Stride, bpp = l.Bpp;
    // Room for every row with its filter byte, the same total that CheckPngData expected.
    // CheckSize has already limited it.
    std::string raw((stride + 1) * height, '\0');
    pixels::TInflater(l.Data).Read(reinterpret_cast<std::uint8_t*>(raw.data()), raw.size());
    std::vector<std::uint32_t>& palette = l.Palette;
    // With 256 entries every index of up to 8 bits is valid, so the pixel loops need no test. A
    // longer palette is cut to that size.
    if (colorType == 3) palette.resize(256, Argb(255, 0, 0, 0)); // indices without a colour are black
    TRasterImage image;
    image.Width = static_cast<Integer>(width);
    image.Height = static_cast<Integer>(height);
    image.Pixels.resize(static_cast<std::size_t>(width) * height);
    // The largest value of a sample, such as 3 for a depth of 2. It is not used for 16-bit
    // samples, which return before they need it.
    const unsigned maxSample = (1u << std::min(depth, 8u)) - 1u;
    // Rows are unfiltered in place: each row's bytes follow its filter byte, and the row above is done.
    const std::vector<std::uint8_t> zeros(stride, 0);
    // The first row has no row above it; the filters take that row as all zeros.
    const std::uint8_t* prev = zeros.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        // Points past the filter byte, which is therefore at cur[-1].
        auto* cur = reinterpret_cast<std::uint8_t*>(raw.data()) + y * (stride + 1) + 1;
        const unsigned filter = cur[-1]; // 0 to 4: the check saw every one
        // The bytes of a row's first pixel have nothing to their left. That neighbour counts as 0,
        // so filters 3 and 4 treat these bytes in a loop of their own.
        const std::size_t lead = std::min(bpp, stride);
        switch (filter) {
        case 1:
            for (std::size_t i = bpp; i < stride; ++i)
                cur[i] = static_cast<std::uint8_t>(cur[i] + cur[i - bpp]);
            break;
        case 2:
            for (std::size_t i = 0; i < stride; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + prev[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < lead; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + prev[i] / 2);
            // The sum is made as an int before it is halved: 200 and 100 give 150, where a sum
            // kept in one byte would wrap.
            for (std::size_t i = bpp; i < stride; ++i)
                cur[i] = static_cast<std::uint8_t>(cur[i] + (cur[i - bpp] + prev[i]) / 2);
            break;
        case 4:
            // With nothing to the left or above left, Paeth always picks the byte above, so it
            // need not be called.
            for (std::size_t i = 0; i < lead; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + prev[i]);
            for (std::size_t i = bpp; i < stride; ++i)
                cur[i] = static_cast<std::uint8_t>(cur[i] + Paeth(cur[i - bpp], prev[i], prev[i - bpp]));
            break;
        default:
            break;
        }
        // Must stay before the pixel loops: some of them advance cur, and the next row needs the
        // start of this one.
        prev = cur;
        std::uint32_t* out = &image.Pixels[static_cast<std::size_t>(y) * width];
        // Samples of 8 bits are whole bytes and can be read directly, without the bit arithmetic
        // of sample below.
        if (depth == 8) {
            switch (colorType) {
            case 0:
                for (std::uint32_t x = 0; x < width; ++x) out[x] = Argb(255, cur[x], cur[x], cur[x]);
                break;
            case 2:
                for (std::uint32_t x = 0; x < width; ++x, cur += 3)
                    out[x] = Argb(255, cur[0], cur[1], cur[2]);
                break;
            case 3:
                for (std::uint32_t x = 0; x < width; ++x) out[x] = palette[cur[x]];
                break;
            case 4:
                for (std::uint32_t x = 0; x < width; ++x, cur += 2)
                    out[x] = Argb(cur[1], cur[0], cur[0], cur[0]);
                break;
            // Only colour type 6 gets here, as ReadPngChunks lets no others through than 0, 2, 3,
            // 4 and 6.
            default:
                for (std::uint32_t x = 0; x < width; ++x, cur += 4)
                    out[x] = Argb(cur[3], cur[0], cur[1], cur[2]);
                break;
            }
            continue;
        }
        // 16-bit samples keep their high byte; smaller ones are scaled to 8 bits (palette indices not).
        auto sample = [&](std::size_t x, unsigned ch) -> unsigned {
            // The high byte is stored first, so twice the sample's index is the byte to keep.
            if (depth == 16) return cur[(x * channels + ch) * 2];
            const std::size_t bit = (x * channels + ch) * depth;
            // At depth 2, sample 1 starts at bit 2 and is shifted right by 8 - 2 - 2 = 4. A value
            // of 2 then scales to 2 * 255 / 3 = 170. The shift is never negative, because a sample
            // this small does not cross a byte.
            const unsigned v = (cur[bit / 8] >> (8 - depth - bit % 8)) & maxSample;
            return colorType == 3 ? v : v * 255u / maxSample;
        };
        for (std::uint32_t x = 0; x < width; ++x) {
            switch (colorType) {
            case 0: {
                const unsigned g = sample(x, 0);
                out[x] = Argb(255, g, g, g);
                break;
            }
            case 2:
                out[x] = Argb(255, sample(x, 0), sample(x, 1), sample(x, 2));
                break;
            case 3:
                out[x] = palette[sample(x, 0)];
                break;
            case 4: {
                const unsigned g = sample(x, 0);
                out[x] = Argb(sample(x, 1), g, g, g);
                break;
            }
            default:
                out[x] = Argb(sample(x, 3), sample(x, 0), sample(x, 1), sample(x, 2));
                break;
            }
        }
    }
    return image;
}

} // namespace

// Inflates all the data once to find damage, but makes no pixels; the pixels are made later from a
// second inflation.
TGraphicSize CheckPng(std::string_view file, std::string_view source) {
    const TByteReader in(file, source);
    const TPngLayout l = ReadPngChunks(file, in);
    CheckPngData(l, in);
    return {static_cast<Integer>(l.Width), static_cast<Integer>(l.Height)};
}

TRasterImage DecodePng(std::string_view file, std::string_view source) {
    const TByteReader in(file, source);
    // Not const, because DecodePngRows extends the palette in place.
    TPngLayout l = ReadPngChunks(file, in);
    CheckPngData(l, in);
    return DecodePngRows(l);
}

// ---------------------------------------------------------------------------------------------------
// TGraphic

void TGraphic::SetTransparent(bool value) {
    // Setting the same value again sends no notification.
    if (value == FTransparent) return;
    FTransparent = value;
    Changed();
}

void TGraphic::Changed() {
    FOnChange(this);
}

void TGraphic::LoadFromBytes(std::string_view file, std::string_view source) {
    // The check comes first and changes nothing: a failure leaves the graphic as it was.
    const TGraphicSize size = file.empty() ? TGraphicSize{} : CheckFile(file, source);
    FFile.assign(file);
    FImage = {};
    // Empty data clear the graphic. It counts as decoded at once, so Image returns the empty image
    // and does not hand empty bytes to a decoder.
    FDecoded = file.empty();
    FWidth = size.Width;
    FHeight = size.Height;
    Changed();
}

// Fills the cache although it is const, so two threads must not make the first call at the same
// time. The result refers to the cache, and a later load or SetImage changes it.
const TRasterImage& TGraphic::Image() const {
    if (!FDecoded) {
        FImage = DecodeFile(FFile);
        FDecoded = true;
    }
    return FImage;
}

void TGraphic::SetImage(const TRasterImage& image) {
    FImage = image;
    FDecoded = true;
    FWidth = image.Width;
    FHeight = image.Height;
    // The old file bytes no longer match the pixels. A class that is to save an image set in this
    // way has to supply new bytes, as TBitmap does.
    FFile.clear();
    Changed();
}

// The base class knows no format: any data give the size 0 x 0, and DecodeFile gives no pixels.
TGraphicSize TGraphic::CheckFile(std::string_view, std::string_view) const {
    return {};
}

TRasterImage TGraphic::DecodeFile(std::string_view) const {
    return {};
}

// Writes the data in the form they were loaded in, with or without the size in front. The size
// goes low byte first: 300 bytes give 2C 01 00 00.
RawByteString TGraphic::SaveData() const {
    if (!FSized) return FFile;
    RawByteString out(4, '\0');
    const auto n = static_cast<std::uint32_t>(FFile.size());
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + FFile;
}

void TGraphic::LoadData(std::string_view data, std::string_view source) {
    // Some classes write the file's size first, some only the file: the size is there when it
    // matches what follows.
    const TByteReader in(data, source);
    // In 104 bytes of data, a first field of 100 is taken as the size. Fewer than 4 bytes cannot
    // hold one, and testing that first keeps U32 from throwing.
    const bool sized = data.size() >= 4 && in.U32(0) == data.size() - 4;
    LoadFromBytes(sized ? data.substr(4) : data, source);
    // Set only after the load, which throws on bad data, so a failed load leaves this flag alone
    // too.
    FSized = sized;
}

void TGraphic::Assign(TPersistent* source) {
    auto* g = dynamic_cast<TGraphic*>(source);
    // The class must match exactly, because the stored bytes are in that class's own format.
    // Anything else, including null, is left to the base class.
    if (g == nullptr || g->ClassType() != ClassType()) {
        TPersistent::Assign(source);
        return;
    }
    // The source has already checked these bytes, so they are not checked again.
    FFile = g->FFile;
    FImage = g->FImage; // the pixels when the source has them, else they are decoded here when asked for
    FDecoded = g->FDecoded;
    FWidth = g->FWidth;
    FHeight = g->FHeight;
    FTransparent = g->FTransparent;
    FSized = g->FSized;
    Changed();
}

// ---------------------------------------------------------------------------------------------------
// TBitmap, TPngImage, TKeptGraphic

TGraphicSize TBitmap::CheckFile(std::string_view file, std::string_view source) const {
    return CheckBmp(file, source);
}

TRasterImage TBitmap::DecodeFile(std::string_view file) const {
    // The bytes passed this check when they were given: it only finds the layout again.
    return DecodeBmpRows(CheckBmpLayout(file, "bitmap"), file);
}

void TBitmap::SetImage(const TRasterImage& image) {
    TGraphic::SetImage(image);
    // Gives the new pixels a file form, so that SaveData has something to write; it writes it with
    // the size in front.
    FFile = EncodeBmp(image);
    FSized = true;
}

void TBitmap::DefineProperties(TFiler& filer) {
    TGraphic::DefineProperties(filer);
    // The last argument tells the filer whether there is anything to write.
    filer.DefineBinaryProperty(
        "Data", [this](std::string_view bytes) { LoadData(bytes, "bitmap data"); },
        [this](RawByteString& bytes) { bytes = SaveData(); }, !Empty());
}

TGraphicSize TPngImage::CheckFile(std::string_view file, std::string_view source) const {
    return CheckPng(file, source);
}

TRasterImage TPngImage::DecodeFile(std::string_view file) const {
    // The chunks and the compressed data passed their check when the file was read: only the
    // chunks are walked again, for where the data are.
    TPngLayout l = ReadPngChunks(file, TByteReader(file, "PNG image"));
    return DecodePngRows(l);
}

TGraphicSize TKeptGraphic::CheckFile(std::string_view file, std::string_view) const {
    return KeptPictureSize(file);
}

void TKeptGraphic::Assign(TPersistent* source) {
    TGraphic::Assign(source);
    // The base class does not know this name. Without it the copy could not be saved under the
    // class that the data belong to.
    if (auto* k = dynamic_cast<TKeptGraphic*>(source)) FClassName = k->FClassName;
}

// ---------------------------------------------------------------------------------------------------
// TPicture

namespace {

// The graphic classes by the names that form files use for them.
std::unique_ptr<TGraphic> MakeGraphic(std::string_view className) {
    // SameText ignores case, so the spelling in a form file need not match exactly.
    if (SameText(className, "TBitmap")) return std::make_unique<TBitmap>();
    if (SameText(className, "TPngImage") || SameText(className, "TPNGObject") ||
        SameText(className, "TPortableNetworkGraphic"))
        return std::make_unique<TPngImage>();
    // An unknown class is no error. Its name is kept with the graphic, so the data can be written
    // back under it.
    auto kept = std::make_unique<TKeptGraphic>();
    kept->SetGraphicClassName(AnsiString(className));
    return kept;
}

// A kept graphic is copied by the name it remembers, since its own class name would not say what
// the data are. The copy has the same class as the source, as Assign requires for copying the
// bytes.
std::unique_ptr<TGraphic> CopyOf(TGraphic& g) {
    std::unique_ptr<TGraphic> copy;
    if (auto* k = dynamic_cast<TKeptGraphic*>(&g))
        copy = MakeGraphic(k->GraphicClassName());
    else
        copy = MakeGraphic(g.ClassName().View());
    copy->Assign(&g);
    return copy;
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Every replacement of the graphic goes through here. It takes ownership, records the class name,
// connects the graphic's change event and notifies once; null leaves the picture empty.
void TPicture::Take(std::unique_ptr<TGraphic> graphic) {
    FGraphic = std::move(graphic);
    FClassName.clear();
    if (auto* k = dynamic_cast<TKeptGraphic*>(FGraphic.get()))
        FClassName = k->GraphicClassName();
    else if (FGraphic)
        FClassName = FGraphic->ClassName().Str();
    if (FGraphic) FGraphic->SetOnChange(TNotifyEvent(this, &TPicture::GraphicChanged));
    FOnChange(this);
}

void TPicture::GraphicChanged(TObject*) {
    FOnChange(this);
}

void TPicture::SetGraphic(TGraphic* value) {
    // The caller keeps its object. The copy is finished before Take drops the old graphic, so
    // passing the picture's own graphic works too.
    Take(value == nullptr ? nullptr : CopyOf(*value));
}

TBitmap* TPicture::GetBitmap() const {
    // Null when the picture is empty or holds another kind of graphic.
    return dynamic_cast<TBitmap*>(FGraphic.get());
}

AnsiString TPicture::GraphicClassName() const {
    return FGraphic ? FClassName : AnsiString();
}

// The data are one length byte, the class name and then the graphic's own data. For TBitmap the
// byte is 7 and the graphic's data start at offset 8. No data or an empty name empties the
// picture.
void TPicture::LoadData(std::string_view data, std::string_view source) {
    if (data.empty()) {
        Take(nullptr);
        return;
    }
    // The cast keeps lengths above 127 from turning negative where char is signed.
    const std::size_t length = static_cast<std::uint8_t>(data[0]);
    if (data.size() < 1 + length)
        throw EInvalidGraphic(std::string(source) +
                              ": the graphic's class name lies beyond the end of the data");
    const std::string_view name = data.substr(1, length);
    if (name.empty()) {
        Take(nullptr);
        return;
    }
    auto graphic = MakeGraphic(name);
    // Loaded before Take, so data that fail their check throw while the picture still has its old
    // graphic. The graphic has no change handler yet, so the load itself does not notify the
    // picture.
    graphic->LoadData(data.substr(1 + length), std::string(name) + " data");
    Take(std::move(graphic));
    // Take uses the name of the class that was made. Putting the stored name back means that a
    // picture read as TPNGObject is saved as TPNGObject, not as TPngImage.
    FClassName = AnsiString(name);
}

RawByteString TPicture::SaveData() const {
    const AnsiString name = GraphicClassName();
    // An empty picture has an empty name and gives a single 0 byte, which LoadData reads as no
    // graphic.
    RawByteString out(1, static_cast<char>(name.size()));
    out += name;
    if (FGraphic) out += FGraphic->SaveData();
    return out;
}

void TPicture::Assign(TPersistent* source) {
    if (source == nullptr) {
        Take(nullptr);
    } else if (auto* p = dynamic_cast<TPicture*>(source)) {
        Take(p->FGraphic ? CopyOf(*p->FGraphic) : nullptr);
        // Keeps the name that the source was loaded under, which the copied graphic alone does not
        // know.
        FClassName = p->FClassName;
    } else if (auto* g = dynamic_cast<TGraphic*>(source)) {
        // A bare graphic is copied as well, so the source object stays independent of the picture.
        SetGraphic(g);
    } else {
        TPersistent::Assign(source);
    }
}

void TPicture::DefineProperties(TFiler& filer) {
    TPersistent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data", [this](std::string_view bytes) { LoadData(bytes, "picture data"); },
        [this](RawByteString& bytes) { bytes = SaveData(); }, FGraphic != nullptr);
}

// ---------------------------------------------------------------------------------------------------
// TPen, TBrush

void TPen::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    FOnChange(this);
}
void TPen::SetMode(TPenMode value) {
    if (value == FMode) return;
    FMode = value;
    FOnChange(this);
}
void TPen::SetStyle(TPenStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    FOnChange(this);
}
void TPen::SetWidth(Integer value) {
    // A negative width is ignored and the old one stays; 0 is accepted.
    if (value < 0 || value == FWidth) return;
    FWidth = value;
    FOnChange(this);
}
void TPen::Assign(TPersistent* source) {
    auto* p = dynamic_cast<TPen*>(source);
    if (p == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FColor = p->FColor;
    FMode = p->FMode;
    FStyle = p->FStyle;
    FWidth = p->FWidth;
    // Notifies once after all fields are copied, so a listener does not see a half-changed pen.
    // This happens even when nothing differed.
    FOnChange(this);
}

void TBrush::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    FOnChange(this);
}
void TBrush::SetStyle(TBrushStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    FOnChange(this);
}
void TBrush::Assign(TPersistent* source) {
    auto* b = dynamic_cast<TBrush*>(source);
    // A source that is null or not a brush is left to the base class, and this brush stays
    // unchanged here.
    if (b == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FColor = b->FColor;
    FStyle = b->FStyle;
    FOnChange(this);
}

} // namespace vcl
