/*
 * Shows the model's panels, radio groups, spin edits, check lists, placeholders and scroll boxes
 * through Qt widgets. State flows down: the model calls a peer's setters, which store values in
 * the widget or rearrange its children, and paint handlers draw from those stored values. Input
 * flows up: clicks, steps, drags and wheel turns go to the model through functions in input, and
 * the widget changes when the model calls a setter in answer. Where a setter changes a radio
 * button, check item or scroll bar, it blocks that object's signals so the change is not taken for
 * a person's input. The functions at the end create the peers for the widget set.
 */
#include "QtExtPeers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include <algorithm>

#include "QtWidgetSet.h"

#include <vcl/StandIns.h>

namespace vcl::qtws {

// ---------------------------------------------------------------------------------------------------
// Panel

namespace {
// One bevel, width pixels wide, inside r; r shrinks by the bevel.
void DrawBevel(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    // Each pass draws a one-pixel ring and moves r inside it, so a width of 2 turns a 10 by 10
    // rectangle into 6 by 6. The loop ends early once r is a single pixel wide or high. The bottom
    // and right lines come second and therefore own the two corners they share with the top and
    // left lines.
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(bottomRight);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}
} // namespace

// The order matters because each stage shrinks r for the next: outer bevel, border, inner bevel,
// caption. With BevelWidth 1, a border of 3 and both bevels raised, the caption's area begins 5
// pixels in from the edge. Kind 3 draws nothing but still takes up its width, while kind 0 leaves
// r as it is.
void TQtPanelWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Mid);
    auto bevel = [&](int kind) {
        if (kind == 1) DrawBevel(p, r, shadow, light, BevelWidth);
        if (kind == 2) DrawBevel(p, r, light, shadow, BevelWidth);
        if (kind == 3) r.adjust(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
    };
    bevel(BevelOuter);
    r.adjust(lineWidth(), lineWidth(), -lineWidth(), -lineWidth());
    bevel(BevelInner);
    if (Caption.isEmpty()) return;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(font());
    // A little air between the bevel and a caption aligned to a side.
    const int margin = std::max(2, p.fontMetrics().averageCharWidth() / 2);
    const QRect text = r.adjusted(margin, 0, -margin, 0);
    p.drawText(text, static_cast<int>(Alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
               p.fontMetrics().elidedText(Caption, Qt::ElideRight, text.width()));
}

// Qt fills the background, so paintEvent adds just the bevels and the caption. The line width
// serves here as storage for the border between the bevels; it starts at 0 because QFrame's own
// default of 1 would inset the inner bevel before SetBevel is called.
TQtPanelPeer::TQtPanelPeer(TCustomPanel& panel) : TQtWinPeer(panel, new TQtPanelWidget) {
    FWidget->setAutoFillBackground(true);
    FWidget->setFrameShape(QFrame::NoFrame);
    FWidget->setLineWidth(0);
    Watch(FWidget);
}

void TQtPanelPeer::SetText(const AnsiString& text) {
    FWidget->Caption = WithoutAccelerators(ToQ(text));
    FWidget->update();
}

void TQtPanelPeer::SetAlignment(TAlignment alignment) {
    FWidget->Alignment = ToQAlignment(alignment);
    FWidget->update();
}

// The border width is no argument but is read from the control here, so a new border width shows
// only after this call. A bevel width below 1 counts as 1.
void TQtPanelPeer::SetBevel(Integer outer, Integer inner, Integer width) {
    FWidget->BevelOuter = outer;
    FWidget->BevelInner = inner;
    FWidget->BevelWidth = width < 1 ? 1 : width;
    // The border between the bevels is the panel's colour; QFrame keeps its width as the line width.
    FWidget->setLineWidth(static_cast<TCustomPanel&>(Control()).GetBorderWidth());
    FWidget->update();
}

// ---------------------------------------------------------------------------------------------------
// Radio group

namespace {
constexpr int MaxRadioButtons = 1024;
} // namespace

TQtRadioGroupPeer::TQtRadioGroupPeer(TCustomRadioGroup& radio) : TQtWinPeer(radio, new QGroupBox) {
    Watch(FWidget);
}

// The base call goes first because ArrangeButtons computes the button positions from the widget's
// new size.
void TQtRadioGroupPeer::SetBounds(Integer left, Integer top, Integer width, Integer height) {
    TQtWinPeer::SetBounds(left, top, width, height);
    ArrangeButtons();
}

void TQtRadioGroupPeer::SetText(const AnsiString& text) {
    FWidget->setTitle(ToQ(text));
}

// The font's height sets both the room under the title and the first button's top, so a new font
// needs a new arrangement.
void TQtRadioGroupPeer::SetFont(const TFont& font) {
    TQtWinPeer::SetFont(font);
    ArrangeButtons();
}

void TQtRadioGroupPeer::SetItems(const TStrings& items) {
    // The model may replace the items while one of these buttons is still handling a click, so
    // deletion waits for the event loop. Until then the old buttons are hidden, and clearing the
    // vector keeps the peer from touching them again.
    for (TQtRadioButton* b : FButtons) {
        b->hide();
        b->deleteLater();
    }
    FButtons.clear();
    // One widget per item up to MaxRadioButtons: beyond a few dozen, buttons get too small to tell
    // apart, and a file with a million items made a million widgets (2 GB, half a minute). The model
    // keeps every item; the keys still move through all of them.
    const int shown = std::min(items.Count(), MaxRadioButtons);
    for (int i = 0; i < shown; ++i) {
        // With auto-exclusive on, Qt would refuse to uncheck the last checked button, and
        // ShowIndex could not show an index of -1.
        auto* b = new TQtRadioButton(ToQ(items.Get(i)), FWidget);
        // The model decides which button is on: a click only asks it.
        b->setAutoExclusive(false);
        b->setFocusPolicy(Qt::ClickFocus);
        // The handler reaches the control through the link and does nothing if the link no longer
        // has one. It carries the item's index by value, which stays right because SetItems
        // rebuilds every button.
        b->OnClick = [link = Link(), i] {
            if (auto* c = link->Control())
                Deliver(c, [c, i] { input::ClickButton(static_cast<TCustomRadioGroup&>(*c), i); });
        };
        Watch(b);
        FButtons.push_back(b);
        // Qt keeps a child hidden when it is added to a parent that is already visible, until it
        // is shown explicitly.
        b->show();
    }
    ArrangeButtons();
    // New buttons start unchecked, so the remembered index has to be applied again.
    ShowIndex();
}

void TQtRadioGroupPeer::SetItemIndex(Integer index) {
    FIndex = index;
    ShowIndex();
}

void TQtRadioGroupPeer::SetColumns(Integer columns) {
    FColumns = columns < 1 ? 1 : columns;
    ArrangeButtons();
}

// An index without a button, such as -1 or one past MaxRadioButtons, leaves every button off.
// FIndex still keeps it, so a later SetItems can show it.
void TQtRadioGroupPeer::ShowIndex() {
    for (std::size_t i = 0; i < FButtons.size(); ++i) {
        const bool on = static_cast<Integer>(i) == FIndex;
        if (FButtons[i]->isChecked() == on) continue;
        const QSignalBlocker block(FButtons[i]);
        FButtons[i]->setChecked(on);
    }
}

// Items run down each column. Five items in 2 columns give (5 + 2 - 1) / 2 = 3 per column, so item
// 3 heads the second column. In a box 210 wide and 120 high with a text height of 15, buttons are
// 100 wide, the room is 100 and each button is 33 high, which puts item 3 at x 108, y 16. FColumns
// is at least 1 and the empty case returns first, so neither division meets a zero.
void TQtRadioGroupPeer::ArrangeButtons() {
    if (FButtons.empty()) return;
    const int count = static_cast<int>(FButtons.size());
    const int columns = std::min(FColumns, count);
    const int perColumn = (count + columns - 1) / columns;
    const int textHeight = QFontMetrics(FWidget->font()).height();
    const int width = FWidget->width();
    const int height = FWidget->height();
    const int buttonWidth = std::max(0, (width - 10) / columns);
    const int room = std::max(0, height - textHeight - 5);
    const int buttonHeight = room / perColumn;
    const int topMargin = textHeight + 1 + (room % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        FButtons[static_cast<std::size_t>(i)]->setGeometry((i / perColumn) * buttonWidth + 8,
                                                           (i % perColumn) * buttonHeight + topMargin,
                                                           buttonWidth, buttonHeight);
}

// Focus goes to the button that is on, or to the first one when the index has no button, and to
// the group box itself when there are no buttons.
QWidget* TQtRadioGroupPeer::FocusTarget() const {
    if (FIndex >= 0 && FIndex < static_cast<Integer>(FButtons.size()))
        return FButtons[static_cast<std::size_t>(FIndex)];
    if (!FButtons.empty()) return FButtons.front();
    return FWidget;
}

// ---------------------------------------------------------------------------------------------------
// Spin edit

QRect TQtSpinWidget::ButtonRect(bool up) const {
    // The current style is asked for the rectangle, so the result follows its button layout and
    // the widget's present size and frame.
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_SpinBox, &option,
                                   up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, this);
}

TQtSpinEditPeer::TQtSpinEditPeer(TSpinEdit& spin)
    : TQtWinPeer(spin, new TQtSpinWidget, QPalette::Base, QPalette::Text), FSpin(spin) {
    TQtSpinWidget* w = FWidget;
    w->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    w->setAccelerated(false);
    QLineEdit* le = w->Edit();
    ConfigureModelLineEdit(le);
    Watch(w);
    Watch(le);
    TPeerLink* link = Link();
    // The argument gives direction and count: -3 asks the model for three single steps down. The
    // size of a step and the limits are not applied here, since SetIncrement and SetLimits do
    // nothing in this peer. The control is fetched again for each step because the handlers run by
    // one step may end it, and the loop then stops.
    w->OnStep = [link](int steps) {
        for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
            auto* c = static_cast<TSpinEdit*>(link->Control());
            if (c == nullptr) return;
            Deliver(c, [c, steps] {
                if (steps > 0)
                    input::SpinUp(*c);
                else
                    input::SpinDown(*c);
            });
        }
    };
    // Both signals are needed: a caret that moves without a selection changes only the cursor
    // position. Using the link as the context object makes Qt drop the connections when the link
    // is destroyed.
    auto sync = [link, le] {
        if (auto* c = link->Control())
            SyncSelectionToModel(le, [c](Integer start, Integer length) {
                auto* spin = static_cast<TSpinEdit*>(c);
                spin->SetSelStart(start);
                spin->SetSelLength(length);
            });
    };
    QObject::connect(le, &QLineEdit::selectionChanged, link, sync);
    QObject::connect(le, &QLineEdit::cursorPositionChanged, link, sync);
}

void TQtSpinEditPeer::SetText(const AnsiString& text) {
    ShowText(FWidget->Edit(), ToQ(text));
}

void TQtSpinEditPeer::SetSelection(Integer start, Integer length) {
    ShowSelection(FWidget->Edit(), start, length);
}

void TQtSpinEditPeer::SetReadOnly(bool readOnly) {
    FWidget->setReadOnly(readOnly);
}

void TQtSpinEditPeer::SetBorderStyle(TBorderStyle style) {
    FWidget->setFrame(style != bsNone);
}

// The inner line edit is watched too, and its events are offered to LineEditEvent first, with
// typed text routed to TypeText. What that declines, and events of the spin box itself, take the
// base class's path.
bool TQtSpinEditPeer::Event(QObject* watched, QEvent* event) {
    QLineEdit* le = FWidget->Edit();
    if (watched == le && LineEditEvent(le, event, [this](std::string_view s) { TypeText(s); })) return true;
    return TQtWinPeer::Event(watched, event);
}

// ---------------------------------------------------------------------------------------------------
// Check list box

TQtCheckListBoxPeer::TQtCheckListBoxPeer(TCheckListBox& list)
    : TQtListPeerBase(list, true), FCheckList(list) {}

void TQtCheckListBoxPeer::SetStates(const std::vector<TCheckBoxState>& states) {
    TQtListWidget* w = FWidget;
    // setCheckState makes the list emit itemChanged, which must not look like a person's click.
    const QSignalBlocker block(w);
    // Rows and states may differ in number; with 5 rows and 3 states, the last 2 rows keep their
    // marks.
    const int n = std::min<int>(w->count(), static_cast<int>(states.size()));
    for (int i = 0; i < n; ++i) {
        const TCheckBoxState s = states[static_cast<std::size_t>(i)];
        const Qt::CheckState q = s == cbChecked  ? Qt::Checked
                                 : s == cbGrayed ? Qt::PartiallyChecked
                                                 : Qt::Unchecked;
        QListWidgetItem* it = w->item(i);
        if (it->checkState() != q) it->setCheckState(q);
    }
}

// A click inside the check mark's rectangle asks only for the mark to change; anywhere else on the
// row it is an item click, which also carries the shift state.
void TQtCheckListBoxPeer::ClickAt(int row, QPoint pos, TShiftState shift) {
    if (FWidget->CheckRect(row).contains(pos))
        input::ClickCheck(FCheckList, row);
    else
        input::ClickItem(FCheckList, row, shift);
}

// ---------------------------------------------------------------------------------------------------
// Placeholder

void TQtPlaceholderWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A one-pixel outline extends one pixel past the rectangle's width and height, so without this
    // the right and bottom edges would fall outside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    p.drawRect(r);
    // Below this size only the dashed frame is drawn.
    if (Label.isEmpty() || r.width() < 8 || r.height() < 8) return;
    p.setPen(palette().color(QPalette::WindowText));
    QFont small = font();
    small.setItalic(true);
    p.setFont(small);
    const QRect text = r.adjusted(3, 2, -3, -2);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               p.fontMetrics().elidedText(Label, Qt::ElideRight, text.width()));
}

TQtPlaceholderPeer::TQtPlaceholderPeer(TWinControl& control) : TQtWinPeer(control, new TQtPlaceholderWidget) {
    Watch(FWidget);
}

void TQtPlaceholderPeer::SetLabel(const AnsiString& label) {
    FWidget->Label = ToQ(label);
    FWidget->update();
}

// ---------------------------------------------------------------------------------------------------
// Scroll box

TQtScrollBoxPeer::TQtScrollBoxPeer(TScrollBox& box)
    : TQtWinPeer(box, new QFrame), FBox(box), FViewport(new QWidget(FWidget)),
      FContent(new QWidget(FViewport)), FHorz(new QScrollBar(Qt::Horizontal, FWidget)),
      FVert(new QScrollBar(Qt::Vertical, FWidget)) {
    // The viewport lies in the frame and the content in the viewport, so Qt clips the children at
    // the client area while the bars, as children of the frame, stay outside that clipping.
    FWidget->setAutoFillBackground(true);
    FHorz->hide();
    FVert->hide();
    // The bars take no focus: the model's focus stays where it is, as a click on a scroll bar leaves it.
    FHorz->setFocusPolicy(Qt::NoFocus);
    FVert->setFocusPolicy(Qt::NoFocus);
    auto connect = [this](QScrollBar* bar, TScrollBarKind kind) {
        // The inner lambda holds references to this call's value and kind, so it must not be kept
        // beyond the call.
        QObject::connect(bar, &QScrollBar::valueChanged, Link(), [this, kind](int value) {
            if (Link()->Control() == nullptr) return;
            Deliver(&FBox, [&] { input::Scroll(FBox, kind, value); });
        });
    };
    connect(FHorz, sbHorizontal);
    connect(FVert, sbVertical);
    Watch(FWidget);
}

void TQtScrollBoxPeer::SetScrollState(const TRect& clientRect, const TScrollBarState& horz,
                                      const TScrollBarState& vert) {
    // The client area's left offset is taken as the border's width on every side: an offset of 2
    // gives a sunken frame 2 pixels wide, and 0 gives none.
    const int border = std::max(0, clientRect.Left);
    FWidget->setFrameStyle(border > 0 ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    FWidget->setLineWidth(border);
    const QRect client =
        WidgetGeometry(clientRect.Left, clientRect.Top, clientRect.Width(), clientRect.Height());
    FViewport->setGeometry(client);
    // Scrolling moves the content by the negated positions, widened to Int64 first so that
    // negation cannot overflow. With Range 500, Page 200 and Position 120 the content is 500 wide
    // at x -120. A Range smaller than the Page still yields content as large as the page.
    FContent->setGeometry(WidgetGeometry(-Int64{horz.Position}, -Int64{vert.Position},
                                         std::max(horz.Range, horz.Page), std::max(vert.Range, vert.Page)));
    const int size = TScrollBox::ScrollBarSize;
    auto place = [](QScrollBar* bar, const TScrollBarState& state, const QRect& at) {
        // The signals are blocked because setRange and setValue can both emit valueChanged, which
        // would send the model's own position back to it as a scroll. The range is set before the
        // value because Qt clamps a value to the current range; Range 500 and Page 200 allow 0 to
        // 300.
        const QSignalBlocker quiet(bar);
        bar->setRange(0, std::max(0, state.Range - state.Page));
        bar->setPageStep(std::max(1, state.Page));
        bar->setSingleStep(std::max(1, state.Increment));
        bar->setValue(state.Position);
        bar->setGeometry(at);
        bar->setVisible(state.Visible);
    };
    // QRect's bottom and right are the last pixels inside, so adding 1 puts each bar directly
    // beside the client area.
    place(FHorz, horz, QRect(client.left(), client.bottom() + 1, client.width(), size));
    place(FVert, vert, QRect(client.right() + 1, client.top(), size, client.height()));
}

bool TQtScrollBoxPeer::Event(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // Wheel turns that no child took (an edit takes none) arrive here.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        const TShiftState shift = ToShiftState(wheel->modifiers());
        // A vertical turn wins, and a sideways one counts only when there is no vertical part. An
        // event with neither is still consumed but not delivered.
        const int d = delta.y() != 0 ? delta.y() : delta.x();
        if (d != 0) Deliver(&FBox, [&] { input::MouseWheel(FBox, d, shift); });
        return true;
    }
    return TQtWinPeer::Event(watched, event);
}

} // namespace vcl::qtws

namespace vcl {

// The caller owns the returned peer, which keeps a reference to the box, not a copy.
std::unique_ptr<TScrollBoxPeer> TQtWidgetSet::CreateScrollBoxPeer(TScrollBox& box) {
    return std::make_unique<qtws::TQtScrollBoxPeer>(box);
}

std::unique_ptr<TPlaceholderPeer> TQtWidgetSet::CreatePlaceholderPeer(TPlaceholderControl& control) {
    return std::make_unique<qtws::TQtPlaceholderPeer>(control);
}

std::unique_ptr<TPanelPeer> TQtWidgetSet::CreatePanelPeer(TCustomPanel& panel) {
    return std::make_unique<qtws::TQtPanelPeer>(panel);
}

std::unique_ptr<TRadioGroupPeer> TQtWidgetSet::CreateRadioGroupPeer(TCustomRadioGroup& radio) {
    return std::make_unique<qtws::TQtRadioGroupPeer>(radio);
}

std::unique_ptr<TSpinEditPeer> TQtWidgetSet::CreateSpinEditPeer(TSpinEdit& spin) {
    return std::make_unique<qtws::TQtSpinEditPeer>(spin);
}

std::unique_ptr<TCheckListBoxPeer> TQtWidgetSet::CreateCheckListBoxPeer(TCheckListBox& list) {
    return std::make_unique<qtws::TQtCheckListBoxPeer>(list);
}

} // namespace vcl
