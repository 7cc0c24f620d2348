// The game's own levels played by the self-test player as a player following the hint plays
// them: it makes the moves the move search finds, as soon as it finds one. A run counts the moves
// made, the fields left without a move ("No more moves", after which the level starts again as it
// does for the player), the time-outs and the times it cleared the level (which then starts
// again), until it has made its moves. Shared by the levels' test and the broad sweep run by hand
// (level_moves_sweep.cpp).
#pragma once

#include "tests/game/field_fixture.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

class LevelMovesTest : public FieldTest
{
  public:
    struct tRun
    {
        int m_iMoves = 0;
        int m_iNoMoves = 0;
        int m_iTimeOuts = 0;
        int m_iCleared = 0;
        bool m_bStalled = false; // the tick budget ran out before the moves were made
    };

    // The data folder the levels are read from: the source tree's, unless set.
    std::string m_sDataFolder = std::string(ZEPHON_SOURCE_DIR) + "/data";

    std::string ReadData(const std::string& relative) const
    {
        std::ifstream in(m_sDataFolder + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Level `level` of the data folder on a fresh field, from `seed`, until `moves` moves are made.
    tRun PlayLevel(int level, std::uint32_t seed, int moves)
    {
        if (fieldEntity)
        {
            ResetServices();
            fieldEntity = nullptr;
            CLevelManager::DestroyInstance();
        }
        if (!m_bRegistered)
        {
            RegisterPlainEntities({"Ray Segment", "Ball Counter", "Digit Message"});
            m_bRegistered = true;
        }
        const std::string file = "Levels/e1l" + std::to_string(level) + ".xml";
        Document("Levels/Stats.xml", ReadData("Levels/Stats.xml"));
        Document(file, ReadData(file));
        Game()->m_iEpisode = 1;
        Game()->m_iLevel = level;
        plat::SeedRandom(seed);
        // A quick swap: the rules do not depend on how long the balls take to change places.
        CAIGameLogic* logic = Field(Key("bMegaSelfTest", "true") + Key("bMegaSelfTestPrecise", "true") +
                                    Key("fSwappingTime", "0.05"));
        tRun run;
        int lastMoves = 0;
        bool failed = false;
        // A move takes a few dozen ticks (the swap, the fall, the new balls growing); a field
        // without moves costs its fade-out and the spawn-in of the restart.
        const int budget = 400 + moves * 120;
        for (int tick = 0; tick < budget && run.m_iMoves < moves; ++tick)
        {
            Step();
            if (logic->m_iMoves > lastMoves)
                run.m_iMoves += logic->m_iMoves - lastMoves;
            lastMoves = logic->m_iMoves; // a restart counts from 0 again
            if (!failed && logic->m_bLevelFailed)
            {
                ++(logic->m_bNoMoves ? run.m_iNoMoves : run.m_iTimeOuts);
                if (m_bShowStuck && logic->m_bNoMoves)
                    std::printf("level %d, seed %u, after %d moves: no move\n%s", level, seed, run.m_iMoves,
                                FieldText().c_str());
            }
            failed = logic->m_bLevelFailed;
            if (logic->m_bLevelComplete)
            {
                // Cleared: the level starts again, so that every run plays its moves.
                ++run.m_iCleared;
                logic->RestartLevel();
                lastMoves = 0;
            }
        }
        run.m_bStalled = run.m_iMoves < moves;
        return run;
    }

    // The field as rows of text after a "|", only the rows that hold cells: a digit a free ball's
    // colour, 't' a ball under a tile, a letter a locked ball ('a' colour 0), '*' a field-bonus
    // ball, '=' a cell under a ray, '.' an empty cell, ' ' a hole.
    static std::string FieldText()
    {
        const CAIGameLogic* logic = Logic();
        std::string text;
        for (int r = 0; r < CAIGameLogic::kSize; ++r)
        {
            std::string row;
            for (int c = 0; c < CAIGameLogic::kSize; ++c)
            {
                const CFieldCell& cell = logic->Cell(r, c);
                const CFieldBall* ball = cell.m_pBall;
                row += cell.m_bHole                   ? ' '
                       : cell.m_bRayBlocked           ? '='
                       : !ball                        ? '.'
                       : ball->m_bLocked              ? static_cast<char>('a' + ball->m_iColor)
                       : ball->m_iColor == 8          ? '*'
                       : logic->IsBallUnderTile(ball) ? 't'
                                                      : static_cast<char>('0' + ball->m_iColor);
            }
            if (row.find_first_not_of(' ') != std::string::npos)
                text += "|" + row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
        }
        return text;
    }
    bool m_bShowStuck = false; // print the lattice of every field left without a move

  private:
    bool m_bRegistered = false;
};
