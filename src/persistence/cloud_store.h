#pragma once
// The cloud copy of the game: sign-in to the player's server, the save of this game as one saved
// game of its folder, the load of one into the running game, the picker of the saved games, and
// the achievements' progress beside them. The requests run on the client's thread; their answers
// come back here, on the game's thread, in order, as the callbacks below. A save or a load shows
// the overlay that blocks input, with its status and, once it is over, its close button.

#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/secret_store.h"
#include "platform/webdav.h"

namespace idlefront {

class EquipHero;
class GameServices;
class LanguageMng;
class Main;
class Node;
class PrefsStore;
class SaveLoadRebirth;
struct Text;

// Checks a cloud record whole and only then writes its keys into the save by their rules and loads
// them into the running game (the heroes' equipment is taken off first, as the loaded codes are
// written over it). False, with `why`, when the record is refused: then nothing was written.
bool LoadRecord(std::string_view record, SaveLoadRebirth& slr, const std::array<EquipHero*, 4>& equipHero,
                PrefsStore& prefs, double now, std::string& why);

class CloudStore : public Component {
public:
    static constexpr const char* kGameData = "GameData";
    static constexpr int kPickerRows = 5;

    std::array<EquipHero*, 4> equipHero{};  // emptied before the loaded codes are written
    Main* main = nullptr;
    SaveLoadRebirth* slr = nullptr;
    GameServices* services = nullptr;  // the achievements' view and report go through the same sign-in
    LanguageMng* mngLang = nullptr;
    bool mSaving = false;            // a save runs (else a load)
    Node* objUntouchable = nullptr;  // the overlay that blocks input while an operation runs
    Text* saveLoadText = nullptr;    // its status
    Text* detailText = nullptr;      // what the status does not say: which game a conflict kept, why it failed
    Node* objButton = nullptr;       // closes the overlay once the operation is over
    Node* objCloud = nullptr;        // the cloud panel
    Text* serverText = nullptr;
    Text* userText = nullptr;
    Text* passwordText = nullptr;
    Text* signedInText = nullptr;
    Text* signInLabel = nullptr;
    // The three rows the player types the account into: the server, the user, the password.
    std::array<Node*, 3> fieldRows{};
    Node* picker = nullptr;
    std::array<Node*, kPickerRows> pickerRows{};
    std::string saveData;  // the record to write

    // The account as entered (the command line or the panel) and the client's timeouts.
    CloudAccount account;
    WebDavClient::Settings settings;
    // The secret store is asked only where a desktop session runs.
    bool useSecretService = false;

    std::vector<std::string_view> Unwired() const override;
    void Created() override;
    void Start() override;
    void Update() override;
    void OnQuit() override;

    // Bound to the panel's buttons.
    void LoginButton();
    void GameDataSave();
    void GameDataLoad();
    void ShowSelectUI();
    void OpenPanel();
    void CloseOverlay();
    // The account entered: kept (the password in the secret store), and signed in with.
    void SetAccount(const CloudAccount& entered);
    // A press on a row of the account: the keyboard types into it until another row is pressed,
    // the panel closes, or the sign-in takes what was typed.
    void EditField(int field);
    int Editing() const { return editing_; }

    void SavedGameOpened(CloudStatus status, const CloudGame& game);
    void SavedGameWritten(CloudStatus status, const CloudGame& kept, bool oursKept);
    void SavedGameLoaded(CloudStatus status, const std::string& bytes);
    void OnSavedGameSelected(bool selected, const CloudGame& game);
    // Parses a record into the save and loads it into the running game; the status says how it went.
    void CloudLoad(const std::string& record);

    bool Authenticated() const { return client_ && client_->Authenticated(); }
    // A sign-in, save, load or listing is under way.
    bool Working() const;
    WebDavClient* savedGameClient() const { return savedGameClient_; }
    WebDavClient& Client();
    const std::string& GameName() const { return gameName_; }
    double PlayTime() const { return playTime_; }
    std::string Status() const;

private:
    void StartLogin();
    Routine Login();
    Routine SavedGameSelected();
    void Authenticated(CloudStatus status);
    void SetStatus(const std::string& status, const std::string& detail = {});
    void ShowOverlay();
    void Finished();
    void ShowAccount();
    void FillPicker(CloudStatus status, const std::vector<CloudGame>& games);
    void ReportProgress();
    void KeepLocal() const;
    void ReadLocal();
    std::string Detail(int textId, const std::vector<std::string>& args = {}) const;
    std::filesystem::path DataDir() const;

    void TypeInto();
    void StopEditing();

    int editing_ = -1;    // the row taking the keyboard, or none
    CloudAccount draft_;  // what is typed, until the sign-in takes it
    std::unique_ptr<WebDavClient> client_;
    std::unique_ptr<SecretStore> secrets_;
    WebDavClient* savedGameClient_ = nullptr;
    bool loginRunning_ = false;
    bool authAnswered_ = false;
    std::string gameName_ = kGameData;
    std::vector<CloudGame> listed_;
    // What this machine last saw of each saved game: a commit over anything else is a conflict.
    std::map<std::string, std::string> known_;
    double playTime_ = 0.0;
    double openedPlayTime_ = 0.0;  // of the saved game being loaded
    double lastTick_ = 0.0;
};

}  // namespace idlefront
