// The game in progress: episode, level, difficulty (which scales every score) and the pause
// flag; the game's share of the text messages (loading, clearing and stopping levels, saved
// games, pausing, replaying the first episode, the profile confirmations); the game-finished
// flag kept in the registry; the player profiles with their saved games, and the local
// high-score table, each with its file, and the posting of the last high score. One instance for the
// run, registered as the engine's enGameManager and reached through GetGameManager.
#pragma once

#include "entities/game_manager.h"
#include "game/progress/high_score_entry.h"

#include <memory>
#include <string>
#include <vector>

class enXml;

class gaGameManager : public tmSingletonGD<gaGameManager, enGameManager>
{
  public:
    static constexpr int kMaxHighScores = 10;
    static constexpr int kMaxProfiles = 5;
    // The levels of an episode; a level past them marks a won game.
    static constexpr int kLevelsPerEpisode = 100;

    gaGameManager() = default;
    ~gaGameManager() override;

    // Episode and level -1 (no game runs), not paused.
    void StopGame() override;
    // Walks the current messages once and acts on the game's own types.
    void HandleMessages() override;

    int GetEpisodeNumber() const { return m_iEpisode; }
    int GetLevelNumber() const { return m_iLevel; }
    int GetDifficultyLevel() const { return m_iDifficulty; }

    // Adds the points, scaled by the difficulty (easy halves them toward zero, hard doubles
    // them), to the broker value Game\Score\iScore.
    void AddScore(int points);
    // The points as AddScore counts them at the current difficulty.
    int ScaledScore(int points) const;

    // Keeps the flag; when it is set, also writes "GameFinished" = 1 into the registry key at once.
    void SetGameFinished(bool finished);

    // --- profiles and saved games ---
    // The per-user file, else the one beside the executable; no profiles when neither loads.
    void LoadProfiles();
    // Appends every profile of one file; false when it cannot be loaded or is not ours.
    bool ReadProfiles(const std::string& path);
    // Writes every profile into the per-user file whole; false (logged) when it cannot be
    // written, the old file then staying as it was, and, writing nothing, once the run has failed.
    bool SaveProfiles();
    // The close's save. A new game whose level has not loaded yet (the close came while the start
    // page faded) was never played: the profiles as they stood before it are put back and
    // written, so that the saved game it would have replaced stays. Otherwise SaveProfiles.
    bool SaveProfilesAtClose();
    // A fresh profile (level 1, today) at the front, replacing one of the same name.
    void CreateProfile(const std::string& name);
    // The profile afresh, keeping its unlocked buildings; false when there is none of that name.
    // A new game's step: until the game's level loads (the LoadLevel message), the profiles as
    // they stood are kept, and a level that cannot be played puts them back, so that the saved
    // game the new one would have replaced stays.
    bool RecreateProfile(const std::string& name);
    // The current game (when one runs) into the profile `name`, moved to the front. Memory only.
    // A level that stands won and waits for its level-complete dialog's close is saved as that
    // close goes on: the next level, or the level with its picture puzzle to come, and the score
    // with the whole time bonus.
    void SaveProfile(const std::string& name);
    // SaveProfile under the current player ("autosave" when none is named), then SaveProfiles.
    void AutoSave();
    // AutoSave, only while the play field's level stands won (its level-complete dialog, its
    // picture puzzle); a won level that has not gone on is saved as going on (SaveProfile).
    void AutoSaveOnExit();
    // Makes the profile current: player name, last-active name, level and the broker's Game.
    // An index out of range changes nothing (logged).
    void SelectProfile(int index);
    // The last active profile, else profile 0; nothing without profiles.
    void SelectLastActiveProfile();
    // Removes the profile; deleting the last active one selects the newest remaining one.
    void DeleteProfile(const std::string& name);
    // Resumes the saved game of profile `index` (-1: the current player's) in a new game scene.
    // A saved level outside the episode is refused (logged): the game starts at level 1 with
    // the saved score, lives and bonuses, and without the field's state of that level.
    void LoadGame(int index);
    bool ProfileExists(const std::string& name) const;
    // The index of the profile named exactly `name`, or -1.
    int FindProfile(const std::string& name) const;
    // The profile's name; "" (logged) for an index out of range.
    std::string GetProfileName(int index) const;
    // The broker's Profile\sPlayerName, "" when missing.
    std::string GetPlayerName() const;
    // True when the profile exists and holds no saved game (no Game, or no iLives in it).
    bool HasNoSavedGame(const std::string& name) const;

    // --- high scores ---
    // The per-user file, else the one beside the executable; an empty table when neither loads.
    void LoadHighScores();
    // Appends the entries of one file best first (equal scores in the file's order), at most the
    // table's ten; false when it cannot be loaded or is not ours.
    bool ReadHighScores(const std::string& path);
    // Writes the table into the per-user file whole; false (logged) when it cannot be written,
    // and, writing nothing, once the run has failed.
    bool SaveHighScores();
    // Inserts the current player's score when it is good enough, describes the insertion in the
    // broker under LastHighScore and saves the table.
    void AddHighScore();
    // Where AddHighScore would put a score (ahead of equal ones), or -1 when the table is full
    // and the score is not better than its last entry.
    int HighScorePosition(int score) const;
    void EnableScorePublishing(bool enable);
    int GetLastScorePosition() const;
    void ClearLastHighScore();

    // --- score posting ---
    // Sends LastHighScore to the score server ("Affiliate.xml" beside the executable, else the
    // default server) in one GET; true, and LastHighScore deleted, only when the server answered
    // with a 2xx status. Blocks for at most the post's time-out.
    bool PostScore();

    int m_iEpisode = 1;             // 1-based; -1 when no game runs
    int m_iLevel = -1;              // 1-based; -1 when no game runs; above 100 once the game is won
    int m_iDifficulty = 1;          // 0 easy, 1 normal, 2 hard
    std::vector<enXml*> m_Profiles; // owned, newest first
    std::string m_sLastActiveProfile;
    std::vector<CHighScoreEntry> m_HighScores; // best first
    bool m_bTestLevel = false;                 // the level-test mode of "/scene TmpLevel.xml"
    bool m_bResumeGame = false;                // "/loadautosave" asked for saved game 0
    bool m_bGameFinished = false;              // mirrors the registry's "GameFinished"
    // The application's word that the run has failed (a fatal message, a failing frame); null
    // without an application. From then on the players' files are not written again, whoever
    // asks: a game the failure cut short, or one never set up, replaces no player and no saved
    // game.
    const bool* m_pRunFailed = nullptr;
    bool RunFailed() const { return m_pRunFailed && *m_pRunFailed; }

  private:
    // The profiles and the last active name before a new game recreated the player's profile,
    // while its level is still to load; empty otherwise.
    std::vector<std::unique_ptr<enXml>> m_ProfilesBeforeNewGame;
    std::string m_sLastActiveBeforeNewGame;
    // A new game's level could not be played, or the program closes before it loaded: the
    // profiles as they stood before it, the player selected again, `why` logged. Nothing
    // without a new game waiting for its level.
    void PutBackProfilesBeforeNewGame(const char* why);
    // True, logged, once the run has failed: the file `what` names ("profiles") stays as it is.
    bool SaveRefused(const char* what) const;
    void HandleLoadLevel(const std::string& argument);
    void HandleReplayLastEpisode();
    // Puts `profile` at the front in place of the first profile of its name; keeps five.
    void InsertProfile(enXml* profile);
    // Puts `profile` at the front, removing none of its name; keeps five.
    void PushProfileFront(enXml* profile);
};

// The one game manager, made on first use.
gaGameManager* GetGameManager();

// Whether the broker describes a last insertion into the high-score table.
bool HasLastHighScore();
// Whether that score may be posted (false when nothing says so).
bool IsScorePublishingEnabled();
