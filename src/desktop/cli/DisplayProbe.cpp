#include "DisplayProbe.h"

#include <QDir>
#include <QLibraryInfo>

#include <xcb/xcb.h>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace cli {

namespace {

// libxcb is what Qt's X11 platform connects with, so both agree on DISPLAY,
// on the authority file and on a server that is named but not running. The
// connection that answered, or nothing.
xcb_connection_t* connectToXServer()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0)
        return connection;
    xcb_disconnect(connection);
    return nullptr;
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

bool waylandPlatformInstalled()
{
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : std::as_const(folders))
        if (!QDir(folder + QStringLiteral("/platforms")).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}

QString noDisplayMessage()
{
    const QString x11 = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString what = !x11.isEmpty() ? QStringLiteral("no se pudo abrir la pantalla \u00AB%1\u00BB").arg(x11)
        : !wayland.isEmpty()            ? QStringLiteral("no se pudo abrir la pantalla Wayland \u00AB%1\u00BB").arg(wayland)
                                        : QStringLiteral("no hay ninguna pantalla (DISPLAY y WAYLAND_DISPLAY sin valor)");
    return QStringLiteral("velmora: %1; con --export se escriben los archivos sin pantalla\n").arg(what);
}

} // namespace

DisplayProbe::DisplayProbe()
{
    // The platforms asked for (any, when none is named), or one that needs no
    // server, which is then trusted.
    const QStringList asked = qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
    auto asks = [&asked](QLatin1StringView name) {
        return asked.isEmpty() || std::any_of(asked.begin(), asked.end(), [name](const QString& p) { return p.startsWith(name); });
    };
    const bool serverless = std::any_of(asked.begin(), asked.end(), [](const QString& p) {
        return !p.startsWith(QLatin1StringView("xcb")) && !p.startsWith(QLatin1StringView("wayland"));
    });
    if (serverless)
        return;
    if (asks(QLatin1StringView("xcb")))
        connection_ = connectToXServer();
    if (connection_)
        return;
    // Without an X server Qt must not fall back to one: where only the
    // compositor answers, Qt is told to use it.
    if (asks(QLatin1StringView("wayland")) && waylandAnswers() && waylandPlatformInstalled()) {
        if (asked.isEmpty())
            qputenv("QT_QPA_PLATFORM", "wayland");
        return;
    }
    problem_ = noDisplayMessage();
}

DisplayProbe::~DisplayProbe() { release(); }

void DisplayProbe::release()
{
    if (connection_)
        xcb_disconnect(connection_);
    connection_ = nullptr;
}

} // namespace cli
