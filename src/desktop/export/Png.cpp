/*
 * Encodes a picture as PNG bytes in memory, and turns the core's pixel buffer into a QImage that
 * can be encoded so.
 */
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

QImage imageOf(const surface::Surface& s)
{
    static_assert(sizeof(surface::Colour) == sizeof(QRgb));
    const QImage view(reinterpret_cast<const uchar*>(s.pixels().data()), s.width(), s.height(),
                      qsizetype(s.width()) * qsizetype(sizeof(surface::Colour)), QImage::Format_RGB32);
    // The view only borrows the pixels of s; the copy owns its own, so the picture may outlive the
    // surface.
    return view.copy();
}

} // namespace exporting
