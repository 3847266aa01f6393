// The radio group: one button per item, at most one selected.
#include <vcl/ExtCtrls.h>
#include <vcl/Input.h>
#include <vcl/WidgetSet.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TCustomRadioGroup,
    Property("Columns",   &TCustomRadioGroup::GetColumns,   &TCustomRadioGroup::SetColumns).Default(1).Public(),
    Property("ItemIndex", &TCustomRadioGroup::GetItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1).Public(),
    Property("Items",     &TCustomRadioGroup::GetItems,     &TCustomRadioGroup::SetItems).Public())

VCL_PUBLISHED(TRadioGroup,
    Publish("Align"), Publish("Caption"), Publish("Color"), Publish("Columns"), Publish("Ctl3D"),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("Font"), Publish("ItemIndex"),
    Publish("Items"), Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"),
    Publish("ParentShowHint"), Publish("PopupMenu"), Publish("ShowHint"), Publish("TabOrder"),
    Publish("TabStop"), Publish("Visible"),
    Publish("OnClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"), Publish("OnEnter"),
    Publish("OnExit"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TRadioGroup)

namespace {
// Upper limit for SetColumns; the lower limit is 1.
constexpr Integer MaxColumns = 16;
}

TCustomRadioGroup::TCustomRadioGroup(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
    SetBounds(0, 0, 185, 105);
    // Edits made directly on the Items list reach the group through this handler, so SetItems
    // needs no update code of its own.
    FItems->SetOnChange(TNotifyEvent(this, &TCustomRadioGroup::ItemsChanged));
}

TCustomRadioGroup::~TCustomRadioGroup() {
    // The list outlives nothing of ours, but it must not call back while the group is half gone.
    FItems->SetOnChange(nullptr);
}

void TCustomRadioGroup::SetColumns(Integer value) {
    // Out-of-range values are limited, not rejected: 0 becomes 1 and 40 becomes 16.
    value = std::clamp<Integer>(value, 1, MaxColumns);
    if (value == FColumns) return;
    FColumns = value;
    UpdatePeer<TRadioGroupPeer>([&](TRadioGroupPeer& p) { p.SetColumns(FColumns); });
}

void TCustomRadioGroup::SetItems(TStrings* value) {
    // The contents are assigned and the list object stays the same, so the change handler remains
    // attached. Null leaves the items as they are.
    if (value != nullptr) FItems->Assign(value);
}

// Stores the index and tells the peer, with no range check and no click. It does not skip an equal
// index, because after the items are replaced the peer must be given the index again.
void TCustomRadioGroup::Select(Integer index) {
    FItemIndex = index;
    UpdatePeer<TRadioGroupPeer>([&](TRadioGroupPeer& p) { p.SetItemIndex(FItemIndex); });
}

void TCustomRadioGroup::SetItemIndex(Integer value) {
    if (Is(csReading) || Is(csLoading)) {
        // The items may not be read yet; Loaded clamps.
        FItemIndex = value;
        return;
    }
    // With three items the range is -1 to 2. With no items it shrinks to -1 to -1, so any value
    // then means no selection.
    value = std::clamp<Integer>(value, -1, FItems->Count() - 1);
    if (value == FItemIndex) return;
    Select(value);
    // A change made from code counts as a click too, but only when the index really changes.
    Click();
}

void TCustomRadioGroup::ItemsChanged(TObject*) {
    if (Is(csReading) || Is(csLoading)) return;
    // The items go to the peer before the index, since the index refers to the new list.
    UpdatePeer<TRadioGroupPeer>([&](TRadioGroupPeer& p) { p.SetItems(*FItems); });
    // Only the upper end needs a limit: index 4 with three items left becomes 2, an emptied list
    // gives -1, and -1 stays -1. No click is raised, as nobody chose the item.
    Select(std::min<Integer>(FItemIndex, FItems->Count() - 1));
}

void TCustomRadioGroup::Loaded() {
    TWinControl::Loaded();
    UpdatePeer<TRadioGroupPeer>([&](TRadioGroupPeer& p) { p.SetItems(*FItems); });
    // The index was stored unchecked while reading, so both ends are limited here: 9 with four
    // items becomes 3, and -5 becomes -1. Loading raises no click.
    Select(std::clamp<Integer>(FItemIndex, -1, FItems->Count() - 1));
}

// Expects an index that is already in range: KeyAction limits it and input::ClickButton checks it.
// Choosing the selected button again does nothing.
void TCustomRadioGroup::UserClickButton(int index) {
    if (index == FItemIndex) return;
    Select(index);
    Click();
}

bool TCustomRadioGroup::WantsKey(Word key, TShiftState) const {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TCustomRadioGroup::KeyAction(Word key, TShiftState) {
    const Integer count = FItems->Count();
    // Without this test, Up in an empty group would go from -1 to 0 and select an item that does
    // not exist.
    if (count == 0) return;
    switch (key) {
    case VK_DOWN:
    case VK_RIGHT:
        // From no selection this goes to item 0. On the last item the index stays the same, so
        // UserClickButton raises no click; the selection does not wrap round.
        UserClickButton(std::min<Integer>(FItemIndex + 1, count - 1));
        break;
    case VK_UP:
    case VK_LEFT:
        // Up from no selection also lands on item 0, since -2 is raised to 0.
        UserClickButton(std::max<Integer>(FItemIndex - 1, 0));
        break;
    default:
        break;
    }
}

std::unique_ptr<TControlPeer> TCustomRadioGroup::CreatePeer() {
    return WidgetSet().CreateRadioGroupPeer(*this);
}

void TCustomRadioGroup::InitializePeer() {
    TWinControl::InitializePeer();
    // Brings a new peer up to the current state, with the items ahead of the index that points
    // into them.
    UpdatePeer<TRadioGroupPeer>([&](TRadioGroupPeer& p) {
        p.SetColumns(FColumns);
        p.SetItems(*FItems);
        p.SetItemIndex(FItemIndex);
    });
}

namespace input {

void ClickButton(TCustomRadioGroup& radio, int index) {
    detail::Reach(radio, "click a button of");
    // Unlike SetItemIndex, a bad index is an error here and is not moved to the nearest item.
    if (index < 0 || index >= radio.GetItems()->Count())
        throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
    radio.UserClickButton(index);
}

} // namespace input

} // namespace vcl
