#pragma once
// The notice at the foot of the play area that tells the player how the save is doing when it is
// not doing well: while the save cannot be written (why, and the folder), once it works again,
// and when a save that vanished while the game ran was written anew. The player's progress stays
// in memory meanwhile; the notice only says so. A press on it puts it away until the next change.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/geometry.h"

namespace idlefront {

class LanguageMng;
class Node;
struct Text;

class SaveNotice : public Component {
public:
    LanguageMng* mngLang = nullptr;
    Node* notice = nullptr;  // the banner, hidden while all is well
    Text* text = nullptr;
    Color badNews;   // the banner's colour while the save fails
    Color goodNews;  // and once it works again, or was written anew
    double shownFor = 6.0;      // seconds a good news stays
    double graceSeconds = 1.0;  // how long saving must fail before the notice tells it

    std::vector<std::string_view> Unwired() const override {
        return Missing({{"mngLang", mngLang}, {"notice", notice}, {"text", text}});
    }
    void Created() override;
    void Update() override;
    // The banner's press.
    void Dismiss();

private:
    // Bad news lasts until the save changes again; good news goes by itself.
    void Show(const std::string& content, bool lasting);
    void LangInit();
    std::string FailureText(const std::string& reason) const;

    std::uint64_t seen_ = 0;  // the save's change count last shown
    bool failing_ = false;    // the save fails to be written
    bool told_ = false;       // and the notice has told it
    double failingSince_ = 0.0;
    bool lasting_ = false;    // it stays until the save changes again
    double hideAt_ = 0.0;
    std::string reason_;
};

}  // namespace idlefront
