#include "package/VemlaControls.h"

#include <vcl/DsgnIntf.h>

#include "controls/VemlaControlClasses.h"
#include "design/PropertyNameProperty.h"
#include "design/VemlaControlItemsProperty.h"

namespace vemla {

namespace {

std::string ModuleSource() {
    return "module " + std::string(PackageName);
}

// Any object of this module will do to find the module that holds it.
const char ModuleAnchor = 0;

// The order in which Register hands the editors to the designer: the combo box, list box and check box
// first, as the package has always registered them. The same seven classes as the palette's list.
using TEditorOrder = TControlClassList<TVemlaComboBox, TVemlaListBox, TVemlaCheckBox, TVemlaEdit,
                                       TVemlaSpinEdit, TVemlaRadioGroup, TVemlaCheckListBox>;
static_assert(TVemlaControls::SameClassesAs<TEditorOrder>, "one editor registration for each bound control");

} // namespace

vcl::HMODULE PackageModule() {
    // The module that holds this code registered its resources when it was loaded, before any of its
    // code could run; asking by address rather than by name finds it even beside a namesake.
    vcl::HMODULE module = vcl::FindHInstance(&ModuleAnchor);
    if (!module) throw vcl::EPackageError("The module " + std::string(PackageName) + " is not registered");
    return module;
}

vcl::AnsiString PackageDescription() {
    return vcl::DecodeWideStringData(vcl::FindResource(PackageModule(), vcl::RT_RCDATA, "DESCRIPTION"),
                                     ModuleSource());
}

vcl::TPackageInfo PackageInfo() {
    return vcl::DecodePackageInfo(vcl::FindResource(PackageModule(), vcl::RT_RCDATA, "PACKAGEINFO"),
                                  ModuleSource());
}

vcl::TVersionInfo PackageVersion() {
    return vcl::DecodeVersionInfo(vcl::FindResource(PackageModule(), vcl::RT_VERSION, 1), ModuleSource());
}

} // namespace vemla

extern "C" void Register() {
    using namespace vemla;
    vcl::RegisterComponents(PalettePage, TVemlaControls::Classes());
    vcl::PTypeInfo string = vcl::TypeInfoOf<vcl::AnsiString>();
    vcl::PTypeInfo strings = vcl::TStrings::StaticClassInfo();
    TEditorOrder::ForEach([&]<class T>() {
        vcl::RegisterPropertyEditor(string, T::StaticClass(), "PropertyName",
                                    TPropertyNameProperty::StaticClass());
    });
    TEditorOrder::ForEach([&]<class T>() {
        if constexpr (HasItems<T>)
            vcl::RegisterPropertyEditor(strings, T::StaticClass(), "Items",
                                        TVemlaControlItemsProperty::StaticClass());
    });
}
