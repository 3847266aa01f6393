// libFuzzer target: the reader of the text form format.
//
// Any input either raises EParserError or converts; what converts must also convert back to text
// (the writer can spell everything the reader makes), and that text must read back to the very same
// stream. Anything else (another exception, a crash, a sanitizer report, a leak) is a finding.
#include <vcl/Streaming.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vcl::RawByteString binary;
    try {
        binary = vcl::ObjectTextToBinary(text, "fuzz.dfm");
    } catch (const vcl::EParserError&) {
        return 0;
    }
    const vcl::AnsiString written = vcl::ObjectBinaryToText(binary);
    if (vcl::ObjectTextToBinary(written, "written.dfm") != binary) __builtin_trap();
    if (vcl::ObjectTextToBinary(vcl::ObjectBinaryToText(binary, vcl::tlbsCRLF)) != binary) __builtin_trap();
    return 0;
}
