// The platform's own classes on the component palette, grouped on the pages of the platform's IDE.
#pragma once

#include <vcl/Palette.h>
#include <vcl/Resources.h>

namespace vcl {

// Registers the standard classes on their pages (Standard, Additional, Common controls, System,
// Dialogs, Samples), each with its 24 x 24 picture, the way a package's Register does. The pictures are
// the BITMAP resources of a module named "vcl30", registered on the first call. A class named in the
// table whose library is not loaded (TSpinEdit without VclSmp30, TCheckListBox without vclx30) is left
// out. Calling it again registers nothing twice.
void RegisterStandardComponents();

// The module of the standard pictures (registered on first use).
HMODULE StandardPicturesModule();

} // namespace vcl
