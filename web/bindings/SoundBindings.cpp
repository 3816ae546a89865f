// The core's sound for the browser's audio worklet: one mixer at the audio
// context's rate, driven through a few C functions. The module stands alone,
// with no imports and no JavaScript glue, so that the worklet can instantiate
// it from its bytes on the audio thread; the caller runs _initialize first.
#include "SetupValues.h"
#include "setup/Setup.h"
#include "sound/Generator.h"

#include <cstdint>

namespace {

// A render quantum is 128 frames; room for more, should a browser ask.
constexpr int kMaxBlock = 1024;

sound::Mixer mixer;
std::int32_t values[bindings::kSetupValues];
float block[kMaxBlock];

} // namespace

extern "C" {

// Starts silent at a rate, forgetting any sound before.
__attribute__((export_name("vs_start"))) void vs_start(std::int32_t rate)
{
    mixer = sound::Mixer(rate);
}

// Where the page writes the thirteen values: scale, amplitudes 2 to 7, phases 2 to 7.
__attribute__((export_name("vs_values"))) std::int32_t* vs_values() { return values; }

// Crossfades to the set-up in vs_values, or to silence.
__attribute__((export_name("vs_play"))) void vs_play()
{
    mixer.setTarget(sound::voiceOf(bindings::setupOf(values)));
}

__attribute__((export_name("vs_silence"))) void vs_silence() { mixer.setTarget(sound::Voice{}); }

// The next count samples (at most kMaxBlock), in the module's memory.
__attribute__((export_name("vs_render"))) float* vs_render(std::int32_t count)
{
    mixer.render({block, std::size_t(count < kMaxBlock ? count : kMaxBlock)});
    return block;
}

__attribute__((export_name("vs_quiet"))) std::int32_t vs_quiet() { return mixer.quiet() ? 1 : 0; }

}
