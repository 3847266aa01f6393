// The designer's read-only viewer of the Items of the four list-type bound controls.
#pragma once

#include <vcl/Buttons.h>
#include <vcl/DsgnIntf.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

namespace vemla {

// The viewer's dialog: a sorted list and a Cancel button, laid out by the form resource
// "TVEMLACONTROLITEMSPROPERTYFORM" of the package.
class TVemlaControlItemsPropertyForm : public vcl::TForm {
    VCL_CLASS(TVemlaControlItemsPropertyForm, vcl::TForm)
public:
    explicit TVemlaControlItemsPropertyForm(vcl::TComponent* AOwner);

    vcl::TPanel* Panel = nullptr;
    vcl::TListBox* lbItems = nullptr;
    vcl::TBitBtn* BitBtn1 = nullptr;
};

// Shows the control's items in the dialog, modally; writes nothing back. An unbound control gets no
// dialog. The value column shows "(TStrings)".
class TVemlaControlItemsProperty : public vcl::TPropertyEditor {
    VCL_CLASS(TVemlaControlItemsProperty, vcl::TPropertyEditor)
public:
    TVemlaControlItemsProperty() = default;
    void Edit() override;
    // The platform's attributes without paMultiSelect, with paDialog.
    vcl::TPropertyAttributes GetAttributes() override;
    vcl::AnsiString GetValue() override;
};

} // namespace vemla
