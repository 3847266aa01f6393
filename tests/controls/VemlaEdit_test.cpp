// The bound edit: string properties of the three kinds, written keystroke by keystroke.
#include "BoundCases.h"

namespace boundtest {
namespace {

using namespace vcl;
using vemla::TVemlaEdit;

// Checks an edit bound to a string property: a keystroke that leaves some text is written at once,
// while a refresh copies the property into the text and writes nothing. LoadEdit reads a form on
// which the edit is already bound, then attaches the recorder to OnChange. Tests give the property
// a value, call Tick to have it shown, type through input and compare the Writes log. Where that
// log matters after PutValue, it is cleared first, so that it holds only what the edit wrote.
class VemlaEdit : public TBoundTest {
protected:
    TVemlaEdit& LoadEdit(std::string_view property = "Caption") {
        Load(FormText(ControlObject<TEditCase>("Bound1", property)));
        TVemlaEdit& edit = Find<TVemlaEdit>("Ctl1");
        edit.SetOnChange(TNotifyEvent(&FRecorder, &TRecorder::Changed));
        return edit;
    }
    TBound& Bound() { return Find<TBound>("Bound1"); }
};

TEST_F(VemlaEdit, ShowsAndWritesStringsOfTheThreeKinds) {
    for (const char* property : {"Caption", "Short", "Wide"}) {
        SCOPED_TRACE(property);
        TVemlaEdit& edit = LoadEdit(property);
        TBound& bound = Bound();
        // Letters outside ASCII are used because plain ones would look right even if a conversion
        // between the string kinds went wrong.
        PutValue(bound, property, "Grüße");
        Tick(550);
        EXPECT_EQ(edit.GetText(), "Grüße");
        ASSERT_NE(headless::PeerOf(edit), nullptr);
        EXPECT_EQ(headless::PeerOf(edit)->Text, "Grüße") << "the widget shows it too";
        input::ReplaceText(edit, "ünï");
        EXPECT_EQ(ValueOf(bound, property), "ünï");
    }
}

TEST_F(VemlaEdit, EveryKeystrokeWritesAndAnEmptyTextNever) {
    TVemlaEdit& edit = LoadEdit();
    TBound& bound = Bound();
    PutValue(bound, "Caption", "ab");
    Tick(550);
    bound.Writes.clear();

    input::TypeText(edit, "cd");
    // Typing continues after the "ab" already shown, so the two keys give "abc" and then "abcd",
    // one write each.
    EXPECT_EQ(bound.Writes, (std::vector<std::string>{"Caption=abc", "Caption=abcd"}));
    bound.Writes.clear();
    input::ClearText(edit);
    EXPECT_EQ(edit.GetText(), "");
    EXPECT_TRUE(bound.Writes.empty()) << "an empty text is never written";
    EXPECT_EQ(bound.FCaption, "abcd");
    Tick(550);
    EXPECT_EQ(edit.GetText(), "abcd") << "the next tick puts the value back";
    EXPECT_TRUE(bound.Writes.empty());
}

// The refresh's own change of the text reaches OnChange as the platform reports it, and writes nothing.
TEST_F(VemlaEdit, ARefreshReportsItsChangeButNeverWritesBack) {
    TVemlaEdit& edit = LoadEdit();
    TBound& bound = Bound();
    PutValue(bound, "Caption", "alpha");
    bound.Writes.clear();
    Tick(550);
    EXPECT_EQ(edit.GetText(), "alpha");
    EXPECT_EQ(FRecorder.Changes, 1);
    EXPECT_TRUE(bound.Writes.empty());
    Tick(550);
    EXPECT_EQ(FRecorder.Changes, 1) << "an unchanged text reports nothing";
}

TEST_F(VemlaEdit, OnChangeRunsBeforeTheWrite) {
    TVemlaEdit& edit = LoadEdit();
    TBound& bound = Bound();
    PutValue(bound, "Caption", "old");
    Tick(550);
    std::vector<std::string> seen;
    FRecorder.OnEvent = [&] { seen.push_back(bound.FCaption); };
    input::ReplaceText(edit, "new");
    // The single entry shows that replacing the text counts as one change, not one for each
    // character.
    EXPECT_EQ(seen, std::vector<std::string>{"old"});
    EXPECT_EQ(bound.FCaption, "new");
}

TEST_F(VemlaEdit, SetPropertyNameShowsTheValueAtOnceAlsoWhenNeverLoaded) {
    TBoundForm& form = MakeForm();
    auto* bound = new TBound(&form);
    bound->FCaption = "at once";
    auto* edit = new TVemlaEdit(&form);
    edit->SetParent(&form);
    edit->SetComponent(bound);
    // The component is set first and no Tick follows, so the text can only come from this call.
    edit->SetPropertyName("Caption");
    EXPECT_EQ(edit->GetText(), "at once");
    EXPECT_TRUE(bound->Writes.empty());

    edit->SetText("from code");
    EXPECT_EQ(bound->FCaption, "from code") << "program code assigning Text writes it as well";
}

TEST_F(VemlaEdit, SetComponentEmptiesTheText) {
    TVemlaEdit& edit = LoadEdit();
    PutValue(Bound(), "Caption", "alpha");
    Tick(550);
    // The edit empties its own text here, and that change must not be taken for an entry: the
    // property keeps "alpha".
    edit.SetComponent(nullptr);
    EXPECT_EQ(edit.GetText(), "");
    EXPECT_EQ(headless::PeerOf(edit)->Text, "");
    EXPECT_EQ(Bound().FCaption, "alpha");
}

} // namespace
} // namespace boundtest
