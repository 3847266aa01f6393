// A main menu shown as a window's QMenuBar. Internal to the widgetset.
#pragma once

#include <QPointer>

#include <vcl/Menus.h>

class QMenu;
class QMenuBar;
class QWidget;

namespace vcl::qtws {

// Builds the bar from the menu's tree and builds it anew after every change of the tree (menus are
// small; a rebuild keeps the bar exactly the model). A person's choice of an item goes to
// input::ChooseMenuItem. The bar lives in the window it was made for; the object stops listening
// when it is destroyed or when the menu goes away.
class TQtMenuBar {
public:
    TQtMenuBar(QWidget* window, TMainMenu& menu);
    TQtMenuBar(const TQtMenuBar&) = delete;
    TQtMenuBar& operator=(const TQtMenuBar&) = delete;
    ~TQtMenuBar();

    QMenuBar* Bar() const { return FBar; }
    TMainMenu* Menu() const { return FMenu; }
    // The bar's height as it lays itself out for the window's width.
    int Height() const;

private:
    void Rebuild();

    QPointer<QMenuBar> FBar;
    TMainMenu* FMenu;
    int FListener = 0;
};

// Fills a Qt menu with the items below parent (separators, check marks, short cuts, sub menus).
void FillQtMenu(QMenu& target, TMenuItem& parent);

// A popup menu showing as a QMenu, its items built as the menu bar builds its menus. The QMenu's
// actions name the model's items, so it closes when the menu's tree changes or the menu is freed; it
// deletes itself once closed (a person's choice closes it before the item's Click runs).
class TQtPopupMenu final : public TComponent {
public:
    // Shown at the screen position, on the side of it that the menu's Alignment says; inside the window
    // of the control that showed it, when it has one.
    TQtPopupMenu(TPopupMenu& menu, QPoint at);
    TQtPopupMenu(const TQtPopupMenu&) = delete;
    TQtPopupMenu& operator=(const TQtPopupMenu&) = delete;
    ~TQtPopupMenu() override;

    // Nil once it closed.
    QMenu* Menu() const;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void Close();

    QPointer<QMenu> FQMenu;
    TPopupMenu* FMenu;
    int FListener = 0;
};

} // namespace vcl::qtws
