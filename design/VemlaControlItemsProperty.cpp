#include "VemlaControlItemsProperty.h"

#include <memory>

#include "controls/VemlaControlClasses.h"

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

// The control's items; nil when it is an unbound control of the list-type classes. A component of any
// other class has no items to show: the dialog opens with an empty list.
bool ItemsOf(vcl::TPersistent* control, vcl::TStrings*& items) {
    bool unbound = false;
    items = nullptr;
    TVemlaControls::ForEach([&]<class T>() {
        if constexpr (HasItems<T>)
            if (auto* c = dynamic_cast<T*>(control)) {
                unbound = c->GetComponent() == nullptr;
                items = c->GetItems();
            }
    });
    return !unbound;
}

} // namespace

void TVemlaControlItemsProperty::Edit() {
    vcl::TStrings* items = nullptr;
    if (!ItemsOf(GetComponent(0), items)) return;
    // The dialog is freed on every path, also when filling it raises.
    std::unique_ptr<TVemlaControlItemsPropertyForm> dialog(
        new TVemlaControlItemsPropertyForm(vcl::Application));
    dialog->lbItems->Clear();
    vcl::TStrings& shown = *dialog->lbItems->GetItems();
    if (items != nullptr)
        for (int i = 0; i < items->Count(); ++i) shown.Add(items->Get(i));
    dialog->ShowModal();
}

} // namespace vemla
