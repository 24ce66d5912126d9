#pragma once
// A rewarded-video network. A desktop has no advert network, so each network here is a house-advert
// source: it "loads" a clip of the game's own after a set delay (and fails a set share of the
// loads), and hands a video it shows to the player the scene gives it. Everything it reports comes
// on the game's thread, from the engine's frames.

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/component.h"

namespace idlefront {

// How a network behaves: seconds until a load completes, and the share of loads that fail.
struct AdNetworkTuning {
    double loadDelay = 2.0;
    double failRate = 0.0;
};

class AdNetwork;

// One placement's video object: loaded, shown once, loaded again.
class RewardedVideo {
public:
    std::function<void()> onLoaded;
    std::function<void()> onLoadFailed;
    std::function<void()> onCompleted;  // watched to its end: the reward
    std::function<void()> onClosed;     // gone from the screen, watched or not

    const std::string& Id() const { return id_; }
    const AdNetwork& Network() const { return *network_; }
    // A load under way or a video ready is kept: a second request changes nothing.
    void Load();
    bool IsLoaded() const { return loaded_; }
    bool Loading() const { return due_ >= 0.0; }
    // Plays the loaded video; one not loaded is not shown.
    bool Show();
    // The player is done with it: `watched` when it reached its end.
    void Finished(bool watched);

    // Made by its network only: the key is the network's to hand out.
    class Key {
        friend class AdNetwork;
        Key() = default;
    };
    RewardedVideo(Key, AdNetwork& network, std::string id) : network_(&network), id_(std::move(id)) {}

private:
    friend class AdNetwork;  // it runs the loads it started

    AdNetwork* network_;
    std::string id_;
    double due_ = -1.0;  // engine time the running load completes, below zero when none runs
    bool loaded_ = false;
    bool showing_ = false;
};

class AdNetwork : public Component {
public:
    std::string name;  // the network's name in the log
    AdNetworkTuning tuning;
    // The screen that plays a video; it calls the video's `Finished` when the player is done.
    std::function<void(RewardedVideo&)> present;

    // Starts the network; `done` runs at the next frame, on the game's thread.
    void Initialize(std::function<void()> done);
    bool Initialized() const { return initialized_; }
    // A video object for a unit or placement id, owned by the network.
    RewardedVideo& Create(std::string id);

    void Update() override;

private:
    friend class RewardedVideo;
    bool Fails();

    bool starting_ = false;
    bool initialized_ = false;
    std::function<void()> initDone_;
    std::vector<std::unique_ptr<RewardedVideo>> videos_;
    // A network's own draws: its failures do not move the game's random rolls.
    std::mt19937 failures_{0x1dfe0adu};
};

}  // namespace idlefront
