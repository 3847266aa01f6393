// A single-line edit that shows a string property of another component and writes every non-empty
// change of its text back at once.
#pragma once

#include <vcl/StdCtrls.h>

#include "VemlaBinding.h"

namespace vemla {

class TVemlaEdit;
using TVemlaEditBinding = TVemlaBinding<TVemlaEdit, vcl::TCustomEdit>;

class TVemlaEdit : public TVemlaEditBinding {
    VCL_CLASS(TVemlaEdit, TVemlaEditBinding)
public:
    static constexpr vcl::TTypeKinds AcceptedKinds{vcl::tkString, vcl::tkLString, vcl::tkWString};
    static constexpr unsigned RefreshInterval = 550; // ms

    using TVemlaEditBinding::TVemlaEditBinding;

    // Shows the property's value as the text.
    void TextRefresh();

protected:
    // Reports the change (OnChange), then writes a non-empty text into the property.
    void Change() override;

private:
    friend TVemlaEditBinding;
    void Refresh() { TextRefresh(); }
    void PropertyNameChanged() { TextRefresh(); }
    void ClearDisplay() { SetText(""); }
};

} // namespace vemla
