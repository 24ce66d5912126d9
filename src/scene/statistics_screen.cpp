// The statistics page, opened from the options: this run's and the whole game's figures.

#include <array>
#include <string>

#include <fmt/format.h>

#include "common/game_events.h"
#include "core/main.h"
#include "platform/component.h"
#include "progression/statistics.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/calculator.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

namespace {

// Builds a statistics page with a column for the current run and one for the whole game, and keeps
// its numbers current while it is shown. BuildStatistics attaches the Statistics component to the
// events' node and has it listen there, then builds the labels and passes their text pointers to
// StatisticsPage. The page reads Statistics on enable and on each update, formats the figures
// through the Calculator and writes the changed strings into the labels. The options screen has to
// be built first, since its entry is looked up at the end to open the page.
constexpr int kRows = 12;

// The page reads the figures while it is open, in the notation of every number text.
class StatisticsPage : public Component {
public:
    Statistics* statistics = nullptr;
    Calculator* cal = nullptr;
    // Borrowed pointers to the labels' texts, indexed by row; they start null, and Show skips a
    // null slot.
    std::array<Text*, kRows> run{}, total{};

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"statistics", statistics}, {"cal", cal}});
    }
    void OnEnable() override { Show(); }
    void Update() override { Show(); }

private:
    // Hours are neither padded nor wrapped into days: 3725 seconds gives 1:02:05 and 90000 gives
    // 25:00:00.
    static std::string Clock(long long seconds) {
        return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    // Does nothing until both sources are set, which covers a call arriving before BuildStatistics
    // has filled them in.
    void Show() {
        if (!statistics || !cal) return;
        const Statistics& s = *statistics;
        using stat::Figure;
        const auto count = [this](long long n) { return cal->ChangeNumber(static_cast<double>(n)); };
        // The order here is the order on screen: row i takes its name from text_id::StatisticsRows
        // + i, so moving or adding a figure means changing the texts and kRows with it.
        const std::array<std::pair<std::string, std::string>, kRows> rows{{
            {Clock(s.Run(stat::PlayTime)), Clock(s.Total(stat::PlayTime))},
            {count(s.Run(stat::Taps)), count(s.Total(stat::Taps))},
            {count(s.Run(stat::Trained)), count(s.Total(stat::Trained))},
            {count(s.Run(stat::Promoted)), count(s.Total(stat::Promoted))},
            {count(s.Run(stat::WarsWon)), count(s.Total(stat::WarsWon))},
            {count(s.Run(stat::WarsLost)), count(s.Total(stat::WarsLost))},
            {count(s.Run(stat::RegionsFreed)), count(s.Total(stat::RegionsFreed))},
            {cal->ChangeNumber(s.GoldRun()), cal->ChangeNumber(s.GoldTotal())},
            {cal->ChangeNumber(s.MedalRun()), cal->ChangeNumber(s.MedalTotal())},
            {"-", count(s.Total(stat::Rebirths))},  // a run has no rebirth of its own
            {count(s.Run(stat::DiamondsEarned)), count(s.Total(stat::DiamondsEarned))},
            {count(s.Run(stat::DiamondsSpent)), count(s.Total(stat::DiamondsSpent))},
        }};
        // The strings are rebuilt on each call, but a label is written only when its string
        // differs, so an unchanged figure leaves its text untouched.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (run[i] && run[i]->content != rows[i].first) run[i]->content = rows[i].first;
            if (total[i] && total[i]->content != rows[i].second) total[i]->content = rows[i].second;
        }
    }
};

}  // namespace

void BuildStatistics(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    // Placed on the events' node and not on the page's layer, so deactivating the layer does not
    // disable the component that gathers the figures.
    Statistics& statistics = s.events->node().AddComponent<Statistics>();
    statistics.main = s.main;
    statistics.Listen(*s.events);
    s.statistics = &statistics;

    Node& layer = canvas.AddChild("Statistics");
    layer.rect = RectLayout::Fill();
    layer.blocksInput = true;
    Panel(layer, "Backdrop", RectLayout::Fill(), palette::Dim, 0.0f, false);
    Node& page = Popup(layer, "Panel", {640.0f, 1000.0f});
    Localise(lang, Label(page, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -26.0f}, {580.0f, 52.0f}, {0.5f, 1.0f}), "",
                         kTitle, true),
             text_id::StatisticsTitle, true);
    // Inside a 592 wide row the total column starts at 300 + 2 + 138 + 12 = 452 and ends at 590,
    // so widening the name or the values needs a wider row.
    constexpr float kName = 300.0f, kValue = 138.0f, kLeft = 24.0f, kTop = -96.0f, kStep = 58.0f;
    const auto header = [&](const char* name, float x, int id) {
        Node& h = Label(page, name, RectLayout::At({0.0f, 1.0f}, {x, kTop}, {kValue, 36.0f}, {0.0f, 1.0f}), "", 22, true,
                        palette::Subtle, TextAlign::Right);
        h.text->bestFit = true;
        h.text->bestFitMin = 16;
        h.text->bestFitMax = 22;
        Localise(lang, h, id, true);
    };
    header("ThisRun", kLeft + kName + 14.0f, text_id::StatisticsRun);
    header("WholeGame", kLeft + kName + 14.0f + kValue + 12.0f, text_id::StatisticsTotal);
    StatisticsPage& shown = layer.AddComponent<StatisticsPage>();
    shown.statistics = &statistics;
    shown.cal = s.calculator;
    for (int i = 0; i < kRows; ++i) {
        // Rows are 50 high with a gap of 8. The first starts 140 below the page's top and the
        // twelfth ends at 828, above the close button's top edge at 884; a thirteenth would end at
        // 886 and touch it.
        const float y = kTop - 44.0f - kStep * static_cast<float>(i);
        Node& row = Panel(page, "Row" + std::to_string(i),
                          RectLayout::At({0.5f, 1.0f}, {0.0f, y}, {592.0f, kStep - 8.0f}, {0.5f, 1.0f}),
                          i % 2 == 0 ? palette::Sand : palette::Cream, 12.0f, false);
        Node& name = Label(row, "Name", RectLayout::At({0.0f, 0.5f}, {12.0f, 0.0f}, {kName - 20.0f, 40.0f}, {0.0f, 0.5f}), "",
                           24, false, palette::Ink, TextAlign::Left);
        name.text->bestFit = true;
        name.text->bestFitMin = 16;
        name.text->bestFitMax = 24;
        Localise(lang, name, text_id::StatisticsRows + i);
        // Returns the text itself, which the label's node still owns, so the page's pointers hold
        // only as long as the rows do.
        const auto value = [&row](const char* which, float x) {
            Node& v = Label(row, which, RectLayout::At({0.0f, 0.5f}, {x, 0.0f}, {kValue, 40.0f}, {0.0f, 0.5f}), "", 24, true,
                            palette::Ink, TextAlign::Right);
            v.text->bestFit = true;
            v.text->bestFitMin = 16;
            v.text->bestFitMax = 24;
            return &*v.text;
        };
        shown.run[static_cast<std::size_t>(i)] = value("Run", kName + 2.0f);
        shown.total[static_cast<std::size_t>(i)] = value("Total", kName + 2.0f + kValue + 12.0f);
    }
    // Pops whatever is on top of the popup stack, which matches the push made by the options entry
    // below.
    Node& close = TextButton(page, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 28.0f}, {300.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    layer.SetActive(false);
    // Without the options entry or its button the page is still built, but nothing here opens it.
    if (Node* entry = canvas.Find("Options/Panel/Statistics"); entry && entry->button)
        entry->button->onClick = [&layer] { PopupManager::_stackPush(&layer); };
}

}  // namespace idlefront::scene
