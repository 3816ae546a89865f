// The thirteen values the boxes hold, as the sum reads them: the scale and,
// for harmonics 2 to 7, the amplitude in percent and the phase in degrees.
// It is what the examples, the exports, the set-up files and the sound share;
// it knows nothing of the window or of how the values are drawn.
#pragma once

#include "plot/Harmonic.h"

#include <array>
#include <cstdint>

namespace setup {

struct Range {
    std::int32_t min, max;
    constexpr bool contains(std::int64_t v) const { return v >= min && v <= max; }
    constexpr std::int32_t clamp(std::int32_t v) const { return v < min ? min : v > max ? max : v; }
};

// The ranges of the boxes, their steps and their start values: the one
// source of these numbers for the window, the files and the exports.
inline constexpr Range kScaleRange{10, 100};
inline constexpr Range kAmplitudeRange{0, 100};
inline constexpr Range kPhaseRange{-179, 180};
inline constexpr std::int32_t kScaleStep = 5;
inline constexpr std::int32_t kAmplitudeStep = 5;
inline constexpr std::int32_t kPhaseStep = 1;
inline constexpr std::int32_t kStartScale = 100;
inline constexpr std::int32_t kStartAmplitude = 0;
inline constexpr std::int32_t kStartPhase = 0;

// The boxes hold harmonics 2 to 7: the fundamental is fixed at 1, and the
// last harmonic is the sum's.
inline constexpr int kFirstHarmonic = 2;
inline constexpr int kLastHarmonic = plot::kLastHarmonic;
inline constexpr int kHarmonicCount = kLastHarmonic - kFirstHarmonic + 1;

constexpr std::array<std::int32_t, kHarmonicCount> filled(std::int32_t v)
{
    std::array<std::int32_t, kHarmonicCount> a{};
    a.fill(v);
    return a;
}

struct Setup {
    std::int32_t scale = kStartScale;
    // Harmonic k at index k - 2.
    std::array<std::int32_t, kHarmonicCount> amplitude = filled(kStartAmplitude);
    std::array<std::int32_t, kHarmonicCount> phase = filled(kStartPhase);

    friend bool operator==(const Setup&, const Setup&) = default;
};

// Every value brought into its box's range, as leaving a box does.
Setup clamped(const Setup& s);

} // namespace setup
