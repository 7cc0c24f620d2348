// The players' files refused at the start (read before the window exists) are said to the player
// in the game's own warning box once the game's first picture is on the screen, one paragraph a
// file, and only once.
#include "app/failed_save.h"
#include "app/user_file_read.h"
#include "tests/support/temp_folder.h"
#include "tests/zephon/game_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

class RefusedPlayersFilesTest : public GameFixture
{
  protected:
    void SetUp() override
    {
        // The per-user folder of this run (the test's end puts the variable back).
        setenv("XDG_DATA_HOME", (data.Path() / Folder()).c_str(), 1);
        data.WriteFile(Folder() + kProfiles, "not a compact binary document");
        data.WriteFile(Folder() + kHighScores, "");
        TakeUserFileNoticesForScreen(); // only this run's
        GameFixture::SetUp();
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        ForgetFailedSaves();
    }

    // Where in `data` the per-user folder is ("" or "name/").
    virtual std::string Folder() const { return ""; }

    static constexpr const char* kProfiles = "Tarvik Games/Zephon Puzzle/Profiles/Profiles.lbm";
    static constexpr const char* kHighScores = "Tarvik Games/Zephon Puzzle/HighScores/HighScores.lbm";
    TempFolder data; // $XDG_DATA_HOME
};

} // namespace

TEST_F(RefusedPlayersFilesTest, AreSaidInAWarningBoxOverTheGamesFirstPicture)
{
    struct Box
    {
        std::string caption, text;
        plat::MessageBoxIcon icon;
    };
    std::vector<Box> shown;
    plat::SetMessageBoxHook(
        [&](const std::string& caption, const std::string& text, plat::MessageBoxIcon icon)
        {
            shown.push_back({caption, text, icon});
            game->steps.push_back("Box");
        });
    Start();
    EXPECT_TRUE(shown.empty()) << "the window has drawn nothing yet";
    for (int i = 0; i < 4; ++i)
    {
        Advance(2);
        ASSERT_EQ(game->Render3DEnvironment(), 0);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Zephon Puzzle");
    EXPECT_EQ(shown[0].icon, plat::MessageBoxIcon::Warning);
    EXPECT_EQ(shown[0].text,
              "The profiles file \"" + (data.Path() / kProfiles).string() +
                  "\" is damaged; it was kept as \"Profiles.lbm.bad\" and the game starts with no "
                  "players.\n\nThe high-score file \"" +
                  (data.Path() / kHighScores).string() +
                  "\" is damaged; it was kept as \"HighScores.lbm.bad\" and the game starts with an "
                  "empty high-score table.");
    // Over the first picture, between two steps.
    const auto box = std::find(game->steps.begin(), game->steps.end(), "Box");
    ASSERT_NE(box, game->steps.end());
    EXPECT_NE(std::find(game->steps.begin(), box, "Render"), box);
    EXPECT_EQ(*(box - 1), "FrameMove");
    EXPECT_EQ(game->m_iPauseCount, 0);

    game->m_pWindow->PostMessage(plat::wm::Close);
    EXPECT_EQ(game->Run(), 0);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(data.ReadFile(std::string(kProfiles) + ".bad"), "not a compact binary document");
    EXPECT_TRUE(data.Exists(kProfiles)) << "the close saved a new one beside it";
}

// A per-user folder under a name of letters the box's Windows-1252 lacks and a byte that is no
// UTF-8.
class RefusedPlayersFilesUnderAnyNameTest : public RefusedPlayersFilesTest
{
  protected:
    std::string Folder() const override { return "\xD0\x9F\xD1\x91\xD1\x82\xD1\x80\xFF/"; } // "Пётр" and 0xFF
};

TEST_F(RefusedPlayersFilesUnderAnyNameTest, NameTheFolderWithEveryCharacterAndByteOfItsPath)
{
    // The box names the folder as the fatal box names a path, each such letter as the bytes of its
    // UTF-8 ("\xD0\x9F") and the byte as "\xFF", so that the folder named is the one on disk.
    std::vector<std::string> texts;
    plat::SetMessageBoxHook([&](const std::string&, const std::string& text, plat::MessageBoxIcon)
                            { texts.push_back(text); });
    Start();
    for (int i = 0; i < 4; ++i)
    {
        Advance(2);
        ASSERT_EQ(game->Render3DEnvironment(), 0);
    }
    const std::string shown = data.Path().string() + "/\\xD0\\x9F\\xD1\\x91\\xD1\\x82\\xD1\\x80\\xFF/";
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0],
              "The profiles file \"" + shown + kProfiles +
                  "\" is damaged; it was kept as \"Profiles.lbm.bad\" and the game starts with no "
                  "players.\n\nThe high-score file \"" +
                  shown + kHighScores +
                  "\" is damaged; it was kept as \"HighScores.lbm.bad\" and the game starts with an "
                  "empty high-score table.");
    EXPECT_EQ(data.ReadFile(Folder() + kProfiles + ".bad"), "not a compact binary document");
    game->m_pWindow->PostMessage(plat::wm::Close);
    EXPECT_EQ(game->Run(), 0);
}
