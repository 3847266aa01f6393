// The public component reader, TReader, and the entry points that read a form into components. The
// work is done by the engine (ReaderEngine.h).
#include "ReaderEngine.h"

namespace vcl {

using detail::EReadProblem;
using detail::IsFloatValue;
using detail::IsIdentValue;
using detail::IsIntegerValue;
using detail::IsStringValue;
using detail::TextOfBytes;

// ---------------------------------------------------------------------------------------------------
// TReader

TReader::TReader(TReadOptions options)
    : FEngine(std::make_unique<detail::TReaderEngine>(*this, std::move(options))) {}

// Defined here, where ReaderEngine.h is included, because destroying the unique_ptr needs the
// engine's complete type.
TReader::~TReader() = default;

// The source has no name and no known format, so OpenSource falls back on the options' FileName
// and tests the data to tell binary from text.
TComponent* TReader::ReadRootComponent(std::string_view data, TComponent* root) {
    const TFormSource form{data, {}, sofUnknown};
    return ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
}

// All forms go into one root, in order. When root is null, the first form's object header names
// the class to create. An empty span throws EInvalidOperation.
TComponent* TReader::ReadRootComponents(std::span<const TFormSource> forms, TComponent* root) {
    // One read per reader: what a read records belongs to it alone.
    FEngine = std::make_unique<detail::TReaderEngine>(*this, FEngine->FOptions);
    // Cleared before the read, so that a read that throws does not leave a root from an earlier
    // call behind.
    FRoot = nullptr;
    TComponent* result = FEngine->Read(forms, root);
    FRoot = result;
    return result;
}

// Runs readData only if name matches, ignoring case, the one held in FDefinedName; any other call
// returns without touching the stream.
void TReader::DefineProperty(std::string_view name, const TReaderProc& readData, const TWriterProc&, bool) {
    if (FEngine->FDefinedName.empty() || !readData || !SameText(name, FEngine->FDefinedName)) return;
    // Cleared before the callback, so the name counts as taken even if readData throws, and a
    // second definition of the same name does nothing.
    FEngine->FDefinedName = {};
    readData(*this);
}

void TReader::DefineBinaryProperty(std::string_view name, const TBinaryReadProc& readData,
                                   const TBinaryWriteProc&, bool) {
    if (FEngine->FDefinedName.empty() || !readData || !SameText(name, FEngine->FDefinedName)) return;
    FEngine->FDefinedName = {};
    if (NextValue() != vaBinary) FEngine->ValueProblem("is not binary data");
    readData(FEngine->Values().ReadBinary());
}

// While a child's properties are read this is the component that holds it; for the root's own
// properties it is the root itself.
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

// Consumes only the list marker. The caller then reads items until EndOfList and finishes with
// ReadListEnd.
void TReader::ReadListBegin() {
    if (NextValue() != vaList) FEngine->ValueProblem("is not a list");
    FEngine->Values().ReadValue();
}

void TReader::ReadListEnd() {
    if (NextValue() != vaNull) {
        throw EReadProblem(TReadProblemKind::InvalidValue,
                           "the list goes on with " + FEngine->Describe() + " where its end was expected");
    }
    FEngine->Values().ReadValue();
}

Integer TReader::ReadInteger() {
    if (!IsIntegerValue(NextValue())) FEngine->ValueProblem("is not an integer");
    // Reads on a copy, so the engine still stands on the value if the range check fails, as for
    // 2147483648. The position moves on only when the copy is assigned back.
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
    if (NextValue() == vaWString) return FEngine->Values().ReadString();
    return TextOfBytes(FEngine->Values().ReadRawString());
}

WideString TReader::ReadWideString() {
    if (!IsStringValue(NextValue())) FEngine->ValueProblem("is not a string");
    return FEngine->Values().ReadWideString();
}

AnsiString TReader::ReadIdent() {
    const TValueType v = NextValue();
    // vaNull is also what ends a list, so inside a list test EndOfList first, or the end marker is
    // consumed as an identifier.
    if (!IsIdentValue(v) && v != vaNil && v != vaNull) FEngine->ValueProblem("is not an identifier");
    return FEngine->Values().ReadIdent();
}

Extended TReader::ReadFloat() {
    if (!IsFloatValue(NextValue())) FEngine->ValueProblem("is not a number");
    return FEngine->Values().ReadFloat();
}

char TReader::ReadChar() {
    const TValueType v = NextValue();
    if (v != vaString && v != vaLString && v != vaUTF8String)
        FEngine->ValueProblem("is not a single character");
    TValueReader peek = FEngine->Values();
    const std::string_view s = peek.ReadRawString();
    // The size is in bytes: a character that UTF-8 encodes in two bytes is refused, and so is an
    // empty string.
    if (s.size() != 1) FEngine->ValueProblem("is not a single character");
    FEngine->Values() = peek;
    return s[0];
}

void TReader::SkipValue() {
    // Left to the engine because property names inside a skipped collection count towards the line
    // numbers in messages.
    FEngine->SkipValue();
}

// ---------------------------------------------------------------------------------------------------
// Entry points

TComponent* ReadComponentFromText(std::string_view text, TComponent* root, const TReadOptions& options) {
    TReader reader(options);
    const TFormSource form{text, options.FileName, sofText};
    return reader.ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
}

TComponent* ReadComponentFromBinary(std::string_view data, TComponent* root, const TReadOptions& options) {
    TReader reader(options);
    // A binary source has no text lines, so problems are located by stream offset.
    const TFormSource form{data, options.FileName, sofBinary};
    return reader.ReadRootComponents(std::span<const TFormSource>(&form, 1), root);
}

} // namespace vcl
