// The bottom panel: the four tab lists (production, war upgrades, medal upgrades, map) and
// the menu buttons.

#include "scene/screens.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/tab_light.h"
#include "ui/ui_kit.h"

namespace idlefront::scene {

using namespace kit;

void BuildBottomPanel(Node& canvas, LanguageMng& lang, UpgradeMenuControll*& upgradeMenuOut) {
    Node& panel = Panel(canvas, "BottomPanel", RectLayout::At({0.5f, 0.0f}, {0, 0}, {720.0f, kBottomHeight}, {0.5f, 0.0f}),
                        palette::Cream, 0.0f, false);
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
    tabBar.rect = RectLayout::At({0.5f, 1.0f}, {0.0f, -10.0f}, {700.0f, 96.0f}, {0.5f, 1.0f});
    Node& lists = panel.AddChild("Lists");
    lists.rect = RectLayout::At({0.5f, 0.0f}, {0.0f, 12.0f}, {696.0f, kBottomHeight - 128.0f}, {0.5f, 0.0f});

    std::vector<Node*> listNodes;
    for (int i = 0; i < 4; ++i) {
        const Tab& t = tabs[i];
        Node& list = Panel(lists, t.name, RectLayout::Fill(), palette::Sand, 16.0f);
        list.scroll.emplace();
        Node& content = list.AddChild("Content");
        content.rect = RectLayout::At({0.5f, 1.0f}, {0, 0}, {680.0f, 80.0f}, {0.5f, 1.0f});
        Localise(lang,
                 Label(content, "Title", RectLayout::At({0.5f, 1.0f}, {0.0f, -16.0f}, {640.0f, 48.0f}, {0.5f, 1.0f}), t.title,
                       kTitle, true),
                 text_id::TabTitles[i], true);
        list.SetActive(i == 0);
        listNodes.push_back(&list);
    }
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
                        palette::Sky, 44.0f);
        Icon(b, "Icon", RectLayout::Fill(12.0f), buttons[i].icon);
        b.button.emplace();
    }
}

}  // namespace idlefront::scene
