#include "game/dialogs/high_scores_dialog.h"

#include "core/messages_broker.h"
#include "frontend/frontend_manager.h"
#include "frontend/list_box.h"
#include "game/dialogs/menu_buttons.h"
#include "game/progress/game_game_manager.h"

#include <utility>

CAIHighScoresDialog::CAIHighScoresDialog(const enXml* element) : CAIDialog(element)
{
    m_bListFilled = FillList();
}

bool CAIHighScoresDialog::FillList()
{
    CFrontendManager* frontend = CFrontendManager::Instance();
    if (!frontend->HasControl("HighScores\\ListBox"))
        return false;
    auto* list = dynamic_cast<CAIListBox*>(frontend->FindControl("HighScores\\ListBox"));
    if (!list)
        return false;
    list->Clear();
    gaGameManager* game = GetGameManager();
    for (std::size_t i = 0; i < game->m_HighScores.size(); ++i)
    {
        const int row = list->AddRow();
        list->SetCellText(row, 0, std::to_string(i + 1));
        list->SetCellText(row, 1, game->m_HighScores[i].sName);
        list->SetCellText(row, 2, std::to_string(game->m_HighScores[i].iScore));
    }
    if (HasLastHighScore())
    {
        list->SetCursorVisible(true);
        list->SelectRow(game->GetLastScorePosition());
        list->m_bMouseSelect = false;
    }
    return true;
}

void CAIHighScoresDialog::Tick()
{
    // The list box is a child entity, which may be made after this behaviour: the list is then
    // filled on the first tick instead.
    if (!m_bListFilled)
        m_bListFilled = FillList();
    HandleEscape();

    CFrontendManager* frontend = CFrontendManager::Instance();
    bool publish = false;
    if (frontend->HasControl("HighScores\\Publish"))
    {
        publish = HasLastHighScore() && IsScorePublishingEnabled();
        EnableControl("HighScores\\Publish", publish);
    }
    // The way back stays in sight whether or not there is something to publish.
    if (frontend->HasControl("HighScores\\Close"))
        SetControlVisible("HighScores\\Close", true);
    for (const auto& [id, shown] : {std::pair{kPublishNoteID, !m_bPublished}, std::pair{kPublishedNoteID, m_bPublished},
                                    std::pair{kPublishLaterNoteID, m_bPostFailed && publish}})
        if (frontend->HasControl(id))
            SetControlVisible(id, shown);

    for (const std::string& pressed : CurrentButtonPresses())
        if (IsButton(pressed, "HighScores\\Publish"))
        {
            // The post waits for the server; a failure leaves the score to publish and says so on
            // the page from the next tick on (the log has the cause).
            m_bPostFailed = !GetGameManager()->PostScore();
            if (!m_bPostFailed)
            {
                GetGameManager()->EnableScorePublishing(false);
                m_bPublished = true;
            }
            CMessagesBroker::Instance()->Post("OpenHighScoreLink");
        }
}
