// libFuzzer target: the reader of resource files (.res) and of the resource data that modules carry.
//
// Any input either raises EReadError or decodes into entries; those encode to a file that decodes to
// the same entries again. The data of each entry goes through the decoder of its kind (version block,
// package record, string, form stream), each of which raises EReadError at worst. Anything else (another
// exception, a crash, a sanitizer report, a leak) is a finding.
#include <vcl/ResFile.h>
#include <vcl/Streaming.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace {

template <class F>
void Decode(F f) {
    try {
        f();
    } catch (const vcl::EReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const vcl::Byte> bytes(data, size);
    std::vector<vcl::TResourceEntry> entries;
    try {
        entries = vcl::DecodeResFile(bytes, "fuzz.res");
    } catch (const vcl::EReadError&) {
        return 0;
    }
    const std::vector<vcl::Byte> encoded = vcl::EncodeResFile(entries);
    if (vcl::DecodeResFile(encoded, "encoded.res") != entries) __builtin_trap();

    for (const auto& e : entries) {
        const std::span<const vcl::Byte> d(e.Data);
        const std::string_view chars(reinterpret_cast<const char*>(e.Data.data()), e.Data.size());
        Decode([&] {
            const vcl::TVersionInfo info = vcl::DecodeVersionInfo(d, "fuzz.res");
            (void)vcl::MakeVersionInfo(info);
        });
        Decode([&] {
            const vcl::TPackageInfo info = vcl::DecodePackageInfo(d, "fuzz.res");
            (void)vcl::EncodePackageInfo(info);
        });
        Decode([&] { (void)vcl::DecodeWideStringData(d, "fuzz.res"); });
        Decode([&] { (void)vcl::ObjectBinaryToText(chars); });
    }
    return 0;
}
