// libFuzzer target: the reader of binary form streams (bare or behind a resource header), and the
// value reader on its own.
//
// Any input either raises EReadError or converts to text; that text must read back without error,
// and the stream it reads back to must give the same text again. Anything else (another exception, a
// crash, a sanitizer report, a leak) is a finding.
#include <vcl/Streaming.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // the value layer alone: skipping values over arbitrary bytes stops with EReadError at worst
    try {
        vcl::TValueReader reader(input);
        while (!reader.Eof()) reader.SkipValue();
    } catch (const vcl::EReadError&) {
    }

    vcl::AnsiString text;
    try {
        text = vcl::ObjectBinaryToText(input);
    } catch (const vcl::EReadError&) {
        return 0;
    }
    const vcl::RawByteString binary = vcl::ObjectTextToBinary(text, "written.dfm");
    if (vcl::ObjectBinaryToText(binary) != text) __builtin_trap();
    return 0;
}
