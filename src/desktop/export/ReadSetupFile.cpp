#include "ReadSetupFile.h"

#include <QFile>

namespace setup {

FileReading readSetupFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileReading::refused(file.errorString().toStdString());
    // One byte more than allowed is enough to refuse a file of any size.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return FileReading::refused(file.errorString().toStdString());
    return setupFromFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace setup
