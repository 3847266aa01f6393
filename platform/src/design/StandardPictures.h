// The palette pictures of the standard classes, embedded by the build from platform/res: each a grid
// of 24 x 24 palette indices (hex digits of StandardPalette16, rows top first, no line breaks).
#pragma once

namespace vcl::detail {

struct TPictureSource {
    const char* Name; // the class name in capitals, the BITMAP resource's name
    const char* Grid;
};

extern const TPictureSource StandardPictures[];
extern const int StandardPictureCount;

} // namespace vcl::detail
