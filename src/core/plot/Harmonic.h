// The arithmetic of the plot as plain functions: the value of one harmonic
// term, the reading of the percent boxes into amplitudes and pixel scales,
// and the rounding of a value to a row. No product of values a box can hold
// overflows: integers are multiplied in 64 bits, or exactly in the 64-bit
// mantissa of the extended type, the x87 long double. The products that
// round in that type give the x87 bits on every machine: on the FPU itself
// where long double is the x87 type, with integers anywhere else.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

// Whether long double is the x87 extended type here, with the additions in
// double done in SSE2, so that the FPU may do the extended products itself.
#if defined(__x86_64__) && __LDBL_MANT_DIG__ == 64
#define VELMORA_X87 1
#else
#define VELMORA_X87 0
#endif

namespace plot {

// pi to the 64-bit mantissa of the extended type.
inline constexpr long double kPi = 3.14159265358979323851L;

// The highest harmonic of the sum.
inline constexpr int kLastHarmonic = 7;

// sin(n x pi / 180) by the library, in this machine's long double.
inline long double sineOfDegreesByLibrary(long double n) { return std::sin((n * kPi) / 180.0L); }

// sin(n x pi / 180) for a whole number n as the x87 library gives it (in
// this machine's long double), from a table for the n the boxes' ranges
// give (a phase within a turn either way). Any other n is first brought into
// 0 to 359 exactly, so a typed value far outside gives the same bits on
// every machine.
long double sineOfWholeDegrees(std::int64_t n);

// amplitude x sin(((degree + phase) x harmonic) x pi / 180), the sine in
// extended precision and the product rounded to a double.
double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase);

// The same term at an angle between whole degrees, as the sound plays it, by
// the library's sine in this machine's long double. On x86-64, at a whole
// degree the table reaches, it is exactly harmonicValue.
double harmonicValueAt(long double degree, std::int32_t harmonic, double amplitude, std::int32_t phase);

// The terms of a sum: harmonic k (1 to 7) at index k - 1.
struct HarmonicTerms {
    double amplitude[kLastHarmonic];
    std::int32_t phase[kLastHarmonic];
};

// The terms as the sum takes them from the boxes: the fundamental at
// amplitude 1 and phase 0, then harmonics 2 to 7 from their percent and phase.
inline constexpr std::size_t kBoxHarmonics = kLastHarmonic - 1;
HarmonicTerms termsOfBoxes(std::span<const std::int32_t, kBoxHarmonics> amplitudePercent,
                           std::span<const std::int32_t, kBoxHarmonics> phase);

// The sum of the seven terms at a degree, added in order of the harmonic
// number and rounded to a double after each addition.
double sumOfHarmonics(std::int32_t degree, const HarmonicTerms& terms);

// The sum at an angle between whole degrees, from harmonicValueAt.
double sumOfHarmonicsAt(long double degree, const HarmonicTerms& terms);

// A box's percent as an amplitude: (percent x 100) / 10000, 100 giving 1.0.
double amplitudeOfPercent(std::int32_t percent);

// The pixels per unit at a scale in percent: (scale x 290) div 100, truncated.
std::int64_t pixelScaleOfPercent(std::int32_t scale);

// The row of a value at a pixel scale: 300 - round(scale x value), the
// product in extended precision, rounded to nearest with ties to even.
std::int64_t rowOfValue(std::int64_t pixelScale, double value);

// The term, the sum and the row by each way of doing the extended products,
// for holding one to the other: with integers on every machine, and on the
// FPU where it is the x87. The functions above use the faster one here.
namespace exact {
double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase);
double sumOfHarmonics(std::int32_t degree, const HarmonicTerms& terms);
std::int64_t rowOfValue(std::int64_t pixelScale, double value);
} // namespace exact

#if VELMORA_X87
namespace x87 {
double harmonicValue(std::int32_t degree, std::int32_t harmonic, double amplitude, std::int32_t phase);
double sumOfHarmonics(std::int32_t degree, const HarmonicTerms& terms);
std::int64_t rowOfValue(std::int64_t pixelScale, double value);
} // namespace x87
#endif

} // namespace plot
