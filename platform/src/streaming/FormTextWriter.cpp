// The writer of the text form format: reads a TPF0 stream with TValueReader and spells it as text.
//
// The spelling is chosen so that reading the text back gives the same stream again (see
// docs/form-files.md): floats are written with the shortest digits that read back exactly, and strings
// of bytes keep every byte (valid UTF-8 stays readable, any other byte above 127 becomes a #code).
// Strings of characters (wide and UTF-8 strings) keep their characters instead: a text form is ANSI,
// where a quoted byte above 127 is that byte, so each of their characters beyond ASCII is a #code. With
// one above 255 the text reads back as the same wide string; without, as the ANSI (Latin-1) bytes of
// the same characters.
#include <vcl/Streaming.h>

#include <charconv>

#include "FormDecimal.h"
#include "FormTextSyntax.h"

namespace vcl {

namespace {

// Characters of a string per line before it is wrapped into pieces joined with " +".
constexpr int StringLineLength = 64;
// Bytes of binary data per line.
constexpr std::size_t BinaryLineLength = 32;

// Length of the valid UTF-8 sequence at s[i] that the writer may leave unescaped, or 0: a code point
// from U+00A0 up, except the line and paragraph separators and the byte-order mark, which would make
// the text confusing to read or to edit.
std::size_t PrintableUtf8At(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
    };
    char32_t cp = 0;
    std::size_t len = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF && cont(1)) {
        cp = ((b0 & 0x1Fu) << 6) | at(1);
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(1) && cont(2)) {
        cp = ((b0 & 0x0Fu) << 12) | (at(1) << 6) | at(2);
        len = (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) ? 3 : 0;
    } else if (b0 >= 0xF0 && b0 <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        cp = ((b0 & 0x07u) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
        len = (cp >= 0x10000 && cp <= 0x10FFFF) ? 4 : 0;
    }
    if (len == 0 || cp < 0xA0 || cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF) return 0;
    return len;
}

class TFormTextWriter {
public:
    TFormTextWriter(TValueReader& reader, std::string& out, TTextLineBreakStyle lineBreaks)
        : FReader(reader), FOut(out), FLineBreak(lineBreaks == tlbsCRLF ? "\r\n" : "\n") {}

    void Convert() {
        FReader.ReadSignature();
        WriteObject(0);
    }

private:
    void NewLine() { FOut += FLineBreak; }
    void Indent(int level) { FOut.append(static_cast<std::size_t>(2 * level), ' '); }

    void Enter() {
        if (++FDepth > MaxFormNestingDepth)
            FReader.Error("objects and values nest deeper than " + std::to_string(MaxFormNestingDepth) +
                          " levels");
    }

    void AppendInt(Int64 v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        FOut.append(buf, static_cast<std::size_t>(r.ptr - buf));
    }

    [[noreturn]] void Unspellable(std::size_t at, const char* what, std::string_view name) const {
        FReader.ErrorAt(at, std::string(what) + " '" + PrintableText(name.substr(0, 40)) +
                                (name.size() > 40 ? "..." : "") + "' cannot be written as text");
    }

    void WriteObject(int level) {
        Enter();
        const std::size_t at = FReader.GetPosition();
        const TObjectHeader h = FReader.ReadObjectHeader();
        if (!formtext::IsDottedIdent(h.ClassName)) Unspellable(at, "the class name", h.ClassName);
        if (!h.ObjectName.empty() && !formtext::IsDottedIdent(h.ObjectName))
            Unspellable(at, "the object name", h.ObjectName);
        Indent(level);
        // an inline frame of an inherited form carries both flags and the text has one word for it:
        // "inherited", because the frame exists in the ancestor and the reader must find it there
        // rather than create a new one
        FOut += (h.Flags & ffInherited) != 0 ? "inherited "
                : (h.Flags & ffInline) != 0  ? "inline "
                                             : "object ";
        if (!h.ObjectName.empty()) {
            FOut += h.ObjectName;
            FOut += ": ";
        }
        FOut += h.ClassName;
        if ((h.Flags & ffChildPos) != 0) {
            FOut += " [";
            AppendInt(h.ChildPos);
            FOut += ']';
        }
        NewLine();
        while (!FReader.EndOfList()) WriteProperty(level + 1, false);
        FReader.ReadListEnd();
        while (!FReader.EndOfList()) WriteObject(level + 1);
        FReader.ReadListEnd();
        Indent(level);
        FOut += "end";
        NewLine();
        --FDepth;
    }

    void WriteProperty(int level, bool inItem) {
        const std::size_t at = FReader.GetPosition();
        const std::string_view name = FReader.ReadStr();
        if (!formtext::IsDottedIdent(name) ||
            (inItem ? SameText(name, "end") : formtext::IsObjectKeyword(name)))
            Unspellable(at, "the property name", name);
        Indent(level);
        FOut += name;
        FOut += " = ";
        WriteValue(level, false);
        NewLine();
    }

    // level: the indentation of the line that the value starts on.
    void WriteValue(int level, bool listItem) {
        const std::size_t at = FReader.GetPosition();
        switch (FReader.NextValue()) {
        case vaNull:
            FReader.ReadValue();
            FOut += "Null";
            return;
        case vaList:
            Enter();
            FReader.ReadListBegin();
            FOut += '(';
            while (!FReader.EndOfList()) {
                NewLine();
                Indent(level + 1);
                WriteValue(level + 1, true);
            }
            FReader.ReadListEnd();
            FOut += ')';
            --FDepth;
            return;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            AppendInt(FReader.ReadInt64());
            return;
        case vaExtended:
            if (!formdecimal::AppendExtended80(FReader.ReadExtended80(), FOut))
                FReader.ErrorAt(at,
                                "an infinite or undefined floating-point value cannot be written as text");
            return;
        case vaSingle:
            if (!formdecimal::AppendSingle(FReader.ReadSingle(), false, FOut))
                FReader.ErrorAt(at,
                                "an infinite or undefined floating-point value cannot be written as text");
            FOut += 's';
            return;
        case vaDate:
            if (!formdecimal::AppendDouble(FReader.ReadDate(), false, FOut))
                FReader.ErrorAt(at, "an infinite or undefined date cannot be written as text");
            FOut += 'd';
            return;
        case vaCurrency:
            formdecimal::AppendCurrency(FReader.ReadCurrency(), FOut);
            FOut += 'c';
            return;
        case vaString:
        case vaLString:
            WriteBytes(FReader.ReadRawString(), level, listItem);
            return;
        case vaUTF8String:
            // characters, not bytes: raw UTF-8 in the text would read back as ANSI bytes
            WriteWide(AnsiToWide(FReader.ReadRawString()), level, listItem);
            return;
        case vaWString:
            WriteWide(FReader.ReadWideString(), level, listItem);
            return;
        case vaIdent: {
            FReader.ReadValue();
            const std::string_view ident = FReader.ReadStr();
            if (!formtext::IsDottedIdent(ident)) Unspellable(at, "the identifier", ident);
            FOut += ident;
            return;
        }
        case vaFalse:
            FReader.ReadValue();
            FOut += "False";
            return;
        case vaTrue:
            FReader.ReadValue();
            FOut += "True";
            return;
        case vaNil:
            FReader.ReadValue();
            FOut += "nil";
            return;
        case vaBinary:
            WriteBinary(FReader.ReadBinary(), level);
            return;
        case vaSet: {
            FOut += '[';
            FReader.ReadValue();
            bool first = true;
            for (;;) {
                const std::size_t elementAt = FReader.GetPosition();
                const std::string_view e = FReader.ReadStr();
                if (e.empty()) break;
                if (!formtext::IsDottedIdent(e) && !formtext::IsIntegerLiteral(e))
                    Unspellable(elementAt, "the set element", e);
                if (!first) FOut += ", ";
                FOut += e;
                first = false;
            }
            FOut += ']';
            return;
        }
        case vaCollection:
            WriteCollection(level);
            return;
        }
    }

    void WriteCollection(int level) {
        Enter();
        FReader.ReadValue();
        FOut += '<';
        while (!FReader.EndOfList()) {
            NewLine();
            Indent(level + 1);
            FOut += "item";
            const TValueType t = FReader.NextValue();
            if (t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64) {
                FOut += " [";
                AppendInt(FReader.ReadInt64());
                FOut += ']';
            }
            NewLine();
            FReader.ReadListBegin();
            while (!FReader.EndOfList()) WriteProperty(level + 2, true);
            FReader.ReadListEnd();
            Indent(level + 1);
            FOut += "end";
        }
        FReader.ReadListEnd();
        FOut += '>';
        --FDepth;
    }

    void WriteBinary(std::string_view bytes, int level) {
        static const char hex[] = "0123456789ABCDEF";
        FOut += '{';
        for (std::size_t i = 0; i < bytes.size(); i += BinaryLineLength) {
            NewLine();
            Indent(level + 1);
            const std::size_t n = std::min(BinaryLineLength, bytes.size() - i);
            for (std::size_t k = 0; k < n; ++k) {
                const auto b = static_cast<unsigned char>(bytes[i + k]);
                FOut += hex[b >> 4];
                FOut += hex[b & 15];
            }
        }
        FOut += '}';
    }

    // ---- strings -----------------------------------------------------------------------------------

    // Pieces of a string: runs of quoted characters and #codes, wrapped after StringLineLength
    // characters. A long value of a property starts on a line of its own, one level deeper (as the
    // platform lays it out); a long list element starts on its own line and continues one level deeper.
    class TPieces {
    public:
        TPieces(TFormTextWriter& w, std::size_t units, int level, bool listItem) : W(w) {
            if (units > static_cast<std::size_t>(StringLineLength)) {
                FLeft = units;
                if (!listItem) {
                    if (!W.FOut.empty() && W.FOut.back() == ' ') W.FOut.pop_back();
                    W.NewLine();
                    W.Indent(level + 1);
                }
                FLevel = level + 1;
            }
        }
        void Literal(const char* p, std::size_t n) {
            if (!FQuoted) W.FOut += '\'';
            FQuoted = true;
            if (n == 1 && *p == '\'') {
                W.FOut += "''";
            } else {
                W.FOut.append(p, n);
            }
            Next();
        }
        void Code(unsigned code) {
            Close();
            W.FOut += '#';
            W.AppendInt(code);
            Next();
        }
        void Close() {
            if (FQuoted) W.FOut += '\'';
            FQuoted = false;
        }

    private:
        void Next() {
            if (FLevel < 0) return;
            --FLeft;
            if (++FOnLine >= StringLineLength && FLeft > 0) {
                Close();
                W.FOut += " +";
                W.NewLine();
                W.Indent(FLevel);
                FOnLine = 0;
            }
        }
        TFormTextWriter& W;
        bool FQuoted = false;
        int FLevel = -1; // >= 0 when wrapping
        int FOnLine = 0;
        std::size_t FLeft = 0;
    };

    static bool IsPlain(unsigned char b) { return b >= 32 && b < 127; }

    void WriteBytes(std::string_view s, int level, bool listItem) {
        if (s.empty()) {
            FOut += "''";
            return;
        }
        // the common case: short plain ASCII without quotes
        if (s.size() <= static_cast<std::size_t>(StringLineLength)) {
            bool plain = true;
            for (char c : s) plain = plain && IsPlain(static_cast<unsigned char>(c)) && c != '\'';
            if (plain) {
                FOut += '\'';
                FOut += s;
                FOut += '\'';
                return;
            }
        }
        std::size_t units = 0;
        for (std::size_t i = 0; i < s.size(); ++units) {
            const auto b = static_cast<unsigned char>(s[i]);
            const std::size_t n = b >= 0x80 ? PrintableUtf8At(s, i) : 0;
            i += n != 0 ? n : 1;
        }
        TPieces pieces(*this, units, level, listItem);
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (IsPlain(b)) {
                pieces.Literal(s.data() + i, 1);
                ++i;
            } else if (const std::size_t n = b >= 0x80 ? PrintableUtf8At(s, i) : 0; n != 0) {
                pieces.Literal(s.data() + i, n);
                i += n;
            } else {
                pieces.Code(b);
                ++i;
            }
        }
        pieces.Close();
    }

    // One #code per UTF-16 unit outside printable ASCII, unpaired surrogates included.
    void WriteWide(const WideString& s, int level, bool listItem) {
        if (s.empty()) {
            FOut += "''";
            return;
        }
        TPieces pieces(*this, s.size(), level, listItem);
        for (char16_t u : s) {
            if (u >= 32 && u < 127) {
                const char c = static_cast<char>(u);
                pieces.Literal(&c, 1);
            } else {
                pieces.Code(u);
            }
        }
        pieces.Close();
    }

    TValueReader& FReader;
    std::string& FOut;
    const char* FLineBreak;
    int FDepth = 0;
};

} // namespace

AnsiString ObjectBinaryToText(std::string_view binary, TTextLineBreakStyle lineBreaks) {
    const std::string_view stream = FormResourceStream(binary);
    const auto start = static_cast<std::size_t>(stream.data() - binary.data());
    TValueReader reader(binary.substr(0, start + stream.size()), start);
    std::string out;
    out.reserve(stream.size() * 2 + 64);
    TFormTextWriter(reader, out, lineBreaks).Convert();
    return out;
}

} // namespace vcl
