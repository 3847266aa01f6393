// The identity that the module VemlaControls carries: its resources as the running module registered
// them when it was linked into this program, checked field by field against the package's identity.
#include "package/VemlaControls.h"

#include <vcl/Product.h>
#include <vcl/ResFile.h>
#include <vcl/Resources.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Builds the value low byte first. Each byte is widened to Cardinal before the shift, because a
// plain int shifted by 24 would reach its sign bit. Bytes 28 00 00 00 (hex) give 40. Nothing
// checks the range, so the caller makes sure that at + 3 lies inside the span.
Cardinal DWordAt(std::span<const Byte> b, std::size_t at) {
    return Cardinal(b[at]) | Cardinal(b[at + 1]) << 8 | Cardinal(b[at + 2]) << 16 | Cardinal(b[at + 3]) << 24;
}
// Low byte first, as in DWordAt. Here promotion to int is wide enough, since 255 << 8 fits, and
// the cast brings the result back to 16 bits. The span must hold at + 1.
Word WordAt(std::span<const Byte> b, std::size_t at) {
    return static_cast<Word>(b[at] | b[at + 1] << 8);
}

// Reads in binary mode so that no byte is translated. A file that does not open records a failure
// but does not stop the test, because a function that returns a value cannot use ASSERT; the
// caller then gets an empty vector and has to check for it.
std::vector<Byte> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<Byte>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Low byte first, closed by a 16-bit zero and without a byte order mark: u"AB" becomes 41 00 42 00
// 00 00.
std::vector<Byte> Utf16z(std::u16string_view s) {
    std::vector<Byte> out;
    for (char16_t c : s) {
        out.push_back(static_cast<Byte>(c & 0xFF));
        out.push_back(static_cast<Byte>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// The order counts: the resource order test expects the bitmaps in just this sequence. The names
// also serve as the file names of the artwork sources.
const char* const PaletteBitmaps[] = {"TVEMLAEDIT",        "TVEMLACOMBOBOX", "TVEMLALISTBOX",
                                      "TVEMLACHECKBOX",    "TVEMLASPINEDIT", "TVEMLARADIOGROUP",
                                      "TVEMLACHECKLISTBOX"};

// The standard 16-colour palette as blue, green, red, 0, written out here rather than taken from the
// platform so that a slip in either shows.
const Byte Palette[64] = {0,   0,   0,   0, 0,   0, 128, 0, 0,   128, 0, 0, 0,   128, 128, 0,
                          128, 0,   0,   0, 128, 0, 128, 0, 128, 128, 0, 0, 128, 128, 128, 0,
                          192, 192, 192, 0, 0,   0, 255, 0, 0,   255, 0, 0, 0,   255, 255, 0,
                          255, 0,   0,   0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 0};

// Entry 3 of Palette, bytes 12 to 15: blue 0, green 128, red 128.
const Byte Olive = 3;

// Palette index of pixel (x, y), y = 0 the top row, of a 24 x 24 DIB at 4 bits per pixel.
Byte PixelOf(std::span<const Byte> dib, int x, int y) {
    // The pixels start after the 40-byte header and 64 bytes of palette. Rows are stored bottom
    // up, hence 23 - y, and take 12 bytes each, two pixels to a byte with the left one in the high
    // half. Pixel (5, 0) is in byte 104 + 276 + 2 = 382, low half.
    const Byte b = dib[40 + 64 + std::size_t(23 - y) * 12 + std::size_t(x / 2)];
    return x % 2 == 0 ? Byte(b >> 4) : Byte(b & 0x0F);
}

HMODULE Package() {
    return vemla::PackageModule();
}

} // namespace

// No test code loads the module first: its registration comes from linking. The last check holds
// only while no LoadPackage is outstanding, so a test that loads the module must unload it again.
TEST(PackageModule, RegisteredByLinkingUnderThePackageName) {
    HMODULE m = Package();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(FindModule("VemlaControls"), m);
    EXPECT_EQ(m->Name(), vemla::PackageName);
    EXPECT_NE(m->FileName().find("VemlaControls.so"), std::string::npos) << m->FileName();
    EXPECT_FALSE(m->IsLoadedPackage());
}

// Compares position by position, so a resource that is added, dropped or moved fails here even if
// its own contents are right.
TEST(PackageModule, ResourcesInTheOrderAndLanguagesOfTheIdentity) {
    struct TExpected {
        TResId Type;
        TResId Name;
        Word Language;
    };
    std::vector<TExpected> expected;
    for (const char* name : PaletteBitmaps) expected.push_back({RT_BITMAP, name, LANG_ENGLISH_US});
    expected.push_back({RT_ICON, 1, LANG_ENGLISH_US});
    expected.push_back({RT_ICON, 2, LANG_ENGLISH_US});
    expected.push_back({RT_RCDATA, "DESCRIPTION", LANG_NEUTRAL});
    expected.push_back({RT_RCDATA, "PACKAGEINFO", LANG_NEUTRAL});
    expected.push_back({RT_RCDATA, "PACKAGEOPTIONS", LANG_NEUTRAL});
    const auto& all = EnumResources(Package());
    // The items dialog's form resource joins here once its build is plugged in.
    if (all.size() == expected.size() + 2)
        expected.push_back({RT_RCDATA, "TVEMLACONTROLITEMSPROPERTYFORM", LANG_NEUTRAL});
    // Added after the optional form because the version block comes last. Twelve entries stand in
    // the list at the check above: 14 resources therefore mean the form and this block, 13 mean
    // this block alone.
    expected.push_back({RT_VERSION, 1, LANG_ENGLISH_US});
    // Must stop the test on a mismatch, since the loop runs over one list and indexes the other
    // with the same i.
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(ResourceTypeName(expected[i].Type) + " " + expected[i].Name.ToString());
        EXPECT_EQ(all[i].Type, expected[i].Type);
        EXPECT_EQ(all[i].Name, expected[i].Name);
        EXPECT_EQ(all[i].LanguageId, expected[i].Language);
    }
    EXPECT_EQ(FindResourceEntry(Package(), RT_GROUP_ICON, 1), nullptr); // icons without a group
}

// Compares twice: the raw bytes, then the entries decoded from the file against those the module
// registered. The second check also catches a registration that differs from what its own bytes
// say.
TEST(PackageModule, TheResFileOnDiskIsTheEmbeddedBytes) {
    const auto onDisk = ReadFile(VEMLA_PACKAGE_RES_FILE);
    const auto embedded = Package()->ResFileBytes();
    ASSERT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk, std::vector<Byte>(embedded.begin(), embedded.end()));
    EXPECT_EQ(DecodeResFile(onDisk, VEMLA_PACKAGE_RES_FILE), EnumResources(Package()));
}

TEST(PackageModule, PaletteBitmapsAre24By24At4BitsOnOlive) {
    // Pixel data of the bitmaps checked so far, so that two controls cannot share one picture.
    std::vector<std::vector<Byte>> seen;
    for (const char* name : PaletteBitmaps) {
        SCOPED_TRACE(name);
        const auto dib = FindResource(Package(), RT_BITMAP, name);
        // 40 bytes of header, 64 of palette and 288 of pixels. The reads below do not check their
        // offsets and rely on this size, so it has to be an ASSERT.
        ASSERT_EQ(dib.size(), 392u);
        EXPECT_EQ(DWordAt(dib, 0), 40u);   // header size
        EXPECT_EQ(DWordAt(dib, 4), 24u);   // width
        EXPECT_EQ(DWordAt(dib, 8), 24u);   // height, positive: bottom row first
        EXPECT_EQ(WordAt(dib, 12), 1u);    // planes
        EXPECT_EQ(WordAt(dib, 14), 4u);    // bits per pixel
        EXPECT_EQ(DWordAt(dib, 16), 0u);   // no compression
        EXPECT_EQ(DWordAt(dib, 20), 288u); // 24 rows of 12 bytes
        EXPECT_EQ(DWordAt(dib, 32), 0u);   // colours used: the whole palette
        EXPECT_TRUE(std::equal(std::begin(Palette), std::end(Palette), dib.begin() + 40));
        EXPECT_EQ(dib[104] >> 4, Olive); // the first pixel of the data: bottom left
        // the picture stands on olive: the whole outer ring is background
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(PixelOf(dib, i, 0), Olive) << i;
            EXPECT_EQ(PixelOf(dib, i, 23), Olive) << i;
            EXPECT_EQ(PixelOf(dib, 0, i), Olive) << i;
            EXPECT_EQ(PixelOf(dib, 23, i), Olive) << i;
        }
        // Counts the pixels that are not background. The ring is olive, so at most 22 * 22 = 484
        // can be drawn; more than 96 are wanted.
        int drawn = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) drawn += PixelOf(dib, x, y) != Olive;
        EXPECT_GT(drawn, 24 * 4) << "hardly a picture";
        // Leaves out header and palette, which are the same in each bitmap and would say nothing
        // about the picture.
        const std::vector<Byte> rows(dib.begin() + 104, dib.end());
        EXPECT_EQ(std::find(seen.begin(), seen.end(), rows), seen.end()) << "the same picture as another";
        seen.push_back(rows);
    }
}

// An artwork file holds one line per pixel row, top row first, with one hex digit per pixel that
// is its palette index. PixelOf turns the bottom-up rows round, so x and y mean the same on both
// sides.
TEST(PackageModule, PaletteBitmapsShowTheirArtworkSources) {
    for (const char* name : PaletteBitmaps) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(VEMLA_SOURCE_DIR) + "/package/bitmaps/" + name + ".txt");
        ASSERT_TRUE(in);
        const auto dib = FindResource(Package(), RT_BITMAP, name);
        std::string row;
        int y = 0;
        for (; std::getline(in, row) && y < 24; ++y) {
            ASSERT_EQ(row.size(), 24u) << "row " << y;
            for (int x = 0; x < 24; ++x)
                EXPECT_EQ(PixelOf(dib, x, y), std::stoi(std::string(1, row[std::size_t(x)]), nullptr, 16))
                    << x << "," << y;
        }
        // A file with fewer than 24 lines ends the loop early and fails here; lines after the 24th
        // are not compared.
        EXPECT_EQ(y, 24);
    }
}

// The sizes are header, palette, colour rows and a mask of one bit per pixel whose rows are padded
// to 4 bytes. For 32 pixels that is 40 + 64 + 512 + 128 = 744, for 16 pixels 40 + 64 + 128 + 64 =
// 296.
TEST(PackageModule, IconsAre32And16PixelImagesIn16Colours) {
    struct TCase {
        int Id;
        Cardinal Size;
        std::size_t Bytes;
    };
    for (const TCase c : {TCase{1, 32, 744}, TCase{2, 16, 296}}) {
        SCOPED_TRACE(c.Id);
        const auto data = FindResource(Package(), RT_ICON, c.Id);
        ASSERT_EQ(data.size(), c.Bytes);
        EXPECT_EQ(DWordAt(data, 0), 40u);
        EXPECT_EQ(DWordAt(data, 4), c.Size);
        EXPECT_EQ(DWordAt(data, 8), 2 * c.Size); // colour rows and mask
        EXPECT_EQ(WordAt(data, 14), 4u);
        EXPECT_TRUE(std::equal(std::begin(Palette), std::end(Palette), data.begin() + 40));
    }
}

// Checks the stored bytes against a literal and the decoded text against the two constants it is
// put together from, so a change to either constant alone shows up.
TEST(PackageModule, DescriptionIsTheProductNameAndThePalettePageInUtf16) {
    const auto data = FindResource(Package(), RT_RCDATA, "DESCRIPTION");
    EXPECT_EQ(std::vector<Byte>(data.begin(), data.end()), Utf16z(u"Workbench Zarnok Vemla Controls"));
    EXPECT_EQ(vemla::PackageDescription(),
              std::string(IDEProductName) + " " + std::string(vemla::PalettePage));
}

// Both lists are compared as vectors, so the order of packages and units counts as well as the
// names and flags.
TEST(PackageModule, PackageInfoNamesTheRequiredPackagesAndTheUnitsInOrder) {
    const TPackageInfo info = vemla::PackageInfo();
    EXPECT_EQ(info.Flags & pfModuleTypeMask, pfPackageModule);
    EXPECT_EQ(info.Flags & (pfDesignOnly | pfRunOnly | pfNeverBuild), 0u);
    EXPECT_EQ(info.Requires, (std::vector<AnsiString>{"VclSmp30", "vcl30"}));
    const std::vector<TPackageUnit> units = {
        {"VemlaControls", ufMainUnit | ufPackageUnit},
        {"VemlaCheckListBox", 0},
        {"PackageInit", 0},
        {"VemlaRadioGroup", 0},
        {"VemlaControlItemsProperty", 0},
        {"VemlaListBox", 0},
        {"VemlaComboBox", 0},
        {"VemlaSpinEdit", 0},
        {"VemlaEdit", 0},
        {"VemlaCheckBox", 0},
        {"PropertyNameProperty", 0},
    };
    EXPECT_EQ(info.Contains, units);
}

TEST(PackageModule, PackageOptionsRepeatTheDescription) {
    const auto data = FindResource(Package(), RT_RCDATA, "PACKAGEOPTIONS");
    ASSERT_FALSE(data.empty());
    // The text ends in a zero byte, which is cut off before the search. The line break in the text
    // searched for makes sure that the description ends there and does not run on.
    EXPECT_EQ(data.back(), 0);
    const std::string text(data.begin(), data.end() - 1);
    EXPECT_NE(text.find("Description=Workbench Zarnok Vemla Controls\r\n"), std::string::npos) << text;
}

TEST(PackageModule, VersionBlockOfTheIdentity) {
    const auto data = FindResource(Package(), RT_VERSION, 1);
    // The signature of the fixed version data. It follows a 6-byte block header and the key
    // VS_VERSION_INFO, 32 bytes with its terminator; that makes 38, padded to 40.
    EXPECT_EQ(DWordAt(data, 40), 0xFEEF04BDu);
    const TVersionInfo v = vemla::PackageVersion();
    EXPECT_EQ(v.FileVersion.ToString(), "2.0.0.0");
    EXPECT_EQ(v.ProductVersion.ToString(), "2.0.0.0");
    EXPECT_EQ(v.FileFlags, 0u);
    EXPECT_EQ(v.FileOS, 4u);
    EXPECT_EQ(v.FileType, 1u);
    EXPECT_EQ(v.FileSubtype, 0u);
    EXPECT_EQ(v.LanguageId, 0x0409);
    EXPECT_EQ(v.CodePage, 1252);
    // A list of pairs, not a map: the order of the strings counts, and those left empty must still
    // be present.
    const std::vector<std::pair<AnsiString, AnsiString>> strings = {
        {"CompanyName", "Zarnok"},     {"FileDescription", "Workbench Zarnok Vemla Controls package"},
        {"FileVersion", "2.0.0.0"},    {"InternalName", ""},
        {"LegalCopyright", ""},        {"LegalTrademarks", ""},
        {"OriginalFilename", ""},      {"ProductName", ""},
        {"ProductVersion", "2.0.0.0"}, {"Comments", ""},
    };
    EXPECT_EQ(v.Strings, strings);
}

// Loading a module that is already linked hands back the same handle and just marks it as loaded.
// Unloading takes the mark away but keeps the registration, which leaves things as the first
// module test expects them.
TEST(PackageModule, LoadingTheLinkedModuleAgainYieldsItsRegistration) {
    const auto before = EnumModules();
    HMODULE m = LoadPackage(VEMLA_PACKAGE_MODULE_FILE);
    EXPECT_EQ(m, Package());
    EXPECT_TRUE(m->IsLoadedPackage());
    EXPECT_EQ(EnumModules(), before); // no second registration
    UnloadPackage(m);
    // still linked by this program: still registered
    EXPECT_EQ(FindModule("VemlaControls"), m);
    EXPECT_FALSE(m->IsLoadedPackage());
}
