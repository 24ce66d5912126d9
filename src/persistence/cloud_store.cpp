/*
 * Saves the game to a WebDAV server and loads it back. GameDataSave and GameDataLoad set mSaving
 * and start SavedGameSelected, which signs in if needed and opens the saved game; SavedGameOpened
 * then either commits the record and ends in SavedGameWritten, or passes the data through
 * SavedGameLoaded and CloudLoad to LoadRecord. known_ holds the version tag last seen of each
 * game, which goes out with a save so that a conflict can be noticed. ReadLocal and KeepLocal
 * carry these tags, the play time and the account without its password from one run to the next.
 */
#include "persistence/cloud_store.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/number_format.h"
#include "common/persistent.h"
#include "common/save_keys.h"
#include "core/main.h"
#include "heroes/equip_hero.h"
#include "persistence/cloud_record.h"
#include "persistence/save_load_rebirth.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/prefs_store.h"
#include "services/game_services.h"
#include "text/language_mng.h"
#include "ui/popup_manager.h"
#include "ui/ui_kit.h"

namespace idlefront {

namespace {

// The status texts, as the player has always read them.
constexpr const char* kSaving = "save...";
constexpr const char* kLoading = "Load...";
constexpr const char* kSaveSuccess = "Save Success";
constexpr const char* kSaveFail = "Save Fail";
constexpr const char* kOpenFail = "Save Fail!!!";
constexpr const char* kReadFail = "Load Fail...";
constexpr const char* kLoadFail = "Load Fail";
constexpr const char* kLoadSuccess = "Load Success";
constexpr const char* kLoginFail = "Login Fail";

constexpr int kTextSignedInAs = 809;
constexpr int kTextSignedOut = 810;
constexpr int kTextNotSet = 811;
constexpr int kTextSignIn = 804;
constexpr int kTextSignOut = 805;
constexpr int kTextPlayTime = 814;
constexpr int kTextTheirsKept = 815;
constexpr int kTextOursKept = 816;
constexpr int kTextNoAnswer = 817;
constexpr int kTextFull = 818;
constexpr int kTextRefused = 819;
constexpr int kTextAddressRefused = 820;
constexpr int kTextNewGame = 813;

constexpr const char* kLocalFile = "cloud.json";

// The buffer is zeroed and its last byte is not offered to gethostname, so even a name that was
// cut short ends in a terminator.
std::string MachineName() {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return "this machine";
    return name.data();
}

std::int64_t UnixNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

// 3725.9 seconds reads 1:02:05. Hours are not wrapped into days, so 100 hours reads 100:00:00, and
// a negative time reads as zero.
std::string PlayTimeText(double seconds) {
    const auto s = static_cast<long long>(std::max(seconds, 0.0));
    return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

std::string DateText(std::int64_t unix) {
    const std::time_t t = static_cast<std::time_t>(unix);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::array<char, 32> out{};
    std::strftime(out.data(), out.size(), "%Y-%m-%d %H:%M", &tm);
    return out.data();
}

}  // namespace

std::vector<std::string_view> CloudStore::Unwired() const {
    return Missing({{"main", main},
                    {"slr", slr},
                    {"services", services},
                    {"mngLang", mngLang},
                    {"objUntouchable", objUntouchable},
                    {"saveLoadText", saveLoadText},
                    {"objButton", objButton},
                    {"objCloud", objCloud},
                    {"equipHero0", equipHero[0]},
                    {"equipHero1", equipHero[1]},
                    {"equipHero2", equipHero[2]},
                    {"equipHero3", equipHero[3]}});
}

std::filesystem::path CloudStore::DataDir() const {
    return engine().prefs ? engine().prefs->FilePath().parent_path() : std::filesystem::path(".");
}

// Built on the first call and kept, so the pointers handed to services and savedGameClient_ all
// mean the same client.
WebDavClient& CloudStore::Client() {
    if (!client_) client_ = std::make_unique<WebDavClient>(settings);
    return *client_;
}

void CloudStore::Created() {
    if (mngLang) mngLang->AddObserver(this, [this] { ShowAccount(); });
}

void CloudStore::Start() {
    // The secret store has to exist before the account is kept and before ReadLocal, which looks
    // the password up in it.
    secrets_ = std::make_unique<SecretStore>(DataDir(), useSecretService);
    // An account given at start (the command line) is kept as one typed in the panel would be.
    if (!account.url.empty() && !account.password.empty()) {
        std::string why;
        if (!secrets_->Keep(account.url, account.user, account.password, why))
            engine().Log("Cloud: the password could not be kept: " + why);
    }
    ReadLocal();
    if (services) services->client = &Client();
    ShowAccount();
    // The game signs in as it starts, with what was entered before.
    if (!account.url.empty() && !account.password.empty()) StartLogin();
}

void CloudStore::Update() {
    if (client_) client_->Deliver();
    if (editing_ >= 0) TypeInto();
    // The play time counts the game's own seconds while it runs; a pause or a jump of the clock is no play.
    const double t = engine().clock().Now();
    // The first frame only sets lastTick_. After that a step of 0.016 seconds is added, while one
    // of 8 seconds is dropped; lastTick_ moves on in either case, so counting resumes with the
    // next frame.
    if (lastTick_ > 0.0 && t > lastTick_ && t - lastTick_ < 5.0) playTime_ += t - lastTick_;
    lastTick_ = t;
}

void CloudStore::OnQuit() { KeepLocal(); }

// The three tests cover one operation from end to end: the sign-in, the routine up to its request,
// and the request itself. SavedGameSelected is over as soon as it has called Open, so from there
// on only the client's Busy holds back a second save or load.
bool CloudStore::Working() const {
    return loginRunning_ || IsRoutineRunning("SavedGameSelected") || (client_ && client_->Busy());
}

std::string CloudStore::Detail(int textId, const std::vector<std::string>& args) const {
    if (!mngLang) return {};
    switch (args.size()) {
        case 0:
            return mngLang->GetText(textId);
        case 1:
            return mngLang->GetText(textId, {args[0]});
        default:
            return mngLang->GetText(textId, {args[0], args[1]});
    }
}

std::string CloudStore::Status() const { return saveLoadText ? saveLoadText->content : std::string(); }

void CloudStore::SetStatus(const std::string& status, const std::string& detail) {
    if (saveLoadText) saveLoadText->content = status;
    if (detailText) {
        detailText->content = detail;
        if (mngLang) detailText->font = mngLang->fontUsed;
    }
}

// The overlay has three stages. This one raises objUntouchable and takes the button away while
// work is under way; Finished brings the button back and leaves the result standing; CloseOverlay
// takes objUntouchable down. Login and Authenticated read a shown objUntouchable as a save or load
// waiting for them, so it has to be up during both.
void CloudStore::ShowOverlay() {
    if (objCloud && !objCloud->IsShown()) PopupManager::_stackPush(objCloud);
    if (objButton) objButton->SetActive(false);
    if (objUntouchable) objUntouchable->SetActive(true);
}

void CloudStore::Finished() {
    if (objButton) objButton->SetActive(true);
}

void CloudStore::CloseOverlay() {
    if (objUntouchable) objUntouchable->SetActive(false);
    ShowAccount();
}

void CloudStore::OpenPanel() {
    if (objCloud && !objCloud->IsShown()) PopupManager::_stackPush(objCloud);
    if (picker) picker->SetActive(false);
    ShowAccount();
}

void CloudStore::ShowAccount() {
    if (!mngLang) return;
    for (Text* t : {serverText, userText, passwordText, signedInText, signInLabel})
        if (t) t->font = mngLang->fontUsed;
    const std::string notSet = mngLang->GetText(kTextNotSet);
    // While a row is edited, all three rows show the draft, so text typed into one stays visible
    // when the player moves to another.
    const CloudAccount& shown = editing_ >= 0 ? draft_ : account;
    // The row being typed into shows its caret, and nothing stands for what is not entered yet.
    auto show = [&](Text* t, int row, const std::string& value) {
        if (!t) return;
        t->content = editing_ == row ? value + "|" : value.empty() ? notSet : value;
    };
    show(serverText, 0, shown.url);
    show(userText, 1, shown.user);
    // Never the password itself: a star for each character typed, eight once it is kept.
    show(passwordText, 2,
         shown.password.empty() ? std::string()
                                : std::string(editing_ == 2 ? shown.password.size() : std::size_t{8}, '*'));
    if (signedInText) {
        signedInText->content =
            Authenticated() ? mngLang->GetText(kTextSignedInAs, {account.user}) : mngLang->GetText(kTextSignedOut);
        // Green only once the server took the account: signed out is a plain state, not a success.
        signedInText->color = Authenticated() ? kit::role::SuccessText : kit::palette::Subtle;
    }
    if (signInLabel) signInLabel->content = mngLang->GetText(Authenticated() ? kTextSignOut : kTextSignIn);
}

// Signs out first, so that the session of the former account is not used under the new one. A
// refused address is logged here but still kept and shown; Login checks it again and gives the
// player the answer. The password goes to the secret store only, as KeepLocal leaves it out.
void CloudStore::SetAccount(const CloudAccount& entered) {
    if (client_ && client_->Authenticated()) client_->SignOut();
    account = entered;
    if (const std::optional<std::string> why = RefusedAddress(account.url)) {
        engine().Log("Cloud: the server address is refused: " + *why);
    }
    if (secrets_ && !account.password.empty()) {
        std::string why;
        if (!secrets_->Keep(account.url, account.user, account.password, why))
            engine().Log("Cloud: the password could not be kept: " + why);
    }
    KeepLocal();
    ShowAccount();
}

void CloudStore::EditField(int field) {
    // The draft is copied only when editing begins. Copying it on each change of row would throw
    // away what was typed in the row before.
    if (editing_ < 0) draft_ = account;
    editing_ = field;
    engine().input.textEntry = true;
    for (std::size_t i = 0; i < fieldRows.size(); ++i)
        if (fieldRows[i] && fieldRows[i]->image)
            fieldRows[i]->image->color = static_cast<int>(i) == field ? kit::palette::Sand : kit::palette::White;
    ShowAccount();
}

void CloudStore::StopEditing() {
    editing_ = -1;
    engine().input.textEntry = false;
    for (Node* row : fieldRows)
        if (row && row->image) row->image->color = kit::palette::White;
}

void CloudStore::TypeInto() {
    // The panel closed: what was typed and not signed in with is dropped.
    if (objCloud && !objCloud->IsShown()) {
        StopEditing();
        ShowAccount();
        return;
    }
    const Input& in = engine().input;
    if (in.Typed().empty() && in.Erased() == 0) return;
    std::string& text = editing_ == 0 ? draft_.url : editing_ == 1 ? draft_.user : draft_.password;
    // Erasing comes before the frame's new characters are added. Bytes of the form 10xxxxxx
    // continue a UTF-8 character, so for a two-byte letter such as C3 A9 the search steps back
    // from A9 to C3 and both go.
    for (int i = 0; i < in.Erased() && !text.empty(); ++i) {
        // A whole character goes, however many bytes it takes.
        std::size_t at = text.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
        text.erase(at);
    }
    for (const char c : in.Typed())
        if (c != '\n' && c != '\r' && text.size() < 1024) text += c;
    ShowAccount();
}

void CloudStore::LoginButton() {
    if (loginRunning_) return;
    if (editing_ >= 0) {
        // What was typed is the account signed in with.
        const CloudAccount typed = draft_;
        StopEditing();
        SetAccount(typed);
        if (!Authenticated()) {
            StartLogin();
            return;
        }
    }
    // Login signs out when signed in and signs in otherwise, so with no row being edited this
    // button works as a switch.
    StartLogin();
}

void CloudStore::StartLogin() {
    // Busy from the press on, not from the routine's first step.
    loginRunning_ = true;
    StartRoutine("Login", Login());
}

// Runs one sign-in or sign-out. SavedGameSelected and the picker wait for loginRunning_ to drop,
// so each way through has to reach the last line, on a refusal too. On a failed sign-in
// Authenticated stops a waiting save or load before the flag drops, and so it does not go on to
// open a game without a session.
Routine CloudStore::Login() {
    loginRunning_ = true;
    if (Authenticated()) {
        Client().SignOut();
        savedGameClient_ = nullptr;
        ShowAccount();
    } else {
        // Cleared before the request, or the answer to an earlier sign-in would end the wait at
        // once.
        authAnswered_ = false;
        if (const std::optional<std::string> why = RefusedAddress(account.url)) {
            // Answered as a server would be, on a frame of its own: the save or load waiting for
            // the sign-in is suspended by then, and may be stopped.
            co_await NextFrame{};
            authAnswered_ = true;
            engine().Log("Cloud: the server address is refused: " + *why);
            Authenticated(CloudStatus::Failed);
            // Comes after Authenticated, which has just set the same status without a detail; the
            // other way round the reason would be wiped out.
            if (objUntouchable && objUntouchable->IsShown()) SetStatus(kLoginFail, Detail(kTextAddressRefused));
        } else {
            Client().Authenticate(account, [this](CloudStatus status) {
                authAnswered_ = true;
                Authenticated(status);
            });
            co_await WaitUntil{[this] { return authAnswered_; }};
        }
    }
    // The flag stays up for another second after the answer, so a second press in that time is
    // ignored and a waiting save or load goes on only afterwards.
    co_await Seconds{1.0};
    loginRunning_ = false;
}

void CloudStore::Authenticated(CloudStatus status) {
    if (status == CloudStatus::Success) {
        savedGameClient_ = &Client();
        engine().Log(fmt::format("Cloud: signed in as {}", account.user));
    } else {
        engine().Log(fmt::format("Cloud: the sign-in as {} failed", account.user));
        // A save or a load that waited for the sign-in ends here; outside one nothing is shown.
        if (objUntouchable && objUntouchable->IsShown()) {
            StopRoutine("SavedGameSelected");
            // Zero stands for a failure without an explanation of its own, and the detail line is
            // then left empty.
            const int why = status == CloudStatus::Refused       ? kTextRefused
                            : status == CloudStatus::Unreachable ? kTextNoAnswer
                                                                 : 0;
            SetStatus(kLoginFail, why ? Detail(why) : std::string());
            Finished();
            // A load stopped the frame tick before it asked for the sign-in; nothing was loaded.
            if (!mSaving && main) main->StartDisplay();
        }
    }
    ShowAccount();
}

void CloudStore::GameDataSave() {
    if (Working()) return;
    mSaving = true;
    saveData.clear();
    // The record is taken once, at the press. However long the sign-in and the requests last, the
    // game as it stood at this moment is what gets saved.
    saveData = slr->CloudSave();
    StartRoutine("SavedGameSelected", SavedGameSelected());
    SetStatus(kSaving);
    ShowOverlay();
}

void CloudStore::GameDataLoad() {
    if (Working()) return;
    mSaving = false;
    // From here on every ending has to call StartDisplay again, or the game stands still.
    // SavedGameLoaded, the failed open in SavedGameOpened and the failed sign-in in Authenticated
    // each do so; a new way out needs the same.
    main->StopDisplay();
    StartRoutine("SavedGameSelected", SavedGameSelected());
    SetStatus(kLoading);
    ShowOverlay();
}

Routine CloudStore::SavedGameSelected() {
    if (!Authenticated()) {
        // A sign-in already under way is joined, not started again, since Login run on a signed-in
        // account would sign it out.
        if (!loginRunning_) StartLogin();
        co_await WaitUntil{[this] { return !loginRunning_; }};
    } else {
        while (mSaving && saveData.empty()) co_await NextFrame{};
    }
    if (!savedGameClient_ && Authenticated()) savedGameClient_ = &Client();
    // A save opens the game as well, because SavedGameOpened has to tell a missing game, which may
    // be created, from a server that gave no proper answer.
    Client().Open(gameName_, [this](CloudStatus status, const CloudGame& game) { SavedGameOpened(status, game); });
}

void CloudStore::SavedGameOpened(CloudStatus status, const CloudGame& game) {
    const bool opened = status == CloudStatus::Success;
    if (opened && !mSaving) {
        known_[game.name] = game.etag;
        // Held apart from playTime_ until CloudLoad has accepted the record, so a refused one
        // leaves the time played here as it was.
        openedPlayTime_ = game.playTime;
        SavedGameLoaded(CloudStatus::Success, game.data);
        return;
    }
    // A save makes the saved game when there is none yet.
    if (mSaving && (opened || status == CloudStatus::NotFound)) {
        // The tag of the game just opened is not taken into known_ on this path. With it the save
        // would carry another machine's newest version as if it had been seen here, and the
        // conflict would pass unnoticed. A game this machine has not seen yet goes out with an
        // empty tag.
        CloudGame out;
        out.name = gameName_;
        const auto it = known_.find(gameName_);
        // What this machine last saw: anything written since by another is a conflict.
        out.etag = it != known_.end() ? it->second : std::string();
        out.playTime = playTime_;
        out.written = UnixNow();
        out.machine = MachineName();
        out.data = saveData;
        Client().Commit(out,
                        [this](CloudStatus s, const CloudGame& kept, bool ours) { SavedGameWritten(s, kept, ours); });
        return;
    }
    SetStatus(kOpenFail, status == CloudStatus::Unreachable ? Detail(kTextNoAnswer) : std::string());
    Finished();
    if (!mSaving && main) main->StartDisplay();
}

// A new tag is kept only when this machine's game ended up on the server, either plainly or by
// winning a conflict. When the other game was kept, known_ stays as it is, so the next save still
// carries the old tag until the player loads that game.
void CloudStore::SavedGameWritten(CloudStatus status, const CloudGame& kept, bool oursKept) {
    if (status == CloudStatus::Success) {
        known_[kept.name] = kept.etag;
        SetStatus(kSaveSuccess);
        ReportProgress();
    } else if (status == CloudStatus::Conflict && oursKept) {
        known_[kept.name] = kept.etag;
        SetStatus(kSaveSuccess, Detail(kTextOursKept, {kept.machine}));
        ReportProgress();
    } else if (status == CloudStatus::Conflict) {
        // Nothing is written over the longer game; the player hears whose it is.
        SetStatus(kSaveFail, Detail(kTextTheirsKept, {kept.machine, PlayTimeText(kept.playTime)}));
        engine().Log(fmt::format("Cloud: {} was kept on the server: the game saved on {} was played longer", kept.name,
                                 kept.machine));
    } else {
        const int why = status == CloudStatus::Full          ? kTextFull
                        : status == CloudStatus::Unreachable ? kTextNoAnswer
                        : status == CloudStatus::Refused     ? kTextRefused
                                                             : 0;
        SetStatus(kSaveFail, why ? Detail(why) : std::string());
    }
    KeepLocal();
    Finished();
}

void CloudStore::SavedGameLoaded(CloudStatus status, const std::string& bytes) {
    if (status == CloudStatus::Success)
        CloudLoad(bytes);
    else
        SetStatus(kReadFail, status == CloudStatus::Unreachable ? Detail(kTextNoAnswer) : std::string());
    // Done after a refused record as well: the button comes back and the display that GameDataLoad
    // stopped runs again.
    Finished();
    if (main) main->StartDisplay();
}

void CloudStore::ShowSelectUI() {
    if (Working()) return;
    if (picker) picker->SetActive(true);
    for (Node* row : pickerRows)
        if (row) row->SetActive(false);
    auto list = [this] {
        Client().List([this](CloudStatus status, const std::vector<CloudGame>& games) { FillPicker(status, games); });
    };
    if (Authenticated()) {
        list();
        return;
    }
    StartLogin();
    // The object and the callback are passed as parameters, which the coroutine copies into its
    // own frame. The lambda itself is gone at the end of this statement, so captures would dangle
    // after the first wait. After a failed sign-in the rows simply stay hidden.
    StartRoutine("Picker", [](CloudStore* self, std::function<void()> then) -> Routine {
        co_await WaitUntil{[self] { return !self->loginRunning_; }};
        if (self->Authenticated()) then();
    }(this, list));
}

void CloudStore::FillPicker(CloudStatus status, const std::vector<CloudGame>& games) {
    listed_ = status == CloudStatus::Success ? games : std::vector<CloudGame>{};
    // Row i shows listed_[i], so the list is cut to the number of rows; a failed listing leaves it
    // empty and hides them all.
    if (listed_.size() > kPickerRows) listed_.resize(kPickerRows);
    for (std::size_t i = 0; i < pickerRows.size(); ++i) {
        Node* row = pickerRows[i];
        if (!row) continue;
        row->SetActive(i < listed_.size());
        if (i >= listed_.size()) continue;
        const CloudGame& g = listed_[i];
        if (Node* n = row->Find("Name"); n && n->text) n->text->content = g.name;
        if (Node* n = row->Find("PlayTime"); n && n->text && mngLang)
            n->text->content = mngLang->GetText(kTextPlayTime, {PlayTimeText(g.playTime)});
        if (Node* n = row->Find("Date"); n && n->text) n->text->content = DateText(g.written) + "  " + g.machine;
    }
}

void CloudStore::OnSavedGameSelected(bool selected, const CloudGame& game) {
    if (!selected) return;
    if (picker) picker->SetActive(false);
    gameName_ = game.name;
    if (game.name.empty()) {
        // A new saved game: this game is saved under a name of its own.
        int n = 2;
        // Numbers start at 2 and the first free one wins: with the names ending in 2 and 3 both
        // listed, the new game gets 4. The name is stored before the save starts, so it outlasts a
        // quit in between.
        auto taken = [this](const std::string& name) {
            return std::any_of(listed_.begin(), listed_.end(), [&name](const CloudGame& g) { return g.name == name; });
        };
        while (taken(fmt::format("{}{}", kGameData, n))) ++n;
        gameName_ = fmt::format("{}{}", kGameData, n);
        KeepLocal();
        GameDataSave();
        return;
    }
    KeepLocal();
    GameDataLoad();
}

void CloudStore::ReportProgress() {
    if (!services || !engine().prefs) return;
    nlohmann::json progress = nlohmann::json::object();
    // Only carried keys with a single value are reported, which is why the index passed on is -1.
    // They are read from the prefs, not from the record just saved.
    for (const keys::Info* info : keys::kProgressionKeys)
        if (info->cloud == keys::Cloud::Carried && !info->Indexed())
            progress[std::string(info->name)] = keys::ReadNumber(*engine().prefs, *info, -1);
    const nlohmann::json report = {{"machine", MachineName()}, {"written", UnixNow()}, {"progress", progress}};
    services->ReportProgress(report.dump(1));
}

bool LoadRecord(std::string_view record, SaveLoadRebirth& slr, const std::array<EquipHero*, 4>& equipHero,
                PrefsStore& prefs, double now, std::string& why) {
    const std::optional<cloud_record::Parsed> parsed = cloud_record::Parse(record, why);
    // Checked whole before anything is written: a refused record leaves the save as it was.
    if (!parsed) return false;
    // Runs before ReadRecord replaces the values, so the slots are vacated while the game being
    // left is still in place.
    for (EquipHero* slot : equipHero)
        if (slot) slot->UpdateUnequipInfo();
    slr.owners.ReadRecord(parsed->values, prefs, now);
    // A record of 643 tokens sets the flag to 0 and one of exactly 1217 sets it to 1. A longer one
    // leaves the flag as the save has it, and the medal step below then follows that stored value.
    if (parsed->older)
        keys::season2.Set(prefs, 0);
    else if (parsed->exact)
        keys::season2.Set(prefs, 1);
    // An older game kept its medals as a whole number; the load's migration turns them into text.
    if (keys::season2.Get(prefs) == 0) {
        double medals = 0.0;
        for (const RecordValue& v : parsed->values)
            if (v.entry.info == &keys::medal.info) medals = v.value;
        // The key is removed first because its value changes from text to an integer. The clamp
        // keeps the cast within 32 bits: 3000000000 medals become 2147483647, and 12.7 become 12.
        prefs.DeleteKey(keys::medal.info.name);
        prefs.SetInt(keys::medal.info.name, static_cast<std::int32_t>(std::clamp(medals, -2147483648.0, 2147483647.0)));
    }
    // Read only after all the writes above, so that LoadKeySet sees the loaded values, the flag
    // and the medals together.
    const std::map<std::string, PrefsStore::Value, std::less<>> keySet = prefs.Entries();
    slr.LoadKeySet(keySet);
    return true;
}

void CloudStore::CloudLoad(const std::string& record) {
    std::string why;
    if (!LoadRecord(record, *slr, equipHero, *engine().prefs, std::trunc(engine().clock().Now()), why)) {
        engine().Log("Cloud: the record is refused: " + why);
        SetStatus(kLoadFail);
        return;
    }
    // The game played on here is the one that was loaded, with its time.
    playTime_ = openedPlayTime_;
    KeepLocal();
    SetStatus(kLoadSuccess);
    // This takes the button away once more; Finished, which SavedGameLoaded calls right after,
    // brings it back.
    ShowOverlay();
}

void CloudStore::ReadLocal() {
    std::ifstream in(DataDir() / kLocalFile);
    if (!in) return;
    // With exceptions turned off, a damaged file parses to a value that is no object, and the
    // defaults stay in force.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return;
    // Only empty fields are filled, so an account given at start wins over the one in the file.
    if (account.url.empty()) account.url = j.value("url", "");
    if (account.user.empty()) account.user = j.value("user", "");
    playTime_ = j.value("playTime", 0.0);
    gameName_ = j.value("game", std::string(kGameData));
    if (const auto it = j.find("known"); it != j.end() && it->is_object())
        for (const auto& [name, etag] : it->items())
            if (etag.is_string()) known_[name] = etag.get<std::string>();
    // Looked up last, because the store finds a password by address and user, and both have to be
    // settled first.
    if (account.password.empty() && secrets_ && !account.url.empty())
        if (std::optional<std::string> p = secrets_->Find(account.url, account.user)) account.password = *p;
}

void CloudStore::KeepLocal() const {
    // Without an address and without a known game nothing is written, so a player who has not used
    // the cloud gets no file.
    if (account.url.empty() && known_.empty()) return;
    // The address, the user, the play time and the versions seen; never the password.
    const nlohmann::json j = {
        {"url", account.url}, {"user", account.user}, {"playTime", playTime_}, {"game", gameName_}, {"known", known_}};
    std::ofstream out(DataDir() / kLocalFile, std::ios::trunc);
    out << j.dump(1) << '\n';
}

}  // namespace idlefront
