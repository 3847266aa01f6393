// The form's peer: a top-level window with the form's caption, border style and title-bar buttons.
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include <vcl/Forms.h>

#include "QtMenus.h"
#include "QtPeer.h"
#include "QtWidgetSet.h"

namespace vcl::qtws {

namespace {

// The largest window a form gets, in pixels each way: as large as the largest screens, and a picture
// of it (64 MB) still fits in memory.
constexpr Int64 MaxWindowSize = 4096;

class TQtFormWidget final : public QWidget {
public:
    TQtFormWidget() : QWidget(nullptr, Qt::Window) {}
    // The person asks to close the window; the model decides (OnCloseQuery, OnClose, hide or free).
    std::function<void()> OnClose;
    // The person moved or resized the window.
    std::function<void()> OnGeometry;
    // The height of the menu bar at the top, 0 without one.
    int MenuHeight = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (OnClose) OnClose();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (auto* bar = findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->setGeometry(0, 0, width(), bar->height());
        if (event->spontaneous() && OnGeometry) OnGeometry();
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (event->spontaneous() && OnGeometry) OnGeometry();
    }
};

class TQtFormPeer final : public TQtWinPeer<TFormPeer, TQtFormWidget>, public TMenuBarHost {
public:
    explicit TQtFormPeer(TCustomForm& form) : TQtWinPeer(form, new TQtFormWidget), FForm(form) {
        TQtFormWidget* w = FWidget;
        w->setAutoFillBackground(true);
        Watch(w);
        TPeerLink* link = Link();
        w->OnClose = [link] {
            if (auto* c = static_cast<TCustomForm*>(link->Control()))
                Deliver(c, [c] { input::SystemClose(*c); }); // its box, Alt+F4, a task bar: Qt does not tell
        };
        w->OnGeometry = [link, w] {
            auto* c = static_cast<TCustomForm*>(link->Control());
            if (c == nullptr || !w->isVisible()) return;
            // The menu bar lies above the form's own area.
            QRect g = w->geometry();
            g.setHeight(g.height() - w->MenuHeight);
            if (g == QRect(c->GetLeft(), c->GetTop(), c->GetWidth(), c->GetHeight())) return;
            // The window's size is the form's: its children realign, OnResize fires.
            Deliver(c, [c, g] { c->SetBounds(g.x(), g.y(), g.width(), g.height()); });
        };
        ApplyWindowFlags();
    }

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override {
        // A window larger than any screen is cut to MaxWindowSize: its picture (and the offscreen
        // platform's backing store) would otherwise need more memory than there is.
        // The menu bar lies above the form's own area: the window is taller by its height.
        const QRect r = WidgetGeometry(left, top, width, Int64{height} + MenuHeight(), 1, MaxWindowSize);
        if (Embedded()) {
            // On a designer's surface the position is the designer's; the size is the form's.
            FWidget->resize(r.size());
            return;
        }
        if (FWidget->geometry() != r) {
            // Until it is shown the position is the form's own; then, unless the form was placed in its
            // file, the window manager's.
            if (!FShown) FWidget->move(r.topLeft());
            if (FLimited) {
                FWidget->setMinimumSize(0, 0);
                FWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                FLimited = false;
            }
            FWidget->resize(r.size());
        }
        ApplySizeLimits();
    }

    void SetText(const AnsiString& text) override { FWidget->setWindowTitle(ToQ(text)); }

    // The window grows by the bar's height, so the form's area below it keeps its size; controls made
    // after the bar are placed below it.
    void SetMainMenu(TMainMenu* menu) override {
        if (FMenuBar && FMenuBar->Menu() == menu) return;
        FMenuBar.reset();
        if (menu != nullptr) {
            FMenuBar = std::make_unique<TQtMenuBar>(FWidget, *menu);
            FMenuBar->Bar()->setGeometry(0, 0, FForm.GetWidth(), FMenuBar->Bar()->sizeHint().height());
        }
        FWidget->MenuHeight = MenuHeight();
        SetBounds(FForm.GetLeft(), FForm.GetTop(), FForm.GetWidth(), FForm.GetHeight());
    }

    QPoint ClientOffset() const override { return QPoint(0, MenuHeight()); }

    void SetVisible(bool visible) override {
        // A designed form's Visible is a value to store; its designer shows it.
        if (Embedded()) return;
        if (visible == FWidget->isVisible()) return;
        if (visible && !FShown) {
            FShown = true;
            if (FForm.GetPosition() >= poScreenCenter) {
                if (QScreen* screen = QGuiApplication::primaryScreen()) {
                    QRect r = FWidget->frameGeometry();
                    r.moveCenter(screen->availableGeometry().center());
                    FWidget->move(r.topLeft());
                }
            }
        }
        FWidget->setVisible(visible);
        if (visible) BringToFront();
    }

    void SetBorderStyle(TFormBorderStyle style) override {
        FStyle = style;
        ApplyWindowFlags();
        ApplySizeLimits();
    }

    void BeginModal() override {
        // The modality of a window takes effect when it is shown.
        const bool visible = FWidget->isVisible();
        if (visible) FWidget->hide();
        FWidget->setWindowModality(Qt::ApplicationModal);
        if (visible) FWidget->show();
    }

    void EndModal() override { FWidget->setWindowModality(Qt::NonModal); }

    void BringToFront() override {
        // Offscreen there is no stacking and no window to activate.
        if (QtIsHeadless()) return;
        FWidget->raise();
        FWidget->activateWindow();
    }

private:
    // The form is being designed and its designer has placed the widget inside one of its own.
    bool Embedded() const { return FForm.Is(csDesigning) && FWidget->parentWidget() != nullptr; }

    void ApplyWindowFlags() {
        if (Embedded()) return;
        const TBorderIcons icons = FForm.GetBorderIcons();
        Qt::WindowFlags flags;
        switch (FStyle) {
        case bsNone:
            flags = Qt::Window | Qt::FramelessWindowHint;
            break;
        case bsDialog:
            flags = Qt::Dialog;
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            flags = Qt::Tool;
            break;
        default:
            flags = Qt::Window;
            break;
        }
        if (FStyle != bsNone) {
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            const bool systemMenu = icons.Contains(biSystemMenu);
            if (systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // Dialogs and tool windows have no minimize or maximize button; the help button shows where
            // those two are absent.
            const bool framed = FStyle == bsSingle || FStyle == bsSizeable;
            if (systemMenu && framed && icons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
            if (systemMenu && framed && icons.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
            if (systemMenu && icons.Contains(biHelp) &&
                !(framed && (icons.Contains(biMinimize) || icons.Contains(biMaximize))))
                flags |= Qt::WindowContextHelpButtonHint;
        }
        if (FWidget->windowFlags() == flags) return;
        // Changing the flags of a shown window hides it; it comes back where it was.
        const bool visible = FWidget->isVisible();
        const QPoint pos = FWidget->pos();
        FWidget->setWindowFlags(flags);
        if (visible) {
            FWidget->move(pos);
            FWidget->show();
        }
    }

    // A window of a fixed border style cannot be resized by the person. Offscreen nobody resizes a
    // window, and the platform there has no size hints to pass on.
    void ApplySizeLimits() {
        const bool sizeable = FStyle == bsSizeable || FStyle == bsSizeToolWin;
        if (QtIsHeadless()) return;
        if (sizeable) {
            if (!FLimited) return;
            FWidget->setMinimumSize(0, 0);
            FWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            FLimited = false;
        } else {
            FWidget->setFixedSize(FWidget->size());
            FLimited = true;
        }
    }

    int MenuHeight() const { return FMenuBar && FMenuBar->Bar() ? FMenuBar->Bar()->height() : 0; }

    TCustomForm& FForm;
    std::unique_ptr<TQtMenuBar> FMenuBar;
    TFormBorderStyle FStyle = bsSizeable;
    bool FShown = false;
    bool FLimited = false; // the size is fixed (ApplySizeLimits)
};

} // namespace

} // namespace vcl::qtws

namespace vcl {

std::unique_ptr<TFormPeer> TQtWidgetSet::CreateFormPeer(TCustomForm& form) {
    return std::make_unique<qtws::TQtFormPeer>(form);
}

} // namespace vcl
