/*
 * Builds the run-time record of each class and answers questions from it: ancestry, published
 * properties, fields, methods and creation by factory. A record starts from its parent's published
 * list and adds or replaces entries, so a parent's record has to be complete before its
 * descendant's is built. Lists that depend on a filter are made on first request and then kept as
 * long as the record. A separate registry, guarded by one lock, maps class names to records and
 * follows modules as they are loaded and unloaded.
 */
#include <vcl/Classes.h>
#include <vcl/Objects.h>
#include <vcl/Resources.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace vcl {

namespace {
// A source file's name without its folders, for messages.
std::string_view UnitFileName(std::string_view file) {
    const auto slash = file.find_last_of("/\\");
    return slash == std::string_view::npos ? file : file.substr(slash + 1);
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Class records

TMetaClass::TMetaClass(TTypeInfo& typeInfo, std::string_view name, TClass parent, TFactory factory,
                       bool isComponent, std::string_view unit, std::vector<TMemberDecl> members)
    : FName(name), FParent(parent), FFactory(factory), FIsComponent(isComponent), FTypeInfo(typeInfo) {
    FTypeInfo.Kind = tkClass;
    FTypeInfo.Name = name;
    FTypeInfo.Data.ClassType = this;
    FTypeInfo.Data.ParentInfo = parent ? parent->TypeInfo() : nullptr;
    FTypeInfo.Data.UnitName = unit;
    // Copies pointers, not records: properties that this class does not publish again stay shared
    // with the ancestor.
    if (parent) FPublished = parent->FPublished;

    // If the parent publishes A and B, and this class publishes A again and adds C, the list
    // becomes A, B, C, with the new record of A in the first place.
    auto place = [this](PPropInfo p) {
        for (auto& slot : FPublished)
            if (SameText(slot->Name.View(), p->Name.View())) {
                slot = p; // published again: keeps its place
                return;
            }
        FPublished.push_back(p);
    };

    // An ancestor's declaration published by this class, with the given overrides of its default and
    // stored rule.
    auto publish = [&](const TMemberDecl& at, const TPropInfo& with, bool hasDefault, bool hasStored) {
        // The search starts at the parent, so a property can be republished only if an ancestor
        // declares it, published or not.
        PPropInfo base = parent ? parent->FindDeclared(with.Name.View()) : nullptr;
        if (base == nullptr)
            throw EPropertyError(std::string(UnitFileName(at.File)) + "(" + std::to_string(at.Line) +
                                 "): Class " + FName.Str() + " publishes " + with.Name.Str() +
                                 (at.Like ? " as " + at.Like->FName.Str() + " does" : std::string()) +
                                 ", which no ancestor of " + FName.Str() + " declares");
        // Works on a copy, so the ancestor keeps its own default and stored rule. FDeclared and
        // FPublished hold the address of this element, so FOwnProps must not move its elements as
        // it grows.
        TPropInfo& p = FOwnProps.emplace_back(*base);
        p.Published = true;
        p.Declarer = this;
        if (hasDefault) p.Default = with.Default;
        if (hasStored) {
            p.Stored = with.Stored;
            p.StoredThunk = with.StoredThunk;
            std::memcpy(p.StoredCode, with.StoredCode, sizeof p.StoredCode);
        }
        FDeclared.push_back(&p);
        place(&p);
    };

    for (auto& m : members) {
        switch (m.Kind) {
        case TMemberDecl::kProperty: {
            TPropInfo& p = FOwnProps.emplace_back(std::move(m.Prop));
            p.Declarer = this;
            FDeclared.push_back(&p);
            // An unpublished property is still recorded in FDeclared, where a descendant's publish
            // entry can find it.
            if (p.Published) place(&p);
            break;
        }
        case TMemberDecl::kPublish:
            publish(m, m.Prop, m.HasDefault, m.HasStored);
            break;
        case TMemberDecl::kPublishLike:
            // Replays the other class's own Publish entries, in the order it declared them.
            for (PPropInfo like : m.Like->FDeclared)
                if (like->Published) publish(m, *like, true, true);
            break;
        case TMemberDecl::kField:
            FFields.push_back(std::move(m.FieldRecord));
            break;
        case TMemberDecl::kMethod:
            FMethods.push_back(std::move(m.MethodRecord));
            break;
        }
    }
    // Both NameIndex and PropCount are stored as a Word, so a larger list would wrap around.
    if (FPublished.size() > 0xFFFF)
        throw EPropertyError("Class " + FName.Str() + " publishes more than 65535 properties");
    // NameIndex is the position in the list; records inherited unchanged keep the ancestor's index,
    // which is the same position because ancestors' properties come first.
    for (std::size_t i = 0; i < FPublished.size(); ++i) {
        // Records of other classes are shared with them and must not be written here. In the
        // example of A, B and C, A gets 0 and C gets 2, while B keeps the 1 its own class gave it.
        if (FPublished[i]->Declarer == this)
            const_cast<TPropInfo*>(FPublished[i])->NameIndex = static_cast<Word>(i);
    }
    FTypeInfo.Data.PropCount = static_cast<Word>(FPublished.size());
    // Published names are unique within a class; a record's name lives as long as the record.
    FByName = TTextIndex<const TPropInfo, &TMetaClass::NameOf>(FPublished);
    // Ancestors' records are complete (and stay where they are) before a descendant's is made.
    std::vector<const TFieldInfo*> fields;
    std::vector<const TMethodInfo*> methods;
    // Gathers inherited members as well, nearest class first, so one lookup covers the whole
    // ancestry. The indexes hold addresses into FFields and FMethods, which therefore must not
    // change after this point.
    for (TClass c = this; c; c = c->FParent) {
        for (const TFieldInfo& f : c->FFields) fields.push_back(&f);
        for (const TMethodInfo& m : c->FMethods) methods.push_back(&m);
    }
    FFieldsByName = TTextIndex<const TFieldInfo, &TMetaClass::FieldNameOf>(fields);
    FMethodsByName = TTextIndex<const TMethodInfo, &TMetaClass::MethodNameOf>(methods);
}

// A class counts as its own ancestor; a null argument gives false.
bool TMetaClass::InheritsFrom(TClass ancestor) const {
    for (TClass c = this; c; c = c->FParent)
        if (c == ancestor) return true;
    return false;
}

bool TMetaClass::ClassNameIs(std::string_view name) const {
    return SameText(FName.View(), name);
}

TObject* TMetaClass::CreateInstance(TComponent* owner) const {
    if (FFactory == nullptr)
        throw EInvalidOperation("Cannot create an instance of abstract class " + FName.Str());
    return FFactory(owner);
}

// The filtered lists of a class form a chain that only grows at its head. A reader walks it without a
// lock (a node is complete before it is published and never changes after); the rare first request for
// a filter takes the lock, looks again and prepends.
struct TMetaClass::TFilteredList {
    Word Bits;
    std::vector<PPropInfo> List;
    const TFilteredList* Next;
};

namespace {
// One lock serves all classes. It is taken only to build a list, so sharing it costs the readers
// nothing.
std::mutex& FilteredListLock() {
    static std::mutex lock;
    return lock;
}
} // namespace

const std::vector<TMetaClass::TFileProperty>& TMetaClass::MakeFileProperties() const {
    std::lock_guard guard(FilteredListLock());
    // Looks again under the lock, because another thread may have built the list while this one
    // waited.
    if (const std::vector<TFileProperty>* made = FFileProps.load(std::memory_order_acquire)) return *made;
    auto list = std::make_unique<std::vector<TFileProperty>>();
    // Keeps properties that can be read and also written; one of class type is kept without a
    // setter too.
    for (PPropInfo p : FPublished)
        if (p->Accessor != nullptr && p->Accessor->HasGetter() &&
            (p->Accessor->HasSetter() || p->PropType->Kind == tkClass))
            list->push_back({p, p->Accessor.get(), p->Default, p->PropType->Kind, p->Stored,
                             p->PropType == TypeInfoInt64()});
    // The release store pairs with the acquire loads, so a thread that sees the pointer also sees
    // the filled list. From here the record owns the list, and its destructor deletes it.
    FFileProps.store(list.get(), std::memory_order_release);
    return *list.release();
}

// Frees the lists without taking the lock, so nobody may still be using the record or a list
// obtained from it.
TMetaClass::~TMetaClass() {
    delete FFileProps.load(std::memory_order_acquire);
    for (const TFilteredList* n = FFiltered.load(std::memory_order_acquire); n != nullptr;) {
        const TFilteredList* next = n->Next;
        delete n;
        n = next;
    }
}

// Returns the published properties whose kind is in the filter, in published order. The reference
// stays valid as long as the record, since nodes are not removed before its destructor runs.
const std::vector<PPropInfo>& TMetaClass::Properties(TTypeKinds filter) const {
    const Word bits = filter.Bits();
    for (const TFilteredList* n = FFiltered.load(std::memory_order_acquire); n != nullptr; n = n->Next)
        if (n->Bits == bits) return n->List;
    std::lock_guard guard(FilteredListLock());
    const TFilteredList* head = FFiltered.load(std::memory_order_acquire);
    for (const TFilteredList* n = head; n != nullptr; n = n->Next)
        if (n->Bits == bits) return n->List; // made by another thread meanwhile
    // The new node already points to the current head, so storing it as the head is the single
    // step that makes it visible.
    auto made = std::make_unique<TFilteredList>(TFilteredList{bits, {}, head});
    for (PPropInfo p : FPublished)
        if (filter.Contains(p->PropType->Kind)) made->List.push_back(p);
    const TFilteredList* node = made.release();
    FFiltered.store(node, std::memory_order_release);
    return node->List;
}

// Goes from the class up to the root, and through each class from its last declaration to its
// first, so the nearest and latest one wins.
PPropInfo TMetaClass::FindDeclared(std::string_view name) const {
    for (TClass c = this; c; c = c->FParent)
        for (auto it = c->FDeclared.rbegin(); it != c->FDeclared.rend(); ++it)
            if (SameText((*it)->Name.View(), name)) return *it;
    return nullptr;
}

const TFieldInfo* TMetaClass::FindField(std::string_view name) const {
    return FFieldsByName.Find(name);
}

const TMethodInfo* TMetaClass::FindMethod(std::string_view name) const {
    return FMethodsByName.Find(name);
}

// The reverse of MethodAddress. Only the invoker and the code bytes are compared, not Data, so a
// method bound to any object is found; an unknown one gives an empty name.
AnsiString TMetaClass::MethodName(const TMethod& method) const {
    for (TClass c = this; c; c = c->FParent)
        for (const auto& m : c->FMethods)
            if (m.Prototype.Invoker == method.Invoker &&
                std::memcmp(m.Prototype.Code, method.Code, sizeof method.Code) == 0)
                return m.Name.Str();
    return {};
}

// ---------------------------------------------------------------------------------------------------
// TObject

TClass TObject::StaticClass() {
    // No parent ends the upward walks here, and no factory makes CreateInstance refuse this class.
    static const TMetaClass meta(detail::ClassTypeSlot<TObject>(), "TObject", nullptr, nullptr, false,
                                 "System", {});
    return &meta;
}
PTypeInfo TObject::StaticClassInfo() {
    return StaticClass()->TypeInfo();
}
TClass TObject::ClassType() const {
    return StaticClass();
}

TMethod TObject::MethodAddress(std::string_view name) {
    const TMethodInfo* m = ClassType()->FindMethod(name);
    if (m == nullptr) return {};
    // The record's prototype is shared by all objects of the class, so a copy is bound to this
    // one. An unknown name gives an empty TMethod.
    TMethod bound = m->Prototype;
    bound.Data = this;
    return bound;
}

void Free(TObject* object) {
    if (object == nullptr) return;
    // Runs while the object is still whole; once delete has begun, the derived parts are destroyed
    // one after another.
    object->BeforeDestruction();
    delete object;
}

namespace detail {

namespace {
// The number of TClassRecordScope objects alive; deferred records wait until it is back to zero.
int ClassRecordDepth = 0;
bool RunningDeferred = false;
// A local static is ready at the first call, even when that comes from another unit's static
// initialization.
std::vector<TClass (*)()>& DeferredClassRecords() {
    static std::vector<TClass (*)()> pending;
    return pending;
}
} // namespace

TClassRecordScope::TClassRecordScope() {
    ++ClassRecordDepth;
}
TClassRecordScope::~TClassRecordScope() {
    --ClassRecordDepth;
}

bool HasDeferredClassRecords = false;

// The record is made at once if no scope is open and no run is in progress; otherwise it stays
// queued for a later RunDeferredClassRecords.
void DeferClassRecord(TClass (*make)()) {
    DeferredClassRecords().push_back(make);
    HasDeferredClassRecords = true;
    RunDeferredClassRecords();
}

void RunDeferredClassRecords() {
    auto& pending = DeferredClassRecords();
    if (pending.empty() || ClassRecordDepth > 0 || RunningDeferred) return;
    // A destructor clears the flag, so it is reset even when making a record throws; otherwise no
    // later run would start.
    struct TRunning {
        TRunning() { RunningDeferred = true; }
        ~TRunning() { RunningDeferred = false; }
    } running;
    while (!pending.empty()) {
        // Taken off the list before the call, so it is not made twice. The call may defer further
        // records: the nested run returns at once, and this loop picks them up, newest first.
        TClass (*make)() = pending.back();
        pending.pop_back();
        make();
    }
    HasDeferredClassRecords = false;
}

// Cuts at the first dot, not the last: src/Main.form.cpp gives Main. A name without a dot is
// returned whole.
std::string_view UnitFromFile(std::string_view file) {
    const auto slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    const auto dot = file.find('.');
    return file.substr(0, dot);
}

TClass ClassOfObject(const TObject* o) {
    return o ? o->ClassType() : nullptr;
}

} // namespace detail

// ---------------------------------------------------------------------------------------------------
// Class registry

namespace {
// Made on first use and never destroyed: units of modules unloaded late at exit may still ask.
struct TClassRegistry {
    // Guards the three containers below. It is not recursive, so code that holds it must not call
    // RegisterClass or GetClass.
    std::mutex Lock;
    std::unordered_map<AnsiString, TClass, TTextHash, TTextEqual> ByName;
    std::vector<TClass> InOrder;
    std::vector<const detail::TClassesAtLoad*> AtLoad; // every unit's list, of every module mapped
};
TClassRegistry& Registry() {
    static auto* r = new TClassRegistry;
    return *r;
}
// Drops any qualifier: Forms.TButton becomes TButton, the form under which RegisterClass stores a
// name.
std::string_view LastPart(std::string_view name) {
    const auto dot = name.find_last_of('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// A package's classes go before its code does. Only addresses are compared: a record is not read.
void DropModuleClasses(HMODULE module) {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    std::erase_if(r.ByName, [module](const auto& entry) { return IsAddressInModule(entry.second, module); });
    std::erase_if(r.InOrder, [module](TClass c) { return IsAddressInModule(c, module); });
}
// The variable exists for its initializer, which hooks DropModuleClasses up when this unit is
// initialized.
[[maybe_unused]] const bool ClassesGoWithTheirModule = (AddModuleUnloadProc(&DropModuleClasses), true);
} // namespace

// Registering the same record again does nothing, so lists may be replayed. A different record
// under a name already taken throws and leaves the registry as it was.
void RegisterClass(TClass cls) {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    const std::string_view key = cls->ClassName().View();
    auto it = r.ByName.find(key);
    if (it != r.ByName.end()) {
        if (it->second == cls) return;
        throw EFilerError("A class named " + cls->ClassName().Str() + " already exists");
    }
    r.ByName.emplace(AnsiString(key), cls);
    r.InOrder.push_back(cls);
}

void RegisterClasses(std::initializer_list<TClass> classes) {
    for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    auto it = r.ByName.find(cls->ClassName().View());
    // The name is released only if it belongs to this very record; another class registered under
    // the same name stays.
    if (it != r.ByName.end() && it->second == cls) r.ByName.erase(it);
    r.InOrder.erase(std::remove(r.InOrder.begin(), r.InOrder.end(), cls), r.InOrder.end());
}

TClass GetClass(std::string_view name) {
    auto& r = Registry();
    const std::string_view key = LastPart(name);
    std::lock_guard lock(r.Lock);
    auto it = r.ByName.find(key);
    return it == r.ByName.end() ? nullptr : it->second;
}

// The throwing counterpart of GetClass, which returns null for an unknown name.
TClass FindClass(std::string_view name) {
    TClass c = GetClass(name);
    if (c == nullptr) throw EClassNotFound("Class " + std::string(name) + " not found");
    return c;
}

std::vector<TClass> RegisteredClasses() {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    // Returns a copy made under the lock, so the caller can walk it while other threads register
    // classes.
    return r.InOrder;
}

namespace detail {

// Runs during static initialization, where an escaping exception would end the program, so
// failures are reported instead. The functions are copied because an initializer list does not
// keep its array alive.
TClassesAtLoad::TClassesAtLoad(std::initializer_list<TClass (*)()> classes) noexcept {
    auto& r = Registry();
    try {
        FClasses.assign(classes.begin(), classes.end());
        {
            std::lock_guard lock(r.Lock);
            r.AtLoad.push_back(this);
        }
        // Called after the inner block has released the lock, since RegisterClass takes it again
        // for each class.
        Register();
    } catch (const Exception& e) {
        ReportModuleInitFault(e.Message());
    } catch (const std::exception& e) {
        ReportModuleInitFault(std::string("Classes could not be registered: ") + e.what());
    }
}

TClassesAtLoad::~TClassesAtLoad() {
    auto& r = Registry();
    std::lock_guard lock(r.Lock);
    std::erase(r.AtLoad, this);
}

// Stops at the first class that throws, leaving the earlier ones registered.
void TClassesAtLoad::Register() const {
    for (auto f : FClasses) RegisterClass(f());
}

// Puts a module's classes back after DropModuleClasses has removed them, which leaves AtLoad
// untouched. The lists are gathered under the lock and replayed after its release, because
// Register locks it again.
void RegisterModuleClassesAgain(HMODULE module) {
    std::vector<const TClassesAtLoad*> lists;
    {
        auto& r = Registry();
        std::lock_guard lock(r.Lock);
        for (const TClassesAtLoad* l : r.AtLoad)
            if (IsAddressInModule(l, module)) lists.push_back(l);
    }
    for (const TClassesAtLoad* l : lists) l->Register();
}

} // namespace detail

} // namespace vcl
