#include "PulseStream.h"

#include "sound/Generator.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include <dlfcn.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sound {

namespace {

// The entry points of libpulse this file calls, found when first needed.
#define VELMORA_PULSE_FUNCTIONS(X)                                                                                     \
    X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_start)                           \
    X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_lock) X(pa_threaded_mainloop_unlock)                         \
    X(pa_threaded_mainloop_get_api) X(pa_context_new) X(pa_context_set_state_callback) X(pa_context_connect)          \
    X(pa_context_disconnect) X(pa_context_unref) X(pa_context_get_state) X(pa_context_errno) X(pa_stream_new)         \
    X(pa_stream_set_state_callback) X(pa_stream_set_write_callback) X(pa_stream_connect_playback)                     \
    X(pa_stream_disconnect) X(pa_stream_unref) X(pa_stream_get_state) X(pa_stream_write) X(pa_stream_drain)           \
    X(pa_operation_unref) X(pa_strerror) X(pa_rtclock_now) X(pa_context_rttime_restart)

// The macros below take names to declare and look up, not expressions.
// NOLINTBEGIN(bugprone-macro-parentheses)
struct PulseLibrary {
#define VELMORA_POINTER(name) decltype(&::name) name = nullptr;
    VELMORA_PULSE_FUNCTIONS(VELMORA_POINTER)
#undef VELMORA_POINTER
    std::string error;   // why it could not be loaded, empty when it was

    PulseLibrary()
    {
        void* handle = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // The system's own words say which file is missing and why.
            error = std::string("no se puede cargar la biblioteca de sonido (") + dlerror()
                    + "). Instale la de PulseAudio, en Debian el paquete libpulse0";
            return;
        }
        bool found = true;
#define VELMORA_FIND(name)                                                                                             \
    name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                                  \
    found = found && name;
        VELMORA_PULSE_FUNCTIONS(VELMORA_FIND)
#undef VELMORA_FIND
        if (!found)
            error = "a la biblioteca de sonido libpulse.so.0 le falta una función";
        // The handle stays open for the program's life.
    }
};
// NOLINTEND(bugprone-macro-parentheses)

const PulseLibrary& pa()
{
    static const PulseLibrary instance;
    return instance;
}

// The server's buffer: 40 ms ahead, so that a change reaches the ear within
// that plus the crossfade, and requests for more come every few milliseconds.
constexpr std::uint32_t kBufferBytes = std::uint32_t(kSampleRate / 25 * sizeof(float));
// A server that starts a new stream at the point it has already mixed up to
// drops what is written first: that is silence rather than the fade in.
constexpr std::size_t kLeadInBytes = kBufferBytes;
// Samples handed to the client at a time: 5 ms, the step at which it picks
// up a new set-up.
constexpr std::size_t kBlockSamples = kSampleRate / 200;

// How long each step may take before the server counts as not answering.
constexpr int kConnectMs = 2000;
constexpr int kSilentServerMs = 2000;
constexpr int kDrainMs = 1000;
// How long closing waits for the fade out to be heard.
constexpr auto kClosingWait = std::chrono::milliseconds(300);

} // namespace

bool PulseStream::wake(std::string& error)
{
    if (!loop_ && !startLoop(error))
        return false;
    const std::uint64_t one = 1;
    // The counter cannot overflow in practice; a failed write is a wake-up
    // already pending.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    return true;
}

bool PulseStream::startLoop(std::string& error)
{
    const PulseLibrary& lib = pa();
    if (!lib.error.empty()) {
        error = lib.error;
        return false;
    }
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    loop_ = lib.pa_threaded_mainloop_new();
    if (!loop_) {
        ::close(wakeFd_);
        wakeFd_ = -1;
        error = "no se pudo iniciar el hilo del sonido";
        return false;
    }
    api_ = lib.pa_threaded_mainloop_get_api(loop_);
    wakeEvent_ = api_->io_new(api_, wakeFd_, PA_IO_EVENT_INPUT,
                              [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
                                  static_cast<PulseStream*>(self)->onWake();
                              }, this);
    deadline_ = api_->time_new(api_, nullptr, [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        static_cast<PulseStream*>(self)->onDeadline();
    }, this);
    if (lib.pa_threaded_mainloop_start(loop_) < 0) {
        api_->io_free(wakeEvent_);
        api_->time_free(deadline_);
        lib.pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        ::close(wakeFd_);
        wakeFd_ = -1;
        error = "no se pudo iniciar el hilo del sonido";
        return false;
    }
    return true;
}

PulseStream::~PulseStream()
{
    if (!loop_)
        return;
    const PulseLibrary& lib = pa();
    // The fade out takes a few tens of milliseconds on a server that answers;
    // one that does not is not waited for.
    const auto until = std::chrono::steady_clock::now() + kClosingWait;
    while (audible_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lib.pa_threaded_mainloop_lock(loop_);
    closeAll();
    api_->io_free(wakeEvent_);
    api_->time_free(deadline_);
    lib.pa_threaded_mainloop_unlock(loop_);
    lib.pa_threaded_mainloop_stop(loop_);
    lib.pa_threaded_mainloop_free(loop_);
    ::close(wakeFd_);
}

void PulseStream::onWake()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &count, sizeof count);
    if (state_ == State::Idle && client_.wanted())
        connect();
}

void PulseStream::setDeadline(int ms)
{
    // On the monotonic clock: a change of the system's time moves no deadline.
    const PulseLibrary& lib = pa();
    lib.pa_context_rttime_restart(context_, deadline_, lib.pa_rtclock_now() + pa_usec_t(ms) * 1000);
}

void PulseStream::connect()
{
    const PulseLibrary& lib = pa();
    state_ = State::Connecting;
    context_ = lib.pa_context_new(api_, "Velmora");
    if (!context_)
        return fail(SoundFailure::Other, "no se pudo crear la conexión con el servidor de sonido");
    setDeadline(kConnectMs);
    lib.pa_context_set_state_callback(context_, &PulseStream::contextChanged, this);
    // No server is started on demand: that would hold this thread while it
    // comes up. Desktops start theirs with the session.
    // A connection that fails at once has already been reported through the
    // context's state, which closed it.
    if (lib.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 && context_)
        fail(SoundFailure::NoServer, lib.pa_strerror(lib.pa_context_errno(context_)));
}

void PulseStream::contextChanged(pa_context* context, void* self)
{
    auto* s = static_cast<PulseStream*>(self);
    const PulseLibrary& lib = pa();
    switch (lib.pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        s->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        s->fail(s->state_ == State::Connecting ? SoundFailure::NoServer : SoundFailure::Lost,
                lib.pa_strerror(lib.pa_context_errno(context)));
        break;
    default:
        break;
    }
}

void PulseStream::openStream()
{
    const PulseLibrary& lib = pa();
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, std::uint32_t(kSampleRate), 1};
    stream_ = lib.pa_stream_new(context_, "Suma de arm\u00F3nicos", &format, nullptr);
    if (!stream_)
        return fail(SoundFailure::Other, lib.pa_strerror(lib.pa_context_errno(context_)));
    lib.pa_stream_set_state_callback(stream_, &PulseStream::streamChanged, this);
    lib.pa_stream_set_write_callback(stream_, &PulseStream::writable, this);
    const pa_buffer_attr buffer{std::uint32_t(-1), kBufferBytes, std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1)};
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
    if (lib.pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0)
        fail(SoundFailure::Other, lib.pa_strerror(lib.pa_context_errno(context_)));
}

void PulseStream::streamChanged(pa_stream* stream, void* self)
{
    auto* s = static_cast<PulseStream*>(self);
    const PulseLibrary& lib = pa();
    switch (lib.pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        s->state_ = State::Playing;
        s->audible_ = true;
        s->leadIn_ = kLeadInBytes;
        s->setDeadline(kSilentServerMs);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        s->fail(s->state_ == State::Connecting ? SoundFailure::Other : SoundFailure::Lost,
                lib.pa_strerror(lib.pa_context_errno(s->context_)));
        break;
    default:
        break;
    }
}

void PulseStream::writable(pa_stream*, std::size_t bytes, void* self)
{
    static_cast<PulseStream*>(self)->feed(bytes);
}

void PulseStream::feed(std::size_t bytes)
{
    if (state_ != State::Playing)
        return;
    const PulseLibrary& lib = pa();
    // A server that asks for more is alive.
    setDeadline(kSilentServerMs);
    bool more = true;
    std::size_t left = bytes / sizeof(float);
    while (more && left > 0) {
        const std::span<float> out = std::span<float>(buffer_).first(std::min(left, buffer_.size()));
        std::size_t filled = std::min(leadIn_ / sizeof(float), out.size());
        std::fill_n(out.begin(), filled, 0.0f);
        leadIn_ -= filled * sizeof(float);
        while (filled < out.size()) {
            const std::span<float> block = out.subspan(filled, std::min(kBlockSamples, out.size() - filled));
            if (!(more = client_.render(block)))
                break;
            filled += block.size();
        }
        // The library copies the samples before it returns.
        if (filled > 0
            && lib.pa_stream_write(stream_, out.data(), filled * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return fail(SoundFailure::Lost, lib.pa_strerror(lib.pa_context_errno(context_)));
        left -= filled;
    }
    if (more)
        return;
    state_ = State::Draining;
    setDeadline(kDrainMs);
    if (pa_operation* op = lib.pa_stream_drain(stream_, &PulseStream::drainDone, this))
        lib.pa_operation_unref(op);
    else
        drained();
}

void PulseStream::drainDone(pa_stream*, int, void* self)
{
    auto* s = static_cast<PulseStream*>(self);
    if (s->state_ == State::Draining)
        s->drained();
}

void PulseStream::drained()
{
    closeAll();
    if (client_.wanted())
        connect();
}

void PulseStream::onDeadline()
{
    switch (state_) {
    case State::Connecting:
        return fail(SoundFailure::NoServer, "el servidor de sonido no responde");
    case State::Playing:
        return fail(SoundFailure::Lost, "el servidor de sonido dejó de responder");
    case State::Draining:
        return drained();
    case State::Idle:
        return;
    }
}

void PulseStream::closeAll()
{
    const PulseLibrary& lib = pa();
    api_->time_restart(deadline_, nullptr);
    if (stream_) {
        lib.pa_stream_set_state_callback(stream_, nullptr, nullptr);
        lib.pa_stream_set_write_callback(stream_, nullptr, nullptr);
        lib.pa_stream_disconnect(stream_);
        lib.pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        lib.pa_context_set_state_callback(context_, nullptr, nullptr);
        lib.pa_context_disconnect(context_);
        lib.pa_context_unref(context_);
        context_ = nullptr;
    }
    state_ = State::Idle;
    audible_ = false;
}

void PulseStream::fail(SoundFailure cause, const std::string& detail)
{
    // Every failure is told once, however many of the library's callbacks
    // report it.
    if (state_ == State::Idle)
        return;
    closeAll();
    client_.failed(cause, detail);
}

} // namespace sound
