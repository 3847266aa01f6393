// What every Qt peer shares: the widget, its place in the parent's widget, the appearance that every
// control has (bounds, visibility, enabled state, font, colour, hint, cursor), and the path from a
// person's keys and clicks to vcl::input.
//
// Internal to the widgetset.
#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <type_traits>

#include <vcl/Controls.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/WidgetSet.h>

class QKeyEvent;

namespace vcl::qtws {

// --- conversions

inline QString ToQ(const AnsiString& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline AnsiString FromQ(const QString& s) {
    return s.toStdString();
}

// The colour a TColor stands for; system colours come from the application's palette, clNone and
// clDefault are invalid (the widget keeps its palette's own).
QColor ToQColor(TColor color);
QFont ToQFont(const TFont& font);
Qt::Alignment ToQAlignment(TAlignment alignment);
// The caption as a person reads it: "&File" shows "File" (the accelerator is not underlined), "&&" an
// ampersand.
QString WithoutAccelerators(const QString& caption);
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers);
// The platform's key code of a Qt key, 0 when it has none.
Word ToVirtualKey(int qtKey);

// A model's range of values as a Qt slider's or scroll bar's. Qt computes with the width of its range
// in int and with the width plus a page in unsigned arithmetic, so a model's range starts at Qt's 0
// and one wider than Span is scaled down to Span (each Qt step then stands for several values).
class TQtRangeScale {
public:
    static constexpr Int64 Span = Int64{1} << 30;
    TQtRangeScale() = default;
    TQtRangeScale(Integer min, Integer max);
    int ToQt(Int64 value) const;     // a value of the range
    int Length(Int64 values) const;  // a number of values (a page, a tick interval), at least 1
    Integer FromQt(int value) const; // back, within the model's integers
    int Maximum() const { return FMaximum; }

private:
    Integer FMin = 0;
    double FPerStep = 1; // model values per Qt step
    int FMaximum = 0;
};

// Runs a person's action; an exception that leaves it goes to Application->HandleException, as it
// must never unwind through Qt's event dispatch.
void Deliver(TControl* control, const std::function<void()>& action);

// A person's key press in a widget of the control, as the model's input: keys that the platform knows
// go to input::PressKey (OnKeyDown, the dialog keys, the control's reaction, OnKeyPress, OnKeyUp);
// text that no such key makes (punctuation, letters beyond ASCII) goes to typeText when the control
// takes text, else it is dropped. Returns true when the event was taken (the widget must not see it).
bool RouteKeyPress(TWinControl& control, QKeyEvent& event,
                   const std::function<void(std::string_view)>& typeText = nullptr);

// --- the link between a widget and its control

// A person's right click (or the context-menu key, or Shift+F10) in any widget of a control reaches
// the model as input::ContextPopup, whichever widget of the control Qt gives the event to; no widget
// shows a context menu of its own. Installed on the application once, when the first peer is made.
void InstallContextMenuHook();
// The control whose peer's widget is the widget or holds it; nil when none.
TControl* ControlOfWidget(QWidget* widget);

// Lives as a child of the peer's widget, so it outlives the peer until the widget itself is deleted
// (which happens later, never inside one of the widget's own events). Every connection and event
// filter of a peer goes through its link and does nothing once the peer is gone.
class TPeerLink final : public QObject {
public:
    explicit TPeerLink(QWidget* widget, TControl* control) : QObject(widget), FControl(control) {
        InstallContextMenuHook();
    }

    TControl* Control() const { return FControl; }
    void Forget() { FControl = nullptr; }
    // Called for events of the watched objects while the peer lives; true takes the event.
    std::function<bool(QObject*, QEvent*)> Filter;
    // Starts filtering the events of o (the widget, its viewport, its line edit ...).
    void Watch(QObject* o) { o->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return FControl != nullptr && Filter && Filter(watched, event);
    }

private:
    TControl* FControl;
};

// The Qt side of a peer, found from a control's TControlPeer by dynamic_cast.
class TQtPeerBase {
public:
    TQtPeerBase() = default;
    TQtPeerBase(const TQtPeerBase&) = delete;
    TQtPeerBase& operator=(const TQtPeerBase&) = delete;
    virtual ~TQtPeerBase() = default;

    virtual QWidget* Widget() const = 0;
    // Where the children's widgets go, and where the control's client area starts in it (below a
    // form's menu bar).
    virtual QWidget* ClientWidget() const { return Widget(); }
    virtual QPoint ClientOffset() const { return {}; }
};

// The widget that a new peer's widget goes into, and where the control's coordinates start in it: the
// nearest parent with a Qt widget, plus the positions of parents on the way that have none.
struct TParentPlace {
    QWidget* Widget = nullptr;
    QPoint Offset;
};
TParentPlace ParentPlaceOf(const TControl& control);
// The geometry of a widget at left, top (offset by a parent's place) of the given size, each clamped to
// Qt's range (sizes from minSize to maxSize, at most QWIDGETSIZE_MAX), so that neither the sums nor
// QRect's corners overflow whatever the model holds.
QRect WidgetGeometry(Int64 left, Int64 top, Int64 width, Int64 height, Int64 minSize = 0,
                     Int64 maxSize = QWIDGETSIZE_MAX);
// The largest side of a widget that the style paints through a picture of the whole widget (buttons,
// combo boxes, spin edits: an image of width x height in memory at each paint). A control larger than
// that shows this much of itself; at 65535 x 65535 the picture took 16 GB.
constexpr Int64 MaxStyledSize = 4096;
// The largest side of a widget of type W: MaxStyledSize for those the style paints whole.
template <class W>
constexpr Int64 MaxWidgetSide = std::is_base_of_v<QAbstractButton, W> || std::is_base_of_v<QComboBox, W> ||
                                        std::is_base_of_v<QAbstractSpinBox, W>
                                    ? MaxStyledSize
                                    : QWIDGETSIZE_MAX;

// Qt paints the children of a widget with one nested call for each child in the painted area, and each
// level of widgets inside others adds its own: a window whose widgets hold tens of thousands of children
// overflowed the stack (50,000 buttons on one form did). A widget placed past the first
// MaxShownChildren children of its parent widget, or MaxShownDepth widgets deep in its window, stays
// hidden; its control is whole. Real forms hold a few dozen controls in a parent, a dozen levels deep.
constexpr int MaxShownChildren = 512;
constexpr int MaxShownDepth = 24;
// Whether a widget placed in parent stays hidden, by the limits above.
bool Crowded(const QWidget* parent);

// A peer of the kind I on a widget of type W.
//
// Role is the palette role that the control's Color paints (Base for edits and lists, Window for
// containers and captions); TextRole the one that its font's colour paints.
template <class I, class W>
class TQtPeer : public I, public TQtPeerBase {
public:
    TQtPeer(TControl& control, W* widget, QPalette::ColorRole role = QPalette::Window,
            QPalette::ColorRole textRole = QPalette::WindowText)
        : FWidget(widget), FLink(new TPeerLink(widget, &control)), FRole(role), FTextRole(textRole) {
        const TParentPlace place = ParentPlaceOf(control);
        FOffset = place.Offset;
        FCrowded = Crowded(place.Widget);
        if (place.Widget != nullptr) widget->setParent(place.Widget);
        if (FCrowded) widget->hide();
        widget->setObjectName(ToQ(control.GetName()));
        FLink->Filter = [this](QObject* o, QEvent* e) { return Event(o, e); };
    }

    // The widget is hidden and let go at once, and deleted later: the peer may be going away inside
    // one of the widget's own event handlers (a click that frees the form).
    ~TQtPeer() override {
        FLink->Forget();
        if (FWidget) {
            FWidget->hide();
            FWidget->deleteLater();
        }
    }

    QWidget* Widget() const override { return FWidget; }
    W* Q() const { return FWidget; }
    TControl& Control() const { return *FLink->Control(); }

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override {
        FWidget->setGeometry(WidgetGeometry(Int64{left} + FOffset.x(), Int64{top} + FOffset.y(), width,
                                            height, 0, MaxWidgetSide<W>));
    }
    // A designer shows the controls that are hidden at run time (TControl::IsDesignVisible).
    void SetVisible(bool visible) override {
        FWidget->setVisible(!FCrowded && (visible || Control().IsDesignVisible()));
    }
    void SetEnabled(bool enabled) override { FWidget->setEnabled(enabled); }
    void SetFont(const TFont& font) override {
        FWidget->setFont(ToQFont(font));
        const QColor c = ToQColor(font.GetColor());
        if (c.isValid()) SetPaletteColor(FTextRole, c);
    }
    void SetColor(TColor color) override {
        const QColor c = ToQColor(color);
        if (c.isValid()) SetPaletteColor(FRole, c);
    }
    void SetHint(const AnsiString& hint, bool showHint) override {
        // The short hint is what comes before a '|'.
        const AnsiString shortHint = hint.substr(0, hint.find('|'));
        FWidget->setToolTip(showHint ? ToQ(shortHint) : QString());
    }
    void SetCursor(TCursor cursor) override;

protected:
    // An event of a watched object (the widget to begin with) while the peer lives; true takes it.
    virtual bool Event(QObject* /*watched*/, QEvent* /*event*/) { return false; }
    void Watch(QObject* o) { FLink->Watch(o); }
    TPeerLink* Link() const { return FLink; }
    // Where the control's coordinates start in the parent widget.
    QPoint Offset() const { return FOffset; }

    void SetPaletteColor(QPalette::ColorRole role, const QColor& c) {
        QPalette p = FWidget->palette();
        if (p.color(QPalette::Active, role) == c && p.color(QPalette::Inactive, role) == c) return;
        p.setColor(QPalette::Active, role, c);
        p.setColor(QPalette::Inactive, role, c);
        FWidget->setPalette(p);
    }

    QPointer<W> FWidget;

private:
    TPeerLink* FLink;
    QPoint FOffset;
    bool FCrowded = false; // hidden for good (Crowded)
    QPalette::ColorRole FRole;
    QPalette::ColorRole FTextRole;
};

Qt::CursorShape ToQCursor(TCursor cursor, bool& isDefault);

template <class I, class W>
void TQtPeer<I, W>::SetCursor(TCursor cursor) {
    bool isDefault = false;
    const Qt::CursorShape shape = ToQCursor(cursor, isDefault);
    if (isDefault)
        FWidget->unsetCursor();
    else
        FWidget->setCursor(shape);
}

// Windowed controls: the focus, both ways. The model moves the focus with SetFocus; a person's click
// into the widget reaches the model as input::Focus. Keys go to the model (RouteKeyPress).
template <class I, class W>
class TQtWinPeer : public TQtPeer<I, W> {
public:
    using TQtPeer<I, W>::TQtPeer;

    void SetFocus() override {
        QWidget* target = FocusTarget();
        if (target != nullptr && !target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
    }
    void SetTabStop(bool tabStop) override {
        // The model walks the tab order itself (Tab goes to input::PressKey); Qt only needs to let a
        // click give the focus.
        this->FWidget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }

protected:
    // The widget that takes the keyboard focus for the control.
    virtual QWidget* FocusTarget() const { return this->FWidget; }
    TWinControl& WinControl() const { return static_cast<TWinControl&>(this->Control()); }

    // Keys and focus; a descendant handles its own events first and calls this for the rest.
    bool Event(QObject* watched, QEvent* event) override;
    // Typed text that no key makes; nil for controls that take no text.
    virtual void TypeText(std::string_view /*text*/) {}
    virtual bool TakesText() const { return false; }
};

bool HandleWinEvent(TWinControl& control, QEvent* event,
                    const std::function<void(std::string_view)>& typeText);

template <class I, class W>
bool TQtWinPeer<I, W>::Event(QObject* /*watched*/, QEvent* event) {
    std::function<void(std::string_view)> type;
    if (TakesText()) type = [this](std::string_view s) { TypeText(s); };
    return HandleWinEvent(WinControl(), event, type);
}

} // namespace vcl::qtws
