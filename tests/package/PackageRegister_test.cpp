// The package as the designer loads it: LoadPackage registers the module and its classes and calls
// nothing; Register, called by the host, fills the palette page.
#include <gtest/gtest.h>

#include <vcl/DsgnIntf.h>
#include <vcl/Palette.h>
#include <vcl/Resources.h>

#include "package/VemlaControls.h"

namespace package_register_test {

using namespace vcl;

TEST(PackageRegister, LoadPackageLeavesRegisterToTheHost) {
    ResetPaletteForTests();
    ResetPropertyEditorsForTests();
    HMODULE module = LoadPackage(VEMLA_PACKAGE_MODULE_FILE);
    ASSERT_NE(module, nullptr);
    // Loading alone registers the classes for form files but puts nothing on the palette.
    EXPECT_NE(GetClass("TVemlaCheckListBox"), nullptr);
    EXPECT_EQ(FindPalettePage(vemla::PalettePage), nullptr);

    TPackageProc registerProc = GetPackageProc(module, "Register");
    ASSERT_NE(registerProc, nullptr);
    registerProc();
    const TPalettePage* page = FindPalettePage(vemla::PalettePage);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Items.size(), 7u);
    for (const auto& item : page->Items) {
        EXPECT_EQ(item.Bitmap.size(), 392u) << item.ComponentClass->ClassName().Str();
        EXPECT_EQ(item.BitmapModule, "VemlaControls");
    }
    // Registering twice adds nothing.
    registerProc();
    EXPECT_EQ(FindPalettePage(vemla::PalettePage)->Items.size(), 7u);
    UnloadPackage(module);
    ResetPaletteForTests();
    ResetPropertyEditorsForTests();
}

} // namespace package_register_test
