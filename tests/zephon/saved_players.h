// Players a game's earlier runs have saved, written by the game's own writers into a per-user
// folder before a run of the program, the bytes of those files, to tell what the run did to
// them, and a player's saved game as the players' file holds it.
#pragma once

#include "core/broker.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "platform/host_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

// The players' files of the per-user folder, relative to it.
inline const char* const kSavedPlayerFiles[] = {"Profiles/Profiles.lbm", "HighScores/HighScores.lbm"};

// Five players, newest first: Ann at level 12, Bob at 25, Cid at 38, Dan at 51 and Eve at 77 (the
// oldest), each with a saved game (lives, score, bonuses, balloons); Ann the last active player;
// and three high scores. Written by the game manager's own saves into `folder`, the game's
// per-user folder on the host (".../Tarvik Games/Zephon Puzzle"), so that a run that writes them
// back unchanged leaves the same bytes.
inline void SaveFivePlayers(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    plat::MapDrive('P', folder.string());
    SetUserFolder("P:\\");
    gaGameManager::Register();
    gaGameManager* game = GetGameManager();
    CBroker* broker = CBroker::Instance();
    const struct
    {
        const char* name;
        int level;
    } players[] = {{"Eve", 77}, {"Dan", 51}, {"Cid", 38}, {"Bob", 25}, {"Ann", 12}}; // oldest first
    for (const auto& player : players)
    {
        game->m_iLevel = player.level;
        broker->SetIntSubParameter("Game\\iLives", 2 + player.level % 3);
        broker->SetIntSubParameter("Game\\Score\\iScore", player.level * 1000);
        broker->SetIntSubParameter("Bonuses\\Bonus1\\iAmount", player.level % 4);
        game->SaveProfile(player.name);
    }
    game->m_sLastActiveProfile = "Ann";
    game->m_HighScores = {{"Eve", 77, 91000}, {"Dan", 51, 64000}, {"Ann", 12, 15000}};
    EXPECT_TRUE(game->SaveProfiles());
    EXPECT_TRUE(game->SaveHighScores());
    enGameManager::s_pInstance->DestroyInstance();
    CBroker::DestroyInstance();
    CBaloonHelp::Instance()->ResetAll();
    SetUserFolder("");
    plat::MapDrive('P', "");
    for (const char* file : kSavedPlayerFiles)
        EXPECT_TRUE(std::filesystem::exists(folder / file)) << file;
}

// The bytes of the players' files of `folder` ("" for one that is not there).
inline std::map<std::string, std::string> SavedPlayerBytes(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> bytes;
    for (const char* file : kSavedPlayerFiles)
    {
        std::ifstream in(folder / file, std::ios::binary);
        bytes[file] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return bytes;
}

// The players' files of `folder` are byte for byte as `before` holds them.
inline void ExpectPlayersKept(const std::map<std::string, std::string>& before, const std::filesystem::path& folder)
{
    const std::map<std::string, std::string> after = SavedPlayerBytes(folder);
    for (const auto& [file, bytes] : before)
        EXPECT_TRUE(after.at(file) == bytes) << file << " was rewritten: " << bytes.size() << " bytes before, "
                                             << after.at(file).size() << " after";
}

// A player's saved game as the profiles file of `folder` (the per-user folder on the host) holds
// it, read from the file's bytes.
struct SavedGame
{
    bool found = false;        // the file holds a profile of that name
    int level = -1;            // its "iLevel"
    int score = -1;            // its Game\Score\iScore
    bool puzzleActive = false; // its GameLogic\bPuzzleActive
};

inline SavedGame SavedGameOf(const std::filesystem::path& folder, const std::string& name)
{
    SavedGame saved;
    std::ifstream in(folder / "Profiles/Profiles.lbm", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    const std::unique_ptr<enXml> root(
        CXmlBmlConverter::BmlToXml(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &why));
    EXPECT_TRUE(root) << "the profiles file of " << folder << " cannot be read: " << why;
    for (const enXml* profile = root ? root->m_pFirstChild : nullptr; profile; profile = profile->m_pNextSibling)
    {
        std::string named;
        if (!profile->GetStringAttribute("Name", named) || named != name)
            continue;
        saved.found = true;
        profile->GetIntAttribute("iLevel", saved.level);
        if (const enXml* game = profile->FindChild("Game"))
            if (const enXml* score = game->FindChild("Score"))
                score->GetIntValue("iScore", saved.score);
        if (const enXml* logic = profile->FindChild("GameLogic"))
            logic->GetBoolValue("bPuzzleActive", saved.puzzleActive);
        break;
    }
    return saved;
}
