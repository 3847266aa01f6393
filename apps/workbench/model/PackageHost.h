// Loading the package for design, as a designer does: open the module, call its Register, and know
// afterwards what it put on the palette.
//
//     workbench::TPackageHost host;
//     host.Install(workbench::TPackageHost::FindModule(argv0));   // the palette gains its page
//     host.Remove({openForm});                                    // refused while the form uses it
//
// Removing undoes the host's LoadPackage; the platform's last unload of a package takes its classes,
// palette entries and property editors away with it.
#pragma once

#include <string>
#include <vector>

#include <vcl/Classes.h>
#include <vcl/Palette.h>
#include <vcl/Resources.h>

namespace workbench {

class TPackageHost {
public:
    TPackageHost() = default;
    TPackageHost(const TPackageHost&) = delete;
    TPackageHost& operator=(const TPackageHost&) = delete;
    // Undoes the load it still holds; a refused unload leaves the package loaded.
    ~TPackageHost();

    // The module file: the path given, else VemlaControls.so beside the program, else in the lib
    // folder beside the program's bin folder (the build tree's layout). Empty when none exists.
    static std::string FindModule(const std::string& programPath, const std::string& given = {});

    // Loads the module, finds its exported Register and calls it. Raises vcl::EPackageError naming the
    // path when the module cannot be loaded or exports no Register; then nothing stays loaded.
    void Install(const std::string& path);
    bool Installed() const { return FModule != nullptr; }
    vcl::HMODULE Module() const { return FModule; }
    const std::string& Path() const { return FPath; }

    // The classes that the package's Register placed on the palette, in palette order.
    const std::vector<vcl::TClass>& Classes() const { return FClasses; }
    // Whether the class (or an ancestor) came with the package.
    bool OwnsClass(vcl::TClass cls) const;

    // Why the package cannot be removed while root is open: "Form1 uses TVemlaEdit (VemlaEdit1) from
    // VemlaControls; close it first", or empty when nothing of root comes from the package.
    std::string RemovalBlocker(const vcl::TComponent* root) const;
    // Removes the package. Raises vcl::EInvalidOperation with RemovalBlocker's message while one of
    // the open roots uses it, and passes on the platform's refusal (vcl::EPackageError) while something
    // else still needs its code; the package stays in both cases.
    void Remove(const std::vector<const vcl::TComponent*>& openRoots);

    // The palette's pages as the designer shows them.
    std::vector<const vcl::TPalettePage*> VisiblePages() const;

private:
    vcl::HMODULE FModule = nullptr;
    std::string FPath;
    std::vector<vcl::TClass> FClasses;
};

// The palette as text, for --palette: each page's name, then each class indented by two blanks.
std::string PaletteListing(const std::vector<const vcl::TPalettePage*>& pages);

} // namespace workbench
