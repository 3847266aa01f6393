// A spin edit that shows an integer property of another component, writes every change of its number
// back at once and reads the property again right after each write.
#pragma once

#include <vcl/Spin.h>

#include "VemlaBinding.h"

namespace vemla {

class TVemlaSpinEdit;
using TVemlaSpinEditBinding = TVemlaBinding<TVemlaSpinEdit, vcl::TSpinEdit>;

class TVemlaSpinEdit : public TVemlaSpinEditBinding {
    VCL_CLASS(TVemlaSpinEdit, TVemlaSpinEditBinding)
public:
    static constexpr vcl::TTypeKinds AcceptedKinds{vcl::tkInteger};
    static constexpr unsigned RefreshInterval = 110; // ms

    using TVemlaSpinEditBinding::TVemlaSpinEditBinding;

    // Shows the property's value.
    void ValueRefresh();

protected:
    // Reports the change (OnChange); then a text that is a whole number is written and the property is
    // read back at once, so a setter that limits or rounds shows its result immediately. Any other text
    // (empty, a lone minus sign on the way to a negative number) writes nothing and stays.
    void Change() override;

private:
    friend TVemlaSpinEditBinding;
    void Refresh() { ValueRefresh(); }
    void PropertyNameChanged() { ValueRefresh(); }
    void ClearDisplay() { SetValue(0); }
};

} // namespace vemla
