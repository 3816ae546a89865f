// Plays a set-up on the sound server until told to stop, on a thread of its
// own. The caller's thread hands over set-ups under a lock held only to copy
// thirteen numbers, and never waits on the device; the audio thread never
// waits on the caller and allocates nothing while it plays.
#pragma once

#include "sound/Generator.h"

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sound {

class Player {
public:
    // Called on the audio thread when no sound output can be opened or it
    // fails, with the system's reason; the player has stopped by then.
    using Failure = std::function<void(const std::string& reason)>;

    explicit Player(Failure onFailure);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts playing s, or crossfades to it when already playing.
    void play(const setup::Setup& s);
    // Fades out; the stream closes once the fade has been heard.
    void stop();

private:
    void run();
    void fail(const std::string& reason);
    // Takes the latest set-up if the caller is not handing one over now.
    // False once the caller wants silence.
    bool pickUp(Mixer& mixer);

    Failure onFailure_;

    std::mutex exchange_;
    setup::Setup setup_;
    bool wanted_ = false;
    bool running_ = false;
    unsigned generation_ = 0;

    // The audio thread's own.
    unsigned seen_ = 0;
    bool playing_ = false;
    Mixer mixer_;
    std::array<float, kSampleRate / 200> block_{};   // 5 ms
    static constexpr int kLeadInBlocks = 8;          // 40 ms, the server's buffer
    std::thread thread_;
};

} // namespace sound
