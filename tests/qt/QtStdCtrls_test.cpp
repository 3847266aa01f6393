// The standard controls beyond the bound ones: what their Qt widgets show.
#include "QtFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>

#include <algorithm>
#include <string>

#include <vcl/Buttons.h>
#include <vcl/ComCtrls.h>
#include <vcl/Dialogs.h>
#include <vcl/ExtCtrls.h>
#include <vcl/ImgList.h>
#include <vcl/Menus.h>

#include "platform/CorpusForms.h"

namespace qttest {
namespace {

using namespace vcl;

// A form read from text into a plain TForm (stepping over what the platform lacks) and shown.
class QtStdForm : public QtFixture {
public:
    // Must come first in a test: the other helpers and the tests reach the form through Read. A
    // second call would free the earlier form.
    void Show(std::string_view text) {
        Read = std::make_unique<corpus_forms::TReadForm>(corpus_forms::ReadForm(text));
        Read->Form->Show();
        Pump();
    }
    void TearDown() override {
        // The form must go while the fixture is still set up. Left to the destructor, it would be
        // freed only after QtFixture::TearDown had run.
        Read.reset();
        QtFixture::TearDown();
    }
    QWidget* Window() const { return QtWidgetOf(*Read->Form); }
    // Renders the whole window into memory, so pixel positions count from the window's top left
    // corner.
    QImage Picture() const { return Window()->grab().toImage(); }
    std::unique_ptr<corpus_forms::TReadForm> Read;
};

QStringList Texts(const QList<QAction*>& actions) {
    QStringList out;
    // A separator is written as "-", so one comparison covers the texts, their order and the
    // places of the lines between them.
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(QtStdForm, AMainMenuIsTheWindowsMenuBarAboveTheFormsArea) {
    Show("object F: TForm\n"
         "  ClientWidth = 300\n  ClientHeight = 200\n  Menu = MainMenu1\n"
         "  object Edit1: TEdit\n    Left = 0\n    Top = 0\n    Width = 100\n    Height = 21\n  end\n"
         "  object MainMenu1: TMainMenu\n"
         "    object File1: TMenuItem\n      Caption = '&File'\n"
         "      object Open1: TMenuItem\n        Caption = '&Open'\n        ShortCut = 16463\n      end\n"
         "      object N1: TMenuItem\n        Caption = '-'\n      end\n"
         "      object Exit1: TMenuItem\n        Caption = 'E&xit'\n        Enabled = False\n      end\n"
         "    end\n"
         "  end\n"
         "end\n");
    // The bar has no control of its own in the model, so it is looked up among the window's Qt
    // children.
    auto* bar = Window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Texts(bar->actions()), QStringList{"&File"});
    QMenu* file = bar->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    // The shortcut follows the caption after a tab, which Qt shows as a column of its own. 16463
    // is 16384 for Ctrl plus 79, the code of the letter O.
    EXPECT_EQ(Texts(file->actions()), (QStringList{"&Open\tCtrl+O", "-", "E&xit"}));
    EXPECT_FALSE(file->actions().back()->isEnabled());
    // The form's own area keeps its size below the bar; its controls start there.
    EXPECT_EQ(Window()->height(), 200 + bar->height());
    // The model's Top stays 0; only the widget is moved down by the height of the bar.
    EXPECT_EQ(QtWidgetOf(*Read->As<TControl>("Edit1"))->y(), bar->height());

    // Changes of the tree reach the bar; a choice in it reaches the item.
    auto* open = Read->As<TMenuItem>("Open1");
    open->SetCaption("&Open...");
    bool chosen = false;
    struct TSink : TComponent {
        using TComponent::TComponent;
        // A local struct cannot use the variables of the function around it, so the handler
        // reports through this pointer, which must be set before the item is chosen.
        bool* Flag = nullptr;
        void Clicked(TObject*) { *Flag = true; }
    } sink(nullptr);
    sink.Flag = &chosen;
    open->SetOnClick(TNotifyEvent(&sink, &TSink::Clicked));
    // The menu is fetched again after a change of the tree, so the test holds whether the bar
    // updates its menus or builds new ones.
    file = bar->actions().front()->menu();
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_EQ(file->actions().front()->text(), QStringLiteral("&Open...\tCtrl+O"));
    file->actions().front()->trigger();
    EXPECT_TRUE(chosen);

    // An item's ImageIndex names its picture in the menu's image list.
    auto* images = new TImageList(Read->Form.get());
    TRasterImage red;
    red.Width = red.Height = 16;
    // 16 x 16 gives 256 pixels, each opaque red with alpha in the top byte.
    red.Pixels.assign(256, 0xFFFF0000u);
    images->Add(red);
    Read->As<TMainMenu>("MainMenu1")->SetImages(images);
    open->SetImageIndex(0);
    file = bar->actions().front()->menu();
    EXPECT_EQ(file->actions().front()->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    // Only the link to the menu is cut; the menu component still belongs to the form. The window
    // gives back the height it had gained for the bar.
    Read->Form->SetMenu(nullptr);
    Pump();
    EXPECT_EQ(Window()->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(Window()->height(), 200);
}

// A 4 x 2 bitmap: blue on the left half, green on the right, as a form file's hex.
std::string SmallBitmapHex() {
    TRasterImage image;
    image.Width = 4;
    image.Height = 2;
    // Pixels are stored row by row. Both rows are the same, so the order of rows in the encoded
    // bitmap makes no difference.
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 4; ++x) image.Pixels.push_back(x < 2 ? 0xFF0000FFu : 0xFF00FF00u);
    const RawByteString bmp = EncodeBmp(image);
    std::string hex;
    static const char* digits = "0123456789ABCDEF";
    // Takes an unsigned byte so that the shift gives an index from 0 to 15; a negative char would
    // index before the digits. The letter T, 0x54, becomes "54".
    auto put = [&](unsigned char b) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    };
    // The data starts with the name of the picture's class: a length byte of 7 and seven letters,
    // 8 bytes or 16 hex digits. Picture.Data needs it to know what follows. Glyph.Data is always a
    // bitmap and starts at the size, so the speed button's text below skips the first 16 digits.
    const std::string name = "TBitmap";
    put(static_cast<unsigned char>(name.size()));
    for (char c : name) put(static_cast<unsigned char>(c));
    const auto n = static_cast<std::uint32_t>(bmp.size());
    // The size is four bytes, lowest first: 78 would be written as 4E000000.
    for (int i = 0; i < 4; ++i) put(static_cast<unsigned char>(n >> (8 * i)));
    for (char c : bmp) put(static_cast<unsigned char>(c));
    return hex;
}

TEST_F(QtStdForm, GraphicControlsDrawTheirPicturesShapesAndGlyphs) {
    Show("object F: TForm\n"
         "  ClientWidth = 320\n  ClientHeight = 200\n  Color = clWhite\n"
         "  object Image1: TImage\n    Left = 10\n    Top = 10\n    Width = 40\n    Height = 20\n"
         "    Stretch = True\n    Picture.Data = {" +
         SmallBitmapHex() +
         "}\n  end\n"
         "  object Shape1: TShape\n    Left = 60\n    Top = 10\n    Width = 40\n    Height = 40\n"
         "    Brush.Color = clRed\n    Shape = stCircle\n  end\n"
         "  object Bevel1: TBevel\n    Left = 110\n    Top = 10\n    Width = 60\n    Height = 40\n  end\n"
         "  object Group1: TGroupBox\n    Left = 10\n    Top = 60\n    Width = 150\n    Height = 80\n"
         "    Caption = 'Choice'\n"
         "    object Radio1: TRadioButton\n      Left = 8\n      Top = 20\n      Width = 100\n      Height = "
         "17\n"
         "      Caption = 'One'\n      Checked = True\n    end\n"
         "    object Radio2: TRadioButton\n      Left = 8\n      Top = 44\n      Width = 100\n      Height = "
         "17\n"
         "      Caption = 'Two'\n    end\n"
         "  end\n"
         "  object Memo1: TMemo\n    Left = 170\n    Top = 60\n    Width = 140\n    Height = 80\n"
         "    Lines.Strings = (\n      'first'\n      'second')\n  end\n"
         "  object Speed1: TSpeedButton\n    Left = 180\n    Top = 10\n    Width = 30\n    Height = 30\n"
         "    Flat = True\n    Glyph.Data = {" +
         SmallBitmapHex().substr(16) +
         "}\n  end\n"
         "end\n");
    // The reader steps over what it cannot read, so a mistake in the text above would otherwise
    // show up only as a wrong pixel later. The message is built only on failure, when the list has
    // a first entry.
    ASSERT_TRUE(Read->Problems.empty()) << Read->Problems.front().Message;
    const QImage picture = Picture();
    // The picture stretched over 40 x 20: blue left, green right.
    EXPECT_EQ(QColor(picture.pixel(15, 20)), QColor(Qt::blue));
    // The image covers x from 10 to 49 and its colours meet at 30. Both samples lie well away from
    // the seam, where scaling may blend them.
    EXPECT_EQ(QColor(picture.pixel(45, 20)), QColor(Qt::green));
    // The circle is filled red in its middle and leaves the corners to the form.
    EXPECT_EQ(QColor(picture.pixel(80, 30)), QColor(Qt::red));
    // The circle has its centre at (80, 30) and a radius of 20. This point is about 27 away from
    // the centre, inside the shape's bounds but outside the circle.
    EXPECT_EQ(QColor(picture.pixel(61, 11)), QColor(Qt::white));
    // The lowered box: dark top edge, light bottom edge.
    EXPECT_LT(QColor(picture.pixel(140, 10)).lightness(), QColor(picture.pixel(140, 49)).lightness());

    auto* group = WidgetOf<QGroupBox>(*Read->As<TControl>("Group1"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Choice"));
    auto* one = WidgetOf<QRadioButton>(*Read->As<TControl>("Radio1"));
    auto* two = WidgetOf<QRadioButton>(*Read->As<TControl>("Radio2"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->parentWidget(), group);
    EXPECT_TRUE(one->isChecked());
    // The click lands near the left edge, on the round mark. The middle of the widget could lie
    // beyond the short caption, where a radio button does not react.
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(8, two->height() / 2));
    Pump();
    EXPECT_TRUE(Read->As<TRadioButton>("Radio2")->GetChecked());
    EXPECT_FALSE(one->isChecked());

    auto* memo = WidgetOf<QPlainTextEdit>(*Read->As<TControl>("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nsecond"));
    memo->setFocus();
    QTest::keyClicks(memo, "ab");
    Pump();
    // The letters join an existing line, so the count stays at 2. The search below accepts them
    // anywhere, since the caret's place is not fixed here.
    EXPECT_EQ(Read->As<TMemo>("Memo1")->GetLines()->Count(), 2);
    EXPECT_NE(memo->toPlainText().indexOf("ab"), -1);

    auto* speed = WidgetOf<QToolButton>(*Read->As<TControl>("Speed1"));
    ASSERT_NE(speed, nullptr);
    // Asked for at its own size of 4 x 2, the glyph is not scaled and its first pixel is pure
    // blue.
    EXPECT_EQ(speed->icon().pixmap(QSize(4, 2)).toImage().pixelColor(0, 0), QColor(Qt::blue));
    // Saved only when the variable names a file. The picture was taken before the click and the
    // typing, so it shows the form as read.
    if (const char* out = std::getenv("VEMLA_SHOT")) picture.save(out);
}

// A memo that the file filled shows its first lines (the model's caret stands after the text), in its
// own colour and alignment.
TEST_F(QtStdForm, AMemoShowsItsFirstLinesInItsColourAndAlignment) {
    Show("object F: TForm\n"
         "  ClientWidth = 200\n  ClientHeight = 100\n"
         "  object Memo1: TMemo\n    Left = 8\n    Top = 8\n    Width = 120\n    Height = 40\n"
         "    Alignment = taCenter\n    Color = clForm\n"
         "    Lines.Strings = (\n      'one'\n      'two'\n      'three'\n      'four'\n      'five'\n"
         "      'six')\n  end\n"
         "end\n");
    ASSERT_TRUE(Read->Problems.empty()) << Read->Problems.front().Message;
    auto* memo = WidgetOf<QPlainTextEdit>(*Read->As<TControl>("Memo1"));
    ASSERT_NE(memo, nullptr);
    ASSERT_GT(memo->verticalScrollBar()->maximum(), 0); // more lines than it shows
    EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
    EXPECT_EQ(memo->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(memo->viewport()->palette().color(QPalette::Base),
              QGuiApplication::palette().color(QPalette::Window));
    // Typed into (the caret after the last line), the caret stays in view.
    memo->setFocus();
    QTest::keyClicks(memo, "x");
    Pump();
    EXPECT_EQ(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
}

// A group box whose file placed its children inside the frame shows them there, below its title.
TEST_F(QtStdForm, AGroupBoxWithAClientAreaShowsItsChildrenBelowItsTitle) {
    Show("object F: TForm\n  ClientWidth = 240\n  ClientHeight = 120\n"
         "  object Box: TGroupBox\n    Left = 8\n    Height = 105\n    Top = 8\n    Width = 220\n"
         "    Caption = 'Options'\n    ClientHeight = 87\n    ClientWidth = 216\n"
         "    object Check: TCheckBox\n      Left = 6\n      Height = 19\n      Top = 0\n      Width = 100\n"
         "      Caption = 'first'\n    end\n  end\n"
         "end\n");
    ASSERT_TRUE(Read->Problems.empty()) << Read->Problems.front().Message;
    auto* check = WidgetOf<QCheckBox>(*Read->As<TControl>("Check"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->geometry(), QRect(2 + 6, 16 + 0, 100, 19));
}

// Qt computes with the width of a slider's range in int: the widest ranges of the model are scaled
// down for it (and ticks closer than pixels drawn as one), and what a person picks comes back whole.
TEST_F(QtStdForm, BarsOfTheWidestRangesPaintAndGiveBackTheirEnds) {
    Show("object F: TForm\n"
         "  ClientWidth = 240\n  ClientHeight = 120\n"
         "  object Bar1: TScrollBar\n    Left = 8\n    Top = 8\n    Width = 200\n    Height = 17\n"
         "    Min = -2147483648\n    Max = 2147483647\n    PageSize = 1\n  end\n"
         "  object Track1: TTrackBar\n    Left = 8\n    Top = 40\n    Width = 200\n    Height = 45\n"
         "    Min = -2147483648\n    Max = 2147483647\n    Frequency = 1\n  end\n"
         "end\n");
    ASSERT_TRUE(Read->Problems.empty()) << Read->Problems.front().Message;
    EXPECT_FALSE(Picture().isNull()); // painted, without a division by zero or four billion ticks
    auto* bar = WidgetOf<QScrollBar>(*Read->As<TControl>("Bar1"));
    auto* slider = WidgetOf<QSlider>(*Read->As<TControl>("Track1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(slider, nullptr);
    EXPECT_LE(bar->maximum(), 1 << 30);
    EXPECT_LE(slider->maximum(), 1 << 30);
    slider->setValue(slider->maximum());
    bar->setValue(bar->minimum());
    Pump();
    EXPECT_EQ(Read->As<TTrackBar>("Track1")->GetPosition(), 2147483647);
    EXPECT_EQ(Read->As<TScrollBar>("Bar1")->GetPosition(), -2147483647 - 1);
    // A range that fits is Qt's own, value for value.
    Read->As<TTrackBar>("Track1")->SetMin(0);
    Read->As<TTrackBar>("Track1")->SetMax(20);
    slider->setValue(7);
    Pump();
    EXPECT_EQ(slider->maximum(), 20);
    EXPECT_EQ(Read->As<TTrackBar>("Track1")->GetPosition(), 7);
}

// The style paints buttons, combo boxes and spin edits through a picture of the whole widget: one of
// 65535 x 65535 took 16 GB and most of a minute at each paint. Their widgets are at most 4096 pixels
// each way; a control of an ordinary size keeps its own.
TEST_F(QtStdForm, ControlsThatTheStylePaintsWholeAreNoLargerThanItsPictureCanBe) {
    constexpr int Largest = 4096;
    const char* const huge = "    Left = 0\n    Top = 0\n    Width = 65535\n    Height = 65535\n";
    std::string text = "object F: TForm\n  ClientWidth = 320\n  ClientHeight = 240\n";
    for (const char* control : {"Button1: TButton", "BitBtn1: TBitBtn", "SpeedButton1: TSpeedButton",
                                "ComboBox1: TComboBox", "SpinEdit1: TSpinEdit"})
        text += std::string("  object ") + control + "\n" + huge + "  end\n";
    text += "  object ToolBar1: TToolBar\n    ButtonWidth = 65535\n    ButtonHeight = 65535\n"
            "    object ToolButton1: TToolButton\n      Left = 0\n      Top = 0\n    end\n  end\n"
            "  object Button2: TButton\n    Left = 8\n    Top = 8\n    Width = 75\n    Height = 25\n  end\n"
            "end\n";
    Show(text);
    ASSERT_TRUE(Read->Problems.empty()) << Read->Problems.front().Message;
    for (const char* name : {"Button1", "BitBtn1", "SpeedButton1", "ComboBox1", "SpinEdit1", "ToolButton1"}) {
        QWidget* w = QtWidgetOf(*Read->As<TControl>(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_GE(Read->As<TControl>(name)->GetWidth(), 65535) << name; // the model keeps the file's size
        ASSERT_LE(w->width(), Largest) << name;
        ASSERT_LE(w->height(), Largest) << name;
    }
    EXPECT_EQ(QtWidgetOf(*Read->As<TControl>("Button2"))->size(), QSize(75, 25));
    EXPECT_FALSE(Picture().isNull());
}

// Qt paints a widget's children with a nested call for each (50,000 buttons on a form overflowed the
// stack): a parent shows the widgets of its first 512 children, a window 24 levels of widgets; the
// controls past them are whole in the model, their widgets hidden.
TEST_F(QtStdForm, WidgetsPastTheFirstChildrenOrLevelsStayHidden) {
    std::string text =
        "object F: TForm\n  ClientWidth = 320\n  ClientHeight = 240\n"
        "  object Crowd: TPanel\n    Left = 0\n    Top = 0\n    Width = 100\n    Height = 100\n";
    for (int i = 0; i < 600; ++i) text += "    object B" + std::to_string(i) + ": TButton\n    end\n";
    text += "  end\n";
    for (int level = 1; level <= 30; ++level)
        text += std::string(static_cast<std::size_t>(level) * 2, ' ') + "object P" + std::to_string(level) +
                ": TPanel\n" + std::string(static_cast<std::size_t>(level) * 2, ' ') + "  Left = 1\n";
    for (int level = 30; level >= 1; --level)
        text += std::string(static_cast<std::size_t>(level) * 2, ' ') + "end\n";
    text += "end\n";
    Show(text);
    ASSERT_TRUE(Read->Problems.empty()) << Read->Problems.front().Message;
    auto shown = [&](const std::string& name) { return QtWidgetOf(*Read->As<TControl>(name))->isVisible(); };
    EXPECT_TRUE(shown("B0"));
    EXPECT_TRUE(shown("B500"));
    EXPECT_FALSE(shown("B599"));
    EXPECT_TRUE(Read->As<TControl>("B599")->GetVisible()); // the model's control is visible
    EXPECT_TRUE(shown("P23"));
    EXPECT_FALSE(shown("P24"));
    EXPECT_FALSE(shown("P30"));
    // Shown again by the program, it still stays hidden.
    Read->As<TControl>("B599")->Hide();
    Read->As<TControl>("B599")->Show();
    Pump();
    EXPECT_FALSE(shown("B599"));
    EXPECT_FALSE(Picture().isNull());
}

// A radio group makes a widget for each of its first 1024 items (a million made 2 GB of widgets); the
// model keeps them all.
TEST_F(QtStdForm, ARadioGroupOfManyItemsShowsButtonsForTheFirstThousand) {
    std::string text = "object F: TForm\n  ClientWidth = 320\n  ClientHeight = 240\n"
                       "  object Radio1: TRadioGroup\n    Left = 0\n    Top = 0\n    Width = 300\n"
                       "    Height = 200\n    Columns = 16\n    ItemIndex = 10\n    Items.Strings = (\n";
    for (int i = 0; i < 5000; ++i) text += "      'r" + std::to_string(i) + "'\n";
    text += "    )\n  end\nend\n";
    Show(text);
    ASSERT_TRUE(Read->Problems.empty()) << Read->Problems.front().Message;
    auto& radio = *Read->As<TCustomRadioGroup>("Radio1");
    EXPECT_EQ(radio.GetItems()->Count(), 5000);
    const QList<QRadioButton*> buttons = QtWidgetOf(radio)->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 1024);
    EXPECT_TRUE(buttons[10]->isChecked());
    radio.SetItemIndex(4000); // beyond the buttons: none is on
    Pump();
    EXPECT_TRUE(std::none_of(buttons.begin(), buttons.end(), [](QRadioButton* b) { return b->isChecked(); }));
}

TEST_F(QtFixture, AFileDialogShowsAsAQtFileDialogThatTheModalHookAnswers) {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Open a form");
    dialog.SetFilter("Form files|*.dfm;*.lfm|All files|*.*");
    // Filters count from 1, so 2 selects "All files".
    dialog.SetFilterIndex(2);
    QStringList seen;
    // Execute does not return until the dialog is closed, so the checks and the answer have to run
    // from inside it, through this hook.
    Application->SetModalHook([&](TComponent* c) {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        seen << shown->windowTitle() << shown->nameFilters() << shown->selectedNameFilter();
        auto* d = static_cast<TOpenDialog*>(c);
        // The name is set before closing, because Close(true) ends the dialog as accepted and
        // Execute then returns true.
        d->SetFileName("chosen.dfm");
        d->Close(true);
    });
    const bool chosen = dialog.Execute();
    // The hook refers to local variables of this test and must not stay on the application after
    // it.
    Application->SetModalHook(nullptr);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetFileName(), "chosen.dfm");
    // The filter string's name and pattern pairs become one Qt entry each, with the patterns in
    // brackets and spaces in place of semicolons. The last entry is the selected filter.
    EXPECT_EQ(seen,
              (QStringList{"Open a form", "Form files (*.dfm *.lfm)", "All files (*.*)", "All files (*.*)"}));
}

} // namespace
} // namespace qttest
