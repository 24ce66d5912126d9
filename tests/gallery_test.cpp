// The gallery plays every screen of the game from a new save: when a change of balance or of
// layout makes one of its steps impossible (a war over before its view opens, a panel left on
// top of the next button), the gallery stops there and the screens after it go unseen.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "run_game.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const fs::path kGallery = fs::path(IDLEFRONT_TEST_FIXTURES).parent_path().parent_path() / "tools" / "gallery.sh";

// The pictures the gallery says it takes, by file name.
std::set<std::string> PicturesNamed() {
    std::set<std::string> names;
    const std::string script = test::Slurp(kGallery);
    const std::regex shot(R"(screenshot \$dir/([A-Za-z0-9_.-]+\.png))");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), shot); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

TEST(Gallery, PlaysToItsEndAndTakesEveryPictureItNames) {
    const std::set<std::string> named = PicturesNamed();
    ASSERT_GE(named.size(), 30U) << "the gallery at " << kGallery << " names too few pictures";
    TempDir scratch;
    const fs::path out = scratch.path() / "gallery";
    const test::Result run = test::RunGame(scratch, {kGallery.string(), out.string(), "de"}, "", false, "/bin/bash",
                                           {{"IDLEFRONT_BIN", std::string(IDLEFRONT_BINARY)}});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const std::string& name : named) {
        SCOPED_TRACE(name);
        const fs::path picture = out / "de" / name;
        ASSERT_TRUE(fs::exists(picture));
        std::ifstream in(picture, std::ios::binary);
        char magic[8] = {};
        in.read(magic, sizeof magic);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    }
}

}  // namespace
}  // namespace idlefront
