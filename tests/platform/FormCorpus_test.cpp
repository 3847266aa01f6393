// Every real form file of the corpus (text and binary, from many projects and platform versions)
// converts to binary and back to text, and the round trip is stable: the second binary equals the
// first, the second text the first. Binary files also re-encode to their original stream.
#include <gtest/gtest.h>

#include <vcl/Streaming.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FormObjects.h"

namespace {

using namespace vcl;
namespace fs = std::filesystem;

using form_objects::CorpusFiles;
using form_objects::ReadCorpusFile;

// The stream as the text format can spell it: the same values, each in the kind that the text reader
// produces (integers in their smallest size, byte strings as vaString/vaLString, ...). Written with
// the value layer alone, so this also checks that TValueReader and TValueWriter agree on every kind.
class TCanonicalCopy {
public:
    explicit TCanonicalCopy(std::string_view stream) : R(stream) {}
    RawByteString Run() {
        R.ReadSignature();
        W.WriteSignature();
        Object();
        return W.TakeData();
    }

private:
    void Object() {
        W.WriteObjectHeader(R.ReadObjectHeader());
        while (!R.EndOfList()) {
            W.WriteStr(R.ReadStr());
            Value();
        }
        R.ReadListEnd();
        W.WriteListEnd();
        while (!R.EndOfList()) Object();
        R.ReadListEnd();
        W.WriteListEnd();
    }
    void Value() {
        switch (R.NextValue()) {
        case vaList:
            R.ReadListBegin();
            W.WriteListBegin();
            while (!R.EndOfList()) Value();
            R.ReadListEnd();
            W.WriteListEnd();
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            W.WriteInteger(R.ReadInt64());
            break;
        case vaExtended:
            W.WriteExtended80(R.ReadExtended80());
            break;
        case vaSingle:
            W.WriteSingle(R.ReadSingle());
            break;
        case vaDate:
            W.WriteDate(R.ReadDate());
            break;
        case vaCurrency:
            W.WriteCurrency(R.ReadCurrency());
            break;
        case vaString:
        case vaLString:
            W.WriteString(R.ReadRawString());
            break;
        case vaUTF8String:
        case vaWString: {
            // characters: wide when one is above 255, else their ANSI (Latin-1) bytes
            const WideString s = R.ReadWideString();
            if (std::any_of(s.begin(), s.end(), [](char16_t u) { return u > 255; })) {
                W.WriteWideString(s);
            } else {
                W.WriteString(std::string(s.begin(), s.end()));
            }
            break;
        }
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        case vaNull:
            W.WriteIdent(R.ReadIdent());
            break;
        case vaBinary:
            W.WriteBinary(R.ReadBinary());
            break;
        case vaSet: {
            const auto elements = R.ReadSet();
            W.WriteSet(elements);
            break;
        }
        case vaCollection:
            R.ReadValue();
            W.WriteValue(vaCollection);
            while (!R.EndOfList()) {
                const TValueType t = R.NextValue();
                if (t == vaInt8 || t == vaInt16 || t == vaInt32 || t == vaInt64)
                    W.WriteInteger(R.ReadInt64());
                R.ReadListBegin();
                W.WriteListBegin();
                while (!R.EndOfList()) {
                    W.WriteStr(R.ReadStr());
                    Value();
                }
                R.ReadListEnd();
                W.WriteListEnd();
            }
            R.ReadListEnd();
            W.WriteListEnd();
            break;
        }
    }
    TValueReader R;
    TValueWriter W;
};

TEST(FormCorpus, FolderHoldsEveryFileOfTheManifest) {
    const auto files = CorpusFiles();
    ASSERT_FALSE(files.empty()) << "no form files under " << VEMLA_CORPUS_DIR;
    std::istringstream manifest(ReadCorpusFile("MANIFEST.tsv"));
    std::string line;
    std::getline(manifest, line); // header
    std::set<std::string> listed;
    while (std::getline(manifest, line))
        if (!line.empty()) listed.insert(line.substr(0, line.find('\t')));
    EXPECT_EQ(listed, std::set<std::string>(files.begin(), files.end()));
}

// Parameterised by the file's position in the folder, so that test names carry no file names; a
// failure's messages name the file.
class FormCorpusFile : public testing::TestWithParam<std::size_t> {};

TEST_P(FormCorpusFile, ConvertsBothWaysAndTheRoundTripIsStable) {
    static const std::vector<std::string> files = CorpusFiles();
    ASSERT_LT(GetParam(), files.size());
    const std::string path = (fs::path(VEMLA_CORPUS_DIR) / files[GetParam()]).string();
    SCOPED_TRACE(files[GetParam()]);
    const std::string data = ReadCorpusFile(files[GetParam()]);
    ASSERT_FALSE(data.empty());

    RawByteString binary;
    std::string text;
    if (TestStreamFormat(data) == sofBinary) {
        const std::string_view stream = FormResourceStream(data);
        // the header that the file writer makes is the one that this file has
        EXPECT_EQ(FormResourceHeader(stream) + std::string(stream), data);
        text = ObjectBinaryToText(data);
        binary = ObjectTextToBinary(text, path);
        EXPECT_EQ(binary, TCanonicalCopy(stream).Run());
    } else {
        binary = ObjectTextToBinary(data, path);
        ASSERT_TRUE(binary.starts_with("TPF0"));
        text = ObjectBinaryToText(binary);
    }
    const RawByteString binary2 = ObjectTextToBinary(text, "round trip of " + path);
    EXPECT_EQ(binary2, binary);
    EXPECT_EQ(ObjectBinaryToText(binary2), text);
    // the canonical copy of a stream that the text reader wrote is that stream
    EXPECT_EQ(TCanonicalCopy(binary).Run(), binary);
    // CRLF text and the file form with resource header read the same
    EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(binary, tlbsCRLF)), binary);
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToResource(text)), text);
}

INSTANTIATE_TEST_SUITE_P(All, FormCorpusFile, testing::Range<std::size_t>(0, CorpusFiles().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return "File" + std::to_string(info.param);
                         });

} // namespace
