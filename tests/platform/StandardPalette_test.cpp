// The standard classes on the palette pages of the platform's IDE, each with its own picture.
#include <gtest/gtest.h>

#include <vcl/CheckLst.h>
#include <vcl/Pictures.h>
#include <vcl/ResFile.h>
#include <vcl/Spin.h>
#include <vcl/StandardPalette.h>

#include <set>
#include <string>
#include <vector>

namespace standard_palette_test {

using namespace vcl;

// Keeps the order in which the page holds its items, so the comparisons below check the sequence
// as well as the set. Each item must have a class, because its pointer is followed without a test.
std::vector<std::string> Names(const TPalettePage& page) {
    std::vector<std::string> out;
    for (const auto& item : page.Items) out.push_back(item.ComponentClass->ClassName().Str());
    return out;
}

TEST(StandardPalette, TheStandardClassesGoOnTheirPagesEachWithItsOwnPicture) {
    // The libraries of Spin and CheckLst are loaded: their classes are named in the table.
    (void)TSpinEdit::StaticClass();
    (void)TCheckListBox::StaticClass();
    // The pages are shared by the whole process, so what another test registered would show up in
    // the lists below.
    ResetPaletteForTests();
    RegisterStandardComponents();
    RegisterStandardComponents(); // again: nothing twice

    std::vector<std::string> pages;
    for (const auto& p : PalettePages()) pages.push_back(p.Name);
    // The order of the pages counts here too: a page that is created earlier or later than its
    // neighbours fails this comparison.
    EXPECT_EQ(pages, (std::vector<std::string>{"Standard", "Additional", "Common controls", "System",
                                               "Dialogs", "Samples"}));
    EXPECT_EQ(Names(*FindPalettePage("Standard")),
              (std::vector<std::string>{"TMainMenu", "TPopupMenu", "TLabel", "TEdit", "TMemo", "TButton",
                                        "TCheckBox", "TRadioButton", "TListBox", "TComboBox", "TScrollBar",
                                        "TGroupBox", "TRadioGroup", "TPanel", "TActionList"}));
    EXPECT_EQ(
        Names(*FindPalettePage("Additional")),
        (std::vector<std::string>{"TBitBtn", "TSpeedButton", "TLabeledEdit", "TImage", "TShape", "TBevel",
                                  "TScrollBox", "TCheckListBox", "TSplitter", "TStringGrid"}));
    EXPECT_EQ(Names(*FindPalettePage("Common controls")),
              (std::vector<std::string>{"TPageControl", "TImageList", "TTrackBar", "TProgressBar",
                                        "TTreeView", "TListView", "TStatusBar", "TToolBar"}));
    EXPECT_EQ(Names(*FindPalettePage("Dialogs")), (std::vector<std::string>{"TOpenDialog", "TSaveDialog"}));
    EXPECT_EQ(Names(*FindPalettePage("Samples")), (std::vector<std::string>{"TSpinEdit"}));

    // Holds the decoded pixels of each picture. Two classes with the same picture give one entry,
    // so the set would end up smaller than the number of items.
    std::set<std::vector<std::uint32_t>> distinct;
    int items = 0;
    for (const auto& page : PalettePages())
        for (const auto& item : page.Items) {
            SCOPED_TRACE(item.ComponentClass->ClassName().Str());
            ++items;
            ASSERT_TRUE(item.HasBitmap());
            EXPECT_EQ(item.BitmapModule, "vcl30");
            // DecodeBmp takes the bytes of a bitmap file, so the item's bitmap is wrapped into one
            // first. The view passed on only borrows these bytes, so the vector has to outlive the
            // call.
            const std::vector<Byte> file = MakeBmpFile(item.Bitmap);
            const TRasterImage image = DecodeBmp(
                std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), "palette picture");
            EXPECT_EQ(image.Width, 24);
            EXPECT_EQ(image.Height, 24);
            distinct.insert(image.Pixels);
        }
    EXPECT_EQ(static_cast<int>(distinct.size()), items);
    // Leaves no registered pages behind for tests that run later in the same process.
    ResetPaletteForTests();
}

} // namespace standard_palette_test
