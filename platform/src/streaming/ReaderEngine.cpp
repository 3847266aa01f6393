// The component reader: a TPF0 stream (or a text form, converted to one first) into live components.
//
// The reader walks the stream once. Objects become components at once; references to components are
// only noted and fixed up when the whole form is read; Loaded comes last. Everything the reader does to
// the world is recorded (components created, fields bound, states set) so that a failed read can take
// it back.
//
// Messages name the line of the text. The stream has no lines, so the reader counts the objects and
// property names it reads ("events"); the same events, counted over the text by FormTextLines, give
// the line. That count is made only when there is something to report.
#include "ReaderEngine.h"

#include <vcl/StandIns.h>

#include <algorithm>

#include "Fixups.h"
#include "FormTextLines.h"

namespace vcl::detail {

// ---------------------------------------------------------------------------------------------------
// Sources and places

void TReaderEngine::OpenSource(const TFormSource& form) {
    TSource& s = FSources.emplace_back();
    s.Name = form.Name.empty() && FSources.size() == 1 ? FOptions.FileName : form.Name;
    TStreamOriginalFormat format = form.Format;
    if (format == sofUnknown) format = TestStreamFormat(form.Data) == sofBinary ? sofBinary : sofText;
    if (format == sofBinary) {
        const std::string_view stream = FormResourceStream(form.Data);
        s.Start = static_cast<std::size_t>(stream.data() - form.Data.data());
        s.Data = form.Data.substr(0, s.Start + stream.size());
        if (FKeep) {
            // The objects keep their properties as places in the stream: it outlives the read.
            s.Kept = std::make_shared<const RawByteString>(s.Data);
            s.Data = *s.Kept;
        }
    } else {
        s.Text = form.Data;
        if (FKeep) {
            s.Kept = std::make_shared<const RawByteString>(ObjectTextToBinary(form.Data, s.Name));
            s.Data = *s.Kept;
        } else {
            s.Data = FBuffers.emplace_back(ObjectTextToBinary(form.Data, s.Name));
        }
        s.Start = 0;
    }
    FSourceIndex = FSources.size() - 1;
    FValues.emplace(s.Data, s.Start);
    FEvent = 0;
}

int TReaderEngine::LineOf(const TWhere& where) {
    TSource& s = FSources[where.Source];
    if (s.Text.empty()) return 0;
    if (!s.LinesCounted) {
        s.Lines = formtext::EventLines(s.Text);
        s.LinesCounted = true;
    }
    return where.Event < s.Lines.size() ? s.Lines[where.Event] : 0;
}

std::string TReaderEngine::Location(const TWhere& where) {
    const TSource& s = FSources[where.Source];
    std::string at;
    if (!s.Text.empty()) {
        const int line = LineOf(where);
        if (line > 0) at = "line " + std::to_string(line);
    } else {
        at = "offset " + std::to_string(where.Offset);
    }
    if (!s.Name.empty()) at = at.empty() ? s.Name : s.Name + ", " + at;
    return at.empty() ? std::string() : " (" + at + ")";
}

AnsiString TReaderEngine::ComponentPath(const TComponent* c, std::string_view name) const {
    const AnsiString root =
        FStreamRootName.empty() ? (FRoot ? FRoot->GetName() : AnsiString()) : FStreamRootName;
    if (c == FRoot && c != nullptr) return root.empty() ? FRoot->ClassName().Str() : root;
    if (c != nullptr) name = c->GetName();
    AnsiString path = root.empty() ? AnsiString() : root + ".";
    return path + (name.empty() ? '(' + (c ? c->ClassName().Str() : std::string("unnamed")) + ')'
                                : AnsiString(name));
}

AnsiString TReaderEngine::PartsText() const {
    AnsiString out;
    for (const auto& p : FParts) out += AnsiString(p.Name) + "[" + std::to_string(p.Index) + "].";
    return out;
}

void TReaderEngine::Problem(TReadProblemKind kind, const AnsiString& path, const std::string& what,
                            const TWhere& where) {
    TReadProblem p;
    p.Kind = kind;
    p.Path = path;
    p.Line = LineOf(where);
    p.Message = path + ": " + what + Location(where);
    if (FOptions.OnError && FOptions.OnError(p)) return;
    if (kind == TReadProblemKind::ClassNotFound) throw EClassNotFoundFailed(p.Message);
    throw EReadFailed(p.Message);
}

void TReaderEngine::Fail(const AnsiString& path, const std::string& what, const TWhere& where) {
    throw EReadFailed(path + ": " + what + Location(where));
}

void TReaderEngine::Enter(const TWhere& where) {
    if (FDepth >= MaxFormNestingDepth) {
        Fail(ComponentPath(FComponent),
             "objects and collections nest deeper than " + std::to_string(MaxFormNestingDepth) + " levels",
             where);
    }
    ++FDepth;
}

// ---------------------------------------------------------------------------------------------------
// Reading

TComponent* TReaderEngine::Read(std::span<const TFormSource> forms, TComponent* root) {
    if (forms.empty()) throw EInvalidOperation("No form to read");
    FSession = NewFixupSession();
    try {
        for (std::size_t i = 0; i < forms.size(); ++i) {
            OpenSource(forms[i]);
            ReadRoot(root, i == 0);
        }
        Finish();
    } catch (...) {
        if (!FCommitted) Rollback();
        FValues.reset();
        throw;
    }
    FValues.reset();
    return FRoot;
}

void TReaderEngine::ReadRoot(TComponent*& root, bool first) {
    FValues->ReadSignature();
    const TWhere where = Here();
    ++FEvent;
    const TObjectHeader h = FValues->ReadObjectHeader();
    FStreamRootName = AnsiString(h.ObjectName);
    if (root == nullptr) {
        TClass cls = GetClass(h.ClassName);
        const AnsiString path = h.ObjectName.empty() ? AnsiString(h.ClassName) : FStreamRootName;
        if (cls == nullptr && FKeep) {
            root = MakeStandInRoot(h, where);
        } else {
            if (cls == nullptr)
                throw EClassNotFoundFailed(path + ": class " + std::string(h.ClassName) + " not found" +
                                           Location(where));
            if (!cls->IsComponentClass())
                Fail(path, "class " + std::string(h.ClassName) + " is not a component class", where);
            try {
                root = static_cast<TComponent*>(cls->CreateInstance(nullptr));
            } catch (const Exception& e) {
                Fail(path, e.Message(), where);
            }
        }
        FRootCreated = true;
    }
    if (first) {
        FRoot = root;
        FOuter.FRoot = root;
        FRootOldName = root->GetName();
        FRootOldState = root->ComponentState();
        AddLoaded(root);
        // A new read tells the whole story of the root again.
        if (FKeep) root->SetStreamedData(nullptr);
    }
    if (FKeep) {
        TStreamedData& data = StreamedDataFor(*FRoot);
        if (h.Flags != 0) {
            data.Flags = h.Flags;
            data.ChildPos = h.ChildPos;
        }
        if (data.Session != FSession) {
            data.Session = FSession;
            data.Number = FObjectNumber = 1;
        }
    }
    FRoot->IncludeState(csLoading);
    SetRootName(h.ObjectName, where);
    FRoot->IncludeState(csReading);
    FParent = FRoot;
    ReadProperties(FRoot);
    FRoot->ExcludeState(csReading);
    ReadChildren(FRoot);
}

void TReaderEngine::SetRootName(std::string_view name, const TWhere& where) {
    if (name.empty() || SameText(name, FRoot->GetName())) return;
    // Another root of that name stays as it is; this one becomes Form1_1, Form1_2 ...
    auto taken = [this](const AnsiString& candidate) {
        TComponent* other = FindGlobalComponent(candidate);
        if (other != nullptr && other != FRoot) return true;
        TComponent* owner = FRoot->GetOwner();
        TComponent* sibling = owner ? owner->FindComponent(candidate) : nullptr;
        return sibling != nullptr && sibling != FRoot;
    };
    AnsiString candidate(name);
    for (int i = 1; taken(candidate); ++i) {
        if (i > 9999) Fail(AnsiString(name), "no free name for the root", where);
        candidate = AnsiString(name) + "_" + std::to_string(i);
    }
    try {
        FRoot->SetName(candidate);
    } catch (const Exception& e) {
        Fail(AnsiString(name), e.Message(), where);
    }
}

void TReaderEngine::ReadChildren(TComponent* parent) {
    TRestore<TComponent*> restoreParent(FParent, parent);
    TPlaceholderChildren* children = nullptr;
    if (FKeep && !FValues->EndOfList()) {
        if (auto* p = ObjectAs<TPlaceholder>(parent))
            children = &p->Children();
        else if (auto* pc = ObjectAs<TPlaceholderControl>(parent))
            children = &pc->Children();
    }
    TRestore<TPlaceholderChildren*> restoreChildren(FParentChildren, children);
    TRestore<TComponent*> restoreHolder(FParentHolder, parent);
    while (!FValues->EndOfList()) ReadChild();
    FValues->ReadListEnd();
}

void TReaderEngine::ReadChild() {
    const TWhere where = Here();
    Enter(where);
    ++FEvent;
    const TObjectHeader h = FValues->ReadObjectHeader();
    bool created = false;
    TComponent* c = nullptr;
    FMadeTake = TTake::Published;
    FMadeFrame = false;
    try {
        c = MakeComponent(h, created, where);
    } catch (const EReadProblem& e) {
        Problem(e.Kind(), ComponentPath(nullptr, h.ObjectName), e.Message(), where);
    } catch (const EReadFailed&) {
        throw;
    } catch (const Exception& e) {
        Problem(TReadProblemKind::InvalidValue, ComponentPath(nullptr, h.ObjectName), e.Message(), where);
    }
    if (c == nullptr) { // stepped over: the object goes, with all it holds
        SkipObjectBody(0);
        --FDepth;
        return;
    }
    const TTake take = FMadeTake;
    TRestore<int> frameDepth(FFrameDepth, FFrameDepth + (FMadeFrame ? 1 : 0));
    if (!c->GetName().empty()) BindField(c, h.ObjectName, where);
    c->IncludeState(csReading);
    if (created) c->SetParentComponent(FParent);
    if (FParentChildren != nullptr) FParentChildren->Adopt(*FParentHolder, c);
    // A component that an earlier form of the same read made is loaded once, in its first place.
    if (created || !AlreadyLoaded(c)) AddLoaded(c);
    if (FKeep) {
        TStreamedData& data = StreamedDataFor(*c);
        const TStreamedData* parent = FParent->StreamedData();
        // An object that an earlier form of the same read made keeps its number and place.
        if (data.Session != FSession) {
            data.Session = FSession;
            data.Number = ++FObjectNumber;
            data.ParentNumber = parent != nullptr && parent->Session == FSession ? parent->Number : 0;
        }
    }
    ReadProperties(c, take);
    c->ExcludeState(csReading);
    ReadChildren(c);
    --FDepth;
}

// The component for an object head: found in the root for an inherited object, else made from the
// class registry, owned by the root, marked loading and named. A component made here is freed again
// when something on the way fails.
TClass TReaderEngine::ClassNamed(std::string_view name) {
    const std::size_t hash = TextHash(name);
    for (const TClassSeen& seen : FClassesSeen)
        if (seen.Hash == hash && SameText(seen.Name, name)) return seen.Class;
    const TClass cls = GetClass(name);
    // A form with very many classes looks the rest up in the registry each time.
    if (FClassesSeen.size() < 64) FClassesSeen.push_back({hash, name, cls});
    return cls;
}

TComponent* TReaderEngine::MakeComponent(const TObjectHeader& h, bool& created, const TWhere& where) {
    if (FKeep && (FFrameDepth > 0 || (h.Flags & ffInline) != 0)) FMadeFrame = true;
    if ((h.Flags & ffInherited) != 0) {
        TComponent* c = FFrameDepth > 0 ? nullptr : FRoot->FindComponent(h.ObjectName);
        if (c == nullptr && !FKeep) {
            throw EReadProblem(TReadProblemKind::InvalidValue,
                               "the inherited component " + std::string(h.ObjectName) +
                                   " does not exist in " + FRoot->ClassName().Str());
        }
        if (c != nullptr) {
            Touch(c);
            c->IncludeState(csLoading);
            return c;
        }
        // The ancestor's form is not at hand: the object is read as one of its own, and remembers
        // that it was inherited (its head's flags go with its data).
        FMadeFrame = true;
        if (FOptions.OnStandIn)
            Note(TStandInKind::Inherited, AnsiString(h.ClassName), ComponentPath(nullptr, h.ObjectName),
                 where);
    }
    TClass cls = ClassNamed(h.ClassName);
    TComponent* c = nullptr;
    if (cls == nullptr && FKeep) {
        // Bounds make it visual: it is drawn where the file puts it. Its properties are looked at
        // before it is made, on a copy of the reader, and read for real afterwards.
        // Non-visual components store a place (Left, Top) for the designer, never a size; an
        // inherited object stores only the bounds that differ from its ancestor's.
        bool place = false;
        bool size = false;
        TValueReader scan = *FValues;
        while (!scan.EndOfList()) {
            const std::string_view name = scan.ReadStr();
            if (SameText(name, "Left") || SameText(name, "Top")) place = true;
            if (SameText(name, "Width") || SameText(name, "Height")) size = true;
            scan.SkipValue();
        }
        TStandIn* standIn = nullptr;
        // Inside a control (not the form, which holds non-visual components too) every object is one.
        const bool inControl = FParent != FRoot && ObjectAs<TWinControl>(FParent) != nullptr;
        if ((size && (place || (h.Flags & (ffInherited | ffInline)) != 0)) ||
            (inControl && !(place && !size))) {
            auto* p = new TPlaceholderControl(FRoot);
            standIn = p;
            c = p;
            FMadeTake = TTake::KeepAllButBounds;
        } else {
            auto* p = new TPlaceholder(FRoot);
            standIn = p;
            c = p;
            FMadeTake = TTake::KeepAllButBounds; // its place on the designer's surface
        }
        standIn->SetFileClassName(AnsiString(h.ClassName));
        if (FOptions.OnStandIn)
            Note(TStandInKind::Class, AnsiString(h.ClassName), ComponentPath(nullptr, h.ObjectName), where);
    } else {
        if (cls == nullptr)
            throw EReadProblem(TReadProblemKind::ClassNotFound,
                               "class " + std::string(h.ClassName) + " not found");
        if (!cls->IsComponentClass())
            throw EReadProblem(TReadProblemKind::InvalidValue,
                               "class " + std::string(h.ClassName) + " is not a component class");
        c = static_cast<TComponent*>(cls->CreateInstance(FRoot));
    }
    try {
        c->IncludeState(csLoading);
        // A frame's object may repeat a name of the form: the form's own object has the name, the
        // frame's keeps it for writing only.
        const bool inFrame = FKeep && FFrameDepth > 0;
        const bool ownName =
            !inFrame || h.ObjectName.empty() || FRoot->FindComponent(h.ObjectName) == nullptr;
        if (ownName) {
            try {
                c->SetName(AnsiString(h.ObjectName));
            } catch (const EComponentError&) {
                TComponent* other = FKeep ? FRoot->FindComponent(h.ObjectName) : nullptr;
                TStreamedData* otherData = other != nullptr ? other->StreamedData() : nullptr;
                if (otherData == nullptr || !otherData->InFrame) throw;
                other->SetName(AnsiString());
                otherData->ObjectName = AnsiString(h.ObjectName);
                c->SetName(AnsiString(h.ObjectName));
            }
        }
        if (FKeep) {
            TStreamedData& data = StreamedDataFor(*c);
            data.Flags = h.Flags;
            data.ChildPos = h.ChildPos;
            data.InFrame = inFrame;
            if (!ownName) data.ObjectName = AnsiString(h.ObjectName);
        }
    } catch (...) {
        Free(c);
        throw;
    }
    FCreated.push_back(c);
    created = true;
    return c;
}

// A root of a class the program lacks becomes a form, or a frame when the file's root has a tab order
// (a frame is a control inside another window) and none of the properties that only a form stores.
TComponent* TReaderEngine::MakeStandInRoot(const TObjectHeader& h, const TWhere& where) {
    bool tabOrder = false;
    bool formOnly = false;
    TValueReader scan = *FValues;
    while (!scan.EndOfList()) {
        const std::string_view name = scan.ReadStr();
        if (SameText(name, "TabOrder")) tabOrder = true;
        for (const char* f : {"Caption", "BorderStyle", "BorderIcons", "Position", "PixelsPerInch",
                              "FormStyle", "WindowState", "OldCreateOrder", "Menu"})
            if (SameText(name, f)) formOnly = true;
        scan.SkipValue();
    }
    TStandInForm* form = nullptr;
    try {
        form = tabOrder && !formOnly ? new TStandInFrame(nullptr) : new TStandInForm(nullptr);
    } catch (const Exception& e) {
        Fail(AnsiString(h.ObjectName), e.Message(), where);
    }
    form->SetFileClassName(AnsiString(h.ClassName));
    FStreamRootName = AnsiString(h.ObjectName);
    Note(TStandInKind::RootClass, AnsiString(h.ClassName),
         h.ObjectName.empty() ? AnsiString(h.ClassName) : AnsiString(h.ObjectName), where);
    return form;
}

bool TReaderEngine::AlreadyLoaded(TComponent* c) {
    if (!FLoadedSetMade) {
        FLoadedSet.insert(FLoaded.begin(), FLoaded.end());
        FLoadedSetMade = true;
    }
    return FLoadedSet.count(c) != 0;
}

void TReaderEngine::AddLoaded(TComponent* c) {
    FLoaded.push_back(c);
    if (FLoadedSetMade) FLoadedSet.insert(c);
}

// Records the state of a component that existed before the read, once: one that this read made or
// touched already is in the list of components to load.
void TReaderEngine::Touch(TComponent* c) {
    if (!AlreadyLoaded(c)) FTouched.push_back({c, c->ComponentState()});
}

// Fields are C++ members declared by hand, a few dozen per class at most, so the class record's walk
// stays cheap however many components the form holds.
void TReaderEngine::BindField(TComponent* c, std::string_view name, const TWhere& where) {
    TClass cls = FRoot->ClassType();
    const TFieldInfo* field = cls->FindField(name);
    if (field == nullptr) return;
    TObject* previous = field->Accessor->Get(FRoot);
    if (previous == c) return;
    if (!field->Accessor->Set(FRoot, c)) {
        Problem(TReadProblemKind::InvalidValue, ComponentPath(c),
                "the field " + field->Name.Str() + " of " + cls->ClassName().Str() + " is of class " +
                    field->FieldClass->ClassName().Str() + " and cannot hold a " + c->ClassName().Str(),
                where);
        return;
    }
    FBound.push_back({field, previous});
}

// ---------------------------------------------------------------------------------------------------
// Skipping: whatever is stepped over still counts its property names and object heads, so that the
// lines of everything after it stay right.

void TReaderEngine::SkipValueCounting(int depth) {
    if (depth >= MaxFormNestingDepth)
        FValues->Error("values nest deeper than " + std::to_string(MaxFormNestingDepth) + " levels");
    switch (FValues->NextValue()) {
    case vaList:
        FValues->ReadValue();
        while (!FValues->EndOfList()) SkipValueCounting(depth + 1);
        FValues->ReadListEnd();
        return;
    case vaCollection:
        FValues->ReadValue();
        while (!FValues->EndOfList()) {
            if (IsIntegerValue(FValues->NextValue())) FValues->ReadInt64();
            FValues->ReadListBegin();
            while (!FValues->EndOfList()) {
                FValues->ReadStr();
                ++FEvent;
                SkipValueCounting(depth + 1);
            }
            FValues->ReadListEnd();
        }
        FValues->ReadListEnd();
        return;
    default:
        FValues->SkipValue();
        return;
    }
}

void TReaderEngine::SkipObjectBody(int depth) {
    if (depth >= MaxFormNestingDepth)
        FValues->Error("objects nest deeper than " + std::to_string(MaxFormNestingDepth) + " levels");
    while (!FValues->EndOfList()) {
        FValues->ReadStr();
        ++FEvent;
        SkipValueCounting(0);
    }
    FValues->ReadListEnd();
    while (!FValues->EndOfList()) {
        ++FEvent;
        FValues->ReadObjectHeader();
        SkipObjectBody(depth + 1);
    }
    FValues->ReadListEnd();
}

// ---------------------------------------------------------------------------------------------------
// The end: references, Loaded, and the way back

TComponent* TReaderEngine::ResolveLocal(std::string_view name) const {
    const auto dot = name.find('.');
    const std::string_view first = name.substr(0, dot);
    const std::string_view rest = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (SameText(first, FStreamRootName) || SameText(first, FRoot->GetName()))
        return FindNestedComponent(FRoot, rest);
    if (TComponent* c = FRoot->FindComponent(first)) return FindNestedComponent(c, rest);
    return FindNestedComponent(FindGlobalComponent(first), rest);
}

void TReaderEngine::Finish() {
    std::vector<TGlobalFixup> waiting;
    for (const TFixup& f : FFixups) {
        TComponent* target = ResolveLocal(f.Name);
        if (target == nullptr) {
            const auto dot = f.Name.find('.');
            waiting.push_back(
                {FRoot, f.Holder, f.Instance, f.Prop, AnsiString(f.Name.substr(0, dot)),
                 dot == std::string_view::npos ? AnsiString() : AnsiString(f.Name.substr(dot + 1)),
                 FSession});
            continue;
        }
        // A reference to a stand-in (a placeholder where the property wants a class the program has)
        // is a value the property does not take: kept as the file had it, like any other. Known so
        // beforehand, it costs no exception.
        const TClass wanted = f.Prop->PropType->Kind == tkClass ? f.Prop->PropType->Data.ClassType : nullptr;
        if (FKeep && wanted != nullptr && AsStandIn(*target) != nullptr && !target->InheritsFrom(wanted)) {
            Note(TStandInKind::Value, f.Holder ? StreamedClassName(*f.Holder) : AnsiString(),
                 ComponentPath(f.Holder) + "." + f.Parts + AnsiString(f.PropertyName), f.Where);
            continue;
        }
        try {
            SetObjectProp(f.Instance, f.Prop, target);
        } catch (const Exception& e) {
            if (FKeep && AsStandIn(*target) != nullptr) {
                Note(TStandInKind::Value, f.Holder ? StreamedClassName(*f.Holder) : AnsiString(),
                     ComponentPath(f.Holder) + "." + f.Parts + AnsiString(f.PropertyName), f.Where);
                continue;
            }
            Problem(TReadProblemKind::InvalidValue,
                    ComponentPath(f.Holder) + "." + f.Parts + AnsiString(f.PropertyName), e.Message(),
                    f.Where);
        }
    }
    FFixups.clear();
    AddGlobalFixups(waiting);
    for (TComponent* c : FLoaded) c->Loaded();
    FCommitted = true;
    // What each component looks like now, after Loaded: what still looks so when it is written again
    // has not been changed since, and goes back as the file had it.
    if (FKeep) {
        TWriter writer;
        // About what the files held (pictures and lists come back in full), so that the buffer is
        // not copied over as it grows; what is left over is given back at the end.
        std::size_t expected = FLoaded.size() * 64;
        for (const TSource& source : FSources) expected += source.Data.size();
        RawByteString after;
        after.reserve(expected);
        std::vector<TStreamedData*> pictured;
        pictured.reserve(FLoaded.size());
        for (TComponent* c : FLoaded) {
            TStreamedData* d = c->StreamedData();
            if (d == nullptr) continue;
            try {
                const std::size_t start = after.size();
                const std::size_t length = writer.AppendPropertyValues(FRoot, c, after);
                if (after.size() > 0xFFFFFFFFu) throw EWriteError("the picture of the read is too large");
                d->AfterStart = static_cast<std::uint32_t>(start);
                d->AfterLength = static_cast<std::uint32_t>(length);
                d->HasAfter = true;
                pictured.push_back(d);
            } catch (const Exception&) {
                d->HasAfter = false; // nothing to compare with: written as it is then
            }
        }
        if (after.capacity() > after.size() + after.size() / 4 + 4096) after.shrink_to_fit();
        const auto shared = std::make_shared<const RawByteString>(std::move(after));
        for (TStreamedData* d : pictured) d->AfterSource = shared;
    }
    // Others may have waited for this root.
    FixupReferencesTo(FRoot, FRoot->GetName());
    if (!SameText(FStreamRootName, FRoot->GetName())) FixupReferencesTo(FRoot, FStreamRootName);
    GlobalFixupReferences();
}

void TReaderEngine::Rollback() noexcept {
    RemoveSessionFixups(FSession);
    if (FRoot == nullptr) return;
    if (FRootCreated) {
        Free(FRoot);
        FRoot = nullptr;
        return;
    }
    for (auto it = FBound.rbegin(); it != FBound.rend(); ++it) it->Field->Accessor->Set(FRoot, it->Previous);
    // A setter may have freed or moved a component that the read made; free only those the root still owns.
    std::unordered_set<TComponent*> owned(FRoot->ComponentList().begin(), FRoot->ComponentList().end());
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
        if (owned.count(*it) != 0) Free(*it);
    }
    auto restore = [](TComponent* c, TComponentState old) {
        for (TComponentStateFlag f : {csLoading, csReading, csFixups}) {
            if (old.Contains(f))
                c->IncludeState(f);
            else
                c->ExcludeState(f);
        }
    };
    for (const auto& t : FTouched) restore(t.Component, t.State);
    try {
        FRoot->SetName(FRootOldName);
    } catch (...) {
        // the old name was valid before the read; if it no longer is, the new one stays
    }
    restore(FRoot, FRootOldState);
}

} // namespace vcl::detail
