#include "cli/CommandLine.h"
#include "cli/DisplayProbe.h"
#include "cli/Exports.h"
#include "export/Png.h"
#include "export/SafeFile.h"
#include "platform/TCanvas.h"
#include "surface/Plot.h"
#include "window/FileDialogs.h"
#include "window/QtSpanish.h"
#include "window/SetupBoxes.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

// Prints what the program ends with. Output that cannot be written (a full
// disk, a closed pipe) is a failure like any other, and said so.
int finish(const cli::Finished& f)
{
    const QByteArray out = f.out.toLocal8Bit();
    const QByteArray err = f.err.toLocal8Bit();
    const bool written = std::fwrite(out.constData(), 1, out.size(), stdout) == std::size_t(out.size())
                         && std::fflush(stdout) == 0;
    const int error = errno;
    std::fwrite(err.constData(), 1, err.size(), stderr);
    if (!written) {
        const QByteArray line = QStringLiteral("velmora: no se pudo escribir la salida: %1\n")
                                    .arg(exporting::systemReason(error)).toLocal8Bit();
        std::fwrite(line.constData(), 1, line.size(), stderr);
        return f.exitCode == cli::kExitSuccess ? cli::kExitFailure : f.exitCode;
    }
    return f.exitCode;
}

} // namespace

int main(int argc, char* argv[])
{
    // Past a file-size limit a write fails with its reason instead of
    // killing the program, so that the old file is kept and the user told.
    std::signal(SIGXFSZ, SIG_IGN);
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
        // The picture is the core's drawing, with no window made for it.
        return finish(cli::runExports(request, [](const setup::Setup& s) {
            return exporting::imageOf(surface::renderSum(s, TCanvas::AxisStamps()));
        }));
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
