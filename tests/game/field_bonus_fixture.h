// The play field's harness for rays, counters, field bonuses, bonus progress and the combo step:
// an emptied started field to put balls on from rows of text, the effect entities those rules
// create registered as plain fixture entities, and the names of the sounds played.
#pragma once

#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "tests/game/field_fixture.h"

#include <string>
#include <vector>

class FieldBonusTest : public FieldTest
{
  public:
    FieldBonusTest()
    {
        RegisterPlainEntities({"Ray Segment", "Digit Message", "Bomb Effect", "Lightning Effect",
                               "LightningHoriz Effect", "Bomb Icon", "Lightning Icon", "LightningHoriz Icon",
                               "Energy Line Yellow", "Energy Line Cyan", "Energy Line Blue",
                               "Energy Line Red", "Energy Line Green", "Energy Line White"});
    }

    // A started all-plain field of four colours, then emptied of its balls and pieces.
    CAIGameLogic* EmptyField(const std::string& keys = "", const std::string& stats = "")
    {
        Stats(1, Key("iNumColors", "4") + stats);
        CAIGameLogic* logic = StartedField(keys);
        logic->ClearLevel(false);
        logic->SetUpCells();
        logic->m_iLocksLeft = logic->m_iTilesLeft = -1;
        return logic;
    }
    // Balls from rows of text, text row r on lattice row `top` + r from column `left`: '0'..'6'
    // a ball, 'a'..'g' a locked ball of colour 0..6, 'B', 'V', 'H' a bomb, lightning or
    // horizontal lightning ball, '#' a hole, '.' nothing.
    static void Board(const std::vector<std::string>& rows, int top = 0, int left = 0)
    {
        CAIGameLogic* logic = Logic();
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
            {
                const char ch = rows[r][c];
                const int row = top + r, column = left + c;
                if (ch >= '0' && ch <= '6')
                    PutBall(row, column, ch - '0');
                else if (ch >= 'a' && ch <= 'g')
                {
                    CFieldBall* ball = PutBall(row, column, ch - 'a');
                    ball->m_bLocked = true;
                    logic->Cell(row, column).m_bLocked = true;
                    logic->SetBallLock(ball->m_pEntity, true);
                    logic->m_iLocksLeft = logic->m_iLocksLeft < 0 ? 1 : logic->m_iLocksLeft + 1;
                }
                else if (ch == 'B' || ch == 'V' || ch == 'H')
                    PutBall(row, column, 8)->m_iFieldBonus = ch == 'B' ? 0 : ch == 'V' ? 1 : 2;
                else if (ch == '#')
                    logic->Cell(row, column).m_bHole = true;
            }
    }
    // Every root entity of that name alive now, the newest last.
    static std::vector<CEntity*> Named(const std::string& name)
    {
        std::vector<CEntity*> found;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (CEntity* entity : *list)
                if (entity->m_sName == name && !entity->m_bKilled)
                    found.push_back(entity);
        return found;
    }
    // The names of the sounds started so far, in order.
    std::vector<std::string> Played() const
    {
        std::vector<std::string> names;
        for (const auto& [handle, channel] : audio->channels)
            if (!channel.stream)
            {
                const std::string& source = audio->samples[channel.sample].source;
                const std::size_t slash = source.find_last_of("/\\");
                std::string name = source.substr(slash == std::string::npos ? 0 : slash + 1);
                names.push_back(name.substr(0, name.size() - 4));
            }
        return names;
    }
    static int Int(const std::string& key, int fallback = -99)
    {
        int value = fallback;
        CBroker::Instance()->GetIntSubParameter(key, value);
        return value;
    }
};
