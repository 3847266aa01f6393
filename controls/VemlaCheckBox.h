// A two-state check box that shows an enumeration property of another component, in practice a
// Boolean: checked while the ordinal is not 0. A click writes 1 or 0.
#pragma once

#include <vcl/StdCtrls.h>

#include "VemlaBinding.h"

namespace vemla {

class TVemlaCheckBox;
using TVemlaCheckBoxBinding = TVemlaBinding<TVemlaCheckBox, vcl::TCustomCheckBox>;

class TVemlaCheckBox : public TVemlaCheckBoxBinding {
    VCL_CLASS(TVemlaCheckBox, TVemlaCheckBoxBinding)
public:
    static constexpr vcl::TTypeKinds AcceptedKinds{vcl::tkEnumeration};
    static constexpr unsigned RefreshInterval = 110; // ms

    // Two states only: the grayed state is switched off.
    explicit TVemlaCheckBox(vcl::TComponent* AOwner);

    // Checked exactly when the property's ordinal is not 0.
    void CheckRefresh();

protected:
    // Writes 1 (checked) or 0 (unchecked) when the type has that ordinal, then reports the click. While
    // the control is loading, nothing at all.
    void Click() override;

private:
    friend TVemlaCheckBoxBinding;
    void Refresh() { CheckRefresh(); }
    void PropertyNameChanged() {}
    void ClearDisplay() {}
};

} // namespace vemla
