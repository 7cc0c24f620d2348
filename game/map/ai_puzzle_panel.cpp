#include "game/map/ai_puzzle_panel.h"

#include "core/broker.h"
#include "core/localisation.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/seconds_to_ticks.h"

#include <algorithm>

namespace
{
const CNameAtom kPanelMoveTime("iPanelMoveTime"), kMoveAmount("fMoveAmount"), kHintProgress("fHintProgress"),
    kHiddenStateTime("fHiddenStateTime"), kHintRefillTime("fHintRefillTime"), kBottom("bBottom");
} // namespace

std::string CAIPuzzlePanel::FormatCounts(const std::string& templ, int first, int second)
{
    // The template comes from the translation table: it is never used as a printf format. Its
    // first two "%i" (or "%d") take the numbers, "%%" is a percent sign, anything else stays.
    std::string text;
    int used = 0;
    for (std::size_t i = 0; i < templ.size(); ++i)
    {
        if (templ[i] == '%' && i + 1 < templ.size())
        {
            const char next = templ[i + 1];
            if (next == '%')
            {
                text += '%';
                ++i;
                continue;
            }
            if ((next == 'i' || next == 'd') && used < 2)
            {
                text += std::to_string(used++ == 0 ? first : second);
                ++i;
                continue;
            }
        }
        text += templ[i];
    }
    return text;
}

CAIPuzzlePanel::CAIPuzzlePanel(const enXml* element) : CAIDialog(element)
{
    if (!element)
        return;
    element->GetIntValue(kPanelMoveTime, m_iPanelMoveTime);
    m_iPanelMoveTime = std::max(1, m_iPanelMoveTime);
    element->GetFloatValue(kMoveAmount, m_fMoveAmount);
    element->GetFloatValue(kHintProgress, m_fHintProgress);
    float seconds = 0.0f;
    if (element->GetFloatValue(kHiddenStateTime, seconds))
        m_iHiddenStateTime = SecondsToTicks(seconds);
    if (element->GetFloatValue(kHintRefillTime, seconds))
        m_fHintRefillStep = 100.0f / (seconds * 60.0f);
    element->GetBoolValue(kBottom, m_bBottom);
}

bool CAIPuzzlePanel::Covers(const plat::Vec2& point) const
{
    if (!m_pOwner || !m_pOwner->m_bEffectivelyVisible)
        return false;
    // Every shown picture of the panel's tree, by its box on the screen (the ground turned over
    // at the top has its box the right way round).
    const auto holds = [&point](const CEntity* entity, const auto& self) -> bool
    {
        if (!entity->m_bEffectivelyVisible)
            return false;
        const plat::Box3& box = entity->m_WorldBox;
        if (entity->m_pModel && box.vMin.x <= point.x && point.x <= box.vMax.x && box.vMin.y <= point.y &&
            point.y <= box.vMax.y)
            return true;
        for (const CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
            if (self(child, self))
                return true;
        return false;
    };
    return holds(m_pOwner, holds);
}

void CAIPuzzlePanel::SetState(int state)
{
    m_iState = state;
    m_iStateTicks = 0;
}

void CAIPuzzlePanel::MoveY(float dy)
{
    if (m_pOwner)
        m_pOwner->m_mLocal.m[3][1] += dy;
}

void CAIPuzzlePanel::DeleteBalloon()
{
    enEntityManager* manager = enEntityManager::Instance();
    if (CEntity* balloon = manager->GetEntityByID(m_iBalloonID))
        manager->DeleteEntity(balloon);
    m_iBalloonID = -1;
}

void CAIPuzzlePanel::ShowBalloon()
{
    DeleteBalloon();
    CAIGameLogic* field = CAIGameLogic::s_pInstance;
    if (m_iState != kShown || !field)
        return;
    CEntity* balloon = field->ShowBaloonMessage("Puzzle Hint Ready Message");
    if (!balloon)
        return;
    m_iBalloonID = balloon->m_iID;
    if (CAIFrontendControl* hint = CFrontendManager::Instance()->FindControl("Puzzle\\Hint"))
        if (hint->m_pOwner)
        {
            balloon->m_mLocal.m[3][0] = hint->m_pOwner->m_mWorld.m[3][0];
            balloon->m_mLocal.m[3][1] = hint->m_pOwner->m_mWorld.m[3][1];
        }
}

void CAIPuzzlePanel::FaceCentre()
{
    if (!m_pOwner)
        return;
    const float scale = m_bBottom ? 1.0f : -1.0f;
    for (const char* name : {"Background", "Arrow Btn Icon"})
        if (CEntity* child = m_pOwner->FindChild(name))
        {
            child->m_mLocal.m[1][0] = 0.0f;
            child->m_mLocal.m[1][1] = scale;
            child->m_mLocal.m[1][2] = 0.0f;
        }
}

void CAIPuzzlePanel::StepState()
{
    // Toward the screen's centre: down (y grows) at the bottom, up at the top.
    const float inward = (m_bBottom ? 1.0f : -1.0f) * m_fMoveAmount / float(m_iPanelMoveTime);
    switch (m_iState)
    {
    case kHidden:
        ++m_iStateTicks;
        if (m_iStateTicks == 1 && m_pOwner)
        {
            m_pOwner->m_bVisible = false;
            m_pOwner->UpdateVisibility();
            MoveY(m_fMoveAmount);
            if (!m_bBottom)
                m_pOwner->m_mLocal.m[3][1] = kScreenHeight - m_pOwner->m_mLocal.m[3][1];
        }
        if (!m_bPuzzleComplete && m_iStateTicks >= m_iHiddenStateTime)
            SetState(kSlideIn);
        break;
    case kSlideIn:
        if (m_bPuzzleComplete)
            break;
        ++m_iStateTicks;
        if (m_iStateTicks == 1 && m_pOwner)
        {
            m_pOwner->m_bVisible = true;
            m_pOwner->UpdateVisibility();
            FaceCentre();
        }
        MoveY(-inward);
        if (m_iStateTicks >= m_iPanelMoveTime)
            SetState(kShown);
        break;
    case kShown:
    {
        const auto current = CMessagesBroker::Instance()->m_CurrentMessages;
        for (const CMessagesBroker::tMessage& message : current)
        {
            if (message.m_Type != MT_ButtonPressed)
                continue;
            if (message.m_Argument == "Puzzle\\Arrow")
                SetState(kSlideOut);
            else if (message.m_Argument == "Puzzle\\Hint")
                m_fHintProgress = 0.0f;
            else
                continue;
            DeleteBalloon();
        }
        if (m_bPuzzleComplete)
        {
            DeleteBalloon();
            SetState(kSlideOut);
        }
        break;
    }
    case kSlideOut:
        if (m_bPuzzleComplete && m_iStateTicks >= m_iPanelMoveTime)
            break; // out of view for good
        ++m_iStateTicks;
        MoveY(inward);
        if (m_iStateTicks >= m_iPanelMoveTime)
        {
            if (m_bPuzzleComplete)
                break;
            if (m_pOwner)
                m_pOwner->m_mLocal.m[3][1] = kScreenHeight - m_pOwner->m_mLocal.m[3][1];
            m_bBottom = !m_bBottom;
            SetState(kSlideIn);
        }
        break;
    default:
        break;
    }
}

void CAIPuzzlePanel::Tick()
{
    HandleEscape();
    CBroker* broker = CBroker::Instance();
    m_bPuzzleComplete = false;
    broker->GetBoolSubParameter("Puzzle\\bComplete", m_bPuzzleComplete);
    StepState();

    if (m_iState != kHidden && !m_bPuzzleComplete && m_fHintProgress < 100.0f)
    {
        m_fHintProgress = std::clamp(m_fHintProgress + m_fHintRefillStep, 0.0f, 100.0f);
        if (m_fHintProgress >= 100.0f)
            ShowBalloon();
    }
    broker->SetFloatSubParameter("Puzzle\\fHintProgress", m_fHintProgress);

    EnableControl("Puzzle\\Hint", m_fHintProgress >= 100.0f);
    int collected = 0, total = 0;
    broker->GetIntSubParameter("Puzzle\\iCellsCollected", collected);
    broker->GetIntSubParameter("Puzzle\\iCellsTotal", total);
    SetControlText("Puzzle\\Info",
                   FormatCounts(CLocalisation::Instance()->TranslateString("Collected %i/%i"), collected, total));
}
