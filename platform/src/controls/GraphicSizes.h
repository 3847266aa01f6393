// The size of a picture in a format the platform keeps without decoding (JPEG, icons and cursors,
// GIF), read from its header, so that a picture of one lays out at its size. Internal to the platform.
#pragma once

#include <vcl/Pictures.h>

#include <string_view>

namespace vcl {

// 0 x 0 when the data are of none of these formats or their header is cut short.
TGraphicSize KeptPictureSize(std::string_view file);

} // namespace vcl
