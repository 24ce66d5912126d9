#pragma once
// The whole game as one text a player can paste anywhere and paste back: a header naming the game
// and the text's version, a checksum of the record, and the cloud record itself, on one line.
// Importing takes the text from the clipboard, checks it whole, asks, and only then loads it
// through the cloud load's own path; a text refused at any check changes nothing.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace idlefront {

class EquipHero;
class LanguageMng;
class Node;
class SaveLoadRebirth;
struct Text;

namespace save_text {

inline constexpr std::string_view kHeader = "IdleFront1";

// Why a pasted text was refused.
enum class Refusal { None, Empty, Header, Checksum, Record };

// FNV-1a over the record's bytes, eight lower-case hex digits.
std::string Checksum(std::string_view record);
// The text of a record: header, checksum and record, separated by single spaces.
std::string Wrap(std::string_view record);
// The record inside a text, once its header and checksum hold (the whitespace a paste adds around
// it is dropped); otherwise the refusal, and `record` is left empty. The record itself is not
// parsed here.
Refusal Unwrap(std::string_view text, std::string& record);

}  // namespace save_text

class SaveText : public Component {
public:
    SaveLoadRebirth* slr = nullptr;
    LanguageMng* mngLang = nullptr;
    std::array<EquipHero*, 4> equipHero{};
    Node* confirm = nullptr;  // asks before the pasted game replaces this one
    Node* notice = nullptr;   // tells how an export or an import went
    Text* noticeText = nullptr;

    std::vector<std::string_view> Unwired() const override;

    // Puts this game's text on the clipboard.
    void Export();
    // Reads the clipboard and checks the text; a sound one is asked about, a refused one is told.
    void Import();
    // The confirmation's answers.
    void ImportYes();
    void ImportNo();

    save_text::Refusal LastRefusal() const { return refusal_; }
    // Writes the notice again in the language in use (the language observer calls it).
    void Retell();

private:
    void Tell(int textId);

    int told_ = 0;         // the notice's text id
    std::string pending_;  // the record of the text the confirmation asks about
    save_text::Refusal refusal_ = save_text::Refusal::None;
};

}  // namespace idlefront
