#include "StoredLayout.h"

#include <QHash>
#include <QPixmap>

namespace layout {

QFont resolveFont(const TFontSpec& wanted, const QFont& base, double zoom)
{
    QFont f = base;
    if (wanted.face) {
        QString face = QString::fromLatin1(wanted.face);
        if (face.startsWith(u'@')) {
            // Asking the font configuration is slow; several controls share a face.
            static QHash<QString, QString> standIns;
            auto it = standIns.find(face);
            if (it == standIns.end()) {
                const QString plain = face.mid(1);
                it = standIns.insert(face, QFontDatabase::hasFamily(plain) ? plain : QStringLiteral("Arial"));
            }
            face = *it;
        }
        f.setFamily(face);
    }
    if (wanted.pixelHeight > 0)
        f.setPixelSize(zoom::scaled(wanted.pixelHeight, zoom));
    f.setBold(wanted.bold);
    return f;
}

void applyFormSettings(TForm& form, const TFormSettings& s)
{
    form.setWindowTitle(QString::fromUtf8(s.caption));
    form.SetColor(s.color);
    form.setFont(resolveFont(s.font, form.font()));
    if (s.iconResource)
        // From a pixmap: an icon made from a file name first looks for icon
        // engine plugins, which costs start-up time for a plain PNG.
        form.setWindowIcon(QIcon(QPixmap(QString::fromLatin1(s.iconResource))));
}

} // namespace layout
