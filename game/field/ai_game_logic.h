// The match-three game: the behaviour of the game scene's field entity. It owns the 32 by 32
// diamond lattice, the ball records and the entities drawing them, reads its tuning values
// from its XML node and advances the whole game once per tick in a fixed order. One instance
// at a time, reached from outside through s_pInstance (null outside the game scene).
#pragma once

#include "core/random_bag.h"
#include "entities/ai.h"
#include "game/field/field_ball.h"
#include "game/field/field_cell.h"
#include "game/field/field_mesh_builder.h"
#include "media/sound_channel.h"
#include "platform/vec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEntity;
class enXml;
struct CLevelStats;
namespace gfx
{
class Texture;
}

class CAIGameLogic : public C_AI
{
  public:
    static constexpr int kSize = 32;
    // Rows of the tiles' texture atlas: one per tile kind 0 to 6, a tile showing one row.
    static constexpr int kTileAtlasRows = 8;
    static constexpr int kMaxBallPointers = 10;
    static constexpr int kHudBonuses = 5;
    static constexpr float kBallDepth = 0.94f;
    static constexpr float kTileDepth = 0.92f;
    // The field bonuses by `CFieldBall::m_iFieldBonus`: the first words of their icon and effect
    // entity names.
    static constexpr const char* kFieldBonusNames[3] = {"Bomb", "Lightning", "LightningHoriz"};

    explicit CAIGameLogic(const enXml* element);
    ~CAIGameLogic() override;

    void Tick() override;

    // --- the field model ---
    CFieldCell& Cell(int row, int column) { return m_Cells[row * kSize + column]; }
    const CFieldCell& Cell(int row, int column) const { return m_Cells[row * kSize + column]; }
    // Every cell afresh from the current level: indices, holes, centres, links, sweep chain.
    void SetUpCells();
    // A new ball record of `colour` for the cell, with its "Ball" entity placed on the cell
    // centre. The caller puts it on the cell and into m_Balls.
    CFieldBall* CreateBall(const CFieldCell& cell, int colour);
    // With `snap`, the entity onto its cell centre at ball depth; always turns its axes by the
    // spin, each axis keeping its length up to 1.
    void PlaceBallEntity(CFieldBall* ball, bool snap);
    // Ends the level: balls, tiles and the hint arrow go, an armed bonus is given back, the
    // level's counters return to 0. Entities the scene has deleted already are left alone.
    void ClearLevel(bool alsoBackground);

    // --- level flow (its steps are built up by the level start and the level flow) ---
    // A new field for the level manager's current grid: cleared, cells set up, coloured so that
    // no line stands and a move exists, balls, locks and tiles placed; `episode` and `level`
    // 0-based.
    void StartLevel(int episode, int level);
    // The game manager's next level (the episode's first after its last), with fresh statistics.
    void NextLevel();
    // The current level again after a lost life; score, lives and bonuses carry over.
    void RestartLevel();
    // Tick steps of the level's end: a lost life after a failure, and the completion with its time bonus.
    void LoseLife();
    void UpdateLevelEnd();
    void ShowLevelComplete();
    void UpdateLevelCompleteTexts();
    void UpdateTimeBonus();
    // A won level that has not gone on yet: from the win, through its level-complete dialog and
    // the time bonus it counts down, until the dialog's close carries the game on to the picture
    // puzzle or the next level. A save made meanwhile (the window's close, a close signal) counts
    // the win as that close would, so that the level is neither played nor paid twice.
    struct tUnfinishedWin
    {
        bool bWon = false;        // such a level stands; the rest holds only then
        int iTimeBonus = 0;       // its time bonus not counted yet, in points before the difficulty
        bool bPuzzleNext = false; // its picture puzzle comes next, else the next level
        int iResumeLevel = 0;     // where a save goes on: this level for its puzzle, else the next
    };
    tUnfinishedWin UnfinishedWin() const;

    // --- field pieces ---
    // Colours the connected region reached from `cell` depth first, avoiding groups of three.
    void AssignStartColour(int numColours, CFieldCell* cell);
    CEntity* CreateBallEntity(int colour);
    static void SetBallColourTexture(CEntity* entity, int colour);
    static void SetTileTexture(CEntity* entity, int kind);
    void SetBallLock(CEntity* ball, bool locked);
    void UpdateCounterLabel(CFieldBall* ball);
    // Removes the listed balls with their scores, tile hits and burn effects; a locked ball is
    // unlocked and stays unless `removeLocked`.
    void RemoveBalls(std::vector<CFieldBall*>& balls, bool byRay, bool removeLocked, bool noTileHits);
    void BurnBall(CFieldBall* ball);
    bool HitTilesAroundBall(CFieldBall* ball);
    // One hit by a ball of `colour` on the tile of `tile`; the new tile entity stands on the
    // source cell (row, column).
    bool HitTile(CFieldCell& tile, int colour, int sourceRow, int sourceColumn);
    bool DestroyTile(CFieldCell& tile, int sourceRow, int sourceColumn);
    // Tiles at ball depth (on: they no longer cover) or back at tile depth; the balls turned anew.
    void SetTilesTransparent(bool on);
    // Makes the current level's background entity the one shown; kept while the number stays.
    void UpdateBackground();
    void PlayBlowSound(int count, bool byRay);
    void CancelBlowSound();
    void PlayTileBlownSound(int type);
    std::vector<plat::Vec3> GetBallPositions(const std::vector<CFieldBall*>& balls) const;
    // Writes the combo counter under sCombosBrokerPath; an empty path writes nothing.
    void SetComboKey(int value);
    void AddComboKey(int delta);

    // --- lines, moves, falling and refill ---
    void SnapshotField();
    bool IsBallUnderTile(const CFieldBall* ball) const;
    bool CollectMatches(std::vector<CFieldBall*>& list, CFieldBall* ball);
    void CollectColourGroup(std::vector<CFieldCell*>& group, CFieldCell* cell);
    bool FindMove(CFieldBall** outA, CFieldBall** outB);
    bool DetonateLines(bool test);
    // No failure, level end, hold, fall or scale-in under way.
    bool IsFieldQuiet() const;
    CEntity* ShowScalingText(const std::string& text, const plat::Vec3& position);
    // The per-tick watch: the hint after idle time, the check for a stuck field, the timer.
    void UpdateMoveHint();
    void CheckNoMoreMoves();
    void UpdateTimer();
    void RefillField();
    void UpdateFalling();
    void UpdateScaleIn();

    // --- geometry, selection marks and pointers ---
    plat::Vec2 GetCellCentre(int row, int column) const;
    // Where a ball stands: its entity's translation (which leaves the cell centre while the ball
    // moves), or its cell's centre at ball depth when it has no entity.
    plat::Vec3 GetBallPosition(const CFieldBall* ball) const;
    // Exchanges two balls' cells (rows, columns and the cells' ball pointers), as a swap does and
    // as the trials of a swap do before they exchange them back.
    void ExchangeBalls(CFieldBall* a, CFieldBall* b);
    bool TileAtPoint(float x, float y, int out[2]) const;
    CFieldBall* PickBallAtMouse(bool tilesCover) const;
    void MarkSwapPartners(CFieldBall* selected, bool refresh);
    static void ShowSelectionMark(CFieldBall* ball, bool show);
    void PlaceBallPointers();

    // --- saved state, the picture puzzle, the HUD snapshot ---
    // Writes the "GameLogic" element of a saved game: the puzzle phase and the bonus progress.
    void SaveState(enXml* element) const;
    // Reads it back (missing children keep their values); the first tick acts on it.
    bool LoadState(const enXml* element);
    // Creates the puzzle entity of that name and starts the puzzle music; false without it.
    bool StartPuzzle(const std::string& entityName);
    void SnapshotHUDState();
    void RestoreHUDState();

    // --- input and swap ---
    // A swap of `a` (moving first) with `b`: selection, hover and marks cleared, swap state 1.
    void StartSwap(CFieldBall* a, CFieldBall* b);

    // --- HUD bonus use (1 hammer, 2 key, 3 clock, 4 wizard, 5 roulette) ---
    struct tCellIndex
    {
        int iRow, iColumn;
    };
    // A pressed HUD bonus button (its ID compared ignoring case); other IDs are ignored.
    void OnHudButton(const std::string& controlID);
    // Takes the whole stock of bonus n as the armed level (up to 3); false with an empty stock.
    bool ArmHudBonus(int n);
    // The tile cell under the point first, then every other tile cell within the radius.
    bool HammerTargets(plat::Vec2 point, float radius, std::vector<tCellIndex>& out) const;
    // The locked ball under the mouse first, then every other locked ball within the radius.
    bool KeyTargets(plat::Vec2 point, float radius, std::vector<CFieldBall*>& out) const;
    void ShowTileHighlights(bool on);
    void ShowLockHighlights(bool on);
    void UpdateHammerAim();
    void UpdateKeyAim();
    // The "HighLight Spot" over the circle of `radius` around the point.
    void UpdateHighlightSpot(bool show, plat::Vec2 point, float radius);
    // The wizard's time left under the field, with the whole seconds for its %i.
    static constexpr const char* kWizardTimeText = "Wizard: %i s";
    void UpdateTransparency();
    // Replaces the balloon message on screen by the registered entity `entityName`.
    CEntity* ShowBaloonMessage(const std::string& entityName);
    // Shows or hides the HUD dialog's entity; its children keep their own flags.
    void ShowHUD(bool visible);
    // Once per play tick: keeps a shown balloon on its target, or shows the first help due.
    void UpdateHelpBalloons();
    // No bonus may be used now: the level has failed or is complete, the picture puzzle runs or
    // the game is held. The buttons are shut then and a press that comes anyway is refused.
    bool IsHudBusy() const;
    void DisableHudButtonsWhileBusy();

    // --- the field meshes (background, border, network), each in its own entity ---
    enum
    {
        kMeshBackground = 0,
        kMeshBorder = 1,
        kMeshNetwork = 2
    };
    struct tFieldMeshKind
    {
        const char* pszEntity;    // the registered entity
        const char* pszCacheFile; // with the level number
        const char* pszTitle;     // the word that starts its log lines
        const char* pszLower;     // the word of its warning
    };
    static const tFieldMeshKind s_FieldMeshKinds[3];
    // The meshes of the level index (0-based; the episode is not used), from the cache files
    // unless the level-test or the rebuild mode is on; the rebuild mode writes them.
    void BuildFieldBackground(int episodeIndex, int levelIndex);
    void BuildFieldBorder(int episodeIndex, int levelIndex);
    void BuildFieldNetwork(int episodeIndex, int levelIndex);
    void BuildFieldMesh(int kind, int levelIndex);
    // A usable cache of the mesh: the pack's entry, else a loose file not older than the loose
    // level file of level <n> of episode 1 ("Levels\e1l<n>.lbm"); either only when it was made
    // from the board of `key`. Damaged files (the pack's copy, and a loose one also beside it)
    // are said in the log once a run and refused, those of another board logged and refused.
    bool ReadFieldMeshCache(int kind, const std::string& path, int number, std::uint64_t key,
                            tFieldMesh& mesh);
    void FillFieldLattice(tFieldLattice& lattice) const;
    // The key of the board the mesh of the kind is made from now: the cells set up and the
    // builder's widths.
    std::uint64_t FieldMeshKey(int kind) const;
    void DeleteFieldMeshes();
    // The mesh entity while the entity manager still holds it, else null.
    CEntity* GetFieldMesh(int kind) const;

    // --- spawn-in and fade-out ---
    // Hides (false) every tile, ball and ray segment and sets the reveal fronts, or shows them
    // all and ends the reveal (true), which starts the level timer.
    void SetFieldPiecesVisible(bool visible);
    // One tick of the meshes' slide from the side.
    void UpdateSlideIn();
    // One tick of the reveal, diagonal by diagonal, once the slide is done.
    void UpdateReveal();
    // One step of the fade of everything on the field while the level-complete dialog counts.
    void FadeOutField();

    // --- decorations ---
    void UpdateGlare();
    void ShowGlare(int column, int subStep);
    void UpdateCounterBlink();
    void UpdateMusicMix();
    void UpdateLivesBlink();
    // "+<points>" beside the timer bar, at the height of the time left.
    void ShowTimeBonusDigits(int points);

    // --- hooks for the rain and the roulette ---
    // A circle of `radius` moving from `from` to `to` (x and y): true on a contact, which is
    // then written to `to`. Flags: 1 any ball, 2 locked balls, 4 tiles.
    bool SweepHitTest(const plat::Vec3& from, plat::Vec3& to, float radius, int flags);
    // Unlocks the key's targets around the point; how many.
    int UnlockBallsInRadius(plat::Vec2 at, float radius);
    // Hits (or destroys) the hammer's targets around the point.
    void HitTilesInRadius(plat::Vec2 at, float radius, bool destroy);
    // Removes every plain ball of the colour that no tile covers.
    void BlowBallsOfColor(int colour);
    // Holds the game (input, matching, scans) until every hold is released or `ticks` pass.
    void HoldGame(bool hold, int ticks);

    // --- counters, rays and field-bonus detonation ---
    // A ray: a beam between two locked balls of one row or column that grows from the ends,
    // burns the balls in its way and fades once an end loses its lock.
    struct tRay
    {
        int iRowA = 0, iColumnA = 0;
        int iRowB = 0, iColumnB = 0;
        bool bComplete = false;
        int iAppearLeft = -1;   // ticks of the appear animation left; below 0 once growing
        int iStep = 0;          // propagation steps done
        int iStepLeft = 0;      // ticks to the next propagation step
        int iDisappearLeft = 0; // ticks of the fade left, 0 when not fading
        // A "Ray Segment" per cell between the ends, the lower coordinate first, with its ID.
        std::vector<CEntity*> Segments;
        std::vector<std::int32_t> SegmentIDs;
    };
    // A move of the player: the move counter, the counters' count-down, new counter and
    // field-bonus balls due, and the combo step while the combo meter shows a level.
    void OnMoveMade(const std::vector<plat::Vec3>& positions);
    void CountDownCounters();
    // Counter balls at 0 become locked balls (a swap they take part in ends at once).
    void ExpireCounters();
    // The statistics of the game manager's episode and level (level 0 taken as 1), or null.
    CLevelStats* GetCurrentLevelStats() const;
    // Pairs locked cells into rays: anew and at full length at once (`fromScratch`), or only
    // the pairs that are no ray yet, which then appear and grow.
    void BuildRays(bool fromScratch);
    void MarkRayCells();
    void CreateRaySegments(tRay& ray, bool visible);
    void ClearRaySegments(tRay& ray);
    void UpdateRays();
    void RayPropagationStep(tRay& ray);
    // The rays ending at the ball's cell fade; the unlock sound plays.
    void OnBallUnlocked(CFieldBall* ball);
    // Sets off the field-bonus balls and everything caught in their areas, chained depth first.
    void DetonateFieldBonuses(std::vector<CFieldBall*>& bonusBalls);
    void DetonateBomb(CFieldBall* bonus, std::vector<CFieldBall*>& caught);
    void DetonateLightning(CFieldBall* bonus, std::vector<CFieldBall*>& caught);
    void DetonateLightningHoriz(CFieldBall* bonus, std::vector<CFieldBall*>& caught);
    CEntity* SpawnFieldBonusEffect(const plat::Vec3& position, int id);

    // --- bonus progress, energy lines, flying cards and the combo step ---
    void AddBonusProgress(CFieldBall* ball);
    void SpawnEnergyLine(CFieldBall* ball);
    void SpawnWhiteEnergyLine(const plat::Vec3& from, const plat::Vec3& to);
    // A card tile's card flies off from the cell (row, column) and counts as a crystal.
    void ReleaseFlyingCard(int row, int column);
    // One detonation of a chain (or a move while the combo meter runs): the combo counter, its
    // sound and score, and white energy lines towards the meter.
    void ComboStep(bool fromMove, const std::vector<plat::Vec3>& positions);

    std::vector<tRay> m_Rays; // in creation order
    CSoundChannel m_RayAppearChannel, m_RayDisappearChannel, m_LockUnlockChannel, m_ComboChannel;
    int m_iCounterBlinkTick = 0; // set to 0 by a count-down: the counter labels blink anew

    // The field meshes and the border's working lists of the last build.
    CEntity* m_pFieldMeshes[3] = {nullptr, nullptr, nullptr};
    std::int32_t m_FieldMeshIDs[3] = {-1, -1, -1};
    CFieldMeshBuilder::tBorderWork m_BorderWork;
    // Cache files the rebuild mode could not write; a rebuild with any ends with exit code 1.
    int m_iCacheWriteFailures = 0;
    std::string m_sCacheWriteFailure; // the first: its file (host path) and why

    // The spawn-in: the meshes' slide, then the reveal fronts (diagonals row + column).
    bool m_bSlideInDone = true;
    int m_iSlideInTick = 0;
    int m_iSlideInTicks = 45;
    float m_fSlideInDistance = 500.0f;
    int m_iRevealBallDiagonal = -1;
    int m_iRevealTileDiagonal = -1;
    int m_iRevealTileLag = 6;
    int m_iRevealStepTicks = 2;
    int m_iRevealTick = 0;
    bool m_bRevealPending = false; // pieces hidden, waiting for the reveal to end
    int m_iFadeOutStep = 5;

    // The glare: ticks of the wait or of the column, and the front's column (0 while waiting).
    int m_iGlareTick = 0;
    int m_iGlareColumn = 0;
    // The serial ID of the entity the balloon on screen follows, -1 none.
    std::int32_t m_iBalloonTargetID = -1;

    static inline CAIGameLogic* s_pInstance = nullptr;
    // A level start reseeds the generator from the clock; tests clear this to keep their seed.
    static inline bool s_bSeedFromClock = true;
    // Ends the process after the cache rebuild of every level (0 when every cache file was
    // written, else 1); tests put a recorder here.
    static inline void (*s_pExitProcess)(int code) = nullptr;

    // The field.
    CFieldCell m_Cells[kSize * kSize];
    std::vector<CFieldBall*> m_Balls; // owned, in creation order
    float m_fOriginX = 320.0f;
    float m_fOriginY = 240.0f;

    // State shared by the steps.
    int m_iFieldState = 0; // 0 refill and settle, 1 falling
    int m_iSwapState = 0;  // 0 idle, 1 swapping, 2 swapping back
    bool m_bLevelComplete = false;
    bool m_bLevelCompleteShown = false;
    bool m_bLevelFailed = false;
    bool m_bNoMoves = false;
    bool m_bFadeOutDone = false;
    bool m_bOnHold = false;
    int m_iHoldCount = 0;
    int m_iHoldTicksLeft = 0; // the hold's safety time-out
    int m_iTilesLeft = -1;
    int m_iTilesTotal = -1;
    int m_iLocksLeft = -1;
    int m_iTimeLeft = 1000;
    int m_iTimeTotal = 1000;
    int m_iCombo = 0;
    int m_iScaleLeft = 0;
    CRandomBag m_BonusBag{2}; // the kinds of new field-bonus balls
    bool m_bTimerStarted = false;
    int m_iFadeOutID = -1;
    std::string m_sLevelMusic; // the level music that plays
    CSoundChannel m_BlowChannel;
    int m_iBlowTick = -1;
    CSoundChannel m_TileChannel;
    int m_iTileSoundTick = -1;
    int m_iTileSoundType = -1;
    int m_iHintIdle = 0;    // quiet ticks towards the next hint, kept across levels
    int m_iNoMovesIdle = 0; // quiet ticks of the no-more-moves check, kept across levels
    bool m_bHintTile = false; // the hinted move would hit a tile
    CSoundChannel m_TimerLowChannel;
    CFieldBall* m_pHoverBall = nullptr;
    CFieldBall* m_pSelectedBall = nullptr;
    CFieldBall* m_pSwapBall1 = nullptr;
    CFieldBall* m_pSwapBall2 = nullptr;
    int m_iSwapTick = 0;
    int m_iDoubleClickLeft = 0;
    bool m_bClickNotTheFields = false; // a press over a shown control, until every button is up
    int m_iLevelCompletePauseLeft = 0;
    int m_iTimeBonusShown = 0; // time-bonus points since the digits last showed 100
    CSoundChannel m_TimeBonusChannel;
    CSoundChannel m_LevelCompleteChannel;
    int m_iArmedBonus = 0;
    int m_iArmedBonusAmount = 1;
    int m_iTransparencyLeft = 0;
    int m_iPendingBonuses = 0;
    int m_iPendingCounters = 0;
    int m_iLevelScore = 0;
    int m_iCrystalLevel = 0;
    int m_iCrystalsThisLevel = 0;
    int m_ComboStats[10] = {};
    int m_BallsStats[7] = {};
    int m_iTick = 0;
    int m_iLevelStartTick = 0;
    int m_iMoves = 0;
    std::int32_t m_iPuzzleEntityID = -1;
    std::int32_t m_iHintArrowID = -1;
    CEntity* m_pBackgroundEntity = nullptr; // the level's background, while it lives
    std::int32_t m_iBackgroundEntityID = -1;
    int m_iBackgroundShown = -1; // the background number it shows, -1 none
    bool m_bFirstTick = true;
    bool m_bResumePuzzle = false;
    // A refused level: its message on screen (-1 none) and whether the menu was asked for.
    bool m_bLevelRefused = false;
    bool m_bRefusedLeft = false;
    std::int32_t m_iRefusedMessageID = -1;
    // The level under test ("TmpLevel.xml") was refused: the game waits, its message on screen,
    // for the file to change (an editor may still be writing it); the bytes last tried.
    bool m_bTestLevelWaiting = false;
    std::vector<std::uint8_t> m_TestLevelBytes;
    std::vector<CEntity*> m_BallPointers;
    std::vector<std::int32_t> m_BallPointerIDs; // beside each pointer, its serial ID
    float m_fMusicVolumeFactor = 1.0f;
    float m_BonusProgress[kHudBonuses] = {};
    // The HUD bonuses' aim: the mouse points of the last target searches and the spot entity.
    plat::Vec2 m_HammerAimPoint{-1e9f, -1e9f};
    plat::Vec2 m_KeyAimPoint{-1e9f, -1e9f};
    CEntity* m_pHighlightSpot = nullptr;
    std::int32_t m_iHighlightSpotID = -1;
    bool m_bHighlightSpotFailed = false; // never tried again
    std::unique_ptr<enXml> m_pHudState; // "HUDState": copies of Game\Score and Bonus

    // Parameters (times in ticks, speeds per tick).
    int m_iNumberOfLives = 0;
    int m_BonusCapacity[kHudBonuses] = {100, 100, 100, 100, 100};
    std::vector<std::uint32_t> m_SparksVertexColors;
    std::string m_sCombosBrokerPath;
    std::vector<std::string> m_BallsExplosionSounds;
    std::string m_sBallsBurnByRaySound;
    std::string m_sTilesBlownSound[3];
    std::string m_sLevelCompleteSound, m_sMouseOverBonusSound, m_sPanelBonusAddedSound;
    std::string m_sHammerSound, m_sKeySound, m_sClockSound;
    std::string m_sRayAppearSound, m_sRayDisappearSound, m_sTimerLowSound;
    std::string m_sLockAppearSound, m_sLockUnlockSound, m_sPuzzleMusic;
    std::string m_sLevelSpawnInSound, m_sLevelFillingSound, m_sPlayerFailSound;
    std::string m_sTimeBonusTickSound, m_sTimeBonusFinishSound;
    float m_fMusicMixVolumeBase = 0.0f;
    float m_fMusicCrossFadeOutSpeed = 0.1f;
    float m_fMusicCrossFadeInSpeed = 0.1f;
    int m_iSwappingTime = 30;
    int m_iDoubleClickTime = 15;
    int m_iScaleTime = 20;
    int m_iBallsHighLightDistance = 36;
    int m_iBallsHighLightDistance2 = 36 * 36;
    int m_iTilesBlowDistance = 34;
    int m_iTilesBlowDistance2 = 34 * 34;
    int m_iRayAppearTime = 60;
    int m_iRayDisappearTime = 60;
    int m_iRayPropagationTime = 15;
    int m_iLockCounterBlinkDelay = 15;
    int m_iLockCounterBlinkTime = 150;
    float m_fGameTimerBlinkThreshold = 50.0f;
    float m_fTimerInertialSpeed = 0.0f;
    int m_iMoveHintsDelay = 100;
    float m_fBombRadius = 100.0f;
    float m_fLightningWidth = 100.0f;
    float m_fLightningHorizHeight = 100.0f;
    float m_HammerRadii[3] = {0, 0, 0};
    float m_KeyRadii[3] = {0, 0, 0};
    int m_ClockBonusTimes[3] = {20, 20, 20};
    int m_TransparencyBonusTimes[3] = {20, 20, 20};
    bool m_bMegaSelfTest = false;
    bool m_bMegaSelfTestPrecise = false;
    float m_fFieldBorderWidth = 6.0f;
    float m_fFieldBorderWidthExtra = 0.0f;
    float m_fFieldNetworkWidth = 10.0f;
    float m_fFieldNetEdgeMargins = 1.6f;
    std::string m_sFieldBorderTextureFile, m_sFieldNetworkTextureFile, m_sFieldBackgroundTextureFile;
    gfx::Texture* m_pBorderTexture = nullptr; // the texture cache's
    gfx::Texture* m_pNetworkTexture = nullptr;
    gfx::Texture* m_pBackgroundTexture = nullptr;
    float m_fBallsFallAcceleration = 0.1f;
    int m_iTilesGlarePeriodMax = 600;
    int m_iTilesGlarePeriodMin = 60;
    int m_iTilesGlareFrontDelay = 1;
    int m_iLevelCompletePause = 0;
    plat::Vec3 m_p3ComboEnergyLineDestination{0, 0, 0};
    int m_iScorePerDetonation = 0, m_iScorePerDetonationMore = 0;
    int m_iScoreAddPerComboLevel = 0, m_iScoreAddPerCounterBall = 0;
    int m_iScoreAddPerLockUnlock = 0, m_iScoreAddPerLockUnlock_ByKey = 0;
    int m_iScorePerBall_ByRoulette = 0, m_iScorePerLock_ByRoulette = 0;
    int m_iScorePerCardTile = 0, m_iScorePerGoldTile = 0, m_iScorePerSilverTile = 0;
    int m_iScorePerBall_ByFieldBonus = 0, m_iScorePerFieldBonusActivation = 0;
    int m_iScorePerTimerSecond = 0;

    // Deletes a field entity at once unless the scene has deleted it already; forgets it.
    static void DeleteFieldEntity(CEntity*& entity, std::int32_t& id);
    static bool IsFieldEntityAlive(const CEntity* entity, std::int32_t id);

  private:
    void ReadParameters(const enXml* element);
    // A failed level: the fade-out, the message, the fail sound and the crystals taken back. The
    // message is `restarting` while the failure costs a life that is there (or none, for the
    // self-test player) and the level starts again, else `gameOver`.
    void FailLevel(const char* restarting, const char* gameOver);
    void CreateBallPointers();
    // The first tick: starts the level of the game manager; false while it cannot be loaded.
    bool FirstTick();
    // A level (the document `name` of the Levels folder, the player's level `level`) that cannot
    // be played, for the reason `why`: the player is told over the first world's background, so
    // that no picture of an earlier frame stays on screen, and on standard error, and the game
    // returns to the menu once the message has gone.
    void RefuseLevel(const std::string& name, int level, const std::string& why);
    // The level under test cannot be played: its refusal is shown (again, once a message has
    // gone) over the first world's background while the game waits for the file to change.
    void WaitForTestLevel();
    // Whether the file of the level under test changed since it was last tried (its cached
    // document then dropped, so that it is read afresh).
    bool TestLevelChanged();
    // The refused level's tick: waits for the message, then posts the return to the menu once.
    void LeaveRefusedLevel();
    // The cache rebuild ("/autorebuildcache"): first makes sure the caches' folder can be
    // written, then builds every level of the first episode and ends the process.
    void RunRebuildMode();
    void Play();

    // Steps of the tick that the later parts of the game fill in; named here so that the order
    // of the tick stays in one place.
    // The swap state's three steps: idle (the player's mouse or the self-test player), swapping
    // and swapping back.
    void UpdateInput();
    void UpdateSwap();
    void UpdateSwapBack();
    // A swap whose pair is broken (a ball removed meanwhile) ends at once: what is left goes back
    // to its cell. True when it ended.
    bool EndBrokenSwap();
    // One step of the pair's slide towards each other's cell (`back`: towards their own); true once
    // the slide is over.
    bool SlideSwapPair(bool back);
    void UpdateSelfTest();
    // The self-test player's use of HUD bonuses; true when it used one.
    bool SelfTestUseBonus();
    void ClearMarks();
    // Sets off a field-bonus ball and hides the field-bonus help balloons.
    void ActivateFieldBonus(CFieldBall* ball);
    // After balls were taken off the field by a move or a bonus: the hint arrow goes, the field
    // falls and refills, the swap is idle and the swap's help balloon is done.
    void StartRefill();
    // The hint arrow, when one is shown, goes at once.
    void DeleteHintArrow();
    void GiveArmedBonusBack();
    void DisarmBonus();
    void UseArmedBonus();
    void HandleMessages();
    void WriteBonusProgress();
    void UpdateArmedCursor();

    // The (episode, level) whose failed load was logged, so that a retry every tick logs once.
    int m_iFailedEpisode = 0;
    int m_iFailedLevel = 0;
};
