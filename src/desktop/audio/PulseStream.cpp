#include "PulseStream.h"

#include "sound/Generator.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <dlfcn.h>

namespace sound {

namespace {

// The five entry points, found in libpulse-simple and the libpulse it
// depends on.
struct PulseLibrary {
    decltype(&pa_simple_new) simpleNew = nullptr;
    decltype(&pa_simple_write) simpleWrite = nullptr;
    decltype(&pa_simple_drain) simpleDrain = nullptr;
    decltype(&pa_simple_free) simpleFree = nullptr;
    decltype(&pa_strerror) strerror = nullptr;
    std::string error;   // why it could not be loaded, empty when it was

    PulseLibrary()
    {
        void* handle = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error = dlerror();
            return;
        }
        bool found = true;
        auto symbol = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            found = found && function;
        };
        symbol(simpleNew, "pa_simple_new");
        symbol(simpleWrite, "pa_simple_write");
        symbol(simpleDrain, "pa_simple_drain");
        symbol(simpleFree, "pa_simple_free");
        symbol(strerror, "pa_strerror");
        if (!found)
            error = "libpulse-simple.so.0 lacks a function of its API";
        // The handle stays open for the program's life.
    }
};

const PulseLibrary& library()
{
    static const PulseLibrary instance;
    return instance;
}

// The server's buffer: 40 ms ahead, so that a change reaches the ear within
// that plus the crossfade, and writes come every few milliseconds.
constexpr std::uint32_t kBufferBytes = std::uint32_t(kSampleRate / 25 * sizeof(float));

} // namespace

PulseStream::~PulseStream() { close(); }

bool PulseStream::open(std::string& error)
{
    const PulseLibrary& pa = library();
    if (!pa.error.empty()) {
        error = pa.error;
        return false;
    }
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, std::uint32_t(kSampleRate), 1};
    const pa_buffer_attr buffer{std::uint32_t(-1), kBufferBytes, std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1)};
    int code = 0;
    stream_ = pa.simpleNew(nullptr, "Velmora", PA_STREAM_PLAYBACK, nullptr, "Suma de arm\u00F3nicos", &format, nullptr,
                           &buffer, &code);
    if (!stream_)
        error = pa.strerror(code);
    return stream_ != nullptr;
}

bool PulseStream::write(std::span<const float> samples, std::string& error)
{
    const PulseLibrary& pa = library();
    int code = 0;
    if (pa.simpleWrite(stream_, samples.data(), samples.size_bytes(), &code) < 0) {
        error = pa.strerror(code);
        return false;
    }
    return true;
}

void PulseStream::close()
{
    if (!stream_)
        return;
    const PulseLibrary& pa = library();
    pa.simpleDrain(stream_, nullptr);
    pa.simpleFree(stream_);
    stream_ = nullptr;
}

} // namespace sound
