// Stand-ins for the classes of a form file that the program lacks (StandIns.h).
#include <vcl/StandIns.h>
#include <vcl/Streaming.h>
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

// ---------------------------------------------------------------------------------------------------
// Kept properties

namespace {

// The class's own property of that dotted name, through the classes of the objects its properties
// hold; nil when the class has none.
PPropInfo OwnProperty(TClass cls, std::string_view name) {
    for (;;) {
        const auto dot = name.find('.');
        PPropInfo p = GetPropInfo(cls->TypeInfo(), name.substr(0, dot));
        if (p == nullptr || dot == std::string_view::npos) return p;
        if (p->PropType->Kind != tkClass || p->PropType->Data.ClassType == nullptr) return nullptr;
        cls = p->PropType->Data.ClassType;
        name.remove_prefix(dot + 1);
    }
}

// Stream bytes of a value that is no list, collection or binary data.
bool HoldsSingleValue(std::string_view value) {
    if (value.empty()) return false;
    const auto t = static_cast<TValueType>(static_cast<Byte>(value[0]));
    return t != vaNull && t != vaList && t != vaBinary && t != vaCollection;
}

// The longest value shown; the rest of a long list is left out.
constexpr std::size_t ShownLength = 240;

// One value as a form text writes it, its lines joined into one.
AnsiString ValueText(std::string_view value) {
    TValueReader r(value);
    if (r.NextValue() == vaBinary)
        return "(binary data, " + std::to_string(r.ReadBinary().size()) + " bytes)";
    // The text of an object that holds only this value: "object T\n  V = ...\nend\n".
    TValueWriter w;
    w.WriteSignature();
    TObjectHeader h;
    h.ClassName = "T";
    w.WriteObjectHeader(h);
    w.WriteStr("V");
    w.WriteRaw(value);
    w.WriteListEnd();
    w.WriteListEnd();
    const AnsiString text = ObjectBinaryToText(w.GetData());
    const std::size_t start = text.find("V = ");
    const std::size_t end = text.rfind("\nend");
    if (start == AnsiString::npos || end == AnsiString::npos || end < start) return {};
    AnsiString out;
    std::string_view rest = std::string_view(text).substr(start + 4, end - start - 4);
    while (!rest.empty()) {
        const std::size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty()) continue;
        if (!out.empty() && out.back() != '(' && line != ")" && line != ">") out += ' ';
        out += line;
        if (out.size() > ShownLength) {
            std::size_t cut = ShownLength;
            while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
            out.resize(cut);
            out += "...";
            break;
        }
    }
    return out;
}

// The stream bytes of one value written as a form text writes it. It is read as the only property of
// an object, and must be all that object holds.
RawByteString ValueBytes(std::string_view name, std::string_view text) {
    auto refuse = [&](const std::string& why) {
        return EPropertyError("'" + std::string(text) + "' is not a value for property " + std::string(name) +
                              ": " + why);
    };
    if (text.find_first_of("\r\n") != std::string_view::npos) throw refuse("it must be on one line");
    std::string form = "object T: T\n  V = ";
    form.append(text.data(), text.size());
    form += "\nend\n";
    RawByteString stream;
    try {
        stream = ObjectTextToBinary(form);
    } catch (const EParserError& e) {
        throw refuse(e.Reason());
    }
    TValueReader r(stream);
    r.ReadSignature();
    r.ReadObjectHeader();
    if (r.EndOfList()) throw refuse("no value");
    r.ReadStr();
    const std::size_t start = r.GetPosition();
    r.SkipValue();
    RawByteString value = stream.substr(start, r.GetPosition() - start);
    const bool alone = r.EndOfList() && (r.ReadListEnd(), r.EndOfList()) && (r.ReadListEnd(), r.Eof());
    if (!alone) throw refuse("it holds more than one value");
    if (!HoldsSingleValue(value))
        throw refuse("lists, collections and binary data are kept as the file had them");
    return value;
}

// What the Inspector shows of a kept property: its value as text, and whether it takes a new one.
TKeptProperty Shown(std::string_view name, std::string_view value) {
    TKeptProperty k{AnsiString(name), {}, HoldsSingleValue(value)};
    try {
        k.Value = ValueText(value);
    } catch (const Exception&) {
        k.Value = "(unreadable)";
    }
    return k;
}

} // namespace

std::vector<TKeptProperty> KeptProperties(const TPersistent& instance) {
    std::vector<TKeptProperty> out;
    const TStreamedData* d = instance.StreamedData();
    if (d == nullptr) return out;
    d->Properties.ForEach([&](std::string_view name, std::string_view value, bool kept) {
        if (!kept || value.empty() || OwnProperty(instance.ClassType(), name) != nullptr) return;
        for (const TKeptProperty& k : out)
            if (SameText(k.Name, name)) return; // a later form of the same read gave it again
        out.push_back(Shown(name, value));
    });
    return out;
}

TKeptProperty SetKeptProperty(TPersistent& instance, std::string_view name, std::string_view text) {
    TStreamedData* d = instance.StreamedData();
    const std::ptrdiff_t i = d != nullptr ? d->Properties.Find(name) : -1;
    if (i < 0 || !d->Properties.Kept(static_cast<std::size_t>(i)) ||
        OwnProperty(instance.ClassType(), name) != nullptr)
        throw EPropertyError(instance.ClassName().Str() + " keeps no property " + std::string(name));
    if (!HoldsSingleValue(d->Properties.Value(static_cast<std::size_t>(i))))
        throw EPropertyError("Property " + std::string(name) +
                             " holds a list, a collection or binary data, kept as the file had it");
    const RawByteString bytes = ValueBytes(name, text);
    // A property the file gives twice takes the value at each place: read, the last one counts.
    for (std::size_t k = static_cast<std::size_t>(i); k < d->Properties.Count(); ++k)
        if (d->Properties.Kept(k) && SameText(d->Properties.Name(k), name))
            d->Properties.Replace(k, bytes, true);
    if (auto* placeholder = dynamic_cast<TPlaceholderControl*>(&instance)) placeholder->ApplyKeptLayout();
    return Shown(d->Properties.Name(static_cast<std::size_t>(i)), bytes);
}

namespace {

// What a placeholder takes from what the file held, in one pass: the first Align and Visible (when
// kept), whether it has bounds.
struct TKeptLayout {
    std::string_view Align, Visible;
    bool Bounds = false;
};
TKeptLayout KeptLayout(const TStreamedData& d) {
    TKeptLayout l;
    bool hasAlign = false, hasVisible = false;
    d.Properties.ForEach([&](std::string_view name, std::string_view value, bool kept) {
        if (!hasAlign && SameText(name, "Align")) {
            hasAlign = true;
            if (kept) l.Align = value;
        } else if (!hasVisible && SameText(name, "Visible")) {
            hasVisible = true;
            if (kept) l.Visible = value;
        } else if (!l.Bounds) {
            l.Bounds = IsBoundsProperty(name);
        }
    });
    return l;
}

} // namespace

void TPlaceholderControl::ApplyKeptLayout() {
    const TStreamedData* d = StreamedData();
    if (d == nullptr) return;
    const TKeptLayout layout = KeptLayout(*d);
    ApplyLayout(layout.Align, layout.Visible);
}

void TPlaceholderControl::ApplyLayout(std::string_view alignValue, std::string_view visibleValue) {
    const Integer align = GetEnumValue(TypeInfoOf<TAlign>(), KeptIdent(alignValue));
    if (align >= 0) SetAlign(static_cast<TAlign>(align));
    const AnsiString visible = KeptIdent(visibleValue);
    if (SameText(visible, "False"))
        SetVisible(false);
    else if (SameText(visible, "True"))
        SetVisible(true);
}

// The layout of the file still reads: the kept Align and Visible place and hide the frame as they
// would the control. A frame without bounds inside another is a page of it (a tab sheet, a page of a
// notebook): it fills its parent, and only the first page shows.
void TPlaceholderControl::Loaded() {
    TWinControl::Loaded();
    const TStreamedData* d = StreamedData();
    if (d == nullptr) return;
    const TKeptLayout layout = KeptLayout(*d);
    ApplyLayout(layout.Align, layout.Visible);
    auto* parent = ObjectAs<TPlaceholderControl>(GetParent());
    if (parent == nullptr || layout.Bounds) return;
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
