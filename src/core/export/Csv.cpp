/*
 * Builds the sample table in memory, one CRLF-ended line per degree, from terms converted once
 * before the loop. csvOf() is the comma-separated form with shortest numbers.
 */
#include "Csv.h"

#include "ShortestNumber.h"

#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"

namespace exporting {

std::string samplesTable(const setup::Setup& s, std::string_view header, char separator,
                         std::string (*number)(double), bool drawnSum)
{
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    const std::int64_t pixelScale = plot::pixelScaleOfPercent(s.scale);

    std::string out(header);
    out += "\r\n";
    for (std::int32_t d = 0; d <= plot::kLastDegree; ++d) {
        out += std::to_string(d);
        // Harmonics count from 1 but the arrays from 0, so the fundamental is entry 0.
        for (std::int32_t k = 1; k <= plot::kLastHarmonic; ++k) {
            out += separator;
            out += number(plot::harmonicValue(d, k, terms.amplitude[k - 1], terms.phase[k - 1]));
        }
        // Summed afresh from the terms, not from the printed cells, whose rounding depends on
        // number.
        const double sum = plot::sumOfHarmonics(d, terms);
        out += separator;
        out += number(sum);
        out += separator;
        out += std::to_string(plot::rowOfValue(pixelScale, sum));
        if (drawnSum) {
            out += separator;
            // A sum of 1.5 at scale 50 gives 0.75.
            out += number(sum * s.scale / 100.0);
        }
        out += "\r\n";
    }
    return out;
}

std::string csvOf(const setup::Setup& s)
{
    return samplesTable(s, kCsvHeader, ',', shortestText, false);
}

} // namespace exporting
