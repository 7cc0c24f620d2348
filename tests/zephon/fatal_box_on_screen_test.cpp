// The real program's fatal box on an X server of the test's own: within the screen, whatever the
// folder is named and whatever font the server has.
#include "tests/zephon/real_program.h"
#include "platform/terminal_text.h"
#include "tests/zephon/screen_of_its_own.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace real_program;

// The fonts the box's X server has: those it has of its own, or a face of 12 points at 100 dots an
// inch from xfonts-100dpi alone (files of /usr/share/fonts/X11/100dpi), which the box then draws
// with. Lucida Bright has the widest characters of those faces ("W" and "m" 16 pixels, a "†" from
// its fallback 21); Helvetica's "@" and "…" are 17.
struct BoxFont
{
    const char* name;
    std::vector<std::string> files; // none: the server's own
};

void PrintTo(const BoxFont& font, std::ostream* out)
{
    *out << font.name;
}

class FatalBoxOnScreenTest : public testing::TestWithParam<BoxFont>
{
};

// The fatal box of a damaged pack, from folders whose names are long or of the widest letters or
// not UTF-8, lies within the screen whatever the font, as its window on a real X server has it;
// closed, the run ends as a failed start does.
TEST_P(FatalBoxOnScreenTest, LiesWithinTheScreenWhateverTheFolderIsNamed)
{
    if (!IsInstalled("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (the Debian package xvfb): no X server to show the box on";
    const BoxFont& font = GetParam();
    TempFolder fonts;
    if (!font.files.empty())
    {
        const fs::path system = "/usr/share/fonts/X11/100dpi";
        std::ifstream in(system / "fonts.dir");
        std::vector<std::string> entries;
        for (std::string line; std::getline(in, line);)
            for (const std::string& file : font.files)
                if (line.rfind(file + " ", 0) == 0)
                    entries.push_back(line);
        if (entries.size() != font.files.size())
            GTEST_SKIP() << "the fonts of xfonts-100dpi are not installed";
        std::string list = std::to_string(entries.size()) + "\n";
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            fs::copy_file(system / font.files[i], fonts.Path() / font.files[i]);
            list += entries[i] + "\n";
        }
        fonts.WriteFile("fonts.dir", list);
    }
    const ScreenOfItsOwn screen(font.files.empty() ? std::string() : fonts.Path().string());
    ASSERT_FALSE(screen.Display().empty()) << "Xvfb did not start";

    std::string widest; // the widest characters of the faces, in UTF-8
    while (widest.size() < 240)
        widest += "W@M\xC3\x86m\xE2\x80\xA0\xE2\x80\xA6\xE2\x80\xB0\xE2\x84\xA2";
    std::string letters;
    for (int i = 0; i < 121; ++i)
        letters += static_cast<char>('a' + i % 26);
    std::string notUtf8 = "dir";
    for (int i = 0; i < 20; ++i)
        notUtf8 += "\xFF\xFE";
    notUtf8 += "name";
    const struct
    {
        const char* what;
        std::string folder;
    } folders[] = {
        {"a folder name of 121 letters", letters},
        {"folder names of \"w\"", std::string(121, 'w') + "/" + std::string(121, 'w')},
        {"a folder name of the widest characters", widest},
        {"a folder name that is no UTF-8", letters + "/" + notUtf8},
    };
    std::ifstream in(fs::path(ZEPHON_BUILD_DIR) / "ZephonPuzzle.grp", std::ios::binary);
    std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pack.resize(pack.size() / 2);
    for (const auto& f : folders)
    {
        SCOPED_TRACE(f.what);
        TempFolder folder;
        const fs::path place = folder.Path() / "home/annabelle-marie/Games" / f.folder;
        fs::create_directories(place);
        std::error_code linked;
        fs::create_hard_link(ZEPHON_PROGRAM, place / "zephon", linked);
        if (linked)
            fs::copy_file(ZEPHON_PROGRAM, place / "zephon");
        fs::copy_file(fs::path(ZEPHON_BUILD_DIR) / "Localisation.lbm", place / "Localisation.lbm");
        std::ofstream(place / "ZephonPuzzle.grp", std::ios::binary) << pack;

        std::atomic<bool> ended = false;
        BoxSeen box;
        std::thread player([&] { box = CloseTheBoxWhenItShows(screen.Display(), ended); });
        const EndedRun run = RunToItsEnd(place, {},
                                         {{"DISPLAY", screen.Display()},
                                          {"SDL_VIDEODRIVER", ""},
                                          {"WAYLAND_DISPLAY", ""},
                                          {"LC_ALL", "C.UTF-8"}});
        ended = true;
        player.join();

        ASSERT_TRUE(box.shown)
            << "no box showed (SDL's box needs an X font of 12 points, such as xfonts-base's); stderr:\n"
            << run.stderrText;
        EXPECT_EQ(box.screenWidth, 1024);
        EXPECT_GE(box.x, 0) << "the box is " << box.width << " pixels wide";
        EXPECT_LE(box.x + box.width, box.screenWidth)
            << "the box is " << box.width << " pixels wide at x " << box.x;
        RecordProperty(std::string("box of ") + f.what,
                       std::to_string(box.width) + "x" + std::to_string(box.height) + "+" +
                           std::to_string(box.x) + "+" + std::to_string(box.y));
        EXPECT_TRUE(run.endedByItself);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.stderrText.find("zephon: The game's data file " +
                                      plat::TerminalText((place / "ZephonPuzzle.grp").string()) +
                                      " is damaged: "),
                  std::string::npos)
            << run.stderrText;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProgramSmoke, FatalBoxOnScreenTest,
    testing::Values(BoxFont{"TheServersOwnFonts", {}},
                    BoxFont{"LucidaBright", {"lubR12-ISO8859-1.pcf.gz", "lubR12.pcf.gz"}},
                    BoxFont{"Helvetica", {"helvR12-ISO8859-1.pcf.gz", "helvR12.pcf.gz"}}),
    [](const testing::TestParamInfo<BoxFont>& info) { return std::string(info.param.name); });

} // namespace
