// The sound of the sum: the waveform the plot shows, played with the
// fundamental at 220 Hz, and the mixer that fades between waveforms. Plain
// arithmetic on caller-owned buffers, with no device, no thread and no
// allocation, so that the audio thread and the WAV writer share it.
#pragma once

#include "plot/Harmonic.h"
#include "setup/Setup.h"

#include <cstdint>
#include <span>

namespace sound {

// The desktop's stream and the WAV file play at this rate; the browser's
// audio runs at whatever rate its device has, so the rate is a parameter
// wherever time turns into samples. A rate is a whole number of samples a
// second.
inline constexpr int kSampleRate = 48000;
inline constexpr int kFundamentalHz = 220;
// One second holds 220 whole periods, so the angle repeats exactly after a
// second's samples at any rate.
inline constexpr std::int64_t kCycleSamples = kSampleRate;
// 20 ms: every change and the stop fade over this many samples.
constexpr int fadeSamplesAt(int rate) { return rate / 50; }
inline constexpr int kFadeSamples = fadeSamplesAt(kSampleRate);

// What a set-up sounds like: the terms the sum takes from the boxes and the
// pixels per unit of its scale. Pixels per unit 0 is silence.
struct Voice {
    plot::HarmonicTerms terms{};
    std::int64_t pixelScale = 0;

    friend bool operator==(const Voice& a, const Voice& b);
};

Voice voiceOf(const setup::Setup& s);

// The fundamental's angle in degrees at a sample index: 360 x 220 x n / rate,
// taken within the one-second cycle so that it stays exact.
long double angleOfSample(std::int64_t index, int rate = kSampleRate);

// 0.5 x clip(s x S(angle) / 300): the sum's row offset from the zero line as
// a fraction of the plot's half height, clipped where the curve leaves it.
float sampleOf(const Voice& v, long double angle);

// The samples from index first on.
void fillSamples(const Voice& v, std::int64_t first, std::span<float> out, int rate = kSampleRate);

// Plays one voice and crossfades to the next over 20 ms while the angle runs
// on. A target set during a fade waits for it to end; only the latest such
// target is kept. Starts silent.
class Mixer {
public:
    explicit Mixer(int rate = kSampleRate) : rate_(rate), fadeSamples_(fadeSamplesAt(rate)) {}

    void setTarget(const Voice& v);
    void render(std::span<float> out);

    // Silent, with no fade under way and none waiting.
    bool quiet() const;
    std::int64_t position() const { return index_; }

private:
    int rate_;
    int fadeSamples_;
    Voice current_;
    Voice next_;
    Voice pending_;
    bool hasPending_ = false;
    int fade_ = -1;   // samples of the fade done, -1 when none
    std::int64_t index_ = 0;
};

} // namespace sound
