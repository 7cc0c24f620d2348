// The harness of the menu dialogs' tests: the frontend harness (scripted input, a fresh
// frontend manager, a recorder for links) with a fresh game manager, broker, help table and
// game options, a per-user folder "Z:\User", the game's behaviours registered, and helpers to
// make a dialog or a plain control by ID, press a button (its ButtonPressed message reaches the
// readers on the next step), run a dialog switch to its end and take the posted messages.
#pragma once

#include "app/game_global_options.h"
#include "core/file_functions.h"
#include "frontend/list_box.h"
#include "game/game_behaviours.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "tests/frontend/frontend_fixture.h"

class MenuDialogTest : public FrontendTest
{
  public:
    MenuDialogTest()
    {
        RegisterGameBehaviours();
        ResetGame();
        CreateFolder("Z:\\User");
        SetUserFolder("Z:\\User");
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
        gaGlobalOptions::Register();
        EntityFile("Cell.xml", "Cell", Key("bTextLabel", "true") + "<AIList/>");
        EntityFile("Cursor.xml", "Cursor", Key("bTextLabel", "true") + AIList("", "CAINoPhysics"));
    }
    ~MenuDialogTest() override
    {
        ResetServices();
        ResetGame();
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
        SetUserFolder("");
    }
    static void ResetGame()
    {
        if (enGameManager::s_pInstance)
            enGameManager::s_pInstance->DestroyInstance();
        CBroker::DestroyInstance();
        CBaloonHelp::Instance()->ResetAll();
    }
    static gaGameManager* Game() { return GetGameManager(); }
    static gaGlobalOptions* Options() { return dynamic_cast<gaGlobalOptions*>(enGlobalOptions::Instance()); }

    // A dialog of a game class (or the recording test dialog) with the given ID and keys.
    CEntity* GameDialog(const std::string& className, const std::string& id, const std::string& keys = "")
    {
        CEntity* entity = Create("Dialog" + id, className, Key("sID", id) + keys);
        return entity;
    }
    // A plain control (never active) standing in for a button or a text.
    CEntity* Plain(const std::string& id)
    {
        std::string name = id; // backslashes would make folders of the entity's file name
        for (char& c : name)
            if (c == '\\')
                c = '_';
        return Create("Control" + name, "CAITestControl", Key("sID", id) + Key("bPlain", "true"));
    }
    // A list box with `columns` columns and a "Cursor" child.
    CAIListBox* ListBox(const std::string& id, int columns)
    {
        std::string xml = "<Columns>";
        for (int i = 0; i < columns; ++i)
            xml += "<Column>" + Key("p3Offset", std::to_string(i * 100) + ",0,0") + "</Column>";
        xml += "</Columns>";
        const std::string name = "List" + std::to_string(++m_Made);
        Manager()->CreateEntityFromFile(EntityFile(
            name + ".xml", name,
            Key("bTextLabel", "true") + "<SubEntityList><SubEntity FileName=\"Cursor.xml\"/></SubEntityList>" +
                AIList(AI("CAIListBox", Key("sID", id) + Key("fTextHeight", "20") +
                                            Key("p3LeftUpCorner", "0,0,0") + Key("p3RightDownCorner", "400,200,0") +
                                            Key("sTextTemplateXml", "Cell.xml") + xml),
                       "CAINoPhysics")));
        return dynamic_cast<CAIListBox*>(Frontend()->FindControl(id));
    }
    static std::string Cell(const CAIListBox* list, int row, int column)
    {
        const CEntity* cell = list->m_Rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
        return cell ? cell->m_sText : "<none>";
    }

    // Posts the press and steps once: the dialogs read it in that step.
    void Press(const std::string& id)
    {
        CMessagesBroker::Instance()->Post("ButtonPressed(" + id + ")");
        Step();
    }
    // Switches to the dialog and steps until the cross-fade is over.
    void SwitchTo(const std::string& id)
    {
        Frontend()->SwitchDialog(id);
        Settle();
    }
    void Settle()
    {
        for (int i = 0; i < 40 && (Frontend()->m_bFading || !CMessagesBroker::Instance()->m_PendingMessages.empty()); ++i)
            Step();
    }
    // The pending messages as text ("Type(argument)"), taken out of the queue.
    static std::vector<std::string> TakePosted()
    {
        std::vector<std::string> out;
        for (const CMessagesBroker::tMessage& m : CMessagesBroker::Instance()->m_PendingMessages)
            out.push_back(std::to_string(m.m_Type) + ":" + m.m_Argument);
        CMessagesBroker::Instance()->m_PendingMessages.clear();
        return out;
    }
    static bool Flag(const char* key)
    {
        bool value = false;
        CBroker::Instance()->GetBoolSubParameter(key, value);
        return value;
    }
    // A profile named `name` at the front, with a saved game (lives in its Game) unless `bare`.
    static void Profile(const std::string& name, int level = 3, bool bare = false)
    {
        if (!bare)
        {
            CBroker::Instance()->SetIntSubParameter("Game\\iLives", 2);
            Game()->m_iLevel = level;
            Game()->SaveProfile(name);
        }
        else
            Game()->CreateProfile(name);
    }

  private:
    int m_Made = 0;
};
