#include "game/dialogs/game_over_dialog.h"

#include "core/broker.h"
#include "core/messages_broker.h"
#include "entities/entity.h"
#include "frontend/frontend_manager.h"
#include "game/progress/game_game_manager.h"

#include <utility>

CAIGameOverDialog* CAIGameOverDialog::s_pInstance = nullptr;

CAIGameOverDialog::CAIGameOverDialog(const enXml* element) : CAIDialog(element)
{
    m_Panel.ReadKeys(element, true);
    s_pInstance = this;
}

CAIGameOverDialog::~CAIGameOverDialog()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CAIGameOverDialog::RecordOnClose()
{
    if (s_pInstance)
        s_pInstance->RecordGame();
}

void CAIGameOverDialog::RecordGame()
{
    if (m_bRecorded)
        return;
    m_bRecorded = true;
    gaGameManager* game = GetGameManager();
    game->AddHighScore();
    CBroker::Instance()->SetIntSubParameter("Game\\iLives", -1);
    game->AutoSave();
    if (game->GetLevelNumber() >= kFirstPublishedLevel)
        game->EnableScorePublishing(true);
}

void CAIGameOverDialog::Tick()
{
    gaGameManager* game = GetGameManager();
    // Held whatever else clears it: nothing pausable moves behind a lost game.
    game->m_bPaused = true;
    switch (m_Panel.m_iState)
    {
    case kOpening:
        if (m_Panel.Open(*this, CDialogPanel::eFade::Alpha,
                         [game]
                         {
                             game->m_bPaused = true;
                             ShowHighScoreNote();
                         }))
            m_Panel.SetState(kOpen);
        break;
    case kOpen:
        CDialogPanel::ForEachButtonPress([this](const std::string& id) { OnButton(id); });
        break;
    default:
        break;
    }
}

void CAIGameOverDialog::ShowHighScoreNote()
{
    int score = 0;
    CBroker::Instance()->GetIntSubParameter("Game\\Score\\iScore", score);
    const bool enters = GetGameManager()->HighScorePosition(score) >= 0;
    // A panel without the notes shows neither, and no warning is written.
    for (const auto& [id, shown] : {std::pair{kEntersTableID, enters}, std::pair{kMissesTableID, !enters}})
        if (CFrontendManager::Instance()->HasControl(id))
            SetControlVisible(id, shown);
}

void CAIGameOverDialog::OnButton(const std::string& id)
{
    if (id != "GameOver\\Ok" || m_Panel.m_iState != kOpen)
        return;
    RecordGame();
    GetGameManager()->m_bPaused = false;
    CBroker* broker = CBroker::Instance();
    broker->SetBoolSubParameter("Frontend\\bAutoActivateContinueDialog", true);
    broker->SetBoolSubParameter("Frontend\\bAutoActivateHighScoreDialog", true);
    CMessagesBroker* messages = CMessagesBroker::Instance();
    messages->Post("ResetScene");
    messages->Post("LoadScene(StartUp.xml)");
    m_Panel.SetState(kDone);
    if (m_pOwner)
        m_pOwner->Kill();
}
