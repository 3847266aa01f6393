// The component reader's engine, shared by its parts: ReaderEngine.cpp walks the stream (objects,
// places, skipping, the end of a read and its rollback), ReaderProperties.cpp reads one property of
// each kind, Reader.cpp is the public TReader over it. Internal to the platform library.
#pragma once

#include <vcl/Collections.h>
#include <vcl/Filer.h>
#include <vcl/StandIns.h>

#include "StreamedData.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vcl::detail {

// A problem found while reading a value or making an object; the reader gives it its place (component,
// property, line) and either reports it to OnError and steps over it, or raises it.
class EReadProblem : public EReadError {
public:
    EReadProblem(TReadProblemKind kind, std::string what) : EReadError(std::move(what)), FKind(kind) {}
    TReadProblemKind Kind() const { return FKind; }

private:
    TReadProblemKind FKind;
};

// The exceptions that end a read, already with their place; nothing wraps them again.
VCL_EXCEPTION(EReadFailed, EReadError);
VCL_EXCEPTION(EClassNotFoundFailed, EClassNotFound);

inline bool IsIntegerValue(TValueType t) {
    return t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64;
}
inline bool IsStringValue(TValueType t) {
    return t == vaString || t == vaLString || t == vaUTF8String || t == vaWString;
}
// The bytes of a string value as the platform's text, UTF-8. A string of an ANSI form file ('Caf'#233)
// holds bytes that are no UTF-8; each of them is taken as its Latin-1 character, as AnsiToWide takes it
// for a wide property, so that the text shows the characters the file meant. UTF-8 stays as it is.
inline AnsiString TextOfBytes(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return WideToAnsi(AnsiToWide(bytes));
    return AnsiString(bytes);
}
inline bool IsFloatValue(TValueType t) {
    return IsIntegerValue(t) || t == vaExtended || t == vaSingle || t == vaDate || t == vaCurrency;
}
inline bool IsIdentValue(TValueType t) {
    return t == vaIdent || t == vaFalse || t == vaTrue;
}

// Consumes an identifier value (vaIdent, vaFalse, vaTrue) and returns its text.
inline std::string_view ReadIdentView(TValueReader& r) {
    switch (r.ReadValue()) {
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    default:
        return r.ReadStr();
    }
}

inline std::string Quoted(std::string_view s) {
    const bool cut = s.size() > 40;
    if (cut) s = s.substr(0, 40);
    std::string out = "'";
    for (char c : s) {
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

inline std::string NumberText(Extended v) {
    try {
        return Extended80ToText(ExtendedToExtended80(v));
    } catch (const Exception&) {
        return "(not a finite number)";
    }
}

// How a message speaks of the value at the reader's position: "value 'abc'", "value 12", "a list".
inline std::string DescribeValue(TValueReader r) {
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
        return "a damaged value";
    }
}

// Restores a saved value when the scope ends.
template <class T>
class TRestore {
public:
    TRestore(T& place, T value) : FPlace(place), FSaved(place) { FPlace = std::move(value); }
    ~TRestore() { FPlace = std::move(FSaved); }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& FPlace;
    T FSaved;
};

class TReaderEngine {
public:
    TReaderEngine(TReader& outer, TReadOptions options)
        : FOuter(outer), FOptions(std::move(options)), FKeep(FOptions.KeepUnknown) {}

    TComponent* Read(std::span<const TFormSource> forms, TComponent* root);

    // --- used by TReader's value methods
    TValueReader& Values() {
        if (!FValues) throw EInvalidOperation("The reader is not reading a form");
        return *FValues;
    }
    [[noreturn]] void ValueProblem(const std::string& what) {
        throw EReadProblem(TReadProblemKind::InvalidValue, Describe() + " " + what);
    }
    std::string Describe() { return DescribeValue(Values()); }
    void SkipValue() { SkipValueCounting(0); }

    TReader& FOuter;
    TReadOptions FOptions;
    TComponent* FRoot = nullptr;
    TComponent* FParent = nullptr;
    // The name of a property that no class publishes, while DefineProperties is asked for it; emptied
    // by the handler that claims it.
    std::string_view FDefinedName;

private:
    // Where something is: the form, the number of the event (object head or property name) in it, and
    // the byte offset in the stream.
    struct TWhere {
        std::size_t Source = 0;
        std::size_t Event = 0;
        std::size_t Offset = 0;
    };
    struct TSource {
        AnsiString Name;
        std::string_view Text; // the text form; empty when the form was binary
        std::string_view Data; // what the value reader reads
        // The stream itself, when the objects keep what the file had: their data point into it.
        std::shared_ptr<const RawByteString> Kept;
        std::size_t Start = 0; // where the TPF0 signature is
        std::vector<int> Lines;
        bool LinesCounted = false;
    };
    // A part of a property path that is no property name of its own: an item of a collection.
    struct TPathPart {
        std::string_view Name;
        int Index;
    };
    struct TFixup {
        TPersistent* Instance;
        PPropInfo Prop;
        TComponent* Holder;
        std::string_view Name; // the reference, as in the stream ("Timer1", "Form2.Timer1")
        std::string_view PropertyName;
        AnsiString Parts; // "Columns[2]." when the property belongs to a collection item
        TWhere Where;
    };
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
    TComponent* MakeComponent(const TObjectHeader& h, bool& created, const TWhere& where);
    TComponent* MakeStandInRoot(const TObjectHeader& h, const TWhere& where);
    void BindField(TComponent* c, std::string_view name, const TWhere& where);
    // How the properties of an object are taken: all through the type information, or, for a
    // placeholder, all kept but Left, Top, Width and Height.
    enum class TTake { Published, KeepAllButBounds };
    void ReadProperties(TPersistent* instance, TTake take = TTake::Published);
    void ReadChildren(TComponent* parent);
    void Touch(TComponent* c);
    bool AlreadyLoaded(TComponent* c);
    void AddLoaded(TComponent* c);

    // --- properties
    // slot: the property's place in the object's list (the class finds the names of its forms by it);
    // data: where the file's order and kept values go when the reader keeps the unknown (else nil);
    // merge: data held properties before (a later form of the same read), so a name may come again.
    void ReadProperty(TPersistent* instance, std::size_t slot, TStreamedData* data, bool merge, TTake take);
    // False (only when keeping the unknown) when the property is not taken: FKeepKind says why.
    bool ReadPropertyValue(TPersistent* instance, std::string_view name, const TWhere& where,
                           std::size_t slot);
    bool ReadPropValue(TPersistent* instance, PPropInfo p, std::string_view name, const TWhere& where);
    void ReadIntegerProp(TPersistent* instance, PPropInfo p);
    void ReadEnumProp(TPersistent* instance, PPropInfo p);
    void ReadSetProp(TPersistent* instance, PPropInfo p);
    void ReadCharProp(TPersistent* instance, PPropInfo p);
    bool ReadMethodProp(TPersistent* instance, PPropInfo p);
    void ReadClassProp(TPersistent* instance, PPropInfo p, std::string_view name, const TWhere& where);
    void ReadCollection(TCollection* collection, std::string_view name);

    // --- keeping the unknown
    void Record(TStreamedData& data, bool merge, std::string_view name, std::size_t valueStart, bool kept);
    void Keep(TStreamedData& data, bool merge, TPersistent* instance, std::string_view name,
              std::size_t valueStart, TStandInKind kind, const TWhere& where);
    void Note(TStandInKind kind, const AnsiString& className, const AnsiString& path, const TWhere& where);
    static AnsiString FileClassOf(const TPersistent* instance);

    // --- skipping
    void SkipValueCounting(int depth);
    void SkipObjectBody(int depth);

    // --- the end
    void Finish();
    TComponent* ResolveLocal(std::string_view name) const;
    void Rollback() noexcept;

    std::deque<TSource> FSources;
    std::deque<RawByteString> FBuffers; // streams converted from text; the views above point into them
    std::optional<TValueReader> FValues;
    std::size_t FSourceIndex = 0;
    std::size_t FEvent = 0;
    int FDepth = 0;

    AnsiString FStreamRootName;
    bool FRootCreated = false;
    AnsiString FRootOldName;
    TComponentState FRootOldState;
    TComponent* FComponent = nullptr; // the component whose properties (or sub-objects') are read
    std::vector<TPathPart> FParts;

    std::vector<TComponent*> FCreated;
    std::vector<TComponent*> FLoaded;
    // The same, as a set, made when the first inherited object asks whether its component is in it.
    std::unordered_set<TComponent*> FLoadedSet;
    bool FLoadedSetMade = false;
    std::vector<TTouched> FTouched; // existing components whose state the read set
    std::vector<TBoundField> FBound;
    std::vector<TFixup> FFixups;
    // The classes this read has looked up by name: a form names few classes, many times each.
    struct TClassSeen {
        std::size_t Hash;
        std::string_view Name; // a view into the stream, which lives as long as the read
        TClass Class;
    };
    std::vector<TClassSeen> FClassesSeen;
    TClass ClassNamed(std::string_view name);
    std::uint64_t FSession = 0;
    bool FCommitted = false;

    // Keeping the unknown (TReadOptions::KeepUnknown)
    bool FKeep = false;
    TStandInKind FKeepKind = TStandInKind::Property;
    TTake FMadeTake = TTake::Published; // how MakeComponent's component takes its properties
    // Inside an object that stands in for one whose form is not at hand (an inline frame, an inherited
    // object not found): the objects there are the frame's, made anew, with names of the frame's own.
    int FFrameDepth = 0;
    std::size_t FObjectNumber = 0;                   // the objects of the read, numbered in the file's order
    bool FMadeFrame = false;                         // MakeComponent's component opens such a scope
    TPlaceholderChildren* FParentChildren = nullptr; // the list of the placeholder being read into
    TComponent* FParentHolder = nullptr;             // the placeholder that owns that list
};

} // namespace vcl::detail
