#include "Harmonic.h"

#include "PlotConstants.h"

#include <cmath>

namespace plot {

namespace {

// amplitude x sin(n x pi / 180), n the harmonic's own angle in degrees.
double termOfHarmonicAngle(long double n, double amplitude)
{
    const long double angle = (n * kPi) / 180.0L;
    return double(std::sin(angle) * static_cast<long double>(amplitude));
}

template <auto term, typename Degree>
double sumOfTerms(Degree degree, const HarmonicTerms& terms)
{
    double sum = 0.0;
    for (std::int32_t k = 1; k <= 7; ++k)
        sum += term(degree, k, terms.amplitude[k - 1], terms.phase[k - 1]);
    return sum;
}

} // namespace

double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    // The integer product is exact in the extended type's 64-bit mantissa,
    // for any 32-bit arguments.
    const long double n = static_cast<long double>(std::int64_t(degree) + phase) * harmonic;
    return termOfHarmonicAngle(n, amplitude);
}

double harmonicValueAt(long double degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    return termOfHarmonicAngle((degree + phase) * harmonic, amplitude);
}

double sumOfHarmonics(std::int32_t degree, const HarmonicTerms& terms)
{
    return sumOfTerms<&harmonicValue>(degree, terms);
}

double sumOfHarmonicsAt(long double degree, const HarmonicTerms& terms)
{
    return sumOfTerms<&harmonicValueAt>(degree, terms);
}

HarmonicTerms termsOfBoxes(std::span<const std::int32_t, 6> amplitudePercent,
                           std::span<const std::int32_t, 6> phase)
{
    HarmonicTerms terms{{1.0}, {0}};
    for (std::size_t i = 0; i < 6; ++i) {
        terms.amplitude[i + 1] = amplitudeOfPercent(amplitudePercent[i]);
        terms.phase[i + 1] = phase[i];
    }
    return terms;
}

double amplitudeOfPercent(std::int32_t percent)
{
    return double(static_cast<long double>(std::int64_t(percent) * 100) / 10000.0L);
}

std::int64_t pixelScaleOfPercent(std::int32_t scale) { return (std::int64_t(scale) * kPixelsPerUnit) / 100; }

std::int64_t rowOfValue(std::int64_t pixelScale, double value)
{
    const long double r = static_cast<long double>(pixelScale) * static_cast<long double>(value);
    // Every scale and amplitude a box can hold keeps |r| below 2^60; the
    // bound only keeps the conversion defined should a value ever not be.
    constexpr long double kBound = 0x1p62L;
    if (std::isnan(r))
        return kZeroRow;
    if (std::fabs(r) > kBound)
        return r > 0 ? kZeroRow - std::int64_t(kBound) : kZeroRow + std::int64_t(kBound);
    return kZeroRow - std::llrint(r);
}

} // namespace plot
