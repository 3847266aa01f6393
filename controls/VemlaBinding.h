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
#pragma once

#include <memory>

#include <vcl/Classes.h>
#include <vcl/ExtCtrls.h>
#include <vcl/TypInfo.h>

namespace vemla {

template <class TBound, class TBase>
class TVemlaBinding : public TBase {
public:
    explicit TVemlaBinding(vcl::TComponent* AOwner) : TBase(AOwner) {}

    // Frees the timer first; the platform's destructor runs after.
    ~TVemlaBinding() override {
        vcl::TTimer* timer = FTimer;
        FTimer = nullptr;
        delete timer;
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
        SetPropertyName("");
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
        const auto count =
            static_cast<vcl::Word>(vcl::GetPropList(FComponent->ClassInfo(), TBound::AcceptedKinds, nullptr));
        std::allocator<vcl::PPropInfo> allocator;
        struct TList {
            std::allocator<vcl::PPropInfo>& Allocator;
            vcl::PPropInfo* Items;
            vcl::Word Count;
            ~TList() { Allocator.deallocate(Items, Count); }
        } list{allocator, allocator.allocate(count), count};
        vcl::GetPropList(FComponent->ClassInfo(), TBound::AcceptedKinds, list.Items);
        vcl::PPropInfo result = nullptr;
        for (vcl::Word i = 0; i < count; ++i)
            if (list.Items[i]->Name.View() == FPropertyName) result = list.Items[i];
        return result;
    }

    // The timer's handler: the timer is off while the refresh runs, so the next tick comes one interval
    // after it ends. An exception leaves the timer off.
    void TimerEvent(vcl::TObject* /*Sender*/) {
        FTimer->SetEnabled(false);
        Self().Refresh();
        FTimer->SetEnabled(true);
    }

    // The refresh timer; nil until Loaded.
    vcl::TTimer* RefreshTimer() const { return FTimer; }

protected:
    void Loaded() override {
        TBase::Loaded();
        delete FTimer;
        FTimer = new vcl::TTimer(nullptr);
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

    // Runs a display change as part of a refresh.
    template <class F>
    void AsRefresh(F&& change) {
        const bool outer = FRefreshing;
        FRefreshing = true;
        struct TRestore {
            bool& Flag;
            bool Value;
            ~TRestore() { Flag = Value; }
        } restore{FRefreshing, outer};
        change();
    }

private:
    TBound& Self() { return static_cast<TBound&>(*this); }

    vcl::AnsiString FPropertyName;
    vcl::TComponent* FComponent = nullptr;
    vcl::TTimer* FTimer = nullptr;
    bool FRefreshing = false;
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
