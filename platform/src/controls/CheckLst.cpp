// The check list box.
#include <vcl/CheckLst.h>
#include <vcl/Input.h>
#include <vcl/WidgetSet.h>

#include <utility>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TCheckListBox,
    Property("AllowGrayed", &TCheckListBox::GetAllowGrayed, &TCheckListBox::SetAllowGrayed).Default(false),
    Event("OnClickCheck",   &TCheckListBox::FOnClickCheck),
    Publish("Align"), Publish("BorderStyle"), Publish("Color"), Publish("Columns"), Publish("Ctl3D"),
    Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("ExtendedSelect"), Publish("Font"),
    Publish("ImeMode"), Publish("ImeName"), Publish("IntegralHeight"), Publish("ItemHeight"), Publish("Items"),
    Publish("MultiSelect"), Publish("ParentColor"), Publish("ParentCtl3D"), Publish("ParentFont"),
    Publish("ParentShowHint"), Publish("PopupMenu"), Publish("ShowHint"), Publish("Sorted"), Publish("Style"),
    Publish("TabOrder"), Publish("TabStop"), Publish("TabWidth"), Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"),
    Publish("OnDrawItem"), Publish("OnEndDrag"), Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"),
    Publish("OnKeyPress"), Publish("OnKeyUp"), Publish("OnMeasureItem"), Publish("OnMouseDown"),
    Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TCheckListBox)

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TCheckListBox::SetAllowGrayed(bool value) {
    if (value == FAllowGrayed) return;
    FAllowGrayed = value;
    // FCheckPeer tells that the peer is a check list's; the fallback list box peer does not take
    // this call. Items that are grayed already keep their state when the setting goes off.
    if (FCheckPeer)
        UpdatePeer<TCheckListBoxPeer>([&](TCheckListBoxPeer& p) { p.SetAllowGrayed(FAllowGrayed); });
}

// FStates runs parallel to the items, one state each, so its size is the bound here.
void TCheckListBox::CheckIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(FStates.size()))
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

TCheckBoxState TCheckListBox::GetState(int index) const {
    CheckIndex(index);
    return FStates[static_cast<std::size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool value) {
    SetState(index, value ? cbChecked : cbUnchecked);
}

// A change from code reaches the peer but raises no OnClickCheck; that belongs to UserClickCheck.
// AllowGrayed is not consulted either, so cbGrayed can be set at any time.
void TCheckListBox::SetState(int index, TCheckBoxState value) {
    CheckIndex(index);
    auto& state = FStates[static_cast<std::size_t>(index)];
    if (state == value) return;
    state = value;
    UpdateStatesPeer();
}

void TCheckListBox::ClickCheck() {
    FOnClickCheck(this);
}

void TCheckListBox::UserClickCheck(int index) {
    CheckItemIndex(index);
    // With AllowGrayed the round is unchecked, grayed, checked, unchecked. Without it unchecked
    // and checked alternate, and an item that code has grayed goes to checked.
    switch (FStates[static_cast<std::size_t>(index)]) {
    case cbUnchecked:
        SetState(index, FAllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(index, cbUnchecked);
        break;
    case cbGrayed:
        SetState(index, cbChecked);
        break;
    }
    // State and selection are both set before the events, so the handlers find the item current
    // and its new state in place. OnClickCheck comes before the ordinary click.
    SetItemIndex(index);
    ClickCheck();
    Click();
}

// Space toggles the current item and is used up by that. With no item current it goes to the list
// box like other characters.
void TCheckListBox::CharAction(char key) {
    if (key == ' ' && GetItemIndex() >= 0)
        UserClickCheck(GetItemIndex());
    else
        TCustomListBox::CharAction(key);
}

// This and the next hooks keep FStates in step with the items, so that a check stays with its
// item. They change the vector alone; ItemsChanged hands the result to the peer. A new item starts
// unchecked.
void TCheckListBox::ItemInserted(int index) {
    TCustomListBox::ItemInserted(index);
    FStates.insert(FStates.begin() + index, cbUnchecked);
}

// The states behind the deleted one move up by one place, as their items do.
void TCheckListBox::ItemDeleted(int index) {
    TCustomListBox::ItemDeleted(index);
    FStates.erase(FStates.begin() + index);
}

void TCheckListBox::ItemsCleared() {
    TCustomListBox::ItemsCleared();
    FStates.clear();
}

void TCheckListBox::ItemsExchanged(int a, int b) {
    TCustomListBox::ItemsExchanged(a, b);
    std::swap(FStates[static_cast<std::size_t>(a)], FStates[static_cast<std::size_t>(b)]);
}

// Each entry of order is the old index of the item that now stands at that place. States checked,
// unchecked, grayed with order 2, 0, 1 become grayed, checked, unchecked. The result is built in a
// second vector, since writing in place would overwrite states still to be read.
void TCheckListBox::ItemsReordered(const std::vector<std::size_t>& order) {
    TCustomListBox::ItemsReordered(order);
    std::vector<TCheckBoxState> states;
    states.reserve(order.size());
    for (std::size_t from : order) states.push_back(FStates[from]);
    FStates = std::move(states);
}

void TCheckListBox::ItemsChanged() {
    TCustomListBox::ItemsChanged();
    UpdateStatesPeer();
}

void TCheckListBox::UpdateStatesPeer() const {
    // The states go over as a whole, not one by one, so the peer cannot be left with an old count.
    if (FCheckPeer) UpdatePeer<TCheckListBoxPeer>([&](TCheckListBoxPeer& p) { p.SetStates(FStates); });
}

std::unique_ptr<TControlPeer> TCheckListBox::CreatePeer() {
    // Null from the widget set means it has no check list box. The plain list box peer is used
    // then, and the states live on in FStates without being shown through SetStates.
    if (auto peer = WidgetSet().CreateCheckListBoxPeer(*this)) {
        FCheckPeer = true;
        return peer;
    }
    FCheckPeer = false;
    return TCustomListBox::CreatePeer();
}

void TCheckListBox::InitializePeer() {
    TCustomListBox::InitializePeer();
    // The fallback peer has had all it takes from the base class.
    if (!FCheckPeer) return;
    UpdatePeer<TCheckListBoxPeer>([&](TCheckListBoxPeer& p) {
        p.SetAllowGrayed(FAllowGrayed);
        p.SetStates(FStates);
    });
}

namespace input {

// Takes the same path as the space key, events included, once detail::Reach has returned.
void ClickCheck(TCheckListBox& list, int index) {
    detail::Reach(list, "click a check box of");
    list.UserClickCheck(index);
}

} // namespace input

} // namespace vcl
