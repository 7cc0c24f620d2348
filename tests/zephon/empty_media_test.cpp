// Models that read as holding no mesh and a film that is another kind of file, beside the real
// program: a loose model of its header alone or cut inside its opening comment is damaged, said
// once on standard error, and the pack's copy draws the menu and the field; a film of another kind
// is said as a damaged film is; a model the field needs whose copy in the pack holds no mesh ends
// the run on the fatal message.
#include "game/field/ai_game_logic.h"
#include "platform/message_box.h"
#include "render/x_model_manager.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/piped_stderr.h"
#include "tests/support/video_fixture.h"
#include "tests/zephon/program_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
        return RunScript(*this,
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
// The game's own copy of the model `path` as the data step staged it for the pack, made into one
// that reads as holding no mesh: "half" (cut to half), "header" (its header line alone) or
// "binary header" (a binary file's header alone).
std::string ModelOfNoMesh(const std::string& path, const std::string& how)
{
    if (how == "binary header")
        return "xof 0302bin 0032";
    std::ifstream in(std::filesystem::path(ZEPHON_BUILD_DIR) / "data-stage/pack" / path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << path;
    bytes.resize(how == "header" ? bytes.find('\n') + 1 : bytes.size() / 2);
    return bytes;
}

// The meshes of a tree, null counting none.
int MeshesOf(CD3DFile* file)
{
    int meshes = 0;
    if (file)
        file->EnumMeshes([](CD3DMesh*, void* count) { return ++*static_cast<int*>(count) > 0; }, &meshes);
    return meshes;
}

// Whether the model file loads with a mesh now (the pack's copy, in place of the loose one).
bool LoadsWithAMesh(const std::string& path)
{
    CD3DFile* file = CXModelManager::Instance()->GetModelByFileName(path, false);
    const bool any = MeshesOf(file) > 0;
    if (file)
    {
        file->Destroy();
        delete file;
    }
    return any;
}

} // namespace

TEST_F(EmptyMediaTest, LooseModelsOfNoMeshAndAFilmOfAnotherKindAreSaidOnceAndThePacksCopiesDraw)
{
    const struct
    {
        const char* file;
        std::string bytes;
    } models[] = {
        // Cut to half, inside their opening comments.
        {"Models/Game/Diamond.x", ModelOfNoMesh("Models/Game/Diamond.x", "half")},
        {"Models/Game/HUD/TallBar.x", ModelOfNoMesh("Models/Game/HUD/TallBar.x", "half")},
        // The text header line alone; a binary file's header alone.
        {"Models/Game/Cell.x", ModelOfNoMesh("Models/Game/Cell.x", "header")},
        {"Models/Menu/Quad.x", ModelOfNoMesh("Models/Menu/Quad.x", "binary header")},
    };
    for (const auto& m : models)
        exe.WriteFile(m.file, m.bytes);
    // A sound where the intro's film should be.
    std::filesystem::remove(exe.Path() / "Video/Intro.avi");
    WriteTestSound(exe.Path() / "Video/Intro.wav", 0.2);
    std::filesystem::rename(exe.Path() / "Video/Intro.wav", exe.Path() / "Video/Intro.avi");
    KnownPlayer("Zoe");

    bool fieldPlays = false;
    std::vector<std::string> withoutMesh;
    PipedStderr errors;
    const RunResult run =
        PlayLevel(fieldPlays,
                  [&]
                  {
                      // The field's tiles and balls are shaped by the diamond and
                      // the cell.
                      for (const char* name : {"Tile", "Ball"})
                      {
                          const CEntity* entity = enEntityManager::Instance()->FindEntityByName(name);
                          if (!entity || !entity->m_pModel || MeshesOf(entity->m_pModel->m_pMesh) == 0)
                              withoutMesh.push_back(name);
                      }
                      for (const auto& m : models)
                          if (!LoadsWithAMesh(m.file))
                              withoutMesh.push_back(m.file);
                  });
    const std::string said = errors.Text();

    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(fieldPlays) << "the level did not start";
    EXPECT_EQ(withoutMesh, std::vector<std::string>()) << "drawn without a mesh";
    const std::string pack = "the data file " + (exe.Path() / "ZephonPuzzle.grp").string();
    std::vector<std::string> lines;
    for (const auto& m : models)
        lines.push_back("zephon: " + (exe.Path() / m.file).string() +
                        " is damaged (it holds no mesh); the copy in " + pack + " is used instead.\n");
    lines.push_back(
        "zephon: " + (exe.Path() / "Video/Intro.avi").string() +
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
    for (const std::string words : {"Models\\Game\\Diamond.x (the field's tiles) cannot be loaded:",
                                    "ZephonPuzzle.grp is damaged (it holds no mesh)."})
        EXPECT_NE(boxes[0].find(words), std::string::npos) << "the box lacks \"" << words << "\":\n"
                                                           << boxes[0];
}
