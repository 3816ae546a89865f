#include "Csv.h"

#include "ShortestNumber.h"

#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"

namespace exporting {

std::string csvOf(const setup::Setup& s)
{
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    const std::int64_t pixelScale = plot::pixelScaleOfPercent(s.scale);

    std::string out(kCsvHeader);
    out += "\r\n";
    for (std::int32_t d = 0; d <= plot::kLastDegree; ++d) {
        out += std::to_string(d);
        for (std::int32_t k = 1; k <= plot::kLastHarmonic; ++k) {
            out += ',';
            out += shortestText(plot::harmonicValue(d, k, terms.amplitude[k - 1], terms.phase[k - 1]));
        }
        const double sum = plot::sumOfHarmonics(d, terms);
        out += ',';
        out += shortestText(sum);
        out += ',';
        out += std::to_string(plot::rowOfValue(pixelScale, sum));
        out += "\r\n";
    }
    return out;
}

} // namespace exporting
