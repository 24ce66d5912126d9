#pragma once
// The house adverts' player: the game's own short clip, drawn from its art over the whole
// screen, with a countdown and a close control. A clip watched to its end completes the video;
// closed early (the close control, the back key) it only closes.

#include <array>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace idlefront {

class LanguageMng;
class Node;
class RewardedVideo;
struct Text;

class VideoPlayer : public Component {
public:
    LanguageMng* mngLang = nullptr;
    double clipSeconds = 15.0;
    Node* stage = nullptr;            // the clip's panel, which the parade stays inside
    std::array<Node*, 3> marchers{};  // the soldiers of the parade
    Node* land = nullptr;             // the next continent's land
    Node* flag = nullptr;             // and its flag
    Node* tipIcon = nullptr;          // the tip's picture
    Text* caption = nullptr;
    Text* countdown = nullptr;
    Node* progress = nullptr;         // the bar along the foot

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"mngLang", mngLang}, {"stage", stage}, {"land", land}, {"flag", flag}, {"tipIcon", tipIcon}});
    }
    void Update() override;
    void OnDisable() override;

    // Plays `video` over the game; its network learns how it ended.
    void Play(RewardedVideo& video);
    // The close control: the video ends unwatched.
    void Close() { End(false); }
    // As if it was watched to its end (the script's `video-end`).
    void WatchedToEnd() { End(true); }
    bool Playing() const { return video_ != nullptr; }
    const RewardedVideo* Video() const { return video_; }
    double Left() const { return left_; }

private:
    void End(bool watched);
    void Animate();

    RewardedVideo* video_ = nullptr;
    double left_ = 0.0;
    int clip_ = -1;   // which of the clips plays, in turn
    int shows_ = 0;   // clips played: the parade's ranks and the land change each time
};

}  // namespace idlefront
