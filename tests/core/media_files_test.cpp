// Media read loose first, then from the pack, with a stand-in decoder: the places tried in order
// (every path's loose file, then every path's entry), what each refused place is said as, and a
// needed medium that loads from no place handed to the failure handler instead, naming each place
// and why; a place not tried for the program's own reasons is nothing to say.
#include "core/group_file.h"
#include "core/media_files.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class MediaFilesTest : public testing::Test
{
  protected:
    MediaFilesTest() { Reset(); }
    ~MediaFilesTest() override { Reset(); }
    static void Reset()
    {
        CMediaFiles::DestroyInstance();
        CGroupFile::DestroyInstance();
    }

    void Pack(const std::vector<std::pair<std::string, std::string>>& files)
    {
        WritePack((exe.Path() / "ZephonPuzzle.grp").string(), files);
        ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    }

    // Loads the paths with a decoder that takes "good" and refuses the rest as "not good" (or,
    // for "untried", as not tried at all); the places it was given, in order, into `tried`.
    bool Load(const std::vector<std::string>& paths, tMediaPlace* used = nullptr)
    {
        static const tMediaKind kKind{"it is left out", true, true};
        return CMediaFiles::Instance()->Load(
            paths, kKind,
            [this](const tMediaPlace& place, std::string& why)
            {
                const std::string bytes(place.m_Bytes.begin(), place.m_Bytes.end());
                tried.push_back((place.m_bPacked ? "pack:" : "loose:") + place.m_sPath);
                if (bytes == "good")
                    return true;
                if (bytes != "untried")
                    why = "not good";
                return false;
            },
            used);
    }

    std::string Host(const std::string& relative) const { return (exe.Path() / relative).string(); }
    std::string PackName() const { return "the data file " + Host("ZephonPuzzle.grp"); }

    TempExeFolder exe;
    std::vector<std::string> tried;
    std::vector<std::string> failures;
};

TEST_F(MediaFilesTest, EveryLooseFileFirstThenEveryEntryAndEachRefusedPlaceIsSaidWithWhatWasUsed)
{
    exe.WriteFile("Textures/Ball.dds", "garbage");
    exe.WriteFile("Textures/Ball.png", "");
    Pack({{"Textures/Ball.dds", "garbage"}, {"Textures/Ball.png", "good"}});
    testing::internal::CaptureStderr();
    tMediaPlace used;
    ASSERT_TRUE(Load({"Z:\\Textures\\Ball.dds", "Z:\\Textures\\Ball.png"}, &used));
    ASSERT_TRUE(Load({"Z:\\Textures\\Ball.dds", "Z:\\Textures\\Ball.png"}));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tried, (std::vector<std::string>{"loose:Z:\\Textures\\Ball.dds", "pack:Z:\\Textures\\Ball.dds",
                                               "pack:Z:\\Textures\\Ball.png", "loose:Z:\\Textures\\Ball.dds",
                                               "pack:Z:\\Textures\\Ball.dds", "pack:Z:\\Textures\\Ball.png"}))
        << "an empty loose file is refused before the decoder sees it";
    EXPECT_TRUE(used.m_bPacked);
    EXPECT_EQ(std::string(used.m_Bytes.begin(), used.m_Bytes.end()), "good");
    const std::string instead = "Textures\\Ball.png in " + PackName() + " is used instead.\n";
    EXPECT_EQ(said, "zephon: " + Host("Textures/Ball.dds") + " is damaged (not good); " + instead + //
                        "zephon: " + Host("Textures/Ball.png") +
                        " is damaged (the file is empty); the copy in " + PackName() + " is used instead.\n" +
                        "zephon: the copy of Textures\\Ball.dds in " + PackName() +
                        " is damaged (not good); " + instead);
}

TEST_F(MediaFilesTest, ANeededMediumFromNoPlaceGoesToTheFailureHandlerNamingEachPlace)
{
    CMediaFiles* media = CMediaFiles::Instance();
    media->Need("Textures\\Balls.png", "the field's balls");
    media->Need("Fonts\\", "the game's texts");
    media->SetFailureHandler([this](const std::string& message) { failures.push_back(message); });
    exe.WriteFile("Textures/Balls.png", "garbage");
    exe.WriteFile("Textures/Tiles.png", "garbage");
    exe.WriteFile("Fonts/Small.png", "garbage");
    exe.WriteFile("Textures/Later.png", "untried");
    Pack({{"Fonts/Small.png", "garbage"}, {"Fonts/Large.png", "garbage"}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Load({"Z:\\Textures\\Balls.png"}));
    EXPECT_FALSE(Load({"Z:\\Fonts\\Small.png"}));
    EXPECT_FALSE(Load({"Z:\\Fonts\\Large.png"}));
    EXPECT_FALSE(Load({"Z:\\Fonts\\Normal.png"}));
    // Not needed: said as any other; not tried: nothing at all.
    EXPECT_FALSE(Load({"Z:\\Textures\\Tiles.png"}));
    media->Need("Textures\\Later.png", "the later one");
    EXPECT_FALSE(Load({"Z:\\Textures\\Later.png"}));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(failures,
              (std::vector<std::string>{
                  "Textures\\Balls.png (the field's balls) cannot be loaded:\n" + Host("Textures/Balls.png") +
                      " is damaged (not good),\nand " + PackName() + " holds no copy of it.",
                  "Fonts\\Small.png (the game's texts) cannot be loaded:\n" + Host("Fonts/Small.png") +
                      " is damaged (not good),\nand its copy in " + PackName() + " is damaged (not good).",
                  "Fonts\\Large.png (the game's texts) cannot be loaded:\nits copy in " + PackName() +
                      " is damaged (not good).",
                  "Fonts\\Normal.png (the game's texts) cannot be loaded:\nthere is no Fonts\\Normal.png "
                  "beside the program or in " +
                      PackName() + ".",
              }));
    EXPECT_EQ(said, "zephon: " + Host("Textures/Tiles.png") + " is damaged (not good); it is left out.\n")
        << "a needed medium's failure is said by the fatal message alone";
}

} // namespace
