#include "Harmonic.h"

#include "ExtendedArithmetic.h"
#include "PlotConstants.h"
#include "SineTable.h"

#include <cstring>

namespace plot {

namespace {

// Every scale and amplitude a box can hold keeps a row's product below 2^60;
// the bound only keeps the conversion defined should a value ever not be.
constexpr std::int64_t kRowBound = std::int64_t(1) << 62;

// The whole degrees (degree + phase) x harmonic. Only for a harmonic far
// beyond the sum's can it pass 64 bits, far outside the table: then a number
// a whole number of turns from it, which has the same sine.
std::int64_t wholeDegrees(std::int32_t degree, std::int32_t harmonic, std::int32_t phase)
{
    const std::int64_t base = std::int64_t(degree) + phase;
    if (harmonic >= 1 && harmonic <= kLastHarmonic)
        return base * harmonic;
    const __int128 n = __int128(base) * harmonic;
    return n == __int128(std::int64_t(n)) ? std::int64_t(n) : std::int64_t(n % 360);
}

// Where the table holds the sine of n degrees. Outside the table n is
// reduced modulo 360 exactly, into the table's most accurate turn: the
// library's own sine of a far n rounds n x pi first, and those bits are that
// library's alone.
std::size_t tableIndex(std::int64_t n)
{
    if (n < kFirstTableDegree || n > kLastTableDegree) {
        n %= 360;
        if (n < 0)
            n += 360;
    }
    return std::size_t(n - kFirstTableDegree);
}

const ExtendedBits& sineBits(std::int64_t n) { return kSineTable[tableIndex(n)]; }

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

#if VELMORA_X87
// The table's entries are laid out as long doubles, padding included.
static_assert(sizeof(ExtendedBits) == sizeof(long double) && alignof(ExtendedBits) == alignof(long double));

long double sineOnFpu(std::int64_t n)
{
    long double x;
    std::memcpy(&x, &kSineTable[tableIndex(n)], sizeof x);
    return x;
}
#endif

} // namespace

namespace exact {

double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    return extendedProductToDouble(sineBits(wholeDegrees(degree, harmonic, phase)), amplitude);
}

double sumOfHarmonics(std::int32_t degree, const HarmonicTerms& terms)
{
    return sumOfTerms<&harmonicValue>(degree, terms);
}

std::int64_t rowOfValue(std::int64_t pixelScale, double value)
{
    return kZeroRow - extendedProductToInteger(pixelScale, value, kRowBound);
}

} // namespace exact

#if VELMORA_X87
namespace x87 {

double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    return double(sineOnFpu(wholeDegrees(degree, harmonic, phase)) * static_cast<long double>(amplitude));
}

double sumOfHarmonics(std::int32_t degree, const HarmonicTerms& terms)
{
    return sumOfTerms<&harmonicValue>(degree, terms);
}

std::int64_t rowOfValue(std::int64_t pixelScale, double value)
{
    const long double r = static_cast<long double>(pixelScale) * static_cast<long double>(value);
    constexpr long double kBound = kRowBound;
    if (std::isnan(r))
        return kZeroRow;
    if (std::fabs(r) > kBound)
        return r > 0 ? kZeroRow - kRowBound : kZeroRow + kRowBound;
    return kZeroRow - std::llrint(r);
}

} // namespace x87
#endif

// The products on the FPU where it is the x87 and faster than the integers.
#if VELMORA_X87
namespace fastest = x87;
#else
namespace fastest = exact;
#endif

long double sineOfWholeDegrees(std::int64_t n)
{
#if VELMORA_X87
    return sineOnFpu(n);
#else
    return toLongDouble(sineBits(n));
#endif
}

double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    return fastest::harmonicValue(degree, harmonic, amplitude, phase);
}

double harmonicValueAt(long double degree, std::int32_t harmonic, double amplitude, std::int32_t phase)
{
    return double(sineOfDegreesByLibrary((degree + phase) * harmonic) * static_cast<long double>(amplitude));
}

double sumOfHarmonics(std::int32_t degree, const HarmonicTerms& terms)
{
    return fastest::sumOfHarmonics(degree, terms);
}

double sumOfHarmonicsAt(long double degree, const HarmonicTerms& terms)
{
    return sumOfTerms<&harmonicValueAt>(degree, terms);
}

std::int64_t rowOfValue(std::int64_t pixelScale, double value) { return fastest::rowOfValue(pixelScale, value); }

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

} // namespace plot
