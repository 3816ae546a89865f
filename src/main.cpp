#include "cli/CommandLine.h"
#include "cli/DisplayProbe.h"
#include "cli/Exports.h"
#include "window/FileDialogs.h"
#include "window/QtSpanish.h"
#include "window/SetupBoxes.h"
#include "window/SurfaceAfterSum.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {

int finish(const cli::Finished& f)
{
    const QByteArray out = f.out.toLocal8Bit();
    const QByteArray err = f.err.toLocal8Bit();
    std::fwrite(out.constData(), 1, out.size(), stdout);
    std::fwrite(err.constData(), 1, err.size(), stderr);
    return f.exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    // The arguments are read before any application exists: help, version
    // and the exports need no display.
    const cli::Parsed parsed = cli::parse(cli::argumentsOf(argc, argv));
    if (const auto* finished = std::get_if<cli::Finished>(&parsed))
        return finish(*finished);
    const cli::Request& request = *std::get_if<cli::Request>(&parsed);
    // Qt sees only the program's name: the options are ours alone.
    int qtArgc = 1;

    if (!request.exports.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        cli::keepStandardErrorForOurMessages();
        QApplication app(qtArgc, argv);
        installQtSpanish();
        return finish(cli::runExports(request, surfaceAfterSum));
    }

    // Without a window a refused file ends the program like any command's error.
    cli::DisplayProbe display;
    if (!request.refusedFile.isEmpty() && display.problem())
        return finish(cli::refusedFileError(request));
    if (display.problem())
        return finish({cli::kExitFailure, {}, *display.problem()});
    QApplication app(qtArgc, argv);
    display.release();
    installQtSpanish();
    // The Wayland app id, which finds the menu entry and with it the name
    // "Velmora" for the task bar. On X11 the entry is found by the window
    // class, the executable's name. No display name: it would be appended to
    // the caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));
    TForm1 Form1;
    if (request.setup)
        applySetup(Form1, *request.setup);
    Form1.show();
    if (!request.refusedFile.isEmpty()) {
        finish(cli::refusedFileError(request));
        QTimer::singleShot(0, &Form1, [&Form1, &request] {
            reportFileError(&Form1, QStringLiteral("abrir"), request.refusedFile, request.refusal);
        });
    }
    return app.exec();
}
