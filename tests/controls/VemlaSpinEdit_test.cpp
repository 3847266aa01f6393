// The bound spin edit: integer properties, each change written and read back at once.
#include "BoundCases.h"

namespace boundtest {
namespace {

using namespace vcl;
using vemla::TVemlaSpinEdit;

// Checks a spin edit bound to an integer property: a whole number entered by key or button is
// written at once, and the property is then read back so that the text shows what the setter kept.
// LoadSpin reads a form with the control already bound, with optional extra property lines, and
// attaches the recorder to OnChange. Tests set a field and call Tick to have it shown, or act
// through input and compare the Writes log, the field and the text.
class VemlaSpinEdit : public TBoundTest {
protected:
    TVemlaSpinEdit& LoadSpin(std::string_view property = "Count", std::string_view more = {}) {
        Load(FormText(ControlObject<TSpinEditCase>("Bound1", property, more)));
        TVemlaSpinEdit& spin = Find<TVemlaSpinEdit>("Ctl1");
        spin.SetOnChange(TNotifyEvent(&FRecorder, &TRecorder::Changed));
        return spin;
    }
    TBound& Bound() { return Find<TBound>("Bound1"); }
};

// The spin edit limits what it shows to its own MinValue..MaxValue; showing the limited number must not
// write it into the property.
TEST_F(VemlaSpinEdit, ItsOwnLimitsAreShownButNeverWrittenBack) {
    TVemlaSpinEdit& spin = LoadSpin("Count", "    MaxValue = 10\n    MinValue = 0\n");
    TBound& bound = Bound();
    // 50 lies above MaxValue and is shown as 10; the -5 further down lies below MinValue and is
    // shown as 0. In both cases the field keeps the number it was given.
    bound.FCount = 50;
    Tick(110);
    EXPECT_EQ(spin.GetText(), "10");
    EXPECT_EQ(bound.FCount, 50);
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_GE(FRecorder.Changes, 1) << "the platform still reports the change";

    bound.FCount = -5;
    Tick(110);
    EXPECT_EQ(spin.GetText(), "0");
    EXPECT_EQ(bound.FCount, -5);
    EXPECT_TRUE(bound.Writes.empty());
}

// A text on its way to a number (a lone sign) or a mistyped one writes nothing and stays as the person
// left it; the next tick shows the property's value as usual.
TEST_F(VemlaSpinEdit, ATextThatIsNoWholeNumberWritesNothingAndStaysUntilTheNextTick) {
    // "$" is the hexadecimal prefix without a digit, and 99999999999 has only digits but exceeds
    // the 32-bit maximum of 2147483647.
    for (const char* text : {"-", "+", "12a", "1.5", "$", "99999999999"}) {
        SCOPED_TRACE(text);
        TVemlaSpinEdit& spin = LoadSpin();
        TBound& bound = Bound();
        bound.FCount = 7;
        Tick(110);
        ASSERT_EQ(spin.GetText(), "7");
        bound.Writes.clear();
        input::ReplaceText(spin, text);
        EXPECT_EQ(spin.GetText(), text) << "not replaced at once";
        EXPECT_TRUE(bound.Writes.empty());
        EXPECT_EQ(bound.FCount, 7);
        Tick(110);
        EXPECT_EQ(spin.GetText(), "7");
        EXPECT_TRUE(bound.Writes.empty());
    }
}

TEST_F(VemlaSpinEdit, TypingANegativeNumberWritesOnlyTheNumbers) {
    TVemlaSpinEdit& spin = LoadSpin();
    TBound& bound = Bound();
    input::ClearText(spin);
    // The lone "-" writes nothing, "-1" writes -1 and "-12" writes -12, so three keys give two
    // writes.
    input::TypeText(spin, "-12");
    EXPECT_EQ(bound.Writes, (std::vector<std::string>{"Count=-1", "Count=-12"}));
    EXPECT_EQ(spin.GetText(), "-12");
}

TEST_F(VemlaSpinEdit, ASetterThatClampsShowsItsResultAtOnce) {
    TVemlaSpinEdit& spin = LoadSpin("Limited");
    TBound& bound = Bound();
    // The log holds the 150 handed to the setter, the field the 100 it kept. Showing 100 changes
    // the text again, and that change must not be written as a second entry.
    input::ReplaceText(spin, "150");
    EXPECT_EQ(bound.Writes, std::vector<std::string>{"Limited=150"}) << "read back without a second write";
    EXPECT_EQ(bound.FLimited, 100);
    EXPECT_EQ(spin.GetText(), "100") << "shown before any tick";
}

TEST_F(VemlaSpinEdit, EachClickOnTheButtonsWrites) {
    TVemlaSpinEdit& spin = LoadSpin("Count", "    Increment = 5\n");
    TBound& bound = Bound();
    bound.FCount = 10;
    Tick(110);
    // With an increment of 5 the value goes from 10 to 15, then back through 10 to 5, one write
    // for each click.
    input::SpinUp(spin);
    EXPECT_EQ(bound.FCount, 15);
    input::SpinDown(spin);
    input::SpinDown(spin);
    EXPECT_EQ(bound.FCount, 5);
    EXPECT_EQ(bound.Writes, (std::vector<std::string>{"Count=15", "Count=10", "Count=5"}));
}

TEST_F(VemlaSpinEdit, EmptyingWritesNothingAndTheNextTickRestores) {
    TVemlaSpinEdit& spin = LoadSpin();
    TBound& bound = Bound();
    bound.FCount = 42;
    Tick(110);
    input::ClearText(spin);
    EXPECT_EQ(spin.GetText(), "");
    EXPECT_TRUE(bound.Writes.empty());
    Tick(110);
    EXPECT_EQ(spin.GetText(), "42");
}

TEST_F(VemlaSpinEdit, ASetterExceptionPassesOnAfterTheReadBack) {
    TVemlaSpinEdit& spin = LoadSpin("FragileCount");
    TBound& bound = Bound();
    bound.FFragileCount = 3;
    Tick(110);
    bound.FailSet = true;
    // Taken after the tick, because the refresh reads the property too; the difference below then
    // counts only the read caused by the entry.
    const int reads = bound.FragileReads;
    EXPECT_THROW(input::ReplaceText(spin, "55"), EPropertyError);
    EXPECT_EQ(bound.FragileReads, reads + 1) << "the property is read back before the exception goes on";
    // The rejected 55 does not stay in the text: the read back has already replaced it with the
    // property's 3.
    EXPECT_EQ(spin.GetText(), "3");
}

TEST_F(VemlaSpinEdit, SetPropertyNameShowsTheValueAtOnceAlsoWhenNeverLoaded) {
    TBoundForm& form = MakeForm();
    auto* bound = new TBound(&form);
    bound->FCount = -8;
    auto* spin = new TVemlaSpinEdit(&form);
    spin->SetParent(&form);
    spin->SetComponent(bound);
    // No Tick follows, so both the text and the number must come from this call.
    spin->SetPropertyName("Count");
    EXPECT_EQ(spin->GetText(), "-8");
    EXPECT_EQ(spin->GetValue(), -8);
    EXPECT_TRUE(bound->Writes.empty());
}

} // namespace
} // namespace boundtest
