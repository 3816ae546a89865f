// The two products of the plot that round in the x87 extended type, done
// with integers: every machine gets the bits the FPU gives, whatever its own
// long double is (the x87 type, IEEE binary128 or a plain double).
#pragma once

#include <cstdint>

namespace plot {

// A value of the extended type by its fields, as the FPU stores it: a 64-bit
// mantissa with its integer bit on top (all zero for zero), and the sign
// above a 15-bit exponent biased by 16383. It is the layout of an x87 long
// double's first ten bytes, and aligned as one, the FPU loads a table of
// them as it is.
struct alignas(16) ExtendedBits {
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
};

// x x y rounded to the extended type's 64-bit mantissa, then to a double,
// both to nearest with ties to even, as double(x * (long double)y) on the FPU.
double extendedProductToDouble(ExtendedBits x, double y);

// a x y rounded to the 64-bit mantissa, then to the nearest integer with ties
// to even, as llrint((long double)a * y) on the FPU; a magnitude above bound
// (at most 2^62) gives +-bound, and a NaN gives 0.
std::int64_t extendedProductToInteger(std::int64_t a, double y, std::int64_t bound);

// The value in this machine's long double: exact where that has a mantissa
// of 64 bits or more, else rounded to nearest.
long double toLongDouble(ExtendedBits x);

} // namespace plot
