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
#include <vcl/Collections.h>
#include <vcl/Filer.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "Fixups.h"
#include "FormTextLines.h"

namespace vcl {

namespace {

// A problem found while reading a value or making an object; the reader gives it its place (component,
// property, line) and either reports it to OnError and steps over it, or raises it.
class EReadProblem : public EReadError {
public:
    // The message arrives without a place. The kind goes on into TReadProblem, so an OnError
    // handler can tell a missing class or property from a bad value.
    EReadProblem(TReadProblemKind kind, std::string what) : EReadError(std::move(what)), FKind(kind) {}
    TReadProblemKind Kind() const { return FKind; }

private:
    TReadProblemKind FKind;
};

// The exceptions that end a read, already with their place; nothing wraps them again.
VCL_EXCEPTION(EReadFailed, EReadError);
VCL_EXCEPTION(EClassNotFoundFailed, EClassNotFound);

// The Is... tests look at a type byte that NextValue has shown but not consumed, so a caller can
// still describe or skip the value after a refusal.
bool IsIntegerValue(TValueType t) {
    return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64;
}
bool IsStringValue(TValueType t) {
    return t == vaString || t == vaLString || t == vaUTF8String || t == vaWString;
}
// Integers count as numbers too: a float property accepts a stream value of 3 as well as 3.5.
bool IsFloatValue(TValueType t) {
    return IsIntegerValue(t) || t == vaExtended || t == vaSingle || t == vaDate || t == vaCurrency;
}
// False and True have value types of their own instead of being stored as names, so an enumeration
// with elements of those names needs all three types here.
bool IsIdentValue(TValueType t) {
    return t == vaIdent || t == vaFalse || t == vaTrue;
}

// Consumes an identifier value (vaIdent, vaFalse, vaTrue) and returns its text.
std::string_view ReadIdentView(TValueReader& r) {
    // For vaFalse and vaTrue the type byte is the whole value, so nothing more may be read; a
    // vaIdent is followed by its name, which ReadStr takes.
    switch (r.ReadValue()) {
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    default:
        return r.ReadStr();
    }
}

// Spells a string as the text form does, for messages: a, line feed, b becomes 'a'#10'b', and a
// quote is doubled. The cut at 40 bytes is made before escaping, so the result can be longer than
// that; "..." marks a string that was cut.
std::string Quoted(std::string_view s) {
    const bool cut = s.size() > 40;
    if (cut) s = s.substr(0, 40);
    std::string out = "'";
    for (char c : s) {
        // A plain char may be signed; without the cast, bytes from 128 up could turn negative and
        // be taken for control characters.
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127)
            out += "'#" + std::to_string(b) + "'";
        else if (c == '\'')
            out += "''";
        else
            out += c;
    }
    out += "'";
    return cut ? out + "..." : out;
}

// Used while a message is being built, so a number that cannot be converted becomes a phrase
// instead of a second exception that would hide the first.
std::string NumberText(Extended v) {
    try {
        return Extended80ToText(ExtendedToExtended80(v));
    } catch (const Exception&) {
        return "(not a finite number)";
    }
}

// How a message speaks of the value at the reader's position: "value 'abc'", "value 12", "a list".
std::string DescribeValue(TValueReader r) {
    // The reader came in by value: everything read below moves the copy, and the caller's reader
    // still stands at the start of the value, ready to be skipped.
    try {
        const TValueType t = r.NextValue();
        if (IsIntegerValue(t)) return "value " + std::to_string(r.ReadInt64());
        switch (t) {
        case vaExtended:
        case vaSingle:
        case vaDate:
        case vaCurrency:
            return "value " + NumberText(r.ReadFloat());
        case vaString:
        case vaLString:
        case vaUTF8String:
        case vaWString:
            return "value " + Quoted(r.ReadString());
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        case vaNull:
            return "value " + r.ReadIdent();
        case vaSet: {
            std::string out = "value [";
            const auto elements = r.ReadSet();
            for (std::size_t i = 0; i < elements.size(); ++i)
                out += (i ? ", " : "") + std::string(elements[i]);
            return out + "]";
        }
        // Lists, collections and binary data are named but not opened, which keeps the message
        // short and avoids walking a large or broken value.
        case vaList:
            return "a list";
        case vaCollection:
            return "a collection";
        case vaBinary:
            return "binary data";
        default:
            return "a value of type " + ValueTypeName(t);
        }
    } catch (const Exception&) {
        // Reading the copy ran into broken bytes; the problem being reported matters more, so this
        // one ends in a phrase.
        return "a damaged value";
    }
}

// Restores a saved value when the scope ends.
template <class T>
class TRestore {
public:
    // FSaved copies the old value in the initialiser list, before the body overwrites the place.
    TRestore(T& place, T value) : FPlace(place), FSaved(place) { FPlace = std::move(value); }
    // Runs on an exception too, so FParent and FComponent are right again for the handlers further
    // out.
    ~TRestore() { FPlace = std::move(FSaved); }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FPlace;
    T FSaved;
};

} // namespace

namespace detail {

// Does the work behind TReader and holds all that a single read records. The members up to
// FDefinedName are public because TReader's value methods, called back from an object's
// DefineProperties, work on the same stream position and the same event count.
class TReaderEngine {
public:
    TReaderEngine(TReader& outer, TReadOptions options) : FOuter(outer), FOptions(std::move(options)) {}

    // Reads the forms in order into one root, so an inherited object in a later form can change a
    // component that an earlier form made. A null root means that the first form's class is
    // created. Returns the root, or raises after undoing what was recorded.
    TComponent* Read(std::span<const TFormSource> forms, TComponent* root);

    // --- used by TReader's value methods
    TValueReader& Values() {
        // The value reader exists just while Read runs; a TReader method called outside a read
        // ends here instead of on an empty optional.
        if (!FValues) throw EInvalidOperation("The reader is not reading a form");
        return *FValues;
    }
    // Describe looks at the current position, so this must be called before the value is consumed.
    // That is why the methods below read from a copy named peek and move the real reader after
    // their checks.
    [[noreturn]] void ValueProblem(const std::string& what) {
        throw EReadProblem(TReadProblemKind::InvalidValue, Describe() + " " + what);
    }
    std::string Describe() { return DescribeValue(Values()); }
    // Goes through the counting skip, so an object that skips its own stored value does not shift
    // the line numbers of what follows.
    void SkipValue() { SkipValueCounting(0); }

    // Handed to DefineProperties as the filer, and given the root as soon as it is known.
    TReader& FOuter;
    TReadOptions FOptions;
    TComponent* FRoot = nullptr;
    // The component whose children are being read; ReadChild makes it the parent of each component
    // it creates.
    TComponent* FParent = nullptr;
    // The name of a property that no class publishes, while DefineProperties is asked for it; emptied
    // by the handler that claims it.
    std::string_view FDefinedName;

private:
    // Where something is: the form, the number of the event (object head or property name) in it, and
    // the byte offset in the stream.
    struct TWhere {
        // Index into FSources. A fixup is reported in Finish, when the last form is the current
        // one, so its place must say which form it came from.
        std::size_t Source = 0;
        // Counted from 0: the root's object head is event 0, the first name after it event 1.
        // LineOf uses the number as an index into Lines.
        std::size_t Event = 0;
        std::size_t Offset = 0;
    };
    struct TSource {
        AnsiString Name;
        std::string_view Text; // the text form; empty when the form was binary
        std::string_view Data; // what the value reader reads
        std::size_t Start = 0; // where the TPF0 signature is
        std::vector<int> Lines;
        // A separate flag, since a text in which no event is found gives an empty list, which
        // would otherwise be counted anew for each problem.
        bool LinesCounted = false;
    };
    // A part of a property path that is no property name of its own: an item of a collection.
    struct TPathPart {
        std::string_view Name;
        int Index;
    };
    // A component reference met while reading. Instance may be a collection item or another object
    // inside a component; Holder is the component around it, kept for messages. The two views
    // point into the stream, which has to outlive the fixup.
    struct TFixup {
        TPersistent* Instance;
        PPropInfo Prop;
        TComponent* Holder;
        std::string_view Name; // the reference, as in the stream ("Timer1", "Form2.Timer1")
        std::string_view PropertyName;
        AnsiString Parts; // "Columns[2]." when the property belongs to a collection item
        TWhere Where;
    };
    // What a field of the root held before BindField changed it, for Rollback.
    struct TBoundField {
        const TFieldInfo* Field;
        TObject* Previous;
    };
    struct TTouched {
        TComponent* Component;
        TComponentState State;
    };

    // --- sources and places
    void OpenSource(const TFormSource& form);
    // Call it before FEvent is raised and before the head or name is read, or the place will be
    // that of the next event.
    TWhere Here() { return {FSourceIndex, FEvent, FValues->GetPosition()}; }
    int LineOf(const TWhere& where);
    std::string Location(const TWhere& where);
    AnsiString ComponentPath(const TComponent* c, std::string_view name = {}) const;
    AnsiString PartsText() const;
    // Reports a problem; returns when OnError says to step over it, raises otherwise.
    void Problem(TReadProblemKind kind, const AnsiString& path, const std::string& what, const TWhere& where);
    [[noreturn]] void Fail(const AnsiString& path, const std::string& what, const TWhere& where);
    void Enter(const TWhere& where);

    // --- objects
    void ReadRoot(TComponent*& root, bool first);
    void SetRootName(std::string_view name, const TWhere& where);
    void ReadChild();
    TComponent* MakeComponent(const TObjectHeader& h, bool& created);
    void BindField(TComponent* c, std::string_view name, const TWhere& where);
    void ReadProperties(TPersistent* instance);
    void ReadChildren(TComponent* parent);
    void Touch(TComponent* c);
    bool AlreadyLoaded(TComponent* c);
    void AddLoaded(TComponent* c);

    // --- properties
    // The properties that the last object of a class had, in order: objects of one class mostly list
    // the same properties in the same order, so the record at the same place is the likely one.
    using TPropSequence = std::vector<PPropInfo>;
    void ReadProperty(TPersistent* instance, TPropSequence* sequence, std::size_t slot);
    void ReadPropertyValue(TPersistent* instance, std::string_view name, const TWhere& where,
                           TPropSequence* sequence, std::size_t slot);
    void ReadPropValue(TPersistent* instance, PPropInfo p, std::string_view name, const TWhere& where);
    void ReadIntegerProp(TPersistent* instance, PPropInfo p);
    void ReadEnumProp(TPersistent* instance, PPropInfo p);
    void ReadSetProp(TPersistent* instance, PPropInfo p);
    void ReadCharProp(TPersistent* instance, PPropInfo p);
    void ReadMethodProp(TPersistent* instance, PPropInfo p);
    void ReadClassProp(TPersistent* instance, PPropInfo p, std::string_view name, const TWhere& where);
    void ReadCollection(TCollection* collection, std::string_view name);

    // --- skipping
    void SkipValueCounting(int depth);
    void SkipObjectBody(int depth);

    // --- the end
    void Finish();
    TComponent* ResolveLocal(std::string_view name) const;
    void Rollback() noexcept;

    std::deque<TSource> FSources;
    // A deque leaves its elements where they are when another form is added. In a vector they
    // could move, and the views held by FSources and FFixups would then dangle.
    std::deque<RawByteString> FBuffers; // streams converted from text; the views above point into them
    std::optional<TValueReader> FValues;
    std::size_t FSourceIndex = 0;
    // Number of the next event in the current form; OpenSource starts it at 0 again.
    std::size_t FEvent = 0;
    // Objects and collections share this count, so mixing the two does not get round the nesting
    // limit.
    int FDepth = 0;

    // The root's name as the current form spells it. It can differ from FRoot's real name, which
    // SetRootName may have changed; messages and references go by this one.
    AnsiString FStreamRootName;
    // Decides how Rollback works: a root made here is freed whole, a root that was passed in is
    // repaired piece by piece.
    bool FRootCreated = false;
    AnsiString FRootOldName;
    TComponentState FRootOldState;
    TComponent* FComponent = nullptr; // the component whose properties (or sub-objects') are read
    // The collection items being read, outermost first; PartsText turns them into the middle of a
    // property path.
    std::vector<TPathPart> FParts;

    // Components made by this read, in order. Until a component is in here, MakeComponent frees it
    // on failure; afterwards Rollback does.
    std::vector<TComponent*> FCreated;
    // Components whose Loaded is still to be called, in that order. The root comes first because
    // ReadRoot adds it before any child is read.
    std::vector<TComponent*> FLoaded;
    // The same, as a set, made when the first inherited object asks whether its component is in it.
    std::unordered_set<TComponent*> FLoadedSet;
    bool FLoadedSetMade = false;
    std::vector<TTouched> FTouched; // existing components whose state the read set
    std::vector<TBoundField> FBound;
    std::vector<TFixup> FFixups;
    // References into this map are held while nested objects add further classes. That works
    // because an unordered_map keeps its elements in place when it grows; another container may
    // not.
    std::unordered_map<TClass, TPropSequence> FSequences;
    // Marks the references that this read leaves in the global list, so that Rollback can take out
    // these and no others.
    std::uint64_t FSession = 0;
    // Set once each Loaded call has returned. An exception after that is still raised, but the
    // components stay.
    bool FCommitted = false;
};

// ---------------------------------------------------------------------------------------------------
// Sources and places

void TReaderEngine::OpenSource(const TFormSource& form) {
    TSource& s = FSources.emplace_back();
    // The file name from the options stands in for the first form alone; a later form without a
    // name stays without one in messages.
    s.Name = form.Name.empty() && FSources.size() == 1 ? FOptions.FileName : form.Name;
    TStreamOriginalFormat format = form.Format;
    // Whatever is not recognised as binary is handed to the text parser, whose exception then
    // describes the bad input.
    if (format == sofUnknown) format = TestStreamFormat(form.Data) == sofBinary ? sofBinary : sofText;
    if (format == sofBinary) {
        // FormResourceStream returns a view inside form.Data, so the pointer difference is the
        // length of what precedes the stream. Data keeps those bytes so that reported offsets
        // count from the start of the input: with 40 bytes before a stream of 100, Start is 40 and
        // Data has 140 bytes.
        const std::string_view stream = FormResourceStream(form.Data);
        s.Start = static_cast<std::size_t>(stream.data() - form.Data.data());
        s.Data = form.Data.substr(0, s.Start + stream.size());
    } else {
        s.Text = form.Data;
        // The converted stream is stored first and the view is taken of the stored string; a view
        // of the temporary would dangle.
        s.Data = FBuffers.emplace_back(ObjectTextToBinary(form.Data, s.Name));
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

// Gives "Form1" for the root, "Form1.Button1" for another component and "Form1.(TButton)" for one
// without a name. The name argument counts when c is null, which is the case for an object that
// could not be made.
AnsiString TReaderEngine::ComponentPath(const TComponent* c, std::string_view name) const {
    // The name in the file comes before the root's real one, so that the reader of a message finds
    // it in the form even after the root became Form1_1.
    const AnsiString root =
        FStreamRootName.empty() ? (FRoot ? FRoot->GetName() : AnsiString()) : FStreamRootName;
    if (c == FRoot && c != nullptr) return root.empty() ? FRoot->ClassName().Str() : root;
    if (c != nullptr) name = c->GetName();
    AnsiString path = root.empty() ? AnsiString() : root + ".";
    return path + (name.empty() ? "(" + (c ? c->ClassName().Str() : std::string("unnamed")) + ")"
                                : AnsiString(name));
}

// Two nested items give "Columns[2].Items[0]."; the closing dot lets the caller append the
// property name directly.
AnsiString TReaderEngine::PartsText() const {
    AnsiString out;
    for (const auto& p : FParts) out += AnsiString(p.Name) + "[" + std::to_string(p.Index) + "].";
    return out;
}

// A caller has to be ready for this to return: it does so when OnError gives true, and the caller
// must then step over the value or object itself. Without a handler, or when it gives false, the
// problem becomes an exception.
void TReaderEngine::Problem(TReadProblemKind kind, const AnsiString& path, const std::string& what,
                            const TWhere& where) {
    TReadProblem p;
    p.Kind = kind;
    p.Path = path;
    p.Line = LineOf(where);
    p.Message = path + ": " + what + Location(where);
    if (FOptions.OnError && FOptions.OnError(p)) return;
    // A missing class keeps its own exception type, so a program can catch EClassNotFound on its
    // own.
    if (kind == TReadProblemKind::ClassNotFound) throw EClassNotFoundFailed(p.Message);
    throw EReadFailed(p.Message);
}

// For problems that leave nothing sensible to step over, such as a root that cannot be made.
// OnError is not asked.
void TReaderEngine::Fail(const AnsiString& path, const std::string& what, const TWhere& where) {
    throw EReadFailed(path + ": " + what + Location(where));
}

// Bounds the recursion of ReadChild and ReadCollection, so that a deeply nested form ends in a
// message and not in a stack overflow. The check comes before the increment: a refused level was
// not counted and needs no decrement.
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
    // Taken before anything can fail, since Rollback removes fixups by this number.
    FSession = NewFixupSession();
    try {
        for (std::size_t i = 0; i < forms.size(); ++i) {
            OpenSource(forms[i]);
            // The root goes in by reference: if it was null, the first form fills it in and the
            // later forms are read into the same object.
            ReadRoot(root, i == 0);
        }
        Finish();
    } catch (...) {
        // The exceptions raised after the commit come from settling references between forms; by
        // then Loaded has run, and the components are kept.
        if (!FCommitted) Rollback();
        // From here TReader's value methods raise EInvalidOperation again.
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
    // The stream gives signature, object head, property list and child list in this order, and the
    // calls below follow it.
    const TObjectHeader h = FValues->ReadObjectHeader();
    FStreamRootName = AnsiString(h.ObjectName);
    // Without a given root the class named in the file is created. Problems here are raised
    // without asking OnError, as there would be no object to read the rest into.
    if (root == nullptr) {
        TClass cls = GetClass(h.ClassName);
        const AnsiString path = h.ObjectName.empty() ? AnsiString(h.ClassName) : FStreamRootName;
        if (cls == nullptr)
            throw EClassNotFoundFailed(path + ": class " + std::string(h.ClassName) + " not found" +
                                       Location(where));
        // The static_cast below relies on this check.
        if (!cls->IsComponentClass())
            Fail(path, "class " + std::string(h.ClassName) + " is not a component class", where);
        try {
            // Made without an owner: after a successful read it belongs to the caller, after a
            // failed one Rollback frees it.
            root = static_cast<TComponent*>(cls->CreateInstance(nullptr));
        } catch (const Exception& e) {
            Fail(path, e.Message(), where);
        }
        FRootCreated = true;
    }
    // The old name and state must be noted before the lines below change them, and once per read,
    // or a later form would record what an earlier one had set. Until FRoot is set, Rollback has
    // no component to undo.
    if (first) {
        FRoot = root;
        FOuter.FRoot = root;
        FRootOldName = root->GetName();
        FRootOldState = root->ComponentState();
        AddLoaded(root);
    }
    // csLoading goes on before the name and the properties are set, so setters can see that the
    // component is not complete. csReading covers just the root's own properties and is off again
    // while its children are read.
    FRoot->IncludeState(csLoading);
    SetRootName(h.ObjectName, where);
    FRoot->IncludeState(csReading);
    FParent = FRoot;
    ReadProperties(FRoot);
    FRoot->ExcludeState(csReading);
    ReadChildren(FRoot);
}

void TReaderEngine::SetRootName(std::string_view name, const TWhere& where) {
    // An empty name leaves the root's name alone, and so does one that differs from it in case at
    // most.
    if (name.empty() || SameText(name, FRoot->GetName())) return;
    // Another root of that name stays as it is; this one becomes Form1_1, Form1_2 ...
    auto taken = [this](const AnsiString& candidate) {
        // A name is taken when a global component or another component of the same owner has it.
        // The root itself does not count in either place, or it would block its own name.
        TComponent* other = FindGlobalComponent(candidate);
        if (other != nullptr && other != FRoot) return true;
        TComponent* owner = FRoot->GetOwner();
        TComponent* sibling = owner ? owner->FindComponent(candidate) : nullptr;
        return sibling != nullptr && sibling != FRoot;
    };
    AnsiString candidate(name);
    for (int i = 1; taken(candidate); ++i) {
        // The name itself is tried first, then the suffixes _1 to _9999. If Form1 and Form1_1
        // exist, the root becomes Form1_2.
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
    // The parent applies to this list alone. When it is done, the enclosing component is the
    // parent again for the siblings that follow.
    TRestore<TComponent*> restoreParent(FParent, parent);
    while (!FValues->EndOfList()) ReadChild();
    FValues->ReadListEnd();
}

// Reads one object with its properties and children. When its component cannot be made and OnError
// agrees, the whole subtree is skipped and reading goes on with the next sibling.
void TReaderEngine::ReadChild() {
    const TWhere where = Here();
    Enter(where);
    ++FEvent;
    const TObjectHeader h = FValues->ReadObjectHeader();
    bool created = false;
    TComponent* c = nullptr;
    try {
        // Three outcomes besides success: an EReadProblem is given its place, an EReadFailed
        // already has one and passes unchanged, and anything else, such as an exception from a
        // constructor or from SetName, is reported as an invalid value. The handler for Exception
        // has to stay last, as it would catch the others too.
        c = MakeComponent(h, created);
    } catch (const EReadProblem& e) {
        Problem(e.Kind(), ComponentPath(nullptr, h.ObjectName), e.Message(), where);
    } catch (const EReadFailed&) {
        throw;
    } catch (const Exception& e) {
        Problem(TReadProblemKind::InvalidValue, ComponentPath(nullptr, h.ObjectName), e.Message(), where);
    }
    if (c == nullptr) { // stepped over: the object goes, with all it holds
        // The object head is already consumed, so what is left to skip is the property list and
        // the child list.
        SkipObjectBody(0);
        --FDepth;
        return;
    }
    // The root's field is set before the properties are read, so a setter that looks at the field
    // finds the component there.
    if (!h.ObjectName.empty()) BindField(c, h.ObjectName, where);
    c->IncludeState(csReading);
    // An inherited component keeps the parent it has; a new one gets its parent before its
    // properties, so setters that depend on a parent see one.
    if (created) c->SetParentComponent(FParent);
    // A component that an earlier form of the same read made is loaded once, in its first place.
    if (created || !AlreadyLoaded(c)) AddLoaded(c);
    ReadProperties(c);
    c->ExcludeState(csReading);
    ReadChildren(c);
    // Balances Enter. The paths that leave by an exception need no decrement, because such an
    // exception ends the whole read.
    --FDepth;
}

// The component for an object head: found in the root for an inherited object, else made from the
// class registry, owned by the root, marked loading and named. A component made here is freed again
// when something on the way fails.
TComponent* TReaderEngine::MakeComponent(const TObjectHeader& h, bool& created) {
    if ((h.Flags & ffInherited) != 0) {
        // An inherited object is found by its name among the components the root owns; the class
        // name in its head is not looked at.
        TComponent* c = FRoot->FindComponent(h.ObjectName);
        if (c == nullptr) {
            throw EReadProblem(TReadProblemKind::InvalidValue,
                               "the inherited component " + std::string(h.ObjectName) +
                                   " does not exist in " + FRoot->ClassName().Str());
        }
        // Before csLoading is set, so that the recorded state is the one from before the read.
        Touch(c);
        c->IncludeState(csLoading);
        return c;
    }
    TClass cls = GetClass(h.ClassName);
    if (cls == nullptr)
        throw EReadProblem(TReadProblemKind::ClassNotFound,
                           "class " + std::string(h.ClassName) + " not found");
    if (!cls->IsComponentClass())
        throw EReadProblem(TReadProblemKind::InvalidValue,
                           "class " + std::string(h.ClassName) + " is not a component class");
    // The owner is the root at any depth, which is why FindComponent on the root finds nested
    // components and why freeing the root frees them. The visual nesting comes from
    // SetParentComponent in ReadChild.
    auto* c = static_cast<TComponent*>(cls->CreateInstance(FRoot));
    try {
        c->IncludeState(csLoading);
        // SetName can refuse the name. The component is not in FCreated yet, so it has to be freed
        // here; ReadChild may report the problem and go on.
        c->SetName(AnsiString(h.ObjectName));
    } catch (...) {
        Free(c);
        throw;
    }
    FCreated.push_back(c);
    created = true;
    return c;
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
    // Once the set exists it must receive each addition; otherwise a component could enter FLoaded
    // twice and have Loaded called twice.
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
    // The object's name is looked up among the fields declared by the root's class. Having no such
    // field is normal and leaves the component reachable by FindComponent.
    const TFieldInfo* field = cls->FindField(name);
    if (field == nullptr) return;
    TObject* previous = field->Accessor->Get(FRoot);
    if (previous == c) return;
    // Set gives false when the component's class does not fit the field. If OnError lets that
    // pass, the component is still read and just stays unbound.
    if (!field->Accessor->Set(FRoot, c)) {
        Problem(TReadProblemKind::InvalidValue, ComponentPath(c),
                "the field " + field->Name.Str() + " of " + cls->ClassName().Str() + " is of class " +
                    field->FieldClass->ClassName().Str() + " and cannot hold a " + c->ClassName().Str(),
                where);
        return;
    }
    // Recorded after the change has succeeded, so Rollback does not undo a binding that was never
    // made.
    FBound.push_back({field, previous});
}

void TReaderEngine::ReadProperties(TPersistent* instance) {
    auto* component = dynamic_cast<TComponent*>(instance);
    TRestore<TComponent*> restore(FComponent, component ? component : FComponent);
    // This reference stays valid although objects read in between may add other classes to the
    // map.
    TPropSequence& sequence = FSequences[instance->ClassType()];
    // The slot is the property's place in the file, not in the class. Dotted and unpublished names
    // use up a slot as well.
    for (std::size_t slot = 0; !FValues->EndOfList(); ++slot) ReadProperty(instance, &sequence, slot);
    FValues->ReadListEnd();
}

// ---------------------------------------------------------------------------------------------------
// Properties

void TReaderEngine::ReadProperty(TPersistent* instance, TPropSequence* sequence, std::size_t slot) {
    const TWhere where = Here();
    ++FEvent;
    const std::string_view name = FValues->ReadStr();
    // Where the value starts and how many events came before it: together these let the value be
    // skipped afresh after a failure at any point inside it.
    const std::size_t valueStart = FValues->GetPosition();
    const std::size_t eventsBefore = FEvent;
    try {
        // The name is consumed here, the value inside the call. Exceptions that already carry a
        // place pass through the first two handlers, so that an error inside a collection item is
        // not wrapped again by the property around it.
        ReadPropertyValue(instance, name, where, sequence, slot);
        return;
    } catch (const EReadFailed&) {
        throw;
    } catch (const EClassNotFoundFailed&) {
        throw;
    } catch (const EReadProblem& e) {
        Problem(e.Kind(), ComponentPath(FComponent) + "." + PartsText() + AnsiString(name), e.Message(),
                where);
    } catch (const Exception& e) {
        Problem(TReadProblemKind::InvalidValue,
                ComponentPath(FComponent) + "." + PartsText() + AnsiString(name), e.Message(), where);
    }
    // Stepped over: the value goes whole, however much of it was read.
    FDefinedName = {};
    // Position and count go back together. If the name was event 7, eventsBefore is 8; a
    // collection that failed after three item properties left the count at 11, and without the
    // reset the skip would count those three twice. What was already set in the object stays set.
    FValues->SetPosition(valueStart);
    FEvent = eventsBefore;
    SkipValueCounting(0);
}

void TReaderEngine::ReadPropertyValue(TPersistent* instance, std::string_view name, const TWhere& where,
                                      TPropSequence* sequence, std::size_t slot) {
    // "Font.Name": every part but the last names a property that holds an object.
    TPersistent* target = instance;
    std::string_view rest = name;
    // For "Font.Name" the first pass looks up Font, makes its object the target and leaves "Name"
    // as the rest. A name without a dot skips the loop.
    for (auto dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        const std::string_view part = rest.substr(0, dot);
        PPropInfo p = GetPropInfo(target->ClassInfo(), part);
        if (p == nullptr) {
            throw EReadProblem(TReadProblemKind::PropertyNotFound, "class " + target->ClassName().Str() +
                                                                       " has no property " +
                                                                       std::string(part));
        }
        // GetObjectProp is meant for properties that hold an object, so the kind is checked before
        // it is called.
        if (p->PropType->Kind != tkClass) {
            throw EReadProblem(TReadProblemKind::PropertyNotFound, "property " + std::string(part) + " of " +
                                                                       target->ClassName().Str() +
                                                                       " holds no object");
        }
        auto* object = dynamic_cast<TPersistent*>(GetObjectProp(target, p));
        if (object == nullptr) {
            throw EReadProblem(TReadProblemKind::InvalidValue, "property " + std::string(part) + " of " +
                                                                   target->ClassName().Str() + " is nil");
        }
        target = object;
        rest = rest.substr(dot + 1);
    }
    PPropInfo p = nullptr;
    // Tries the record that the last object of this class had at this place. The comparison is
    // exact, so a name in other letter case merely costs the normal lookup. After a dotted name
    // the target is another object, usually of another class, and the sequence does not apply.
    if (target == instance && slot < sequence->size() && (*sequence)[slot] != nullptr &&
        (*sequence)[slot]->Name.View() == rest) {
        p = (*sequence)[slot];
    } else {
        p = GetPropInfo(target->ClassInfo(), rest);
        if (target == instance && p != nullptr) {
            // Growing fills the places between with null, which stand for dotted or unpublished
            // names; the test above for a null record depends on that.
            if (sequence->size() <= slot) sequence->resize(slot + 1);
            (*sequence)[slot] = p;
        }
    }
    if (p != nullptr) {
        ReadPropValue(target, p, name, where);
        return;
    }
    // Not published: perhaps the object stores it itself.
    FDefinedName = rest;
    // The object calls DefineProperty or DefineBinaryProperty on the outer reader for each value
    // it stores itself. The one whose name matches FDefinedName reads the value and empties the
    // name, so an empty name afterwards means that the value was consumed.
    target->DefineProperties(FOuter);
    const bool handled = FDefinedName.empty();
    FDefinedName = {};
    if (!handled) {
        throw EReadProblem(TReadProblemKind::PropertyNotFound,
                           "class " + target->ClassName().Str() + " has no property " + std::string(rest));
    }
}

// Picks the way of reading by the kind of the property, not by the type of the value. Each branch
// checks that the value fits before consuming it.
void TReaderEngine::ReadPropValue(TPersistent* instance, PPropInfo p, std::string_view name,
                                  const TWhere& where) {
    PTypeInfo t = p->PropType;
    const TValueType v = FValues->NextValue();
    switch (t->Kind) {
    case tkInteger:
        ReadIntegerProp(instance, p);
        return;
    case tkEnumeration:
        ReadEnumProp(instance, p);
        return;
    case tkSet:
        ReadSetProp(instance, p);
        return;
    case tkChar:
    case tkWChar:
        ReadCharProp(instance, p);
        return;
    case tkFloat:
        if (!IsFloatValue(v)) ValueProblem("is not a number");
        SetFloatProp(instance, p, FValues->ReadFloat());
        return;
    case tkString:
    case tkLString:
        if (!IsStringValue(v)) ValueProblem("is not a string");
        // The wide type is converted through ReadString; the other string types are taken as raw
        // bytes. ReadCharProp makes the same distinction.
        if (v == vaWString)
            SetStrProp(instance, p, FValues->ReadString());
        else
            SetStrProp(instance, p, FValues->ReadRawString());
        return;
    case tkWString:
        if (!IsStringValue(v)) ValueProblem("is not a string");
        SetWideStrProp(instance, p, FValues->ReadWideString());
        return;
    case tkMethod:
        ReadMethodProp(instance, p);
        return;
    case tkClass:
        ReadClassProp(instance, p, name, where);
        return;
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
        // A 64-bit property can hold any integer the stream can, so there is no range to check.
        if (t == TypeInfoInt64()) {
            SetInt64Prop(instance, p, FValues->ReadInt64());
            return;
        }
        // Read from a copy: if the range check fails, the message still finds the value at the
        // real reader's position.
        TValueReader peek = *FValues;
        value = peek.ReadInt64();
        // An unsigned 32-bit type takes its values as they are and as their signed bit pattern.
        const bool unsigned32 = d.OrdType == otULong && d.MinValue == INT32_MIN && d.MaxValue == INT32_MAX;
        // For such a type the limits are -2147483648 and 4294967295, since the type record itself
        // holds signed limits. For others the record's own limits apply.
        const Int64 low = unsigned32 ? INT32_MIN : d.MinValue;
        const Int64 high = unsigned32 ? Int64(UINT32_MAX) : d.MaxValue;
        if (value < low || value > high) {
            ValueProblem("is outside the range " + std::to_string(low) + ".." + std::to_string(high) +
                         " of " + t->Name.Str());
        }
        *FValues = peek;
    } else if (v == vaIdent && !d.Idents.empty()) {
        // Types with registered names also take a name in place of a number; IdentToInt translates
        // it, and an unknown name is refused.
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
    // Keeps the low 32 bits: 4294967295 and -1 both arrive as -1, the same bit pattern for an
    // unsigned property.
    SetOrdProp(instance, p, static_cast<Integer>(static_cast<std::uint32_t>(value)));
}

void TReaderEngine::ReadEnumProp(TPersistent* instance, PPropInfo p) {
    PTypeInfo t = p->PropType;
    const TValueType v = FValues->NextValue();
    // The short way for the plain Boolean type. Other enumerations go by name below, even when the
    // stream holds vaFalse or vaTrue.
    if (t == TypeInfoBoolean() && (v == vaFalse || v == vaTrue)) {
        FValues->ReadValue();
        SetOrdProp(instance, p, v == vaTrue ? 1 : 0);
        return;
    }
    if (IsIdentValue(v)) {
        TValueReader peek = *FValues;
        // A negative result means that the type has no element of that name. The real reader has
        // not moved then, so ValueProblem can describe the value.
        const Integer value = GetEnumValue(t, ReadIdentView(peek));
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
    Cardinal bits = 0;
    // The elements follow as strings, and an empty one ends the set; a set without elements stores
    // 0.
    for (;;) {
        const std::string_view e = FValues->ReadStr();
        if (e.empty()) break;
        Integer ord = -1;
        // Elements of an enumeration are looked up by name, those of an integer range are parsed
        // as numbers and checked against its limits. Without a known element type ord stays -1 and
        // the element is refused.
        if (comp != nullptr && comp->Kind == tkEnumeration) {
            ord = GetEnumValue(comp, e);
        } else if (comp != nullptr) {
            Integer n = 0;
            if (TryStrToInt(e, n) && n >= comp->Data.MinValue && n <= comp->Data.MaxValue) ord = n;
        }
        // The set is kept in 32 bits, so an ordinal above 31 has no place. The problem is raised
        // directly because the reader is already inside the set and ValueProblem would describe
        // whatever comes next.
        if (ord < 0 || ord > 31) {
            throw EReadProblem(TReadProblemKind::InvalidValue,
                               "set element " + std::string(e) + " is not an element of " +
                                   (comp ? comp->Name.Str() : std::string("the set's type")));
        }
        // Ordinals 0 and 3 give 1 + 8 = 9. An element named twice changes nothing.
        bits |= 1u << ord;
    }
    SetOrdProp(instance, p, static_cast<Integer>(bits));
}

void TReaderEngine::ReadCharProp(TPersistent* instance, PPropInfo p) {
    PTypeInfo t = p->PropType;
    const TValueType v = FValues->NextValue();
    if (!IsStringValue(v)) ValueProblem("is not a single character");
    TValueReader peek = *FValues;
    // Stays -1 when the string does not have exactly one character, which the range check below
    // then refuses.
    Integer code = -1;
    if (t->Kind == tkWChar || v == vaWString) {
        const WideString w = peek.ReadWideString();
        if (w.size() == 1) code = w[0];
    } else {
        const std::string_view s = peek.ReadRawString();
        // The cast keeps a byte such as 233 from becoming -23 where char is signed.
        if (s.size() == 1) code = static_cast<unsigned char>(s[0]);
    }
    if (code < t->Data.MinValue || code > t->Data.MaxValue)
        ValueProblem("is not a single character of " + t->Name.Str());
    *FValues = peek;
    SetOrdProp(instance, p, code);
}

void TReaderEngine::ReadMethodProp(TPersistent* instance, PPropInfo p) {
    const TValueType v = FValues->NextValue();
    // nil clears the event, which matters for an inherited component that already had a handler.
    if (v == vaNil) {
        FValues->ReadValue();
        SetMethodProp(instance, p, TMethod{});
        return;
    }
    if (v != vaIdent) ValueProblem("is not a method name");
    TValueReader peek = *FValues;
    const std::string_view name = ReadIdentView(peek);
    TClass rootClass = FRoot->ClassType();
    // Handlers are looked up in the root's class, whichever component the event belongs to.
    const TMethodInfo* m = rootClass->FindMethod(name);
    if (m == nullptr) {
        throw EReadProblem(TReadProblemKind::MethodNotFound, "method " + std::string(name) +
                                                                 " is not a published method of " +
                                                                 rootClass->ClassName().Str());
    }
    // Compares type records by address: the method must have been published with the very event
    // type of the property, not with one that merely looks alike.
    if (m->Signature != p->PropType) {
        throw EReadProblem(TReadProblemKind::InvalidValue,
                           "method " + m->Name.Str() + " of " + rootClass->ClassName().Str() + " is a " +
                               m->Signature->Name.Str() + " and does not fit the event, a " +
                               p->PropType->Name.Str());
    }
    *FValues = peek;
    // The published record is shared by all instances of the class, so a copy is made and pointed
    // at this root.
    TMethod bound = m->Prototype;
    bound.Data = FRoot;
    SetMethodProp(instance, p, bound);
}

// A class property takes nil, the name of a component or a collection. Other objects inside a
// component are written with dotted names and are reached by ReadPropertyValue instead.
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
        // Noted even when the component already exists; references are set together in Finish,
        // because a name may stand in the file before the object it names. A setter that runs
        // during the read therefore cannot count on other references being set.
        FFixups.push_back({instance, p, FComponent, reference, name, PartsText(), where});
        return;
    }
    case vaCollection: {
        // The cast gives null for an empty property as well as for an object that is no
        // collection.
        auto* collection = dynamic_cast<TCollection*>(GetObjectProp(instance, p));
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
    Enter(Here());
    FValues->ReadValue();
    collection->BeginUpdate();
    try {
        // The items in the file replace what the collection held, including items from its
        // constructor or from an earlier form.
        collection->Clear();
        int index = 0;
        while (!FValues->EndOfList()) {
            if (IsIntegerValue(FValues->NextValue())) FValues->ReadInt64(); // the item's order: not kept
            TCollectionItem* item = collection->Add();
            FValues->ReadListBegin();
            // While an item is read, problems are reported with a path such as
            // "Grid1.Columns[2].Title".
            FParts.push_back({name, index});
            try {
                TPropSequence& sequence = FSequences[item->ClassType()];
                for (std::size_t slot = 0; !FValues->EndOfList(); ++slot) ReadProperty(item, &sequence, slot);
            } catch (...) {
                // The item's own problem has its message by now. The part must go before the
                // exception reaches the ReadProperty of the collection, which builds its path from
                // what is left in FParts.
                FParts.pop_back();
                throw;
            }
            FParts.pop_back();
            FValues->ReadListEnd();
            ++index;
        }
        FValues->ReadListEnd();
    } catch (...) {
        // Unlike a failed child object, a failed collection may be stepped over by ReadProperty,
        // so the update lock and the depth have to be released on this path too.
        collection->EndUpdate();
        --FDepth;
        throw;
    }
    collection->EndUpdate();
    --FDepth;
}

// ---------------------------------------------------------------------------------------------------
// Skipping: whatever is stepped over still counts its property names and object heads, so that the
// lines of everything after it stay right.

void TReaderEngine::SkipValueCounting(int depth) {
    // This depth is counted from the skipped value and apart from FDepth; it bounds the recursion
    // of the skip itself.
    if (depth >= MaxFormNestingDepth)
        FValues->Error("values nest deeper than " + std::to_string(MaxFormNestingDepth) + " levels");
    switch (FValues->NextValue()) {
    case vaList:
        // A list is walked item by item instead of being skipped in one go, since a collection
        // inside it would hold names to count.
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
                // Property names inside an item count as events, the item itself does not;
                // ReadCollection counts the same way.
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

// The caller has read and counted this object's head. What follows are two lists, properties and
// then children, each with its own end mark.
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
    // "Form2.Timer1" splits into "Form2" and "Timer1"; a name without a dot is all first part and
    // leaves the rest empty.
    const auto dot = name.find('.');
    const std::string_view first = name.substr(0, dot);
    const std::string_view rest = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    // The root answers to its name in the file and to its real name. This comes before the global
    // search, or in a second copy of Form1, now named Form1_1, a reference to "Form1" would reach
    // the first copy.
    if (SameText(first, FStreamRootName) || SameText(first, FRoot->GetName()))
        return FindNestedComponent(FRoot, rest);
    if (TComponent* c = FRoot->FindComponent(first)) return FindNestedComponent(c, rest);
    return FindNestedComponent(FindGlobalComponent(first), rest);
}

// The order matters: references that can be resolved are set, the others are put on the global
// list, and then Loaded runs, so that a component finds its references in place when Loaded is
// called.
void TReaderEngine::Finish() {
    std::vector<TGlobalFixup> waiting;
    for (const TFixup& f : FFixups) {
        TComponent* target = ResolveLocal(f.Name);
        // Not an error: the name may belong to a form that is read later. The reference is split
        // at the first dot into the root to wait for and the path inside it.
        if (target == nullptr) {
            const auto dot = f.Name.find('.');
            waiting.push_back(
                {FRoot, f.Holder, f.Instance, f.Prop, AnsiString(f.Name.substr(0, dot)),
                 dot == std::string_view::npos ? AnsiString() : AnsiString(f.Name.substr(dot + 1)),
                 FSession});
            continue;
        }
        try {
            // The setter may refuse the component. Path and place were saved with the fixup, since
            // FParts and the position have long moved on.
            SetObjectProp(f.Instance, f.Prop, target);
        } catch (const Exception& e) {
            Problem(TReadProblemKind::InvalidValue,
                    ComponentPath(f.Holder) + "." + f.Parts + AnsiString(f.PropertyName), e.Message(),
                    f.Where);
        }
    }
    FFixups.clear();
    AddGlobalFixups(waiting);
    for (TComponent* c : FLoaded) c->Loaded();
    FCommitted = true;
    // Others may have waited for this root.
    FixupReferencesTo(FRoot, FRoot->GetName());
    // A renamed root is also offered under the name it has in the file, which other forms may use
    // for it.
    if (!SameText(FStreamRootName, FRoot->GetName())) FixupReferencesTo(FRoot, FStreamRootName);
    GlobalFixupReferences();
}

// Takes back what the read recorded: fixups, fields, created components, state flags and the
// root's name. Property values written to components that existed before are not recorded and
// stay. Being noexcept, it ends the program if an exception escapes.
void TReaderEngine::Rollback() noexcept {
    // First, because the waiting entries point at components that are freed below.
    RemoveSessionFixups(FSession);
    if (FRoot == nullptr) return;
    if (FRootCreated) {
        // The components made by the read are owned by the root and go with it, so nothing else
        // needs undoing.
        Free(FRoot);
        FRoot = nullptr;
        return;
    }
    // Backwards, so that a field bound twice ends with its oldest value: nil, then A, then B goes
    // back to A and then to nil. It also happens before anything is freed, so no field is left
    // with a freed component.
    for (auto it = FBound.rbegin(); it != FBound.rend(); ++it) it->Field->Accessor->Set(FRoot, it->Previous);
    // A setter may have freed or moved a component that the read made; free only those the root still owns.
    std::unordered_set<TComponent*> owned(FRoot->ComponentList().begin(), FRoot->ComponentList().end());
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
        if (owned.count(*it) != 0) Free(*it);
    }
    // Puts back just the three flags that belong to loading; changes to the other flags are kept.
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

} // namespace detail

// ---------------------------------------------------------------------------------------------------
// TReader

TReader::TReader(TReadOptions options)
    : FEngine(std::make_unique<detail::TReaderEngine>(*this, std::move(options))) {}

// Defined here because the unique_ptr must see the complete engine class to delete it.
TReader::~TReader() = default;

// The format is told from the data, and the name is left empty so that the file name from the
// options is used.
TComponent* TReader::ReadRootComponent(std::string_view data, TComponent* root) {
    const TFormSource form{data, {}, sofUnknown};
    return ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
}

TComponent* TReader::ReadRootComponents(std::span<const TFormSource> forms, TComponent* root) {
    // One read per reader: what a read records belongs to it alone.
    FEngine = std::make_unique<detail::TReaderEngine>(*this, FEngine->FOptions);
    // Empty until the engine has its root; ReadRoot sets it, so that objects can ask for it while
    // they are read.
    FRoot = nullptr;
    TComponent* result = FEngine->Read(forms, root);
    FRoot = result;
    return result;
}

// Called by an object for each value it stores itself; all calls but the one for the wanted name
// do nothing. The name is emptied before readData runs, which marks the value as claimed and keeps
// later calls from matching. Without a read procedure it stays unclaimed and is reported as an
// unknown property.
void TReader::DefineProperty(std::string_view name, const TReaderProc& readData, const TWriterProc&, bool) {
    if (FEngine->FDefinedName.empty() || !readData || !SameText(name, FEngine->FDefinedName)) return;
    FEngine->FDefinedName = {};
    readData(*this);
}

void TReader::DefineBinaryProperty(std::string_view name, const TBinaryReadProc& readData,
                                   const TBinaryWriteProc&, bool) {
    if (FEngine->FDefinedName.empty() || !readData || !SameText(name, FEngine->FDefinedName)) return;
    FEngine->FDefinedName = {};
    // The value type is checked once the name has matched; a mismatch is then reported as an
    // invalid value and not as an unknown property.
    if (NextValue() != vaBinary) FEngine->ValueProblem("is not binary data");
    readData(FEngine->Values().ReadBinary());
}

TComponent* TReader::GetParent() const {
    return FEngine->FParent;
}

const TReadOptions& TReader::Options() const {
    return FEngine->FOptions;
}

TValueType TReader::NextValue() const {
    return FEngine->Values().NextValue();
}

bool TReader::EndOfList() const {
    return FEngine->Values().EndOfList();
}

void TReader::ReadListBegin() {
    if (NextValue() != vaList) FEngine->ValueProblem("is not a list");
    FEngine->Values().ReadValue();
}

void TReader::ReadListEnd() {
    // vaNull is the end mark of a list. Anything else means that the object read fewer items than
    // the form holds, and the message shows the next one.
    if (NextValue() != vaNull) {
        throw EReadProblem(TReadProblemKind::InvalidValue,
                           "the list goes on with " + FEngine->Describe() + " where its end was expected");
    }
    FEngine->Values().ReadValue();
}

Integer TReader::ReadInteger() {
    if (!IsIntegerValue(NextValue())) FEngine->ValueProblem("is not an integer");
    // The range is checked on a copy, so a value such as 3000000000 can still be described and
    // skipped; ReadInt64 accepts it.
    TValueReader peek = FEngine->Values();
    const Int64 v = peek.ReadInt64();
    if (v < INT32_MIN || v > INT32_MAX) FEngine->ValueProblem("is outside the 32-bit range");
    FEngine->Values() = peek;
    return static_cast<Integer>(v);
}

Int64 TReader::ReadInt64() {
    if (!IsIntegerValue(NextValue())) FEngine->ValueProblem("is not an integer");
    return FEngine->Values().ReadInt64();
}

bool TReader::ReadBoolean() {
    const TValueType v = NextValue();
    if (v != vaFalse && v != vaTrue) FEngine->ValueProblem("is not a Boolean");
    return FEngine->Values().ReadBoolean();
}

AnsiString TReader::ReadString() {
    if (!IsStringValue(NextValue())) FEngine->ValueProblem("is not a string");
    return FEngine->Values().ReadString();
}

WideString TReader::ReadWideString() {
    if (!IsStringValue(NextValue())) FEngine->ValueProblem("is not a string");
    return FEngine->Values().ReadWideString();
}

AnsiString TReader::ReadIdent() {
    const TValueType v = NextValue();
    // nil and null pass as identifiers here, unlike in IsIdentValue, which serves enumeration
    // properties.
    if (!IsIdentValue(v) && v != vaNil && v != vaNull) FEngine->ValueProblem("is not an identifier");
    return FEngine->Values().ReadIdent();
}

Extended TReader::ReadFloat() {
    if (!IsFloatValue(NextValue())) FEngine->ValueProblem("is not a number");
    return FEngine->Values().ReadFloat();
}

char TReader::ReadChar() {
    const TValueType v = NextValue();
    // A wide string is refused, because the single character is taken from the raw bytes.
    if (v != vaString && v != vaLString && v != vaUTF8String)
        FEngine->ValueProblem("is not a single character");
    TValueReader peek = FEngine->Values();
    const std::string_view s = peek.ReadRawString();
    if (s.size() != 1) FEngine->ValueProblem("is not a single character");
    FEngine->Values() = peek;
    return s[0];
}

void TReader::SkipValue() {
    FEngine->SkipValue();
}

// ---------------------------------------------------------------------------------------------------
// Entry points

TComponent* ReadComponentFromText(std::string_view text, TComponent* root, const TReadOptions& options) {
    TReader reader(options);
    // The format is stated, so binary data passed here is parsed as text and fails there instead
    // of being detected.
    const TFormSource form{text, options.FileName, sofText};
    return reader.ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
}

TComponent* ReadComponentFromBinary(std::string_view data, TComponent* root, const TReadOptions& options) {
    TReader reader(options);
    const TFormSource form{data, options.FileName, sofBinary};
    return reader.ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
}

} // namespace vcl
