// How a set-up crosses between the page and the core: 13 int32 values, the
// scale, then the six amplitudes, then the six phases.
#pragma once

#include "setup/Setup.h"

#include <cstddef>
#include <cstdint>

namespace bindings {

constexpr int kSetupValues = 1 + 2 * setup::kHarmonicCount;

inline setup::Setup setupOf(const std::int32_t* values)
{
    setup::Setup s;
    s.scale = values[0];
    for (int i = 0; i < setup::kHarmonicCount; ++i) {
        s.amplitude[std::size_t(i)] = values[1 + i];
        s.phase[std::size_t(i)] = values[1 + setup::kHarmonicCount + i];
    }
    return s;
}

inline void store(const setup::Setup& s, std::int32_t* values)
{
    values[0] = s.scale;
    for (int i = 0; i < setup::kHarmonicCount; ++i) {
        values[1 + i] = s.amplitude[std::size_t(i)];
        values[1 + setup::kHarmonicCount + i] = s.phase[std::size_t(i)];
    }
}

} // namespace bindings
