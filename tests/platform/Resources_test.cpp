// The resource file format, the resource data formats and the module registry.
#include <vcl/ResFile.h>
#include <vcl/Resources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Taking ints lets the tests write 0xFF or 'A' in a braced list without a cast, and static_cast
// keeps the low eight bits. A braced list selects this overload, while a string literal selects
// the one below.
std::vector<Byte> Bytes(std::initializer_list<int> list) {
    std::vector<Byte> out;
    for (int b : list) out.push_back(static_cast<Byte>(b));
    return out;
}

// Copies the characters without a closing NUL, so Bytes("v") is one byte long. The registry tests
// rely on that when they compare sizes and contents.
std::vector<Byte> Bytes(std::string_view s) {
    return std::vector<Byte>(s.begin(), s.end());
}

// Reads little-endian: 09 04 E4 04 gives 0x04E40409. Each byte is widened to Cardinal before its
// shift, so a top byte of 0x80 or more does not land in the sign bit of an int. Four bytes must
// exist from at onwards, because indexing a span does not check.
Cardinal DWordAt(std::span<const Byte> b, std::size_t at) {
    return Cardinal(b[at]) | Cardinal(b[at + 1]) << 8 | Cardinal(b[at + 2]) << 16 | Cardinal(b[at + 3]) << 24;
}
Word WordAt(std::span<const Byte> b, std::size_t at) {
    return static_cast<Word>(b[at] | b[at + 1] << 8);
}

// MemoryFlags, DataVersion, Version and Characteristics keep the defaults of TResourceEntry. The
// layout test below pins what these defaults look like in a file, and the round trip test sets
// other values to show that they are carried too.
TResourceEntry Entry(TResId type, TResId name, std::vector<Byte> data, Word language = LANG_NEUTRAL) {
    TResourceEntry e;
    e.Type = std::move(type);
    e.Name = std::move(name);
    e.LanguageId = language;
    e.Data = std::move(data);
    return e;
}

// The empty entry that opens every 32-bit resource file.
const std::vector<Byte> EmptyEntry = Bytes({0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0,
                                            0, 0, 0, 0, 0,    0, 0, 0, 0,    0,    0, 0, 0,    0,    0, 0});

} // namespace

// ---- resource ids ---------------------------------------------------------------------------------------

TEST(ResId, StringsCompareWithoutCaseAndHashNumbersAreOrdinals) {
    EXPECT_EQ(TResId("tVemlaEdit"), TResId("TVEMLAEDIT"));
    EXPECT_EQ(TResId("tVemlaEdit").Name(), "TVEMLAEDIT");
    // The digits after '#' are read as a decimal number, so this is the ordinal 16 and equals the
    // constant.
    EXPECT_EQ(TResId("#16"), TResId(RT_VERSION));
    EXPECT_TRUE(TResId("#16").IsOrdinal());
    EXPECT_NE(TResId("16"), TResId(16)); // without '#' a name of digits stays a string
    // 70000 does not fit the 16 bits of an ordinal, so the text stays a string name and nothing is
    // thrown. Given as a number, the same value has no such way out and raises EConvertError, as
    // do negative numbers.
    EXPECT_FALSE(TResId("#70000").IsOrdinal());
    EXPECT_EQ(TResId(2).ToString(), "#2");
    EXPECT_EQ(ResourceTypeName(RT_RCDATA), "RCDATA");
    // A type without a known name falls back to the '#' form, which reads back as the same
    // ordinal.
    EXPECT_EQ(ResourceTypeName(TResId(300)), "#300");
    EXPECT_THROW(TResId(70000), EConvertError);
    EXPECT_THROW(TResId(-1), EConvertError);
}

// ---- .res -----------------------------------------------------------------------------------------------

TEST(ResFile, WritesTheStandardLayoutByteForByte) {
    // Three bytes of data and a two-letter name force both kinds of padding, two bytes after the
    // name and one after the data. The whole file is 32 + 36 + 4 = 72 bytes.
    const std::vector<TResourceEntry> entries = {Entry(RT_RCDATA, "AB", Bytes({1, 2, 3}), LANG_ENGLISH_US)};
    const auto bytes = EncodeResFile(entries);
    std::vector<Byte> expected = EmptyEntry;
    const auto entry = Bytes({
        3,    0,    0,   0,       // DataSize
        0x24, 0,    0,   0,       // HeaderSize: 8 + type 4 + name 6 + pad 2 + 16 = 36
        0xFF, 0xFF, 10,  0,       // type: ordinal RT_RCDATA
        'A',  0,    'B', 0, 0, 0, // name: "AB" in UTF-16 with its NUL
        0,    0,                  // padding to a DWORD
        0,    0,    0,   0,       // DataVersion
        0x30, 0,                  // MemoryFlags: moveable, pure
        0x09, 0x04,               // LanguageId 1033
        0,    0,    0,   0,       // Version
        0,    0,    0,   0,       // Characteristics
        1,    2,    3,   0,       // data and its padding
    });
    expected.insert(expected.end(), entry.begin(), entry.end());
    EXPECT_EQ(bytes, expected);
}

TEST(ResFile, RoundTripsEntriesOfEveryShapeInFileOrder) {
    // TResId folds names to upper case, so the comparison after decoding is between folded names.
    // The 392 bytes of the bitmap are already a multiple of four and need no padding, unlike the
    // entries of one, two and five bytes.
    std::vector<TResourceEntry> entries = {
        Entry(RT_BITMAP, "TVEMLAEDIT", std::vector<Byte>(392, 0x33), LANG_ENGLISH_US),
        Entry(RT_ICON, 1, Bytes({9})),
        Entry("CUSTOMTYPE", "A", {}),                    // string type, empty data
        Entry(RT_RCDATA, "ODD", Bytes({1, 2, 3, 4, 5})), // data that needs padding
        Entry(RT_VERSION, 1, Bytes({1, 2}), LANG_ENGLISH_US),
        Entry(RT_RCDATA, "ÄBC", Bytes({7})), // a name beyond ASCII
    };
    // Values that differ from the defaults, and whose four bytes differ from each other, would
    // expose a field that is dropped, swapped or written in the wrong byte order.
    entries[1].MemoryFlags = MF_MOVEABLE | MF_DISCARDABLE;
    entries[2].DataVersion = 7;
    entries[2].Version = 0x01020304;
    entries[2].Characteristics = 0xA0B0C0D0;
    const auto bytes = EncodeResFile(entries);
    EXPECT_EQ(bytes.size() % 4, 0u);
    EXPECT_EQ(DecodeResFile(bytes, "test"), entries);
    // The opening entry marks the format and is not reported as a resource, so a file with nothing
    // else decodes to an empty list.
    EXPECT_TRUE(DecodeResFile(EmptyEntry, "empty").empty());
}

TEST(ResFile, MalformedBytesRaiseAReadErrorNamingSourceAndOffset) {
    // The cases below patch this layout: the empty entry fills bytes 0 to 31, DataSize is at 32,
    // HeaderSize at 36, the type at 40 and the name at 44. The name takes 10 bytes and 2 of
    // padding, 16 fixed bytes follow, and the data lies at 72 to 75. HeaderSize is thus 40 and the
    // file has 76 bytes.
    const auto good = EncodeResFile(std::vector{Entry(RT_RCDATA, "NAME", Bytes({1, 2, 3, 4}))});
    // Works on a fresh copy for each case, so one patch does not leak into the next. It overwrites
    // bytes in place and keeps the file size.
    auto patched = [&](std::size_t at, std::initializer_list<int> values) {
        auto b = good;
        for (int v : values) b[at++] = static_cast<Byte>(v);
        return b;
    };
    auto truncated = [&](std::size_t n) { return std::vector<Byte>(good.begin(), good.begin() + long(n)); };
    struct TCase {
        const char* What;
        std::vector<Byte> Bytes;
    };
    // The patched header sizes are little-endian: {0, 1, 0, 0} is 256, beyond the 76 bytes of the
    // file, and 0x22 is 34, no multiple of four. A header of 8 would have room for the two sizes
    // alone. Zeroing bytes 44 and 45 turns the 'N' into the closing NUL, which leaves an empty
    // name.
    const TCase cases[] = {
        {"nothing at all", {}},
        {"a 16-bit resource file",
         Bytes({0xFF, 10, 0, 'N', 'A', 'M', 'E', 0, 0x30, 0, 4, 0, 0, 0, 1, 2, 3, 4})},
        {"the empty entry cut short", truncated(20)},
        {"an entry cut inside its header", truncated(40)},
        {"an entry cut inside its data", truncated(good.size() - 4)},
        {"data size past the end", patched(32, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"header size past the end", patched(36, {0, 1, 0, 0})},
        {"header size too small", patched(36, {8, 0, 0, 0})},
        {"header size not aligned", patched(36, {0x22, 0, 0, 0})},
        {"name without its NUL", patched(36, {0x18, 0, 0, 0})},
        {"empty string name", patched(44, {0, 0})},
        {"stray bytes after the last entry",
         [&] {
             auto b = good;
             b.push_back(1);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            // Reaching the next line means the bytes were accepted. ADD_FAILURE records that and
            // lets the loop go on to the remaining cases, where FAIL would leave the test.
            DecodeResFile(c.Bytes, "sample.res");
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find("sample.res"), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("offset"), std::string::npos) << e.Message();
        }
    }
}

TEST(ResFile, EveryTruncationOfAValidFileFailsCleanly) {
    // Each prefix raises EReadError or reads as fewer entries; only the last entry's padding may be
    // missing without loss. None reads past the bytes (the sanitizer build watches that).
    const auto good = EncodeResFile(std::vector{Entry(RT_RCDATA, "NAME", Bytes({1, 2, 3, 4, 5})),
                                                Entry(RT_BITMAP, 7, std::vector<Byte>(10, 1))});
    const auto whole = DecodeResFile(good, "whole");
    // The file has 124 bytes: 32 for the empty entry, 48 for the first resource and 44 for the
    // second. A cut at 32 or 80 falls exactly between entries, so the prefix is itself a valid
    // file with fewer resources and need not raise an error.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Each prefix gets a vector of its own. With a view into the full file, a read past byte n
        // would find valid bytes there and go unnoticed.
        const std::vector<Byte> prefix(good.begin(), good.begin() + long(n));
        try {
            const auto entries = DecodeResFile(prefix, "prefix");
            if (n >= good.size() - 2)
                EXPECT_EQ(entries, whole) << n; // 10 bytes of data, 2 of padding
            else
                EXPECT_LT(entries.size(), 2u) << n;
        } catch (const EReadError&) {
            // From 122 bytes on, the data of both entries is complete, so an error there would
            // mean that the decoder insists on the final padding.
            EXPECT_LT(n, good.size() - 2) << n;
        }
    }
}

// ---- pictures -------------------------------------------------------------------------------------------

TEST(Dib, HeaderPaletteAndRowsBottomRowFirst) {
    // Three pixels of four bits take 12 bits, or two bytes, which padding brings to four per row.
    TIndexedImage image{3, 2, {1, 2, 3, 4, 5, 6}, {}}; // odd width: rows are padded to 4 bytes
    const auto dib = MakeDib16(image);
    // The sum is the 40-byte header, 16 palette entries of four bytes and two rows. ASSERT stops
    // the test here on a wrong size, because the reads below index without a check.
    ASSERT_EQ(dib.size(), 40u + 64u + 2 * 4u);
    EXPECT_EQ(DWordAt(dib, 0), 40u);
    EXPECT_EQ(DWordAt(dib, 4), 3u);
    EXPECT_EQ(DWordAt(dib, 8), 2u);
    // One plane, four bits per pixel, no compression, and 8 bytes of rows.
    EXPECT_EQ(WordAt(dib, 12), 1u);
    EXPECT_EQ(WordAt(dib, 14), 4u);
    EXPECT_EQ(DWordAt(dib, 16), 0u);
    EXPECT_EQ(DWordAt(dib, 20), 8u);
    // Palette entries are stored as blue, green, red and a zero byte, so olive has its zero first.
    // The colours sit at indexes 3 and 15, and the table starts right after the header at byte 40.
    const auto olive = Bytes({0, 128, 128, 0}), white = Bytes({255, 255, 255, 0});
    EXPECT_TRUE(std::equal(olive.begin(), olive.end(), dib.begin() + 40 + 3 * 4));
    EXPECT_TRUE(std::equal(white.begin(), white.end(), dib.begin() + 40 + 15 * 4));
    // bottom row (4 5 6) first, the left pixel in the high nibble
    EXPECT_EQ(std::vector<Byte>(dib.begin() + 104, dib.end()), Bytes({0x45, 0x60, 0, 0, 0x12, 0x30, 0, 0}));
}

TEST(Dib, IconImageHasDoubleHeightAndTheMask) {
    TIndexedImage icon{32, 32, std::vector<Byte>(32 * 32, 3), std::vector<bool>(32 * 32, false)};
    icon.Transparent[0] = true; // top-left pixel: the mask's last row, first bit
    const auto data = MakeIconImage16(icon);
    ASSERT_EQ(data.size(), 744u); // 40 + 64 + 512 colour + 128 mask
    // The height field counts the colour rows and the mask rows together, 32 + 32. The size field
    // likewise covers both parts, 512 + 128 = 640.
    EXPECT_EQ(DWordAt(data, 8), 64u);
    EXPECT_EQ(DWordAt(data, 20), 640u);
    // The mask is stored bottom row first, with 32 bits or four bytes per row, so the top row is
    // the last four bytes. Its leftmost pixel is the highest bit, 0x80. The row before it, checked
    // next, must stay clear.
    EXPECT_EQ(data[744 - 4], 0x80);
    EXPECT_EQ(data[744 - 8], 0x00);
    // An empty Transparent is accepted, and the mask is still written. Its rows hold two bytes of
    // bits padded to four, so the size is 40 + 64 + 16 * 8 + 16 * 4 = 296.
    EXPECT_EQ(MakeIconImage16(TIndexedImage{16, 16, std::vector<Byte>(256, 0), {}}).size(), 296u);
    const auto ico = MakeIcoFile(data);
    // A 6-byte file header and one 16-byte directory entry precede the image, so the image offset,
    // stored in the last four bytes of that entry, is 22.
    EXPECT_EQ(ico.size(), 6u + 16u + 744u);
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(DWordAt(ico, 18), 22u);
}

TEST(Dib, BmpFileHeaderPointsAtTheRows) {
    const auto dib = MakeDib16(TIndexedImage{24, 24, std::vector<Byte>(576, 3), {}});
    const auto bmp = MakeBmpFile(dib);
    // The picture takes 40 + 64 + 24 * 12 = 392 bytes, and the file header adds 14. The offset
    // checked at byte 10 is 14 + 40 + 64 = 118, past the palette.
    ASSERT_EQ(bmp.size(), 14u + 392u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(DWordAt(bmp, 2), 406u);
    EXPECT_EQ(DWordAt(bmp, 10), 118u);
}

TEST(Dib, RejectsPicturesThatCannotBeWritten) {
    // The causes in turn are three pixels for a 2 by 2 picture, a colour index beyond 15, a
    // picture without area, and a mask of two flags for one pixel.
    EXPECT_THROW(MakeDib16(TIndexedImage{2, 2, {1, 2, 3}, {}}), EWriteError);
    EXPECT_THROW(MakeDib16(TIndexedImage{1, 1, {16}, {}}), EWriteError);
    EXPECT_THROW(MakeDib16(TIndexedImage{0, 0, {}, {}}), EWriteError);
    EXPECT_THROW(MakeIconImage16(TIndexedImage{1, 1, {1}, {true, false}}), EWriteError);
}

// ---- version block --------------------------------------------------------------------------------------

TEST(VersionInfo, FixedPartAtItsStandardPlaceAndRoundTrip) {
    TVersionInfo info;
    info.FileVersion = TFileVersion::Parse("2.0.0.0");
    info.ProductVersion = TFileVersion::Parse("1.2.3.4");
    // The empty value and the letter beyond ASCII test that the round trip keeps a string without
    // text and converts UTF-8 to UTF-16 and back.
    info.Strings = {{"CompanyName", "Zarnok"}, {"InternalName", ""}, {"Comments", "ä"}};
    const auto bytes = MakeVersionInfo(info);
    EXPECT_EQ(WordAt(bytes, 0), bytes.size());  // wLength of the root
    EXPECT_EQ(WordAt(bytes, 2), 52u);           // the fixed part's size
    // The root starts with three words, 6 bytes, and its key takes 16 UTF-16 units with the NUL,
    // 32 bytes. That makes 38, padded to 40. The offsets below count from there, so the file
    // version at 48 is 8 bytes into the fixed part.
    EXPECT_EQ(DWordAt(bytes, 40), 0xFEEF04BDu); // after "VS_VERSION_INFO" and padding
    EXPECT_EQ(DWordAt(bytes, 48), 0x00020000u); // file version 2.0
    EXPECT_EQ(DWordAt(bytes, 56), 0x00010002u); // product version 1.2
    EXPECT_EQ(DWordAt(bytes, 60), 0x00030004u); // product version .3.4
    EXPECT_EQ(DWordAt(bytes, 72), VOS__WINDOWS32);
    EXPECT_EQ(DWordAt(bytes, 76), VFT_APP);
    // the table and the translation carry language and code page
    const auto table = MakeWideStringData("040904E4");
    // The pattern includes the closing NUL of the key, so a longer key that merely begins with
    // these digits would not match.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), table.begin(), table.end()), bytes.end());
    // The block ends with the translation, language first and code page second. Read as one
    // little-endian DWORD, the code page comes out in the upper half, the reverse of its place in
    // the key above.
    EXPECT_EQ(DWordAt(bytes, bytes.size() - 4), 0x04E40409u);
    EXPECT_EQ(DecodeVersionInfo(bytes, "test"), info);
}

TEST(VersionInfo, MalformedBlocksRaiseReadErrors) {
    TVersionInfo info;
    info.Strings = {{"CompanyName", "Zarnok"}};
    const auto good = MakeVersionInfo(info);
    // The cuts fall before the first byte, inside the three leading words, right before the fixed
    // part, two bytes before its end at 92, and just short of the whole block.
    for (std::size_t n :
         {std::size_t(0), std::size_t(5), std::size_t(40), std::size_t(90), good.size() - 2}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(DecodeVersionInfo(std::span(good).first(n), "v"), EReadError);
    }
    auto bad = good;
    // XOR with 0xFF changes every bit of the byte, so the signature is certain to differ whatever
    // it was.
    bad[40] ^= 0xFF; // the signature
    EXPECT_THROW(DecodeVersionInfo(bad, "v"), EReadError);
    EXPECT_THROW(TFileVersion::Parse("2.0.x"), EConvertError);
    EXPECT_THROW(TFileVersion::Parse("1.2.3.4.5"), EConvertError);
    // Parts that are left out count as zero, while a part that is no number or a fifth part is
    // refused.
    EXPECT_EQ(TFileVersion::Parse("3.1").ToString(), "3.1.0.0");
}

// ---- strings and the package record ---------------------------------------------------------------------

TEST(WideString, Utf16WithClosingNul) {
    // The accented letter is two bytes in UTF-8 but a single UTF-16 unit, so the result has three
    // units including the NUL.
    EXPECT_EQ(MakeWideStringData("Aé"), Bytes({'A', 0, 0xE9, 0, 0, 0}));
    EXPECT_EQ(DecodeWideStringData(MakeWideStringData("Aé"), "s"), "Aé");
    // The closing NUL is optional when reading. An odd number of bytes is an error, since half a
    // unit would be left over.
    EXPECT_EQ(DecodeWideStringData(Bytes({'A', 0, 'B', 0}), "s"), "AB");
    EXPECT_THROW(DecodeWideStringData(Bytes({'A', 0, 0}), "s"), EReadError);
}

TEST(PackageInfoRecord, LayoutAndRoundTrip) {
    TPackageInfo info;
    info.Flags = pfPackageModule | pfRunOnly;
    info.Requires = {"vcl30"};
    info.Contains = {{"Main", ufMainUnit | ufPackageUnit}, {"U", 0}};
    const auto bytes = EncodePackageInfo(info);
    // The record has four bytes of flags, then a word with the number of required packages and
    // each name behind a length byte. A second word counts the contained units, and each of these
    // has a flag byte before its length and name.
    EXPECT_EQ(bytes, Bytes({0x01, 0x02, 0, 0, 1,   0,   5,   'v', 'c', 'l', '3', '0',
                            2,    0,    3, 4, 'M', 'a', 'i', 'n', 0,   1,   'U'}));
    EXPECT_EQ(DecodePackageInfo(bytes, "p"), info);
    // The counts and lengths announce how much must follow, so no proper prefix is complete. A
    // byte after the last unit is refused as well, which makes the record's length exact.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(DecodePackageInfo(std::span(bytes).first(n), "p"), EReadError) << n;
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_THROW(DecodePackageInfo(longer, "p"), EReadError);
    // A length byte reaches 255, so a name of 256 characters cannot be written. The encoder raises
    // an error instead of cutting it or letting the length wrap to zero.
    info.Requires = {std::string(256, 'x')};
    EXPECT_THROW(EncodePackageInfo(info), EWriteError);
}

// ---- the module registry --------------------------------------------------------------------------------

class ModuleRegistry : public ::testing::Test {
protected:
    // Two entries share the type and name PICTURE and differ in language and data, with the
    // English one first, so a lookup shows which it chose. The last entry has one byte of data and
    // three of padding, which the test of malformed resources relies on.
    const std::vector<Byte> Res = EncodeResFile(std::vector{
        Entry(RT_RCDATA, "Hello", Bytes("first")),
        Entry(RT_BITMAP, "PICTURE", Bytes("us"), LANG_ENGLISH_US),
        Entry(RT_BITMAP, "PICTURE", Bytes("neutral")),
        Entry(RT_VERSION, 1, Bytes("v")),
    });
};

TEST_F(ModuleRegistry, FindsResourcesByTypeAndNameWithoutRegardToCase) {
    // The module stays registered for as long as this object lives, so it needs a name. A
    // temporary would withdraw the module at the end of the statement and leave the handle below
    // stale.
    const TModuleRegistration registration("RegistryTestModule", Res);
    HMODULE m = registration.Module();
    EXPECT_EQ(FindModule("registrytestmodule"), m);
    EXPECT_EQ(m->Name(), "RegistryTestModule");
    EXPECT_EQ(std::vector<Byte>(m->ResFileBytes().begin(), m->ResFileBytes().end()), Res);
    EXPECT_TRUE(m->FileName().empty()); // the bytes lie on the heap, in no shared object
    EXPECT_FALSE(m->IsLoadedPackage());

    const auto hello = FindResource(m, RT_RCDATA, "hello");
    EXPECT_EQ(std::string(hello.begin(), hello.end()), "first");
    EXPECT_EQ(FindResource(m, RT_VERSION, 1).size(), 1u);
    // The '#' forms become ordinals in TResId, so they reach the same entry as RT_VERSION and 1.
    EXPECT_EQ(FindResource(m, TResId("#16"), "#1").size(), 1u);
    // the first of the same type and name in file order, or the one of the language asked for
    const auto picture = FindResource(m, RT_BITMAP, "Picture");
    EXPECT_EQ(std::string(picture.begin(), picture.end()), "us");
    const TResourceEntry* neutral = FindResourceEntry(m, RT_BITMAP, "picture", LANG_NEUTRAL);
    ASSERT_NE(neutral, nullptr);
    EXPECT_EQ(std::string(neutral->Data.begin(), neutral->Data.end()), "neutral");
    // Asking for a language that is absent finds nothing. The lookup does not fall back to the
    // first entry of that type and name.
    EXPECT_EQ(FindResourceEntry(m, RT_BITMAP, "picture", 0x0407), nullptr);
    EXPECT_EQ(FindResourceEntry(m, RT_RCDATA, "PICTURE"), nullptr); // a name is found under its type only

    const auto& all = EnumResources(m);
    // The list keeps file order and both PICTURE entries, and leaves out the empty entry that
    // opens the file.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].Name, TResId("HELLO"));
    EXPECT_EQ(all[2].LanguageId, LANG_NEUTRAL);
    EXPECT_EQ(all[3].Type, TResId(RT_VERSION));
}

TEST_F(ModuleRegistry, AMissingResourceRaisesResNotFoundNamingItsTypeAndModule) {
    const TModuleRegistration registration("RegistryTestModule", Res);
    try {
        FindResource(registration.Module(), RT_RCDATA, "tfoo");
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        // The message shows the name folded to upper case and the type by its known name, but the
        // module as it was spelled at registration.
        EXPECT_EQ(e.Message(), "Resource TFOO of type RCDATA not found in module RegistryTestModule");
    }
    EXPECT_THROW(FindResource(registration.Module(), RT_ICON, 1), EResNotFound);
    // FindResourceEntry reports the same absence with nullptr, so callers that can do without a
    // resource need no exception handler.
    EXPECT_EQ(FindResourceEntry(registration.Module(), RT_RCDATA, "TFOO"), nullptr);
}

TEST_F(ModuleRegistry, ModulesComeAndGoWithTheirRegistration) {
    // Later checks compare with this snapshot, so the test does not depend on how many modules the
    // program already has. The program's own module must come first.
    const auto before = EnumModules();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.front(), MainInstance());
    EXPECT_EQ(MainInstance()->Name(), "platform_tests");
    EXPECT_NE(MainInstance()->FileName().find("platform_tests"), std::string::npos);
    // nullptr stands for the program's module
    EXPECT_THROW(FindResource(nullptr, RT_RCDATA, "HELLO"), EResNotFound);

    HMODULE gone = nullptr;
    {
        const TModuleRegistration first("Twin", Res);
        const TModuleRegistration second("TWIN", EncodeResFile(std::vector{Entry(RT_RCDATA, "B", {})}));
        // The handle is kept beyond the block on purpose. Both registrations end at the closing
        // brace, the second before the first, and the handle is stale from then on.
        gone = second.Module();
        EXPECT_EQ(EnumModules().size(), before.size() + 2);
        EXPECT_EQ(FindModule("twin"), first.Module()); // the first of a name
        EXPECT_EQ(EnumModules().back(), second.Module());
    }
    EXPECT_EQ(FindModule("twin"), nullptr);
    EXPECT_EQ(EnumModules(), before);
    // a handle that is no longer registered is refused, not followed
    EXPECT_THROW(FindResource(gone, RT_RCDATA, "B"), EPackageError);
    EXPECT_THROW(EnumResources(gone), EPackageError);
    // The lookup that reports absence by nullptr treats a stale handle the same way, where
    // FindResource and EnumResources raise EPackageError.
    EXPECT_EQ(FindResourceEntry(gone, RT_RCDATA, "B"), nullptr);
    UnregisterModule(MainInstance()); // the program's module stays
    EXPECT_EQ(EnumModules(), before);
}

TEST_F(ModuleRegistry, MalformedResourcesRegisterNothing) {
    const auto before = EnumModules();
    auto bad = Res;
    // Four bytes are exactly the one data byte of the last entry and its padding, so the header
    // still announces data that is gone. The entries before it are intact, which shows that a
    // partly readable file is not registered in part.
    bad.resize(bad.size() - 4); // into the last entry's data
    try {
        RegisterModuleResources("Broken", bad);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        // The module's name takes the place of a file name as the source in the read error.
        EXPECT_NE(e.Message().find("module Broken"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(EnumModules(), before);
    EXPECT_EQ(FindModule("Broken"), nullptr);
}

// ---- packages -------------------------------------------------------------------------------------------

TEST(Packages, LoadingFailuresNameThePathAndTheReason) {
    const std::string missing = std::string(VEMLA_SOURCE_DIR) + "/no/such/Package.so";
    try {
        LoadPackage(missing);
        FAIL() << "no error";
    } catch (const EPackageError& e) {
        EXPECT_NE(e.Message().find(missing), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("No such file"), std::string::npos) << e.Message();
    }
    // a file that is not a shared object
    EXPECT_THROW(LoadPackage(std::string(VEMLA_SOURCE_DIR) + "/tests/platform/modules/greeting.txt"),
                 EPackageError);
    EXPECT_THROW(LoadPackage(""), EPackageError);
    // the program's module and a module without loads cannot be unloaded
    EXPECT_THROW(UnloadPackage(MainInstance()), EPackageError);
}

#ifdef VEMLA_RES_TEST_MODULE
TEST(Packages, LoadRegistersTheModuleWithoutCallingRegisterAndUnloadWithdrawsIt) {
    // The checks below count loads and calls from zero, so the test stops here if the module is
    // already present.
    ASSERT_EQ(FindModule("ResTestModule"), nullptr);
    HMODULE m = LoadPackage(VEMLA_RES_TEST_MODULE);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(FindModule("ResTestModule"), m);
    EXPECT_EQ(m->Name(), "ResTestModule");
    EXPECT_TRUE(m->IsLoadedPackage());
    EXPECT_NE(m->FileName().find("ResTestModule"), std::string::npos);
    const auto greeting = FindResource(m, RT_RCDATA, "greeting");
    EXPECT_EQ(std::string(greeting.begin(), greeting.end()), "Hello from a loaded module");

    TPackageProc reg = GetPackageProc(m, "Register");
    // GetProcAddress yields an untyped address, so the cast must match the function's real
    // signature. The pointer leads into the module's code and is good only while the module stays
    // loaded.
    auto calls = reinterpret_cast<int (*)()>(GetProcAddress(m, "ResTestModuleRegisterCalls"));
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls(), 0); // loading ran no Register
    reg();
    EXPECT_EQ(calls(), 1);
    // symbols of the module's dependencies are not the module's own
    EXPECT_EQ(GetProcAddress(m, "malloc"), nullptr);
    EXPECT_EQ(GetProcAddress(m, "NoSuchProc"), nullptr);
    // The search goes the other way here, from an address inside the module's code to the module
    // that holds it.
    EXPECT_EQ(FindHInstance(reinterpret_cast<const void*>(calls)), m);

    // a second load counts, and returns the same module
    EXPECT_EQ(LoadPackage(VEMLA_RES_TEST_MODULE), m);
    // The two loads need two unloads. This one takes back the second load and the module stays
    // registered; the next one withdraws it, after which m, reg and calls must not be used.
    UnloadPackage(m);
    EXPECT_EQ(FindModule("ResTestModule"), m);
    UnloadPackage(m);
    EXPECT_EQ(FindModule("ResTestModule"), nullptr);

    // loaded again, the module starts afresh
    HMODULE again = LoadPackage(VEMLA_RES_TEST_MODULE);
    // The function is looked up anew because the old pointer belonged to the unloaded module,
    // which may now lie at another address. A count of zero after the earlier call of Register
    // shows that the module's data was set up afresh.
    auto callsAgain = reinterpret_cast<int (*)()>(GetProcAddress(again, "ResTestModuleRegisterCalls"));
    ASSERT_NE(callsAgain, nullptr);
    EXPECT_EQ(callsAgain(), 0);
    UnloadPackage(again);
    EXPECT_EQ(FindModule("ResTestModule"), nullptr);
}
#endif
