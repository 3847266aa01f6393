// The headless widgetset: peers without windows that record what the models tell them.
//
// Every peer keeps the state it was last told (text, items, selection, check state, bounds,
// visibility...) and a log of the update calls, so a test can see what a real window would show and
// how many updates it took. The logs keep the latest entries only (a program that runs for hours on
// this widgetset must not grow without bound), but count every update exactly: Count("Text=") is the
// number of text updates since the log was last cleared, however many there were. A peer also offers the
// actions of a user looking at it (UserTypes, UserChooses, ...); they call vcl::input exactly as a real
// widgetset's event handlers do.
//
//     vcl::headless::THeadlessWidgetSet ws;
//     vcl::SetWidgetSet(&ws);         // before any control is shown
//     edit->HandleNeeded();            // a form's Show does this for its tree
//     auto* peer = vcl::headless::PeerOf(*edit);
//     peer->UserTypes("abc");          // OnKeyPress, Change() three times
//     EXPECT_EQ(peer->Text, "abc");
//     vcl::SetWidgetSet(nullptr);      // after the controls are gone
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <vcl/Input.h>
#include <vcl/Menus.h>
#include <vcl/StdPeers.h>
#include <vcl/WidgetSet.h>

namespace vcl::headless {

class THeadlessWidgetSet;

// The update calls in order, as "Text=abc", "ItemIndex=2", "Items=[a,b]": the latest Limit() entries,
// and the number of every kind of update since the last clear().
class TUpdateLog {
public:
    using value_type = std::string;
    using const_iterator = std::deque<std::string>::const_iterator;
    using iterator = const_iterator;

    explicit TUpdateLog(std::size_t limit) : FLimit(limit > 0 ? limit : 1) {}

    // The entries kept, oldest first.
    std::size_t size() const { return FEntries.size(); }
    bool empty() const { return FEntries.empty(); }
    const std::string& operator[](std::size_t i) const { return FEntries[i]; }
    const std::string& front() const { return FEntries.front(); }
    const std::string& back() const { return FEntries.back(); }
    const_iterator begin() const { return FEntries.begin(); }
    const_iterator end() const { return FEntries.end(); }
    std::vector<std::string> ToVector() const { return {FEntries.begin(), FEntries.end()}; }
    friend bool operator==(const TUpdateLog& log, const std::vector<std::string>& entries) {
        return log.FEntries.size() == entries.size() &&
               std::equal(entries.begin(), entries.end(), log.begin());
    }

    // Every update since the last clear, also those no longer kept.
    std::size_t Total() const { return FTotal; }
    // The number of updates since the last clear whose entry starts with the prefix. Exact for a prefix
    // that ends at its entry's '=' or before ("Text=", "Focus"); one that reaches into the value
    // ("Text=a") is looked for among the entries kept.
    int Count(std::string_view prefix) const;

    void push_back(std::string entry);
    void clear();
    // How many entries are kept (at least one); fewer are dropped oldest first.
    std::size_t Limit() const { return FLimit; }
    void SetLimit(std::size_t limit);

private:
    std::size_t FLimit;
    std::size_t FTotal = 0;
    std::deque<std::string> FEntries;
    std::map<std::string, int, std::less<>> FCounts; // by the entry up to its '=' (or the whole entry)
};

// The recorded state of one peer; the fields of other kinds stay at their initial values.
class THeadlessPeer {
public:
    THeadlessPeer(TControl& control, std::string kind, THeadlessWidgetSet& widgetSet);
    THeadlessPeer(const THeadlessPeer&) = delete;
    THeadlessPeer& operator=(const THeadlessPeer&) = delete;
    virtual ~THeadlessPeer();

    TControl& Control() const { return FControl; }
    // "Edit", "ComboBox", "ListBox", "CheckBox", "Button", "Label", "Panel", "RadioGroup", "SpinEdit",
    // "CheckListBox", "Form", "Placeholder", "WinControl", "ScrollBox", "GroupBox", "RadioButton", "Memo",
    // "ScrollBar", "Bevel", "Shape", "Image", "Splitter" or "SpeedButton"; the common controls' kinds are in
    // HeadlessComCtrls.h.
    const std::string& Kind() const { return FKind; }
    // The parent's peer when this one was made (nil for a top control or a parent without one).
    THeadlessPeer* ParentPeer() const { return FParentPeer; }

    // --- what a user does with the widget; each goes through vcl::input
    void UserClicks();
    void UserPresses(Word key, TShiftState shift = {});
    void UserFocuses();

    // --- every control
    TRect Bounds;
    bool Visible = false;
    bool Enabled = false;
    AnsiString Text;
    TColor Color = clNone;
    TFont Font;
    AnsiString Hint;
    bool ShowHint = false;
    TCursor Cursor = crDefault;
    // --- windowed controls
    bool TabStop = false;
    int FocusCount = 0; // how often the model moved the focus here
    // --- edit, spin edit, combo box
    Integer SelStart = 0;
    Integer SelLength = 0;
    bool ReadOnly = false;
    Integer MaxLength = 0;
    char PasswordChar = '\0';
    TBorderStyle BorderStyle = bsSingle;
    // --- combo box, list box, radio group, check list box
    std::vector<AnsiString> Items;
    Integer ItemIndex = -1;
    std::vector<bool> Selection;
    TComboBoxStyle ComboStyle = csDropDown;
    Integer DropDownCount = 0;
    bool DroppedDown = false;
    bool MultiSelect = false;
    bool ExtendedSelect = false;
    Integer Columns = 0;
    Integer TopIndex = 0;
    // --- check box, check list box
    TCheckBoxState State = cbUnchecked;
    std::vector<TCheckBoxState> States;
    bool AllowGrayed = false;
    // --- check box, label, panel
    TAlignment Alignment = taLeftJustify;
    // --- button
    bool Default = false;
    // --- label
    TTextLayout Layout = tlTop;
    bool WordWrap = false;
    bool ShowAccelChar = false;
    // --- panel
    Integer BevelOuter = 0;
    Integer BevelInner = 0;
    Integer BevelWidth = 0;
    // --- spin edit
    Integer MinValue = 0;
    Integer MaxValue = 0;
    Integer Increment = 0;
    // --- placeholder ("Grid1: TStringGrid")
    AnsiString Label;
    // --- radio button, speed button
    bool Checked = false; // a radio button's check, a speed button's Down
    // --- memo
    Integer ScrollBars = 0;
    // --- scroll box ("ScrollBox"): the client area and both bars as last told; a child shows at its
    // bounds minus the positions
    TRect ClientRect;
    TScrollBarState HorzScroll;
    TScrollBarState VertScroll;
    // --- scroll bar
    bool Vertical = false;
    Integer RangeMin = 0;
    Integer RangeMax = 0;
    Integer PageSize = 0;
    Integer Position = 0;
    // --- bevel, shape (the ordinals of their shape and style)
    Integer Shape = 0;
    Integer ShapeStyle = 0;
    // --- image, speed button: the picture's size as last told (0 x 0 for none)
    Integer PictureWidth = 0;
    Integer PictureHeight = 0;
    // --- speed button
    bool Flat = false;
    // --- form
    TFormBorderStyle FormBorderStyle = bsSizeable;
    int ModalDepth = 0;
    int BringToFrontCount = 0;

    // This peer's updates: the latest PeerLogLimit entries, every update counted.
    static constexpr std::size_t PeerLogLimit = 32;
    TUpdateLog Log{PeerLogLimit};
    // The number of updates that start with the given prefix ("Text=" counts text updates).
    int Count(std::string_view prefix) const { return Log.Count(prefix); }

protected:
    void Record(std::string entry);

private:
    friend class THeadlessWidgetSet;
    TControl& FControl;
    std::string FKind;
    THeadlessWidgetSet* FWidgetSet; // nil once the widgetset is gone
    THeadlessPeer* FParentPeer = nullptr;
};

// Popup menus show as a record of the menu and its position (no window): a test looks at ShownPopup()
// and chooses an item as a person would.
class THeadlessWidgetSet : public TWidgetSet, public TStdPeerFactory, public TPopupMenuHost {
public:
    THeadlessWidgetSet() = default;
    // Stops being the active widgetset; peers still alive stop logging to it.
    ~THeadlessWidgetSet() override;

    const char* Name() const override { return "headless"; }

    std::unique_ptr<TEditPeer> CreateEditPeer(TCustomEdit& edit) override;
    std::unique_ptr<TComboBoxPeer> CreateComboBoxPeer(TCustomComboBox& combo) override;
    std::unique_ptr<TListBoxPeer> CreateListBoxPeer(TCustomListBox& list) override;
    std::unique_ptr<TCheckBoxPeer> CreateCheckBoxPeer(TCustomCheckBox& checkBox) override;
    std::unique_ptr<TButtonPeer> CreateButtonPeer(TButton& button) override;
    std::unique_ptr<TLabelPeer> CreateLabelPeer(TCustomLabel& label) override;
    std::unique_ptr<TPanelPeer> CreatePanelPeer(TCustomPanel& panel) override;
    std::unique_ptr<TRadioGroupPeer> CreateRadioGroupPeer(TCustomRadioGroup& group) override;
    std::unique_ptr<TSpinEditPeer> CreateSpinEditPeer(TSpinEdit& spin) override;
    std::unique_ptr<TCheckListBoxPeer> CreateCheckListBoxPeer(TCheckListBox& list) override;
    std::unique_ptr<TFormPeer> CreateFormPeer(TCustomForm& form) override;
    std::unique_ptr<TWinControlPeer> CreateWinControlPeer(TWinControl& control) override;
    std::unique_ptr<TScrollBoxPeer> CreateScrollBoxPeer(TScrollBox& box) override;
    std::unique_ptr<TPlaceholderPeer> CreatePlaceholderPeer(TPlaceholderControl& control) override;
    // The common controls (HeadlessComCtrls.h).
    std::unique_ptr<TPageControlPeer> CreatePageControlPeer(TPageControl& pages) override;
    std::unique_ptr<TToolBarPeer> CreateToolBarPeer(TToolBar& bar) override;
    std::unique_ptr<TToolButtonPeer> CreateToolButtonPeer(TToolButton& button) override;
    std::unique_ptr<TStatusBarPeer> CreateStatusBarPeer(TStatusBar& bar) override;
    std::unique_ptr<TTrackBarPeer> CreateTrackBarPeer(TTrackBar& bar) override;
    std::unique_ptr<TProgressBarPeer> CreateProgressBarPeer(TProgressBar& bar) override;
    std::unique_ptr<TStringGridPeer> CreateStringGridPeer(TStringGrid& grid) override;
    std::unique_ptr<TListViewPeer> CreateListViewPeer(TListView& view) override;
    std::unique_ptr<TTreeViewPeer> CreateTreeViewPeer(TTreeView& view) override;
    std::unique_ptr<TGroupBoxPeer> CreateGroupBoxPeer(TCustomGroupBox& box) override;
    std::unique_ptr<TRadioButtonPeer> CreateRadioButtonPeer(TRadioButton& button) override;
    std::unique_ptr<TMemoPeer> CreateMemoPeer(TCustomMemo& memo) override;
    std::unique_ptr<TScrollBarPeer> CreateScrollBarPeer(TScrollBar& bar) override;
    std::unique_ptr<TBevelPeer> CreateBevelPeer(TBevel& bevel) override;
    std::unique_ptr<TShapePeer> CreateShapePeer(TShape& shape) override;
    std::unique_ptr<TImagePeer> CreateImagePeer(TImage& image) override;
    std::unique_ptr<TSplitterPeer> CreateSplitterPeer(TSplitter& splitter) override;
    std::unique_ptr<TSpeedButtonPeer> CreateSpeedButtonPeer(TSpeedButton& button) override;

    // --- popup menus. One shows at a time (showing another closes the first); it closes when a
    // person chooses an item or dismisses it, and when the menu is freed. Logged as
    // "Popup=PopupMenu1 at 10,20" (the menu's name, else its class).
    void ShowPopupMenu(TPopupMenu& menu, Integer x, Integer y) override;
    // The menu showing, nil when none.
    TPopupMenu* ShownPopup() const;
    // Where it shows, in screen coordinates.
    TPoint PopupPoint() const { return FPopupPoint; }
    // How many popups were shown since the widgetset was made.
    int PopupCount() const { return FPopupCount; }
    // A person's choice of an item of the menu showing (one of its items at any depth): the menu closes,
    // then input::ChooseMenuItem. EInvalidOperation when no menu shows or the item is not in it.
    void UserChoosesPopupItem(TMenuItem& item);
    // A click beside the menu or Escape: it closes, nothing is chosen.
    void UserDismissesPopup();

    // The peers alive now, in the order they were made.
    const std::vector<THeadlessPeer*>& Peers() const { return FPeers; }
    // Every update of every peer in order, as "Edit1.Text=abc" (the control's name, else its class):
    // the latest LogLimit entries, every update counted.
    static constexpr std::size_t LogLimit = 1024;
    const TUpdateLog& Log() const { return FLog; }
    TUpdateLog& Log() { return FLog; }
    // Clears this log and the log of every peer.
    void ClearLog();

private:
    friend class THeadlessPeer;
    std::vector<THeadlessPeer*> FPeers;
    TUpdateLog FLog{LogLimit};
    std::unique_ptr<input::detail::TFreeWatch> FPopup; // watches the menu showing
    TPopupMenu* FPopupMenu = nullptr;                  // valid while FPopup says it is not gone
    TPoint FPopupPoint;
    int FPopupCount = 0;
};

// The control's headless peer; nil when it has none (or one of another widgetset).
THeadlessPeer* PeerOf(const TControl& control);

// ---------------------------------------------------------------------------------------------------
// The recording peers, one per kind of control, with their users' actions.

namespace detail {
std::string Describe(const TStrings& items);
std::string Describe(const std::vector<bool>& selection);
std::string Describe(const TFont& font);
} // namespace detail

// The updates every peer records, on top of the kind's interface I.
template <class I>
class TRecordingPeer : public I, public THeadlessPeer {
public:
    using THeadlessPeer::THeadlessPeer;

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override {
        Bounds = vcl::Bounds(left, top, width, height);
        Record("Bounds=" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(width) +
               "," + std::to_string(height));
    }
    void SetVisible(bool visible) override {
        Visible = visible;
        Record(std::string("Visible=") + (visible ? "1" : "0"));
    }
    void SetEnabled(bool enabled) override {
        Enabled = enabled;
        Record(std::string("Enabled=") + (enabled ? "1" : "0"));
    }
    void SetText(const AnsiString& text) override {
        Text = text;
        Record("Text=" + text);
    }
    void SetFont(const TFont& font) override {
        Font.Assign(const_cast<TFont*>(&font));
        Record("Font=" + detail::Describe(font));
    }
    void SetColor(TColor color) override {
        Color = color;
        Record("Color=" + ColorToString(color));
    }
    void SetHint(const AnsiString& hint, bool showHint) override {
        Hint = hint;
        ShowHint = showHint;
        Record("Hint=" + hint + (showHint ? " (shown)" : ""));
    }
    void SetCursor(TCursor cursor) override {
        Cursor = cursor;
        Record("Cursor=" + std::to_string(static_cast<int>(cursor)));
    }
};

template <class I>
class TRecordingWinPeer : public TRecordingPeer<I> {
public:
    using TRecordingPeer<I>::TRecordingPeer;
    void SetFocus() override {
        ++this->FocusCount;
        this->Record("Focus");
    }
    void SetTabStop(bool tabStop) override {
        this->TabStop = tabStop;
        this->Record(std::string("TabStop=") + (tabStop ? "1" : "0"));
    }
};

template <class I>
class TRecordingEditPeer : public TRecordingWinPeer<I> {
public:
    using TRecordingWinPeer<I>::TRecordingWinPeer;
    void SetSelection(Integer start, Integer length) override {
        this->SelStart = start;
        this->SelLength = length;
        this->Record("Selection=" + std::to_string(start) + "," + std::to_string(length));
    }
    void SetReadOnly(bool readOnly) override {
        this->ReadOnly = readOnly;
        this->Record(std::string("ReadOnly=") + (readOnly ? "1" : "0"));
    }
    void SetMaxLength(Integer maxLength) override {
        this->MaxLength = maxLength;
        this->Record("MaxLength=" + std::to_string(maxLength));
    }
    void SetPasswordChar(char passwordChar) override {
        this->PasswordChar = passwordChar;
        this->Record("PasswordChar=" + std::to_string(static_cast<int>(passwordChar)));
    }
    void SetBorderStyle(TBorderStyle style) override {
        this->BorderStyle = style;
        this->Record("BorderStyle=" + std::to_string(static_cast<int>(style)));
    }
};

template <class I>
class TRecordingListPeer : public TRecordingWinPeer<I> {
public:
    using TRecordingWinPeer<I>::TRecordingWinPeer;
    void SetItems(const TStrings& items) override {
        this->Items = items.ToVector();
        this->Record("Items=" + detail::Describe(items));
    }
    void SetItemIndex(Integer index) override {
        this->ItemIndex = index;
        this->Record("ItemIndex=" + std::to_string(index));
    }
    void SetSelection(const std::vector<bool>& selected) override {
        this->Selection = selected;
        this->Record("Selection=" + detail::Describe(selected));
    }
    void SetMultiSelect(bool multiSelect, bool extendedSelect) override {
        this->MultiSelect = multiSelect;
        this->ExtendedSelect = extendedSelect;
        this->Record(std::string("MultiSelect=") + (multiSelect ? "1" : "0") +
                     (extendedSelect ? ",extended" : ""));
    }
    void SetColumns(Integer columns) override {
        this->Columns = columns;
        this->Record("Columns=" + std::to_string(columns));
    }
    void SetTopIndex(Integer index) override {
        this->TopIndex = index;
        this->Record("TopIndex=" + std::to_string(index));
    }
    void SetBorderStyle(TBorderStyle style) override {
        this->BorderStyle = style;
        this->Record("BorderStyle=" + std::to_string(static_cast<int>(style)));
    }
};

class THeadlessEditPeer final : public TRecordingEditPeer<TEditPeer> {
public:
    THeadlessEditPeer(TCustomEdit& edit, THeadlessWidgetSet& ws);
    void UserTypes(std::string_view text);
    void UserPastes(std::string_view text);
    void UserClears();

private:
    TCustomEdit& FEdit;
};

class THeadlessComboBoxPeer final : public TRecordingWinPeer<TComboBoxPeer> {
public:
    THeadlessComboBoxPeer(TCustomComboBox& combo, THeadlessWidgetSet& ws);
    void SetItems(const TStrings& items) override;
    void SetItemIndex(Integer index) override;
    void SetSelection(Integer start, Integer length) override;
    void SetStyle(TComboBoxStyle style) override;
    void SetDropDownCount(Integer count) override;
    void SetMaxLength(Integer maxLength) override;
    void SetDroppedDown(bool droppedDown) override;

    void UserTypes(std::string_view text);
    void UserChooses(int index);

private:
    TCustomComboBox& FCombo;
};

class THeadlessListBoxPeer final : public TRecordingListPeer<TListBoxPeer> {
public:
    THeadlessListBoxPeer(TCustomListBox& list, THeadlessWidgetSet& ws);
    void UserClicksItem(int index, TShiftState shift = {});

private:
    TCustomListBox& FList;
};

class THeadlessCheckBoxPeer final : public TRecordingWinPeer<TCheckBoxPeer> {
public:
    THeadlessCheckBoxPeer(TCustomCheckBox& checkBox, THeadlessWidgetSet& ws);
    void SetState(TCheckBoxState state) override;
    void SetAllowGrayed(bool allowGrayed) override;
    void SetAlignment(TAlignment alignment) override;
};

class THeadlessButtonPeer final : public TRecordingWinPeer<TButtonPeer> {
public:
    THeadlessButtonPeer(TButton& button, THeadlessWidgetSet& ws);
    void SetDefault(bool isDefault) override;
};

class THeadlessLabelPeer final : public TRecordingPeer<TLabelPeer> {
public:
    THeadlessLabelPeer(TCustomLabel& label, THeadlessWidgetSet& ws);
    void SetAlignment(TAlignment alignment) override;
    void SetLayout(TTextLayout layout) override;
    void SetWordWrap(bool wordWrap) override;
    void SetShowAccelChar(bool show) override;
};

class THeadlessPanelPeer final : public TRecordingWinPeer<TPanelPeer> {
public:
    THeadlessPanelPeer(TControl& panel, THeadlessWidgetSet& ws);
    void SetAlignment(TAlignment alignment) override;
    void SetBevel(Integer outer, Integer inner, Integer width) override;
};

class THeadlessRadioGroupPeer final : public TRecordingWinPeer<TRadioGroupPeer> {
public:
    THeadlessRadioGroupPeer(TControl& group, THeadlessWidgetSet& ws);
    void SetItems(const TStrings& items) override;
    void SetItemIndex(Integer index) override;
    void SetColumns(Integer columns) override;
};

class THeadlessSpinEditPeer final : public TRecordingEditPeer<TSpinEditPeer> {
public:
    THeadlessSpinEditPeer(TControl& spin, THeadlessWidgetSet& ws);
    void SetLimits(Integer minValue, Integer maxValue) override;
    void SetIncrement(Integer increment) override;
};

class THeadlessCheckListBoxPeer final : public TRecordingListPeer<TCheckListBoxPeer> {
public:
    THeadlessCheckListBoxPeer(TControl& list, THeadlessWidgetSet& ws);
    void SetStates(const std::vector<TCheckBoxState>& states) override;
    void SetAllowGrayed(bool allowGrayed) override;
};

class THeadlessFormPeer final : public TRecordingWinPeer<TFormPeer>, public TMenuBarHost {
public:
    THeadlessFormPeer(TControl& form, THeadlessWidgetSet& ws);
    // The menu bar shown, nil for none; recorded as "Menu=MainMenu1".
    TMainMenu* MainMenu = nullptr;
    void SetMainMenu(TMainMenu* menu) override;
    void SetBorderStyle(TFormBorderStyle style) override;
    void BeginModal() override;
    void EndModal() override;
    void BringToFront() override;
};

class THeadlessScrollBoxPeer final : public TRecordingWinPeer<TScrollBoxPeer> {
public:
    THeadlessScrollBoxPeer(TScrollBox& box, THeadlessWidgetSet& ws);
    // Recorded as "Scroll=client 2,2,150,80 h 0/300+150 v 40/500+80": position/range+page of each bar
    // that shows, "-" for one that does not.
    void SetScrollState(const TRect& clientRect, const TScrollBarState& horz,
                        const TScrollBarState& vert) override;
    // A person's drag of a bar to a position, and a turn of the wheel.
    void UserScrolls(TScrollBarKind kind, Integer position);
    void UserWheels(Integer wheelDelta, TShiftState shift = {});

private:
    TScrollBox& FBox;
};

class THeadlessWinControlPeer final : public TRecordingWinPeer<TWinControlPeer> {
public:
    THeadlessWinControlPeer(TWinControl& control, THeadlessWidgetSet& ws);
};

class THeadlessPlaceholderPeer final : public TRecordingWinPeer<TPlaceholderPeer> {
public:
    THeadlessPlaceholderPeer(TWinControl& control, THeadlessWidgetSet& ws);
    void SetLabel(const AnsiString& label) override;
};

// The peer of the control as the given kind; nil when it has none or one of another kind.
template <class P>
P* PeerAs(const TControl& control) {
    return dynamic_cast<P*>(PeerOf(control));
}

} // namespace vcl::headless
