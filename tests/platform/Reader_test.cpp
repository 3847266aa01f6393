// The component reader: form files into live components.
#include <gtest/gtest.h>

#include <vcl/Filer.h>
#include <vcl/ResFile.h>
#include <vcl/Resources.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "StreamTestClasses.h"

namespace {

using namespace vcl;
using namespace streamtest;

// Gives each test a clean start, as the log, the list of findable roots and the waiting references
// are shared by the whole process. It also checks that the number of live components is the same
// after the test as before it.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        TestRoots().clear();
        ResetGlobalFixups();
        // Makes the forms a test puts into TestRoots() findable by name, which is how a reference
        // to another root is resolved. TearDown must take the same function out again.
        RegisterFindGlobalComponent(&FindTestRoot);
        FLiveBefore = Live();
    }
    void TearDown() override {
        UnregisterFindGlobalComponent(&FindTestRoot);
        ResetGlobalFixups();
        TestRoots().clear();
        // The test body's own forms are already destroyed here, so any difference is a component
        // that a read made and did not free.
        EXPECT_EQ(Live(), FLiveBefore) << "components outlived the test";
    }

    template <class T = TStForm>
    std::unique_ptr<T> Read(std::string_view text, const TReadOptions& options = {}) {
        // With null as the root, the reader makes the root itself from the class named in the
        // text. The caller becomes its owner through the returned pointer.
        TComponent* root = ReadComponentFromText(text, nullptr, options);
        auto* typed = dynamic_cast<T*>(root);
        EXPECT_NE(typed, nullptr) << "the root is a " << root->ClassName().View();
        return std::unique_ptr<T>(typed);
    }

    // Looks in the root's own component list, which also holds controls nested in other controls,
    // since the root owns them all.
    static TStControl* Control(TComponent* root, std::string_view name) {
        auto* c = dynamic_cast<TStControl*>(root->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    int FLiveBefore = 0;
};

// ---------------------------------------------------------------------------------------------------
// The life of a read

TEST_F(ReaderTest, LoadingStateParentsReferencesAndLoadedComeInThePlatformsOrder) {
    // The two controls refer to each other, and Panel1 names Edit1 before Edit1 exists. The
    // reference can therefore only be set once the whole form has been read.
    auto form = Read(R"(object Form1: TStForm
  Caption = 'Main'
  object Panel1: TStControl
    Caption = 'P'
    Buddy = Edit1
    object Edit1: TStControl
      Caption = 'E'
      Buddy = Panel1
    end
  end
  object Timer1: TStTimer
    Interval = 250
  end
end
)");
    const std::vector<std::string> expected = {
        // Each component is loading from its creation and reading while its own properties are read,
        // its parent (already read) only loading.
        "Parent Panel1 = Form1(L) LR",
        "Caption Panel1 LR",
        "Parent Edit1 = Panel1(L) LR",
        "Caption Edit1 LR",
        // References after the whole form, Edit1 being defined after the reference to it.
        "Buddy Panel1 = Edit1 L",
        "Buddy Edit1 = Panel1 L",
        // Loaded in the order of creation, the root first, each seeing its references fixed up.
        "Loaded Form1",
        "Loaded Panel1 buddy Edit1",
        "Loaded Edit1 buddy Panel1",
        "Loaded Timer1",
    };
    EXPECT_EQ(Log(), expected);

    EXPECT_EQ(form->GetName(), "Form1");
    EXPECT_EQ(form->FCaption, "Main");
    // Three and not two: Edit1 sits inside Panel1 but is owned by the form. Ownership goes to the
    // root, nesting only sets the parent.
    ASSERT_EQ(form->ComponentCount(), 3);
    for (TComponent* c : form->ComponentList()) {
        EXPECT_EQ(c->GetOwner(), form.get());
        // "-" stands for no state left, so loading and reading flags must both be cleared by the
        // end.
        EXPECT_EQ(StateText(c), "-") << c->GetName();
    }
    EXPECT_EQ(StateText(form.get()), "-");
    // Published fields are bound by name.
    EXPECT_EQ(form->Panel1, form->FindComponent("Panel1"));
    EXPECT_EQ(form->Edit1, form->FindComponent("Edit1"));
    EXPECT_EQ(form->Timer1, form->FindComponent("Timer1"));
    EXPECT_EQ(form->Timer1->FInterval, 250u);
    EXPECT_EQ(form->Edit1->GetParentComponent(), form->Panel1);
    EXPECT_EQ(form->Panel1->GetParentComponent(), form.get());
}

TEST_F(ReaderTest, AGivenRootIsReadingWhileItsOwnPropertiesAreRead) {
    // The root is given rather than made. Its name changes from "Old" to the one in the text
    // before its properties are read, as the log already says "Caption Ctl".
    TStControl root(nullptr);
    root.SetName("Old");
    ReadComponentFromText("object Ctl: TStControl\n  Caption = 'x'\n  object Inner: TStControl\n  end\nend\n",
                          &root);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Caption Ctl LR", "Parent Inner = Ctl(L) LR",
                                               "Loaded Ctl buddy nil", "Loaded Inner buddy nil"}));
    EXPECT_EQ(root.GetName(), "Ctl");
    EXPECT_EQ(root.FCaption, "x");
    EXPECT_EQ(StateText(&root), "-");
    EXPECT_EQ(root.Children().size(), 1u);
}

TEST_F(ReaderTest, ARootNamedLikeAnExistingGlobalRootGetsAFreeName) {
    TStForm existing;
    existing.SetName("Form1");
    TestRoots().push_back(&existing);
    auto form = Read("object Form1: TStForm\nend\n");
    // Two roots findable under one name would make references between forms ambiguous, so the new
    // one gets a suffix.
    EXPECT_EQ(form->GetName(), "Form1_1");
    // The form's own name still means the root inside it.
    auto again = Read("object Form1: TStForm\n  object Edit1: TStControl\n    Buddy = Form1\n  end\nend\n");
    // Although the root itself was renamed and another Form1 is findable, the name inside the text
    // leads to the form being read.
    EXPECT_EQ(again->Edit1->GetBuddy(), again.get());
}

// ---------------------------------------------------------------------------------------------------
// Values

TEST_F(ReaderTest, EveryKindOfPropertyIsAssignedThroughTheTypeInformation) {
    // One value of each kind of property. Other is defined before Edit1 so that the references to
    // it, from a plain property and from inside a collection, have a target in the same form.
    auto form = Read(R"(object Form1: TStForm
  Color = clWindow
  object Other: TStTimer
  end
  object Edit1: TStControl
    Tag = 7
    Caption = 'It''s'#13#10'two lines'
    MaxLength = 12
    Enabled = False
    Align = alClient
    Anchors = [akLeft, akBottom]
    Color = clRed
    Cursor = crDrag
    Ratio = 1.5
    Scale = 0.25
    Letter = 'x'
    WideLetter = #9786
    WideText = 'caf'#233' '#8364
    Short = 'short'
    Big = 5000000000
    Interval = 4000000000
    Font.Name = 'Arial'
    Font.Size = 12
    Font.Charset = SYMBOL_CHARSET
    Font.Style = [fsBold, fsUnderline]
    Items.Strings = (
      'one'
      'two'
      'three')
    Columns = <
      item
        Width = 40
        Title = 'A'
      end
      item
        Title = 'B'
        Buddy = Other
      end>
    Clock = Other
    Blob = {0A0B0C}
    OnClick = ButtonClick
    OnKey = KeyHit
  end
end
)");
    TStControl* e = form->Edit1;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(form->FColor, clWindow);
    EXPECT_EQ(e->GetTag(), 7);
    // A doubled quote stands for one quote, and #13#10 between the quoted parts puts a line break
    // into the same string.
    EXPECT_EQ(e->FCaption, "It's\r\ntwo lines");
    EXPECT_EQ(e->FMaxLength, 12);
    EXPECT_FALSE(e->FEnabled);
    EXPECT_EQ(e->FAlign, alClient);
    EXPECT_EQ(e->FAnchors, (TStAnchors{akLeft, akBottom}));
    EXPECT_EQ(e->FColor, clRed);
    EXPECT_EQ(e->FCursor, crDrag);
    EXPECT_EQ(e->FRatio, 1.5);
    EXPECT_EQ(e->FScale, 0.25f);
    EXPECT_EQ(e->FLetter, 'x');
    // #9786 is hexadecimal 263A. The character does not fit in one byte, so the wide property must
    // receive it whole.
    EXPECT_EQ(e->FWideLetter, u'\u263A');
    EXPECT_EQ(e->FWideText, u"caf\u00e9 \u20ac");
    EXPECT_EQ(e->FShort, "short");
    // Above 4294967295, so the value needs 64 bits on its way from the text to the property.
    EXPECT_EQ(e->FBig, 5000000000LL);
    // Above 2147483647 but within 32 unsigned bits: it must not be refused or come out negative.
    EXPECT_EQ(e->FInterval, 4000000000u);
    EXPECT_EQ(e->GetFont()->FName, "Arial");
    EXPECT_EQ(e->GetFont()->FSize, 12);
    // A named integer is stored as its number; SYMBOL_CHARSET is 2.
    EXPECT_EQ(e->GetFont()->FCharset, 2);
    EXPECT_EQ(e->GetFont()->FStyle, (TStFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(e->GetItems()->ToVector(), (std::vector<AnsiString>{"one", "two", "three"}));
    ASSERT_EQ(e->GetColumns()->Count(), 2);
    auto* c0 = dynamic_cast<TStColumn*>(e->GetColumns()->GetItem(0));
    auto* c1 = dynamic_cast<TStColumn*>(e->GetColumns()->GetItem(1));
    ASSERT_TRUE(c0 && c1);
    EXPECT_EQ(c0->FWidth, 40);
    EXPECT_EQ(c0->FTitle, "A");
    // The second item gives no Width, so 64 is the value a new column starts with.
    EXPECT_EQ(c1->FWidth, 64);
    EXPECT_EQ(c1->FTitle, "B");
    EXPECT_EQ(c1->FBuddy, form->FindComponent("Other")); // a reference inside a collection item
    EXPECT_EQ(e->FClock, form->FindComponent("Other"));
    // Each pair of hex digits is one byte, so 0A0B0C gives three.
    EXPECT_EQ(e->FBlob, "\x0A\x0B\x0C");
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Blob read into Form1"), Log().end());
    // Events are bound to the root's published methods.
    e->FOnClick(e);
    EXPECT_EQ(form->FClicks, 1);
    e->FOnKey(e, 13, "");
    // The key code arrives through the event, so the bound method is called with its arguments
    // intact.
    EXPECT_EQ(form->FLastKey, 13);
}

// Covers the other spelling of the same values: a property with names such as clRed or crDrag also
// takes the plain number.
TEST_F(ReaderTest, NamedIntegersAlsoTakeNumbersAndUnsignedTypesTheirBitPattern) {
    auto form = Read(R"(object Form1: TStForm
  Color = 255
  object Edit1: TStControl
    Color = -2147483643
    Interval = -1
    Cursor = -12
    OnClick = nil
  end
end
)");
    EXPECT_EQ(form->FColor, clRed);
    // -2147483643 has the 32-bit pattern 80000005, the same as clWindow, so a negative number in
    // the text can mean a large unsigned value.
    EXPECT_EQ(form->Edit1->FColor, clWindow);
    // The bits of -1 in 32 bits are all ones, which read as unsigned is FFFFFFFF. This is no range
    // error, unlike 300 for MaxLength.
    EXPECT_EQ(form->Edit1->FInterval, 0xFFFFFFFFu);
    EXPECT_EQ(form->Edit1->FCursor, crDrag);
    // nil is accepted for an event and leaves it unbound.
    EXPECT_FALSE(form->Edit1->FOnClick.Assigned());
}

TEST_F(ReaderTest, ReadingListsAndCollectionsReplacesWhatTheyHeld) {
    TStForm form;
    auto* edit = new TStControl(&form);
    edit->SetName("Edit1");
    // One old line and two old columns. If reading added to them, the counts below would be 2 and
    // 3 instead of 1 and 1.
    edit->GetItems()->Add("old");
    edit->GetColumns()->Add();
    edit->GetColumns()->Add();
    ReadComponentFromText(R"(object Form1: TStForm
  inherited Edit1: TStControl
    Items.Strings = (
      'new')
    Columns = <
      item
        Width = 1
      end>
  end
end
)",
                          &form);
    EXPECT_EQ(edit->GetItems()->ToVector(), std::vector<AnsiString>{"new"});
    ASSERT_EQ(edit->GetColumns()->Count(), 1);
    EXPECT_EQ(dynamic_cast<TStColumn*>(edit->GetColumns()->GetItem(0))->FWidth, 1);
    // The "inherited" entry finds the existing control by name rather than making another, and it
    // binds the form's published field to it as well.
    EXPECT_EQ(form.Edit1, edit);
}

// ---------------------------------------------------------------------------------------------------
// References across roots

TEST_F(ReaderTest, AReferenceToAnotherRootWaitsUntilThatRootIsRead) {
    // Form2 does not exist yet. The read succeeds all the same, with the reference left empty and
    // noted as waiting.
    auto first = Read(R"(object Form1: TStForm
  object Edit1: TStControl
    Buddy = Form2.Timer1
  end
end
)");
    EXPECT_EQ(first->Edit1->GetBuddy(), nullptr);
    EXPECT_EQ(PendingFixupCount(), 1);
    EXPECT_TRUE(first->Is(csFixups));
    TStringList names;
    GetFixupReferenceNames(first.get(), names);
    // Just the name of the missing root is listed, not the component inside it.
    EXPECT_EQ(names.ToVector(), std::vector<AnsiString>{"Form2"});

    // Form2 is not in TestRoots(); reading it is enough to satisfy the references that wait for
    // it.
    auto second = Read("object Form2: TStForm\n  object Timer1: TStTimer\n  end\nend\n");
    EXPECT_EQ(first->Edit1->GetBuddy(), second->Timer1);
    EXPECT_EQ(PendingFixupCount(), 0);
    // The flag marks a root with waiting references, so it must go with the last of them.
    EXPECT_FALSE(first->Is(csFixups));
}

TEST_F(ReaderTest, AReferenceToAFindableRootIsFixedUpAtOnceOrByGlobalFixupReferences) {
    TStForm other;
    other.SetName("Other1");
    auto* timer = new TStTimer(&other);
    timer->SetName("Timer1");
    TestRoots().push_back(&other);
    // Other1 can be found and Later1 cannot, so one reference is set during the read and the other
    // waits. The two are handled independently within one component.
    auto form = Read("object Form1: TStForm\n  object Edit1: TStControl\n    Buddy = Other1.Timer1\n"
                     "    Clock = Later1.Timer9\n  end\nend\n");
    EXPECT_EQ(form->Edit1->GetBuddy(), timer);
    EXPECT_EQ(PendingFixupCount(), 1);

    TStForm later;
    later.SetName("Later1");
    auto* timer9 = new TStTimer(&later);
    timer9->SetName("Timer9");
    GlobalFixupReferences(); // not yet findable: still waiting
    EXPECT_EQ(form->Edit1->FClock, nullptr);
    TestRoots().push_back(&later);
    // Making a root findable does not itself set anything; this call is what retries the waiting
    // references.
    GlobalFixupReferences();
    EXPECT_EQ(form->Edit1->FClock, timer9);
    EXPECT_EQ(PendingFixupCount(), 0);
}

TEST_F(ReaderTest, AWaitingReferenceGoesWithItsComponent) {
    auto form = Read("object Form1: TStForm\n  object Edit1: TStControl\n    Buddy = Form3.Timer1\n  end\n"
                     "  object Edit2: TStControl\n    Buddy = Form3.Timer1\n  end\nend\n");
    EXPECT_EQ(PendingFixupCount(), 2);
    // A waiting reference points into the component that holds it. It must go with that component,
    // or a later fixup would write into freed memory.
    delete form->Edit1;
    EXPECT_EQ(PendingFixupCount(), 1);
    // Form9 is not a root that anybody waits for, so nothing is removed.
    RemoveFixupReferences(form.get(), "Form9");
    EXPECT_EQ(PendingFixupCount(), 1);
    form.reset();
    EXPECT_EQ(PendingFixupCount(), 0);
    // A root of that name read now finds nobody waiting (and nothing dangling).
    auto third = Read("object Form3: TStForm\n  object Timer1: TStTimer\n  end\nend\n");
    EXPECT_EQ(PendingFixupCount(), 0);
}

// Checks the bookkeeping of waiting references at a size where entries are removed from the
// middle, resolved in part and removed again.
TEST_F(ReaderTest, ManyWaitingReferencesStayRightWhileTheirHoldersComeAndGo) {
    std::string text = "object Form1: TStForm\n";
    // E0 to E299 wait for T0 to T6 in turn; E9, for example, waits for T2, as 9 % 7 is 2.
    for (int i = 0; i < 300; ++i)
        text += "  object E" + std::to_string(i) + ": TStControl\n    Buddy = Form5.T" +
                std::to_string(i % 7) + "\n  end\n";
    auto form = Read(text + "end\n");
    EXPECT_EQ(PendingFixupCount(), 300);
    // Removes every third holder, E0 to E297, which is 100 of the 300.
    for (int i = 0; i < 300; i += 3) delete form->FindComponent('E' + std::to_string(i));
    EXPECT_EQ(PendingFixupCount(), 200);
    auto target =
        Read("object Form5: TStForm\n  object T0: TStTimer\n  end\n  object T1: TStTimer\n  end\nend\n");
    // The references to T0 and T1 are fixed up; those to T2..T6 go on waiting.
    int fixed = 0;
    for (TComponent* c : form->ComponentList()) {
        // Every component of this form is a TStControl, so the cast needs no check.
        auto* e = static_cast<TStControl*>(c);
        // Drops the leading E and takes the rest as the number, which gives back the target chosen
        // when the text was built.
        const int n = std::stoi(e->GetName().substr(1)) % 7;
        EXPECT_EQ(e->GetBuddy(), n < 2 ? target->FindComponent("T" + std::to_string(n)) : nullptr)
            << e->GetName();
        fixed += n < 2;
    }
    // Of the 200 holders left, 28 wait for T0 and 29 for T1. These 57 are fixed up and 143 still
    // wait.
    EXPECT_EQ(PendingFixupCount(), 200 - fixed);
    // Removes another 100, E1 to E298, this time a mix of holders already fixed up and holders
    // still waiting.
    for (int i = 1; i < 300; i += 3) delete form->FindComponent('E' + std::to_string(i));
    TStForm more;
    more.SetName("Form5");
    // Supplies exactly the names that the first Form5 lacked, T2 to T6, so that nothing is left to
    // wait for.
    for (int n = 2; n < 7; ++n) (new TStTimer(&more))->SetName("T" + std::to_string(n));
    TestRoots().push_back(&more);
    GlobalFixupReferences();
    EXPECT_EQ(PendingFixupCount(), 0);
    for (TComponent* c : form->ComponentList()) EXPECT_NE(static_cast<TStControl*>(c)->GetBuddy(), nullptr);
    EXPECT_FALSE(form->Is(csFixups));
}

// ---------------------------------------------------------------------------------------------------
// Bad input

struct TBadCase {
    const char* Name;
    const char* Fault; // the text of lines 8 (and on) of the form below
    const char* Message;
    TReadProblemKind Kind;
};

// GoogleTest shows a case by its name, not by the bytes of its pointers.
void PrintTo(const TBadCase& c, std::ostream* out) {
    *out << c.Name;
}

// Lines 1-7 hold a string and a list across lines, so that every line number is counted through them.
std::string FormWith(const std::string& fault) {
    // The fault stands among Edit1's properties, after good ones and before the end of the object.
    // Timer9 comes after it, so its Interval of 5 shows whether reading found its place again.
    return "object Form1: TStForm\n"
           "  Caption = 'a' +\n"
           "    'b'\n"
           "  object Edit1: TStControl\n"
           "    Items.Strings = (\n"
           "      'x'\n"
           "      'y')\n" +
           fault +
           "\n"
           "  end\n"
           "  object Timer9: TStTimer\n"
           "    Interval = 5\n"
           "  end\n"
           "end\n";
}

constexpr TReadProblemKind kNotFound = TReadProblemKind::PropertyNotFound;
constexpr TReadProblemKind kInvalid = TReadProblemKind::InvalidValue;

const TBadCase BadCases[] = {
    {"UnknownProperty", "    Colour = clRed",
     "Form1.Edit1.Colour: class TStControl has no property Colour (line 8)", kNotFound},
    {"StringForInteger", "    MaxLength = 'abc'",
     "Form1.Edit1.MaxLength: value 'abc' is not an integer (line 8)", kInvalid},
    {"IntegerOutOfRange", "    MaxLength = 300",
     "Form1.Edit1.MaxLength: value 300 is outside the range 0..255 of TMaxLength (line 8)", kInvalid},
    {"SmallIntegerOutOfRange", "    Cursor = 40000",
     "Form1.Edit1.Cursor: value 40000 is outside the range -32768..32767 of TCursor (line 8)", kInvalid},
    {"UnknownEnumName", "    Align = alMiddle",
     "Form1.Edit1.Align: value alMiddle is not an element of TStAlign (line 8)", kInvalid},
    {"IntegerForEnum", "    Align = 2", "Form1.Edit1.Align: value 2 is not an element of TStAlign (line 8)",
     kInvalid},
    {"BadBoolean", "    Enabled = Maybe",
     "Form1.Edit1.Enabled: value Maybe is not an element of Boolean (line 8)", kInvalid},
    {"UnknownSetElement", "    Anchors = [akLeft, akFront]",
     "Form1.Edit1.Anchors: set element akFront is not an element of TStAnchorKind (line 8)", kInvalid},
    {"NotASet", "    Anchors = akLeft", "Form1.Edit1.Anchors: value akLeft is not a set (line 8)", kInvalid},
    {"UnknownNamedInteger", "    Color = clWindw",
     "Form1.Edit1.Color: value clWindw is neither an integer nor a name of a TColor value (line 8)",
     kInvalid},
    {"IntegerForString", "    Caption = 12", "Form1.Edit1.Caption: value 12 is not a string (line 8)",
     kInvalid},
    {"TwoLetters", "    Letter = 'ab'",
     "Form1.Edit1.Letter: value 'ab' is not a single character of Char (line 8)", kInvalid},
    {"StringForFloat", "    Ratio = 'x'", "Form1.Edit1.Ratio: value 'x' is not a number (line 8)", kInvalid},
    {"UnknownMethod", "    OnClick = Nothing",
     "Form1.Edit1.OnClick: method Nothing is not a published method of TStForm (line 8)",
     TReadProblemKind::MethodNotFound},
    {"MethodOfOtherSignature", "    OnClick = KeyHit",
     "Form1.Edit1.OnClick: method KeyHit of TStForm is a TStKeyEvent and does not fit the event, a "
     "TNotifyEvent (line 8)",
     kInvalid},
    {"StringForMethod", "    OnClick = 'ButtonClick'",
     "Form1.Edit1.OnClick: value 'ButtonClick' is not a method name (line 8)", kInvalid},
    {"UnknownSubProperty", "    Font.Nme = 'x'",
     "Form1.Edit1.Font.Nme: class TStFont has no property Nme (line 8)", kNotFound},
    {"PathThroughNonObject", "    Caption.Size = 1",
     "Form1.Edit1.Caption.Size: property Caption of TStControl holds no object (line 8)", kNotFound},
    {"StringsNotAList", "    Items.Strings = 'x'",
     "Form1.Edit1.Items.Strings: value 'x' is not a list (line 8)", kInvalid},
    {"StringsOfNumbers", "    Items.Strings = (\n      1)",
     "Form1.Edit1.Items.Strings: value 1 is not a string (line 8)", kInvalid},
    {"ItemPropertyUnknown",
     "    Columns = <\n      item\n        Width = 1\n      end\n      item\n        Wdth = 2\n      end>",
     "Form1.Edit1.Columns[1].Wdth: class TStColumn has no property Wdth (line 13)", kNotFound},
    {"CollectionForPlainObject", "    Font = <>",
     "Form1.Edit1.Font: a collection cannot be read into the property, which holds no collection (line 8)",
     kInvalid},
    {"SetterRefuses", "    MaxLength = 99", "Form1.Edit1.MaxLength: 99 is an unlucky length (line 8)",
     kInvalid},
    {"NumberForReference", "    Buddy = 12",
     "Form1.Edit1.Buddy: value 12 is not a component reference (line 8)", kInvalid},
    {"ReferenceOfWrongClass", "    Clock = Edit1",
     "Form1.Edit1.Clock: Property Clock of TStControl cannot hold an object of class TStControl (line 8)",
     kInvalid},
    {"NotBinary", "    Blob = 'x'", "Form1.Edit1.Blob: value 'x' is not binary data (line 8)", kInvalid},
    {"UnknownClass",
     "    object Nope1: TNope\n      Caption = 'x'\n      object Inner: TStControl\n      end\n    end",
     "Form1.Nope1: class TNope not found (line 8)", TReadProblemKind::ClassNotFound},
    {"ConstructorRaises", "    object Broken1: TStBroken\n    end",
     "Form1.Broken1: TStBroken cannot be made (line 8)", kInvalid},
    {"DuplicateName", "    object Edit1: TStControl\n    end",
     "Form1.Edit1: A component named Edit1 already exists (line 8)", kInvalid},
    {"FieldOfOtherClass", "    object Timer1: TStControl\n    end",
     "Form1.Timer1: the field Timer1 of TStForm is of class TStTimer and cannot hold a TStControl (line 8)",
     kInvalid},
    {"InheritedWithoutAncestor", "    inherited Ghost: TStControl\n    end",
     "Form1.Ghost: the inherited component Ghost does not exist in TStForm (line 8)", kInvalid},
};

// Built on ReaderTest, so the count of live components is checked for every case.
class ReaderBadInput : public ReaderTest, public ::testing::WithParamInterface<TBadCase> {};

TEST_P(ReaderBadInput, RaisesNamingComponentPropertyAndLineAndFreesWhatItMade) {
    const TBadCase& c = GetParam();
    const std::string text = FormWith(c.Fault);
    try {
        // The delete matters only if the read wrongly succeeds: the form is then freed before the
        // failure is reported, and no second error about live components follows.
        delete ReadComponentFromText(text);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), c.Message);
        // An unknown class has an exception type of its own, so a case of that kind must not
        // arrive here.
        EXPECT_NE(c.Kind, TReadProblemKind::ClassNotFound);
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), c.Message);
        EXPECT_EQ(c.Kind, TReadProblemKind::ClassNotFound);
    }
    // TearDown checks that no component outlived the failed read.
}

TEST_P(ReaderBadInput, OnErrorStepsOverTheProblemAndTheRestIsRead) {
    const TBadCase& c = GetParam();
    std::vector<TReadProblem> problems;
    TReadOptions options;
    options.OnError = [&](const TReadProblem& p) {
        problems.push_back(p);
        // True tells the reader to step over the faulty part and go on.
        return true;
    };
    auto form = Read(FormWith(c.Fault), options);
    // Exactly one report, even for UnknownClass, whose object holds a property and a child: what
    // is inside a skipped object is not reported again.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Message, c.Message);
    EXPECT_EQ(problems[0].Kind, c.Kind);
    // rfind with position 0 tests whether the message starts with the path, so Path and Message
    // must agree.
    EXPECT_EQ(problems[0].Message.rfind(problems[0].Path + ": ", 0), 0u) << problems[0].Path;
    EXPECT_EQ(problems[0].Message.find(" (line " + std::to_string(problems[0].Line) + ")"),
              problems[0].Message.size() - (8 + std::to_string(problems[0].Line).size()));
    // What follows the problem is read as if it were not there.
    ASSERT_NE(form->Edit1, nullptr);
    // Items got 'x' and 'y' before the fault. StringsOfNumbers gives the same list again, and
    // since reading a list replaces the old content, the failed second list leaves it empty.
    EXPECT_EQ(form->Edit1->GetItems()->Count(), c.Name == std::string("StringsOfNumbers") ? 0 : 2);
    auto* timer = dynamic_cast<TStTimer*>(form->FindComponent("Timer9"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->FInterval, 5u);
    // A timer read after the problem must also finish loading and not keep a loading flag.
    EXPECT_EQ(StateText(timer), "-");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderBadInput, ::testing::ValuesIn(BadCases),
                         [](const ::testing::TestParamInfo<TBadCase>& info) {
                             // Names each generated test after its case, which must therefore be
                             // unique and consist of letters and digits.
                             return std::string(info.param.Name);
                         });

TEST_F(ReaderTest, OnErrorReturningFalseRaisesAsWithoutIt) {
    TReadOptions options;
    int calls = 0;
    options.OnError = [&](const TReadProblem&) {
        ++calls;
        return false;
    };
    // Colour is unknown, so the handler is asked once; its false brings back the exception.
    EXPECT_THROW(delete ReadComponentFromText(FormWith("    Colour = 1"), nullptr, options), EReadError);
    EXPECT_EQ(calls, 1);
}

TEST_F(ReaderTest, LinesStayRightAfterSkippedObjectsBinaryDataAndCrLf) {
    std::string text = "object Form1: TStForm\r\n"
                       "  object Skipped: TNope\r\n"
                       "    Data = {00 01\r\n"
                       "      02 03}\r\n"
                       "    Items = <\r\n"
                       "      item\r\n"
                       "        A = 1\r\n"
                       "      end>\r\n"
                       "    object Child: TNope2\r\n"
                       "      B = 'it''s'\r\n"
                       "    end\r\n"
                       "  end\r\n"
                       "  object Edit1: TStControl\r\n"
                       "    Blob = {0A\r\n"
                       "      0B}\r\n"
                       "    MaxLength = 'late'\r\n"
                       "  end\r\n"
                       "end\r\n";
    std::vector<TReadProblem> problems;
    TReadOptions options;
    options.FileName = "Unit1.dfm";
    options.OnError = [&](const TReadProblem& p) {
        problems.push_back(p);
        return true;
    };
    auto form = Read(text, options);
    // TNope2 is unknown too, but it lies inside the skipped object and is not looked up.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].Message, "Form1.Skipped: class TNope not found (Unit1.dfm, line 2)");
    EXPECT_EQ(problems[1].Message,
              "Form1.Edit1.MaxLength: value 'late' is not an integer (Unit1.dfm, line 16)");
    EXPECT_EQ(problems[1].Line, 16);
    EXPECT_EQ(form->Edit1->FBlob, "\x0A\x0B");
    // Only Edit1 was made; neither the skipped object nor its child left anything behind.
    EXPECT_EQ(form->ComponentCount(), 1);
}

TEST_F(ReaderTest, BinaryStreamsNameTheOffsetInstead) {
    // A binary stream has no lines. The message names a byte position instead, and the test
    // follows it back into the data.
    const RawByteString binary = ObjectTextToResource(FormWith("    MaxLength = 'abc'"));
    try {
        delete ReadComponentFromBinary(binary);
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        const std::string m = e.Message();
        EXPECT_EQ(m.rfind("Form1.Edit1.MaxLength: value 'abc' is not an integer (offset ", 0), 0u) << m;
        // The offset is the property's name in the file, header included.
        const auto at = static_cast<std::size_t>(std::stoul(m.substr(m.find("offset ") + 7)));
        ASSERT_LT(at, binary.size());
        // A name is stored as a length byte and its letters: 9 and then MaxLength, 10 bytes
        // together.
        EXPECT_EQ(binary.substr(at, 10), "\x09MaxLength");
    }
}

TEST_F(ReaderTest, SyntaxErrorsAndBrokenStreamsRaiseBeforeAnythingIsMade) {
    // The equals sign is missing, which is an error of the text itself and so an EParserError.
    EXPECT_THROW(delete ReadComponentFromText("object Form1: TStForm\n  Caption 'x'\nend\n"), EParserError);
    RawByteString binary = ObjectTextToBinary(FormWith("    Tag = 1"));
    // Cuts the stream off before its end, so the reader runs out of data instead of meeting a bad
    // value.
    binary.resize(binary.size() - 5);
    EXPECT_THROW(delete ReadComponentFromBinary(binary), EReadError);
    EXPECT_THROW(delete ReadComponentFromText("object Form1: TUnknownRoot\nend\n"), EClassNotFound);
}

TEST_F(ReaderTest, AStreamNestedBeyondTheLimitIsRefusedWithoutExhaustingTheStack) {
    // Built directly in binary: the text parser would refuse it already.
    TValueWriter w;
    w.WriteSignature();
    const int depth = MaxFormNestingDepth + 10;
    // Each turn opens an object inside the one before, since only its property list is closed and
    // its list of children stays open.
    for (int i = 0; i < depth; ++i) {
        w.WriteObjectHeader(
            {0, -1, i == 0 ? "TStForm" : "TStControl", i == 0 ? "Form1" : 'C' + std::to_string(i)});
        w.WriteListEnd(); // no properties
    }
    // Closes the child lists left open above, with ends to spare, so the read cannot fail merely
    // because the data stops.
    for (int i = 0; i < 2 * depth; ++i) w.WriteListEnd();
    try {
        delete ReadComponentFromBinary(w.GetData());
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        // Only part of the message is compared, so the test does not depend on the limit's value.
        EXPECT_NE(e.Message().find("nest deeper than"), std::string::npos) << e.Message();
    }
}

// ---------------------------------------------------------------------------------------------------
// A failed read takes back what it did

TEST_F(ReaderTest, AFailedReadFreesWhatItMadeAndGivesTheRootBackItsNameStateAndFields) {
    TStForm form;
    form.SetName("Keep");
    form.FLogNotifications = true;
    auto* before = new TStControl(&form);
    before->SetName("Before");
    // The fault comes last on purpose. By then a property of the root, four components, three
    // bound fields, a local reference and one to a missing root are there to be taken back.
    const std::string text = R"(object Form1: TStForm
  Caption = 'new'
  object Edit1: TStControl
    Buddy = Before
    object Inner: TStControl
      Buddy = Other1.Timer1
    end
  end
  object Timer1: TStTimer
  end
  object Panel1: TStControl
    Colour = 1
  end
end
)";
    EXPECT_THROW(ReadComponentFromText(text, &form), EReadError);
    EXPECT_EQ(form.ComponentCount(), 1);
    // Before existed ahead of the read and must survive it; only what the read made is freed.
    EXPECT_EQ(form.Components(0), before);
    EXPECT_EQ(form.GetName(), "Keep");
    EXPECT_EQ(StateText(&form), "-");
    // The fields were null before the read. Left as they were bound, they would point to freed
    // components.
    EXPECT_EQ(form.Edit1, nullptr);
    EXPECT_EQ(form.Timer1, nullptr);
    EXPECT_EQ(form.Panel1, nullptr);
    // Inner waited for Other1.Timer1, and that entry goes with it.
    EXPECT_EQ(PendingFixupCount(), 0);
    EXPECT_FALSE(form.Is(csFixups));
    EXPECT_EQ(StateText(before), "-");
    // The root's own properties that were read keep their new values.
    EXPECT_EQ(form.FCaption, "new");
    // Loaded was never called.
    for (const auto& line : Log()) EXPECT_EQ(line.rfind("Loaded", 0), std::string::npos) << line;
}

TEST_F(ReaderTest, AComponentFailingInLoadedFailsTheReadAndEverythingGoes) {
    // The failure comes at the very last step, when all components exist and Edit1 still waits for
    // Form7.
    const std::string text = "object Form1: TStForm\n  object Edit1: TStControl\n    Buddy = Form7.X\n  end\n"
                             "  object Bad: TStBadLoad\n  end\nend\n";
    try {
        delete ReadComponentFromText(text);
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        // An exception raised in Loaded reaches the caller with its own type and text and is not
        // turned into an EReadError.
        EXPECT_EQ(e.Message(), "TStBadLoad fails to load");
    }
    EXPECT_EQ(PendingFixupCount(), 0);
}

TEST_F(ReaderTest, StringsOfAnAnsiFormFileKeepTheirCharacters) {
    // 'Caf'#233 is how an ANSI form file spells Café: a byte that is no UTF-8 is its Latin-1 character,
    // for string properties and list items as for wide properties; UTF-8 stays as it is
    auto form =
        Read("object Form1: TStForm\n  object C: TStControl\n    Caption = 'Caf'#233\n"
             "    WideText = 'Caf'#233\n    Items.Strings = (\n      'Caf'#233\n      'Caf\xC3\xA9')\n"
             "  end\nend\n");
    const TStControl* c = Control(form.get(), "C");
    // The byte 233 is hexadecimal E9. As the character é it becomes the two UTF-8 bytes C3 A9 in a
    // string property and a single unit in a wide one.
    EXPECT_EQ(c->FCaption, "Caf\xC3\xA9");
    EXPECT_EQ(c->FWideText, u"Caf\u00E9");
    ASSERT_EQ(c->GetItems()->Count(), 2);
    EXPECT_EQ(c->GetItems()->Strings(0), "Caf\xC3\xA9");
    // This item was UTF-8 already and must not be converted a second time; both spellings end as
    // the same text.
    EXPECT_EQ(c->GetItems()->Strings(1), "Caf\xC3\xA9");

    // a wide or UTF-8 string of a binary form, written as text and read from it, is the same text
    for (const bool wide : {true, false}) {
        // The string is written by hand to choose its kind in the stream. The wide one also holds
        // a character outside Latin-1, so it cannot pass by way of single bytes.
        TValueWriter w;
        w.WriteSignature();
        w.WriteObjectHeader({0, -1, "TStForm", "Form1"});
        w.WriteListEnd();
        w.WriteObjectHeader({0, -1, "TStControl", "C"});
        w.WriteStr("Caption");
        if (wide)
            w.WriteWideString(u"Caf\u00E9 \u4E2D");
        else
            w.WriteUTF8String("Caf\xC3\xA9 \xC3\xBF");
        // Three ends in a row: the properties of C, the children of C and the children of the
        // form.
        w.WriteListEnd();
        w.WriteListEnd();
        w.WriteListEnd();
        // Going through text is the point of the test: the characters must survive being written
        // out and read in again.
        const AnsiString text = ObjectBinaryToText(w.GetData());
        auto again = Read(text);
        EXPECT_EQ(Control(again.get(), "C")->FCaption,
                  wide ? "Caf\xC3\xA9 \xE4\xB8\xAD" : "Caf\xC3\xA9 \xC3\xBF")
            << text;
    }
}

// ---------------------------------------------------------------------------------------------------
// Files and resources

class ReaderFiles : public ReaderTest {
protected:
    std::string Path(const std::string& name) { return ::testing::TempDir() + "/vemla_reader_" + name; }
    void Write(const std::string& path, std::string_view data) {
        // Binary mode keeps line ends and the bytes of binary forms as they are on every platform.
        std::ofstream out(path, std::ios::binary);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
};

TEST_F(ReaderFiles, ReadComponentResFileTellsTextFromBinary) {
    // Starts with the UTF-8 byte order mark, which both the file reader and the two converters
    // must step over.
    const std::string text = "\xEF\xBB\xBFobject Form1: TStForm\n  Caption = 'from file'\nend\n";
    const struct {
        const char* Name;
        RawByteString Data;
    } files[] = {
        {"text.dfm", text},
        {"resource.dfm", ObjectTextToResource(text)},
        {"bare.bin", ObjectTextToBinary(text)},
    };
    // Text and resource data both go under the ending .dfm, so the kind has to be told from the
    // content.
    for (const auto& f : files) {
        Write(Path(f.Name), f.Data);
        std::unique_ptr<TComponent> root(ReadComponentResFile(Path(f.Name)));
        auto* form = dynamic_cast<TStForm*>(root.get());
        ASSERT_NE(form, nullptr) << f.Name;
        EXPECT_EQ(form->FCaption, "from file") << f.Name;
    }
}

TEST_F(ReaderFiles, MessagesNameTheFileAndAMissingFileIsAReadError) {
    Write(Path("bad.dfm"), "object Form1: TStForm\n  Colour = 1\nend\n");
    try {
        delete ReadComponentResFile(Path("bad.dfm"));
        FAIL() << "no exception";
    } catch (const EReadError& e) {
        // The path appears as it was passed to the call, although no file name was set in any
        // options.
        EXPECT_EQ(e.Message(),
                  "Form1.Colour: class TStForm has no property Colour (" + Path("bad.dfm") + ", line 2)");
    }
    EXPECT_THROW(ReadComponentResFile(Path("missing.dfm")), EReadError);
}

// Registers a module with two form resources: one for TStForm and one for TStForm2, which builds
// on it with "inherited" entries.
class ReaderResources : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        // Makes a form resource from text: raw data named after the form's class, holding the form
        // in its binary format.
        auto entry = [](const char* name, const std::string& text) {
            TResourceEntry e;
            e.Type = RT_RCDATA;
            e.Name = name;
            const RawByteString stream = ObjectTextToBinary(text);
            e.Data.assign(stream.begin(), stream.end());
            return e;
        };
        const std::vector<TResourceEntry> entries = {
            entry("TSTFORM", "object StForm: TStForm\n  Caption = 'ancestor'\n  object Edit1: TStControl\n"
                             "    Caption = 'first'\n  end\nend\n"),
            entry("TSTFORM2",
                  "inherited StForm2: TStForm2\n  inherited Edit1: TStControl\n    Caption = 'second'\n"
                  "  end\n  object Button2: TStControl\n    Buddy = Edit1\n  end\nend\n"),
        };
        FModule = RegisterModuleResources("ReaderTestForms", EncodeResFile(entries));
    }
    void TearDown() override {
        // The module goes first, then the base class clears the shared state and counts the live
        // components.
        UnregisterModule(FModule);
        ReaderTest::TearDown();
    }
    HMODULE FModule = nullptr;
};

TEST_F(ReaderResources, InitInheritedComponentReadsTheAncestorsFormThenItsOwnAndLoadsOnce) {
    TStForm2 form;
    // The second argument is the class at which the search through the ancestors stops. TStForm's
    // resource is read first, because TStForm2's refers to the Edit1 it makes.
    ASSERT_TRUE(InitInheritedComponent(&form, TComponent::StaticClass()));
    EXPECT_EQ(form.GetName(), "StForm2");
    EXPECT_EQ(form.FCaption, "ancestor");
    ASSERT_NE(form.Edit1, nullptr);
    // Set to "first" by the ancestor's form and then overwritten by the form's own.
    EXPECT_EQ(form.Edit1->FCaption, "second");
    ASSERT_NE(form.Button2, nullptr);
    EXPECT_EQ(form.Button2->GetBuddy(), form.Edit1);
    // Edit1 was taken over and not made a second time; only Button2 is new.
    EXPECT_EQ(form.ComponentCount(), 2);
    // The root is called StForm during the first stream and StForm2 during the second. References
    // and Loaded wait until both are through, so each component is loaded once, with its final
    // values.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Parent Edit1 = StForm(L) LR", "Caption Edit1 LR",
                                               "Caption Edit1 LR", "Parent Button2 = StForm2(L) LR",
                                               "Buddy Button2 = Edit1 L", "Loaded StForm2",
                                               "Loaded Edit1 buddy nil", "Loaded Button2 buddy Edit1"}));
    // A class without a form resource of its own or its ancestors' below the given ancestor.
    TStForm2 plain;
    // With the form's own class as the stopping point no class is left to search, so the result is
    // false even though a resource for TStForm2 exists.
    EXPECT_FALSE(InitInheritedComponent(&plain, TStForm2::StaticClass()));
}

TEST_F(ReaderResources, ReadComponentResMakesTheRootFromTheResource) {
    // The resource is stored as TSTFORM, so the name is found without regard to case. Null as the
    // last argument has the root made from the class in the stream.
    std::unique_ptr<TComponent> root(ReadComponentRes(FModule, "TStForm", nullptr));
    auto* form = dynamic_cast<TStForm*>(root.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Edit1->FCaption, "first");
    EXPECT_THROW(ReadComponentRes(FModule, "TNOFORM", nullptr), EResNotFound);
}

} // namespace
