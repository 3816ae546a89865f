// The sines of whole degrees that the sum reads, in the x87 library's own
// bits: sin(n x pi / 180) in the extended type for every n that a sample, a
// harmonic of the sum and a phase within a turn either way can give. The
// data (SineTable.cpp) is made by tools/MakeSineTable.cpp on x86-64, where
// a test holds it to the running library bit for bit.
#pragma once

#include "ExtendedArithmetic.h"
#include "Harmonic.h"
#include "PlotConstants.h"

namespace plot {

inline constexpr int kFirstTableDegree = -kLastHarmonic * 360;
inline constexpr int kLastTableDegree = kLastHarmonic * (kLastDegree + 360);
inline constexpr int kSineTableSize = kLastTableDegree - kFirstTableDegree + 1;

// sin(n x pi / 180) at index n - kFirstTableDegree.
extern const ExtendedBits kSineTable[kSineTableSize];

} // namespace plot
