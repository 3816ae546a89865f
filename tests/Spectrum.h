// The sound tests' measures: the amplitude and phase of one frequency in a
// stretch of samples, and the largest step between neighbouring samples.
#pragma once

#include "plot/Harmonic.h"
#include "sound/Generator.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace spectrum {

struct Component {
    double amplitude;
    double phaseDegrees;   // of a sine: A sin(wt + phase)
};

// One bin of a DFT over the samples, at hz, as a sine's amplitude and phase.
// Exact for a frequency with a whole number of periods in the stretch.
inline Component at(std::span<const float> x, double hz, int rate = sound::kSampleRate)
{
    long double s = 0, c = 0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        const long double w = 2 * std::numbers::pi_v<long double> * hz * (long double)n / rate;
        s += x[n] * std::sin(w);
        c += x[n] * std::cos(w);
    }
    const double half = double(x.size()) / 2;
    return {double(std::hypot(s, c) / half), double(std::atan2(c, s) * 180 / std::numbers::pi_v<long double>)};
}

inline double largestStep(std::span<const float> x)
{
    double step = 0;
    for (std::size_t n = 1; n < x.size(); ++n)
        step = std::max(step, double(std::fabs(x[n] - x[n - 1])));
    return step;
}

// The largest step of a set-up's waveform over one whole second.
inline double largestStepOf(const setup::Setup& s)
{
    std::vector<float> second(sound::kSampleRate);
    sound::fillSamples(sound::voiceOf(s), 0, second);
    return largestStep(second);
}

// What is wrong with one second of samples as the sound of a set-up, or
// nothing: each harmonic's amplitude relative to the fundamental is its box
// value / 100, the fundamental is at 0.5 x s / 300, and nothing sounds a
// hertz beside a harmonic, as it would were the pitch not exactly 220 Hz.
inline QString mismatch(std::span<const float> second, const setup::Setup& s, double tolerance, int rate = sound::kSampleRate)
{
    const double fundamental = at(second, sound::kFundamentalHz, rate).amplitude;
    const double expected = 0.5 * double(plot::pixelScaleOfPercent(s.scale)) / 300;
    if (std::fabs(fundamental - expected) >= tolerance)
        return QStringLiteral("fundamental at %1, not %2").arg(fundamental).arg(expected);
    for (int k = setup::kFirstHarmonic; k <= setup::kLastHarmonic; ++k) {
        const double ratio = at(second, k * sound::kFundamentalHz, rate).amplitude / fundamental;
        if (std::fabs(ratio - s.amplitude[std::size_t(k - 2)] / 100.0) >= tolerance)
            return QStringLiteral("harmonic %1 at %2 of the fundamental").arg(k).arg(ratio);
    }
    for (int k = 1; k <= setup::kLastHarmonic; ++k)
        for (int beside : {-1, 1})
            if (const double a = at(second, k * sound::kFundamentalHz + beside, rate).amplitude; a >= tolerance)
                return QStringLiteral("%1 at %2 Hz").arg(a).arg(k * sound::kFundamentalHz + beside);
    return {};
}

// The largest step a linear crossfade over kFadeSamples between two
// waveforms can add to theirs: the fade's slope times the largest difference
// of two samples, 1.
inline constexpr double kFadeSlope = 1.0 / sound::kFadeSamples;

} // namespace spectrum
