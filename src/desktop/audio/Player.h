// Plays a set-up on the sound server until told to stop. The caller's thread
// hands over set-ups under a lock held only to copy thirteen numbers, and
// never waits on the server; the stream's loop thread takes them up with a
// try-lock, never waits on the caller and allocates nothing while it plays.
#pragma once

#include "sound/Generator.h"
#include "PulseStream.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace sound {

class Player : private PulseStream::Client {
public:
    // Called when no sound output can be opened or it fails, with the cause
    // and the system's detail; the player has stopped by then. It may come on
    // the caller's thread or the loop's.
    using Failure = std::function<void(SoundFailure cause, const std::string& detail)>;

    explicit Player(Failure onFailure);
    // Lets the fade out be heard for a moment, then closes at once.
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts playing s, or crossfades to it when already playing.
    void play(const setup::Setup& s);
    // Fades out; the stream closes once the fade has been heard.
    void stop();

private:
    bool render(std::span<float> out) override;
    bool wanted() const override;
    void failed(SoundFailure cause, const std::string& detail) override;
    // Takes the latest set-up if the caller is not handing one over now.
    // False once the caller wants silence.
    bool pickUp();

    Failure onFailure_;

    std::mutex exchange_;
    setup::Setup setup_;
    unsigned generation_ = 0;
    std::atomic<bool> wanted_{false};

    // The loop thread's own.
    unsigned seen_ = 0;
    bool playing_ = false;
    Mixer mixer_;

    // Made on the first play, so that the library loads only then.
    std::unique_ptr<PulseStream> stream_;
};

} // namespace sound
