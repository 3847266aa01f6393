#include "PropertyNameProperty.h"

#include <memory>

#include "controls/VemlaCheckBox.h"
#include "controls/VemlaCheckListBox.h"
#include "controls/VemlaComboBox.h"
#include "controls/VemlaEdit.h"
#include "controls/VemlaListBox.h"
#include "controls/VemlaRadioGroup.h"
#include "controls/VemlaSpinEdit.h"
#include "design/VemlaControlItemsProperty.h"
#include "package/VemlaControls.h"

namespace vemla {

VCL_PUBLISHED(TPropertyNameProperty)

namespace {

// The bound component of the first of the control classes that the control belongs to; nil for an
// unbound control or one of another class.
template <class TFirst, class... TRest>
vcl::TComponent* BoundComponentOf(vcl::TPersistent* control) {
    if (auto* c = dynamic_cast<TFirst*>(control)) return c->GetComponent();
    if constexpr (sizeof...(TRest) > 0)
        return BoundComponentOf<TRest...>(control);
    else
        return nullptr;
}

using TExtraTest = bool (*)(vcl::PTypeInfo);

bool LowestIsFalse(vcl::PTypeInfo type) {
    return vcl::GetEnumName(type, vcl::GetTypeData(type)->MinValue) == "False";
}

bool SetOfEnumeration(vcl::PTypeInfo type) {
    vcl::PTypeInfo element = vcl::GetTypeData(type)->CompType;
    return element != nullptr && element->Kind == vcl::tkEnumeration;
}

struct TFilter {
    vcl::TClass Class;
    vcl::TTypeKinds Kinds;
    TExtraTest Extra;
};

// Tested in this order; the first row whose class the control belongs to applies.
const TFilter* FilterFor(vcl::TPersistent* control) {
    static const TFilter rows[] = {
        {TVemlaRadioGroup::StaticClass(), {vcl::tkEnumeration}, nullptr},
        {TVemlaComboBox::StaticClass(), {vcl::tkEnumeration}, nullptr},
        {TVemlaCheckListBox::StaticClass(), {vcl::tkSet}, &SetOfEnumeration},
        {TVemlaListBox::StaticClass(), {vcl::tkEnumeration}, nullptr},
        {TVemlaCheckBox::StaticClass(), {vcl::tkEnumeration}, &LowestIsFalse},
        {TVemlaEdit::StaticClass(), {vcl::tkString, vcl::tkLString, vcl::tkWString}, nullptr},
        {TVemlaSpinEdit::StaticClass(), {vcl::tkInteger}, nullptr},
    };
    for (const auto& row : rows)
        if (control->InheritsFrom(row.Class)) return &row;
    return nullptr;
}

} // namespace

vcl::TPropertyAttributes TPropertyNameProperty::GetAttributes() {
    vcl::TPropertyAttributes attributes = vcl::TStringProperty::GetAttributes();
    attributes.Exclude(vcl::paMultiSelect);
    attributes.Include(vcl::paValueList).Include(vcl::paSortList);
    return attributes;
}

void TPropertyNameProperty::GetValues(vcl::TGetStrProc Proc) {
    vcl::TPersistent* control = GetComponent(0);
    vcl::TComponent* bound =
        BoundComponentOf<TVemlaCheckListBox, TVemlaRadioGroup, TVemlaSpinEdit, TVemlaEdit, TVemlaCheckBox,
                         TVemlaComboBox, TVemlaListBox>(control);
    if (bound == nullptr) return;
    const TFilter* filter = FilterFor(control);
    if (filter == nullptr) return;
    vcl::PTypeInfo type = bound->ClassInfo();
    const int count = vcl::GetPropList(type, filter->Kinds, nullptr);
    // The list is released on every path, also when Proc raises.
    auto list = std::make_unique<vcl::PPropInfo[]>(static_cast<std::size_t>(count));
    vcl::GetPropList(type, filter->Kinds, list.get());
    for (int i = 0; i < count; ++i) {
        vcl::PPropInfo prop = list[static_cast<std::size_t>(i)];
        if (filter->Extra != nullptr && !filter->Extra(prop->PropType)) continue;
        Proc(prop->Name.Str());
    }
}

} // namespace vemla

extern "C" void Register() {
    using namespace vemla;
    vcl::RegisterComponents(PalettePage, {TVemlaEdit::StaticClass(), TVemlaComboBox::StaticClass(),
                                          TVemlaListBox::StaticClass(), TVemlaCheckBox::StaticClass(),
                                          TVemlaSpinEdit::StaticClass(), TVemlaRadioGroup::StaticClass(),
                                          TVemlaCheckListBox::StaticClass()});
    vcl::PTypeInfo string = vcl::TypeInfoOf<vcl::AnsiString>();
    for (vcl::TClass cls :
         {TVemlaComboBox::StaticClass(), TVemlaListBox::StaticClass(), TVemlaCheckBox::StaticClass(),
          TVemlaEdit::StaticClass(), TVemlaSpinEdit::StaticClass(), TVemlaRadioGroup::StaticClass(),
          TVemlaCheckListBox::StaticClass()})
        vcl::RegisterPropertyEditor(string, cls, "PropertyName", TPropertyNameProperty::StaticClass());
    vcl::PTypeInfo strings = vcl::TStrings::StaticClassInfo();
    for (vcl::TClass cls : {TVemlaComboBox::StaticClass(), TVemlaListBox::StaticClass(),
                            TVemlaRadioGroup::StaticClass(), TVemlaCheckListBox::StaticClass()})
        vcl::RegisterPropertyEditor(strings, cls, "Items", TVemlaControlItemsProperty::StaticClass());
}
