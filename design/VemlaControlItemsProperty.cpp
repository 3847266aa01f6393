#include "VemlaControlItemsProperty.h"

#include <memory>

#include "controls/VemlaCheckListBox.h"
#include "controls/VemlaComboBox.h"
#include "controls/VemlaListBox.h"
#include "controls/VemlaRadioGroup.h"

namespace vemla {

// clang-format off
VCL_PUBLISHED(TVemlaControlItemsPropertyForm,
    Field("Panel",   &TVemlaControlItemsPropertyForm::Panel),
    Field("lbItems", &TVemlaControlItemsPropertyForm::lbItems),
    Field("BitBtn1", &TVemlaControlItemsPropertyForm::BitBtn1))
VCL_PUBLISHED(TVemlaControlItemsProperty)
// clang-format on

VCL_REGISTER_CLASSES(TVemlaControlItemsPropertyForm)

TVemlaControlItemsPropertyForm::TVemlaControlItemsPropertyForm(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    // Here the object is of its final class, so the layout is the resource named after it.
    AfterConstruction();
    if (Panel == nullptr || lbItems == nullptr || BitBtn1 == nullptr)
        throw vcl::EResNotFound("Resource TVEMLACONTROLITEMSPROPERTYFORM does not lay out the items dialog");
}

vcl::TPropertyAttributes TVemlaControlItemsProperty::GetAttributes() {
    vcl::TPropertyAttributes attributes = vcl::TPropertyEditor::GetAttributes();
    attributes.Exclude(vcl::paMultiSelect);
    attributes.Include(vcl::paDialog);
    return attributes;
}

vcl::AnsiString TVemlaControlItemsProperty::GetValue() {
    return "(TStrings)";
}

namespace {

// The items of the first of the list-type classes that the control belongs to, when it is bound; nil
// otherwise.
template <class TFirst, class... TRest>
vcl::TStrings* BoundItemsOf(vcl::TPersistent* control) {
    if (auto* c = dynamic_cast<TFirst*>(control)) return c->GetComponent() ? c->GetItems() : nullptr;
    if constexpr (sizeof...(TRest) > 0)
        return BoundItemsOf<TRest...>(control);
    else
        return nullptr;
}

} // namespace

void TVemlaControlItemsProperty::Edit() {
    vcl::TStrings* items =
        BoundItemsOf<TVemlaCheckListBox, TVemlaRadioGroup, TVemlaComboBox, TVemlaListBox>(GetComponent(0));
    if (items == nullptr) return;
    // The dialog is freed on every path, also when filling it raises.
    std::unique_ptr<TVemlaControlItemsPropertyForm> dialog(
        new TVemlaControlItemsPropertyForm(vcl::Application));
    dialog->lbItems->Clear();
    vcl::TStrings& shown = *dialog->lbItems->GetItems();
    for (int i = 0; i < items->Count(); ++i) shown.Add(items->Get(i));
    dialog->ShowModal();
}

} // namespace vemla
