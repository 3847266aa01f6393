// Main menus as menu bars.
#include "QtMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <vcl/ComCtrlsPeers.h>

#include "QtPeer.h"
#include "QtStdCtrlPeers.h"
#include "QtWidgetSet.h"

namespace vcl::qtws {

namespace {

// Captions keep their accelerators: Qt's '&' means what the platform's does.
QString MenuCaption(const TMenuItem& item) {
    return ToQ(item.GetCaption());
}

void Connect(QAction* action, TMenuItem& item) {
    // An item that goes away leaves its parent, which rebuilds the bar: its action goes with it.
    QObject::connect(action, &QAction::triggered, action,
                     [&item] { Deliver(nullptr, [&item] { input::ChooseMenuItem(item); }); });
}

void AddItem(QMenu& target, TMenuItem& item) {
    if (!item.GetVisible()) return;
    if (item.IsLine()) {
        target.addSeparator();
        return;
    }
    if (item.Count() > 0) {
        QMenu* sub = target.addMenu(MenuCaption(item));
        sub->setEnabled(item.GetEnabled());
        FillQtMenu(*sub, item);
        return;
    }
    QAction* action = target.addAction(MenuCaption(item));
    action->setEnabled(item.GetEnabled());
    action->setCheckable(item.GetChecked() || item.GetAutoCheck() || item.GetRadioItem());
    action->setChecked(item.GetChecked());
    const AnsiString shortCut = ShortCutToText(item.GetShortCut());
    // Shown beside the caption; the model dispatches short cuts itself.
    if (!shortCut.empty()) action->setText(MenuCaption(item) + "\t" + ToQ(shortCut));
    if (item.GetDefault()) {
        QFont f = action->font();
        f.setBold(true);
        action->setFont(f);
    }
    action->setToolTip(ToQ(item.GetHint()));
    // The picture: the menu's image, else the item's own bitmap.
    const TMenu* menu = item.GetParentMenu();
    const TRasterImage* picture =
        PictureAt(menu != nullptr ? menu->GetImages() : nullptr, item.GetImageIndex());
    const QImage icon = picture != nullptr ? ToQImage(*picture) : GraphicImage(item.GetBitmap());
    if (!icon.isNull()) action->setIcon(QIcon(QPixmap::fromImage(icon)));
    Connect(action, item);
}

} // namespace

void FillQtMenu(QMenu& target, TMenuItem& parent) {
    for (int i = 0; i < parent.Count(); ++i) AddItem(target, *parent.Items(i));
}

TQtMenuBar::TQtMenuBar(QWidget* window, TMainMenu& menu) : FBar(new QMenuBar(window)), FMenu(&menu) {
    FBar->setNativeMenuBar(false);
    FListener = FMenu->AddListener([this](TMenuItem*) { Rebuild(); });
    Rebuild();
    FBar->show();
}

TQtMenuBar::~TQtMenuBar() {
    // A menu that is being freed has dropped its listeners already.
    if (!FMenu->Is(csDestroying)) FMenu->RemoveListener(FListener);
    if (FBar) FBar->deleteLater();
}

int TQtMenuBar::Height() const {
    return FBar ? FBar->heightForWidth(FBar->width()) > 0 ? FBar->heightForWidth(FBar->width())
                                                          : FBar->sizeHint().height()
                : 0;
}

void TQtMenuBar::Rebuild() {
    if (!FBar) return;
    FBar->clear();
    TMenuItem& root = *FMenu->GetItems();
    for (int i = 0; i < root.Count(); ++i) {
        TMenuItem& item = *root.Items(i);
        if (!item.GetVisible()) continue;
        if (item.Count() == 0) {
            // A top-level item without children is a command on the bar itself.
            QAction* action = FBar->addAction(MenuCaption(item));
            action->setEnabled(item.GetEnabled());
            Connect(action, item);
            continue;
        }
        QMenu* sub = FBar->addMenu(MenuCaption(item));
        sub->setEnabled(item.GetEnabled());
        FillQtMenu(*sub, item);
    }
}

// ---------------------------------------------------------------------------------------------------
// Popup menus

TQtPopupMenu::TQtPopupMenu(TPopupMenu& menu, QPoint at) : TComponent(nullptr), FMenu(&menu) {
    auto* control = dynamic_cast<TControl*>(menu.GetPopupComponent());
    QWidget* owner = control != nullptr ? QtWidgetOf(*control) : nullptr;
    FQMenu = new QMenu(owner);
    FQMenu->setObjectName(ToQ(menu.GetName()));
    FillQtMenu(*FQMenu, *menu.GetItems());
    // Deleted later, never inside the signal of one of its own actions.
    QObject::connect(FQMenu, &QMenu::aboutToHide, FQMenu, &QObject::deleteLater);
    FMenu->FreeNotification(this);
    FListener = FMenu->AddListener([this](TMenuItem*) { Close(); });
    const int width = FQMenu->sizeHint().width();
    if (menu.GetAlignment() == paRight) at.rx() -= width;
    if (menu.GetAlignment() == paCenter) at.rx() -= width / 2;
    FQMenu->popup(at);
}

TQtPopupMenu::~TQtPopupMenu() {
    if (FMenu != nullptr) {
        FMenu->RemoveListener(FListener);
        FMenu->RemoveFreeNotification(this);
    }
    Close();
}

QMenu* TQtPopupMenu::Menu() const {
    return FQMenu && FQMenu->isVisible() ? FQMenu.data() : nullptr;
}

void TQtPopupMenu::Close() {
    if (!FQMenu) return;
    QMenu* menu = FQMenu;
    FQMenu = nullptr;
    // Hiding runs aboutToHide, which deletes it later; one never shown is deleted later too.
    menu->hide();
    menu->deleteLater();
}

void TQtPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || AComponent != FMenu) return;
    // A menu being freed has dropped its listeners already.
    FMenu = nullptr;
    Close();
}

} // namespace vcl::qtws

namespace vcl {

TQtWidgetSet::TQtWidgetSet() = default;
TQtWidgetSet::~TQtWidgetSet() = default;

void TQtWidgetSet::ShowPopupMenu(TPopupMenu& menu, Integer x, Integer y) {
    FPopup.reset();
    FPopup = std::make_unique<qtws::TQtPopupMenu>(menu, QPoint(x, y));
}

QMenu* TQtWidgetSet::ShownPopup() const {
    return FPopup != nullptr ? FPopup->Menu() : nullptr;
}

} // namespace vcl
