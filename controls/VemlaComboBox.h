// A combo box that shows an enumeration property of another component by the name of its value and
// offers the enumeration's element names to choose from.
#pragma once

#include <vcl/StdCtrls.h>

#include "VemlaBinding.h"

namespace vemla {

class TVemlaComboBox;
using TVemlaComboBoxBinding = TVemlaBinding<TVemlaComboBox, vcl::TCustomComboBox>;

class TVemlaComboBox : public TVemlaComboBoxBinding {
    VCL_CLASS(TVemlaComboBox, TVemlaComboBoxBinding)
public:
    static constexpr vcl::TTypeKinds AcceptedKinds{vcl::tkEnumeration};
    static constexpr unsigned RefreshInterval = 550; // ms

    using TVemlaComboBoxBinding::TVemlaComboBoxBinding;

    // Shows the name of the property's current value as the text.
    void TextRefresh();

protected:
    // Reports the change (OnChange), then writes the ordinal that the text names, if it names one.
    void Change() override;

private:
    friend TVemlaComboBoxBinding;
    void Refresh() { TextRefresh(); }
    void PropertyNameChanged();
    void ClearDisplay() { Clear(); }
};

} // namespace vemla
