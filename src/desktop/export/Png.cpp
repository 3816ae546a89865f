#include "Png.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace exporting {

QByteArray pngOf(const QImage& surface)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage plain = surface;
    // The ratio is the screen's, not the picture's: a viewer would halve it.
    plain.setDevicePixelRatio(1.0);
    QImageWriter writer(&buffer, "png");
    writer.write(plain.convertToFormat(QImage::Format_RGB32));
    return bytes;
}

} // namespace exporting
