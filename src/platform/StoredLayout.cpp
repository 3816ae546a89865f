/*
 * Turns stored font and form settings into Qt's fonts and window properties.
 */
#include "StoredLayout.h"

namespace layout {

QFont resolveFont(const TFontSpec& spec, const QFont& base)
{
    QFont f = base;
    if (spec.face) {
        QString face = QString::fromLatin1(spec.face);
        // A leading '@' is dropped: "@X" becomes "X" if that family is installed, otherwise Arial.
        if (face.startsWith(u'@')) {
            face.remove(0, 1);
            if (!QFontDatabase::hasFamily(face))
                face = QStringLiteral("Arial");
        }
        f.setFamily(face);
    }
    // A height of zero or less keeps the size of the base font.
    if (spec.pixelHeight > 0)
        f.setPixelSize(spec.pixelHeight);
    f.setBold(spec.bold);
    return f;
}

void applyFormSettings(TForm& form, const TFormSettings& s)
{
    form.setWindowTitle(QString::fromUtf16(s.caption));
    form.SetColor(s.color);
    form.setFont(resolveFont(s.font, form.font()));
    if (s.iconResource)
        form.setWindowIcon(QIcon(QString::fromLatin1(s.iconResource)));
    form.move(s.left, s.top);
    // resize() takes the size without the frame, so both borders and the caption come off the
    // outer size.
    form.resize(s.outerWidth - 2 * kFrameWidth, s.outerHeight - 2 * kFrameWidth - kCaptionHeight);
}

} // namespace layout
