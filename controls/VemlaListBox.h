// A list box that shows an enumeration property of another component as the selected one of the
// enumeration's element names, and writes the name that a person clicks.
#pragma once

#include <vcl/StdCtrls.h>

#include "VemlaBinding.h"

namespace vemla {

class TVemlaListBox;
using TVemlaListBoxBinding = TVemlaBinding<TVemlaListBox, vcl::TCustomListBox>;

class TVemlaListBox : public TVemlaListBoxBinding {
    VCL_CLASS(TVemlaListBox, TVemlaListBoxBinding)
public:
    static constexpr vcl::TTypeKinds AcceptedKinds{vcl::tkEnumeration};
    static constexpr unsigned RefreshInterval = 550; // ms

    using TVemlaListBoxBinding::TVemlaListBoxBinding;

    // Selects the first item whose text is the name of the property's current value, or nothing when
    // no item has that name. Selecting by name (not by position) keeps the display right for a sorted
    // list, a subrange type and items kept from an older form file.
    void ItemIndexRefresh();

protected:
    // Writes the ordinal of the selected item's name, then reports the click (OnClick). While the
    // control is loading, nothing at all.
    void Click() override;

private:
    friend TVemlaListBoxBinding;
    void Refresh() { ItemIndexRefresh(); }
    void PropertyNameChanged();
    void ClearDisplay() { Clear(); }
};

} // namespace vemla
