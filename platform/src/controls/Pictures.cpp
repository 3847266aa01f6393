// Bitmaps, PNG images and pictures: their file formats and how form files store them.
#include <vcl/Filer.h>
#include <vcl/Pictures.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace vcl {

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
    TByteReader(std::string_view data, std::string_view source) : FData(data), FSource(source) {}

    std::size_t Size() const { return FData.size(); }
    void Need(std::size_t offset, std::size_t count, const char* what) const {
        if (offset > FData.size() || count > FData.size() - offset)
            throw EInvalidGraphic(std::string(FSource) + ": " + what + " lies beyond the end of the data (" +
                                  std::to_string(FData.size()) + " bytes)");
    }
    std::uint8_t U8(std::size_t at) const {
        Need(at, 1, "a byte");
        return static_cast<std::uint8_t>(FData[at]);
    }
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2, "a field");
        return static_cast<std::uint16_t>(U8(at) | (U8(at + 1) << 8));
    }
    std::uint32_t U32(std::size_t at) const {
        Need(at, 4, "a field");
        return static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
    }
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

constexpr std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The largest picture accepted (2048 x 2048): a damaged header must not make us allocate gigabytes.
constexpr std::uint64_t MaxPixels = 4u * 1024u * 1024u;

void CheckSize(const TByteReader& in, std::int64_t width, std::int64_t height) {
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
    explicit TBitField(std::uint32_t mask) : Mask(mask) {
        if (mask == 0) return;
        while (((mask >> Shift) & 1u) == 0) ++Shift;
        while (Shift + Bits < 32 && ((mask >> (Shift + Bits)) & 1u) != 0) ++Bits;
    }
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

TRasterImage DecodeBmp(std::string_view file, std::string_view source) {
    const TByteReader in(file, source);
    if (in.Size() < 14 || file[0] != 'B' || file[1] != 'M') in.Fail("not a bitmap file (no 'BM' header)");
    const std::uint32_t bitsOffset = in.U32(10);
    const std::uint32_t headerSize = in.U32(14);
    std::int64_t width = 0, height = 0;
    unsigned bpp = 0;
    std::uint32_t compression = 0, colorsUsed = 0;
    std::size_t paletteEntry = 4;
    if (headerSize == 12) { // the old core header
        width = in.U16(18);
        height = static_cast<std::int16_t>(in.U16(20));
        bpp = in.U16(24);
        paletteEntry = 3;
    } else if (headerSize >= 40) {
        width = static_cast<std::int32_t>(in.U32(18));
        height = static_cast<std::int32_t>(in.U32(22));
        bpp = in.U16(28);
        compression = in.U32(30);
        colorsUsed = in.U32(46);
    } else {
        in.Fail("unknown bitmap header of " + std::to_string(headerSize) + " bytes");
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    CheckSize(in, width, height);
    if (compression != 0 && compression != 3)
        in.Fail("compression " + std::to_string(compression) + " is not supported");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        in.Fail(std::to_string(bpp) + " bits per pixel are not supported");

    // Bit fields: in the header from version 4 on, else in the three masks after it.
    TBitField red(0x00FF0000), green(0x0000FF00), blue(0x000000FF), alpha(0);
    if (bpp == 16) red = TBitField(0x7C00), green = TBitField(0x03E0), blue = TBitField(0x001F);
    if (compression == 3) {
        const std::size_t at = 14 + (headerSize >= 52 ? 40 : headerSize);
        red = TBitField(in.U32(at));
        green = TBitField(in.U32(at + 4));
        blue = TBitField(in.U32(at + 8));
        if (headerSize >= 56) alpha = TBitField(in.U32(14 + 52));
    }

    // The palette, filled up to every index the pixels can hold (missing colours are black), so that
    // the rows below look colours up without a check.
    std::vector<std::uint32_t> palette;
    if (bpp <= 8) {
        const std::size_t count = colorsUsed != 0 ? std::min<std::size_t>(colorsUsed, 256) : (1u << bpp);
        const std::size_t at = 14 + headerSize;
        if (count > 0) in.Need(at, (count - 1) * paletteEntry + 3, "the palette"); // blue, green, red
        const auto* e = reinterpret_cast<const std::uint8_t*>(file.data()) + at;
        palette.assign(std::size_t{1} << bpp, Argb(255, 0, 0, 0));
        for (std::size_t i = 0; i < count && i < palette.size(); ++i, e += paletteEntry)
            palette[i] = Argb(255, e[2], e[1], e[0]);
    }

    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    in.Need(bitsOffset, stride * static_cast<std::size_t>(height), "the pixel rows");
    TRasterImage image;
    image.Width = static_cast<Integer>(width);
    image.Height = static_cast<Integer>(height);
    image.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto w = static_cast<std::size_t>(width);
    const bool plain32 = bpp == 32 && compression == 0;
    std::uint32_t alphaSeen = 0;
    // Every row lies within the data (checked above): the loops read it directly.
    for (std::int64_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(file.data()) + bitsOffset +
                          stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::uint32_t* out = &image.Pixels[static_cast<std::size_t>(y) * w];
        if (bpp == 8) {
            for (std::size_t x = 0; x < w; ++x) out[x] = palette[row[x]];
        } else if (bpp < 8) {
            const unsigned mask = (1u << bpp) - 1u;
            for (std::size_t x = 0, bit = 0; x < w; ++x, bit += bpp)
                out[x] = palette[(row[bit / 8] >> (8 - bpp - bit % 8)) & mask];
        } else if (bpp == 24) {
            for (std::size_t x = 0; x < w; ++x, row += 3) out[x] = Argb(255, row[2], row[1], row[0]);
        } else if (plain32) {
            // A 32-bit bitmap without an alpha mask still often carries alpha in its top byte.
            for (std::size_t x = 0; x < w; ++x, row += 4) {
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
                const unsigned a = alpha.Mask != 0 ? alpha.Get(v) : 255;
                out[x] = Argb(a, red.Get(v), green.Get(v), blue.Get(v));
            }
        }
    }
    // A 32-bit bitmap whose top bytes are all 0 is opaque: it simply does not use them.
    if (plain32 && (alphaSeen >> 24) == 0)
        for (auto& p : image.Pixels) p |= 0xFF000000u;
    return image;
}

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
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(image.Width));
    put32(22, static_cast<std::uint32_t>(image.Height));
    put16(26, 1);
    put16(28, 32);
    put32(34, static_cast<std::uint32_t>(size));
    std::size_t at = 54;
    for (Integer y = image.Height - 1; y >= 0; --y)
        for (Integer x = 0; x < image.Width; ++x, at += 4) put32(at, image.Pixel(x, y));
    return out;
}

// ---------------------------------------------------------------------------------------------------
// PNG

namespace {

std::string Inflate(std::string_view data, std::size_t expected, const TByteReader& in) {
    std::string out(expected, '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK) in.Fail("cannot start decompressing");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const std::size_t produced = out.size() - z.avail_out;
    inflateEnd(&z);
    if ((rc != Z_STREAM_END && rc != Z_BUF_ERROR && rc != Z_OK) || produced != expected)
        in.Fail("the compressed image data are damaged");
    return out;
}

unsigned Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned>(a);
    return static_cast<unsigned>(pb <= pc ? b : c);
}

} // namespace

TRasterImage DecodePng(std::string_view file, std::string_view source) {
    const TByteReader in(file, source);
    static constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
    if (file.size() < 8 || file.substr(0, 8) != std::string_view(Signature, 8))
        in.Fail("not a PNG file (no PNG signature)");
    std::uint32_t width = 0, height = 0;
    unsigned depth = 0, colorType = 0, interlace = 0;
    std::vector<std::uint32_t> palette;
    std::string idat;
    bool haveHeader = false;
    for (std::size_t at = 8;;) {
        const std::uint32_t length = in.BigU32(at);
        in.Need(at + 8, static_cast<std::size_t>(length) + 4, "a chunk");
        const std::string_view type = file.substr(at + 4, 4);
        const std::string_view body = file.substr(at + 8, length);
        if (type == "IHDR") {
            if (length < 13) in.Fail("the header chunk is too short");
            width = in.BigU32(at + 8);
            height = in.BigU32(at + 12);
            depth = in.U8(at + 16);
            colorType = in.U8(at + 17);
            interlace = in.U8(at + 20);
            haveHeader = true;
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 2 < body.size(); i += 3)
                palette.push_back(Argb(255, static_cast<std::uint8_t>(body[i]),
                                       static_cast<std::uint8_t>(body[i + 1]),
                                       static_cast<std::uint8_t>(body[i + 2])));
        } else if (type == "tRNS" && colorType == 3) {
            for (std::size_t i = 0; i < body.size() && i < palette.size(); ++i)
                palette[i] = (palette[i] & 0x00FFFFFFu) |
                             (static_cast<std::uint32_t>(static_cast<std::uint8_t>(body[i])) << 24);
        } else if (type == "IDAT") {
            idat.append(body);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    if (!haveHeader) in.Fail("the header chunk is missing");
    CheckSize(in, width, height);
    static constexpr std::array<unsigned, 7> Channels{1, 0, 3, 1, 2, 0, 4};
    const unsigned channels = colorType < Channels.size() ? Channels[colorType] : 0;
    if (channels == 0) in.Fail("colour type " + std::to_string(colorType) + " is not valid");
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        in.Fail("a bit depth of " + std::to_string(depth) + " is not valid");
    if (interlace != 0) in.Fail("interlaced images are not supported");
    if (colorType == 3 && palette.empty()) in.Fail("the palette is missing");

    const std::size_t bitsPerPixel = channels * depth;
    const std::size_t stride = (width * bitsPerPixel + 7) / 8;
    const std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel / 8);
    std::string raw = Inflate(idat, (stride + 1) * height, in);
    if (colorType == 3) palette.resize(256, Argb(255, 0, 0, 0)); // indices without a colour are black
    TRasterImage image;
    image.Width = static_cast<Integer>(width);
    image.Height = static_cast<Integer>(height);
    image.Pixels.resize(static_cast<std::size_t>(width) * height);
    const unsigned maxSample = (1u << std::min(depth, 8u)) - 1u;
    // Rows are unfiltered in place: each row's bytes follow its filter byte, and the row above is done.
    const std::vector<std::uint8_t> zeros(stride, 0);
    const std::uint8_t* prev = zeros.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        auto* cur = reinterpret_cast<std::uint8_t*>(raw.data()) + y * (stride + 1) + 1;
        const unsigned filter = cur[-1];
        const std::size_t lead = std::min(bpp, stride);
        switch (filter) {
        case 0:
            break;
        case 1:
            for (std::size_t i = bpp; i < stride; ++i)
                cur[i] = static_cast<std::uint8_t>(cur[i] + cur[i - bpp]);
            break;
        case 2:
            for (std::size_t i = 0; i < stride; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + prev[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < lead; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + prev[i] / 2);
            for (std::size_t i = bpp; i < stride; ++i)
                cur[i] = static_cast<std::uint8_t>(cur[i] + (cur[i - bpp] + prev[i]) / 2);
            break;
        case 4:
            for (std::size_t i = 0; i < lead; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + prev[i]);
            for (std::size_t i = bpp; i < stride; ++i)
                cur[i] = static_cast<std::uint8_t>(cur[i] + Paeth(cur[i - bpp], prev[i], prev[i - bpp]));
            break;
        default:
            in.Fail("row " + std::to_string(y) + " has the unknown filter " + std::to_string(filter));
        }
        prev = cur;
        std::uint32_t* out = &image.Pixels[static_cast<std::size_t>(y) * width];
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
            default:
                for (std::uint32_t x = 0; x < width; ++x, cur += 4)
                    out[x] = Argb(cur[3], cur[0], cur[1], cur[2]);
                break;
            }
            continue;
        }
        // 16-bit samples keep their high byte; smaller ones are scaled to 8 bits (palette indices not).
        auto sample = [&](std::size_t x, unsigned ch) -> unsigned {
            if (depth == 16) return cur[(x * channels + ch) * 2];
            const std::size_t bit = (x * channels + ch) * depth;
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

// ---------------------------------------------------------------------------------------------------
// TGraphic

void TGraphic::SetTransparent(bool value) {
    if (value == FTransparent) return;
    FTransparent = value;
    Changed();
}

void TGraphic::Changed() {
    FOnChange(this);
}

void TGraphic::LoadFromBytes(std::string_view file, std::string_view source) {
    if (file.empty()) {
        FFile.clear();
        FImage = {};
        FWidth = FHeight = 0;
    } else {
        // Decode into a copy first: a failure leaves the graphic as it was.
        TRasterImage keep = std::move(FImage);
        const Integer w = FWidth, h = FHeight;
        try {
            FImage = {};
            Decode(file, source);
        } catch (...) {
            FImage = std::move(keep);
            FWidth = w;
            FHeight = h;
            throw;
        }
        FFile.assign(file);
    }
    Changed();
}

void TGraphic::SetImage(const TRasterImage& image) {
    FImage = image;
    FWidth = image.Width;
    FHeight = image.Height;
    FFile.clear();
    Changed();
}

void TGraphic::Decode(std::string_view, std::string_view) {
    FWidth = FHeight = 0;
}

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
    const bool sized = data.size() >= 4 && in.U32(0) == data.size() - 4;
    LoadFromBytes(sized ? data.substr(4) : data, source);
    FSized = sized;
}

void TGraphic::Assign(TPersistent* source) {
    auto* g = dynamic_cast<TGraphic*>(source);
    if (g == nullptr || g->ClassType() != ClassType()) {
        TPersistent::Assign(source);
        return;
    }
    FFile = g->FFile;
    FImage = g->FImage;
    FWidth = g->FWidth;
    FHeight = g->FHeight;
    FTransparent = g->FTransparent;
    FSized = g->FSized;
    Changed();
}

// ---------------------------------------------------------------------------------------------------
// TBitmap, TPngImage, TKeptGraphic

void TBitmap::Decode(std::string_view file, std::string_view source) {
    FImage = DecodeBmp(file, source);
    FWidth = FImage.Width;
    FHeight = FImage.Height;
}

void TBitmap::SetImage(const TRasterImage& image) {
    TGraphic::SetImage(image);
    FFile = EncodeBmp(image);
    FSized = true;
}

void TBitmap::DefineProperties(TFiler& filer) {
    TGraphic::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data", [this](std::string_view bytes) { LoadData(bytes, "bitmap data"); },
        [this](RawByteString& bytes) { bytes = SaveData(); }, !Empty());
}

void TPngImage::Decode(std::string_view file, std::string_view source) {
    FImage = DecodePng(file, source);
    FWidth = FImage.Width;
    FHeight = FImage.Height;
}

void TKeptGraphic::Assign(TPersistent* source) {
    TGraphic::Assign(source);
    if (auto* k = dynamic_cast<TKeptGraphic*>(source)) FClassName = k->FClassName;
}

// ---------------------------------------------------------------------------------------------------
// TPicture

namespace {

// The graphic classes by the names that form files use for them.
std::unique_ptr<TGraphic> MakeGraphic(std::string_view className) {
    if (SameText(className, "TBitmap")) return std::make_unique<TBitmap>();
    if (SameText(className, "TPngImage") || SameText(className, "TPNGObject") ||
        SameText(className, "TPortableNetworkGraphic"))
        return std::make_unique<TPngImage>();
    auto kept = std::make_unique<TKeptGraphic>();
    kept->SetGraphicClassName(AnsiString(className));
    return kept;
}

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
    Take(value == nullptr ? nullptr : CopyOf(*value));
}

TBitmap* TPicture::GetBitmap() const {
    return dynamic_cast<TBitmap*>(FGraphic.get());
}

AnsiString TPicture::GraphicClassName() const {
    return FGraphic ? FClassName : AnsiString();
}

void TPicture::LoadData(std::string_view data, std::string_view source) {
    if (data.empty()) {
        Take(nullptr);
        return;
    }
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
    graphic->LoadData(data.substr(1 + length), std::string(name) + " data");
    Take(std::move(graphic));
    FClassName = AnsiString(name);
}

RawByteString TPicture::SaveData() const {
    const AnsiString name = GraphicClassName();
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
        FClassName = p->FClassName;
    } else if (auto* g = dynamic_cast<TGraphic*>(source)) {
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
    if (b == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FColor = b->FColor;
    FStyle = b->FStyle;
    FOnChange(this);
}

} // namespace vcl
