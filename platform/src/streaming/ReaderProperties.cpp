// The component reader: one property's value, by the kind of the property (integers, enumerations,
// sets, characters, events, objects, collections), with the problems it can meet.
#include "ReaderEngine.h"

#include <algorithm>

namespace vcl::detail {

// Control passes from here to ReadProperty for each name and value pair up to the end of the list.
// While FKeep is set, what is read is recorded in the object's streamed data as well as being set
// on the object.
void TReaderEngine::ReadProperties(TPersistent* instance, TTake take) {
    auto* component = ObjectAs<TComponent>(instance);
    // An instance that is not a component leaves FComponent as it was, so problem paths and fixups
    // keep naming the component being read around it.
    TRestore<TComponent*> restore(FComponent, component ? component : FComponent);
    TStreamedData* data = nullptr;
    bool merge = false;
    if (FKeep) {
        // This is asked before BeginBlock starts recording. Properties already there mean that an
        // earlier place in the stream described the same object, and Record then has to match by
        // name.
        merge = instance->StreamedData() != nullptr && instance->StreamedData()->Properties.Count() > 0;
        data = &StreamedDataFor(*instance);
        // The block starts at the first property of the list, before any name is read, so Record
        // can later add entries with AddToBlock without passing their name or bytes.
        if (!merge) data->Properties.BeginBlock(FSources[FSourceIndex].Kept, FValues->GetPosition());
    }
    // The slot goes up for every property in the list, including those that are kept or stepped
    // over, because it is the position in the stream that FindPublishedInOrder gets.
    for (std::size_t slot = 0; !FValues->EndOfList(); ++slot) ReadProperty(instance, slot, data, merge, take);
    FValues->ReadListEnd();
}

// ---------------------------------------------------------------------------------------------------
// Properties

void TReaderEngine::ReadProperty(TPersistent* instance, std::size_t slot, TStreamedData* data, bool merge,
                                 TTake take) {
    // Taken before the name is read, so that a problem or note points at the start of the property
    // and not at its value.
    const TWhere where = Here();
    ++FEvent;
    const std::string_view name = FValues->ReadStr();
    const std::size_t valueStart = FValues->GetPosition();
    // Counted after this property's own increment. A failed read goes back to this number together
    // with valueStart, so the value is not counted twice when it is skipped.
    const std::size_t eventsBefore = FEvent;
    TStandInKind kind = TStandInKind::Property;
    // A placeholder's properties are all kept, but its bounds (a drawn one's, or the place of an icon
    // on the designer's surface); what it cannot take of those is kept as well, under its class.
    const bool keepAll = take == TTake::KeepAllButBounds && !IsBoundsProperty(name);
    if (!keepAll) {
        try {
            // True means that the value was read to its end. False occurs only while FKeep is set,
            // with FKeepKind saying why, and leaves the value to be skipped and kept below.
            if (ReadPropertyValue(instance, name, where, slot)) {
                if (data != nullptr) Record(*data, merge, name, valueStart, false);
                return;
            }
            kind = FKeepKind;
        } catch (const EReadFailed&) {
            // This handler and the next stand before the general ones because handlers are tried
            // in order. These two exceptions end the reading, while the others cost just this one
            // property.
            throw;
        } catch (const EClassNotFoundFailed&) {
            throw;
        } catch (const EReadProblem& e) {
            // Without data there is nowhere to keep the value, so the problem is reported here.
            // With data, Keep below sends a note instead, and the same trouble is not told twice.
            if (data == nullptr)
                Problem(e.Kind(), ComponentPath(FComponent) + "." + PartsText() + AnsiString(name),
                        e.Message(), where);
            kind = e.Kind() == TReadProblemKind::PropertyNotFound ? TStandInKind::Property
                   : e.Kind() == TReadProblemKind::MethodNotFound ? TStandInKind::Method
                                                                  : TStandInKind::Value;
        } catch (const Exception& e) {
            // Other exceptions, such as one thrown while the property is being set, count as an
            // invalid value and do not stop the remaining properties from being read.
            if (data == nullptr)
                Problem(TReadProblemKind::InvalidValue,
                        ComponentPath(FComponent) + "." + PartsText() + AnsiString(name), e.Message(), where);
            kind = TStandInKind::Value;
        }
        // Stepped over (or kept): the value goes whole, however much of it was read.
        FDefinedName = {};
        // The failed read may have stopped anywhere, even inside a nested collection. Only from
        // the start of the value can the skip below find its true end, where the next property
        // begins.
        FValues->SetPosition(valueStart);
        FEvent = eventsBefore;
    }
    // Also reached directly, with the reader still at valueStart, when keepAll made no attempt to
    // set the property.
    SkipValueCounting(0);
    if (data != nullptr)
        Keep(*data, merge, instance, name, valueStart, take != TTake::Published ? TStandInKind::Class : kind,
             where);
}

// ---------------------------------------------------------------------------------------------------
// Keeping the unknown

// The value from valueStart to here goes into the object's data as the file has it.
void TReaderEngine::Record(TStreamedData& data, bool merge, std::string_view name, std::size_t valueStart,
                           bool kept) {
    // A block holds the properties of one place in the stream: a later form of the same object (an
    // inherited one given again) adds its own, found by name.
    if (!merge && data.Properties.InBlock()) {
        // No name or bytes are handed over here, so within a block each property has to be
        // recorded once and in stream order.
        data.Properties.AddToBlock(kept);
        return;
    }
    const TSource& source = FSources[FSourceIndex];
    // The bytes run up to the current position, so the reader must stand just behind the value.
    // ReadProperty ensures this by calling after a full read or after the skip.
    const std::string_view value = source.Data.substr(valueStart, FValues->GetPosition() - valueStart);
    if (merge) {
        if (const std::ptrdiff_t i = data.Properties.Find(name); i >= 0) {
            // The entry keeps its index but takes both the new bytes and the new flag. A Caption
            // given first by an ancestor and then by its descendant stays one entry, with the
            // later value.
            data.Properties.Replace(static_cast<std::size_t>(i), value, kept);
            return;
        }
    }
    data.Properties.Add(source.Kept, name, value, kept);
}

void TReaderEngine::Keep(TStreamedData& data, bool merge, TPersistent* instance, std::string_view name,
                         std::size_t valueStart, TStandInKind kind, const TWhere& where) {
    Record(data, merge, name, valueStart, true);
    // A placeholder's own properties are part of it, not news of their own.
    if (kind == TStandInKind::Class || !FOptions.OnStandIn) return;
    Note(kind, FileClassOf(instance), ComponentPath(FComponent) + "." + PartsText() + AnsiString(name),
         where);
}

void TReaderEngine::Note(TStandInKind kind, const AnsiString& className, const AnsiString& path,
                         const TWhere& where) {
    if (!FOptions.OnStandIn) return;
    TStandInNote note;
    note.Kind = kind;
    note.ClassName = className;
    note.Path = path;
    note.FileName = FSources[where.Source].Name;
    note.Line = LineOf(where);
    // An offset is given only for a source that has no text.
    if (FSources[where.Source].Text.empty()) note.Offset = where.Offset;
    FOptions.OnStandIn(note);
}

// For a placeholder this gives the class named in the file, not the placeholder's own class. An
// object that is no component, such as a collection item, gives its own class name.
AnsiString TReaderEngine::FileClassOf(const TPersistent* instance) {
    if (const auto* c = ObjectAs<TComponent>(instance)) return StreamedClassName(*c);
    return instance->ClassName().Str();
}

// Walks the dotted name to the object that holds the last part, then tries its published property
// and after that DefineProperties. Returns true when the value was read and false when it is to be
// kept; other failures are thrown for ReadProperty to sort.
bool TReaderEngine::ReadPropertyValue(TPersistent* instance, std::string_view name, const TWhere& where,
                                      std::size_t slot) {
    // "Font.Name": every part but the last names a property that holds an object.
    TPersistent* target = instance;
    // For "Font.Name" the first round finds the dot at 4, takes "Font" as the part, makes the font
    // object the target and leaves "Name" in rest. A name without a dot skips the loop.
    std::string_view rest = name;
    for (auto dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        const std::string_view part = rest.substr(0, dot);
        PPropInfo p = GetPropInfo(target->ClassInfo(), part);
        if (FKeep && (p == nullptr || p->PropType->Kind != tkClass)) {
            FKeepKind = TStandInKind::Property;
            return false;
        }
        if (p == nullptr) {
            throw EReadProblem(TReadProblemKind::PropertyNotFound, "class " + target->ClassName().Str() +
                                                                       " has no property " +
                                                                       std::string(part));
        }
        if (p->PropType->Kind != tkClass) {
            throw EReadProblem(TReadProblemKind::PropertyNotFound, "property " + std::string(part) + " of " +
                                                                       target->ClassName().Str() +
                                                                       " holds no object");
        }
        auto* object = ObjectAs<TPersistent>(GetObjectProp(target, p));
        // Unlike an unknown name, a nil object throws even while keeping. ReadProperty then keeps
        // the property as a bad value, not as a missing property.
        if (object == nullptr) {
            throw EReadProblem(TReadProblemKind::InvalidValue, "property " + std::string(part) + " of " +
                                                                   target->ClassName().Str() + " is nil");
        }
        target = object;
        rest = rest.substr(dot + 1);
    }
    // "Picture." names no property (of a binary file: a text cannot spell it). Asked for such a name,
    // DefineProperties would find nothing to read and the value would be left unread.
    if (rest.empty()) {
        if (FKeep) {
            FKeepKind = TStandInKind::Property;
            return false;
        }
        throw EReadProblem(TReadProblemKind::PropertyNotFound,
                           "the property name " + Quoted(name) + " ends with a dot");
    }
    // The slot counts the properties of instance, so it helps only in that object's own class. The
    // target of a dotted name is another object and is searched by name alone.
    const PPropInfo p = target == instance ? target->ClassType()->FindPublishedInOrder(slot, rest)
                                           : GetPropInfo(target->ClassInfo(), rest);
    if (p != nullptr) return ReadPropValue(target, p, name, where);
    // Not published: perhaps the object stores it itself.
    FDefinedName = rest;
    target->DefineProperties(FOuter);
    const bool handled = FDefinedName.empty();
    FDefinedName = {};
    if (!handled) {
        // Kept without the cost of an exception: whole forms of unknown properties are common.
        if (FKeep) {
            FKeepKind = TStandInKind::Property;
            return false;
        }
        throw EReadProblem(TReadProblemKind::PropertyNotFound,
                           "class " + target->ClassName().Str() + " has no property " + std::string(rest));
    }
    return true;
}

// Picks the reader by the kind of the property and checks the stored value type against it. The
// code after each ValueProblem call relies on that call to throw. Only a method property can give
// false here.
bool TReaderEngine::ReadPropValue(TPersistent* instance, PPropInfo p, std::string_view name,
                                  const TWhere& where) {
    PTypeInfo t = p->PropType;
    const TValueType v = FValues->NextValue();
    switch (t->Kind) {
    case tkInteger:
        ReadIntegerProp(instance, p);
        return true;
    case tkEnumeration:
        ReadEnumProp(instance, p);
        return true;
    case tkSet:
        ReadSetProp(instance, p);
        return true;
    case tkChar:
    case tkWChar:
        ReadCharProp(instance, p);
        return true;
    case tkFloat:
        if (!IsFloatValue(v)) ValueProblem("is not a number");
        SetFloatProp(instance, p, FValues->ReadFloat());
        return true;
    case tkString:
    case tkLString:
        if (!IsStringValue(v)) ValueProblem("is not a string");
        // Wide strings go through ReadString, while other strings are taken as raw bytes and
        // turned into text by TextOfBytes.
        if (v == vaWString)
            SetStrProp(instance, p, FValues->ReadString());
        else
            SetStrProp(instance, p, TextOfBytes(FValues->ReadRawString()));
        return true;
    case tkWString:
        if (!IsStringValue(v)) ValueProblem("is not a string");
        SetWideStrProp(instance, p, FValues->ReadWideString());
        return true;
    case tkMethod:
        return ReadMethodProp(instance, p);
    case tkClass:
        ReadClassProp(instance, p, name, where);
        return true;
    default:
        throw EReadProblem(TReadProblemKind::InvalidValue, std::string("a property of kind ") +
                                                               TypeKindName(t->Kind) +
                                                               " cannot be read from a form");
    }
}

void TReaderEngine::ReadIntegerProp(TPersistent* instance, PPropInfo p) {
    PTypeInfo t = p->PropType;
    const TTypeData& d = t->Data;
    const TValueType v = FValues->NextValue();
    Int64 value = 0;
    if (IsIntegerValue(v)) {
        // A 64-bit property is set at once, since the path below ends in SetOrdProp, which gets 32
        // bits.
        if (t == TypeInfoInt64()) {
            SetInt64Prop(instance, p, FValues->ReadInt64());
            return;
        }
        // The value is read through a copy of the reader, which replaces FValues only once the
        // value is accepted. Until then FValues still stands at the value that ValueProblem
        // complains about.
        TValueReader peek = *FValues;
        value = peek.ReadInt64();
        // An unsigned 32-bit type takes its values as they are and as their signed bit pattern.
        const bool unsigned32 = d.OrdType == otULong && d.MinValue == INT32_MIN && d.MaxValue == INT32_MAX;
        // Such a type accepts -2147483648 to 4294967295. Both -1 and 4294967295 pass and end up as
        // the same 32 bits.
        const Int64 low = unsigned32 ? INT32_MIN : d.MinValue;
        const Int64 high = unsigned32 ? Int64(UINT32_MAX) : d.MaxValue;
        if (value < low || value > high) {
            ValueProblem("is outside the range " + std::to_string(low) + ".." + std::to_string(high) +
                         " of " + t->Name.Str());
        }
        *FValues = peek;
    } else if (v == vaIdent && !d.Idents.empty()) {
        TValueReader peek = *FValues;
        Integer named = 0;
        if (!IdentToInt(t, ReadIdentView(peek), named))
            ValueProblem("is neither an integer nor a name of a " + t->Name.Str() + " value");
        *FValues = peek;
        value = named;
    } else if (!d.Idents.empty()) {
        ValueProblem("is neither an integer nor a name of a " + t->Name.Str() + " value");
    } else {
        ValueProblem("is not an integer");
    }
    // Keeps the low 32 bits: 4294967295 becomes the pattern FFFFFFFF, which is -1 as an Integer.
    SetOrdProp(instance, p, static_cast<Integer>(static_cast<std::uint32_t>(value)));
}

void TReaderEngine::ReadEnumProp(TPersistent* instance, PPropInfo p) {
    PTypeInfo t = p->PropType;
    const TValueType v = FValues->NextValue();
    // Boolean values have value types of their own in the stream, so they need no lookup by name.
    if (t == TypeInfoBoolean() && (v == vaFalse || v == vaTrue)) {
        FValues->ReadValue();
        SetOrdProp(instance, p, v == vaTrue ? 1 : 0);
        return;
    }
    if (IsIdentValue(v)) {
        TValueReader peek = *FValues;
        const Integer value = GetEnumValue(t, ReadIdentView(peek));
        // A negative result means an unknown name. FValues has not moved then, and control falls
        // through to the problem at the end.
        if (value >= 0) {
            *FValues = peek;
            SetOrdProp(instance, p, value);
            return;
        }
    }
    ValueProblem("is not an element of " + t->Name.Str());
}

void TReaderEngine::ReadSetProp(TPersistent* instance, PPropInfo p) {
    PTypeInfo comp = p->PropType->Data.CompType;
    if (FValues->NextValue() != vaSet) ValueProblem("is not a set");
    FValues->ReadValue();
    // The bits are gathered here and set once at the end, so a bad element leaves the property as
    // it was.
    Cardinal bits = 0;
    for (;;) {
        const std::string_view e = FValues->ReadStr();
        // An empty string ends the set. An empty set meets it at once and stores 0.
        if (e.empty()) break;
        Integer ord = -1;
        if (comp != nullptr && comp->Kind == tkEnumeration) {
            ord = GetEnumValue(comp, e);
        } else if (comp != nullptr) {
            Integer n = 0;
            // A set whose elements are not an enumeration names them by number, and the number
            // must lie in the range of the element type.
            if (TryStrToInt(e, n) && n >= comp->Data.MinValue && n <= comp->Data.MaxValue) ord = n;
        }
        // The set is held in 32 bits, so ordinals 0 to 31 fit. This also catches the -1 of an
        // element that was not recognised.
        if (ord < 0 || ord > 31) {
            throw EReadProblem(TReadProblemKind::InvalidValue,
                               "set element " + std::string(e) + " is not an element of " +
                                   (comp ? comp->Name.Str() : std::string("the set's type")));
        }
        // Elements with ordinals 0 and 3 give 1 and 8, together 9. An element named twice changes
        // nothing.
        bits |= 1u << ord;
    }
    SetOrdProp(instance, p, static_cast<Integer>(bits));
}

void TReaderEngine::ReadCharProp(TPersistent* instance, PPropInfo p) {
    PTypeInfo t = p->PropType;
    const TValueType v = FValues->NextValue();
    if (!IsStringValue(v)) ValueProblem("is not a single character");
    TValueReader peek = *FValues;
    // Stays -1 when the string is empty or longer than one character, so that the range test below
    // refuses it.
    Integer code = -1;
    if (t->Kind == tkWChar || v == vaWString) {
        const WideString w = peek.ReadWideString();
        if (w.size() == 1) code = w[0];
    } else {
        const std::string_view s = peek.ReadRawString();
        // Without the cast, a byte such as E9 could come out as -23 where char is signed, instead
        // of 233.
        if (s.size() == 1) code = static_cast<unsigned char>(s[0]);
    }
    if (code < t->Data.MinValue || code > t->Data.MaxValue)
        ValueProblem("is not a single character of " + t->Name.Str());
    *FValues = peek;
    SetOrdProp(instance, p, code);
}

bool TReaderEngine::ReadMethodProp(TPersistent* instance, PPropInfo p) {
    const TValueType v = FValues->NextValue();
    if (v == vaNil) {
        FValues->ReadValue();
        // An empty TMethod clears an event that was assigned before, for example by an inherited
        // form.
        SetMethodProp(instance, p, TMethod{});
        return true;
    }
    if (v != vaIdent) ValueProblem("is not a method name");
    TValueReader peek = *FValues;
    const std::string_view name = ReadIdentView(peek);
    // Handlers are looked up in the class of the root, not in that of the object that has the
    // event.
    TClass rootClass = FRoot->ClassType();
    const TMethodInfo* m = rootClass->FindMethod(name);
    if (m == nullptr && FKeep) {
        FKeepKind = TStandInKind::Method;
        return false;
    }
    if (m == nullptr) {
        throw EReadProblem(TReadProblemKind::MethodNotFound, "method " + std::string(name) +
                                                                 " is not a published method of " +
                                                                 rootClass->ClassName().Str());
    }
    // The types are compared by identity, so the method must have been published with the very
    // type of the event. A mismatch throws even while keeping.
    if (m->Signature != p->PropType) {
        throw EReadProblem(TReadProblemKind::InvalidValue,
                           "method " + m->Name.Str() + " of " + rootClass->ClassName().Str() + " is a " +
                               m->Signature->Name.Str() + " and does not fit the event, a " +
                               p->PropType->Name.Str());
    }
    *FValues = peek;
    // The prototype belongs to the class, so a copy is bound. With FRoot as its data, the handler
    // runs on the root object being read.
    TMethod bound = m->Prototype;
    bound.Data = FRoot;
    SetMethodProp(instance, p, bound);
    return true;
}

void TReaderEngine::ReadClassProp(TPersistent* instance, PPropInfo p, std::string_view name,
                                  const TWhere& where) {
    TClass propClass = p->PropType->Data.ClassType;
    switch (FValues->NextValue()) {
    case vaNil:
        FValues->ReadValue();
        SetObjectProp(instance, p, nullptr);
        return;
    case vaIdent: {
        if (propClass == nullptr || !propClass->IsComponentClass()) {
            ValueProblem("names a component, but the property holds a " +
                         (propClass ? propClass->ClassName().Str() : std::string("object")));
        }
        FValues->ReadValue();
        const std::string_view reference = FValues->ReadStr();
        // Only the reference is stored, since the component it names may come later in the stream.
        // The property itself is not set here.
        FFixups.push_back({instance, p, FComponent, reference, name, PartsText(), where});
        return;
    }
    case vaCollection: {
        // The collection must already exist in its owner: the reader fills it and does not create
        // one.
        auto* collection = ObjectAs<TCollection>(GetObjectProp(instance, p));
        if (collection == nullptr)
            ValueProblem("cannot be read into the property, which holds no collection");
        ReadCollection(collection, name);
        return;
    }
    default:
        ValueProblem("is not a component reference");
    }
}

void TReaderEngine::ReadCollection(TCollection* collection, std::string_view name) {
    // Matched by the decrement of FDepth on both ways out, normal and by exception.
    Enter(Here());
    FValues->ReadValue();
    collection->BeginUpdate();
    try {
        // The items in the stream replace those already there and are not added to them.
        collection->Clear();
        int index = 0;
        while (!FValues->EndOfList()) {
            // The item's order is not used; a reader that keeps the file keeps it for writing.
            Int64 order = -1;
            // The number before an item is optional. Without it, order stays -1 and no position is
            // recorded.
            if (IsIntegerValue(FValues->NextValue())) order = FValues->ReadInt64();
            TCollectionItem* item = collection->Add();
            TStreamedData* data = nullptr;
            if (FKeep) {
                data = &StreamedDataFor(*item);
                if (order >= 0) {
                    data->Flags = ffChildPos;
                    data->ChildPos = static_cast<Integer>(order);
                }
            }
            FValues->ReadListBegin();
            // Lets PartsText name the property and the item, counted from 0, in the path of a
            // problem found inside it.
            FParts.push_back({name, index});
            try {
                // The slot starts again for each item, and merge is false because the item was
                // just added. ReadProperty deals with a bad property itself, so the rest of the
                // item is still read.
                for (std::size_t slot = 0; !FValues->EndOfList(); ++slot)
                    ReadProperty(item, slot, data, false, TTake::Published);
            } catch (...) {
                // The part must go before the exception reaches the ReadProperty call for the
                // collection, which builds its path from FParts and then reads on.
                FParts.pop_back();
                throw;
            }
            FParts.pop_back();
            FValues->ReadListEnd();
            ++index;
        }
        FValues->ReadListEnd();
    } catch (...) {
        collection->EndUpdate();
        --FDepth;
        throw;
    }
    collection->EndUpdate();
    --FDepth;
}

} // namespace vcl::detail
