// What the seven bound controls share: loading, polling, write-back, binding and unbinding, the kind
// filter of the lookup, exceptions of the bound property, and bound components of other owners.
#include "BoundCases.h"

namespace boundtest {
namespace {

using namespace vcl;

// A bound control that counts the removal notices it receives of one component.
template <class TControl>
class TNoticeCounter : public TControl {
public:
    using TControl::TControl;
    // Compared by address and never dereferenced, so it may go on pointing at a component that has
    // been freed. Set it before the binding under test, or earlier notices go uncounted.
    TComponent* Watched = nullptr;
    int RemovalNotices = 0;

protected:
    // Passes every notice on to the control after counting, so the counter does not alter how the
    // control under test reacts to it.
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove && AComponent == Watched) ++RemovalNotices;
        TControl::Notification(AComponent, Operation);
    }
};

// The tests are written once against Case, which supplies what differs between the controls: the
// property to bind, two values A and B, the polling interval, and how to read the display and
// enter a value. Members of the fixture need this-> in the tests because the base class depends on
// the template parameter.
template <class Case>
class BoundControl : public TBoundTest {
protected:
    using TControl = typename Case::TControl;

    // Builds the form's text, loads it and finds the control by name, so the objects passed in
    // must contain one called Ctl1. The second argument is the class written for the bound
    // component; TBoundPlus is passed to test a descendant.
    TControl& LoadControl(const std::string& objects = ControlObject<Case>(),
                          std::string_view boundClass = "TBound") {
        Load(FormText(objects, boundClass));
        return Find<TControl>("Ctl1");
    }
    // Looks the component up by name at each call. A test that loads a form again in a loop must
    // fetch its reference again too.
    TBound& Bound() { return Find<TBound>("Bound1"); }
    // Loads the standard form and lets the first tick show A.
    TControl& LoadShowingA() {
        // The value is put before the tick because the display follows it at a refresh. The writes
        // are cleared last, so a test starts with an empty list and whatever it then finds there
        // came from its own steps.
        TControl& c = LoadControl();
        PutValue(Bound(), Case::Property, Case::A);
        Tick(Case::Interval);
        EXPECT_EQ(Case::Shown(c), Case::Expect(Case::A));
        Bound().Writes.clear();
        return c;
    }
    // The component belongs to the data object and not to the form, so freeing the form leaves it
    // alive. Call this before loading a form whose text binds to Data1.Remote.
    TBound& MakeRemote() {
        auto* remote = new TBound(&MakeData());
        remote->SetName("Remote");
        return *remote;
    }
};

// Instantiates every TYPED_TEST below once for each type in TAllCases, with that type as
// TypeParam.
TYPED_TEST_SUITE(BoundControl, TAllCases, TCaseNames);

// Loads the same control with its binding stored before and after its display, since the outcome
// must not depend on the order in the file. Items and display must come from the file in both
// orders, not from a fill or a refresh.
TYPED_TEST(BoundControl, LoadingWritesNothingKeepsTheFileAndTheFirstTickComesOneIntervalAfterLoaded) {
    using Case = TypeParam;
    // A form writer stores the binding first; a form edited by hand may hold it after the display.
    for (bool storedFirst : {false, true}) {
        SCOPED_TRACE(storedFirst ? "stored display first" : "binding first");
        // The handler is stored in the file, so a click raised by an assignment during loading
        // would show up in the form's Clicks.
        const std::string more = "    OnClick = CtlClick\n";
        auto& c = this->LoadControl(ControlObject<Case>("Bound1", Case::Property, more, storedFirst));
        TBound& bound = this->Bound();
        EXPECT_EQ(this->FForm->Clicks, 0) << "no OnClick while the form is read";
        EXPECT_TRUE(bound.Writes.empty()) << "assignments while loading write nothing back";
        EXPECT_EQ(c.GetComponent(), &bound);
        EXPECT_EQ(c.GetPropertyName(), Case::Property);
        EXPECT_EQ(Case::Items(c), Case::StoredItems()) << "the items stored in the file stay";
        EXPECT_EQ(Case::Shown(c), Case::StoredShown);
        ASSERT_NE(c.RefreshTimer(), nullptr);
        EXPECT_EQ(c.RefreshTimer()->GetInterval(), static_cast<Cardinal>(Case::Interval));

        // Changes the value behind the control's back, then forgets the writes this made, so that
        // the later check sees the control's own writes alone.
        PutValue(bound, Case::Property, Case::A);
        bound.Writes.clear();
        // Probes both sides of the boundary: with an interval of 100, the display must be
        // unchanged after 99 and updated after 1 more.
        this->Tick(Case::Interval - 1);
        EXPECT_EQ(Case::Shown(c), Case::StoredShown) << "Loaded itself does not refresh";
        this->Tick(1);
        EXPECT_EQ(Case::Shown(c), Case::Expect(Case::A));
        EXPECT_TRUE(bound.Writes.empty()) << "showing the value writes nothing";
        EXPECT_EQ(Case::Items(c), Case::StoredItems()) << "a refresh does not refill";
        EXPECT_TRUE(c.RefreshTimer()->GetEnabled());
    }
}

// Follows both directions of the binding: a change of the property reaches the display at a tick,
// and input reaches the property at once.
TYPED_TEST(BoundControl, AChangeShowsWithinOneIntervalAndInputWritesBackAtOnce) {
    using Case = TypeParam;
    auto& c = this->LoadShowingA();
    TBound& bound = this->Bound();

    PutValue(bound, Case::Property, Case::B);
    bound.Writes.clear();
    this->Tick(Case::Interval);
    EXPECT_EQ(Case::Shown(c), Case::Expect(Case::B));
    EXPECT_TRUE(bound.Writes.empty());

    // The property holds B at this point, so finding A in it proves that the input was written.
    Case::Enter(c, Case::A);
    EXPECT_EQ(ValueOf(bound, Case::Property), Case::A) << "written without waiting for a tick";
    ASSERT_FALSE(bound.Writes.empty());
    // rfind with position 0 can match at the start alone, so this checks that the last write
    // begins with the property's name and an equals sign.
    EXPECT_EQ(bound.Writes.back().rfind(std::string(Case::Property) + "=", 0), 0u) << bound.Writes.back();
    // A further refresh must leave the entered value in place, not bring back B.
    this->Tick(Case::Interval);
    EXPECT_EQ(Case::Shown(c), Case::Expect(Case::A));
}

// The control is built by hand, so it never goes through the loading that gives the others their
// timer. Component is set before PropertyName, because a change of Component empties the name.
TYPED_TEST(BoundControl, CreatedInCodeIsNeverPolledYetItsSettersAndWriteBacksWork) {
    using Case = TypeParam;
    using TControl = typename Case::TControl;
    TBoundForm& form = this->MakeForm();
    auto* bound = new TBound(&form);
    bound->SetName("Bound1");
    auto* c = new TControl(&form);
    c->SetName("Ctl1");
    c->SetParent(&form);
    c->SetComponent(bound);
    c->SetPropertyName(Case::Property);
    EXPECT_EQ(c->RefreshTimer(), nullptr);
    EXPECT_EQ(Case::Items(*c), Case::Filled()) << "the fill runs outside loading";

    // Whatever the setters left on display is the reference for the check after the ticks, as it
    // may differ from one kind of control to another.
    const std::string shown = Case::Shown(*c);
    PutValue(*bound, Case::Property, Case::B);
    this->Tick(20 * Case::Interval);
    // Guards the next check: if the display already matched B, an unchanged display could not show
    // that no refresh took place.
    EXPECT_NE(shown, Case::Expect(Case::B));
    EXPECT_EQ(Case::Shown(*c), shown) << "no timer, no refresh";

    // Puts A back first, so that the B entered next is a real change and must have come from the
    // write-back.
    PutValue(*bound, Case::Property, Case::A);
    bound->Writes.clear();
    Case::Enter(*c, Case::B);
    EXPECT_EQ(ValueOf(*bound, Case::Property), Case::B);
    EXPECT_EQ(c->RefreshTimer(), nullptr);
}

// Replaces the bound component under a control that is already showing a value, then checks that
// neither the old nor the new component takes part any longer until a name is set.
TYPED_TEST(BoundControl, AnotherComponentEmptiesPropertyNameAndClearsTheDisplay) {
    using Case = TypeParam;
    auto& c = this->LoadShowingA();
    TBound& bound = this->Bound();
    PutValue(bound, Case::Property, Case::B);
    this->Tick(Case::Interval);
    // Handed to Case::Cleared, because what a cleared control shows can depend on what it showed
    // before.
    const std::string before = Case::Shown(c);
    bound.Writes.clear();

    auto* other = new TBound(this->FForm);
    other->SetName("Bound2");
    c.SetComponent(other);
    EXPECT_EQ(c.GetComponent(), other);
    EXPECT_EQ(c.GetPropertyName(), "");
    EXPECT_EQ(Case::Shown(c), Case::Cleared(before));
    EXPECT_TRUE(Case::Items(c).empty());
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_TRUE(other->Writes.empty()) << "clearing the display writes into neither component";

    // Gives the new component a value that a refresh could show. The name is empty, so three
    // intervals must pass without it appearing.
    PutValue(*other, Case::Property, Case::A);
    this->Tick(3 * Case::Interval);
    EXPECT_EQ(Case::Shown(c), Case::Cleared(before)) << "unbound: nothing is shown";
    EXPECT_TRUE(c.RefreshTimer()->GetEnabled()) << "polling goes on while unbound";

    // Binds again first, so that assigning nil has a name to empty.
    c.SetPropertyName(Case::Property);
    c.SetComponent(nullptr);
    EXPECT_EQ(c.GetComponent(), nullptr);
    EXPECT_EQ(c.GetPropertyName(), "");
}

// No tick is run, so the control still shows what the file stored. A setter that cleared, refilled
// or refreshed for an unchanged value would replace that and be noticed.
TYPED_TEST(BoundControl, TheSameComponentOrNameChangesNothing) {
    using Case = TypeParam;
    auto& c = this->LoadControl();
    TBound& bound = this->Bound();
    c.SetComponent(&bound);
    c.SetPropertyName(Case::Property);
    EXPECT_EQ(c.GetPropertyName(), Case::Property);
    EXPECT_EQ(Case::Items(c), Case::StoredItems()) << "no refill for the name already held";
    EXPECT_EQ(Case::Shown(c), Case::StoredShown);
    EXPECT_TRUE(bound.Writes.empty());
}

// A name may be set while no component is bound, but it does not survive the next change of
// Component. Code that binds a control must therefore set Component first and PropertyName second.
TYPED_TEST(BoundControl, ComponentIsAssignedBeforePropertyName) {
    using Case = TypeParam;
    auto& c = this->LoadShowingA();
    auto* other = new TBound(this->FForm);
    other->SetName("Bound2");
    c.SetComponent(nullptr);
    c.SetPropertyName(Case::Property);
    c.SetComponent(other);
    EXPECT_EQ(c.GetPropertyName(), "") << "a Component assigned after PropertyName empties it again";

    // With the component in place, the same assignment now fills the items, and polling picks up
    // the property.
    c.SetPropertyName(Case::Property);
    EXPECT_EQ(Case::Items(c), Case::Filled());
    PutValue(*other, Case::Property, Case::B);
    this->Tick(Case::Interval);
    EXPECT_EQ(Case::Shown(c), Case::Expect(Case::B));
}

TYPED_TEST(BoundControl, ANameDifferingInLetterCaseIsAChangeAndFindsNothing) {
    using Case = TypeParam;
    auto& c = this->LoadShowingA();
    TBound& bound = this->Bound();
    const std::string lower = LowerCase(Case::Property);
    c.SetPropertyName(lower);
    EXPECT_EQ(c.GetPropertyName(), lower);
    // Kinds that store no items in the file have nothing here that a refill could remove.
    if (!Case::StoredItems().empty()) {
        EXPECT_TRUE(Case::Items(c).empty()) << "the refill finds nothing";
    }
    // Taken after the renaming, which may itself change the display; from here on the ticks must
    // not.
    const std::string shown = Case::Shown(c);

    PutValue(bound, Case::Property, Case::B);
    bound.Writes.clear();
    this->Tick(3 * Case::Interval);
    EXPECT_EQ(Case::Shown(c), shown);
    EXPECT_TRUE(c.RefreshTimer()->GetEnabled());
    // After the failed refill some kinds may have nothing left to choose, in which case EnterAny
    // reports false and there is no input to check.
    if (Case::EnterAny(c)) {
        EXPECT_TRUE(bound.Writes.empty());
    }
    EXPECT_TRUE(this->FRecorder.Errors.empty());
}

// A property of another kind, or no property of that name: the lookup finds nothing. The control read
// from its form keeps what the file gave it, writes nothing, raises nothing and goes on polling.
TYPED_TEST(BoundControl, BoundButTheLookupFindsNothingKeepsTheDisplayAndPolling) {
    using Case = TypeParam;
    // Covers both ways for a lookup to fail: properties that exist but have a kind this control
    // does not accept, and a name that does not exist.
    std::vector<std::string> names = Case::OtherKinds();
    names.push_back("Missing");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto& c = this->LoadControl(ControlObject<Case>("Bound1", name));
        TBound& bound = this->Bound();
        this->Tick(3 * Case::Interval);
        EXPECT_EQ(Case::Shown(c), Case::StoredShown);
        EXPECT_EQ(Case::Items(c), Case::StoredItems());
        EXPECT_TRUE(c.RefreshTimer()->GetEnabled());

        // Input must be possible here, unlike after a failed refill, because the control still has
        // the items from its file.
        ASSERT_TRUE(Case::EnterAny(c));
        const std::string entered = Case::Shown(c);
        this->Tick(3 * Case::Interval);
        EXPECT_EQ(Case::Shown(c), entered) << "no refresh replaces the person's input";
        EXPECT_TRUE(bound.Writes.empty());
        EXPECT_TRUE(this->FRecorder.Errors.empty());

        // Named in code, outside loading: the fill adds nothing.
        c.SetPropertyName("");
        // The name was emptied just before because assigning the name already held does nothing;
        // the fill would not run and the stored items would still be there.
        c.SetPropertyName(name);
        EXPECT_TRUE(Case::Items(c).empty());
        EXPECT_TRUE(bound.Writes.empty());
    }
}

// Binds to a TBoundPlus by two names: Property, which the other tests use on a plain TBound, and
// Extra. Each must work for polling and for write-back.
TYPED_TEST(BoundControl, InheritedAndDescendantAddedPropertiesAreFound) {
    using Case = TypeParam;
    for (const char* name : {Case::Extra, Case::Property}) {
        SCOPED_TRACE(name);
        auto& c = this->LoadControl(ControlObject<Case>("Bound1", name), "TBoundPlus");
        TBound& bound = this->Bound();
        // Makes sure that the form really created the descendant; otherwise the test could pass
        // without trying it.
        ASSERT_NE(dynamic_cast<TBoundPlus*>(&bound), nullptr);
        PutValue(bound, name, Case::A);
        this->Tick(Case::Interval);
        EXPECT_EQ(Case::Shown(c), Case::Expect(Case::A));
        Case::Enter(c, Case::B);
        EXPECT_EQ(ValueOf(bound, name), Case::B);
    }
}

// The controls differ here, and the constants of Case choose the branch at compile time. One kind
// ignores the exception and keeps polling; for the others it reaches the application's handler and
// the timer stays off.
TYPED_TEST(BoundControl, AnExceptionOfTheGetterInATick) {
    using Case = TypeParam;
    auto& c = this->LoadControl(ControlObject<Case>("Bound1", Case::Fragile));
    TBound& bound = this->Bound();
    // Set before the first tick, so the very first read fails, and the count of 1 shows that the
    // refresh did not try twice.
    bound.FailGet = true;
    this->Tick(Case::Interval);
    EXPECT_EQ(bound.FragileReads, 1);

    if constexpr (Case::SwallowsRefreshErrors) {
        EXPECT_TRUE(this->FRecorder.Errors.empty()) << "the radio group ignores its refresh's exceptions";
        EXPECT_TRUE(c.RefreshTimer()->GetEnabled());
        this->Tick(Case::Interval);
        EXPECT_EQ(bound.FragileReads, 2) << "and tries again at the next tick";
        bound.FailGet = false;
        PutValue(bound, Case::Fragile, Case::FragileValue);
        this->Tick(Case::Interval);
        EXPECT_EQ(Case::Shown(c), Case::Expect(Case::FragileValue));
    } else {
        ASSERT_EQ(this->FRecorder.Errors.size(), 1u) << "the exception reaches Application->HandleException";
        EXPECT_NE(this->FRecorder.Errors[0].find(std::string("Reading ") + Case::Fragile), std::string::npos)
            << this->FRecorder.Errors[0];
        EXPECT_FALSE(c.RefreshTimer()->GetEnabled()) << "the timer stays off";
        // Ten intervals without a second read show that the timer is off in effect, not just in
        // its Enabled property.
        this->Tick(10 * Case::Interval);
        EXPECT_EQ(bound.FragileReads, 1) << "no longer polled";
        EXPECT_EQ(this->FRecorder.Errors.size(), 1u);
        // Switched off before the click, so that the refresh after the restart can read the
        // property again.
        bound.FailGet = false;
        if constexpr (Case::ClickRestartsTimer) {
            ASSERT_TRUE(Case::EnterAny(c));
            EXPECT_TRUE(c.RefreshTimer()->GetEnabled()) << "the next click switches the timer on again";
            PutValue(bound, Case::Fragile, Case::FragileValue);
            this->Tick(Case::Interval);
            EXPECT_EQ(Case::Shown(c), Case::Expect(Case::FragileValue));
        }
    }
}

// An exception during input takes another way than one during a tick: it passes through the
// control to whoever made the input, and the application's handler records nothing.
TYPED_TEST(BoundControl, AnExceptionOfTheSetterReachesTheCallerOfTheInput) {
    using Case = TypeParam;
    auto& c = this->LoadControl(ControlObject<Case>("Bound1", Case::Fragile));
    TBound& bound = this->Bound();
    // Lets one refresh pass before the setter is made to fail, so the exception can come from the
    // input alone.
    this->Tick(Case::Interval);
    bound.FailSet = true;
    EXPECT_THROW(Case::EnterAny(c), EPropertyError);
    EXPECT_TRUE(bound.Writes.empty());
    EXPECT_TRUE(this->FRecorder.Errors.empty());
}

// A handler of the control's OnChange or OnClick, or the bound property's getter, may free the control
// or the form that owns it, inside a refresh or a person's input. The control then touches nothing of
// itself on the way out; AddressSanitizer reports any read of the freed object.
TYPED_TEST(BoundControl, FreedInsideItsOwnCallItTouchesNothingOfItself) {
    using Case = TypeParam;
    // The three moments at which foreign code runs inside the control: an event raised by a
    // refresh, an event raised by input, and the getter that a refresh calls.
    enum TTrigger { kRefreshEvent, kInputEvent, kRefreshGetter };
    const struct {
        const char* Name;
        TTrigger Trigger;
        bool WholeForm;
    } rows[] = {
        {"an event of the refresh frees the control", kRefreshEvent, false},
        {"an event of the refresh frees the form", kRefreshEvent, true},
        {"an event of the input frees the control", kInputEvent, false},
        {"an event of the input frees the form", kInputEvent, true},
        {"the getter in the refresh frees the control", kRefreshGetter, false},
        {"the getter in the refresh frees the form", kRefreshGetter, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // The bound component has another owner, so freeing the form leaves it (and its getter) alive.
        TBound& remote = this->MakeRemote();
        // The getter hook belongs to the fragile property, so the rows that free from the getter
        // must bind to that one.
        const char* property = row.Trigger == kRefreshGetter ? Case::Fragile : Case::Property;
        auto& c = this->LoadControl(ControlObject<Case>("Data1.Remote", property));
        PutValue(remote, property, row.Trigger == kRefreshGetter ? Case::FragileValue : Case::A);
        // The first refresh runs before any handler is installed, so the control already shows a
        // value and nothing is freed too early.
        this->Tick(Case::Interval);

        int frees = 0;
        auto freeVictim = [&, control = &c] {
            // A control may raise more than one event for a change, and the second must not free
            // again. The count still goes up, so a second call makes it 2 and the check for 1
            // below fails.
            if (frees++ > 0) return;
            // The exchange empties FForm before the form is destroyed, so the fixture holds no
            // pointer to it while or after it goes.
            if (row.WholeForm)
                Free(std::exchange(this->FForm, nullptr));
            else
                Free(control);
        };
        c.SetOnClick(TNotifyEvent(&this->FRecorder, &TRecorder::Clicked));
        // Not every kind has OnChange. The requires expression tests for the setter at compile
        // time, and kinds without it are tested through OnClick alone.
        if constexpr (requires { c.SetOnChange(TNotifyEvent()); })
            c.SetOnChange(TNotifyEvent(&this->FRecorder, &TRecorder::Changed));
        // Forgets the read of the first refresh, so the count below covers the triggered one and
        // what follows.
        remote.FragileReads = 0;
        // Whether the trigger is expected to run the hook. It is false just for an event of a
        // refresh in kinds whose RefreshReports is false; there nothing is freed.
        bool reported = true;
        switch (row.Trigger) {
        case kRefreshEvent:
            this->FRecorder.OnEvent = freeVictim;
            // The control shows A, so B gives the refresh a change to report.
            PutValue(remote, property, Case::B);
            this->Tick(Case::Interval);
            reported = Case::RefreshReports;
            break;
        case kInputEvent:
            this->FRecorder.OnEvent = freeVictim;
            ASSERT_TRUE(Case::EnterAny(c));
            break;
        case kRefreshGetter:
            remote.OnFragileRead = freeVictim;
            this->Tick(Case::Interval);
            break;
        }
        // The hooks refer to locals of this loop while the recorder and the remote component live
        // on, so they must be removed before those locals end.
        this->FRecorder.OnEvent = nullptr;
        remote.OnFragileRead = nullptr;

        ASSERT_EQ(frees, reported ? 1 : 0);
        if (reported) {
            // When the whole form was freed, FForm is nil and there is nothing left to search.
            if (!row.WholeForm) {
                EXPECT_EQ(this->FForm->FindComponent("Ctl1"), nullptr);
            }
            this->Tick(5 * Case::Interval); // the freed control's timer went with it
            // With the getter as trigger, the one read is the call that freed the control; a
            // second would mean that its timer still runs. The other rows never bind the fragile
            // property, so they expect 0.
            EXPECT_EQ(remote.FragileReads, row.Trigger == kRefreshGetter ? 1 : 0);
        }
        // The text after the check is evaluated when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(this->FRecorder.Errors.empty()) << this->FRecorder.Errors.front();
        this->FRecorder.Errors.clear();
    }
}

// Some kinds read the property as soon as it is named and others wait for a tick; RenameReads
// tells which. The name is kept even if that read throws, so a caller that catches the exception
// holds a control bound to the new name.
TYPED_TEST(BoundControl, AnExceptionOfTheGetterInSetPropertyNameReachesTheCaller) {
    using Case = TypeParam;
    auto& c = this->LoadControl();
    TBound& bound = this->Bound();
    bound.FailGet = true;
    if constexpr (Case::RenameReads) {
        EXPECT_THROW(c.SetPropertyName(Case::Fragile), EPropertyError);
        EXPECT_EQ(c.GetPropertyName(), Case::Fragile) << "the name is stored before the refresh";
    } else {
        EXPECT_NO_THROW(c.SetPropertyName(Case::Fragile)) << "the setter does not read the property";
        EXPECT_EQ(bound.FragileReads, 0);
    }
}

// A bound component of another owner is not covered by the removal notices of the control's owner;
// the control asks it for a free notification instead. Run under AddressSanitizer, the ticks after the
// component is gone prove that no refresh touches it.
TYPED_TEST(BoundControl, FreeingABoundComponentOfAnotherOwnerUnbinds) {
    using Case = TypeParam;
    // Frees the component directly and through its owner, which destroys what it owns. The control
    // must end up in the same unbound state both ways.
    for (bool freeTheOwner : {false, true}) {
        SCOPED_TRACE(freeTheOwner ? "the other owner is freed" : "the component is freed");
        TBound& remote = this->MakeRemote();
        auto& c = this->LoadControl(ControlObject<Case>("Data1.Remote"));
        ASSERT_EQ(c.GetComponent(), &remote);
        PutValue(remote, Case::Property, Case::B);
        this->Tick(Case::Interval);
        ASSERT_EQ(Case::Shown(c), Case::Expect(Case::B));
        const std::string before = Case::Shown(c);

        if (freeTheOwner) {
            Free(this->FData);
            // The fixture must not keep a pointer to the data object it no longer has.
            this->FData = nullptr;
        } else {
            Free(&remote);
        }
        EXPECT_EQ(c.GetComponent(), nullptr);
        EXPECT_EQ(c.GetPropertyName(), "");
        EXPECT_EQ(Case::Shown(c), Case::Cleared(before));
        EXPECT_TRUE(Case::Items(c).empty());
        this->Tick(5 * Case::Interval);
        EXPECT_TRUE(c.RefreshTimer()->GetEnabled());
        EXPECT_TRUE(this->FRecorder.Errors.empty());
    }
}

// A component without an owner has nobody to announce its end to the form, so the control depends
// on its own free notification. The test must also free it itself.
TYPED_TEST(BoundControl, FreeingAnUnownedBoundComponentUnbinds) {
    using Case = TypeParam;
    auto& c = this->LoadControl();
    auto* lone = new TBound(nullptr);
    c.SetComponent(lone);
    c.SetPropertyName(Case::Property);
    PutValue(*lone, Case::Property, Case::B);
    this->Tick(Case::Interval);
    EXPECT_EQ(Case::Shown(c), Case::Expect(Case::B));
    Free(lone);
    EXPECT_EQ(c.GetComponent(), nullptr);
    EXPECT_EQ(c.GetPropertyName(), "");
    this->Tick(5 * Case::Interval);
}

TYPED_TEST(BoundControl, ARebindingDropsTheOldComponentsNotice) {
    using Case = TypeParam;
    TBound& remote = this->MakeRemote();
    auto& c = this->LoadControl(ControlObject<Case>("Data1.Remote"));
    TBound& bound = this->Bound();
    c.SetComponent(&bound);
    // Needed because the change of Component has just emptied the name.
    c.SetPropertyName(Case::Property);
    // The same rebinding on a control that counts its notices: of a component of another owner it
    // hears only through a free notification, which the rebinding gave back.
    auto* counting = new TNoticeCounter<typename Case::TControl>(this->FForm);
    // The counter is owned by the form and the remote component by the data object, so no shared
    // owner can pass on the notice. A count above 0 could come only from a notification that was
    // not withdrawn.
    counting->Watched = &remote;
    counting->SetComponent(&remote);
    counting->SetComponent(&bound);
    Free(&remote);
    EXPECT_EQ(counting->RemovalNotices, 0) << "no notice of a component the control no longer binds";
    EXPECT_EQ(c.GetComponent(), &bound) << "the old component's end no longer concerns the control";
    EXPECT_EQ(c.GetPropertyName(), Case::Property);
    // Shows that the new binding still works after the old component is gone, not merely that its
    // fields are intact.
    PutValue(bound, Case::Property, Case::B);
    this->Tick(Case::Interval);
    EXPECT_EQ(Case::Shown(c), Case::Expect(Case::B));
}

// The reverse order of destruction: the control goes first, with its form, and must withdraw its
// request for a notice on the way out.
TYPED_TEST(BoundControl, AControlFreedBeforeItsBoundComponentIsForgottenByIt) {
    using Case = TypeParam;
    TBound& remote = this->MakeRemote();
    this->LoadControl(ControlObject<Case>("Data1.Remote"));
    this->Tick(Case::Interval);
    Free(this->FForm);
    this->FForm = nullptr;
    Free(&remote); // would reach the freed control if it still asked for the notice
    this->Tick(5 * Case::Interval);
}

// Bound while both had one owner, the control needs no notice of its own; moved to another owner, it
// no longer hears the old owner's removal notices and must be told directly.
TYPED_TEST(BoundControl, AControlMovedToAnotherOwnerStillHearsOfItsBoundComponent) {
    using Case = TypeParam;
    auto& c = this->LoadShowingA();
    TBoundData& data = this->MakeData();
    // Inserting the control into the data object changes its owner, while the bound component
    // stays with the form.
    data.InsertComponent(&c);
    ASSERT_EQ(c.GetOwner(), &data);
    EXPECT_EQ(c.GetComponent(), &this->Bound()) << "moving the control keeps the binding";
    Free(&this->Bound());
    EXPECT_EQ(c.GetComponent(), nullptr);
    EXPECT_EQ(c.GetPropertyName(), "");
    this->Tick(5 * Case::Interval);
}

// Both components belong to the form, so the control may hear of the removal of either. It must
// compare the component in the notice with its own before it unbinds.
TYPED_TEST(BoundControl, NoticesOfOtherComponentsChangeNothing) {
    using Case = TypeParam;
    auto& c = this->LoadShowingA();
    auto* other = new TBound(this->FForm);
    other->SetName("Bound2");
    Free(other);
    EXPECT_EQ(c.GetComponent(), &this->Bound());
    EXPECT_EQ(c.GetPropertyName(), Case::Property);
    EXPECT_EQ(Case::Shown(c), Case::Expect(Case::A));
}

// Control and bound component are destroyed together by their common owner. The ticks afterwards
// would show a timer that outlived the form.
TYPED_TEST(BoundControl, FreeingTheFormWithBothInsideIsQuiet) {
    using Case = TypeParam;
    this->LoadShowingA();
    Free(this->FForm);
    this->FForm = nullptr;
    this->Tick(5 * Case::Interval);
    EXPECT_TRUE(this->FRecorder.Errors.empty());
}

} // namespace
} // namespace boundtest
