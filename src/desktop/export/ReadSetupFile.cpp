#include "ReadSetupFile.h"

#include "SafeFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

FileReading readSetupFile(const QString& path)
{
    if (path.isEmpty())
        return FileReading::refused("falta el nombre del archivo");
    // Opened without blocking and judged by the descriptor itself: a FIFO
    // with no writer, a device or a folder is refused at once, and nothing can
    // swap the file between the check and the read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return FileReading::refused(exporting::systemReason(errno).toStdString());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        const mode_t mode = st.st_mode;
        ::close(fd);
        if (mode == 0)
            return FileReading::refused(exporting::systemReason(error).toStdString());
        return FileReading::refused(S_ISDIR(mode) ? exporting::systemReason(EISDIR).toStdString()
                                                  : std::string("no es un archivo normal (es un dispositivo, una tubería o un socket)"));
    }
    // One byte more than allowed is enough to refuse a file of any size.
    std::string bytes(std::size_t(kMaxFileBytes) + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return FileReading::refused(exporting::systemReason(error).toStdString());
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    return setupFromFile(bytes);
}

} // namespace setup
