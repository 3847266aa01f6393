// Reading form files into live components and writing components back.
//
// The value layer (Streaming.h) knows the two spellings of a form file; this header gives the values
// their meaning for components: classes from the class registry, properties through the type
// information, references to other components by name, event handlers by the name of the root's
// published method, and the loading state around it all.
//
// Reading one form (ReadComponentFromText, ReadComponentResFile, ReadComponentRes):
//
//   1. The root is the component given, or a new one of the registered class that the form names. It
//      takes the form's name (made unique among the global roots with _1, _2 ...).
//   2. Every object of the form becomes a component of its registered class, owned by the root, named
//      as in the form and given the enclosing object as its parent (SetParentComponent). A published
//      field of the root with the component's name is bound to it.
//   3. Every component read carries csLoading from its creation until its Loaded, and csReading while
//      its own properties are read (not while its children are).
//   4. Properties are assigned through the type information in file order. "Font.Name" walks through
//      the object that Font holds; a name that a class does not publish goes to its DefineProperties
//      (TStrings stores its lines as "Strings").
//   5. References to components are fixed up when the whole form is read, so a form may name a
//      component defined further down. A reference to a component of another root ("Form2.Timer1")
//      is fixed up at once when that root can be found (FindGlobalComponent), else when a root of that
//      name is read later or when GlobalFixupReferences finds it.
//   6. Loaded is called on every component read, the root first, in the order of creation.
//
// A read that fails frees every component it created, unbinds the fields it bound and gives the root
// back its name and state; properties of the root that were already assigned keep their new values
// (see docs/component-streaming.md).
//
// Errors: a syntax error in a text raises EParserError; a class that is not registered raises
// EClassNotFound; an unknown property, a value of the wrong kind, a name that a type lacks, an integer
// out of range, a method that the root does not publish or that does not fit the event raise EReadError.
// Each message names the component, the property and the line of the text (the offset in a binary
// stream): "Form1.Edit1.MaxLength: value 'abc' is not an integer (line 12)". TReadOptions::OnError
// lets the caller step over such problems instead.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <vcl/Classes.h>
#include <vcl/Resources.h>
#include <vcl/Streaming.h>

namespace vcl {

class TCollection;
class TReader;
class TWriter;

using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;
// Binary properties get and give their bytes whole.
using TBinaryReadProc = std::function<void(std::string_view bytes)>;
using TBinaryWriteProc = std::function<void(RawByteString& bytes)>;

// What TReader and TWriter have in common: the root being read or written, and the hook through which
// an object stores data of its own beside its published properties (TPersistent::DefineProperties).
class TFiler {
public:
    TFiler() = default;
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    virtual ~TFiler() = default;

    // Declares a property that the object reads and writes itself. The reader calls readData when the
    // form holds a property of that name (matched without regard to case) for this object; the writer
    // writes the name and calls writeData when hasData is true.
    virtual void DefineProperty(std::string_view name, const TReaderProc& readData,
                                const TWriterProc& writeData, bool hasData) = 0;
    // The same for a property stored as binary data ("{0A1B...}" in the text).
    virtual void DefineBinaryProperty(std::string_view name, const TBinaryReadProc& readData,
                                      const TBinaryWriteProc& writeData, bool hasData) = 0;

    // The root whose form is being read or written; it owns every component read and it is where
    // references and event handlers are looked up.
    TComponent* GetRoot() const { return FRoot; }
    TComponent* GetLookupRoot() const { return FRoot; }

protected:
    TComponent* FRoot = nullptr;
};

// ---------------------------------------------------------------------------------------------------
// Reading

enum class TReadProblemKind {
    ClassNotFound,    // the form names a class that is not registered; skipping drops the object
    PropertyNotFound, // the object has no published property of that name and does not define one
    InvalidValue,     // the value does not suit the property, or its setter refused it
    MethodNotFound,   // an event names a method that the root does not publish
};

// A problem that the reader can step over.
struct TReadProblem {
    TReadProblemKind Kind = TReadProblemKind::InvalidValue;
    // The whole sentence, as the exception would carry it.
    AnsiString Message;
    // Where: "Form1.Edit1.MaxLength", or "Form1.Edit1" for a problem of the object itself.
    AnsiString Path;
    // The line of the text (of the property or the object's head); 0 when the form was binary.
    int Line = 0;
};

// What a reader that keeps the unknown stood in for (TReadOptions::KeepUnknown).
enum class TStandInKind {
    RootClass, // the root's class is not registered: read as a form (or a frame) of the file's class name
    Class,     // an object of a class that is not registered: read as a placeholder
    Inherited, // an inherited object whose ancestor is not at hand: read as an object of its own
    Property,  // a property that the object does not have: kept
    Value,     // a value that the property does not take: kept
    Method,    // an event naming a method that the root does not have: kept as a name, not called
};

struct TStandInNote {
    TStandInKind Kind = TStandInKind::Class;
    // The class that the file names (of the object that holds the property, for the last three kinds).
    AnsiString ClassName;
    // "Form1.Grid1", or "Form1.Grid1.FixedCols" for a property.
    AnsiString Path;
    // The file (TReadOptions::FileName or the source's name) and the line of the object's head or the
    // property; 0 when the form was binary. For a binary form, Offset is their place in its stream
    // (as the reader's messages give it), else 0.
    AnsiString FileName;
    int Line = 0;
    std::size_t Offset = 0;
};

struct TReadOptions {
    // Shown in messages: "(Unit1.dfm, line 12)". ReadComponentResFile uses the path when this is empty.
    AnsiString FileName;
    // Told of every problem that can be stepped over. Returning true skips the property (or, for a
    // class that is not found, the object with its children) and reads on; returning false, or no
    // callback, raises the exception.
    std::function<bool(const TReadProblem&)> OnError;
    // Reads what the program does not know instead of failing on it, and keeps it for writing the
    // component again (StandIns.h): a root of an unregistered class becomes a form of the nearest kind,
    // an object of an unregistered class a placeholder, an inherited object without its ancestor an
    // object of its own. A property that an object lacks, a value that its type lacks and an event
    // naming a method that the root lacks are kept as the file had them. Every component read
    // remembers the order of its properties and the flags of its head, so that writing it without
    // changes gives the file again (see docs/component-streaming.md).
    bool KeepUnknown = false;
    // Told of each such stand-in, when KeepUnknown is set.
    std::function<void(const TStandInNote&)> OnStandIn;
};

// One form of a multi-form read (InitInheritedComponent reads an ancestor's form and its descendant's
// into one root).
struct TFormSource {
    std::string_view Data; // text or TPF0, bare or behind a form resource header
    AnsiString Name;       // for messages: a file name, "resource TFORM1"
    // sofText or sofBinary; sofUnknown: told by the first bytes (TestStreamFormat).
    TStreamOriginalFormat Format = sofUnknown;
};

namespace detail {
class TReaderEngine;
}

class TReader final : public TFiler {
public:
    explicit TReader(TReadOptions options = {});
    ~TReader() override;

    // Reads one form (text or binary, told apart by its first bytes) into root, or into a new root of
    // the registered class that the form names when root is nil. Returns the root; a root made here
    // belongs to the caller.
    TComponent* ReadRootComponent(std::string_view data, TComponent* root);
    // Reads several forms into the same root in turn and finishes them together: references are fixed
    // up and Loaded is called once, after the last form. A component that a later form names with
    // "inherited" is the one an earlier form created.
    TComponent* ReadRootComponents(std::span<const TFormSource> forms, TComponent* root);

    // --- For DefineProperties handlers. Each Read call consumes one value; a value of another kind
    // raises EReadError naming the property ("value 12 is not a string").
    void DefineProperty(std::string_view name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(std::string_view name, const TBinaryReadProc& readData,
                              const TBinaryWriteProc& writeData, bool hasData) override;
    // The component whose children are being read (their parent).
    TComponent* GetParent() const;
    const TReadOptions& Options() const;

    TValueType NextValue() const;
    bool EndOfList() const;
    void ReadListBegin();
    void ReadListEnd();
    Integer ReadInteger();
    Int64 ReadInt64();
    bool ReadBoolean();
    AnsiString ReadString(); // any string kind as UTF-8 (bytes that are no UTF-8 as Latin-1)
    WideString ReadWideString();
    AnsiString ReadIdent();
    Extended ReadFloat();
    char ReadChar(); // a string of one byte
    void SkipValue();

private:
    friend class detail::TReaderEngine;
    std::unique_ptr<detail::TReaderEngine> FEngine;
};

// The form in text into root (nil: a new root of the class that the form names); returns the root.
TComponent* ReadComponentFromText(std::string_view text, TComponent* root = nullptr,
                                  const TReadOptions& options = {});
// A bare TPF0 stream or the content of a binary form file (resource header first).
TComponent* ReadComponentFromBinary(std::string_view data, TComponent* root = nullptr,
                                    const TReadOptions& options = {});
// A form file on disk, binary or text (told apart by its first bytes). Raises EReadError when the file
// cannot be read or is neither.
TComponent* ReadComponentResFile(const std::string& path, TComponent* root = nullptr,
                                 const TReadOptions& options = {});
// The form stored as the RCDATA resource resName of a module (nullptr: the program's). Raises
// EResNotFound when the module has no such resource.
TComponent* ReadComponentRes(HMODULE module, std::string_view resName, TComponent* root = nullptr,
                             const TReadOptions& options = {});
// Reads into instance the form resources of its class and of its ancestors below rootAncestor, the
// farthest ancestor's first, all in one read (Loaded once, after the last). Each resource is named after
// its class in capitals ("TFORM1") and is looked up in the module that holds the class, then in every
// registered module. False when none of the classes has a resource. Call it on a fully constructed
// object: in a base class's constructor the object is not yet of its final class.
bool InitInheritedComponent(TComponent* instance, TClass rootAncestor, const TReadOptions& options = {});

// ---------------------------------------------------------------------------------------------------
// References between roots

// Finds a root (a form, a data module) by name; the forms unit registers one for the screen's forms.
using TFindGlobalComponent = TComponent* (*)(std::string_view name);
void RegisterFindGlobalComponent(TFindGlobalComponent find);
void UnregisterFindGlobalComponent(TFindGlobalComponent find);
// Asks every registered function, in the order of registration; nil when none knows the name.
TComponent* FindGlobalComponent(std::string_view name);

// Fixes up every waiting reference whose root can now be found. References that cannot be assigned
// (the setter refuses the component) are dropped; the first such error is raised after the pass.
void GlobalFixupReferences();
// Adds to names the names of the roots that references of root's components are waiting for.
void GetFixupReferenceNames(TComponent* root, TStrings& names);
// Drops the waiting references of root's components: all of them, or those waiting for rootName.
void RemoveFixupReferences(TComponent* root, std::string_view rootName = {});
// The number of references waiting for a root, for tools and tests.
int PendingFixupCount();
// Drops every waiting reference (the finders stay registered); for tests.
void ResetGlobalFixups();

// ---------------------------------------------------------------------------------------------------
// Writing

class TWriter final : public TFiler {
public:
    TWriter() = default;

    // The bare TPF0 stream of root: its published properties whose stored rule holds and whose value
    // differs from the default, what its DefineProperties stores, then its children (GetChildren), and
    // so on down.
    RawByteString WriteRootComponent(TComponent* root);
    // The properties of instance (not its children) as they would be written, names and values in
    // stream bytes, appended to out (a buffer that many objects share); returns the number of bytes
    // added. For the reader, which keeps what each component looked like right after it was read.
    // Raises as a write does, leaving out as it was.
    std::size_t AppendPropertyValues(TComponent* root, TPersistent* instance, RawByteString& out);

    void DefineProperty(std::string_view name, const TReaderProc& readData, const TWriterProc& writeData,
                        bool hasData) override;
    void DefineBinaryProperty(std::string_view name, const TBinaryReadProc& readData,
                              const TBinaryWriteProc& writeData, bool hasData) override;

    // --- For DefineProperties handlers: each call writes one value.
    void WriteListBegin() { FValues.WriteListBegin(); }
    void WriteListEnd() { FValues.WriteListEnd(); }
    void WriteInteger(Int64 value) { FValues.WriteInteger(value); }
    void WriteBoolean(bool value) { FValues.WriteBoolean(value); }
    void WriteString(std::string_view value) { FValues.WriteString(value); }
    void WriteWideString(std::u16string_view value) { FValues.WriteWideString(value); }
    void WriteIdent(std::string_view ident) { FValues.WriteIdent(ident); }
    void WriteFloat(Extended value) { FValues.WriteFloat(value); }
    void WriteChar(char value) { FValues.WriteString(std::string_view(&value, 1)); }
    TValueWriter& Values() { return FValues; }

private:
    void WriteComponent(TComponent* component);
    void WriteChildren(TComponent* component);
    void IndexFileParents();
    void WriteProperties(TPersistent* instance, int depth);
    void WritePublished(TPersistent* instance, int depth);
    void WriteStreamed(TPersistent* instance, const TStreamedData& data, int depth);
    RawByteString CurrentValue(TPersistent* instance, std::string_view name, int depth);
    RawByteString Written(TPersistent* instance, int depth);
    bool InStreamed(std::string_view name) const;
    void WriteProperty(TPersistent* instance, PPropInfo prop, int depth, bool force = false);
    void WriteOrdinal(PPropInfo prop, Int64 value);
    void WriteCollection(TCollection* collection, int depth);
    void WriteHeld(TPersistent* object, std::string_view property, int depth);
    void WritePropName(const ShortString& name);
    void WritePropName(std::string_view name);
    AnsiString ReferenceName(TComponent* component) const;
    [[noreturn]] void Fail(std::string_view property, const std::string& what) const;
    class TAside;

    TValueWriter FValues;
    AnsiString FNameScratch;          // a dotted name being written, its room kept
    AnsiString FPropPath;             // "Font." while Font's properties are written
    TComponent* FComponent = nullptr; // the component being written, for messages
    // What the file held for the object being written: its properties are written in the file's
    // order, and those not among them after.
    const TStreamedData* FStreamed = nullptr;
    std::string_view FOnlyDefined; // while one property that DefineProperties stores is written
    std::unordered_map<const TComponent*, std::size_t> FRootIndex;
    std::unordered_map<const TComponent*, TComponent*> FFileParent;
    std::unordered_map<const TComponent*, std::vector<TComponent*>> FFileChildren;
    std::unordered_set<const TComponent*> FWritten;
};

// The bare TPF0 stream of root (see TWriter::WriteRootComponent).
RawByteString WriteComponentToBinary(TComponent* root);
// The form of root in text. EWriteError also when a stream could hold it but a text cannot: a name
// kept from a binary file that is no identifier.
AnsiString WriteComponentToText(TComponent* root, TTextLineBreakStyle lineBreaks = tlbsLF);
// A binary form file: the form resource header (named after root's class in capitals), then the
// stream. Raises EWriteError when the file cannot be written.
void WriteComponentResFile(const std::string& path, TComponent* root);

} // namespace vcl
