// The plot surface as a PNG file's bytes: its own pixels, whatever the
// screen's scale factor.
#pragma once

#include "surface/Surface.h"

#include <QByteArray>
#include <QImage>

namespace exporting {

QByteArray pngOf(const QImage& surface);

// The core's surface as a picture, pixel for pixel.
QImage imageOf(const surface::Surface& s);

} // namespace exporting
