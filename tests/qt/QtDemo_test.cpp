// The demo: the tour shows every bound control filled from its property, the ticker moves a property
// by itself, --list prints the bindings, and bad input ends the program with the reader's message.
#include "QtFixture.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "apps/demo/ComponentTree.h"
#include "apps/demo/TourForm.h"

namespace qttest {
namespace {

using namespace vcl;

const std::string TourPath = std::string(VEMLA_SOURCE_DIR) + "/examples/tour.form";

class QtTour : public QtFixture {
protected:
    void SetUp() override {
        QtFixture::SetUp();
        Form.reset(static_cast<TCustomForm*>(ReadComponentResFile(TourPath)));
        Tour = dynamic_cast<vemla::demo::TTourForm*>(Form.get());
    }
    void TearDown() override {
        Form.reset();
        QtFixture::TearDown();
    }
    template <class T>
    T& Get(const char* name) const {
        auto* c = dynamic_cast<T*>(Form->FindComponent(name));
        if (c == nullptr) throw EComponentError(std::string("The tour has no ") + name);
        return *c;
    }

    TOwned<TCustomForm> Form;
    vemla::demo::TTourForm* Tour = nullptr;
};

TEST_F(QtTour, ShowsEverySevenControlFilledFromItsBoundProperty) {
    ASSERT_NE(Tour, nullptr);
    Form->Show();
    Advance(600);
    auto& stage = Get<TPanel>("Stage");
    auto& ticker = Get<TTimer>("Ticker");
    auto& sample = Get<TListBox>("Sample");

    EXPECT_EQ(WidgetOf<QLineEdit>(Get<TControl>("EditCaption"))->text().toStdString(), stage.GetCaption());
    EXPECT_EQ(WidgetOf<QComboBox>(Get<TControl>("ComboBevelOuter"))->currentText().toStdString(),
              GetEnumName(TypeInfoOf<TBevelCut>(), stage.GetBevelOuter()));
    auto* inner = WidgetOf<QListWidget>(Get<TControl>("ListBevelInner"));
    ASSERT_GE(inner->currentRow(), 0);
    EXPECT_EQ(inner->currentItem()->text().toStdString(),
              GetEnumName(TypeInfoOf<TBevelCut>(), stage.GetBevelInner()));
    EXPECT_EQ(WidgetOf<QCheckBox>(Get<TControl>("CheckTicker"))->isChecked(), ticker.GetEnabled());
    EXPECT_EQ(WidgetOf<qtws::TQtSpinWidget>(Get<TControl>("SpinInterval"))->Edit()->text().toStdString(),
              std::to_string(ticker.GetInterval()));
    EXPECT_EQ(WidgetOf<qtws::TQtSpinWidget>(Get<TControl>("SpinColumns"))->Edit()->text().toStdString(),
              std::to_string(sample.GetColumns()));
    const auto buttons = RadioButtons(Get<TControl>("RadioAlignment"));
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(buttons[static_cast<std::size_t>(stage.GetAlignment())]->isChecked());
    auto* icons = WidgetOf<QListWidget>(Get<TControl>("CheckIcons"));
    const TBorderIcons bits = Form->GetBorderIcons();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(icons->item(i)->checkState() == Qt::Checked, bits.Contains(static_cast<TBorderIcon>(i)))
            << i;

    // The picture the demo's --screenshot saves.
    const QPixmap picture = QtWidgetOf(*Form)->grab();
    EXPECT_EQ(picture.size(), QSize(Form->GetWidth(), Form->GetHeight()));
}

TEST_F(QtTour, TheTickerMovesTheStagesCaptionAndTheRadioGroupFollows) {
    ASSERT_NE(Tour, nullptr);
    Form->Show();
    auto& stage = Get<TPanel>("Stage");
    const auto buttons = RadioButtons(Get<TControl>("RadioAlignment"));
    ASSERT_EQ(Get<TTimer>("Ticker").GetInterval(), 1000u);
    Advance(600);
    const TAlignment before = stage.GetAlignment();
    ASSERT_TRUE(buttons[static_cast<std::size_t>(before)]->isChecked());
    Advance(400); // the ticker's first tick, at 1000 ms
    EXPECT_NE(stage.GetAlignment(), before);
    EXPECT_EQ(Tour->Moves(), 1);
    EXPECT_NE(Get<TLabel>("TickerLabel").GetCaption().find("1 time;"), std::string::npos);
    // Nobody told the radio group: it sees the change at its next poll, within 550 ms.
    EXPECT_TRUE(buttons[static_cast<std::size_t>(before)]->isChecked());
    Advance(550);
    EXPECT_TRUE(buttons[static_cast<std::size_t>(stage.GetAlignment())]->isChecked());
    EXPECT_FALSE(buttons[static_cast<std::size_t>(before)]->isChecked());
    EXPECT_EQ(Tour->Moves(), 1);
}

TEST_F(QtTour, TheListShowsEveryBoundControlWithItsPropertyAndValue) {
    const std::string tree = vemla::demo::ComponentTree(*Form);
    for (const char* line : {
             "TourForm: TTourForm\n",
             "  Stage: TPanel\n",
             "  EditCaption: TVemlaEdit -> Stage.Caption = 'Hello from the stage'\n",
             "  RadioAlignment: TVemlaRadioGroup -> Stage.Alignment = taCenter\n",
             "  ComboBevelOuter: TVemlaComboBox -> Stage.BevelOuter = bvRaised\n",
             "  ListBevelInner: TVemlaListBox -> Stage.BevelInner = bvLowered\n",
             "  CheckTicker: TVemlaCheckBox -> Ticker.Enabled = True\n",
             "  SpinInterval: TVemlaSpinEdit -> Ticker.Interval = 1000\n",
             "  SpinColumns: TVemlaSpinEdit -> Sample.Columns = 2\n",
             "  CheckIcons: TVemlaCheckListBox -> TourForm.BorderIcons = "
             "[biSystemMenu,biMinimize,biMaximize]\n",
             "  Ticker: TTimer\n",
         })
        EXPECT_NE(tree.find(line), std::string::npos) << line << "in\n" << tree;
    // Unbound and wrongly bound controls say so.
    auto& edit = Get<vemla::TVemlaEdit>("EditCaption");
    edit.SetPropertyName("caption");
    EXPECT_EQ(vemla::demo::DescribeBinding(edit), "-> Stage.caption (no such property)");
    edit.SetComponent(nullptr);
    EXPECT_EQ(vemla::demo::DescribeBinding(edit), "-> (unbound)");
    EXPECT_EQ(vemla::demo::DescribeBinding(Get<TPanel>("Stage")), "");
}

// Runs the demo program; its standard output and error, and its exit status.
struct TRun {
    int Status = -1;
    std::string Output;
};

// environment: options of env(1) ("-u XDG_RUNTIME_DIR").
TRun RunDemo(const std::string& arguments, const std::string& environment = {}) {
    TRun run;
    // bounded: a demo that waits forever (on a device, without a display) fails rather than hangs
    const std::string command =
        "timeout 60 env " + environment + " '" + std::string(VEMLA_DEMO_EXE) + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.Output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quote(const QString& path) {
    return '\'' + path.toStdString() + '\'';
}

TEST(QtDemoProgram, BadInputEndsWithTheReadersMessageAndAStatus) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString malformed = dir.filePath("malformed.form");
    const QString notAForm = dir.filePath("panel.form");
    std::ofstream(malformed.toStdString())
        << "object F: TTourForm\n  Left = 10\n  Caption = 'never closed\nend\n";
    std::ofstream(notAForm.toStdString()) << "object P: TPanel\nend\n";
    // a binary form cut inside its stream
    const QString cut = dir.filePath("cut.dfm");
    std::ifstream tour(TourPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(tour)), std::istreambuf_iterator<char>());
    std::ofstream(cut.toStdString(), std::ios::binary) << ObjectTextToBinary(text).substr(0, 59);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.form"));

    struct TCase {
        std::string Arguments;
        std::vector<std::string> Says;
    };
    const TCase cases[] = {
        {Quote(dir.filePath("missing.form")), {"missing.form"}},
        {Quote(malformed), {"malformed.form:3:", "string is not closed"}},
        {Quote(notAForm), {"panel.form", "TPanel", "not a form"}},
        {Quote(malformed) + " --screenshot " + Quote(dir.filePath("never.png")), {"malformed.form:3:"}},
        {Quote(cut), {"cut.dfm: ", "at offset 59"}},
        {Quote(dir.filePath("folder.form")), {"folder.form: it is a directory"}},
        {"/dev/zero", {"/dev/zero: it is not a regular file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const TRun run = RunDemo(c.Arguments);
        EXPECT_EQ(run.Status, 2) << run.Output;
        for (const auto& s : c.Says) EXPECT_NE(run.Output.find(s), std::string::npos) << run.Output;
    }
    // Nothing was shown, so nothing was rendered.
    EXPECT_FALSE(QFile::exists(dir.filePath("never.png")));
    // Options: a wrong one, and numbers out of range, signed or not numbers at all.
    for (const char* arguments :
         {"--bogus", "--after 99999999999999999999 --list", "--after -1 --list", "--after 86400001 --list",
          "--after 12ms --list", "--after ''", "--after"}) {
        const TRun run = RunDemo(arguments);
        EXPECT_EQ(run.Status, 1) << arguments << "\n" << run.Output;
        EXPECT_EQ(run.Output.find("rendered"), std::string::npos) << arguments << "\n" << run.Output;
    }
    EXPECT_EQ(RunDemo("--after 86400000 --list").Status, 0);
}

// Names in a binary file may hold any bytes: what the demo prints of them shows control characters as
// #n, so that a file cannot act on the terminal.
TEST(QtDemoProgram, ControlCharactersOfAFileAreShownNotPrinted) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TValueWriter w;
    w.WriteSignature();
    w.WriteObjectHeader({0, -1, "TMainForm", "MainForm"});
    w.WriteStr("Odd\aName");
    w.WriteInteger(1);
    w.WriteListEnd();
    w.WriteObjectHeader({0, -1, "TGrid\x1b[31m", "Grid1"});
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    const QString path = dir.filePath("odd.dfm");
    std::ofstream(path.toStdString(), std::ios::binary) << w.GetData();
    const TRun run = RunDemo(Quote(path) + " --list");
    EXPECT_EQ(run.Status, 0) << run.Output;
    // and, a binary form having no lines, where in its stream
    for (const char* says : {"placeholder for TGrid#27[31m (1, first at odd.dfm, offset ",
                             "odd.dfm, offset 23, MainForm.Odd#7Name", "Grid1: TGrid#27[31m"})
        EXPECT_NE(run.Output.find(says), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find_first_of("\a\x1b"), std::string::npos) << run.Output;
}

TEST(QtDemoProgram, WithoutADisplayTheWindowIsRenderedToAFileInsteadOfShown) {
    // Offscreen is no display a person can see: rather than run invisibly, the demo renders the
    // window into the build folder, named after the form, says where, and ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString form = dir.filePath("no display.form");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(TourPath), form));
    const QString png = QDir(VEMLA_BUILD_DIR).filePath("demo-no_display.png");
    QFile::remove(png);
    // Qt, started without a runtime folder, gets a private one instead of warning about it
    const TRun run = RunDemo(Quote(form), "-u XDG_RUNTIME_DIR");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("rendered to " + png.toStdString()), std::string::npos) << run.Output;
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(720, 556)) << run.Output;
    QFile::remove(png);
}

TEST(QtDemoProgram, ListsTheTourAndRendersItsWindowToAPicture) {
    const TRun list = RunDemo("--list");
    EXPECT_EQ(list.Status, 0) << list.Output;
    EXPECT_NE(list.Output.find("EditCaption: TVemlaEdit -> Stage.Caption = 'Hello from the stage'"),
              std::string::npos)
        << list.Output;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("tour.png");
    const TRun shot = RunDemo("--screenshot " + Quote(png) + " --after 300");
    EXPECT_EQ(shot.Status, 0) << shot.Output;
    QImage image(png);
    ASSERT_FALSE(image.isNull()) << shot.Output;
    EXPECT_EQ(image.size(), QSize(720, 556));
    // Not an empty window: the stage's face is the info colour, the edit's the window colour.
    EXPECT_NE(image.pixelColor(30, 30), image.pixelColor(30, 160));
}

} // namespace
} // namespace qttest
