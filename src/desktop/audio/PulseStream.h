// A playback stream on the sound server through PulseAudio's simple API
// (PipeWire serves it too), 48 000 Hz mono float. The client library is
// loaded when the first stream opens, so a program that never plays loads
// nothing of the sound stack. Calls block: use it from the audio thread.
#pragma once

#include <span>
#include <string>

struct pa_simple;

namespace sound {

class PulseStream {
public:
    PulseStream() = default;
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Connects to the server; on failure says why, as the system puts it.
    bool open(std::string& error);
    // Blocks while the server's buffer is full.
    bool write(std::span<const float> samples, std::string& error);
    // Waits until what was written has been played, then disconnects.
    void close();

private:
    pa_simple* stream_ = nullptr;
};

} // namespace sound
