/*
 * Brings each value of a set-up to the nearest end of its range when it lies outside.
 */
#include "Setup.h"

namespace setup {

Setup clamped(const Setup& s)
{
    Setup c = s;
    c.scale = kScaleRange.clamp(s.scale);
    for (int i = 0; i < kHarmonicCount; ++i) {
        c.amplitude[i] = kAmplitudeRange.clamp(s.amplitude[i]);
        c.phase[i] = kPhaseRange.clamp(s.phase[i]);
    }
    return c;
}

} // namespace setup
