#include "Harmonic.h"

#include "PlotConstants.h"

#include <array>
#include <cmath>

namespace plot {

namespace {

long double sineOfDegreesByLibrary(long double n) { return std::sin((n * kPi) / 180.0L); }

// The whole degrees (degree + phase) x harmonic of every sample and harmonic
// with a phase within a turn either way, which is all the boxes' ranges give.
constexpr int kFirstMemoDegree = -kLastHarmonic * 360;
constexpr int kLastMemoDegree = kLastHarmonic * (kLastDegree + 360);

template <auto term, typename Degree>
double sumOfTerms(Degree degree, const HarmonicTerms& terms)
{
    double sum = 0.0;
    for (std::int32_t k = 1; k <= kLastHarmonic; ++k) {
        // A term of amplitude zero is a zero of either sign. The sum starts
        // at +0 and so never is -0 (rounding to nearest, only -0 + -0 gives
        // -0), and adding a zero to it changes no bit: the term is skipped.
        if (terms.amplitude[k - 1] == 0.0)
            continue;
        sum += term(degree, k, terms.amplitude[k - 1], terms.phase[k - 1]);
    }
    return sum;
}

} // namespace

long double sineOfWholeDegrees(std::int64_t n)
{
    // A sum takes 2527 sines and the extended sine is most of its cost; the
    // table holds the library's own values, so nothing drawn changes. It is
    // indexed by the integer itself: converting the extended value back to
    // an integer would change the x87 rounding mode twice per sine.
    using Table = std::array<long double, std::size_t(kLastMemoDegree - kFirstMemoDegree + 1)>;
    static const Table table = [] {
        Table t;
        for (int i = kFirstMemoDegree; i <= kLastMemoDegree; ++i)
            t[std::size_t(i - kFirstMemoDegree)] = sineOfDegreesByLibrary(i);
        return t;
    }();
    if (n >= kFirstMemoDegree && n <= kLastMemoDegree)
        return table[std::size_t(n - kFirstMemoDegree)];
    return sineOfDegreesByLibrary(static_cast<long double>(n));
}

double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    const std::int64_t base = std::int64_t(degree) + phase;
    // For the sum's harmonics, 1 to 7, the product is exact in 64 bits (and
    // in the extended type's 64-bit mantissa); for any other 32-bit harmonic
    // it is formed in the extended type, where it is exact too.
    if (harmonic >= 1 && harmonic <= kLastHarmonic)
        return double(sineOfWholeDegrees(base * harmonic) * static_cast<long double>(amplitude));
    const long double n = static_cast<long double>(base) * harmonic;
    return double(sineOfDegreesByLibrary(n) * static_cast<long double>(amplitude));
}

double harmonicValueAt(long double degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    // Between whole degrees the library's sine itself: the table holds its values.
    return double(sineOfDegreesByLibrary((degree + phase) * harmonic) * static_cast<long double>(amplitude));
}

double sumOfHarmonics(std::int32_t degree, const HarmonicTerms& terms)
{
    return sumOfTerms<&harmonicValue>(degree, terms);
}

double sumOfHarmonicsAt(long double degree, const HarmonicTerms& terms)
{
    return sumOfTerms<&harmonicValueAt>(degree, terms);
}

HarmonicTerms termsOfBoxes(std::span<const std::int32_t, kBoxHarmonics> amplitudePercent,
                           std::span<const std::int32_t, kBoxHarmonics> phase)
{
    HarmonicTerms terms{{1.0}, {0}};
    for (std::size_t i = 0; i < kBoxHarmonics; ++i) {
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
