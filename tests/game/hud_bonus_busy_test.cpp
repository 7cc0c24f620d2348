// A HUD bonus is never used while the play field is busy: whether the bonus cell runs before or
// after the field in a tick, the button shows disabled and a press that comes anyway is refused.
#include "tests/game/field_hud_bonus_fixture.h"

#include <gtest/gtest.h>

namespace
{

class BonusBusyTest : public FieldHudBonusTest
{
  public:
    CEntity* CellEntity()
    {
        return Manager()->CreateEntityFromFile(
            EntityFile("cell" + std::to_string(++cells) + ".xml", "Cell",
                       AIList(AI("CAIBonusCell", Key("iBonusNumber", "3")), "CAINoPhysics")));
    }
    static void Press() { CMessagesBroker::Instance()->Post("ButtonPressed(HUD\\Bonus3\\Button)"); }
    int cells = 0;
};

TEST_F(BonusBusyTest, ABusyFieldKeepsTheButtonShutAndRefusesItsPressWhateverTheOrder)
{
    struct Case
    {
        const char* name;
        bool cellFirst;
        bool CAIGameLogic::*flag;
    };
    const Case cases[] = {
        {"cell before the field, held", true, &CAIGameLogic::m_bOnHold},
        {"cell after the field, held", false, &CAIGameLogic::m_bOnHold},
        {"cell before the field, complete", true, &CAIGameLogic::m_bLevelComplete},
        {"cell after the field, complete", false, &CAIGameLogic::m_bLevelComplete},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CEntity* cell = test.cellFirst ? CellEntity() : nullptr;
        CAIGameLogic* logic = EmptyField();
        if (!test.cellFirst)
            cell = CellEntity();
        CEntity* button = Button(3);
        SetStock(3, 1);
        Step();
        EXPECT_TRUE(IsControlEnabled(ButtonID(3)));

        logic->*test.flag = true;
        logic->m_iHoldTicksLeft = 1000;
        const int timeLeft = logic->m_iTimeLeft;
        Step();
        EXPECT_FALSE(IsControlEnabled(ButtonID(3)));
        Press();
        Step();
        EXPECT_EQ(Stock(3), 1);
        EXPECT_EQ(logic->m_iArmedBonus, 0);
        EXPECT_LE(logic->m_iTimeLeft, timeLeft); // no clock added
        EXPECT_FALSE(IsControlEnabled(ButtonID(3)));

        // Free again, the press takes the clock.
        logic->*test.flag = false;
        Step();
        EXPECT_TRUE(IsControlEnabled(ButtonID(3)));
        Press();
        Step();
        EXPECT_EQ(Stock(3), 0);
        Step();
        EXPECT_FALSE(IsControlEnabled(ButtonID(3)));

        delete cell;
        delete button;
        delete fieldEntity;
        fieldEntity = nullptr;
    }
}

} // namespace
