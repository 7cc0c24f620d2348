// Documents beside the real program damaged as disks, copies and editors damage files (cut short,
// emptied, a bit flipped, replaced by text): each is said once on standard error with why, the
// pack's copy stands in, and the menu comes up as it always does, its greeting and buttons written.
#include "core/file_functions.h"
#include "core/group_file.h"
#include "render/font_cache.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/piped_stderr.h"
#include "tests/zephon/program_run.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace program_run;

class DamagedDocumentsTest : public ProgramRunTest
{
  protected:
    // The bytes of a document of the built pack.
    std::string Packed(const std::string& file)
    {
        CGroupFile pack;
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(pack.Open("ZephonPuzzle.grp") && pack.ReadFile(GetExeFolder() + file, bytes)) << file;
        return std::string(bytes.begin(), bytes.end());
    }
};

struct Damage
{
    const char* file; // beside the program, as in the pack
    const char* how;
    const char* why; // the words in the brackets
};

} // namespace

TEST_F(DamagedDocumentsTest, EachIsSaidOnceAndThePacksCopyServesTheMenu)
{
    const char* const kChecksum = "its checksum does not match its contents";
    const Damage damages[] = {
        {"Fonts/AllFonts.lbm", "cut", kChecksum},
        {"Fonts/Caption.lbm", "flipped", kChecksum},
        {"Fonts/Body.lbm", "empty", "it is empty"},
        {"AllEntities.lbm", "garbage", kChecksum},
        {"Sound/AllSounds.lbm", "flipped", kChecksum},
        {"Levels/Stats.lbm", "cut", kChecksum},
        {"Scenes/StartUp.lbm", "garbage", kChecksum},
        {"Entities/Menu/Main.lbm", "cut", kChecksum},
        {"Models/Menu/Background.lbm", "empty", "it is empty"},
    };
    for (const Damage& d : damages)
    {
        std::string bytes = Packed(d.file);
        const std::string how = d.how;
        if (how == "cut")
            bytes.resize(bytes.size() / 2);
        else if (how == "empty")
            bytes.clear();
        else if (how == "flipped")
            bytes[bytes.size() / 2] ^= 0x10;
        else
            bytes = "<Document>edited as text</Document>\n";
        exe.WriteFile(d.file, bytes);
    }
    KnownPlayer("Zoe");

    std::string greeting;
    bool captionFont = false;
    PipedStderr errors;
    const RunResult run = RunScript(*this,
                                    [&](ProbeGame&, FakeInputBackend&, int)
                                    {
                                        if (CurrentDialog() != "Main" || Fading())
                                            return false;
                                        greeting = Greeting();
                                        std::string file;
                                        captionFont =
                                            CFontCache::Instance()->GetFontFileName("Caption", file);
                                        return true;
                                    });
    const std::string said = errors.Text();

    EXPECT_EQ(run.code, 0);
    EXPECT_NE(greeting.find("Zoe"), std::string::npos) << greeting;
    EXPECT_TRUE(captionFont) << "the buttons' font is not listed";
    const std::string pack = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    for (const Damage& d : damages)
    {
        const std::string line = "zephon: " + (exe.Path() / d.file).string() + " is damaged (" + d.why +
                                 "); the copy in " + pack + " is used instead.\n";
        EXPECT_NE(said.find(line), std::string::npos) << "stderr lacks \"" << line << "\":\n" << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "said twice: " << line;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), std::ssize(damages)) << said;
    EXPECT_EQ(MissingThings(log), std::vector<std::string>());
}
