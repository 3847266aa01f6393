/*
 * Publishes and registers the check box, and keeps its mark and the bound property in step.
 * CheckRefresh carries the property's ordinal to the mark; Click carries the mark back and reports
 * the click last.
 */
#include "VemlaCheckBox.h"

namespace vemla {

// clang-format off
VCL_PUBLISHED(TVemlaCheckBox,
    VEMLA_BINDING_PROPERTIES(TVemlaCheckBox),
    Publish("Alignment"), Publish("Caption"), Publish("Checked").Stored(false), Publish("Color"),
    Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("Font"),
    Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"), Publish("Visible"),
    Publish("OnClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TVemlaCheckBox)

TVemlaCheckBox::TVemlaCheckBox(vcl::TComponent* AOwner) : TVemlaCheckBoxBinding(AOwner) {
    SetAllowGrayed(false);
}

void TVemlaCheckBox::CheckRefresh() {
    // Several ordinals share one mark: 2 of a three-element enumeration shows checked, yet
    // unchecking and checking again writes 0, then 1.
    RefreshWith([this](vcl::PPropInfo prop) { return vcl::GetOrdProp(GetComponent(), prop); },
                [this](vcl::PPropInfo, vcl::Integer ordinal) { SetChecked(ordinal != 0); });
}

void TVemlaCheckBox::Click() {
    if (Loading()) return;
    if (vcl::PPropInfo prop = BoundProp(ForWriteBack)) {
        const vcl::Integer value = GetChecked() ? 1 : 0;
        // A range of 0 to 0 rejects value 1, which skips the write but not the report below.
        const vcl::TTypeData* data = vcl::GetTypeData(prop->PropType);
        // A type without that ordinal (a one-element enumeration named by hand) receives nothing.
        if (value >= data->MinValue && value <= data->MaxValue &&
            !Outlives([&] { vcl::SetOrdProp(GetComponent(), prop, value); }))
            return;
    }
    // Reported after the write, so an OnClick handler finds the property already set; an unbound
    // box gets here too.
    vcl::TCustomCheckBox::Click();
}

} // namespace vemla
