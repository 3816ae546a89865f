// Set-ups for the tests: one written out, and one with every value drawn inside its box's range.
#pragma once

#include "setup/Setup.h"

#include <QRandomGenerator>

inline setup::Setup randomSetup(QRandomGenerator& random)
{
    auto in = [&random](setup::Range r) { return static_cast<std::int32_t>(random.bounded(r.min, r.max + 1)); };
    setup::Setup s;
    s.scale = in(setup::kScaleRange);
    for (int i = 0; i < setup::kHarmonicCount; ++i) {
        s.amplitude[i] = in(setup::kAmplitudeRange);
        s.phase[i] = in(setup::kPhaseRange);
    }
    return s;
}

inline setup::Setup setupOf(std::int32_t scale, std::array<std::int32_t, setup::kHarmonicCount> amplitude,
                            std::array<std::int32_t, setup::kHarmonicCount> phase)
{
    setup::Setup s;
    s.scale = scale;
    s.amplitude = amplitude;
    s.phase = phase;
    return s;
}
