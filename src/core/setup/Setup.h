// The thirteen values the boxes hold, as the sum reads them: the scale and,
// for harmonics 2 to 7, the amplitude in percent and the phase in degrees.
// It is what the examples, the exports, the set-up files and the sound share;
// it knows nothing of the window or of how the values are drawn.
#pragma once

#include <array>
#include <cstdint>

namespace setup {

struct Range {
    std::int32_t min, max;
    constexpr bool contains(std::int64_t v) const { return v >= min && v <= max; }
    constexpr std::int32_t clamp(std::int32_t v) const { return v < min ? min : v > max ? max : v; }
};

// The ranges of the boxes.
inline constexpr Range kScaleRange{10, 100};
inline constexpr Range kAmplitudeRange{0, 100};
inline constexpr Range kPhaseRange{-179, 180};

inline constexpr int kFirstHarmonic = 2;
inline constexpr int kLastHarmonic = 7;
inline constexpr int kHarmonicCount = kLastHarmonic - kFirstHarmonic + 1;

struct Setup {
    std::int32_t scale = 100;
    // Harmonic k at index k - 2.
    std::array<std::int32_t, kHarmonicCount> amplitude{};
    std::array<std::int32_t, kHarmonicCount> phase{};

    friend bool operator==(const Setup&, const Setup&) = default;
};

// Every value brought into its box's range, as leaving a box does.
Setup clamped(const Setup& s);

} // namespace setup
