#include "VemlaCheckListBox.h"

namespace vemla {

// Every published property but these two is the platform check list box's, inherited as it is.
// clang-format off
VCL_PUBLISHED(TVemlaCheckListBox,
    VEMLA_BINDING_PROPERTIES(TVemlaCheckListBox))
// clang-format on

VCL_REGISTER_CLASSES(TVemlaCheckListBox)

namespace {

// The set's element type, or nil for a set whose type record says nothing of it.
vcl::PTypeInfo ElementType(vcl::PPropInfo prop) {
    return vcl::GetTypeData(prop->PropType)->CompType;
}

// The bit of the set's value that item i stands for, or -1 when it has none (beyond bit 31).
int BitOfItem(vcl::PTypeInfo element, int item) {
    const vcl::Int64 bit = static_cast<vcl::Int64>(element ? vcl::GetTypeData(element)->MinValue : 0) + item;
    return bit >= 0 && bit <= 31 ? static_cast<int>(bit) : -1;
}

// The label of an element: its name, or for an element type without names (an integer range, a
// character range) the number or the character.
vcl::AnsiString ElementLabel(vcl::PTypeInfo element, vcl::Integer ordinal) {
    if (element->Kind == vcl::tkChar) return vcl::AnsiString(1, static_cast<char>(ordinal));
    if (element->Kind == vcl::tkWChar)
        return vcl::WideToAnsi(std::u16string(1, static_cast<char16_t>(ordinal)));
    return vcl::GetEnumName(element, ordinal);
}

} // namespace

void TVemlaCheckListBox::PropertyNameChanged() {
    if (Loading()) return;
    Clear();
    if (GetPropertyName().empty()) return;
    vcl::PPropInfo prop = PropInfo();
    if (prop == nullptr) return;
    if (vcl::PTypeInfo element = ElementType(prop)) {
        const vcl::TTypeData* data = vcl::GetTypeData(element);
        for (vcl::Int64 ordinal = data->MinValue; ordinal <= data->MaxValue; ++ordinal)
            GetItems()->Add(ElementLabel(element, static_cast<vcl::Integer>(ordinal)));
    }
    CheckRefresh();
}

void TVemlaCheckListBox::CheckRefresh() {
    RefreshWith([this](vcl::PPropInfo prop) { return vcl::GetOrdProp(GetComponent(), prop); },
                [this](vcl::PPropInfo prop, vcl::Integer ordinal) {
                    const auto value = static_cast<vcl::Cardinal>(ordinal);
                    vcl::PTypeInfo element = ElementType(prop);
                    const int count = GetItems()->Count();
                    for (int i = 0; i < count; ++i) {
                        const int bit = BitOfItem(element, i);
                        SetChecked(i, bit >= 0 && ((value >> bit) & 1u) != 0);
                    }
                });
}

void TVemlaCheckListBox::Click() {
    if (Loading()) return;
    if (MayWriteBack() && RefreshTimer()) RefreshTimer()->SetEnabled(false);
    if (vcl::PPropInfo prop = BoundProp(ForWriteBack)) {
        vcl::PTypeInfo element = ElementType(prop);
        vcl::Cardinal value = 0;
        for (int i = 0; i < GetItems()->Count(); ++i) {
            const int bit = BitOfItem(element, i);
            if (bit >= 0 && GetChecked(i)) value |= 1u << bit;
        }
        if (!Outlives([&] { vcl::SetOrdProp(GetComponent(), prop, static_cast<vcl::Integer>(value)); }))
            return;
    }
    if (!Outlives([this] { vcl::TCheckListBox::Click(); })) return;
    // Also after a tick that raised and left the timer off: a click starts polling again.
    if (RefreshTimer()) RefreshTimer()->SetEnabled(true);
}

} // namespace vemla
