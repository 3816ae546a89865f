#include "Csv.h"

#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"

#include <charconv>

namespace exporting {

namespace {

// The shortest text that reads back as the same double.
void appendNumber(QByteArray& out, double v)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, end - buffer);
}

} // namespace

QByteArray csvOf(const setup::Setup& s)
{
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    const std::int64_t pixelScale = plot::pixelScaleOfPercent(s.scale);

    QByteArray out(kCsvHeader);
    out += "\r\n";
    for (std::int32_t d = 0; d <= plot::kLastDegree; ++d) {
        out += QByteArray::number(d);
        for (std::int32_t k = 1; k <= 7; ++k) {
            out += ',';
            appendNumber(out, plot::harmonicValue(d, k, terms.amplitude[k - 1], terms.phase[k - 1]));
        }
        const double sum = plot::sumOfHarmonics(d, terms);
        out += ',';
        appendNumber(out, sum);
        out += ',';
        out += QByteArray::number(qint64(plot::rowOfValue(pixelScale, sum)));
        out += "\r\n";
    }
    return out;
}

} // namespace exporting
