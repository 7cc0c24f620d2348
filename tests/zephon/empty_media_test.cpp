// Models that read as holding no mesh and a film that is another kind of file, beside the real
// program: a loose model of its header alone or cut inside its opening comment is damaged, said
// once on standard error, and the pack's copy draws the menu and the field; a film of another kind
// is said as a damaged film is; a model the field needs whose copy in the pack holds no mesh ends
// the run on the fatal message.
#include "game/field/ai_game_logic.h"
#include "platform/message_box.h"
#include "render/x_model_manager.h"
#include "tests/support/damaged_media.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/piped_stderr.h"
#include "tests/support/video_fixture.h"
#include "tests/zephon/program_run.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using namespace program_run;

class EmptyMediaTest : public ProgramRunTest
{
  protected:
    // Plays from the menu into level 1 (Play, then Start on the help page); true once the field
    // plays. Ends the run when `atField` says so, or at once without it.
    RunResult PlayLevel(bool& fieldPlays, const std::function<void()>& atField = {})
    {
        enum
        {
            WaitMain,
            PressPlay,
            WaitHelpStart,
            PressStart,
            WaitField,
        } phase = WaitMain;
        Clicker clicker(*this);
        return RunScript(
            *this,
            [&](ProbeGame&, FakeInputBackend& input, int tick)
            {
                const std::string dialog = CurrentDialog();
                switch (phase)
                {
                case WaitMain:
                    if (dialog == "Main" && !Fading())
                        phase = PressPlay;
                    break;
                case PressPlay:
                    if (clicker.Click(input, tick, 320, 166))
                        phase = WaitHelpStart;
                    break;
                case WaitHelpStart:
                    if (dialog == "HelpStart" && !Fading())
                        phase = PressStart;
                    break;
                case PressStart:
                    if (clicker.Click(input, tick, 320, 392))
                        phase = WaitField;
                    break;
                case WaitField:
                    if (const CAIGameLogic* logic = CAIGameLogic::s_pInstance)
                        fieldPlays = !logic->m_bFirstTick && logic->m_bSlideInDone;
                    if (fieldPlays && atField)
                        atField();
                    return fieldPlays;
                }
                return false;
            });
    }
};

// Whether the X-model cache holds the tree of `file` ("models\game\diamond.x") with a mesh.
bool CachedWithAMesh(const std::string& file)
{
    for (const auto& [hash, item] : *CXModelManager::Instance())
        if (item.m_strFileName.size() >= file.size() &&
            item.m_strFileName.compare(item.m_strFileName.size() - file.size(), file.size(), file) == 0)
        {
            int meshes = 0;
            item.m_pFile->EnumMeshes([](CD3DMesh*, void* count) { return ++*static_cast<int*>(count) > 0; },
                                     &meshes);
            return meshes > 0;
        }
    return false;
}

} // namespace

TEST_F(EmptyMediaTest, LooseModelsOfNoMeshAndAFilmOfAnotherKindAreSaidOnceAndThePacksCopiesDraw)
{
    const struct
    {
        const char* file;
        Damage damage;
    } models[] = {
        {"Models/Game/Diamond.x", Damage::Cut}, // cut to half, inside its opening comment
        {"Models/Game/Cell.x", Damage::HeaderOnly},
        {"Models/Menu/Quad.x", Damage::BinaryHeaderOnly},
        {"Models/Game/HUD/TallBar.x", Damage::CutInComment},
    };
    for (const auto& m : models)
        PutDamaged(exe, m.file, StagedGameFile(m.file), m.damage);
    // A sound where the intro's film should be.
    std::filesystem::remove(exe.Path() / "Video/Intro.avi");
    WriteTestSound(exe.Path() / "Video/Intro.wav", 0.2);
    std::filesystem::rename(exe.Path() / "Video/Intro.wav", exe.Path() / "Video/Intro.avi");
    KnownPlayer("Zoe");

    bool fieldPlays = false;
    std::vector<std::string> withoutMesh;
    PipedStderr errors;
    const RunResult run = PlayLevel(fieldPlays,
                                    [&]
                                    {
                                        for (const char* file : {"models\\game\\diamond.x", "models\\game\\cell.x",
                                                                 "models\\menu\\quad.x",
                                                                 "models\\game\\hud\\tallbar.x"})
                                            if (!CachedWithAMesh(file))
                                                withoutMesh.push_back(file);
                                    });
    const std::string said = errors.Text();

    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(fieldPlays) << "the level did not start";
    EXPECT_EQ(withoutMesh, std::vector<std::string>()) << "the pack's copies are not the ones drawn";
    const std::string pack = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    std::vector<std::string> lines;
    for (const auto& m : models)
        lines.push_back("zephon: " + (exe.Path() / m.file).string() + " is damaged (it holds no mesh); the copy in " +
                        pack + " is used instead.\n");
    lines.push_back("zephon: " + (exe.Path() / "Video/Intro.avi").string() +
                    " cannot be played (it is WAV / WAVE, not AVI as its name says); the film is not shown.\n");
    for (const std::string& line : lines)
    {
        EXPECT_NE(said.find(line), std::string::npos) << "stderr lacks \"" << line << "\":\n" << said;
        EXPECT_EQ(said.find(line), said.rfind(line)) << "said twice: " << line;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), std::ssize(lines)) << said;
}

TEST_F(EmptyMediaTest, ANeededModelWhoseCopyInThePackHoldsNoMeshEndsTheRunOnTheFatalMessage)
{
    // The pack's tile model a header and blanks, as a maker that wrote it empty left it.
    std::string pack = exe.ReadFile("ZephonPuzzle.grp");
    ASSERT_TRUE(EditPackEntry(pack, "Models/Game/Diamond.x",
                              [](std::string& bytes)
                              {
                                  const std::size_t size = bytes.size();
                                  bytes = "xof 0302txt 0032\n";
                                  bytes.resize(size, ' ');
                              }));
    exe.WriteFile("ZephonPuzzle.grp", pack);
    KnownPlayer("Zoe");
    std::vector<std::string> boxes;
    plat::SetMessageBoxHook([&](const std::string&, const std::string& text, plat::MessageBoxIcon)
                            { boxes.push_back(text); });

    bool fieldPlays = false;
    const RunResult run = PlayLevel(fieldPlays);

    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(fieldPlays);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Could not load required media.\n", 0), 0u) << boxes[0];
    for (const std::string words : {"Models/Game/Diamond.x (the field's tiles) cannot be loaded:",
                                    "ZephonPuzzle.grp is damaged (it holds no mesh)."})
        EXPECT_NE(boxes[0].find(words), std::string::npos) << "the box lacks \"" << words << "\":\n" << boxes[0];
}
