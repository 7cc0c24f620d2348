// The harness of the HUD bonus and field hook tests, on the bonus harness: a "Lock" that carries
// a "Highlight" child, plain stand-ins for what the bonuses and hooks create ("HighLight Spot",
// "Wave Red", the three wheels, the useless-bonus messages, "BallBurn", a "BaloonMessage"
// control), HUD bonus buttons as registered frontend controls (each with a picture child), the
// stocks in the broker, a sound registry, and helpers to build a small board.
#pragma once

#include "entities/ai_boot.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "tests/game/field_bonus_fixture.h"

#include <string>
#include <utility>
#include <vector>

// A control that only registers under its ID: the HUD buttons and the balloon message.
class CAIStubControl : public CAIFrontendControl
{
  public:
    explicit CAIStubControl(const enXml* element) : CAIFrontendControl(element) { Register(); }
    ~CAIStubControl() override { Unregister(); }
};

class FieldHudBonusTest : public FieldBonusTest
{
  public:
    FieldHudBonusTest()
    {
        g_AIBoot.Register("CAIStubControl", &CreateAIOf<CAIStubControl>);
        CFrontendManager::DestroyInstance();
        const std::string highlight =
            "<SubEntityList><SubEntity FileName=\"highlight.xml\"/></SubEntityList>";
        EntityFile("lock.xml", "Lock", Model() + highlight);
        EntityFile("message.xml", "BaloonMessage Entity",
                   "<Model FileName=\"Plain.xml\"/>" +
                       AIList(AI("CAIStubControl", Key("sID", "BaloonMessage")), "CAINoPhysics"));
        for (const char* name :
             {"HighLight Spot", "Wave Red", "RouletteX16", "RouletteX12", "RouletteX8",
              "Bonus1Useless Message", "Bonus2Useless Message", "Bonus4Useless Message", "BallBurn"})
        {
            const std::string file = std::string(name) + ".xml";
            EntityFile(file, name, Model());
            registry.push_back({name, file});
        }
        registry.push_back({"BaloonMessage Entity", "message.xml"});
        Registry(registry);
    }
    ~FieldHudBonusTest() override
    {
        ResetServices(); // the controls go with their entities before the manager does
        CFrontendManager::DestroyInstance();
    }

    static std::string Model() { return "<Model FileName=\"Plain.xml\"/>" + AIList("", "CAINoPhysics"); }

    // The base's emptied field in a level of 100 seconds.
    CAIGameLogic* EmptyField(const std::string& keys = "")
    {
        return FieldBonusTest::EmptyField(keys, Key("iTime", "100"));
    }
    // A tile of `kind` with its entity on (r, c), counted.
    static void PutTile(int r, int c, int kind = 0)
    {
        CAIGameLogic* logic = Logic();
        CFieldCell& cell = logic->Cell(r, c);
        cell.m_iTileKind = kind;
        CEntity* tile = Manager()->CreateEntityByName("Tile");
        tile->m_mLocal.m[3][0] = cell.m_fX;
        tile->m_mLocal.m[3][1] = cell.m_fY;
        tile->m_mLocal.m[3][2] = CAIGameLogic::kTileDepth;
        cell.m_pTileEntity = tile;
        cell.m_iTileEntityID = tile->m_iID;
        logic->m_iTilesLeft = std::max(logic->m_iTilesLeft, 0) + 1;
    }
    // A locked ball of `colour` on (r, c), with its lock shown, counted.
    static CFieldBall* PutLocked(int r, int c, int colour = 0)
    {
        CAIGameLogic* logic = Logic();
        CFieldBall* ball = PutBall(r, c, colour);
        ball->m_bLocked = true;
        logic->SetBallLock(ball->m_pEntity, true);
        logic->m_iLocksLeft = std::max(logic->m_iLocksLeft, 0) + 1;
        return ball;
    }
    static void MoveMouseToCell(int r, int c)
    {
        const plat::Vec2 centre = Logic()->GetCellCentre(r, c);
        MoveMouse(centre.x, centre.y);
    }

    // ----- the HUD -----
    static void SetStock(int bonus, int amount)
    {
        CBroker::Instance()->SetIntSubParameter("Bonuses\\Bonus" + std::to_string(bonus) + "\\iAmount",
                                                amount);
    }
    static int Stock(int bonus)
    {
        int amount = -99;
        CBroker::Instance()->GetIntSubParameter("Bonuses\\Bonus" + std::to_string(bonus) + "\\iAmount",
                                                amount);
        return amount;
    }
    static std::string ButtonID(int bonus) { return "HUD\\Bonus" + std::to_string(bonus) + "\\Button"; }
    // The button of HUD bonus `bonus`: a registered control whose entity has a "Picture" child.
    CEntity* Button(int bonus)
    {
        const std::string picture = "<SubEntityList><SubEntity FileName=\"picture.xml\"/></SubEntityList>";
        EntityFile("picture.xml", "Picture", Model());
        const std::string file = "button" + std::to_string(bonus) + ".xml";
        return Manager()->CreateEntityFromFile(
            EntityFile(file, "Button", AIList(AI("CAIStubControl", Key("sID", ButtonID(bonus)))) + picture));
    }

    // ----- what was made -----
    static int Count(const std::string& name) { return static_cast<int>(Named(name).size()); }
    static CEntity* Highlight(const CEntity* parent)
    {
        return parent ? parent->FindChild("Highlight") : nullptr;
    }
    static CEntity* LockHighlight(const CFieldBall* ball)
    {
        return Highlight(ball->m_pEntity->FindChild("Lock"));
    }
};
