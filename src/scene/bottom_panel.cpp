// The bottom panel: the tab bar at the foot of the screen (where the thumb is), the four tab
// lists (production, war upgrades, medal upgrades, map) above it, and the menu buttons.
//
// The panel is a sheet. While a list tab is open it rises over the base, so that a list shows
// five rows and more, and stops under the barracks: the training stays in view and the strip of
// base above the sheet still takes every tap. The fold button at the top of each list lowers the
// sheet to show the whole base (the factories, their orders), and raises it again. The map tab
// needs the base's room for the map, so the sheet stays low while it is open.

#include <vector>

#include "platform/component.h"
#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/section_stack.h"
#include "ui/tab_light.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

namespace {

constexpr float kTabBarHeight = 116.0f;
constexpr float kListInset = 12.0f;
constexpr Vec2 kFoldSize{88.0f, 88.0f};

class BottomSheet : public Component {
public:
    Node* mapList = nullptr;
    std::vector<Node*> foldLabels;      // the arrow on each list's fold button
    std::vector<SectionStack*> stacks;  // the lists, laid out again for their new height
    Node* saveNotice = nullptr;         // rides on the sheet, at the foot of the visible base
    Node* base = nullptr;               // the play area ends where the sheet begins
    bool raised = true;                 // the player's choice; the map keeps the sheet low anyway

    void Fold() {
        raised = !raised;
        Apply();
    }
    void Start() override { Apply(); }
    // The map tab opens and closes through the tab bar; the sheet follows it here, so the tabs'
    // own handlers stay as they are.
    void Update() override {
        if (node().rect.size.y != Height()) Apply();
    }

private:
    float Height() const { return raised && !(mapList && mapList->ActiveSelf()) ? kSheetRaised : kBottomHeight; }
    void Apply() {
        const float h = Height();
        node().rect.size.y = h;
        if (saveNotice) saveNotice->rect.pos.y = h + 14.0f;
        if (base) base->rect.size.y = kBaseHeight + kBottomHeight - h;
        for (Node* arrow : foldLabels) arrow->text->content = raised ? "\u25BC" : "\u25B2";
        for (SectionStack* stack : stacks) stack->Invalidate();
    }
};

}  // namespace

void BuildBottomPanel(Node& canvas, LanguageMng& lang, UpgradeMenuControll*& upgradeMenuOut) {
    Node& panel = Panel(canvas, "BottomPanel", RectLayout::At({0.5f, 0.0f}, {0, 0}, {720.0f, kBottomHeight}, {0.5f, 0.0f}),
                        palette::Cream, 0.0f, false);
    BottomSheet& sheet = panel.AddComponent<BottomSheet>();
    panel.blocksInput = true;
    Panel(panel, "TopEdge", RectLayout::At({0.5f, 1.0f}, {0, 0}, {720.0f, 6.0f}, {0.5f, 1.0f}), palette::Ink, 0.0f, false);

    struct Tab {
        const char* name;
        const char* icon;
        const char* title;
    };
    const Tab tabs[] = {{"Production", "tab_production", "Production"},
                        {"War", "tab_war", "War upgrades"},
                        {"Medals", "tab_medal", "Medal upgrades"},
                        {"Map", "tab_map", "World map"}};
    Node& tabBar = panel.AddChild("Tabs");
    tabBar.rect = RectLayout::At({0.5f, 0.0f}, {0.0f, 10.0f}, {700.0f, 96.0f}, {0.5f, 0.0f});
    // The lists fill the sheet above the tab bar, however high the sheet stands.
    Node& lists = panel.AddChild("Lists");
    lists.rect.anchorMin = {0.5f, 0.0f};
    lists.rect.anchorMax = {0.5f, 1.0f};
    lists.rect.pivot = {0.5f, 0.0f};
    lists.rect.pos = {0.0f, kTabBarHeight};
    lists.rect.size = {696.0f, -(kTabBarHeight + kListInset)};

    std::vector<Node*> listNodes;
    for (int i = 0; i < 4; ++i) {
        const Tab& t = tabs[i];
        Node& list = Panel(lists, t.name, RectLayout::Fill(), palette::Sand, 16.0f);
        list.scroll.emplace();
        Node& content = list.AddChild("Content");
        content.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {680.0f, 80.0f}, {0.5f, 1.0f});
        // The title leaves the top corners free for the fold button.
        Localise(lang,
                 Label(content, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -16.0f}, {480.0f, 48.0f}, {0.5f, 1.0f}), t.title,
                       kTitle, true),
                 text_id::TabTitles[i], true);
        if (i != 3) {
            Node& fold = TextButton(content, "Fold", RectLayout::At({1.0f, 1.0f}, {-4.0f, -4.0f}, kFoldSize, {1.0f, 1.0f}),
                                    "", role::Info, [&sheet] { sheet.Fold(); }, 44);
            sheet.foldLabels.push_back(fold.Child("Label"));
        }
        list.SetActive(i == 0);
        listNodes.push_back(&list);
    }
    sheet.mapList = listNodes[3];
    upgradeMenuOut = &listNodes[2]->AddComponent<UpgradeMenuControll>();

    for (int i = 0; i < 4; ++i) {
        Node& tab = Panel(tabBar, tabs[i].name, RectLayout::At({0.0f, 0.5f}, {52.0f + 100.0f * i, 0.0f}, {92.0f, 92.0f}),
                          palette::White, 20.0f);
        Icon(tab, "Icon", RectLayout::Fill(10.0f), tabs[i].icon);
        Toggle& toggle = tab.toggle.emplace();
        toggle.group = &tabBar;
        Node* list = listNodes[static_cast<std::size_t>(i)];
        toggle.onValueChanged = [list](bool on) { list->SetActive(on); };
        // The open list is the one truth: its tab is on and lit, whoever opened it.
        TabLight& light = tab.AddComponent<TabLight>();
        light.shows = [list] { return list->ActiveSelf(); };
        light.lit = palette::Gold;
        light.unlit = palette::White;
    }
    const struct {
        const char* name;
        const char* icon;
    } buttons[] = {{"Heroes", "icon_hero"}, {"Achievements", "icon_achieve"}, {"Shop", "icon_shop"}};
    for (int i = 0; i < 3; ++i) {
        Node& b = Panel(tabBar, buttons[i].name, RectLayout::At({1.0f, 0.5f}, {-46.0f - 96.0f * (2 - i), 0.0f}, {88.0f, 88.0f}),
                        role::Info, 44.0f);
        Icon(b, "Icon", RectLayout::Fill(12.0f), buttons[i].icon);
        b.button.emplace();
    }
}

void WireBottomSheet(Node& canvas) {
    Node& panel = *canvas.Child("BottomPanel");
    BottomSheet& sheet = *panel.GetComponent<BottomSheet>();
    for (const auto& list : panel.Child("Lists")->Children())
        if (SectionStack* stack = list->GetComponent<SectionStack>()) sheet.stacks.push_back(stack);
    sheet.saveNotice = canvas.Child("SaveNotice");
    sheet.base = canvas.Child("Base");
}

}  // namespace idlefront::scene
