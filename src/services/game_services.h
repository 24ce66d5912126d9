#pragma once
// The game-services client as the achievements see it: the view of the progress the player's
// cloud holds (so a second machine shows what the first one reached) and the report that puts
// this game's progress there. Both go through the cloud save's sign-in; signed out, the view
// says so.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"

namespace idlefront {

class LanguageMng;
class Node;
class WebDavClient;
struct Text;

class GameServices : public Component {
public:
    static constexpr const char* kProgressFile = "achievements.json";
    static constexpr int kLines = 7;

    WebDavClient* client = nullptr;  // the cloud save's, set once it starts
    LanguageMng* mngLang = nullptr;
    Node* view = nullptr;  // the online view
    Text* viewStatus = nullptr;
    std::array<Node*, kLines> viewLines{};  // each with its `Progress`

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"mngLang", mngLang}, {"view", view}, {"viewStatus", viewStatus}});
    }

    // Opens the view and fills it with what the server holds.
    void ShowAchievements();
    // Puts this game's progress (a JSON object) on the server; `done` hears whether it went.
    void ReportProgress(const std::string& json, const std::function<void(bool)>& done = {});

private:
    void Fill(bool read, const std::string& json);
};

}  // namespace idlefront
