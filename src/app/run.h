#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace idlefront {

// The whole program: parses the command line, starts the game windowed or headless, runs
// the script if any. Returns the exit code (0 fine, 1 the game could not start, 2 a bad
// option or script command).
int RunIdleFront(const std::vector<std::string>& args, const std::filesystem::path& executable, std::ostream& out,
                 std::ostream& err);

}  // namespace idlefront
