#pragma once
// The achievement ladders: what each step asks for and what it pays, and the store page the
// review request opens. Read from content/balance/achievements.json at start.

#include <filesystem>
#include <string>
#include <vector>

namespace idlefront {

struct AchieveBalance {
    std::vector<double> economyAchieve;  // income per second, 10 steps
    std::vector<int> economyReward;
    std::vector<int> trainingAchieve;  // soldiers trained, 8 steps
    std::vector<int> trainingReward;
    std::vector<int> promotionAchieve;  // soldiers promoted, 8 steps
    std::vector<int> promotionReward;
    std::vector<int> firstPromotionAchieve;  // soldier ranks 4 to 17, 14 steps
    std::vector<int> firstPromotionReward;
    std::vector<int> independenceCityAchieve;  // wars fought, 9 steps
    std::vector<int> independenceCityReward;
    std::vector<double> fourthCityIndependenceReward;  // gold, 6 steps
    std::string storePage;  // the game's page in the app store, opened by the review request
};

// Throws std::runtime_error naming the file and the field on anything missing or malformed.
AchieveBalance LoadAchieveBalance(const std::filesystem::path& contentDir);

}  // namespace idlefront
