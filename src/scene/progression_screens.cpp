// The screens of the progression: the achievements panel with its seven lines and the badge on
// its menu button, the review request, the story layer (the adjutant's bubble, the two rolling
// endings, the season-2 episodes) and the tutorial's speech and ring.

#include <fmt/format.h>

#include "platform/node.h"
#include "progression/achieve.h"
#include "progression/story.h"
#include "progression/tutorial.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/keep_in_place.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

namespace {

// Language-table entries used by these screens alone; the entries named in `text_id` come from
// screens.h. Several serve more than one place, so changing a number moves them all: kTextSkip
// labels the bubble, both endings and the tutorial, kTextSeasonTwo heads the second ending and the
// episode popup, and kTextLetsGo closes both the episode and the tutorial.
constexpr int kTextAchievements = 396;
constexpr int kTextClaim = 397;
constexpr int kTextOnline = 400;
constexpr int kTextReviewAsk = 401;
constexpr int kTextReviewAccept = 402;
constexpr int kTextReviewLater = 403;
constexpr int kTextSpeaker = 25;
constexpr int kTextNext = 26;
constexpr int kTextSkip = 27;
constexpr int kTextContinue = 28;
constexpr int kTextSeasonOneDone = 29;
constexpr int kTextSeasonTwo = 30;
constexpr int kTextSpaceFront = 31;
constexpr int kTextLetsGo = 32;
// Indexed by the ending: entry 0 gives the closing words of the first, entry 1 those of the
// second.
constexpr int kTextEndingBubbles[2] = {21, 24};
constexpr float kLineHeight = 132.0f;
// The adjutant's bubble: its width, and its height over its text's; the text between the speaker
// and the buttons.
constexpr float kBubbleWidth = 626.0f;
constexpr float kBubbleMargin = 40.0f;
// Must hold the two stacked buttons: 8 + 88 + 88 + 8 = 192, which leaves 8 of the 200 between
// them. Taller buttons need a larger least height, or Next and Skip overlap.
constexpr float kBubbleLeast = 200.0f;
// What is left of the bubble across: 142 for the speaker's side, a gap of 12, the 170-wide button
// and its margin of 10. That makes 626 - 334 = 292, so the words end at 434 and the buttons begin
// at 446.
constexpr float kBubbleTextWidth = kBubbleWidth - 142.0f - 12.0f - 170.0f - 10.0f;
constexpr float kLineGap = 10.0f;

// Builds one row and hands its changing parts to Achieve under the line's index: name, slider,
// progress, reward and button. Those texts stay blank here, and only the claim word is tied to the
// language table. `top` is measured from the panel's upper edge and is negative going down.
// Across, the name and slider end at 118 + 330 = 448 and the button begins at 640 - 16 - 164 =
// 460.
void BuildAchievementLine(Node& panel, GameScene& s, int line, float top) {
    LanguageMng& lang = *s.language;
    Achieve& achieve = *s.achieve;
    const auto i = static_cast<std::size_t>(line);
    Node& row = Panel(panel, fmt::format("Line{}", line),
                      RectLayout::At({0.5f, 1.0f}, {0.0f, top}, {640.0f, kLineHeight}, {0.5f, 1.0f}),
                      line % 2 == 0 ? palette::White : palette::Sand, 18.0f, false);
    Icon(row, "Icon", RectLayout::At({0.0f, 0.5f}, {60.0f, 0.0f}, {96.0f, 96.0f}), fmt::format("achieve_{}", line));
    // A single line carries a rank picture, so gradeImage is set in one pass of the seven. rank_4
    // is the picture it starts with.
    if (line == achieve_line::kFirstPromotion)
        achieve.gradeImage =
            &*Icon(row, "Grade", RectLayout::At({0.0f, 0.0f}, {96.0f, 28.0f}, {40.0f, 40.0f}), "rank_4").image;
    Node& name = Label(row, "Name", RectLayout::At({0.0f, 1.0f}, {118.0f, -14.0f}, {330.0f, 40.0f}, {0.0f, 1.0f}), "", 24,
                       true, palette::Ink, TextAlign::Left);
    name.text->bestFit = true;
    name.text->bestFitMax = 24;
    // Achieve keeps a raw pointer into the node, as it does for the slider and the other texts, so
    // the row has to live as long as the component may write to it.
    achieve.achieveText[i] = &*name.text;
    Node& slider = row.AddChild("Slider");
    slider.rect = RectLayout::At({0.0f, 0.0f}, {118.0f, 22.0f}, {330.0f, 40.0f}, {0.0f, 0.0f});
    // The slider's node starts without a bar. It has to be created before its fill is set and
    // before its address is given to Achieve.
    slider.bar.emplace();
    slider.bar->fill = line == achieve_line::kFourthCity ? palette::Gold : palette::Sky;
    achieve.slider[i] = &*slider.bar;
    Node& progress = Label(slider, "Progress", RectLayout::Fill(), "", 22, true, palette::White);
    progress.text->outline = palette::Ink;
    progress.text->bestFit = true;
    progress.text->bestFitMax = 22;
    achieve.sliderText[i] = &*progress.text;
    Node& claim = TextButton(row, "Claim", RectLayout::At({1.0f, 0.5f}, {-16.0f, 0.0f}, {164.0f, 100.0f}, {1.0f, 0.5f}), "",
                             role::Confirm, {}, 24);
    // TextButton makes its own "Label" child. It is moved to the upper part to make room for the
    // reward: the word takes 8 to 42 from the top of the 100-unit button, the amount 50 to 90.
    Node& claimLabel = *claim.Child("Label");
    claimLabel.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -8.0f}, {150.0f, 34.0f}, {0.5f, 1.0f});
    Localise(lang, claimLabel, kTextClaim, true);
    // What the step pays, under the word: diamonds, gold, or the continent's fivefold income.
    Node& reward = Label(claim, "Reward", RectLayout::At({0.5f, 0.0f}, {14.0f, 10.0f}, {110.0f, 40.0f}, {0.5f, 0.0f}), "", 24,
                         true, palette::White);
    reward.text->bestFit = true;
    reward.text->bestFitMax = 24;
    reward.text->outline = palette::Ink;
    achieve.rewardText[i] = &*reward.text;
    // Diamonds, or gold: the fourth city's bonus and the continent's fivefold income.
    const bool gold = line == achieve_line::kFourthCity || line == achieve_line::kContinent;
    Icon(claim, "Coin", RectLayout::At({0.0f, 0.0f}, {22.0f, 30.0f}, {30.0f, 30.0f}), gold ? "icon_gold" : "icon_diamond");
    // Starts disabled, and nothing in this builder turns it on; Achieve receives the button's node
    // below for that state.
    claim.button->enabled = false;
    // `line` is captured by value because the parameter is gone once the row is built, while
    // `achieve` refers to the component itself.
    claim.button->onClick = [&achieve, line] { achieve.Claim(line); };
    achieve.achieveButton[i] = &claim;
}

}  // namespace

// Needs the bottom panel already built, since the menu button is looked up by its path and used at
// once. Achieve's own pointers are filled along the way, row by row and then the badge.
void BuildAchievements(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    Achieve& achieve = *s.achieve;
    // 150 above for the title and first offset, 120 below for the Close button. With seven lines
    // that is 150 + 7 x 142 + 120 = 1264, just under the 1280 units the layout in screens.h counts
    // for the whole height. Another line, or a taller one, would no longer fit.
    const float height = 150.0f + kAchieveLines * (kLineHeight + kLineGap) + 120.0f;
    Node& panel = Popup(canvas, "Achievements", {680.0f, height});
    Localise(lang,
             Label(panel, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -30.0f}, {440.0f, 52.0f}, {0.5f, 1.0f}), "", kTitle, true),
             kTextAchievements, true);
    Node& online = TextButton(panel, "Online", RectLayout::At({1.0f, 1.0f}, {-20.0f, -20.0f}, {88.0f, 88.0f}, {1.0f, 1.0f}), "",
                              role::Info, [&achieve] { achieve.OnShowAchievement(); });
    Icon(online, "Icon", RectLayout::Fill(14.0f), "icon_achieve");
    // The icon fills this button, so the label that TextButton adds is hidden instead of being
    // given a word.
    online.Child("Label")->SetActive(false);
    for (int line = 0; line < kAchieveLines; ++line)
        BuildAchievementLine(panel, s, line, -120.0f - static_cast<float>(line) * (kLineHeight + kLineGap));
    Node& close = TextButton(panel, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 24.0f}, {260.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *close.Child("Label"), text_id::Close, true);
    // Hidden until the menu button pushes it on the popup stack; Close takes it off by popping the
    // top of that stack.
    panel.SetActive(false);

    Node& button = *canvas.Find("BottomPanel/Tabs/Achievements");
    // The check keeps a panel that is already shown from being pushed a second time, which would
    // leave one entry on the stack after Close.
    button.button->onClick = [&panel] {
        if (!panel.IsShown()) PopupManager::_stackPush(&panel);
    };
    Node& badge = Panel(button, "NewIcon", RectLayout::At({1.0f, 1.0f}, {6.0f, 6.0f}, {34.0f, 34.0f}, {1.0f, 1.0f}),
                        palette::Brick, 17.0f);
    Label(badge, "Mark", RectLayout::Fill(), "!", 24, true, palette::White);
    // Starts hidden; Achieve gets the badge through objNewIcon. It is a child of the menu button,
    // so it moves and hides with it.
    badge.SetActive(false);
    achieve.objNewIcon = &badge;

}

// Takes no canvas because the popup hangs under the overlay component's node, so `s.etc` has to be
// set before this runs.
void BuildReview(GameScene& s) {
    LanguageMng& lang = *s.language;
    Achieve& achieve = *s.achieve;
    Node& etcNode = s.etc->node();
    Node& review = Popup(etcNode, "Review", {600.0f, 420.0f});
    Icon(review, "Icon", RectLayout::At({0.5f, 1.0f}, {0.0f, -24.0f}, {96.0f, 96.0f}, {0.5f, 1.0f}), "icon_diamond");
    Node& ask = Label(review, "Text", RectLayout::At({0.5f, 1.0f}, {0.0f, -130.0f}, {520.0f, 130.0f}, {0.5f, 1.0f}), "", kBody);
    ask.text->wrap = true;
    Localise(lang, ask, kTextReviewAsk);
    Node& accept = TextButton(review, "Accept", RectLayout::At({0.5f, 0.0f}, {-135.0f, 32.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}),
                              "", role::Confirm, [&achieve] { achieve.Review(); });
    Localise(lang, *accept.Child("Label"), kTextReviewAccept, true);
    Node& later = TextButton(review, "Later", RectLayout::At({0.5f, 0.0f}, {135.0f, 32.0f}, {240.0f, 88.0f}, {0.5f, 0.0f}), "",
                             role::Cancel, [] { PopupManager::_stackPop(); });
    Localise(lang, *later.Child("Label"), kTextReviewLater, true);
    review.SetActive(false);
    // The same node is registered twice: in the overlay table under its index, and directly with
    // Achieve, which also receives the overlay component.
    s.etc->etcObject[overlay::kReview] = &review;
    achieve.review = &review;
    achieve.etc = s.etc;
}

// Hangs the bubble, the two endings and the episode popup under one layer, each hidden by itself
// and shown later through the pointers given to Story. The map, the war result and the bottom
// panel's tabs and lists are looked up here, so they have to be built first.
void BuildStory(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    Story& story = *s.story;
    Node& layer = canvas.AddChild("Story", false);
    layer.rect = RectLayout::Fill();
    story.story_obj = &layer;

    // The bubble over the top of the base (low on the map, clear of its first regions): the game
    // stays in reach under it. It is as tall as its words need, and never less than its speaker
    // and its two buttons take.
    Node& bubble = Panel(layer, "Bubble",
                         RectLayout::At({0.5f, 1.0f}, {0.0f, Story::kBubbleHigh}, {kBubbleWidth, kBubbleLeast}, {0.5f, 1.0f}),
                         palette::Cream, 24.0f);
    Icon(bubble, "Speaker", RectLayout::At({0.0f, 1.0f}, {10.0f, -8.0f}, {120.0f, 120.0f}, {0.0f, 1.0f}), "story_general");
    Node& name = Label(bubble, "Name", RectLayout::At({0.0f, 0.0f}, {6.0f, 14.0f}, {132.0f, 48.0f}, {0.0f, 0.0f}), "", 20, true,
                       palette::Subtle);
    name.text->wrap = true;
    name.text->bestFit = true;
    name.text->bestFitMax = 20;
    Localise(lang, name, kTextSpeaker, true);
    Node& text = Label(bubble, "Text",
                       RectLayout::At({0.0f, 0.5f}, {142.0f, 0.0f}, {kBubbleTextWidth, kBubbleLeast - kBubbleMargin}, {0.0f, 0.5f}),
                       "", 24, false, palette::Ink, TextAlign::Left);
    text.text->wrap = true;
    // The least height of the text is the least of the bubble less its margin, 200 - 40 = 160.
    // Both sides must use the same two constants, so that the shortest speech gives exactly the
    // 200 the buttons need.
    text.AddComponent<FitTextHeight>().least = kBubbleLeast - kBubbleMargin;
    // Ties the bubble's size to the text's: the width stays at 626 and the height follows the
    // words plus the margin, so a text 240 tall asks for a bubble of 280. This is why the text has
    // no bestFit, unlike the tutorial's.
    SpeechSize& size = text.AddComponent<SpeechSize>();
    size.rectTarget = &bubble;
    size.rectBase = &text;
    size.width = kBubbleWidth;
    size.margin = kBubbleMargin;
    story.bubbleText = &*text.text;
    Node& next = TextButton(bubble, "Next", RectLayout::At({1.0f, 1.0f}, {-10.0f, -8.0f}, {170.0f, 88.0f}, {1.0f, 1.0f}), "",
                            role::Confirm, [&story] { story.Next(); });
    Localise(lang, *next.Child("Label"), kTextNext, true);
    Node& skip = TextButton(bubble, "Skip", RectLayout::At({1.0f, 0.0f}, {-10.0f, 8.0f}, {170.0f, 88.0f}, {1.0f, 0.0f}), "",
                            role::Cancel, [&story] { story.Skip(); });
    Localise(lang, *skip.Child("Label"), kTextSkip, true);
    story.speechBubble = &bubble;
    story.bubbleNext = &next;
    // Kept as plain lookups, without a check here; a renamed node would show up as a missing
    // pointer at run time, not when compiling.
    story.mapCanvas = canvas.Find("MapCanvas");
    story.objResult = canvas.Find("WarResult");
    bubble.SetActive(false);

    // The rolling endings: the art and the closing words rise from below for ten seconds.
    for (int e = 0; e < 2; ++e) {
        // Ending 0 goes with SkipStory6 and Story7, ending 1 with SkipStory9 and Story10. The
        // callbacks below capture `e` by value, as the loop variable is gone by the time they run.
        const auto i = static_cast<std::size_t>(e);
        Node& ending = Panel(layer, fmt::format("Ending{}", e), RectLayout::Fill(), Color::Hex(0x0b1022), 0.0f, false);
        // Keeps touches on the ending from reaching the game under it.
        ending.blocksInput = true;
        // A tap anywhere on the ending brings the roll to its end, and the next one moves on.
        ending.pressArea.emplace().onPress = [&story, e](Vec2) { e == 0 ? story.SkipStory6() : story.SkipStory9(); };
        // The art stays behind; the closing words rise over it and come to rest in the middle.
        Node& art = Icon(ending, "Art", RectLayout::Centre({0.0f, 0.0f}, {640.0f, 900.0f}), fmt::format("ending_{}", e));
        art.image->color = Color::Hex(0xffffff, 120);
        // What has to rise together is a child of this node: title, subtitle and shaded words. The
        // art, Skip and Continue belong to the ending itself and so stay put when the roll moves.
        Node& roll = ending.AddChild("Roll");
        roll.rect = RectLayout::Centre({0.0f, 0.0f}, {660.0f, 820.0f});
        Node& title = Label(roll, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, 0.0f}, {640.0f, 56.0f}, {0.5f, 1.0f}), "", 40,
                            true, palette::Gold);
        title.text->outline = palette::Ink;
        Localise(lang, title, e == 0 ? kTextSeasonOneDone : kTextSeasonTwo, true);
        if (e == 1) {
            Node& subtitle = Label(roll, "Subtitle", RectLayout::At({0.5f, 1.0f}, {0.0f, -64.0f}, {600.0f, 44.0f}, {0.5f, 1.0f}),
                                   "", 32, true, palette::Sky);
            subtitle.text->outline = palette::Ink;
            Localise(lang, subtitle, kTextSpaceFront, true);
        }
        // The words on a shade of their own, so that they read over any picture.
        Node& shade = Panel(roll, "Shade", RectLayout::At({0.5f, 0.0f}, {0.0f, 0.0f}, {640.0f, 470.0f}, {0.5f, 0.0f}),
                            Color::Hex(0x0b1022, 190), 24.0f, false);
        Node& words = Label(shade, "Text", RectLayout::Fill(16.0f), "", 30, false, palette::White);
        words.text->wrap = true;
        words.text->bestFit = true;
        words.text->bestFitMax = 30;
        words.text->outline = palette::Ink;
        Localise(lang, words, kTextEndingBubbles[e]);
        Node& skipEnding = TextButton(ending, "Skip", RectLayout::At({1.0f, 1.0f}, {-20.0f, -20.0f}, {180.0f, 88.0f}, {1.0f, 1.0f}),
                                      "", role::Cancel,
                                      [&story, e] { e == 0 ? story.SkipStory6() : story.SkipStory9(); });
        Localise(lang, *skipEnding.Child("Label"), kTextSkip, true);
        Node& go = TextButton(ending, "Continue", RectLayout::At({0.5f, 0.0f}, {0.0f, 40.0f}, {300.0f, 96.0f}, {0.5f, 0.0f}), "",
                              role::Confirm, [&story, e] { e == 0 ? story.Story7() : story.Story10(); }, 30);
        Localise(lang, *go.Child("Label"), kTextContinue, true);
        // Continue stays out of sight until Story shows it through endingButton. Unlike Skip and
        // the tap, it calls the next step of the story directly.
        go.SetActive(false);
        story.ending[i] = &ending;
        story.endingRoll[i] = &roll;
        story.endingButton[i] = &go;
        ending.SetActive(false);
    }

    // The parts fill the 900 units closely: title to 72, frame 84 to 480, text 494 to 758, button
    // from 772. A taller frame or text needs a taller popup.
    Node& episode = Popup(layer, "Episode", {660.0f, 900.0f});
    Localise(lang,
             Label(episode, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -24.0f}, {600.0f, 48.0f}, {0.5f, 1.0f}), "", kTitle, true),
             kTextSeasonTwo, true);
    Node& frame = Panel(episode, "Frame", RectLayout::At({0.5f, 1.0f}, {0.0f, -84.0f}, {628.0f, 396.0f}, {0.5f, 1.0f}),
                        Color::Hex(0x0b1022), 16.0f);
    Node& picture = Icon(frame, "Picture", RectLayout::Fill(4.0f), "");
    // Story receives the picture and the text to fill in for each episode; the title and the
    // button's word are fixed here.
    story.imgCutscene = &*picture.image;
    Node& episodeText = Label(episode, "Text", RectLayout::At({0.5f, 1.0f}, {0.0f, -494.0f}, {600.0f, 264.0f}, {0.5f, 1.0f}), "",
                              26);
    episodeText.text->wrap = true;
    episodeText.text->bestFit = true;
    story.Season2StoryText = &*episodeText.text;
    Node& close = TextButton(episode, "Close", RectLayout::At({0.5f, 0.0f}, {0.0f, 32.0f}, {280.0f, 96.0f}, {0.5f, 0.0f}), "",
                             role::Confirm, [&story] { story.Season2StoryClose(); }, 30);
    Localise(lang, *close.Child("Label"), kTextLetsGo, true);
    episode.SetActive(false);
    story.season2Story = &episode;

    Node& tabs = *canvas.Find("BottomPanel/Tabs");
    // The order sets the index in both story.tabs and story.lists, so tab and list at the same
    // index belong together: 0 is Production, 3 is Map. Each name must match the node under Tabs
    // as well as the one under Lists.
    const char* names[4] = {"Production", "War", "Medals", "Map"};
    for (std::size_t t = 0; t < 4; ++t) {
        Node& tab = *tabs.Child(names[t]);
        // The tab must exist, but one without a toggle gives null. The list below is looser still:
        // null when it is not found or has no scroll view. Users of either array have to allow for
        // that.
        story.tabs[t] = tab.toggle ? &*tab.toggle : nullptr;
        Node* list = canvas.Find(fmt::format("BottomPanel/Lists/{}", names[t]));
        story.lists[t] = list && list->scroll ? &*list->scroll : nullptr;
    }
}

// Comes after the screens whose controls it points at: the bottom panel, the map, the region popup
// and the war result. The speech and the ring are separate children of the layer, so each can be
// shown, hidden and moved without the other.
void BuildTutorial(Node& canvas, GameScene& s) {
    LanguageMng& lang = *s.language;
    Tutorial& tut = *s.tutorial;
    Node& layer = canvas.AddChild("Tutorial", false);
    layer.rect = RectLayout::Fill();
    tut.tutorial = &layer;


    Node& speech = Panel(layer, "Speech", RectLayout::At({0.5f, 1.0f}, {0.0f, Tutorial::kSpeechHigh}, {700.0f, 200.0f}, {0.5f, 1.0f}),
                         palette::Cream, 24.0f);
    Icon(speech, "Speaker", RectLayout::At({0.0f, 0.5f}, {10.0f, 0.0f}, {120.0f, 120.0f}, {0.0f, 0.5f}), "story_general");
    Node& text = Label(speech, "Text", RectLayout::At({0.0f, 0.5f}, {142.0f, 0.0f}, {368.0f, 184.0f}, {0.0f, 0.5f}), "", 24,
                       false, palette::Ink, TextAlign::Left);
    text.text->wrap = true;
    // The tutorial's bubble keeps its 200 units, so here a long text shrinks from size 24 to fit
    // the 368 x 184 box, where the story's bubble grows instead.
    text.text->bestFit = true;
    text.text->bestFitMax = 24;
    tut.speechText = &*text.text;
    Node& skip = TextButton(speech, "Skip", RectLayout::At({1.0f, 0.0f}, {-10.0f, 8.0f}, {170.0f, 88.0f}, {1.0f, 0.0f}), "",
                            role::Cancel, [&tut] { tut.Tutorial1End(); });
    Localise(lang, *skip.Child("Label"), kTextSkip, true);
    // The gold a won region brings, by the adjutant who tells of it.
    Node& money = Icon(speech, "Money", RectLayout::At({0.0f, 0.0f}, {110.0f, 40.0f}, {64.0f, 64.0f}), "icon_gold");
    money.SetActive(false);
    tut.moneyEffect = &money;
    // Skip and End both call Tutorial1End, so leaving early and finishing take the same path. End
    // sits above Skip and is hidden until it is wanted.
    Node& end = TextButton(speech, "End", RectLayout::At({1.0f, 1.0f}, {-10.0f, -8.0f}, {170.0f, 88.0f}, {1.0f, 1.0f}), "",
                           role::Confirm, [&tut] { tut.Tutorial1End(); });
    Localise(lang, *end.Child("Label"), kTextLetsGo, true);
    end.SetActive(false);
    tut.tutorialEndButton = &end;
    tut.speech = &speech;

    // The ring lets the press through to the control under it: it is drawn, never pressed.
    Node& ring = Panel(layer, "Highlight", RectLayout::Centre({0, 0}, {100, 100}), Color::Hex(0xffffff, 50), 22.0f, false);
    // The ring's own 100 x 100 at the centre is a starting place; Tutorial gets the node as
    // `highlight` to lay over a control.
    ring.image->border = palette::Brick;
    ring.image->borderWidth = 7.0f;
    // The finger's tip rests on the control's middle.
    Icon(ring, "Hand", RectLayout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {76.0f, 76.0f}, {0.12f, 0.88f}), "tutorial_hand");
    // The hand is the ring's child, so this hides both.
    ring.SetActive(false);
    tut.highlight = &ring;

    // The controls the steps point at, found by path. Find can give null and nothing is checked
    // here, so a renamed node or a screen built later leaves its step without a target.
    // `BarrackItem0`, `Region0` and `Continent0` are the first of their kind.
    tut.tutorial1Toggle = canvas.Find("BottomPanel/Tabs/Production");
    tut.tutorial1Button = canvas.Find("BottomPanel/Lists/Production/Content/BarrackItem0/Buy");
    tut.tutorialWarToggle = canvas.Find("BottomPanel/Tabs/Map");
    tut.tutorialFirstCityButton = canvas.Find("MapCanvas/Region0");
    tut.tutorialFirstContinentToggle = canvas.Find("BottomPanel/Lists/Map/Content/Continents/Continent0");
    tut.tutorialStartWarButton = canvas.Find("RegionInfo/StartWar");
    tut.regionInfo = canvas.Find("RegionInfo");
    tut.objResult = canvas.Find("WarResult");
    tut.mapCanvas = canvas.Find("MapCanvas");
}

}  // namespace idlefront::scene
