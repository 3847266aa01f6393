#include "VemlaListBox.h"

namespace vemla {

// Beside the binding pair, exactly what the platform's TListBox publishes, in its order: the form-file
// contract of the two classes is the same.
VCL_PUBLISHED(TVemlaListBox, VEMLA_BINDING_PROPERTIES(TVemlaListBox), PublishLike<vcl::TListBox>())

VCL_REGISTER_CLASSES(TVemlaListBox)

void TVemlaListBox::PropertyNameChanged() {
    if (Loading()) return;
    Clear();
    if (GetPropertyName().empty()) return;
    AddEnumerationNames(PropInfo(), *GetItems());
}

void TVemlaListBox::ItemIndexRefresh() {
    RefreshWith([this](vcl::PPropInfo prop) { return vcl::GetOrdProp(GetComponent(), prop); },
                [this](vcl::PPropInfo prop, vcl::Integer ordinal) {
                    const vcl::AnsiString name = vcl::GetEnumName(prop->PropType, ordinal);
                    vcl::TStrings& items = *GetItems();
                    int index = -1;
                    for (int i = 0; !name.empty() && i < items.Count() && index == -1; ++i)
                        if (items.Get(i) == name) index = i; // exact: the first item of that name
                    SetItemIndex(index);
                });
}

void TVemlaListBox::Click() {
    if (Loading()) return;
    const int index = GetItemIndex();
    vcl::PPropInfo prop = index == -1 ? nullptr : BoundProp(ForWriteBack);
    if (prop != nullptr) {
        const vcl::Integer ordinal = vcl::GetEnumValue(prop->PropType, GetItems()->Get(index));
        if (ordinal != -1 && !Outlives([&] { vcl::SetOrdProp(GetComponent(), prop, ordinal); })) return;
    }
    vcl::TCustomListBox::Click();
}

} // namespace vemla
