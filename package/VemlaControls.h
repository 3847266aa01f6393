// The package unit VemlaControls: the package's identity as the running module carries it.
#pragma once

#include <string_view>

#include <vcl/Resources.h>

namespace vemla {

// The package's name, which is also the name of its module and of this unit.
inline constexpr std::string_view PackageName = "VemlaControls";
// The palette page on which Register puts the seven controls.
inline constexpr std::string_view PalettePage = "Zarnok Vemla Controls";

// The module of the package, registered when the module was loaded.
vcl::HMODULE PackageModule();
// The package's description, read from its DESCRIPTION resource: the development environment's
// product name, one blank and the palette page's text.
vcl::AnsiString PackageDescription();
// The flags, required packages and contained units, read from its PACKAGEINFO resource.
vcl::TPackageInfo PackageInfo();
// The version block, read from its VERSION resource.
vcl::TVersionInfo PackageVersion();

} // namespace vemla

// Registers the palette page with the seven controls and the property editors. The designer calls it
// when it loads the package for design; applications never do.
extern "C" void Register();
