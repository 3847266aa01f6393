#include "QtPeer.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QRegularExpression>

#include "QtWidgetSet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vcl::qtws {

// ---------------------------------------------------------------------------------------------------
// Conversions

QColor ToQColor(TColor color) {
    if (color == clNone || color == clDefault) return {};
    const auto bits = static_cast<std::uint32_t>(color);
    if ((bits & 0x80000000u) == 0) {
        const Integer rgb = ColorToRGB(color);
        return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
    // System colours follow the toolkit's theme, so a form looks native on every desktop.
    const QPalette p = QGuiApplication::palette();
    switch (color) {
    case clWindow:
        return p.color(QPalette::Base);
    case clWindowText:
        return p.color(QPalette::Text);
    case clBtnFace:
    case clMenu:
    case clBackground:
    case clScrollBar:
    case clActiveBorder:
    case clInactiveBorder:
    case clMenuBar:
    case clForm:
        return p.color(QPalette::Window);
    case clBtnText:
        return p.color(QPalette::ButtonText);
    case clMenuText:
    case clCaptionText:
    case clInactiveCaptionText:
        return p.color(QPalette::WindowText);
    case clHighlight:
    case clActiveCaption:
    case clMenuHighlight:
    case clGradientActiveCaption:
        return p.color(QPalette::Highlight);
    case clHotLight:
        return p.color(QPalette::Link);
    case clHighlightText:
        return p.color(QPalette::HighlightedText);
    case clInactiveCaption:
    case clGradientInactiveCaption:
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case clGrayText:
        return p.color(QPalette::Disabled, QPalette::Text);
    case clBtnShadow:
        return p.color(QPalette::Mid);
    case clBtnHighlight:
        return p.color(QPalette::Light);
    case cl3DDkShadow:
    case clWindowFrame:
        return p.color(QPalette::Shadow);
    case cl3DLight:
        return p.color(QPalette::Midlight);
    case clAppWorkSpace:
        return p.color(QPalette::Dark);
    case clInfoBk:
        return p.color(QPalette::ToolTipBase);
    case clInfoText:
        return p.color(QPalette::ToolTipText);
    default: {
        const Integer rgb = ColorToRGB(color);
        return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
    }
}

// The largest glyphs a Qt font of the model is given, in pixels: taller than any screen, small enough
// that Qt draws them without trouble.
constexpr Int64 MaxFontPixels = 4096;

QFont ToQFont(const TFont& font) {
    QFont f = QApplication::font();
    // Form files name the fonts of the machine they were made on; fontconfig finds the nearest one,
    // and the style hint keeps a sans-serif a sans-serif.
    if (!font.GetName().empty()) f.setFamilies({ToQ(font.GetName())});
    f.setStyleHint(font.GetPitch() == fpFixed ? QFont::Monospace : QFont::SansSerif);
    if (font.GetPitch() == fpFixed) f.setFixedPitch(true);
    // A negative height is the character height without internal leading, which is Qt's pixel size;
    // a positive one includes the leading, about a fifth of it.
    // In 64 bits, clamped to what a screen can show: the model's heights are bounded, but not by Qt's
    // idea of a sensible glyph.
    const Int64 h = font.GetHeight();
    const Int64 pixels = h < 0 ? -h : h - h / 5;
    if (h != 0) f.setPixelSize(static_cast<int>(std::clamp<Int64>(pixels, 1, MaxFontPixels)));
    const TFontStyles style = font.GetStyle();
    f.setBold(style.Contains(fsBold));
    f.setItalic(style.Contains(fsItalic));
    f.setUnderline(style.Contains(fsUnderline));
    f.setStrikeOut(style.Contains(fsStrikeOut));
    return f;
}

TQtRangeScale::TQtRangeScale(Integer min, Integer max) : FMin(min) {
    const Int64 width = std::max<Int64>(0, Int64{max} - min);
    FPerStep = width > Span ? static_cast<double>(width) / static_cast<double>(Span) : 1.0;
    FMaximum = ToQt(max);
}

int TQtRangeScale::ToQt(Int64 value) const {
    const double steps = static_cast<double>(value - FMin) / FPerStep;
    return static_cast<int>(std::llround(std::clamp(steps, 0.0, static_cast<double>(Span))));
}

int TQtRangeScale::Length(Int64 values) const {
    const double steps = static_cast<double>(values) / FPerStep;
    return static_cast<int>(std::llround(std::clamp(steps, 1.0, static_cast<double>(Span))));
}

Integer TQtRangeScale::FromQt(int value) const {
    const Int64 v = FMin + std::llround(static_cast<double>(value) * FPerStep);
    return static_cast<Integer>(
        std::clamp<Int64>(v, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

Qt::Alignment ToQAlignment(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight;
    case taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

QString WithoutAccelerators(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

TShiftState ToShiftState(Qt::KeyboardModifiers modifiers) {
    TShiftState s;
    if (modifiers & Qt::ShiftModifier) s.Include(ssShift);
    if (modifiers & Qt::ControlModifier) s.Include(ssCtrl);
    if (modifiers & Qt::AltModifier) s.Include(ssAlt);
    return s;
}

Word ToVirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<Word>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>('0' + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_F1:
        return VK_F1;
    default:
        return 0;
    }
}

Qt::CursorShape ToQCursor(TCursor cursor, bool& isDefault) {
    isDefault = false;
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crArrow:
        return Qt::ArrowCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSize:
    case crSizeAll:
        return Qt::SizeAllCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    default:
        isDefault = true;
        return Qt::ArrowCursor;
    }
}

// ---------------------------------------------------------------------------------------------------
// Input

void Deliver(TControl* control, const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        Application->HandleException(control);
    }
}

namespace {

bool Printable(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

// The first line of what the clipboard holds: an edit keeps one line.
std::string ClipboardLine() {
    QString s = QGuiApplication::clipboard()->text();
    const qsizetype eol = s.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (eol >= 0) s.truncate(eol);
    return FromQ(s);
}

} // namespace

bool RouteKeyPress(TWinControl& control, QKeyEvent& event,
                   const std::function<void(std::string_view)>& typeText) {
    TWinControl* target = &control;
    // The clipboard keys of an edit: copying reads the model's selection, pasting types.
    if (typeText) {
        auto* edit = dynamic_cast<TCustomEdit*>(&control);
        auto* combo = dynamic_cast<TCustomComboBox*>(&control);
        const AnsiString selected = edit ? edit->GetSelText() : combo ? combo->GetSelText() : AnsiString();
        if (event.matches(QKeySequence::Copy)) {
            if (!selected.empty()) QGuiApplication::clipboard()->setText(ToQ(selected));
            return true;
        }
        if (event.matches(QKeySequence::Cut)) {
            if (!selected.empty()) {
                QGuiApplication::clipboard()->setText(ToQ(selected));
                Deliver(target, [&] { input::PressKey(*target, VK_DELETE); });
            }
            return true;
        }
        if (event.matches(QKeySequence::Paste)) {
            const std::string line = ClipboardLine();
            if (!line.empty()) Deliver(target, [&] { typeText(line); });
            return true;
        }
        if (event.matches(QKeySequence::SelectAll)) {
            // Selecting is no edit: no event reports it, the model only keeps it.
            if (edit) edit->SelectAll();
            if (combo) combo->SelectAll();
            return true;
        }
    }

    const Word vk = ToVirtualKey(event.key());
    TShiftState shift = ToShiftState(event.modifiers());
    if (event.key() == Qt::Key_Backtab) shift.Include(ssShift);
    const QString text = event.text();
    const bool printable = Printable(text) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (vk != 0) {
        const char made = input::detail::CharOfKey(vk, shift);
        // The key makes the character the person sees (or none): the whole key path, OnKeyDown to
        // OnKeyUp. A layout that makes another character from it ('!' from Shift+1) types that instead.
        if (!printable || (made != 0 && text == QString(QChar(made)))) {
            Deliver(target, [&] { input::PressKey(*target, vk, shift); });
            return true;
        }
    }
    if (printable && typeText) {
        const std::string s = FromQ(text);
        Deliver(target, [&] { typeText(s); });
        return true;
    }
    if (vk != 0) {
        Deliver(target, [&] { input::PressKey(*target, vk, shift); });
        return true;
    }
    // Keys the platform has no code for change nothing in the model; the widget must not act on them
    // by itself either.
    return true;
}

bool HandleWinEvent(TWinControl& control, QEvent* event,
                    const std::function<void(std::string_view)>& typeText) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return RouteKeyPress(control, *static_cast<QKeyEvent*>(event), typeText);
    case QEvent::KeyRelease:
        // PressKey is press and release in one.
        return true;
    case QEvent::ShortcutOverride:
        // Every key reaches the control as a key press, none as an application shortcut.
        event->accept();
        return true;
    case QEvent::FocusIn: {
        auto* fe = static_cast<QFocusEvent*>(event);
        // A click moved the focus: the model's focus follows, with OnExit and OnEnter. Focus moved by
        // the model itself (Tab goes through the model too) needs nothing more.
        if (fe->reason() == Qt::MouseFocusReason && !control.Focused())
            Deliver(&control, [&] { input::Focus(control); });
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Places

bool Crowded(const QWidget* parent) {
    if (parent == nullptr) return false;
    if (parent->children().size() >= MaxShownChildren) return true;
    int depth = 1;
    for (const QWidget* w = parent; !w->isWindow() && w->parentWidget() != nullptr; w = w->parentWidget())
        if (++depth >= MaxShownDepth) return true;
    return false;
}

TParentPlace ParentPlaceOf(const TControl& control) {
    TParentPlace place;
    for (TWinControl* p = control.GetParent(); p != nullptr; p = p->GetParent()) {
        if (auto* qt = dynamic_cast<TQtPeerBase*>(p->Peer())) {
            place.Widget = qt->ClientWidget();
            place.Offset += qt->ClientOffset();
            return place;
        }
        const QRect at = WidgetGeometry(Int64{place.Offset.x()} + p->GetLeft(),
                                        Int64{place.Offset.y()} + p->GetTop(), 0, 0);
        place.Offset = at.topLeft();
    }
    return place;
}

QRect WidgetGeometry(Int64 left, Int64 top, Int64 width, Int64 height, Int64 minSize, Int64 maxSize) {
    constexpr Int64 max = QWIDGETSIZE_MAX;
    maxSize = std::clamp<Int64>(maxSize, minSize, max);
    return QRect(static_cast<int>(std::clamp(left, -max, max)), static_cast<int>(std::clamp(top, -max, max)),
                 static_cast<int>(std::clamp(width, minSize, maxSize)),
                 static_cast<int>(std::clamp(height, minSize, maxSize)));
}

// ---------------------------------------------------------------------------------------------------
// Context menus

namespace {

// Sees every context-menu event and key press first (an application's filter runs before the
// widgets' own), so the parts of a control (a combo box's line edit, a list's viewport) and widgets
// that turn context menus off alike lead to the control.
class TContextMenuHook final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool menuEvent = event->type() == QEvent::ContextMenu;
        if (!menuEvent && event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) return false;
        bool byKey = false;
        if (!menuEvent) {
            auto* key = static_cast<QKeyEvent*>(event);
            byKey = key->key() == Qt::Key_Menu ||
                    (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
            if (!byKey) return false;
        } else {
            byKey = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        }
        TControl* control = ControlOfWidget(widget);
        // A designed form's right clicks are the designer's.
        if (control == nullptr || control->Is(csDesigning)) return false;
        // The key: at the control's top left corner; the mouse: where it is.
        QPoint at = menuEvent && !byKey ? static_cast<QContextMenuEvent*>(event)->globalPos() : QPoint();
        if (byKey) {
            const QWidget* own = QtWidgetOf(*control);
            at = (own != nullptr ? own : widget)->mapToGlobal(QPoint(0, 0));
        }
        Deliver(control, [&] { input::ContextPopup(*control, at.x(), at.y()); });
        event->accept();
        return true;
    }
};

} // namespace

void InstallContextMenuHook() {
    // One per application object: a later QApplication (tests make several) gets its own.
    static QPointer<QObject> hook;
    if (hook || qApp == nullptr) return;
    hook = new TContextMenuHook(qApp);
    qApp->installEventFilter(hook);
}

TControl* ControlOfWidget(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        for (QObject* child : w->children())
            if (auto* link = dynamic_cast<TPeerLink*>(child); link != nullptr && link->Control() != nullptr)
                return link->Control();
        if (w->isWindow()) break;
    }
    return nullptr;
}

} // namespace vcl::qtws
