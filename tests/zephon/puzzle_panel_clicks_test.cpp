// A click on the picture puzzle's panel is the panel's alone. The real program plays on an X
// server of its own and is played with that server's own pointer (xdotool), as a player's mouse
// plays it: a saved game resumed at its level's puzzle, the panel at the bottom and at the top,
// a click on each of its buttons with no piece selected. What the board selected is read from
// the window's pixels: a selected piece has a gold frame, a piece out of place a dark one.
#include "core/broker.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "platform/host_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/zephon/screen_of_its_own.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace puzzle_panel_clicks
{

namespace fs = std::filesystem;

// The board of "Puzzle01": 5 columns by 4 rows on the 640 by 480 screen, frames 3 wide.
constexpr int kRows = 4, kColumns = 5;
constexpr float kCellWidth = 128, kCellHeight = 120, kFrame = 3;
// Where the panel's buttons stand on the screen, the panel at the bottom (at the top they stand
// kTravel higher; its ground is turned over there): the arrow, the hint and the menu.
constexpr float kArrowX = 62, kHintX = 430, kMenuX = 560;
constexpr float kArrowY = 440, kButtonY = 430, kTravel = 400;
constexpr float kHintBarEndX = 475; // the hint's bar, 20 below the panel's middle line at both edges
// The bands of the screen the panel never covers at rest, and where it stands (y 385 to 480 at
// the bottom, 0 to 95 at the top).
constexpr float kOpenTop = 100, kOpenBottom = 380;

// A saved game at level 5 whose level was won: resumed with /loadautosave, the game goes
// straight on with that level's picture puzzle ("Puzzle01"). Every help balloon has been read,
// so that none comes over the board.
void SaveAGameAtItsPuzzle(const fs::path& folder)
{
    fs::create_directories(folder);
    plat::MapDrive('P', folder.string());
    SetUserFolder("P:\\");
    gaGameManager::Register();
    gaGameManager* game = GetGameManager();
    game->m_iLevel = 5;
    CBroker::Instance()->SetIntSubParameter("Game\\iLives", 3);
    for (int i = 0; i < CBaloonHelp::kCount; ++i)
        CBaloonHelp::Instance()->MarkDone(i);
    game->SaveProfile("Pia");
    ASSERT_FALSE(game->m_Profiles.empty());
    game->m_Profiles.front()->AddChild("GameLogic")->SetBoolValue("bPuzzleActive", true);
    game->m_sLastActiveProfile = "Pia";
    EXPECT_TRUE(game->SaveProfiles());
    enGameManager::s_pInstance->DestroyInstance();
    CBroker::DestroyInstance();
    CBaloonHelp::Instance()->ResetAll();
    SetUserFolder("");
    plat::MapDrive('P', "");
}

// A picture of the game's window, read in the screen's 640 by 480 units.
struct Picture
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;

    bool Empty() const { return pixels.empty(); }
    std::uint32_t At(float x, float y) const
    {
        const int column = std::clamp(static_cast<int>(x * width / 640.0f), 0, width - 1);
        const int row = std::clamp(static_cast<int>(y * height / 480.0f), 0, height - 1);
        return pixels[static_cast<std::size_t>(row) * width + column];
    }
};

bool Gold(std::uint32_t rgb)
{
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return r >= 200 && g >= 120 && g <= 200 && b <= 90;
}

// Whether the piece at `row`, `column` shows the gold frame of the selection (or of a swap's
// target): most of its right edge, where the panel never covers it, is gold.
// Gold, or gold dimmed (under the pause menu's shade): red well over green well over blue.
bool GoldHue(std::uint32_t rgb)
{
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return r >= 90 && r > g + 25 && g > b + 25;
}

bool FramedGold(const Picture& picture, int row, int column, bool (*gold)(std::uint32_t) = Gold)
{
    const float x = (column + 1) * kCellWidth - kFrame / 2;
    const float top = std::max(row * kCellHeight + 2 * kFrame, kOpenTop);
    const float bottom = std::min((row + 1) * kCellHeight - 2 * kFrame, kOpenBottom);
    int hits = 0, all = 0;
    for (float y = top; y <= bottom; y += 1.0f, ++all)
        hits += gold(picture.At(x, y));
    return all > 0 && hits * 10 >= all * 6;
}

std::string Framed(const Picture& picture, bool (*gold)(std::uint32_t) = Gold)
{
    std::string cells;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (FramedGold(picture, row, column, gold))
                cells += "(row " + std::to_string(row) + ", column " + std::to_string(column) + ") ";
    return cells;
}

class PuzzlePanelClicksTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!IsInstalled(tool))
                GTEST_SKIP() << tool << " is not installed (the Debian packages xvfb and xdotool)";
        screen = std::make_unique<ScreenOfItsOwn>("");
        ASSERT_FALSE(screen->Display().empty()) << "Xvfb did not start";
        const fs::path build = ZEPHON_BUILD_DIR;
        fs::copy_file(ZEPHON_PROGRAM, folder.Path() / "zephon");
        for (const char* data : {"Localisation.lbm", "ZephonPuzzle.grp"})
            fs::copy_file(build / data, folder.Path() / data);
        ASSERT_NO_FATAL_FAILURE(SaveAGameAtItsPuzzle(home.Path() / "data/Tarvik Games/Zephon Puzzle"));
        home.WriteFile("config/Tarvik Games/Zephon Puzzle/settings.ini", "FullScreen=0\nWidth=800\nHeight=600\n");
        ASSERT_TRUE(Start({"/loadautosave"}));
        window = WaitForWindow(screen->Display(), 640, 120, [this] { return Running(); });
        ASSERT_NE(window.id, 0u) << "no window within two minutes; stderr:\n" << Stderr();
        // The input focus, which a desktop's window manager gives a new window (without it the
        // game holds itself paused as a window in the background does).
        ASSERT_TRUE(RunOnDisplay(screen->Display(), {"xdotool", "windowfocus", "--sync", std::to_string(window.id)}));
    }

    void TearDown() override
    {
        if (pid > 0)
        {
            kill(pid, SIGTERM);
            int status = 0;
            for (int i = 0; i < 600 && waitpid(pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (waitpid(pid, &status, WNOHANG) == 0)
            {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
    }

    // Starts the program of the folder on the screen, its per-user folders under `home` and its
    // standard error in a file.
    bool Start(const std::vector<std::string>& words)
    {
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable)
        {
            const std::string text = *variable;
            bool replaced = false;
            for (const char* name : {"DISPLAY=", "SDL_VIDEODRIVER=", "WAYLAND_DISPLAY=", "HOME=", "XDG_DATA_HOME=",
                                     "XDG_CONFIG_HOME=", "SDL_AUDIODRIVER="})
                replaced = replaced || text.rfind(name, 0) == 0;
            if (!replaced)
                environment.push_back(text);
        }
        environment.push_back("DISPLAY=" + screen->Display());
        environment.push_back("HOME=" + home.Path().string());
        environment.push_back("XDG_DATA_HOME=" + (home.Path() / "data").string());
        environment.push_back("XDG_CONFIG_HOME=" + (home.Path() / "config").string());
        environment.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = {(folder.Path() / "zephon").string()};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, (home.Path() / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
        pid_t child = 0;
        const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        pid = spawned ? child : 0;
        return spawned;
    }

    bool Running()
    {
        int status = 0;
        return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
    }

    std::string Stderr() const
    {
        std::ifstream in(home.Path() / "stderr.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Picture Grab() const
    {
        Picture picture;
        picture.pixels = WindowPicture(screen->Display(), window.id, picture.width, picture.height);
        return picture;
    }

    // Waits up to `seconds` for the window to show what `shows` looks for; the last picture.
    Picture WaitFor(const std::function<bool(const Picture&)>& shows, int seconds, bool* found)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        Picture picture;
        *found = false;
        while (std::chrono::steady_clock::now() < deadline && Running())
        {
            picture = Grab();
            if (!picture.Empty() && shows(picture))
            {
                *found = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return picture;
    }

    // The player's hand: the pointer to a point of the 640 by 480 screen and a click of `button`
    // (1 left, 3 right) there at once, as a quick hand or a tap on a touch screen does.
    bool Click(float x, float y, int button = 1)
    {
        const int column = static_cast<int>(x * window.width / 640.0f);
        const int row = static_cast<int>(y * window.height / 480.0f);
        return RunOnDisplay(screen->Display(), {"xdotool", "mousemove", "--window", std::to_string(window.id),
                                                std::to_string(column), std::to_string(row), "click",
                                                std::to_string(button)});
    }

    std::unique_ptr<ScreenOfItsOwn> screen;
    TempFolder folder, home;
    int pid = 0;
    WindowSeen window;
};

// The panel at rest at one edge and not at the other: points of its ground (turned over at the
// top) where they lie at rest there, away from its buttons, which light up under the pointer.
bool PanelAt(const Picture& picture, bool bottom)
{
    const auto near = [](std::uint32_t rgb, std::uint32_t want)
    {
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>(rgb >> shift & 0xFF) - static_cast<int>(want >> shift & 0xFF)) > 8)
                return false;
        return true;
    };
    const struct
    {
        float x, y;
        std::uint32_t rgb;
    } ground[] = {{100, 455, 0xF7F7F4}, {150, 455, 0xF2F5F7}, {100, 420, 0xF8F8F4}, {250, 400, 0xA3C5EC},
                  {560, 400, 0xA3C5EC}};
    const auto at = [&](bool atBottom)
    {
        for (const auto& g : ground)
            if (!near(picture.At(g.x, atBottom ? g.y : 480 - g.y), g.rgb))
                return false;
        return true;
    };
    return at(bottom) && !at(!bottom);
}

// Whether the pause menu shows: its Options button stands there.
constexpr float kOptionsY = 240;
bool MenuShown(const Picture& picture)
{
    for (float x : {250.0f, 390.0f})
    {
        const std::uint32_t rgb = picture.At(x, kOptionsY);
        if (std::abs(static_cast<int>(rgb >> 16) - 0x36) > 12 || std::abs(static_cast<int>(rgb >> 8 & 0xFF) - 0x85) > 12 ||
            std::abs(static_cast<int>(rgb & 0xFF) - 0xE5) > 12)
            return false;
    }
    return true;
}

TEST_F(PuzzlePanelClicksTest, AClickOnEachOfThePanelsButtonsSelectsNoPiece)
{
    bool found = false;
    // The pieces flown in and the panel come to rest at the bottom (twice in a row: not passing).
    Picture before = WaitFor([](const Picture& p) { return PanelAt(p, true); }, 240, &found);
    ASSERT_TRUE(found) << "the puzzle's panel did not come to the bottom; stderr:\n" << Stderr();
    before = WaitFor([](const Picture& p) { return PanelAt(p, true); }, 60, &found);
    ASSERT_EQ(Framed(before), "") << "a piece is framed before any click";

    bool bottom = true;
    // The arrow sends the panel to the other edge: the sign that every click before it was taken.
    const auto arrow = [&](const char* what)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(Click(kArrowX, bottom ? kArrowY : kArrowY - kTravel));
        bottom = !bottom;
        const Picture after = WaitFor([&](const Picture& p) { return PanelAt(p, bottom); }, 60, &found);
        ASSERT_TRUE(found) << "the panel did not go to the " << (bottom ? "bottom" : "top");
        EXPECT_EQ(Framed(after), "") << "framed by a click on the panel";
    };
    arrow("the arrow, the panel at the bottom");
    arrow("the arrow, the panel at the top");

    // The hint, once full: its swap frames two pieces, and no frame stays once it is over. Clicked
    // again while it fills anew, it does nothing to the board.
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(bottom ? "the hint, the panel at the bottom" : "the hint, the panel at the top");
        const float y = bottom ? kButtonY : kButtonY - kTravel;
        // Full: the bar beneath the button gold to its right end.
        const auto full = [&](const Picture& p) { return Gold(p.At(kHintBarEndX, bottom ? 460 : 460 - kTravel)); };
        WaitFor(full, 120, &found);
        ASSERT_TRUE(found) << "the hint did not fill";
        // The bar looks full a little before the button is enabled: once more while it stays full.
        for (int tries = 0; tries < 10 && full(Grab()); ++tries)
        {
            ASSERT_TRUE(Click(kHintX, y));
            WaitFor([&](const Picture& p) { return !full(p); }, 5, &found);
        }
        WaitFor([&](const Picture& p) { return !full(p) && Framed(p).empty(); }, 60, &found);
        ASSERT_TRUE(found) << "the hint was not used, or its swap left a frame";
        ASSERT_TRUE(Click(kHintX, y)); // while it fills
        arrow("the arrow after the hint");
    }

    // The menu: the pause menu over the shaded game, where the piece under the menu button
    // still shows its frame's colour at its right edge, by the screen's edge.
    SCOPED_TRACE("the menu, the panel at the bottom");
    ASSERT_TRUE(bottom);
    before = Grab();
    ASSERT_EQ(Framed(before, GoldHue), "") << "a piece is framed before the menu";
    ASSERT_TRUE(Click(kMenuX, kButtonY));
    const Picture paused = WaitFor(MenuShown, 60, &found);
    ASSERT_TRUE(found) << "the pause menu did not show";
    EXPECT_FALSE(FramedGold(paused, kRows - 1, kColumns - 1, GoldHue)) << "framed by a click on the panel's menu";

}

} // namespace puzzle_panel_clicks
