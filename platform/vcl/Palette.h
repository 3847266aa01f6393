// The component palette: the pages of component classes that a designer offers for dropping on a form.
//
// A package's Register names a page and its classes; the page is made when it is first named and keeps
// the order in which pages and classes were registered. Each class's picture is the BITMAP resource
// named after the class in capitals (TVEMLAEDIT), looked up first in the module that holds the class's
// code, then in every registered module in the order of registration; a class without one has no
// picture. The picture's bytes (a device-independent bitmap, see ResFile.h) are copied when the class is
// registered.
//
// RegisterComponents also registers the classes with the class registry, so that form files can name
// them. DsgnIntf.h includes this header.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include <vcl/Objects.h>

namespace vcl {

struct TPaletteItem {
    TClass ComponentClass = nullptr;
    std::vector<Byte> Bitmap; // the BITMAP resource's data; empty when the class has none
    AnsiString BitmapModule;  // the name of the module that supplied it

    bool HasBitmap() const { return !Bitmap.empty(); }
};

struct TPalettePage {
    AnsiString Name;
    std::vector<TPaletteItem> Items; // in the order of registration
};

// Adds the classes to the page (made if no page has that name, compared without regard to case), in
// order. A class stays where it was first registered: naming it again, on this page or another, adds
// nothing. Raises EComponentError for an empty page name or a class that is nil or no component class
// (registering none of the classes), EFilerError when another class of the same name is registered.
void RegisterComponents(std::string_view page, std::initializer_list<TClass> classes);
void RegisterComponents(std::string_view page, std::span<const TClass> classes);

// The pages in the order in which they were first named. The reference stays valid; its content
// changes with every registration.
const std::vector<TPalettePage>& PalettePages();
// The page of that name (without regard to case); nil when there is none. Like the entry of a class
// (nil when the class is on no page), the pointer is valid until the next registration or reset.
const TPalettePage* FindPalettePage(std::string_view name);
const TPaletteItem* FindPaletteItem(TClass componentClass);

// Removes every page, for tests. The classes stay in the class registry.
void ResetPaletteForTests();

} // namespace vcl
