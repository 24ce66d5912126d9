#pragma once
// Saving, loading and rebirth. So far: the diagnostic queue and the resume check of the war.

#include <deque>
#include <string>

#include "platform/component.h"

namespace idlefront {

class Main;

class SaveLoadRebirth : public Component {
public:
    Main* main = nullptr;

    // Diagnostic lines (load errors and the like); kept for the record, never read back.
    void Enqueue(std::string line);
    const std::deque<std::string>& Diagnostics() const { return diagnostics_; }

    // The game's first frame: the income is worked out from the world as it stands.
    void Start() override;

    // Back from the background: a war whose time ran out meanwhile is settled at once.
    void OnResume() override;

private:
    std::deque<std::string> diagnostics_;
};

}  // namespace idlefront
