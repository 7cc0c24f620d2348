// Test entry point: every run gets a temporary HOME and XDG folders (no test touches a real
// profile), SDL's headless drivers and no browser; the folder is removed at the end. The
// software rasteriser's compiled shaders are kept in one cache folder of the build that every
// test process shares: with a temporary HOME each process would otherwise compile them all
// again, which cost the GL tests most of their time. The rasteriser draws in the calling thread
// (the tests draw small frames, and ctest already runs one test per core).
#include "platform/third_party_leaks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

ZEPHON_LEAK_CHECKER_DEFAULTS

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    std::string tmpl = (std::filesystem::temp_directory_path() / "zephon-home-XXXXXX").string();
    const char* home = mkdtemp(tmpl.data());
    if (!home)
        return 2;
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (std::string(home) + "/.cache").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZEPHON_NO_BROWSER", "1", 1); // no test opens a browser
#ifdef ZEPHON_TEST_SHADER_CACHE
    setenv("MESA_SHADER_CACHE_DIR", ZEPHON_TEST_SHADER_CACHE, 0);
#endif
    setenv("LP_NUM_THREADS", "0", 0);

    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return result;
}
