// The picture puzzle that follows a completed level: the picture is cut into a board of cells,
// shuffled so that no cell starts at home, uncovered by cards flying in from the HUD and then
// put together by the player, two cells swapped at a time (or one hint swap). The finished
// picture unlocks a building of the world map, opens the puzzle-complete dialog and, after a
// key and a fade, opens the world map ("ZAxis.xml") or, after the last building, ends the game.
// Its progress is published in the broker for the puzzle panel and the saved game.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"
#include "render/model.h"

#include <cstdint>
#include <string>
#include <vector>

class CEntity;
class enXml;
namespace gfx
{
class Texture;
}

class CAIPuzzleGameLogic : public C_AI
{
  public:
    static constexpr int kLastBuilding = 20;
    static constexpr int kBoardWidth = 640, kBoardHeight = 480;
    static constexpr int kFlyInPeriod = 10;
    static constexpr int kShuffleSwaps = 100, kMaxShuffleSwaps = 10000;

    // What the board shows at one position.
    struct tCell
    {
        CEntity* m_pEntity = nullptr; // a child of the puzzle entity
        int m_iHomeRow = 0;
        int m_iHomeCol = 0;
        bool m_bPlaced = false;
        int m_iFlyingCardID = -1;
    };
    struct tPos
    {
        int m_iRow = -1;
        int m_iCol = -1;
        bool Valid() const { return m_iRow >= 0; }
    };

    explicit CAIPuzzleGameLogic(const enXml* element);
    // Puzzle\bComplete becomes false (the cells and frames go with the puzzle entity).
    ~CAIPuzzleGameLogic() override;

    void Tick() override;

    // The meshes, in board units: a cell's textured quad and a frame ring of width `frame`.
    static void BuildCellQuad(CModel::tCustomMesh& mesh, float w, float h, float u0, float v0, float u1, float v1);
    static void BuildFrameRing(CModel::tCustomMesh& mesh, float w, float h, float frame, bool highlight);

    int m_iNumRows = 10;
    int m_iNumCols = 10;
    std::string m_sTextureFile;
    std::string m_sFrameTextureFile;
    float m_fFrameSize = 1.0f;
    int m_iSwapTime = 10; // ticks, at least 1 when used
    int m_iUnlockBuilding = 1;
    std::string m_sCellPlacedSound;
    std::string m_sPuzzleCompleteSound = "Puzzle Complete";
    std::uint32_t m_dwHighLightColor = 0xFF808080;

    std::vector<std::vector<tCell>> m_Cells; // [row][column]
    gfx::Texture* m_pTexture = nullptr;
    gfx::Texture* m_pFrameTexture = nullptr;
    int m_iSelectionFrameID = -1;
    int m_iTargetFrameID = -1;
    tPos m_Selected;
    tPos m_Target;
    float m_vSwapStart[2][3] = {};
    int m_iState = 0;
    int m_iStateTicks = -1;
    bool m_bSetUp = false;
    int m_iCardsLaunched = 0;
    bool m_bComplete = false;
    bool m_bHintWaiting = false; // a hint pressed during the fly-in or a swap, taken in play
    bool m_bClickNotTheBoards = false; // a press over the panel or a control, until every button is up
    int m_iMapDialogID = -1;
    std::vector<std::int32_t> m_SceneEntityIDs; // what the puzzle's own load of the map created

    float CellWidth() const { return float(kBoardWidth) / float(m_iNumCols); }
    float CellHeight() const { return float(kBoardHeight) / float(m_iNumRows); }
    int CellCount() const { return m_iNumRows * m_iNumCols; }
    int PlacedCount() const;

  private:
    bool CreateCells();
    bool CreateHighlights();
    void Shuffle();
    bool UpdatePlaced();
    void SwapRecords(const tPos& a, const tPos& b, bool movePositions);
    tPos RandomPos() const;
    void SetState(int state);

    void TickFlyIn();
    void TickPlay();
    void TickSwap();
    void TickWait();
    void TickFadeOut();
    void TickLeave();
    bool UseHint();
    bool CheckComplete();
    void OnComplete();
    void AttachFrame(int frameID, const tPos& pos);
    void DetachFrame(int frameID);
    void Deselect();
    void DeleteSceneEntities();
    void PlaceCellEntity(CEntity* entity, int row, int col) const;
    // Whether a click at `mouse` goes to the puzzle's panel or another shown control, not the board.
    bool ClickGoesElsewhere(const plat::Vec2& mouse) const;
};
