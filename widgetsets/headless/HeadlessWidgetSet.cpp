/*
 * Stands in for a real widgetset: creates peers that have no windows and store what the controls
 * tell them. A setter on a peer copies the value into a public field and then calls Record, which
 * writes one text entry to the widgetset's shared log and one to the peer's own log. The User
 * methods run the other way: they hand a simulated action to vcl::input and leave the recorded
 * fields alone, so a field changes only when the control calls a setter back. Peers and widgetset
 * hold plain pointers to each other, and both destructors undo these links so that either side may
 * go first. A popup menu is only a remembered menu, a position and a watch on its lifetime.
 */
#include "HeadlessWidgetSet.h"

#include <vcl/CheckLst.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/Spin.h>
#include <vcl/StandIns.h>

#include <algorithm>

namespace vcl::headless {

namespace detail {

// Joins the items with commas inside brackets: items a and b give "[a,b]", and an empty list gives
// "[]".
std::string Describe(const TStrings& items) {
    std::string out = "[";
    for (int i = 0; i < items.Count(); ++i) {
        if (i > 0) out += ',';
        out += items.Get(i);
    }
    return out + "]";
}

// One digit per item in list order, so true, false, true gives "101"; an empty selection gives an
// empty string.
std::string Describe(const std::vector<bool>& selection) {
    std::string out;
    for (bool b : selection) out += b ? '1' : '0';
    return out;
}

std::string Describe(const TFont& font) {
    return font.GetName() + "," + std::to_string(font.GetHeight()) + "," + ColorToString(font.GetColor());
}

} // namespace detail

// ---------------------------------------------------------------------------------------------------
// TUpdateLog

namespace {
// "Text=abc" counts as "Text="; an entry without a value ("Focus") as itself.
std::string_view KindOf(std::string_view entry) {
    // The cut is at the first '=', so a value that itself contains '=' still counts under the
    // right kind: "Text=a=b" gives "Text=".
    const auto eq = entry.find('=');
    return eq == std::string_view::npos ? entry : entry.substr(0, eq + 1);
}
} // namespace

int TUpdateLog::Count(std::string_view prefix) const {
    // A prefix with characters after its '=' asks about a value. FCounts has no values in its
    // keys, so only the kept entries can answer, and dropped ones are missed.
    const auto eq = prefix.find('=');
    if (eq != std::string_view::npos && eq + 1 != prefix.size())
        return static_cast<int>(std::count_if(FEntries.begin(), FEntries.end(), [&](const std::string& e) {
            return std::string_view(e).substr(0, prefix.size()) == prefix;
        }));
    int n = 0;
    // The map is sorted, so the keys sharing a prefix lie next to each other, starting at
    // lower_bound. With "Text=" at 5 and "TabStop=" at 1, the prefix "T" gives 6 and "Text=" gives
    // 5. An empty prefix adds up every kind.
    for (auto it = FCounts.lower_bound(prefix); it != FCounts.end() && it->first.starts_with(prefix); ++it)
        n += it->second;
    return n;
}

void TUpdateLog::push_back(std::string entry) {
    // This is a view into entry, not a copy, so all use of it must come before entry is moved into
    // the deque below. A new kind is copied into its own string for the map key.
    const std::string_view kind = KindOf(entry);
    if (auto it = FCounts.find(kind); it != FCounts.end())
        ++it->second;
    else
        FCounts.emplace(std::string(kind), 1);
    ++FTotal;
    // Dropping the oldest entry before adding keeps the size within FLimit. The limit is at least
    // 1, so a full deque is never empty here. FCounts and FTotal are left as they are, which keeps
    // the counts exact after entries are dropped.
    if (FEntries.size() >= FLimit) FEntries.pop_front();
    FEntries.push_back(std::move(entry));
}

void TUpdateLog::clear() {
    FEntries.clear();
    FCounts.clear();
    FTotal = 0;
}

// A limit of 0 becomes 1, as in the constructor; push_back relies on this. Lowering the limit
// drops entries but not their counts.
void TUpdateLog::SetLimit(std::size_t limit) {
    FLimit = limit > 0 ? limit : 1;
    while (FEntries.size() > FLimit) FEntries.pop_front();
}

// ---------------------------------------------------------------------------------------------------
// THeadlessPeer

THeadlessPeer::THeadlessPeer(TControl& control, std::string kind, THeadlessWidgetSet& widgetSet)
    : FControl(control), FKind(std::move(kind)), FWidgetSet(&widgetSet) {
    // Looked up once, at construction: the parent's peer must already exist to be found, and a
    // later change of parent is not followed.
    if (TWinControl* parent = control.GetParent()) FParentPeer = PeerOf(*parent);
    // Registers the peer for ClearLog and for the widgetset's destructor. Adding at the end gives
    // Peers() its order of creation.
    widgetSet.FPeers.push_back(this);
}

THeadlessPeer::~THeadlessPeer() {
    // The widgetset's destructor sets this pointer to null, and then there is no list left to
    // leave.
    if (FWidgetSet == nullptr) return;
    auto& peers = FWidgetSet->FPeers;
    // std::remove keeps the order of the remaining peers.
    peers.erase(std::remove(peers.begin(), peers.end(), this), peers.end());
}

// Every setter of a peer ends here, after its field is stored. Once the widgetset is gone, only
// the peer's own log goes on.
void THeadlessPeer::Record(std::string entry) {
    if (FWidgetSet != nullptr) {
        // The name is read for each entry, so a control renamed later is logged under its new name
        // from then on. An unnamed control is logged under its class name.
        const std::string name = FControl.GetName().empty() ? FControl.ClassName().Str() : FControl.GetName();
        FWidgetSet->FLog.push_back(name + "." + entry);
    }
    // Must come last, because the move empties entry and the shared log needs its text first.
    Log.push_back(std::move(entry));
}

void THeadlessPeer::UserClicks() {
    input::Click(FControl);
}

void THeadlessPeer::UserPresses(Word key, TShiftState shift) {
    // Only windowed controls can take keys. For others, such as a label, the cast gives null and
    // the call throws instead of doing nothing.
    auto* w = dynamic_cast<TWinControl*>(&FControl);
    if (w == nullptr) throw EInvalidOperation("A " + FControl.ClassName().Str() + " takes no keys");
    input::PressKey(*w, key, shift);
}

void THeadlessPeer::UserFocuses() {
    auto* w = dynamic_cast<TWinControl*>(&FControl);
    if (w == nullptr) throw EInvalidOperation("A " + FControl.ClassName().Str() + " takes no focus");
    input::Focus(*w);
}

THeadlessPeer* PeerOf(const TControl& control) {
    // A cross cast: the recording peers inherit the control's peer interface and THeadlessPeer
    // side by side. A null peer, or one that is not a THeadlessPeer, gives null.
    return dynamic_cast<THeadlessPeer*>(control.Peer());
}

// ---------------------------------------------------------------------------------------------------
// The peers of the standard controls

THeadlessEditPeer::THeadlessEditPeer(TCustomEdit& edit, THeadlessWidgetSet& ws)
    : TRecordingEditPeer(edit, "Edit", ws), FEdit(edit) {}

// Sends the text to the edit control, not to the Text field; that field follows when the control
// calls SetText.
void THeadlessEditPeer::UserTypes(std::string_view text) {
    input::TypeText(FEdit, text);
}

void THeadlessEditPeer::UserPastes(std::string_view text) {
    input::ReplaceText(FEdit, text);
}

void THeadlessEditPeer::UserClears() {
    input::ClearText(FEdit);
}

THeadlessComboBoxPeer::THeadlessComboBoxPeer(TCustomComboBox& combo, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(combo, "ComboBox", ws), FCombo(combo) {}

void THeadlessComboBoxPeer::SetItems(const TStrings& items) {
    Items = items.ToVector();
    Record("Items=" + detail::Describe(items));
}

void THeadlessComboBoxPeer::SetItemIndex(Integer index) {
    ItemIndex = index;
    Record("ItemIndex=" + std::to_string(index));
}

void THeadlessComboBoxPeer::SetSelection(Integer start, Integer length) {
    SelStart = start;
    SelLength = length;
    Record("Selection=" + std::to_string(start) + "," + std::to_string(length));
}

void THeadlessComboBoxPeer::SetStyle(TComboBoxStyle style) {
    ComboStyle = style;
    // Logs the name of the enum value rather than its number, so entries stay readable and don't
    // depend on the order of the values.
    Record("Style=" + GetEnumName(TypeInfoOf<TComboBoxStyle>(), style));
}

void THeadlessComboBoxPeer::SetDropDownCount(Integer count) {
    DropDownCount = count;
    Record("DropDownCount=" + std::to_string(count));
}

void THeadlessComboBoxPeer::SetMaxLength(Integer maxLength) {
    MaxLength = maxLength;
    Record("MaxLength=" + std::to_string(maxLength));
}

void THeadlessComboBoxPeer::SetDroppedDown(bool droppedDown) {
    DroppedDown = droppedDown;
    Record(std::string("DroppedDown=") + (droppedDown ? "1" : "0"));
}

void THeadlessComboBoxPeer::UserTypes(std::string_view text) {
    input::TypeText(FCombo, text);
}

void THeadlessComboBoxPeer::UserChooses(int index) {
    input::SelectItem(FCombo, index);
}

THeadlessListBoxPeer::THeadlessListBoxPeer(TCustomListBox& list, THeadlessWidgetSet& ws)
    : TRecordingListPeer(list, "ListBox", ws), FList(list) {}

void THeadlessListBoxPeer::UserClicksItem(int index, TShiftState shift) {
    input::ClickItem(FList, index, shift);
}

THeadlessCheckBoxPeer::THeadlessCheckBoxPeer(TCustomCheckBox& checkBox, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(checkBox, "CheckBox", ws) {}

void THeadlessCheckBoxPeer::SetState(TCheckBoxState state) {
    State = state;
    Record("State=" + GetEnumName(TypeInfoOf<TCheckBoxState>(), state));
}

void THeadlessCheckBoxPeer::SetAllowGrayed(bool allowGrayed) {
    AllowGrayed = allowGrayed;
    Record(std::string("AllowGrayed=") + (allowGrayed ? "1" : "0"));
}

void THeadlessCheckBoxPeer::SetAlignment(TAlignment alignment) {
    Alignment = alignment;
    Record("Alignment=" + GetEnumName(TypeInfoOf<TAlignment>(), alignment));
}

THeadlessButtonPeer::THeadlessButtonPeer(TButton& button, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(button, "Button", ws) {}

void THeadlessButtonPeer::SetDefault(bool isDefault) {
    Default = isDefault;
    Record(std::string("Default=") + (isDefault ? "1" : "0"));
}

THeadlessLabelPeer::THeadlessLabelPeer(TCustomLabel& label, THeadlessWidgetSet& ws)
    : TRecordingPeer(label, "Label", ws) {}

void THeadlessLabelPeer::SetAlignment(TAlignment alignment) {
    Alignment = alignment;
    Record("Alignment=" + GetEnumName(TypeInfoOf<TAlignment>(), alignment));
}

void THeadlessLabelPeer::SetLayout(TTextLayout layout) {
    Layout = layout;
    Record("Layout=" + GetEnumName(TypeInfoOf<TTextLayout>(), layout));
}

void THeadlessLabelPeer::SetWordWrap(bool wordWrap) {
    WordWrap = wordWrap;
    Record(std::string("WordWrap=") + (wordWrap ? "1" : "0"));
}

void THeadlessLabelPeer::SetShowAccelChar(bool show) {
    ShowAccelChar = show;
    Record(std::string("ShowAccelChar=") + (show ? "1" : "0"));
}

THeadlessPanelPeer::THeadlessPanelPeer(TControl& panel, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(panel, "Panel", ws) {}

void THeadlessPanelPeer::SetAlignment(TAlignment alignment) {
    Alignment = alignment;
    Record("Alignment=" + GetEnumName(TypeInfoOf<TAlignment>(), alignment));
}

void THeadlessPanelPeer::SetBevel(Integer outer, Integer inner, Integer width) {
    BevelOuter = outer;
    BevelInner = inner;
    BevelWidth = width;
    Record("Bevel=" + std::to_string(outer) + "," + std::to_string(inner) + "," + std::to_string(width));
}

THeadlessRadioGroupPeer::THeadlessRadioGroupPeer(TControl& group, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(group, "RadioGroup", ws) {}

void THeadlessRadioGroupPeer::SetItems(const TStrings& items) {
    Items = items.ToVector();
    Record("Items=" + detail::Describe(items));
}

void THeadlessRadioGroupPeer::SetItemIndex(Integer index) {
    ItemIndex = index;
    Record("ItemIndex=" + std::to_string(index));
}

void THeadlessRadioGroupPeer::SetColumns(Integer columns) {
    Columns = columns;
    Record("Columns=" + std::to_string(columns));
}

THeadlessSpinEditPeer::THeadlessSpinEditPeer(TControl& spin, THeadlessWidgetSet& ws)
    : TRecordingEditPeer(spin, "SpinEdit", ws) {}

void THeadlessSpinEditPeer::SetLimits(Integer minValue, Integer maxValue) {
    MinValue = minValue;
    MaxValue = maxValue;
    Record("Limits=" + std::to_string(minValue) + "," + std::to_string(maxValue));
}

void THeadlessSpinEditPeer::SetIncrement(Integer increment) {
    Increment = increment;
    Record("Increment=" + std::to_string(increment));
}

THeadlessCheckListBoxPeer::THeadlessCheckListBoxPeer(TControl& list, THeadlessWidgetSet& ws)
    : TRecordingListPeer(list, "CheckListBox", ws) {}

void THeadlessCheckListBoxPeer::SetStates(const std::vector<TCheckBoxState>& states) {
    States = states;
    std::string text;
    // One digit per item, taken from the ordinal of its state: ordinals 0, 2, 1 give "021". This
    // works for ordinals up to 9.
    for (TCheckBoxState st : states) text += static_cast<char>('0' + static_cast<int>(st));
    Record("States=" + text);
}

void THeadlessCheckListBoxPeer::SetAllowGrayed(bool allowGrayed) {
    AllowGrayed = allowGrayed;
    Record(std::string("AllowGrayed=") + (allowGrayed ? "1" : "0"));
}

THeadlessFormPeer::THeadlessFormPeer(TControl& form, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(form, "Form", ws) {}

void THeadlessFormPeer::SetMainMenu(TMainMenu* menu) {
    MainMenu = menu;
    // The null test comes first because GetName needs a menu; with none, the entry reads
    // "Menu=nil".
    Record("Menu=" + (menu == nullptr ? std::string("nil") : menu->GetName()));
}

void THeadlessFormPeer::SetBorderStyle(TFormBorderStyle style) {
    // Kept in a field of its own, since BorderStyle in the base holds the different style type of
    // edits and lists. The log key is the same, but here the value is a name and there a number.
    FormBorderStyle = style;
    Record("BorderStyle=" + GetEnumName(TypeInfoOf<TFormBorderStyle>(), style));
}

void THeadlessFormPeer::BeginModal() {
    // A depth rather than a flag, so nested calls balance: two BeginModal and one EndModal leave
    // 1.
    ++ModalDepth;
    Record("BeginModal");
}

void THeadlessFormPeer::EndModal() {
    --ModalDepth;
    Record("EndModal");
}

void THeadlessFormPeer::BringToFront() {
    ++BringToFrontCount;
    Record("BringToFront");
}

THeadlessWinControlPeer::THeadlessWinControlPeer(TWinControl& control, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(control, "WinControl", ws) {}

THeadlessPlaceholderPeer::THeadlessPlaceholderPeer(TWinControl& control, THeadlessWidgetSet& ws)
    : TRecordingWinPeer(control, "Placeholder", ws) {}

void THeadlessPlaceholderPeer::SetLabel(const AnsiString& label) {
    Label = label;
    Record("Label=" + label);
}

// ---------------------------------------------------------------------------------------------------
// THeadlessWidgetSet

THeadlessWidgetSet::~THeadlessWidgetSet() {
    // The callers of the Create methods own the peers, which may outlive the widgetset. Without
    // this, their next Record or their destructor would use a dangling pointer.
    for (THeadlessPeer* p : FPeers) p->FWidgetSet = nullptr;
    // Unregisters only if this one is active, so destroying a spare widgetset leaves another in
    // place.
    if (&WidgetSet() == this) SetWidgetSet(nullptr);
}

void THeadlessWidgetSet::ClearLog() {
    FLog.clear();
    // Clears the counts along with the entries; the recorded state of the peers stays.
    for (THeadlessPeer* p : FPeers) p->Log.clear();
}

// Like the other Create methods, gives ownership to the caller; the peer's base constructor enters
// it in FPeers.
std::unique_ptr<TEditPeer> THeadlessWidgetSet::CreateEditPeer(TCustomEdit& edit) {
    return std::make_unique<THeadlessEditPeer>(edit, *this);
}

std::unique_ptr<TComboBoxPeer> THeadlessWidgetSet::CreateComboBoxPeer(TCustomComboBox& combo) {
    return std::make_unique<THeadlessComboBoxPeer>(combo, *this);
}

std::unique_ptr<TListBoxPeer> THeadlessWidgetSet::CreateListBoxPeer(TCustomListBox& list) {
    return std::make_unique<THeadlessListBoxPeer>(list, *this);
}

std::unique_ptr<TCheckBoxPeer> THeadlessWidgetSet::CreateCheckBoxPeer(TCustomCheckBox& checkBox) {
    return std::make_unique<THeadlessCheckBoxPeer>(checkBox, *this);
}

std::unique_ptr<TButtonPeer> THeadlessWidgetSet::CreateButtonPeer(TButton& button) {
    return std::make_unique<THeadlessButtonPeer>(button, *this);
}

std::unique_ptr<TLabelPeer> THeadlessWidgetSet::CreateLabelPeer(TCustomLabel& label) {
    return std::make_unique<THeadlessLabelPeer>(label, *this);
}

std::unique_ptr<TPanelPeer> THeadlessWidgetSet::CreatePanelPeer(TCustomPanel& panel) {
    return std::make_unique<THeadlessPanelPeer>(panel, *this);
}

std::unique_ptr<TRadioGroupPeer> THeadlessWidgetSet::CreateRadioGroupPeer(TCustomRadioGroup& group) {
    return std::make_unique<THeadlessRadioGroupPeer>(group, *this);
}

std::unique_ptr<TSpinEditPeer> THeadlessWidgetSet::CreateSpinEditPeer(TSpinEdit& spin) {
    return std::make_unique<THeadlessSpinEditPeer>(spin, *this);
}

std::unique_ptr<TCheckListBoxPeer> THeadlessWidgetSet::CreateCheckListBoxPeer(TCheckListBox& list) {
    return std::make_unique<THeadlessCheckListBoxPeer>(list, *this);
}

std::unique_ptr<TFormPeer> THeadlessWidgetSet::CreateFormPeer(TCustomForm& form) {
    return std::make_unique<THeadlessFormPeer>(form, *this);
}

std::unique_ptr<TWinControlPeer> THeadlessWidgetSet::CreateWinControlPeer(TWinControl& control) {
    return std::make_unique<THeadlessWinControlPeer>(control, *this);
}

std::unique_ptr<TPlaceholderPeer> THeadlessWidgetSet::CreatePlaceholderPeer(TPlaceholderControl& control) {
    return std::make_unique<THeadlessPlaceholderPeer>(control, *this);
}

} // namespace vcl::headless

namespace vcl::headless {

// ---------------------------------------------------------------------------------------------------
// Popup menus

namespace {
// Searches depth first and compares addresses, so two items with equal captions stay distinct. The
// parent itself does not count as held.
bool Holds(const TMenuItem& parent, const TMenuItem& item) {
    for (int i = 0; i < parent.Count(); ++i)
        if (parent.Items(i) == &item || Holds(*parent.Items(i), item)) return true;
    return false;
}
} // namespace

void THeadlessWidgetSet::ShowPopupMenu(TPopupMenu& menu, Integer x, Integer y) {
    // Replacing the watch also ends the popup shown before; that closing is not logged.
    FPopup = std::make_unique<input::detail::TFreeWatch>(menu);
    FPopupMenu = &menu;
    FPopupPoint = Point(x, y);
    ++FPopupCount;
    // Written straight to the shared log, as no peer is involved, so the entry has no control name
    // in front.
    FLog.push_back("Popup=" + (menu.GetName().empty() ? AnsiString(menu.ClassName()) : menu.GetName()) +
                   " at " + std::to_string(x) + "," + std::to_string(y));
}

TPopupMenu* THeadlessWidgetSet::ShownPopup() const {
    // The watch must be asked before FPopupMenu is used: that pointer is not reset when the popup
    // closes or the menu is freed.
    if (FPopup == nullptr || FPopup->Gone()) return nullptr;
    return FPopupMenu;
}

void THeadlessWidgetSet::UserChoosesPopupItem(TMenuItem& item) {
    TPopupMenu* menu = ShownPopup();
    if (menu == nullptr)
        throw EInvalidOperation("Cannot choose " + item.GetName() + ": no popup menu is showing");
    // Both checks run before anything changes, so a rejected choice leaves the popup showing.
    if (!Holds(*menu->GetItems(), item))
        throw EInvalidOperation("Cannot choose " + item.GetName() + ": it is not an item of " +
                                menu->GetName());
    // The menu closes before the item's click runs, as a real one does.
    FPopup.reset();
    // Runs after the reset so that a popup opened by the item's click handler stays; a reset
    // afterwards would close that one.
    input::ChooseMenuItem(item);
}

void THeadlessWidgetSet::UserDismissesPopup() {
    // Does nothing when no popup is showing. The last position and the popup count remain
    // readable.
    FPopup.reset();
}

} // namespace vcl::headless
