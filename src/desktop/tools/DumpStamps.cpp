// Writes the axis numbers' stamps, as the desktop's font draws them, to
// standard output as JSON, or with --bytes in their byte form: the data a
// shell without those fonts draws from.
//   velmora_stamps [--bytes] > stamps.json
#include "platform/TCanvas.h"
#include "surface/StampData.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool bytes = argc > 1 && std::strcmp(argv[1], "--bytes") == 0;
    const std::string data = bytes ? surface::stampsAsBytes(TCanvas::AxisStamps()) : surface::stampsAsJson(TCanvas::AxisStamps());
    return std::fwrite(data.data(), 1, data.size(), stdout) == data.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
