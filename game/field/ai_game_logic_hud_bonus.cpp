// The HUD bonuses in play: the game logic's messages, the five bonus buttons, arming a bonus
// and giving it back, applying it (hammer, key, clock, wizard, roulette), the targets of the
// hammer and the key with their highlights and the spot under the mouse, the wizard's
// transparency with its countdown, the buttons shut (and their presses refused) while the field
// is busy, and the self-test player's use of the bonuses.
#include "app/input/mouse_cursor.h"
#include "core/broker.h"
#include "core/localisation.h"
#include "core/messages_broker.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/screen_fit.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/bonus_keys.h"
#include "game/hud/hud_dialog.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/ascii.h"
#include "platform/random.h"
#include "render/d3d_font.h"
#include "render/draw_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{

constexpr float kEpsilon = 1.1920929e-7f;
// A click below this height lies on the HUD strip under the field.
constexpr float kHudTop = 405.0f;
// The aim is searched anew once the mouse has moved by more than the root of this.
constexpr float kAimMove2 = 0.1f;
constexpr int kTileHighlightAlpha = 127;
constexpr int kLockHighlightAlpha = 192;
constexpr int kTargetAlpha = 255;

std::string ButtonID(int bonus)
{
    char id[32];
    std::snprintf(id, sizeof id, "HUD\\Bonus%i\\Button", bonus);
    return id;
}

int Stock(int bonus)
{
    int amount = 0;
    CBroker::Instance()->GetIntSubParameter(BonusAmountKey(bonus), amount);
    return amount;
}

float Distance2(plat::Vec2 a, plat::Vec2 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

plat::Vec2 EntityPosition(const CEntity* entity)
{
    return {entity->m_mLocal.m[3][0], entity->m_mLocal.m[3][1]};
}

void SetHighlight(CEntity* highlight, bool visible, int alpha)
{
    if (!highlight)
        return;
    highlight->m_bVisible = visible;
    highlight->UpdateVisibility();
    highlight->SetAlpha(alpha, false);
}

CEntity* LockHighlight(const CFieldBall* ball)
{
    if (!ball->m_pEntity)
        return nullptr;
    const CEntity* lock = ball->m_pEntity->FindChild("Lock");
    return lock ? lock->FindChild("Highlight") : nullptr;
}

} // namespace

void CAIGameLogic::HandleMessages()
{
    // A reaction may post messages; they join the pending list, never this one.
    const auto current = CMessagesBroker::Instance()->m_CurrentMessages;
    for (const CMessagesBroker::tMessage& message : current)
    {
        if (message.m_Type == MT_ButtonPressed)
            OnHudButton(message.m_Argument);
        else if (message.m_Type == MT_FadingFinished && m_bLevelFailed)
            m_bFadeOutDone = true;
    }
    UpdateHammerAim();
    UpdateKeyAim();
    UpdateTransparency();
}

void CAIGameLogic::OnHudButton(const std::string& controlID)
{
    int bonus = 0;
    for (int i = 1; i <= kHudBonuses && bonus == 0; ++i)
        if (plat::EqualsNoCaseAscii(controlID, ButtonID(i)))
            bonus = i;
    // The bonus cells may have enabled a button again after the field shut it in this tick: a
    // busy field refuses the press whatever the order of the two.
    if (bonus != 0 && IsHudBusy())
        return;
    // The result of arming is not consulted: with an empty stock nothing is armed, and applying
    // then does nothing.
    switch (bonus)
    {
    case 1:
        if (m_iTilesLeft <= 0)
        {
            ShowBaloonMessage("Bonus1Useless Message");
            return;
        }
        DisarmBonus();
        ArmHudBonus(1);
        ShowTileHighlights(true);
        m_HammerAimPoint = {-1e9f, -1e9f}; // the next aim searches at once, wherever the mouse is
        return;
    case 2:
        if (m_iLocksLeft <= 0)
        {
            ShowBaloonMessage("Bonus2Useless Message");
            return;
        }
        DisarmBonus();
        ArmHudBonus(2);
        ShowLockHighlights(true);
        m_KeyAimPoint = {-1e9f, -1e9f};
        return;
    case 3:
    case 5:
        DisarmBonus();
        ArmHudBonus(bonus);
        UseArmedBonus();
        return;
    case 4:
    {
        if (m_iTilesLeft <= 0)
        {
            ShowBaloonMessage("Bonus4Useless Message");
            return;
        }
        DisarmBonus();
        ArmHudBonus(4);
        UseArmedBonus();
        const CAIFrontendControl* button = CFrontendManager::Instance()->FindControl(ButtonID(4));
        const CEntity* picture = button && button->m_pOwner ? button->m_pOwner->GetFirstChild() : nullptr;
        if (picture)
        {
            const plat::Box3& box = picture->m_WorldBox;
            gfx::Matrix m = gfx::Matrix::Identity();
            m.m[3][0] = (box.vMin.x + box.vMax.x) * 0.5f;
            m.m[3][1] = (box.vMin.y + box.vMax.y) * 0.5f;
            m.m[3][2] = (box.vMin.z + box.vMax.z) * 0.5f;
            enEntityManager::Instance()->CreateEntityByNameWithMatrix("Wave Red", m, false);
        }
        CMusicManager::PlaySoundByName("Bonus Wave");
        return;
    }
    default:
        return;
    }
}

bool CAIGameLogic::ArmHudBonus(int n)
{
    const int stock = Stock(n);
    if (stock < 1)
        return false;
    CBroker::Instance()->SetIntSubParameter(BonusAmountKey(n), 0);
    m_iArmedBonus = n;
    m_iArmedBonusAmount = std::min(stock, 3);
    CBaloonHelp* help = CBaloonHelp::Instance();
    if (help->IsShown(10) || help->IsShown(11) || help->IsShown(12))
        help->HideAll();
    return true;
}

void CAIGameLogic::DisarmBonus()
{
    GiveArmedBonusBack();
    ShowTileHighlights(false);
    ShowLockHighlights(false);
    UpdateHighlightSpot(false, GetMousePosition(), 0.0f);
}

void CAIGameLogic::UseArmedBonus()
{
    const int bonus = m_iArmedBonus;
    if (bonus < 1 || bonus > kHudBonuses)
        return;
    const int level = std::clamp(m_iArmedBonusAmount, 1, 3);
    const bool third = m_iArmedBonusAmount == 3;
    const plat::Vec2 mouse = GetMousePosition();
    auto done = [&]
    {
        m_iArmedBonus = 0; // used up: nothing goes back
        if (third)
            m_BonusProgress[bonus - 1] = 0.0f;
    };
    switch (bonus)
    {
    case 1:
    {
        if (mouse.y > kHudTop)
        {
            DisarmBonus();
            return;
        }
        std::vector<tCellIndex> cells;
        if (!HammerTargets(mouse, m_HammerRadii[level - 1], cells))
            return; // stays armed
        for (const tCellIndex& at : cells)
        {
            CFieldCell& cell = Cell(at.iRow, at.iColumn);
            if (cell.m_iTileKind != -1)
                DestroyTile(cell, at.iRow, at.iColumn);
        }
        ShowTileHighlights(false);
        UpdateHighlightSpot(false, mouse, 0.0f);
        done();
        CMusicManager::PlaySoundByName(m_sHammerSound);
        return;
    }
    case 2:
    {
        if (mouse.y > kHudTop)
        {
            DisarmBonus();
            return;
        }
        std::vector<CFieldBall*> balls;
        if (!KeyTargets(mouse, m_KeyRadii[level - 1], balls))
            return; // stays armed
        for (CFieldBall* ball : balls)
        {
            ball->m_bLocked = false;
            SetBallLock(ball->m_pEntity, false);
            --m_iLocksLeft;
            OnBallUnlocked(ball);
        }
        const int score = static_cast<int>(balls.size()) * m_iScoreAddPerLockUnlock_ByKey;
        GetGameManager()->AddScore(score);
        m_iLevelScore += score;
        ShowLockHighlights(false);
        UpdateHighlightSpot(false, mouse, 0.0f);
        done();
        CMusicManager::PlaySoundByName(m_sKeySound);
        return;
    }
    case 3:
    {
        const std::int64_t added =
            static_cast<std::int64_t>(m_iTimeTotal) * m_ClockBonusTimes[level - 1] / 100;
        m_iTimeLeft = static_cast<int>(std::min<std::int64_t>(m_iTimeLeft + added, m_iTimeTotal));
        done();
        CMusicManager::PlaySoundByName(m_sClockSound);
        return;
    }
    case 4:
        m_iTransparencyLeft = m_TransparencyBonusTimes[level - 1];
        SetTilesTransparent(true);
        done();
        return;
    default:
    {
        static const char* const kWheels[3] = {"RouletteX16", "RouletteX12", "RouletteX8"};
        enEntityManager::Instance()->CreateEntityByName(kWheels[level - 1]);
        done();
        return;
    }
    }
}

bool CAIGameLogic::HammerTargets(plat::Vec2 point, float radius, std::vector<tCellIndex>& out) const
{
    out.clear();
    int first[2] = {-1, -1};
    if (TileAtPoint(point.x, point.y, first))
        out.push_back({first[0], first[1]});
    if (std::fabs(radius) >= kEpsilon)
    {
        const float reach2 = radius * radius;
        for (const CFieldCell& cell : m_Cells)
        {
            if (cell.m_bHole || cell.m_iTileKind == -1 || cell.m_iTileKind == 7 || !cell.m_pTileEntity)
                continue;
            if (cell.m_iRow == first[0] && cell.m_iColumn == first[1])
                continue;
            if (Distance2({cell.m_fX, cell.m_fY}, point) <= reach2)
                out.push_back({cell.m_iRow, cell.m_iColumn});
        }
    }
    return !out.empty();
}

bool CAIGameLogic::KeyTargets(plat::Vec2 point, float radius, std::vector<CFieldBall*>& out) const
{
    out.clear();
    auto target = [](const CFieldBall* ball)
    { return ball->m_bLocked && ball->m_pEntity && ball->m_iColor != -1; };
    CFieldBall* under = PickBallAtMouse(true);
    if (under && target(under))
        out.push_back(under);
    if (std::fabs(radius) >= kEpsilon)
    {
        const float reach2 = radius * radius;
        for (CFieldBall* ball : m_Balls)
            if (ball != under && target(ball) && Distance2(EntityPosition(ball->m_pEntity), point) <= reach2)
                out.push_back(ball);
    }
    return !out.empty();
}

void CAIGameLogic::ShowTileHighlights(bool on)
{
    for (CFieldCell& cell : m_Cells)
        if (IsFieldEntityAlive(cell.m_pTileEntity, cell.m_iTileEntityID))
            SetHighlight(cell.m_pTileEntity->FindChild("Highlight"), on, kTileHighlightAlpha);
}

void CAIGameLogic::ShowLockHighlights(bool on)
{
    for (const CFieldBall* ball : m_Balls)
        if (ball->m_bLocked)
            SetHighlight(LockHighlight(ball), on, kLockHighlightAlpha);
}

void CAIGameLogic::UpdateHammerAim()
{
    if (m_iArmedBonus != 1)
        return;
    const plat::Vec2 mouse = GetMousePosition();
    const float radius = m_HammerRadii[std::clamp(m_iArmedBonusAmount, 1, 3) - 1];
    if (Distance2(mouse, m_HammerAimPoint) > kAimMove2)
    {
        std::vector<tCellIndex> cells;
        HammerTargets(mouse, radius, cells);
        ShowTileHighlights(true);
        for (const tCellIndex& at : cells)
            if (CEntity* tile = Cell(at.iRow, at.iColumn).m_pTileEntity)
                SetHighlight(tile->FindChild("Highlight"), true, kTargetAlpha);
        m_HammerAimPoint = mouse;
    }
    UpdateHighlightSpot(true, mouse, radius);
}

void CAIGameLogic::UpdateKeyAim()
{
    if (m_iArmedBonus != 2)
        return;
    const plat::Vec2 mouse = GetMousePosition();
    const float radius = m_KeyRadii[std::clamp(m_iArmedBonusAmount, 1, 3) - 1];
    if (Distance2(mouse, m_KeyAimPoint) > kAimMove2)
    {
        std::vector<CFieldBall*> balls;
        KeyTargets(mouse, radius, balls);
        ShowLockHighlights(true);
        for (const CFieldBall* ball : balls)
            SetHighlight(LockHighlight(ball), true, kTargetAlpha);
        m_KeyAimPoint = mouse;
    }
    UpdateHighlightSpot(true, mouse, radius);
}

void CAIGameLogic::UpdateHighlightSpot(bool show, plat::Vec2 point, float radius)
{
    enEntityManager* manager = enEntityManager::s_pInstance;
    if (!manager)
        return;
    if (m_pHighlightSpot && !IsFieldEntityAlive(m_pHighlightSpot, m_iHighlightSpotID))
    {
        m_pHighlightSpot = nullptr; // deleted by the scene: made again when next shown
        m_iHighlightSpotID = -1;
    }
    if (!m_pHighlightSpot)
    {
        if (!show || m_bHighlightSpotFailed)
            return;
        m_pHighlightSpot = manager->CreateEntityByName("HighLight Spot");
        if (!m_pHighlightSpot)
        {
            m_bHighlightSpotFailed = true;
            return;
        }
        m_iHighlightSpotID = m_pHighlightSpot->m_iID;
    }
    CEntity* spot = m_pHighlightSpot;
    spot->m_bVisible = show && radius >= kEpsilon;
    spot->UpdateVisibility();
    // A uniform scale that makes the model's largest extent the circle's diameter.
    const plat::Box3& box = spot->m_ModelBox;
    const float extent =
        std::max({box.vMax.x - box.vMin.x, box.vMax.y - box.vMin.y, box.vMax.z - box.vMin.z});
    const float scale = extent > 0.0f ? 2.0f * radius / extent : 1.0f; // no box: left unscaled
    gfx::Matrix& m = spot->m_mLocal;
    const float z = m.m[3][2];
    m = gfx::Matrix::Identity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = scale;
    m.m[3][0] = point.x;
    m.m[3][1] = point.y;
    m.m[3][2] = z;
}

void CAIGameLogic::UpdateTransparency()
{
    if (m_iTransparencyLeft <= 0)
        return;
    if (--m_iTransparencyLeft > 0)
    {
        // Under the field, the wizard's time left, said as the wizard's: a bare number there
        // counts nothing a player can name. Whole seconds rounded up, so that no 0 stands while
        // the tiles are still clear.
        const int seconds = m_iTransparencyLeft / 60 + (m_iTransparencyLeft % 60 != 0);
        const std::string text =
            CAIHUDDialog::FormatCount(CLocalisation::Instance()->TranslateString(kWizardTimeText), seconds);
        CDrawQueue::Instance()->AddText(398.0f, 435.0f, 1.0f, 1.0f, text, "Digits", D3DFONT_CENTERED_X);
        return;
    }
    SetTilesTransparent(false);
    for (CFieldBall* ball : m_Balls)
    {
        ball->m_bMarked = false;
        ShowSelectionMark(ball, false);
    }
    if (CFieldBall* selected = m_pSelectedBall)
    {
        if (Cell(selected->m_iRow, selected->m_iColumn).m_iTileKind == -1)
        {
            ShowSelectionMark(selected, true);
            MarkSwapPartners(selected, true);
        }
        else
            m_pSelectedBall = nullptr; // a tile covers it again
    }
}

CEntity* CAIGameLogic::ShowBaloonMessage(const std::string& entityName)
{
    if (CAIFrontendControl* message = CFrontendManager::Instance()->FindControl("BaloonMessage"))
        delete message->m_pOwner;
    CEntity* balloon = enEntityManager::Instance()->CreateEntityByName(entityName);
    screen::KeepOnScreen(balloon);
    return balloon;
}

bool CAIGameLogic::IsHudBusy() const
{
    return m_bLevelFailed || m_bLevelComplete || m_iPuzzleEntityID != -1 || m_bOnHold;
}

void CAIGameLogic::DisableHudButtonsWhileBusy()
{
    if (!IsHudBusy())
        return;
    for (int i = 1; i <= kHudBonuses; ++i)
        EnableControl(ButtonID(i), false);
}

bool CAIGameLogic::SelfTestUseBonus()
{
    CBroker* broker = CBroker::Instance();
    if (m_iTilesLeft >= 1 && Stock(1) >= 1)
    {
        std::vector<CFieldCell*> tiles;
        for (CFieldCell& cell : m_Cells)
            if (!cell.m_bHole && cell.m_iTileKind != -1 && cell.m_iTileKind != 7)
                tiles.push_back(&cell);
        if (!tiles.empty())
        {
            CFieldCell* cell = tiles[static_cast<std::size_t>(plat::Random()) * tiles.size() / 32768];
            DestroyTile(*cell, cell->m_iRow, cell->m_iColumn);
            broker->SetIntSubParameter(BonusAmountKey(1), 0);
            return true;
        }
    }
    if (m_iLocksLeft >= 1 && Stock(2) >= 1)
    {
        std::vector<CFieldBall*> locked;
        for (CFieldBall* ball : m_Balls)
            if (ball->m_bLocked)
                locked.push_back(ball);
        if (!locked.empty())
        {
            const CFieldBall* ball = locked[static_cast<std::size_t>(plat::Random()) * locked.size() / 32768];
            // A reach of one unit around the cell centre catches the chosen ball itself (a locked
            // ball rests on its centre; its neighbours lie a lattice step away), which a reach of 0
            // would leave to wherever the mouse is.
            const CFieldCell& cell = Cell(ball->m_iRow, ball->m_iColumn);
            const int unlocked = UnlockBallsInRadius({cell.m_fX, cell.m_fY}, 1.0f);
            const int score = unlocked * (m_iScoreAddPerLockUnlock_ByKey - m_iScorePerLock_ByRoulette);
            GetGameManager()->AddScore(score);
            m_iLevelScore += score;
            broker->SetIntSubParameter(BonusAmountKey(2), 0);
            return true;
        }
    }
    if (Stock(3) >= 1)
    {
        ArmHudBonus(3);
        UseArmedBonus();
        return true;
    }
    if (m_iTilesLeft > 0 && Stock(4) > 0)
    {
        ArmHudBonus(4);
        UseArmedBonus();
        return true;
    }
    if (Stock(5) >= 1)
    {
        ArmHudBonus(5);
        UseArmedBonus();
        return true;
    }
    return false;
}
