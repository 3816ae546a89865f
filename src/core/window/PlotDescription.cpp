/*
 * Builds one Spanish sentence from the content bits. Each set bit adds a phrase, the sum first,
 * and the phrases are joined with " y "; with no known bit set, a fixed sentence says that there
 * is only the grid.
 */
#include "PlotDescription.h"

#include <string_view>
#include <vector>

namespace describe {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

// With scale 80 and only the second harmonic set, to 50 % and -90 degrees, the brackets hold
// "fundamental, 2º armónico al 50 % con fase de -90 grados". A phase of 0 is left unsaid.
std::string sumDescription(const setup::Setup& s)
{
    std::vector<std::string> terms{"fundamental"};
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k) {
        // A harmonic of amplitude 0 adds nothing to the curve, whatever its phase.
        const std::int32_t a = s.amplitude[std::size_t(k - setup::kFirstHarmonic)];
        if (a == 0)
            continue;
        std::string term = std::to_string(k) + "\u00BA arm\u00F3nico al " + std::to_string(a) + " %";
        if (const std::int32_t p = s.phase[std::size_t(k - setup::kFirstHarmonic)]; p != 0)
            term += " con fase de " + std::to_string(p) + " grados";
        terms.push_back(std::move(term));
    }
    // Only the fundamental is left when each amplitude is 0, so its term is reworded to say so.
    if (terms.size() == 1)
        terms.front() = "solo la fundamental";
    return "la suma de arm\u00F3nicos a escala " + std::to_string(s.scale) + " % (" + joined(terms, ", ") + ")";
}

} // namespace

std::string plotDescription(unsigned content, const setup::Setup& s)
{
    std::vector<std::string> shown;
    if (content & kSum)
        shown.push_back(sumDescription(s));
    if (content & kFundamental)
        shown.emplace_back("la fundamental");
    if (content & kHarmonics)
        shown.emplace_back("los arm\u00F3nicos 2 a 7");
    if (shown.empty())
        return "Ret\u00EDcula de 0 a 360 grados, sin ninguna curva.";
    return "Ret\u00EDcula de 0 a 360 grados con " + joined(shown, " y ") + ".";
}

} // namespace describe
