/*
 * Holds at most one loaded package and the palette classes that came from it. Install loads the
 * module, calls its Register and then collects the palette items whose code lies in that module.
 * OwnsClass and RemovalBlocker answer from that list, and Remove asks them before it unloads. A
 * set FModule stands for one load still to be undone, by Remove or by the destructor.
 */
#include "PackageHost.h"

#include <algorithm>
#include <filesystem>

#include <vcl/SysUtils.h>

namespace workbench {

namespace {

constexpr const char* ModuleFile = "VemlaControls.so";

} // namespace

TPackageHost::~TPackageHost() {
    if (FModule == nullptr) return;
    // An exception leaving a destructor would end the program, so a refused unload is caught here.
    try {
        vcl::UnloadPackage(FModule);
    } catch (const vcl::Exception&) {
        // Something still uses its code: the module stays, as the platform decided.
    }
}

std::string TPackageHost::FindModule(const std::string& programPath, const std::string& given) {
    namespace fs = std::filesystem;
    // A given path is returned unchecked; if it is wrong, loading it in Install reports that.
    if (!given.empty()) return given;
    std::error_code ec;
    // Resolves links and relative parts, so a program started through a link searches beside the
    // real file. For /opt/w/bin/app the candidates are in /opt/w/bin, then /opt/w/lib.
    fs::path program = fs::weakly_canonical(fs::path(programPath), ec);
    if (ec) program = fs::path(programPath);
    const fs::path bin = program.parent_path();
    for (const fs::path& candidate : {bin / ModuleFile, bin.parent_path() / "lib" / ModuleFile})
        if (fs::exists(candidate, ec)) return candidate.string();
    return {};
}

void TPackageHost::Install(const std::string& path) {
    if (FModule != nullptr) throw vcl::EInvalidOperation("The package " + FPath + " is installed already");
    if (path.empty()) throw vcl::EPackageError("No package module found: give one with --package PATH");
    vcl::HMODULE module = vcl::LoadPackage(path);
    vcl::TPackageProc reg = vcl::GetPackageProc(module, "Register");
    // FModule is not set yet, so the destructor would not undo this load; it has to be undone
    // before the throw.
    if (reg == nullptr) {
        vcl::UnloadPackage(module);
        throw vcl::EPackageError("The package " + path + " exports no Register procedure");
    }
    reg();
    FModule = module;
    FPath = path;
    FClasses.clear();
    // The palette also holds pages of the platform, hence the test for the module each class
    // belongs to.
    for (const vcl::TPalettePage& page : vcl::PalettePages())
        for (const vcl::TPaletteItem& item : page.Items)
            if (vcl::FindHInstance(item.ComponentClass) == module) FClasses.push_back(item.ComponentClass);
}

bool TPackageHost::OwnsClass(vcl::TClass cls) const {
    for (; cls != nullptr; cls = cls->ClassParent())
        if (std::find(FClasses.begin(), FClasses.end(), cls) != FClasses.end()) return true;
    return false;
}

std::string TPackageHost::RemovalBlocker(const vcl::TComponent* root) const {
    if (root == nullptr || FModule == nullptr) return {};
    for (const vcl::TComponent* c : root->ComponentList()) {
        if (!OwnsClass(c->ClassType())) continue;
        return root->GetName() + " uses " + c->ClassName().Str() + " (" + c->GetName() + ") from " +
               FModule->Name() + "; close it first";
    }
    return {};
}

void TPackageHost::Remove(const std::vector<const vcl::TComponent*>& openRoots) {
    if (FModule == nullptr) throw vcl::EInvalidOperation("No package is installed");
    // Every root is checked before anything is unloaded.
    for (const vcl::TComponent* root : openRoots)
        if (std::string why = RemovalBlocker(root); !why.empty())
            throw vcl::EInvalidOperation("Cannot remove the package: " + why);
    // Unloading comes before the fields are cleared: if it throws, the host still counts as
    // installed and keeps its class list.
    vcl::UnloadPackage(FModule);
    FModule = nullptr;
    FPath.clear();
    FClasses.clear();
}

std::vector<const vcl::TPalettePage*> TPackageHost::VisiblePages() const {
    std::vector<const vcl::TPalettePage*> pages;
    for (const vcl::TPalettePage& page : vcl::PalettePages()) pages.push_back(&page);
    return pages;
}

std::string PaletteListing(const std::vector<const vcl::TPalettePage*>& pages) {
    std::string out;
    for (const vcl::TPalettePage* page : pages) {
        out += page->Name + "\n";
        for (const vcl::TPaletteItem& item : page->Items)
            out += "  " + item.ComponentClass->ClassName().Str() + "\n";
    }
    return out;
}

} // namespace workbench
