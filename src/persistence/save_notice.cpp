/*
 * Polls the save store's health each frame and turns its changes into a banner. Update compares
 * the store's change count with the last one seen, tracks whether saving fails and whether the
 * player was told, and hands Show either a lasting failure text or good news that times out.
 */
#include "persistence/save_notice.h"

#include "platform/engine.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "text/language_mng.h"

namespace idlefront {

namespace {

constexpr int kTextFailing = 629;  // {0} the reason, {1} the folder
constexpr int kTextWorksAgain = 630;
constexpr int kTextWrittenAnew = 631;
constexpr int kTextDiskFull = 634;
constexpr int kTextReadOnly = 635;
constexpr int kTextNoPermission = 636;
constexpr int kTextNotWritten = 637;
constexpr int kTextInUse = 638;

bool Says(const std::string& reason, std::string_view word) { return reason.find(word) != std::string::npos; }

}  // namespace

void SaveNotice::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { LangInit(); });
    if (notice) notice->SetActive(false);
}

std::string SaveNotice::FailureText(const std::string& reason) const {
    // The store says why in plain English for the log; the player reads it in the game's language.
    int why = kTextNotWritten;
    // The first matching word wins and case counts. A reason reworded in the store without any of
    // these words falls back to kTextNotWritten.
    if (Says(reason, "full"))
        why = kTextDiskFull;
    else if (Says(reason, "read-only"))
        why = kTextReadOnly;
    else if (Says(reason, "denied") || Says(reason, "permission"))
        why = kTextNoPermission;
    else if (Says(reason, "another program"))
        why = kTextInUse;
    const PrefsStore* prefs = engine().prefs;
    const std::string folder = prefs ? prefs->FilePath().parent_path().string() : std::string();
    return mngLang->GetText(kTextFailing, {mngLang->GetText(why), folder});
}

void SaveNotice::Update() {
    const PrefsStore* prefs = engine().prefs;
    if (!prefs || !mngLang) return;
    const PrefsStore::SaveHealth health = prefs->Health();
    const double now = engine().time.time;
    if (health.changes != seen_) {
        seen_ = health.changes;
        reason_ = health.reason;
        // Only the first failure sets the start time: failing at 10.0 with another reason at 10.5
        // is still told at 11.0 when graceSeconds is 1.
        if (health.failing) {
            // Told once it lasts: a flush that meets the save busy for a moment and gets through at
            // the next frame is nothing the player needs to read about.
            if (!failing_) failingSince_ = now;
            failing_ = true;
            // Once told, a new reason shows at once, even over a dismissed banner.
            if (told_) Show(FailureText(reason_), true);
        } else {
            // Read before both flags are cleared, so that recovery is announced only after a
            // failure the player was told of.
            const bool wasTold = told_;
            failing_ = told_ = false;
            if (health.rewritten)
                Show(mngLang->GetText(kTextWrittenAnew), false);
            else if (wasTold)
                Show(mngLang->GetText(kTextWorksAgain), false);
        }
    }
    // Outside the change test, because the grace can run out while the change count stands still.
    if (failing_ && !told_ && now - failingSince_ >= graceSeconds) {
        told_ = true;
        Show(FailureText(reason_), true);
    }
    if (!lasting_ && notice && notice->ActiveSelf() && now >= hideAt_) notice->SetActive(false);
}

void SaveNotice::Show(const std::string& content, bool lasting) {
    if (!notice || !text) return;
    text->content = content;
    text->font = mngLang->fontUsed;
    lasting_ = lasting;
    if (notice->image) notice->image->color = lasting ? badNews : goodNews;
    hideAt_ = engine().time.time + shownFor;
    notice->SetActive(true);
}

// told_ stays set, so a failure still going on is not shown again until the change count moves.
void SaveNotice::Dismiss() {
    lasting_ = false;
    if (notice) notice->SetActive(false);
}

void SaveNotice::LangInit() {
    if (!notice || !notice->ActiveSelf() || !text) return;
    if (failing_) text->content = FailureText(reason_);
    text->font = mngLang->fontUsed;
}

}  // namespace idlefront
