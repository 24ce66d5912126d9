#pragma once
// The game-services client as the game sees it: its own achievements view and the report of an
// achievement as complete. This one keeps a record of what it was asked; a real service takes
// its place behind the same calls.

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"

namespace idlefront {

class GameServices : public Component {
public:
    // Opens the client's own achievements view.
    void ShowAchievements();
    // Reports the achievement `id` as 100 percent complete; `done` runs when the client answers.
    void ReportProgress(const std::string& id, double percent, const std::function<void(bool)>& done = {});

    int achievementViews() const { return views_; }
    const std::vector<std::string>& reported() const { return reported_; }

private:
    int views_ = 0;
    std::vector<std::string> reported_;
};

}  // namespace idlefront
