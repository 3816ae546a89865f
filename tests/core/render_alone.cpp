// The core on its own, linked without Qt, as a shell without the desktop's
// fonts uses it: the axis numbers' stamps read from data, a set-up from the
// command line, the surface written as a binary PPM.
//   render_alone STAMPS.json OUT.ppm SCALE A2 ... A7 F2 ... F7
#include "surface/Plot.h"
#include "surface/StampData.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3 + 1 + 2 * setup::kHarmonicCount) {
        std::fprintf(stderr, "uso: render_alone SELLOS.json SALIDA.ppm ESCALA A2..A7 F2..F7\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto stamps = surface::stampsFromJson(json);
    if (!stamps) {
        std::fprintf(stderr, "%s: %s\n", argv[1], stamps.error.c_str());
        return 1;
    }
    setup::Setup s;
    s.scale = std::atoi(argv[3]);
    for (int i = 0; i < setup::kHarmonicCount; ++i) {
        s.amplitude[std::size_t(i)] = std::atoi(argv[4 + i]);
        s.phase[std::size_t(i)] = std::atoi(argv[4 + setup::kHarmonicCount + i]);
    }
    const surface::Surface drawn = surface::renderSum(s, *stamps.value);

    std::string ppm = "P6\n" + std::to_string(drawn.width()) + " " + std::to_string(drawn.height()) + "\n255\n";
    for (const surface::Colour c : drawn.pixels()) {
        ppm += char((c >> 16) & 0xff);
        ppm += char((c >> 8) & 0xff);
        ppm += char(c & 0xff);
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(ppm.data(), std::streamsize(ppm.size()));
    return out.good() ? 0 : 1;
}
