// Exceptions and the small string helpers of the platform.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include <vcl/System.h>

namespace vcl {

// Root of every exception that the platform raises. Message() is a plain English sentence naming the
// offending thing.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const { return FMessage; }
    void SetMessage(std::string m) { FMessage = std::move(m); }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

#define VCL_EXCEPTION(Name, Base)                                                                            \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    }

VCL_EXCEPTION(EConvertError, Exception);
VCL_EXCEPTION(EPropertyError, Exception);
VCL_EXCEPTION(EStreamError, Exception);
VCL_EXCEPTION(EReadError, EStreamError);
VCL_EXCEPTION(EWriteError, EStreamError);
VCL_EXCEPTION(EFilerError, EStreamError);
VCL_EXCEPTION(EClassNotFound, EFilerError);
VCL_EXCEPTION(EComponentError, Exception);
VCL_EXCEPTION(EResNotFound, Exception);
VCL_EXCEPTION(EInvalidOperation, Exception);
VCL_EXCEPTION(EStringListError, Exception);
VCL_EXCEPTION(EListError, Exception);
VCL_EXCEPTION(EPackageError, Exception);

// A syntax error in a text (a form file): where it is and what was expected.
class EParserError : public Exception {
public:
    EParserError(std::string message, std::string fileName, int line, int column)
        : Exception(Compose(message, fileName, line, column)), FFileName(std::move(fileName)), FLine(line),
          FColumn(column), FReason(std::move(message)) {}
    const std::string& FileName() const { return FFileName; }
    int Line() const { return FLine; }
    int Column() const { return FColumn; }
    // The message without the position.
    const std::string& Reason() const { return FReason; }

private:
    static std::string Compose(const std::string& m, const std::string& f, int line, int col) {
        std::string where = f.empty() ? std::string("line ") : f + ":";
        where += std::to_string(line) + ":" + std::to_string(col);
        return where + ": " + m;
    }
    std::string FFileName;
    int FLine;
    int FColumn;
    std::string FReason;
};

AnsiString IntToStr(Int64 value);
AnsiString IntToHex(Int64 value, int digits);
// Decimal or $hex, optional sign, surrounding blanks allowed. Raises EConvertError
// "'abc' is not a valid integer value".
Integer StrToInt(std::string_view s);
Int64 StrToInt64(std::string_view s);
Integer StrToIntDef(std::string_view s, Integer def);
// True when s is a whole number in the 32-bit range; then value holds it.
bool TryStrToInt(std::string_view s, Integer& value);

bool SameText(std::string_view a, std::string_view b);
// <0, 0, >0 comparing ASCII letters without case.
int CompareText(std::string_view a, std::string_view b);
int CompareStr(std::string_view a, std::string_view b);
AnsiString UpperCase(std::string_view s);
// A hash that agrees with SameText (ASCII letters folded), and the comparison itself, for hash maps
// keyed by names without case; both take any string-like key, so a lookup needs no copy.
std::size_t TextHash(std::string_view s);
struct TTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return TextHash(s); }
};
struct TTextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};
AnsiString LowerCase(std::string_view s);
AnsiString Trim(std::string_view s);
// Text as a message shows it: a control character (below 32, and 127) as #n, as a form text writes
// one, so that what a file holds cannot act on the terminal or the log it is printed to.
AnsiString PrintableText(std::string_view s);

// A valid identifier: a letter or underscore, then letters, digits or underscores.
bool IsValidIdent(std::string_view s);

} // namespace vcl
