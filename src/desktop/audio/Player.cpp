#include "Player.h"

#include "PulseStream.h"

namespace sound {

Player::Player(Failure onFailure) : onFailure_(std::move(onFailure)) {}

Player::~Player()
{
    stop();
    if (thread_.joinable())
        thread_.join();
}

void Player::play(const setup::Setup& s)
{
    std::lock_guard lock(exchange_);
    setup_ = s;
    wanted_ = true;
    ++generation_;
    if (running_)
        return;
    // A finished thread has made its last device call before it said so.
    if (thread_.joinable())
        thread_.join();
    running_ = true;
    thread_ = std::thread(&Player::run, this);
}

void Player::stop()
{
    std::lock_guard lock(exchange_);
    wanted_ = false;
    ++generation_;
}

bool Player::pickUp(Mixer& mixer)
{
    std::unique_lock lock(exchange_, std::try_to_lock);
    if (lock.owns_lock() && generation_ != seen_) {
        seen_ = generation_;
        playing_ = wanted_;
        mixer.setTarget(playing_ ? voiceOf(setup_) : Voice{});
    }
    return playing_;
}

void Player::fail(const std::string& reason)
{
    mixer_ = Mixer{};
    {
        std::lock_guard lock(exchange_);
        wanted_ = false;
        running_ = false;
    }
    onFailure_(reason);
}

void Player::run()
{
    std::string error;
    for (;;) {
        PulseStream stream;
        if (!stream.open(error))
            return fail(error);
        // A server that starts a new stream at the point it has already
        // mixed up to drops what is written first: make that silence rather
        // than the beginning of the fade in.
        block_.fill(0.0f);
        for (int i = 0; i < kLeadInBlocks; ++i)
            if (!stream.write(block_, error))
                return fail(error);
        while (pickUp(mixer_) || !mixer_.quiet()) {
            mixer_.render(block_);
            if (!stream.write(block_, error))
                return fail(error);
        }
        stream.close();
        std::lock_guard lock(exchange_);
        if (!wanted_) {
            running_ = false;
            return;
        }
    }
}

} // namespace sound
