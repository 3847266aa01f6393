// The package as the designer loads it: LoadPackage registers the module and its classes and calls
// nothing; Register, called by the host, fills the palette page.
#include <gtest/gtest.h>

#include <vcl/DsgnIntf.h>
#include <vcl/Palette.h>
#include <vcl/Resources.h>

#include "controls/VemlaControlClasses.h"
#include "package/VemlaControls.h"

namespace package_register_test {

using namespace vcl;

// The palette and the editors' registry are the platform's globals: each test starts and ends with
// them reset, also when an assertion ends it early.
class PackageRegister : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPaletteForTests();
        ResetPropertyEditorsForTests();
    }
    void TearDown() override {
        if (FModule != nullptr) UnloadPackage(FModule);
        ResetPaletteForTests();
        ResetPropertyEditorsForTests();
    }
    HMODULE FModule = nullptr;
};

TEST_F(PackageRegister, LoadPackageLeavesRegisterToTheHost) {
    FModule = LoadPackage(VEMLA_PACKAGE_MODULE_FILE);
    ASSERT_NE(FModule, nullptr);
    // Loading alone registers the classes for form files but puts nothing on the palette.
    for (TClass cls : vemla::TVemlaControls::Classes())
        EXPECT_EQ(GetClass(cls->ClassName().View()), cls) << cls->ClassName().Str();
    EXPECT_EQ(FindPalettePage(vemla::PalettePage), nullptr);

    TPackageProc registerProc = GetPackageProc(FModule, "Register");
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
}

} // namespace package_register_test
