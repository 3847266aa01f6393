// Sizes from the headers of JPEG (the first frame header), icon and cursor (the largest image of the
// directory) and GIF (the logical screen) files.
#include "GraphicSizes.h"

#include <cstdint>

namespace vcl {

namespace {

unsigned Byte8(std::string_view d, std::size_t at) {
    return static_cast<unsigned char>(d[at]);
}
unsigned Big16(std::string_view d, std::size_t at) {
    return (Byte8(d, at) << 8) | Byte8(d, at + 1);
}
unsigned Little16(std::string_view d, std::size_t at) {
    return Byte8(d, at) | (Byte8(d, at + 1) << 8);
}

TGraphicSize JpegSize(std::string_view d) {
    // Markers after the start of image: each FF xx with a 16-bit length that counts itself, up to a
    // start-of-frame (C0-CF but for C4, C8 and CC), whose body holds precision, height, width.
    std::size_t at = 2;
    while (at + 4 <= d.size()) {
        if (Byte8(d, at) != 0xFF) return {};
        const unsigned marker = Byte8(d, at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2; // markers without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return {}; // end of image, or the scan before any frame
        const unsigned length = Big16(d, at + 2);
        if (length < 2) return {};
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > d.size()) return {};
            return {static_cast<Integer>(Big16(d, at + 7)), static_cast<Integer>(Big16(d, at + 5))};
        }
        at += 2 + length;
    }
    return {};
}

TGraphicSize IconSize(std::string_view d) {
    // ICONDIR: reserved 0, type 1 (icon) or 2 (cursor), count; then 16-byte entries whose first two
    // bytes are width and height (0 meaning 256).
    const unsigned count = Little16(d, 4);
    TGraphicSize best;
    for (unsigned i = 0; i < count && 6 + 16 * (i + 1) <= d.size(); ++i) {
        const std::size_t e = 6 + 16 * i;
        const Integer w = Byte8(d, e) == 0 ? 256 : static_cast<Integer>(Byte8(d, e));
        const Integer h = Byte8(d, e + 1) == 0 ? 256 : static_cast<Integer>(Byte8(d, e + 1));
        if (w * h > best.Width * best.Height) best = {w, h};
    }
    return best;
}

} // namespace

TGraphicSize KeptPictureSize(std::string_view d) {
    if (d.size() >= 4 && Byte8(d, 0) == 0xFF && Byte8(d, 1) == 0xD8) return JpegSize(d);
    if (d.size() >= 6 && Little16(d, 0) == 0 && (Little16(d, 2) == 1 || Little16(d, 2) == 2))
        return IconSize(d);
    if (d.size() >= 10 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a"))
        return {static_cast<Integer>(Little16(d, 6)), static_cast<Integer>(Little16(d, 8))};
    return {};
}

} // namespace vcl
