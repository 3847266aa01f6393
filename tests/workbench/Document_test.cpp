// The document: opening text and binary form files, saving them back without loss, the changed mark,
// and running the form outside design mode.
#include "WorkbenchFixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <vcl/Filer.h>
#include <vcl/Input.h>
#include <vcl/Streaming.h>

namespace workbench_test {

namespace {

// A form of a class the workbench does not know, with values of many kinds, a binding, and events bound
// to the form's own code, which the workbench does not have.
const char* const SampleForm = R"(object MainForm: TMainForm
  Left = 302
  Top = 137
  Caption = 'Lights'#13'on'
  ClientHeight = 220
  ClientWidth = 320
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold]
  OnCreate = FormCreate
  object Stage: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 48
    BevelInner = bvLowered
    Caption = 'Stage'
    TabOrder = 0
    object Title: TVemlaEdit
      Left = 8
      Top = 8
      Width = 121
      Height = 21
      TabOrder = 0
      Component = Stage
      PropertyName = 'Caption'
    end
  end
  object Picker: TVemlaComboBox
    Left = 8
    Top = 64
    Width = 145
    Height = 21
    Items.Strings = (
      'taLeftJustify'
      'taRightJustify'
      'taCenter')
    TabOrder = 1
    Component = Stage
    PropertyName = 'Alignment'
  end
  object Ticker: TTimer
    Interval = 250
    OnTimer = TickerTimer
  end
end
)";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of a form file (text or binary) in the platform's spelling, sorted: what it says,
// whatever the order.
std::vector<std::string> Lines(const std::string& form) {
    const bool binary = vcl::TestStreamFormat(form) == vcl::sofBinary;
    std::istringstream in(vcl::ObjectBinaryToText(binary ? form : vcl::ObjectTextToBinary(form)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines of the original that the saved text lacks. The client size of a sizeable form is written
// as its size, which is the same for a form whose frame is the toolkit's.
std::vector<std::string> Lost(const std::string& original, const std::string& saved) {
    const std::vector<std::string> a = Lines(original), b = Lines(saved);
    std::vector<std::string> lost;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lost));
    std::erase_if(lost, [&](const std::string& l) {
        const auto swap = [&](const char* from, const char* to) {
            return l.rfind(from, 0) == 0 &&
                   std::binary_search(b.begin(), b.end(), to + l.substr(std::strlen(from)));
        };
        return swap("  ClientHeight", "  Height") || swap("  ClientWidth", "  Width");
    });
    return lost;
}

std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

TEST_F(Workbench, AFormOpenedAndSavedUnchangedLosesNothingInEitherFormat) {
    const std::string path = TempFile("sample.form");
    WriteAll(path, SampleForm);
    designer.Open(path);
    EXPECT_EQ(designer.Form()->GetName(), "MainForm");
    EXPECT_EQ(designer.FormClassName(), "TMainForm");
    EXPECT_FALSE(designer.Modified());
    EXPECT_TRUE(Get("Title").Is(vcl::csDesigning));

    designer.Save();
    const std::string saved = ReadAll(path);
    EXPECT_EQ(Lost(SampleForm, saved), std::vector<std::string>{}) << saved;
    EXPECT_EQ(saved.rfind("object MainForm: TMainForm\n", 0), 0u);
    // Saving what was saved changes no byte.
    designer.Open(path);
    designer.Save();
    EXPECT_EQ(ReadAll(path), saved);

    const std::string binary = TempFile("sample.bin");
    designer.SaveAs(binary, workbench::TFormFormat::Binary);
    const std::string bytes = ReadAll(binary);
    EXPECT_EQ(vcl::TestStreamFormat(bytes), vcl::sofBinary);
    EXPECT_EQ(bytes.substr(0, 13), std::string("\xFF\x0A\x00TMAINFORM\x00", 13));
    designer.Open(binary);
    EXPECT_EQ(designer.Format(), workbench::TFormFormat::Binary);
    EXPECT_EQ(designer.FormText(), saved);
}

// Events that name methods the form's code has (and the designer does not) are kept as names: the
// Inspector shows them, they follow their component's new name, and they can be cleared or set to
// another name, which is then kept too.
TEST_F(Workbench, EventsKeptAsNamesShowInTheInspectorAndFollowRenames) {
    // Kept by the reader (the form read keeping what the program lacks) or by the designer.
    for (bool keepUnknown : {true, false}) {
        SCOPED_TRACE(keepUnknown ? "kept by the reader" : "kept by the designer");
        designer.KeepUnknown = keepUnknown;
        const std::string path = TempFile("events.form");
        WriteAll(path, SampleForm);
        designer.Open(path);
        designer.Select(&Get("Ticker"));
        ASSERT_NE(designer.Inspector().FindRow("OnTimer", vcl::TInspectorTab::Events), nullptr);
        EXPECT_EQ(designer.Inspector().FindRow("OnTimer", vcl::TInspectorTab::Events)->Value(),
                  "TickerTimer");

        ASSERT_EQ(designer.SetRowValue("Name", "Clock"), "");
        EXPECT_NE(designer.FormText().find(
                      "  object Clock: TTimer\n    Interval = 250\n    OnTimer = TickerTimer\n"),
                  std::string::npos)
            << designer.FormText();
        designer.Undo();
        EXPECT_NE(designer.FormText().find(
                      "  object Ticker: TTimer\n    Interval = 250\n    OnTimer = TickerTimer\n"),
                  std::string::npos)
            << designer.FormText();
        designer.Redo();
        EXPECT_NE(designer.FormText().find("OnTimer = TickerTimer"), std::string::npos);

        ASSERT_EQ(designer.SetRowValue("OnTimer", "", vcl::TInspectorTab::Events), "");
        EXPECT_EQ(designer.FormText().find("OnTimer"), std::string::npos) << designer.FormText();
        designer.Undo();
        EXPECT_NE(designer.FormText().find("OnTimer = TickerTimer"), std::string::npos);
        ASSERT_EQ(designer.SetRowValue("OnTimer", "ClockTick", vcl::TInspectorTab::Events), "");
        EXPECT_EQ(designer.Inspector().FindRow("OnTimer", vcl::TInspectorTab::Events)->Value(), "ClockTick");
        EXPECT_NE(designer.FormText().find("OnTimer = ClockTick"), std::string::npos);
        EXPECT_EQ(designer.FormText().find("TickerTimer"), std::string::npos);
        // A name must be one that code can have.
        EXPECT_NE(designer.SetRowValue("OnTimer", "not a name", vcl::TInspectorTab::Events), "");
        EXPECT_NE(designer.FormText().find("OnTimer = ClockTick"), std::string::npos);
        // The form's own event, on the root.
        designer.Select(designer.Form());
        EXPECT_EQ(designer.Inspector().FindRow("OnCreate", vcl::TInspectorTab::Events)->Value(),
                  "FormCreate");
    }
    // A component that was not read: its event keeps the name as well.
    designer.Drop(Class("TButton"), {200, 150});
    ASSERT_EQ(designer.SetRowValue("OnClick", "ButtonPressed", vcl::TInspectorTab::Events), "");
    EXPECT_EQ(designer.Inspector().FindRow("OnClick", vcl::TInspectorTab::Events)->Value(), "ButtonPressed");
    EXPECT_NE(designer.FormText().find("OnClick = ButtonPressed"), std::string::npos) << designer.FormText();
}

// A property the program lacks, set in the Inspector: saved with the form, undone and redone.
TEST_F(Workbench, AKeptPropertySetInTheInspectorIsSavedAndUndone) {
    const std::string path = TempFile("kept.form");
    WriteAll(path, R"(object Sheet: TSheetForm
  object Grid1: TStringGridPro
    Left = 8
    Top = 8
    Width = 120
    Height = 60
    FixedCols = 0
  end
end
)");
    designer.Open(path);
    designer.Select(&Get("Grid1"));
    ASSERT_NE(designer.Inspector().FindRow("FixedCols"), nullptr);
    ASSERT_EQ(designer.SetRowValue("FixedCols", "2"), "");
    EXPECT_TRUE(designer.Modified());
    EXPECT_NE(designer.FormText().find("    FixedCols = 2\n"), std::string::npos) << designer.FormText();
    designer.Undo();
    EXPECT_EQ(designer.Inspector().FindRow("FixedCols")->Value(), "0");
    EXPECT_NE(designer.FormText().find("    FixedCols = 0\n"), std::string::npos) << designer.FormText();
    designer.Redo();
    EXPECT_NE(designer.FormText().find("    FixedCols = 2\n"), std::string::npos);
    // Not a value: the row says why, and the form keeps what it had.
    EXPECT_NE(designer.SetRowValue("FixedCols", "2 3"), "");
    EXPECT_NE(designer.RowError("FixedCols"), "");
    EXPECT_NE(designer.FormText().find("    FixedCols = 2\n"), std::string::npos);
}

// The lost lines that carried something: a line whose removal from the original changes what the
// form holds once read (its value was not the property's default).
std::vector<std::string> LostValues(workbench::TDesigner& d, const std::string& original,
                                    const std::vector<std::string>& lost, const std::string& scratch) {
    const bool binary = vcl::TestStreamFormat(original) == vcl::sofBinary;
    const std::string text = vcl::ObjectBinaryToText(binary ? original : vcl::ObjectTextToBinary(original));
    WriteAll(scratch, text);
    d.Open(scratch);
    const std::string holds = d.FormText();
    std::vector<std::string> carried;
    for (const std::string& line : lost) {
        std::string without = text;
        without.erase(without.find(line + "\n"), line.size() + 1);
        WriteAll(scratch, without);
        d.Open(scratch);
        if (d.FormText() != holds) carried.push_back(line);
    }
    return carried;
}

TEST_F(Workbench, RealFormsThatOpenAreSavedWithoutLoss) {
    int opened = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VEMLA_CORPUS_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".dfm" && ext != ".lfm")) continue;
        try {
            designer.Open(entry.path().string());
        } catch (const vcl::Exception&) {
            continue; // classes and properties the platform does not have yet
        }
        ++opened;
        const std::string saved = TempFile("corpus.form");
        designer.SaveAs(saved, workbench::TFormFormat::Text);
        const std::string original = ReadAll(entry.path().string());
        // Lines with a property's default value are not written again; nothing else may go.
        const std::vector<std::string> lost = Lost(original, ReadAll(saved));
        EXPECT_EQ(LostValues(designer, original, lost, TempFile("without.form")), std::vector<std::string>{})
            << entry.path().filename();
    }
    EXPECT_GE(opened, 3);
}

// A non-visual component's icon is where the file's Left and Top put it; one without them lines up
// along the bottom and gets a place in the file only once it is moved.
TEST_F(Workbench, IconsStandWhereTheFilePutsThemAndAreSavedWhereTheyWereMoved) {
    const std::string path = TempFile("icons.form");
    WriteAll(path, R"(object Icons: TForm
  ClientWidth = 400
  ClientHeight = 300
  object Timer1: TTimer
    Left = 48
    Top = 64
  end
  object Timer2: TTimer
    Interval = 5
  end
  object Menu1: TMainMenu
    Left = 120
    Top = 64
    object File1: TMenuItem
      Caption = '&File'
    end
  end
end
)");
    designer.Open(path);
    vcl::TComponent& placed = Get("Timer1");
    vcl::TComponent& lined = Get("Timer2");
    EXPECT_EQ(designer.IconPosition(&placed), vcl::Point(48, 64));
    EXPECT_EQ(designer.ComponentAt({50, 66}), &placed);
    const vcl::TPoint bottom = designer.IconPosition(&lined);
    EXPECT_GT(bottom.Y, 200);
    EXPECT_EQ(designer.ComponentAt({bottom.X + 2, bottom.Y + 2}), &lined);
    // A menu's item is inside the menu: no icon of its own, none taking a place along the bottom.
    EXPECT_TRUE(designer.HasIcon(&Get("Menu1")));
    EXPECT_FALSE(designer.HasIcon(&Get("File1")));
    EXPECT_EQ(designer.IconPosition(&Get("Menu1")), vcl::Point(120, 64));
    EXPECT_EQ(designer.IconPosition(&Get("File1")), vcl::TPoint{});
    designer.Save();
    EXPECT_NE(ReadAll(path).find("Left = 48\n    Top = 64\n"), std::string::npos) << ReadAll(path);
    EXPECT_EQ(ReadAll(path).find("Interval = 5\n    Left"), std::string::npos) << ReadAll(path);

    designer.Select({&placed, &lined});
    designer.MoveSelection(16, 8, false);
    EXPECT_EQ(designer.IconPosition(&placed), vcl::Point(64, 72));
    designer.Save();
    const std::string moved = ReadAll(path);
    EXPECT_NE(moved.find("object Timer1: TTimer\n    Left = 64\n    Top = 72\n"), std::string::npos) << moved;
    EXPECT_NE(moved.find("Interval = 5\n    Left = " + std::to_string(bottom.X + 16) +
                         "\n    Top = " + std::to_string(bottom.Y + 8) + "\n"),
              std::string::npos)
        << moved;
    designer.Open(path);
    EXPECT_EQ(designer.IconPosition(&Get("Timer2")), vcl::Point(bottom.X + 16, bottom.Y + 8));
}

TEST_F(Workbench, ADesignedFormDoesNotShowItselfWhateverItsVisibleSays) {
    const std::string path = TempFile("visible.form");
    WriteAll(path, "object Shown: TForm\n  Visible = True\nend\n");
    designer.Open(path);
    vcl::Application->ProcessMessages();
    EXPECT_TRUE(designer.Form()->GetVisible());
    EXPECT_FALSE(designer.Form()->HandleAllocated());
    designer.SetRowValue("Visible", "False");
    designer.SetRowValue("Visible", "True");
    vcl::Application->ProcessMessages();
    EXPECT_FALSE(designer.Form()->HandleAllocated());
    EXPECT_NE(designer.FormText().find("Visible = True"), std::string::npos);
}

TEST_F(Workbench, TheTitleCarriesTheChangedMarkUntilSaved) {
    const std::string path = TempFile("marked.form");
    WriteAll(path, SampleForm);
    designer.Open(path);
    const std::string title = "MainForm - " + BaseName(path);
    EXPECT_EQ(designer.Title(), title);
    designer.Select(&Get("Stage"));
    designer.SetRowValue("Caption", "Stage 2");
    EXPECT_EQ(designer.Title(), title + " *");
    designer.Save();
    EXPECT_EQ(designer.Title(), title);
    EXPECT_NE(ReadAll(path).find("Caption = 'Stage 2'"), std::string::npos);

    workbench::TDesigner fresh;
    fresh.NewForm();
    EXPECT_THROW(fresh.Save(), vcl::EInvalidOperation);
}

TEST_F(Workbench, AFormThatCannotBeReadIsReportedAndTheOpenFormStays) {
    designer.Drop(Class("TPanel"), {8, 8});
    const std::string path = TempFile("broken.form");
    WriteAll(path, "object F: TForm\n  object P: TPanel\n    Left = 8\n  object\nend\n");
    try {
        designer.Open(path);
        FAIL() << "opened a broken form";
    } catch (const vcl::Exception& e) {
        EXPECT_NE(e.Message().find("broken.form"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(":6:1"), std::string::npos) << e.Message();
    }
    EXPECT_NE(designer.FindComponent("Panel1"), nullptr);

    // What the program lacks: stood in for and kept by default, refused when asked to be strict.
    WriteAll(path, "object F: TForm\n  object Gadget1: TGadget\n    Spin = 3\n  end\n  object P: TPanel\n"
                   "    Left = 'x'\n  end\nend\n");
    designer.Open(path);
    EXPECT_NE(designer.FindComponent("Gadget1"), nullptr);
    EXPECT_NE(designer.FormText().find("Spin = 3"), std::string::npos);
    EXPECT_NE(designer.FormText().find("Left = 'x'"), std::string::npos);
    designer.KeepUnknown = false;
    EXPECT_THROW(designer.Open(path), vcl::EClassNotFound);
    std::vector<std::string> problems;
    designer.OnReadProblem = [&](const vcl::TReadProblem& p) {
        problems.push_back(p.Path);
        return p.Kind == vcl::TReadProblemKind::ClassNotFound;
    };
    EXPECT_THROW(designer.Open(path), vcl::EReadError); // the panel's Left is no number
    EXPECT_EQ(problems, (std::vector<std::string>{"F.Gadget1", "F.P.Left"}));
}

TEST_F(Workbench, RunShowsAFormOutsideDesignModeThatWritesBackAndLeavesTheDesignAlone) {
    const std::string path = TempFile("run.form");
    WriteAll(path, SampleForm);
    designer.Open(path);
    // The designed controls show their values too (and so store them as their text).
    vcl::Application->AdvanceTime(550);
    const std::string before = designer.FormText();
    EXPECT_NE(before.find("Text = 'Stage'"), std::string::npos);

    vcl::TCustomForm* running = designer.Run();
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->Is(vcl::csDesigning));
    EXPECT_TRUE(running->GetVisible());
    auto* title = dynamic_cast<vcl::TCustomEdit*>(running->FindComponent("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->Is(vcl::csDesigning));
    vcl::Application->AdvanceTime(550);
    EXPECT_EQ(title->GetText(), "Stage");
    vcl::input::ReplaceText(*title, "Backstage");
    EXPECT_EQ(dynamic_cast<vcl::TControl*>(running->FindComponent("Stage"))->GetCaption(), "Backstage");

    vcl::input::CloseWindow(*running);
    vcl::Application->ProcessMessages();
    EXPECT_EQ(designer.Running(), nullptr);
    EXPECT_EQ(designer.FormText(), before);
    EXPECT_FALSE(designer.Modified());
}

} // namespace workbench_test
