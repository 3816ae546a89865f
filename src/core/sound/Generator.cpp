/*
 * Turns a set-up into samples: voiceOf reduces it to a Voice, angleOfSample gives the time as an
 * angle, and sampleOf evaluates the sum there. Mixer does this sample by sample, blending two
 * voices during a fade. setTarget and render share its state without a lock, so callers on
 * different threads must keep them apart.
 */
#include "Generator.h"

#include "plot/PlotConstants.h"

#include <algorithm>
#include <iterator>

namespace sound {

bool operator==(const Voice& a, const Voice& b)
{
    // std::equal rather than std::ranges::equal, which the browser build's
    // standard library lacks.
    return a.pixelScale == b.pixelScale
        && std::equal(std::begin(a.terms.amplitude), std::end(a.terms.amplitude), std::begin(b.terms.amplitude))
        && std::equal(std::begin(a.terms.phase), std::end(a.terms.phase), std::begin(b.terms.phase));
}

Voice voiceOf(const setup::Setup& s)
{
    return {plot::termsOfBoxes(s.amplitude, s.phase), plot::pixelScaleOfPercent(s.scale)};
}

long double angleOfSample(std::int64_t index, int rate)
{
    // In units of 1 / rate degree, 360 x 220 a sample, taken within one turn:
    // whole numbers throughout, and one rounding at the division.
    constexpr std::int64_t kUnitsPerSample = std::int64_t(360) * kFundamentalHz;
    // Reducing the index first keeps the product small. At 48000 Hz sample 1 gives 79200 units, or
    // 1.65 degrees.
    const std::int64_t units = ((index % rate) * kUnitsPerSample) % (360 * std::int64_t(rate));
    return static_cast<long double>(units) / static_cast<long double>(rate);
}

float sampleOf(const Voice& v, long double angle)
{
    if (v.pixelScale == 0)
        return 0.0f;
    const double offset = double(v.pixelScale) * plot::sumOfHarmonicsAt(angle, v.terms) / plot::kZeroRow;
    return float(0.5 * std::clamp(offset, -1.0, 1.0));
}

void fillSamples(const Voice& v, std::int64_t first, std::span<float> out, int rate)
{
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = sampleOf(v, angleOfSample(first + std::int64_t(i), rate));
}

void Mixer::setTarget(const Voice& v)
{
    // The voice asked for last: the waiting one, else the fade's goal, else the one playing.
    // Repeating it must not start another fade.
    const Voice& latest = hasPending_ ? pending_ : fade_ >= 0 ? next_ : current_;
    if (v == latest)
        return;
    pending_ = v;
    hasPending_ = true;
}

void Mixer::render(std::span<float> out)
{
    for (float& sample : out) {
        if (fade_ < 0 && hasPending_) {
            next_ = pending_;
            hasPending_ = false;
            fade_ = 0;
        }
        const long double angle = angleOfSample(index_, rate_);
        if (fade_ >= 0) {
            // With 960 fade samples g runs from 1/960 to exactly 1, so the switch to next_ makes
            // no jump.
            const double g = double(fade_ + 1) / fadeSamples_;
            sample = float((1.0 - g) * sampleOf(current_, angle) + g * sampleOf(next_, angle));
            if (++fade_ == fadeSamples_) {
                current_ = next_;
                fade_ = -1;
            }
        } else {
            sample = sampleOf(current_, angle);
        }
        index_ = (index_ + 1) % rate_;
    }
}

bool Mixer::quiet() const { return current_.pixelScale == 0 && fade_ < 0 && !hasPending_; }

} // namespace sound
