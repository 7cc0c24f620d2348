// A damaged settings file that cannot be moved aside, through a whole run of the program: the
// start says it is left as it is, the game runs on the default window settings, and the close
// writes nothing over it (a refused save, said as one, and the run ends as one whose save
// failed). It cannot be moved when the folder refuses the rename (for the superuser too here),
// or when every name it would be kept under is taken; in that case the folder takes a new file,
// and only the rule that nothing is saved over a file left as it is keeps it.
#include "app/failed_save.h"
#include "core/user_notice.h"
#include "tests/support/permission_overrides.h"
#include "tests/zephon/program_run_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace
{

namespace fs = std::filesystem;

std::string SettingsBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How often `part` stands in `text`.
int TimesSaid(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class RefusedSettingsTest : public ProgramRunTest
{
  protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        ForgetSaidToUser();
        ForgetFailedSaves();
    }
    void TearDown() override
    {
        fs::permissions(Folder(), fs::perms::owner_all);
        ProgramRunTest::TearDown();
        ForgetSaidToUser();
        ForgetFailedSaves();
    }
    fs::path Folder() const { return config.Path() / "Tarvik Games/Zephon Puzzle"; }

    // Runs the program to its menu's first steps and closes it as a player does; its exit code.
    int RunAndClose()
    {
        return RunProgram(
            [](ProbeGame&, FakeInputBackend&, int tick)
            {
                if (tick == 20)
                    CMessagesBroker::Instance()->Post("ExitApplication");
            });
    }
};

} // namespace

TEST_F(RefusedSettingsTest, ADamagedFileThatCannotBeMovedAsideIsSaidAsNotKeptAndNotSavedOver)
{
    const fs::path file = Folder() / "settings.ini";
    const std::string damaged = "Width=800\n\x01 no equals sign\n";
    const struct
    {
        const char* how;
        std::function<void()> make;       // before the run
        bool withoutOverrides;            // the run refused what any user is refused
        std::function<void()> checkAfter; // what stands beside the file afterwards
    } ways[] = {
        {"the folder refuses the rename",
         [&] { fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec); }, true,
         [&] { EXPECT_FALSE(fs::exists(file.string() + ".bad")); }},
        {"every name to keep it under is taken",
         [&]
         {
             for (int n = 0; n < 1000; ++n)
                 std::ofstream(file.string() + (n == 0 ? ".bad" : ".bad." + std::to_string(n)))
                     << "kept " << n;
         },
         false, [&] { EXPECT_FALSE(fs::exists(file.string() + ".bad.1000")); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.how);
        fs::permissions(Folder(), fs::perms::owner_all);
        for (const fs::directory_entry& entry : fs::directory_iterator(Folder()))
            fs::remove(entry.path());
        std::ofstream(file, std::ios::binary) << damaged;
        way.make();
        ForgetSaidToUser();
        ForgetFailedSaves();

        testing::internal::CaptureStderr();
        int code = -1;
        {
            std::optional<NoPermissionOverrides> asAnyUser;
            if (way.withoutOverrides)
                asAnyUser.emplace();
            code = RunAndClose();
        }
        const std::string said = testing::internal::GetCapturedStderr();
        fs::permissions(Folder(), fs::perms::owner_all);

        EXPECT_EQ(code, 0);
        const std::string head = "zephon: the settings file \"" + file.string() + "\" ";
        EXPECT_EQ(
            TimesSaid(said, head + "is damaged and could not be moved aside; it is left as it is, the game "
                                   "starts with the default window settings and saves nothing over it in "
                                   "this run.\n"),
            1)
            << said;
        EXPECT_EQ(
            TimesSaid(said, head + "could not be saved: it is damaged and could not be moved aside; the copy "
                                   "saved before is kept.\n"),
            1)
            << said;
        EXPECT_EQ(TimesSaid(said, "settings.ini"), 2) << "nothing else is said of it: " << said;
        EXPECT_TRUE(AnySaveFailed()) << "the run ends as one whose save failed";
        EXPECT_EQ(SettingsBytes(file), damaged) << "the close wrote over it";
        way.checkAfter();
    }
}
