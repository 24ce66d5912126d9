// idlefront_autoplay: plays the game headless as a scripted player and writes what happened.
//   idlefront_autoplay --player active|idle [--hours H | --days D] [--rebirth-at REGIONS] --out DIR
// DIR gets samples.csv, decisions.csv and chances.csv (tools/autoplay/plot.py draws them).

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "autoplay/autoplay.h"

namespace {

int Usage() {
    std::cerr << "usage: idlefront_autoplay --player active|idle [--hours H | --days D] [--rebirth-at REGIONS]\n"
                 "                          [--content DIR] --out DIR\n";
    // Exit status 2 marks a bad command line, while 1 is kept for a run that threw.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace idlefront::autoplay;
    Plan plan;
    plan.contentDir = IDLEFRONT_SOURCE_CONTENT_DIR;
    std::filesystem::path out;
    bool hoursGiven = false;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Options come strictly in flag and value pairs, so a flag left without a value ends
            // in the usage text, even an unknown one such as --help.
            if (i + 1 >= argc) return Usage();
            const std::string v = argv[++i];
            if (a == "--player") {
                if (v != "active" && v != "idle") return Usage();
                plan.style = v == "idle" ? Style::Idle : Style::Active;
            } else if (a == "--hours") {
                // std::stod and std::stoi throw invalid_argument or out_of_range, both
                // logic_errors, so a non-numeric value reaches the handler below and prints the
                // usage.
                plan.hours = std::stod(v);
                hoursGiven = true;
            } else if (a == "--days") {
                plan.hours = 24 * std::stod(v);
                hoursGiven = true;
            } else if (a == "--rebirth-at") {
                plan.rebirthAtRegions = std::stoi(v);
            } else if (a == "--content") {
                plan.contentDir = v;
            } else if (a == "--out") {
                out = v;
            } else {
                return Usage();
            }
        }
    } catch (const std::logic_error&) {
        return Usage();
    }
    if (out.empty()) return Usage();
    if (!hoursGiven && plan.style == Style::Idle) plan.hours = 30 * 24;
    // Runs after the idle default and overrides it: idle with --rebirth-at 5 and no length gets 48
    // hours, not 720. A negative region count leaves rebirth off and the default untouched.
    if (plan.rebirthAtRegions >= 0 && !hoursGiven) plan.hours = 48;
    std::filesystem::create_directories(out);
    plan.dataDir = out / "save";
    // Play needs a fresh folder, so the save of an earlier run into the same DIR is deleted; a
    // missing folder is no error here.
    std::filesystem::remove_all(plan.dataDir);
    std::filesystem::create_directories(plan.dataDir);
    try {
        // The CSVs are written only once Play has returned, so if it throws, none are written.
        const Record r = Play(plan, [](double h) { std::cerr << "  " << h << " game hours\n"; });
        WriteSamples(r, out / "samples.csv");
        WriteDecisions(r, out / "decisions.csv");
        WriteChances(r, out / "chances.csv");
    } catch (const std::exception& e) {
        std::cerr << "idlefront_autoplay: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
