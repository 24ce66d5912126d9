// The world map screen and the war result panel.

#include "core/main.h"
#include "scene/game_scene.h"
#include "scene/screens.h"
#include "ui/ui_kit.h"
#include "war/war.h"

namespace idlefront::scene {

void BuildMapScreen(Node& canvas, GameScene& s) {
    Node& mapCanvas = canvas.AddChild("MapCanvas", false);
    mapCanvas.rect = RectLayout::Fill();
    s.main->objMapCanvas = &mapCanvas;
    Node& result = Popup(canvas, "WarResult", {620.0f, 640.0f});
    result.SetActive(false);
    s.war->objResult = &result;
}

}  // namespace idlefront::scene
