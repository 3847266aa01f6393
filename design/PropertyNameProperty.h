// The designer's drop-down of property names for the PropertyName of the seven bound controls.
#pragma once

#include <vcl/DsgnIntf.h>

namespace vemla {

// Offers the names of the bound component's published properties that suit the control: the kinds of
// its lookup, except that the check box is offered only enumerations whose lowest element is named
// exactly "False" and the check list box only sets of an enumeration. An unbound control is offered
// nothing. A name typed by hand is stored as it is.
class TPropertyNameProperty : public vcl::TStringProperty {
    VCL_CLASS(TPropertyNameProperty, vcl::TStringProperty)
public:
    TPropertyNameProperty() = default;
    // The platform's attributes without paMultiSelect, with paValueList and paSortList.
    vcl::TPropertyAttributes GetAttributes() override;
    void GetValues(vcl::TGetStrProc Proc) override;
};

} // namespace vemla
