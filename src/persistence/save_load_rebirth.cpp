#include "persistence/save_load_rebirth.h"

#include "core/main.h"
#include "platform/engine.h"

namespace idlefront {

namespace {
constexpr std::size_t kMaxDiagnostics = 200;
}

void SaveLoadRebirth::Enqueue(std::string line) {
    engine().Log(line);
    diagnostics_.push_back(std::move(line));
    if (diagnostics_.size() > kMaxDiagnostics) diagnostics_.pop_front();
}

void SaveLoadRebirth::Start() {
    if (!main) return;
    main->AutoGoldCalculator_Base();
    main->AutoGoldCalculator_SystemHero();
}

void SaveLoadRebirth::OnResume() {
    if (main) main->WarCheck();
}

}  // namespace idlefront
