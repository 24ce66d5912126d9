// The level on a shop row in the player's language. The rows' owners write the level as the
// game's "Lv." and the number (or "MAX"); the caption puts the player's own word for it in its
// place whenever the owner writes the level again and whenever the language changes.

#include <string>

#include "platform/component.h"
#include "platform/node.h"
#include "scene/screens.h"
#include "text/language_mng.h"

namespace idlefront::scene {

namespace {

constexpr std::string_view kGameWord = "Lv.";

class LevelCaption : public Component {
public:
    LanguageMng* lang = nullptr;

    void Created() override {
        lang->AddObserver(this, [this] { Show(); });
    }
    void Update() override {
        // Anything but what the caption showed last was written by the owner.
        if (node().text->content != shown_) {
            written_ = node().text->content;
            Show();
        }
    }

private:
    void Show() {
        std::string text = written_;
        if (const auto at = text.find(kGameWord); at != std::string::npos)
            text.replace(at, kGameWord.size(), lang->GetText(text_id::LevelWord));
        node().text->content = shown_ = std::move(text);
    }

    std::string written_;
    std::string shown_;
};

}  // namespace

void LocaliseLevel(LanguageMng& lang, Node& level) { level.AddComponent<LevelCaption>().lang = &lang; }

}  // namespace idlefront::scene
