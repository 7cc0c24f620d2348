// Documents beside the real program damaged as disks, copies and editors damage files (cut short,
// emptied, a bit flipped, replaced by text), or that decode but hold none of what the game reads
// from them (a font list naming no font, a font without glyphs, the main menu without parts, a
// sound list naming no sound, level statistics without a level): each is said once on standard
// error with why, the pack's copy stands in, and the menu comes up as it always does, its greeting
// and buttons written. A font that no copy gives ends the run on the fatal message.
#include "core/file_functions.h"
#include "core/group_file.h"
#include "entities/entity_manager.h"
#include "game/field/level_manager.h"
#include "media/music_manager.h"
#include "platform/message_box.h"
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

namespace
{

// A document beside the program that decodes but holds nothing its reader reads.
struct HoldsNothing
{
    const char* file; // beside the program, as in the pack
    const char* text; // its text XML
    const char* why;  // the words in the brackets
};

// What the menu's run read from each of those documents, taken while the menu is up.
struct WhatWasRead
{
    std::string greeting;
    bool captionListed = false;
    float captionWidth = 0;     // of "Play" in the buttons' font
    std::size_t registered = 0; // entities of the registry
    std::size_t sounds = 0;
    int levelOneColours = -1; // without the level's statistics: -1
};

} // namespace

TEST_F(DamagedDocumentsTest, OneThatHoldsNothingTheGameReadsIsSaidAsDamagedAndThePacksCopyServes)
{
    const HoldsNothing empties[] = {
        {"Fonts/AllFonts.lbm", "<AllFonts/>", "it names no font"},
        {"Fonts/Caption.lbm", R"(<Font><Image FileName="Caption.png"/><Letters/></Font>)",
         "it has no glyphs"},
        {"AllEntities.lbm", R"(<AllEntities><Entity Name="Nameless"/></AllEntities>)", "it names no entity"},
        {"Entities/Menu/Main.lbm", R"(<Entity Name="MainDialog"><AIList/></Entity>)",
         "it has no model, text, sub-entity or AI"},
        {"Sound/AllSounds.lbm", "<AllSounds/>", "it names no sound"},
        {"Levels/Stats.lbm", R"(<LevelsStats><Episode Number="1"/></LevelsStats>)", "it holds no level"},
    };
    for (const HoldsNothing& e : empties)
        exe.WriteFile(e.file, LbmFromText(e.text));
    KnownPlayer("Zoe");

    WhatWasRead read;
    PipedStderr errors;
    const RunResult run =
        RunScript(*this,
                  [&](ProbeGame&, FakeInputBackend&, int)
                  {
                      if (CurrentDialog() != "Main" || Fading())
                          return false;
                      read.greeting = Greeting();
                      std::string file;
                      read.captionListed = CFontCache::Instance()->GetFontFileName("Caption", file);
                      read.captionWidth =
                          CFontCache::Instance()->GetFont("Caption")->GetTextExtent("Play", 1, 1).fWidth;
                      read.registered = enEntityManager::Instance()->GetRegistry().size();
                      read.sounds = GetMusicManager()->m_Sounds.size();
                      if (const CLevelStats* level = CLevelManager::Instance()->GetLevelStats(0, 0))
                          read.levelOneColours = level->iNumColors;
                      return true;
                  });
    const std::string said = errors.Text();

    EXPECT_EQ(run.code, 0);
    // The menu, not the new player's page, and for the player who is there.
    EXPECT_NE(read.greeting.find("Zoe"), std::string::npos) << read.greeting;
    EXPECT_TRUE(read.captionListed) << "the buttons' font is not listed";
    EXPECT_GT(read.captionWidth, 0) << "the buttons' font draws nothing";
    EXPECT_GT(read.registered, 0u);
    EXPECT_GT(read.sounds, 0u) << "every sound is dropped";
    EXPECT_EQ(read.levelOneColours, 4) << "level 1 is not played with its own colours";
    const std::string pack = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    for (const HoldsNothing& e : empties)
    {
        const std::string line = "zephon: " + (exe.Path() / e.file).string() + " is damaged (" + e.why +
                                 "); the copy in " + pack + " is used instead.\n";
        EXPECT_NE(said.find(line), std::string::npos) << "stderr lacks \"" << line << "\":\n" << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "said twice: " << line;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), std::ssize(empties)) << said;
    EXPECT_EQ(MissingThings(log), std::vector<std::string>());
}

namespace
{

// A font document beside the program that holds nothing over a pack copy that cannot be read.
struct NoGoodFont
{
    const char* name;
    const char* file;
    const char* text;
    const char* says; // what the fatal message begins with
    const char* why;
};

void PrintTo(const NoGoodFont& c, std::ostream* out)
{
    *out << c.name;
}

class NoGoodFontTest : public DamagedDocumentsTest, public testing::WithParamInterface<NoGoodFont>
{
};

} // namespace

// With no good copy anywhere the font is as one that cannot be read: the run ends on the fatal
// message naming both copies and why, rather than showing blank buttons.
TEST_P(NoGoodFontTest, EndsTheRunOnTheFatalMessage)
{
    const NoGoodFont& c = GetParam();
    exe.WriteFile(c.file, LbmFromText(c.text));
    std::string pack = exe.ReadFile("ZephonPuzzle.grp");
    ASSERT_TRUE(FlipBitInPackEntry(pack, c.file));
    exe.WriteFile("ZephonPuzzle.grp", pack);
    KnownPlayer("Zoe");
    std::vector<std::string> boxes;
    plat::SetMessageBoxHook([&](const std::string&, const std::string& text, plat::MessageBoxIcon)
                            { boxes.push_back(text); });

    bool menu = false;
    const RunResult run = RunScript(
        *this,
        [&](ProbeGame&, FakeInputBackend&, int) { return menu = CurrentDialog() == "Main" && !Fading(); },
        600);
    plat::SetMessageBoxHook(nullptr);

    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(menu) << "the menu came up";
    ASSERT_EQ(boxes.size(), 1u);
    const std::string looseWords = (exe.Path() / c.file).string() + " is damaged (" + c.why + "),\n" +
                                   "and its copy in the data file " +
                                   (exe.Path() / "ZephonPuzzle.grp").string() + " is damaged (";
    EXPECT_EQ(boxes[0].rfind("Could not load required media.\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(std::string(c.says) + looseWords), std::string::npos)
        << "the box lacks \"" << c.says << looseWords << "\":\n"
        << boxes[0];
}

INSTANTIATE_TEST_SUITE_P(
    DamagedDocuments, NoGoodFontTest,
    testing::Values(NoGoodFont{"FontList", "Fonts/AllFonts.lbm", "<AllFonts/>",
                               "The font list (Fonts\\AllFonts.lbm) cannot be loaded:\n", "it names no font"},
                    NoGoodFont{"FontDescription", "Fonts/Caption.lbm",
                               R"(<Font><Image FileName="Caption.png"/><Letters/></Font>)",
                               "The font \"Caption\" (Fonts\\Caption.lbm) cannot be loaded:\n",
                               "it has no glyphs"}),
    [](const testing::TestParamInfo<NoGoodFont>& info) { return std::string(info.param.name); });
