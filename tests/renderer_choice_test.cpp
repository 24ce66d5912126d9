// Which renderer the window draws with: SDL's software renderer where GL would only run on the
// processor, the accelerated one where there is a GPU, and whatever the player named in
// SDL_RENDER_DRIVER over both.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/frontend.h"
#include "temp_dir.h"

namespace idlefront {
namespace {

// ChooseRenderer takes both names as plain arguments, so the table covers GPUs and drivers this
// machine lacks without opening a window.
TEST(RendererChoice, GlOnTheProcessorGivesWayToTheSoftwareRendererUnlessOneIsNamed) {
    struct Case {
        const char* glRendererName;
        const char* override;
        bool software;
        const char* whyMentions;
    };
    // The llvmpipe string appears three times: alone it gives software, but with "opengl" or
    // "opengles2" named it does not. The last row pins that "Software" is matched whatever its
    // case, while the reason keeps the spelling given.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "", true, "llvmpipe"},
        {"softpipe", "", true, "softpipe"},
        {"Software Rasterizer", "", true, "Software Rasterizer"},
        {"SWR (LLVM 12.0.0, 256 bits)", "", true, "SWR"},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", false, "Intel"},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", "", false, "NVIDIA"},
        {"", "", false, "accelerated"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "opengl", false, "opengl"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "opengles2", false, "opengles2"},
        {"", "software", true, "software"},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Software", true, "Software"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.glRendererName) + " / SDL_RENDER_DRIVER=" + c.override);
        const sdl::RendererChoice choice = sdl::ChooseRenderer(c.glRendererName, c.override);
        EXPECT_EQ(choice.software, c.software);
        // The reason is matched by substring, so its wording may change as long as it still names
        // what decided.
        EXPECT_NE(choice.why.find(c.whyMentions), std::string::npos) << choice.why;
    }
}

TEST(RendererChoice, AGraphicsDeviceIsARenderOrCardNodeOrNvidias) {
    struct Case {
        std::vector<std::string> files;  // under the devices folder
        bool present;
    };
    // A dri folder alone is not enough: "dri/by-path" creates it and still counts as no device.
    const Case cases[] = {
        {{}, false},
        {{"dri/by-path"}, false},
        {{"dri/renderD128"}, true},
        {{"dri/card0"}, true},
        {{"nvidia0"}, true},
        {{"null", "tty0"}, false},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so a node made for one case cannot satisfy the next.
        test::TempDir dev;
        std::string listed;
        for (const std::string& f : c.files) {
            // An ofstream does not create missing folders, so "dri" must exist before "dri/card0"
            // is opened.
            std::filesystem::create_directories((dev.path() / f).parent_path());
            // These are empty regular files, so the expected results depend on names and not on
            // real device nodes.
            std::ofstream(dev.path() / f) << "";
            listed += f + " ";
        }
        EXPECT_EQ(sdl::GraphicsDevicePresent(dev.path()), c.present) << listed;
    }
}

}  // namespace
}  // namespace idlefront
