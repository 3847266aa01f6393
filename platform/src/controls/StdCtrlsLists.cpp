// The list-type standard controls: the item storage they share, the combo box and the list box.
#include <vcl/Input.h>
#include <vcl/StdCtrls.h>
#include <vcl/WidgetSet.h>

#include <algorithm>
#include <numeric>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TControlItems)

VCL_PUBLISHED(TItemListControl,
    Property("ItemHeight",  &TItemListControl::GetItemHeight, &TItemListControl::SetItemHeight).Public(),
    Property("Items",       &TItemListControl::GetItems,      &TItemListControl::SetItems).Public(),
    Property("Sorted",      &TItemListControl::GetSorted,     &TItemListControl::SetSorted).Default(false).Public(),
    Property("ParentColor", &TControl::GetParentColor,        &TControl::SetParentColor).Default(false).Public(),
    Property("TabStop",     &TWinControl::GetTabStop,         &TWinControl::SetTabStop).Default(true).Public())

VCL_PUBLISHED(TCustomComboBox,
    Property("DropDownCount", &TCustomComboBox::GetDropDownCount, &TCustomComboBox::SetDropDownCount)
                                                                  .Default(8).Public(),
    Property("MaxLength",     &TCustomComboBox::GetMaxLength,     &TCustomComboBox::SetMaxLength).Default(0).Public(),
    Property("Style",         &TCustomComboBox::GetStyle,         &TCustomComboBox::SetStyle).Default(csDropDown).Public(),
    Event("OnChange",         &TCustomComboBox::FOnChange).Public(),
    Event("OnDrawItem",       &TCustomComboBox::FOnDrawItem).Public(),
    Event("OnDropDown",       &TCustomComboBox::FOnDropDown).Public(),
    Event("OnMeasureItem",    &TCustomComboBox::FOnMeasureItem).Public())

VCL_PUBLISHED(TComboBox,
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

VCL_PUBLISHED(TCustomListBox,
    Property("BorderStyle",    &TCustomListBox::GetBorderStyle,    &TCustomListBox::SetBorderStyle)
                                                                   .Type(TypeInfoBorderStyle()).Default(bsSingle).Public(),
    Property("Columns",        &TCustomListBox::GetColumns,        &TCustomListBox::SetColumns).Default(0).Public(),
    Property("ExtendedSelect", &TCustomListBox::GetExtendedSelect, &TCustomListBox::SetExtendedSelect)
                                                                   .Default(true).Public(),
    Property("IntegralHeight", &TCustomListBox::GetIntegralHeight, &TCustomListBox::SetIntegralHeight)
                                                                   .Default(false).Public(),
    Property("MultiSelect",    &TCustomListBox::GetMultiSelect,    &TCustomListBox::SetMultiSelect).Default(false).Public(),
    Property("Style",          &TCustomListBox::GetStyle,          &TCustomListBox::SetStyle).Default(lbStandard).Public(),
    Property("TabWidth",       &TCustomListBox::GetTabWidth,       &TCustomListBox::SetTabWidth).Default(0).Public(),
    Event("OnDrawItem",        &TCustomListBox::FOnDrawItem).Public(),
    Event("OnMeasureItem",     &TCustomListBox::FOnMeasureItem).Public())

VCL_PUBLISHED(TListBox,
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

VCL_REGISTER_CLASSES(TComboBox, TListBox)

// ---------------------------------------------------------------------------------------------------
// TControlItems

int TControlItems::Count() const {
    // The view holds no items of its own: the count and all other access go to the owning
    // control's FItems, so the two cannot disagree.
    return static_cast<int>(FControl->FItems.size());
}

// A bad index throws from CheckItemIndex before the vector is touched, because operator[] itself
// does no checking.
AnsiString TControlItems::Get(int index) const {
    FControl->CheckItemIndex(index);
    return FControl->FItems[static_cast<std::size_t>(index)].S;
}

void TControlItems::Put(int index, const AnsiString& s) {
    // The item keeps its place and its selection.
    FControl->CheckItemIndex(index);
    FControl->FItems[static_cast<std::size_t>(index)].S = s;
    // Within a batch update the report is held back; SetUpdateState sends a single one at the end.
    if (!FControl->FUpdating) FControl->ItemsChanged();
}

TObject* TControlItems::GetObject(int index) const {
    FControl->CheckItemIndex(index);
    return FControl->FItems[static_cast<std::size_t>(index)].Object;
}

// Changes only the attached object. The text, the order and the selection stay as they were, so
// ItemsChanged is not called.
void TControlItems::PutObject(int index, TObject* object) {
    FControl->CheckItemIndex(index);
    FControl->FItems[static_cast<std::size_t>(index)].Object = object;
}

// Accepts an index equal to the count, which appends. The index is used as given even when the
// control is sorted; choosing a sorted place is the work of Add.
void TControlItems::Insert(int index, const AnsiString& s) {
    FControl->CheckItemIndex(index, true);
    FControl->FItems.insert(FControl->FItems.begin() + index, TItemListControl::TItem{s});
    // Runs during a batch too, since FItemIndex must follow its item at once. Only the report on
    // the next line can wait.
    FControl->ItemInserted(index);
    if (!FControl->FUpdating) FControl->ItemsChanged();
}

// The item is erased first, so ItemDeleted works with a list that is already shorter and gets the
// place the item used to have.
void TControlItems::Delete(int index) {
    FControl->CheckItemIndex(index);
    FControl->FItems.erase(FControl->FItems.begin() + index);
    FControl->ItemDeleted(index);
    if (!FControl->FUpdating) FControl->ItemsChanged();
}

void TControlItems::Clear() {
    FControl->FItems.clear();
    // The control resets its positions before ItemsChanged, so the peer is not sent an index into
    // items that no longer exist.
    FControl->ItemsCleared();
    if (!FControl->FUpdating) FControl->ItemsChanged();
}

// Returns the place the item landed in. With "apple" and "pear" in a sorted control, adding
// "banana" gives 1; in an unsorted one it gives 2.
int TControlItems::Add(const AnsiString& s) {
    const int at = FControl->FSorted ? FControl->SortedPosition(s) : Count();
    Insert(at, s);
    return at;
}

// Both indexes are checked before anything moves, so a bad second index leaves the list unchanged.
// Whole items are swapped, and the object and the selected flag travel with the text.
void TControlItems::Exchange(int a, int b) {
    FControl->CheckItemIndex(a);
    FControl->CheckItemIndex(b);
    std::swap(FControl->FItems[static_cast<std::size_t>(a)], FControl->FItems[static_cast<std::size_t>(b)]);
    FControl->ItemsExchanged(a, b);
    if (!FControl->FUpdating) FControl->ItemsChanged();
}

// Ending an update reports once for the whole batch. That report is sent even if nothing was
// changed in between.
void TControlItems::SetUpdateState(bool updating) {
    FControl->FUpdating = updating;
    if (!updating) FControl->ItemsChanged();
}

// ---------------------------------------------------------------------------------------------------
// TItemListControl

TItemListControl::TItemListControl(TComponent* AOwner)
    : TWinControl(AOwner), FItemsView(std::make_unique<TControlItems>(*this)) {
    // These two calls match the defaults the property table declares for TabStop and ParentColor.
    SetTabStop(true);
    SetParentColor(false);
}

TItemListControl::~TItemListControl() = default;

// Null is ignored and leaves the items alone. The control keeps its own view object and has it
// take over the contents, so references to the view stay valid.
void TItemListControl::SetItems(TStrings* value) {
    if (value != nullptr) FItemsView->Assign(value);
}

// Sorts the present items when switched on. Switching it off leaves them in the order they have,
// and fewer than two items need no work.
void TItemListControl::SetSorted(bool value) {
    if (value == FSorted) return;
    FSorted = value;
    if (!FSorted || FItems.size() < 2) return;
    // Indexes are sorted rather than the items, so the old place of each item stays known. For
    // "c", "a", "b" the order becomes 1, 2, 0. The stable sort keeps items that compare equal in
    // their former order.
    std::vector<std::size_t> order(FItems.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return CompareText(FItems[a].S, FItems[b].S) < 0; });
    std::vector<TItem> sorted;
    sorted.reserve(FItems.size());
    Integer focus = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Finds where the current item went: in that example an FItemIndex of 0 is met at i = 2
        // and becomes 2. An index of -1 matches nothing and stays -1.
        if (static_cast<Integer>(order[i]) == FItemIndex) focus = static_cast<Integer>(i);
        sorted.push_back(std::move(FItems[order[i]]));
    }
    FItems = std::move(sorted);
    FItemIndex = focus;
    // Called once FItems and FItemIndex are both in the new order. In the vector passed on, entry
    // i is the old index of the item now at i.
    ItemsReordered(order);
    if (!FUpdating) ItemsChanged();
}

// Zero and negative heights are dropped without an error, and the previous height stays.
void TItemListControl::SetItemHeight(Integer value) {
    if (value > 0) FItemHeight = value;
}

// With three items, 0 to 2 pass, and 3 passes only for an insert. Anything else throws, so callers
// should check before they change any state.
void TItemListControl::CheckItemIndex(int index, bool forInsert) const {
    const int limit = static_cast<int>(FItems.size()) + (forInsert ? 1 : 0);
    if (index < 0 || index >= limit)
        throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

// A binary search, so it relies on the items already being in CompareText order. With "a", "b",
// "c" and a new "b" it returns 2.
int TItemListControl::SortedPosition(std::string_view s) const {
    // After the items that compare equal, so equal items keep the order they were added in.
    auto it = std::upper_bound(FItems.begin(), FItems.end(), s, [](std::string_view v, const TItem& item) {
        return CompareText(v, item.S) < 0;
    });
    return static_cast<int>(it - FItems.begin());
}

// An insert at or before the current item pushes it down by one: with index 2, inserting at 2
// gives 3, and inserting at 3 leaves 2. An index of -1 is below any valid place and stays.
void TItemListControl::ItemInserted(int index) {
    if (FItemIndex >= index) ++FItemIndex;
}

// Deleting the current item leaves none current; its neighbour does not take over. Deleting an
// earlier one moves the index down with its item.
void TItemListControl::ItemDeleted(int index) {
    if (FItemIndex == index)
        FItemIndex = -1;
    else if (FItemIndex > index)
        --FItemIndex;
}

void TItemListControl::ItemsCleared() {
    FItemIndex = -1;
}

// The current index follows the item, not the place, so the same text stays current after the
// swap.
void TItemListControl::ItemsExchanged(int a, int b) {
    if (FItemIndex == a)
        FItemIndex = b;
    else if (FItemIndex == b)
        FItemIndex = a;
}

// Does nothing at this level. The combo box and the list box override it, and SelectionChanged
// below, to pass the state to their own peers.
void TItemListControl::ItemsChanged() {}

void TItemListControl::SelectionChanged() {}

// ---------------------------------------------------------------------------------------------------
// TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TItemListControl(AOwner) {
    SetBounds(0, 0, 145, 21);
}

// Changing to csDropDownList replaces free text with the current item's text, or with nothing if
// no item is current. The editor and the stored text are brought in line before the peer learns of
// the new style.
void TCustomComboBox::SetStyle(TComboBoxStyle value) {
    if (value == FStyle) return;
    FStyle = value;
    // A drop-down list shows nothing but an item.
    if (FStyle == csDropDownList) {
        const AnsiString shown =
            FItemIndex >= 0 ? FItems[static_cast<std::size_t>(FItemIndex)].S : AnsiString();
        FEditor.Assign(shown);
        StoreText(shown);
    }
    UpdatePeer<TComboBoxPeer>([&](TComboBoxPeer& p) { p.SetStyle(FStyle); });
}

void TCustomComboBox::SetDropDownCount(Integer value) {
    if (value == FDropDownCount) return;
    FDropDownCount = value;
    UpdatePeer<TComboBoxPeer>([&](TComboBoxPeer& p) { p.SetDropDownCount(FDropDownCount); });
}

// Negative limits become 0, which TypeCharacters treats as no limit. Text that is already longer
// is not cut here.
void TCustomComboBox::SetMaxLength(Integer value) {
    if (value < 0) value = 0;
    if (value == FMaxLength) return;
    FMaxLength = value;
    UpdatePeer<TComboBoxPeer>([&](TComboBoxPeer& p) { p.SetMaxLength(FMaxLength); });
}

// An index out of range means no item, and empties the text in every style. There is no early
// return for an equal index, so setting it again brings back the item's text after an edit. Unlike
// UserSelect, it calls neither Click nor Change.
void TCustomComboBox::SetItemIndex(Integer value) {
    if (value < 0 || value >= static_cast<Integer>(FItems.size())) value = -1;
    FItemIndex = value;
    const AnsiString shown = value >= 0 ? FItems[static_cast<std::size_t>(value)].S : AnsiString();
    FEditor.Assign(shown);
    StoreText(shown);
    SelectionChanged();
}

// DropDown runs on opening only, after the flag and the peer are set. Closing a list that is
// already closed returns at once, which lets KeyAction call this without asking.
void TCustomComboBox::SetDroppedDown(bool value) {
    if (value == FDroppedDown) return;
    FDroppedDown = value;
    UpdatePeer<TComboBoxPeer>([&](TComboBoxPeer& p) { p.SetDroppedDown(FDroppedDown); });
    if (FDroppedDown) DropDown();
}

// Moving the start also collapses the selection to length 0, so a caller who wants a range sets
// the start first and the length second. The peer gets the values FEditor reports, not the
// argument.
void TCustomComboBox::SetSelStart(Integer value) {
    FEditor.SetSelection(value, 0);
    UpdatePeer<TComboBoxPeer>(
        [&](TComboBoxPeer& p) { p.SetSelection(FEditor.SelStart(), FEditor.SelLength()); });
}

void TCustomComboBox::SetSelLength(Integer value) {
    FEditor.SetSelection(FEditor.SelStart(), value);
    UpdatePeer<TComboBoxPeer>(
        [&](TComboBoxPeer& p) { p.SetSelection(FEditor.SelStart(), FEditor.SelLength()); });
}

void TCustomComboBox::SelectAll() {
    FEditor.SetSelection(0, FEditor.Length());
    UpdatePeer<TComboBoxPeer>(
        [&](TComboBoxPeer& p) { p.SetSelection(FEditor.SelStart(), FEditor.SelLength()); });
}

void TCustomComboBox::Clear() {
    SetText("");
    FItemsView->Clear();
}

// Arrow keys are claimed at all times, Return and Escape only while the list is open. With the
// list closed those two are left unclaimed.
bool TCustomComboBox::WantsKey(Word key, TShiftState) const {
    if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) return true;
    // An open list takes Return and Escape to close itself.
    return FDroppedDown && (key == VK_RETURN || key == VK_ESCAPE);
}

void TCustomComboBox::Change() {
    FOnChange(this);
}

void TCustomComboBox::DropDown() {
    FOnDropDown(this);
}

// The path for a choice made by the user, as opposed to SetItemIndex. The index, editor, stored
// text and peer are all settled before Click and Change, so handlers see the finished selection.
void TCustomComboBox::UserSelect(int index) {
    CheckItemIndex(index);
    FItemIndex = index;
    const AnsiString shown = FItems[static_cast<std::size_t>(index)].S;
    FEditor.Assign(shown);
    StoreText(shown);
    SelectionChanged();
    // OnClick may free the combo box; then there is no change to report.
    const input::detail::TFreeWatch watch(*this);
    Click();
    if (!watch.Gone()) Change();
}

// In a drop-down list the text must be that of an item: a match returns the item's own spelling,
// and no match returns an empty string. Other styles accept the value as it is.
TCaption TCustomComboBox::AdjustText(const TCaption& value) const {
    if (FStyle != csDropDownList) return value;
    const int i = FItemsView->IndexOf(value);
    return i >= 0 ? FItems[static_cast<std::size_t>(i)].S : AnsiString();
}

void TCustomComboBox::MatchItemToText() {
    // The selection is the item the text names (ignoring case), the current one among equal names.
    const AnsiString& text = GetText();
    // Without this test, equal names would jump to the first: with "a" and "A" and index 1, the
    // text "a" keeps 1, where IndexOf could give 0.
    if (FItemIndex >= 0 && SameText(FItems[static_cast<std::size_t>(FItemIndex)].S, text)) return;
    FItemIndex = FItemsView->IndexOf(text);
}

// Handles text that was set from outside the editor, so FEditor is loaded first and the matching
// item is looked up next. Change comes last, when text and index agree.
void TCustomComboBox::TextChanged() {
    FEditor.Assign(GetText());
    MatchItemToText();
    TItemListControl::TextChanged();
    SelectionChanged();
    Change();
}

// The counterpart of TextChanged for edits made in FEditor. The editor already holds the new text
// and is not assigned again. If the text is the same, only the selection goes to the peer, and the
// result is false.
bool TCustomComboBox::EditorChanged() {
    if (FEditor.Text() == GetText()) {
        UpdatePeer<TComboBoxPeer>(
            [&](TComboBoxPeer& p) { p.SetSelection(FEditor.SelStart(), FEditor.SelLength()); });
        return false;
    }
    StoreText(FEditor.Text());
    MatchItemToText();
    SelectionChanged();
    Change();
    return true;
}

bool TCustomComboBox::TypeCharacters(std::string_view chars) {
    if (FStyle == csDropDownList) {
        // Each character selects the next item that starts with it, as a person's choice.
        bool any = false;
        const int count = static_cast<int>(FItems.size());
        for (char c : chars) {
            // The search starts after the current item and wraps round, so repeating a letter
            // walks through its matches. With three items and index 2, step 1 gives (2 + 1 + 3) %
            // 3 = 0. The last step returns to the current item. An empty list never enters the
            // loop, so there is no division by zero.
            for (int step = 1; step <= count; ++step) {
                const int i = (FItemIndex + step + count) % count;
                const AnsiString& s = FItems[static_cast<std::size_t>(i)].S;
                if (!s.empty() && CompareText(s.substr(0, 1), std::string_view(&c, 1)) == 0) {
                    UserSelect(i);
                    any = true;
                    break;
                }
            }
        }
        return any;
    }
    std::string_view fits = chars;
    if (FMaxLength > 0) {
        // Selected text is about to be replaced, so its length counts as free. With a limit of 10,
        // a length of 8 and 3 selected, the room is 10 - (8 - 3) = 5. Text already over the limit
        // gives a negative room, which is raised to 0.
        const Integer room = FMaxLength - (FEditor.Length() - FEditor.SelLength());
        fits = Utf8Prefix(chars, std::max<Integer>(room, 0));
    }
    // Stops only if there is nothing to insert and nothing selected. With a selection, the edit
    // goes on even when no character fits, and the selected text is removed.
    if (fits.empty() && FEditor.SelLength() == 0) return false;
    FEditor.ReplaceSelection(fits);
    return EditorChanged();
}

// From no current item, Down takes the first one, as -1 + 1 is 0, and Up does nothing. At either
// end of the list the key has no effect and so causes no click.
void TCustomComboBox::KeyAction(Word key, TShiftState) {
    const int count = static_cast<int>(FItems.size());
    switch (key) {
    case VK_DOWN:
        if (FItemIndex + 1 < count) UserSelect(FItemIndex + 1);
        break;
    case VK_UP:
        if (FItemIndex > 0) UserSelect(FItemIndex - 1);
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        SetDroppedDown(false);
        break;
    case VK_DELETE:
        // The style is tested first, so the editor of a drop-down list is never altered by this
        // key. EditorChanged follows only when DeleteForward returns true.
        if (FStyle != csDropDownList && FEditor.DeleteForward()) EditorChanged();
        break;
    default:
        break;
    }
}

// Backspace edits, other control characters and 0x7F are dropped, and the rest is typed. The cast
// matters where char is signed: a byte of 0x80 or above would be negative and fail the comparison.
void TCustomComboBox::CharAction(char key) {
    if (key == '\b') {
        if (FStyle != csDropDownList && FEditor.DeleteBackward()) EditorChanged();
    } else if (static_cast<unsigned char>(key) >= 0x20 && key != 0x7F) {
        TypeCharacters(std::string_view(&key, 1));
    }
}

std::unique_ptr<TControlPeer> TCustomComboBox::CreatePeer() {
    return WidgetSet().CreateComboBoxPeer(*this);
}

// The items go to the peer before the item index that refers to them. The open state is sent
// directly, so building a peer does not run DropDown again.
void TCustomComboBox::InitializePeer() {
    TItemListControl::InitializePeer();
    UpdatePeer<TComboBoxPeer>([&](TComboBoxPeer& p) {
        p.SetStyle(FStyle);
        p.SetDropDownCount(FDropDownCount);
        p.SetMaxLength(FMaxLength);
        p.SetItems(*FItemsView);
        p.SetItemIndex(FItemIndex);
        p.SetSelection(FEditor.SelStart(), FEditor.SelLength());
        p.SetDroppedDown(FDroppedDown);
    });
}

void TCustomComboBox::ItemDeleted(int index) {
    // Must be read before the inherited call, which resets FItemIndex to -1 when the current item
    // is deleted.
    const bool wasSelected = FItemIndex == index;
    TItemListControl::ItemDeleted(index);
    if (wasSelected && FStyle == csDropDownList) {
        FEditor.Assign("");
        StoreText("");
    }
}

// A drop-down list cannot show text without an item, so its text goes too. In the other styles the
// text may be the user's own and is kept.
void TCustomComboBox::ItemsCleared() {
    TItemListControl::ItemsCleared();
    if (FStyle == csDropDownList) {
        FEditor.Assign("");
        StoreText("");
    }
}

// The index is sent again after the items, because an insert or a delete may have moved it.
void TCustomComboBox::ItemsChanged() {
    UpdatePeer<TComboBoxPeer>([&](TComboBoxPeer& p) {
        p.SetItems(*FItemsView);
        p.SetItemIndex(FItemIndex);
    });
}

void TCustomComboBox::SelectionChanged() {
    UpdatePeer<TComboBoxPeer>([&](TComboBoxPeer& p) { p.SetItemIndex(FItemIndex); });
}

// ---------------------------------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner) : TItemListControl(AOwner) {
    SetBounds(0, 0, 121, 97);
}

void TCustomListBox::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    UpdatePeer<TListBoxPeer>([&](TListBoxPeer& p) { p.SetBorderStyle(FBorderStyle); });
}

void TCustomListBox::SetColumns(Integer value) {
    if (value < 0) value = 0;
    if (value == FColumns) return;
    FColumns = value;
    UpdatePeer<TListBoxPeer>([&](TListBoxPeer& p) { p.SetColumns(FColumns); });
}

// Leaving multiple selection keeps at most one item selected, the current one, even if it was not
// selected before. With no current item all flags are cleared.
void TCustomListBox::SetMultiSelect(bool value) {
    if (value == FMultiSelect) return;
    FMultiSelect = value;
    if (!FMultiSelect)
        for (std::size_t i = 0; i < FItems.size(); ++i)
            FItems[i].Selected = static_cast<Integer>(i) == FItemIndex;
    UpdatePeer<TListBoxPeer>([&](TListBoxPeer& p) { p.SetMultiSelect(FMultiSelect, FExtendedSelect); });
    SelectionChanged();
}

void TCustomListBox::SetStyle(TListBoxStyle value) {
    FStyle = value;
}

// A negative width is stored as 0.
void TCustomListBox::SetTabWidth(Integer value) {
    FTabWidth = value < 0 ? 0 : value;
}

// Does not check the index and does not tell the peer. Callers pass a valid index and call
// SelectionChanged afterwards.
void TCustomListBox::SelectOnly(int index) {
    for (auto& item : FItems) item.Selected = false;
    FItems[static_cast<std::size_t>(index)].Selected = true;
    FItemIndex = index;
}

// An index out of range clears the whole selection in both modes. A valid one is added to the
// selection in multiple mode and replaces it in single mode. No Click is made, unlike in
// UserSelect.
void TCustomListBox::SetItemIndex(Integer value) {
    if (value < 0 || value >= static_cast<Integer>(FItems.size())) {
        for (auto& item : FItems) item.Selected = false;
        FItemIndex = -1;
    } else if (FMultiSelect) {
        FItems[static_cast<std::size_t>(value)].Selected = true;
        FItemIndex = value;
    } else {
        SelectOnly(value);
    }
    SelectionChanged();
}

bool TCustomListBox::GetSelected(int index) const {
    if (index < 0 || index >= static_cast<int>(FItems.size()))
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return FItems[static_cast<std::size_t>(index)].Selected;
}

// In multiple mode only the item's flag changes and FItemIndex stays. In single mode true moves
// the selection here, while false has an effect only on the current item.
void TCustomListBox::SetSelected(int index, bool value) {
    if (index < 0 || index >= static_cast<int>(FItems.size()))
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    if (FMultiSelect) {
        FItems[static_cast<std::size_t>(index)].Selected = value;
    } else if (value) {
        SelectOnly(index);
    } else if (FItemIndex == index) {
        FItems[static_cast<std::size_t>(index)].Selected = false;
        FItemIndex = -1;
    }
    SelectionChanged();
}

Integer TCustomListBox::GetSelCount() const {
    return static_cast<Integer>(
        std::count_if(FItems.begin(), FItems.end(), [](const TItem& i) { return i.Selected; }));
}

void TCustomListBox::SetTopIndex(Integer value) {
    // For an empty list the upper bound would be -1, so it is raised to 0 to keep the range valid
    // for std::clamp. With five items, 9 becomes 4.
    value = std::clamp<Integer>(value, 0, std::max<Integer>(static_cast<Integer>(FItems.size()) - 1, 0));
    if (value == FTopIndex) return;
    FTopIndex = value;
    UpdatePeer<TListBoxPeer>([&](TListBoxPeer& p) { p.SetTopIndex(FTopIndex); });
}

void TCustomListBox::Clear() {
    FItemsView->Clear();
}

bool TCustomListBox::WantsKey(Word key, TShiftState) const {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TCustomListBox::UserClickItem(int index, TShiftState shift) {
    CheckItemIndex(index);
    auto& item = FItems[static_cast<std::size_t>(index)];
    if (!FMultiSelect) {
        SelectOnly(index);
        FAnchor = index;
    } else if (!FExtendedSelect || shift.Contains(ssCtrl)) {
        item.Selected = !item.Selected;
        FItemIndex = index;
        FAnchor = index;
    } else if (shift.Contains(ssShift) && FAnchor >= 0) {
        // Selects from the anchor to the clicked item and clears the rest. FAnchor stays, so the
        // range can be redrawn: with anchor 2, a click on 5 selects 2 to 5, and a following one on
        // 0 selects 0 to 2.
        const int lo = std::min(FAnchor, index), hi = std::max(FAnchor, index);
        for (int i = 0; i < static_cast<int>(FItems.size()); ++i)
            FItems[static_cast<std::size_t>(i)].Selected = i >= lo && i <= hi;
        FItemIndex = index;
    } else {
        SelectOnly(index);
        FAnchor = index;
    }
    SelectionChanged();
    Click();
}

// Selects this one item in both modes and makes it the anchor for a later Shift range. The peer is
// updated before Click, so a handler finds the selection complete.
void TCustomListBox::UserSelect(int index) {
    CheckItemIndex(index);
    SelectOnly(index);
    FAnchor = index;
    SelectionChanged();
    Click();
}

void TCustomListBox::KeyAction(Word key, TShiftState) {
    const int count = static_cast<int>(FItems.size());
    // With no items count - 1 would be -1, and the target could not be used as an index below.
    if (count == 0) return;
    int target = -1;
    switch (key) {
    case VK_DOWN:
        target = std::min(FItemIndex + 1, count - 1);
        break;
    case VK_UP:
        target = std::max(FItemIndex - 1, 0);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        return;
    }
    // At the end of the list Down gives the same target and is ignored. The flag is tested too,
    // since a toggle can leave the current item unselected, and the key should then select it.
    if (target != FItemIndex || !FItems[static_cast<std::size_t>(target)].Selected) UserSelect(target);
}

std::unique_ptr<TControlPeer> TCustomListBox::CreatePeer() {
    return WidgetSet().CreateListBoxPeer(*this);
}

void TCustomListBox::InitializePeer() {
    TItemListControl::InitializePeer();
    UpdatePeer<TListBoxPeer>([&](TListBoxPeer& p) {
        p.SetBorderStyle(FBorderStyle);
        p.SetColumns(FColumns);
        p.SetMultiSelect(FMultiSelect, FExtendedSelect);
        p.SetItems(*FItemsView);
        p.SetTopIndex(FTopIndex);
    });
    // The current index and the selected flags go by position, so they are sent after the items.
    SelectionChanged();
}

// The anchor follows its item as FItemIndex does, and is lost with it. At -1 a Shift click acts as
// a plain one.
void TCustomListBox::ItemDeleted(int index) {
    TItemListControl::ItemDeleted(index);
    if (FAnchor == index)
        FAnchor = -1;
    else if (FAnchor > index)
        --FAnchor;
}

void TCustomListBox::ItemsCleared() {
    TItemListControl::ItemsCleared();
    FAnchor = -1;
    FTopIndex = 0;
}

// The selection is sent again with each new set of items, because the flags are passed by position
// and positions may have shifted.
void TCustomListBox::ItemsChanged() {
    UpdatePeer<TListBoxPeer>([&](TListBoxPeer& p) { p.SetItems(*FItemsView); });
    SelectionChanged();
}

void TCustomListBox::SelectionChanged() {
    UpdatePeer<TListBoxPeer>([&](TListBoxPeer& p) {
        // The peer gets one flag for each item, in item order, next to the current index. In
        // multiple mode the two are independent: the current item need not be selected.
        std::vector<bool> selected;
        selected.reserve(FItems.size());
        for (const auto& item : FItems) selected.push_back(item.Selected);
        p.SetItemIndex(FItemIndex);
        p.SetSelection(selected);
    });
}

} // namespace vcl
