#include "VemlaListBox.h"

namespace vemla {

// clang-format off
VCL_PUBLISHED(TVemlaListBox,
    VEMLA_BINDING_PROPERTIES(TVemlaListBox),
    Publish("Align"), Publish("BorderStyle"), Publish("Color"), Publish("Columns"), Publish("Ctl3D"),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("ExtendedSelect"),
    Publish("Font"), Publish("ImeMode"), Publish("ImeName"), Publish("IntegralHeight"),
    Publish("ItemHeight"), Publish("Items"), Publish("MultiSelect"), Publish("ParentColor"),
    Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Publish("ShowHint"), Publish("Sorted"), Publish("Style"), Publish("TabOrder"), Publish("TabStop"),
    Publish("TabWidth"), Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"),
    Publish("OnDrawItem"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"),
    Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"), Publish("OnMeasureItem"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TVemlaListBox)

void TVemlaListBox::PropertyNameChanged() {
    if (Loading()) return;
    Clear();
    if (GetPropertyName().empty()) return;
    AddEnumerationNames(PropInfo(), *GetItems());
}

void TVemlaListBox::ItemIndexRefresh() {
    if (!Bound()) return;
    vcl::PPropInfo prop = PropInfo();
    if (prop == nullptr) return;
    const vcl::AnsiString name = vcl::GetEnumName(prop->PropType, vcl::GetOrdProp(GetComponent(), prop));
    vcl::TStrings& items = *GetItems();
    int index = -1;
    if (!name.empty())
        for (int i = 0; i < items.Count(); ++i)
            if (items.Get(i) == name) {
                index = i;
                break;
            }
    AsRefresh([&] { SetItemIndex(index); });
}

void TVemlaListBox::Click() {
    if (Loading()) return;
    const int index = GetItemIndex();
    if (MayWriteBack() && index != -1) {
        vcl::PPropInfo prop = PropInfo();
        if (prop != nullptr) {
            const vcl::Integer ordinal = vcl::GetEnumValue(prop->PropType, GetItems()->Get(index));
            if (ordinal != -1) vcl::SetOrdProp(GetComponent(), prop, ordinal);
        }
    }
    vcl::TCustomListBox::Click();
}

} // namespace vemla
