// The plot surface as a PNG file's bytes: its own pixels, whatever the
// screen's scale factor.
#pragma once

#include <QByteArray>

class QImage;

namespace exporting {

QByteArray pngOf(const QImage& surface);

} // namespace exporting
