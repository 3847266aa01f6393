// The pictures that the common controls take from image lists, as their headless peers show them.
#include "ControlsTestSupport.h"

#include <headless/HeadlessComCtrls.h>
#include <vcl/ActnList.h>
#include <vcl/ComCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/ImgList.h>

#include <memory>
#include <ostream>

namespace vcl {
void PrintTo(const TShownImage& shown, std::ostream* os) {
    if (shown.List == nullptr)
        *os << "no picture";
    else
        *os << shown.List->GetName() << "[" << shown.Index << "]" << (shown.Greyed ? " greyed" : "");
}
} // namespace vcl

namespace comctrls_images_test {

using namespace vcl;
using headless::PeerAs;

TRasterImage Filled(std::uint32_t colour) {
    TRasterImage image;
    image.Width = 16;
    image.Height = 16;
    image.Pixels.assign(256, colour);
    return image;
}

// A form on the headless widgetset with image lists of known pictures: Icons has two (red, blue),
// Greys one, Empty none.
class Images : public ::testing::Test {
protected:
    Images() {
        SetWidgetSet(&WS);
        Form = std::make_unique<TForm>(nullptr);
        Icons = MakeList("Icons", {0xFFFF0000u, 0xFF0000FFu});
        Greys = MakeList("Greys", {0xFF808080u});
        Empty = MakeList("Empty", {});
    }
    ~Images() override {
        Form->DestroyHandle();
        Form.reset();
        SetWidgetSet(nullptr);
    }
    TImageList* MakeList(const char* name, std::initializer_list<std::uint32_t> colours) {
        auto* list = new TImageList(Form.get());
        list->SetName(name);
        for (std::uint32_t c : colours) list->Add(Filled(c));
        return list;
    }
    template <class T>
    T* Make() {
        auto* c = new T(Form.get());
        c->SetParent(Form.get());
        return c;
    }

    headless::THeadlessWidgetSet WS;
    std::unique_ptr<TForm> Form;
    TImageList* Icons = nullptr;
    TImageList* Greys = nullptr;
    TImageList* Empty = nullptr;
};

class ToolBarImages : public Images {
protected:
    TToolButton* Add(Integer imageIndex, TToolButtonStyle style = tbsButton) {
        auto* b = new TToolButton(Form.get());
        b->SetStyle(style);
        b->SetImageIndex(imageIndex);
        b->SetLeft(10000); // after the last one
        b->SetParent(Bar);
        return b;
    }
    static TShownImage Shown(const TToolButton& b, bool underMouse = false) {
        auto* peer = PeerAs<headless::THeadlessToolButtonPeer>(b);
        if (peer == nullptr) ADD_FAILURE() << "the button has no peer";
        return peer != nullptr ? peer->Shown(underMouse) : TShownImage{};
    }
    TToolBar* Bar = Make<TToolBar>();
};

TEST_F(ToolBarImages, ButtonsShowTheirPictureAndNoneOutsideTheList) {
    Bar->SetImages(Icons);
    const struct {
        Integer Index;
        TShownImage Expected;
    } cases[] = {{0, {Icons, 0}}, {1, {Icons, 1}}, {-1, {}}, {7, {}}, {2, {}}};
    std::vector<TToolButton*> buttons;
    for (const auto& c : cases) buttons.push_back(Add(c.Index));
    TToolButton* separator = Add(0, tbsSeparator);
    Form->Show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Index);
        EXPECT_EQ(Shown(*buttons[i]), cases[i].Expected);
    }
    EXPECT_EQ(Shown(*separator), TShownImage{});
    // A button that joins the bar later takes its pictures, one that moves to another bar that bar's.
    EXPECT_EQ(Shown(*Add(1)), (TShownImage{Icons, 1}));
    auto* other = Make<TToolBar>();
    other->SetImages(Greys);
    buttons[0]->SetParent(other);
    EXPECT_EQ(Shown(*buttons[0]), (TShownImage{Greys, 0}));
}

TEST_F(ToolBarImages, ChangesOfTheListsAndIndexesAreShown) {
    TToolButton* b = Add(1);
    Form->Show();
    EXPECT_EQ(Shown(*b), TShownImage{});
    Bar->SetImages(Icons);
    EXPECT_EQ(Shown(*b), (TShownImage{Icons, 1}));
    b->SetImageIndex(0);
    EXPECT_EQ(Shown(*b), (TShownImage{Icons, 0}));
    b->SetImageIndex(1);
    Bar->SetImages(Greys); // one picture: index 1 is outside it
    EXPECT_EQ(Shown(*b), TShownImage{});
    b->SetImageIndex(0);
    EXPECT_EQ(Shown(*b), (TShownImage{Greys, 0}));
    Bar->SetImages(Empty);
    EXPECT_EQ(Shown(*b), TShownImage{});
    // A list that goes away takes its pictures with it.
    Bar->SetImages(Icons);
    delete Icons;
    EXPECT_EQ(Shown(*b), TShownImage{});
    EXPECT_EQ(PeerAs<headless::THeadlessToolButtonPeer>(*b)->Images, nullptr);
}

// Pictures that come to a list, or leave it, after its controls are showing reach their peers: the
// controls follow their lists through change links, and the list's OnChange stays the program's.
TEST_F(ToolBarImages, PicturesAddedToAListLaterAreSeen) {
    int programsOnChange = 0;
    struct TCounter : TObject {
        int* Count;
        void Changed(TObject*) { ++*Count; }
    } counter;
    counter.Count = &programsOnChange;
    Icons->SetOnChange(TNotifyEvent(&counter, &decltype(counter)::Changed));
    Bar->SetImages(Icons);
    TToolButton* b = Add(2);
    auto* view = Make<TListView>();
    view->SetViewStyle(vsReport);
    view->SetSmallImages(Icons);
    auto* pages = Make<TPageControl>();
    pages->SetImages(Icons);
    Form->Show();
    auto* button = PeerAs<headless::THeadlessToolButtonPeer>(*b);
    auto* list = PeerAs<headless::THeadlessListViewPeer>(*view);
    auto* tabs = PeerAs<headless::THeadlessPageControlPeer>(*pages);
    ASSERT_TRUE(button != nullptr && list != nullptr && tabs != nullptr);
    const int buttonBefore = button->Count("ImageLists="), listBefore = list->Count("ImageLists="),
              tabsBefore = tabs->Count("Tabs=");
    Icons->Add(Filled(0xFF00FF00u));
    EXPECT_EQ(Shown(*b), (TShownImage{Icons, 2}));
    EXPECT_GT(button->Count("ImageLists="), buttonBefore);
    EXPECT_GT(list->Count("ImageLists="), listBefore);
    EXPECT_GT(tabs->Count("Tabs="), tabsBefore);
    EXPECT_EQ(programsOnChange, 1);
    // A list the bar no longer names is no longer followed.
    Bar->SetImages(Greys);
    const int after = button->Count("ImageLists=");
    Icons->Clear();
    EXPECT_EQ(button->Count("ImageLists="), after);
    // A control freed before its list, and a list freed before its control, leave nothing behind.
    delete view;
    Icons->Add(Filled(0xFF00FF00u));
    delete Icons;
    Greys->Add(Filled(0xFF000000u));
    EXPECT_EQ(Shown(*b), TShownImage{});
}

TEST_F(ToolBarImages, HotAndDisabledPicturesStandInForTheNormalOne) {
    TToolButton* first = Add(0);
    TToolButton* second = Add(1);
    Bar->SetImages(Icons);
    Bar->SetHotImages(Greys);
    Bar->SetDisabledImages(Greys);
    Form->Show();
    // Under the mouse: the hot picture where HotImages has one, else the normal one.
    EXPECT_EQ(Shown(*first, true), (TShownImage{Greys, 0}));
    EXPECT_EQ(Shown(*second, true), (TShownImage{Icons, 1}));
    EXPECT_EQ(Shown(*first), (TShownImage{Icons, 0}));
    // Disabled: DisabledImages' picture, else the normal one greyed.
    first->SetEnabled(false);
    second->SetEnabled(false);
    EXPECT_EQ(Shown(*first), (TShownImage{Greys, 0}));
    EXPECT_EQ(Shown(*second), (TShownImage{Icons, 1, true}));
    Bar->SetDisabledImages(nullptr);
    EXPECT_EQ(Shown(*first), (TShownImage{Icons, 0, true}));
    // Hot and disabled lists alone show nothing where Images has no picture.
    Bar->SetImages(nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Shown(*first, true), TShownImage{});
}

TEST_F(ToolBarImages, AButtonTakesItsActionsPicture) {
    Bar->SetImages(Icons);
    auto* action = new TAction(Form.get());
    action->SetImageIndex(1);
    TToolButton* b = Add(-1);
    b->SetAction(action);
    Form->Show();
    EXPECT_EQ(Shown(*b), (TShownImage{Icons, 1}));
    action->SetImageIndex(0);
    EXPECT_EQ(Shown(*b), (TShownImage{Icons, 0}));
    // The action's index is not the button's to store; an index of its own is.
    EXPECT_FALSE(b->IsImageIndexStored());
    b->SetImageIndex(1);
    EXPECT_TRUE(b->IsImageIndexStored());
}

// A form that names image lists of a class the program lacks reads them as stand-ins, which hold no
// pictures; nothing is drawn from them.
TEST(ToolBarImagesRead, AListOfAClassTheProgramLacksShowsNothing) {
    headless::THeadlessWidgetSet ws;
    SetWidgetSet(&ws);
    {
        const char* text = "object F: TForm\n"
                           "  object Bar: TToolBar\n"
                           "    Images = Pictures\n"
                           "    object Open: TToolButton\n"
                           "      Left = 0\n"
                           "      Top = 0\n"
                           "      ImageIndex = 0\n"
                           "    end\n"
                           "  end\n"
                           "  object Pictures: TShinyImageList\n"
                           "    Left = 8\n"
                           "  end\n"
                           "end\n";
        TReadOptions keep;
        keep.KeepUnknown = true;
        TForm form(nullptr);
        ReadComponentFromText(text, &form, keep);
        auto* bar = dynamic_cast<TToolBar*>(form.FindComponent("Bar"));
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->GetImages(), nullptr);
        EXPECT_EQ(bar->GetImages(), form.FindComponent("Pictures"));
        form.Show();
        auto* peer =
            PeerAs<headless::THeadlessToolButtonPeer>(*ObjectAs<TControl>(form.FindComponent("Open")));
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(peer->ImageIndex, 0);
        EXPECT_EQ(peer->Images, nullptr);
        EXPECT_EQ(peer->Shown(), TShownImage{});
        form.DestroyHandle();
    }
    SetWidgetSet(nullptr);
}

// The image list's pictures come from the form file with it; the tool bar names it by reference.
TEST(ToolBarImagesRead, APictureWrittenWithTheFormIsShownWhenItIsReadBack) {
    headless::THeadlessWidgetSet ws;
    SetWidgetSet(&ws);
    {
        std::string text;
        {
            TForm made(nullptr);
            made.SetName("F");
            auto* bar = new TToolBar(&made);
            bar->SetName("Bar");
            bar->SetParent(&made);
            auto* button = new TToolButton(&made);
            button->SetName("Open");
            button->SetImageIndex(1);
            button->SetParent(bar);
            // After the bar in the file: a reference fixed up once the whole form is read.
            auto* list = new TImageList(&made);
            list->SetName("Icons");
            list->Add(Filled(0xFFFF0000u));
            list->Add(Filled(0xFF00FF00u));
            bar->SetImages(list);
            text = WriteComponentToText(&made);
        }
        TForm form(nullptr);
        ReadComponentFromText(text, &form);
        form.Show();
        auto* peer =
            PeerAs<headless::THeadlessToolButtonPeer>(*ObjectAs<TControl>(form.FindComponent("Open")));
        ASSERT_NE(peer, nullptr);
        const TShownImage shown = peer->Shown();
        ASSERT_NE(shown.List, nullptr);
        EXPECT_EQ(shown.List, form.FindComponent("Icons"));
        EXPECT_EQ(PictureAt(shown.List, shown.Index)->Pixel(3, 3), 0xFF00FF00u);
        form.DestroyHandle();
    }
    SetWidgetSet(nullptr);
}

TEST_F(Images, ListViewItemsShowTheListOfTheirViewStyle) {
    auto* view = Make<TListView>();
    view->GetItems()->Add({"a", {}, 0, 0});
    view->GetItems()->Add({"b", {}, 1, -1});
    view->GetItems()->Add({"c", {}, 5, 3});
    view->SetSmallImages(Greys);
    view->SetLargeImages(Icons);
    view->SetStateImages(Greys);
    Form->Show();
    auto* peer = PeerAs<headless::THeadlessListViewPeer>(*view);
    ASSERT_NE(peer, nullptr);
    // Icons: LargeImages.
    EXPECT_EQ(peer->ItemImage(0), (TShownImage{Icons, 0}));
    EXPECT_EQ(peer->ItemImage(1), (TShownImage{Icons, 1}));
    EXPECT_EQ(peer->ItemImage(2), TShownImage{});
    // The other styles: SmallImages, which has no second picture.
    for (TViewStyle style : {vsSmallIcon, vsList, vsReport}) {
        SCOPED_TRACE(static_cast<int>(style));
        view->SetViewStyle(style);
        EXPECT_EQ(peer->ItemImage(0), (TShownImage{Greys, 0}));
        EXPECT_EQ(peer->ItemImage(1), TShownImage{});
    }
    EXPECT_EQ(peer->ItemStateImage(0), (TShownImage{Greys, 0}));
    EXPECT_EQ(peer->ItemStateImage(1), TShownImage{});
    EXPECT_EQ(peer->ItemStateImage(2), TShownImage{});
    // A changed item and a changed list are seen.
    view->GetItems()->Put(1, {"b", {}, 0, -1});
    EXPECT_EQ(peer->ItemImage(1), (TShownImage{Greys, 0}));
    view->SetSmallImages(Icons);
    EXPECT_EQ(peer->ItemImage(1), (TShownImage{Icons, 0}));
    delete Icons;
    EXPECT_EQ(peer->ItemImage(1), TShownImage{});
    EXPECT_EQ(peer->LargeImages, nullptr);
}

TEST_F(Images, TreeNodesShowTheirPictures) {
    auto* tree = Make<TTreeView>();
    tree->GetItems()->SetRoots(
        {{"top", 1, 0, -1, -1, {{"leaf", 0, 1, -1, -1, {}}, {"far", 9, 9, -1, -1, {}}}}});
    Form->Show();
    auto* peer = PeerAs<headless::THeadlessTreeViewPeer>(*tree);
    ASSERT_NE(peer, nullptr);
    const TTreeNode& top = peer->Roots.at(0);
    EXPECT_EQ(peer->NodeImage(top), TShownImage{});
    tree->SetImages(Icons);
    const TTreeNode& root = peer->Roots.at(0);
    EXPECT_EQ(peer->NodeImage(root), (TShownImage{Icons, 1}));
    EXPECT_EQ(peer->NodeImage(root, true), (TShownImage{Icons, 0}));
    EXPECT_EQ(peer->NodeImage(root.Children.at(0)), (TShownImage{Icons, 0}));
    EXPECT_EQ(peer->NodeImage(root.Children.at(1)), TShownImage{});
    tree->SetImages(Empty);
    EXPECT_EQ(peer->NodeImage(peer->Roots.at(0)), TShownImage{});
}

TEST_F(Images, TabsShowTheirSheetsPictures) {
    auto* pages = Make<TPageControl>();
    std::vector<TTabSheet*> sheets;
    for (Integer index : {1, 0, 4}) {
        auto* sheet = new TTabSheet(Form.get());
        sheet->SetImageIndex(index);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    pages->SetImages(Icons);
    Form->Show();
    auto* peer = PeerAs<headless::THeadlessPageControlPeer>(*pages);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->TabImage(0), (TShownImage{Icons, 1}));
    EXPECT_EQ(peer->TabImage(1), (TShownImage{Icons, 0}));
    EXPECT_EQ(peer->TabImage(2), TShownImage{});
    // A sheet's new index, and a hidden tab: the pictures follow the visible tabs.
    sheets[2]->SetImageIndex(1);
    EXPECT_EQ(peer->TabImage(2), (TShownImage{Icons, 1}));
    sheets[0]->SetTabVisible(false);
    EXPECT_EQ(peer->TabImage(0), (TShownImage{Icons, 0}));
    EXPECT_EQ(peer->TabImage(1), (TShownImage{Icons, 1}));
    pages->SetImages(Form->FindComponent("Greys"));
    EXPECT_EQ(peer->TabImage(0), (TShownImage{Greys, 0}));
    EXPECT_EQ(peer->TabImage(1), TShownImage{});
    delete Greys;
    EXPECT_EQ(peer->TabImage(0), TShownImage{});
}

} // namespace comctrls_images_test
