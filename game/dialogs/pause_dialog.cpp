#include "game/dialogs/pause_dialog.h"

#include "app/d3d_application.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/messages_broker.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/scene_manager.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/progress/game_game_manager.h"
#include "platform/ascii.h"

namespace
{

bool NewlyPressed(int key)
{
    return CDialogPanel::KeyPressed(key);
}

void LogMissingDialog(const std::string& id)
{
    CDebugLog::Instance()->Print(1, "Pause dialog: there is no dialog \"%s\" to show.", id.c_str());
}

} // namespace

CAIPauseDialog::CAIPauseDialog(const enXml* element) : CAIDialog(element)
{
    m_Panel.ReadKeys(element, true);
}

bool CAIPauseDialog::IsWindowActive()
{
    if (s_IsWindowActive)
        return s_IsWindowActive();
    const CD3DApplication* app = CD3DApplication::s_pInstance;
    return !app || app->m_bAppActive;
}

void CAIPauseDialog::Tick()
{
    gaGameManager* game = GetGameManager();
    if (m_Panel.m_iState != kClosed && !game->m_bPaused)
        game->m_bPaused = true;
    switch (m_Panel.m_iState)
    {
    case kClosed:
        TickClosed();
        break;
    case kOpening:
        if (m_Panel.Open(*this, CDialogPanel::eFade::Shown,
                         [this, game]
                         {
                             game->m_bPaused = true;
                             CSceneManager::Instance()->LoadScene("IngameFrontend.xml", &m_LoadedEntityIDs);
                         }))
            m_Panel.SetState(kOpen);
        break;
    case kOpen:
        TickOpen();
        break;
    case kClosing:
        if (m_Panel.Close(m_pOwner, true))
        {
            game->m_bPaused = false;
            m_Panel.Finish(m_pOwner, true);
            EndLoadedEntities();
            m_Panel.SetState(kClosed);
        }
        break;
    case kSubPanelChosen:
        if (SubPanel())
            m_Panel.SetState(kSwapIn);
        else
        {
            // Nothing to swap in: the menu stays as it is.
            LogMissingDialog(m_sSubPanelID);
            m_sSubPanelID.clear();
            m_Panel.SetState(kOpen);
        }
        break;
    case kSwapIn:
        TickSwapIn();
        break;
    case kSubPanelOpen:
        TickSubPanelOpen();
        break;
    case kSwapBack:
        TickSwapBack();
        break;
    case kBack:
        CFrontendManager::Instance()->ActivateDialog(m_sID);
        m_sSubPanelID.clear();
        m_Panel.SetState(kOpen);
        break;
    default:
        break;
    }
}

void CAIPauseDialog::TickClosed()
{
    // The world map shown over the game: no menu. Nor once the picture puzzle is solved: its
    // dialog and then its "press any key" lead on to the map, and that key (Space or Esc, as
    // likely as any) must not also open the menu over the map and hold the game paused there.
    bool worldMap = false, pictureDone = false;
    CBroker::Instance()->GetBoolSubParameter("ZAxis\\bZAxisActive", worldMap);
    CBroker::Instance()->GetBoolSubParameter("Puzzle\\bComplete", pictureDone);
    if (worldMap || pictureDone)
        return;
    CDialogPanel::ForEachButtonPress([this](const std::string& id) { OnButton(id); });
    const bool noDialog = CFrontendManager::Instance()->m_sCurrentDialogID.empty();
    const CAIGameLogic* field = CAIGameLogic::s_pInstance;
    if (m_Panel.m_iState == kClosed && !IsWindowActive() && field && !field->m_bFirstTick && noDialog)
        m_Panel.SetState(kOpening);
    if (noDialog && (NewlyPressed(CDialogPanel::kKeyEscape) || NewlyPressed(CDialogPanel::kKeyPause) ||
                     NewlyPressed(CDialogPanel::kKeySpace)))
    {
        m_Panel.SetState(kOpening);
        GetGameManager()->m_bPaused = true;
    }
}

void CAIPauseDialog::TickOpen()
{
    CDialogPanel::SetFadeAlpha(m_pOwner, m_Panel.m_iFadeWindowEndAlpha);
    // Pause opens the menu but never closes it.
    if (m_bActive && (NewlyPressed(CDialogPanel::kKeyEscape) || NewlyPressed(CDialogPanel::kKeySpace)))
    {
        m_Panel.SetState(kClosing);
        return;
    }
    if (!m_bActive && CFrontendManager::Instance()->m_sCurrentDialogID == "Help" &&
        NewlyPressed(CDialogPanel::kKeyEscape))
        OnButton("Help\\Done");
    CDialogPanel::ForEachButtonPress([this](const std::string& id) { OnButton(id); });
}

void CAIPauseDialog::TickSwapIn()
{
    CAIDialog* sub = SubPanel();
    CEntity* subOwner = sub ? sub->m_pOwner : nullptr;
    const float A = m_Panel.m_fMoveAmount;
    const int T = m_Panel.m_iPanelMoveTime;
    const int k = ++m_Panel.m_iStep;
    if (k == 1)
    {
        CDialogPanel::Show(subOwner, true);
        if (sub)
            sub->BeforeShow();
        CFrontendManager::Instance()->ActivateDialog(m_sSubPanelID);
        CDialogPanel::PlaySound(m_Panel.m_sWindowAppearSound);
        CDialogPanel::SetY(subOwner, CDialogPanel::kRestY - A);
    }
    if (T > 0)
    {
        const float s = CDialogPanel::SwapShare(k, T);
        CDialogPanel::SetY(subOwner, (CDialogPanel::kRestY - A) + s * A);
        CDialogPanel::SetY(m_pOwner, CDialogPanel::kRestY + s * A);
        if (k < T)
            return;
    }
    m_Panel.SetState(kSubPanelOpen);
}

void CAIPauseDialog::TickSubPanelOpen()
{
    if (m_Panel.m_iStep == 0)
    {
        CDialogPanel::Show(m_pOwner, false);
        m_Panel.m_iStep = 1;
    }
    if (NewlyPressed(CDialogPanel::kKeyEscape))
    {
        m_Panel.SetState(kSwapBack);
        return;
    }
    CDialogPanel::ForEachButtonPress([this](const std::string& id) { OnButton(id); });
}

void CAIPauseDialog::TickSwapBack()
{
    CAIDialog* sub = m_sSubPanelID.empty() ? nullptr : SubPanel();
    CEntity* subOwner = sub ? sub->m_pOwner : nullptr;
    const float A = m_Panel.m_fMoveAmount;
    const int T = m_Panel.m_iPanelMoveTime;
    if (m_Panel.m_iStep == 0)
    {
        CDialogPanel::PlaySound(m_Panel.m_sWindowHideSound);
        CDialogPanel::Show(m_pOwner, true);
        CFrontendManager::Instance()->ActivateDialog(m_sID);
    }
    if (T > 0 && m_Panel.m_iStep < T)
    {
        const int k = ++m_Panel.m_iStep;
        const float s = CDialogPanel::SwapShare(k, T);
        CDialogPanel::SetY(subOwner, CDialogPanel::kRestY - s * A);
        if (!m_bResume)
            CDialogPanel::SetY(m_pOwner, (CDialogPanel::kRestY + A) - s * A);
        else
            CDialogPanel::SetFadeAlpha(m_pOwner, m_Panel.ClosingAlpha(k));
        return;
    }
    CDialogPanel::Show(subOwner, false);
    CFrontendManager::Instance()->DeactivateDialog();
    if (!m_bResume)
    {
        m_Panel.SetState(kBack);
        return;
    }
    GetGameManager()->m_bPaused = false;
    CDialogPanel::Show(m_pOwner, false);
    CDialogPanel::ShowFadeScreen(m_pOwner, false);
    CDialogPanel::SetFadeAlpha(m_pOwner, m_Panel.m_iFadeWindowStartAlpha);
    EndLoadedEntities();
    m_sSubPanelID.clear();
    m_bResume = false;
    m_Panel.SetState(kClosed);
}

void CAIPauseDialog::OnButton(const std::string& id)
{
    switch (m_Panel.m_iState)
    {
    case kClosed:
        // Only these two, written exactly so.
        if (id == "Menu" || id == "Puzzle\\Menu")
            m_Panel.SetState(kOpening);
        return;
    case kOpen:
        if (plat::EqualsNoCaseAscii(id, "Menu"))
        {
            m_Panel.SetState(kClosing);
            return;
        }
        break;
    case kSubPanelOpen:
        break;
    default:
        return;
    }
    auto is = [&id](const char* control) { return plat::EqualsNoCaseAscii(id, control); };
    CFrontendManager* frontend = CFrontendManager::Instance();
    if (is("Pause\\Continue"))
        m_Panel.SetState(kClosing);
    else if (is("Pause\\Options"))
    {
        m_sSubPanelID = "Options";
        m_Panel.SetState(kSubPanelChosen);
    }
    else if (is("Pause\\Help"))
    {
        if (!frontend->FindDialog("Help"))
        {
            LogMissingDialog("Help");
            return;
        }
        ShowDialogOwner("Help", true);
        frontend->ActivateDialog("Help");
    }
    else if (is("Pause\\Quit"))
    {
        m_sSubPanelID = "Quit";
        m_Panel.SetState(kSubPanelChosen);
    }
    else if (is("Options\\Ok") || is("Quit\\Cancel"))
        m_Panel.SetState(kSwapBack);
    else if (is("Quit\\Continue"))
    {
        m_bResume = true;
        m_Panel.SetState(kSwapBack);
    }
    else if (is("Quit\\Exit"))
    {
        // Exit keeps what a close keeps: in the middle of a level the save of the level's start
        // stands (the field itself is not saved, so a save of the points scored on it would let
        // the level be played again on top of them); a won level, its panel or its picture
        // puzzle, is saved.
        GetGameManager()->AutoSaveOnExit();
        if (s_ExitApplication)
            s_ExitApplication();
        else if (CD3DApplication* app = CD3DApplication::s_pInstance)
            app->Exit();
    }
    else if (is("Quit\\MainMenu"))
    {
        // The scene reset removes the in-game frontend with everything else.
        m_Panel.SetState(kClosed);
        GetGameManager()->m_bPaused = false;
        CMessagesBroker* messages = CMessagesBroker::Instance();
        messages->Post("ResetScene");
        messages->Post("LoadScene(StartUp.xml)");
    }
    else if (is("Help\\Done"))
    {
        ShowDialogOwner("Help", false);
        frontend->ActivateDialog("Pause");
    }
}

CAIDialog* CAIPauseDialog::SubPanel() const
{
    return CFrontendManager::Instance()->FindDialog(m_sSubPanelID);
}

void CAIPauseDialog::EndLoadedEntities()
{
    enEntityManager* manager = enEntityManager::Instance();
    for (std::int32_t id : m_LoadedEntityIDs)
        if (CEntity* entity = manager->GetEntityByID(id))
            entity->Kill();
    m_LoadedEntityIDs.clear();
}

void CAIPauseDialog::ShowDialogOwner(const std::string& id, bool show)
{
    if (CAIDialog* dialog = CFrontendManager::Instance()->FindDialog(id))
        CDialogPanel::Show(dialog->m_pOwner, show);
}
