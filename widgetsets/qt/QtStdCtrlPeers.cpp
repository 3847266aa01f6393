// Qt peers of the group box, radio button, memo, scroll bar, bevel, shape, image, splitter and speed
// button, and the widgetset's file dialog.
#include "QtStdCtrlPeers.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QToolButton>

#include <vcl/Buttons.h>
#include <vcl/Dialogs.h>
#include <vcl/ExtCtrls.h>
#include <vcl/ImgList.h>

#include "QtExtPeers.h"
#include "QtPeer.h"
#include "QtWidgetSet.h"

namespace vcl::qtws {

// Returns a null QImage for an empty picture, which callers test with isNull(). Otherwise the
// pixels are copied one by one, so the result shares nothing with the model's image.
QImage ToQImage(const TRasterImage& image) {
    if (image.Empty()) return {};
    QImage q(image.Width, image.Height, QImage::Format_ARGB32);
    for (Integer y = 0; y < image.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(q.scanLine(y));
        for (Integer x = 0; x < image.Width; ++x) line[x] = image.Pixel(x, y);
    }
    // Pixel values go into the image as they come, with colours not multiplied by alpha, so the
    // image has to be filled as ARGB32 first. The conversion then scales the colours:
    // half-transparent red 0x80FF0000 becomes 0x80800000, the form that QPainter blends fastest.
    return q.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Prefers pixels that the graphic already has and falls back to decoding its file bytes. No format
// is passed to fromData, so Qt finds it from the data; data it can't read gives a null image, the
// same result as for no graphic.
QImage GraphicImage(const TGraphic* graphic) {
    if (graphic == nullptr || graphic->Empty()) return {};
    if (!graphic->Image().Empty()) return ToQImage(graphic->Image());
    const RawByteString& file = graphic->FileBytes();
    return QImage::fromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()));
}

namespace {

// A person's left click in the widget reaches the model as input::Click.
bool ClickEvent(QWidget* widget, QEvent* event, TControl* control) {
    // The click counts at the release, as with ordinary buttons. Other events return false and go
    // on to the widget.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    // Qt sends the release to the widget that got the press, even when the mouse has left it. In a
    // widget 100 wide a release at x = 120 is therefore a click taken back, not a click.
    if (me->button() != Qt::LeftButton || !widget->rect().contains(me->position().toPoint())) return false;
    // The click may free the control and its peer, so the action holds just the control's pointer
    // and nothing of the peer or widget is touched after it. Returning true also keeps the release
    // from passing on to the parent widget.
    Deliver(control, [control] { input::Click(*control); });
    return true;
}

// ---------------------------------------------------------------------------------------------------

class TQtGroupBoxPeer final : public TQtWinPeer<TGroupBoxPeer, QGroupBox> {
public:
    // The base constructor sets the link's filter but watches no object. Without this Watch
    // neither keys nor focus changes in the box would reach Event.
    explicit TQtGroupBoxPeer(TCustomGroupBox& box) : TQtWinPeer(box, new QGroupBox) { Watch(FWidget); }
    void SetText(const AnsiString& text) override { FWidget->setTitle(ToQ(text)); }
    // Children of a box whose file placed them inside its frame start there.
    QPoint ClientOffset() const override {
        const TPoint o = WinControl().ChildOrigin();
        return QPoint(o.X, o.Y);
    }
};

// The check mark follows the model: a click is reported through OnClick, and SetChecked shows
// whatever state the model arrives at.
class TQtRadioButtonPeer final : public TQtWinPeer<TRadioButtonPeer, TQtRadioButton> {
public:
    explicit TQtRadioButtonPeer(TRadioButton& button) : TQtWinPeer(button, new TQtRadioButton) {
        // The model unchecks the siblings; Qt must not do it on its own.
        FWidget->setAutoExclusive(false);
        Watch(FWidget);
        // Captures the link, not the peer. The link lives as long as the widget, and its Control()
        // is null once the peer is gone, so a late click does nothing.
        FWidget->OnClick = [link = Link()] {
            if (auto* c = link->Control()) Deliver(c, [c] { input::Click(*c); });
        };
    }
    void SetText(const AnsiString& text) override { FWidget->setText(ToQ(text)); }
    void SetChecked(bool checked) override {
        // A change that comes from the model must not be announced by the widget as if a person
        // had made it.
        const QSignalBlocker block(FWidget);
        FWidget->setChecked(checked);
    }
    void SetAlignment(TAlignment alignment) override {
        // taLeftJustify means that the caption stands left of the circle. Qt has no setting for
        // that, but a right-to-left layout mirrors the two.
        FWidget->setLayoutDirection(alignment == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
    }
};

// A display for the model's text. Typed keys travel through Event to the model, which changes its
// text and sends it back by SetText and SetSelection; the edit's own editing is kept out of the
// way.
class TQtMemoPeer final : public TQtWinPeer<TMemoPeer, QPlainTextEdit> {
public:
    explicit TQtMemoPeer(TCustomMemo& memo)
        : TQtWinPeer(memo, new QPlainTextEdit, QPalette::Base, QPalette::Text), FMemo(memo) {
        // The model owns the text: the widget shows it, keys go to the model.
        FWidget->setUndoRedoEnabled(false);
        FWidget->setContextMenuPolicy(Qt::NoContextMenu);
        FWidget->setAcceptDrops(false);
        Watch(FWidget);
        // The text area of a scrolling widget is a child widget of its own, which gets the mouse
        // and drop events. Watching the edit alone would miss them.
        Watch(FWidget->viewport());
    }
    void SetText(const AnsiString& text) override {
        QString q = ToQ(text);
        // The widget separates lines with one '\n', so the text is brought to that form before the
        // comparison below; with "\r\n" left in, a text of several lines would never compare
        // equal.
        q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // setPlainText resets the caret and the scroll position, so a text that is already shown
        // is left alone.
        if (FWidget->toPlainText() == q) return;
        const QSignalBlocker block(FWidget);
        FWidget->setPlainText(q);
    }
    // Translates the model's positions into the widget's, using the model's current text. The
    // widget must already show that same text, so SetText has to come before this when both
    // change.
    void SetSelection(Integer start, Integer length) override {
        // The model counts a line break as two characters, the widget as one.
        const AnsiString& text = FMemo.GetText();
        // Takes off one for each '\r' before the position. In "ab\r\ncd" position 4, the start of
        // "cd", has one break before it and becomes 3; position 3, between '\r' and '\n', becomes
        // 2, the end of the first line.
        auto toWidget = [&](Integer chars) {
            const std::string_view prefix = Utf8Prefix(text, chars);
            Integer breaks = 0;
            // Comparing single bytes is enough: in UTF-8 no byte of a multi-byte character equals
            // '\r'.
            for (char c : prefix) breaks += c == '\r';
            return static_cast<int>(chars - breaks);
        };
        QTextCursor cursor = FWidget->textCursor();
        // The first call places anchor and caret together, the second moves the caret alone. The
        // caret thus ends up at the end of the selection, and a length of 0 leaves a plain caret.
        cursor.setPosition(toWidget(start));
        cursor.setPosition(toWidget(start + length), QTextCursor::KeepAnchor);
        const QSignalBlocker block(FWidget);
        // The caret follows a person's typing into view; a memo the program filled shows its first
        // lines, wherever the model leaves the caret.
        const int shown = FWidget->verticalScrollBar()->value();
        FWidget->setTextCursor(cursor);
        // The blocker above silences the edit but not its scroll bar, whose valueChanged signal is
        // what moves the view back.
        if (!FWidget->hasFocus()) FWidget->verticalScrollBar()->setValue(shown);
    }
    void SetReadOnly(bool readOnly) override { FReadOnly = readOnly; }
    void SetBorderStyle(TBorderStyle style) override {
        FWidget->setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    }
    void SetScrollBars(Integer scrollBars) override {
        const bool h = scrollBars == ssHorizontal || scrollBars == ssBoth;
        const bool v = scrollBars == ssVertical || scrollBars == ssBoth;
        // Each bar is either permanently there or absent, never shown on demand. With a bar off
        // the view can still scroll to follow the caret.
        FWidget->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        FWidget->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    void SetWordWrap(bool wordWrap) override {
        FWidget->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
    void SetAlignment(TAlignment alignment) override {
        // Changes a copy of the current option, so that its other settings, the wrap mode among
        // them, stay as they are.
        QTextOption option = FWidget->document()->defaultTextOption();
        option.setAlignment(alignment == taCenter         ? Qt::AlignHCenter
                            : alignment == taRightJustify ? Qt::AlignRight
                                                          : Qt::AlignLeft);
        FWidget->document()->setDefaultTextOption(option);
    }

protected:
    // Makes TQtWinPeer::Event hand TypeText on to the key routing. Without it, punctuation and
    // letters beyond ASCII would be dropped.
    bool TakesText() const override { return true; }
    void TypeText(std::string_view text) override { input::TypeText(FMemo, text); }
    // Input-method text and drops would change the widget's text behind the model's back, so they
    // are taken here and go no further. Everything else gets the usual handling of keys and focus.
    bool Event(QObject* watched, QEvent* event) override {
        // Mouse clicks place the caret in the widget; everything typed goes through the model.
        if (event->type() == QEvent::InputMethod || event->type() == QEvent::Drop) return true;
        return TQtWinPeer::Event(watched, event);
    }

private:
    TCustomMemo& FMemo;
    bool FReadOnly = false;
};

// Works in two number ranges: the model's own and Qt's, which starts at 0. FScale converts between
// them, and both directions must use the scale of the latest SetRange.
class TQtScrollBarPeer final : public TQtWinPeer<TScrollBarPeer, QScrollBar> {
public:
    explicit TQtScrollBarPeer(TScrollBar& bar) : TQtWinPeer(bar, new QScrollBar(Qt::Horizontal)) {
        Watch(FWidget);
        // The lambda uses the peer's FScale only after the link has confirmed that the peer still
        // exists. The position is worked out before Deliver runs, so the action itself needs
        // nothing of the peer.
        QObject::connect(FWidget, &QScrollBar::valueChanged, FWidget, [this, link = Link()](int value) {
            if (auto* c = static_cast<TScrollBar*>(link->Control()))
                Deliver(c, [c, position = FScale.FromQt(value)] { input::Scroll(*c, scTrack, position); });
        });
    }
    void SetKind(bool vertical) override {
        FWidget->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    }
    void SetRange(Integer min, Integer max, Integer pageSize) override {
        // setRange and setValue may both change the value; unblocked, that would reach the model
        // as a person's scrolling.
        const QSignalBlocker block(FWidget);
        // The thumb's last place leaves a page before the end.
        const Int64 last = std::max<Int64>(min, Int64{max} - std::max<Integer>(pageSize - 1, 0));
        // The scale must be replaced before the lines below, which all convert with it. It spans
        // min to max, not min to last, so that a step means the same whatever the page size.
        FScale = TQtRangeScale(min, max);
        // With min 10, max 110 and page size 10, last is 110 - 9 = 101, which is 91 in Qt's range.
        // A page as large as the whole range makes last equal to min, and the thumb can't move.
        FWidget->setRange(0, FScale.ToQt(last));
        FWidget->setPageStep(FScale.Length(pageSize));
        // Restores the value from the model's position, as the widget's old value belonged to the
        // old scale and may have been clamped by setRange.
        FWidget->setValue(FScale.ToQt(FPosition));
    }
    void SetPosition(Integer position) override {
        const QSignalBlocker block(FWidget);
        // Keeps the position as given, even if the widget clamps it. A position of 50 set before
        // the range 0 to 100 shows up correctly once SetRange runs.
        FPosition = position;
        FWidget->setValue(FScale.ToQt(position));
    }

private:
    TQtRangeScale FScale;
    Integer FPosition = 0;
};

// --- graphic controls: a widget that paints what the peer keeps

class TPaintWidget final : public QWidget {
public:
    std::function<void(QPainter&)> Paint;

protected:
    // Qt allows painting on a widget only during its paint event, so the painter is made here and
    // lent to Paint for the length of the call.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (Paint) Paint(p);
    }
};

// Base of the controls that draw themselves. Setters record their values and call Repaint; the
// later paint event calls Draw, which reads what was recorded. A left click becomes the control's
// click unless a descendant overrides Event.
template <class I>
class TQtGraphicPeer : public TQtPeer<I, TPaintWidget> {
public:
    explicit TQtGraphicPeer(TControl& control) : TQtPeer<I, TPaintWidget>(control, new TPaintWidget) {
        this->Watch(this->FWidget);
        // Draw is still pure virtual while this constructor runs. The lambda merely stores the
        // call, which happens at a paint after the descendant is complete.
        this->FWidget->Paint = [this](QPainter& p) { Draw(p); };
    }

protected:
    virtual void Draw(QPainter& p) = 0;
    bool Event(QObject* watched, QEvent* event) override {
        return watched == this->FWidget && ClickEvent(this->FWidget, event, &this->Control());
    }
    // update() only asks for a paint, so several setters in a row normally cost one.
    void Repaint() { this->FWidget->update(); }
};

class TQtBevelPeer final : public TQtGraphicPeer<TBevelPeer> {
public:
    using TQtGraphicPeer::TQtGraphicPeer;
    void SetShape(Integer shape, Integer style) override {
        FShape = static_cast<TBevelShape>(shape);
        FRaised = style == bsRaised;
        Repaint();
    }

protected:
    void Draw(QPainter& p) override {
        const QPalette& pal = FWidget->palette();
        const QColor dark = pal.color(QPalette::Dark), light = pal.color(QPalette::Light);
        // The light is taken to come from the top left: a raised edge starts light and ends dark,
        // a lowered one the other way round.
        const QColor first = FRaised ? light : dark, second = FRaised ? dark : light;
        const int w = FWidget->width(), h = FWidget->height();
        // Draws a groove or ridge two pixels thick, in rows y and y + 1. That is why the bottom
        // line starts at h - 2: at height 50 it fills rows 48 and 49. drawLine includes both end
        // points, hence w - 1.
        auto hline = [&](int y) {
            p.setPen(first);
            p.drawLine(0, y, w - 1, y);
            p.setPen(second);
            p.drawLine(0, y + 1, w - 1, y + 1);
        };
        auto vline = [&](int x) {
            p.setPen(first);
            p.drawLine(x, 0, x, h - 1);
            p.setPen(second);
            p.drawLine(x + 1, 0, x + 1, h - 1);
        };
        switch (FShape) {
        case bsBox:
            p.setPen(first);
            p.drawLine(0, 0, w - 1, 0);
            p.drawLine(0, 0, 0, h - 1);
            // The right and bottom edges come second and so own the two corners that they share
            // with the first pair.
            p.setPen(second);
            p.drawLine(w - 1, 0, w - 1, h - 1);
            p.drawLine(0, h - 1, w - 1, h - 1);
            break;
        case bsFrame:
            p.setPen(first);
            // A rectangle drawn with a one-pixel pen covers one pixel more than its width. At w =
            // 100 this one covers columns 0 to 98 and the next 1 to 99, which together look like
            // an etched frame.
            p.drawRect(0, 0, w - 2, h - 2);
            p.setPen(second);
            p.drawRect(1, 1, w - 2, h - 2);
            break;
        case bsTopLine:
            hline(0);
            break;
        case bsBottomLine:
            hline(h - 2);
            break;
        case bsLeftLine:
            vline(0);
            break;
        case bsRightLine:
            vline(w - 2);
            break;
        // Paints nothing; the widget still takes its space and its clicks.
        case bsSpacer:
            break;
        }
    }

private:
    TBevelShape FShape = bsBox;
    bool FRaised = false;
};

class TQtShapePeer final : public TQtGraphicPeer<TShapePeer> {
public:
    using TQtGraphicPeer::TQtGraphicPeer;
    void SetShape(Integer shapeType, TColor penColor, Integer penWidth, TColor brushColor,
                  bool filled) override {
        FType = static_cast<TShapeType>(shapeType);
        // The width is at least 1 because Qt gives a pen of width 0 a meaning of its own: one
        // pixel at any scale.
        FPen =
            penColor == clNone ? QPen(Qt::NoPen) : QPen(ToQColor(penColor), std::max<Integer>(penWidth, 1));
        FBrush = filled ? QBrush(ToQColor(brushColor)) : QBrush(Qt::NoBrush);
        Repaint();
    }

protected:
    void Draw(QPainter& p) override {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(FPen);
        p.setBrush(FBrush);
        // Qt centres the pen on the path, so the path moves inward by half the pen's width in
        // whole pixels. A pen of 5 in a widget 100 wide gives an inset of 2 and a path from x = 2
        // to 97.
        const int inset = FPen.style() == Qt::NoPen ? 0 : FPen.width() / 2;
        QRectF r = QRectF(FWidget->rect()).adjusted(inset, inset, -inset - 1, -inset - 1);
        // Square kinds use the largest square that fits, centred. In a widget of 100 x 40 with a
        // pen of 1, r is 99 x 39, so the side is 39 and x runs from 30 to 69.
        if (FType == stSquare || FType == stRoundSquare || FType == stCircle) {
            const qreal side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        // Taken after the step above, so that a rounded square gets its corners from its final
        // side.
        const qreal round = std::min(r.width(), r.height()) / 4;
        switch (FType) {
        case stRectangle:
        case stSquare:
            p.drawRect(r);
            break;
        case stRoundRect:
        case stRoundSquare:
            p.drawRoundedRect(r, round, round);
            break;
        case stEllipse:
        case stCircle:
            p.drawEllipse(r);
            break;
        }
    }

private:
    TShapeType FType = stRectangle;
    QPen FPen{Qt::black};
    QBrush FBrush{Qt::white};
};

class TQtImagePeer final : public TQtGraphicPeer<TImagePeer> {
public:
    explicit TQtImagePeer(TImage& image) : TQtGraphicPeer(image), FImage(image) {}
    // The picture is converted once here and kept as a QImage, so a paint needs no decoding. A
    // null picture clears the image.
    void SetPicture(const TPicture* picture) override {
        FPicture = GraphicImage(picture != nullptr ? picture->GetGraphic() : nullptr);
        Repaint();
    }
    // The flags aren't stored, since Draw asks the model for DestRect at each paint; a new paint
    // is all that a change needs.
    void SetPlacement(bool, bool, bool, bool) override { Repaint(); }
    void SetBounds(Integer left, Integer top, Integer width, Integer height) override {
        TQtGraphicPeer::SetBounds(left, top, width, height);
        Repaint();
    }

protected:
    void Draw(QPainter& p) override {
        if (FPicture.isNull()) return;
        const TRect r = FImage.DestRect();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // drawImage stretches the whole picture to the rectangle, so size, proportion and centring
        // are all decided by DestRect.
        p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), FPicture);
    }

private:
    TImage& FImage;
    QImage FPicture;
};

// Its own Event replaces the base's, so a press and release is a drag and not a click. The model
// hears of it once, at the release; nothing moves while the mouse does.
class TQtSplitterPeer final : public TQtGraphicPeer<TSplitterPeer> {
public:
    explicit TQtSplitterPeer(TSplitter& splitter) : TQtGraphicPeer(splitter), FSplitter(splitter) {}
    void SetBeveled(bool beveled) override {
        FBeveled = beveled;
        Repaint();
    }

protected:
    void Draw(QPainter& p) override {
        if (!FBeveled) return;
        const QPalette& pal = FWidget->palette();
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(0, 0, 0, FWidget->height() - 1);
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(FWidget->width() - 1, 0, FWidget->width() - 1, FWidget->height() - 1);
    }
    // Dragging moves the splitter by what the mouse moved since the press.
    bool Event(QObject* watched, QEvent* event) override {
        if (watched != FWidget) return false;
        // A splitter aligned left or right is an upright bar that moves sideways, so x counts;
        // otherwise y does.
        const bool horizontal = FSplitter.GetAlign() == alLeft || FSplitter.GetAlign() == alRight;
        if (event->type() == QEvent::MouseButtonPress) {
            // Screen coordinates give press and release the same origin, wherever the widget
            // itself lies.
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            FFrom = horizontal ? at.x() : at.y();
            FDragging = true;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && FDragging) {
            // Ended before the model is told, as the action may lay out the form anew or free the
            // splitter. For the same reason the action uses a copy of the pointer instead of the
            // peer's member.
            FDragging = false;
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            // The cast drops the fraction towards zero: from 200 to 185.5 is a delta of -14,
            // meaning left or up.
            const auto delta = static_cast<Integer>((horizontal ? at.x() : at.y()) - FFrom);
            TSplitter* s = &FSplitter;
            Deliver(s, [s, delta] { input::DragSplitter(*s, delta); });
            return true;
        }
        return false;
    }

private:
    TSplitter& FSplitter;
    bool FBeveled = false;
    bool FDragging = false;
    qreal FFrom = 0;
};

class TQtToolButton final : public QToolButton {
public:
    using QToolButton::QToolButton;
    std::function<void()> OnClick;

protected:
    // Qt calls this on a click to flip a checkable button. Reporting the click instead leaves it
    // to the model whether the button goes down, which SetDown then shows.
    void nextCheckState() override {
        if (OnClick) OnClick();
    }
};

class TQtSpeedButtonPeer final : public TQtPeer<TSpeedButtonPeer, TQtToolButton> {
public:
    explicit TQtSpeedButtonPeer(TSpeedButton& button) : TQtPeer(button, new TQtToolButton), FButton(button) {
        // setChecked has no effect on a button that isn't checkable, so SetDown depends on this,
        // even for buttons that never stay down.
        FWidget->setCheckable(true);
        FWidget->setFocusPolicy(Qt::NoFocus);
        FWidget->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        FWidget->OnClick = [link = Link()] {
            if (auto* c = link->Control()) Deliver(c, [c] { input::Click(*c); });
        };
    }
    void SetText(const AnsiString& text) override {
        FWidget->setText(WithoutAccelerators(ToQ(text)));
        UpdateStyle();
    }
    void SetGlyph(const TBitmap*, Integer) override {
        // The arguments are ignored in favour of the glyph that the model says is current.
        const QImage image = ToQImage(FButton.CurrentGlyph());
        FWidget->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        // Icons are scaled down to the button's icon size, so the size follows the glyph to show
        // it pixel for pixel.
        if (!image.isNull()) FWidget->setIconSize(image.size());
        UpdateStyle();
    }
    void SetFlat(bool flat) override { FWidget->setAutoRaise(flat); }
    void SetDown(bool down) override {
        const QSignalBlocker block(FWidget);
        FWidget->setChecked(down);
    }
    void SetLayout(Integer layout, Integer, Integer) override {
        FLayout = static_cast<TButtonLayout>(layout);
        UpdateStyle();
    }

private:
    // Decides from the icon and text that the widget holds now, so each setter must store its
    // change before calling this. A button without text counts as icon-only whatever its layout.
    void UpdateStyle() {
        const bool icon = !FWidget->icon().isNull(), text = !FWidget->text().isEmpty();
        const bool vertical = FLayout == blGlyphTop || FLayout == blGlyphBottom;
        FWidget->setToolButtonStyle(!text      ? Qt::ToolButtonIconOnly
                                    : !icon    ? Qt::ToolButtonTextOnly
                                    : vertical ? Qt::ToolButtonTextUnderIcon
                                               : Qt::ToolButtonTextBesideIcon);
        // Qt puts the icon before the text; mirroring the layout is what brings it to the right
        // side.
        FWidget->setLayoutDirection(FLayout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
    }

    TSpeedButton& FButton;
    TButtonLayout FLayout = blGlyphLeft;
};

// "Text files|*.txt;*.log" as Qt's "Text files (*.txt *.log)".
QStringList QtFilters(std::string_view filter) {
    QStringList out;
    // Keeps the order of the parsed filters, on which RunFileDialog relies to turn an index into a
    // filter and back.
    for (const TFileFilter& f : ParseFilter(filter)) {
        QString patterns = ToQ(f.Patterns);
        patterns.replace(';', ' ');
        out << ToQ(f.Description) + " (" + patterns + ")";
    }
    return out;
}

} // namespace

} // namespace vcl::qtws

namespace vcl {

// In each of these functions the caller owns the returned peer. The peer is not a Qt object with a
// parent; its destructor hides the widget and has it deleted later.
std::unique_ptr<TGroupBoxPeer> TQtWidgetSet::CreateGroupBoxPeer(TCustomGroupBox& box) {
    return std::make_unique<qtws::TQtGroupBoxPeer>(box);
}
std::unique_ptr<TRadioButtonPeer> TQtWidgetSet::CreateRadioButtonPeer(TRadioButton& button) {
    return std::make_unique<qtws::TQtRadioButtonPeer>(button);
}
std::unique_ptr<TMemoPeer> TQtWidgetSet::CreateMemoPeer(TCustomMemo& memo) {
    return std::make_unique<qtws::TQtMemoPeer>(memo);
}
std::unique_ptr<TScrollBarPeer> TQtWidgetSet::CreateScrollBarPeer(TScrollBar& bar) {
    return std::make_unique<qtws::TQtScrollBarPeer>(bar);
}
std::unique_ptr<TBevelPeer> TQtWidgetSet::CreateBevelPeer(TBevel& bevel) {
    return std::make_unique<qtws::TQtBevelPeer>(bevel);
}
std::unique_ptr<TShapePeer> TQtWidgetSet::CreateShapePeer(TShape& shape) {
    return std::make_unique<qtws::TQtShapePeer>(shape);
}
std::unique_ptr<TImagePeer> TQtWidgetSet::CreateImagePeer(TImage& image) {
    return std::make_unique<qtws::TQtImagePeer>(image);
}
std::unique_ptr<TSplitterPeer> TQtWidgetSet::CreateSplitterPeer(TSplitter& splitter) {
    return std::make_unique<qtws::TQtSplitterPeer>(splitter);
}
std::unique_ptr<TSpeedButtonPeer> TQtWidgetSet::CreateSpeedButtonPeer(TSpeedButton& button) {
    return std::make_unique<qtws::TQtSpeedButtonPeer>(button);
}

// Copies the dialog's settings into a Qt dialog, runs it modally and writes the choice back.
// Returns false on cancel, without writing anything back.
bool TQtWidgetSet::RunFileDialog(TOpenDialog& dialog, bool save) {
    QFileDialog q;
    q.setWindowTitle(qtws::ToQ(dialog.GetTitle()));
    q.setDirectory(qtws::ToQ(dialog.GetInitialDir()));
    q.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const TOpenOptions options = dialog.GetOptions();
    // The order matters: multiple selection wins over ofFileMustExist, and Qt's mode for it takes
    // existing files only. When saving, neither option counts, as the file may be new.
    q.setFileMode(save                                   ? QFileDialog::AnyFile
                  : options.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                  : options.Contains(ofFileMustExist)    ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    // Qt's option is the negative of the model's, hence the "not".
    q.setOption(QFileDialog::DontConfirmOverwrite, !options.Contains(ofOverwritePrompt));
    q.setOption(QFileDialog::DontUseNativeDialog, true);
    if (!dialog.GetDefaultExt().empty()) q.setDefaultSuffix(qtws::ToQ(dialog.GetDefaultExt()));
    const QStringList filters = qtws::QtFilters(dialog.GetFilter());
    if (!filters.isEmpty()) {
        q.setNameFilters(filters);
        // The model counts filters from 1, the list from 0. Out-of-range values are pulled in:
        // with three filters, 0 selects the first and 9 the last.
        const int index =
            std::clamp<int>(dialog.GetFilterIndex() - 1, 0, static_cast<int>(filters.size()) - 1);
        q.selectNameFilter(filters[index]);
    }
    if (!dialog.GetFileName().empty()) q.selectFile(qtws::ToQ(dialog.GetFileName()));
    // A hook (a test) answers through Close: the model's choice goes to the widget.
    bool closedByModel = false;
    dialog.SetCloser([&](bool ok) {
        closedByModel = true;
        // done is protected in QFileDialog but public in QDialog, so the call goes through the
        // base. It ends the dialog directly, without the checks on the file name that accept
        // makes.
        static_cast<QDialog&>(q).done(ok ? QDialog::Accepted : QDialog::Rejected);
    });
    // A zero timer fires once exec has started its event loop, so the hook meets a dialog that is
    // already running and can be closed.
    QTimer::singleShot(0, &q, [&dialog] { Application->RunModalHook(&dialog); });
    const int result = q.exec();
    // The closer refers to q and closedByModel, which end with this function, so it must be
    // removed before any return below.
    dialog.SetCloser(nullptr);
    if (result != QDialog::Accepted) return false;
    // When the model closed the dialog, its own file name, files and filter index stand and must
    // not be overwritten by the widget's selection.
    if (!closedByModel) {
        const QStringList files = q.selectedFiles();
        dialog.GetFiles()->Clear();
        for (const QString& f : files) dialog.GetFiles()->Add(qtws::FromQ(f));
        if (!files.isEmpty()) dialog.SetFileName(qtws::FromQ(files.front()));
        // indexOf gives -1 for a filter that isn't in the list, which becomes 0; the first filter
        // becomes 1.
        dialog.SetFilterIndex(static_cast<Integer>(filters.indexOf(q.selectedNameFilter())) + 1);
    }
    return true;
}

} // namespace vcl
