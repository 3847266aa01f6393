// What a package leaves behind when it is unloaded, or when its loading fails: its classes, palette
// entries, property editors and resources go with it.
#include <vcl/DsgnIntf.h>
#include <vcl/Forms.h>
#include <vcl/Resources.h>

#include <gtest/gtest.h>

#include <string>

namespace package_unload_test {

using namespace vcl;

// A class of the program with a property that the test package's editor claims by name.
class THost : public TComponent {
    VCL_CLASS(THost, TComponent)
public:
    using TComponent::TComponent;
    AnsiString FPluggedCaption;
};
VCL_PUBLISHED(THost, Property("PluggedCaption", &THost::FPluggedCaption, &THost::FPluggedCaption))

#ifdef VEMLA_PLUGGED_MODULE

// Loads the package and runs its Register, as a designer does.
HMODULE LoadAndRegister() {
    HMODULE m = LoadPackage(VEMLA_PLUGGED_MODULE);
    if (TPackageProc reg = GetPackageProc(m, "Register")) reg();
    return m;
}

// What of the package can be seen, in one line.
std::string Seen() {
    TClass cls = GetClass("TPlugged");
    const TClass editor =
        GetEditorClass(GetPropInfo(THost::StaticClassInfo(), "PluggedCaption"), THost::StaticClass());
    HMODULE module = FindModule("PluggedModule");
    return "class=" + (cls ? cls->ClassName().Str() : std::string("nil")) +
           " page=" + (FindPalettePage("Plugged") ? "yes" : "no") + " editor=" + editor->ClassName().Str() +
           " resource=" + (module && FindResourceEntry(module, RT_RCDATA, "PLUGGED") ? "yes" : "no");
}

const std::string All = "class=TPlugged page=yes editor=TPluggedCaptionProperty resource=yes";
const std::string Loaded = "class=TPlugged page=no editor=TStringProperty resource=yes"; // before Register
const std::string Nothing = "class=nil page=no editor=TStringProperty resource=no";

TEST(PackageUnload, TheLastUnloadTakesAwayEverythingThePackageRegistered) {
    ASSERT_EQ(Seen(), Nothing);
    HMODULE m = LoadAndRegister();
    EXPECT_EQ(Seen(), All);
    UnloadPackage(m);
    EXPECT_EQ(Seen(), Nothing);
    EXPECT_THROW(FindClass("TPlugged"), EClassNotFound);
    for (TClass c : RegisteredClasses()) EXPECT_FALSE(c->ClassNameIs("TPlugged"));

    // Loaded again, its classes and resources are back at once, its design-time part once Register runs.
    m = LoadPackage(VEMLA_PLUGGED_MODULE);
    EXPECT_EQ(Seen(), Loaded);
    GetPackageProc(m, "Register")();
    EXPECT_EQ(Seen(), All);
    UnloadPackage(m);
    EXPECT_EQ(Seen(), Nothing);
}

TEST(PackageUnload, APackageLoadedTwiceKeepsItsRegistrationsUntilItsLastUnload) {
    HMODULE m = LoadAndRegister();
    EXPECT_EQ(LoadPackage(VEMLA_PLUGGED_MODULE), m);
    UnloadPackage(m);
    EXPECT_EQ(Seen(), All);
    EXPECT_TRUE(m->IsLoadedPackage());
    UnloadPackage(m);
    EXPECT_EQ(Seen(), Nothing);
}

TEST(PackageUnload, AComponentOfThePackageThatTheApplicationOwnsKeepsItLoaded) {
    HMODULE m = LoadAndRegister();
    auto* plugged = static_cast<TComponent*>(FindClass("TPlugged")->CreateInstance(Application));
    plugged->SetName("Plugged1");
    try {
        UnloadPackage(m);
        ADD_FAILURE() << "unloaded under a live component";
    } catch (const EPackageError& e) {
        EXPECT_EQ(e.Message(),
                  "Cannot unload package PluggedModule: component Plugged1 of class TPlugged still uses it");
    }
    EXPECT_EQ(Seen(), All); // nothing was taken away
    EXPECT_TRUE(m->IsLoadedPackage());
    Free(plugged);
    UnloadPackage(m);
    EXPECT_EQ(Seen(), Nothing);
}

#endif

#ifdef VEMLA_BROKEN_RES_MODULE

TEST(PackageUnload, AModuleWithDamagedResourcesFailsToLoadAndLeavesNothing) {
    const auto before = EnumModules();
    for (int attempt = 0; attempt < 2; ++attempt) { // the second finds the object the first left behind
        SCOPED_TRACE(attempt);
        try {
            LoadPackage(VEMLA_BROKEN_RES_MODULE);
            ADD_FAILURE() << "loaded";
        } catch (const EPackageError& e) {
            EXPECT_NE(e.Message().find(VEMLA_BROKEN_RES_MODULE), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find("module BrokenResModule failed to initialize"), std::string::npos)
                << e.Message();
            EXPECT_NE(e.Message().find("the resources of module BrokenResModule"), std::string::npos)
                << e.Message();
            EXPECT_NE(e.Message().find("offset"), std::string::npos) << e.Message();
        }
        EXPECT_EQ(GetClass("TBrokenPart"), nullptr); // registered by the module before its resources failed
        EXPECT_EQ(FindModule("BrokenResModule"), nullptr);
        EXPECT_EQ(EnumModules(), before);
    }
}

#endif

} // namespace package_unload_test
