#include "VemlaRadioGroup.h"

namespace vemla {

// clang-format off
VCL_PUBLISHED(TVemlaRadioGroup,
    VEMLA_BINDING_PROPERTIES(TVemlaRadioGroup),
    Publish("Align"), Publish("Caption"), Publish("Color"), Publish("Columns"), Publish("Ctl3D"),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("Font"), Publish("Items"),
    Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"), Publish("ShowHint"), Publish("TabOrder"), Publish("TabStop"), Publish("Visible"),
    Publish("OnClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TVemlaRadioGroup)

void TVemlaRadioGroup::PropertyNameChanged() {
    if (Loading()) return;
    GetItems()->Clear();
    if (GetPropertyName().empty()) return;
    AddEnumerationNames(PropInfo(), *GetItems());
}

void TVemlaRadioGroup::CheckRefresh() {
    try {
        RefreshWith([this](vcl::PPropInfo prop) { return vcl::GetOrdProp(GetComponent(), prop); },
                    [this](vcl::PPropInfo prop, vcl::Integer ordinal) {
                        const vcl::Int64 position =
                            static_cast<vcl::Int64>(ordinal) - vcl::GetTypeData(prop->PropType)->MinValue;
                        // A value without its button (fewer buttons kept from an older form, a value
                        // outside the type) selects none: the platform would clamp it to the last
                        // button, which stands for another value.
                        const auto index = position >= 0 && position < GetItems()->Count()
                                               ? static_cast<vcl::Integer>(position)
                                               : -1;
                        SetItemIndex(index);
                    });
    } catch (...) {
        // A bound property that cannot be read right now is tried again at the next tick.
    }
}

void TVemlaRadioGroup::Click() {
    if (!Outlives([this] { vcl::TCustomRadioGroup::Click(); })) return;
    const int index = GetItemIndex();
    if (index == -1) return;
    vcl::PPropInfo prop = BoundProp(ForWriteBack);
    if (prop == nullptr) return;
    const vcl::TTypeData* data = vcl::GetTypeData(prop->PropType);
    const vcl::Int64 ordinal = static_cast<vcl::Int64>(data->MinValue) + index;
    if (ordinal > data->MaxValue) return; // no element has that ordinal
    vcl::SetOrdProp(GetComponent(), prop, static_cast<vcl::Integer>(ordinal));
}

} // namespace vemla
