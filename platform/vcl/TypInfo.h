// Run-time type information of published properties.
//
// Every class derived from TObject has a class record (TMetaClass) with its name, its parent, a factory
// and the records of its published properties, fields and methods. Properties are declared beside the
// class with the small DSL at the end of this header (see VCL_PUBLISHED in Classes.h), for example
//
//     VCL_PUBLISHED(TTimer,
//         Property("Enabled",  &TTimer::GetEnabled,  &TTimer::SetEnabled).Default(true),
//         Property("Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000),
//         Event("OnTimer",     &TTimer::FOnTimer));
//
// Type records (TTypeInfo) are made once per type and never freed; a PTypeInfo compares by identity.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <vcl/SysUtils.h>
#include <vcl/System.h>

namespace vcl {

class TObject;
class TComponent;
class TMetaClass;
using TClass = const TMetaClass*;

// ---------------------------------------------------------------------------------------------------
// Kinds

enum TTypeKind : Byte {
    tkUnknown = 0,
    tkInteger = 1,
    tkChar = 2,
    tkEnumeration = 3,
    tkFloat = 4,
    tkString = 5,
    tkSet = 6,
    tkClass = 7,
    tkMethod = 8,
    tkWChar = 9,
    tkLString = 10,
    tkWString = 11,
    tkVariant = 12,
    tkArray = 13,
    tkRecord = 14,
    tkInterface = 15,
};

// A set of kinds: bit n stands for the kind of ordinal n.
class TTypeKinds {
public:
    constexpr TTypeKinds() = default;
    constexpr TTypeKinds(std::initializer_list<TTypeKind> kinds) {
        for (TTypeKind k : kinds) FBits = static_cast<Word>(FBits | (1u << k));
    }
    static constexpr TTypeKinds FromBits(Word bits) {
        TTypeKinds k;
        k.FBits = bits;
        return k;
    }
    constexpr Word Bits() const { return FBits; }
    constexpr bool Contains(TTypeKind k) const { return (FBits >> k) & 1u; }
    constexpr TTypeKinds operator|(TTypeKinds o) const {
        return FromBits(static_cast<Word>(FBits | o.FBits));
    }
    constexpr bool operator==(const TTypeKinds&) const = default;

private:
    Word FBits = 0;
};

inline constexpr TTypeKinds tkAny = TTypeKinds::FromBits(0xFFFF);
inline constexpr TTypeKinds tkMethods{tkMethod};
inline constexpr TTypeKinds tkProperties =
    TTypeKinds::FromBits(static_cast<Word>(0xFFFF & ~(1u << tkMethod)));
inline constexpr TTypeKinds tkStrings{tkString, tkLString, tkWString};
inline constexpr TTypeKinds tkOrdinals{tkInteger, tkChar, tkEnumeration, tkSet, tkWChar};

enum TOrdType : Byte { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : Byte { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// ---------------------------------------------------------------------------------------------------
// Type records

struct TTypeInfo;
using PTypeInfo = const TTypeInfo*;

// Names for values of an integer type (clWindow for TColor, crDrag for TCursor).
struct TIdentMapEntry {
    Integer Value;
    const char* Name;
};

struct TTypeData {
    // Ordinal types (integers, characters, enumerations, subranges).
    TOrdType OrdType = otSLong;
    Integer MinValue = 0;
    Integer MaxValue = 0;
    // Enumerations: the enumeration whose names the type uses; the type itself unless it is a subrange.
    PTypeInfo BaseType = nullptr;
    // Enumerations: the element names of the base type, ordinal 0 first (empty in a subrange record).
    std::vector<ShortString> NameList;
    // Integer types with named values.
    std::vector<TIdentMapEntry> Idents;
    // Sets: the element type.
    PTypeInfo CompType = nullptr;
    // Floats.
    TFloatType FloatType = ftDouble;
    // Short strings: the declared maximum length.
    Byte MaxLength = 255;
    // Classes.
    TClass ClassType = nullptr;
    PTypeInfo ParentInfo = nullptr;
    Word PropCount = 0; // published properties including the ancestors'
    ShortString UnitName;
};

struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    ShortString Name;
    TTypeData Data;
};

inline const TTypeData* GetTypeData(PTypeInfo info) {
    return &info->Data;
}

// Type records for the platform's own types. Each is made on first use and lives as long as the program.
PTypeInfo MakeTypeInfo(TTypeInfo info); // keeps a copy for the rest of the program
PTypeInfo MakeIntegerType(std::string_view name, Integer minValue, Integer maxValue,
                          TOrdType ordType = otSLong, std::vector<TIdentMapEntry> idents = {});
PTypeInfo MakeEnumType(std::string_view name, std::vector<std::string> names);
PTypeInfo MakeEnumType(std::string_view name, std::string_view commaSeparatedNames);
PTypeInfo MakeSubrangeType(std::string_view name, PTypeInfo base, Integer minValue, Integer maxValue);
PTypeInfo MakeSetType(std::string_view name, PTypeInfo compType);
PTypeInfo MakeStringType(std::string_view name, TTypeKind kind, Byte maxLength = 255);
PTypeInfo MakeFloatType(std::string_view name, TFloatType floatType);
PTypeInfo MakeMethodType(std::string_view name);

// Built-in types.
PTypeInfo TypeInfoInteger();  // Integer, signed 32-bit
PTypeInfo TypeInfoCardinal(); // unsigned 32-bit, accessed as its 32-bit pattern
PTypeInfo TypeInfoBoolean();  // the enumeration False, True
PTypeInfo TypeInfoChar();
PTypeInfo TypeInfoWideChar();
PTypeInfo TypeInfoAnsiString();
PTypeInfo TypeInfoShortString();
PTypeInfo TypeInfoWideString();
PTypeInfo TypeInfoSingle();
PTypeInfo TypeInfoDouble();
PTypeInfo TypeInfoExtended();
PTypeInfo TypeInfoInt64();

// ---------------------------------------------------------------------------------------------------
// Events: a closure of an object and one of its methods.

// The type-erased form of every event: the object, the method's bits and an invoker that knows how to
// call them. Two methods are equal when all three are.
struct TMethod {
    TObject* Data = nullptr;
    void (*Invoker)() = nullptr;
    alignas(void*) unsigned char Code[2 * sizeof(void*)] = {};

    bool Assigned() const { return Invoker != nullptr; }
    friend bool operator==(const TMethod& a, const TMethod& b) {
        return a.Data == b.Data && a.Invoker == b.Invoker && std::memcmp(a.Code, b.Code, sizeof a.Code) == 0;
    }
};

template <class... Args>
class TEvent {
public:
    TEvent() = default;
    TEvent(std::nullptr_t) {} // NOLINT
    template <class T>
    TEvent(T* object, void (T::*method)(Args...)) {
        static_assert(sizeof method <= sizeof(FMethod.Code), "method pointer too large");
        static_assert(std::is_base_of_v<TObject, T>, "events bind methods of platform objects");
        FMethod.Data = object;
        std::memcpy(FMethod.Code, &method, sizeof method);
        FMethod.Invoker = reinterpret_cast<void (*)()>(&Invoke<T>);
    }
    static TEvent FromMethod(const TMethod& m) {
        TEvent e;
        e.FMethod = m;
        return e;
    }
    const TMethod& Method() const { return FMethod; }
    bool Assigned() const { return FMethod.Assigned(); }
    explicit operator bool() const { return Assigned(); }
    void operator()(Args... args) const {
        if (FMethod.Invoker)
            reinterpret_cast<void (*)(const TMethod&, Args...)>(FMethod.Invoker)(FMethod, args...);
    }
    friend bool operator==(const TEvent& a, const TEvent& b) { return a.FMethod == b.FMethod; }

private:
    template <class T>
    static void Invoke(const TMethod& m, Args... args) {
        void (T::*method)(Args...);
        std::memcpy(&method, m.Code, sizeof method);
        (static_cast<T*>(m.Data)->*method)(args...);
    }
    TMethod FMethod;
};

// An event type's record; every event type needs a name, given with VCL_EVENT_TYPE.
template <class E>
struct TEventTypeName;

#define VCL_EVENT_TYPE(Name, ...)                                                                            \
    using Name = ::vcl::TEvent<__VA_ARGS__>;                                                                 \
    template <>                                                                                              \
    struct TEventTypeName<Name> {                                                                            \
        static constexpr const char* Value = #Name;                                                          \
    }

VCL_EVENT_TYPE(TNotifyEvent, TObject*);

// ---------------------------------------------------------------------------------------------------
// Sets of enumeration elements with ordinals 0..31, stored as the platform's 32-bit set value: bit n
// stands for the element of ordinal n.

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> elements) {
        for (E e : elements) Include(e);
    }
    static constexpr TSet FromBits(Cardinal bits) {
        TSet s;
        s.FBits = bits;
        return s;
    }
    constexpr Cardinal Bits() const { return FBits; }
    constexpr bool Contains(E e) const { return (FBits >> static_cast<unsigned>(e)) & 1u; }
    constexpr TSet& Include(E e) {
        FBits |= 1u << static_cast<unsigned>(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        FBits &= ~(1u << static_cast<unsigned>(e));
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr bool operator==(const TSet&) const = default;

private:
    Cardinal FBits = 0;
};

// ---------------------------------------------------------------------------------------------------
// TypeInfoOf<T>(): the type record of a C++ type used as a property's type.
//
// Enumerations get theirs from VCL_ENUM (found by argument-dependent lookup of VclTypeInfo); classes
// from their class record; events from VCL_EVENT_TYPE.

template <class T>
PTypeInfo TypeInfoOf();

template <class T>
struct TIsTSet : std::false_type {};
template <class E>
struct TIsTSet<TSet<E>> : std::true_type {
    using Element = E;
};
template <class T>
struct TIsTEvent : std::false_type {};
template <class... A>
struct TIsTEvent<TEvent<A...>> : std::true_type {};

namespace detail {
std::string_view StripNamespace(std::string_view);
template <class E>
PTypeInfo SetTypeFor() {
    static const PTypeInfo info = MakeSetType("set of " + TypeInfoOf<E>()->Name.Str(), TypeInfoOf<E>());
    return info;
}
// The type record of a class, which its class record fills in. It exists before the class record, so a
// class may publish a property of its own type or of a descendant's: while class records are being
// built, the record of a class named that way is built afterwards.
template <class T>
TTypeInfo& ClassTypeSlot() {
    static TTypeInfo slot;
    return slot;
}
void DeferClassRecord(TClass (*make)());
template <class T>
PTypeInfo ClassTypeInfo() {
    TTypeInfo& slot = ClassTypeSlot<T>();
    if (slot.Kind != tkClass) DeferClassRecord(&T::StaticClass);
    return &slot;
}
template <class E>
PTypeInfo EventTypeFor() {
    static const PTypeInfo info = MakeMethodType(TEventTypeName<E>::Value);
    return info;
}
} // namespace detail

template <class T>
PTypeInfo TypeInfoOf() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return TypeInfoBoolean();
    else if constexpr (std::is_same_v<U, char>)
        return TypeInfoChar();
    else if constexpr (std::is_same_v<U, char16_t>)
        return TypeInfoWideChar();
    else if constexpr (std::is_same_v<U, std::int32_t>)
        return TypeInfoInteger();
    else if constexpr (std::is_same_v<U, std::uint32_t>)
        return TypeInfoCardinal();
    else if constexpr (std::is_same_v<U, std::int64_t>)
        return TypeInfoInt64();
    else if constexpr (std::is_same_v<U, std::string>)
        return TypeInfoAnsiString();
    else if constexpr (std::is_same_v<U, ShortString>)
        return TypeInfoShortString();
    else if constexpr (std::is_same_v<U, std::u16string>)
        return TypeInfoWideString();
    else if constexpr (std::is_same_v<U, float>)
        return TypeInfoSingle();
    else if constexpr (std::is_same_v<U, double>)
        return TypeInfoDouble();
    else if constexpr (std::is_same_v<U, long double>)
        return TypeInfoExtended();
    else if constexpr (std::is_enum_v<U>)
        return VclTypeInfo(static_cast<U*>(nullptr));
    else if constexpr (TIsTSet<U>::value)
        return detail::SetTypeFor<typename TIsTSet<U>::Element>();
    else if constexpr (TIsTEvent<U>::value)
        return detail::EventTypeFor<U>();
    else if constexpr (std::is_pointer_v<U>)
        return detail::ClassTypeInfo<std::remove_pointer_t<U>>();
    else
        static_assert(sizeof(U) == 0, "no type information for this C++ type");
}

// Declares an unscoped enumeration together with its type record, the element names taken from the
// enumerators: VCL_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient);
#define VCL_ENUM(Name, ...)                                                                                  \
    enum Name : int { __VA_ARGS__ };                                                                         \
    inline ::vcl::PTypeInfo VclTypeInfo(Name*) {                                                             \
        static const ::vcl::PTypeInfo info = ::vcl::MakeEnumType(#Name, #__VA_ARGS__);                       \
        return info;                                                                                         \
    }

// ---------------------------------------------------------------------------------------------------
// Property records

// Reads and writes one property of an instance. Made by the declaration DSL for the C++ type of the
// property; a kind that the property does not have raises EPropertyError.
struct TPropInfo;

// Reads and writes one property of an instance. Made by the declaration DSL for the C++ type of the
// property; the defaults raise EPropertyError naming the property (a kind it does not have, or no
// getter or setter).
class TPropAccessor {
public:
    virtual ~TPropAccessor() = default;
    virtual bool HasGetter() const = 0;
    virtual bool HasSetter() const = 0;
    virtual Int64 GetOrd(const TPropInfo& p, TObject* instance) const;
    virtual void SetOrd(const TPropInfo& p, TObject* instance, Int64 value) const;
    virtual AnsiString GetStr(const TPropInfo& p, TObject* instance) const;
    virtual void SetStr(const TPropInfo& p, TObject* instance, std::string_view value) const;
    virtual WideString GetWideStr(const TPropInfo& p, TObject* instance) const;
    virtual void SetWideStr(const TPropInfo& p, TObject* instance, std::u16string_view value) const;
    virtual Extended GetFloat(const TPropInfo& p, TObject* instance) const;
    virtual void SetFloat(const TPropInfo& p, TObject* instance, Extended value) const;
    virtual TMethod GetMethod(const TPropInfo& p, TObject* instance) const;
    virtual void SetMethod(const TPropInfo& p, TObject* instance, const TMethod& value) const;
    virtual TObject* GetObject(const TPropInfo& p, TObject* instance) const;
    virtual void SetObject(const TPropInfo& p, TObject* instance, TObject* value) const;
    // IsDefaultPropValue; a typed accessor answers for its kinds without the generic way round.
    virtual bool IsDefault(const TPropInfo& p, TObject* instance) const;
};

// Raises EPropertyError: "Property Caption of TPanel has no setter" and the like.
[[noreturn]] void RaisePropertyError(const TPropInfo& p, std::string_view problem);

// Property.Default holds this when the property has no default value.
inline constexpr Integer NoDefault = static_cast<Integer>(0x80000000);

enum class TStoredRule : Byte { Always, Never, Method };

struct TPropInfo {
    PTypeInfo PropType = nullptr;
    std::shared_ptr<const TPropAccessor> Accessor;
    Integer Index = NoDefault; // NoDefault: not an indexed property
    Integer Default = NoDefault;
    TStoredRule Stored = TStoredRule::Always;
    bool (*StoredThunk)(const TPropInfo&, TObject*) = nullptr; // the stored method, when the rule is one
    alignas(void*) unsigned char StoredCode[2 * sizeof(void*)] = {};
    bool Published = true;
    Word NameIndex = 0; // position among the class's published properties
    ShortString Name;
    TClass Declarer = nullptr; // the class whose declaration made this record
};
using PPropInfo = const TPropInfo*;
using PPropList = PPropInfo*;

// Published fields (components of a form bound to its members by name) and published methods (event
// handlers bound by name).
class TFieldAccessor {
public:
    virtual ~TFieldAccessor() = default;
    virtual TObject* Get(TObject* instance) const = 0;
    virtual bool Set(TObject* instance,
                     TObject* value) const = 0; // false when the value's class does not fit
};
struct TFieldInfo {
    ShortString Name;
    TClass FieldClass = nullptr;
    std::shared_ptr<const TFieldAccessor> Accessor;
};
struct TMethodInfo {
    ShortString Name;
    PTypeInfo Signature = nullptr; // the event type the method fits
    TMethod Prototype;             // Data is nil; bind with BindMethod
};

// ---------------------------------------------------------------------------------------------------
// Access by record

// The number of published properties of the class whose kind is in the filter; with a list, that many
// records are written into it, in the class's order (ancestors' properties first).
int GetPropList(PTypeInfo typeInfo, TTypeKinds filter, PPropList list);
PPropInfo GetPropInfo(PTypeInfo typeInfo, std::string_view name, TTypeKinds filter = tkAny);
PPropInfo GetPropInfo(const TObject* instance, std::string_view name, TTypeKinds filter = tkAny);
// Like GetPropInfo, raising EPropertyError "Property X does not exist" when there is none.
PPropInfo FindPropInfo(const TObject* instance, std::string_view name);

// Ordinal properties: integers, characters, enumerations and sets, as the signed 32-bit value.
Integer GetOrdProp(TObject* instance, PPropInfo prop);
void SetOrdProp(TObject* instance, PPropInfo prop, Integer value);
Int64 GetInt64Prop(TObject* instance, PPropInfo prop);
void SetInt64Prop(TObject* instance, PPropInfo prop, Int64 value);
// String properties of all three kinds; wide strings convert through UTF-8.
AnsiString GetStrProp(TObject* instance, PPropInfo prop);
void SetStrProp(TObject* instance, PPropInfo prop, std::string_view value);
WideString GetWideStrProp(TObject* instance, PPropInfo prop);
void SetWideStrProp(TObject* instance, PPropInfo prop, std::u16string_view value);
Extended GetFloatProp(TObject* instance, PPropInfo prop);
void SetFloatProp(TObject* instance, PPropInfo prop, Extended value);
TMethod GetMethodProp(TObject* instance, PPropInfo prop);
void SetMethodProp(TObject* instance, PPropInfo prop, const TMethod& value);
TObject* GetObjectProp(TObject* instance, PPropInfo prop);
void SetObjectProp(TObject* instance, PPropInfo prop, TObject* value);

// By name; EPropertyError when the instance has no such published property.
Integer GetOrdProp(TObject* instance, std::string_view name);
void SetOrdProp(TObject* instance, std::string_view name, Integer value);
AnsiString GetStrProp(TObject* instance, std::string_view name);
void SetStrProp(TObject* instance, std::string_view name, std::string_view value);

// The stored rule: constant or the property's stored method.
inline bool IsStoredProp(TObject* instance, PPropInfo prop) {
    switch (prop->Stored) {
    case TStoredRule::Never:
        return false;
    case TStoredRule::Method:
        return prop->StoredThunk(*prop, instance);
    case TStoredRule::Always:
        break;
    }
    return true;
}
// True when the property holds its default (ordinals with a default; empty strings, nil objects and
// unassigned events count as default too).
bool IsDefaultPropValue(TObject* instance, PPropInfo prop);

// The element's name; an ordinal outside the type's MinValue..MaxValue gives an empty string. Integer
// types give the number.
AnsiString GetEnumName(PTypeInfo typeInfo, Integer value);
// Case-insensitive match among the type's elements; -1 when none.
Integer GetEnumValue(PTypeInfo typeInfo, std::string_view name);
// "[a,b]" for a set property's value, and back (EPropertyError on an unknown element).
AnsiString SetToString(PTypeInfo setType, Integer value, bool brackets = false);
Integer StringToSet(PTypeInfo setType, std::string_view value);
// Names of an integer type's values (clWindow); false when the type has none or the value has no name.
bool IntToIdent(PTypeInfo intType, Integer value, AnsiString& ident);
bool IdentToInt(PTypeInfo intType, std::string_view ident, Integer& value);

// The text of a property's kind ("tkInteger").
const char* TypeKindName(TTypeKind kind);

} // namespace vcl
