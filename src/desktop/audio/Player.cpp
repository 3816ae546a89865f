/*
 * Passes set-ups from the caller to the stream's loop thread through a generation counter. play
 * and stop raise it under the lock, and render, through pickUp, retargets the mixer when the
 * number differs from the last one seen.
 */
#include "Player.h"

namespace sound {

Player::Player(Failure onFailure) : onFailure_(std::move(onFailure)) {}

Player::~Player()
{
    stop();
    // The stream closes before the members it renders from go.
    stream_.reset();
}

void Player::play(const setup::Setup& s)
{
    {
        std::lock_guard lock(exchange_);
        setup_ = s;
        ++generation_;
        wanted_ = true;
    }
    if (!stream_)
        stream_ = std::make_unique<PulseStream>(static_cast<PulseStream::Client&>(*this));
    std::string error;
    if (!stream_->wake(error)) {
        wanted_ = false;
        onFailure_(SoundFailure::Other, error);
    }
}

void Player::stop()
{
    std::lock_guard lock(exchange_);
    wanted_ = false;
    ++generation_;
}

bool Player::wanted() const { return wanted_; }

bool Player::pickUp()
{
    // A missed lock leaves seen_ unchanged, so the next block tries again and this one goes on
    // with the old target.
    std::unique_lock lock(exchange_, std::try_to_lock);
    if (lock.owns_lock() && generation_ != seen_) {
        seen_ = generation_;
        playing_ = wanted_;
        mixer_.setTarget(playing_ ? voiceOf(setup_) : Voice{});
    }
    return playing_;
}

bool Player::render(std::span<float> out)
{
    // After a stop, rendering continues until the mixer is quiet, so the fade is not cut off.
    if (!pickUp() && mixer_.quiet())
        return false;
    mixer_.render(out);
    return true;
}

void Player::failed(SoundFailure cause, const std::string& detail)
{
    mixer_ = Mixer{};
    playing_ = false;
    wanted_ = false;
    onFailure_(cause, detail);
}

} // namespace sound
