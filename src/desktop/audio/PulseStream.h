// Playback on the sound server through PulseAudio's asynchronous client API
// (PipeWire serves it too), 48 000 Hz mono float, on a loop thread of the
// library's own. Nothing here blocks on the server: the loop thread waits
// only in poll(), every step has a deadline, and the caller's thread only
// writes to an event descriptor. The client library is loaded when the first
// stream is asked for, so a program that never plays loads nothing of the
// sound stack.
//
// A stream opens when wake() is called and the client wants sound, plays
// what the client renders, and once the client has nothing more to play it
// drains and disconnects from the server, opening again if the client wants
// sound by then.
#pragma once

#include <array>
#include <atomic>
#include <span>
#include <string>

struct pa_threaded_mainloop;
struct pa_mainloop_api;
struct pa_context;
struct pa_stream;
struct pa_io_event;
struct pa_time_event;

namespace sound {

// Why the sound stopped or never started.
enum class SoundFailure {
    NoServer,   // no server answered, or not in time
    Lost,       // the server went away or stopped answering while playing
    Other,      // anything else: the library, the stream refused
};

class PulseStream {
public:
    // Called on the loop thread, with the loop's lock held.
    class Client {
    public:
        // Fills out; false, with nothing written, once there is nothing more to play.
        virtual bool render(std::span<float> out) = 0;
        virtual bool wanted() const = 0;
        // The stream is closed by then.
        virtual void failed(SoundFailure cause, const std::string& detail) = 0;
        virtual ~Client() = default;
    };

    explicit PulseStream(Client& client) : client_(client) {}
    // Waits up to a few hundred milliseconds for a drain under way, then
    // closes whatever the server does.
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    // Asks the loop thread to open a stream if none is open; starts the loop
    // and loads the library on the first call. False, with the reason, when
    // that cannot be done.
    bool wake(std::string& error);

private:
    enum class State { Idle, Connecting, Playing, Draining };

    bool startLoop(std::string& error);
    void connect();
    void openStream();
    void feed(std::size_t bytes);
    void drained();
    void closeAll();
    void fail(SoundFailure cause, const std::string& detail);
    // Only while a context exists.
    void setDeadline(int ms);
    void onDeadline();
    void onWake();

    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void writable(pa_stream* stream, std::size_t bytes, void* self);
    static void drainDone(pa_stream* stream, int success, void* self);

    Client& client_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    int wakeFd_ = -1;
    pa_io_event* wakeEvent_ = nullptr;
    pa_time_event* deadline_ = nullptr;

    // The loop thread's own, or under the loop's lock.
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    State state_ = State::Idle;
    std::size_t leadIn_ = 0;   // bytes of silence still to write first
    std::array<float, 4800> buffer_{};   // 100 ms, more than the server asks for at once
    // A stream is open: what it plays, the fade out included, can be heard.
    std::atomic<bool> audible_{false};
};

} // namespace sound
