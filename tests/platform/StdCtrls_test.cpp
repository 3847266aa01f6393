/*
 * Checks the standard edit, list and button controls in two ways: first what their type
 * information publishes, then how they behave when code changes them. For windowed controls the
 * names that TWinControl contributes are cut off, so a list shows what the class itself adds. The
 * behaviour tests work on controls without a form and hear events through a TEventLog, which has
 * to be connected with Watch before the change under test. Its entries carry the control's name
 * and its value at that moment, so one comparison settles which events came, in what order and in
 * what state.
 */
#include "ControlsTestSupport.h"
#include "PublishedLists.h"

#include <vcl/Menus.h>
#include <vcl/StdCtrls.h>

#include <memory>

namespace stdctrls_test {

using namespace vcl;
using controls_test::PublishedNames;
using controls_test::TEventLog;

// A descendant of a base publishes what it chooses, in its own order.
class TMyEdit : public TCustomEdit {
    VCL_CLASS(TMyEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;
};
// The names refer to properties the base declares without publishing. The order is deliberately
// not the usual one, so the test can tell the chosen order from the base's.
VCL_PUBLISHED(TMyEdit, Publish("MaxLength"), Publish("Color"), Publish("Text"))

// Exposes the check box's ClicksDisabled.
class TQuietCheckBox : public TCheckBox {
    VCL_CLASS(TQuietCheckBox, TCheckBox)
public:
    using TCheckBox::TCheckBox;
    // The check box tests use this to change the state with and without a report on the same
    // object.
    void Quiet(bool q) { SetClicksDisabled(q); }
};
// An empty list: the class publishes what it inherits and adds nothing.
VCL_PUBLISHED(TQuietCheckBox)

// The published names that follow those every windowed control has.
std::vector<std::string> OwnPublished(PTypeInfo type, TTypeKinds kinds) {
    // Both lists are taken with the same kinds, otherwise their common beginning would differ in
    // length and the cut would fall in the wrong place. The type has to descend from TWinControl,
    // whose names then come first.
    auto names = PublishedNames(type, kinds);
    const auto base = PublishedNames(TWinControl::StaticClassInfo(), kinds);
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(base.size()));
    return names;
}

// One expected property. Default is an ordinal, so Booleans appear as 0 or 1 and enumerations by
// their position, and NoDefault stands for a property that declares none.
struct TPropCase {
    const char* Name;
    const char* TypeName;
    Integer Default;
};

// Checks selected properties by name, so neither their order nor their completeness matters here;
// the lists of names cover those.
void ExpectProperties(PTypeInfo type, std::initializer_list<TPropCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(type->Name.Str()) + "." + c.Name);
        PPropInfo p = GetPropInfo(type, c.Name);
        // A missing property ends this helper and with it the remaining cases of the call, but the
        // test that called it goes on.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PropType->Name, c.TypeName);
        EXPECT_EQ(p->Default, c.Default);
    }
}

TEST(StdCtrlsPublished, EveryWindowedControlPublishesItsBoundsFirst) {
    // These names head the list of every windowed control, and OwnPublished relies on that when it
    // cuts them off.
    EXPECT_EQ(PublishedNames(TWinControl::StaticClassInfo()),
              (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Width", "Height", "Cursor", "Hint",
                                        "HelpContext"}));
    // The bases publish nothing more: their descendants choose.
    for (PTypeInfo base : {TCustomEdit::StaticClassInfo(), TCustomComboBox::StaticClassInfo(),
                           TCustomListBox::StaticClassInfo(), TCustomCheckBox::StaticClassInfo()}) {
        SCOPED_TRACE(base->Name.Str());
        EXPECT_EQ(OwnPublished(base, tkAny), std::vector<std::string>{});
        // The property exists in the base but can't be found by name until a descendant publishes
        // it, as TMyEdit does with Color.
        EXPECT_EQ(GetPropInfo(base, "Color"), nullptr);
    }
    EXPECT_EQ(OwnPublished(TMyEdit::StaticClassInfo(), tkAny),
              (std::vector<std::string>{"MaxLength", "Color", "Text"}));
    // Published by name, with the base's default and stored rule.
    PPropInfo color = GetPropInfo(TMyEdit::StaticClassInfo(), "Color");
    // The descendant gave only the name "Color". Default and stored rule therefore have to come
    // from the base's declaration.
    EXPECT_EQ(color->Default, static_cast<Integer>(clWindow));
    EXPECT_EQ(color->Stored, TStoredRule::Method);
}

TEST(StdCtrlsPublished, EditPublishesTheUsualSetWithThePlatformsDefaults) {
    PTypeInfo t = TEdit::StaticClassInfo();
    // The expected rows hold properties and events in one table. The flag picks one sort: false
    // gives the properties, true the events, to match the kinds asked for.
    EXPECT_EQ(OwnPublished(t, tkProperties), publishedlists::NamesOf(publishedlists::EditRows(), false));
    EXPECT_EQ(OwnPublished(t, tkMethods), publishedlists::NamesOf(publishedlists::EditRows(), true));
    // Only defaults that are declared can be compared. Font, Text and the events have none, so
    // NoDefault is expected for them, as it is for Ctl3D and ShowHint, whose storing depends on
    // the parent.
    ExpectProperties(t, {
                            {"AutoSelect", "Boolean", 1},
                            {"AutoSize", "Boolean", 1},
                            {"BorderStyle", "TBorderStyle", 1},
                            {"CharCase", "TEditCharCase", 0},
                            {"Color", "TColor", -2147483643},
                            {"Ctl3D", "Boolean", NoDefault},
                            {"DragCursor", "TCursor", -12},
                            {"DragMode", "TDragMode", 0},
                            {"Enabled", "Boolean", 1},
                            {"Font", "TFont", NoDefault},
                            {"HideSelection", "Boolean", 1},
                            {"ImeMode", "TImeMode", 3},
                            {"ImeName", "TImeName", NoDefault},
                            {"MaxLength", "Integer", 0},
                            {"OEMConvert", "Boolean", 0},
                            {"ParentColor", "Boolean", 0},
                            {"ParentCtl3D", "Boolean", 1},
                            {"ParentFont", "Boolean", 1},
                            {"ParentShowHint", "Boolean", 1},
                            {"PasswordChar", "Char", 0},
                            {"PopupMenu", "TPopupMenu", NoDefault},
                            {"ReadOnly", "Boolean", 0},
                            {"ShowHint", "Boolean", NoDefault},
                            {"TabOrder", "TTabOrder", -1},
                            {"TabStop", "Boolean", 1},
                            {"Text", "TCaption", NoDefault},
                            {"Visible", "Boolean", 1},
                            {"OnChange", "TNotifyEvent", NoDefault},
                            {"OnKeyDown", "TKeyEvent", NoDefault},
                            {"OnKeyPress", "TKeyPressEvent", NoDefault},
                        });
}

TEST(StdCtrlsPublished, ComboListAndCheckBoxPublishTheirSets) {
    // Properties and events are asked for separately, so the order is checked within each sort and
    // not between the two.
    EXPECT_EQ(OwnPublished(TComboBox::StaticClassInfo(), tkProperties),
              publishedlists::NamesOf(publishedlists::ComboBoxRows(), false));
    EXPECT_EQ(OwnPublished(TComboBox::StaticClassInfo(), tkMethods),
              publishedlists::NamesOf(publishedlists::ComboBoxRows(), true));
    ExpectProperties(TComboBox::StaticClassInfo(), {{"Style", "TComboBoxStyle", csDropDown},
                                                    {"DropDownCount", "Integer", 8},
                                                    {"ItemHeight", "Integer", NoDefault},
                                                    {"Items", "TStrings", NoDefault},
                                                    {"Sorted", "Boolean", 0},
                                                    {"ParentColor", "Boolean", 0},
                                                    {"OnDrawItem", "TDrawItemEvent", NoDefault}});

    EXPECT_EQ(OwnPublished(TListBox::StaticClassInfo(), tkProperties),
              publishedlists::NamesOf(publishedlists::ListBoxRows(), false));
    // The selection belongs to the running program, so a form file can't carry it and the type
    // information doesn't list it.
    EXPECT_EQ(GetPropInfo(TListBox::StaticClassInfo(), "ItemIndex"), nullptr);
    ExpectProperties(TListBox::StaticClassInfo(), {{"Align", "TAlign", alNone},
                                                   {"BorderStyle", "TBorderStyle", bsSingle},
                                                   {"Columns", "Integer", 0},
                                                   {"ExtendedSelect", "Boolean", 1},
                                                   {"IntegralHeight", "Boolean", 0},
                                                   {"MultiSelect", "Boolean", 0},
                                                   {"Style", "TListBoxStyle", lbStandard},
                                                   {"TabWidth", "Integer", 0},
                                                   {"OnMeasureItem", "TMeasureItemEvent", NoDefault}});

    EXPECT_EQ(
        OwnPublished(TCheckBox::StaticClassInfo(), tkProperties),
        (std::vector<std::string>{"Alignment",   "AllowGrayed", "Caption",    "Checked",        "Color",
                                  "Ctl3D",       "DragCursor",  "DragMode",   "Enabled",        "Font",
                                  "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu",
                                  "ShowHint",    "State",       "TabOrder",   "TabStop",        "Visible"}));
    // Checked and State describe the same value. Only State has a default, as it is the one that
    // is written, and it also knows the grayed state that a Boolean can't express.
    ExpectProperties(TCheckBox::StaticClassInfo(), {{"Alignment", "TLeftRight", taRightJustify},
                                                    {"AllowGrayed", "Boolean", 0},
                                                    {"Caption", "TCaption", NoDefault},
                                                    {"Checked", "Boolean", NoDefault},
                                                    {"ParentColor", "Boolean", 1},
                                                    {"State", "TCheckBoxState", cbUnchecked},
                                                    {"OnDragOver", "TDragOverEvent", NoDefault},
                                                    {"OnEndDrag", "TDragDropEvent", NoDefault},
                                                    {"OnMouseDown", "TMouseEvent", NoDefault},
                                                    {"OnStartDrag", "TStartDragEvent", NoDefault}});

    ExpectProperties(TButton::StaticClassInfo(), {{"Cancel", "Boolean", 0},
                                                  {"Default", "Boolean", 0},
                                                  {"ModalResult", "TModalResult", 0},
                                                  {"TabStop", "Boolean", 1}});
    ExpectProperties(TLabel::StaticClassInfo(), {{"AutoSize", "Boolean", 1},
                                                 {"FocusControl", "TWinControl", NoDefault},
                                                 {"Layout", "TTextLayout", tlTop},
                                                 {"ShowAccelChar", "Boolean", 1}});
}

TEST(StdCtrlsPublished, StoredRulesLeaveOutWhatComesFromTheParent) {
    // Both controls need a parent here, because the rules tested below ask whether a value is the
    // control's own or taken from the parent.
    TWinControl parent(nullptr);
    TEdit edit(nullptr);
    edit.SetParent(&parent);
    TCheckBox box(nullptr);
    box.SetParent(&parent);
    auto stored = [](TObject* o, const char* name) { return IsStoredProp(o, FindPropInfo(o, name)); };

    // The two classes differ in the default of ParentColor: an edit has its own color and stores
    // it, a check box takes the parent's and leaves it out.
    EXPECT_TRUE(stored(&edit, "Color")); // ParentColor false
    EXPECT_FALSE(stored(&box, "Color")); // ParentColor true
    EXPECT_FALSE(stored(&edit, "Font"));
    EXPECT_FALSE(stored(&edit, "ShowHint"));
    EXPECT_FALSE(stored(&edit, "Ctl3D"));
    // Turns each rule round. The color now comes from the parent and is no longer stored, while
    // the font, hint and 3D settings become the edit's own and have to be written.
    edit.SetParentColor(true);
    edit.GetFont()->SetColor(clRed);
    edit.SetShowHint(true);
    edit.SetCtl3D(false);
    EXPECT_FALSE(stored(&edit, "Color"));
    EXPECT_TRUE(stored(&edit, "Font"));
    EXPECT_TRUE(stored(&edit, "ShowHint"));
    EXPECT_TRUE(stored(&edit, "Ctl3D"));
    // Checked is left out even when true, since State already carries the value. Writing both
    // would set the same thing twice on reading.
    box.SetChecked(true);
    EXPECT_FALSE(stored(&box, "Checked"));
    EXPECT_TRUE(stored(&box, "State"));
    // The controls are taken off the parent before the three locals are destroyed, so that none of
    // them goes while it is still linked to another.
    edit.SetParent(nullptr);
    box.SetParent(nullptr);
}

TEST(StdCtrlsPublished, ConcreteClassesAreRegisteredForFormFiles) {
    for (const char* name :
         {"TEdit", "TComboBox", "TListBox", "TCheckBox", "TButton", "TLabel", "TPopupMenu", "TMenuItem"}) {
        SCOPED_TRACE(name);
        TClass c = GetClass(name);
        ASSERT_NE(c, nullptr);
        // Owns the instance created below and frees it at the end of each round, so the test
        // doesn't delete it.
        TComponent owner(nullptr);
        TObject* o = c->CreateInstance(&owner);
        // The registered class must create exactly itself, not an ancestor, and the owner passed
        // in must have received the new component.
        EXPECT_EQ(o->ClassType(), c);
        EXPECT_EQ(owner.ComponentCount(), 1);
    }
}

// ---------------------------------------------------------------------------------------------------
// Edit

TEST(Edit, AssigningTextReportsAChangeOnlyWhenItDiffers) {
    TEdit edit(nullptr);
    edit.SetName("E");
    TEventLog log;
    // Connected before the first assignment, otherwise the change to "abc" would be missing from
    // the log.
    log.Watch(edit);
    edit.SetText("abc");
    edit.SetText("abc");
    SetStrProp(&edit, "Text", "abd"); // the type information takes the same path
    EXPECT_EQ(log.Events, (std::vector<std::string>{"Change(E:abc)", "Change(E:abd)"}));
    // Text assigned by code doesn't count as an edit by the user. Clearing a selection does, as
    // the selection test below shows.
    EXPECT_FALSE(edit.GetModified());
    EXPECT_EQ(edit.GetSelStart(), 3); // the caret stands after the assigned text
}

TEST(Edit, CharCaseAppliesToAssignedText) {
    TEdit edit(nullptr);
    TEventLog log;
    log.Watch(edit);
    // Set while the edit is still empty, so there is nothing to convert and nothing to report.
    edit.SetCharCase(ecUpperCase);
    // The first change. The comparison with the old text comes after the conversion, which is why
    // assigning the lower case form next is no change at all.
    edit.SetText("Mixed \xC3\xA9");
    EXPECT_EQ(edit.GetText(), "MIXED \xC3\xA9"); // letters outside ASCII keep their case
    edit.SetText("mixed \xC3\xA9");              // the same text once converted: no change
    EXPECT_EQ(log.CountOf("Change"), 1);
    edit.SetCharCase(ecLowerCase); // converts what is there
    EXPECT_EQ(edit.GetText(), "mixed \xC3\xA9");
    EXPECT_EQ(log.CountOf("Change"), 2);
    // Normal case has no conversion of its own: the text stays in lower case, so the count stays
    // at 2.
    edit.SetCharCase(ecNormal);
    EXPECT_EQ(log.CountOf("Change"), 2);
}

TEST(Edit, SelectionCountsCharacters) {
    TEdit edit(nullptr);
    // Three characters in four bytes, as the middle one takes two. A selection counted in bytes
    // would cut that letter in half.
    edit.SetText("a\xC3\xA9z");
    edit.SetSelStart(1);
    edit.SetSelLength(1);
    EXPECT_EQ(edit.GetSelText(), "\xC3\xA9");
    // Ten characters from position 1 reach past the end, so the length is cut to the 3 - 1 = 2
    // that are there.
    edit.SetSelLength(10);
    EXPECT_EQ(edit.GetSelLength(), 2);
    edit.SelectAll();
    EXPECT_EQ(edit.GetSelText(), "a\xC3\xA9z");
    edit.SetReadOnly(true);
    edit.ClearSelection(); // read-only: refused
    EXPECT_EQ(edit.GetText(), "a\xC3\xA9z");
    edit.SetReadOnly(false);
    // Everything is still selected, because the refused attempt left the selection as it was. Now
    // the whole text goes and the edit counts as modified.
    edit.ClearSelection();
    EXPECT_EQ(edit.GetText(), "");
    EXPECT_TRUE(edit.GetModified());
}

// ---------------------------------------------------------------------------------------------------
// Combo box

class ComboBox : public ::testing::Test {
protected:
    ComboBox() {
        Combo.SetName("C");
        Combo.GetItems()->SetCommaText("red,green,blue");
        // Comes last, so filling the list can't leave entries in the log. Tests start with an
        // empty one.
        Log.Watch(Combo);
    }
    TComboBox Combo{nullptr};
    TEventLog Log;
};

TEST_F(ComboBox, SettingItemIndexInCodeShowsTheItemAndReportsNothing) {
    Combo.SetItemIndex(1);
    EXPECT_EQ(Combo.GetText(), "green");
    EXPECT_EQ(Combo.GetItemIndex(), 1);
    // 3 is the first index behind the three items. Any index outside the range means no selection,
    // whether it is too high or negative, and raises no error.
    for (Integer outside : {3, 100, -1, -7}) {
        // Selects an item again in each round, so that every value has a selection and a text to
        // remove.
        Combo.SetItemIndex(1);
        Combo.SetItemIndex(outside);
        EXPECT_EQ(Combo.GetItemIndex(), -1) << outside;
        EXPECT_EQ(Combo.GetText(), "") << outside;
    }
    EXPECT_EQ(Log.Events, std::vector<std::string>{});
}

TEST_F(ComboBox, AssignedTextReportsAChangeAndSelectsTheItemItNames) {
    // Items are matched without regard to case, so this finds "blue" at index 2, but the text
    // keeps the spelling that was assigned. Assigning it again changes nothing and isn't reported.
    Combo.SetText("Blue");
    Combo.SetText("Blue");
    EXPECT_EQ(Combo.GetItemIndex(), 2);
    Combo.SetText("purple");
    // The index in each entry shows that the selection has already been updated when the handler
    // runs.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Change(C:Blue@2)", "Change(C:purple@-1)"}));
}

TEST_F(ComboBox, ClearEmptiesItemsSelectionAndText) {
    Combo.SetItemIndex(0);
    // Selecting item 0 was silent, so the single report comes from the text "red" being emptied.
    // The second Clear finds nothing to empty and reports nothing.
    Combo.Clear();
    EXPECT_EQ(Combo.GetItems()->Count(), 0);
    EXPECT_EQ(Combo.GetItemIndex(), -1);
    EXPECT_EQ(Combo.GetText(), "");
    EXPECT_EQ(Log.Events, std::vector<std::string>{"Change(C:@-1)"}); // the text went away
    Combo.Clear();
    EXPECT_EQ(Log.Events.size(), 1u);
}

TEST_F(ComboBox, SortedItemsAreAddedInPlaceAndTheSelectionFollowsItsItem) {
    Combo.SetItemIndex(1); // green
    // Sorting the three colors happens to leave green at index 1. The additions that follow are
    // what really moves it.
    Combo.SetSorted(true);
    EXPECT_EQ(Combo.GetItems()->ToVector(), (std::vector<AnsiString>{"blue", "green", "red"}));
    EXPECT_EQ(Combo.GetItemIndex(), 1);
    // Add returns the place the item got. "Amber" goes to the front and pushes the selected green
    // from 1 to 2.
    EXPECT_EQ(Combo.GetItems()->Add("Amber"), 0);
    EXPECT_EQ(Combo.GetItems()->Add("Green"), 3); // after its equal, duplicates kept
    EXPECT_EQ(Combo.GetItems()->ToVector(),
              (std::vector<AnsiString>{"Amber", "blue", "green", "Green", "red"}));
    EXPECT_EQ(Combo.GetItemIndex(), 2);
    // Removes the selected item itself. The selection isn't passed on to a neighbour.
    Combo.GetItems()->Delete(2);
    EXPECT_EQ(Combo.GetItemIndex(), -1);
    EXPECT_EQ(Combo.GetText(), "green"); // the edit part keeps what it shows
    EXPECT_EQ(Log.Events, std::vector<std::string>{});
}

TEST_F(ComboBox, ADropDownListShowsNothingButItems) {
    // In this style the text has to be one of the items. Assigned text is therefore a search: a
    // match shows the item's own spelling, and no match shows nothing.
    Combo.SetStyle(csDropDownList);
    Combo.SetText("BLUE");
    EXPECT_EQ(Combo.GetText(), "blue");
    EXPECT_EQ(Combo.GetItemIndex(), 2);
    Combo.SetText("purple");
    EXPECT_EQ(Combo.GetText(), "");
    EXPECT_EQ(Combo.GetItemIndex(), -1);
    Combo.SetItemIndex(0);
    // The shown item disappears and takes the text with it, unlike in the style with an edit part,
    // where the text stays.
    Combo.GetItems()->Delete(0);
    EXPECT_EQ(Combo.GetText(), "");
}

// ---------------------------------------------------------------------------------------------------
// List box

class ListBox : public ::testing::Test {
protected:
    ListBox() {
        List.SetName("L");
        List.GetItems()->SetCommaText("a,b,c,d");
        Log.Watch(List);
    }
    // The selection of every item in order, so that one comparison also catches an item that
    // should not be selected.
    std::vector<bool> Selection() const {
        std::vector<bool> s;
        for (int i = 0; i < List.GetItems()->Count(); ++i) s.push_back(List.GetSelected(i));
        return s;
    }
    TListBox List{nullptr};
    TEventLog Log;
};

TEST_F(ListBox, SetItemIndexSelectsInRangeAndNothingOutsideWithoutAClick) {
    const struct {
        Integer Value;
        // With four items, 3 is the last valid index and 4 the first that selects nothing.
        Integer Expected;
    } cases[] = {{2, 2}, {0, 0}, {3, 3}, {4, -1}, {100, -1}, {-1, -1}, {-5, -1}};
    for (const auto& c : cases) {
        // Starts each case from a selected item, so a value that is merely ignored would leave 1
        // behind and fail.
        List.SetItemIndex(1);
        List.SetItemIndex(c.Value);
        EXPECT_EQ(List.GetItemIndex(), c.Expected) << c.Value;
        EXPECT_EQ(List.GetSelCount(), c.Expected >= 0 ? 1 : 0) << c.Value;
    }
    EXPECT_EQ(Log.Events, std::vector<std::string>{});
}

TEST_F(ListBox, TheSelectionStaysOnItsItemWhenItemsChange) {
    List.SetItemIndex(2); // c
    // The selected c moves with its item: z in front takes it to 3, deleting a brings it back to
    // 2, and the exchange with index 0 takes it to 0.
    List.GetItems()->Insert(0, "z");
    EXPECT_EQ(List.GetItemIndex(), 3);
    List.GetItems()->Delete(1);
    EXPECT_EQ(List.GetItemIndex(), 2);
    List.GetItems()->Exchange(2, 0);
    EXPECT_EQ(List.GetItemIndex(), 0);
    // Replacing the text keeps the item in place, so it stays selected although its string is new.
    List.GetItems()->Put(0, "C");
    EXPECT_EQ(List.GetItemIndex(), 0);
    EXPECT_EQ(List.GetItems()->Get(List.GetItemIndex()), "C");
    List.GetItems()->Delete(0); // the selected item goes: nothing is selected
    EXPECT_EQ(List.GetItemIndex(), -1);
    EXPECT_EQ(List.GetSelCount(), 0);
    // Selects again, because the deletion before left nothing selected and Clear would have had no
    // selection to drop.
    List.SetItemIndex(1);
    List.Clear();
    EXPECT_EQ(List.GetItemIndex(), -1);
    EXPECT_EQ(List.GetItems()->Count(), 0);
    EXPECT_THROW(List.GetItems()->Get(0), EStringListError);
    EXPECT_EQ(Log.Events, std::vector<std::string>{});
}

TEST_F(ListBox, SortingIsCaseInsensitiveKeepsDuplicatesAndTheSelection) {
    List.GetItems()->SetCommaText("pear,Apple,fig");
    // The list is sorted after the selection is made, so fig has to be followed from 2 to 1, and
    // to 3 once "apple" and "Banana" have gone in before it.
    List.SetItemIndex(2); // fig
    List.SetSorted(true);
    EXPECT_EQ(List.GetItems()->ToVector(), (std::vector<AnsiString>{"Apple", "fig", "pear"}));
    EXPECT_EQ(List.GetItemIndex(), 1);
    List.GetItems()->Add("apple");
    List.GetItems()->Add("Banana");
    // "apple" equals "Apple" when case is ignored, and it is placed behind it rather than dropped.
    EXPECT_EQ(List.GetItems()->ToVector(),
              (std::vector<AnsiString>{"Apple", "apple", "Banana", "fig", "pear"}));
    EXPECT_EQ(List.GetItems()->Get(List.GetItemIndex()), "fig");
    // Insert puts an item where it is told, sorted or not, as the platform's list box does.
    List.GetItems()->Insert(0, "zebra");
    // The inserted item stays at the front although it sorts last, so a sorted list isn't put in
    // order again after an insert.
    EXPECT_EQ(List.GetItems()->Get(0), "zebra");
}

TEST_F(ListBox, MultiSelectKeepsASelectionPerItem) {
    List.SetMultiSelect(true);
    List.SetSelected(0, true);
    List.SetSelected(2, true);
    List.SetItemIndex(3); // the focus moves there and selects it; the others stay
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(List.GetItemIndex(), 3);
    EXPECT_EQ(List.GetSelCount(), 3);
    // Removing one selection leaves those of 0 and 3, so the count falls from 3 to 2.
    List.SetSelected(2, false);
    EXPECT_EQ(List.GetSelCount(), 2);
    List.SetMultiSelect(false); // only the focused item keeps its selection
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, true}));
    // With a single selection, selecting item 1 also makes it the current item and takes the
    // selection away from item 3.
    List.SetSelected(1, true);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(List.GetItemIndex(), 1);
    // Asking for one item needs an item that exists, so an index outside the range throws here,
    // while SetItemIndex takes it to mean no selection.
    EXPECT_THROW(List.GetSelected(4), EListError);
    EXPECT_THROW(List.SetSelected(-1, true), EListError);
    EXPECT_EQ(Log.Events, std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------------
// Check box

TEST(CheckBox, AChangedStateReportsAClickUnlessClicksAreDisabled) {
    TQuietCheckBox box(nullptr);
    box.SetName("B");
    TEventLog log;
    log.Watch(box);
    EXPECT_EQ(box.GetState(), cbUnchecked);
    EXPECT_EQ(box.GetAlignment(), taRightJustify);
    // The first call reports, the second finds the state unchanged. The digits in the log are the
    // states: 1 checked, 2 grayed, 0 unchecked.
    box.SetChecked(true);
    box.SetChecked(true);
    box.SetState(cbGrayed);
    EXPECT_FALSE(box.GetChecked());
    // Checked was already false while the box was grayed, yet this is a change from grayed to
    // unchecked, and it is reported. The comparison is made on the state, not on Checked.
    box.SetChecked(false);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"Click(B:1)", "Click(B:2)", "Click(B:0)"}));
    // From here the state still changes but nothing is reported, so the log stays at three
    // entries.
    box.Quiet(true);
    box.SetChecked(true);
    EXPECT_TRUE(box.GetChecked());
    EXPECT_EQ(log.Events.size(), 3u);
    SetOrdProp(&box, "Checked", 0); // through the type information: the same setter
    EXPECT_FALSE(box.GetChecked());
    box.Quiet(false);
    // Reports again now that clicks are enabled, which shows that setting the state through the
    // type information runs the same code as a direct call.
    SetOrdProp(&box, "State", cbChecked);
    EXPECT_EQ(log.Events.back(), "Click(B:1)");
}

} // namespace stdctrls_test
