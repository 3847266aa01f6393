// The package loaded for design: its palette page after the platform's, its pictures, the listing of
// --palette, and removal refused while a form uses it.
#include "WorkbenchFixture.h"

#include <vcl/Palette.h>

namespace workbench_test {

namespace {

// Compared as text: the other side is a std::string in each check, so the page must bear this
// caption letter for letter.
const char* const PackagePage = "Zarnok Vemla Controls";

// Returns copies of the names, so a list taken earlier can still be read after Remove or Install
// has changed the pages.
std::vector<std::string> PageNames(const workbench::TPackageHost& host) {
    std::vector<std::string> names;
    for (const vcl::TPalettePage* p : host.VisiblePages()) names.push_back(p->Name);
    return names;
}

} // namespace

TEST_F(Workbench, InstallingPutsThePackagePageAfterThePlatformsWithItsPictures) {
    const std::vector<std::string> pages = PageNames(host);
    // An assertion rather than an expectation, since back() and front() on an empty vector are
    // undefined.
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back(), PackagePage);
    EXPECT_EQ(pages.front(), "Standard");

    const vcl::TPalettePage* page = vcl::FindPalettePage(PackagePage);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> classes;
    for (const vcl::TPaletteItem& item : page->Items) {
        classes.push_back(item.ComponentClass->ClassName().Str());
        EXPECT_TRUE(item.HasBitmap()) << classes.back();
    }
    EXPECT_EQ(classes,
              (std::vector<std::string>{"TVemlaEdit", "TVemlaComboBox", "TVemlaListBox", "TVemlaCheckBox",
                                        "TVemlaSpinEdit", "TVemlaRadioGroup", "TVemlaCheckListBox"}));
    EXPECT_EQ(host.Classes().size(), 7u);

    const std::string listing = workbench::PaletteListing(host.VisiblePages());
    EXPECT_NE(listing.find("Standard\n  TMainMenu\n"), std::string::npos) << listing;
    // A page stands on a line of its own and its components follow, indented by two spaces, in
    // palette order.
    EXPECT_NE(listing.find(std::string(PackagePage) + "\n  TVemlaEdit\n  TVemlaComboBox\n"),
              std::string::npos)
        << listing;
    // find yields npos, the largest value, for a page that is absent, so this line tests the order
    // alone; presence is tested above.
    EXPECT_LT(listing.find("Standard"), listing.find(PackagePage));
}

TEST_F(Workbench, RemovalIsRefusedWhileTheFormUsesThePackageAndTakesItsPageAwayOtherwise) {
    designer.Drop(Class("TVemlaEdit"), {16, 16});
    try {
        host.Remove({designer.Form()});
        // FAIL returns from the test and throws nothing, so the handler below sees only what
        // Remove threw.
        FAIL() << "removed while Form1 uses TVemlaEdit";
    } catch (const vcl::EInvalidOperation& e) {
        EXPECT_NE(e.Message().find("Form1 uses TVemlaEdit (VemlaEdit1)"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(host.Installed());
    EXPECT_EQ(PageNames(host).back(), PackagePage);

    // The new form holds no VemlaEdit1, so the same call now succeeds. Form() is asked again
    // because the form is a different one.
    designer.NewForm();
    host.Remove({designer.Form()});
    EXPECT_FALSE(host.Installed());
    const std::vector<std::string> pages = PageNames(host);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), PackagePage), 0);
    EXPECT_EQ(vcl::GetClass("TVemlaEdit"), nullptr); // form files can no longer name it
    EXPECT_EQ(pages.front(), "Standard");

    host.Install(VEMLA_PACKAGE_MODULE_FILE);
    EXPECT_EQ(PageNames(host).back(), PackagePage);
    // Seven again, not fourteen: removal must have emptied the host's list before this second
    // Install filled it.
    EXPECT_EQ(host.Classes().size(), 7u);
    EXPECT_NE(designer.Drop(Class("TVemlaEdit"), {16, 16}), nullptr);
}

TEST_F(Workbench, AModuleThatCannotBeLoadedIsReportedByPath) {
    // A host of its own, because the fixture's already has the package installed and could not
    // show Installed() as false.
    workbench::TPackageHost other;
    try {
        other.Install("no-such-dir/VemlaControls.so");
        FAIL() << "loaded a module that does not exist";
    } catch (const vcl::EPackageError& e) {
        EXPECT_NE(e.Message().find("no-such-dir/VemlaControls.so"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(other.Installed());
}

} // namespace workbench_test
