// A right click shows the control's popup menu as a QMenu whose actions run the model's items; a scroll
// box shows bars that move its children on screen.
#include "QtFixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <vcl/Menus.h>
#include <vcl/StdCtrls.h>

#include <cstdlib>
#include <string>

namespace qttest {
namespace {

using namespace vcl;

class TClicks : public TComponent {
public:
    TClicks() : TComponent(nullptr) {}
    std::vector<std::string> Events;
    void Click(TObject* sender) { Events.push_back(static_cast<TComponent*>(sender)->GetName()); }
};

constexpr const char* PopupFormText = R"(object PopupForm: TForm
  Left = 30
  Top = 30
  ClientWidth = 320
  ClientHeight = 200
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 300
    Height = 180
    PopupMenu = Menu1
    object Edit1: TEdit
      Left = 10
      Top = 10
      Width = 150
      Height = 24
    end
  end
  object Menu1: TPopupMenu
    object Copy1: TMenuItem
      Caption = '&Copy'
      ShortCut = 16451
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object View1: TMenuItem
      Caption = '&View'
      object Large1: TMenuItem
        Caption = 'Large'
        Checked = True
        RadioItem = True
      end
    end
    object Hidden1: TMenuItem
      Caption = 'Hidden'
      Visible = False
    end
  end
end
)";

QStringList Texts(const QMenu& menu) {
    QStringList out;
    for (const QAction* a : menu.actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(QtFixture, ARightClickShowsThePopupMenuAndAChosenItemRunsItsClick) {
    TOwned<TCustomForm> form(static_cast<TCustomForm*>(ReadComponentFromText(PopupFormText)));
    TClicks clicks;
    auto* copy = dynamic_cast<TMenuItem*>(form->FindComponent("Copy1"));
    copy->SetOnClick(TNotifyEvent(&clicks, &TClicks::Click));
    form->Show();
    Pump();
    auto* edit = WidgetOf<QLineEdit>(*dynamic_cast<TControl*>(form->FindComponent("Edit1")));
    ASSERT_NE(edit, nullptr);

    // A right click on the edit, which has no menu of its own, through the window as the platform
    // delivers it: the panel's menu shows, where the mouse is.
    const QPoint at = edit->mapTo(edit->window(), QPoint(5, 5));
    QTest::mouseClick(edit->window()->windowHandle(), Qt::RightButton, {}, at);
    Pump();
    QMenu* menu = FQt->WidgetSet().ShownPopup();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), edit->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(Texts(*menu), (QStringList{"&Copy\tCtrl+C", "-", "&View"}));
    QMenu* view = menu->actions().at(2)->menu();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->actions().at(0)->isChecked());
    auto* panel = dynamic_cast<TPopupMenu*>(form->FindComponent("Menu1"));
    EXPECT_EQ(panel->GetPopupComponent(), form->FindComponent("Panel1"));

    // A person's click on the item: the menu closes, then the item's Click runs.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(0)).center());
    Pump();
    EXPECT_EQ(clicks.Events, (std::vector<std::string>{"Copy1"}));
    EXPECT_EQ(FQt->WidgetSet().ShownPopup(), nullptr);
    if (const char* out = std::getenv("VEMLA_POPUP_SHOT")) {
        const QPoint there = edit->mapToGlobal(QPoint(5, 5));
        panel->Popup(there.x(), there.y());
        Pump();
        QMenu* again = FQt->WidgetSet().ShownPopup();
        ASSERT_NE(again, nullptr);
        QImage picture = QtWidgetOf(*form)->grab().toImage();
        const QPoint at = QtWidgetOf(*form)->mapFromGlobal(again->pos());
        QPainter p(&picture);
        p.drawPixmap(at, again->grab());
        p.end();
        picture.save(out);
    }
    // A menu freed while it shows closes.
    panel->Popup(10, 10);
    Pump();
    ASSERT_NE(FQt->WidgetSet().ShownPopup(), nullptr);
    delete panel;
    Pump();
    EXPECT_EQ(FQt->WidgetSet().ShownPopup(), nullptr);
}

constexpr const char* ScrollFormText = R"(object ScrollForm: TForm
  Left = 30
  Top = 30
  ClientWidth = 240
  ClientHeight = 140
  object Box: TScrollBox
    Left = 10
    Top = 10
    Width = 200
    Height = 100
    object Top1: TLabel
      Left = 4
      Top = 4
      Width = 60
      Height = 13
      Caption = 'Top'
    end
    object Bottom1: TEdit
      Left = 4
      Top = 280
      Width = 120
      Height = 21
      Text = 'Bottom'
    end
  end
end
)";

TEST_F(QtFixture, AScrollBoxShowsABarThatMovesItsChildrenOnScreen) {
    TOwned<TCustomForm> form(static_cast<TCustomForm*>(ReadComponentFromText(ScrollFormText)));
    form->Show();
    Pump();
    auto& box = *dynamic_cast<TScrollBox*>(form->FindComponent("Box"));
    auto& bottom = *dynamic_cast<TControl*>(form->FindComponent("Bottom1"));
    auto* peer = dynamic_cast<qtws::TQtScrollBoxPeer*>(box.Peer());
    ASSERT_NE(peer, nullptr);
    QWidget* boxWidget = QtWidgetOf(box);
    QWidget* edit = QtWidgetOf(bottom);
    ASSERT_NE(edit, nullptr);
    QScrollBar* bar = peer->VertBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(peer->HorzBar()->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(200 - 2 - 16, 2, 16, 96));
    EXPECT_EQ(bar->maximum(), 301 - 96);
    // The form gave the edit, its only focusable control, the focus: the box scrolled it into view,
    // inside the border, at the bottom of the client area.
    EXPECT_EQ(box.GetVertScrollBar()->GetPosition(), 301 - 96);
    EXPECT_EQ(bar->value(), 301 - 96);
    EXPECT_EQ(edit->mapTo(boxWidget, QPoint(0, 0)), QPoint(2 + 4, 2 + 280 - (301 - 96)));

    // A person drags the bar: the model scrolls, the edit moves up on screen and keeps its bounds.
    bar->setValue(200);
    Pump();
    EXPECT_EQ(box.GetVertScrollBar()->GetPosition(), 200);
    EXPECT_EQ(edit->mapTo(boxWidget, QPoint(0, 0)), QPoint(2 + 4, 2 + 80));
    EXPECT_EQ(edit->geometry(), QRect(4, 280, 120, 21));
    EXPECT_EQ(bottom.GetTop(), 280);

    // The wheel over the box scrolls back: two notches, three increments each.
    QWheelEvent wheel(QPointF(20, 20), boxWidget->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(boxWidget, &wheel);
    Pump();
    EXPECT_EQ(box.GetVertScrollBar()->GetPosition(), 200 - 2 * 3 * 8);
    EXPECT_EQ(bar->value(), 200 - 2 * 3 * 8);
    EXPECT_EQ(edit->mapTo(boxWidget, QPoint(0, 0)).y(), 2 + 280 - (200 - 48));
    if (const char* out = std::getenv("VEMLA_SCROLL_SHOT")) QtWidgetOf(*form)->grab().save(out);
}

} // namespace
} // namespace qttest
