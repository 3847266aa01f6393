/*
 * Builds runtime type records and uses them to reach published properties and to turn ordinal
 * values into text and back. The Make functions fill a record and pass it to MakeTypeInfo, which
 * stores it for good, so a type can be identified by its address. A property call resolves a name
 * to its record if needed, checks record and instance, then hands over to the record's accessor.
 * Accessor methods that are not overridden end in an error that names the property's real kind.
 */
#include <vcl/Objects.h>
#include <vcl/TypInfo.h>

#include <deque>
#include <mutex>

namespace vcl {

// ---------------------------------------------------------------------------------------------------
// Type records

PTypeInfo MakeTypeInfo(TTypeInfo info) {
    // Type records live for the program's lifetime; a deque keeps their addresses stable. They are made
    // by static initialisers and first uses, which may happen on any thread that first names a type.
    static std::deque<TTypeInfo> store;
    // Guards the store while a record is added and completed. The functions that later read
    // through the returned pointer take no lock.
    static std::mutex lock;
    const std::lock_guard guard(lock);
    store.push_back(std::move(info));
    TTypeInfo& t = store.back();
    // An enumeration without a base becomes its own, so name lookups can follow BaseType without a
    // null test. This has to wait until the record is in the store, where its address is final.
    if (t.Kind == tkEnumeration && t.Data.BaseType == nullptr) t.Data.BaseType = &t;
    return &t;
}

PTypeInfo MakeIntegerType(std::string_view name, Integer minValue, Integer maxValue, TOrdType ordType,
                          std::vector<TIdentMapEntry> idents) {
    TTypeInfo t;
    t.Kind = tkInteger;
    t.Name = name;
    t.Data.OrdType = ordType;
    t.Data.MinValue = minValue;
    t.Data.MaxValue = maxValue;
    // These name and value pairs are what IntToIdent and IdentToInt search.
    t.Data.Idents = std::move(idents);
    return MakeTypeInfo(std::move(t));
}

// Names are numbered by position from 0, so three names give the range 0 to 2. An empty list gives
// a maximum of -1, and no value is then in range.
PTypeInfo MakeEnumType(std::string_view name, std::vector<std::string> names) {
    TTypeInfo t;
    t.Kind = tkEnumeration;
    t.Name = name;
    // 256 names still fit a byte, as their values end at 255.
    t.Data.OrdType = names.size() <= 256 ? otUByte : otUWord;
    t.Data.MinValue = 0;
    t.Data.MaxValue = static_cast<Integer>(names.size()) - 1;
    for (auto& n : names) t.Data.NameList.emplace_back(n);
    return MakeTypeInfo(std::move(t));
}

PTypeInfo MakeEnumType(std::string_view name, std::string_view commaSeparatedNames) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // A start equal to the size allows one last pass, and end + 1 then ends the loop. Empty pieces
    // are dropped below, so a trailing comma adds no name.
    while (start <= commaSeparatedNames.size()) {
        std::size_t end = commaSeparatedNames.find(',', start);
        if (end == std::string_view::npos) end = commaSeparatedNames.size();
        std::string item = Trim(commaSeparatedNames.substr(start, end - start));
        // "alNone = 0" style enumerators keep their name only
        const auto eq = item.find('=');
        // The number after the equals sign is discarded and the position counts instead, so the
        // text must list its names in order from 0 without gaps.
        if (eq != std::string::npos) item = Trim(item.substr(0, eq));
        if (!item.empty()) names.push_back(item);
        start = end + 1;
    }
    return MakeEnumType(name, std::move(names));
}

// The base must not be null. The new record narrows the limits but keeps the base's ordinal
// numbering: in a subrange 2 to 4, value 2 is still the base's third name.
PTypeInfo MakeSubrangeType(std::string_view name, PTypeInfo base, Integer minValue, Integer maxValue) {
    TTypeInfo t;
    t.Kind = base->Kind;
    t.Name = name;
    t.Data.OrdType = base->Data.OrdType;
    t.Data.MinValue = minValue;
    t.Data.MaxValue = maxValue;
    // Takes the base's own BaseType, so a subrange of a subrange points straight at the
    // enumeration that holds the names.
    if (base->Kind == tkEnumeration) t.Data.BaseType = base->Data.BaseType;
    t.Data.Idents = base->Data.Idents;
    return MakeTypeInfo(std::move(t));
}

PTypeInfo MakeSetType(std::string_view name, PTypeInfo compType) {
    TTypeInfo t;
    t.Kind = tkSet;
    t.Name = name;
    // Sets are handled as a 32-bit pattern, one bit per member, which SetToString and StringToSet
    // rely on.
    t.Data.OrdType = otULong;
    t.Data.CompType = compType;
    return MakeTypeInfo(std::move(t));
}

PTypeInfo MakeStringType(std::string_view name, TTypeKind kind, Byte maxLength) {
    TTypeInfo t;
    t.Kind = kind;
    t.Name = name;
    t.Data.MaxLength = maxLength;
    return MakeTypeInfo(std::move(t));
}

PTypeInfo MakeFloatType(std::string_view name, TFloatType floatType) {
    TTypeInfo t;
    t.Kind = tkFloat;
    t.Name = name;
    t.Data.FloatType = floatType;
    return MakeTypeInfo(std::move(t));
}

PTypeInfo MakeMethodType(std::string_view name) {
    TTypeInfo t;
    t.Kind = tkMethod;
    t.Name = name;
    return MakeTypeInfo(std::move(t));
}

// The local static builds the record on the first call, once even with several threads, and every
// later call returns the same pointer. Comparing types by pointer, as IsDefault does with Int64,
// depends on that. Expr must have no comma outside parentheses, or the preprocessor splits it into
// further arguments.
#define VCL_BUILTIN(Fn, Expr)                                                                                \
    PTypeInfo Fn() {                                                                                         \
        static const PTypeInfo info = Expr;                                                                  \
        return info;                                                                                         \
    }
VCL_BUILTIN(TypeInfoInteger, MakeIntegerType("Integer", INT32_MIN, INT32_MAX, otSLong))
VCL_BUILTIN(TypeInfoCardinal, MakeIntegerType("Cardinal", INT32_MIN, INT32_MAX, otULong))
VCL_BUILTIN(TypeInfoBoolean, MakeEnumType("Boolean", std::vector<std::string>{"False", "True"}))
VCL_BUILTIN(TypeInfoChar, [] {
    TTypeInfo t;
    t.Kind = tkChar;
    t.Name = "Char";
    t.Data.OrdType = otUByte;
    t.Data.MaxValue = 255;
    return MakeTypeInfo(std::move(t));
}())
VCL_BUILTIN(TypeInfoWideChar, [] {
    TTypeInfo t;
    t.Kind = tkWChar;
    t.Name = "WideChar";
    t.Data.OrdType = otUWord;
    t.Data.MaxValue = 65535;
    return MakeTypeInfo(std::move(t));
}())
VCL_BUILTIN(TypeInfoAnsiString, MakeStringType("string", tkLString))
VCL_BUILTIN(TypeInfoShortString, MakeStringType("ShortString", tkString, 255))
VCL_BUILTIN(TypeInfoWideString, MakeStringType("WideString", tkWString))
VCL_BUILTIN(TypeInfoSingle, MakeFloatType("Single", ftSingle))
VCL_BUILTIN(TypeInfoDouble, MakeFloatType("Double", ftDouble))
VCL_BUILTIN(TypeInfoExtended, MakeFloatType("Extended", ftExtended))
VCL_BUILTIN(TypeInfoInt64, [] {
    TTypeInfo t;
    t.Kind = tkInteger; // 64-bit integers are read through the Int64 accessors
    t.Name = "Int64";
    // These are the 32-bit limits, not the range of the type itself, so they are no use for
    // checking Int64 values.
    t.Data.MinValue = INT32_MIN;
    t.Data.MaxValue = INT32_MAX;
    return MakeTypeInfo(std::move(t));
}())
#undef VCL_BUILTIN

const char* TypeKindName(TTypeKind kind) {
    // Indexed by the kind's number, so the order must match TTypeKind; a number past the table
    // reads as tkUnknown.
    static const char* names[] = {"tkUnknown", "tkInteger", "tkChar",    "tkEnumeration",
                                  "tkFloat",   "tkString",  "tkSet",     "tkClass",
                                  "tkMethod",  "tkWChar",   "tkLString", "tkWString",
                                  "tkVariant", "tkArray",   "tkRecord",  "tkInterface"};
    return kind < 16 ? names[kind] : "tkUnknown";
}

// ---------------------------------------------------------------------------------------------------
// Accessor defaults: the property has no such kind.

[[noreturn]] void RaisePropertyError(const TPropInfo& p, std::string_view problem) {
    // The owner is named only if the record has a declaring class; otherwise the message goes
    // straight from the property's name to the problem.
    std::string owner = p.Declarer ? " of " + p.Declarer->ClassName().Str() : std::string();
    throw EPropertyError("Property " + p.Name.Str() + owner + " " + std::string(problem));
}

namespace {
// Completes a message such as "Property X of Y is of kind tkInteger, not a string".
[[noreturn]] void WrongKind(const TPropInfo& p, const char* wanted) {
    RaisePropertyError(p, std::string("is of kind ") + TypeKindName(p.PropType->Kind) + ", not " + wanted);
}
} // namespace

// WrongKind never returns, so this default and those below need no result. An accessor has to
// override the methods that match its property's kind.
Int64 TPropAccessor::GetOrd(const TPropInfo& p, TObject*) const {
    WrongKind(p, "an ordinal");
}
void TPropAccessor::SetOrd(const TPropInfo& p, TObject*, Int64) const {
    WrongKind(p, "an ordinal");
}
AnsiString TPropAccessor::GetStr(const TPropInfo& p, TObject*) const {
    WrongKind(p, "a string");
}
void TPropAccessor::SetStr(const TPropInfo& p, TObject*, std::string_view) const {
    WrongKind(p, "a string");
}
WideString TPropAccessor::GetWideStr(const TPropInfo& p, TObject*) const {
    WrongKind(p, "a string");
}
void TPropAccessor::SetWideStr(const TPropInfo& p, TObject*, std::u16string_view) const {
    WrongKind(p, "a string");
}
Extended TPropAccessor::GetFloat(const TPropInfo& p, TObject*) const {
    WrongKind(p, "a float");
}
void TPropAccessor::SetFloat(const TPropInfo& p, TObject*, Extended) const {
    WrongKind(p, "a float");
}
TMethod TPropAccessor::GetMethod(const TPropInfo& p, TObject*) const {
    WrongKind(p, "an event");
}
void TPropAccessor::SetMethod(const TPropInfo& p, TObject*, const TMethod&) const {
    WrongKind(p, "an event");
}
TObject* TPropAccessor::GetObject(const TPropInfo& p, TObject*) const {
    WrongKind(p, "a class");
}
void TPropAccessor::SetObject(const TPropInfo& p, TObject*, TObject*) const {
    WrongKind(p, "a class");
}

// ---------------------------------------------------------------------------------------------------
// Lists and lookups

int GetPropList(PTypeInfo typeInfo, TTypeKinds filter, PPropList list) {
    // Anything but a class type with a class attached has no properties, and the count is 0.
    if (typeInfo == nullptr || typeInfo->Kind != tkClass || typeInfo->Data.ClassType == nullptr) return 0;
    const auto& props = typeInfo->Data.ClassType->Properties(filter);
    // With a null list just the count is returned, so a caller can ask for the size, allocate, and
    // call again with the same filter. The list must have room for that many pointers.
    if (list != nullptr && !props.empty()) std::memcpy(list, props.data(), props.size() * sizeof(PPropInfo));
    return static_cast<int>(props.size());
}

PPropInfo GetPropInfo(PTypeInfo typeInfo, std::string_view name, TTypeKinds filter) {
    if (typeInfo == nullptr || typeInfo->Kind != tkClass || typeInfo->Data.ClassType == nullptr)
        return nullptr;
    // Published names are unique within a class.
    PPropInfo p = typeInfo->Data.ClassType->FindPublished(name);
    // The filter is applied to the one record found: a property of another kind gives null, as if
    // the name did not exist.
    return p != nullptr && filter.Contains(p->PropType->Kind) ? p : nullptr;
}

PPropInfo GetPropInfo(const TObject* instance, std::string_view name, TTypeKinds filter) {
    return instance ? GetPropInfo(instance->ClassInfo(), name, filter) : nullptr;
}

// Unlike GetPropInfo, a missing name throws instead of giving null. A null instance throws as
// well, with no class in the message.
PPropInfo FindPropInfo(const TObject* instance, std::string_view name) {
    PPropInfo p = GetPropInfo(instance, name);
    if (p == nullptr)
        throw EPropertyError("Property " + std::string(name) + " does not exist" +
                             (instance ? " in class " + instance->ClassName().Str() : std::string()));
    return p;
}

namespace {
[[noreturn, gnu::cold, gnu::noinline]] void BadInstance(PPropInfo prop) {
    // The record is tested first because the second message takes the property's name from it. The
    // throwing code stays out of line so that the check itself remains small in each accessor
    // call.
    if (prop == nullptr) throw EPropertyError("No property record was given");
    throw EPropertyError("Property " + prop->Name.Str() + " was accessed on a nil object");
}
inline void CheckInstance(TObject* instance, PPropInfo prop) {
    if (prop == nullptr || instance == nullptr) [[unlikely]]
        BadInstance(prop);
}
} // namespace

Int64 GetInt64Prop(TObject* instance, PPropInfo prop) {
    CheckInstance(instance, prop);
    return prop->Accessor->GetOrd(*prop, instance);
}
void SetInt64Prop(TObject* instance, PPropInfo prop, Int64 value) {
    CheckInstance(instance, prop);
    prop->Accessor->SetOrd(*prop, instance, value);
}
Integer GetOrdProp(TObject* instance, PPropInfo prop) {
    // Keeps the low 32 bits: a stored 4294967295 comes back as -1, the same bit pattern.
    return static_cast<Integer>(static_cast<std::uint32_t>(GetInt64Prop(instance, prop)));
}
void SetOrdProp(TObject* instance, PPropInfo prop, Integer value) {
    CheckInstance(instance, prop);
    // Sets and unsigned types take the 32-bit pattern.
    const TOrdType ot = prop->PropType->Data.OrdType;
    // The reverse of GetOrdProp: -1 for a set or an otULong type is passed on as 4294967295, not
    // as a negative number. Other types keep their sign.
    const Int64 v = (prop->PropType->Kind == tkSet || ot == otULong)
                        ? static_cast<Int64>(static_cast<Cardinal>(value))
                        : static_cast<Int64>(value);
    prop->Accessor->SetOrd(*prop, instance, v);
}
AnsiString GetStrProp(TObject* instance, PPropInfo prop) {
    CheckInstance(instance, prop);
    return prop->Accessor->GetStr(*prop, instance);
}
void SetStrProp(TObject* instance, PPropInfo prop, std::string_view value) {
    CheckInstance(instance, prop);
    prop->Accessor->SetStr(*prop, instance, value);
}
WideString GetWideStrProp(TObject* instance, PPropInfo prop) {
    CheckInstance(instance, prop);
    return prop->Accessor->GetWideStr(*prop, instance);
}
void SetWideStrProp(TObject* instance, PPropInfo prop, std::u16string_view value) {
    CheckInstance(instance, prop);
    prop->Accessor->SetWideStr(*prop, instance, value);
}
Extended GetFloatProp(TObject* instance, PPropInfo prop) {
    CheckInstance(instance, prop);
    return prop->Accessor->GetFloat(*prop, instance);
}
void SetFloatProp(TObject* instance, PPropInfo prop, Extended value) {
    CheckInstance(instance, prop);
    prop->Accessor->SetFloat(*prop, instance, value);
}
TMethod GetMethodProp(TObject* instance, PPropInfo prop) {
    CheckInstance(instance, prop);
    return prop->Accessor->GetMethod(*prop, instance);
}
void SetMethodProp(TObject* instance, PPropInfo prop, const TMethod& value) {
    CheckInstance(instance, prop);
    prop->Accessor->SetMethod(*prop, instance, value);
}
TObject* GetObjectProp(TObject* instance, PPropInfo prop) {
    CheckInstance(instance, prop);
    return prop->Accessor->GetObject(*prop, instance);
}
void SetObjectProp(TObject* instance, PPropInfo prop, TObject* value) {
    CheckInstance(instance, prop);
    prop->Accessor->SetObject(*prop, instance, value);
}

// The overloads by name look the property up on each call; code that uses one property repeatedly
// can keep the record from FindPropInfo. A null instance or an unknown name throws there, before
// any access.
Integer GetOrdProp(TObject* instance, std::string_view name) {
    return GetOrdProp(instance, FindPropInfo(instance, name));
}
void SetOrdProp(TObject* instance, std::string_view name, Integer value) {
    SetOrdProp(instance, FindPropInfo(instance, name), value);
}
AnsiString GetStrProp(TObject* instance, std::string_view name) {
    return GetStrProp(instance, FindPropInfo(instance, name));
}
void SetStrProp(TObject* instance, std::string_view name, std::string_view value) {
    SetStrProp(instance, FindPropInfo(instance, name), value);
}

// Reads the current value through the checked getters above and compares it with the declared
// default for ordinals, or with the empty value of the other kinds.
bool TPropAccessor::IsDefault(const TPropInfo& p, TObject* instance) const {
    const PPropInfo prop = &p;
    switch (prop->PropType->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    case tkWChar:
        // NoDefault marks a property without a declared default, so whatever value it holds counts
        // as changed.
        if (prop->Default == NoDefault) return false;
        // A 64-bit integer is its default only when all of it is; others compare as the 32-bit ordinal.
        if (prop->PropType == TypeInfoInt64()) return GetInt64Prop(instance, prop) == prop->Default;
        return GetOrdProp(instance, prop) == prop->Default;
    case tkString:
    case tkLString:
    case tkWString:
        return GetStrProp(instance, prop).empty();
    case tkFloat:
        return GetFloatProp(instance, prop) == 0;
    case tkMethod:
        return !GetMethodProp(instance, prop).Assigned();
    case tkClass:
        return GetObjectProp(instance, prop) == nullptr;
    // Kinds not listed are never reported as default.
    default:
        return false;
    }
}

bool IsDefaultPropValue(TObject* instance, PPropInfo prop) {
    // Has to come before the call below, which dereferences the record.
    CheckInstance(instance, prop);
    return prop->Accessor->IsDefault(*prop, instance);
}

// ---------------------------------------------------------------------------------------------------
// Enumerations, sets and named integers

AnsiString GetEnumName(PTypeInfo typeInfo, Integer value) {
    // An integer type gives the number as text, and other kinds that are not enumerations give an
    // empty string. For a subrange 2 to 4, value 3 gives the base's fourth name, but 5 gives an
    // empty string even if the base has a name for it.
    if (typeInfo == nullptr) return {};
    if (typeInfo->Kind == tkInteger) return IntToStr(value);
    if (typeInfo->Kind != tkEnumeration) return {};
    const TTypeData& d = typeInfo->Data;
    if (value < d.MinValue || value > d.MaxValue) return {};
    const auto& names = d.BaseType->Data.NameList;
    // The limits of a subrange are set by its creator and may reach beyond the names, so the index
    // is checked against the list as well.
    if (value < 0 || static_cast<std::size_t>(value) >= names.size()) return {};
    return names[static_cast<std::size_t>(value)].Str();
}

// Returns -1 when nothing matches. For an integer type the text "-1" gives the same result, so a
// caller cannot tell the two apart there.
Integer GetEnumValue(PTypeInfo typeInfo, std::string_view name) {
    if (typeInfo == nullptr) return -1;
    if (typeInfo->Kind == tkInteger) return StrToIntDef(name, -1);
    if (typeInfo->Kind != tkEnumeration) return -1;
    const TTypeData& d = typeInfo->Data;
    const auto& names = d.BaseType->Data.NameList;
    // Searches just the type's own range, so a name of the base outside a subrange is not found.
    // Case is ignored.
    for (Integer v = d.MinValue < 0 ? 0 : d.MinValue;
         v <= d.MaxValue && static_cast<std::size_t>(v) < names.size(); ++v)
        if (SameText(names[static_cast<std::size_t>(v)].View(), name)) return v;
    return -1;
}

AnsiString SetToString(PTypeInfo setType, Integer value, bool brackets) {
    // The set type must not be null, but its element type may be; members are then written as
    // numbers.
    PTypeInfo comp = setType->Data.CompType;
    AnsiString out;
    const auto bits = static_cast<Cardinal>(value);
    // Members come out from the lowest bit up: with names a, b and c, the value 5 has bits 0 and 2
    // and gives [a,c].
    for (int i = 0; i < 32; ++i) {
        if (!((bits >> i) & 1u)) continue;
        if (!out.empty()) out += ',';
        AnsiString n = comp && comp->Kind == tkEnumeration ? GetEnumName(comp, i) : IntToStr(i);
        // A bit without a name is written as its number, so no member disappears from the text.
        out += n.empty() ? IntToStr(i) : n;
    }
    return brackets ? "[" + out + "]" : out;
}

// Brackets are optional and blanks around names are ignored, so "[a, c]" and "a,c" both give 5 for
// names a, b and c. Empty text gives 0.
Integer StringToSet(PTypeInfo setType, std::string_view value) {
    PTypeInfo comp = setType->Data.CompType;
    std::string_view s = value;
    while (!s.empty() && (s.front() == '[' || s.front() == ' ')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ']' || s.back() == ' ')) s.remove_suffix(1);
    Cardinal bits = 0;
    while (!s.empty()) {
        auto comma = s.find(',');
        std::string item = Trim(s.substr(0, comma));
        // Without another comma the rest becomes empty, which ends the loop after this item.
        s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
        if (item.empty()) continue;
        Integer v = comp && comp->Kind == tkEnumeration ? GetEnumValue(comp, item) : StrToIntDef(item, -1);
        // An unknown name arrives as -1. Numbers above 31 have no bit in the 32-bit pattern, and
        // shifting by them would be undefined. One bad item fails the whole call.
        if (v < 0 || v > 31) throw EPropertyError("Invalid property element: " + item);
        // Naming a member twice sets the same bit again and does no harm.
        bits |= 1u << v;
    }
    return static_cast<Integer>(bits);
}

// The first entry with the value wins, so if several names share a number, the one listed first is
// used. If none fits, ident stays as it was.
bool IntToIdent(PTypeInfo intType, Integer value, AnsiString& ident) {
    if (intType == nullptr) return false;
    for (const auto& e : intType->Data.Idents)
        if (e.Value == value) {
            ident = e.Name;
            return true;
        }
    return false;
}

// The counterpart of IntToIdent, ignoring case. It does not read plain numbers: those return false
// and leave value unchanged unless an entry has that very name.
bool IdentToInt(PTypeInfo intType, std::string_view ident, Integer& value) {
    if (intType == nullptr) return false;
    for (const auto& e : intType->Data.Idents)
        if (SameText(e.Name, ident)) {
            value = e.Value;
            return true;
        }
    return false;
}

} // namespace vcl
