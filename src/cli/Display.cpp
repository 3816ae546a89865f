#include "Display.h"

#include <QDir>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace cli {

namespace {

// libxcb is what Qt's X11 platform connects with, so both agree on DISPLAY,
// on the authority file and on a server that is named but not running.
bool xServerAnswers()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// A Wayland compositor listens on a socket named by WAYLAND_DISPLAY, absolute
// or in XDG_RUNTIME_DIR.
bool waylandAnswers()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(
        QDir::isAbsolutePath(name) ? name : QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(name));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

bool platformNeedsServer()
{
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return true;
    for (const QString& p : platforms.split(u';', Qt::SkipEmptyParts))
        if (!p.startsWith(QLatin1StringView("xcb")) && !p.startsWith(QLatin1StringView("wayland")))
            return false;
    return true;
}

} // namespace

std::optional<QString> displayProblem()
{
    if (!platformNeedsServer() || waylandAnswers() || xServerAnswers())
        return std::nullopt;
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString what = display.isEmpty()
        ? QStringLiteral("no hay ninguna pantalla (DISPLAY y WAYLAND_DISPLAY sin valor)")
        : QStringLiteral("no se pudo abrir la pantalla \u00AB%1\u00BB").arg(display);
    return QStringLiteral("velmora: %1; con --export se escriben los archivos sin pantalla\n").arg(what);
}

} // namespace cli
