#include "ControlsTestSupport.h"

#include <headless/HeadlessWidgetSet.h>
#include <vcl/Controls.h>
#include <vcl/Menus.h>
#include <vcl/StdCtrls.h>
#include <vcl/WidgetSet.h>

namespace controls_test {

using namespace vcl;

// A form-like top control: records the modal results its buttons ask for.
class TTopControl : public TWinControl {
    VCL_CLASS(TTopControl, TWinControl)
public:
    using TWinControl::TWinControl;
    std::vector<TModalResult> Results;
    // Overriding this ends the climb of a button's result at the root, where a test can read the
    // values in the order they came.
    void ChildModalResult(TControl*, TModalResult value) override { Results.push_back(value); }
};

VCL_PUBLISHED(TTopControl)

// A form's worth of controls owned by one root.
class ControlTree : public ::testing::Test {
protected:
    // Root owns all three others, but only Panel is its child; Edit and Label sit one level lower.
    // Edit gets its parent before Label, and the tests rely on that order in Panel's child list.
    ControlTree() {
        Root = new TTopControl(nullptr);
        Root->SetName("Root");
        Root->SetBounds(0, 0, 400, 300);
        Panel = new TWinControl(Root);
        Panel->SetName("Panel");
        Panel->SetParent(Root);
        Edit = new TEdit(Root);
        Edit->SetName("Edit");
        Edit->SetParent(Panel);
        Label = new TLabel(Root);
        Label->SetName("Label");
        Label->SetParent(Panel);
    }
    // Freeing the root frees every component it still owns. A test may delete one of them earlier,
    // since a freed component leaves its owner's list.
    ~ControlTree() override { delete Root; }

    // Plain pointers that are not reset when a test deletes a control, so a deleted one must not
    // be used again in that test.
    TTopControl* Root;
    TWinControl* Panel;
    TEdit* Edit;
    TLabel* Label;
};

TEST_F(ControlTree, SetParentMovesTheControlBetweenChildLists) {
    EXPECT_EQ(Panel->ControlList(), (std::vector<TControl*>{Edit, Label}));
    EXPECT_EQ(Edit->GetParent(), Panel);
    EXPECT_EQ(Edit->GetTopParent(), Root);

    // A new parent takes the control out of the old list and appends it to its own, hence Panel
    // before Edit.
    Edit->SetParent(Root);
    EXPECT_EQ(Panel->ControlList(), (std::vector<TControl*>{Label}));
    EXPECT_EQ(Root->ControlList(), (std::vector<TControl*>{Panel, Edit}));

    // Removal clears the parent but not the owner, so Edit stays alive and can be placed again
    // below.
    Root->RemoveControl(Edit);
    EXPECT_EQ(Edit->GetParent(), nullptr);
    EXPECT_EQ(Root->ControlCount(), 1);
    // Only Panel is left at index 0, so index 1 is the first one out of range.
    EXPECT_THROW(Root->Controls(1), EListError);

    // The form reader gives parents through SetParentComponent; a non-windowed component is ignored.
    Edit->SetParentComponent(Panel);
    EXPECT_EQ(Edit->GetParentComponent(), Panel);
    Edit->SetParentComponent(Label);
    EXPECT_EQ(Edit->GetParent(), Panel);
    EXPECT_TRUE(Edit->HasParent());
}

TEST_F(ControlTree, AParentCannotBeTheControlOrLieBelowIt) {
    // Either call would close a loop in the parent chain, and any walk up to the top control would
    // then never end. The check comes before any change, so Root still has no parent afterwards.
    EXPECT_THROW(Panel->SetParent(Panel), EInvalidOperation);
    EXPECT_THROW(Root->SetParent(Panel), EInvalidOperation);
    EXPECT_EQ(Root->GetParent(), nullptr);
    // Containment covers all levels, not just direct children: Edit is a grandchild of Root.
    EXPECT_TRUE(Root->ContainsControl(Edit));
    EXPECT_FALSE(Panel->ContainsControl(Root));
}

TEST_F(ControlTree, DestroyingAParentLeavesItsChildrenAliveAndOrphaned) {
    delete Panel;
    EXPECT_EQ(Edit->GetParent(), nullptr);
    EXPECT_EQ(Label->GetParent(), nullptr);
    EXPECT_EQ(Root->ControlList(), std::vector<TControl*>{});
    // Still owned by the root, which frees them; a freed child leaves its parent's list.
    Edit->SetParent(Root);
    // Edit is in two lists at this point, Root's children and Root's components, and its
    // destructor must leave both; otherwise the fixture would free it a second time.
    delete Edit;
    EXPECT_EQ(Root->ControlCount(), 0);
    EXPECT_EQ(Root->FindComponent("Edit"), nullptr);
}

TEST_F(ControlTree, GetChildrenListsTheRootsOwnControlsInOrder) {
    TEdit foreign(nullptr); // owned by nobody: not written with this root
    // The control is Panel's third child, yet it is absent from the result below because its owner
    // is not the root passed to GetChildren.
    foreign.SetParent(Panel);
    std::vector<TComponent*> seen;
    Panel->GetChildren([&](TComponent* c) { seen.push_back(c); }, Root);
    EXPECT_EQ(seen, (std::vector<TComponent*>{Edit, Label}));
    seen.clear();
    // Just one level is listed. Edit and Label are reached by asking Panel in turn, so a writer
    // that recurses meets each control once.
    Root->GetChildren([&](TComponent* c) { seen.push_back(c); }, Root);
    EXPECT_EQ(seen, (std::vector<TComponent*>{Panel}));
}

TEST_F(ControlTree, ParentColorFontAndHintFollowTheParent) {
    Panel->SetColor(clBtnFace);
    EXPECT_TRUE(Label->GetParentColor()); // a label takes its parent's colour
    EXPECT_EQ(Label->GetColor(), clBtnFace);
    // A colour taken from the parent need not be stored, as it comes back when the parent is set.
    // The stored checks here are the opposite of the matching parent flags.
    EXPECT_FALSE(Label->IsColorStored());
    EXPECT_FALSE(Edit->GetParentColor()); // an edit keeps clWindow
    EXPECT_EQ(Edit->GetColor(), clWindow);
    EXPECT_TRUE(Edit->IsColorStored());

    // Assigning the colour itself stops following the parent.
    Label->SetColor(clRed);
    EXPECT_FALSE(Label->GetParentColor());
    EXPECT_TRUE(Label->IsColorStored());
    Panel->SetColor(clInfoBk);
    EXPECT_EQ(Label->GetColor(), clRed);
    // Following again copies the parent's present colour at once, so the label skips from clRed to
    // clInfoBk without waiting for another change of Panel.
    Label->SetParentColor(true);
    EXPECT_EQ(Label->GetColor(), clInfoBk);

    // Fonts: the parent's font is copied; a change of the child's own font stops that.
    Panel->GetFont()->SetHeight(-16);
    EXPECT_EQ(Edit->GetFont()->GetHeight(), -16);
    EXPECT_TRUE(Edit->GetParentFont());
    EXPECT_FALSE(Edit->IsFontStored());
    // Changing one attribute detaches the whole font. Only the style differs here, yet the height
    // also stays at -16 when Panel moves to -20.
    Edit->GetFont()->SetStyle({fsBold});
    EXPECT_FALSE(Edit->GetParentFont());
    EXPECT_TRUE(Edit->IsFontStored());
    Panel->GetFont()->SetHeight(-20);
    EXPECT_EQ(Edit->GetFont()->GetHeight(), -16);
    EXPECT_EQ(Label->GetFont()->GetHeight(), -20);

    // Hints, through two levels.
    Root->SetShowHint(true);
    EXPECT_TRUE(Panel->GetShowHint());
    EXPECT_TRUE(Edit->GetShowHint());
    EXPECT_FALSE(Edit->IsShowHintStored());
    Edit->SetShowHint(false);
    EXPECT_FALSE(Edit->GetParentShowHint());
    EXPECT_TRUE(Edit->IsShowHintStored());

    Panel->SetCtl3D(false);
    EXPECT_FALSE(Edit->GetCtl3D());
    EXPECT_FALSE(Edit->IsCtl3DStored());
    // Panel was given the value directly, so it stores it, while Edit merely inherits it.
    EXPECT_TRUE(Panel->IsCtl3DStored());
}

TEST_F(ControlTree, ANewParentsAppearanceIsTakenOnInsertion) {
    // Only the parent of the label, not its owner, so both can be freed independently.
    TWinControl other(nullptr);
    other.SetColor(clTeal);
    other.GetFont()->SetName("Serif");
    // No colour or font of the new parent changes after this call, so the values must be copied
    // during insertion.
    Label->SetParent(&other);
    EXPECT_EQ(Label->GetColor(), clTeal);
    EXPECT_EQ(Label->GetFont()->GetName(), "Serif");
    Label->SetParent(nullptr);
}

TEST_F(ControlTree, TabOrderIsThePositionAmongWindowedSiblings) {
    auto* second = new TEdit(Root);
    second->SetParent(Panel);
    auto* third = new TEdit(Root);
    third->SetParent(Panel);
    EXPECT_EQ(Edit->GetTabOrder(), 0);
    EXPECT_EQ(third->GetTabOrder(), 2);

    third->SetTabOrder(0);
    EXPECT_EQ(Panel->TabList(), (std::vector<TWinControl*>{third, Edit, second}));
    Edit->SetTabOrder(99); // clamped to the last place
    EXPECT_EQ(Panel->TabList(), (std::vector<TWinControl*>{third, second, Edit}));
    EXPECT_EQ(Edit->GetTabOrder(), 2);
    // The others' places as the list has them now, however it changed since they were last asked.
    EXPECT_EQ(third->GetTabOrder(), 0);
    EXPECT_EQ(second->GetTabOrder(), 1);
    third->SetParent(nullptr);
    EXPECT_EQ(second->GetTabOrder(), 0);
    EXPECT_EQ(Edit->GetTabOrder(), 1);
    third->SetParent(Panel);
    EXPECT_EQ(third->GetTabOrder(), 2);
    EXPECT_EQ(Edit->GetTabOrder(), 1);

    // Without a parent the value waits until the control gets one.
    TEdit loose(nullptr);
    EXPECT_EQ(loose.GetTabOrder(), -1);
    loose.SetTabOrder(1);
    loose.SetParent(Panel);
    EXPECT_EQ(loose.GetTabOrder(), 1);
    loose.SetParent(nullptr);

    EXPECT_EQ(Root->FindNextControl(third, true, true), second);
    EXPECT_EQ(Root->FindNextControl(Edit, true, true), third); // wraps around
    EXPECT_EQ(Root->FindNextControl(third, false, true), Edit);
    second->SetTabStop(false);
    EXPECT_EQ(Root->FindNextControl(third, true, true), Edit);
}

TEST(Controls, TabOrdersReadFromAFormAreAppliedWhenLoaded) {
    // While a form is read, a tab order can name a place whose siblings do not exist yet; the parent
    // orders its children by the values read once everything is loaded.
    TWinControl form(nullptr);
    // The loading state must be set before the children arrive, otherwise each tab order would be
    // applied at once. The first edit would then have its 2 clamped to 0, as it is still alone.
    form.IncludeState(csLoading);
    std::vector<TEdit*> edits;
    for (Integer order : {2, 0, 1}) {
        auto* e = new TEdit(&form);
        e->IncludeState(csLoading);
        e->IncludeState(csReading);
        e->SetParent(&form);
        e->SetTabOrder(order);
        e->ExcludeState(csReading);
        edits.push_back(e);
    }
    edits[0]->Loaded(); // before its parent: the parent is still loading, so it waits
    // The parent sorts by the values read, 2, 0 and 1, which gives the second, third and first
    // edit. The two edits loaded after it must not disturb that order.
    form.Loaded();
    edits[1]->Loaded();
    edits[2]->Loaded();
    EXPECT_EQ(form.TabList(), (std::vector<TWinControl*>{edits[1], edits[2], edits[0]}));
    EXPECT_EQ(edits[0]->GetTabOrder(), 2);
}

TEST_F(ControlTree, FocusMovesWithExitThenEnterAndForgetsFreedControls) {
    TEventLog log;
    auto* other = new TEdit(Root);
    other->SetName("Other");
    other->SetParent(Panel);
    log.Watch(*Edit);
    log.Watch(*other);

    // Nothing had the focus before, so this first move raises Enter without an Exit.
    Edit->SetFocus();
    EXPECT_TRUE(Edit->Focused());
    other->SetFocus();
    EXPECT_EQ(log.Events, (std::vector<std::string>{"Enter(Edit)", "Exit(Edit)", "Enter(Other)"}));
    EXPECT_EQ(Root->GetFocusedControl(), other);

    // Freeing the panel's subtree must not leave the top control pointing at a dead control.
    delete Panel;
    EXPECT_EQ(Root->GetFocusedControl(), nullptr);
    delete other;
    EXPECT_EQ(Root->GetFocusedControl(), nullptr);

    // Edit was orphaned together with Other, so it needs a parent again. The exception then comes
    // from its being disabled and not from a missing top control.
    Edit->SetParent(Root);
    Edit->SetEnabled(false);
    EXPECT_THROW(Edit->SetFocus(), EInvalidOperation);
    Edit->SetEnabled(true);
    Root->SetVisible(false);
    // Edit is itself visible and enabled; the hidden ancestor alone rules out the focus.
    EXPECT_FALSE(Edit->CanFocus());
}

TEST_F(ControlTree, AlignedChildrenShareTheClientArea) {
    TWinControl* top = new TWinControl(Root);
    top->SetBounds(5, 5, 10, 30);
    top->SetParent(Root);
    top->SetAlign(alTop);
    TWinControl* left = new TWinControl(Root);
    left->SetBounds(0, 0, 50, 10);
    left->SetParent(Root);
    left->SetAlign(alLeft);
    Panel->SetAlign(alClient);
    EXPECT_EQ(top->GetBoundsRect(), Bounds(0, 0, 400, 30));
    EXPECT_EQ(left->GetBoundsRect(), Bounds(0, 30, 50, 270));
    EXPECT_EQ(Panel->GetBoundsRect(), Bounds(50, 30, 350, 270));

    Root->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(Panel->GetBoundsRect(), Bounds(50, 30, 150, 70));
    top->SetVisible(false);
    EXPECT_EQ(Panel->GetBoundsRect(), Bounds(50, 0, 150, 100));
    // While designed, the hidden control shows and keeps its place (a page hidden by its page control
    // would not).
    top->SetDesigning(true);
    Root->Realign();
    EXPECT_EQ(Panel->GetBoundsRect(), Bounds(50, 30, 150, 70));
}

TEST_F(ControlTree, ButtonsPassTheirModalResultUpTheTree) {
    auto* ok = new TButton(Root);
    ok->SetParent(Panel);
    ok->SetModalResult(mrOk);
    TEventLog log;
    ok->SetOnClick(TNotifyEvent(&log, &TEventLog::Click));
    auto* plain = new TButton(Root);
    plain->SetParent(Panel);
    // The result goes from the button past Panel to Root. The plain button has no modal result set
    // and adds nothing to Results; it also has no handler, so one click is logged.
    input::Click(*ok);
    input::Click(*plain);
    EXPECT_EQ(Root->Results, std::vector<TModalResult>{mrOk});
    EXPECT_EQ(log.CountOf("Click"), 1);
}

TEST(Controls, PopupMenuIsForgottenWhenFreed) {
    TComponent owner(nullptr);
    TComponent otherOwner(nullptr);
    auto* edit = new TEdit(&owner);
    auto* menu = new TPopupMenu(&otherOwner); // another owner: no owner notice reaches the edit
    edit->SetPopupMenu(menu);
    EXPECT_EQ(edit->GetPopupMenu(), menu);
    // The edit must have asked to hear of the menu's end by itself, or it would keep a dangling
    // pointer.
    delete menu;
    EXPECT_EQ(edit->GetPopupMenu(), nullptr);
}

TEST(Controls, MenuItemsFormATreeOfTheRootsComponents) {
    TComponent root(nullptr);
    auto* menu = new TPopupMenu(&root);
    auto* copy = new TMenuItem(&root);
    auto* paste = new TMenuItem(&root);
    auto* special = new TMenuItem(&root);
    copy->SetParentComponent(menu);
    paste->SetParentComponent(menu);
    special->SetParentComponent(paste);
    std::vector<TComponent*> seen;
    // Special is left out since it hangs under paste, one level further down.
    menu->GetChildren([&](TComponent* c) { seen.push_back(c); }, &root);
    EXPECT_EQ(seen, (std::vector<TComponent*>{copy, paste}));
    EXPECT_EQ(special->GetParentComponent(), paste);
    // An item at the top level names the menu as its parent component, though the menu keeps its
    // items under GetItems. A writer and reader therefore see the menu itself as the parent.
    EXPECT_EQ(copy->GetParentComponent(), menu);
    EXPECT_EQ(special->GetParentMenu(), menu);
    EXPECT_THROW(paste->Add(paste), EInvalidOperation);
    delete paste; // its child stays, without a parent
    EXPECT_EQ(special->GetParentItem(), nullptr);
    EXPECT_EQ(menu->GetItems()->Count(), 1);
}

// ---------------------------------------------------------------------------------------------------
// Type records of the property types

TEST(ControlTypes, NamedIntegerTypesListTheirIdents) {
    PTypeInfo color = TypeInfoOf<TColor>();
    EXPECT_EQ(color->Name, "TColor");
    EXPECT_EQ(color->Kind, tkInteger);
    Integer v = 0;
    ASSERT_TRUE(IdentToInt(color, "clWindow", v));
    // System colours have the high bit set, so 0x80000005 reads as a negative signed integer.
    EXPECT_EQ(v, -2147483643);
    // Names are matched without regard to case.
    ASSERT_TRUE(IdentToInt(color, "clbtnface", v));
    EXPECT_EQ(v, static_cast<Integer>(0x8000000F));
    AnsiString name;
    ASSERT_TRUE(IntToIdent(color, clSilver, name));
    EXPECT_EQ(name, "clSilver"); // not its alias clLtGray
    // A value without a name makes the lookup fail, and ColorToString then falls back to "$" and
    // eight hex digits, which StringToColor reads back.
    EXPECT_FALSE(IntToIdent(color, 0x123456, name));
    EXPECT_EQ(ColorToString(static_cast<TColor>(0x123456)), "$00123456");
    EXPECT_EQ(StringToColor("$00123456"), static_cast<TColor>(0x123456));
    // This value exceeds the largest signed integer, so it must be read as an unsigned pattern to
    // equal clWindow.
    EXPECT_EQ(StringToColor("$80000005"), clWindow);
    EXPECT_EQ(StringToColor("clLtGray"), clSilver);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    // Red sits in the lowest byte of a colour, so pure red is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);

    PTypeInfo cursor = TypeInfoOf<TCursor>();
    EXPECT_EQ(cursor->Name, "TCursor");
    ASSERT_TRUE(IdentToInt(cursor, "crDrag", v));
    EXPECT_EQ(v, -12);
    ASSERT_TRUE(IntToIdent(cursor, 0, name));
    EXPECT_EQ(name, "crDefault");

    PTypeInfo charset = TypeInfoOf<TFontCharset>();
    EXPECT_EQ(charset->Name, "TFontCharset");
    EXPECT_EQ(GetTypeData(charset)->OrdType, otUByte);
    ASSERT_TRUE(IdentToInt(charset, "DEFAULT_CHARSET", v));
    EXPECT_EQ(v, 1);
}

TEST(ControlTypes, EnumerationsSubrangesSetsAndStrings) {
    // One expected type record. Min and Max are compared only for enumerations and integers; the
    // zeros in the set and string rows are not looked at.
    struct TCase {
        PTypeInfo Type;
        const char* Name;
        TTypeKind Kind;
        Integer Min;
        Integer Max;
    };
    const TCase cases[] = {
        {TypeInfoOf<TAlign>(), "TAlign", tkEnumeration, 0, 5},
        {TypeInfoOf<TDragMode>(), "TDragMode", tkEnumeration, 0, 1},
        {TypeInfoOf<TImeMode>(), "TImeMode", tkEnumeration, 0, 11},
        {TypeInfoBorderStyle(), "TBorderStyle", tkEnumeration, 0, 1},
        {TypeInfoLeftRight(), "TLeftRight", tkEnumeration, 0, 1},
        {TypeInfoOf<TEditCharCase>(), "TEditCharCase", tkEnumeration, 0, 2},
        {TypeInfoOf<TComboBoxStyle>(), "TComboBoxStyle", tkEnumeration, 0, 4},
        {TypeInfoOf<TListBoxStyle>(), "TListBoxStyle", tkEnumeration, 0, 2},
        {TypeInfoOf<TCheckBoxState>(), "TCheckBoxState", tkEnumeration, 0, 2},
        {TypeInfoTabOrder(), "TTabOrder", tkInteger, -1, 32767},
        {TypeInfoFontStyles(), "TFontStyles", tkSet, 0, 0},
        {TypeInfoShiftState(), "TShiftState", tkSet, 0, 0},
        {TypeInfoCaption(), "TCaption", tkLString, 0, 0},
        {TypeInfoImeName(), "TImeName", tkLString, 0, 0},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Type->Name, c.Name);
        EXPECT_EQ(c.Type->Kind, c.Kind);
        if (c.Kind == tkEnumeration || c.Kind == tkInteger) {
            EXPECT_EQ(GetTypeData(c.Type)->MinValue, c.Min);
            EXPECT_EQ(GetTypeData(c.Type)->MaxValue, c.Max);
        }
    }
    EXPECT_EQ(GetEnumName(TypeInfoBorderStyle(), 1), "bsSingle");
    EXPECT_EQ(GetEnumName(TypeInfoOf<TImeMode>(), 3), "imDontCare");
    EXPECT_EQ(GetEnumName(TypeInfoLeftRight(), 1), "taRightJustify");
    EXPECT_EQ(GetEnumName(TypeInfoLeftRight(), 2), ""); // taCenter lies outside the subrange
    // Each member occupies the bit of its ordinal, and the last argument asks for the brackets.
    EXPECT_EQ(SetToString(TypeInfoFontStyles(), (1 << fsBold) | (1 << fsItalic), true), "[fsBold,fsItalic]");
}

TEST(ControlTypes, FontSizeAndHeightAreOneAttribute) {
    // Size is in points and negative height in pixels. The numbers fit 96 pixels and 72 points per
    // inch: 11 * 72 / 96 = 8.25 gives 8, 12 * 96 / 72 = 16, and 13 * 72 / 96 = 9.75 gives 10.
    TFont font;
    EXPECT_EQ(font.GetHeight(), -11);
    EXPECT_EQ(font.GetSize(), 8);
    font.SetSize(12);
    EXPECT_EQ(font.GetHeight(), -16);
    font.SetHeight(-13);
    EXPECT_EQ(font.GetSize(), 10);

    TEventLog log;
    font.SetOnChange(TNotifyEvent(&log, &TEventLog::Click));
    TFont other;
    other.SetName("Mono");
    other.SetStyle({fsItalic});
    // Name and style both differ, but the notice is held back until all attributes are copied.
    font.Assign(&other);
    EXPECT_EQ(log.CountOf("Click"), 1); // one notice for all attributes
    EXPECT_TRUE(font.Equals(other));
    font.Assign(&other);
    EXPECT_EQ(log.CountOf("Click"), 1); // nothing changed, nothing told

    PPropInfo size = GetPropInfo(TFont::StaticClassInfo(), "Size");
    ASSERT_NE(size, nullptr);
    EXPECT_FALSE(IsStoredProp(&font, size)); // Height carries it
    EXPECT_EQ(PublishedNames(TFont::StaticClassInfo()),
              (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));
}

// ---------------------------------------------------------------------------------------------------
// Peers

class Peers : public ::testing::Test {
protected:
    // The member is built before this body runs, and the destructor body runs before the member is
    // destroyed, so the active pointer does not outlive the widget set. Controls local to a test
    // are gone by then.
    Peers() { SetWidgetSet(&WidgetSet); }
    ~Peers() override { SetWidgetSet(nullptr); }
    // The member hides the function of the same name inside the tests, which is why they write
    // vcl::WidgetSet() for the active one.
    headless::THeadlessWidgetSet WidgetSet;
};

TEST_F(Peers, TheDefaultWidgetSetMakesNoPeersAndModelsWorkWithout) {
    SetWidgetSet(nullptr);
    EXPECT_STREQ(vcl::WidgetSet().Name(), "none");
    TEdit edit(nullptr);
    edit.HandleNeeded();
    // A handle counts as allocated even when no peer came of it, so the model does not keep asking
    // for one.
    EXPECT_TRUE(edit.HandleAllocated());
    EXPECT_EQ(edit.Peer(), nullptr);
    edit.SetText("fine");
    EXPECT_EQ(edit.GetText(), "fine");
}

TEST_F(Peers, ShowingMakesPeersParentFirstWithTheWholeState) {
    TWinControl form(nullptr);
    form.SetName("Form");
    auto* edit = new TEdit(&form);
    edit->SetName("Edit1");
    edit->SetParent(&form);
    edit->SetText("hello");
    edit->SetReadOnly(true);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("Name:");
    EXPECT_EQ(edit->Peer(), nullptr); // nothing is shown yet

    form.HandleNeeded();
    // Form, edit and label each get a peer, although a label is not windowed. The count is
    // asserted because the next line indexes the list.
    ASSERT_EQ(WidgetSet.Peers().size(), 3u);
    EXPECT_EQ(WidgetSet.Peers()[0]->Kind(), "WinControl");
    auto* ep = headless::PeerAs<headless::THeadlessEditPeer>(*edit);
    ASSERT_NE(ep, nullptr);
    EXPECT_EQ(ep->ParentPeer(), headless::PeerOf(form));
    EXPECT_EQ(ep->Text, "hello");
    EXPECT_TRUE(ep->ReadOnly);
    EXPECT_TRUE(ep->Visible);
    EXPECT_TRUE(ep->Enabled);
    // No bounds were set, so the edit arrives with its default size.
    EXPECT_EQ(ep->Bounds, Bounds(0, 0, 121, 21));
    EXPECT_EQ(ep->Color, clWindow);
    EXPECT_EQ(headless::PeerOf(*label)->Text, "Name:");

    // Every later change reaches the peer once; an unchanged value is not sent again.
    ep->Log.clear();
    edit->SetText("world");
    edit->SetText("world");
    edit->SetBounds(10, 20, 100, 21);
    edit->SetEnabled(false);
    edit->SetVisible(false);
    form.SetColor(clBtnFace); // the edit keeps its own colour
    form.GetFont()->SetHeight(-15);
    // The second call with "world" found the text unchanged and sent nothing.
    EXPECT_EQ(ep->Count("Text="), 1);
    EXPECT_EQ(ep->Text, "world");
    EXPECT_EQ(ep->Bounds, Bounds(10, 20, 100, 21));
    EXPECT_FALSE(ep->Enabled);
    EXPECT_FALSE(ep->Visible);
    EXPECT_EQ(ep->Count("Color="), 0);
    // Unlike the colour, the font still follows the form, so the change arrives through the
    // parent.
    EXPECT_EQ(ep->Font.GetHeight(), -15);
}

TEST_F(Peers, LeavingTheParentDestroysThePeerAndAShownParentMakesOneAtOnce) {
    TWinControl form(nullptr);
    form.HandleNeeded();
    TCheckBox box(nullptr);
    // The form already has its peer, so joining it makes the child's peer without a HandleNeeded
    // call on the box.
    box.SetParent(&form);
    ASSERT_NE(headless::PeerOf(box), nullptr);
    EXPECT_EQ(WidgetSet.Peers().size(), 2u);
    box.SetParent(nullptr);
    EXPECT_EQ(box.Peer(), nullptr);
    EXPECT_FALSE(box.HandleAllocated());
    EXPECT_EQ(WidgetSet.Peers().size(), 1u);

    form.DestroyHandle();
    EXPECT_TRUE(WidgetSet.Peers().empty());
}

TEST_F(Peers, ItemsSelectionAndStateReachTheirPeers) {
    TWinControl form(nullptr);
    auto* list = new TListBox(&form);
    list->SetParent(&form);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    auto* box = new TCheckBox(&form);
    box->SetParent(&form);
    form.HandleNeeded();
    auto* lp = headless::PeerAs<headless::THeadlessListBoxPeer>(*list);
    auto* cp = headless::PeerAs<headless::THeadlessComboBoxPeer>(*combo);
    auto* bp = headless::PeerAs<headless::THeadlessCheckBoxPeer>(*box);
    ASSERT_TRUE(lp && cp && bp);

    // The three additions are bundled into a single notice; sent one by one they would raise the
    // count of updates below.
    list->GetItems()->SetCommaText("a,b,c");
    EXPECT_EQ(lp->Items, (std::vector<AnsiString>{"a", "b", "c"})); // one update for the whole text
    EXPECT_EQ(lp->Count("Items="), 2);                              // the initial one and this
    list->SetItemIndex(1);
    EXPECT_EQ(lp->ItemIndex, 1);
    EXPECT_EQ(lp->Selection, (std::vector<bool>{false, true, false}));
    // Inserting above the selection moves the index from 1 to 2, so that "b" stays selected.
    list->GetItems()->Insert(0, "z");
    EXPECT_EQ(lp->ItemIndex, 2);

    combo->GetItems()->Add("x");
    // Choosing an item also sets the combo's text, and both must reach the peer.
    combo->SetItemIndex(0);
    EXPECT_EQ(cp->ItemIndex, 0);
    EXPECT_EQ(cp->Text, "x");

    box->SetChecked(true);
    EXPECT_EQ(bp->State, cbChecked);
    box->SetAllowGrayed(true);
    EXPECT_TRUE(bp->AllowGrayed);
}

TEST_F(Peers, AUserActionOnAPeerTakesTheInputPath) {
    TWinControl form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetName("Edit1");
    edit->SetParent(&form);
    form.HandleNeeded();
    TEventLog log;
    log.Watch(*edit);
    auto* ep = headless::PeerAs<headless::THeadlessEditPeer>(*edit);
    // Each character passes through the key events, changes the model and comes back to the peer.
    // That gives one change per character, the first already visible as "a" when its handler runs.
    ep->UserTypes("ab");
    EXPECT_EQ(log.Only("Change"), (std::vector<std::string>{"Change(Edit1:a)", "Change(Edit1:ab)"}));
    EXPECT_EQ(log.CountOf("KeyPress"), 2);
    EXPECT_EQ(ep->Text, "ab");
    EXPECT_EQ(ep->SelStart, 2);
    // The test sets no focus itself; typing does so, and only once for two characters.
    EXPECT_EQ(ep->FocusCount, 1);
    EXPECT_EQ(WidgetSet.Log().back(), "Edit1.Selection=2,0");
}

TEST_F(Peers, LogsKeepTheLatestUpdatesAndCountEveryOne) {
    TWinControl form(nullptr);
    auto* label = new TLabel(&form);
    label->SetName("Label1");
    label->SetParent(&form);
    form.HandleNeeded();
    auto* lp = headless::PeerOf(*label);
    ASSERT_NE(lp, nullptr);
    // Drops the updates from making the peers, so that the counts below cover the loop alone.
    WidgetSet.ClearLog();
    constexpr int updates = 100000;
    for (int i = 1; i <= updates; ++i) label->SetCaption(std::to_string(i));

    // The total is kept apart from the entries, so it stays exact after old entries are discarded.
    // The shorter prefix "Te" gives the same count.
    EXPECT_EQ(lp->Count("Text="), updates);
    EXPECT_EQ(lp->Count("Te"), updates);
    EXPECT_EQ(lp->Count("Color="), 0);
    EXPECT_EQ(lp->Log.Total(), static_cast<std::size_t>(updates));
    ASSERT_EQ(lp->Log.size(), headless::THeadlessPeer::PeerLogLimit);
    // The captions run from 1 to 100000, so the oldest entry kept is the total less the limit plus
    // one; a limit of 1000 would give 99001.
    EXPECT_EQ(lp->Log.front(), "Text=" + std::to_string(updates - headless::THeadlessPeer::PeerLogLimit + 1));
    EXPECT_EQ(lp->Log.back(), "Text=100000");
    EXPECT_EQ(lp->Count("Text=99999"), 1); // a value is looked for among the entries kept
    EXPECT_EQ(lp->Count("Text=5"), 0);
    EXPECT_EQ(WidgetSet.Log().size(), headless::THeadlessWidgetSet::LogLimit);
    EXPECT_EQ(WidgetSet.Log().back(), "Label1.Text=100000");
    EXPECT_EQ(WidgetSet.Log().Count("Label1.Text="), updates);

    // Clearing the widget set's log also empties those of its peers, which the checks on the
    // label's peer depend on.
    WidgetSet.ClearLog(); // the counts too
    EXPECT_EQ(lp->Count("Text="), 0);
    EXPECT_TRUE(WidgetSet.Log().empty());
    label->SetCaption("last");
    EXPECT_EQ(lp->Log, (std::vector<std::string>{"Text=last"}));
}

TEST_F(Peers, AWidgetSetThatGoesAwayStopsBeingActive) {
    auto other = std::make_unique<headless::THeadlessWidgetSet>();
    SetWidgetSet(other.get());
    EXPECT_EQ(&vcl::WidgetSet(), other.get());
    // Destroying the active set leads to the built-in "none" and not back to the fixture's set,
    // which was active before.
    other.reset();
    EXPECT_STREQ(vcl::WidgetSet().Name(), "none");
}

} // namespace controls_test
