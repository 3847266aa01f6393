// A reader that keeps the unknown: placeholders for classes the program lacks, kept properties,
// values and event names, stand-in roots, inherited objects without their ancestor; and the writer,
// which gives back what it read and what the program changed since.
#include <gtest/gtest.h>

#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/StandIns.h>
#include <vcl/StdCtrls.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StreamTestClasses.h"

namespace standins_test {

using namespace vcl;
using namespace streamtest;

// Frees through the library's own Free; a root owns the components read into it, so releasing it
// releases the whole tree.
struct TFree {
    void operator()(TComponent* c) const { Free(c); }
};
using TRootPtr = std::unique_ptr<TComponent, TFree>;

// Options under which the reader keeps what it cannot resolve. The vector is captured by pointer
// and filled during the read, so it must live at least that long; with null no callback is set.
// The file name comes back in the notes.
TReadOptions Keeping(std::vector<TStandInNote>* notes = nullptr) {
    TReadOptions o;
    o.KeepUnknown = true;
    o.FileName = "Unit1.dfm";
    if (notes != nullptr) o.OnStandIn = [notes](const TStandInNote& n) { notes->push_back(n); };
    return o;
}

// A stream of a root of rootClass ("Form1") holding one object, childName of childClass, with the
// properties that write puts there: what only a binary file can hold.
RawByteString StreamOfOneChild(const char* rootClass, const char* childClass, const char* childName,
                               const std::function<void(TValueWriter&)>& write) {
    TValueWriter w;
    w.WriteSignature();
    w.WriteObjectHeader({0, -1, rootClass, "Form1"});
    w.WriteListEnd();
    w.WriteObjectHeader({0, -1, childClass, childName});
    write(w);
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    return w.TakeData();
}

// The text as the converters' own round trip lays it out.
std::string Canonical(const std::string& text) {
    // The binary format holds values, not their spelling: a number written as -$10 cannot carry
    // its hexadecimal notation through it. Expected text therefore takes the same way through
    // binary before it is compared with what the writer gives.
    return ObjectBinaryToText(ObjectTextToBinary(text));
}

// What becomes the suffix of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct TRoundTrip {
    const char* What;
    const char* Form;
};

class KeepsTheFile : public testing::TestWithParam<TRoundTrip> {};

TEST_P(KeepsTheFile, TextAndBinaryComeBackUnchanged) {
    const std::string form = GetParam().Form;
    TRootPtr fromText(ReadComponentFromText(form, nullptr, Keeping()));
    EXPECT_EQ(WriteComponentToText(fromText.get()), Canonical(form));
    const RawByteString binary = ObjectTextToBinary(form);
    TRootPtr fromBinary(ReadComponentFromBinary(binary, nullptr, Keeping()));
    // Binary is compared byte for byte with the input, so the order of the properties and the
    // encoding of kept values must survive, not just their meaning.
    EXPECT_EQ(WriteComponentToBinary(fromBinary.get()), binary);
}

// Known and unknown classes are nested in each other, so order is tested across both: the known
// Edit1 sits inside the unknown Grid1, followed there by an object without a name. In the last
// form Edit1 occurs twice, once within the inline Frame1 and once in the form, which works because
// the frame is a name scope of its own.
INSTANTIATE_TEST_SUITE_P(
    Forms, KeepsTheFile,
    testing::Values(TRoundTrip{"ValuesOfEveryKindInAPlaceholder", R"(object Form1: TStForm
  object Grid1: TGrid
    Left = 8
    Top = -$10
    Width = 10000000000
    Height = 40
    Ratio = 1.5
    Single = 2.25s
    Money = 12.34c
    When = 37774.5d
    Text = 'it''s' + #13#10 + 'next'
    Wide = 'x'#1234'y'
    Mode = gmFancy
    Flags = [gfOne, gfTwo]
    None = []
    Rows = (1 'two' three (4 5) [a])
    Columns = <
      item
        Title = 'A'
        Font.Size = 9
      end
      item[2]
        Title = 'B'
      end>
    Data = {0A1B2C}
    Header.Font.Name = 'Arial'
    Lines.Strings = ('a' 'b')
    OnDraw = GridDraw
    Buddy = Edit1
  end
  object Edit1: TStControl
    Caption = 'e'
  end
end
)"},
                    TRoundTrip{"UnknownPropertiesValuesAndEventsOfAKnownClassStayInPlace",
                               R"(object Form1: TStForm
  Caption = 'f'
  Scaled = False
  OnCreate = FormCreate
  object Edit1: TStControl
    Caption = 'e'
    Anchors.Side = asTop
    Enabled = True
    Align = alCustom
    MaxLength = 300
    Tag = 0
    OnClick = NotThere
    OnKey = KeyHit
  end
end
)"},
                    TRoundTrip{"ChildrenInTheFilesOrderWhateverTheirParents", R"(object Form1: TStForm
  object Menu1: TMainMenu
    object Item1: TMenuItem
      Caption = '&File'
      object Item2: TMenuItem
        Caption = 'Open'
      end
      object Timer2: TStTimer
      end
    end
  end
  object Panel1: TStControl
    object Grid1: TGrid
      Left = 1
      Top = 2
      Width = 3
      Height = 4
      object Edit1: TStControl
        Caption = 'inside'
      end
      object TGridColumns
        Kind = 1
      end
    end
    object Edit2: TStControl
    end
  end
  object Timer1: TStTimer
    Interval = 5
  end
end
)"},
                    TRoundTrip{"InheritedAndInlineObjectsWithoutTheirAncestor", R"(inherited Form1: TStForm
  Caption = 'child'
  inherited Panel1: TStControl
    Caption = 'p'
    inherited Grid1: TGrid
      Width = 5
    end
  end
  inline Frame1: TFrame1
    Width = 100
    Height = 50
    inherited Edit1: TStControl
      Caption = 'the frame''s'
    end
  end
  object Edit1: TStControl
    Caption = 'the form''s'
  end
end
)"}),
    [](const testing::TestParamInfo<TRoundTrip>& info) { return std::string(info.param.What); });

// What the program changes after the read is written, in the file's place for a property the file
// had, after the file's properties for one it did not have; the rest stays as the file had it.
TEST(StandIns, ChangesMadeAfterTheReadAreWritten) {
    const std::string form = R"(object Form1: TStForm
  object Edit1: TStControl
    Caption = 'old'
    Bogus = 1
    Align = alCustom
    OnClick = NotThere
    MaxLength = 5
    Color = -2147483643
  end
end
)";
    TRootPtr root(ReadComponentFromText(form, nullptr, Keeping()));
    auto* f = dynamic_cast<TStForm*>(root.get());
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->Edit1, nullptr);
    // Kept values were not taken: the property keeps its default, the event stays unbound.
    EXPECT_EQ(f->Edit1->FAlign, streamtest::alNone);
    EXPECT_FALSE(f->Edit1->FOnClick.Assigned());
    // Unchanged, the file's spelling stays (a number where the type has a name for it).
    EXPECT_EQ(WriteComponentToText(root.get()), Canonical(form));

    // Caption, Align and OnClick have a line in the file and are replaced there, the last two
    // displacing the kept alCustom and NotThere; Enabled has none and goes to the end. Writing the
    // fields directly notifies nobody, so the writer has to find these changes in the values
    // themselves.
    f->Edit1->SetCaption("new");
    f->Edit1->FAlign = streamtest::alTop;
    f->Edit1->FOnClick = TNotifyEvent(f, &TStForm::ButtonClick);
    f->Edit1->FEnabled = false;
    EXPECT_EQ(WriteComponentToText(root.get()), R"(object Form1: TStForm
  object Edit1: TStControl
    Caption = 'new'
    Bogus = 1
    Align = alTop
    OnClick = ButtonClick
    MaxLength = 5
    Color = -2147483643
    Enabled = False
  end
end
)");
}

TEST(StandIns, ReportsEachStandInWithItsPlace) {
    std::vector<TStandInNote> notes;
    const std::string text = R"(object Form1: TForm1
  Caption = 'x'
  object Edit1: TStControl
    Bogus = 1
    Align = alCustom
    OnClick = NotThere
  end
  inherited Panel1: TStControl
  end
  object Grid1: TGrid
    Cells = 3
  end
end
)";
    TRootPtr root(ReadComponentFromText(text, nullptr, Keeping(&notes)));
    struct TWant {
        TStandInKind Kind;
        const char* ClassName;
        const char* Path;
        int Line;
    };
    const std::vector<TWant> want = {
        {TStandInKind::RootClass, "TForm1", "Form1", 1},
        {TStandInKind::Property, "TStControl", "Form1.Edit1.Bogus", 4},
        {TStandInKind::Value, "TStControl", "Form1.Edit1.Align", 5},
        {TStandInKind::Method, "TStControl", "Form1.Edit1.OnClick", 6},
        {TStandInKind::Inherited, "TStControl", "Form1.Panel1", 8},
        {TStandInKind::Class, "TGrid", "Form1.Grid1", 10},
    };
    ASSERT_EQ(notes.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].Path);
        EXPECT_EQ(notes[i].Kind, want[i].Kind);
        EXPECT_EQ(notes[i].ClassName, want[i].ClassName);
        EXPECT_EQ(notes[i].Path, want[i].Path);
        EXPECT_EQ(notes[i].Line, want[i].Line);
        EXPECT_EQ(notes[i].Offset, 0u);
        EXPECT_EQ(notes[i].FileName, "Unit1.dfm");
    }
    // From a binary form: the same, at places in the stream, the head of the object or the property.
    const RawByteString stream = ObjectTextToBinary(text);
    std::vector<TStandInNote> binaryNotes;
    root.reset(ReadComponentFromBinary(stream, nullptr, Keeping(&binaryNotes)));
    ASSERT_EQ(binaryNotes.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].Path);
        EXPECT_EQ(binaryNotes[i].Path, notes[i].Path);
        EXPECT_EQ(binaryNotes[i].Line, 0);
        const std::string_view path = want[i].Path;
        const bool object = want[i].Kind == TStandInKind::RootClass || want[i].Kind == TStandInKind::Class ||
                            want[i].Kind == TStandInKind::Inherited;
        const std::string_view named =
            object ? std::string_view(want[i].ClassName) : path.substr(path.rfind('.') + 1);
        EXPECT_LE(stream.find(named, binaryNotes[i].Offset), binaryNotes[i].Offset + 2)
            << binaryNotes[i].Offset;
    }
}

TEST(StandIns, AnUnknownRootIsAFormOrAFrame) {
    struct TCase {
        const char* Properties;
        bool Frame;
    };
    // TabOrder without a caption makes a frame; a Caption beside it wins and makes a form, and
    // with neither of them the root counts as a form too.
    const TCase cases[] = {
        {"  Caption = 'a window'\n  ClientHeight = 10\n", false},
        {"  Width = 300\n  Height = 200\n  TabOrder = 0\n", true},
        {"  TabOrder = 0\n  Caption = 'a window with a tab order'\n", false},
        {"  OldCreateOrder = False\n  Height = 300\n  Width = 200\n", false}, // a data module
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Properties);
        const std::string form = std::string("object Thing1: TThing1\n") + c.Properties + "end\n";
        TRootPtr root(ReadComponentFromText(form, nullptr, Keeping()));
        // One class stands in for both kinds, so the cast must succeed for a frame as well, and
        // IsFrame tells them apart.
        auto* standIn = dynamic_cast<TStandInForm*>(root.get());
        ASSERT_NE(standIn, nullptr);
        EXPECT_EQ(standIn->IsFrame(), c.Frame);
        EXPECT_EQ(standIn->FileClassName(), "TThing1");
        EXPECT_EQ(standIn->GetName(), "Thing1");
        EXPECT_EQ(WriteComponentToText(root.get()), Canonical(form));
    }
}

TEST(StandIns, PlaceholdersAreVisualWhenTheFileGivesThemASize) {
    TRootPtr root(ReadComponentFromText(R"(object Form1: TStForm
  object Grid1: TGrid
    Left = 8
    Top = 16
    Width = 100
    Height = 50
    Visible = False
  end
  object Table1: TTable
    Left = 40
    Top = 48
  end
end
)",
                                        nullptr, Keeping()));
    auto* grid = dynamic_cast<TPlaceholderControl*>(root->FindComponent("Grid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetBoundsRect(), Bounds(8, 16, 100, 50));
    EXPECT_FALSE(grid->GetVisible());
    EXPECT_EQ(grid->Label(), "Grid1: TGrid");
    auto* table = dynamic_cast<TPlaceholder*>(root->FindComponent("Table1"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(StreamedClassName(*table), "TTable");
    EXPECT_EQ(table->GetDesignLeft(), 40);
    EXPECT_EQ(table->GetDesignTop(), 48);
}

// A form read into a root being designed is designed before its Loaded, as a designer shows it: the
// hidden panel keeps its place at the top, the placeholder aligns below it, and the file's bounds
// (laid out by a program with margins) go back as they were.
TEST(StandIns, AFormReadIntoADesignedRootIsDesignedBeforeItsLayout) {
    const std::string form = R"(object Form1: TForm
  ClientWidth = 200
  ClientHeight = 150
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 24
    Align = alTop
    Visible = False
  end
  object Log1: TRichLog
    Left = 3
    Top = 30
    Width = 194
    Height = 40
    Align = alTop
  end
end
)";
    TRootPtr root(new TForm(nullptr));
    root->SetDesigning(true);
    ReadComponentFromText(form, root.get(), Keeping());
    auto* panel = dynamic_cast<TPanel*>(root->FindComponent("Panel1"));
    auto* log = dynamic_cast<TPlaceholderControl*>(root->FindComponent("Log1"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(panel->Is(csDesigning));
    EXPECT_TRUE(log->Is(csDesigning));
    EXPECT_EQ(log->GetBoundsRect(), Bounds(0, 24, 200, 40));
    EXPECT_EQ(WriteComponentToText(root.get()), Canonical(form));
    // Made by the program in the designed form later, a component is designed too.
    EXPECT_TRUE((new TPanel(root.get()))->Is(csDesigning));
}

// An inherited object given twice in one file is one component: the properties of both places are
// kept and go back with it, taken or not (the second place's came to be lost: counted among the
// first's, whose list in the stream ends before them).
TEST(StandIns, AnInheritedObjectGivenTwiceKeepsThePropertiesOfBoth) {
    TRootPtr root(ReadComponentFromText(R"(object Form1: TStForm
  inherited Panel1: TStControl
    inherited Edit1: TStControl
      Caption = 'first'
    end
  end
  inherited Edit1: TStControl
    Bogus = 2
    MaxLength = 5
  end
end
)",
                                        nullptr, Keeping()));
    const AnsiString text = WriteComponentToText(root.get());
    for (const char* line : {"Caption = 'first'", "Bogus = 2", "MaxLength = 5"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    ASSERT_EQ(KeptProperties(*root->FindComponent("Edit1")).size(), 1u);
    EXPECT_EQ(KeptProperties(*root->FindComponent("Edit1"))[0].Name, "Bogus");
}

// A property given twice in one object is judged as one. Unchanged, both places go back as the file
// had them, though the platform took the last one adjusted (a tab order past the end); changed, both
// take the new value.
TEST(StandIns, APropertyGivenTwiceGoesBackAsTheFileHadIt) {
    const std::string form = R"(object Form1: TMainForm
  object Edit1: TEdit
    TabOrder = 0
    Text = 'w'
    TabOrder = 4
    Text = 'x'
  end
end
)";
    TRootPtr root(ReadComponentFromText(form, nullptr, Keeping()));
    auto* edit = dynamic_cast<TEdit*>(root->FindComponent("Edit1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(WriteComponentToText(root.get()), Canonical(form));
    edit->SetText("y");
    std::string changed = Canonical(form);
    for (const char* was : {"'w'", "'x'"}) changed.replace(changed.find(was), 3, "'y'");
    EXPECT_EQ(WriteComponentToText(root.get()), changed);
}

// What the file said that the program has no property for: listed in the file's order with values as
// the text writes them, and a single value takes a new one, written back so. Values the type lacks
// and events the root lacks belong to the class's own properties and are not listed.
TEST(StandIns, KeptPropertiesAreListedAndTakeNewSingleValues) {
    const std::string form = R"(object Form1: TStForm
  object Edit1: TStControl
    Bogus = 1
    Align = alCustom
    OnClick = NotThere
    Font.Quality = fqDraft
  end
  object Grid1: TGrid
    Left = 8
    Top = 16
    Width = 100
    Height = 50
    Options = [goEditing, goTabs]
    Cells.Strings = (
      'a'
      'b')
    Data = {0102}
    OnDrawCell = Grid1DrawCell
  end
end
)";
    TRootPtr root(ReadComponentFromText(form, nullptr, Keeping()));
    TComponent* edit = root->FindComponent("Edit1");
    auto* grid = dynamic_cast<TPlaceholderControl*>(root->FindComponent("Grid1"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(grid, nullptr);
    auto listed = [](const TPersistent& p) {
        std::vector<std::string> out;
        for (const TKeptProperty& k : KeptProperties(p))
            out.push_back(k.Name + " = " + k.Value + (k.Single ? "" : " (shown only)"));
        return out;
    };
    EXPECT_EQ(listed(*edit), (std::vector<std::string>{"Bogus = 1", "Font.Quality = fqDraft"}));
    EXPECT_EQ(listed(*grid), (std::vector<std::string>{"Options = [goEditing, goTabs]",
                                                       "Cells.Strings = ('a' 'b') (shown only)",
                                                       "Data = (binary data, 2 bytes) (shown only)",
                                                       "OnDrawCell = Grid1DrawCell"}));
    EXPECT_TRUE(KeptProperties(*root).empty());

    SetKeptProperty(*edit, "bogus", "'two words'");
    SetKeptProperty(*edit, "Font.Quality", "fqProof");
    SetKeptProperty(*grid, "Options", "[goTabs]");
    std::string expected = Canonical(form);
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"Bogus = 1", "Bogus = 'two words'"},
                                                          {"fqDraft", "fqProof"},
                                                          {"[goEditing, goTabs]", "[goTabs]"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(WriteComponentToText(root.get()), expected);

    // Refused, and nothing changes: no such kept property, one that is the class's own, a value that
    // is no single one, text that is not one value (or that would reach past it).
    const struct {
        TPersistent* On;
        const char* Name;
        const char* Text;
    } refused[] = {
        {grid, "NoSuch", "1"},
        {edit, "Align", "alTop"},
        {edit, "OnClick", "Other"},
        {grid, "Cells.Strings", "'c'"},
        {grid, "Data", "1"},
        {grid, "Options", "(1 2)"},
        {grid, "Options", "'open"},
        {grid, "Options", "1 Extra = 2"},
        {grid, "Options", "1\n  Extra = 2"},
        {grid, "Options", "1 end object X: TStTimer end"},
        {grid, "Options", ""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.Name) + " = " + r.Text);
        EXPECT_THROW(SetKeptProperty(*r.On, r.Name, r.Text), EPropertyError);
    }
    EXPECT_EQ(WriteComponentToText(root.get()), expected);
}

// A kept property the file gives twice takes a new value at both places, so that the form read again
// has it (the last place counts).
TEST(StandIns, AKeptPropertyGivenTwiceTakesANewValueAtBothPlaces) {
    const std::string form = R"(object Form1: TStForm
  object Grid1: TGrid
    FixedCols = 1
    Tag = 2
    FixedCols = 3
  end
end
)";
    TRootPtr root(ReadComponentFromText(form, nullptr, Keeping()));
    TComponent* grid = root->FindComponent("Grid1");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(SetKeptProperty(*grid, "FixedCols", "5").Value, "5");
    std::string expected = Canonical(form);
    for (const char* was : {"FixedCols = 1", "FixedCols = 3"})
        expected.replace(expected.find(was), 13, "FixedCols = 5");
    EXPECT_EQ(WriteComponentToText(root.get()), expected);
}

// A placeholder takes a new kept Align or Visible as it took the file's.
TEST(StandIns, APlaceholderTakesANewKeptAlignAndVisible) {
    TRootPtr root(ReadComponentFromText(R"(object Form1: TForm
  ClientWidth = 200
  ClientHeight = 150
  object Grid1: TGrid
    Left = 8
    Top = 16
    Width = 100
    Height = 50
    Align = alNone
    Visible = True
  end
end
)",
                                        nullptr, Keeping()));
    auto* grid = dynamic_cast<TPlaceholderControl*>(root->FindComponent("Grid1"));
    ASSERT_NE(grid, nullptr);
    SetKeptProperty(*grid, "Align", "alBottom");
    EXPECT_EQ(grid->GetBoundsRect(), Bounds(0, 100, 200, 50));
    SetKeptProperty(*grid, "Visible", "False");
    EXPECT_FALSE(grid->GetVisible());
}

// A binary file may hold names that a text cannot spell: kept, they go back into a stream byte for
// byte, and the text form is refused with EWriteError naming them, their control characters shown.
TEST(StandIns, NamesNoTextCanSpellGoBackIntoAStreamAndAreRefusedAsText) {
    const RawByteString stream = StreamOfOneChild("TMainForm", "TGrid", "Grid1", [](TValueWriter& w) {
        w.WriteStr("Odd\x1bName");
        w.WriteInteger(1);
    });
    TRootPtr root(ReadComponentFromBinary(stream, nullptr, Keeping()));
    EXPECT_EQ(WriteComponentToBinary(root.get()), stream);
    try {
        (void)WriteComponentToText(root.get());
        ADD_FAILURE() << "written as text";
    } catch (const EWriteError& e) {
        EXPECT_NE(e.Message().find("the property name 'Odd#27Name' cannot be written as text"),
                  std::string::npos)
            << e.Message();
    }
}

// "Font." names no property: kept (its value was left unread, and the next property's name was read
// from it), or without keeping an error that says so.
TEST(StandIns, APropertyNameEndingWithADotIsKeptWithItsValue) {
    const RawByteString stream = StreamOfOneChild("TStForm", "TStControl", "Edit1", [](TValueWriter& w) {
        w.WriteStr("Font.");
        w.WriteInteger(5);
        w.WriteStr("Caption");
        w.WriteString("x");
    });
    TRootPtr root(ReadComponentFromBinary(stream, nullptr, Keeping()));
    auto* edit = dynamic_cast<TStControl*>(root->FindComponent("Edit1"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetCaption(), "x");
    ASSERT_EQ(KeptProperties(*edit).size(), 1u);
    EXPECT_EQ(KeptProperties(*edit)[0].Name + " = " + KeptProperties(*edit)[0].Value, "Font. = 5");
    EXPECT_EQ(WriteComponentToBinary(root.get()), stream);
    try {
        Free(ReadComponentFromBinary(stream));
        ADD_FAILURE() << "read without keeping";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("'Font.' ends with a dot"), std::string::npos) << e.Message();
    }
}

// Left and Top of a component that is no control are its place on the designer's surface: taken,
// not kept as unknown, written back as the file had them, and as they are once moved.
TEST(StandIns, LeftAndTopOfANonVisualComponentAreItsDesignPosition) {
    const std::string form = R"(object Form1: TStForm
  object Timer1: TStTimer
    Left = 300000
    Top = -8
    Interval = 5
  end
  object Table1: TTable
    Left = 40
    Top = 48
    Active = True
  end
end
)";
    std::vector<TStandInNote> notes;
    TRootPtr root(ReadComponentFromText(form, nullptr, Keeping(&notes)));
    auto* timer = dynamic_cast<TStTimer*>(root->FindComponent("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetDesignLeft(), 300000);
    EXPECT_EQ(timer->GetDesignTop(), -8);
    ASSERT_EQ(notes.size(), 1u); // the placeholder only: nothing of the timer was stood in for
    EXPECT_EQ(notes[0].Kind, TStandInKind::Class);
    const RawByteString binary = ObjectTextToBinary(form);
    TRootPtr fromBinary(ReadComponentFromBinary(binary, nullptr, Keeping()));
    EXPECT_EQ(WriteComponentToBinary(fromBinary.get()), binary);

    timer->SetDesignPosition(16, 0);
    root->FindComponent("Table1")->SetDesignPosition(0, 24);
    EXPECT_EQ(WriteComponentToText(root.get()), R"(object Form1: TStForm
  object Timer1: TStTimer
    Left = 16
    Interval = 5
  end
  object Table1: TTable
    Top = 24
    Active = True
  end
end
)");
    // Made by the program: after the published properties, each when it is not 0.
    TRootPtr made(ReadComponentFromText("object Form1: TStForm\nend\n"));
    auto* t = new TStTimer(made.get());
    t->SetName("Timer2");
    t->FInterval = 7;
    t->SetDesignPosition(8, 12);
    EXPECT_NE(WriteComponentToText(made.get())
                  .find("  object Timer2: TStTimer\n    Interval = 7\n    Left = 8\n    Top = 12\n  end\n"),
              std::string::npos)
        << WriteComponentToText(made.get());
}

// Without KeepUnknown the reader fails as it always did, and keeps nothing of the file.
TEST(StandIns, WithoutKeepingTheReaderFailsAndKeepsNothing) {
    EXPECT_THROW(ReadComponentFromText("object Form1: TStForm\n  object G: TGrid\n  end\nend\n"),
                 EClassNotFound);
    EXPECT_THROW(ReadComponentFromText("object Form1: TNoSuchForm\nend\n"), EClassNotFound);
    TRootPtr root(ReadComponentFromText("object Form1: TStForm\n  Caption = 'x'\nend\n"));
    EXPECT_EQ(root->StreamedData(), nullptr);
}

TEST(StandIns, AFailedReadFreesItsPlaceholders) {
    TStForm form;
    // Counted once the caller's form exists, so the form cannot upset the comparison at the end.
    const int live = Live();
    // The second Grid1 repeats a name, so the read fails after the first Grid1 and its Edit1 have
    // been created. Both have to go again, while the form belongs to the caller and stays.
    EXPECT_THROW(ReadComponentFromText(R"(object Form1: TStForm
  object Grid1: TGrid
    object Edit1: TStControl
    end
  end
  object Grid1: TGrid
  end
end
)",
                                       &form, Keeping()),
                 EReadError);
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(Live(), live);
}

TEST(StandIns, AChildOfAPlaceholderThatIsFreedIsNoLongerWritten) {
    TRootPtr root(ReadComponentFromText(R"(object Form1: TStForm
  object Menu1: TMainMenu
    object Timer1: TStTimer
    end
    object Timer2: TStTimer
      Interval = 7
    end
  end
end
)",
                                        nullptr, Keeping()));
    // Timer1 is found through the root although the file puts it inside Menu1: the root owns it,
    // and the placeholder just remembers it as a child. Freeing it must end that too, or the
    // writer would reach a freed object. Menu1 and Timer2 are written as before.
    Free(root->FindComponent("Timer1"));
    EXPECT_EQ(WriteComponentToText(root.get()), R"(object Form1: TStForm
  object Menu1: TMainMenu
    object Timer2: TStTimer
      Interval = 7
    end
  end
end
)");
}

} // namespace standins_test
