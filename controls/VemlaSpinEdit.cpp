#include "VemlaSpinEdit.h"

namespace vemla {

// Every published property but these two is the platform spin edit's, inherited as it is.
// clang-format off
VCL_PUBLISHED(TVemlaSpinEdit,
    VEMLA_BINDING_PROPERTIES(TVemlaSpinEdit))
// clang-format on

VCL_REGISTER_CLASSES(TVemlaSpinEdit)

void TVemlaSpinEdit::ValueRefresh() {
    RefreshWith([this](vcl::PPropInfo prop) { return vcl::GetOrdProp(GetComponent(), prop); },
                [this](vcl::PPropInfo, vcl::Integer value) { SetValue(value); });
}

void TVemlaSpinEdit::Change() {
    if (!Outlives([this] { vcl::TSpinEdit::Change(); })) return;
    vcl::PPropInfo prop = BoundProp(ForWriteBack);
    if (prop == nullptr) return;
    vcl::Integer value = 0;
    // Only a whole number is written: the spin edit's fallback for any other text is a value the person
    // never entered.
    if (!vcl::TryStrToInt(GetText(), value)) return;
    {
        TLifeGuard guard(*this);
        try {
            vcl::SetOrdProp(GetComponent(), prop, GetValue());
        } catch (...) {
            if (guard.Alive()) ValueRefresh();
            throw;
        }
        if (!guard.Alive()) return;
    }
    ValueRefresh();
}

} // namespace vemla
