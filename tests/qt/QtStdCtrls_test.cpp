// The standard controls beyond the bound ones: what their Qt widgets show.
#include "QtFixture.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <vcl/Menus.h>

#include "platform/CorpusForms.h"

namespace qttest {
namespace {

using namespace vcl;

// A form read from text into a plain TForm (stepping over what the platform lacks) and shown.
class QtStdForm : public QtFixture {
public:
    void Show(std::string_view text) {
        Read = std::make_unique<corpus_forms::TReadForm>(corpus_forms::ReadForm(text));
        Read->Form->Show();
        Pump();
    }
    void TearDown() override {
        Read.reset();
        QtFixture::TearDown();
    }
    QWidget* Window() const { return QtWidgetOf(*Read->Form); }
    QImage Picture() const { return Window()->grab().toImage(); }
    std::unique_ptr<corpus_forms::TReadForm> Read;
};

QStringList Texts(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(QtStdForm, AMainMenuIsTheWindowsMenuBarAboveTheFormsArea) {
    Show("object F: TForm\n"
         "  ClientWidth = 300\n  ClientHeight = 200\n  Menu = MainMenu1\n"
         "  object Edit1: TEdit\n    Left = 0\n    Top = 0\n    Width = 100\n    Height = 21\n  end\n"
         "  object MainMenu1: TMainMenu\n"
         "    object File1: TMenuItem\n      Caption = '&File'\n"
         "      object Open1: TMenuItem\n        Caption = '&Open'\n        ShortCut = 16463\n      end\n"
         "      object N1: TMenuItem\n        Caption = '-'\n      end\n"
         "      object Exit1: TMenuItem\n        Caption = 'E&xit'\n        Enabled = False\n      end\n"
         "    end\n"
         "  end\n"
         "end\n");
    auto* bar = Window()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Texts(bar->actions()), QStringList{"&File"});
    QMenu* file = bar->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Texts(file->actions()), (QStringList{"&Open\tCtrl+O", "-", "E&xit"}));
    EXPECT_FALSE(file->actions().back()->isEnabled());
    // The form's own area keeps its size below the bar; its controls start there.
    EXPECT_EQ(Window()->height(), 200 + bar->height());
    EXPECT_EQ(QtWidgetOf(*Read->As<TControl>("Edit1"))->y(), bar->height());

    // Changes of the tree reach the bar; a choice in it reaches the item.
    auto* open = Read->As<TMenuItem>("Open1");
    open->SetCaption("&Open...");
    bool chosen = false;
    struct TSink : TComponent {
        using TComponent::TComponent;
        bool* Flag = nullptr;
        void Clicked(TObject*) { *Flag = true; }
    } sink(nullptr);
    sink.Flag = &chosen;
    open->SetOnClick(TNotifyEvent(&sink, &TSink::Clicked));
    file = bar->actions().front()->menu();
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_EQ(file->actions().front()->text(), QStringLiteral("&Open...\tCtrl+O"));
    file->actions().front()->trigger();
    EXPECT_TRUE(chosen);

    Read->Form->SetMenu(nullptr);
    Pump();
    EXPECT_EQ(Window()->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(Window()->height(), 200);
}

} // namespace
} // namespace qttest
