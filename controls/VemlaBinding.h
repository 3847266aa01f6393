// The binding core shared by the seven bound controls.
//
// A bound control shows one published property of another component, named by its own Component and
// PropertyName. It looks the property up through the type information every time it needs it (nothing
// is cached, so a changed Component or PropertyName takes effect at the next use), polls it on a timer
// that Loaded creates, and writes the user's changes back at once.
//
// TVemlaBinding<TBound, TBase> puts the three fields, the two published setters, the lookup, the
// timer and the reactions to loading, removal and destruction between a platform control TBase and the
// bound control TBound. The bound control says only what makes it differ:
//
//     static constexpr vcl::TTypeKinds AcceptedKinds  the kinds its lookup accepts
//     static constexpr unsigned RefreshInterval       its poll period in ms
//     void Refresh()                                   its refresh operation (TextRefresh, ...)
//     void PropertyNameChanged()                      what follows a new PropertyName
//     void ClearDisplay()                              what a new Component clears
//
// and overrides the platform's Change or Click for its write-back.
//
// Any event handler, and the bound property's getter and setter, may free the control (or the form
// that owns it). A control learns of that through Outlives and then touches nothing of itself: every
// step of the core and of the controls that runs such code goes through Outlives, AsRefresh or
// RefreshWith.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include <vcl/Classes.h>
#include <vcl/ExtCtrls.h>
#include <vcl/TypInfo.h>

namespace vemla {

// The published properties of the given kinds of a class, in the platform's order: counted, then a
// list of exactly that many filled. The count is a 16-bit field of a class's type information. The
// container releases the list on every path.
std::vector<vcl::PPropInfo> PropertiesOfKinds(vcl::PTypeInfo type, vcl::TTypeKinds kinds);

template <class TBound, class TBase>
class TVemlaBinding : public TBase {
public:
    explicit TVemlaBinding(vcl::TComponent* AOwner) : TBase(AOwner) {}

    // Tells a running Outlives that the control is gone. The timer member goes next, before the
    // platform's destructor runs.
    ~TVemlaBinding() override {
        if (FAlive != nullptr) *FAlive = false;
    }

    vcl::TComponent* GetComponent() const { return FComponent; }
    const vcl::AnsiString& GetPropertyName() const { return FPropertyName; }

    // Binds another component. Outside loading this also empties PropertyName and clears the display,
    // so Component is assigned before PropertyName.
    void SetComponent(vcl::TComponent* value) {
        if (value == FComponent) return;
        // A component of another owner is not covered by its owner's removal notices: ask it directly.
        if (FComponent != nullptr) FComponent->RemoveFreeNotification(this);
        FComponent = value;
        if (FComponent != nullptr) FComponent->FreeNotification(this);
        if (Loading()) return;
        if (!Outlives([this] { SetPropertyName(""); })) return;
        Self().ClearDisplay();
    }

    // Names the bound property; compared exactly, letter case included.
    void SetPropertyName(const vcl::AnsiString& value) {
        if (value == FPropertyName) return;
        FPropertyName = value;
        Self().PropertyNameChanged();
    }

    // The bound property's record among the bound component's published properties of the accepted
    // kinds, or nil. Looked up anew at every use: the list of records is asked for, walked with an exact
    // name compare (a later equal entry wins) and released on every path.
    vcl::PPropInfo PropInfo() const {
        if (FComponent == nullptr || FPropertyName.empty()) return nullptr;
        vcl::PPropInfo result = nullptr;
        for (vcl::PPropInfo prop : PropertiesOfKinds(FComponent->ClassInfo(), TBound::AcceptedKinds))
            if (prop->Name.View() == FPropertyName) result = prop;
        return result;
    }

    // The timer's handler: the timer is off while the refresh runs, so the next tick comes one interval
    // after it ends. An exception leaves the timer off.
    void TimerEvent(vcl::TObject* /*Sender*/) {
        FTimer->SetEnabled(false);
        if (!Outlives([this] { Self().Refresh(); })) return;
        FTimer->SetEnabled(true);
    }

    // The refresh timer; nil until Loaded.
    vcl::TTimer* RefreshTimer() const { return FTimer.get(); }

protected:
    void Loaded() override {
        TBase::Loaded();
        FTimer.reset(new vcl::TTimer(nullptr));
        FTimer->SetInterval(TBound::RefreshInterval);
        FTimer->SetOnTimer(vcl::TNotifyEvent(static_cast<TVemlaBinding*>(this), &TVemlaBinding::TimerEvent));
        FTimer->SetEnabled(true);
    }

    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
        TBase::Notification(AComponent, Operation);
        if (Operation == vcl::opRemove && FComponent != nullptr && !this->Is(vcl::csDestroying) &&
            AComponent == FComponent)
            SetComponent(nullptr);
    }

    bool Loading() const { return this->Is(vcl::csLoading) || this->Is(vcl::csReading); }
    bool Bound() const { return FComponent != nullptr && !FPropertyName.empty(); }
    // While the control's own refresh changes what it shows, its write-back writes nothing: showing a
    // value must never change it.
    bool Refreshing() const { return FRefreshing; }
    // A write-back may write: not loading, bound, and not caused by the control's own refresh.
    bool MayWriteBack() const { return !Loading() && Bound() && !FRefreshing; }

    enum TUse { ForRefresh, ForWriteBack };
    // The prologue of every refresh and write-back: the bound property's record, or nil when the
    // control is unbound or the lookup finds nothing, and for a write-back also while the control is
    // loading or its own refresh changes the display.
    vcl::PPropInfo BoundProp(TUse use) const {
        if (use == ForWriteBack ? !MayWriteBack() : !Bound()) return nullptr;
        return PropInfo();
    }

    // Watches the control across a call that may free it. Alive() is false once the control is gone;
    // the guard then touches nothing of it either.
    class TLifeGuard {
    public:
        explicit TLifeGuard(TVemlaBinding& control) : FControl(control), FOuter(control.FAlive) {
            control.FAlive = &FIsAlive;
        }
        ~TLifeGuard() {
            if (FIsAlive)
                FControl.FAlive = FOuter;
            else if (FOuter != nullptr)
                *FOuter = false; // the calls further out learn it too
        }
        TLifeGuard(const TLifeGuard&) = delete;
        TLifeGuard& operator=(const TLifeGuard&) = delete;
        bool Alive() const { return FIsAlive; }

    private:
        TVemlaBinding& FControl;
        bool* FOuter;
        bool FIsAlive = true;
    };

    // Runs a step that may free the control (an event handler, the bound property's getter or setter);
    // false when the control is gone afterwards, and the caller then returns at once.
    template <class F>
    bool Outlives(F&& step) {
        TLifeGuard guard(*this);
        step();
        return guard.Alive();
    }

    // Runs a display change as part of a refresh; false when a handler freed the control meanwhile.
    template <class F>
    bool AsRefresh(F&& change) {
        TLifeGuard guard(*this);
        const bool outer = FRefreshing;
        FRefreshing = true;
        try {
            change();
        } catch (...) {
            if (guard.Alive()) FRefreshing = outer;
            throw;
        }
        if (!guard.Alive()) return false;
        FRefreshing = outer;
        return true;
    }

    // The shape of every refresh: nothing when unbound or the lookup finds nothing; else read(prop)
    // reads the bound property and show(prop, value) shows the value as part of the refresh.
    template <class TRead, class TShow>
    void RefreshWith(TRead&& read, TShow&& show) {
        vcl::PPropInfo prop = BoundProp(ForRefresh);
        if (prop == nullptr) return;
        std::invoke_result_t<TRead&, vcl::PPropInfo> value{};
        if (!Outlives([&] { value = read(prop); })) return;
        AsRefresh([&] { show(prop, value); });
    }

private:
    TBound& Self() { return static_cast<TBound&>(*this); }

    struct TFreeTimer {
        void operator()(vcl::TTimer* timer) const { vcl::Free(timer); }
    };

    vcl::AnsiString FPropertyName;
    vcl::TComponent* FComponent = nullptr;
    std::unique_ptr<vcl::TTimer, TFreeTimer> FTimer;
    bool FRefreshing = false;
    bool* FAlive = nullptr; // the innermost running TLifeGuard's flag
};

// The element names of an enumeration property's type, ordinals MinValue to MaxValue in ascending order,
// appended to a list control's items. Nothing is added when the property is not found or the type has
// MaxValue below MinValue.
void AddEnumerationNames(vcl::PPropInfo prop, vcl::TStrings& items);

// Publishing Component and PropertyName, the pair every bound control declares first.
#define VEMLA_BINDING_PROPERTIES(Class)                                                                      \
    Property("Component", &Class::GetComponent, &Class::SetComponent),                                       \
        Property("PropertyName", &Class::GetPropertyName, &Class::SetPropertyName)

} // namespace vemla
