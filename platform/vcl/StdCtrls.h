// The standard controls: edit, memo, combo box, list box, check box, radio button, button, label,
// group box and scroll bar.
//
// Each TCustom... base declares its properties with the platform's defaults and stored rules but
// publishes none of them; the concrete class (TEdit, TComboBox, ...) publishes the usual set, and a
// descendant of the base publishes its own choice with Publish("MaxLength").
//
// What a control reports, and when:
//
// - Edit, combo box: Change() (OnChange) whenever the text changes, by typing (once per character) or by
//   an assignment of Text that changes it. An assignment of the text already shown reports nothing.
// - Combo box: a person's choice of an item sets Text to the item and ItemIndex to its position, then
//   reports Click() and Change(); assigning ItemIndex in code shows the item's text and reports nothing.
// - List box: assigning ItemIndex selects the item at that position, or nothing (-1) for a position
//   outside 0..Count-1, and reports nothing; a person's click selects, then reports Click().
// - Check box: a change of State (also through Checked) reports Click(), unless clicks are disabled; a
//   person's click toggles (unchecked, checked, grayed when AllowGrayed) and so reports Click().
//
// Change and Click are protected virtual methods ("dynamic methods"): a descendant overrides them and
// calls the inherited one, which fires the event.
#pragma once

#include <memory>
#include <vector>

#include <vcl/Controls.h>

namespace vcl {

class TEditPeer;
class TComboBoxPeer;
class TListBoxPeer;
class TCheckBoxPeer;

VCL_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)
VCL_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)
VCL_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable)
VCL_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)
VCL_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
VCL_ENUM(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused)
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

// (Control, Index, Rect, State)
VCL_EVENT_TYPE(TDrawItemEvent, TWinControl*, Integer, TRect, TOwnerDrawState);
// (Control, Index, Height)
VCL_EVENT_TYPE(TMeasureItemEvent, TWinControl*, Integer, Integer&);

// ---------------------------------------------------------------------------------------------------
// Text editing shared by the edit and the combo box's edit part.
//
// Positions and lengths count characters (UTF-8 code points), not bytes. The caret is the end of the
// selection; typing replaces the selection.
class TTextEditor {
public:
    const AnsiString& Text() const { return FText; }
    // Replaces the whole text; the caret goes to its end.
    void Assign(const AnsiString& text);
    Integer Length() const;
    Integer SelStart() const { return FSelStart; }
    Integer SelLength() const { return FSelLength; }
    // Clamped to the text.
    void SetSelection(Integer start, Integer length);
    AnsiString SelText() const;
    // The text with the selection replaced by s, and the caret after s.
    void ReplaceSelection(std::string_view s);
    // Backspace / Delete: removes the selection, else the character before / after the caret. False
    // when there was nothing to remove.
    bool DeleteBackward();
    bool DeleteForward();

private:
    std::size_t ByteOffset(Integer chars) const;
    AnsiString FText;
    Integer FSelStart = 0;
    Integer FSelLength = 0;
};

// Number of UTF-8 code points in s (a byte that starts no valid sequence counts as one).
Integer Utf8Length(std::string_view s);
// The first count code points of s.
std::string_view Utf8Prefix(std::string_view s, Integer count);

// ---------------------------------------------------------------------------------------------------
// Edit

class TCustomEdit : public TWinControl {
    VCL_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* AOwner);

    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    // Kept for form files; the height is the widgetset's to fit to the font.
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // Applied to typed and assigned text; switching it converts the current text (reported as a change
    // when that changes it). Letters outside ASCII keep their case.
    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value) { FHideSelection = value; }
    // Characters that typing may bring the text to; 0 means no limit. Assigned text is not cut.
    Integer GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer value);
    bool GetOEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool value) { FOEMConvert = value; }
    // Shown instead of each character when not 0; Text keeps the real characters.
    char GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char value);
    // Refuses typing and deleting by a person; Text can still be assigned.
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    bool GetModified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    Integer GetSelStart() const { return FEditor.SelStart(); }
    void SetSelStart(Integer value);
    Integer GetSelLength() const { return FEditor.SelLength(); }
    void SetSelLength(Integer value);
    AnsiString GetSelText() const { return FEditor.SelText(); }
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(""); }

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }

    bool WantsKey(Word key, TShiftState shift) const override;

protected:
    friend struct input::detail::TAccess;

    // Fires OnChange. Called for every change of the text.
    virtual void Change();

    TCaption AdjustText(const TCaption& value) const override;
    void TextChanged() override;
    void DoEnter() override;
    void KeyAction(Word key, TShiftState shift) override;
    void CharAction(char key) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TNotifyEvent FOnChange;

    // Typing: CharCase, ReadOnly and MaxLength apply; false when refused or nothing changed.
    bool TypeCharacters(std::string_view chars);

private:
    bool DeleteBackward();
    bool DeleteForward();
    void EditorChanged(); // the editor's text became the control's text: store, report
    void UpdatePeerSelection() const;

    TTextEditor FEditor;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    TBorderStyle FBorderStyle = bsSingle;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    Integer FMaxLength = 0;
    bool FOEMConvert = false;
    char FPasswordChar = '\0';
    bool FReadOnly = false;
    bool FModified = false;
};

class TEdit : public TCustomEdit {
    VCL_CLASS(TEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
};

// ---------------------------------------------------------------------------------------------------
// Item lists of the combo box and the list box.
//
// The control owns its items; Items is a TStrings view of them that keeps the selection on the item it
// belongs to: inserting before the selected item moves the selection with it, deleting the selected item
// leaves nothing selected, Clear empties items and selection. Add in a Sorted control inserts at the
// sorted place (case-insensitive, after equal items). Every change reaches the peer (once per
// BeginUpdate/EndUpdate bracket).
class TItemListControl;

class TControlItems final : public TStrings {
    VCL_CLASS(TControlItems, TStrings)
public:
    explicit TControlItems(TItemListControl& control) : FControl(&control) {}

    int Count() const override;
    AnsiString Get(int index) const override;
    void Put(int index, const AnsiString& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const AnsiString& s) override;
    void Exchange(int a, int b) override;

protected:
    void SetUpdateState(bool updating) override;

private:
    TItemListControl* FControl;
};

// The item storage and selection bookkeeping of the two list-type controls.
class TItemListControl : public TWinControl {
    VCL_CLASS(TItemListControl, TWinControl)
public:
    explicit TItemListControl(TComponent* AOwner);
    ~TItemListControl() override;

    TStrings* GetItems() const { return FItemsView.get(); }
    // Copies the strings (and their objects).
    void SetItems(TStrings* value);
    bool GetSorted() const { return FSorted; }
    // Sorting keeps the selection on the items that had it.
    void SetSorted(bool value);
    Integer GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(Integer value);

protected:
    friend class TControlItems;
    struct TItem {
        AnsiString S;
        TObject* Object = nullptr;
        bool Selected = false;
    };

    // Hooks for the selection: the item at index was inserted / deleted / the list was emptied / two
    // items swapped. The base keeps FItemIndex on its item.
    virtual void ItemInserted(int index);
    virtual void ItemDeleted(int index);
    virtual void ItemsCleared();
    virtual void ItemsExchanged(int a, int b);
    // Sorted put the items in order: item i is the one that stood at order[i] before.
    virtual void ItemsReordered(const std::vector<std::size_t>& /*order*/) {}
    // The items changed (outside an update bracket): tell the peer.
    virtual void ItemsChanged();
    // Tell the peer about the selection.
    virtual void SelectionChanged();
    void CheckItemIndex(int index, bool forInsert = false) const;
    int SortedPosition(std::string_view s) const;

    std::vector<TItem> FItems;
    Integer FItemIndex = -1;
    bool FSorted = false;
    Integer FItemHeight = 13;
    bool FUpdating = false;
    std::unique_ptr<TControlItems> FItemsView;
};

// ---------------------------------------------------------------------------------------------------
// Combo box

class TCustomComboBox : public TItemListControl {
    VCL_CLASS(TCustomComboBox, TItemListControl)
public:
    explicit TCustomComboBox(TComponent* AOwner);

    // csDropDownList shows only items: its text is an item's or empty, and typing selects items.
    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle value);
    Integer GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer value);
    // Characters that typing may bring the edit part's text to; 0 means no limit.
    Integer GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer value);
    // The position of the selected item, -1 when none.
    Integer GetItemIndex() const { return FItemIndex; }
    // Selects the item and shows its text (-1 or a position outside the list: nothing, empty text);
    // reports nothing.
    void SetItemIndex(Integer value);
    bool GetDroppedDown() const { return FDroppedDown; }
    // Opening the list fires OnDropDown.
    void SetDroppedDown(bool value);

    Integer GetSelStart() const { return FEditor.SelStart(); }
    void SetSelStart(Integer value);
    Integer GetSelLength() const { return FEditor.SelLength(); }
    void SetSelLength(Integer value);
    AnsiString GetSelText() const { return FEditor.SelText(); }
    void SelectAll();

    // Empties the text (as SetText("") does, so a text that was there is reported as a change), then
    // the items and the selection.
    void Clear();

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }
    TNotifyEvent GetOnDropDown() const { return FOnDropDown; }
    void SetOnDropDown(TNotifyEvent value) { FOnDropDown = value; }
    TDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(TDrawItemEvent value) { FOnDrawItem = value; }
    TMeasureItemEvent GetOnMeasureItem() const { return FOnMeasureItem; }
    void SetOnMeasureItem(TMeasureItemEvent value) { FOnMeasureItem = value; }

    bool WantsKey(Word key, TShiftState shift) const override;

protected:
    friend struct input::detail::TAccess;

    // Fires OnChange: for every change of the edit part's text and for a person's choice of an item.
    virtual void Change();
    virtual void DropDown();
    // A person chose the item: Text, ItemIndex, then Click() and Change().
    virtual void UserSelect(int index);

    TCaption AdjustText(const TCaption& value) const override;
    void TextChanged() override;
    void KeyAction(Word key, TShiftState shift) override;
    void CharAction(char key) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;
    void ItemDeleted(int index) override;
    void ItemsCleared() override;
    void ItemsChanged() override;
    void SelectionChanged() override;

    TNotifyEvent FOnChange;
    TNotifyEvent FOnDropDown;
    TDrawItemEvent FOnDrawItem;
    TMeasureItemEvent FOnMeasureItem;

private:
    bool TypeCharacters(std::string_view chars);
    bool EditorChanged();
    void MatchItemToText();

    TTextEditor FEditor;
    TComboBoxStyle FStyle = csDropDown;
    Integer FDropDownCount = 8;
    Integer FMaxLength = 0;
    bool FDroppedDown = false;
};

class TComboBox : public TCustomComboBox {
    VCL_CLASS(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;
};

// ---------------------------------------------------------------------------------------------------
// List box

class TCustomListBox : public TItemListControl {
    VCL_CLASS(TCustomListBox, TItemListControl)
public:
    explicit TCustomListBox(TComponent* AOwner);

    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    Integer GetColumns() const { return FColumns; }
    void SetColumns(Integer value);
    // With MultiSelect: a click selects only the clicked item, Ctrl+click toggles it, Shift+click selects
    // the range from the last clicked item. Without ExtendedSelect every click toggles.
    bool GetExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool value) { FExtendedSelect = value; }
    bool GetIntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool value) { FIntegralHeight = value; }
    // Switching it off keeps only the focused item selected.
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    TListBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TListBoxStyle value);
    Integer GetTabWidth() const { return FTabWidth; }
    void SetTabWidth(Integer value);

    // The selected item's position (with MultiSelect: the item that has the focus), -1 when none.
    Integer GetItemIndex() const { return FItemIndex; }
    // Selects the item at that position (with MultiSelect it also gets the focus; the others keep their
    // selection); a position outside 0..Count-1 leaves nothing selected. Never reports Click().
    void SetItemIndex(Integer value);
    // EListError for a position outside the list.
    bool GetSelected(int index) const;
    // Without MultiSelect, selecting an item deselects the other; reports nothing.
    void SetSelected(int index, bool value);
    Integer GetSelCount() const;
    Integer GetTopIndex() const { return FTopIndex; }
    void SetTopIndex(Integer value);

    // Empties items and selection.
    void Clear();

    TDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(TDrawItemEvent value) { FOnDrawItem = value; }
    TMeasureItemEvent GetOnMeasureItem() const { return FOnMeasureItem; }
    void SetOnMeasureItem(TMeasureItemEvent value) { FOnMeasureItem = value; }

    bool WantsKey(Word key, TShiftState shift) const override;

protected:
    friend struct input::detail::TAccess;

    // A person's click on an item (see ExtendedSelect), then Click().
    virtual void UserClickItem(int index, TShiftState shift);
    // A person moved the selection to the item (arrow keys, SelectItem), then Click().
    virtual void UserSelect(int index);

    void KeyAction(Word key, TShiftState shift) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;
    void ItemDeleted(int index) override;
    void ItemsCleared() override;
    void ItemsChanged() override;
    void SelectionChanged() override;

    TDrawItemEvent FOnDrawItem;
    TMeasureItemEvent FOnMeasureItem;

private:
    void SelectOnly(int index);

    TBorderStyle FBorderStyle = bsSingle;
    Integer FColumns = 0;
    bool FExtendedSelect = true;
    bool FIntegralHeight = false;
    bool FMultiSelect = false;
    TListBoxStyle FStyle = lbStandard;
    Integer FTabWidth = 0;
    Integer FTopIndex = 0;
    Integer FAnchor = -1; // where a Shift+click range starts
};

class TListBox : public TCustomListBox {
    VCL_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;
};

// ---------------------------------------------------------------------------------------------------
// Buttons and check boxes

class TButtonControl : public TWinControl {
    VCL_CLASS(TButtonControl, TWinControl)
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    // While true, a state change of a check box reports no Click() (the platform's ClicksDisabled).
    bool GetClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool value) { FClicksDisabled = value; }

private:
    bool FClicksDisabled = false;
};

class TButton : public TButtonControl {
    VCL_CLASS(TButton, TButtonControl)
public:
    explicit TButton(TComponent* AOwner);

    // Escape in the button's form clicks it.
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool value) { FCancel = value; }
    // Return in the button's form clicks it (unless the focused control is another button).
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool value);
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }

    // Return and Space click a focused button.
    bool WantsKey(Word key, TShiftState shift) const override;

    // What the platform's click of the button does: gives the form the button's ModalResult (when not
    // mrNone, through TWinControl::ChildModalResult up the parent chain), then fires OnClick.
    void Click() override;

protected:
    void KeyAction(Word key, TShiftState shift) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    bool FCancel = false;
    bool FDefault = false;
    TModalResult FModalResult = mrNone;
};

class TCustomCheckBox : public TButtonControl {
    VCL_CLASS(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    // Where the caption stands: taRightJustify (right of the box, the default) or taLeftJustify.
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value);
    bool GetChecked() const { return FState == cbChecked; }
    // SetState(cbChecked or cbUnchecked).
    void SetChecked(bool value);
    TCheckBoxState GetState() const { return FState; }
    // A change is stored, shown and reported with Click() unless clicks are disabled.
    void SetState(TCheckBoxState value);

protected:
    friend struct input::detail::TAccess;

    // What a person's click does: the next state (unchecked -> checked, or -> grayed with AllowGrayed;
    // checked -> unchecked; grayed -> checked), reported through SetState.
    virtual void Toggle();
    void UserClick() override { Toggle(); }
    void KeyAction(Word key, TShiftState shift) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    TAlignment FAlignment = taRightJustify;
    bool FAllowGrayed = false;
    TCheckBoxState FState = cbUnchecked;
};

class TCheckBox : public TCustomCheckBox {
    VCL_CLASS(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
};

// ---------------------------------------------------------------------------------------------------
// Label

class TCustomLabel : public TGraphicControl {
    VCL_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }
    // The control that an accelerator in the caption focuses.
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    TWinControl* FFocusControl = nullptr;
    TTextLayout FLayout = tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FWordWrap = false;
};

class TLabel : public TCustomLabel {
    VCL_CLASS(TLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
};

// ---------------------------------------------------------------------------------------------------
// Memo

VCL_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)

// An edit of several lines. Lines is the text split at its line breaks; the text is the lines joined
// with CR LF. Either side may change: the other follows, and every change of the text reports Change().
// Return types a line break when WantReturns, Tab a tab character when WantTabs.
class TCustomMemo : public TCustomEdit {
    VCL_CLASS(TCustomMemo, TCustomEdit)
public:
    // 185 x 89, word wrap, no scroll bars.
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // The memo owns the list; SetLines copies the lines.
    TStrings* GetLines() const { return FLines.get(); }
    void SetLines(TStrings* value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    bool WantsKey(Word key, TShiftState shift) const override;

protected:
    // Brings the lines to the text, then fires OnChange.
    void Change() override;
    void CharAction(char key) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

private:
    void LinesChanged(TObject* sender);

    std::unique_ptr<TStringList> FLines;
    bool FSyncing = false; // the lines and the text are being brought together
    TAlignment FAlignment = taLeftJustify;
    TScrollStyle FScrollBars = ssNone;
    bool FWantReturns = true;
    bool FWantTabs = false;
    bool FWordWrap = true;
};

class TMemo : public TCustomMemo {
    VCL_CLASS(TMemo, TCustomMemo)
public:
    using TCustomMemo::TCustomMemo;
};

// ---------------------------------------------------------------------------------------------------
// Radio button

// A button of a group of choices: checking it unchecks the other radio buttons of the same parent.
// A change to checked reports Click() (unless clicks are disabled); a person's click checks it.
class TRadioButton : public TButtonControl {
    VCL_CLASS(TRadioButton, TButtonControl)
public:
    // 113 x 17, unchecked.
    explicit TRadioButton(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool value);

protected:
    void UserClick() override { SetChecked(true); }
    void KeyAction(Word key, TShiftState shift) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;
    // Read from a form file, the buttons of a parent settle once all are read: the last one checked
    // stays checked.
    void Loaded() override;

private:
    void UncheckSiblings();

    TAlignment FAlignment = taRightJustify;
    bool FChecked = false;
    bool FCheckedInRead = false; // checked while being read: its siblings are settled in Loaded
};

// ---------------------------------------------------------------------------------------------------
// Group box

// A framed container with a caption at the top of its frame.
class TCustomGroupBox : public TWinControl {
    VCL_CLASS(TCustomGroupBox, TWinControl)
public:
    // 185 x 105.
    explicit TCustomGroupBox(TComponent* AOwner);

    // Children are placed from the box's top left, as the platform's own files have them. Files of the
    // wider ecosystem place them from the client area inside the frame and below the caption, and say
    // so by storing ClientWidth and ClientHeight: read, those give the box a frame, and the children's
    // origin lies inside it (and those two are written back, following the box's size).
    TPoint ChildOrigin() const override;
    bool HasFileFrame() const { return FFrameX >= 0 && FFrameY >= 0; }
    void DefineProperties(TFiler& filer) override;

protected:
    // Aligned children stay inside the frame, below the caption.
    void AlignControls(TRect& rect) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;

private:
    // The width and the height that the frame (with the caption) takes, as a file gave them; -1: none.
    Integer FFrameX = -1, FFrameY = -1;
};

class TGroupBox : public TCustomGroupBox {
    VCL_CLASS(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;
};

// ---------------------------------------------------------------------------------------------------
// Scroll bar

VCL_ENUM(TScrollBarKind, sbHorizontal, sbVertical)
VCL_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom,
         scEndScroll)
// (Sender, ScrollCode, ScrollPos)
VCL_EVENT_TYPE(TScrollEvent, TObject*, TScrollCode, Integer&);

class TScrollBar;

namespace input {
// A person's scrolling: a line or page step, or a drag of the thumb to a position. OnScroll may change
// the position, then it is set (clamped) and OnChange reports a change.
void Scroll(TScrollBar& bar, TScrollCode code, Integer position = 0);
} // namespace input

// Position always lies in Min..Max - max(PageSize - 1, 0); setting it elsewhere clamps. A change of the
// position reports OnChange, from code and from a person alike.
class TScrollBar : public TWinControl {
    VCL_CLASS(TScrollBar, TWinControl)
public:
    // 121 x 17 (horizontal), 0..100, small steps of 1 and large of 1.
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind GetKind() const { return FKind; }
    // Switching the kind swaps width and height, as the bar turns around.
    void SetKind(TScrollBarKind value);
    Integer GetMin() const { return FMin; }
    void SetMin(Integer value) { SetParams(FPosition, value, FMax); }
    Integer GetMax() const { return FMax; }
    void SetMax(Integer value) { SetParams(FPosition, FMin, value); }
    Integer GetPageSize() const { return FPageSize; }
    void SetPageSize(Integer value);
    Integer GetPosition() const { return FPosition; }
    void SetPosition(Integer value) { SetParams(value, FMin, FMax); }
    Integer GetSmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer value) { FSmallChange = value; }
    Integer GetLargeChange() const { return FLargeChange; }
    void SetLargeChange(Integer value) { FLargeChange = value; }
    // EInvalidOperation when min > max (outside reading, where the values arrive one by one).
    void SetParams(Integer position, Integer min, Integer max);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = value; }
    TScrollEvent GetOnScroll() const { return FOnScroll; }
    void SetOnScroll(TScrollEvent value) { FOnScroll = value; }

    void Loaded() override;

protected:
    friend void input::Scroll(TScrollBar& bar, TScrollCode code, Integer position);
    virtual void Change();
    virtual void Scroll(TScrollCode code, Integer& position);
    void KeyAction(Word key, TShiftState shift) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;

    TNotifyEvent FOnChange;
    TScrollEvent FOnScroll;

private:
    Integer Clamped(Integer position) const;
    void UpdateScrollPeer() const;

    TScrollBarKind FKind = sbHorizontal;
    Integer FMin = 0;
    Integer FMax = 100;
    Integer FPageSize = 0;
    Integer FPosition = 0;
    Integer FSmallChange = 1;
    Integer FLargeChange = 1;
};

} // namespace vcl
