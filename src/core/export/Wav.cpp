#include "Wav.h"

#include "sound/Generator.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace exporting {

namespace {

void put16(QByteArray& out, std::uint16_t v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, std::uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QByteArray wavOf(const setup::Setup& s, int seconds)
{
    const std::int64_t count = std::int64_t(sound::kSampleRate) * std::max(seconds, 0);
    std::vector<float> samples(static_cast<std::size_t>(count));
    sound::fillSamples(sound::voiceOf(s), 0, samples);

    const std::uint32_t dataBytes = std::uint32_t(count * 2);
    QByteArray out;
    out.reserve(44 + qsizetype(dataBytes));
    out.append("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);   // PCM
    put16(out, 1);   // mono
    put32(out, sound::kSampleRate);
    put32(out, sound::kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data", 4);
    put32(out, dataBytes);
    for (std::int64_t i = 0; i < count; ++i) {
        // The fades end one sample inside each end, so that the first and the
        // last sample are silence.
        const std::int64_t edge = std::min(i, count - 1 - i);
        const double gain = edge < kWavFadeSamples ? double(edge) / kWavFadeSamples : 1.0;
        put16(out, std::uint16_t(std::int16_t(std::lrint(samples[std::size_t(i)] * gain * 32767.0))));
    }
    return out;
}

} // namespace exporting
