// Every control of a shown form has a Qt widget of its kind that shows the model's state.
#include "QtFixture.h"

#include <QLabel>
#include <QPushButton>

#include <vcl/Buttons.h>
#include <vcl/StdCtrls.h>

#include <cstdlib>
#include <string>

namespace qttest {
namespace {

using namespace vcl;

// Walks a table of control names and type checks. After the form's own window is checked, each row
// looks up the model control and its widget and compares parent, geometry, visibility and font. A
// control added to the form needs a row here to be covered.
TEST_F(QtBoundForm, EachControlHasAWidgetOfItsKindInsideTheFormsWindow) {
    struct TCase {
        const char* Name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*IsKind)(QWidget*);
    };
    const TCase cases[] = {
        {"Stage", [](QWidget* w) { return dynamic_cast<qtws::TQtPanelWidget*>(w) != nullptr; }},
        {"Sample", [](QWidget* w) { return dynamic_cast<QListWidget*>(w) != nullptr; }},
        {"Edit1", [](QWidget* w) { return dynamic_cast<QLineEdit*>(w) != nullptr; }},
        {"Combo1", [](QWidget* w) { return dynamic_cast<QComboBox*>(w) != nullptr; }},
        {"List1", [](QWidget* w) { return dynamic_cast<QListWidget*>(w) != nullptr; }},
        {"Check1", [](QWidget* w) { return dynamic_cast<QCheckBox*>(w) != nullptr; }},
        {"Spin1", [](QWidget* w) { return dynamic_cast<QAbstractSpinBox*>(w) != nullptr; }},
        {"Radio1", [](QWidget* w) { return dynamic_cast<QGroupBox*>(w) != nullptr; }},
        {"Checks1",
         [](QWidget* w) {
             auto* l = dynamic_cast<QListWidget*>(w);
             // Stage's list boxes also pass as a QListWidget, so the checkable flag of the first
             // item is what marks a check list. The count comes first because item(0) is null for
             // an empty list.
             return l != nullptr && l->count() > 0 && (l->item(0)->flags() & Qt::ItemIsUserCheckable);
         }},
    };
    QWidget* window = QtWidgetOf(*Form);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bound controls"));
    EXPECT_EQ(window->size(), QSize(520, 420));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& control = Get<TControl>(c.Name);
        QWidget* w = QtWidgetOf(control);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(c.IsKind(w));
        EXPECT_EQ(w->window(), window);
        // Geometry is relative to the parent widget. With the window as direct parent, the model's
        // Left and Top can be compared below without an offset.
        EXPECT_EQ(w->parentWidget(), window);
        EXPECT_EQ(w->geometry(),
                  QRect(control.GetLeft(), control.GetTop(), control.GetWidth(), control.GetHeight()));
        EXPECT_TRUE(w->isVisible());
        // pixelSize() is -1 for a font set in points, so this also requires that the size was
        // given in pixels.
        EXPECT_EQ(w->font().pixelSize(), 12);
    }
}

// There is no Pump() between a setter and its check, so each change must reach the widget before
// the setter returns.
TEST_F(QtBoundForm, BoundsVisibilityEnabledStateColourAndFontFollowTheModel) {
    auto& edit = Get<vemla::TVemlaEdit>("Edit1");
    auto* w = WidgetOf<QLineEdit>(edit);
    ASSERT_NE(w, nullptr);
    edit.SetBounds(20, 30, 150, 28);
    EXPECT_EQ(w->geometry(), QRect(20, 30, 150, 28));
    edit.SetEnabled(false);
    EXPECT_FALSE(w->isEnabled());
    edit.SetEnabled(true);
    edit.SetVisible(false);
    EXPECT_FALSE(w->isVisible());
    edit.SetVisible(true);
    EXPECT_TRUE(w->isVisible());
    edit.SetColor(clRed);
    // The model's colour numbers hold red in the low byte, while QColor takes red first. Pure red
    // here and pure blue below would change places if the bytes were passed on unswapped. An
    // edit's background is the Base role; the panel further down uses Window.
    EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 0, 0));
    // A negative height gives the size of the characters in pixels, so -17 must arrive as 17.
    edit.GetFont()->SetHeight(-17);
    edit.GetFont()->SetStyle(TFontStyles{fsBold});
    edit.GetFont()->SetColor(clBlue);
    EXPECT_EQ(w->font().pixelSize(), 17);
    EXPECT_TRUE(w->font().bold());
    EXPECT_EQ(w->palette().color(QPalette::Text), QColor(0, 0, 255));

    // The panel paints its own face in its colour, and a parent's font reaches the children that take it.
    auto* stage = WidgetOf<qtws::TQtPanelWidget>(Stage());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->palette().color(QPalette::Window), QColor(255, 255, 0));
    // The edit was given its own font above, so this later change of the form's font must pass it
    // by while the combo box takes it.
    Form->GetFont()->SetHeight(-14);
    EXPECT_EQ(WidgetOf<QComboBox>(Get<TControl>("Combo1"))->font().pixelSize(), 14);
    EXPECT_EQ(w->font().pixelSize(), 17); // its own font
}

TEST_F(QtBoundForm, PanelAndRadioGroupShowTheirCaptionsAndLayout) {
    auto* stage = WidgetOf<qtws::TQtPanelWidget>(Stage());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->Caption, QStringLiteral("Start"));
    // A single & marks the shortcut letter and is dropped, and a doubled one stands for a real &.
    // The panel widget paints its own text, so it must receive the result of both steps.
    Stage().SetCaption("&Save && go");
    EXPECT_EQ(stage->Caption, QStringLiteral("Save & go"));
    Stage().SetAlignment(taRightJustify);
    EXPECT_EQ(stage->Alignment, Qt::AlignRight);
    Stage().SetBevelOuter(bvLowered);
    Stage().SetBevelInner(bvRaised);
    // The widget keeps its bevels as numbers: 1 for bvLowered and 2 for bvRaised.
    EXPECT_EQ(stage->BevelOuter, 1);
    EXPECT_EQ(stage->BevelInner, 2);

    auto& radio = Get<vemla::TVemlaRadioGroup>("Radio1");
    auto* box = WidgetOf<QGroupBox>(radio);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), QStringLiteral("Alignment"));
    auto buttons = RadioButtons(radio);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("taRightJustify"));
    // Three columns side by side, each button as wide as its column.
    EXPECT_EQ(buttons[0]->y(), buttons[2]->y());
    EXPECT_LT(buttons[0]->x(), buttons[1]->x());
    EXPECT_LT(buttons[1]->x(), buttons[2]->x());
    // Integer division: 280 over three columns gives 93, with one pixel left over.
    EXPECT_EQ(buttons[0]->width(), (290 - 10) / 3);
    // One column: the buttons run down it.
    radio.SetColumns(1);
    // The button pointers taken before SetColumns are still in use here, so a change of columns
    // must move the existing buttons and not replace them.
    EXPECT_EQ(buttons[0]->x(), buttons[2]->x());
    EXPECT_LT(buttons[0]->y(), buttons[1]->y());
    EXPECT_LT(buttons[1]->y(), buttons[2]->y());
    // New items make new buttons; the model's selection is what shows.
    radio.GetItems()->Add("fourth");
    Pump();
    // The earlier list may point at buttons that are gone, so it is read again once the pending
    // work has run.
    buttons = RadioButtons(radio);
    ASSERT_EQ(buttons.size(), 4u);
    radio.SetItemIndex(3);
    EXPECT_TRUE(buttons[3]->isChecked());
    EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [](QRadioButton* b) { return b->isChecked(); }),
              1);
}

TEST_F(QtFixture, LabelsButtonsAndBitButtonsShowTheirCaptions) {
    TOwned<TForm> form(new TForm(nullptr));
    // The form passed to the constructor owns the control and frees it. SetParent is a separate
    // step that places the control inside the form.
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    label->SetBounds(8, 8, 20, 16);
    label->SetCaption("&Name:");
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetCaption("&Go");
    button->SetBounds(8, 40, 80, 26);
    auto* ok = new TBitBtn(form.get());
    ok->SetParent(form.get());
    // The kind alone supplies both the caption and the picture checked at the end; neither is set
    // here.
    ok->SetKind(bkOK);
    ok->SetBounds(100, 40, 80, 26);
    form->Show();
    Pump();

    auto* ql = WidgetOf<QLabel>(*label);
    ASSERT_NE(ql, nullptr);
    EXPECT_EQ(ql->text(), QStringLiteral("Name:"));
    // An auto-sized label grows to its caption rather than clip it.
    EXPECT_GE(ql->width(), ql->sizeHint().width());
    EXPECT_EQ(ql->x(), 8);
    // With the option off, & is an ordinary character and the caption passes through unchanged.
    // The push button below keeps its & in any case, because Qt itself reads it there as the
    // shortcut mark.
    label->SetShowAccelChar(false);
    EXPECT_EQ(ql->text(), QStringLiteral("&Name:"));

    auto* qb = WidgetOf<QPushButton>(*button);
    ASSERT_NE(qb, nullptr);
    EXPECT_EQ(qb->text(), QStringLiteral("&Go"));
    button->SetDefault(true);
    EXPECT_TRUE(qb->isDefault());

    auto* qok = WidgetOf<QPushButton>(*ok);
    ASSERT_NE(qok, nullptr);
    EXPECT_EQ(qok->text(), QStringLiteral("OK"));
    EXPECT_FALSE(qok->icon().isNull());
}

TEST_F(QtFixture, FormWindowFollowsCaptionBorderStyleAndBorderIcons) {
    TOwned<TForm> form(new TForm(nullptr));
    form->SetCaption("First");
    form->SetBounds(10, 20, 300, 200);
    form->Show();
    Pump();
    QWidget* w = QtWidgetOf(*form);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("First"));
    // QWidget::size() leaves out the window frame, so the model's 300 x 200 is the area inside it.
    EXPECT_EQ(w->size(), QSize(300, 200));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    form->SetCaption("Second");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Second"));

    form->SetBorderStyle(bsDialog);
    // The mask removes the hint bits, which share the same value with the window type and would
    // spoil a plain comparison.
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Qt hides a window when its flags are set, so the peer has to show it again. The same pointer
    // is used throughout, so the window must not be replaced either.
    EXPECT_TRUE(w->isVisible()); // new flags, same window, still shown
    form->SetBorderStyle(bsNone);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);

    // Back to a style that allows all the buttons, so that the icon set alone decides the next
    // checks.
    form->SetBorderStyle(bsSizeable);
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    // The set replaces the former one as a whole, so biSystemMenu is named again.
    form->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize});
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);

    form->Hide();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(QtFixture, PeersGoWithTheirControlsAndTheirWidgetsAfterThem) {
    TOwned<TForm> form(new TForm(nullptr));
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    form->Show();
    Pump();
    // A QPointer turns null when its widget is destroyed, which lets the test ask about widgets
    // after their end.
    QPointer<QWidget> window = QtWidgetOf(*form);
    QPointer<QWidget> line = QtWidgetOf(*edit);
    ASSERT_TRUE(window && line);
    // Leaving the parent takes the peer away; the widget is hidden at once and deleted later.
    edit->SetParent(nullptr);
    EXPECT_EQ(edit->Peer(), nullptr);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isVisible());
    // The widget's deletion waits in the event queue; until this runs, the pointer above is still
    // valid.
    Pump();
    EXPECT_FALSE(line);
    // The edit has left its parent but is still owned by the form, so both are freed here.
    form.reset();
    Pump();
    EXPECT_FALSE(window);
}

TEST_F(QtFixture, AFormAtTheEndsOfTheRangeGivesWidgetsWithinQtsRange) {
    // positions, sizes and font heights at the ends of the 32-bit range; the sanitizer build fails on
    // any overflow on the way to the widgets
    TOwned<TComponent> root(
        ReadComponentResFile(std::string(VEMLA_SOURCE_DIR) + "/tests/platform/forms/extreme-geometry.form"));
    auto& form = dynamic_cast<TCustomForm&>(*root);
    form.Show();
    Advance(100);
    QWidget* window = QtWidgetOf(form);
    ASSERT_NE(window, nullptr);
    // the window is cut to a size whose picture fits in memory, and it can be rendered
    EXPECT_LE(window->width(), 4096);
    EXPECT_LE(window->height(), 4096);
    // Only a 64 x 64 corner is rendered, which keeps the picture small whatever the window's size.
    EXPECT_FALSE(window->grab(QRect(0, 0, 64, 64)).isNull());
    // Each component of the form must be a control with a widget, so a non-visual component in the
    // form file would fail the test.
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(form.Components(i));
        ASSERT_NE(c, nullptr);
        QWidget* w = QtWidgetOf(*c);
        ASSERT_NE(w, nullptr) << c->GetName();
        const QRect g = w->geometry();
        for (int v : {g.x(), g.y(), g.width(), g.height()})
            EXPECT_LE(std::abs(v), QWIDGETSIZE_MAX) << c->GetName();
        // The check above looks at magnitude only and would let a negative width through.
        EXPECT_GE(g.width(), 0) << c->GetName();
        // Zero is no valid pixel size, and -1 would mean that none was set, so a height that
        // shrinks to nothing must still end at 1 or more.
        EXPECT_GE(w->font().pixelSize(), 1) << c->GetName();
        EXPECT_LE(w->font().pixelSize(), 4096) << c->GetName();
    }
}

} // namespace
} // namespace qttest
