// The sound of a set-up as a WAV file's bytes: what the plot's menu plays,
// 16-bit PCM, mono, 48 000 Hz, faded in and out over 10 ms so that neither
// end clicks.
#pragma once

#include "setup/Setup.h"

#include <cstdint>
#include <vector>

namespace exporting {

inline constexpr int kWavFadeSamples = 480;

std::vector<std::uint8_t> wavOf(const setup::Setup& s, int seconds);

} // namespace exporting
