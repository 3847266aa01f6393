// The text form format: what each piece of syntax becomes in the binary stream, how the writer lays
// a stream out as text, that the spelling of strings loses no byte, and the messages for bad input.
#include <gtest/gtest.h>

#include <vcl/Streaming.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Bytes from a readable spelling: hex bytes and 'quoted' ASCII, separated by blanks.
std::string Bytes(std::string_view spelling) {
    // The spelling is walked left to right with i on the next unread character. For "02 'TA'" the
    // steps are the byte 02, a blank, then the two letters as they stand.
    std::string out;
    for (std::size_t i = 0; i < spelling.size();) {
        if (spelling[i] == ' ') {
            ++i;
        } else if (spelling[i] == '\'') {
            // A quoted run ends at the next quote and has no escape, so an apostrophe inside data
            // has to be spelled as the byte 27, as in "06 04 'it' 27 's'". A run must be closed.
            // Blanks inside quotes are kept as data.
            const std::size_t end = spelling.find('\'', i + 1);
            out.append(spelling.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            // Exactly two characters are taken per byte, so a small value needs its leading zero:
            // "02", not "2". stoi yields 0 to 255, and the cast stores values from 128 up as the
            // same bit pattern in a char.
            out.push_back(static_cast<char>(std::stoi(std::string(spelling.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
    }
    return out;
}

std::string Hex(std::string_view s) {
    // The digits are upper case with one blank between bytes. Both sides of a comparison go
    // through this function, and callers that need bare digits erase the blanks themselves.
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned so that a byte such as E9 gives the indexes 14 and 9. With a
    // signed char the shift would give a negative index.
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The fixed start of the streams that ValueBytes cuts up: signature, class name TA, object name A
// and property name P, each name behind its length byte. It is 11 bytes long, so the value's type
// byte stands at offset 11.
const std::string OneProperty = Bytes("'TPF0' 02 'TA' 01 'A' 01 'P'");

// The stream of a form whose only property P has the given value, and the value's bytes alone.
std::string FormWith(std::string_view value) {
    // The layout is also the one the writer produces for a value on one line, two blanks of
    // indentation and LF included. SpellingOfCharacters relies on that when it uses this text as
    // the expected output.
    return "object A: TA\n  P = " + std::string(value) + "\nend\n";
}
std::string ValueBytes(std::string_view value) {
    const RawByteString b = ObjectTextToBinary(FormWith(value));
    // The two zero bytes at the end close the property list and then the list of child objects. If
    // either end does not fit, the returned words begin with 'u', which no expected value does, so
    // the caller's comparison fails.
    if (!b.starts_with(OneProperty) || !b.ends_with(std::string(2, '\0')))
        return "unexpected stream " + Hex(b);
    // What is left between the fixed ends is the value alone, type byte included. For "127" that
    // is 02 7F.
    return b.substr(OneProperty.size(), b.size() - OneProperty.size() - 2);
}

// Expected is a std::string because the binary values contain zero bytes, which a C string would
// end at. Text is a plain C string, so an input with a zero character cannot be put in this table.
struct TValueCase {
    const char* Text;
    std::string Expected;
};

TEST(FormTextValues, EachSyntaxBecomesItsValueType) {
    // Multi-byte numbers are little-endian behind their type byte. 128 does not fit a signed byte
    // and becomes 03 80 00; 12.34c is 123400 units, hex 1E208, stored as 08 E2 01 and five zero
    // bytes. $FFFFFFFFFFFFFFFF fills 64 bits, thus is -1 and shrinks to 02 FF. In a collection an
    // item starts with 01 and ends with 00, and a position such as [3] goes in front as an integer
    // value, 02 03.
    const std::vector<TValueCase> cases = {
        // integers take the smallest type that holds them; '$' hex fills all 64 bits
        {"0", Bytes("02 00")},
        {"127", Bytes("02 7F")},
        {"-128", Bytes("02 80")},
        {"128", Bytes("03 80 00")},
        {"-32768", Bytes("03 00 80")},
        {"32768", Bytes("04 00 80 00 00")},
        {"-2147483648", Bytes("04 00 00 00 80")},
        {"2147483648", Bytes("13 00 00 00 80 00 00 00 00")},
        {"10000000000", Bytes("13 00 E4 0B 54 02 00 00 00")},
        {"-9223372036854775808", Bytes("13 00 00 00 00 00 00 00 80")},
        {"$FF", Bytes("03 FF 00")},
        {"$00FFFFFF", Bytes("04 FF FF FF 00")},
        {"-$10", Bytes("02 F0")},
        {"$FFFFFFFFFFFFFFFF", Bytes("02 FF")},
        // floats: extended without suffix, s single, d date (double), c currency (units of 1/10000)
        {"0.5", Bytes("05 00 00 00 00 00 00 00 80 FE 3F")},
        {"1.0", Bytes("05 00 00 00 00 00 00 00 80 FF 3F")},
        {"-2.5", Bytes("05 00 00 00 00 00 00 00 A0 00 C0")},
        {"0.1", Bytes("05 CD CC CC CC CC CC CC CC FB 3F")},
        {"5E-1", Bytes("05 00 00 00 00 00 00 00 80 FE 3F")},
        {"1.5s", Bytes("0F 00 00 C0 3F")},
        {"1d", Bytes("11 00 00 00 00 00 00 F0 3F")},
        {"12.34c", Bytes("10 08 E2 01 00 00 00 00 00")},
        {"-0.00005c", Bytes("10 00 00 00 00 00 00 00 00")}, // half a unit, to even: 0
        {"0.00015c", Bytes("10 02 00 00 00 00 00 00 00")},  // 1.5 units, to even: 2
        // strings: bytes unless a code above 255 occurs
        {"''", Bytes("06 00")},
        {"'abc'", Bytes("06 03 'abc'")},
        {"'it''s'", Bytes("06 04 'it' 27 's'")},
        {"#13#10", Bytes("06 02 0D 0A")},
        {"#$41'b'", Bytes("06 02 'Ab'")},
        {"'a' + 'b'", Bytes("06 02 'ab'")},
        {"'a' +\n    #9 +\r\n    'b'", Bytes("06 03 61 09 62")},
        {"'{not binary} [no set]'", Bytes("06 15 '{not binary} [no set]'")},
        {"#233", Bytes("06 01 E9")},
        {"'\xC3\xA9'", Bytes("06 02 C3 A9")}, // raw UTF-8 stays bytes
        {"'\xE9'", Bytes("06 01 E9")},        // so does raw 8-bit text that is not UTF-8
        {"#1234", Bytes("12 01 00 00 00 D2 04")},
        {"#$263A", Bytes("12 01 00 00 00 3A 26")},
        {"'\xC3\xA9'#1234", Bytes("12 02 00 00 00 E9 00 D2 04")},     // quoted UTF-8 decoded
        {"'a\xE9'#1234", Bytes("12 03 00 00 00 61 00 E9 00 D2 04")},  // a stray byte as Latin-1
        {"#128512", Bytes("12 02 00 00 00 3D D8 00 DE")},             // beyond 16 bits: a pair
        {"#195#169#1234", Bytes("12 03 00 00 00 C3 00 A9 00 D2 04")}, // codes are characters
        // identifiers
        {"alClient", Bytes("07 08 'alClient'")},
        {"Form2.Timer1", Bytes("07 0C 'Form2.Timer1'")},
        {"True", Bytes("09")},
        {"false", Bytes("08")},
        {"NIL", Bytes("0D")},
        {"Null", Bytes("00")},
        // sets, lists, collections, binary data
        {"[]", Bytes("0B 00")},
        {"[akLeft, akTop]", Bytes("0B 06 'akLeft' 05 'akTop' 00")},
        {"[0,5]", Bytes("0B 01 '0' 01 '5' 00")},
        {"()", Bytes("01 00")},
        {"(1 -2)", Bytes("01 02 01 02 FE 00")},
        {"(Null True)", Bytes("01 07 04 'Null' 09 00")}, // vaNull would end the list
        {"((1) ('x'))", Bytes("01 01 02 01 00 01 06 01 'x' 00 00")},
        {"{}", Bytes("0A 00 00 00 00")},
        {"{ 0a FF\n      10 }", Bytes("0A 03 00 00 00 0A FF 10")},
        {"<>", Bytes("0E 00")},
        {"<item end>", Bytes("0E 01 00 00")},
        {"<\n item [3]\n  W = 5\n end\n item\n  L = <item end>\n end>",
         Bytes("0E 02 03 01 01 'W' 02 05 00 01 01 'L' 0E 01 00 00 00 00")},
    };
    // Both sides are turned to hex first, so a failure shows legible bytes instead of control
    // characters, and the text of the case tells which row it was.
    for (const auto& c : cases) EXPECT_EQ(Hex(ValueBytes(c.Text)), Hex(c.Expected)) << c.Text;

    // 300 is hex 12C, so the length no longer fits one byte and the value switches to type 0C with
    // a four-byte length, 2C 01 00 00.
    const std::string longText(300, 'x');
    EXPECT_EQ(ValueBytes("'" + longText + "'"), Bytes("0C 2C 01 00 00") + longText);
    // 255 is the longest string that still takes type 06 with its one-byte length. Together with
    // the 300 case this pins the switch between the two types from both sides.
    EXPECT_EQ(ValueBytes("'" + std::string(255, 'y') + "'"), Bytes("06 FF") + std::string(255, 'y'));
}

TEST(FormTextValues, ObjectHeadsCarryFlagsPositionsAndNames) {
    // A header without flags or position starts directly with the class name. Otherwise a byte
    // from F0 up comes first, its low bits adding up: 1 inherited, 2 position given, 4 inline, so
    // "inherited A: TA [2]" gives F3. The position follows as an ordinary integer value, 02 02 for
    // 2 and 03 2C 01 for 300. Child objects stand between the zero that ends the properties and
    // the zero that ends the children.
    const std::vector<TValueCase> cases = {
        {"object A: TA\nend", Bytes("'TPF0' 02 'TA' 01 'A' 00 00")},
        {"OBJECT A : TA end", Bytes("'TPF0' 02 'TA' 01 'A' 00 00")},
        {"object TA\nend", Bytes("'TPF0' 02 'TA' 00 00 00")},
        {"inherited A: TA\nend", Bytes("'TPF0' F1 02 'TA' 01 'A' 00 00")},
        {"inline A: TA\nend", Bytes("'TPF0' F4 02 'TA' 01 'A' 00 00")},
        {"inherited A: TA [2]\nend", Bytes("'TPF0' F3 02 02 02 'TA' 01 'A' 00 00")},
        {"object A: TA[300]\nend", Bytes("'TPF0' F2 03 2C 01 02 'TA' 01 'A' 00 00")},
        {"object F: Vcl.Forms.TForm\nend", Bytes("'TPF0' 0F 'Vcl.Forms.TForm' 01 'F' 00 00")},
        {"object A: TA\n  X = 1\n  Font.Name = 'a'\n  object B: TB\n  end\n  object C: TC\n  end\nend",
         Bytes("'TPF0' 02 'TA' 01 'A' 01 'X' 02 01 09 'Font.Name' 06 01 'a' 00 "
               "02 'TB' 01 'B' 00 00 02 'TC' 01 'C' 00 00 00")},
        // names that are keywords elsewhere are names here
        {"object end: TItem\n  Item = 1\nend", Bytes("'TPF0' 05 'TItem' 03 'end' 04 'Item' 02 01 00 00")},
        {"\xEF\xBB\xBFobject A: TA\r\nend\r\n", Bytes("'TPF0' 02 'TA' 01 'A' 00 00")},
        {"object A: TA\r  X = 1\rend\r", Bytes("'TPF0' 02 'TA' 01 'A' 01 'X' 02 01 00 00")},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(ObjectTextToBinary(c.Text)), Hex(c.Expected)) << c.Text;
}

// The reader takes long runs (the digits of binary data, names, blanks, quoted text) many bytes at a
// time: every length, and a line break or any kind of character at every place, reads as it does in
// a short run.
TEST(FormTextValues, LongRunsReadAsShortOnes) {
    // The lengths go from empty data to 70 bytes, or 140 digits, so a run ends at many different
    // distances from the boundary of a block, whatever block size the reader uses.
    for (std::size_t n = 0; n <= 70; ++n) {
        std::string bytes, hex, broken;
        // 37 is odd, so the values i * 37 + 11 differ from one another for up to 256 bytes in a
        // row. A byte that is dropped, doubled or swapped therefore changes the result.
        for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<char>(i * 37 + 11));
        hex = Hex(bytes);
        std::erase(hex, ' ');
        // lower case, and a line break with indentation after every seventh digit (also within a pair)
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // Setting bit 20 hex turns 'A' to 'F' into lower case and leaves '0' to '9' alone,
            // since those characters already have it.
            broken.push_back(static_cast<char>(hex[i] | 0x20));
            // Seven is odd, so the breaks alternate: the one after digit 7 splits a pair, the one
            // after digit 14 falls between two pairs.
            if (i % 7 == 6) broken += "\r\n\t  ";
        }
        // The length takes four bytes, low byte first. Since n stays at 70 or below, one byte and
        // three zeros spell it; a larger bound for the loop above 255 would need the other bytes
        // too.
        const std::string expected = Bytes("0A") + static_cast<char>(n) + std::string(3, '\0') + bytes;
        // The same bytes are given once as a single unbroken run and once with breaks and lower
        // case, and both have to decode to the same value.
        EXPECT_EQ(Hex(ValueBytes("{" + hex + "}")), Hex(expected)) << hex;
        EXPECT_EQ(Hex(ValueBytes("{\n  " + broken + "}")), Hex(expected)) << broken;
    }
    // The loop starts at 1 because an identifier cannot be empty. At 40 the dotted name has 82
    // bytes and the joined string 81, so their lengths still fit the single byte written below.
    for (std::size_t n = 1; n <= 40; ++n) {
        std::string name, blanks, quoted;
        for (std::size_t i = 0; i < n; ++i) {
            // The pattern starts with a letter, so the name is a valid identifier at every length;
            // the digit and the byte E9 come later. E9 stands for characters above 127, which
            // names may contain and which must come through unchanged.
            name.push_back("aZ_9\xE9x"[i % 6]);
            // The cycle gives CR followed by LF, and for lengths such as 3 a CR alone at the end,
            // so both kinds of line break occur inside and at the edge of a run of blanks.
            blanks.push_back(" \t\r\n"[i % 4]);
            // '#' and '+' are syntax outside quotes. Inside they are plain text, and so are the
            // blanks.
            quoted.push_back("ab #+"[i % 5]);
        }
        // The part after the dot gets a 'b' in front, which makes the whole 2 * n + 2 bytes long.
        // The dot does not split the identifier: it is stored as one value.
        const std::string dotted = name + ".b" + name;
        EXPECT_EQ(ValueBytes(name), Bytes("07") + static_cast<char>(n) + name);
        EXPECT_EQ(ValueBytes(dotted), Bytes("07") + static_cast<char>(dotted.size()) + dotted);
        EXPECT_EQ(ValueBytes(blanks + "5" + blanks), Bytes("02 05"));
        // The doubled quote in the middle stands for one apostrophe, hence the length 2 * n + 1.
        // It makes the reader leave a long run and take up another within the same string.
        EXPECT_EQ(ValueBytes("'" + quoted + "''" + quoted + "'"),
                  Bytes("06") + static_cast<char>(2 * n + 1) + quoted + "'" + quoted);
    }
}

// The stream grows while binary data is decoded into it, also when values before the data made it
// larger than the text (floats: 11 bytes from 3 characters): the data comes out whole, in the writer's
// layout of 64 digits a line as well as in ragged lines.
TEST(FormTextValues, BinaryDataSurvivesTheGrowthOfTheStream) {
    // Each float line is 10 characters of text but 13 bytes of stream: 2 for the name F and 11 for
    // the value. With 400 of them the stream is 1200 bytes ahead of the text before the binary
    // data begins.
    for (const std::size_t floats : {0, 400}) {
        for (const std::size_t size : {1000, 4096, 10000}) {
            // With 64 digits a line, breaks fall between pairs. With 61, every other break splits
            // a pair, so the decoder has to carry half a byte over the line end.
            for (const std::size_t line : {64, 61}) {
                std::string data, text = "object A: TA\n";
                // Without the i / 7 term the bytes would repeat every 256, and a block lost or
                // copied to the wrong place could go unnoticed.
                for (std::size_t i = 0; i < size; ++i) data.push_back(static_cast<char>(i * 131 + i / 7));
                for (std::size_t i = 0; i < floats; ++i) text += "  F = 1.0\n";
                std::string hex = Hex(data);
                std::erase(hex, ' ');
                text += "  D = {";
                // substr stops at the end of the digits, so the last line may be shorter: 1000
                // bytes are 2000 digits, which make 31 lines of 64 and one of 16.
                for (std::size_t i = 0; i < hex.size(); i += line) text += "\r\n    " + hex.substr(i, line);
                text += "}\n  Z = 7\nend\n";

                // The expected stream is built by the value writer and not by the text parser, so
                // the two are checked against each other. The calls must follow the order of the
                // text: header, floats, D, Z, then the ends.
                TValueWriter w;
                w.WriteSignature();
                // 0 stands for no flags and -1 for no position, which gives the same header as
                // "object A: TA".
                w.WriteObjectHeader({0, -1, "TA", "A"});
                for (std::size_t i = 0; i < floats; ++i) {
                    w.WriteStr("F");
                    w.WriteFloat(1.0);
                }
                w.WriteStr("D");
                w.WriteBinary(data);
                // Z comes after the data to prove that reading goes on at the right place: an
                // error in the count of bytes taken or written would shift this property.
                w.WriteStr("Z");
                w.WriteInteger(7);
                // The first end closes the property list, the second the empty list of children.
                // Leaving one out would make the comparison fail for all sizes.
                w.WriteListEnd();
                w.WriteListEnd();
                EXPECT_EQ(ObjectTextToBinary(text), w.GetData()) << floats << " floats, " << size << " bytes";
            }
        }
    }
}

// A form in the writer's own layout: converting it to binary and back gives it unchanged.
const char* const CanonicalForm = R"(object Form1: TForm1
  Caption = 'It''s a form'#13#10'with two lines'
  Hint =
    'A hint that is long enough to be wrapped into pieces of sixty-fo' +
    'ur characters each.'
  Value = 1.5
  Tiny = 1.5E-7
  Huge = 1.7E308
  Whole = 25.0
  Big = 10000000000
  Negative = -12
  Ratio = 0.1s
  Price = 12.34c
  When = 37774.9583333333d
  Anchors = [akLeft, akTop]
  Options = []
  Link = Form2.Timer1
  Enabled = False
  Empty = nil
  Glyph.Data = {
    0A544269746D6170F6000000424DF60000000000000076000000280000001000
    0000100000000100040000000000}
  None = {}
  Lines.Strings = (
    'first'
    'A line that is long enough to be wrapped into pieces of sixty-fo' +
      'ur characters each.'
    ''
    #9'tab')
  DesignSize = (
    185
    41)
  Nested = (
    (
      1
      2)
    ())
  Columns = <
    item
      Width = 50
      Sub = <
        item
        end>
    end
    item [3]
      Caption = 'x'
    end>
  Nothing = <>
  Latin = 'Gr'#252#223'e '#1234
  Utf = 'Grüße'
  Cp1252 = 'Gr'#252#223'e'
  inline Frame1: TFrame1 [2]
    Left = 1
  end
  inherited Panel1: Vcl.ExtCtrls.TPanel
  end
  object TTimer
  end
end
)";

TEST(FormTextLayout, WriterLayoutIsAFixedPoint) {
    // Equality after text, binary and text again holds only for text that already has the writer's
    // spelling, such as Value = 1.5 and not 1.50. An edit of CanonicalForm has to keep to that
    // layout, the wrapping after 64 characters included.
    const RawByteString b = ObjectTextToBinary(CanonicalForm);
    EXPECT_EQ(ObjectBinaryToText(b), CanonicalForm);
    // The form is written with LF alone, so replacing each LF by CR LF gives exactly the other
    // line-break style. The same binary is used for both, because line breaks of the layout are
    // not part of the stream.
    std::string crlf;
    for (const char* p = CanonicalForm; *p != 0; ++p)
        crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    EXPECT_EQ(ObjectBinaryToText(b, tlbsCRLF), crlf);
}

TEST(FormTextLayout, FreeFormInputComesOutInTheCanonicalLayout) {
    // The input mixes tabs, CR LF, LF and a CR alone, puts several properties on one line and
    // starts with a byte-order mark. None of this is kept. Values are respelled too: $00FF00
    // becomes 65280, -$1 becomes -1, and 0.000012345 becomes 1.2345E-5. The position [0] stays,
    // since a position of 0 differs from none.
    const char* messy = "\xEF\xBB\xBF"
                        "inherited  Form1 : TForm1[ 0 ]\r\n"
                        "\tCaption='a'+\n"
                        "   'b'#$0D\r\n"
                        "\tColor=$00FF00\n"
                        "\tVisible=TRUE  Items.Strings=('x''y'\r'z')\n"
                        "Set=[ a,b ] Ratio=2.50 Small=0.000012345\n"
                        "object Button1 : TButton Tag = -$1 end end";
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(messy)), "inherited Form1: TForm1 [0]\n"
                                                             "  Caption = 'ab'#13\n"
                                                             "  Color = 65280\n"
                                                             "  Visible = True\n"
                                                             "  Items.Strings = (\n"
                                                             "    'x''y'\n"
                                                             "    'z')\n"
                                                             "  Set = [a, b]\n"
                                                             "  Ratio = 2.5\n"
                                                             "  Small = 1.2345E-5\n"
                                                             "  object Button1: TButton\n"
                                                             "    Tag = -1\n"
                                                             "  end\n"
                                                             "end\n");
}

// ---- strings lose no byte --------------------------------------------------------------------------

RawByteString FormWithValue(void (*write)(TValueWriter&, const void*), const void* value) {
    // Builds the same frame that FormWith spells as text, with the value left to the callback. The
    // callback must write exactly one value, or the list ends below would be read as part of
    // something else.
    TValueWriter w;
    w.WriteSignature();
    w.WriteObjectHeader({0, -1, "TA", "A"});
    w.WriteStr("P");
    // The pointer is passed on untyped and used only during this call. Callback and caller have to
    // agree on the type behind it, as the compiler cannot check the cast.
    write(w, value);
    w.WriteListEnd();
    w.WriteListEnd();
    return w.TakeData();
}

RawByteString FormWithBytes(const std::string& s, bool utf8Kind = false) {
    // The two lambdas have different types, which the conditional operator could not bring
    // together. The unary plus turns each into a plain function pointer, and that is possible only
    // because they capture nothing.
    return FormWithValue(
        utf8Kind
            ? +[](TValueWriter& w, const void* v) { w.WriteUTF8String(*static_cast<const std::string*>(v)); }
            : +[](TValueWriter& w, const void* v) { w.WriteString(*static_cast<const std::string*>(v)); },
        &s);
}

RawByteString FormWithWide(const WideString& s) {
    // No unary plus is needed here: with a single lambda, the conversion to the function pointer
    // happens when the argument is passed.
    return FormWithValue(
        [](TValueWriter& w, const void* v) { w.WriteWideString(*static_cast<const WideString*>(v)); }, &s);
}

// The value of P, read back with the value layer.
TValueReader PropertyValue(const RawByteString& stream) {
    // The reads have to follow the order of the stream: signature, object header, property name.
    // The reader is returned standing on the value, so a caller can look at its type with
    // NextValue before reading it.
    TValueReader r(stream);
    r.ReadSignature();
    r.ReadObjectHeader();
    // This is an EXPECT and not an ASSERT because the latter returns without a value, which a
    // function with a result does not allow.
    EXPECT_EQ(r.ReadStr(), "P");
    return r;
}

bool IsValidUtf8(std::string_view s) {
    // Valid text comes back unchanged from the way through wide characters. A stray byte does not:
    // E9 alone counts as the character U+00E9 and comes back as the two bytes C3 A9.
    return WideToAnsi(AnsiToWide(s)) == s;
}

TEST(FormTextStrings, EveryByteSurvivesTheTextAndTheTextIsUtf8) {
    // The seed is fixed and the numbers are reduced with %, not by a distribution whose results
    // may vary between libraries, so a failing sample turns up again in the next run.
    std::mt19937 rng(20240611);
    std::vector<std::string> samples = {"",
                                        "'",
                                        "''",
                                        "#",
                                        "Grüße",
                                        "\xC3",
                                        "\xC3\xA9\xE9",
                                        "\xF0\x9F\x98\x80",
                                        "\xED\xA0\x80",
                                        "\xC2\x85\xE2\x80\xA8\xEF\xBB\xBF",
                                        std::string(1, '\0'),
                                        std::string(64, '\xE9'),
                                        std::string(65, 'a') + "\xC3\xA9"};
    // Every byte value is tried in front of a plain letter. For the lead bytes of UTF-8 this is a
    // sequence cut short, which must be kept as bytes.
    for (int b = 0; b < 256; ++b) samples.push_back(std::string(1, static_cast<char>(b)) + "x");
    // Whole characters are mixed with lone bytes. Neighbours can join by chance, for example C3
    // followed by 80 is a valid character, so the choice between readable text and codes is tested
    // at many borders.
    const std::string pieces[] = {
        "a",    "'",    " ",    "\r\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\xE9", "\x80", "\xC3", "#",    "\x7F",     "\t",           "+"};
    for (int n = 0; n < 400; ++n) {
        std::string s;
        // Up to 149 pieces of at most 4 bytes allow strings of nearly 600 bytes, enough for
        // wrapped lines and for the string type with the four-byte length.
        const int len = static_cast<int>(rng() % 150);
        for (int i = 0; i < len; ++i) s += pieces[rng() % std::size(pieces)];
        samples.push_back(s);
    }
    for (const auto& s : samples) {
        const RawByteString stream = FormWithBytes(s);
        const AnsiString text = ObjectBinaryToText(stream);
        EXPECT_TRUE(IsValidUtf8(text)) << text;
        // Three things are asked of the way back: the string has the same bytes, the text would be
        // written the same again, and the stream is identical, which also covers the type chosen
        // for the string.
        const RawByteString back = ObjectTextToBinary(text);
        EXPECT_EQ(PropertyValue(back).ReadRawString(), s) << text;
        EXPECT_EQ(ObjectBinaryToText(back), text);
        EXPECT_EQ(back, stream);
    }
}

// The characters of s as ANSI (Latin-1) bytes; s holds nothing above 255.
std::string Latin1(const WideString& s) {
    // Each 16-bit unit is narrowed to one byte. This is exact up to 255 and would silently cut off
    // the high part above, so the caller tests for larger units first.
    return std::string(s.begin(), s.end());
}

TEST(FormTextStrings, StringsOfCharactersKeepTheirCharacters) {
    // wide strings, and UTF-8 strings of the same characters (invalid UTF-8 bytes count as their
    // Latin-1 characters): with a character above 255 the text reads back as the same wide string,
    // without as the Latin-1 bytes of the same characters, never as the UTF-8 bytes
    std::mt19937 rng(7);
    // Surrogates are picked one by one, so D83D and DE00 sometimes meet as a proper pair and often
    // stand alone or in the wrong order. The units around 255 and 256 lie on both sides of the
    // border between bytes and wide strings.
    const char16_t units[] = {u'a',   u'\'',  u'#',   u' ',   0x00E9, 0x0080, 0x00FF, 0x0100,
                              0x04D2, 0x20AC, 0xD83D, 0xDE00, 0xDC00, 0xFFFF, 0x0000, 0x000D};
    struct TSample {
        // Chars holds the characters that must come back, whichever way the stream stored them.
        // Wide decides below whether the returned stream can be compared with the original.
        RawByteString Stream;
        WideString Chars;
        bool Wide; // stored as vaWString, else vaUTF8String
    };
    std::vector<TSample> samples;
    for (int n = 0; n < 400; ++n) {
        WideString s;
        const int len = static_cast<int>(rng() % 120);
        for (int i = 0; i < len; ++i) s += units[rng() % std::size(units)];
        samples.push_back({FormWithWide(s), s, true});
    }
    // The samples cover characters up to 255, characters above, a stray byte before valid UTF-8, a
    // string long enough to wrap, and a zero byte. The last one gives its length of 3, as it would
    // otherwise end at the zero.
    for (const std::string& utf8 :
         std::vector<std::string>{"Caf\xC3\xA9", "\xE5\x8F\x8C\xE8\xB5\xA2 ok", "\xE9t\xC3\xA9",
                                  std::string(70, 'x') + "\xC3\xBF", std::string("a\0b", 3)})
        samples.push_back({FormWithBytes(utf8, true), AnsiToWide(utf8), false});
    for (const auto& [stream, s, wideKind] : samples) {
        const AnsiString text = ObjectBinaryToText(stream);
        // ANSI text: nothing but ASCII, so no byte can be taken for another character
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<Byte>(c) < 0x80; }))
            << text;
        const RawByteString back = ObjectTextToBinary(text);
        EXPECT_EQ(ObjectBinaryToText(back), text);
        TValueReader r = PropertyValue(back);
        // The expected type depends on the content and not on how the string was stored. An empty
        // string has no unit above 255 and takes the other branch.
        if (std::any_of(s.begin(), s.end(), [](char16_t u) { return u > 255; })) {
            // unpaired surrogates included: every unit comes back
            EXPECT_EQ(r.NextValue(), vaWString) << text;
            EXPECT_EQ(r.ReadWideString(), s) << text;
            // A string stored as UTF-8 comes back as a wide string when it has characters above
            // 255, so its stream changes. Only a stream that was wide from the start can be
            // compared whole.
            if (wideKind) {
                EXPECT_EQ(back, stream);
            }
        } else {
            EXPECT_NE(r.NextValue(), vaWString) << text;
            // For the characters of "Café" the expected bytes end in E9, not in C3 A9, also when
            // the sample was stored as UTF-8.
            EXPECT_EQ(r.ReadRawString(), Latin1(s)) << text;
        }
    }
}

TEST(FormTextStrings, SpellingOfCharacters) {
    // The literals with "e" on a line of its own are split on purpose: 'e' is a hex digit, so
    // "\x9Fe" would be read as one escape. Adjacent literals are joined after the escapes are
    // resolved.
    const struct {
        std::string Bytes;
        const char* Text;
    } bytes[] = {
        {"abc", "'abc'"},
        {"it's", "'it''s'"},
        {"\r\n", "#13#10"},
        {"a\x7F", "'a'#127"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "'Gr\xC3\xBC\xC3\x9F"
         "e'"},                           // valid UTF-8 stays readable
        {"\xE9t\xE9", "#233't'#233"},     // other bytes above 127 are codes
        {"\xC3x", "#195'x'"},             // a cut sequence too
        {"\xC2\x85", "#194#133"},         // C1 controls, line separators and the byte-order mark
        {"\xE2\x80\xA8", "#226#128#168"}, // would hide in an editor
        {"\xEF\xBB\xBF", "#239#187#191"},
        {"\xC2\xA0\xE2\x82\xAC", "'\xC2\xA0\xE2\x82\xAC'"},
    };
    // FormWith supplies the whole expected text, so the check also covers the line around the
    // string and shows that these short strings are not wrapped.
    for (const auto& c : bytes)
        EXPECT_EQ(ObjectBinaryToText(FormWithBytes(c.Bytes)), FormWith(c.Text)) << c.Text;
    // The text has codes per 16-bit unit, so U+1F600 comes out as its two surrogates, 55357 and
    // 56832. In the second row '''' is a string of one apostrophe: the outer quotes enclose a
    // doubled one.
    const struct {
        WideString Wide;
        const char* Text;
    } wides[] = {
        {u"\u0100", "#256"},
        {u"\u00E9\u0100'", "#233#256''''"},
        {u"Caf\u00E9", "'Caf'#233"}, // nothing above 255: the ANSI codes of the characters
        {u"a\U0001F600", "'a'#55357#56832"},
    };
    // The wide strings are stored as such, and thus even é is written as a code. The byte strings
    // above keep it readable when it is valid UTF-8.
    for (const auto& c : wides)
        EXPECT_EQ(ObjectBinaryToText(FormWithWide(c.Wide)), FormWith(c.Text)) << c.Text;
    // a UTF-8 string is characters too
    EXPECT_EQ(ObjectBinaryToText(FormWithBytes("Caf\xC3\xA9 \xE4\xB8\xAD", true)),
              FormWith("'Caf'#233' '#20013"));
}

TEST(FormTextStrings, LongStringsWrapWithoutSplittingACharacter) {
    // 70 two-byte characters: the break comes after 64 characters, never inside one
    std::string s;
    for (int i = 0; i < 70; ++i) s += "\xC3\xA9";
    // The string is 140 bytes long. A break counted in bytes would come after 32 characters, while
    // the expected one comes after 64.
    const AnsiString text = ObjectBinaryToText(FormWithBytes(s));
    std::string first;
    for (int i = 0; i < 64; ++i) first += "\xC3\xA9";
    // 64 characters of two bytes are 128 bytes, so substr(128) is the remaining 6 characters. A
    // wrapped string starts on a line of its own, indented below the property.
    EXPECT_EQ(text, "object A: TA\n  P =\n    '" + first + "' +\n    '" + s.substr(128) + "'\nend\n");
}

// ---- errors -----------------------------------------------------------------------------------------

struct TErrorCase {
    // Text is a std::string because some inputs contain zero bytes and are built with an explicit
    // length.
    std::string Text;
    // Lines and columns count from 1. The position can lie just past the last character, as for
    // the empty text, which reports 1, 1.
    int Line;
    int Column;
    const char* Reason;
};

TEST(FormTextErrors, NameTheLineTheColumnAndWhatWasExpected) {
    const std::vector<TErrorCase> cases = {
        {"", 1, 1, "expected 'object', 'inherited' or 'inline', found the end of the file"},
        {"form A: TA\nend", 1, 1, "expected 'object', 'inherited' or 'inline', found 'form'"},
        {"object : TA\nend", 1, 8, "expected an object name or a class name after 'object', found ':'"},
        {"object A: 12\nend", 1, 11, "expected a class name after ':', found the number 12"},
        {"object A: TA [x]\nend", 1, 15,
         "expected the position of the object (an integer) after '[', found 'x'"},
        {"object A: TA\n  Caption 'x'\nend", 2, 11,
         "expected '=' after property name 'Caption', found a string"},
        {"object A: TA\n  Left = = 1\nend", 2, 10, "expected a value for property 'Left', found '='"},
        {"object A: TA\n  Left = )\nend", 2, 10, "expected a value for property 'Left', found ')'"},
        {"object A: TA\n  Left = 1\n", 3, 1,
         "expected a property, a child object or 'end' of 'A' (opened at line 1), found the end of the file"},
        {"object A: TA\n  object B: TB\n  end\n  Left = 1\nend", 4, 3,
         "expected 'object', 'inherited', 'inline' or 'end' (the properties of 'A' must come before its "
         "child "
         "objects), found 'Left'"},
        {"object A: TA\nend\nobject B: TB\nend", 3, 1,
         "expected the end of the file after the root object, found 'object'"},
        {"object A: TA\n  S = 'abc\nend", 2, 7, "the string is not closed before the end of the line"},
        {"object A: TA\n  S = 'abc' +\nend", 3, 1, "expected a string after '+'"},
        {"object A: TA\n  S = 'a'#\nend", 2, 10, "expected a character code after '#'"},
        {"object A: TA\n  S = #1114112\nend", 2, 7, "the character code is beyond the Unicode range"},
        {"object A: TA\n  N = 12abc\nend", 2, 7, "invalid number '12a'"},
        {"object A: TA\n  N = 1.5e\nend", 2, 7, "invalid number '1.5e'"},
        {"object A: TA\n  N = $\nend", 2, 7, "expected hexadecimal digits after '$'"},
        {"object A: TA\n  N = 9223372036854775808\nend", 2, 7,
         "the integer 9223372036854775808 is out of range"},
        {"object A: TA\n  N = $10000000000000000\nend", 2, 7,
         "the integer $10000000000000000 is out of range"},
        {"object A: TA\n  N = 1E5000\nend", 2, 7, "the number 1E5000 is out of range"},
        {"object A: TA\n  N = 1E39s\nend", 2, 7, "the number 1E39s is out of range"},
        {"object A: TA\n  N = 1E15c\nend", 2, 7, "the number 1E15c is out of range"},
        {"object A: TA\n  S = [a b]\nend", 2, 10, "expected ',' or ']' in a set, found 'b'"},
        {"object A: TA\n  S = [a, 'b']\nend", 2, 11, "expected an element of a set, found a string"},
        {"object A: TA\n  L = (1 = 2)\nend", 2, 10, "expected a value or ')' in the list of 'L', found '='"},
        {"object A: TA\n  L = (1 2\nend", 3, 4,
         "expected ')' to close the list opened at line 2, found the end of the file"},
        {"object A: TA\n  L = (1 2", 2, 11,
         "expected ')' to close the list opened at line 2, found the end of the file"},
        {"object A: TA\n  C = < item X = 1 >\nend", 2, 20,
         "expected a property or 'end' of the item opened at line 2, found '>'"},
        {"object A: TA\n  C = < items >\nend", 2, 9,
         "expected 'item' or '>' in the collection of 'C', found 'items'"},
        {"object A: TA\n  D = {0A0}\nend", 2, 7, "the binary data has an odd number of hexadecimal digits"},
        {"object A: TA\n  D = {0A 0G}\nend", 2, 12, "invalid character 'G' in binary data"},
        {"object A: TA\n  D = {0A0B\n", 2, 7, "the binary data is not closed with '}'"},
        {"object A: TA\n  X\x7F = 1\nend", 2, 4,
         "expected '=' after property name 'X', found the character #127"},
        {std::string("object A: TA\n  X = 1\0\nend", 25), 2, 8, "unexpected character #0"},
        // columns count characters, not bytes; a byte-order mark is not a column; CR and CRLF end lines
        {"object A: TA\n  Grüße 'x'\nend", 2, 9, "expected '=' after property name 'Grüße', found a string"},
        {"\xEF\xBB\xBFobject A: TA\r\n  X 1\r\nend", 2, 5,
         "expected '=' after property name 'X', found the number 1"},
        {"object A: TA\r  X 1\rend", 2, 5, "expected '=' after property name 'X', found the number 1"},
        {std::string("\xFF\xFEo\0b\0", 6), 1, 1, "the text is UTF-16; a form text is UTF-8 or ANSI"},
        {std::string("\xFE\xFF\0o\0b", 6), 1, 1, "the text is UTF-16; a form text is UTF-8 or ANSI"},
        {"object A: TA\n  " + std::string(256, 'N') + " = 1\nend", 2, 3,
         "the property name 'NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN...' is longer than 255 bytes"},
        {"object A: " + std::string(240, 'T') + "\nend", 1, 1,
         "the class name 'TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT...' is longer than 239 bytes"},
    };
    for (const auto& c : cases) {
        try {
            ObjectTextToBinary(c.Text, "Unit1.dfm");
            // Reached only when nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.Text;
        } catch (const EParserError& e) {
            // Reason holds the bare explanation, while line, column and file name are separate.
            // Message must at least contain the file name passed to the conversion.
            EXPECT_EQ(e.Reason(), c.Reason) << c.Text;
            EXPECT_EQ(e.Line(), c.Line) << c.Text;
            EXPECT_EQ(e.Column(), c.Column) << c.Text;
            EXPECT_EQ(e.FileName(), "Unit1.dfm");
            EXPECT_NE(e.Message().find("Unit1.dfm"), std::string::npos);
        }
    }
}

TEST(FormTextErrors, FaultsInLongRunsAreFoundWhereTheyAre) {
    // Position and reason are put into one string such as "2:7 the binary data ...", so that one
    // comparison checks both. The return type is spelled out because the returns differ: a
    // std::string and a literal.
    const auto fault = [](const std::string& text) -> std::string {
        try {
            ObjectTextToBinary(text);
        } catch (const EParserError& e) {
            return std::to_string(e.Line()) + ":" + std::to_string(e.Column()) + " " + e.Reason();
        }
        return "no error";
    };
    // 48 digits in both cases, long enough for a fault to be put at places early, in the middle
    // and late in a run.
    const std::string digits = "0123456789ABCDEF0123456789abcdef0123456789ABCDEF";
    const std::string head = "object A: TA\n  D = {";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        std::string bad = digits;
        // 'g' is the first letter past the hex digits, so a range check that is off by one would
        // let it through.
        bad[i] = 'g';
        // "  D = {" takes seven columns, so digit i stands in column 8 + i.
        EXPECT_EQ(fault(head + bad + "}\nend"),
                  "2:" + std::to_string(8 + i) + " invalid character 'g' in binary data");
        std::string odd = digits;
        // Removing one digit leaves 47. No single digit is wrong then, so the error points to the
        // opening brace in column 7.
        odd.erase(i, 1);
        EXPECT_EQ(fault(head + odd + "}\nend"),
                  "2:7 the binary data has an odd number of hexadecimal digits");
        // The text ends inside the data. For odd i both faults are present, and the missing brace
        // is the one to be reported.
        EXPECT_EQ(fault(head + digits.substr(0, i)), "2:7 the binary data is not closed with '}'");
        EXPECT_EQ(fault("object A: TA\n" + std::string(i, ' ') + '\0' + "end"),
                  "2:" + std::to_string(1 + i) + " unexpected character #0");
        const std::string lineEnd = i % 2 == 0 ? "\n" : "\r"; // a quote on the next line is not the string's
        EXPECT_EQ(fault("object A: TA" + lineEnd + "  S = '" + std::string(i, 'x') + lineEnd + "  T = 'y'" +
                        lineEnd + "end"),
                  "2:7 the string is not closed before the end of the line");
    }
}

TEST(FormTextErrors, DeepNestingIsAnErrorNotAStackOverflow) {
    // One level more than allowed, used for the objects and the collections. The lists go far
    // beyond it, to 100000, so that unlimited recursion would be likely to exhaust the stack.
    const int deep = MaxFormNestingDepth + 1;
    std::string objects;
    for (int i = 0; i < deep; ++i) objects += "object A: TA\n";
    for (int i = 0; i < deep; ++i) objects += "end\n";
    // Neither the lists nor the collections are ever closed. The depth must therefore be reported
    // on the way in, before the end of the text is reached and gives another error.
    std::string lists = "object A: TA\n  L = " + std::string(100000, '(') + "\nend";
    std::string collections = "object A: TA\n  C = ";
    for (int i = 0; i < deep; ++i) collections += "<item C = ";
    for (const auto& text : {objects, lists, collections}) {
        try {
            ObjectTextToBinary(text);
            ADD_FAILURE() << "no error";
        } catch (const EParserError& e) {
            // The number is written out here, while the inputs are sized by MaxFormNestingDepth,
            // so a changed limit needs this line and the one in DeepNestingIsAReadError looked at
            // as well.
            EXPECT_NE(e.Reason().find("nest deeper than 256 levels"), std::string::npos) << e.Reason();
        }
    }
    // one level less is fine
    std::string fits;
    for (int i = 0; i < MaxFormNestingDepth; ++i) fits += "object A: TA\n";
    for (int i = 0; i < MaxFormNestingDepth; ++i) fits += "end\n";
    // The limit itself has to be accepted in both directions, by the text parser and by the writer
    // that reads the binary back.
    EXPECT_NO_THROW(ObjectBinaryToText(ObjectTextToBinary(fits)));
}

// ---- the binary side of the text writer ---------------------------------------------------------

std::string ReadErrorOf(std::string_view binary) {
    // The converted text is dropped, as only the error matters. An exception of another type is
    // not caught here and fails the test that called.
    try {
        ObjectBinaryToText(binary);
    } catch (const EReadError& e) {
        return e.Message();
    }
    return "no error";
}

TEST(FormBinaryErrors, NameTheOffsetOfTheFault) {
    // The offsets follow from the frame: signature at 0, class name at 4, object name at 7,
    // property name at 9, value type at 11. A short string has its length at 12 and its bytes at
    // 13; with a four-byte length they start at 16. The wide string announces 7FFFFFFF units, and
    // twice that is 4294967294 bytes, a size that must not overflow before it is compared with the
    // 2 bytes left.
    const struct {
        std::string Binary;
        const char* Message;
    } cases[] = {
        {"", "Invalid form stream at offset 0: the signature TPF0 is missing"},
        {"TPF1", "Invalid form stream at offset 0: the signature TPF0 is missing"},
        {Bytes("'TPF0' 00"), "Invalid form stream at offset 4: an object has no class name"},
        {Bytes("'TPF0' F8 02 'TA' 00 00 00"), "Invalid form stream at offset 4: unknown object flags 8"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 30 00 00"),
         "Invalid form stream at offset 11: unknown value type 48"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 06 05 'ab'"),
         "Invalid form stream at offset 13: the data ends inside a string (5 bytes needed, 2 left)"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 0C FF FF FF FF 'ab'"),
         "Invalid form stream at offset 16: the data ends inside a string (4294967295 bytes needed, 2 left)"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 12 FF FF FF 7F 'ab'"),
         "Invalid form stream at offset 16: the data ends inside a wide string (4294967294 bytes needed, 2 "
         "left)"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 0E 06 00 00 00 00"),
         "Invalid form stream at offset 12: expected vaList, found vaString"},
        {Bytes("'TPF0' F2 06 00 02 'TA' 00 00 00"),
         "Invalid form stream at offset 5: expected an integer, found vaString"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 01 02 01"),
         "Invalid form stream at offset 14: the data ends inside a list"},
        // names and values that the text format cannot spell
        {Bytes("'TPF0' 02 'TA' 01 'A' 03 'end' 02 01 00 00"),
         "Invalid form stream at offset 9: the property name 'end' cannot be written as text"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 03 'a b' 02 01 00 00"),
         "Invalid form stream at offset 9: the property name 'a b' cannot be written as text"},
        {Bytes("'TPF0' 03 'T A' 00 00 00"),
         "Invalid form stream at offset 4: the class name 'T A' cannot be written as text"},
        {Bytes("'TPF0' 02 'TA' 02 '1A' 00 00"),
         "Invalid form stream at offset 4: the object name '1A' cannot be written as text"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 07 02 'a' 0A 00 00"),
         "Invalid form stream at offset 11: the identifier 'a#10' cannot be written as text"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 0B 01 'a' 02 'b.' 00 00 00"),
         "Invalid form stream at offset 14: the set element 'b.' cannot be written as text"},
        {Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 05 00 00 00 00 00 00 00 C0 FF 7F 00 00"),
         "Invalid form stream at offset 11: an infinite or undefined floating-point value cannot be written "
         "as text"},
        // resource header
        {Bytes("FF 0A 00 'ABC'"),
         "Invalid form resource header at offset 3: the resource name has no terminating zero byte"},
        {Bytes("FF 0A 00 'A' 00 30 10 FF 00 00 00 'TPF0'"),
         "Invalid form resource header at offset 7: the header announces 255 bytes of stream, but 4 follow"},
        // offsets count from the start of the file, header included
        {Bytes("FF 0A 00 'A' 00 30 10 05 00 00 00 'TPF0' F9"),
         "Invalid form stream at offset 15: unknown object flags 9"},
    };
    // The whole message is compared, not a part of it, so the offset, the counts and the wording
    // are all fixed by the table.
    for (const auto& c : cases) EXPECT_EQ(ReadErrorOf(c.Binary), c.Message) << Hex(c.Binary);
}

TEST(FormBinaryErrors, EveryCutOfAStreamIsAReadError) {
    // The resource form has a header in front that announces the length of the stream. The loop
    // thus covers cuts inside the header and cuts behind it, where the announced length no longer
    // fits.
    const RawByteString full = ObjectTextToResource(CanonicalForm);
    for (std::size_t n = 0; n < full.size(); ++n) {
        try {
            // The view refers to full without copying it. The loop stops before the full length,
            // so every input is a proper prefix and none may be accepted.
            ObjectBinaryToText(std::string_view(full).substr(0, n));
            ADD_FAILURE() << "no error at " << n;
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find("at offset"), std::string::npos);
        }
    }
    // the cut stream behind the header's full length is read as far as it goes
    const RawByteString bare = ObjectTextToBinary(CanonicalForm);
    // Here no header announces a length, so each cut has to be noticed while the values are read.
    // In the loop above, the check of the announced size can catch a cut before that.
    for (std::size_t n = 0; n < bare.size(); ++n)
        EXPECT_THROW(ObjectBinaryToText(bare.substr(0, n)), EReadError);
}

TEST(FormBinaryErrors, DeepNestingIsAReadError) {
    // The byte 01 opens a list, so these are 100000 lists, each inside the one before, and none is
    // closed.
    RawByteString lists = Bytes("'TPF0' 02 'TA' 01 'A' 01 'P'") + std::string(100000, '\x01');
    RawByteString objects = Bytes("'TPF0'");
    // The zero closes only the properties. The next header is then read as a child of the object
    // before it, which makes 1000 nested levels.
    for (int i = 0; i < 1000; ++i) objects += Bytes("02 'TA' 01 'A' 00");
    for (const auto& b : {lists, objects}) {
        EXPECT_NE(ReadErrorOf(b).find("nest deeper than 256 levels"), std::string::npos) << ReadErrorOf(b);
    }
}

TEST(FormBinaryText, InlineFramesOfInheritedFormsAreWrittenInherited) {
    // the platform marks such a frame with both flags; the text has one word, and the frame is the
    // ancestor's, so it must be found rather than created
    EXPECT_EQ(ObjectBinaryToText(Bytes("'TPF0' F5 02 'TA' 01 'A' 00 00")), "inherited A: TA\nend\n");
    EXPECT_EQ(ObjectBinaryToText(Bytes("'TPF0' F4 02 'TA' 01 'A' 00 00")), "inline A: TA\nend\n");
    // values that have no keyword of their own in text
    EXPECT_EQ(ObjectBinaryToText(Bytes("'TPF0' 02 'TA' 01 'A' 01 'P' 00 01 'Q' 0D 00 00")),
              "object A: TA\n  P = Null\n  Q = nil\nend\n");
}

} // namespace
