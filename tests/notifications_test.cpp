// The leave reminder and the rewards notifications carry: the push item's JSON, its time windows
// on the game's clock, the reminder scheduled when the player leaves and cancelled on the return,
// the switch in the options, and a reader that survives whatever a notification holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "app/game.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "platform/clock.h"
#include "platform/reminders.h"
#include "services/notification_manager.h"
#include "services/push_item.h"
#include "text/language_mng.h"
#include "test_support.h"
#include "ui/popup_manager.h"

namespace idlefront {
namespace {

using test::Press;
using test::TempDir;

// The game-clock second of a local time.
double LocalMoment(int year, int month, int day, int hour, int minute) {
    // Zeroed first, so the seconds are 0. The year counts from 1900 and the month from 0: January
    // 2026 becomes 126 and 0.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving holds at that local time; a
    // fixed 0 or 1 could move the result by an hour.
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t)) - kGameEpochUnixSeconds;
}

// Opens a game at a chosen second of its clock with a fixed seed, so the caller decides whether a
// reward's window is open, whatever the real time is. An empty `data` stands for a start without a
// notification.
std::unique_ptr<Game> GameOpenedFrom(const std::filesystem::path& dir, double at, std::optional<std::string> data) {
    GameConfig c;
    c.dataDir = dir;
    c.contentDir = test::SourceContent();
    c.clockStart = at;
    c.seed = 7;
    c.locale = "en_US.UTF-8";
    c.program = "/usr/games/idlefront";
    c.notification = std::move(data);
    return std::make_unique<Game>(c);
}

TEST(PushItem, ReadsItsFourMembersAndWritesThemInOrder) {
    const PushItem item{.get = 3, .day = "260104", .nIdx = 1, .nVal = 50};
    const std::string json = PushItemToJson(item);
    // Compares the whole text, so the order of the members and the absence of spaces count as
    // well.
    EXPECT_EQ(json, R"({"get":3,"day":"260104","nIdx":1,"nVal":50})");
    const auto data = ReadNotificationData(json);
    ASSERT_TRUE(data);
    const auto back = DictionaryToPushItem(*data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get, 3);
    EXPECT_EQ(back->day, "260104");
    EXPECT_EQ(back->nIdx, 1);
    EXPECT_EQ(back->nVal, 50);
    // A phone's data is all texts: the same item.
    const auto texts = ReadNotificationData(R"({"get":"3","day":"260104","nIdx":"1","nVal":"50"})");
    ASSERT_TRUE(texts);
    EXPECT_EQ(DictionaryToPushItem(*texts)->nVal, 50);
}

// A notification is read in two steps: ReadNotificationData accepts a JSON object of plain values,
// then DictionaryToPushItem checks the members. Whichever step refuses must give a reason.
TEST(PushItem, AMalformedItemIsDroppedWithItsReason) {
    struct Case {
        const char* json;
        bool read;  // a JSON object of plain values
        // Whether the second step accepts it; looked at only when `read` is true.
        bool item;
    };
    // The step that refuses depends on the value. The text "three" and the number 99999999999, too
    // large for a 32-bit int, pass the reader and fail as items, while the fraction 3.5 and the
    // array are already refused by the reader.
    const std::vector<Case> cases{
        {R"({"get":-999,"nIdx":0,"nVal":5})", true, true},
        {R"({"nIdx":0,"nVal":5})", true, true},   // no window: checked, never valid
        {R"({"get":3,"nIdx":0,"nVal":5})", true, false},  // a window without its day
        {R"({"get":3,"day":"260104","nVal":5})", true, false},
        {R"({"get":3,"day":"260104","nIdx":0})", true, false},
        {R"({"get":3,"day":"260104","nIdx":0,"nVal":0})", true, false},
        {R"({"get":3,"day":"260104","nIdx":0,"nVal":-4})", true, false},
        {R"({"get":"three","day":"260104","nIdx":0,"nVal":4})", true, false},
        {R"({"get":3,"day":"260104","nIdx":0,"nVal":99999999999})", true, false},
        {R"({"get":3.5,"day":"260104","nIdx":0,"nVal":4})", false, false},
        {R"({"get":[3]})", false, false},
        {R"([1,2])", false, false},
        {R"({"get":3,)", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto data = ReadNotificationData(c.json, &why);
        EXPECT_EQ(data.has_value(), c.read) << c.json;
        if (!data) {
            EXPECT_FALSE(why.empty()) << c.json;
            // Without data there is nothing to hand to the second step, and dereferencing the
            // empty optional would be undefined.
            continue;
        }
        const auto item = DictionaryToPushItem(*data, &why);
        EXPECT_EQ(item.has_value(), c.item) << c.json;
        if (!item) {
            EXPECT_FALSE(why.empty()) << c.json;
        }
    }
}

TEST(PushItem, ItsWindowsAreTheHoursOfItsDay) {
    const CivilTime day{.year = 2026, .month = 1, .day = 4, .hour = 0};
    auto at = [&](int hour) {
        CivilTime t = day;
        t.hour = hour;
        return t;
    };
    // Each window covers whole hours, both ends included: window 3 runs from 18:00 until just
    // before 23:00, and window 4 is the single hour 23. Hours 0 to 7 belong to none.
    const std::vector<std::pair<int, std::vector<int>>> windows{{1, {8, 9, 10, 11, 12}},
                                                                  {2, {13, 14, 15, 16, 17}},
                                                                  {3, {18, 19, 20, 21, 22}},
                                                                  {4, {23}}};
    for (const auto& [get, hours] : windows)
        for (int h = 0; h < 24; ++h) {
            const PushItem item{.get = get, .day = "260104", .nIdx = 0, .nVal = 1};
            const bool in = std::find(hours.begin(), hours.end(), h) != hours.end();
            EXPECT_EQ(PushItemValid(item, at(h)), in) << "get " << get << " at " << h;
            // The right hour on the wrong day is refused: an item for the 5th is never valid on
            // the 4th.
            EXPECT_FALSE(PushItemValid({.get = get, .day = "260105", .nIdx = 0, .nVal = 1}, at(h)));
        }
    for (int h = 0; h < 24; ++h) {
        // kAnyTime needs no day and holds at each hour. The numbers on either side of the windows,
        // 0 and 5, hold at none, even with the right day.
        EXPECT_TRUE(PushItemValid({.get = kAnyTime, .day = "", .nIdx = 0, .nVal = 1}, at(h)));
        EXPECT_FALSE(PushItemValid({.get = 0, .day = "260104", .nIdx = 0, .nVal = 1}, at(h)));
        EXPECT_FALSE(PushItemValid({.get = 5, .day = "260104", .nIdx = 0, .nVal = 1}, at(h)));
    }
    // The day is written as year, month and day with two digits each, the form an item's `day` is
    // compared with.
    EXPECT_EQ(DayText(day), "260104");
}

TEST(PushReward, AGameOpenedFromANotificationPaysInItsWindowOnly) {
    struct Case {
        const char* name;
        int hour, minute;
        std::string data;
        int diamonds;  // paid
        bool popup;
    };
    const std::string evening = R"({"get":3,"day":"260104","nIdx":1,"nVal":7})";
    // At 23:00 window 3 has just closed, so the same item that pays 7 at 18:30 pays nothing. The
    // kind 5 is well formed and in its window, yet it pays nothing either.
    const std::vector<Case> cases{
        {"in its evening window", 18, 30, evening, 7, true},
        {"too late that night", 23, 0, evening, 0, false},
        {"any time", 3, 15, R"({"get":-999,"nIdx":1,"nVal":9})", 9, true},
        {"a kind that is none", 18, 30, R"({"get":3,"day":"260104","nIdx":5,"nVal":7})", 0, false},
        {"malformed", 18, 30, R"({"get":3,"nIdx":1})", 0, false},
        {"not JSON", 18, 30, "{get:3}", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no diamonds or other saved state carry over from the case
        // before.
        TempDir dir;
        auto game = GameOpenedFrom(dir.path(), LocalMoment(2026, 1, 4, c.hour, c.minute), c.data);
        game->Frame();
        GameScene& s = game->scene();
        // What a new save starts with; anything above it was paid by the notification during the
        // first frame.
        const int start = keys::diamond.info.fresh;
        EXPECT_EQ(s.main->diamond - start, c.diamonds);
        EXPECT_EQ(game->engine().Find("Canvas/ETCCanvas/PushReward")->IsShown(), c.popup);
        if (c.popup) {
            EXPECT_EQ(game->engine().Find("Canvas/ETCCanvas/PushReward/Value")->text->content, std::to_string(c.diamonds));
            Press(*game, "Canvas/ETCCanvas/PushReward/Close");
        }
        // A malformed item is reported; one outside its window or of no kind is only not paid.
        const bool reported = std::any_of(game->log().Lines().begin(), game->log().Lines().end(),
                                          [](const std::string& l) { return l.starts_with("Notification:"); });
        // The name is a plain char pointer, so one side is made a std::string to compare the
        // characters and not the addresses.
        EXPECT_EQ(reported, c.name == std::string("malformed") || c.name == std::string("not JSON"));
    }
}

TEST(Reminder, LeavingSchedulesItSixHoursAheadAndComingBackCancelsIt) {
    TempDir dir;
    auto game = test::MakeGame(dir.path());
    game->Frame();
    test::SkipTheOpening(*game);
    Reminders& r = game->reminders();
    // Drops what the start recorded, so the counts below cover the pause alone.
    r.commands.clear();
    game->engine().Pause();
    ASSERT_EQ(r.commands.size(), 2u);  // the one waiting is replaced
    EXPECT_EQ(r.commands[0], Reminders::CancelCommand(r.unit));
    const std::vector<std::string>& run = r.commands[1];
    ASSERT_GE(run.size(), 10u);
    EXPECT_EQ(run[0], "systemd-run");
    EXPECT_EQ(run[1], "--user");
    EXPECT_EQ(run[2], "--unit=idlefront-reminder");
    // Six hours in seconds: 6 × 3600 = 21600.
    EXPECT_EQ(run[3], "--on-active=21600s");
    const auto text = std::find(run.begin(), run.end(), "--remind");
    // Stops the test here if the argument is missing, since the next line reads the element after
    // it.
    ASSERT_NE(text, run.end());
    EXPECT_EQ(*(text + 1), game->scene().notifications->mngLang->GetText(578));
    // The leave reminder is a text only: it carries no reward data for the game it opens.
    EXPECT_EQ(std::find(run.begin(), run.end(), "--notification"), run.end());
    r.commands.clear();
    game->engine().Resume();
    ASSERT_EQ(r.commands.size(), 1u);
    EXPECT_EQ(r.commands[0], Reminders::CancelCommand(r.unit));
    // Quitting cancels, then leaves the reminder.
    r.commands.clear();
    game->engine().Quit();
    // A pause gives two commands, a cancel and a schedule; quitting gives one more. The schedule
    // has to come last, or a later cancel of the same unit would remove it.
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[2][0], "systemd-run");
}

TEST(Reminder, TheSwitchTurnedOffSchedulesNothingAndIsKeptAtOnce) {
    TempDir dir;
    {
        auto game = test::MakeGame(dir.path());
        game->Frame();
        test::SkipTheOpening(*game);
        // The flag and the stored key run in opposite directions: the flag is true while reminders
        // are on, and the key holds 1 once they are off.
        EXPECT_TRUE(game->scene().notifications->isLocalOffReward);  // a missing key: on
        Press(*game, "Canvas/TopBar/Options");
        EXPECT_EQ(game->engine().Find("Canvas/Options/Panel/Reminder/State/Value")->text->content, "On");
        Press(*game, "Canvas/Options/Panel/Reminder");
        EXPECT_EQ(game->engine().Find("Canvas/Options/Panel/Reminder/State/Value")->text->content, "Off");
        test::WaitWritten(game->prefs());
        // A second store reads the folder while the game is still open, so the value must have
        // reached the disk through the switch itself and not through the game's closing.
        PrefsStore stored(dir.path());
        EXPECT_EQ(keys::LocalOffReward.Get(stored), 1);
    }
    auto game = test::MakeGame(dir.path());
    game->Frame();
    EXPECT_FALSE(game->scene().notifications->isLocalOffReward);
    Reminders& r = game->reminders();
    r.commands.clear();
    game->engine().Pause();
    game->engine().Resume();
    // Cancelling is still allowed with the switch off; only scheduling is not.
    for (const auto& command : r.commands) EXPECT_NE(command[0], "systemd-run");
}

TEST(Reminder, WithoutAUserSystemdTheOptionsSayRemindersAreNotAvailable) {
    Reminders probe;
    // The skip leaves the test at once, so the rest runs only on a machine where the probe finds
    // no user systemd.
    if (probe.Available()) GTEST_SKIP() << "a user systemd runs here";
    TempDir dir;
    auto game = test::MakeGame(dir.path());
    game->reminders().launch = true;  // the real probe, as a window's run does
    game->Frame();
    test::SkipTheOpening(*game);
    Press(*game, "Canvas/TopBar/Options");
    game->Frame();
    const Node& reminder = *game->engine().Find("Canvas/Options/Panel/Reminder");
    // The row stays in the options but can't be pressed: its name gives way to the notice and its
    // on/off state is hidden.
    EXPECT_FALSE(reminder.button->enabled);
    EXPECT_EQ(reminder.Child("Name")->text->content, game->scene().language->GetText(763));
    EXPECT_FALSE(reminder.Child("State")->IsShown());
    // Leaving and coming back fail nowhere.
    game->engine().Pause();
    game->engine().Resume();
    // The empty check comes first because back() on an empty vector is undefined. If anything was
    // recorded, the last command must be a systemctl one, not a schedule.
    EXPECT_TRUE(game->reminders().commands.empty() ||
                game->reminders().commands.back()[0] == "systemctl");
}

// Whatever a notification carries, the reader answers without a crash: random bytes, random
// JSON-ish texts and mutations of a good item, a bounded number of each.
TEST(PushItemFuzz, TheReaderSurvivesAnyData) {
    // A fixed seed, with plain remainders instead of a distribution, gives the same texts on each
    // run, so a failure can be repeated.
    std::mt19937 random(20260104);
    const std::string good = R"({"get":3,"day":"260104","nIdx":1,"nVal":50})";
    // Punctuation, digits and the letters of the member names, with a backslash and a control
    // character, so that random picks come closer to JSON than raw bytes do.
    const std::string alphabet = "{}[]\":,-0123456789.eE getdaynIdxnVal\\u00ff\x01";
    int items = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // The three kinds take turns, which gives each about 6,667 of the 20,000 texts.
        switch (i % 3) {
            case 0: {
                const int n = static_cast<int>(random() % 64);
                for (int k = 0; k < n; ++k) text.push_back(static_cast<char>(random() % 256));
                break;
            }
            case 1: {
                const int n = static_cast<int>(random() % 64);
                for (int k = 0; k < n; ++k) text.push_back(alphabet[random() % alphabet.size()]);
                break;
            }
            default: {
                text = good;
                const int edits = 1 + static_cast<int>(random() % 4);
                // At most four edits can't use up a text this long; the empty check keeps the
                // remainder below from dividing by zero should `good` ever be made very short.
                for (int e = 0; e < edits && !text.empty(); ++e) {
                    const std::size_t at = random() % text.size();
                    switch (random() % 3) {
                        case 0: text.erase(at, 1); break;
                        case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
                        default: text[at] = alphabet[random() % alphabet.size()]; break;
                    }
                }
            }
        }
        std::string why;
        if (const auto data = ReadNotificationData(text, &why)) {
            if (const auto item = DictionaryToPushItem(*data, &why)) {
                ++items;
                EXPECT_GT(item->nVal, 0);
                // The answer doesn't matter here, only that the check copes with any day and
                // window an accepted item may hold.
                PushItemValid(*item, {.year = 2026, .month = 1, .day = 4, .hour = 19});
                // An accepted item must survive being written: its JSON has to be readable again,
                // whatever its day text contains.
                EXPECT_TRUE(ReadNotificationData(PushItemToJson(*item)));
            } else {
                EXPECT_FALSE(why.empty());
            }
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    // At least one text must get through both steps, or the checks on accepted items above would
    // never have run.
    EXPECT_GT(items, 0);
}

}  // namespace
}  // namespace idlefront
