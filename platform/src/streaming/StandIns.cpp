// Stand-ins for the classes of a form file that the program lacks (StandIns.h).
#include <vcl/StandIns.h>
#include <vcl/WidgetSet.h>

#include <algorithm>

#include "StreamedData.h"

namespace vcl {

// clang-format off
VCL_PUBLISHED(TPlaceholder)
VCL_PUBLISHED(TPlaceholderControl)
VCL_PUBLISHED(TStandInForm)
VCL_PUBLISHED(TStandInFrame)
// clang-format on

void TStreamedDataDeleter::operator()(TStreamedData* data) const noexcept {
    delete data;
}

const TStandIn* AsStandIn(const TComponent& component) {
    return dynamic_cast<const TStandIn*>(&component);
}

AnsiString StreamedClassName(const TComponent& component) {
    if (const TStandIn* s = AsStandIn(component); s != nullptr && !s->FileClassName().empty())
        return s->FileClassName();
    return component.ClassName().Str();
}

// ---------------------------------------------------------------------------------------------------
// The children of a placeholder

void TPlaceholderChildren::Adopt(TComponent& self, TComponent* child) {
    if (child == nullptr || child == &self || Holds(child)) return;
    FItems.push_back(child);
    child->FreeNotification(&self);
}

void TPlaceholderChildren::Forget(TComponent* child) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), child), FItems.end());
}

void TPlaceholderChildren::List(const std::function<void(TComponent*)>& proc, TComponent* root) const {
    // A copy: writing a child must not see the list change under it.
    const std::vector<TComponent*> items = FItems;
    for (TComponent* c : items)
        if (c->GetOwner() == root) proc(c);
}

bool TPlaceholderChildren::Holds(const TComponent* child) const {
    return std::find(FItems.begin(), FItems.end(), child) != FItems.end();
}

// ---------------------------------------------------------------------------------------------------
// TPlaceholder

// Links to the parent and the children are free notifications, which TComponent undoes itself when
// either side goes.
TPlaceholder::TPlaceholder(TComponent* AOwner) : TComponent(AOwner) {}

void TPlaceholder::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    FChildren.List(proc, root);
}

void TPlaceholder::SetParentComponent(TComponent* value) {
    if (value == FParentComponent) return;
    if (FParentComponent != nullptr) FParentComponent->RemoveFreeNotification(this);
    FParentComponent = value == GetOwner() ? nullptr : value;
    if (FParentComponent != nullptr) FParentComponent->FreeNotification(this);
}

void TPlaceholder::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FParentComponent) FParentComponent = nullptr;
    FChildren.Forget(AComponent);
}

// ---------------------------------------------------------------------------------------------------
// TPlaceholderControl

TPlaceholderControl::TPlaceholderControl(TComponent* AOwner) : TWinControl(AOwner) {}

AnsiString TPlaceholderControl::Label() const {
    const AnsiString cls = StreamedClassName(*this);
    return GetName().empty() ? cls : GetName() + ": " + cls;
}

void TPlaceholderControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    FChildren.List(proc, root);
    // Controls that the program put inside it since.
    for (TControl* c : ControlList())
        if (c->GetOwner() == root && !FChildren.Holds(c)) proc(c);
}

void TPlaceholderControl::SetParentComponent(TComponent* value) {
    if (FOtherParent != nullptr) {
        FOtherParent->RemoveFreeNotification(this);
        FOtherParent = nullptr;
    }
    if (ObjectAs<TWinControl>(value) != nullptr) {
        TWinControl::SetParentComponent(value);
        return;
    }
    FOtherParent = value;
    if (FOtherParent != nullptr) FOtherParent->FreeNotification(this);
}

TComponent* TPlaceholderControl::GetParentComponent() const {
    return FOtherParent != nullptr ? FOtherParent : TWinControl::GetParentComponent();
}

namespace {

// The identifier that a kept value holds ("alClient", "False"), empty when it holds something else.
AnsiString KeptIdent(std::string_view value) {
    if (value.empty()) return {};
    try {
        TValueReader r(value);
        const TValueType t = r.NextValue();
        if (t != vaIdent && t != vaFalse && t != vaTrue) return {};
        return r.ReadIdent();
    } catch (const Exception&) {
        return {};
    }
}

bool HasBounds(const TStreamedData& data) {
    bool bounds = false;
    data.Properties.ForEach(
        [&](std::string_view name, std::string_view, bool) { bounds = bounds || IsBoundsProperty(name); });
    return bounds;
}

} // namespace

AnsiString KeptMethodName(const TPersistent& instance, std::string_view event) {
    const TStreamedData* d = instance.StreamedData();
    const std::ptrdiff_t i = d != nullptr ? d->Properties.Find(event) : -1;
    if (i < 0 || !d->Properties.Kept(static_cast<std::size_t>(i))) return {};
    const std::string_view value = d->Properties.Value(static_cast<std::size_t>(i));
    return !value.empty() && static_cast<TValueType>(value[0]) == vaIdent ? KeptIdent(value) : AnsiString();
}

void SetKeptMethodName(TPersistent& instance, std::string_view event, const AnsiString& name) {
    TStreamedData* d = instance.StreamedData();
    const std::ptrdiff_t i = d != nullptr ? d->Properties.Find(event) : -1;
    if (name.empty()) {
        // No value, not kept: the writer writes the event as it is now, and unassigned it writes nothing.
        if (i >= 0 && d->Properties.Kept(static_cast<std::size_t>(i)))
            d->Properties.Replace(static_cast<std::size_t>(i), {}, false);
        return;
    }
    TValueWriter w;
    w.WriteIdent(name);
    if (i >= 0)
        d->Properties.Replace(static_cast<std::size_t>(i), w.GetData(), true);
    else
        StreamedDataFor(instance).Properties.Add(event, w.GetData(), true);
}

// The layout of the file still reads: the kept Align and Visible place and hide the frame as they
// would the control. A frame without bounds inside another is a page of it (a tab sheet, a page of a
// notebook): it fills its parent, and only the first page shows.
void TPlaceholderControl::Loaded() {
    TWinControl::Loaded();
    const TStreamedData* d = StreamedData();
    if (d == nullptr) return;
    // One pass over what the file held: the first Align and Visible, whether it has bounds.
    std::string_view alignValue, visibleValue;
    bool hasAlign = false, hasVisible = false, bounds = false;
    d->Properties.ForEach([&](std::string_view name, std::string_view value, bool kept) {
        if (!hasAlign && SameText(name, "Align")) {
            hasAlign = true;
            if (kept) alignValue = value;
        } else if (!hasVisible && SameText(name, "Visible")) {
            hasVisible = true;
            if (kept) visibleValue = value;
        } else if (!bounds) {
            bounds = IsBoundsProperty(name);
        }
    });
    const Integer align = GetEnumValue(TypeInfoOf<TAlign>(), KeptIdent(alignValue));
    if (align >= 0) SetAlign(static_cast<TAlign>(align));
    if (SameText(KeptIdent(visibleValue), "False")) SetVisible(false);
    auto* parent = ObjectAs<TPlaceholderControl>(GetParent());
    if (parent == nullptr || bounds) return;
    SetAlign(alClient);
    for (TControl* sibling : parent->ControlList()) {
        if (sibling == this) break;
        const TStreamedData* sd = sibling->StreamedData();
        if (ObjectAs<TPlaceholderControl>(sibling) != nullptr && sd != nullptr && !HasBounds(*sd)) {
            // Pages of a container the program lacks: the first shows, at design time too.
            SetVisible(false);
            SetNoDesignVisible(true);
            break;
        }
    }
}

std::unique_ptr<TControlPeer> TPlaceholderControl::CreatePeer() {
    if (auto peer = WidgetSet().CreatePlaceholderPeer(*this)) return peer;
    return WidgetSet().CreateWinControlPeer(*this);
}

void TPlaceholderControl::InitializePeer() {
    TWinControl::InitializePeer();
    if (auto* p = dynamic_cast<TPlaceholderPeer*>(Peer())) p->SetLabel(Label());
}

void TPlaceholderControl::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FOtherParent) FOtherParent = nullptr;
    FChildren.Forget(AComponent);
}

} // namespace vcl
