/*
 * Describes a family of test components to the streaming system through tables of published names,
 * then implements the behaviour behind those names. Some table entries bind straight to a field
 * and leave no trace, while others go through a setter that logs or rejects the value. Parent
 * links between controls are kept on both sides, as FParent in the child and FChildren in the
 * parent; a form has no such list and picks its children out of the components it owns. The log,
 * the live count and the root list are process-wide, so what one test leaves there is seen by the
 * next.
 */
#include "StreamTestClasses.h"

#include <algorithm>

namespace streamtest {

PTypeInfo TypeInfoStColor() {
    // Built on the first call and kept, so later calls return the same pointer. A local static
    // also works when a property table asks for the type while other globals are still being set
    // up.
    static const PTypeInfo t = MakeIntegerType(
        "TColor", INT32_MIN, INT32_MAX, otSLong,
        {{clBlack, "clBlack"}, {clRed, "clRed"}, {clWindow, "clWindow"}, {clBtnFace, "clBtnFace"}});
    return t;
}
PTypeInfo TypeInfoStCursor() {
    static const PTypeInfo t =
        MakeIntegerType("TCursor", -32768, 32767, otSWord, {{crDefault, "crDefault"}, {crDrag, "crDrag"}});
    return t;
}
PTypeInfo TypeInfoStCharset() {
    static const PTypeInfo t =
        MakeIntegerType("TFontCharset", 0, 255, otUByte,
                        {{0, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {2, "SYMBOL_CHARSET"}});
    return t;
}
PTypeInfo TypeInfoStLength() {
    // The upper bound is 255, so 99 passes as a value of this type and is refused only in
    // SetMaxLength.
    static const PTypeInfo t = MakeIntegerType("TMaxLength", 0, 255);
    return t;
}

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

int& Live() {
    static int live = 0;
    return live;
}

// Holds plain pointers and owns nothing. A root must be taken out before it is destroyed, because
// FindTestRoot dereferences the entries it passes.
std::vector<TComponent*>& TestRoots() {
    static std::vector<TComponent*> roots;
    return roots;
}

// Ignores case and returns the first match in list order, so of two roots with the same name the
// later one is never found.
TComponent* FindTestRoot(std::string_view name) {
    for (TComponent* c : TestRoots())
        if (SameText(c->GetName(), name)) return c;
    return nullptr;
}

// The flags are tested independently, so a component with both set gives "LR".
std::string StateText(const TComponent* c) {
    std::string s;
    if (c->Is(csLoading)) s += "L";
    if (c->Is(csReading)) s += "R";
    return s.empty() ? "-" : s;
}

// ---------------------------------------------------------------------------------------------------

// clang-format off
VCL_PUBLISHED(TStFont,
    Property("Name",    &TStFont::FName,    &TStFont::FName),
    Property("Size",    &TStFont::FSize,    &TStFont::FSize).Default(8),
    Property("Charset", &TStFont::FCharset, &TStFont::FCharset).Type(TypeInfoStCharset()).Default(DEFAULT_CHARSET),
    Property("Color",   &TStFont::FColor,   &TStFont::FColor).Type(TypeInfoStColor()).Default(clBlack),
    Property("Style",   &TStFont::FStyle,   &TStFont::FStyle).Default(TStFontStyles{}))

VCL_PUBLISHED(TStColumn,
    Property("Width", &TStColumn::FWidth, &TStColumn::FWidth).Default(64),
    Property("Title", &TStColumn::FTitle, &TStColumn::FTitle),
    Property("Buddy", &TStColumn::FBuddy, &TStColumn::FBuddy))

VCL_PUBLISHED(TStControl,
    Publish("Tag").Stored(&TStControl::IsTagStored),
    Property("Caption",    &TStControl::GetCaption,   &TStControl::SetCaption),
    Property("MaxLength",  &TStControl::GetMaxLength, &TStControl::SetMaxLength).Type(TypeInfoStLength()).Default(0),
    Property("Enabled",    &TStControl::FEnabled,     &TStControl::FEnabled).Default(true),
    Property("Align",      &TStControl::FAlign,       &TStControl::FAlign).Default(alNone),
    Property("Anchors",    &TStControl::FAnchors,     &TStControl::FAnchors).Default(TStAnchors{akLeft, akTop}),
    Property("Color",      &TStControl::FColor,       &TStControl::FColor).Type(TypeInfoStColor()).Default(clWindow),
    Property("Cursor",     &TStControl::FCursor,      &TStControl::FCursor).Type(TypeInfoStCursor()).Default(crDefault),
    Property("Ratio",      &TStControl::FRatio,       &TStControl::FRatio),
    Property("Scale",      &TStControl::FScale,       &TStControl::FScale),
    Property("Letter",     &TStControl::FLetter,      &TStControl::FLetter).Default(0),
    Property("WideLetter", &TStControl::FWideLetter,  &TStControl::FWideLetter).Default(0),
    Property("WideText",   &TStControl::FWideText,    &TStControl::FWideText),
    Property("Short",      &TStControl::FShort,       &TStControl::FShort),
    Property("Big",        &TStControl::FBig,         &TStControl::FBig).Default(0),
    Property("Interval",   &TStControl::FInterval,    &TStControl::FInterval).Default(0),
    Property("Font",       &TStControl::GetFont),
    Property("Items",      &TStControl::GetItems,     &TStControl::SetItems),
    Property("Columns",    &TStControl::GetColumns),
    Property("Buddy",      &TStControl::GetBuddy,     &TStControl::SetBuddy),
    Property("Clock",      &TStControl::FClock,       &TStControl::FClock),
    Event("OnClick",       &TStControl::FOnClick),
    Event("OnKey",         &TStControl::FOnKey))

VCL_PUBLISHED(TStTimer,
    Property("Interval", &TStTimer::FInterval, &TStTimer::FInterval).Default(1000),
    Property("Enabled",  &TStTimer::FEnabled,  &TStTimer::FEnabled).Default(true),
    Event("OnTimer",     &TStTimer::FOnTimer))

VCL_PUBLISHED(TStForm,
    Property("Caption", &TStForm::FCaption, &TStForm::FCaption),
    Property("Color",   &TStForm::FColor,   &TStForm::FColor).Type(TypeInfoStColor()).Default(clBtnFace),
    Field("Edit1",      &TStForm::Edit1),
    Field("Panel1",     &TStForm::Panel1),
    Field("Timer1",     &TStForm::Timer1),
    Method("ButtonClick", &TStForm::ButtonClick),
    Method("OtherClick",  &TStForm::OtherClick),
    Method("KeyHit",      &TStForm::KeyHit))

VCL_PUBLISHED(TStForm2,
    Field("Button2", &TStForm2::Button2))

VCL_PUBLISHED(TStBroken)
VCL_PUBLISHED(TStBadLoad)
// clang-format on

VCL_REGISTER_CLASSES(TStControl, TStTimer, TStForm, TStForm2, TStBroken, TStBadLoad)

// ---------------------------------------------------------------------------------------------------

void TStFont::Assign(TPersistent* source) {
    auto* f = dynamic_cast<TStFont*>(source);
    // A null source also ends up here, since dynamic_cast of null gives null; the base class then
    // decides what happens.
    if (f == nullptr) return TPersistent::Assign(source);
    FName = f->FName;
    FSize = f->FSize;
    FCharset = f->FCharset;
    FColor = f->FColor;
    FStyle = f->FStyle;
}

void TStColumn::Assign(TPersistent* source) {
    auto* c = dynamic_cast<TStColumn*>(source);
    if (c == nullptr) return TPersistent::Assign(source);
    FWidth = c->FWidth;
    FTitle = c->FTitle;
    // Copies the reference only, so both columns point to the same component afterwards.
    FBuddy = c->FBuddy;
}

TStControl::TStControl(TComponent* AOwner)
    : TComponent(AOwner), FColumns(std::make_unique<TCollection>(TStColumn::StaticClass(), this)) {
    // Counted last, once the members exist. If building one of them throws, the destructor won't
    // run, and the count has not been raised either.
    ++Live();
}

TStControl::~TStControl() {
    --Live();
    // Children are detached, not deleted. Clearing their link keeps their own destructors from
    // reaching into this control's list after it is gone.
    for (TStControl* child : FChildren) child->FParent = nullptr;
    // The cast gives null for no parent and for a form, neither of which has an FChildren list to
    // leave.
    if (auto* parent = dynamic_cast<TStControl*>(FParent)) {
        auto& siblings = parent->FChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

// Each query adds a log line, so the log also shows how often and in which state it was asked. A
// Tag of 42 answers false, while 7 or 0 answers true.
bool TStControl::IsTagStored() const {
    Log().push_back("TagStored " + GetName() + (Is(csWriting) ? " W" : " -"));
    return GetTag() != 42;
}

void TStControl::SetCaption(AnsiString value) {
    Log().push_back("Caption " + GetName() + " " + StateText(this));
    FCaption = std::move(value);
}

void TStControl::SetMaxLength(Integer value) {
    // Thrown before the assignment, so the previous length survives a refused value.
    if (value == 99) throw EPropertyError("99 is an unlucky length");
    FMaxLength = value;
}

void TStControl::SetBuddy(TComponent* value) {
    Log().push_back("Buddy " + GetName() + " = " + (value ? value->GetName() : std::string("nil")) + " " +
                    StateText(this));
    FBuddy = value;
}

void TStControl::SetParentComponent(TComponent* parent) {
    Log().push_back("Parent " + GetName() + " = " +
                    (parent ? parent->GetName() + "(" + StateText(parent) + ")" : std::string("nil")) + " " +
                    StateText(this));
    // Leaves the old list before joining the new one, so a control is never listed twice. Setting
    // the same parent again moves the control to the end of the list.
    if (auto* old = dynamic_cast<TStControl*>(FParent)) {
        auto& siblings = old->FChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    FParent = parent;
    // A form as parent is recorded in FParent alone; TStForm::GetChildren finds the control by
    // that link.
    if (auto* p = dynamic_cast<TStControl*>(parent)) p->FChildren.push_back(this);
}

void TStControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    // Children with another owner are skipped. The callback must not change parents, as that would
    // alter FChildren during the loop.
    for (TStControl* child : FChildren)
        if (child->GetOwner() == root) proc(child);
}

void TStControl::Loaded() {
    TComponent::Loaded();
    // Shows whether the buddy reference was already set when Loaded ran; "nil" means it was not.
    Log().push_back("Loaded " + GetName() + " buddy " + (FBuddy ? FBuddy->GetName() : std::string("nil")));
}

void TStControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Two separate tests, because one timer can be both buddy and clock. The field is cleared
    // directly, as SetBuddy would add a log line.
    if (AComponent == FBuddy) FBuddy = nullptr;
    if (AComponent == FClock) FClock = nullptr;
}

void TStControl::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    // One definition serves both directions: the first function takes bytes in, the second hands
    // them out. The last argument is computed during this call, so an empty blob reports that
    // there is nothing to write.
    filer.DefineBinaryProperty(
        "Blob",
        [this, &filer](std::string_view bytes) {
            FBlob = RawByteString(bytes);
            Log().push_back("Blob read into " + filer.GetRoot()->GetName());
        },
        [this, &filer](RawByteString& bytes) {
            bytes = FBlob;
            Log().push_back("Blob written from " + filer.GetRoot()->GetName());
        },
        !FBlob.empty());
}

void TStTimer::Loaded() {
    TComponent::Loaded();
    Log().push_back("Loaded " + GetName());
}

// Reports components without a parent, such as a timer, and those placed directly on the form. An
// edit inside a panel is left out here because the panel reports it, which keeps it from being
// visited twice. A control whose parent is still null is left out too.
void TStForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) {
    for (TComponent* c : ComponentList())
        if (!c->HasParent() || c->GetParentComponent() == this) proc(c);
}

void TStForm::Loaded() {
    TComponent::Loaded();
    Log().push_back("Loaded " + GetName());
}

void TStForm::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Off by default, so removals appear in the log only when a test sets the flag.
    if (FLogNotifications && Operation == opRemove) Log().push_back("Removed " + AComponent->GetName());
}

// The base is already constructed with its owner when this throws, so the language runs the base
// destructor but not one for TStBroken.
TStBroken::TStBroken(TComponent* AOwner) : TComponent(AOwner) {
    throw EInvalidOperation("TStBroken cannot be made");
}

void TStBadLoad::Loaded() {
    // The inherited step completes before the throw. Unlike TStBroken, the object is fully built
    // by then and still has to be destroyed by whoever holds it.
    TComponent::Loaded();
    throw EInvalidOperation("TStBadLoad fails to load");
}

} // namespace streamtest
