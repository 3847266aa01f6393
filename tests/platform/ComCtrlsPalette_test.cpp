/*
 * Registers the common controls twice on a freshly reset palette and checks which classes land on
 * which page, in what order and with which picture. The picture's size and colour depth are read
 * straight from the header bytes kept with each palette item. The palette is shared by the whole
 * process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <vcl/ComCtrls.h>
#include <vcl/ComCtrlsPalette.h>
#include <vcl/Grids.h>
#include <vcl/Palette.h>

#include <cstring>

namespace {

using namespace vcl;

// Copies a little-endian header field into the low bytes of a zeroed Integer, so a 2-byte field
// such as the one at offset 14 reads without sign or leftover bytes. The size may not exceed an
// Integer's, and offset plus size must lie inside the data.
Integer DibField(const std::vector<Byte>& dib, std::size_t offset, std::size_t size) {
    Integer v = 0;
    std::memcpy(&v, dib.data() + offset, size);
    return v;
}

class ComCtrlsPalette : public ::testing::Test {
protected:
    ComCtrlsPalette() { ResetPaletteForTests(); }
    ~ComCtrlsPalette() override { ResetPaletteForTests(); }
};

TEST_F(ComCtrlsPalette, ThePagesHoldTheClassesInThePlatformsOrderEachWithItsPicture) {
    RegisterComCtrlsComponents();
    RegisterComCtrlsComponents(); // again: nothing more
    const TPalettePage* page = FindPalettePage("Common controls");
    ASSERT_NE(page, nullptr);
    std::vector<std::string> names;
    for (const auto& item : page->Items) {
        names.push_back(item.ComponentClass->ClassName().Str());
        SCOPED_TRACE(names.back());
        ASSERT_TRUE(item.HasBitmap());
        EXPECT_EQ(item.BitmapModule, "vcl30");
        // A 24 x 24 bitmap of 4 bits per pixel.
        EXPECT_EQ(DibField(item.Bitmap, 4, 4), 24);
        EXPECT_EQ(DibField(item.Bitmap, 8, 4), 24);
        EXPECT_EQ(DibField(item.Bitmap, 14, 2), 4);
    }
    // One exact list checks membership and order together, and also fails if the second
    // registration had added duplicates.
    EXPECT_EQ(names, (std::vector<std::string>{"TPageControl", "TTrackBar", "TProgressBar", "TTreeView",
                                               "TListView", "TStatusBar", "TToolBar"}));
    // Every class has a picture of its own.
    for (std::size_t i = 0; i < page->Items.size(); ++i)
        for (std::size_t j = i + 1; j < page->Items.size(); ++j)
            EXPECT_NE(page->Items[i].Bitmap, page->Items[j].Bitmap) << names[i] << " and " << names[j];
    const TPalettePage* additional = FindPalettePage("Additional");
    ASSERT_NE(additional, nullptr);
    ASSERT_EQ(additional->Items.size(), 1u);
    EXPECT_EQ(additional->Items[0].ComponentClass, TStringGrid::StaticClass());
    EXPECT_EQ(DibField(additional->Items[0].Bitmap, 4, 4), 24);
    // Pages and buttons come with their controls and have no place of their own.
    EXPECT_EQ(FindPaletteItem(TTabSheet::StaticClass()), nullptr);
    EXPECT_EQ(FindPaletteItem(TToolButton::StaticClass()), nullptr);
}

} // namespace
