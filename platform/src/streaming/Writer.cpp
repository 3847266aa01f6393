// The component writer: live components into a TPF0 stream, the text form being made from that.
//
// A property is written when its stored rule holds and its value differs from its default; what the
// reader would make of the stream is the component as it was. Objects that a property holds are
// written through ("Font.Name"), collections inline, components by name.
#include <vcl/Collections.h>
#include <vcl/Filer.h>

#include <cmath>
#include <cstdint>

namespace vcl {

namespace {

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
    FValues.WriteSignature();
    WriteComponent(root);
    return FValues.TakeData();
}

void TWriter::WriteComponent(TComponent* component) {
    TWritingState writing(component);
    TComponent* outer = FComponent;
    FComponent = component;
    TObjectHeader h;
    h.ClassName = component->ClassName().View();
    h.ObjectName = component->GetName();
    FValues.WriteObjectHeader(h);
    WriteProperties(component, 0);
    FValues.WriteListEnd();
    component->GetChildren([this](TComponent* child) { WriteComponent(child); }, FRoot);
    FValues.WriteListEnd();
    FComponent = outer;
}

void TWriter::WriteProperties(TPersistent* instance, int depth) {
    if (depth >= MaxFormNestingDepth) {
        Fail({}, "objects held by properties nest deeper than " + std::to_string(MaxFormNestingDepth) +
                     " levels");
    }
    for (PPropInfo p : instance->ClassType()->Properties()) {
        // A property without a setter is written only when it holds an object, whose own properties
        // are set through the getter when the form is read.
        if (!p->Accessor->HasGetter()) continue;
        if (!p->Accessor->HasSetter() && p->PropType->Kind != tkClass) continue;
        if (!IsStoredProp(instance, p)) continue;
        WriteProperty(instance, p, depth);
    }
    instance->DefineProperties(*this);
}

void TWriter::WritePropName(std::string_view name) {
    if (FPropPath.empty()) {
        FValues.WriteStr(name);
    } else {
        FValues.WriteStr(FPropPath + std::string(name));
    }
}

void TWriter::WriteProperty(TPersistent* instance, PPropInfo p, int depth) {
    PTypeInfo t = p->PropType;
    const std::string_view name = p->Name.View();
    switch (t->Kind) {
    case tkInteger: {
        const Int64 value = GetInt64Prop(instance, p);
        // Defaults are 32-bit: a 64-bit value is compared whole, the others as their 32-bit pattern.
        const Int64 comparable =
            t == TypeInfoInt64()
                ? value
                : static_cast<Int64>(static_cast<Integer>(static_cast<std::uint32_t>(value)));
        if (p->Default != NoDefault && comparable == p->Default) return;
        WritePropName(name);
        AnsiString ident;
        if (IntToIdent(t, static_cast<Integer>(value), ident))
            FValues.WriteIdent(ident);
        else
            FValues.WriteInteger(value);
        return;
    }
    case tkChar:
    case tkWChar: {
        if (IsDefaultPropValue(instance, p)) return;
        const Integer code = GetOrdProp(instance, p);
        WritePropName(name);
        if (t->Kind == tkChar) {
            const char c = static_cast<char>(code);
            FValues.WriteString(std::string_view(&c, 1));
        } else {
            const char16_t c = static_cast<char16_t>(code);
            FValues.WriteWideString(std::u16string_view(&c, 1));
        }
        return;
    }
    case tkEnumeration: {
        if (IsDefaultPropValue(instance, p)) return;
        const Integer value = GetOrdProp(instance, p);
        const AnsiString ident = GetEnumName(t, value);
        if (ident.empty()) Fail(name, "value " + IntToStr(value) + " is not an element of " + t->Name.Str());
        WritePropName(name);
        FValues.WriteIdent(ident);
        return;
    }
    case tkSet: {
        if (IsDefaultPropValue(instance, p)) return;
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
        WritePropName(name);
        FValues.WriteSet(views);
        return;
    }
    case tkFloat: {
        const Extended value = GetFloatProp(instance, p);
        if (value == 0) return;
        WritePropName(name);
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
        if (value.empty()) return;
        WritePropName(name);
        FValues.WriteString(value);
        return;
    }
    case tkWString: {
        const WideString value = GetWideStrProp(instance, p);
        if (value.empty()) return;
        WritePropName(name);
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
        WritePropName(name);
        FValues.WriteIdent(method);
        return;
    }
    case tkClass: {
        TObject* object = GetObjectProp(instance, p);
        if (object == nullptr) return;
        if (auto* component = dynamic_cast<TComponent*>(object)) {
            if (!p->Accessor->HasSetter()) return;
            const AnsiString reference = ReferenceName(component);
            if (reference.empty()) return;
            WritePropName(name);
            FValues.WriteValue(vaIdent);
            FValues.WriteStr(reference);
            return;
        }
        if (auto* collection = dynamic_cast<TCollection*>(object)) {
            if (collection->Count() == 0) return;
            WritePropName(name);
            WriteCollection(collection, depth);
            return;
        }
        if (auto* persistent = dynamic_cast<TPersistent*>(object)) {
            const AnsiString outer = FPropPath;
            FPropPath += std::string(name) + ".";
            WriteProperties(persistent, depth + 1);
            FPropPath = outer;
        }
        return;
    }
    default:
        return; // kinds that form files do not hold
    }
}

void TWriter::WriteCollection(TCollection* collection, int depth) {
    FValues.WriteValue(vaCollection);
    const AnsiString outer = FPropPath;
    FPropPath.clear();
    for (int i = 0; i < collection->Count(); ++i) {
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
    if (!hasData || !writeData) return;
    WritePropName(name);
    writeData(*this);
}

void TWriter::DefineBinaryProperty(std::string_view name, const TBinaryReadProc&,
                                   const TBinaryWriteProc& writeData, bool hasData) {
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
    return ObjectBinaryToText(WriteComponentToBinary(root), lineBreaks);
}

} // namespace vcl
