#include "services/video_player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/math_datas.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/rewarded_video.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

constexpr int kClips = 3;
constexpr int kCaptionParade = 754;
constexpr int kCaptionLands = 755;
constexpr int kCaptionTip = 756;
constexpr int kSoldiers = 6;
constexpr int kLands = 62;
constexpr std::array<const char*, 3> kTipIcons{"buff_0", "buff_1", "buff_2"};
constexpr float kMarchSpeed = 70.0f;    // canvas units a second
constexpr float kParadeMargin = 12.0f;  // between a marcher and the panel's edge
constexpr float kParadeFade = 70.0f;    // the stretch at each end a marcher fades over

}  // namespace

void VideoPlayer::Play(RewardedVideo& video) {
    if (video_) return;
    video_ = &video;
    left_ = clipSeconds;
    clip_ = shows_ % kClips;
    ++shows_;
    for (std::size_t i = 0; i < marchers.size(); ++i)
        if (Node* m = marchers[i]) {
            m->SetActive(clip_ == 0);
            if (m->image) m->image->picture = "soldier_" + std::to_string((shows_ + static_cast<int>(i)) % kSoldiers);
        }
    land->SetActive(clip_ == 1);
    flag->SetActive(clip_ == 1);
    if (land->image) land->image->picture = "land_" + std::to_string((shows_ * 7) % kLands);
    if (flag->image) flag->image->picture = "flag_" + std::to_string((shows_ * 7) % kLands);
    tipIcon->SetActive(clip_ == 2);
    if (tipIcon->image) tipIcon->image->picture = kTipIcons[static_cast<std::size_t>(shows_ % 3)];
    if (caption && mngLang) {
        caption->font = mngLang->fontUsed;
        caption->content = mngLang->GetText(clip_ == 0 ? kCaptionParade : clip_ == 1 ? kCaptionLands : kCaptionTip);
    }
    PopupManager::_stackPush(&node());
    Animate();
}

void VideoPlayer::Update() {
    if (!video_) return;
    // The clip plays in the frames' own time, as a film does.
    left_ -= engine().time.deltaTime;
    if (left_ <= 0.0) {
        End(true);
        return;
    }
    Animate();
}

void VideoPlayer::Animate() {
    const double played = clipSeconds - left_;
    const float share = static_cast<float>(std::clamp(played / clipSeconds, 0.0, 1.0));
    if (countdown) countdown->content = std::to_string(static_cast<int>(std::ceil(std::max(left_, 0.0))));
    if (progress && progress->bar) progress->bar->SetValue(share);
    const float t = static_cast<float>(played);
    if (clip_ == 0) {
        // The ranks march round the clip's panel, never past its edges: each comes in at the left,
        // fading in, and fades out at the right, with a step's bob; evenly spaced, so the parade
        // never stands empty.
        const float track = stage->rect.size.x - 2.0f * kParadeMargin;
        for (std::size_t i = 0; i < marchers.size(); ++i)
            if (Node* m = marchers[i]) {
                const float span = track - m->rect.size.x;
                const float place = span * static_cast<float>(i) / static_cast<float>(marchers.size());
                const float along = std::fmod(t * kMarchSpeed + place, span);
                const float x = -span / 2.0f + along;
                m->rect.pos = {x, -80.0f + std::fabs(MathDatas::Sin(t * 360.0f + 60.0f * static_cast<float>(i))) * 24.0f};
                const float fade = std::clamp(std::min(along, span - along) / kParadeFade, 0.0f, 1.0f);
                if (m->image) m->image->color.a = static_cast<std::uint8_t>(std::lround(255.0f * fade));
            }
    } else if (clip_ == 1) {
        // The land comes near; its flag drops onto it in the first seconds.
        const float scale = 0.7f + 0.3f * share;
        land->rect.size = {520.0f * scale, 520.0f * scale};
        flag->rect.pos = {0.0f, std::max(40.0f, 420.0f - t * 160.0f)};
    } else {
        const float pulse = 1.0f + 0.08f * MathDatas::Sin(t * 180.0f);
        tipIcon->rect.size = {260.0f * pulse, 260.0f * pulse};
    }
}

void VideoPlayer::End(bool watched) {
    RewardedVideo* video = video_;
    if (!video) return;
    video_ = nullptr;
    // Off the screen first: what the reward closes lies under the player.
    if (PopupManager::_checkTopStack(&node()))
        PopupManager::_stackPop();
    else
        node().SetActive(false);
    video->Finished(watched);
}

// Hidden by anything else (the back key) the clip ends unwatched.
void VideoPlayer::OnDisable() { End(false); }

}  // namespace idlefront
