// A second, much smaller walk over a text form that only notes where objects and properties start.
// It follows the grammar of the text parser (FormTextParser.cpp) closely enough to see the same
// objects and properties in the same order, and nothing more: values are skipped, not decoded. It runs
// only when the reader has something to report, so it favours being short over being fast.
#include "FormTextLines.h"

#include <vcl/Streaming.h>

#include "FormTextSyntax.h"

namespace vcl::formtext {

namespace {

enum class TTok { Eof, Ident, Number, String, Char };

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsBlank(char c) {
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

class TLineWalker {
public:
    explicit TLineWalker(std::string_view text) : FCur(text.data()), FEnd(text.data() + text.size()) {
        if (text.starts_with("\xEF\xBB\xBF")) FCur += 3;
        FCounted = FCur;
    }

    std::vector<int> Walk() {
        try {
            Next();
            Object(0);
        } catch (const TLost&) {
            // what was found up to here is right; the rest stays unknown
        }
        return std::move(FLines);
    }

private:
    struct TLost {}; // thrown where the text stops making sense

    // ---- lines ---------------------------------------------------------------------------------

    // Line breaks are LF, CRLF or CR, as in the parser's messages.
    int LineAt(const char* at) {
        for (; FCounted < at; ++FCounted) {
            if (*FCounted == '\n' || (*FCounted == '\r' && (FCounted + 1 >= FEnd || FCounted[1] != '\n')))
                ++FLine;
        }
        return FLine;
    }
    void Note(const char* at) { FLines.push_back(LineAt(at)); }

    // ---- tokens --------------------------------------------------------------------------------

    std::string_view Text() const { return {FTok, static_cast<std::size_t>(FCur - FTok)}; }
    bool IsChar(char c) const { return FKind == TTok::Char && *FTok == c; }
    bool IsWord(std::string_view w) const { return FKind == TTok::Ident && SameText(Text(), w); }
    bool IsObjectHead() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }

    void Next() {
        while (FCur < FEnd && IsBlank(*FCur)) ++FCur;
        FTok = FCur;
        if (FCur >= FEnd) {
            FKind = TTok::Eof;
            return;
        }
        const char c = *FCur;
        if (IsIdentStart(c)) {
            ++FCur;
            for (;;) {
                while (FCur < FEnd && IsIdentChar(*FCur)) ++FCur;
                if (FCur + 1 < FEnd && *FCur == '.' && IsIdentStart(FCur[1])) {
                    FCur += 2;
                    continue;
                }
                break;
            }
            FKind = TTok::Ident;
        } else if (IsDigit(c) || c == '$' ||
                   (c == '-' && FCur + 1 < FEnd && (IsDigit(FCur[1]) || FCur[1] == '$'))) {
            const bool hex = c == '$' || (c == '-' && FCur[1] == '$');
            ++FCur;
            while (FCur < FEnd) {
                const char d = *FCur;
                const bool exponentSign =
                    !hex && (d == '+' || d == '-') && (FCur[-1] == 'e' || FCur[-1] == 'E');
                if (!IsIdentChar(d) && d != '.' && d != '$' && !exponentSign) break;
                ++FCur;
            }
            FKind = TTok::Number;
        } else if (c == '\'' || c == '#') {
            SkipString();
            FKind = TTok::String;
        } else {
            ++FCur;
            FKind = TTok::Char;
        }
    }

    // Quoted pieces and character codes, adjacent or joined by '+' across lines.
    void SkipString() {
        for (;;) {
            if (*FCur == '\'') {
                ++FCur;
                while (FCur < FEnd && *FCur != '\'' && *FCur != '\n' && *FCur != '\r') ++FCur;
                if (FCur >= FEnd || *FCur != '\'') throw TLost{};
                ++FCur; // a doubled quote starts the next piece at once
            } else {
                ++FCur;
                if (FCur < FEnd && *FCur == '$') {
                    ++FCur;
                    while (FCur < FEnd && IsHexDigit(*FCur)) ++FCur;
                } else {
                    while (FCur < FEnd && IsDigit(*FCur)) ++FCur;
                }
            }
            if (FCur < FEnd && (*FCur == '\'' || *FCur == '#')) continue;
            const char* q = FCur;
            while (q < FEnd && IsBlank(*q)) ++q;
            if (q < FEnd && *q == '+') {
                ++q;
                while (q < FEnd && IsBlank(*q)) ++q;
                if (q >= FEnd || (*q != '\'' && *q != '#')) throw TLost{};
                FCur = q;
                continue;
            }
            return;
        }
    }

    void Expect(char c) {
        if (!IsChar(c)) throw TLost{};
        Next();
    }

    // ---- grammar -------------------------------------------------------------------------------

    void Object(int depth) {
        if (depth > MaxDepth || !IsObjectHead()) throw TLost{};
        Note(FTok);
        Next();
        if (FKind != TTok::Ident) throw TLost{};
        Next();
        if (IsChar(':')) {
            Next();
            if (FKind != TTok::Ident) throw TLost{};
            Next();
        }
        if (IsChar('[')) {
            Next();
            Next();
            Expect(']');
        }
        while (FKind == TTok::Ident && !IsObjectKeyword(Text())) Property(depth);
        while (IsObjectHead()) Object(depth + 1);
        if (!IsWord("end")) throw TLost{};
        Next();
    }

    void Property(int depth) {
        Note(FTok);
        Next();
        Expect('=');
        Value(depth);
    }

    void Value(int depth) {
        if (depth > MaxDepth) throw TLost{};
        switch (FKind) {
        case TTok::Ident:
        case TTok::Number:
        case TTok::String:
            Next();
            return;
        case TTok::Eof:
            throw TLost{};
        case TTok::Char:
            break;
        }
        switch (*FTok) {
        case '[':
            while (FKind != TTok::Eof && !IsChar(']')) Next();
            Expect(']');
            return;
        case '(':
            Next();
            while (!IsChar(')')) {
                if (FKind == TTok::Eof) throw TLost{};
                Value(depth + 1);
            }
            Next();
            return;
        case '<':
            Next();
            while (IsWord("item")) {
                Next();
                if (IsChar('[')) {
                    Next();
                    Next();
                    Expect(']');
                }
                while (FKind == TTok::Ident && !IsWord("end")) Property(depth + 1);
                if (!IsWord("end")) throw TLost{};
                Next();
            }
            Expect('>');
            return;
        case '{':
            while (FCur < FEnd && *FCur != '}') ++FCur;
            if (FCur >= FEnd) throw TLost{};
            ++FCur;
            Next();
            return;
        default:
            throw TLost{};
        }
    }

    // The parser accepted the text, so it nests no deeper than this; the bound only keeps a text that
    // it did not accept from running the walk out of stack.
    static constexpr int MaxDepth = 2 * MaxFormNestingDepth;
    const char* FCur;
    const char* FEnd;
    const char* FCounted;
    int FLine = 1;
    const char* FTok = nullptr;
    TTok FKind = TTok::Eof;
    std::vector<int> FLines;
};

} // namespace

std::vector<int> EventLines(std::string_view text) {
    return TLineWalker(text).Walk();
}

} // namespace vcl::formtext
