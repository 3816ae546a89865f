/*
 * Renders the set-up's sound as floats, then writes a 44-byte WAV header and the samples as 16-bit
 * mono, all in memory.
 */
#include "Wav.h"

#include "sound/Generator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace exporting {

namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV is little-endian; shifting gives that order on any processor.
void put16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(Bytes& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v));
    put16(out, std::uint16_t(v >> 16));
}

void putText(Bytes& out, const char* text)
{
    for (; *text; ++text)
        out.push_back(std::uint8_t(*text));
}

} // namespace

std::vector<std::uint8_t> wavOf(const setup::Setup& s, int seconds)
{
    // A negative duration counts as 0 and leaves a header without samples.
    const std::int64_t count = std::int64_t(sound::kSampleRate) * std::max(seconds, 0);
    std::vector<float> samples(static_cast<std::size_t>(count));
    sound::fillSamples(sound::voiceOf(s), 0, samples);

    const std::uint32_t dataBytes = std::uint32_t(count * 2);
    Bytes out;
    out.reserve(44 + std::size_t(dataBytes));
    putText(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    put32(out, 36 + dataBytes);
    putText(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1);   // PCM
    put16(out, 1);   // mono
    put32(out, sound::kSampleRate);
    put32(out, sound::kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putText(out, "data");
    put32(out, dataBytes);
    for (std::int64_t i = 0; i < count; ++i) {
        // The fades end one sample inside each end, so that the first and the
        // last sample are silence.
        const std::int64_t edge = std::min(i, count - 1 - i);
        // At either end edge is 0, so the gain is 0; it reaches 1 at kWavFadeSamples.
        const double gain = edge < kWavFadeSamples ? double(edge) / kWavFadeSamples : 1.0;
        // Samples must lie within -1 to 1 to fit 16 bits.
        put16(out, std::uint16_t(std::int16_t(std::lrint(samples[std::size_t(i)] * gain * 32767.0))));
    }
    return out;
}

} // namespace exporting
