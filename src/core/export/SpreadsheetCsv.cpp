#include "SpreadsheetCsv.h"

#include "plot/Harmonic.h"
#include "plot/PlotConstants.h"

#include <charconv>

namespace exporting {

std::string spreadsheetNumber(double v)
{
    // to_chars rounds exactly and ignores the C locale, which a Spanish
    // desktop would set to a comma for printf but not for every user.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        else
            text[point] = ',';
    }
    if (text == "-0")
        text = "0";
    return text;
}

std::string spreadsheetCsvOf(const setup::Setup& s)
{
    const plot::HarmonicTerms terms = plot::termsOfBoxes(s.amplitude, s.phase);
    const std::int64_t pixelScale = plot::pixelScaleOfPercent(s.scale);

    std::string out = "\xEF\xBB\xBF";
    out += kSpreadsheetCsvHeader;
    out += "\r\n";
    for (std::int32_t d = 0; d <= plot::kLastDegree; ++d) {
        out += std::to_string(d);
        for (std::int32_t k = 1; k <= 7; ++k) {
            out += ';';
            out += spreadsheetNumber(plot::harmonicValue(d, k, terms.amplitude[k - 1], terms.phase[k - 1]));
        }
        const double sum = plot::sumOfHarmonics(d, terms);
        out += ';';
        out += spreadsheetNumber(sum);
        out += ';';
        out += std::to_string(plot::rowOfValue(pixelScale, sum));
        out += ';';
        out += spreadsheetNumber(sum * s.scale / 100.0);
        out += "\r\n";
    }
    return out;
}

} // namespace exporting
