// TObject, class records and the declaration DSL that publishes a class's properties.
//
// A class says in its body who its parent is:
//
//     class TTimer : public TComponent {
//         VCL_CLASS(TTimer, TComponent)
//     public:
//         ...
//     };
//
// and its unit lists what it publishes, in order, readable as a table:
//
//     VCL_PUBLISHED(TTimer,
//         Property("Enabled",  &TTimer::GetEnabled,  &TTimer::SetEnabled).Default(true),
//         Property("Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000),
//         Event("OnTimer",     &TTimer::FOnTimer));
//
// A base class can declare a property without publishing it (`.Public()`), and a descendant publishes
// it by name, optionally with a new default: `Publish("MaxLength").Default(0)`. A property published
// again by a descendant keeps its place in the list; one published for the first time comes after the
// ancestors' properties, in the order of the declaration. `PublishLike<TEdit>()` publishes what TEdit
// publishes of its ancestors' declarations, in TEdit's order and with its defaults and stored rules, so
// a class beside TEdit (derived from TEdit's parent) keeps the same form-file contract without a copy.
//
// The compiler checks what it can: VCL_CLASS must stand in the body of the class it names, and its
// parent must be that class's nearest C++ base with a class record of its own (the record's parent);
// a name given to Publish must be an identifier of at most 255 characters. Whether an ancestor declares
// that name is known when the class record is built (for registered classes, as the module loads); the
// error then names the file and line of the Publish, the class and the property.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <vcl/TextIndex.h>
#include <vcl/TypInfo.h>

namespace vcl {

class TObject;

// The class record: name, parent, factory and published members of one class.
class TMetaClass {
public:
    using TFactory = TObject* (*)(TComponent* owner);

    const ShortString& ClassName() const { return FName; }
    TClass ClassParent() const { return FParent; }
    PTypeInfo TypeInfo() const { return &FTypeInfo; }
    const ShortString& UnitName() const { return FTypeInfo.Data.UnitName; }
    bool InheritsFrom(TClass ancestor) const;
    bool ClassNameIs(std::string_view name) const;
    bool IsComponentClass() const { return FIsComponent; }
    bool IsAbstract() const { return FFactory == nullptr; }
    // A new instance; for component classes the owner takes it. EInvalidOperation for abstract classes.
    TObject* CreateInstance(TComponent* owner = nullptr) const;

    // Published properties, ancestors' first.
    const std::vector<PPropInfo>& Properties() const { return FPublished; }
    // Those that a form file can carry, in the same order: readable, and writable or holding an object
    // (whose own properties are set through the getter when the form is read). Each with what a writer
    // asks of it first, side by side, so that a walk over them (once per object written) stays in a
    // few cache lines rather than visiting every property's record.
    // Made on first request (when the types of the properties are complete) and kept; any thread may ask.
    struct TFileProperty {
        PPropInfo Prop;
        const TPropAccessor* Accessor;
        Integer Default;
        TTypeKind Kind;
        TStoredRule Stored;
        bool Int64; // a 64-bit integer: compared with its default whole
    };
    const std::vector<TFileProperty>& FileProperties() const {
        const std::vector<TFileProperty>* list = FFileProps.load(std::memory_order_acquire);
        return list != nullptr ? *list : MakeFileProperties();
    }
    // Those of the given kinds; made on first request and kept, so a lookup costs no allocation. The
    // list stays where it is for as long as the class record lives; any thread may ask.
    const std::vector<PPropInfo>& Properties(TTypeKinds filter) const;
    // The published property of that name (case-insensitive), or nil; a hash lookup.
    PPropInfo FindPublished(std::string_view name) const { return FByName.Find(name); }
    // The same, looked for first where the last form of this class had the name: an object's
    // properties come in the same order in every form file, so slot (the place in the object's list)
    // mostly finds it without a hash lookup. Any thread may ask.
    PPropInfo FindPublishedInOrder(std::size_t slot, std::string_view name) const {
        if (slot < OrderHints) {
            const PPropInfo hint = FOrderHints[slot].load(std::memory_order_relaxed);
            if (hint != nullptr && hint->Name.View() == name) return hint;
        }
        const PPropInfo p = FindPublished(name);
        if (p != nullptr && slot < OrderHints) FOrderHints[slot].store(p, std::memory_order_relaxed);
        return p;
    }
    // Any declared property, published or not, of this class or an ancestor.
    PPropInfo FindDeclared(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;   // case-insensitive, ancestors too
    const TMethodInfo* FindMethod(std::string_view name) const; // case-insensitive, ancestors too
    // The published methods that this class declares itself (not its ancestors'), in declaration order.
    const std::vector<TMethodInfo>& DeclaredMethods() const { return FMethods; }
    // The published name of a method bound to an instance of this class ("" when it is none of them).
    AnsiString MethodName(const TMethod& method) const;

    struct TMemberDecl;
    TMetaClass(TTypeInfo& typeInfo, std::string_view name, TClass parent, TFactory factory, bool isComponent,
               std::string_view unit, std::vector<TMemberDecl> members);
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;
    ~TMetaClass();

private:
    ShortString FName;
    TClass FParent;
    TFactory FFactory;
    bool FIsComponent;
    TTypeInfo& FTypeInfo;            // the class's type record (detail::ClassTypeSlot), filled in here
    std::deque<TPropInfo> FOwnProps; // records made by this class (stable addresses)
    std::vector<PPropInfo> FPublished;
    static std::string_view NameOf(const TPropInfo* p) { return p->Name.View(); }
    TTextIndex<const TPropInfo, &TMetaClass::NameOf> FByName; // FPublished by name
    // Fields and methods by name, this class's and its ancestors' (the nearest class's first).
    static std::string_view FieldNameOf(const TFieldInfo* f) { return f->Name.View(); }
    static std::string_view MethodNameOf(const TMethodInfo* m) { return m->Name.View(); }
    TTextIndex<const TFieldInfo, &TMetaClass::FieldNameOf> FFieldsByName;
    TTextIndex<const TMethodInfo, &TMetaClass::MethodNameOf> FMethodsByName;
    static constexpr std::size_t OrderHints = 32;
    mutable std::array<std::atomic<PPropInfo>, OrderHints> FOrderHints{}; // records of this class
    mutable std::atomic<const std::vector<TFileProperty>*> FFileProps{nullptr};
    const std::vector<TFileProperty>& MakeFileProperties() const;
    std::vector<PPropInfo> FDeclared; // declared by this class (published or not)
    std::vector<TFieldInfo> FFields;
    std::vector<TMethodInfo> FMethods;
    struct TFilteredList;
    mutable std::atomic<const TFilteredList*> FFiltered{nullptr}; // newest first; a node never moves
};

// One entry of a VCL_PUBLISHED list.
struct TMetaClass::TMemberDecl {
    enum TKind { kProperty, kPublish, kPublishLike, kField, kMethod } Kind = kProperty;
    TPropInfo Prop;          // kProperty; for kPublish the overrides (Name, Default, Stored)
    bool HasDefault = false; // kPublish: Default was given
    bool HasStored = false;  // kPublish: Stored was given
    TClass Like = nullptr;   // kPublishLike: the class whose published list is taken
    const char* File = "";   // kPublish, kPublishLike: where the entry is written, for errors
    int Line = 0;
    TFieldInfo FieldRecord;   // kField
    TMethodInfo MethodRecord; // kMethod

    template <class V>
    TMemberDecl&& Default(V value) && {
        Prop.Default = static_cast<Integer>(ToOrdinal(value));
        HasDefault = true;
        return std::move(*this);
    }
    TMemberDecl&& NoDefault() && {
        Prop.Default = ::vcl::NoDefault;
        HasDefault = true;
        return std::move(*this);
    }
    TMemberDecl&& Stored(bool always) && {
        Prop.Stored = always ? TStoredRule::Always : TStoredRule::Never;
        Prop.StoredThunk = nullptr;
        HasStored = true;
        return std::move(*this);
    }
    template <class C>
    TMemberDecl&& Stored(bool (C::*method)() const) && {
        static_assert(sizeof method <= sizeof(Prop.StoredCode), "method pointer too large");
        Prop.Stored = TStoredRule::Method;
        std::memcpy(Prop.StoredCode, &method, sizeof method);
        Prop.StoredThunk = [](const TPropInfo& p, TObject* instance) {
            bool (C::*m)() const;
            std::memcpy(&m, p.StoredCode, sizeof m);
            return (static_cast<const C*>(instance)->*m)();
        };
        HasStored = true;
        return std::move(*this);
    }
    TMemberDecl&& Index(Integer index) && {
        Prop.Index = index;
        return std::move(*this);
    }
    // The type record to publish instead of the one of the C++ type (TColor for an int, a subrange).
    TMemberDecl&& Type(PTypeInfo type) && {
        Prop.PropType = type;
        return std::move(*this);
    }
    // Declared but not published: a descendant may publish it with Publish(name).
    TMemberDecl&& Public() && {
        Prop.Published = false;
        return std::move(*this);
    }

    template <class V>
    static Int64 ToOrdinal(V v) {
        if constexpr (TIsTSet<V>::value)
            return static_cast<Int64>(v.Bits());
        else
            return static_cast<Int64>(v);
    }
};

// ---------------------------------------------------------------------------------------------------
// Accessors made by the DSL

namespace detail {

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class V>
constexpr bool IsOrdinal = std::is_integral_v<V> || std::is_enum_v<V> || TIsTSet<V>::value;
template <class V>
constexpr bool IsString =
    std::is_same_v<V, std::string> || std::is_same_v<V, ShortString> || std::is_same_v<V, std::u16string>;

template <class V>
Int64 OrdOf(const V& v) {
    if constexpr (TIsTSet<V>::value)
        return static_cast<Int64>(v.Bits());
    else if constexpr (std::is_same_v<V, char>) // a character's ordinal is its code, 0..255
        return static_cast<Int64>(static_cast<unsigned char>(v));
    else
        return static_cast<Int64>(v);
}
template <class V>
V OrdTo(Int64 v) {
    if constexpr (TIsTSet<V>::value)
        return V::FromBits(static_cast<Cardinal>(v));
    else if constexpr (std::is_same_v<V, bool>)
        return v != 0;
    else
        return static_cast<V>(v);
}

// G: a pointer to a data member, a pointer to a const member function returning the value, or nullptr_t.
// S: a pointer to a data member, a pointer to a member function taking the value, or nullptr_t.
// Hidden: every published property makes one of these, and exported, each would cost the dynamic
// loader a symbol lookup of a long template name at every program start. It is only ever used
// through TPropAccessor's virtual functions, so nothing needs its identity across libraries.
template <class C, class V, class G, class S>
class __attribute__((visibility("hidden"))) TTypedAccessor final : public TPropAccessor {
public:
    TTypedAccessor(G get, S set) : FGet(get), FSet(set) {}
    bool HasGetter() const override { return !std::is_same_v<G, std::nullptr_t>; }
    bool HasSetter() const override { return !std::is_same_v<S, std::nullptr_t>; }

    V Read(const TPropInfo& p, TObject* o) const {
        C* c = static_cast<C*>(o);
        if constexpr (std::is_same_v<G, std::nullptr_t>)
            RaisePropertyError(p, "cannot be read");
        else if constexpr (std::is_member_object_pointer_v<G>)
            return c->*FGet;
        else
            return (c->*FGet)();
    }
    void Write(const TPropInfo& p, TObject* o, V v) const {
        C* c = static_cast<C*>(o);
        if constexpr (std::is_same_v<S, std::nullptr_t>)
            RaisePropertyError(p, "is read-only");
        else if constexpr (std::is_member_object_pointer_v<S>)
            c->*FSet = std::move(v);
        else
            (c->*FSet)(std::move(v));
    }

    Int64 GetOrd(const TPropInfo& p, TObject* o) const override {
        if constexpr (IsOrdinal<V>)
            return OrdOf(Read(p, o));
        else
            return TPropAccessor::GetOrd(p, o);
    }
    void SetOrd(const TPropInfo& p, TObject* o, Int64 v) const override {
        if constexpr (IsOrdinal<V>)
            Write(p, o, OrdTo<V>(v));
        else
            TPropAccessor::SetOrd(p, o, v);
    }
    AnsiString GetStr(const TPropInfo& p, TObject* o) const override {
        if constexpr (std::is_same_v<V, std::string>)
            return Read(p, o);
        else if constexpr (std::is_same_v<V, ShortString>)
            return Read(p, o).Str();
        else if constexpr (std::is_same_v<V, std::u16string>)
            return WideToAnsi(Read(p, o));
        else
            return TPropAccessor::GetStr(p, o);
    }
    void SetStr(const TPropInfo& p, TObject* o, std::string_view v) const override {
        if constexpr (std::is_same_v<V, std::string>)
            Write(p, o, std::string(v));
        else if constexpr (std::is_same_v<V, ShortString>)
            Write(p, o, ShortString(v.substr(0, p.PropType->Data.MaxLength)));
        else if constexpr (std::is_same_v<V, std::u16string>)
            Write(p, o, AnsiToWide(v));
        else
            TPropAccessor::SetStr(p, o, v);
    }
    WideString GetWideStr(const TPropInfo& p, TObject* o) const override {
        if constexpr (std::is_same_v<V, std::u16string>)
            return Read(p, o);
        else if constexpr (IsString<V>)
            return AnsiToWide(GetStr(p, o));
        else
            return TPropAccessor::GetWideStr(p, o);
    }
    void SetWideStr(const TPropInfo& p, TObject* o, std::u16string_view v) const override {
        if constexpr (std::is_same_v<V, std::u16string>)
            Write(p, o, std::u16string(v));
        else if constexpr (IsString<V>)
            SetStr(p, o, WideToAnsi(v));
        else
            TPropAccessor::SetWideStr(p, o, v);
    }
    Extended GetFloat(const TPropInfo& p, TObject* o) const override {
        if constexpr (std::is_floating_point_v<V>)
            return static_cast<Extended>(Read(p, o));
        else
            return TPropAccessor::GetFloat(p, o);
    }
    void SetFloat(const TPropInfo& p, TObject* o, Extended v) const override {
        if constexpr (std::is_floating_point_v<V>)
            Write(p, o, static_cast<V>(v));
        else
            TPropAccessor::SetFloat(p, o, v);
    }
    TMethod GetMethod(const TPropInfo& p, TObject* o) const override {
        if constexpr (TIsTEvent<V>::value)
            return Read(p, o).Method();
        else
            return TPropAccessor::GetMethod(p, o);
    }
    void SetMethod(const TPropInfo& p, TObject* o, const TMethod& m) const override {
        if constexpr (TIsTEvent<V>::value)
            Write(p, o, V::FromMethod(m));
        else
            TPropAccessor::SetMethod(p, o, m);
    }
    bool IsDefault(const TPropInfo& p, TObject* o) const override {
        // The same answers as the generic way, with the value read directly.
        if constexpr (!std::is_same_v<G, std::nullptr_t>) {
            switch (p.PropType->Kind) {
            case tkInteger:
            case tkChar:
            case tkEnumeration:
            case tkSet:
            case tkWChar:
                if constexpr (IsOrdinal<V>) {
                    if (p.Default == NoDefault) return false;
                    const Int64 v = OrdOf(Read(p, o));
                    return p.PropType == TypeInfoInt64()
                               ? v == p.Default
                               : static_cast<Integer>(static_cast<std::uint32_t>(v)) == p.Default;
                }
                break;
            case tkMethod:
                if constexpr (TIsTEvent<V>::value) return !Read(p, o).Method().Assigned();
                break;
            case tkClass:
                if constexpr (std::is_pointer_v<V>) return Read(p, o) == nullptr;
                break;
            default:
                break;
            }
        }
        return TPropAccessor::IsDefault(p, o);
    }
    TObject* GetObject(const TPropInfo& p, TObject* o) const override {
        if constexpr (std::is_pointer_v<V>)
            return Read(p, o);
        else
            return TPropAccessor::GetObject(p, o);
    }
    void SetObject(const TPropInfo& p, TObject* o, TObject* v) const override {
        if constexpr (std::is_pointer_v<V>) {
            auto* typed = dynamic_cast<V>(v);
            if (v != nullptr && typed == nullptr)
                RaisePropertyError(p, "cannot hold an object of class " + std::string(ClassNameOf(v)));
            Write(p, o, typed);
        } else {
            TPropAccessor::SetObject(p, o, v);
        }
    }

private:
    static std::string_view ClassNameOf(TObject* v);
    G FGet;
    S FSet;
};

template <class G>
struct TGetterTraits;
template <class C, class R>
struct TGetterTraits<R C::*> {
    using Class = C;
    using Value = Bare<R>;
};
template <class C, class R>
struct TGetterTraits<R (C::*)() const> {
    using Class = C;
    using Value = Bare<R>;
};
template <class C, class R>
struct TGetterTraits<R (C::*)() const noexcept> {
    using Class = C;
    using Value = Bare<R>;
};

TClass ClassOfObject(const TObject* o);

} // namespace detail

// ---------------------------------------------------------------------------------------------------
// The DSL's entries (used inside VCL_PUBLISHED)

namespace dsl {

using Decl = TMetaClass::TMemberDecl;

template <class G, class S>
Decl Property(std::string_view name, G getter, S setter) {
    using Traits = detail::TGetterTraits<G>;
    using C = typename Traits::Class;
    using V = typename Traits::Value;
    Decl d;
    d.Kind = Decl::kProperty;
    d.Prop.Name = name;
    if (name.size() > ShortString::MaxLength)
        throw EPropertyError("Property name " + std::string(name.substr(0, 40)) +
                             "... is longer than 255 characters");
    d.Prop.PropType = TypeInfoOf<V>();
    d.Prop.Accessor = std::make_shared<detail::TTypedAccessor<C, V, G, S>>(getter, setter);
    return d;
}
// Read-only property.
template <class G>
Decl Property(std::string_view name, G getter) {
    return Property(name, getter, nullptr);
}
// An event published from its field.
template <class C, class E>
Decl Event(std::string_view name, E C::*field) {
    static_assert(TIsTEvent<E>::value, "Event() publishes a field of an event type");
    return Property(name, field, field);
}
// The name of an ancestor's property as Publish takes it, checked by the compiler: an identifier of 1 to
// 255 characters (a letter or underscore, then letters, digits and underscores).
struct TPublishedName {
    template <std::size_t N>
    consteval TPublishedName(const char (&name)[N]) : Text(name, N - 1) {
        bool ok = N >= 2 && N - 1 <= ShortString::MaxLength;
        for (std::size_t i = 0; ok && i + 1 < N; ++i) {
            const char c = name[i];
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            ok = letter || (i > 0 && c >= '0' && c <= '9');
        }
        if (!ok) throw "Publish() takes a property name: an identifier of 1 to 255 characters";
    }
    std::string_view Text;
};

// An ancestor's declared property published by this class.
inline Decl Publish(TPublishedName name, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    Decl d;
    d.Kind = Decl::kPublish;
    d.Prop.Name = name.Text;
    d.File = file;
    d.Line = line;
    return d;
}
// What class T publishes of its ancestors' declarations, in T's order, with T's defaults and stored
// rules. Each of those properties must be declared by an ancestor of the class publishing them.
template <class T>
Decl PublishLike(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    Decl d;
    d.Kind = Decl::kPublishLike;
    d.Like = T::StaticClass();
    d.File = file;
    d.Line = line;
    return d;
}
// A published field: a component of a form bound to the member by name.
template <class C, class T>
Decl Field(std::string_view name, T* C::*member) {
    struct TAcc final : TFieldAccessor {
        T* C::*M;
        explicit TAcc(T* C::*m) : M(m) {}
        TObject* Get(TObject* instance) const override { return static_cast<C*>(instance)->*M; }
        bool Set(TObject* instance, TObject* value) const override {
            T* typed = dynamic_cast<T*>(value);
            if (value != nullptr && typed == nullptr) return false;
            static_cast<C*>(instance)->*M = typed;
            return true;
        }
    };
    Decl d;
    d.Kind = Decl::kField;
    d.FieldRecord.Name = name;
    d.FieldRecord.FieldClass = T::StaticClass();
    d.FieldRecord.Accessor = std::make_shared<TAcc>(member);
    return d;
}
// A published method: an event handler that form files bind by name.
template <class C, class... Args>
Decl Method(std::string_view name, void (C::*method)(Args...)) {
    Decl d;
    d.Kind = Decl::kMethod;
    d.MethodRecord.Name = name;
    d.MethodRecord.Signature = TypeInfoOf<TEvent<Args...>>();
    d.MethodRecord.Prototype = TEvent<Args...>(static_cast<C*>(nullptr), method).Method();
    return d;
}

} // namespace dsl

// ---------------------------------------------------------------------------------------------------
// The compiler's check of VCL_CLASS

namespace detail {

// Every class with a class record declares a hidden friend VclRecordClass_(T*, TRecordRank<T>), found
// through the arguments' classes alone. Called with a D* it picks the nearest class record among D and
// its bases; TExceptRank<D> makes D's own unusable, so the nearest one above D is picked.
template <class T>
struct TRecordRank {};
template <class Excluded>
struct TExceptRank {
    template <class T>
    requires(!std::is_same_v<T, Excluded>) operator TRecordRank<T>() const;
};

// The nearest class with a class record among T and its bases.
template <class T>
using TNearestRecord =
    std::remove_pointer_t<decltype(VclRecordClass_(static_cast<T*>(nullptr), TExceptRank<void>{}))>;
// The nearest class with a class record among D's bases, not D itself.
template <class D>
using TRecordAbove =
    std::remove_pointer_t<decltype(VclRecordClass_(static_cast<D*>(nullptr), TExceptRank<D>{}))>;

// The parent that VCL_CLASS(D, P) names is D's record parent: a base of D whose nearest class record is
// the nearest one above D.
template <class D, class P>
constexpr bool IsRecordParent() {
    if constexpr (std::is_same_v<D, P> || !std::is_base_of_v<P, D>)
        return false;
    else
        return std::is_same_v<TNearestRecord<P>, TRecordAbove<D>>;
}

} // namespace detail

// ---------------------------------------------------------------------------------------------------
// TObject

class TObject {
    friend TObject* VclRecordClass_(TObject*, detail::TRecordRank<TObject>);

public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static TClass StaticClass();
    static PTypeInfo StaticClassInfo();
    virtual TClass ClassType() const;

    // The type record of the run-time class.
    PTypeInfo ClassInfo() const { return ClassType()->TypeInfo(); }
    const ShortString& ClassName() const { return ClassType()->ClassName(); }
    TClass ClassParent() const { return ClassType()->ClassParent(); }
    bool InheritsFrom(TClass ancestor) const { return ClassType()->InheritsFrom(ancestor); }
    bool ClassNameIs(std::string_view name) const { return ClassType()->ClassNameIs(name); }
    // A published method of the run-time class bound to this object (unassigned when there is none).
    TMethod MethodAddress(std::string_view name);
    AnsiString MethodName(const TMethod& method) const { return ClassType()->MethodName(method); }

    // Runs before an object is freed through Free() or by its owner (components mark themselves).
    virtual void BeforeDestruction() {}
};

// The object as a T when its class is T or a descendant of it, else nil. The same answer as
// dynamic_cast, found by walking the class records' parents (a few steps) rather than the C++ run-time
// type information of a deep hierarchy: for the hot paths of reading and writing forms. T must have
// a class record of its own.
template <class T>
T* ObjectAs(TObject* object) {
    static_assert(std::is_same_v<detail::TNearestRecord<T>, T>, "ObjectAs needs a class with VCL_CLASS");
    return object != nullptr && object->InheritsFrom(T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* ObjectAs(const TObject* object) {
    return ObjectAs<T>(const_cast<TObject*>(object));
}

// Frees an object after its BeforeDestruction; nil does nothing.
void Free(TObject* object);
// Frees the object and sets the reference to nil first, like the platform's FreeAndNil.
template <class T>
void FreeAndNil(T*& object) {
    T* o = object;
    object = nullptr;
    Free(o);
}

namespace detail {

template <class T>
TObject* Construct(TComponent* owner) {
    if constexpr (std::is_constructible_v<T, TComponent*>)
        return new T(owner);
    else
        return new T();
}

template <class T>
TMetaClass::TFactory FactoryFor() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else if constexpr (std::is_constructible_v<T, TComponent*> || std::is_default_constructible_v<T>)
        return &Construct<T>;
    else
        return nullptr;
}

bool IsComponentClass(TClass parent);
// Marks the building of a class record and the evaluation of its member list: class records named
// meanwhile are built when the outermost class record is complete, never inside another one's building.
struct TClassRecordScope {
    TClassRecordScope();
    ~TClassRecordScope();
    TClassRecordScope(const TClassRecordScope&) = delete;
    TClassRecordScope& operator=(const TClassRecordScope&) = delete;
};
// Builds the class records that were named while others were being built; never while a record is
// being built.
void RunDeferredClassRecords();
// Fast path of RunDeferredClassRecords: nothing is waiting.
extern bool HasDeferredClassRecords;
std::string_view UnitFromFile(std::string_view file);

template <class C, class V, class G, class S>
std::string_view TTypedAccessor<C, V, G, S>::ClassNameOf(TObject* v) {
    return v->ClassName().View();
}

} // namespace detail

// In the body of a class: names the class and its parent, whose class record becomes the record's parent.
// The compiler checks both (see the top of this file).
#define VCL_CLASS(Name, Parent)                                                                              \
public:                                                                                                      \
    using inherited = Parent;                                                                                \
    static ::vcl::TClass StaticClass();                                                                      \
    static ::vcl::PTypeInfo StaticClassInfo();                                                               \
    ::vcl::TClass ClassType() const override;                                                                \
    friend Name* VclRecordClass_(Name*, ::vcl::detail::TRecordRank<Name>);                                   \
    void VclCheckClass_() const {                                                                            \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Name>,                            \
                      "VCL_CLASS(" #Name ", " #Parent ") stands in the body of another class than " #Name);  \
        static_assert(::vcl::detail::IsRecordParent<Name, Parent>(),                                         \
                      "VCL_CLASS(" #Name ", " #Parent "): " #Parent " is not the nearest C++ base of " #Name \
                      " with a class record");                                                               \
    }                                                                                                        \
                                                                                                             \
private:

// The class record is built inside a scope that tells the platform a record is being built; class
// records named meanwhile (by a property of the class's own type) are built once it is complete.
#define VCL_PUBLISHED(Name, ...)                                                                             \
    ::vcl::TClass Name::StaticClass() {                                                                      \
        static const ::vcl::TMetaClass& meta = []() -> const ::vcl::TMetaClass& {                            \
            const ::vcl::detail::TClassRecordScope scope;                                                    \
            static const ::vcl::TMetaClass record(                                                           \
                ::vcl::detail::ClassTypeSlot<Name>(), #Name, Name::inherited::StaticClass(),                 \
                ::vcl::detail::FactoryFor<Name>(), std::is_base_of_v<::vcl::TComponent, Name>,               \
                ::vcl::detail::UnitFromFile(__FILE__), [] {                                                  \
                    using namespace ::vcl::dsl;                                                              \
                    return std::vector<::vcl::TMetaClass::TMemberDecl>{__VA_ARGS__};                         \
                }());                                                                                        \
            return record;                                                                                   \
        }();                                                                                                 \
        if (::vcl::detail::HasDeferredClassRecords) ::vcl::detail::RunDeferredClassRecords();                \
        return &meta;                                                                                        \
    }                                                                                                        \
    ::vcl::PTypeInfo Name::StaticClassInfo() {                                                               \
        return StaticClass()->TypeInfo();                                                                    \
    }                                                                                                        \
    ::vcl::TClass Name::ClassType() const {                                                                  \
        return StaticClass();                                                                                \
    }

// ---------------------------------------------------------------------------------------------------
// The class registry: the classes that form files may name.

void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
// Case-insensitive; a unit-qualified name (Vcl.Forms.TForm) is found by its last part.
TClass GetClass(std::string_view name);
// Like GetClass; raises EClassNotFound "Class TFoo not found".
TClass FindClass(std::string_view name);
// Every registered class, for tools.
std::vector<TClass> RegisteredClasses();

// Registers classes when the unit is loaded: VCL_REGISTER_CLASSES(TTimer, TPanel);
// The registrations belong to the module that holds the unit: they go with the package's last
// UnloadPackage (see Resources.h). A name that is taken already is reported to the loader rather than
// raised, since this runs in a static initializer.
#define VCL_REGISTER_CLASSES(...)                                                                            \
    namespace {                                                                                              \
    [[maybe_unused]] const ::vcl::detail::TClassesAtLoad vclClassesRegistered_{                              \
        VCL_STATIC_CLASSES_(__VA_ARGS__)};                                                                   \
    }

namespace detail {
// The classes that one unit registers when its module is loaded. It lies in that module, so a module
// that the system keeps mapped after its last unload finds its classes again when it is loaded again.
class TClassesAtLoad {
public:
    TClassesAtLoad(std::initializer_list<TClass (*)()> classes) noexcept;
    ~TClassesAtLoad();
    TClassesAtLoad(const TClassesAtLoad&) = delete;
    TClassesAtLoad& operator=(const TClassesAtLoad&) = delete;
    void Register() const; // raises what RegisterClass raises

private:
    std::vector<TClass (*)()> FClasses;
};
} // namespace detail

#define VCL_SC_1(a) &a::StaticClass
#define VCL_SC_2(a, ...) &a::StaticClass, VCL_SC_1(__VA_ARGS__)
#define VCL_SC_3(a, ...) &a::StaticClass, VCL_SC_2(__VA_ARGS__)
#define VCL_SC_4(a, ...) &a::StaticClass, VCL_SC_3(__VA_ARGS__)
#define VCL_SC_5(a, ...) &a::StaticClass, VCL_SC_4(__VA_ARGS__)
#define VCL_SC_6(a, ...) &a::StaticClass, VCL_SC_5(__VA_ARGS__)
#define VCL_SC_7(a, ...) &a::StaticClass, VCL_SC_6(__VA_ARGS__)
#define VCL_SC_8(a, ...) &a::StaticClass, VCL_SC_7(__VA_ARGS__)
#define VCL_SC_9(a, ...) &a::StaticClass, VCL_SC_8(__VA_ARGS__)
#define VCL_SC_10(a, ...) &a::StaticClass, VCL_SC_9(__VA_ARGS__)
#define VCL_SC_11(a, ...) &a::StaticClass, VCL_SC_10(__VA_ARGS__)
#define VCL_SC_12(a, ...) &a::StaticClass, VCL_SC_11(__VA_ARGS__)
#define VCL_SC_13(a, ...) &a::StaticClass, VCL_SC_12(__VA_ARGS__)
#define VCL_SC_14(a, ...) &a::StaticClass, VCL_SC_13(__VA_ARGS__)
#define VCL_SC_15(a, ...) &a::StaticClass, VCL_SC_14(__VA_ARGS__)
#define VCL_SC_16(a, ...) &a::StaticClass, VCL_SC_15(__VA_ARGS__)
#define VCL_SC_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, N, ...) N
#define VCL_STATIC_CLASSES_(...)                                                                             \
    VCL_SC_PICK_(__VA_ARGS__, VCL_SC_16, VCL_SC_15, VCL_SC_14, VCL_SC_13, VCL_SC_12, VCL_SC_11, VCL_SC_10,   \
                 VCL_SC_9, VCL_SC_8, VCL_SC_7, VCL_SC_6, VCL_SC_5, VCL_SC_4, VCL_SC_3, VCL_SC_2, VCL_SC_1)   \
    (__VA_ARGS__)

} // namespace vcl
