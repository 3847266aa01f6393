// The component palette: pages, their classes and the classes' pictures.
#include <gtest/gtest.h>

#include <vcl/DsgnIntf.h>
#include <vcl/ResFile.h>
#include <vcl/Resources.h>

#include <vector>

namespace palette_test {

using namespace vcl;

class TPalButton : public TComponent {
    VCL_CLASS(TPalButton, TComponent)
public:
    using TComponent::TComponent;
};
class TPalLabel : public TComponent {
    VCL_CLASS(TPalLabel, TComponent)
public:
    using TComponent::TComponent;
};
class TPalEdit : public TComponent {
    VCL_CLASS(TPalEdit, TComponent)
public:
    using TComponent::TComponent;
};
// A persistent class that is no component, used to show that the palette refuses it.
class TPalBrush : public TPersistent {
    VCL_CLASS(TPalBrush, TPersistent)
};

// clang-format off
VCL_PUBLISHED(TPalButton)
VCL_PUBLISHED(TPalLabel)
VCL_PUBLISHED(TPalEdit)
VCL_PUBLISHED(TPalBrush)
// clang-format on

std::vector<Byte> Picture(Byte colour) {
    // Eight pixels (4 by 2) of one colour index, so pictures made with different colours differ in
    // their bytes and a test can tell whose picture it got.
    TIndexedImage image;
    image.Width = 4;
    image.Height = 2;
    image.Pixels.assign(8, colour);
    return MakeDib16(image);
}

std::vector<TClass> ClassesOf(const TPalettePage& page) {
    std::vector<TClass> out;
    for (const auto& item : page.Items) out.push_back(item.ComponentClass);
    return out;
}

// A module of pictures: TPALBUTTON and TPALEDIT (in small letters, as names compare without case), and
// an RCDATA named TPALLABEL that is no picture.
class Palette : public ::testing::Test {
protected:
    void SetUp() override {
        // The palette is shared by the whole process, so pages left by earlier tests are cleared
        // before and after each test.
        ResetPaletteForTests();
        std::vector<TResourceEntry> entries(3);
        entries[0].Type = RT_BITMAP;
        entries[0].Name = "TPALBUTTON";
        entries[0].Data = Picture(3);
        entries[1].Type = RT_BITMAP;
        entries[1].Name = "tpaledit";
        entries[1].Data = Picture(5);
        entries[2].Type = RT_RCDATA;
        entries[2].Name = "TPALLABEL";
        entries[2].Data = {1, 2, 3};
        resFile = EncodeResFile(entries);
        module = RegisterModuleResources("PaletteTestPictures", resFile);
    }
    void TearDown() override {
        UnregisterModule(module);
        ResetPaletteForTests();
    }

    // Kept as a member so that the encoded bytes stay alive for as long as the module is
    // registered.
    std::vector<Byte> resFile;
    HMODULE module = nullptr;
};

TEST_F(Palette, PagesAndClassesKeepTheirOrderAndPagesAreMadeWhenFirstNamed) {
    const TClass button = TPalButton::StaticClass(), label = TPalLabel::StaticClass(),
                 edit = TPalEdit::StaticClass();
    RegisterComponents("Standard", {button, label});
    RegisterComponents("Extra", {edit});
    // Page names compare without case, and naming known classes in another order doesn't move
    // them: the page stays button, label.
    RegisterComponents("STANDARD", {label, button}); // the same page, nothing new
    // A reference to the live list, so the page added further down shows up without asking again.
    const auto& pages = PalettePages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Name, "Standard");
    EXPECT_EQ(ClassesOf(pages[0]), (std::vector<TClass>{button, label}));
    EXPECT_EQ(pages[1].Name, "Extra");
    EXPECT_EQ(ClassesOf(pages[1]), (std::vector<TClass>{edit}));

    // A class has one place: naming it on another page leaves it where it is.
    RegisterComponents("Third", {edit});
    // The page "Third" is made although its one class stays on "Extra", which leaves it empty.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[2].Items.empty());
    EXPECT_EQ(FindPalettePage("extra"), &pages[1]);
    EXPECT_EQ(FindPalettePage("Nowhere"), nullptr);
    EXPECT_EQ(FindPaletteItem(edit), &pages[1].Items[0]);

    // Registered classes can be named by form files.
    EXPECT_EQ(GetClass("TPalEdit"), edit);
}

TEST_F(Palette, PicturesComeFromTheBitmapNamedAfterTheClassInCapitals) {
    RegisterComponents("Standard",
                       {TPalButton::StaticClass(), TPalLabel::StaticClass(), TPalEdit::StaticClass()});
    const TPaletteItem* button = FindPaletteItem(TPalButton::StaticClass());
    const TPaletteItem* label = FindPaletteItem(TPalLabel::StaticClass());
    const TPaletteItem* edit = FindPaletteItem(TPalEdit::StaticClass());
    // Stops the test before a missing item is dereferenced below.
    ASSERT_TRUE(button && label && edit);
    EXPECT_EQ(button->Bitmap, Picture(3));
    EXPECT_EQ(button->BitmapModule, "PaletteTestPictures");
    EXPECT_EQ(edit->Bitmap, Picture(5));
    // An RCDATA of that name is no picture; the class simply has none.
    EXPECT_FALSE(label->HasBitmap());
    EXPECT_TRUE(label->BitmapModule.empty());
}

TEST_F(Palette, PictureOutlivesTheModuleThatSuppliedIt) {
    RegisterComponents("Standard", {TPalButton::StaticClass()});
    UnregisterModule(module);
    // Cleared so that TearDown doesn't unregister the same handle a second time.
    module = nullptr;
    // The item still has its picture with the module gone, so it can't be looking it up in the
    // module's resources on demand.
    EXPECT_EQ(FindPaletteItem(TPalButton::StaticClass())->Bitmap, Picture(3));
}

TEST_F(Palette, WrongRegistrationsAddNothing) {
    EXPECT_THROW(RegisterComponents("", {TPalButton::StaticClass()}), EComponentError);
    EXPECT_THROW(RegisterComponents("  ", {TPalButton::StaticClass()}), EComponentError);
    // Here and in the next call a valid class comes before the bad one. The empty palette
    // afterwards shows that a refused call adds neither that class nor the page, so the whole list
    // has to be checked before anything is stored.
    EXPECT_THROW(RegisterComponents("Standard", {TPalButton::StaticClass(), nullptr}), EComponentError);
    EXPECT_THROW(RegisterComponents("Standard", {TPalButton::StaticClass(), TPalBrush::StaticClass()}),
                 EComponentError);
    EXPECT_TRUE(PalettePages().empty());
    RegisterComponents("Standard", {TPalButton::StaticClass()});
    // A reset must clear the lookup by class as well as the pages, or FindPaletteItem would return
    // an item of a page that is gone.
    ResetPaletteForTests();
    EXPECT_TRUE(PalettePages().empty());
    EXPECT_EQ(FindPaletteItem(TPalButton::StaticClass()), nullptr);
}

} // namespace palette_test
