#pragma once
// Damaged copies of a shipped balance table, for the tests that its loader refuses each one with
// the file and the field named.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "test_support.h"

namespace idlefront::test {

struct TableDamage {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* message;  // what the refusal must say, beside the file's name
};

// Writes each damaged copy of content/balance/`file` alone into a content folder of its own and
// expects `load` (given that folder) to refuse it, naming the file and saying `message`.
inline void ExpectDamagedTablesRefused(const std::string& file, const std::vector<TableDamage>& cases,
                                       const std::function<void(const std::filesystem::path&)>& load) {
    nlohmann::json shipped;
    {
        std::ifstream in(SourceContent() / "balance" / file);
        shipped = nlohmann::json::parse(in);
    }
    for (const TableDamage& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::create_directories(dir.path() / "balance");
        nlohmann::json damaged = shipped;
        c.damage(damaged);
        std::ofstream(dir.path() / "balance" / file) << damaged.dump(2);
        try {
            load(dir.path());
            ADD_FAILURE() << "the damaged table was accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("content/balance/" + file + ": "), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

}  // namespace idlefront::test
