/*
 * Embeds the designed form's Qt widget in a scroll area, lays a pane over it and turns gestures on
 * that pane into calls on the designer. A press picks a mode, moves update one offset from the
 * press point, and the release clears the mode and carries out the step, so a drag shows outlines
 * while the controls stay where they are. The pane works in the form's client coordinates, which
 * differ from its own by FOrigin. Update does nothing until Attach has put a form on the surface.
 */
#include "Surface.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>

#include <cstdlib>

#include <vcl/ComCtrls.h>
#include <vcl/Menus.h>
#include <vcl/Palette.h>
#include <vcl/StandIns.h>
#include <vcl/SysUtils.h>

#include "Palette.h"
#include "qt/QtWidgetSet.h"

namespace workbench::qt {

namespace {

// Side of a square handle in pixels. Half of it sticks out beyond the edge it sits on, which the
// margin in Invalidate has to cover.
constexpr int HandleSize = 6;
// A release is a drag when it lies more than this far from the press on either axis: (3, 3) is
// still a click, (4, 0) is a drag.
constexpr int DragThreshold = 3;

QRect ToQ(const vcl::TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

vcl::TPoint FromQ(const QPoint& p) {
    return vcl::Point(p.x(), p.y());
}

// The page whose tab lies under a point of the glass, nil when no tab does.
vcl::TTabSheet* TabAt(const QWidget& glass, vcl::TPageControl& pages, QPoint at) {
    QWidget* w = vcl::QtWidgetOf(pages);
    // Direct children only, so the tab bar of a page control nested in a page is not taken for
    // this one's.
    auto* bar = w != nullptr ? w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (bar == nullptr || !bar->isVisible()) return nullptr;
    // The pane and the page control sit on separate branches of the widget tree, so the point goes
    // through global coordinates. It must come in the pane's own coordinates, not the form's.
    // Beside the tabs, tabAt gives -1.
    const int index = bar->tabAt(bar->mapFromGlobal(glass.mapToGlobal(at)));
    const std::vector<vcl::TTabSheet*> tabs = pages.TabPages();
    return index >= 0 && static_cast<std::size_t>(index) < tabs.size() ? tabs[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

// The eight handles of a rectangle, clockwise from the top-left corner.
std::array<QRect, 8> Handles(const QRect& r) {
    // Qt's right() is left + width - 1, hence the + 1 at the far sides. With left 10 and width
    // 100, right() is 109: the left handles cover 7 to 12 and the right ones 107 to 112, both
    // centred on their edge.
    const int h = HandleSize, x0 = r.left() - h / 2, x1 = r.center().x() - h / 2, x2 = r.right() - h / 2 + 1,
              y0 = r.top() - h / 2, y1 = r.center().y() - h / 2, y2 = r.bottom() - h / 2 + 1;
    return {QRect(x0, y0, h, h), QRect(x1, y0, h, h), QRect(x2, y0, h, h), QRect(x2, y1, h, h),
            QRect(x2, y2, h, h), QRect(x1, y2, h, h), QRect(x0, y2, h, h), QRect(x0, y1, h, h)};
}

// The rectangle after dragging handle i by d.
QRect Resized(QRect r, int handle, QPoint d) {
    // The numbers are indices into Handles: 0, 6 and 7 lie on the left edge, 2 to 4 on the right,
    // 0 to 2 on the top, 4 to 6 on the bottom. A corner passes two of the tests and moves two
    // edges; the opposite edges stay put.
    if (handle == 0 || handle == 6 || handle == 7) r.setLeft(r.left() + d.x());
    if (handle == 2 || handle == 3 || handle == 4) r.setRight(r.right() + d.x());
    if (handle == 0 || handle == 1 || handle == 2) r.setTop(r.top() + d.y());
    if (handle == 4 || handle == 5 || handle == 6) r.setBottom(r.bottom() + d.y());
    // A handle dragged past the opposite edge leaves a negative width or height; this turns the
    // rectangle the right way round again.
    return r.normalized();
}

} // namespace

class TGlass final : public QWidget {
public:
    TGlass(TDesigner& designer, TPaletteBar& palette, QWidget* parent)
        : QWidget(parent), FDesigner(designer), FPalette(palette) {
        setObjectName("Glass");
        setFocusPolicy(Qt::StrongFocus);
        // Moves now arrive with no button down as well; mouseMoveEvent drops them while the mode
        // is None.
        setMouseTracking(true);
    }

    // Where the form's client area starts on the pane (below its menu bar): what the pane draws and
    // takes is in the form's coordinates from there.
    void SetOrigin(QPoint origin) {
        if (origin == FOrigin) return;
        FOrigin = origin;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        vcl::TCustomForm* form = FDesigner.Form();
        if (form == nullptr) return;
        p.translate(FOrigin);
        // The grid, as dots where nothing covers the form: one tile, repeated over what is exposed.
        if (FGridTile.isNull()) {
            // Transparent but for one dot in the top-left corner; made at the first paint and
            // kept.
            FGridTile = QPixmap(TDesigner::Grid, TDesigner::Grid);
            FGridTile.fill(Qt::transparent);
            QPainter t(&FGridTile);
            t.setPen(QColor(0, 0, 0, 70));
            t.drawPoint(0, 0);
        }
        // Only where the form itself shows: in its client area, not over its controls.
        const QRect exposed = e->rect().translated(-FOrigin) & ToQ(form->GetClientRect());
        QRegion bare(exposed);
        for (const vcl::TControl* c : form->ControlList()) {
            const QRect r = ToQ(c->GetBoundsRect());
            if (r.intersects(exposed)) bare -= r;
        }
        p.setClipRegion(bare);
        // The offset ties the dots to the form's origin, not to the exposed part. If the grid were
        // 8 and the exposed part began at 13, the tile would start at its column 5 and the next
        // dot fall on 16, as in a full repaint.
        p.drawTiledPixmap(exposed, FGridTile, exposed.topLeft());
        // Icons, handles and outlines may lie over controls, so they are drawn without the clip.
        p.setClipping(false);
        for (vcl::TComponent* c : form->ComponentList()) {
            if (!FDesigner.HasIcon(c)) continue;
            const vcl::TPoint at = FDesigner.IconPosition(c);
            const QRect box(at.X, at.Y, TDesigner::IconSize, TDesigner::IconSize);
            p.fillRect(box, palette().button());
            p.setPen(palette().color(QPalette::Dark));
            // A one-pixel pen makes drawRect cover one pixel more than the given width and height;
            // the - 1 keeps the frame inside the box.
            p.drawRect(box.adjusted(0, 0, -1, -1));
            // Stays null when the palette has no item for the class. Three letters of the class
            // name then stand in, from the second on: TTimer gives "Tim".
            QPixmap picture;
            if (const vcl::TPaletteItem* item = vcl::FindPaletteItem(c->ClassType()))
                picture = PalettePicture(*item);
            if (!picture.isNull())
                p.drawPixmap(box.center() - QPoint(picture.width() / 2 - 1, picture.height() / 2 - 1),
                             picture);
            else // a class without a picture (one the program lacks: the file's class) by its name
                p.drawText(box, Qt::AlignCenter,
                           QString::fromStdString(vcl::StreamedClassName(*c)).mid(1, 3));
        }
        for (vcl::TComponent* c : FDesigner.Selection()) {
            if (c == form) continue;
            const QRect r = ToQ(BoundsOf(c));
            // Black for a single selection, grey for several, where mousePressEvent looks for no
            // handles.
            const QColor handle = FDesigner.Selection().size() == 1 ? QColor(0, 0, 0) : QColor(128, 128, 128);
            for (const QRect& h : Handles(r)) p.fillRect(h, handle);
        }
        if (FMode == TMode::Move) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            for (vcl::TComponent* c : FDesigner.Selection())
                if (c != form) p.drawRect(ToQ(BoundsOf(c)).translated(FDelta).adjusted(0, 0, -1, -1));
        } else if (FMode == TMode::Resize || FMode == TMode::Band || FMode == TMode::Drop) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(Rubber().adjusted(0, 0, -1, -1));
        }
    }

    // The order of the tests decides what a press means: a class chosen in the palette wins over
    // whatever lies below, then come the handles, then the component under the mouse. Other
    // buttons leave a running drag as it is.
    void mousePressEvent(QMouseEvent* e) override {
        setFocus(Qt::MouseFocusReason);
        if (e->button() != Qt::LeftButton || FDesigner.Form() == nullptr) return;
        FStart = At(*e);
        FDelta = {};
        FMode = TMode::None;
        if (FPalette.Chosen() != nullptr) {
            FMode = TMode::Drop;
            return;
        }
        // A handle of the one selected control resizes it.
        if (FDesigner.Selection().size() == 1)
            if (auto* control = dynamic_cast<vcl::TControl*>(FDesigner.Selection().front());
                control != nullptr && control != FDesigner.Form()) {
                // Half of a handle lies outside its control, so this comes before the hit test
                // below. Each handle takes one pixel more on every side than is drawn, 8 by 8 in
                // all, and the lowest index wins where those of a small control overlap.
                const auto handles = Handles(ToQ(FDesigner.BoundsOnForm(*control)));
                for (int i = 0; i < 8; ++i)
                    if (handles[static_cast<std::size_t>(i)].adjusted(-1, -1, 1, 1).contains(FStart)) {
                        FMode = TMode::Resize;
                        FHandle = i;
                        return;
                    }
            }
        vcl::TComponent* hit = FDesigner.ComponentAt(FromQ(FStart));
        // A click on a page control's tab brings that page forward, as it does at run time.
        if (auto* pages = dynamic_cast<vcl::TPageControl*>(hit))
            if (vcl::TTabSheet* page = TabAt(*this, *pages, FStart + FOrigin)) FDesigner.ShowPage(*page);
        // The mode stays None here, so a Shift-click starts no drag.
        if (e->modifiers() & Qt::ShiftModifier) {
            FDesigner.ToggleSelection(hit);
            return;
        }
        if (hit == FDesigner.Form() || hit == nullptr) {
            FMode = TMode::Band;
            return;
        }
        // A component that is already selected keeps the others selected too, so dragging it moves
        // them together.
        if (!FDesigner.IsSelected(hit)) FDesigner.Select(hit);
        FMode = TMode::Move;
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        if (FMode == TMode::None) return;
        // Measured from the press and not from the previous move, so no rounding or lost move adds
        // up.
        FDelta = At(*e) - FStart;
        // A drag redraws its outlines, wherever they go.
        update();
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // Cleared before the step runs, so a repaint during it draws no outline. From here
        // Rubber() gives the plain rectangle between press and release, which Drop and Band want;
        // Resize works out its own below.
        const TMode mode = FMode;
        FMode = TMode::None;
        FDelta = At(*e) - FStart;
        const bool dragged = std::abs(FDelta.x()) > DragThreshold || std::abs(FDelta.y()) > DragThreshold;
        Guard([&] {
            switch (mode) {
            case TMode::Drop: {
                const QRect r = Rubber();
                const vcl::TPoint size = dragged ? vcl::Point(r.width(), r.height()) : vcl::TPoint{};
                // Read before ChooseNone clears it. The choice is dropped before the step, so a
                // Drop that throws does not leave the class chosen.
                vcl::TClass cls = FPalette.Chosen();
                FPalette.ChooseNone();
                FDesigner.Drop(cls, FromQ(dragged ? r.topLeft() : FStart), size);
                break;
            }
            case TMode::Move:
                if (dragged) FDesigner.MoveSelection(FDelta.x(), FDelta.y(), true);
                break;
            case TMode::Resize: {
                auto* control = dynamic_cast<vcl::TControl*>(FDesigner.Selection().front());
                const QRect onForm = Resized(ToQ(FDesigner.BoundsOnForm(*control)), FHandle, FDelta);
                // From form coordinates back to the parent's. A button at (10, 20) in a panel
                // whose client area starts at (100, 50) is at (110, 70) on the form, so the shift
                // is (-100, -50). Widened from 75 to 83 it is (110, 70, 83, 25) there and (10, 20,
                // 83, 25) for ResizeControl.
                const QPoint shift = QPoint(control->GetLeft(), control->GetTop()) -
                                     ToQ(FDesigner.BoundsOnForm(*control)).topLeft();
                const QRect local = onForm.translated(shift);
                FDesigner.ResizeControl(
                    control, vcl::Bounds(local.left(), local.top(), local.width(), local.height()), true);
                break;
            }
            case TMode::Band:
                if (dragged) {
                    const QRect r = Rubber();
                    FDesigner.SelectInRect(vcl::Bounds(r.left(), r.top(), r.width(), r.height()));
                } else {
                    FDesigner.Select(FDesigner.Form());
                }
                break;
            case TMode::None:
                break;
            }
        });
        // Reached after a failed step as well, since Guard catches it: the last outline has to go.
        update();
    }

    // The commands of a page control (on it or on one of its pages), of a tool bar (on it or on one of
    // its buttons) and of a menu's icon: what they hold is added there.
    void contextMenuEvent(QContextMenuEvent* e) override {
        vcl::TComponent* hit = FDesigner.ComponentAt(FromQ(e->pos() - FOrigin));
        auto* pages = dynamic_cast<vcl::TPageControl*>(hit);
        if (auto* page = dynamic_cast<vcl::TTabSheet*>(hit)) pages = page->GetPageControl();
        auto* bar = dynamic_cast<vcl::TToolBar*>(hit);
        if (auto* button = dynamic_cast<vcl::TToolButton*>(hit))
            bar = dynamic_cast<vcl::TToolBar*>(button->GetParent());
        // Lives on the stack: exec returns only when the menu has closed, so the pointers the
        // actions capture are used within this call. A hit that offers no command leaves the menu
        // empty and nothing pops up.
        QMenu menu(this);
        if (pages != nullptr)
            menu.addAction("New &page", this, [this, pages] { Guard([&] { FDesigner.NewPage(*pages); }); });
        if (hit != nullptr && dynamic_cast<vcl::TMenu*>(hit) != nullptr)
            menu.addAction("New &menu item", this,
                           [this, hit] { Guard([&] { FDesigner.NewMenuItem(*hit); }); });
        if (bar != nullptr) {
            menu.addAction("New &button", this,
                           [this, bar] { Guard([&] { FDesigner.NewToolButton(*bar, false); }); });
            menu.addAction("New &separator", this,
                           [this, bar] { Guard([&] { FDesigner.NewToolButton(*bar, true); }); });
        }
        if (!menu.isEmpty()) menu.exec(e->globalPos());
    }

    void keyPressEvent(QKeyEvent* e) override {
        int dx = 0, dy = 0;
        switch (e->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        case Qt::Key_Delete:
            Guard([&] { FDesigner.DeleteSelection(); });
            return;
        default:
            // The base class leaves the event unaccepted, so other keys travel on to the parent
            // widgets.
            QWidget::keyPressEvent(e);
            return;
        }
        Guard([&] { FDesigner.MoveSelection(dx, dy, false); });
    }

public:
    // Repaints where the selection was and where it is now (the whole pane with everything).
    void Invalidate(bool everything) {
        // In form coordinates, like FPainted. The margin of 6 more than covers the 3 pixels by
        // which handles stick out.
        QRegion now;
        for (vcl::TComponent* c : FDesigner.Selection())
            if (c != FDesigner.Form())
                now += ToQ(BoundsOf(c)).adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize);
        if (everything)
            update();
        else
            update((now + FPainted).translated(FOrigin));
        // Recorded after a full repaint too: the next call needs this place to erase the handles
        // from it.
        FPainted = now;
    }

private:
    enum class TMode { None, Drop, Move, Resize, Band };
    QRegion FPainted; // where the selection's handles were drawn, on the form

    QPoint At(const QMouseEvent& e) const { return e.position().toPoint() - FOrigin; }

    // Bounds on the form for both kinds of component: a control may sit deep inside others, and
    // one that is not a control takes up its icon's square.
    vcl::TRect BoundsOf(vcl::TComponent* c) const {
        if (auto* control = dynamic_cast<vcl::TControl*>(c)) return FDesigner.BoundsOnForm(*control);
        const vcl::TPoint at = FDesigner.IconPosition(c);
        return vcl::Bounds(at.X, at.Y, TDesigner::IconSize, TDesigner::IconSize);
    }

    // For Resize, the control's present bounds with the whole offset applied; they do not change
    // until the release. Otherwise the rectangle from press to mouse with both end points inside,
    // so 10 to 30 is 21 wide.
    QRect Rubber() const {
        if (FMode == TMode::Resize) {
            auto* control = dynamic_cast<vcl::TControl*>(FDesigner.Selection().front());
            return Resized(ToQ(FDesigner.BoundsOnForm(*control)), FHandle, FDelta);
        }
        return QRect(FStart, FStart + FDelta).normalized();
    }

    // Qt does not support exceptions that leave an event handler, so a step the designer refuses
    // is reported here. Other exception types pass through.
    template <class F>
    void Guard(F&& step) {
        try {
            step();
        } catch (const vcl::Exception& e) {
            vcl::Application->ShowException(e);
        }
    }

    TDesigner& FDesigner;
    TPaletteBar& FPalette;
    QPixmap FGridTile;
    TMode FMode = TMode::None;
    QPoint FOrigin;
    QPoint FStart, FDelta; // on the form
    // Index into Handles; has a meaning for a Resize drag alone.
    int FHandle = -1;
};

TSurface::TSurface(TDesigner& designer, TPaletteBar& palette, QWidget* parent)
    : QScrollArea(parent), FDesigner(designer), FPalette(palette), FHost(new QWidget) {
    setObjectName("Surface");
    FHost->setObjectName("SurfaceHost");
    setWidget(FHost);
    // FHost keeps the size Update gives it, and the scroll bars follow from that.
    setWidgetResizable(false);
}

TSurface::~TSurface() = default;

QWidget* TSurface::Glass() const {
    return FGlass;
}

void TSurface::Attach() {
    vcl::TCustomForm* form = FDesigner.Form();
    // Cleared first, so that each early return leaves Update with nothing to do.
    FFormWidget = nullptr;
    if (form == nullptr) {
        delete FGlass;
        FGlass = nullptr;
        FHost->resize(0, 0);
        return;
    }
    // The widget may not exist yet; QtWidgetOf needs it made.
    form->HandleNeeded();
    QWidget* w = vcl::QtWidgetOf(*form);
    if (w == nullptr) return;
    // Qt::Widget drops the window flags, which turns a top-level form into a plain child.
    // setParent also hides the widget, hence the show() below.
    w->setParent(FHost, Qt::Widget);
    w->move(8, 8);
    w->show();
    FFormWidget = w;
    // The pane lies over the form as its sibling, not among the form's own children: Qt's work for
    // an update grows with the number of siblings, and a large form has thousands of controls.
    delete FGlass;
    FGlass = new TGlass(FDesigner, FPalette, FHost);
    FGlass->show();
    Update(true);
}

void TSurface::Detach() {
    if (FFormWidget != nullptr) FFormWidget->hide();
    FFormWidget = nullptr;
    // The pane reads the form and the selection when it paints, so it must not outlive them on the
    // surface.
    delete FGlass;
    FGlass = nullptr;
}

void TSurface::Update(bool everything) {
    if (FFormWidget == nullptr || FGlass == nullptr) return;
    const QRect r = FFormWidget->geometry();
    // Room for the margin of 8 from Attach on all sides: a form of 400 by 300 gets a host of 416
    // by 316. The comparison spares the scroll area a needless layout.
    if (FHost->size() != r.size() + QSize(16, 16)) FHost->resize(r.width() + 16, r.height() + 16);
    if (FGlass->geometry() != r) FGlass->setGeometry(r);
    // Set before Invalidate, which shifts the regions to repaint by this origin.
    FGlass->SetOrigin(vcl::QtClientOffset(*FDesigner.Form()));
    FGlass->raise();
    FGlass->Invalidate(everything);
}

} // namespace workbench::qt
