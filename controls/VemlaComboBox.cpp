#include "VemlaComboBox.h"

namespace vemla {

// Beside the binding pair, exactly what the platform's TComboBox publishes, in its order: the form-file
// contract of the two classes is the same.
VCL_PUBLISHED(TVemlaComboBox, VEMLA_BINDING_PROPERTIES(TVemlaComboBox), PublishLike<vcl::TComboBox>())

VCL_REGISTER_CLASSES(TVemlaComboBox)

void TVemlaComboBox::PropertyNameChanged() {
    // While a form is read the items stored in it stay.
    if (Loading()) return;
    Clear();
    if (GetPropertyName().empty()) return;
    AddEnumerationNames(PropInfo(), *GetItems());
}

void TVemlaComboBox::TextRefresh() {
    RefreshWith([this](vcl::PPropInfo prop) { return vcl::GetOrdProp(GetComponent(), prop); },
                [this](vcl::PPropInfo prop, vcl::Integer ordinal) {
                    SetText(vcl::GetEnumName(prop->PropType, ordinal));
                });
}

void TVemlaComboBox::Change() {
    if (!Outlives([this] { vcl::TCustomComboBox::Change(); })) return;
    vcl::PPropInfo prop = BoundProp(ForWriteBack);
    if (prop == nullptr) return;
    const vcl::AnsiString text = GetText();
    if (text.empty()) return;
    const vcl::Integer ordinal = vcl::GetEnumValue(prop->PropType, text);
    if (ordinal == -1) return; // the text names no element
    vcl::SetOrdProp(GetComponent(), prop, ordinal);
}

} // namespace vemla
