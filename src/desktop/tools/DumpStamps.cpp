// Writes the axis numbers' stamps, as the desktop's font draws them, to
// standard output as JSON: the data a shell without those fonts draws from.
//   velmora_stamps > stamps.json
#include "platform/TCanvas.h"
#include "surface/StampData.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string json = surface::stampsAsJson(TCanvas::AxisStamps());
    return std::fwrite(json.data(), 1, json.size(), stdout) == json.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
