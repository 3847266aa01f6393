// Pictures and image lists: checked when their bytes are read, decoded when they are first drawn,
// with the pixels of real form files and the damage that must still be found at read time.
#include "CorpusForms.h"

#include <gtest/gtest.h>

#include <vcl/Buttons.h>
#include <vcl/ExtCtrls.h>
#include <vcl/ImgList.h>
#include <vcl/Pictures.h>
#include <vcl/TypInfo.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace pictures_test {

using namespace vcl;
using corpus_forms::CorpusFileWith;
using corpus_forms::ObjectInForm;
using corpus_forms::ReadCorpusFile;
using corpus_forms::ReadForm;

// FNV-1a over the size and the pixels.
std::uint64_t Hash(const TRasterImage& image) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint32_t>(image.Width));
    mix(static_cast<std::uint32_t>(image.Height));
    for (std::uint32_t p : image.Pixels) mix(p);
    return h;
}

// ---------------------------------------------------------------------------------------------------
// Files made here, so that a test says exactly what is in them.

std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
std::string Le(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// A zlib stream of stored (uncompressed) blocks: what inflates is exactly raw.
std::string Stored(std::string_view raw) {
    std::string z = "\x78\x01";
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += Le(n, 2) + Le(~n & 0xFFFF, 2);
        z.append(raw.substr(at, n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0; // Adler-32
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    return z + Be32((b << 16) | a);
}

// Rows of a PNG image, each a filter byte (0 to 4 in turn) and its bytes.
std::string PngRows(std::size_t stride, std::size_t height) {
    std::string raw;
    for (std::size_t y = 0; y < height; ++y) {
        raw += static_cast<char>(y % 5);
        for (std::size_t x = 0; x < stride; ++x) raw += static_cast<char>((x * 7 + y * 13) & 0xFF);
    }
    return raw;
}

// A PNG file of 8-bit samples (colour type 0 grey, 6 RGBA) whose compressed data are split into
// IDAT chunks at the given offsets. Chunk CRCs are not looked at: they are left 0.
std::string Png(std::uint32_t width, std::uint32_t height, unsigned colorType, std::string_view z,
                std::vector<std::size_t> splits = {}) {
    auto chunk = [](std::string_view type, std::string_view body) {
        return Be32(static_cast<std::uint32_t>(body.size())) + std::string(type) + std::string(body) +
               Be32(0);
    };
    std::string header = Be32(width) + Be32(height);
    header += {8, static_cast<char>(colorType), 0, 0, 0};
    std::string file = "\x89PNG\r\n\x1a\n" + chunk("IHDR", header);
    splits.push_back(z.size());
    std::size_t from = 0;
    for (std::size_t to : splits) {
        file += chunk("IDAT", z.substr(from, to - from));
        from = to;
    }
    return file + chunk("IEND", "");
}

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : bytes) {
        out += digits[ch >> 4];
        out += digits[ch & 15];
    }
    return out;
}

// The message of the EReadError that reading the text raises; empty when it reads.
std::string ReadError(const std::string& text) {
    TForm form(nullptr);
    TReadOptions options;
    options.FileName = "Broken.dfm";
    TReader reader(options);
    try {
        reader.ReadRootComponent(text, &form);
    } catch (const EReadError& e) {
        EXPECT_EQ(form.ComponentCount(), 0); // the failed read freed what it made
        return e.Message();
    }
    return {};
}

TRasterImage Filled(Integer width, Integer height, std::uint32_t argb) {
    TRasterImage image;
    image.Width = width;
    image.Height = height;
    image.Pixels.assign(static_cast<std::size_t>(width * height), argb);
    return image;
}

// ---------------------------------------------------------------------------------------------------
// Graphics

// Counts the decodings that the graphic asks for.
class TCountingBitmap : public TBitmap {
public:
    mutable int Decodes = 0;

protected:
    TRasterImage DecodeFile(std::string_view file) const override {
        ++Decodes;
        return TBitmap::DecodeFile(file);
    }
};

TEST(PicturesLazy, AGraphicKnowsItsSizeWhenGivenItsBytesAndDecodesOnceWhenDrawn) {
    TRasterImage small = Filled(3, 2, 0xFF102030u);
    small.Pixels[4] = 0x80FFFFFFu;
    const RawByteString file = EncodeBmp(small);
    TCountingBitmap bitmap;
    bitmap.LoadFromBytes(file, "small.bmp");
    EXPECT_EQ(bitmap.Decodes, 0);
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 2);
    const TRasterImage* first = &bitmap.Image();
    EXPECT_EQ(first->Pixels, small.Pixels);
    EXPECT_EQ(&bitmap.Image(), first);
    EXPECT_EQ(bitmap.Decodes, 1);

    // A copy of a graphic not yet drawn takes the bytes and decodes them itself.
    TCountingBitmap fresh, copy;
    fresh.LoadFromBytes(file, "small.bmp");
    copy.Assign(&fresh);
    EXPECT_EQ(copy.GetWidth(), 3);
    EXPECT_EQ(copy.Image().Pixels, small.Pixels);
    EXPECT_EQ(fresh.Decodes + copy.Decodes, 1);

    // New bytes: the new size at once, and the new pixels, not the ones kept.
    const TRasterImage wide = Filled(5, 1, 0xFF00FF00u);
    bitmap.LoadFromBytes(EncodeBmp(wide), "wide.bmp");
    EXPECT_EQ(bitmap.GetWidth(), 5);
    EXPECT_EQ(bitmap.Image().Pixels, wide.Pixels);
    EXPECT_EQ(bitmap.Decodes, 2);

    // Bytes that fail their check leave it all as it was.
    RawByteString cut = EncodeBmp(small);
    cut.resize(cut.size() - 1);
    EXPECT_THROW(bitmap.LoadFromBytes(cut, "cut.bmp"), EInvalidGraphic);
    EXPECT_EQ(bitmap.GetWidth(), 5);
    EXPECT_EQ(bitmap.Image().Pixels, wide.Pixels);
    EXPECT_EQ(bitmap.SaveData().substr(4), EncodeBmp(wide));
    EXPECT_EQ(bitmap.Decodes, 2);

    // Pixels given in code are the pixels; no bytes empty it all.
    bitmap.SetImage(small);
    EXPECT_EQ(bitmap.Image().Pixels, small.Pixels);
    EXPECT_EQ(bitmap.Decodes, 2);
    bitmap.LoadFromBytes("", "none");
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_TRUE(bitmap.Image().Empty());
}

TEST(PicturesCheck, PngDataAreCheckedWhenReadWhereverChunksAndRowsFall) {
    // 100 RGBA pixels a row (401 bytes with the filter byte) run over the check's 32 KiB runs at
    // rows 81 and 163; 255 grey ones (256 bytes) end a run exactly at row 128.
    const struct {
        const char* Name;
        std::uint32_t Width, Height;
        unsigned ColorType;
        int BadRow; // gets the filter 7 (-1: none)
        int Change; // bytes added to (or, when negative, cut from) the rows before compressing
        bool SpoilAdler;
        const char* Error; // nullptr: reads
    } cases[] = {
        // clang-format off
        {"rows over runs",              100, 200, 6, -1, 0, false, nullptr},
        {"grey rows ending runs",       255, 300, 0, -1, 0, false, nullptr},
        {"data beyond the rows",        100, 200, 6, -1, 10, false, nullptr},
        {"the first row",               100, 200, 6, 0, 0, false, "row 0 has the unknown filter 7"},
        {"a row in the second run",     100, 200, 6, 82, 0, false, "row 82 has the unknown filter 7"},
        {"the row before a run ends",   100, 200, 6, 81, 0, false, "row 81 has the unknown filter 7"},
        {"the row at a run's start",    255, 300, 0, 128, 0, false, "row 128 has the unknown filter 7"},
        {"the last row",                255, 300, 0, 299, 0, false, "row 299 has the unknown filter 7"},
        {"a byte short",                100, 200, 6, -1, -1, false, "the compressed image data are damaged"},
        {"a checksum that differs",     100, 200, 6, -1, 0, true, "the compressed image data are damaged"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::size_t stride = c.Width * (c.ColorType == 6 ? 4 : 1);
        std::string raw = PngRows(stride, c.Height);
        if (c.BadRow >= 0) raw[static_cast<std::size_t>(c.BadRow) * (stride + 1)] = 7;
        if (c.Change > 0) raw.append(static_cast<std::size_t>(c.Change), 'x');
        if (c.Change < 0) raw.resize(raw.size() - static_cast<std::size_t>(-c.Change));
        std::string z = Stored(raw);
        if (c.SpoilAdler) z.back() = static_cast<char>(z.back() ^ 1);
        // split inside the zlib header, an empty chunk, and inside a stored block
        const std::string file = Png(c.Width, c.Height, c.ColorType, z, {1, 1, 7, 40000});
        TPngImage png;
        if (c.Error != nullptr) {
            try {
                png.LoadFromBytes(file, "made.png");
                ADD_FAILURE() << "read";
            } catch (const EInvalidGraphic& e) {
                EXPECT_EQ(e.Message(), std::string("made.png: ") + c.Error);
            }
            EXPECT_TRUE(png.Empty());
            continue;
        }
        png.LoadFromBytes(file, "made.png");
        EXPECT_EQ(png.GetWidth(), static_cast<Integer>(c.Width));
        EXPECT_EQ(png.GetHeight(), static_cast<Integer>(c.Height));
        // the same pixels as the whole data in one chunk, decoded at once
        EXPECT_EQ(png.Image().Pixels, DecodePng(Png(c.Width, c.Height, c.ColorType, z), "whole.png").Pixels);
    }
}

// The stream's Adler-32 is summed many bytes at a time and its stored value may lie over two chunks:
// lengths around the steps of the sums (16 bytes, 5,552) and far past them, bytes of every value and
// all 0xFF (the largest sums), the last chunk split anywhere in the checksum, and a checksum off by one
// bit in either byte that holds a sum.
TEST(PicturesCheck, TheChecksumIsCheckedAtAnyLengthWhereverTheChunksSplitIt) {
    const struct {
        std::uint32_t Width, Height;
        bool AllOnes;
    } sizes[] = {{1, 1, false},    {14, 1, false},    {15, 1, true},   {16, 1, false},
                 {5550, 1, true},  {5551, 1, false},  {5552, 1, true}, {5553, 3, false},
                 {1000, 70, true}, {4096, 33, false}, {7, 3000, true}, {33333, 2, false}};
    for (const auto& size : sizes) {
        std::string raw;
        for (std::uint32_t y = 0; y < size.Height; ++y) {
            raw += static_cast<char>(0); // no filter: every byte value may follow
            for (std::uint32_t x = 0; x < size.Width; ++x)
                raw += size.AllOnes ? '\xFF' : static_cast<char>((x * 131 + y * 71 + (x >> 3)) & 0xFF);
        }
        const std::string z = Stored(raw);
        for (std::size_t split : {std::size_t{0}, z.size() - 1, z.size() - 2, z.size() - 3, z.size() - 4}) {
            for (int spoil : {-1, 0, 2}) { // -1: the checksum as it is; else the byte of it spoiled
                SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height) +
                             ", split at " + std::to_string(split) + ", spoiled byte " +
                             std::to_string(spoil));
                std::string spoiled = z;
                if (spoil >= 0) spoiled[z.size() - 4 + static_cast<std::size_t>(spoil)] ^= 1;
                const std::string file = Png(size.Width, size.Height, 0, spoiled,
                                             split == 0 ? std::vector<std::size_t>{} : std::vector{split});
                TPngImage png;
                if (spoil < 0) {
                    EXPECT_NO_THROW(png.LoadFromBytes(file, "made.png"));
                    EXPECT_EQ(png.GetWidth(), static_cast<Integer>(size.Width));
                } else {
                    EXPECT_THROW(png.LoadFromBytes(file, "made.png"), EInvalidGraphic);
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Image lists

// "IL" data: the header, the colour sheet, then what follows it (a mask sheet, or nothing).
std::string Il(int count, int size, const TRasterImage& sheet, std::string_view after) {
    std::string out = "IL" + Le(0x0101, 2) + Le(static_cast<std::uint64_t>(count), 2) + Le(4, 2) + Le(4, 2) +
                      Le(static_cast<std::uint64_t>(size), 2) + Le(static_cast<std::uint64_t>(size), 2) +
                      Le(0xFFFFFFFF, 4) + Le(0x00FE, 2) + Le(0xFFFFFFFFFFFFFFFF, 8);
    return out + EncodeBmp(sheet) + std::string(after);
}

// "Lz" data of images of 2 x 2: the header, the 64-bit length, then the stream.
std::string Lz(std::uint32_t count, std::string_view z) {
    return "Lz" + Le(count, 4) + Le(2, 4) + Le(2, 4) + Le(count * 16u, 8) + std::string(z);
}

// BGRA bytes of count images of 2 x 2, image i in the colour 0xFF0000i0.
std::string LiPixels(std::uint32_t count, std::size_t extra = 0) {
    std::string out;
    for (std::uint32_t i = 0; i < count; ++i)
        for (int p = 0; p < 4; ++p) out += std::string{static_cast<char>(i << 4), 0, 0, '\xFF'};
    return out + std::string(extra, '\0');
}

TEST(PicturesCheck, DamageInsideThePixelsIsReportedWhenTheFormIsReadWithTheFileLineAndProperty) {
    const TRasterImage opaque = Filled(32, 16, 0xFF0000FFu);
    const std::string z = Stored(LiPixels(3));
    std::string spoilt = z;
    spoilt.back() = static_cast<char>(spoilt.back() ^ 1);
    std::string rows = PngRows(2, 2);
    rows[3] = 9;
    const struct {
        const char* Name;
        const char* Class;
        const char* Property;
        std::string Data;
        const char* Reason;
    } cases[] = {
        {"a stream of a byte more", "TImageList", "Bitmap", Lz(3, Stored(LiPixels(3, 1))),
         "the compressed images are damaged"},
        {"a stream of a byte fewer", "TImageList", "Bitmap", Lz(3, Stored(LiPixels(3).substr(1))),
         "the compressed images are damaged"},
        {"a checksum that differs", "TImageList", "Bitmap", Lz(3, spoilt),
         "the compressed images are damaged"},
        {"a stream cut before its end", "TImageList", "Bitmap", Lz(3, z.substr(0, z.size() - 4)),
         "the compressed images are damaged"},
        {"plain pixels cut short", "TImageList", "Bitmap",
         "Li" + Le(3, 4) + Le(2, 4) + Le(2, 4) + LiPixels(3).substr(1), "the images are cut short"},
        {"a sheet of fewer images", "TImageList", "Bitmap", Il(3, 16, opaque, ""),
         "the bitmap holds fewer than 3 images"},
        {"an opaque sheet's mask cut short", "TImageList", "Bitmap", Il(2, 16, opaque, "BM0123456789"),
         "no bitmap at offset"},
        {"a PNG row's filter", "TImage", "Picture.Data", "\x09TPngImage" + Png(2, 2, 0, Stored(rows)),
         "row 1 has the unknown filter 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string m = ReadError(std::string("object F: TForm\n  object Holder: ") + c.Class +
                                        "\n    " + c.Property + " = {" + Hex(c.Data) + "}\n  end\nend\n");
        EXPECT_NE(m.find(std::string("Holder.") + c.Property), std::string::npos) << m;
        EXPECT_NE(m.find("Broken.dfm, line 3"), std::string::npos) << m;
        EXPECT_NE(m.find(c.Reason), std::string::npos) << m;
    }
}

TEST(ImageListsLazy, CountAndSizeComeWithTheDataAndTheImagesWhenFirstUsed) {
    // "Lz": a stream that ends with exactly the pixels reads; Count and size are there at once.
    TImageList list(nullptr);
    list.LoadBitmapData(Lz(3, Stored(LiPixels(3))), "List.Bitmap");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetWidth(), 2);
    EXPECT_EQ(list.GetHeight(), 2);
    EXPECT_EQ(list.GetImage(2).Pixels, Filled(2, 2, 0xFF000020u).Pixels);
    EXPECT_THROW(list.GetImage(3), EListError);

    // Damaged data leave the list as it was.
    EXPECT_THROW(list.LoadBitmapData(Lz(3, Stored(LiPixels(2))), "List.Bitmap"), EInvalidGraphic);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.SaveBitmapData(), Lz(3, Stored(LiPixels(3))));

    // Adding to and deleting from a list whose images are not made yet keeps the ones read.
    TImageList added(nullptr);
    added.LoadBitmapData(Lz(3, Stored(LiPixels(3))), "List.Bitmap");
    added.Add(Filled(2, 2, 0xFFFF0000u));
    ASSERT_EQ(added.Count(), 4);
    EXPECT_EQ(added.GetImage(1).Pixels, Filled(2, 2, 0xFF000010u).Pixels);
    EXPECT_EQ(added.GetImage(3).Pixels, Filled(2, 2, 0xFFFF0000u).Pixels);
    TImageList deleted(nullptr);
    deleted.LoadBitmapData(Lz(3, Stored(LiPixels(3))), "List.Bitmap");
    deleted.Delete(0);
    ASSERT_EQ(deleted.Count(), 2);
    EXPECT_EQ(deleted.GetImage(0).Pixels, Filled(2, 2, 0xFF000010u).Pixels);
    deleted.SetWidth(4); // a new size empties the list
    EXPECT_EQ(deleted.Count(), 0);

    // "IL": a sheet with alpha does not use its mask, so a damaged one is let be; an opaque sheet's
    // mask makes its marked pixels transparent.
    TRasterImage alpha = Filled(32, 16, 0x80112233u);
    TImageList translucent(nullptr);
    translucent.LoadBitmapData(Il(2, 16, alpha, "BM0123456789"), "List.Bitmap");
    ASSERT_EQ(translucent.Count(), 2);
    EXPECT_EQ(translucent.GetImage(1).Pixels, Filled(16, 16, 0x80112233u).Pixels);
    TRasterImage mask = Filled(32, 16, 0xFF000000u);
    mask.Pixels[17] = 0xFFFFFFFFu; // image 1, (1, 0)
    TImageList masked(nullptr);
    masked.LoadBitmapData(Il(2, 16, Filled(32, 16, 0xFF0000FFu), EncodeBmp(mask)), "List.Bitmap");
    ASSERT_EQ(masked.Count(), 2);
    EXPECT_EQ(masked.GetImage(1).Pixel(1, 0), 0u);
    EXPECT_EQ(masked.GetImage(1).Pixel(0, 0), 0xFF0000FFu);
    // a sheet narrower than a cell gives images as wide as the sheet
    TImageList narrow(nullptr);
    narrow.LoadBitmapData(Il(1, 16, Filled(8, 16, 0xFF0000FFu), ""), "List.Bitmap");
    EXPECT_EQ(narrow.GetWidth(), 8);
    EXPECT_EQ(narrow.GetImage(0).Width, 8);
}

TEST(PicturesCorpus, RealPicturesAndImageListsDecodeToThePixelsTheyAlwaysHad) {
    // The hashes were taken once from the decoders as they were when every picture was decoded as it
    // was read, so that moving the decoding to the first draw is seen to change no pixel.
    const struct {
        std::initializer_list<std::string_view> File; // what the corpus file holds (CorpusFileWith)
        const char* Object;
        const char* Property; // "Picture" or "Glyph"; "Bitmap" for an image list's images
        Integer Width, Height;
        int Count; // of an image list
        std::uint64_t Pixels;
    } cases[] = {
        // clang-format off
        {{"object SynEditPrintMarginsDlg", "object Image1: TImage"}, "Image1", "Picture", 223, 292, 0, 0x734da6ca156db3d6}, // 4 bits per pixel
        {{"object Image1: TImage", "07544269746D6170DA510100"},    "Image1", "Picture", 588, 49, 0, 0x6f37e37d6e0b7e17},  // 24 bits
        {{"object imgTransmission: TImage"}, "imgTransmission", "Picture", 48, 48, 0, 0xa4e2d5006fb1d259},  // PNG, RGBA
        {{"object imgSynapse: TImage"},      "imgSynapse",      "Picture", 102, 42, 0, 0x1c67a3517453dd76}, // PNG, palette and tRNS
        {{"object imgLogo: TImage"},         "imgLogo",         "Picture", 256, 338, 0, 0x93f62e43ecae900e}, // PNG, RGB
        {{"object BotaoPosicionarComponentes: TSpeedButton"}, "BotaoPosicionarComponentes", "Glyph", 24, 24, 0, 0x022f3bfb69470c9c}, // 8 bits
        {{"object FreeAddMassOutputDialog: TFreeAddMassOutputDialog"}, "OKbutton", "Glyph", 16, 16, 0, 0xbb36dde6b631dd16}, // 32 bits, alpha
        {{"object ImageList5: TImageList"},  "ImageList5",  "Bitmap", 16, 16, 27, 0x537033943667b681}, // "IL", 16 bits and a mask
        {{"object PageSetupDlg: TPageSetupDlg"}, "ImageList1", "Bitmap", 16, 16, 9, 0x1fc3414bd832ba56}, // "IL", 32 bits
        {{"object Images: TImageList"},      "Images",      "Bitmap", 16, 16, 61, 0x2c82964b0a086466}, // "Li"
        {{"object ImageListBm: TImageList"}, "ImageListBm", "Bitmap", 16, 16, 10, 0x15e958315fba4544}, // "Lz"
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Object);
        const std::string path = CorpusFileWith(c.File);
        ASSERT_FALSE(path.empty());
        auto r = ReadForm(ObjectInForm(ReadCorpusFile(path), c.Object), path);
        TComponent* component = r.Find(c.Object);
        ASSERT_NE(component, nullptr);
        EXPECT_TRUE(r.ProblemsOf(std::string("F.") + c.Object + "." + c.Property).empty());
        if (std::string_view(c.Property) == "Bitmap") {
            auto* list = dynamic_cast<TCustomImageList*>(component);
            ASSERT_NE(list, nullptr);
            // the count and the size are there before any image is made
            ASSERT_EQ(list->Count(), c.Count);
            EXPECT_EQ(list->GetWidth(), c.Width);
            EXPECT_EQ(list->GetHeight(), c.Height);
            std::uint64_t h = 0;
            for (int i = 0; i < list->Count(); ++i) h = h * 31 + Hash(list->GetImage(i));
            EXPECT_EQ(h, c.Pixels);
            continue;
        }
        TObject* held = GetObjectProp(component, GetPropInfo(component, c.Property));
        const TGraphic* graphic = nullptr;
        if (auto* picture = dynamic_cast<TPicture*>(held))
            graphic = picture->GetGraphic();
        else
            graphic = dynamic_cast<TBitmap*>(held);
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->GetWidth(), c.Width);
        EXPECT_EQ(graphic->GetHeight(), c.Height);
        EXPECT_EQ(Hash(graphic->Image()), c.Pixels);
    }
}

// Formats kept without decoding still know their size from the header, so that a picture of one lays
// out at its size (a TImage that is neither stretched nor aligned is as large as its picture).
TEST(PicturesKept, JpegIconAndGifSizesComeFromTheirHeaders) {
    const auto bytes = [](std::initializer_list<int> list) {
        RawByteString out;
        for (int b : list) out.push_back(static_cast<char>(b));
        return out;
    };
    const struct {
        const char* What;
        const char* ClassName;
        RawByteString File;
        Integer Width, Height;
    } cases[] = {
        // start of image, an APP0 of 4 bytes, a progressive frame header: 8-bit, 20 high, 300 wide
        {"jpeg", "TJPEGImage",
         bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xC2, 0, 11, 8, 0, 20, 1, 44}), 300, 20},
        // a define-Huffman-table segment (C4) is no frame header and is stepped over
        {"jpeg, tables first", "TJpegImage",
         bytes({0xFF, 0xD8, 0xFF, 0xC4, 0, 3, 9, 0xFF, 0xC0, 0, 11, 8, 0, 7, 0, 9}), 9, 7},
        {"jpeg cut short", "TJPEGImage", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 40, 1}), 0, 0},
        {"jpeg with a scan before any frame", "TJPEGImage", bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 2}), 0, 0},
        // two icons, 16 x 16 and 0 x 0 (which means 256 x 256): the larger one
        {"icon", "TIcon", bytes({0, 0, 1, 0, 2, 0, 16, 16, 0, 0,  1, 0, 32, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0,  1,  0, 32, 0, 0, 0,  0, 0, 0, 0, 0, 0}),
         256, 256},
        {"cursor", "TCursorImage",
         bytes({0, 0, 2, 0, 1, 0, 32, 24, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 32, 24},
        {"gif", "TGIFImage", RawByteString("GIF89a") + bytes({40, 1, 30, 0, 0}), 296, 30},
        {"metafile", "TMetafile", bytes({1, 0, 0, 0, 108, 0, 0, 0}), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TPicture picture;
        std::string data(1, static_cast<char>(std::strlen(c.ClassName)));
        data += c.ClassName;
        data += c.File;
        picture.LoadData(data, "Picture.Data");
        ASSERT_NE(picture.GetGraphic(), nullptr);
        EXPECT_EQ(picture.GraphicClassName(), c.ClassName);
        EXPECT_EQ(picture.GetWidth(), c.Width);
        EXPECT_EQ(picture.GetHeight(), c.Height);
        EXPECT_EQ(picture.SaveData(), data); // kept as given
    }
    // a real one: the splash picture of a corpus form, 548 x 363 by its frame header
    const std::string path = CorpusFileWith({"object FreeSplashWindow", "0A544A706567496D616765"});
    ASSERT_FALSE(path.empty());
    auto r = ReadForm(ObjectInForm(ReadCorpusFile(path), "Image1"), path);
    auto* image = dynamic_cast<TImage*>(r.Find("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPicture()->GetWidth(), 548);
    EXPECT_EQ(image->GetPicture()->GetHeight(), 363);
}

} // namespace pictures_test
