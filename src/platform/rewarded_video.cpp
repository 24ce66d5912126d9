/*
 * Runs rewarded videos on the engine's clock. A load only sets a due time, which the network's
 * per-frame update later settles as ready or failed. Showing uses up the load, and Finished() must
 * follow before another can start.
 */
#include "platform/rewarded_video.h"

#include "platform/engine.h"

namespace idlefront {

void RewardedVideo::Load() {
    if (loaded_ || Loading() || showing_) return;
    due_ = network_->engine().time.time + std::max(0.0, network_->tuning.loadDelay);
}

bool RewardedVideo::Show() {
    if (!loaded_ || showing_ || !network_->present) return false;
    loaded_ = false;
    // Set before the call below, so a presenter may call Finished() from inside it.
    showing_ = true;
    network_->present(*this);
    return true;
}

void RewardedVideo::Finished(bool watched) {
    if (!showing_) return;
    // Cleared before the callbacks so that either can call Load(); a repeated report stops at the
    // check above.
    showing_ = false;
    if (watched && onCompleted) onCompleted();
    if (onClosed) onClosed();
}

void AdNetwork::Initialize(std::function<void()> done) {
    if (initialized_) {
        if (done) done();
        return;
    }
    starting_ = true;
    initDone_ = std::move(done);
}

RewardedVideo& AdNetwork::Create(std::string id) {
    videos_.push_back(std::make_unique<RewardedVideo>(RewardedVideo::Key{}, *this, std::move(id)));
    return *videos_.back();
}

bool AdNetwork::Fails() {
    if (tuning.failRate <= 0.0) return false;
    if (tuning.failRate >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(failures_) < tuning.failRate;
}

void AdNetwork::Update() {
    if (starting_) {
        starting_ = false;
        initialized_ = true;
        auto done = std::move(initDone_);
        initDone_ = nullptr;
        if (done) done();
    }
    const double now = engine().time.time;
    // A callback may create or load videos: walk by index over those there now.
    for (std::size_t i = 0; i < videos_.size(); ++i) {
        // The reference survives a callback that creates videos: a growing vector moves the
        // pointers, not the videos.
        RewardedVideo& v = *videos_[i];
        if (!v.Loading() || v.due_ > now) continue;
        // Cleared first, or a retry from onLoadFailed would be ignored as already loading.
        v.due_ = -1.0;
        if (Fails()) {
            if (v.onLoadFailed) v.onLoadFailed();
        } else {
            v.loaded_ = true;
            if (v.onLoaded) v.onLoaded();
        }
    }
}

}  // namespace idlefront
