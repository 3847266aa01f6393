// The component writer: live components into a TPF0 stream, the text form being made from that.
//
// A property is written when its stored rule holds and its value differs from its default; what the
// reader would make of the stream is the component as it was. Objects that a property holds are
// written through ("Font.Name"), collections inline, components by name.
#include <vcl/Collections.h>
#include <vcl/Filer.h>
#include <vcl/StandIns.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "StreamedData.h"

namespace vcl {

namespace {

// Defaults are 32-bit: a 64-bit integer (wide) is its default only when all of it is, the others
// compare as their 32-bit pattern. Without a default, every value is written.
inline bool OrdinalIsDefault(Integer defaultValue, bool wide, Int64 value) {
    if (defaultValue == NoDefault) return false;
    return (wide ? value : static_cast<Int64>(static_cast<Integer>(static_cast<std::uint32_t>(value)))) ==
           defaultValue;
}

// Marks a component csWriting while it is written.
class TWritingState {
public:
    explicit TWritingState(TComponent* c) : FComponent(c), FWasWriting(c->Is(csWriting)) {
        FComponent->IncludeState(csWriting);
    }
    ~TWritingState() {
        if (!FWasWriting) FComponent->ExcludeState(csWriting);
    }
    TWritingState(const TWritingState&) = delete;
    TWritingState& operator=(const TWritingState&) = delete;

private:
    TComponent* FComponent;
    bool FWasWriting;
};

} // namespace

RawByteString TWriter::WriteRootComponent(TComponent* root) {
    if (root == nullptr) throw EWriteError("No component to write");
    FValues = TValueWriter();
    FRoot = root;
    FPropPath.clear();
    FRootIndex.clear();
    FFileParent.clear();
    FFileChildren.clear();
    FWritten.clear();
    FValues.WriteSignature();
    WriteComponent(root);
    return FValues.TakeData();
}

void TWriter::WriteComponent(TComponent* component) {
    TWritingState writing(component);
    TComponent* outer = FComponent;
    FComponent = component;
    FWritten.insert(component);
    // A stand-in goes back under the file's class name, and an object read from a file with the flags
    // of its head there (inherited, inline, its position).
    const AnsiString className = StreamedClassName(*component);
    TObjectHeader h;
    h.ClassName = className;
    h.ObjectName = component->GetName();
    if (const TStreamedData* d = component->StreamedData()) {
        h.Flags = d->Flags;
        h.ChildPos = d->ChildPos;
        if (h.ObjectName.empty()) h.ObjectName = d->ObjectName;
    }
    FValues.WriteObjectHeader(h);
    WriteProperties(component, 0);
    FValues.WriteListEnd();
    WriteChildren(component);
    FValues.WriteListEnd();
    FComponent = outer;
}

// The children as GetChildren lists them. For a form read from a file, each component goes back inside
// the object the file put it in, also where that object's class does not list it (a timer inside a
// menu item, anything inside a placeholder), and the children of an object read so come in the order
// in which the reader made them, the file's. A component is written once.
void TWriter::WriteChildren(TComponent* component) {
    std::vector<TComponent*> children;
    component->GetChildren([&children](TComponent* child) { children.push_back(child); }, FRoot);
    if (component->StreamedData() != nullptr) {
        if (FRootIndex.empty()) IndexFileParents();
        // Those the file put elsewhere, in an object still there, are written there.
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [&](TComponent* c) {
                                          const auto it = FFileParent.find(c);
                                          return it != FFileParent.end() && it->second != component;
                                      }),
                       children.end());
        if (auto it = FFileChildren.find(component); it != FFileChildren.end())
            for (TComponent* c : it->second)
                if (std::find(children.begin(), children.end(), c) == children.end()) children.push_back(c);
        auto index = [this](const TComponent* c) {
            const auto it = FRootIndex.find(c);
            return it == FRootIndex.end() ? SIZE_MAX : it->second;
        };
        std::stable_sort(children.begin(), children.end(),
                         [&](const TComponent* a, const TComponent* b) { return index(a) < index(b); });
    }
    for (TComponent* child : children)
        if (FWritten.count(child) == 0) WriteComponent(child);
}

// Where the file put each component of the root: the reader numbered the objects of one read, and each
// remembers the number of the object it was inside.
void TWriter::IndexFileParents() {
    const auto& list = FRoot->ComponentList();
    std::unordered_map<std::size_t, TComponent*> byNumber;
    const TStreamedData* rootData = FRoot->StreamedData();
    const std::uint64_t session = rootData != nullptr ? rootData->Session : 0;
    if (rootData != nullptr) byNumber.emplace(rootData->Number, FRoot);
    for (std::size_t i = 0; i < list.size(); ++i) {
        FRootIndex.emplace(list[i], i);
        if (const TStreamedData* d = list[i]->StreamedData(); d != nullptr && d->Session == session)
            byNumber.emplace(d->Number, list[i]);
    }
    for (TComponent* c : list) {
        const TStreamedData* d = c->StreamedData();
        if (d == nullptr || d->Session != session || d->ParentNumber == 0) continue;
        const auto it = byNumber.find(d->ParentNumber);
        if (it == byNumber.end()) continue; // that object is gone: where its class lists it, then
        FFileParent.emplace(c, it->second);
        FFileChildren[it->second].push_back(c);
    }
}

void TWriter::WriteProperties(TPersistent* instance, int depth) {
    if (depth >= MaxFormNestingDepth) {
        Fail({}, "objects held by properties nest deeper than " + std::to_string(MaxFormNestingDepth) +
                     " levels");
    }
    if (!FPropPath.empty()) {
        WritePublished(instance, depth); // an object that a property holds: part of its holder
        return;
    }
    if (const TStreamedData* d = instance->StreamedData()) {
        WriteStreamed(instance, *d, depth);
        return;
    }
    const TStreamedData* outer = FStreamed;
    FStreamed = nullptr;
    try {
        WritePublished(instance, depth);
    } catch (...) {
        FStreamed = outer;
        throw;
    }
    FStreamed = outer;
}

void TWriter::WritePublished(TPersistent* instance, int depth) {
    const bool inFile = FStreamed != nullptr;
    for (const TMetaClass::TFileProperty& f : instance->ClassType()->FileProperties()) {
        const PPropInfo p = f.Prop;
        if (inFile && InStreamed(p->Name.View())) continue;
        if (f.Stored != TStoredRule::Always && !IsStoredProp(instance, p)) continue;
        // Integers and enumerations, the commonest, are read once and judged and written from that.
        if (f.Kind == tkInteger || f.Kind == tkEnumeration) {
            const Int64 value = f.Accessor->GetOrd(*p, instance);
            if (!OrdinalIsDefault(f.Default, f.Int64, value)) WriteOrdinal(p, value);
            continue;
        }
        // Most other properties hold their defaults too: those of the cheap kinds are passed over here.
        if (f.Kind != tkString && f.Kind != tkLString && f.Kind != tkWString &&
            f.Accessor->IsDefault(*p, instance))
            continue;
        WriteProperty(instance, p, depth);
    }
    instance->DefineProperties(*this);
}

// An object read from a file: its properties in the file's order, then what the file did not have.
// A property that looks as it did right after the read goes back as the file had it (the file's
// spelling, its place, also when the value is the default or the platform adjusted it while loading);
// one that the program changed since is written as it is now; one that the file did not have only
// when it changed. Without that picture (a collection item), every property of the file is written
// with its value now, whatever its default, and kept values as the file had them.
void TWriter::WriteStreamed(TPersistent* instance, const TStreamedData& data, int depth) {
    const TStreamedData* outer = FStreamed;
    FStreamed = &data;
    try {
        const TPropertyBytes& file = data.Properties;
        if (data.HasAfter) {
            const TPropertyBytes now = TPropertyBytes::FromStream(Written(instance, depth));
            const TPropertyBytes afterRead = TPropertyBytes::FromStream(RawByteString(data.After()));
            std::vector<bool> used(now.Count(), false);
            // A property the file gives twice is judged as one: unchanged, each place goes back as the
            // file had it; changed, each takes the value now.
            auto find = [&](std::string_view name) -> std::ptrdiff_t {
                for (std::size_t i = 0; i < now.Count(); ++i)
                    if (SameText(now.Name(i), name)) {
                        used[i] = true;
                        return static_cast<std::ptrdiff_t>(i);
                    }
                return -1;
            };
            for (std::size_t i = 0; i < file.Count(); ++i) {
                const std::string_view name = file.Name(i);
                const std::ptrdiff_t current = find(name);
                const std::ptrdiff_t after = afterRead.Find(name);
                const bool unchanged = current < 0
                                           ? after < 0
                                           : after >= 0 && afterRead.Value(static_cast<std::size_t>(after)) ==
                                                               now.Value(static_cast<std::size_t>(current));
                // Set back to its default since: written so, as the file had the property (nothing
                // when it holds no value now, a nil reference or an unassigned event).
                RawByteString changed;
                if (!unchanged && current < 0) changed = CurrentValue(instance, name, depth);
                const std::string_view value = unchanged      ? file.Value(i)
                                               : current >= 0 ? now.Value(static_cast<std::size_t>(current))
                                                              : std::string_view(changed);
                if (value.empty()) continue;
                FValues.WriteStr(name);
                FValues.WriteRaw(value);
            }
            for (std::size_t i = 0; i < now.Count(); ++i) {
                if (used[i] || data.Has(now.Name(i))) continue;
                const std::ptrdiff_t after = afterRead.Find(now.Name(i));
                if (after >= 0 && afterRead.Value(static_cast<std::size_t>(after)) == now.Value(i)) continue;
                FValues.WriteStr(now.Name(i));
                FValues.WriteRaw(now.Value(i));
            }
        } else {
            for (std::size_t i = 0; i < file.Count(); ++i) {
                const RawByteString now =
                    file.Kept(i) ? RawByteString() : CurrentValue(instance, file.Name(i), depth);
                if (!file.Kept(i) && now.empty()) continue;
                FValues.WriteStr(file.Name(i));
                FValues.WriteRaw(file.Kept(i) ? file.Value(i) : std::string_view(now));
            }
            WritePublished(instance, depth);
        }
    } catch (...) {
        FStreamed = outer;
        throw;
    }
    FStreamed = outer;
}

// While it lives, the writer writes into a buffer of its own, outside any property path and any file's
// data, as for an object written on its own; then it is put back as it was, however the scope is left.
class TWriter::TAside {
public:
    explicit TAside(TWriter& writer)
        : FWriter(writer), FOuterStreamed(writer.FStreamed), FOuterOnlyDefined(writer.FOnlyDefined) {
        std::swap(FOuterValues, writer.FValues);
        std::swap(FOuterPath, writer.FPropPath);
        writer.FStreamed = nullptr;
    }
    ~TAside() {
        std::swap(FOuterValues, FWriter.FValues);
        std::swap(FOuterPath, FWriter.FPropPath);
        FWriter.FStreamed = FOuterStreamed;
        FWriter.FOnlyDefined = FOuterOnlyDefined;
    }
    TAside(const TAside&) = delete;
    TAside& operator=(const TAside&) = delete;

private:
    TWriter& FWriter;
    TValueWriter FOuterValues;
    AnsiString FOuterPath;
    const TStreamedData* FOuterStreamed;
    std::string_view FOuterOnlyDefined;
};

// What the writer writes for instance's properties, as stream bytes (the same as for an object
// without a file behind it).
RawByteString TWriter::Written(TPersistent* instance, int depth) {
    const TAside aside(*this);
    FValues.Reserve(128);
    WritePublished(instance, depth);
    return FValues.TakeData();
}

std::size_t TWriter::AppendPropertyValues(TComponent* root, TPersistent* instance, RawByteString& out) {
    FRoot = root;
    FPropPath.clear();
    FStreamed = nullptr;
    const std::size_t before = out.size();
    const TAside aside(*this);
    FValues.Adopt(std::move(out));
    try {
        WritePublished(instance, 0);
    } catch (...) {
        out = FValues.TakeData();
        out.resize(before);
        throw;
    }
    out = FValues.TakeData();
    return out.size() - before;
}

bool TWriter::InStreamed(std::string_view name) const {
    if (FPropPath.empty()) return FStreamed->Has(name);
    return FStreamed->Has(FPropPath + std::string(name));
}

// The value of one property, found by its dotted name as the reader finds it, as stream bytes.
RawByteString TWriter::CurrentValue(TPersistent* instance, std::string_view name, int depth) {
    TPersistent* target = instance;
    std::string_view rest = name;
    for (auto dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        PPropInfo p = GetPropInfo(target->ClassInfo(), rest.substr(0, dot));
        if (p == nullptr || p->PropType->Kind != tkClass) return {};
        target = ObjectAs<TPersistent>(GetObjectProp(target, p));
        if (target == nullptr) return {};
        rest = rest.substr(dot + 1);
    }
    if (rest.empty()) return {}; // "Picture." names nothing: DefineProperties would write all it stores
    RawByteString written;
    {
        const TAside aside(*this);
        if (PPropInfo p = GetPropInfo(target->ClassInfo(), rest); p != nullptr && p->Accessor->HasGetter()) {
            WriteProperty(target, p, depth, true);
        } else {
            FOnlyDefined = rest;
            target->DefineProperties(*this);
        }
        written = FValues.TakeData();
    }
    // What was written is the name, then the value: the value alone is wanted.
    if (written.empty()) return {};
    const std::size_t nameLength = 1 + static_cast<unsigned char>(written[0]);
    return written.size() > nameLength ? written.substr(nameLength) : RawByteString();
}

void TWriter::WritePropName(const ShortString& name) {
    if (FPropPath.empty())
        FValues.WriteRaw(name.Counted());
    else
        WritePropName(name.View());
}

void TWriter::WritePropName(std::string_view name) {
    if (FPropPath.empty()) {
        FValues.WriteStr(name);
    } else {
        FNameScratch.assign(FPropPath).append(name);
        FValues.WriteStr(FNameScratch);
    }
}

// force: written also when it has its default value (or an empty one), as the file that it was read
// from had it.
void TWriter::WriteProperty(TPersistent* instance, PPropInfo p, int depth, bool force) {
    PTypeInfo t = p->PropType;
    const std::string_view name = p->Name.View();
    switch (t->Kind) {
    case tkInteger:
    case tkEnumeration: {
        const Int64 value = GetInt64Prop(instance, p);
        if (!force && OrdinalIsDefault(p->Default, p->PropType == TypeInfoInt64(), value)) return;
        WriteOrdinal(p, value);
        return;
    }
    case tkChar:
    case tkWChar: {
        if (!force && IsDefaultPropValue(instance, p)) return;
        const Integer code = GetOrdProp(instance, p);
        WritePropName(p->Name);
        if (t->Kind == tkChar) {
            const char c = static_cast<char>(code);
            FValues.WriteString(std::string_view(&c, 1));
        } else {
            const char16_t c = static_cast<char16_t>(code);
            FValues.WriteWideString(std::u16string_view(&c, 1));
        }
        return;
    }
    case tkSet: {
        if (!force && IsDefaultPropValue(instance, p)) return;
        const auto bits = static_cast<Cardinal>(GetOrdProp(instance, p));
        PTypeInfo comp = t->Data.CompType;
        std::vector<AnsiString> names;
        for (int i = 0; i < 32; ++i) {
            if (((bits >> i) & 1u) == 0) continue;
            AnsiString e =
                comp != nullptr && comp->Kind == tkEnumeration ? GetEnumName(comp, i) : IntToStr(i);
            if (e.empty())
                Fail(name,
                     "the set holds " + IntToStr(i) + ", which is not an element of " + comp->Name.Str());
            names.push_back(std::move(e));
        }
        std::vector<std::string_view> views(names.begin(), names.end());
        WritePropName(p->Name);
        FValues.WriteSet(views);
        return;
    }
    case tkFloat: {
        const Extended value = GetFloatProp(instance, p);
        if (value == 0 && !force) return;
        WritePropName(p->Name);
        switch (t->Data.FloatType) {
        case ftSingle:
            FValues.WriteSingle(static_cast<float>(value));
            break;
        case ftCurr:
            FValues.WriteCurrency(static_cast<Int64>(std::llround(static_cast<double>(value * 10000))));
            break;
        default:
            FValues.WriteFloat(value);
            break;
        }
        return;
    }
    case tkString:
    case tkLString: {
        const AnsiString value = GetStrProp(instance, p);
        if (value.empty() && !force) return;
        WritePropName(p->Name);
        FValues.WriteString(value);
        return;
    }
    case tkWString: {
        const WideString value = GetWideStrProp(instance, p);
        if (value.empty() && !force) return;
        WritePropName(p->Name);
        FValues.WriteWideString(value);
        return;
    }
    case tkMethod: {
        const TMethod m = GetMethodProp(instance, p);
        if (!m.Assigned()) return;
        // Only a method of the root has a name that the reader can bind again.
        if (m.Data != FRoot) return;
        const AnsiString method = FRoot->MethodName(m);
        if (method.empty()) return;
        WritePropName(p->Name);
        FValues.WriteIdent(method);
        return;
    }
    case tkClass: {
        TObject* object = GetObjectProp(instance, p);
        if (object == nullptr) return;
        if (auto* component = ObjectAs<TComponent>(object)) {
            // A read-only property holding a component that the instance owns is part of the instance
            // (a labeled edit's EditLabel): its properties are written as the instance's own.
            if (!p->Accessor->HasSetter() && component->GetOwner() == instance) {
                WriteHeld(component, name, depth);
                return;
            }
            if (!p->Accessor->HasSetter()) return;
            const AnsiString reference = ReferenceName(component);
            if (reference.empty()) return;
            WritePropName(p->Name);
            FValues.WriteValue(vaIdent);
            FValues.WriteStr(reference);
            return;
        }
        if (auto* collection = ObjectAs<TCollection>(object)) {
            if (collection->Count() == 0 && !force) return;
            WritePropName(p->Name);
            WriteCollection(collection, depth);
            return;
        }
        if (auto* persistent = ObjectAs<TPersistent>(object)) WriteHeld(persistent, name, depth);
        return;
    }
    default:
        return; // kinds that form files do not hold
    }
}

// An integer (by its name when its type names it: colours, cursors) or an enumeration's element.
void TWriter::WriteOrdinal(PPropInfo p, Int64 value) {
    const PTypeInfo t = p->PropType;
    if (t->Kind == tkEnumeration) {
        const auto element = static_cast<Integer>(static_cast<std::uint32_t>(value));
        const TTypeData& d = t->Data;
        const ShortString* ident = nullptr;
        if (d.BaseType != nullptr && element >= d.MinValue && element <= d.MaxValue && element >= 0 &&
            static_cast<std::size_t>(element) < d.BaseType->Data.NameList.size())
            ident = &d.BaseType->Data.NameList[static_cast<std::size_t>(element)];
        if (ident == nullptr || ident->Empty())
            Fail(p->Name.View(), "value " + IntToStr(element) + " is not an element of " + t->Name.Str());
        WritePropName(p->Name);
        FValues.WriteIdent(ident->View());
        return;
    }
    WritePropName(p->Name);
    if (!t->Data.Idents.empty()) {
        AnsiString ident;
        if (IntToIdent(t, static_cast<Integer>(value), ident)) {
            FValues.WriteIdent(ident);
            return;
        }
    }
    FValues.WriteInteger(value);
}

// The properties of an object that the property holds, written as Property.Name.
void TWriter::WriteHeld(TPersistent* object, std::string_view property, int depth) {
    const std::size_t outer = FPropPath.size();
    FPropPath.append(property).append(".");
    try {
        WriteProperties(object, depth + 1);
    } catch (...) {
        FPropPath.resize(outer);
        throw;
    }
    FPropPath.resize(outer);
}

void TWriter::WriteCollection(TCollection* collection, int depth) {
    FValues.WriteValue(vaCollection);
    const AnsiString outer = FPropPath;
    FPropPath.clear();
    for (int i = 0; i < collection->Count(); ++i) {
        if (const TStreamedData* d = collection->GetItem(i)->StreamedData();
            d && (d->Flags & ffChildPos) != 0)
            FValues.WriteInteger(d->ChildPos);
        FValues.WriteListBegin();
        WriteProperties(collection->GetItem(i), depth + 1);
        FValues.WriteListEnd();
    }
    FPropPath = outer;
    FValues.WriteListEnd();
}

// A component of the root by its name, the root by its own, a component of another root (or of a
// component of this one) as Owner.Name. A component without name cannot be named: nothing is written.
AnsiString TWriter::ReferenceName(TComponent* component) const {
    if (component->GetName().empty()) return {};
    if (component == FRoot || component->GetOwner() == FRoot) return component->GetName();
    TComponent* owner = component->GetOwner();
    if (owner != nullptr && !owner->GetName().empty()) return owner->GetName() + "." + component->GetName();
    return component->GetName();
}

void TWriter::DefineProperty(std::string_view name, const TReaderProc&, const TWriterProc& writeData,
                             bool hasData) {
    if (!FOnlyDefined.empty() ? !SameText(name, FOnlyDefined) : FStreamed != nullptr && InStreamed(name))
        return;
    if (!hasData || !writeData) return;
    WritePropName(name);
    writeData(*this);
}

void TWriter::DefineBinaryProperty(std::string_view name, const TBinaryReadProc&,
                                   const TBinaryWriteProc& writeData, bool hasData) {
    if (!FOnlyDefined.empty() ? !SameText(name, FOnlyDefined) : FStreamed != nullptr && InStreamed(name))
        return;
    if (!hasData || !writeData) return;
    RawByteString bytes;
    writeData(bytes);
    WritePropName(name);
    FValues.WriteBinary(bytes);
}

void TWriter::Fail(std::string_view property, const std::string& what) const {
    AnsiString path = FRoot ? FRoot->GetName() : AnsiString();
    if (FComponent != nullptr && FComponent != FRoot)
        path += (path.empty() ? "" : ".") + FComponent->GetName();
    if (!property.empty()) path += "." + FPropPath + std::string(property);
    throw EWriteError(path + ": " + what);
}

// ---------------------------------------------------------------------------------------------------

RawByteString WriteComponentToBinary(TComponent* root) {
    TWriter writer;
    return writer.WriteRootComponent(root);
}

AnsiString WriteComponentToText(TComponent* root, TTextLineBreakStyle lineBreaks) {
    const RawByteString stream = WriteComponentToBinary(root);
    try {
        return ObjectBinaryToText(stream, lineBreaks);
    } catch (const EReadError& e) {
        // The stream is the writer's own: what its text cannot spell came from the file as it was.
        throw EWriteError("The form cannot be written as text: " + e.Message());
    }
}

} // namespace vcl
