// Positions, sizes and fonts at the ends of the 32-bit range, as a form file may hold them: they are
// clamped where they enter, so that layout and the peers compute with them without overflowing (the
// sanitizer build turns any overflow into a failure).
#include <gtest/gtest.h>

#include <headless/HeadlessWidgetSet.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <memory>
#include <string>

namespace {

using namespace vcl;

// Every control of it aligned, nested or placed at a far end of the range (the Qt tests show it too).
const std::string ExtremeForm = std::string(VEMLA_SOURCE_DIR) + "/tests/platform/forms/extreme-geometry.form";

bool Within(Integer v, Integer limit) {
    return v >= -limit && v <= limit;
}

void ExpectClamped(const TControl& c) {
    SCOPED_TRACE(c.GetName());
    for (Integer v : {c.GetLeft(), c.GetTop(), c.GetWidth(), c.GetHeight()})
        EXPECT_TRUE(Within(v, MaxCoordinate)) << v;
    const TRect r = c.GetBoundsRect();
    EXPECT_EQ(r.Width(), c.GetWidth());
    EXPECT_EQ(r.Height(), c.GetHeight());
}

TEST(ExtremeGeometry, AFormAtTheEndsOfTheRangeIsClampedWhereTheValuesEnter) {
    Application->ResetForTests();
    headless::THeadlessWidgetSet widgetSet;
    TWidgetSet* previous = SetWidgetSet(&widgetSet);
    std::unique_ptr<TComponent> root(ReadComponentResFile(ExtremeForm));
    auto& form = dynamic_cast<TCustomForm&>(*root);
    form.Show();
    Application->ProcessMessages();

    EXPECT_EQ(form.GetLeft(), -MaxCoordinate);
    EXPECT_EQ(form.GetTop(), MaxCoordinate);
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(form.Components(i));
        ASSERT_NE(c, nullptr);
        ExpectClamped(*c);
        const headless::THeadlessPeer* peer = headless::PeerOf(*c);
        ASSERT_NE(peer, nullptr) << c->GetName();
        EXPECT_EQ(peer->Bounds, c->GetBoundsRect()) << c->GetName();
        EXPECT_TRUE(Within(peer->Font.GetHeight(), MaxFontHeight)) << c->GetName();
    }
    ExpectClamped(form);
    // Font sizes beyond the range become the largest heights, with the sign that Size gives them.
    EXPECT_EQ(form.GetFont()->GetHeight(), -MaxFontHeight);
    EXPECT_EQ(dynamic_cast<TControl&>(*form.FindComponent("Top1")).GetFont()->GetHeight(), MaxFontHeight);
    EXPECT_EQ(dynamic_cast<TControl&>(*form.FindComponent("Inner")).GetFont()->GetHeight(), -MaxFontHeight);
    EXPECT_EQ(dynamic_cast<TControl&>(*form.FindComponent("Inner")).GetFont()->GetSize(),
              MaxFontHeight * 72 / PixelsPerInch);
    // The aligned panels stack on from the edges as far as the range goes.
    EXPECT_EQ(dynamic_cast<TControl&>(*form.FindComponent("Top2")).GetTop(), MaxCoordinate);

    root.reset();
    SetWidgetSet(previous);
}

TEST(ExtremeGeometry, RectanglesOfExtremeCornersSaturate) {
    EXPECT_EQ(Bounds(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN),
              Rect(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN));
    EXPECT_EQ(Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX).Width(), INT32_MAX);
    EXPECT_EQ(Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN).Height(), INT32_MIN);
    EXPECT_EQ(Bounds(-5, 7, 10, -20), Rect(-5, 7, 5, -13));
}

} // namespace
