#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The content is found next to the real executable, wherever it was started from.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = argc > 0 ? argv[0] : "idlefront";
    return idlefront::RunIdleFront(args, exe, std::cout, std::cerr);
}
