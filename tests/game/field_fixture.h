// The play field's headless harness, on the game harness: a temporary executable folder with
// "Levels\Stats.xml" and level documents written as text XML; the fixture entities "Ball" (with
// its child "Selection"), "Tile" (child "Highlight"), "Lock", "Ball Pointer", "Exchange Hint
// Arrow", "Scaling Text Message" and "FadeOut Level" (which posts FadingFinished); the field entity carrying CAIGameLogic made from inline keys;
// the mouse through the broker's node "Mouse" and the scripted input backend; the recording
// sound library; a fixed seed. Helpers run ticks, run until the field is quiet, click a cell,
// print the lattice as text and check the field's invariants.
#pragma once

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "game/field/ai_game_logic.h"
#include "game/field/field_lattice.h"
#include "game/field/level_manager.h"
#include "game/game_behaviours.h"
#include "media/music_manager.h"
#include "platform/random.h"
#include "tests/game/field_invariants.h"
#include "tests/game/game_test_fixture.h"
#include "tests/media/recording_audio.h"
#include "tests/support/fake_input_backend.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class FieldTest : public GameTest
{
  public:
    static constexpr std::uint32_t kSeed = 12345;

    FieldTest()
    {
        RegisterGameBehaviours();
        CLevelManager::DestroyInstance();
        CAIGameLogic::s_pExitProcess = [](int code) { s_iExitCode = code; };
        s_iExitCode = -1;
        Document("Models/Plain.xml", "<Model Name=\"Plain\">" + Key("bUseCustomMesh", "true") + "</Model>");
        // No physics: the field places its pieces by their local matrices, which a default physics
        // behaviour would reset every tick.
        const std::string model = "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics");
        EntityFile("selection.xml", "Selection", Key("bVisible", "false") + model);
        EntityFile("highlight.xml", "Highlight", Key("bVisible", "false") + model);
        EntityFile("ball.xml", "Ball",
                   model + "<SubEntityList><SubEntity FileName=\"selection.xml\"/></SubEntityList>");
        EntityFile("tile.xml", "Tile",
                   model + "<SubEntityList><SubEntity FileName=\"highlight.xml\"/></SubEntityList>");
        EntityFile("lock.xml", "Lock", model);
        EntityFile("pointer.xml", "Ball Pointer", model);
        EntityFile("arrow.xml", "Exchange Hint Arrow", model);
        EntityFile("scaling.xml", "Scaling Text Message", model);
        EntityFile("fadeout.xml", "FadeOut Level",
                   AIList(AI("CAITestPost", Key("sMessages", "FadingFinished"))));
        Registry(registry);
        // The registry is read when the entity manager is made: a fresh one reads this one.
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
        delete g_pMusicManager; // its samples are in the sound library it was made with
        g_pMusicManager = nullptr;
        auto fake = std::make_unique<RecordingAudio>();
        audio = fake.get();
        plat::SetAudio(std::move(fake));
        CInputManager::DestroyInstance();
        auto backend = std::make_unique<FakeInputBackend>();
        input = backend.get();
        CInputManager::Instance()->Init(std::move(backend));
        plat::SeedRandom(kSeed);
        CAIGameLogic::s_bSeedFromClock = false; // level starts keep the fixed seed
    }
    ~FieldTest() override
    {
        ResetServices(); // the field entity, and with it the logic, goes first
        CLevelManager::DestroyInstance();
        CInputManager::DestroyInstance();
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
        plat::SetAudio(nullptr);
        CAIGameLogic::s_pExitProcess = nullptr;
        CAIGameLogic::s_bSeedFromClock = true;
    }

    // ----- documents -----
    // "Levels/e<e>l<l>.xml" from rows of text, one character per cell in file order:
    // '.' plain cell, 's' silver, 'g' gold, 'c' card, '3'..'6' colour tiles, '#' (or a short
    // row) hole; an upper-case 'L' is a locked plain cell.
    void LevelFile(int episode, int level, const std::vector<std::string>& rows,
                   const std::string& attributes = "")
    {
        Document("Levels/e" + std::to_string(episode) + "l" + std::to_string(level) + ".xml",
                 LevelXml(rows, attributes));
    }
    // The level document of the rows. Without an origin of its own the cells are centred on the
    // screen, as the shipped levels place theirs (a level whose cells are all off the screen
    // cannot be played).
    static std::string LevelXml(const std::vector<std::string>& rows, const std::string& attributes = "")
    {
        std::string origin;
        if (attributes.find("p3Origin") == std::string::npos)
        {
            float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
            for (std::size_t i = 0; i < rows.size() && i < 32; ++i)
                for (std::size_t k = 0; k < rows[i].size() && k < 32; ++k)
                    if (CodeOf(rows[i][k]) != 7)
                    {
                        float x = 0, y = 0;
                        field_lattice::CellCentre(31 - static_cast<int>(k), static_cast<int>(i), 0, 0, x, y);
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            if (left <= right)
                origin = " p3Origin=\"" + std::to_string((320.0f - (left + right) / 2) / 0.8f) + "," +
                         std::to_string((240.0f - (top + bottom) / 2) / 0.8f) + ",0\"";
        }
        std::string xml = "<Level " + attributes + origin + ">";
        for (const std::string& row : rows)
        {
            xml += "<Row>";
            for (char ch : row)
                xml += "<Cell iColor=\"" + std::to_string(CodeOf(ch) + 1) + "\"" +
                       (ch == 'L' ? " bLocked=\"true\"" : "") + "/>";
            xml += "</Row>";
        }
        return xml + "</Level>";
    }
    // A level whose every cell is plain.
    void FullLevel(int episode, int level)
    {
        LevelFile(episode, level, std::vector<std::string>(32, std::string(32, '.')),
                  "p3Origin=\"400,300,0\"");
    }
    // "Levels/Stats.xml" with one episode of `levels` levels, each with the given keys.
    void Stats(int levels, const std::string& keys)
    {
        std::string xml = "<LevelsStats><Episode Number=\"1\">";
        for (int l = 1; l <= levels; ++l)
            xml += "<Level Number=\"" + std::to_string(l) + "\">" + keys + "</Level>";
        Document("Levels/Stats.xml", xml + "</Episode></LevelsStats>");
    }
    static int CodeOf(char ch)
    {
        switch (ch)
        {
        case '.':
        case 'L':
            return -1;
        case 's':
            return 0;
        case 'g':
            return 1;
        case 'c':
            return 2;
        case '3':
        case '4':
        case '5':
        case '6':
            return ch - '0';
        default:
            return 7;
        }
    }

    // ----- the field -----
    // The field entity with CAIGameLogic and `keys` (value keys of its behaviour element).
    CAIGameLogic* Field(const std::string& keys = "")
    {
        fieldEntity = Manager()->CreateEntityFromFile(
            EntityFile("field.xml", "Field", AIList(AI("CAIGameLogic", keys))));
        return CAIGameLogic::s_pInstance;
    }
    static CAIGameLogic* Logic() { return CAIGameLogic::s_pInstance; }
    // The field on level 1 of episode 1, all plain cells, after its first tick has started it.
    CAIGameLogic* StartedField(const std::string& keys = "")
    {
        FullLevel(1, 1);
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = 1;
        CAIGameLogic* logic = Field(keys);
        Step();
        return logic;
    }

    // A ball of `colour` put on the cell (r, c) and into the field's list.
    static CFieldBall* PutBall(int r, int c, int colour)
    {
        CAIGameLogic* logic = Logic();
        CFieldCell& cell = logic->Cell(r, c);
        CFieldBall* ball = logic->CreateBall(cell, colour);
        cell.m_pBall = ball;
        logic->m_Balls.push_back(ball);
        return ball;
    }

    // ----- running -----
    void Run(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            Step();
    }
    // Ticks until the field stands still (settled, refilled and grown, no line left, no swap)
    // for two steps in a row, at most `limit`; whether it did. The second step lets the refill
    // see a field that has just come to rest.
    bool RunUntilQuiet(int limit = 600)
    {
        int quiet = 0;
        for (int i = 0; i < limit; ++i)
        {
            Step();
            CAIGameLogic* logic = Logic();
            const bool still =
                logic && !logic->m_bFirstTick && logic->m_iFieldState == 0 && logic->m_iSwapState == 0 &&
                logic->m_iScaleLeft <= 0 &&
                (logic->m_bLevelComplete || logic->m_bLevelFailed || logic->m_bOnHold || !logic->DetonateLines(true));
            quiet = still ? quiet + 1 : 0;
            if (quiet == 2)
                return true;
        }
        return false;
    }
    // One game step as the application runs it: input, game messages, entities, scene loader,
    // level manager.
    void Step()
    {
        CInputManager::Instance()->Update();
        GameTest::Step();
        CLevelManager::Instance()->HandleMessages();
        CInputManager::Instance()->EndTick();
    }

    // ----- the mouse -----
    static void MoveMouse(float x, float y)
    {
        CBroker* broker = CBroker::Instance();
        broker->SetBoolSubParameter("Mouse\\bVisible", true);
        broker->SetFloatSubParameter("Mouse\\fXPosition", x);
        broker->SetFloatSubParameter("Mouse\\fYPosition", y);
    }
    // Moves the mouse to the centre of (r, c) and holds the left button down for the next step.
    void PressCell(int r, int c)
    {
        const plat::Vec2 centre = Logic()->GetCellCentre(r, c);
        MoveMouse(centre.x, centre.y);
        input->mouse.rgbButtons[0] = 0x80;
    }
    // A click on (r, c): one step with the left button down, one with it up.
    void ClickCell(int r, int c)
    {
        PressCell(r, c);
        Step();
        input->mouse.rgbButtons[0] = 0;
        Step();
    }

    // ----- reading the field -----
    // The lattice as 32 lines of 32 characters, row 0 first: '#' hole, '.' empty cell, 't' a tile
    // without a ball, a digit the colour of a ball, '*' a field-bonus ball, '@' a locked ball.
    static std::string Lattice()
    {
        std::string text;
        const CAIGameLogic* logic = Logic();
        for (int r = 0; r < CAIGameLogic::kSize; ++r)
        {
            for (int c = 0; c < CAIGameLogic::kSize; ++c)
            {
                const CFieldCell& cell = logic->Cell(r, c);
                char ch = '.';
                if (cell.m_bHole)
                    ch = '#';
                else if (const CFieldBall* ball = cell.m_pBall)
                    ch = ball->m_bLocked       ? '@'
                         : ball->m_iColor == 8 ? '*'
                                               : static_cast<char>('0' + ball->m_iColor);
                else if (cell.m_iTileKind != -1)
                    ch = 't';
                text += ch;
            }
            text += '\n';
        }
        return text;
    }
    // The field's invariants; an empty string when they hold, else what is wrong.
    static std::string CheckInvariants(int numColors) { return FieldInvariantFaults(*Logic(), numColors); }

    // The sound registry `names` (each played from "<name>.wav"), read by a fresh music manager.
    void Sounds(const std::vector<std::string>& names)
    {
        std::string xml = "<AllSounds>";
        for (const std::string& name : names)
        {
            exe.WriteFile("Sound/" + name + ".wav", name);
            xml += "<Sound Name=\"" + name + "\" FileName=\"" + name + ".wav\"/>";
        }
        Document("Sound/AllSounds.xml", xml + "</AllSounds>");
        delete g_pMusicManager;
        g_pMusicManager = nullptr;
        GetMusicManager()->Init(nullptr);
    }

    // More fixture entities, each a plain model without physics, put into the registry that a
    // fresh entity manager reads.
    void RegisterPlainEntities(const std::vector<std::string>& names)
    {
        const std::string model = "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics");
        for (const std::string& name : names)
        {
            const std::string file = "extra" + std::to_string(registry.size()) + ".xml";
            EntityFile(file, name, model);
            registry.emplace_back(name, file);
        }
        Registry(registry);
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
    }

    static inline int s_iExitCode = -1;
    std::vector<std::pair<std::string, std::string>> registry = {{"Ball", "ball.xml"},
                                                                 {"Tile", "tile.xml"},
                                                                 {"Lock", "lock.xml"},
                                                                 {"Ball Pointer", "pointer.xml"},
                                                                 {"Exchange Hint Arrow", "arrow.xml"},
                                                                 {"Scaling Text Message", "scaling.xml"},
                                                                 {"FadeOut Level", "fadeout.xml"}};
    CEntity* fieldEntity = nullptr;
    RecordingAudio* audio = nullptr;
    FakeInputBackend* input = nullptr;
};
