/*
 * Carries a game through the clipboard as one text: a header, a checksum and the cloud record,
 * parted by single spaces. Export wraps the current record. Import unwraps and parses the pasted
 * one and parks it in pending_ behind a confirm popup; nothing is loaded until ImportYes, and
 * ImportNo drops it. Refusals and results all reach the player through Tell.
 */
#include "persistence/save_text.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "persistence/cloud_record.h"
#include "persistence/cloud_store.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"

namespace idlefront {

namespace {

constexpr int kTextCopied = 886;
constexpr int kTextImported = 891;
constexpr int kTextEmpty = 892;
constexpr int kTextHeader = 893;
constexpr int kTextChecksum = 894;
constexpr int kTextRecord = 895;

constexpr std::string_view kWhitespace = " \t\r\n";

int RefusalText(save_text::Refusal r) {
    switch (r) {
        case save_text::Refusal::Empty:
            return kTextEmpty;
        case save_text::Refusal::Header:
            return kTextHeader;
        case save_text::Refusal::Checksum:
            return kTextChecksum;
        case save_text::Refusal::Record:
        case save_text::Refusal::None:
            break;
    }
    return kTextRecord;
}

}  // namespace

namespace save_text {

// A 32-bit FNV-1a hash: each byte is XORed in, then multiplied, wrapping at 32 bits. The cast to
// unsigned char keeps bytes above 127 from being sign-extended, which would change the result
// between platforms. The zero padding to eight digits is what Unwrap's fixed offsets count on.
std::string Checksum(std::string_view record) {
    std::uint32_t h = 2166136261u;
    for (const char c : record) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return fmt::format("{:08x}", h);
}

std::string Wrap(std::string_view record) { return fmt::format("{} {} {}", kHeader, Checksum(record), record); }

Refusal Unwrap(std::string_view text, std::string& record) {
    // Cleared first, so every refusal leaves the caller with an empty record.
    record.clear();
    const std::size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return Refusal::Empty;
    // Copying may add blanks or line breaks around the text. The record itself must not end in
    // one, or the trimmed body would no longer match its checksum.
    text = text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
    const std::size_t afterHeader = kHeader.size();
    if (!text.starts_with(kHeader) || text.size() <= afterHeader || text[afterHeader] != ' ') return Refusal::Header;
    constexpr std::size_t kDigits = 8;
    // With a header of n characters the digits fill n+1 to n+8, a space sits at n+9 and the record
    // starts at n+10. A text that ends there has no record and is refused as a checksum error.
    const std::size_t recordAt = afterHeader + 1 + kDigits + 1;
    if (text.size() <= recordAt || text[recordAt - 1] != ' ') return Refusal::Checksum;
    const std::string_view body = text.substr(recordAt);
    if (text.substr(afterHeader + 1, kDigits) != Checksum(body)) return Refusal::Checksum;
    record.assign(body);
    return Refusal::None;
}

}  // namespace save_text

std::vector<std::string_view> SaveText::Unwired() const {
    return Missing({{"slr", slr}, {"mngLang", mngLang}, {"confirm", confirm}, {"notice", notice}, {"noticeText", noticeText}});
}

void SaveText::Export() {
    engine().device.SetClipboard(save_text::Wrap(slr->CloudSave()));
    Tell(kTextCopied);
}

void SaveText::Import() {
    std::string record;
    refusal_ = save_text::Unwrap(engine().device.PasteText(), record);
    std::string why;
    if (refusal_ == save_text::Refusal::None && !cloud_record::Parse(record, why)) refusal_ = save_text::Refusal::Record;
    if (refusal_ != save_text::Refusal::None) {
        // Still empty when Unwrap refused, since Parse did not run then.
        if (why.empty())
            why = refusal_ == save_text::Refusal::Empty    ? "the clipboard holds no text"
                  : refusal_ == save_text::Refusal::Header ? "it does not begin with the game's header"
                                                           : "its checksum does not match its record";
        engine().Log("The pasted game is refused: " + why);
        Tell(RefusalText(refusal_));
        return;
    }
    pending_ = std::move(record);
    if (!confirm->IsShown()) PopupManager::_stackPush(confirm);
}

void SaveText::ImportYes() {
    if (confirm->IsShown()) PopupManager::_stackPop();
    std::string why;
    // An empty pending_ stops here and is told as a bad record, without reaching LoadRecord.
    const bool loaded =
        !pending_.empty() && LoadRecord(pending_, *slr, equipHero, *engine().prefs, std::trunc(engine().clock().Now()), why);
    // Dropped whether or not the load worked, so a second press cannot load it again.
    pending_.clear();
    if (!loaded) {
        refusal_ = save_text::Refusal::Record;
        Tell(kTextRecord);
        return;
    }
    // The load puts every popup away, the options with them; the player is brought back to them.
    if (Node* options = notice->Parent(); options && !options->IsShown()) PopupManager::_stackPush(options);
    // Told after the options are back, so that the notice is pushed above them.
    Tell(kTextImported);
}

void SaveText::ImportNo() {
    pending_.clear();
    if (confirm->IsShown()) PopupManager::_stackPop();
}

// told_ holds the text's id, not its words, so the same message can be written again in another
// language; 0 means nothing was told yet.
void SaveText::Retell() {
    if (told_ == 0) return;
    noticeText->content = mngLang->GetText(told_);
    noticeText->font = mngLang->fontUsed;
    noticeText->bold = mngLang->IsArial();
}

void SaveText::Tell(int textId) {
    told_ = textId;
    Retell();
    if (!notice->IsShown()) PopupManager::_stackPush(notice);
}

}  // namespace idlefront
