/*
 * Gives each test a fresh application, palette and designer, and takes them down again. SetUp
 * clears the global registries, registers the platform's pages, installs the package and opens a
 * new form, in that order, so the package's page comes last. The lookup helpers throw on an
 * unknown component or class, and Str and Ord read properties through Get.
 */
#include "WorkbenchFixture.h"

#include <filesystem>

#include <unistd.h>

#include <vcl/DsgnIntf.h>
#include <vcl/Palette.h>

#include "model/PlatformPalette.h"

namespace workbench_test {

void Workbench::SetUp() {
    vcl::Application->ResetForTests();
    vcl::Application->UseManualClock();
    vcl::ResetPropertyEditorsForTests();
    vcl::ResetPaletteForTests();
    workbench::RegisterPlatformPages();
    host.Install(VEMLA_PACKAGE_MODULE_FILE);
    designer.NewForm();
}

void Workbench::TearDown() {
    designer.Close();
    // With an error code remove_all does not throw, so a test that made no folder still tears
    // down.
    std::error_code ec;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("vemla-workbench-tests-" + std::to_string(getpid())), ec);
    // A hook may hold references to the finished test's locals.
    vcl::Application->SetModalHook(nullptr);
    vcl::ResetPropertyEditorsForTests();
    vcl::ResetPaletteForTests();
    vcl::Application->ResetForTests();
}

vcl::TComponent& Workbench::Get(const std::string& name) {
    vcl::TComponent* c = designer.FindComponent(name);
    if (c == nullptr) throw vcl::EComponentError("The designed form has no " + name);
    return *c;
}

vcl::TClass Workbench::Class(const char* name) {
    vcl::TClass cls = vcl::GetClass(name);
    if (cls == nullptr) throw vcl::EClassNotFound(std::string("Class ") + name + " not found");
    return cls;
}

std::string Workbench::Str(const std::string& component, const char* property) {
    return vcl::GetStrProp(&Get(component), vcl::GetPropInfo(&Get(component), property));
}

vcl::Integer Workbench::Ord(const std::string& component, const char* property) {
    return vcl::GetOrdProp(&Get(component), vcl::GetPropInfo(&Get(component), property));
}

std::string Workbench::TempFile(const std::string& name) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A folder of this process's own: nothing else's file is written through a name made here.
    const auto dir =
        std::filesystem::temp_directory_path() / ("vemla-workbench-tests-" + std::to_string(getpid()));
    // Returns false without an error when an earlier call has already made the folder.
    std::filesystem::create_directory(dir);
    // The test's name in front keeps tests in one process from sharing a file.
    return (dir / (std::string(info->name()) + "-" + name)).string();
}

} // namespace workbench_test
