#include "VemlaSpinEdit.h"

namespace vemla {

// Every published property but these two is the platform spin edit's, inherited as it is.
// clang-format off
VCL_PUBLISHED(TVemlaSpinEdit,
    VEMLA_BINDING_PROPERTIES(TVemlaSpinEdit))
// clang-format on

VCL_REGISTER_CLASSES(TVemlaSpinEdit)

void TVemlaSpinEdit::ValueRefresh() {
    if (!Bound()) return;
    vcl::PPropInfo prop = PropInfo();
    if (prop == nullptr) return;
    const vcl::Integer value = vcl::GetOrdProp(GetComponent(), prop);
    AsRefresh([&] { SetValue(value); });
}

void TVemlaSpinEdit::Change() {
    vcl::TSpinEdit::Change();
    if (!MayWriteBack()) return;
    vcl::Integer value = 0;
    // Only a whole number is written: the spin edit's fallback for any other text is a value the person
    // never entered.
    if (!vcl::TryStrToInt(GetText(), value)) return;
    vcl::PPropInfo prop = PropInfo();
    if (prop == nullptr) return;
    try {
        vcl::SetOrdProp(GetComponent(), prop, GetValue());
    } catch (...) {
        ValueRefresh();
        throw;
    }
    ValueRefresh();
}

} // namespace vemla
