#include "VemlaComboBox.h"

namespace vemla {

// clang-format off
VCL_PUBLISHED(TVemlaComboBox,
    VEMLA_BINDING_PROPERTIES(TVemlaComboBox),
    Publish("Style"), Publish("Color"), Publish("Ctl3D"), Publish("DragMode"), Publish("DragCursor"),
    Publish("DropDownCount"), Publish("Enabled"), Publish("Font"), Publish("ImeMode"), Publish("ImeName"),
    Publish("ItemHeight"), Publish("Items"), Publish("MaxLength"), Publish("ParentColor"),
    Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Publish("ShowHint"), Publish("Sorted"), Publish("TabOrder"), Publish("TabStop"), Publish("Text"),
    Publish("Visible"),
    Publish("OnChange"), Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"),
    Publish("OnDragOver"), Publish("OnDrawItem"), Publish("OnDropDown"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"),
    Publish("OnMeasureItem"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TVemlaComboBox)

void TVemlaComboBox::PropertyNameChanged() {
    // While a form is read the items stored in it stay.
    if (Loading()) return;
    Clear();
    if (GetPropertyName().empty()) return;
    AddEnumerationNames(PropInfo(), *GetItems());
}

void TVemlaComboBox::TextRefresh() {
    RefreshWith([this](vcl::PPropInfo prop) { return vcl::GetOrdProp(GetComponent(), prop); },
                [this](vcl::PPropInfo prop, vcl::Integer ordinal) {
                    SetText(vcl::GetEnumName(prop->PropType, ordinal));
                });
}

void TVemlaComboBox::Change() {
    if (!Outlives([this] { vcl::TCustomComboBox::Change(); })) return;
    vcl::PPropInfo prop = BoundProp(ForWriteBack);
    if (prop == nullptr) return;
    const vcl::AnsiString text = GetText();
    if (text.empty()) return;
    const vcl::Integer ordinal = vcl::GetEnumValue(prop->PropType, text);
    if (ordinal == -1) return; // the text names no element
    vcl::SetOrdProp(GetComponent(), prop, ordinal);
}

} // namespace vemla
