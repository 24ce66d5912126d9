/*
 * Shows the achievement progress that the player's cloud holds and puts this game's progress
 * there, both through one JSON file. Opening the view hides its rows, shows a status text and asks
 * for the file; the reply ends in `Fill`, which either says that there is nothing yet or fills the
 * rows. Both directions stop early when the client is not signed in. The replies come through
 * callbacks that hold `this`, so the component must outlive a pending request.
 */
#include "services/game_services.h"

#include <fmt/format.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "common/save_keys.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/webdav.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

constexpr int kTextSignInFirst = 822;
constexpr int kTextSavedOn = 823;
constexpr int kTextNothingYet = 824;
constexpr int kTextReading = 826;

// The steps reached on each line, in the panel's order, and how many each line has.
struct Line {
    const keys::Info* step;
};
// Paired with `viewLines` by index, so an entry and its row must move together. An entry's `name`
// is looked up in the file's progress, and its `most` is the figure after the slash.
const std::array<Line, GameServices::kLines> kLineSteps = {{{&keys::fourthCityIndependence.info},
                                                            {&keys::achieveEconomyCount.info},
                                                            {&keys::achieveTrainingCount.info},
                                                            {&keys::achievePromotionCount.info},
                                                            {&keys::achieveFirstPromotionCount.info},
                                                            {&keys::achieveIndependenceCityCount.info},
                                                            {&keys::achieveContinentCount.info}}};

}  // namespace

void GameServices::ShowAchievements() {
    // A view that is already open is refreshed in place; pushing it again would put it on the
    // popup stack twice.
    if (view && !view->IsShown()) PopupManager::_stackPush(view);
    for (Node* line : viewLines)
        if (line) line->SetActive(false);
    if (viewStatus && mngLang) viewStatus->font = mngLang->fontUsed;
    if (!client || !client->Authenticated()) {
        if (viewStatus && mngLang) viewStatus->content = mngLang->GetText(kTextSignInFirst);
        return;
    }
    // Set before the request, so that the reply's own text replaces this one and not the other way
    // round.
    if (viewStatus && mngLang) viewStatus->content = mngLang->GetText(kTextReading);
    client->GetFile(kProgressFile, [this](CloudStatus status, const std::string& bytes) {
        Fill(status == CloudStatus::Success, bytes);
    });
}

void GameServices::Fill(bool read, const std::string& json) {
    // Parsing without exceptions turns broken text into a discarded value, and a failed read gives
    // null. Neither is an object, so both end at the same message as a file without progress.
    const nlohmann::json j = read ? nlohmann::json::parse(json, nullptr, false) : nlohmann::json();
    if (!j.is_object() || !j.contains("progress") || !j["progress"].is_object()) {
        if (viewStatus && mngLang) viewStatus->content = mngLang->GetText(kTextNothingYet);
        return;
    }
    const std::time_t t = j.value("written", std::int64_t{0});
    std::tm tm{};
    localtime_r(&t, &tm);
    std::array<char, 32> date{};
    std::strftime(date.data(), date.size(), "%Y-%m-%d %H:%M", &tm);
    if (viewStatus && mngLang)
        viewStatus->content = mngLang->GetText(kTextSavedOn, {j.value("machine", std::string("?")), date.data()});
    const nlohmann::json& progress = j["progress"];
    for (std::size_t i = 0; i < viewLines.size(); ++i) {
        Node* line = viewLines[i];
        if (!line) continue;
        const keys::Info& info = *kLineSteps[i].step;
        const auto it = progress.find(std::string(info.name));
        // A step that is absent or not a number counts as 0. The casts below cut fractions: 3.9 of
        // 10 reads "3 / 10".
        const double reached = it != progress.end() && it->is_number() ? it->get<double>() : 0.0;
        if (Node* p = line->Find("Progress"); p && p->text)
            p->text->content =
                fmt::format("{} / {}", static_cast<long long>(reached), static_cast<long long>(info.most));
        line->SetActive(true);
    }
}

void GameServices::ReportProgress(const std::string& json, const std::function<void(bool)>& done) {
    if (!client || !client->Authenticated()) {
        if (done) done(false);
        return;
    }
    client->PutFile(kProgressFile, json, [this, done](CloudStatus status) {
        if (status != CloudStatus::Success)
            engine().Log("Game services: the achievements' progress could not be written");
        if (done) done(status == CloudStatus::Success);
    });
}

}  // namespace idlefront
