// A radio group with one button per element of an enumeration property of another component; the
// selected button shows the property's value and a click writes it.
#pragma once

#include <vcl/ExtCtrls.h>

#include "VemlaBinding.h"

namespace vemla {

class TVemlaRadioGroup;
using TVemlaRadioGroupBinding = TVemlaBinding<TVemlaRadioGroup, vcl::TCustomRadioGroup>;

class TVemlaRadioGroup : public TVemlaRadioGroupBinding {
    VCL_CLASS(TVemlaRadioGroup, TVemlaRadioGroupBinding)
public:
    static constexpr vcl::TTypeKinds AcceptedKinds{vcl::tkEnumeration};
    static constexpr unsigned RefreshInterval = 550; // ms

    using TVemlaRadioGroupBinding::TVemlaRadioGroupBinding;

    // Selects button (ordinal - MinValue), the one labelled with the value's name, or none when the group
    // has no such button. Every exception of the read or the selection is ignored: the display stays and
    // polling goes on.
    void CheckRefresh();

protected:
    // Reports the click (OnClick), then writes MinValue + the selected button's position when the type
    // has that ordinal.
    void Click() override;

private:
    friend TVemlaRadioGroupBinding;
    void Refresh() { CheckRefresh(); }
    void PropertyNameChanged();
    void ClearDisplay() { GetItems()->Clear(); }
};

} // namespace vemla
