// The common controls drawn by the Qt widgetset, on the offscreen platform.
#include "QtFixture.h"

#include <QHeaderView>
#include <QImage>
#include <QProgressBar>
#include <QSlider>
#include <QTreeWidget>

#include <cstdlib>
#include <string>

#include <vcl/ComCtrls.h>
#include <vcl/Grids.h>
#include <vcl/ImgList.h>

#include <qt/QtComCtrlsPeers.h>
#include <qt/QtGridsPeers.h>

namespace qttest {

using namespace vcl;

namespace {

// The tests depend on these numbers. The bar's ButtonWidth of 60 puts Gap at 60, and Gap's width
// of 8 puts Plain at 68. Values left out, such as the height of a tool button or the step of the
// progress bar, are the components' defaults, and some tests check those too. ActivePage names a
// sheet that is declared further down, so the reference can be resolved only once that sheet has
// been read.
const char* const CommonFormText = R"(object CommonForm: TForm
  Left = 0
  Top = 0
  ClientHeight = 300
  ClientWidth = 400
  Font.Height = -12
  Font.Name = 'Sans Serif'
  object Bar: TToolBar
    Caption = 'Bar'
    ButtonWidth = 60
    Flat = True
    object Bold: TToolButton
      Left = 0
      Top = 0
      Caption = 'Bold'
      Style = tbsCheck
    end
    object Gap: TToolButton
      Left = 60
      Top = 0
      Width = 8
      Style = tbsDivider
    end
    object Plain: TToolButton
      Left = 68
      Top = 0
      Caption = 'Plain'
    end
  end
  object Pages: TPageControl
    Left = 8
    Top = 40
    Width = 289
    Height = 193
    ActivePage = First
    TabOrder = 1
    object First: TTabSheet
      Caption = '&First'
      object Name1: TEdit
        Left = 8
        Top = 8
        Width = 120
        Height = 24
        TabOrder = 0
      end
    end
    object Second: TTabSheet
      Caption = 'Second'
      object Slider: TTrackBar
        Left = 8
        Top = 8
        Width = 200
        Height = 45
        Max = 20
        Position = 5
        TabOrder = 0
      end
    end
  end
  object Progress: TProgressBar
    Left = 8
    Top = 240
    Width = 289
    Height = 16
    Position = 30
    TabOrder = 2
  end
  object Status: TStatusBar
    SimplePanel = False
    Panels = <
      item
        Text = 'Ready'
        Width = 120
      end
      item
        Text = 'Line 1'
        Width = 80
      end>
  end
end
)";

class QtCommonForm : public QtFixture {
public:
    // The base fixture is set up first. The text is then read into a form made here, which becomes
    // the root, and the form is shown so that the tests find widgets to look at.
    void SetUp() override {
        QtFixture::SetUp();
        Form.reset(static_cast<TForm*>(ReadComponentFromText(CommonFormText, new TForm(nullptr))));
        Form->Show();
        Pump();
    }
    // The reverse order of SetUp: the form and its widgets go while the base fixture is still up.
    void TearDown() override {
        Form.reset();
        QtFixture::TearDown();
    }
    // Finds a component of the form text by its name. The name must exist there, as the result of
    // FindComponent is dereferenced at once; a component of another type than T makes the cast
    // throw std::bad_cast.
    template <class T>
    T& Get(const char* name) const {
        return dynamic_cast<T&>(*Form->FindComponent(name));
    }
    // Owns the form and, through it, the components that Get returns, so those references hold
    // until TearDown.
    TOwned<TForm> Form;
};

} // namespace

TEST_F(QtCommonForm, PageControlShowsItsTabsAndOnlyTheActivePage) {
    auto& pages = Get<TPageControl>("Pages");
    auto* widget = WidgetOf<qtws::TQtPageControlWidget>(pages);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->Tabs->count(), 2);
    // The caption in the form text is '&First': the ampersand marks the access key and is not part
    // of the text shown.
    EXPECT_EQ(widget->Tabs->tabText(0), QStringLiteral("First"));
    EXPECT_EQ(widget->Tabs->currentIndex(), 0);
    QWidget* first = QtWidgetOf(Get<TTabSheet>("First"));
    // The second page is laid out even while it is hidden. From the control's 289 x 193 it gets
    // 289 - 4 - 4 = 281 in width and 193 - 24 - 4 = 165 in height.
    QWidget* second = QtWidgetOf(Get<TTabSheet>("Second"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // The page fills the frame below the tabs.
    EXPECT_EQ(second->geometry(), QRect(4, 24, 281, 165));

    // A person's click on the second tab goes to the model, which shows the page.
    QTest::mouseClick(widget->Tabs, Qt::LeftButton, {}, widget->Tabs->tabRect(1).center());
    Pump();
    EXPECT_EQ(pages.GetActivePage(), &Get<TTabSheet>("Second"));
    EXPECT_EQ(widget->Tabs->currentIndex(), 1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    // The active tab is drawn apart from the others.
    const QImage image = widget->grab().toImage();
    // tabRect counts from the corner of the tab bar, the grabbed image from the corner of the
    // whole widget; adding the bar's position turns one into the other.
    const QRect active = widget->Tabs->tabRect(1).translated(widget->Tabs->pos());
    const QRect other = widget->Tabs->tabRect(0).translated(widget->Tabs->pos());
    EXPECT_NE(image.pixel(active.center().x(), active.top() + 3),
              image.pixel(other.center().x(), other.top() + 3));
}

TEST_F(QtCommonForm, ToolButtonsShowCaptionsAndTheirDownState) {
    auto& bold = Get<TToolButton>("Bold");
    auto* w = WidgetOf<qtws::TQtToolButtonWidget>(bold);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text(), QStringLiteral("Bold"));
    // The bar has Flat = True, which a Qt button shows as autoRaise: its frame appears under the
    // mouse.
    EXPECT_TRUE(w->autoRaise());
    // The form text gives Bold no size: the 60 comes from the bar's ButtonWidth, the 22 is the
    // default height.
    EXPECT_EQ(w->geometry(), QRect(0, 0, 60, 22));
    // Bold has the style tbsCheck, so one click leaves it down, and the model and the widget must
    // agree on that.
    QTest::mouseClick(w, Qt::LeftButton);
    Pump();
    EXPECT_TRUE(bold.GetDown());
    EXPECT_TRUE(w->isChecked());
    // A plain button is never left down.
    auto* plain = WidgetOf<qtws::TQtToolButtonWidget>(Get<TToolButton>("Plain"));
    QTest::mouseClick(plain, Qt::LeftButton);
    Pump();
    EXPECT_FALSE(plain->isChecked());
    // A divider is a line, not a button: its middle is drawn darker than its edge.
    auto* gap = WidgetOf<qtws::TQtToolButtonWidget>(Get<TToolButton>("Gap"));
    // With Gap's width of 8 the line is looked for in column 8 / 2 - 1 = 3 and compared with
    // column 0 of the same row.
    const QImage image = gap->grab().toImage();
    EXPECT_NE(image.pixel(gap->width() / 2 - 1, 10), image.pixel(0, 10));
}

namespace {
// An image list of 16 x 16 pictures, each of one colour.
TImageList* ColourList(TComponent* owner, std::initializer_list<std::uint32_t> colours) {
    // The owner frees the list, so the tests keep a plain pointer and do not delete it.
    auto* images = new TImageList(owner);
    for (std::uint32_t colour : colours) {
        TRasterImage picture;
        picture.Width = picture.Height = 16;
        // 256 is 16 x 16, one value for each pixel, and must change with the size above. The value
        // holds alpha, red, green and blue from the top byte down: 0xFF00C000 is the opaque green
        // that a test compares with QColor(0, 192, 0).
        picture.Pixels.assign(256, colour);
        images->Add(picture);
    }
    return images;
}

// How many pixels of the image have the colour.
int CountOf(const QImage& image, QColor colour) {
    // The comparison is exact, so a blended, scaled or cut-off picture gives a smaller count. A 16
    // x 16 picture drawn whole and unscaled gives 256, provided that one logical pixel is one
    // image pixel.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}
} // namespace

TEST_F(QtCommonForm, ToolButtonsDrawTheirPicturesFromTheBarsImageList) {
    auto* images = ColourList(Form.get(), {0xFFFF0000u, 0xFF00C000u});
    auto& bar = Get<TToolBar>("Bar");
    auto& plain = Get<TToolButton>("Plain");
    auto* w = WidgetOf<qtws::TQtToolButtonWidget>(plain);
    ASSERT_NE(w, nullptr);
    const QColor red(255, 0, 0), green(0, 192, 0);
    // Pump comes before the grab so that changes made to the model have reached the button when it
    // is painted.
    auto grab = [&] {
        Pump();
        return w->grab().toImage();
    };
    // No picture yet: the caption alone.
    EXPECT_EQ(CountOf(grab(), red), 0);
    // Index 1 picks the second colour of the list, the green one; the red at index 0 must not
    // show.
    bar.SetImages(images);
    plain.SetImageIndex(1);
    QImage image = grab();
    EXPECT_EQ(CountOf(image, green), 256);
    EXPECT_EQ(CountOf(image, red), 0);
    // Centred, without the caption (the bar shows none).
    EXPECT_EQ(image.pixelColor(w->width() / 2, w->height() / 2), green);
    EXPECT_EQ(w->toolButtonStyle(), Qt::ToolButtonIconOnly);
    plain.SetImageIndex(0);
    EXPECT_EQ(CountOf(grab(), red), 256);
    // Outside the list: nothing, and the caption is back.
    plain.SetImageIndex(7);
    image = grab();
    // Neither count can be negative, so a sum of 0 means that both colours are gone.
    EXPECT_EQ(CountOf(image, red) + CountOf(image, green), 0);
    EXPECT_EQ(w->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // Disabled without DisabledImages: the picture greyed, no longer red.
    plain.SetImageIndex(0);
    plain.SetEnabled(false);
    image = grab();
    EXPECT_EQ(CountOf(image, red), 0);
    // A button that had lost its picture would also have no red pixels; this check shows that the
    // picture is still there and has changed its colour.
    EXPECT_FALSE(w->icon().isNull());
    plain.SetEnabled(true);
    // Under the mouse of a flat bar: the hot picture.
    bar.SetHotImages(ColourList(Form.get(), {0xFFFFFFFFu}));
    // The hot list holds a single picture, and the button's index is still 0, so the white one is
    // expected.
    QTest::mouseMove(w, QPoint(w->width() / 2, w->height() / 2));
    image = grab();
    EXPECT_TRUE(w->underMouse());
    EXPECT_EQ(CountOf(image, red), 0);
    EXPECT_EQ(image.pixelColor(w->width() / 2, w->height() / 2), QColor(Qt::white));
    // Takes the mouse off the button, to the right end of its parent. Plain ends at 68 + 60 = 128,
    // far from there, and the normal picture must come back.
    QTest::mouseMove(w->parentWidget(), QPoint(w->parentWidget()->width() - 2, 2));
    EXPECT_EQ(CountOf(grab(), red), 256);
    // With captions shown, the picture and the caption beside it both fit the button.
    bar.SetShowCaptions(true);
    bar.SetList(true);
    image = grab();
    // The full 256 pixels show that the caption does not cover or cut off any part of the picture.
    EXPECT_EQ(CountOf(image, red), 256);
    EXPECT_EQ(w->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST_F(QtCommonForm, TrackAndProgressBarsFollowTheModelAndAPersonsKeys) {
    auto& pages = Get<TPageControl>("Pages");
    // The slider is on the second page, which is hidden at first; a widget must be visible to take
    // the keyboard focus.
    pages.SetActivePageIndex(1);
    Pump();
    auto& track = Get<TTrackBar>("Slider");
    auto* slider = WidgetOf<QSlider>(track);
    ASSERT_NE(slider, nullptr);
    // The form text sets Max = 20 but no Min, so the 0 is the default.
    EXPECT_EQ(std::make_pair(slider->minimum(), slider->maximum()), std::make_pair(0, 20));
    EXPECT_EQ(slider->value(), 5);
    slider->setFocus();
    // One key press is one line step: from the 5 of the form text to 6.
    QTest::keyClick(slider, Qt::Key_Right);
    Pump();
    EXPECT_EQ(track.GetPosition(), 6);
    EXPECT_EQ(slider->value(), 6);
    // A drag moves the slider; the model takes the value.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Pump();
    // The size of a page step is not set in the form text, so the model is compared with the
    // slider and not with a fixed number.
    EXPECT_EQ(track.GetPosition(), slider->value());
    // The position is above 4 by now, so the lower maximum must pull it down to 4. The slider
    // follows at once, without a Pump.
    track.SetMax(4);
    EXPECT_EQ(slider->value(), 4);

    auto& progress = Get<TProgressBar>("Progress");
    auto* bar = WidgetOf<QProgressBar>(progress);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 30);
    // The form text sets no step, so the default of 10 applies: 30 + 10 = 40.
    progress.StepIt();
    EXPECT_EQ(bar->value(), 40);
}

TEST_F(QtCommonForm, StatusBarDrawsItsPanelsAlongTheBottom) {
    auto& status = Get<TStatusBar>("Status");
    auto* w = WidgetOf<qtws::TQtStatusBarWidget>(status);
    ASSERT_NE(w, nullptr);
    // The bar takes the full client width of 400 and sits at 300 - 19 = 281; its height of 19 is
    // the default.
    EXPECT_EQ(w->geometry(), QRect(0, 300 - 19, 400, 19));
    ASSERT_EQ(w->Fields.size(), 2u);
    // The text of a panel is drawn inside its bevel: an empty text leaves the field blank.
    auto fieldImage = [&] { return w->grab().toImage().copy(2, 3, 110, 14); };
    // The copied part covers columns 2 to 111 and rows 3 to 16 of the bar, which lies within the
    // first panel, 120 wide. Both images must be taken from the same place to be comparable.
    const QImage withText = fieldImage();
    status.GetPanels()->Items(0)->SetText("");
    Pump();
    const QImage blank = fieldImage();
    EXPECT_NE(withText, blank);
    // One pixel of the blank field serves as the background; every fifth pixel of the same row
    // must match it, so a remainder of the old text on that row would show up.
    const QRgb background = blank.pixel(50, 7);
    for (int x = 0; x < blank.width(); x += 5) EXPECT_EQ(blank.pixel(x, 7), background);
}

TEST_F(QtFixture, StringGridDrawsHeadingsCellsAndTheSelectedRow) {
    TOwned<TForm> form(new TForm(nullptr));
    auto* grid = new TStringGrid(form.get());
    grid->SetParent(form.get());
    grid->SetBounds(0, 0, 300, 150);
    // The union keeps the default options and adds row selection to them.
    grid->SetOptions(grid->GetOptions() + TGridOptions{goRowSelect});
    grid->SetCell(1, 1, "Wide text");
    form->Show();
    Pump();
    auto* w = WidgetOf<qtws::TQtGridWidget>(*grid);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Cells[1][1], QStringLiteral("Wide text"));

    // A click on a cell goes to the model; the current row is drawn in the highlight, fixed cells and
    // other rows are not.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->CellRect(2, 3).center());
    Pump();
    EXPECT_EQ(std::make_pair(grid->GetCol(), grid->GetRow()), std::make_pair(2, 3));
    const QImage image = w->grab().toImage();
    const QRgb highlight = w->palette().color(QPalette::Highlight).rgb();
    // Takes the pixel in the middle of a cell. The cells looked at below hold no text, as only
    // cell (1, 1) was filled, so the pixel shows the fill of the cell.
    auto at = [&](int col, int row) { return image.pixel(w->CellRect(col, row).center()); };
    // The click was in column 2; columns 1 and 4 are highlighted because goRowSelect extends the
    // selection over the row, though not over the fixed column 0.
    EXPECT_EQ(at(1, 3), highlight);
    EXPECT_EQ(at(4, 3), highlight);
    EXPECT_NE(at(1, 2), highlight);
    EXPECT_NE(at(0, 3), highlight);
    EXPECT_NE(at(0, 3), at(1, 2)); // a heading is drawn apart from a cell
}

TEST_F(QtFixture, ListAndTreeViewsShowTheirItemsAndAClickSelects) {
    TOwned<TForm> form(new TForm(nullptr));
    auto* view = new TListView(form.get());
    view->SetParent(form.get());
    view->SetBounds(0, 0, 200, 120);
    view->SetViewStyle(vsReport);
    view->GetColumns()->Add()->SetCaption("Name");
    view->GetColumns()->Add()->SetCaption("Size");
    // The caption goes to column 0 and the strings in the inner braces to the columns after it, so
    // "12 KB" is found at text(1).
    view->GetItems()->Add({"readme", {"12 KB"}, 0});
    view->GetItems()->Add({"notes", {"3 KB"}, 0});
    auto* tree = new TTreeView(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(210, 0, 150, 120);
    tree->GetItems()->SetRoots({{"root", 0, 0, -1, -1, {{"child", 0, 0, -1, -1, {}}}}});
    form->Show();
    Pump();

    auto* list = WidgetOf<QTreeWidget>(*view);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("12 KB"));
    EXPECT_TRUE(list->header()->isVisible());
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Size"));
    // visualItemRect counts from the corner of the viewport, so the click has to be sent to the
    // viewport and not to the list itself.
    const QRect second = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    Pump();
    EXPECT_EQ(view->GetItemIndex(), 1);
    // The selection is a background brush set on the item, which is why it can be read back here
    // without painting.
    EXPECT_EQ(list->topLevelItem(1)->background(0).color(), list->palette().color(QPalette::Highlight));
    // Not a report: no column headers.
    view->SetViewStyle(vsList);
    EXPECT_FALSE(list->header()->isVisible());

    auto* nodes = WidgetOf<QTreeWidget>(*tree);
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->topLevelItemCount(), 1);
    ASSERT_EQ(nodes->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(nodes->topLevelItem(0)->child(0)->text(0), QStringLiteral("child"));
    // Nothing in this test expands the root or sets an indent: an open root and 19 pixels are what
    // the widget shows from the start.
    EXPECT_TRUE(nodes->topLevelItem(0)->isExpanded());
    EXPECT_EQ(nodes->indentation(), 19);
}

// The header takes its captions and widths in one go, and the selection is painted in every column, also
// in columns added later; only the items whose selection changes are painted again.
TEST_F(QtFixture, AListViewsHeaderTakesItsColumnsAndTheSelectionSpansThem) {
    TOwned<TForm> form(new TForm(nullptr));
    auto* view = new TListView(form.get());
    view->SetParent(form.get());
    view->SetBounds(0, 0, 200, 120);
    view->SetViewStyle(vsReport);
    for (int i = 0; i < 3000; ++i) {
        auto* column = view->GetColumns()->Add();
        column->SetCaption("c" + std::to_string(i));
        // The widths run from 40 to 44 and start again, so a width given to the wrong column is
        // noticed: column 1 gets 41, column 2999 gets 40 + 4 = 44.
        column->SetWidth(40 + i % 5);
    }
    view->GetItems()->Add({"first", {}, 0});
    view->GetItems()->Add({"second", {}, 0});
    auto* plain = new TListView(form.get()); // no columns: the captions in one
    plain->SetParent(form.get());
    plain->SetBounds(0, 130, 200, 60);
    plain->GetItems()->Add({"only", {}, 0});
    form->Show();
    Pump();

    auto* list = WidgetOf<QTreeWidget>(*view);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 3000);
    EXPECT_EQ(list->headerItem()->text(2999), QStringLiteral("c2999"));
    EXPECT_EQ(list->columnWidth(2999), 40 + 2999 % 5);
    EXPECT_EQ(list->columnWidth(1), 41);
    const QColor highlight = list->palette().color(QPalette::Highlight);
    // The item is selected before the extra column is added, so the new column has to take over a
    // selection that already exists.
    view->SetItemIndex(1);
    view->GetColumns()->Add()->SetCaption("later");
    Pump();
    ASSERT_EQ(list->columnCount(), 3001);
    // The first column, the last of the original 3000 and the one added later.
    for (int c : {0, 2999, 3000}) EXPECT_EQ(list->topLevelItem(1)->background(c).color(), highlight) << c;
    view->SetItemIndex(0);
    Pump();
    EXPECT_EQ(list->topLevelItem(0)->background(3000).color(), highlight);
    // An item that loses the selection has its brush removed, not replaced by another colour, in
    // the late column as well as in the first.
    EXPECT_EQ(list->topLevelItem(1)->background(3000).style(), Qt::NoBrush);
    EXPECT_EQ(list->topLevelItem(1)->background(0).style(), Qt::NoBrush);
    // and the rows are painted so
    const QImage picture = list->viewport()->grab().toImage();
    const QRect row0 = list->visualItemRect(list->topLevelItem(0));
    const QRect row1 = list->visualItemRect(list->topLevelItem(1));
    auto highlighted = [&](const QRect& row) { // the style shades the colour a little
        // Column 0 is 40 wide, so the sample is taken at x = 37, near its right edge, in the
        // middle of the row.
        const QColor c = picture.pixelColor(list->columnWidth(0) - 3, row.center().y());
        // The differences of red, green and blue are added up and may reach 12 in all; an exact
        // comparison would fail on the style's shading.
        return std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                   std::abs(c.blue() - highlight.blue()) <=
               12;
    };
    EXPECT_TRUE(highlighted(row0));
    EXPECT_FALSE(highlighted(row1));

    auto* one = WidgetOf<QTreeWidget>(*plain);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->columnCount(), 1);
    EXPECT_EQ(one->topLevelItem(0)->text(0), QStringLiteral("only"));
}

// Each tab added to a tab bar lays out the tabs before it: the bar holds the first 1024 pages (twenty
// thousand took minutes), and its tabs still select their pages.
TEST_F(QtFixture, APageControlsTabBarHoldsItsFirstThousandPages) {
    TOwned<TForm> form(new TForm(nullptr));
    form->SetBounds(0, 0, 320, 240);
    auto* pages = new TPageControl(form.get());
    pages->SetParent(form.get());
    pages->SetBounds(0, 0, 300, 200);
    // 1500 pages are more than the 1024 tabs the bar takes. The model must still count them all,
    // and the last tab, at index 1023, must be that of page "p1023".
    for (int i = 0; i < 1500; ++i) {
        auto* sheet = new TTabSheet(form.get());
        sheet->SetText("p" + std::to_string(i));
        sheet->SetPageControl(pages);
    }
    form->Show();
    Pump();
    auto* widget = WidgetOf<qtws::TQtPageControlWidget>(*pages);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(pages->PageCount(), 1500);
    ASSERT_EQ(widget->Tabs->count(), 1024);
    EXPECT_EQ(widget->Tabs->tabText(1023), QStringLiteral("p1023"));
    // Calls the tab bar's click handler directly, without a mouse event; the index of a tab is
    // also the index of its page.
    widget->Tabs->OnClickTab(3);
    Pump();
    EXPECT_EQ(pages->GetActivePage(), pages->Pages(3));
    EXPECT_EQ(widget->Tabs->currentIndex(), 3);
}

TEST_F(QtFixture, ListAndTreeViewItemsShowTheirPictures) {
    TOwned<TForm> form(new TForm(nullptr));
    auto* images = ColourList(form.get(), {0xFFFF0000u, 0xFF0000FFu});
    auto* view = new TListView(form.get());
    view->SetParent(form.get());
    view->SetBounds(0, 0, 200, 120);
    view->SetViewStyle(vsReport);
    // The third value is the index of the picture, the fourth that of the state picture: 0 is red
    // and 1 is blue in the list above.
    view->GetItems()->Add({"both", {}, 0, 1});
    // Index 5 is outside the list of two pictures and -1 means no state picture, so this item must
    // end up without an icon.
    view->GetItems()->Add({"none", {}, 5, -1});
    auto* tree = new TTreeView(form.get());
    tree->SetParent(form.get());
    tree->SetBounds(210, 0, 150, 120);
    tree->GetItems()->SetRoots({{"root", 1, 1, -1, -1, {}}});
    form->Show();
    // The image lists are assigned after Show, so items that are already displayed have to take up
    // their pictures.
    view->SetSmallImages(images);
    view->SetStateImages(images);
    tree->SetImages(images);
    Pump();

    const QColor red(255, 0, 0), blue(0, 0, 255);
    auto* list = WidgetOf<QTreeWidget>(*view);
    ASSERT_NE(list, nullptr);
    // The state picture (blue) before the picture (red), in one icon.
    EXPECT_EQ(list->iconSize(), QSize(32, 16));
    // The icon is two 16 x 16 pictures side by side: (8, 8) is in the middle of the left one, (24,
    // 8) in the middle of the right one.
    const QImage both = list->topLevelItem(0)->icon(0).pixmap(list->iconSize()).toImage();
    EXPECT_EQ(both.pixelColor(8, 8), blue);
    EXPECT_EQ(both.pixelColor(24, 8), red);
    EXPECT_TRUE(list->topLevelItem(1)->icon(0).isNull());
    // The list drawn: its pictures are in the view's pixels.
    EXPECT_EQ(CountOf(list->grab().toImage(), red), 256);

    auto* nodes = WidgetOf<QTreeWidget>(*tree);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(nodes->topLevelItem(0)->icon(0).pixmap(16, 16).toImage().pixelColor(8, 8), blue);
    // This takes the list away from the tree but does not free it, as the form owns it. The icon
    // must be gone without a Pump.
    tree->SetImages(nullptr);
    EXPECT_TRUE(nodes->topLevelItem(0)->icon(0).isNull());
}

} // namespace qttest
