// Scroll boxes: the range follows the children, the bars show when the content is larger than the
// client area, and scrolling moves what shows while the children keep their bounds (headless widgetset).
#include "CorpusForms.h"

#include <gtest/gtest.h>

#include <functional>

#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <headless/HeadlessWidgetSet.h>

namespace scroll_box_test {

using namespace vcl;
using corpus_forms::ReadForm;
using corpus_forms::TReadForm;

// A box of 200 x 100 (a 2-pixel border: 196 x 96 inside) with a tall column of content.
constexpr const char* FormText = R"(object Form1: TForm
  Width = 400
  Height = 300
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
    end
  end
end
)";

class ScrollBox : public ::testing::Test {
public: // the steps of a table change the fixture through a reference to it
    ScrollBox() {
        SetWidgetSet(&WidgetSet);
        EXPECT_TRUE(Read.Problems.empty()) << Read.Problems.front().Message;
        Read.Form->Show();
    }
    ~ScrollBox() override {
        Read.Form.reset();
        SetWidgetSet(nullptr);
    }
    TScrollBox& Box() const { return *Read.As<TScrollBox>("Box"); }
    TControlScrollBar& Vert() const { return *Box().GetVertScrollBar(); }
    TControlScrollBar& Horz() const { return *Box().GetHorzScrollBar(); }
    headless::THeadlessScrollBoxPeer& Peer() const {
        return *headless::PeerAs<headless::THeadlessScrollBoxPeer>(Box());
    }

    headless::THeadlessWidgetSet WidgetSet;
    TReadForm Read = ReadForm(FormText);
};

TEST_F(ScrollBox, TheRangeFollowsTheChildrenAndTheBarsShowWhenTheContentIsLarger) {
    ASSERT_NE(headless::PeerAs<headless::THeadlessScrollBoxPeer>(Box()), nullptr);
    EXPECT_EQ(Vert().GetRange(), 301);
    EXPECT_EQ(Horz().GetRange(), 124);
    EXPECT_TRUE(Vert().IsScrollBarVisible());
    EXPECT_FALSE(Horz().IsScrollBarVisible());
    // The vertical bar takes its width from the client area.
    EXPECT_EQ(Box().GetClientRect(), Rect(0, 0, 196 - TScrollBox::ScrollBarSize, 96));
    EXPECT_EQ(Vert().ScrollLimit(), 301 - 96);
    EXPECT_EQ(Peer().ClientRect, Bounds(2, 2, 180, 96));
    EXPECT_TRUE(Peer().VertScroll.Visible);
    EXPECT_EQ(Peer().VertScroll.Page, 96);

    struct TStep {
        const char* what;
        std::function<void(ScrollBox&)> change;
        Integer horzRange, vertRange;
        bool horzShows, vertShows;
    };
    const TStep steps[] = {
        {"a child moves further down", [](ScrollBox& t) { t.Read.As<TControl>("Bottom1")->SetTop(400); }, 124,
         421, false, true},
        // Wider than the client area beside the vertical bar, which the horizontal bar then narrows.
        {"a child grows wider", [](ScrollBox& t) { t.Read.As<TControl>("Top1")->SetWidth(190); }, 194, 421,
         true, true},
        {"the tall child hides", [](ScrollBox& t) { t.Read.As<TControl>("Bottom1")->Hide(); }, 194, 17, false,
         false},
        {"a margin is added", [](ScrollBox& t) { t.Horz().SetMargin(10); }, 204, 17, true, false},
        {"a new child goes beyond",
         [](ScrollBox& t) {
             auto* extra = new TButton(t.Read.Form.get());
             extra->SetBounds(0, 150, 50, 25);
             extra->SetParent(&t.Box());
         },
         204, 175, true, true},
        {"the box grows", [](ScrollBox& t) { t.Box().SetBounds(10, 10, 300, 200); }, 204, 175, false, false},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(*this);
        EXPECT_EQ(Horz().GetRange(), s.horzRange);
        EXPECT_EQ(Vert().GetRange(), s.vertRange);
        EXPECT_EQ(Horz().IsScrollBarVisible(), s.horzShows);
        EXPECT_EQ(Vert().IsScrollBarVisible(), s.vertShows);
        EXPECT_EQ(Peer().HorzScroll.Visible, s.horzShows);
        EXPECT_EQ(Peer().VertScroll.Range, s.vertRange);
    }
}

TEST_F(ScrollBox, ScrollingMovesWhatShowsAndLeavesTheChildrenWhereTheyAre) {
    auto& bottom = *Read.As<TControl>("Bottom1");
    const auto* bottomPeer = headless::PeerOf(bottom);
    WidgetSet.ClearLog();
    Vert().SetPosition(120);
    EXPECT_EQ(Peer().VertScroll.Position, 120);
    EXPECT_EQ(Peer().Log.back(), "Scroll=client 2,2,180,96 h - v 120/301+96");
    // The children keep their bounds, in the model and in what their peers were told.
    EXPECT_EQ(bottom.GetTop(), 280);
    EXPECT_EQ(bottomPeer->Bounds, Bounds(4, 280, 120, 21));
    EXPECT_EQ(bottomPeer->Count("Bounds="), 0);
    // Nor does the form file learn anything but the position.
    const std::string text = WriteComponentToText(Read.Form.get());
    EXPECT_NE(text.find("VertScrollBar.Position = 120"), std::string::npos) << text;
    EXPECT_EQ(text.find("Range"), std::string::npos) << text;
    EXPECT_NE(text.find("Top = 280"), std::string::npos) << text;

    // Positions stay within 0..Range-ClientHeight; a bar that does not show scrolls nothing.
    struct TCase {
        Integer set;
        Integer shown;
    };
    for (const TCase c : {TCase{-5, 0}, TCase{205, 205}, TCase{9999, 205}}) {
        Vert().SetPosition(c.set);
        EXPECT_EQ(Vert().GetPosition(), c.shown) << c.set;
    }
    Horz().SetPosition(30);
    EXPECT_EQ(Horz().GetPosition(), 0);
    // Content that shrinks pulls the position back.
    bottom.SetTop(150);
    EXPECT_EQ(Vert().GetPosition(), 171 - 96);
    EXPECT_EQ(Peer().VertScroll.Position, 171 - 96);
}

// The control that takes the focus scrolls into view as little as needed, its bar's margin around it;
// without AutoScroll the box stays where it is.
TEST_F(ScrollBox, TheFocusedControlIsScrolledIntoView) {
    auto& bottom = *Read.As<TWinControl>("Bottom1");
    // Shown, the form gave its only focusable control the focus.
    ASSERT_TRUE(bottom.Focused());
    EXPECT_EQ(Vert().GetPosition(), 280 + 21 - 96);
    Read.Form->SetFocus();
    Vert().SetPosition(0);
    bottom.SetFocus();
    EXPECT_EQ(Vert().GetPosition(), 280 + 21 - 96);
    EXPECT_EQ(Peer().VertScroll.Position, 280 + 21 - 96);

    Read.Form->SetFocus();
    Vert().SetPosition(0);
    bottom.SetTop(150);
    Vert().SetMargin(4);
    bottom.SetFocus();
    EXPECT_EQ(Vert().GetPosition(), 150 + 21 + 4 - 96);
    // Above what shows (content below it now): its top comes to the top, less the margin.
    auto* low = new TEdit(Read.Form.get());
    low->SetParent(&Box());
    low->SetBounds(4, 400, 50, 21);
    Read.Form->SetFocus();
    Vert().SetPosition(300);
    bottom.SetFocus();
    EXPECT_EQ(Vert().GetPosition(), 150 - 4);
    // Already in view: nothing moves.
    Read.Form->SetFocus();
    Vert().SetPosition(120);
    bottom.SetFocus();
    EXPECT_EQ(Vert().GetPosition(), 120);

    Read.Form->SetFocus();
    Box().SetAutoScroll(false);
    Vert().SetPosition(0);
    bottom.SetFocus();
    EXPECT_EQ(Vert().GetPosition(), 0);
}

TEST_F(ScrollBox, APersonScrollsWithTheBarAndTheWheel) {
    Peer().UserScrolls(sbVertical, 100);
    EXPECT_EQ(Vert().GetPosition(), 100);
    // One notch towards the person: three increments down; away from the person: back up.
    Peer().UserWheels(-120);
    EXPECT_EQ(Vert().GetPosition(), 100 + 3 * 8);
    Peer().UserWheels(240);
    EXPECT_EQ(Vert().GetPosition(), 100 + 3 * 8 - 6 * 8);
    // Shift turns the wheel to the horizontal bar, which does not show here.
    Peer().UserWheels(-120, TShiftState{ssShift});
    EXPECT_EQ(Horz().GetPosition(), 0);
    EXPECT_EQ(Vert().GetPosition(), 76);
    Box().SetEnabled(false);
    EXPECT_THROW(Peer().UserScrolls(sbVertical, 0), EInvalidOperation);
    EXPECT_THROW(Peer().UserWheels(120), EInvalidOperation);
    EXPECT_EQ(Vert().GetPosition(), 76);
}

TEST(ScrollBoxRange, ARangeOfOnesOwnTurnsAutoScrollOffAndIsStored) {
    TReadForm read = ReadForm(R"(object Form1: TForm
  object Box: TScrollBox
    Width = 100
    Height = 100
    AutoScroll = False
    VertScrollBar.Position = 50
    VertScrollBar.Range = 400
    object Small: TPanel
      Width = 20
      Height = 20
    end
  end
end
)");
    ASSERT_TRUE(read.Problems.empty()) << read.Problems.front().Message;
    auto& box = *read.As<TScrollBox>("Box");
    // The range the file gives, not the children's; the position read before the range is kept.
    EXPECT_EQ(box.GetVertScrollBar()->GetRange(), 400);
    EXPECT_EQ(box.GetVertScrollBar()->GetPosition(), 50);
    EXPECT_TRUE(box.GetVertScrollBar()->IsScrollBarVisible());
    const std::string text = WriteComponentToText(read.Form.get());
    EXPECT_NE(text.find("VertScrollBar.Range = 400"), std::string::npos) << text;
    box.SetAutoScroll(true);
    EXPECT_EQ(box.GetVertScrollBar()->GetRange(), 20);
    EXPECT_EQ(box.GetVertScrollBar()->GetPosition(), 0);
    box.GetHorzScrollBar()->SetRange(300);
    EXPECT_FALSE(box.GetAutoScroll());
}

} // namespace scroll_box_test
