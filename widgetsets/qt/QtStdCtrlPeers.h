// The Qt peers of the controls of StdPeers.h and the file dialog. Internal to the widgetset.
#pragma once

#include <QImage>

#include <vcl/Pictures.h>

namespace vcl::qtws {

// The pixels as a Qt image (premultiplied for drawing); a null image for an empty one.
QImage ToQImage(const TRasterImage& image);
// What a graphic shows: its decoded pixels, else what Qt itself can decode from its file (JPEG, icons).
QImage GraphicImage(const TGraphic* graphic);

} // namespace vcl::qtws
