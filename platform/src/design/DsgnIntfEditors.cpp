// The designer hook and the platform's property editors.
#include <vcl/DsgnIntf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TPropertyEditor)
VCL_PUBLISHED(TOrdinalProperty)
VCL_PUBLISHED(TIntegerProperty)
VCL_PUBLISHED(TCharProperty)
VCL_PUBLISHED(TEnumProperty)
VCL_PUBLISHED(TSetProperty)
VCL_PUBLISHED(TSetElementProperty)
VCL_PUBLISHED(TFloatProperty)
VCL_PUBLISHED(TStringProperty)
VCL_PUBLISHED(TWideStringProperty)
VCL_PUBLISHED(TComponentNameProperty)
VCL_PUBLISHED(TClassProperty)
VCL_PUBLISHED(TComponentProperty)
VCL_PUBLISHED(TMethodProperty)
// clang-format on

// ---------------------------------------------------------------------------------------------------
// TFormDesigner

void TFormDesigner::Modified() {
    // Counted before the call, so a handler that reads the count sees this change included.
    ++FModifiedCount;
    if (FOnModified) FOnModified();
}

// Reports the named components of the root that descend from componentClass; a null class lets
// every class through.
void TFormDesigner::GetComponentNames(TClass componentClass, TGetStrProc Proc) {
    if (FRoot == nullptr) return;
    // A copy: the receiver may be the host's list, which might touch the form.
    const std::vector<TComponent*> components = FRoot->ComponentList();
    // The copy holds pointers, not components: Proc may change the root's list but must leave the
    // components still to be visited alive.
    for (TComponent* c : components)
        if (!c->GetName().empty() && (componentClass == nullptr || c->InheritsFrom(componentClass)))
            Proc(c->GetName());
}

// Null stands for no root, an empty name or no match alike; TComponentProperty::SetValue turns it
// into its error.
TComponent* TFormDesigner::GetComponent(std::string_view name) {
    if (FRoot == nullptr || name.empty()) return nullptr;
    return FRoot->FindComponent(name);
}

AnsiString TFormDesigner::GetComponentName(TComponent* component) {
    return component ? component->GetName() : AnsiString();
}

// Lists the published methods whose signature fits the event, ancestors' methods first. Signatures
// are compared by pointer, so both sides must refer to the same type info object.
void TFormDesigner::GetMethods(PTypeInfo eventType, TGetStrProc Proc) {
    if (FRoot == nullptr) return;
    std::vector<TClass> chain;
    // Collected from the root's class upwards and read in reverse below, which puts the base class
    // first.
    for (TClass c = FRoot->ClassType(); c; c = c->ClassParent()) chain.push_back(c);
    std::vector<AnsiString> seen;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const TMethodInfo& m : (*it)->DeclaredMethods()) {
            // This test comes before the search for duplicates, so a method with another signature
            // does not hide a fitting one of the same name.
            if (m.Signature != eventType) continue;
            if (std::any_of(seen.begin(), seen.end(),
                            [&](const AnsiString& s) { return SameText(s, m.Name); }))
                continue;
            // A method declared again in a descendant is reported once, at its ancestor's place
            // and in its ancestor's spelling.
            seen.push_back(m.Name.Str());
            Proc(m.Name.Str());
        }
}

// Names just those methods that are bound to the root itself; a method of another object gives an
// empty name.
AnsiString TFormDesigner::GetMethodName(const TMethod& method) {
    if (FRoot == nullptr || !method.Assigned() || method.Data != FRoot) return {};
    return FRoot->MethodName(method);
}

// Throws instead of returning an unassigned method, so a caller can store the result without a
// test. A null eventType skips the check of the signature.
TMethod TFormDesigner::GetMethod(std::string_view name, PTypeInfo eventType) {
    if (FRoot == nullptr)
        throw EPropertyError("Method " + std::string(name) + " cannot be bound: no form is being designed");
    const TMethodInfo* m = FRoot->ClassType()->FindMethod(name);
    if (m == nullptr)
        throw EPropertyError("Class " + FRoot->ClassName().Str() + " has no published method named " +
                             std::string(name));
    if (eventType != nullptr && m->Signature != eventType)
        throw EPropertyError("Method " + m->Name.Str() + " of " + FRoot->ClassName().Str() +
                             " does not fit events of type " + eventType->Name.Str());
    // Looks up the declared spelling found above and not the text the caller passed.
    return FRoot->MethodAddress(m->Name.View());
}

// Ignores the signature. A method that exists but does not fit the event thus still reaches
// GetMethod, whose error names the mismatch.
bool TFormDesigner::MethodExists(std::string_view name) {
    return FRoot != nullptr && FRoot->ClassType()->FindMethod(name) != nullptr;
}

// Keeps no names: the lookup gives an empty one and SetKeptMethodName answers false.
// TMethodProperty::SetValue takes that answer as a refusal and goes on to GetMethod, which throws
// for a missing method.
AnsiString TFormDesigner::GetKeptMethodName(TPersistent*, std::string_view) {
    return {};
}

bool TFormDesigner::SetKeptMethodName(TPersistent*, std::string_view, const AnsiString&) {
    return false;
}

// ---------------------------------------------------------------------------------------------------
// TPropertyEditor

void TPropertyEditor::Attach(TPropertyEditor& editor, TFormDesigner* designer, std::vector<TInstProp> props) {
    // Designer and property list are put in place before Initialize, so that it can already read
    // both.
    editor.FDesigner = designer;
    editor.FPropList = std::move(props);
    editor.Initialize();
}

void TPropertyEditor::Activate() {}

// The base editor cannot compare values, so it claims equality for a single object alone. Editors
// that can read their values replace this with a comparison.
bool TPropertyEditor::AllEqual() {
    return PropCount() == 1;
}

// Steps to the next value in the list, wrapping at the end: with False and True listed and True
// current, next is (1 + 1) % 2 = 0, so False is set. A current value that is not listed leads to
// the first one, and an empty list changes nothing.
void TPropertyEditor::Edit() {
    const TPropertyAttributes attributes = GetAttributes();
    std::vector<AnsiString> values;
    GetValues([&](const AnsiString& s) { values.push_back(s); });
    if (values.empty()) return;
    // Sorted before the current value is looked up, so that the step follows the sorted order. The
    // stable sort keeps the given order among names that differ in case alone.
    if (attributes.Contains(paSortList))
        std::stable_sort(values.begin(), values.end(),
                         [](const AnsiString& a, const AnsiString& b) { return CompareText(a, b) < 0; });
    const AnsiString current = GetValue();
    std::size_t next = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (SameText(values[i], current)) {
            next = (i + 1) % values.size();
            break;
        }
    SetValue(values[next]);
}

TPropertyAttributes TPropertyEditor::GetAttributes() {
    return {paMultiSelect, paRevertable};
}

int TPropertyEditor::GetEditLimit() {
    return 255;
}

AnsiString TPropertyEditor::GetName() {
    return GetPropInfo()->Name.Str();
}

void TPropertyEditor::GetProperties(TGetPropEditProc) {}

AnsiString TPropertyEditor::GetValue() {
    return "(unknown)";
}

void TPropertyEditor::GetValues(TGetStrProc) {}

void TPropertyEditor::Initialize() {}

void TPropertyEditor::SetValue(const AnsiString&) {}

// Valid indexes run from 0 to PropCount() - 1; anything else throws, also when the editor has no
// properties yet.
TPersistent* TPropertyEditor::GetComponent(int index) const {
    if (index < 0 || index >= PropCount())
        throw EListError("Property editor " + ClassName().Str() + " has no component at index " +
                         IntToStr(index) + " (it edits " + IntToStr(PropCount()) + ")");
    return FPropList[static_cast<std::size_t>(index)].Instance;
}

// The first entry speaks for all selected objects in name and type, so the list must hold
// properties that match in both.
PPropInfo TPropertyEditor::GetPropInfo() const {
    if (FPropList.empty())
        throw EPropertyError("Property editor " + ClassName().Str() + " edits no property");
    return FPropList.front().PropInfo;
}

PTypeInfo TPropertyEditor::GetPropType() const {
    return GetPropInfo()->PropType;
}

// Serves the error messages, so it must not throw itself: an empty list and an entry without
// property info get a text of their own. The usual form is Tag of TComponent.
AnsiString TPropertyEditor::Describe() const {
    if (FPropList.empty()) return "(none)";
    if (FPropList.front().PropInfo == nullptr)
        return "(kept) of " + FPropList.front().Instance->ClassName().Str();
    return GetPropInfo()->Name.Str() + " of " + FPropList.front().Instance->ClassName().Str();
}

namespace {
// The bounds check shared by the getters below. The negative test comes before the cast, which
// would turn -1 into a huge index. The reference holds as long as the list is not changed.
const TInstProp& At(const std::vector<TInstProp>& list, int index, const TPropertyEditor& editor) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw EListError("Property editor " + editor.ClassName().Str() + " has no component at index " +
                         IntToStr(index));
    return list[static_cast<std::size_t>(index)];
}
} // namespace

// Reads through the property info of the same entry, so objects of different classes each use
// their own. The other getters below work the same way.
Integer TPropertyEditor::GetOrdValueAt(int index) const {
    const TInstProp& p = At(FPropList, index, *this);
    return GetOrdProp(p.Instance, p.PropInfo);
}
Int64 TPropertyEditor::GetInt64ValueAt(int index) const {
    const TInstProp& p = At(FPropList, index, *this);
    return GetInt64Prop(p.Instance, p.PropInfo);
}
AnsiString TPropertyEditor::GetStrValueAt(int index) const {
    const TInstProp& p = At(FPropList, index, *this);
    return GetStrProp(p.Instance, p.PropInfo);
}
WideString TPropertyEditor::GetWideStrValueAt(int index) const {
    const TInstProp& p = At(FPropList, index, *this);
    return GetWideStrProp(p.Instance, p.PropInfo);
}
Extended TPropertyEditor::GetFloatValueAt(int index) const {
    const TInstProp& p = At(FPropList, index, *this);
    return GetFloatProp(p.Instance, p.PropInfo);
}
TMethod TPropertyEditor::GetMethodValueAt(int index) const {
    const TInstProp& p = At(FPropList, index, *this);
    return GetMethodProp(p.Instance, p.PropInfo);
}
TObject* TPropertyEditor::GetObjectValueAt(int index) const {
    const TInstProp& p = At(FPropList, index, *this);
    return GetObjectProp(p.Instance, p.PropInfo);
}

// Every setter below goes through here: set runs on each object in list order and the designer
// gets one notice at the end, however many objects there are. Nothing is rolled back: if the third
// of five objects throws, the first two keep the new value, the last two keep the old one, and the
// exception goes on to the caller.
void TPropertyEditor::SetEachValue(const std::function<void(const TInstProp&)>& set) {
    bool changed = false;
    try {
        for (const TInstProp& p : FPropList) {
            set(p);
            // Raised after set has returned, so a failure on the very first object sends no
            // notice.
            changed = true;
        }
    } catch (...) {
        // The objects set so far hold the new value: the designer must hear of it all the same.
        if (changed) Modified();
        // Rethrows the caught exception with its own type, which callers may depend on.
        throw;
    }
    Modified();
}

void TPropertyEditor::SetOrdValue(Integer value) {
    SetEachValue([&](const TInstProp& p) { SetOrdProp(p.Instance, p.PropInfo, value); });
}
void TPropertyEditor::SetInt64Value(Int64 value) {
    SetEachValue([&](const TInstProp& p) { SetInt64Prop(p.Instance, p.PropInfo, value); });
}
void TPropertyEditor::SetStrValue(std::string_view value) {
    SetEachValue([&](const TInstProp& p) { SetStrProp(p.Instance, p.PropInfo, value); });
}
void TPropertyEditor::SetWideStrValue(std::u16string_view value) {
    SetEachValue([&](const TInstProp& p) { SetWideStrProp(p.Instance, p.PropInfo, value); });
}
void TPropertyEditor::SetFloatValue(Extended value) {
    SetEachValue([&](const TInstProp& p) { SetFloatProp(p.Instance, p.PropInfo, value); });
}
void TPropertyEditor::SetMethodValue(const TMethod& value) {
    SetEachValue([&](const TInstProp& p) { SetMethodProp(p.Instance, p.PropInfo, value); });
}
// Null is a valid value and clears the reference, as TComponentProperty::SetValue does for empty
// text.
void TPropertyEditor::SetObjectValue(TObject* value) {
    SetEachValue([&](const TInstProp& p) { SetObjectProp(p.Instance, p.PropInfo, value); });
}

// Without a designer the values are still written, just without a notice.
void TPropertyEditor::Modified() {
    if (FDesigner) FDesigner->Modified();
}

// ---------------------------------------------------------------------------------------------------
// Ordinals

bool TOrdinalProperty::AllEqual() {
    // Compared as Int64, so that one loop serves both the 32-bit and the 64-bit ordinals without
    // cutting off the upper half.
    const Int64 first = GetInt64Value();
    for (int i = 1; i < PropCount(); ++i)
        if (GetInt64ValueAt(i) != first) return false;
    return true;
}

int TOrdinalProperty::GetEditLimit() {
    return 63;
}

AnsiString TIntegerProperty::GetValue() {
    const PTypeInfo t = GetPropType();
    if (t == TypeInfoInt64()) return IntToStr(GetInt64Value());
    // An unsigned value travels in a signed Integer. The cast turns -1 back into 4294967295 before
    // it is widened to Int64.
    if (t->Data.OrdType == otULong) return IntToStr(static_cast<Cardinal>(GetOrdValue()));
    return IntToStr(GetOrdValue());
}

// Parses by the width of the type, checks the range, then writes. Each failure is thrown before
// any object is touched.
void TIntegerProperty::SetValue(const AnsiString& Value) {
    const PTypeInfo t = GetPropType();
    const bool wide = t == TypeInfoInt64();
    const bool isUnsigned = !wide && t->Data.OrdType == otULong;
    Int64 v = 0;
    bool parsed = true;
    // Unsigned values need the 64-bit parser, as those above 2147483647 do not fit an Integer. It
    // also reads $FFFFFFFF as 4294967295, where TryStrToInt gives -1.
    if (wide || isUnsigned) {
        try {
            v = StrToInt64(Value);
        } catch (const EConvertError&) {
            // The parser's own message lacks the property, so its exception is replaced by the one
            // below.
            parsed = false;
        }
    } else {
        Integer i = 0;
        parsed = TryStrToInt(Value, i);
        v = i;
    }
    if (!parsed)
        throw EConvertError("'" + Value + "' is not a valid integer value for property " + Describe());
    if (wide) {
        SetInt64Value(v);
        return;
    }
    // Other types carry their bounds in the type data; an unsigned one gets the full Cardinal
    // range here.
    const Int64 lo = isUnsigned ? 0 : t->Data.MinValue;
    const Int64 hi = isUnsigned ? Int64(std::numeric_limits<Cardinal>::max()) : Int64(t->Data.MaxValue);
    if (v < lo || v > hi)
        throw EPropertyError("Value " + IntToStr(v) + " is out of range for property " + Describe() +
                             ": it must be between " + IntToStr(lo) + " and " + IntToStr(hi));
    // The cast through Cardinal keeps the low 32 bits: 4294967295 is stored as -1, which GetValue
    // turns back.
    SetOrdValue(static_cast<Integer>(static_cast<Cardinal>(v)));
}

AnsiString TCharProperty::GetValue() {
    Integer c = GetOrdValue();
    // A char property hands its byte over as a signed char; the character's code is the byte.
    if (GetPropType()->Kind == tkChar) c &= 0xFF;
    // Other codes appear as numbers, so a blank shows as #32. A byte 0xE9 handed over as -23 has
    // become 233 above and shows as #233.
    if (c >= 33 && c <= 127) return AnsiString(1, static_cast<char>(c));
    return '#' + IntToStr(c);
}

// Accepts one character or # with its code, decimal or hex: #65 and #$41 both mean A. A lone # is
// the character itself, and empty text gives code 0.
void TCharProperty::SetValue(const AnsiString& Value) {
    Integer code = 0;
    if (Value.size() > 1 && Value.front() == '#') {
        if (!TryStrToInt(std::string_view(Value).substr(1), code))
            throw EConvertError("'" + Value + "' is not a valid character code for property " + Describe());
    } else if (!Value.empty()) {
        // Counted in UTF-16 units, so the two bytes of an accented letter pass as one character. A
        // character above U+FFFF takes two units and is refused.
        const WideString w = AnsiToWide(Value);
        if (w.size() != 1)
            throw EPropertyError("'" + Value + "' is not a single character for property " + Describe());
        code = w.front();
    }
    // The property type decides what fits: the euro sign parses as 8364 and passes just where
    // MaxValue reaches that far.
    const TTypeData& d = GetPropType()->Data;
    if (code < d.MinValue || code > d.MaxValue)
        throw EPropertyError("Character code " + IntToStr(code) + " is out of range for property " +
                             Describe() + ": it must be between " + IntToStr(d.MinValue) + " and " +
                             IntToStr(d.MaxValue));
    SetOrdValue(code);
}

TPropertyAttributes TEnumProperty::GetAttributes() {
    return TOrdinalProperty::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

AnsiString TEnumProperty::GetValue() {
    const Integer v = GetOrdValue();
    // A value without a name is shown as its number instead of an empty text.
    AnsiString name = GetEnumName(GetPropType(), v);
    return name.empty() ? IntToStr(v) : name;
}

void TEnumProperty::GetValues(TGetStrProc Proc) {
    const PTypeInfo t = GetPropType();
    for (Integer i = t->Data.MinValue; i <= t->Data.MaxValue; ++i) {
        AnsiString name = GetEnumName(t, i);
        if (!name.empty()) Proc(name);
        // Leaves before ++i could overflow when MaxValue is the highest Integer; the loop
        // condition alone would then stay true.
        if (i == std::numeric_limits<Integer>::max()) break;
    }
}

void TEnumProperty::SetValue(const AnsiString& Value) {
    const PTypeInfo t = GetPropType();
    const Integer v = GetEnumValue(t, Trim(Value));
    // A negative result means that no such name was found. The message quotes the text as typed,
    // before trimming.
    if (v < 0)
        throw EPropertyError("'" + Value + "' is not a value of " + t->Name.Str() + " for property " +
                             Describe());
    SetOrdValue(v);
}

// ---------------------------------------------------------------------------------------------------
// Sets

TPropertyAttributes TSetProperty::GetAttributes() {
    // The text as a whole is marked read-only; editing goes through the sub-properties, one for
    // each element.
    return {paMultiSelect, paSubProperties, paReadOnly, paRevertable};
}

AnsiString TSetProperty::GetValue() {
    return SetToString(GetPropType(), GetOrdValue(), true);
}

// Makes one editor for each element of the set. Without a component type there are no elements to
// show and nothing is handed out.
void TSetProperty::GetProperties(TGetPropEditProc Proc) {
    const PTypeInfo comp = GetPropType()->Data.CompType;
    if (comp == nullptr) return;
    // A set lives in the 32 bits of an Integer, so elements outside 0 to 31 have no bit and are
    // left out.
    const Integer lo = std::max<Integer>(comp->Data.MinValue, 0);
    const Integer hi = std::min<Integer>(comp->Data.MaxValue, 31);
    for (Integer e = lo; e <= hi; ++e) {
        auto element = std::make_unique<TSetElementProperty>(e);
        // Each element editor gets the whole property list of the set, so it edits its element in
        // all selected objects at once.
        Attach(*element, Designer(), PropList());
        // Ownership passes to the receiver, so the editor must be attached before this call.
        Proc(std::move(element));
    }
}

void TSetProperty::SetValue(const AnsiString& Value) {
    Integer bits = 0;
    // The parser's message does not name the property, so value and property are added to it.
    // Other exception types pass through unchanged.
    try {
        bits = StringToSet(GetPropType(), Value);
    } catch (const EPropertyError& e) {
        throw EPropertyError(e.Message() + " in the value '" + Value + "' of property " + Describe());
    }
    // Replaces the whole set in each object, whereas TSetElementProperty::SetValue changes a
    // single bit.
    SetOrdValue(bits);
}

bool TSetElementProperty::Contains(int index) const {
    // Shifted as unsigned, so that element 31 does not drag the sign along. The set 5 (binary 101)
    // contains elements 0 and 2.
    return (static_cast<Cardinal>(GetOrdValueAt(index)) >> FElement) & 1u;
}

bool TSetElementProperty::AllEqual() {
    // Looks at this element's bit and ignores the others: the sets 5 and 4 agree on element 2 and
    // differ on element 0.
    const bool first = Contains(0);
    for (int i = 1; i < PropCount(); ++i)
        if (Contains(i) != first) return false;
    return true;
}

TPropertyAttributes TSetElementProperty::GetAttributes() {
    return {paMultiSelect, paValueList, paSortList};
}

// The property info names the set, not the element, so the name comes from the element type, or is
// the number where there is none.
AnsiString TSetElementProperty::GetName() {
    const PTypeInfo comp = GetPropType()->Data.CompType;
    AnsiString name = comp ? GetEnumName(comp, FElement) : AnsiString();
    return name.empty() ? IntToStr(FElement) : name;
}

AnsiString TSetElementProperty::GetValue() {
    return Contains(0) ? "True" : "False";
}

void TSetElementProperty::GetValues(TGetStrProc Proc) {
    Proc("False");
    Proc("True");
}

// Takes True or False in either case with blanks around them; other text throws before any object
// changes.
void TSetElementProperty::SetValue(const AnsiString& Value) {
    const AnsiString text = Trim(Value);
    bool include = false;
    if (SameText(text, "True"))
        include = true;
    else if (!SameText(text, "False"))
        throw EPropertyError("'" + Value + "' is neither True nor False for element " + GetName() +
                             " of property " + Describe());
    // Each object keeps its own other elements: only this element's bit changes.
    const Cardinal bit = 1u << FElement;
    // The old bits are read inside the loop, once for each object; one mask computed beforehand
    // would spread the first object's set to the others. For element 1, including it turns 5 into
    // 7 and excluding it turns 6 into 4.
    SetEachValue([&](const TInstProp& p) {
        const auto bits = static_cast<Cardinal>(GetOrdProp(p.Instance, p.PropInfo));
        SetOrdProp(p.Instance, p.PropInfo, static_cast<Integer>(include ? bits | bit : bits & ~bit));
    });
}

// ---------------------------------------------------------------------------------------------------
// Floats

namespace {
// Significant decimal digits to show. Limiting them hides the noise of binary storage: 0.1 held as
// a single prints as 0.1 and not as 0.100000001.
int Precision(TFloatType t) {
    switch (t) {
    case ftSingle:
        return 7;
    case ftDouble:
        return 15;
    default:
        return 18;
    }
}
} // namespace

// Compares exact values, not their texts, so two numbers that look alike in GetValue may still
// count as different.
bool TFloatProperty::AllEqual() {
    const Extended first = GetFloatValue();
    for (int i = 1; i < PropCount(); ++i)
        if (GetFloatValueAt(i) != first) return false;
    return true;
}

AnsiString TFloatProperty::GetValue() {
    char buf[64];
    // Writes no terminator, hence the string is built up to r.ptr. At most 18 digits with sign,
    // point and exponent fit the buffer easily. The decimal point does not depend on the locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, GetFloatValue(), std::chars_format::general,
                                 Precision(GetPropType()->Data.FloatType));
    return AnsiString(buf, r.ptr);
}

void TFloatProperty::SetValue(const AnsiString& Value) {
    std::string_view s = Value;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // from_chars accepts a leading minus but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    Extended v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars would accept 12abc up to the letter, and it reads inf and nan as numbers; the end
    // pointer and isfinite refuse these.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        throw EConvertError("'" + Value + "' is not a valid floating point value for property " + Describe());
    const TFloatType ft = GetPropType()->Data.FloatType;
    // The text is parsed as Extended, so the limit of the stored type needs a test of its own:
    // 1e39 parses well but exceeds a single's maximum of about 3.4e38.
    const Extended max = ft == ftSingle   ? Extended(std::numeric_limits<float>::max())
                         : ft == ftDouble ? Extended(std::numeric_limits<double>::max())
                                          : std::numeric_limits<Extended>::max();
    if (std::fabs(v) > max)
        throw EPropertyError("Value " + Value + " is out of range for property " + Describe());
    SetFloatValue(v);
}

// ---------------------------------------------------------------------------------------------------
// Strings

bool TStringProperty::AllEqual() {
    const AnsiString first = GetStrValue();
    for (int i = 1; i < PropCount(); ++i)
        if (GetStrValueAt(i) != first) return false;
    return true;
}

int TStringProperty::GetEditLimit() {
    const PTypeInfo t = GetPropType();
    // A tkString type brings its own maximum length. The limit is merely reported: SetValue passes
    // longer text on unchecked.
    return t->Kind == tkString ? t->Data.MaxLength : 255;
}

AnsiString TStringProperty::GetValue() {
    return GetStrValue();
}

void TStringProperty::SetValue(const AnsiString& Value) {
    SetStrValue(Value);
}

bool TWideStringProperty::AllEqual() {
    // Compares the wide strings themselves, because the conversion for display maps different
    // unpaired surrogates to the same U+FFFD.
    const WideString first = GetWideStrValue();
    for (int i = 1; i < PropCount(); ++i)
        if (GetWideStrValueAt(i) != first) return false;
    return true;
}

// The editor's text is UTF-8, converted here and back again in SetValue. Well-formed text survives
// the round trip unchanged.
AnsiString TWideStringProperty::GetValue() {
    return WideToAnsi(GetWideStrValue());
}

void TWideStringProperty::SetValue(const AnsiString& Value) {
    SetWideStrValue(AnsiToWide(Value));
}

TPropertyAttributes TComponentNameProperty::GetAttributes() {
    // No paMultiSelect, unlike the base editor: components of one owner cannot share a name, which
    // ValidateRename enforces.
    return {};
}

int TComponentNameProperty::GetEditLimit() {
    return 63;
}

void TComponentNameProperty::SetValue(const AnsiString& Value) {
    // Trimmed for this test alone; the name goes on as typed, with its blanks.
    if (Trim(Value).empty()) throw EPropertyError("A component of a designed form needs a name");
    TStringProperty::SetValue(Value);
}

// ---------------------------------------------------------------------------------------------------
// Classes, component references, events

bool TClassProperty::AllEqual() {
    // The value shown is the type's name, which is the same for all objects. Differences appear in
    // the sub-properties.
    return true;
}

TPropertyAttributes TClassProperty::GetAttributes() {
    return {paMultiSelect, paSubProperties, paReadOnly};
}

AnsiString TClassProperty::GetValue() {
    return '(' + GetPropType()->Name.Str() + ')';
}

// Gathers the object behind the property from each selected instance and offers the editors for
// these objects as sub-properties.
void TClassProperty::GetProperties(TGetPropEditProc Proc) {
    std::vector<TPersistent*> objects;
    for (int i = 0; i < PropCount(); ++i) {
        // The cast also gives null for an object that is no TPersistent, which ends the listing
        // just like a nil.
        auto* object = dynamic_cast<TPersistent*>(GetObjectValueAt(i));
        if (object == nullptr) return; // a nil object on one of them: nothing to show in common
        objects.push_back(object);
    }
    GetComponentProperties(objects, tkProperties, Designer(), std::move(Proc));
}

bool TComponentProperty::AllEqual() {
    // Compares identity: the objects must refer to the very same component, not to equal ones.
    TObject* first = GetObjectValue();
    for (int i = 1; i < PropCount(); ++i)
        if (GetObjectValueAt(i) != first) return false;
    return true;
}

TPropertyAttributes TComponentProperty::GetAttributes() {
    return TPropertyEditor::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

int TComponentProperty::GetEditLimit() {
    return 127;
}

// An empty text stands for no component, and SetValue reads it back that way.
AnsiString TComponentProperty::GetValue() {
    auto* component = dynamic_cast<TComponent*>(GetObjectValue());
    if (component == nullptr) return {};
    return Designer() ? Designer()->GetComponentName(component) : component->GetName();
}

void TComponentProperty::GetValues(TGetStrProc Proc) {
    // Offers just the components of the property's declared class, the same condition SetValue
    // checks.
    if (Designer()) Designer()->GetComponentNames(GetPropType()->Data.ClassType, std::move(Proc));
}

// Empty text clears the reference. Any other text must name a component the designer knows, so
// without a designer it throws.
void TComponentProperty::SetValue(const AnsiString& Value) {
    const AnsiString name = Trim(Value);
    if (name.empty()) {
        SetObjectValue(nullptr);
        return;
    }
    const TClass cls = GetPropType()->Data.ClassType;
    TComponent* component = Designer() ? Designer()->GetComponent(name) : nullptr;
    // A typed name may belong to any component, so its class is checked here as well. The null
    // test must come first, since InheritsFrom is called on the component.
    if (component == nullptr || (cls && !component->InheritsFrom(cls)))
        throw EPropertyError("There is no component named " + name + " of class " +
                             GetPropType()->Name.Str() + " for property " + Describe());
    SetObjectValue(component);
}

// Compares in two stages: first the bound methods, then, when none is bound, the names the
// designer keeps for the events.
bool TMethodProperty::AllEqual() {
    const TMethod first = GetMethodValue();
    for (int i = 1; i < PropCount(); ++i)
        if (!(GetMethodValueAt(i) == first)) return false;
    if (first.Assigned() || Designer() == nullptr) return true;
    // Events without a method may still differ, as one can hold the kept name of a method that the
    // class lacks.
    const AnsiString kept = Designer()->GetKeptMethodName(GetComponent(0), GetName());
    for (int i = 1; i < PropCount(); ++i)
        if (!SameText(Designer()->GetKeptMethodName(GetComponent(i), GetName()), kept)) return false;
    return true;
}

TPropertyAttributes TMethodProperty::GetAttributes() {
    return TPropertyEditor::GetAttributes() + TPropertyAttributes{paValueList, paSortList};
}

int TMethodProperty::GetEditLimit() {
    return 63;
}

// Shows the bound method or, failing that, the kept name, so that a name whose method is missing
// stays visible. Without a designer neither can be named and the text is empty.
AnsiString TMethodProperty::GetValue() {
    const TMethod m = GetMethodValue();
    if (Designer() == nullptr) return {};
    return m.Assigned() ? Designer()->GetMethodName(m)
                        : Designer()->GetKeptMethodName(GetComponent(0), GetName());
}

void TMethodProperty::GetValues(TGetStrProc Proc) {
    // The property's own type is the event type, so just the methods with that signature are
    // offered.
    if (Designer()) Designer()->GetMethods(GetPropType(), std::move(Proc));
}

// Leaves each event with a bound method, a kept name or neither, but not both: every successful
// path that sets one clears the other.
void TMethodProperty::SetValue(const AnsiString& Value) {
    const AnsiString name = Trim(Value);
    TFormDesigner* designer = Designer();
    // Writes one kept name, or an empty one to clear it, for each selected object. It uses
    // designer without a test, so callers must have ruled out null.
    auto keep = [&](const AnsiString& kept) {
        for (int i = 0; i < PropCount(); ++i) designer->SetKeptMethodName(GetComponent(i), GetName(), kept);
    };
    if (name.empty()) {
        SetMethodValue(TMethod{});
        if (designer != nullptr) keep({});
        return;
    }
    if (designer == nullptr)
        throw EPropertyError("Event " + Describe() + " can be bound to method " + name +
                             " only while its form is being designed");
    // A method that the root's class lacks is kept by name where the designer keeps such names.
    if (!designer->MethodExists(name)) {
        // Needed for unknown names alone: an existing method has been found by its name already.
        if (!IsValidIdent(name)) throw EPropertyError("'" + name + "' is not a valid method name");
        // The first object serves as a probe for whether the designer keeps names. If it answers
        // false, nothing has been unbound and GetMethod below throws for the missing method.
        if (designer->SetKeptMethodName(GetComponent(0), GetName(), name)) {
            SetMethodValue(TMethod{});
            // Covers the remaining objects and repeats the first one.
            keep(name);
            return;
        }
    }
    // GetMethod runs before any object is changed, so a method with the wrong signature leaves the
    // old binding in place.
    SetMethodValue(designer->GetMethod(name, GetPropType()));
    // Runs after binding has succeeded; if the line above throws, the kept names remain.
    keep({});
}

} // namespace vcl
