// The value layer under both form formats: TValueWriter and TValueReader, the form resource header,
// and the exact conversions between decimal text and 80-bit extended values.
#include <gtest/gtest.h>

#include <vcl/Streaming.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// Spells bytes as two-digit uppercase hex separated by blanks, so that a failed comparison prints
// readable bytes instead of control characters. "\x0A\xFF" gives "0A FF", and an empty string
// gives an empty one.
std::string Hex(std::string_view s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable has to be unsigned. As a signed char the byte E9 would be -23, and
    // shifting it right by four would index before the start of the digit table.
    for (unsigned char c : s) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Shows the ten bytes in the order they are stored, lowest mantissa byte first and the sign with
// the exponent last, so 1 reads as seven 00, then 80 FF 3F.
std::string HexOf(const TExtended80& e) {
    return Hex(std::string_view(reinterpret_cast<const char*>(e.Bytes.data()), e.Bytes.size()));
}

// The check is not fatal, because ASSERT cannot be used in a function that returns a value. A text
// that does not parse marks the test as failed, and the caller's own comparison still runs.
TExtended80 FromText(std::string_view text) {
    TExtended80 e;
    EXPECT_TRUE(TryTextToExtended80(text, e)) << text;
    return e;
}

// ---- TValueWriter / TValueReader -------------------------------------------------------------------

TEST(FormValueLayer, EveryKindReadsBackAsWritten) {
    // The stream holds values one after another with no names or index, so the reads further down
    // must come in exactly the order of these writes. A value added here needs its read at the
    // same place.
    TValueWriter w;
    w.WriteSignature();
    w.WriteObjectHeader({ffInherited | ffChildPos, 7, "TForm1", "Form1"});
    // The four integers are picked to land in four different sizes: -5 fits 8 bits, 1000 needs 16,
    // -100000 needs 32 and INT64_MIN needs all 64. The NextValue checks below depend on that.
    w.WriteInteger(-5);
    w.WriteInteger(1000);
    w.WriteInteger(-100000);
    w.WriteInteger(INT64_MIN);
    w.WriteBoolean(true);
    w.WriteIdent("alClient");
    w.WriteIdent("nil");
    // Five bytes fit the short string kind, whose length is a single byte. The 300 bytes on the
    // next line exceed 255 and force the long kind with its four-byte length.
    w.WriteString("short");
    w.WriteString(std::string(300, 'L'));
    // The literal is split before the 'e' because that letter is a hex digit too: joined, the
    // compiler would read it as part of the escape \x9F.
    w.WriteUTF8String("Gr\xC3\xBC\xC3\x9F"
                      "e");
    w.WriteWideString(u"\u04D2x");
    // The length is passed explicitly since the data begins with a zero byte, at which a plain
    // literal would already end.
    w.WriteBinary(std::string("\0\1\2", 3));
    w.WriteFloat(0.5L);
    w.WriteSingle(1.5f);
    w.WriteDate(37774.5);
    // Currency travels as a whole number of 1/10000 units, so this is -12.3456.
    w.WriteCurrency(-123456);
    const std::string_view set[] = {"akLeft", "akTop"};
    w.WriteSet(set);
    w.WriteListBegin();
    w.WriteInteger(1);
    w.WriteListEnd();
    // TakeData hands the bytes over and leaves the writer empty, which the next check pins down.
    const RawByteString data = w.TakeData();
    EXPECT_TRUE(w.GetData().empty());

    TValueReader r(data);
    r.ReadSignature();
    const TObjectHeader h = r.ReadObjectHeader();
    EXPECT_EQ(h.Flags, ffInherited | ffChildPos);
    EXPECT_EQ(h.ChildPos, 7);
    EXPECT_EQ(h.ClassName, "TForm1");
    EXPECT_EQ(h.ObjectName, "Form1");
    // NextValue only looks at the type of the coming value. The read after it still finds the
    // value complete, so the two can be paired like this for each kind.
    EXPECT_EQ(r.NextValue(), vaInt8);
    EXPECT_EQ(r.ReadInteger(), -5);
    EXPECT_EQ(r.NextValue(), vaInt16);
    EXPECT_EQ(r.ReadInteger(), 1000);
    EXPECT_EQ(r.NextValue(), vaInt32);
    // The value is stored in 32 bits but read through the 64-bit call, which has to accept the
    // narrower kinds as well.
    EXPECT_EQ(r.ReadInt64(), -100000);
    EXPECT_EQ(r.NextValue(), vaInt64);
    EXPECT_EQ(r.ReadInt64(), INT64_MIN);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadIdent(), "alClient");
    EXPECT_EQ(r.ReadIdent(), "nil");
    EXPECT_EQ(r.NextValue(), vaString);
    EXPECT_EQ(r.ReadString(), "short");
    EXPECT_EQ(r.NextValue(), vaLString);
    EXPECT_EQ(r.ReadRawString(), std::string(300, 'L'));
    EXPECT_EQ(r.NextValue(), vaUTF8String);
    EXPECT_EQ(r.ReadWideString(), u"Grüße");
    EXPECT_EQ(r.NextValue(), vaWString);
    // ReadString turns a wide string into UTF-8: U+04D2 becomes D3 92. The ReadRawString call
    // above returns stored bytes without such a conversion.
    EXPECT_EQ(r.ReadString(), "\xD3\x92x");
    EXPECT_EQ(r.ReadBinary(), std::string_view("\0\1\2", 3));
    EXPECT_EQ(r.ReadFloat(), 0.5L);
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadDate(), 37774.5);
    EXPECT_EQ(r.ReadCurrency(), -123456);
    EXPECT_EQ(r.ReadSet(), (std::vector<std::string_view>{"akLeft", "akTop"}));
    r.ReadListBegin();
    // EndOfList tests for the end mark without consuming it. ReadListEnd is still needed
    // afterwards, or the Eof check would fail on the byte left over.
    EXPECT_FALSE(r.EndOfList());
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_TRUE(r.EndOfList());
    r.ReadListEnd();
    EXPECT_TRUE(r.Eof());
}

// A reader call need not match the stored kind exactly as long as the value converts. The first
// half shows the conversions that work, the fault table those that must be refused with an exact
// message.
TEST(FormValueLayer, ReadersConvertBetweenRelatedKinds) {
    // Builds a stream that is one bare value, without signature or object header, so an error on
    // it is reported at offset 0. The parameter is a plain function pointer, which means only
    // lambdas without captures can be passed.
    auto stream = [](void (*write)(TValueWriter&)) {
        TValueWriter w;
        write(w);
        return w.TakeData();
    };
    const RawByteString i = stream([](TValueWriter& w) { w.WriteInteger(3); });
    // Each check makes its own reader, because reading moves it past the only value. Read as
    // currency, 3 becomes 30000 units of 1/10000.
    EXPECT_EQ(TValueReader(i).ReadFloat(), 3.0L);
    EXPECT_EQ(TValueReader(i).ReadSingle(), 3.0f);
    EXPECT_EQ(TValueReader(i).ReadDate(), 3.0);
    EXPECT_EQ(TValueReader(i).ReadCurrency(), 30000);
    EXPECT_EQ(TValueReader(stream([](TValueWriter& w) { w.WriteCurrency(12345); })).ReadFloat(), 1.2345L);
    EXPECT_EQ(TValueReader(stream([](TValueWriter& w) { w.WriteSingle(0.25f); })).ReadFloat(), 0.25L);
    // the special identifiers come back under their names
    const RawByteString idents = stream([](TValueWriter& w) {
        // The four words are recognised in any mix of cases and lose their original spelling:
        // "FALSE" comes back as "False" and "Nil" as "nil".
        for (const char* s : {"FALSE", "true", "Nil", "null"}) w.WriteIdent(s);
    });
    TValueReader r(idents);
    for (const char* s : {"False", "True", "nil", "Null"}) EXPECT_EQ(r.ReadIdent(), s);
    // bytes that are not UTF-8 widen as Latin-1, nothing is lost
    EXPECT_EQ(TValueReader(stream([](TValueWriter& w) { w.WriteString("\xE9t\xE9"); })).ReadWideString(),
              u"été");

    // One row is a stream, the read that must fail on it, and the complete message. The two
    // INT64_MAX rows check that a number too large for the target is refused instead of cut off:
    // as currency it would have to be multiplied by 10000, which overflows 64 bits.
    const struct {
        RawByteString Data;
        void (*Read)(TValueReader&);
        const char* Message;
    } faults[] = {
        {stream([](TValueWriter& w) { w.WriteInteger(INT64_MAX); }), [](TValueReader& r) { r.ReadInteger(); },
         "Invalid form stream at offset 0: the integer 9223372036854775807 is outside the 32-bit range"},
        {stream([](TValueWriter& w) { w.WriteString("x"); }), [](TValueReader& r) { r.ReadInt64(); },
         "Invalid form stream at offset 0: expected an integer, found vaString"},
        {stream([](TValueWriter& w) { w.WriteInteger(1); }), [](TValueReader& r) { r.ReadBoolean(); },
         "Invalid form stream at offset 0: expected a Boolean, found vaInt8"},
        {stream([](TValueWriter& w) { w.WriteWideString(u"x"); }), [](TValueReader& r) { r.ReadRawString(); },
         "Invalid form stream at offset 0: expected a string of bytes, found vaWString"},
        {stream([](TValueWriter& w) { w.WriteInteger(INT64_MAX); }),
         [](TValueReader& r) { r.ReadCurrency(); },
         "Invalid form stream at offset 0: the integer 9223372036854775807 is outside the currency range"},
        {stream([](TValueWriter& w) { w.WriteBoolean(true); }), [](TValueReader& r) { r.ReadFloat(); },
         "Invalid form stream at offset 0: expected a floating-point number, found vaTrue"},
        {RawByteString("\x15", 1), [](TValueReader& r) { r.ReadValue(); },
         "Invalid form stream at offset 0: unknown value type 21"},
        {RawByteString(), [](TValueReader& r) { r.NextValue(); },
         "Invalid form stream at offset 0: the data ends where a value was expected"},
    };
    for (const auto& f : faults) {
        TValueReader reader(f.Data);
        try {
            // A read that returns normally reaches the ADD_FAILURE below, so a missing error
            // cannot pass unnoticed.
            f.Read(reader);
            ADD_FAILURE() << "no error for " << Hex(f.Data);
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), f.Message);
        }
    }
}

// Skipping has to know the exact length of each kind, since one byte too many or too few makes the
// next type byte wrong. The string after the values is the proof that the reader stands where it
// should.
TEST(FormValueLayer, SkipValuePassesOverEveryKind) {
    TValueWriter w;
    // A null value is the same zero byte that ends a list. Outside a list it counts as a value,
    // and one SkipValue must step over it.
    w.WriteValue(vaNull);
    w.WriteInteger(5);
    w.WriteInteger(500);
    w.WriteInteger(5000000);
    w.WriteInteger(50000000000);
    w.WriteFloat(1.5L);
    w.WriteSingle(1);
    w.WriteDate(1);
    w.WriteCurrency(1);
    w.WriteString("s");
    w.WriteString(std::string(256, 'l'));
    w.WriteUTF8String("u");
    w.WriteWideString(u"w");
    w.WriteIdent("i");
    w.WriteBoolean(false);
    w.WriteIdent("nil");
    w.WriteBinary("bin");
    const std::string_view set[] = {"a", "b"};
    w.WriteSet(set);
    // The inner list has an end mark of its own. A skip that stopped at the first one would leave
    // the "x" and the outer end mark behind.
    w.WriteListBegin();
    w.WriteListBegin();
    w.WriteInteger(1);
    w.WriteListEnd();
    w.WriteString("x");
    w.WriteListEnd();
    // A collection is a run of items up to an end mark. An item is an optional integer for its
    // order followed by a list of properties, so this one holds an item with order 2 and an empty
    // item without one.
    w.WriteValue(vaCollection);
    w.WriteInteger(2); // order of the first item
    w.WriteListBegin();
    // Property names are written as a length byte and letters, with no type byte. Taken for a
    // value, the length 5 of "Width" would look like the type of an extended number.
    w.WriteStr("Width");
    w.WriteInteger(5);
    w.WriteListEnd();
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteListEnd();
    // Counts the top-level values written above; the nested list and the collection count as one
    // each. It must be changed together with the writes.
    const std::size_t values = 20;
    w.WriteStr("end");
    const RawByteString data = w.TakeData();

    TValueReader r(data);
    for (std::size_t i = 0; i < values; ++i) r.SkipValue();
    EXPECT_EQ(r.ReadStr(), "end");
    EXPECT_TRUE(r.Eof());
    // any cut inside those values is a read error
    for (std::size_t n = 0; n + 4 < data.size(); ++n) {
        // The final "end" takes four bytes, a length and three letters. The loop bound therefore
        // stops one byte short of the complete values; a cut right behind them would skip without
        // an error and fail the test.
        TValueReader cut(std::string_view(data).substr(0, n));
        EXPECT_THROW(for (std::size_t i = 0; i < values; ++i) cut.SkipValue(), EReadError) << n;
    }
}

// Lengths of names are stored in one byte, which limits them to 255, and some byte values already
// have another meaning. The writer has to refuse such input before it stores anything.
TEST(FormValueLayer, WriterRefusesWhatAStreamCannotHold) {
    TValueWriter w;
    const std::string name256(256, 'n');
    EXPECT_THROW(w.WriteStr(name256), EWriteError);
    EXPECT_THROW(w.WriteIdent(name256), EWriteError);
    // 8 is not a known object flag; the reader rejects the same value as "unknown object flags 8".
    EXPECT_THROW(w.WritePrefix(8, 0), EWriteError);
    // An empty class name would be written as a zero byte, which in a stream ends the list of
    // child objects.
    EXPECT_THROW(w.WriteObjectHeader({0, -1, "", "A"}), EWriteError);
    // a class name's length byte of 0xF0 or more would read as an object prefix
    EXPECT_THROW(w.WriteObjectHeader({0, -1, std::string(240, 'T'), "A"}), EWriteError);
    // A set ends at an element of length zero, so an empty element would cut it short.
    const std::string_view empty[] = {"a", ""};
    EXPECT_THROW(w.WriteSet(empty), EWriteError);
    // None of the refused calls may leave a partial result, not even the set whose first element
    // "a" was valid.
    EXPECT_TRUE(w.GetData().empty());
    // The longest names that are allowed: 239 is 0xEF, just below the prefix bytes, and an object
    // name may use the full 255.
    EXPECT_NO_THROW(w.WriteObjectHeader({0, -1, std::string(239, 'T'), std::string(255, 'N')}));
}

TEST(FormValueLayer, ResourceHeaderOfABinaryFormFile) {
    // The stream is 26 bytes long, the 1A in the header: 4 for the signature, 12 for the class
    // name with its length, 8 for the object name with its length and 2 end marks.
    const RawByteString stream = ObjectTextToBinary("object F_About: TF_AboutBox\nend\n");
    const RawByteString header = FormResourceHeader(stream);
    EXPECT_EQ(Hex(header), Hex(std::string("\xFF\x0A\x00TF_ABOUTBOX\x00\x30\x10\x1A\x00\x00\x00", 21)));
    // The resource name defaults to the class name and can be given instead. Either way it is put
    // in upper case.
    EXPECT_EQ(Hex(FormResourceHeader(stream, "main")),
              Hex(std::string("\xFF\x0A\x00MAIN\x00\x30\x10\x1A\x00\x00\x00", 14)));
    EXPECT_EQ(ObjectTextToResource("object F_About: TF_AboutBox\nend\n"), header + stream);

    const RawByteString file = header + stream;
    // The result is a view into the given data, not a copy, as the pointer comparisons show. The
    // file's bytes must stay alive while the view is used, and data without a header comes back
    // unchanged.
    const std::string_view inside = FormResourceStream(file);
    EXPECT_EQ(inside, stream);
    EXPECT_EQ(inside.data(), file.data() + header.size());
    EXPECT_EQ(FormResourceStream(stream).data(), stream.data());
    // a numbered resource name, and bytes after the announced length are not part of the stream
    const RawByteString numbered = std::string("\xFF\x0A\x00\xFF\x01\x00\x30\x10", 8) +
                                   std::string("\x1A\x00\x00\x00", 4) + stream + "junk";
    EXPECT_EQ(FormResourceStream(numbered), stream);
    EXPECT_EQ(ObjectBinaryToText(numbered), "object F_About: TF_AboutBox\nend\n");

    // Detection skips leading blanks, ignores case and wants the whole keyword, so "objects" is
    // unknown. A byte-order mark in front turns the text into the UTF-8 kind.
    const struct {
        std::string Data;
        TStreamOriginalFormat Format;
    } formats[] = {
        {stream, sofBinary},
        {file, sofBinary},
        {"object A: TA\nend", sofText},
        {"  \r\n\tINHERITED A: TA\nend", sofText},
        {"inline A: TA\nend", sofText},
        {"\xEF\xBB\xBFobject A: TA\nend", sofUTF8Text},
        {"objects", sofUnknown},
        {"<?xml?>", sofUnknown},
        {"", sofUnknown},
    };
    for (const auto& f : formats) EXPECT_EQ(TestStreamFormat(f.Data), f.Format) << f.Data;
}

// A type without a name still gets a usable text, so an error message can report a damaged byte.
TEST(FormValueLayer, ValueTypeNamesForMessages) {
    EXPECT_EQ(ValueTypeName(vaNull), "vaNull");
    EXPECT_EQ(ValueTypeName(vaCollection), "vaCollection");
    EXPECT_EQ(ValueTypeName(vaUTF8String), "vaUTF8String");
    EXPECT_EQ(ValueTypeName(21), "value type 21");
}

// ---- 80-bit extended -------------------------------------------------------------------------------

TEST(FormExtended, DecimalTextToExtendedBytes) {
    // The last two bytes hold the sign and an exponent biased by 3FFF, and the mantissa stores its
    // leading 1 explicitly. For 0.1 the exponent 3FFB means 2^-4 and the mantissa is 1.6 rounded
    // up, hence the CD at the low end. From 2^64 on neighbours are 2 apart, so 2^64 + 1 is an
    // exact tie.
    const struct {
        const char* Text;
        const char* Bytes;
    } cases[] = {
        {"0", "00 00 00 00 00 00 00 00 00 00"},
        {"-0.0", "00 00 00 00 00 00 00 00 00 80"},
        {"1", "00 00 00 00 00 00 00 80 FF 3F"},
        {"0.1", "CD CC CC CC CC CC CC CC FB 3F"},
        {"-1.7E308", "74 B2 DB B9 83 89 16 F2 FE C3"},
        {"1.18973149535723176502E4932", "FF FF FF FF FF FF FF FF FE 7F"},  // the largest value
        {"3.36210314311209350626E-4932", "00 00 00 00 00 00 00 80 01 00"}, // the smallest normal
        {"3.64519953188247460253E-4951", "01 00 00 00 00 00 00 00 00 00"}, // the smallest denormal
        {"2E-4951", "01 00 00 00 00 00 00 00 00 00"},                      // above half of it: rounds up
        {"1.8E-4951", "00 00 00 00 00 00 00 00 00 00"},                    // below half of it: zero
        {"1E-99999", "00 00 00 00 00 00 00 00 00 00"},
        // exact ties round to the even neighbour; anything beyond a tie rounds away from it
        {"18446744073709551617", "00 00 00 00 00 00 00 80 3F 40"}, // 2^64 + 1
        {"18446744073709551619", "02 00 00 00 00 00 00 80 3F 40"}, // 2^64 + 3
        {"18446744073709551617.000000000000000000000001", "01 00 00 00 00 00 00 80 3F 40"},
        {"1844674407370955161.7e1", "00 00 00 00 00 00 00 80 3F 40"},
    };
    for (const auto& c : cases) EXPECT_EQ(HexOf(FromText(c.Text)), c.Bytes) << c.Text;

    TExtended80 e;
    // The grammar is strict: a digit must come before the point, an exponent needs digits, and
    // surrounding blanks are not trimmed.
    for (const char* bad : {"", "-", ".5", "1e", "1e+", "0x10", "1,5", "1.5.2", " 1", "1 ", "inf", "nan"})
        EXPECT_FALSE(TryTextToExtended80(bad, e)) << bad;
    EXPECT_TRUE(TryTextToExtended80("1.", e));        // a point without fraction digits is allowed
    EXPECT_FALSE(TryTextToExtended80("1.2E4932", e)); // beyond the range
    // The exponent itself does not fit 32 bits. Such a text has to be refused rather than wrap
    // around to a small exponent.
    EXPECT_FALSE(TryTextToExtended80("1E99999999999", e));
}

TEST(FormExtended, ShortestTextInTheFormatsSpelling) {
    // Plain notation runs from 0.0001 up to 18 digits before the point, and beyond that an
    // exponent is used. Whole numbers keep a ".0", without which the form text would read them
    // back as integers.
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {
        {"0.1", "0.1"},
        {"25", "25.0"},
        {"-0.5", "-0.5"},
        {"0.0001", "0.0001"},
        {"0.00001", "1E-5"},
        {"1.5E-7", "1.5E-7"},
        {"1.7E308", "1.7E308"},
        {"-0", "-0.0"},
        {"1E18", "1E18"},
        {"123456789012345678", "123456789012345678.0"},
        {"37774.9583333333", "37774.9583333333"},
        {"1.18973149535723176502E4932", "1.189731495357231765E4932"},
        {"3.6451995318824746025E-4951", "4E-4951"}, // the smallest denormal: one digit is enough
        {"2.50", "2.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Extended80ToText(FromText(c.In)), c.Out) << c.In;

    // Exponent 7FFF with only the top mantissa bit set is infinity, for which the text form has no
    // spelling.
    TExtended80 inf;
    inf.Bytes = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
    EXPECT_THROW(Extended80ToText(inf), EConvertError);
}

TEST(FormExtended, EveryValueReadsBackFromItsText) {
    // The seed is fixed, so a failing value turns up again in the next run.
    std::mt19937_64 rng(42);
    for (int i = 0; i < 4000; ++i) {
        TExtended80 e;
        std::uint64_t m = rng();
        // The remainder stays below 7FFF, which keeps infinities and undefined values out. The
        // last digit of i then selects the kind of value; 8 and 9 leave exponent and mantissa as
        // drawn.
        int biased = static_cast<int>(rng() % 0x7FFF); // the whole range; most below within 1E+-600
        if (i % 10 >= 5 && i % 10 <= 7) biased = 16383 + static_cast<int>(rng() % 4000) - 2000;
        if (i % 10 == 0) biased = 0;                                          // denormals
        if (i % 10 == 1) biased = 16383 + static_cast<int>(rng() % 130) - 65; // around 1
        // The top mantissa bit must be set for a normal number and clear for a denormal. Other
        // combinations are not the normalised form of a number, and their text would read back as
        // different bytes.
        if (biased != 0)
            m |= std::uint64_t(1) << 63;
        else
            m &= ~(std::uint64_t(1) << 63);
        // powers of two, whose lower neighbour is nearer than the upper one, and their neighbours
        if (i % 10 == 2) m = std::uint64_t(1) << 63;
        if (i % 10 == 3) m = (std::uint64_t(1) << 63) + 1;
        if (i % 10 == 4) m = ~std::uint64_t(0);
        // The three special mantissas have the top bit set, which does not go with the denormal
        // exponent 0, so that rare draw is moved to exponent 1.
        if (i % 10 >= 2 && i % 10 <= 4 && biased == 0) biased = 1;
        // Shifting the bytes out gives the stored order whatever the byte order of the machine.
        for (int k = 0; k < 8; ++k) e.Bytes[k] = static_cast<Byte>(m >> (8 * k));
        e.Bytes[8] = static_cast<Byte>(biased);
        e.Bytes[9] = static_cast<Byte>((biased >> 8) | ((rng() & 1) != 0 ? 0x80 : 0));
        const AnsiString text = Extended80ToText(e);
        TExtended80 back;
        ASSERT_TRUE(TryTextToExtended80(text, back)) << text;
        ASSERT_EQ(HexOf(back), HexOf(e)) << text;
        std::size_t digits = 0; // significant ones
        // Zeros count only after the first other digit: "0.0012" has two, "25.0" has three. 21
        // digits are enough to tell any two 64-bit mantissas apart.
        for (char c : text.substr(0, text.find('E')))
            digits += (digits > 0 || (c >= '1' && c <= '9')) && c != '.' && c != '-';
        EXPECT_LE(digits, 21u) << text;
    }
}

// Where the machine's long double is the 80-bit format, its correctly rounded strtold is an
// independent judge of both directions.
TEST(FormExtended, AgreesWithTheMachinesExtendedWhereThereIsOne) {
    if constexpr (std::numeric_limits<long double>::digits != 64 ||
                  std::numeric_limits<long double>::max_exponent != 16384) {
        GTEST_SKIP() << "long double is not the 80-bit extended format here";
    } else {
        std::mt19937_64 rng(7);
        auto machineBytes = [](long double v) {
            TExtended80 e;
            // Only ten bytes are copied, since the rest of a long double is padding with no
            // defined content.
            std::memcpy(e.Bytes.data(), &v, 10);
            return e;
        };
        for (int i = 0; i < 6000; ++i) {
            std::string text = (rng() & 1) != 0 ? "-" : "";
            const int digits = 1 + static_cast<int>(rng() % 25);
            for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + rng() % 10);
            // The point goes 0 to digits - 1 places before the end, so a digit always stands in
            // front of it: "-123" can become "-1.23", "-12.3" or "-123.", and the next line
            // completes the last one.
            if (rng() % 2 == 0) text.insert(text.size() - static_cast<std::size_t>(rng() % digits), 1, '.');
            if (text.back() == '.') text += '0';
            // A third of the texts use the whole span from -4960 to 4939 and so reach overflow,
            // denormals and zero. The others stay within 49 either way.
            const int exp = static_cast<int>(rng() % 9900) - 4960;
            text += 'E' + std::to_string(i % 3 == 0 ? exp : exp / 100);
            const long double v = std::strtold(text.c_str(), nullptr);
            TExtended80 e;
            // strtold answers an overflow with infinity, where the conversion under test must
            // refuse the text. An underflow gives a finite value and is compared below.
            if (!std::isfinite(v)) {
                EXPECT_FALSE(TryTextToExtended80(text, e)) << text;
                continue;
            }
            ASSERT_TRUE(TryTextToExtended80(text, e)) << text;
            ASSERT_EQ(HexOf(e), HexOf(machineBytes(v))) << text;
            // Comparing values cannot tell -0 from 0; the sign of a zero is covered by the byte
            // comparisons around this line.
            EXPECT_EQ(std::strtold(Extended80ToText(e).c_str(), nullptr), v) << text;
            EXPECT_EQ(Extended80ToExtended(e), v);
            EXPECT_EQ(HexOf(ExtendedToExtended80(v)), HexOf(e));
        }
        for (long double v :
             {0.0L, -0.0L, LDBL_MIN, LDBL_MAX, LDBL_TRUE_MIN, -LDBL_TRUE_MIN * 12345, 1e-4940L}) {
            EXPECT_EQ(HexOf(ExtendedToExtended80(v)), HexOf(machineBytes(v)));
            EXPECT_EQ(Extended80ToExtended(machineBytes(v)), v);
        }
    }
}

TEST(FormExtended, OtherFloatKindsKeepEveryBitThroughText) {
    // The arrays hold the extremes of each kind. The text must be the shortest one for that kind,
    // so the single 0.1 is written 0.1s and not with the digits it has as a double.
    TValueWriter w;
    w.WriteSignature();
    w.WriteObjectHeader({0, -1, "TA", "A"});
    const float singles[] = {0.1f, -0.0f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 3.0f, 16777216.0f};
    const double dates[] = {37774.958333333336, -0.0, DBL_MAX, DBL_TRUE_MIN, 1e300, 0.5};
    const Int64 currencies[] = {0, 1, -1, 123400, INT64_MIN, INT64_MAX};
    // The number runs on through the three loops and gives S0 to S6, D7 to D12 and C13 to C18. A
    // value added to an array shifts the names that the searches below expect.
    int n = 0;
    for (float f : singles) {
        w.WriteStr('S' + std::to_string(n++));
        w.WriteSingle(f);
    }
    for (double d : dates) {
        w.WriteStr("D" + std::to_string(n++));
        w.WriteDate(d);
    }
    for (Int64 c : currencies) {
        w.WriteStr("C" + std::to_string(n++));
        w.WriteCurrency(c);
    }
    // Two end marks: the first closes the properties, the second the empty list of child objects.
    w.WriteListEnd();
    w.WriteListEnd();
    const RawByteString stream = w.TakeData();
    const AnsiString text = ObjectBinaryToText(stream);
    EXPECT_NE(text.find("S0 = 0.1s\n"), std::string::npos) << text;
    EXPECT_NE(text.find("S1 = -0s\n"), std::string::npos) << text;
    EXPECT_NE(text.find("D7 = 37774.958333333336d\n"), std::string::npos) << text;
    EXPECT_NE(text.find("C16 = 12.34c\n"), std::string::npos) << text;
    EXPECT_NE(text.find("C17 = -922337203685477.5808c\n"), std::string::npos) << text;
    EXPECT_NE(text.find("C18 = 922337203685477.5807c\n"), std::string::npos) << text;
    EXPECT_EQ(Hex(ObjectTextToBinary(text)), Hex(stream));
}

} // namespace
