// The picture puzzle's harness, on the dialogs' harness: the fixture entities "Puzzle Cell"
// (a custom-mesh model with a "Watermark" child), "Puzzle Cell Frame" (named "Frame"), "Flying
// Card" (a flying-card physics fast enough to land on its first tick), "Puzzle Complete Dialog",
// "FadeOut Screen" (posts FadingFinished) and the scene "ZAxis.xml" holding "ZAxis Dialog"; a
// puzzle entity made from inline keys with a hidden "PressAnyKeyMessage" child; helpers that run
// the puzzle to play, click a board position and read the board.
#pragma once

#include "game/map/ai_puzzle_game_logic.h"
#include "tests/game/dialog_fixture.h"

#include <string>

class PuzzleTest : public DialogTest
{
  public:
    PuzzleTest()
    {
        const std::string model = "<Model FileName=\"Plain.xml\"/>";
        EntityFile("watermark.xml", "Watermark", model + AIList("", "CAINoPhysics"));
        EntityFile("cell.xml", "Cell",
                   model + AIList("", "CAINoPhysics") +
                       "<SubEntityList><SubEntity FileName=\"watermark.xml\"/></SubEntityList>");
        EntityFile("frame.xml", "Frame", model + AIList("", "CAINoPhysics"));
        EntityFile("card.xml", "Card",
                   model + "<AIList><AIPhysics Name=\"CAIFlyingCardPhysics\">" + Key("fMoveSpeed", "600000") +
                       "</AIPhysics></AIList>");
        EntityFile("complete.xml", "Puzzle Complete", model + AIList("", "CAINoPhysics"));
        EntityFile("fadeout_screen.xml", "FadeOut Screen",
                   AIList(AI("CAITestPost", Key("sMessages", "FadingFinished")), "CAINoPhysics"));
        EntityFile("map.xml", "ZAxis Dialog", model + AIList("", "CAINoPhysics"));
        EntityFile("press.xml", "PressAnyKeyMessage", Key("bVisible", "false") + model + AIList("", "CAINoPhysics"));
        Scene("ZAxis.xml", "<Entity FileName=\"map.xml\"/>");
        Scene("StartUp.xml", "<Entity FileName=\"press.xml\"/>");
        for (const auto& [name, file] :
             {std::pair<std::string, std::string>{"Puzzle Cell", "cell.xml"}, {"Puzzle Cell Frame", "frame.xml"},
              {"Flying Card", "card.xml"}, {"Puzzle Complete Dialog", "complete.xml"},
              {"FadeOut Screen", "fadeout_screen.xml"}, {"Puzzle", "puzzle.xml"}})
            registry.emplace_back(name, file);
        Registry(registry);
        if (enEntityManager::s_pInstance)
            enEntityManager::s_pInstance->DestroyInstance();
        PuzzleFile("");
    }

    // "Entities/puzzle.xml", registered as "Puzzle": the puzzle with `keys` (before the first
    // creation by name: documents are cached).
    void PuzzleFile(const std::string& keys)
    {
        EntityFile("puzzle.xml", "Puzzle",
                   AIList(AI("CAIPuzzleGameLogic", keys), "CAINoPhysics") +
                       "<SubEntityList><SubEntity FileName=\"press.xml\"/></SubEntityList>");
    }
    // A puzzle entity with `keys`, before its first tick.
    CAIPuzzleGameLogic* MakePuzzle(const std::string& keys)
    {
        // A file of its own each time: documents are cached by name.
        owner = Manager()->CreateEntityFromFile(
            EntityFile("puzzle" + std::to_string(++made) + ".xml", "Puzzle",
                       AIList(AI("CAIPuzzleGameLogic", keys), "CAINoPhysics") +
                           "<SubEntityList><SubEntity FileName=\"press.xml\"/></SubEntityList>"));
        ownerID = owner ? owner->m_iID : -1;
        return Behaviour<CAIPuzzleGameLogic>(owner);
    }
    // A puzzle run until its cards have landed and play has begun (at most `limit` steps).
    CAIPuzzleGameLogic* PlayingPuzzle(const std::string& keys, int limit = 2000)
    {
        CAIPuzzleGameLogic* puzzle = MakePuzzle(keys);
        for (int i = 0; i < limit && puzzle && puzzle->m_iState == 0; ++i)
            Step();
        return puzzle;
    }
    // A step with the buttons up, then one with the left (or right) button newly down over the centre of board position (r, c).
    void ClickBoard(const CAIPuzzleGameLogic* puzzle, int r, int c, int button = 0)
    {
        ReleaseButtons();
        MoveMouse((float(c) + 0.5f) * puzzle->CellWidth(), (float(r) + 0.5f) * puzzle->CellHeight());
        input->mouse.rgbButtons[button] = 0x80;
        Step();
        input->mouse.rgbButtons[button] = 0;
    }
    // A step with both buttons up, so that the next press is a new one.
    void ReleaseButtons()
    {
        input->mouse.rgbButtons[0] = input->mouse.rgbButtons[1] = 0;
        Step();
    }
    // Steps until the puzzle leaves state `state`, at most `limit`.
    void RunWhile(const CAIPuzzleGameLogic* puzzle, int state, int limit = 200)
    {
        for (int i = 0; i < limit && Alive() && puzzle->m_iState == state; ++i)
            Step();
    }
    // A step with the left button newly down: any key for the puzzle's "press any key".
    void AnyKey()
    {
        ReleaseButtons();
        input->mouse.rgbButtons[0] = 0x80;
        Step();
        input->mouse.rgbButtons[0] = 0;
    }
    bool Alive() const { return Manager()->ContainsEntityID(ownerID); }
    static bool Home(const CAIPuzzleGameLogic* puzzle, int r, int c)
    {
        const auto& cell = puzzle->m_Cells[r][c];
        return cell.m_iHomeRow == r && cell.m_iHomeCol == c;
    }
    static int BrokerInt(const std::string& key, int fallback = -1000)
    {
        int value = fallback;
        CBroker::Instance()->GetIntSubParameter(key, value);
        return value;
    }
    static bool BrokerBool(const std::string& key)
    {
        bool value = false;
        CBroker::Instance()->GetBoolSubParameter(key, value);
        return value;
    }
    static std::string Cursor()
    {
        std::string value;
        CBroker::Instance()->GetStringSubParameter("Mouse\\sCursor", value);
        return value;
    }

    CEntity* owner = nullptr;
    int ownerID = -1;
    int made = 0;
};
