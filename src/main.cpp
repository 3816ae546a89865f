#include "cli/CommandLine.h"
#include "window/Unit1.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    // The arguments are read before any application exists: help and version
    // need no display.
    const cli::Parsed parsed = cli::parse(cli::argumentsOf(argc, argv));
    if (const auto* finished = std::get_if<cli::Finished>(&parsed)) {
        print(stdout, finished->out);
        print(stderr, finished->err);
        return finished->exitCode;
    }

    QApplication app(argc, argv);
    // The Wayland app id, which finds the menu entry and with it the name
    // "Velmora" for the task bar. On X11 the entry is found by the window
    // class, the executable's name. No display name: it would be appended to
    // the caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
