// A check list box that shows a set property of another component: one item per element of the set's
// element type, checked while the element is in the set. A click writes the checked items as the set.
#pragma once

#include <vcl/CheckLst.h>

#include "VemlaBinding.h"

namespace vemla {

class TVemlaCheckListBox;
using TVemlaCheckListBoxBinding = TVemlaBinding<TVemlaCheckListBox, vcl::TCheckListBox>;

class TVemlaCheckListBox : public TVemlaCheckListBoxBinding {
    VCL_CLASS(TVemlaCheckListBox, TVemlaCheckListBoxBinding)
public:
    static constexpr vcl::TTypeKinds AcceptedKinds{vcl::tkSet};
    static constexpr unsigned RefreshInterval = 550; // ms

    using TVemlaCheckListBoxBinding::TVemlaCheckListBoxBinding;

    // Checks item i exactly when the set holds the element of ordinal MinValue + i, that is when that
    // bit of the set's value is set. Items whose bit would lie beyond bit 31 are never checked.
    void CheckRefresh();

protected:
    // With the refresh timer off: writes the set of the checked items' elements, reports the click
    // (OnClick), then switches the timer on again. While the control is loading, nothing at all.
    void Click() override;

private:
    friend TVemlaCheckListBoxBinding;
    void Refresh() { CheckRefresh(); }
    void PropertyNameChanged();
    void ClearDisplay() { Clear(); }
};

} // namespace vemla
