#include "game/map/ai_puzzle_game_logic.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_cursor.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/scene_manager.h"
#include "frontend/frontend_manager.h"
#include "game/effects/ai_flying_card_physics.h"
#include "game/field/ai_game_logic.h"
#include "game/field/seconds_to_ticks.h"
#include "game/map/ai_puzzle_panel.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/random.h"
#include "render/texture_cache.h"

#include <algorithm>

namespace
{
const CNameAtom kNumRows("iNumRows"), kNumCols("iNumCols"), kTextureFile("sTextureFile"),
    kFrameTextureFile("sFrameTextureFile"), kFrameSize("fFrameSize"), kSwapTime("fSwapTime"),
    kUnlockBuilding("iUnlockBuilding"), kCellPlacedSound("sCellPlacedSound"),
    kPuzzleCompleteSound("sPuzzleCompleteSound"), kHighLightColor("dwHighLightColor");

constexpr int kHelpPuzzleCollect = 13;
constexpr float kCellZ = 0.2f, kSwapZ = 0.15f, kFrameZ = -0.01f, kHighlightZ = -0.02f;

gfx::Texture* LoadPuzzleTexture(const std::string& name, const enXml* element)
{
    if (name.empty())
        return nullptr;
    return CTextureCache::Instance()->LoadTexture(ResolveRelativePath(name, element->GetFileName()),
                                                  gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown,
                                                  gfx::Pool::Managed, CTextureCache::kFilterLinearDither,
                                                  gfx::kDefault, 0, nullptr, nullptr);
}

void SetPosition(CEntity* entity, float x, float y, float z)
{
    entity->m_mLocal.m[3][0] = x;
    entity->m_mLocal.m[3][1] = y;
    entity->m_mLocal.m[3][2] = z;
}

void SetVisible(CEntity* entity, bool visible)
{
    if (!entity)
        return;
    entity->m_bVisible = visible;
    entity->UpdateVisibility();
}

// Moves `child` under `parent` as its last child.
void Adopt(CEntity* parent, CEntity* child)
{
    if (CEntity* old = child->GetParent())
        old->RemoveChild(child);
    parent->AppendChild(child);
}

bool CurrentMessage(int type, const char* argument = nullptr)
{
    for (const CMessagesBroker::tMessage& message : CMessagesBroker::Instance()->m_CurrentMessages)
        if (message.m_Type == type && (!argument || message.m_Argument == argument))
            return true;
    return false;
}

CFrontendManager* Frontend()
{
    return CFrontendManager::s_pInstance;
}

// The panel behaviour in the tree of `entity`, or null.
const CAIPuzzlePanel* FindPanel(const CEntity* entity)
{
    if (!entity)
        return nullptr;
    for (const C_AI* ai : entity->m_PrefixAIs)
        if (const auto* panel = dynamic_cast<const CAIPuzzlePanel*>(ai))
            return panel;
    for (const CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
        if (const CAIPuzzlePanel* panel = FindPanel(child))
            return panel;
    return nullptr;
}
} // namespace

CAIPuzzleGameLogic::CAIPuzzleGameLogic(const enXml* element)
{
    if (!element)
        return;
    element->GetIntValue(kNumRows, m_iNumRows);
    element->GetIntValue(kNumCols, m_iNumCols);
    element->GetStringValue(kTextureFile, m_sTextureFile);
    element->GetStringValue(kFrameTextureFile, m_sFrameTextureFile);
    element->GetFloatValue(kFrameSize, m_fFrameSize);
    float seconds = 0.0f;
    if (element->GetFloatValue(kSwapTime, seconds))
        m_iSwapTime = SecondsToTicks(seconds);
    element->GetIntValue(kUnlockBuilding, m_iUnlockBuilding);
    element->GetStringValue(kCellPlacedSound, m_sCellPlacedSound);
    element->GetStringValue(kPuzzleCompleteSound, m_sPuzzleCompleteSound);
    element->GetDwordValue(kHighLightColor, m_dwHighLightColor);
    if (m_iNumRows < 1 || m_iNumCols < 1)
    {
        // No board can be cut into no rows or columns: the puzzle has no cells and completes.
        CDebugLog::Instance()->Print(1, "Warning! CAIPuzzleGameLogic: a board of %i x %i cells is refused.",
                                     m_iNumRows, m_iNumCols);
        m_iNumRows = 0;
        m_iNumCols = 0;
    }
    m_pTexture = LoadPuzzleTexture(m_sTextureFile, element);
    m_pFrameTexture = LoadPuzzleTexture(m_sFrameTextureFile, element);
}

CAIPuzzleGameLogic::~CAIPuzzleGameLogic()
{
    if (CBroker* broker = CBroker::s_pInstance)
        broker->SetBoolSubParameter("Puzzle\\bComplete", false);
}

int CAIPuzzleGameLogic::PlacedCount() const
{
    int placed = 0;
    for (const auto& row : m_Cells)
        for (const tCell& cell : row)
            placed += cell.m_bPlaced;
    return placed;
}

void CAIPuzzleGameLogic::BuildCellQuad(CModel::tCustomMesh& mesh, float w, float h, float u0, float v0, float u1,
                                       float v1)
{
    mesh.m_Vertices.clear();
    mesh.m_Indices = {0, 2, 1, 0, 3, 2};
    const float xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i)
        mesh.m_Vertices.push_back({xs[i], ys[i], 0, 0, 0, 1, 0xFFFFFFFF, us[i], vs[i]});
}

void CAIPuzzleGameLogic::BuildFrameRing(CModel::tCustomMesh& mesh, float w, float h, float f, bool highlight)
{
    const float low = highlight ? 0.6f : 0.1f, high = highlight ? 0.85f : 0.35f;
    const float pts[12][3] = {{0, 0, low},         {w, 0, low},     {w, 0, high},         {w, h, high},
                              {0, h, high},        {0, h, low},     {f, f, low},          {w - f, f, low},
                              {w - f, f, high},    {w - f, h - f, high}, {f, h - f, high}, {f, h - f, low}};
    mesh.m_Vertices.clear();
    for (const auto& p : pts)
        mesh.m_Vertices.push_back({p[0], p[1], 0, 0, 0, 1, 0xFFFFFFFF, p[2], 0.1f});
    mesh.m_Indices = {0, 1, 7, 0, 7, 6, 2, 3, 9, 2, 9, 8, 3, 4, 10, 3, 10, 9, 5, 0, 6, 5, 6, 11};
}

void CAIPuzzleGameLogic::PlaceCellEntity(CEntity* entity, int row, int col) const
{
    SetPosition(entity, float(col) * CellWidth(), float(row) * CellHeight(), kCellZ);
}

bool CAIPuzzleGameLogic::CreateCells()
{
    enEntityManager* manager = enEntityManager::Instance();
    m_Cells.assign(m_iNumRows, std::vector<tCell>(m_iNumCols));
    const float w = CellWidth(), h = CellHeight();
    for (int r = 0; r < m_iNumRows; ++r)
        for (int c = 0; c < m_iNumCols; ++c)
        {
            CEntity* cell = manager->CreateEntityByName("Puzzle Cell");
            CEntity* frame = manager->CreateEntityByName("Puzzle Cell Frame");
            if (!cell || !frame)
            {
                for (CEntity* e : {cell, frame})
                    if (e)
                        e->Kill();
                return false;
            }
            tCell& record = m_Cells[r][c];
            record.m_pEntity = cell;
            record.m_iHomeRow = r;
            record.m_iHomeCol = c;
            CModel::tCustomMesh* mesh = cell->m_pModel ? cell->m_pModel->m_pCustomMesh.get() : nullptr;
            if (!mesh)
            {
                cell->Kill();
                frame->Kill();
                record.m_pEntity = nullptr;
                return false;
            }
            BuildCellQuad(*mesh, w, h, float(c) / float(m_iNumCols), float(r) / float(m_iNumRows),
                          float(c + 1) / float(m_iNumCols), float(r + 1) / float(m_iNumRows));
            mesh->m_pTexture = m_pTexture;
            PlaceCellEntity(cell, r, c);
            cell->SetColor(m_dwHighLightColor, false);
            if (CModel::tCustomMesh* ring = frame->m_pModel ? frame->m_pModel->m_pCustomMesh.get() : nullptr)
            {
                BuildFrameRing(*ring, w, h, m_fFrameSize, false);
                ring->m_pTexture = m_pFrameTexture;
            }
            SetPosition(frame, 0, 0, kFrameZ);
            Adopt(cell, frame);
            if (m_pOwner)
                Adopt(m_pOwner, cell);
            SetVisible(cell, false);
        }
    return true;
}

bool CAIPuzzleGameLogic::CreateHighlights()
{
    enEntityManager* manager = enEntityManager::Instance();
    for (int* id : {&m_iSelectionFrameID, &m_iTargetFrameID})
    {
        if (CEntity* old = manager->GetEntityByID(*id))
            manager->DeleteEntity(old);
        *id = -1;
    }
    for (int* id : {&m_iSelectionFrameID, &m_iTargetFrameID})
    {
        CEntity* frame = manager->CreateEntityByName("Puzzle Cell Frame");
        if (!frame)
            return false;
        *id = frame->m_iID;
        if (CModel::tCustomMesh* ring = frame->m_pModel ? frame->m_pModel->m_pCustomMesh.get() : nullptr)
        {
            BuildFrameRing(*ring, CellWidth(), CellHeight(), m_fFrameSize, true);
            ring->m_pTexture = m_pFrameTexture;
        }
        if (m_pOwner)
            Adopt(m_pOwner, frame); // goes with the puzzle
        SetVisible(frame, false);
    }
    return true;
}

CAIPuzzleGameLogic::tPos CAIPuzzleGameLogic::RandomPos() const
{
    tPos pos;
    pos.m_iRow = m_iNumRows * plat::Random() / 32768;
    pos.m_iCol = m_iNumCols * plat::Random() / 32768;
    return pos;
}

void CAIPuzzleGameLogic::SwapRecords(const tPos& a, const tPos& b, bool movePositions)
{
    tCell& ca = m_Cells[a.m_iRow][a.m_iCol];
    tCell& cb = m_Cells[b.m_iRow][b.m_iCol];
    std::swap(ca, cb);
    if (movePositions && ca.m_pEntity && cb.m_pEntity)
        for (int i = 0; i < 3; ++i)
            std::swap(ca.m_pEntity->m_mLocal.m[3][i], cb.m_pEntity->m_mLocal.m[3][i]);
}

void CAIPuzzleGameLogic::Shuffle()
{
    if (CellCount() == 0)
        return;
    int swaps = 0;
    for (; swaps < kShuffleSwaps; ++swaps)
        SwapRecords(RandomPos(), RandomPos(), true);
    for (; swaps < kMaxShuffleSwaps; ++swaps)
    {
        tPos home;
        for (int r = 0; r < m_iNumRows && !home.Valid(); ++r)
            for (int c = 0; c < m_iNumCols && !home.Valid(); ++c)
                if (m_Cells[r][c].m_iHomeRow == r && m_Cells[r][c].m_iHomeCol == c)
                    home = {r, c};
        if (!home.Valid())
            break;
        SwapRecords(home, RandomPos(), true);
    }
}

bool CAIPuzzleGameLogic::UpdatePlaced()
{
    bool any = false;
    for (int r = 0; r < m_iNumRows; ++r)
        for (int c = 0; c < m_iNumCols; ++c)
        {
            tCell& cell = m_Cells[r][c];
            if (cell.m_bPlaced || cell.m_iHomeRow != r || cell.m_iHomeCol != c)
                continue;
            cell.m_bPlaced = true;
            any = true;
            if (!cell.m_pEntity)
                continue;
            for (const char* name : {"Frame", "Watermark"})
                if (CEntity* child = cell.m_pEntity->FindChild(name))
                {
                    child->m_bVisible = false;
                    child->UpdateVisibility();
                }
            cell.m_pEntity->SetColor(0xFF000000, false);
        }
    return any;
}

void CAIPuzzleGameLogic::SetState(int state)
{
    m_iState = state;
    m_iStateTicks = 0;
    CBaloonHelp::Instance()->HideAll();
}

void CAIPuzzleGameLogic::Tick()
{
    CBroker* broker = CBroker::Instance();
    if (m_iStateTicks == -1)
    {
        const bool cells = CreateCells();
        const bool highlights = CreateHighlights();
        m_bSetUp = cells && highlights;
        if (m_bSetUp)
        {
            Shuffle();
            UpdatePlaced();
        }
    }
    m_iStateTicks += 1;
    if (!m_bSetUp)
        return;
    // A click that was not the board's ends with the release of every button, in any state.
    const CInputDeviceMouse* mouse = CInputManager::Instance()->GetMouse();
    if (!mouse || (!mouse->IsButtonDown(0) && !mouse->IsButtonDown(1)))
        m_bClickNotTheBoards = false;
    // The panel spends the hint bar on every press of the hint button; a press that comes while
    // the cards fly in or a swap runs waits for play to resume.
    if ((m_iState == 0 || m_iState == 2) && CurrentMessage(MT_ButtonPressed, "Puzzle\\Hint"))
        m_bHintWaiting = true;
    switch (m_iState)
    {
    case 0: TickFlyIn(); break;
    case 1: TickPlay(); break;
    case 2: TickSwap(); break;
    case 3: TickWait(); break;
    case 4: TickFadeOut(); break;
    case 5: TickLeave(); break;
    default: break;
    }
    broker->SetIntSubParameter("Puzzle\\iCellsTotal", CellCount());
    broker->SetIntSubParameter("Puzzle\\iCellsCollected", PlacedCount());
    CBaloonHelp* help = CBaloonHelp::Instance();
    if (!help->IsAnyShown() && !help->IsDone(kHelpPuzzleCollect) && m_iState == 1)
        help->Show(kHelpPuzzleCollect);
    broker->SetBoolSubParameter("Puzzle\\bComplete", m_bComplete);
}

void CAIPuzzleGameLogic::TickFlyIn()
{
    enEntityManager* manager = enEntityManager::Instance();
    bool flying = false;
    for (auto& row : m_Cells)
        for (tCell& cell : row)
        {
            if (cell.m_iFlyingCardID < 0)
                continue;
            if (manager->ContainsEntityID(cell.m_iFlyingCardID))
            {
                flying = true;
                continue;
            }
            cell.m_iFlyingCardID = -1;
            SetVisible(cell.m_pEntity, true);
        }
    if (!flying && m_iCardsLaunched >= CellCount())
    {
        if (CAIGameLogic* field = CAIGameLogic::s_pInstance)
        {
            field->ClearLevel(true);
            field->ShowHUD(false);
        }
        else
            CDebugLog::Instance()->Print(2, "Warning! CAIPuzzleGameLogic:: Failed to get CAIGameLogic instance.");
        CBroker::Instance()->SetIntSubParameter("Game\\Crystal\\iLevel", 0);
        SetState(1);
        return;
    }
    if (m_iStateTicks % kFlyInPeriod != 0 || m_iCardsLaunched >= CellCount())
        return;
    const int k = m_iCardsLaunched;
    const int row = k % m_iNumRows, col = k / m_iNumRows;
    tCell& cell = m_Cells[row][col];
    CEntity* card = manager->CreateEntityByNameWithMatrix("Flying Card", gfx::Matrix::Identity(), false);
    if (card)
    {
        if (auto* physics = dynamic_cast<CAIFlyingCardPhysics*>(card->m_pPhysicsAI))
        {
            physics->SetTarget({(float(col) + 0.5f) * CellWidth(), (float(row) + 0.5f) * CellHeight(), 0.5f}, false);
            cell.m_iFlyingCardID = card->m_iID;
        }
        else
        {
            CDebugLog::Instance()->Print(1, "WARNING! Plying Card entity has wrong physics AI. Killing it.");
            manager->DeleteEntity(card);
            SetVisible(cell.m_pEntity, true);
        }
    }
    else
        SetVisible(cell.m_pEntity, true);
    CBroker::Instance()->AddIntSubParameter("Game\\Crystal\\iLevel", -1);
    ++m_iCardsLaunched;
}

void CAIPuzzleGameLogic::AttachFrame(int frameID, const tPos& pos)
{
    CEntity* frame = enEntityManager::Instance()->GetEntityByID(frameID);
    CEntity* cell = m_Cells[pos.m_iRow][pos.m_iCol].m_pEntity;
    if (!frame || !cell)
        return;
    Adopt(cell, frame);
    SetPosition(frame, 0, 0, kHighlightZ);
    SetVisible(frame, true);
}

void CAIPuzzleGameLogic::DetachFrame(int frameID)
{
    CEntity* frame = enEntityManager::Instance()->GetEntityByID(frameID);
    if (!frame)
        return;
    if (m_pOwner)
        Adopt(m_pOwner, frame);
    SetVisible(frame, false);
}

void CAIPuzzleGameLogic::Deselect()
{
    m_Selected = {};
    m_Target = {};
    DetachFrame(m_iSelectionFrameID);
    DetachFrame(m_iTargetFrameID);
}

bool CAIPuzzleGameLogic::UseHint()
{
    Deselect();
    std::vector<tPos> open;
    for (int r = 0; r < m_iNumRows; ++r)
        for (int c = 0; c < m_iNumCols; ++c)
            if (!m_Cells[r][c].m_bPlaced)
                open.push_back({r, c});
    if (open.empty())
        return false; // nothing left to swap
    const tPos pick = open[open.size() * plat::Random() / 32768];
    const tCell& cell = m_Cells[pick.m_iRow][pick.m_iCol];
    m_Selected = pick;
    m_Target = {cell.m_iHomeRow, cell.m_iHomeCol};
    AttachFrame(m_iSelectionFrameID, m_Selected);
    AttachFrame(m_iTargetFrameID, m_Target);
    SetState(2);
    return true;
}

void CAIPuzzleGameLogic::TickPlay()
{
    // A board with every cell home (a single cell, or none) has nothing to play.
    if (CheckComplete())
    {
        OnComplete();
        return;
    }
    if (m_bHintWaiting || CurrentMessage(MT_ButtonPressed, "Puzzle\\Hint"))
    {
        m_bHintWaiting = false;
        if (UseHint())
            return; // the swap needs the selection and target the hint chose
    }
    const plat::Vec2 mouse = GetMousePosition();
    const CInputDeviceMouse* device = CInputManager::Instance()->GetMouse();
    const bool left = device && device->IsButtonPressed(0);
    const bool right = device && device->IsButtonPressed(1);
    // A click on the panel (its arrow, hint or menu button, or its ground) is the panel's alone:
    // from its press to the release of every button the board takes nothing, whatever the panel
    // does meanwhile (its arrow sends it sliding away from under the pointer). The active control
    // alone does not tell: a button becomes active in its own tick, which comes after this one
    // (the panel is a child of the puzzle), so a press that comes with the move that brought the
    // pointer onto the button (a quick hand, a tap) found the board first. What lies under the
    // pointer now does tell.
    const bool elsewhere = ClickGoesElsewhere(mouse);
    if ((left || right) && elsewhere)
        m_bClickNotTheBoards = true;
    if (m_bClickNotTheBoards || elsewhere)
        return;
    if (CFrontendManager* frontend = Frontend())
    {
        const std::string& active = frontend->m_sActiveControlID;
        if (active == "Menu" || active == "Puzzle\\Arrow" || active == "Puzzle\\Hint" || active == "Puzzle\\Menu")
            return;
    }
    if (mouse.x < 0 || mouse.x > kBoardWidth || mouse.y < 0 || mouse.y > kBoardHeight)
        return;
    const tPos under{std::min(int(mouse.y / CellHeight()), m_iNumRows - 1),
                     std::min(int(mouse.x / CellWidth()), m_iNumCols - 1)};
    const bool placed = m_Cells[under.m_iRow][under.m_iCol].m_bPlaced;
    if (placed)
        CBroker::Instance()->SetStringSubParameter("Mouse\\sCursor", "Disable");
    if (right && m_Selected.Valid())
    {
        m_Selected = {};
        DetachFrame(m_iSelectionFrameID);
        return;
    }
    if (placed || !left)
        return;
    if (!m_Selected.Valid())
    {
        m_Selected = under;
        AttachFrame(m_iSelectionFrameID, under);
        return;
    }
    if (under.m_iRow == m_Selected.m_iRow && under.m_iCol == m_Selected.m_iCol)
    {
        m_Selected = {};
        DetachFrame(m_iSelectionFrameID);
        return;
    }
    m_Target = under;
    AttachFrame(m_iTargetFrameID, under);
    SetState(2);
}

bool CAIPuzzleGameLogic::ClickGoesElsewhere(const plat::Vec2& mouse) const
{
    if (const CAIPuzzlePanel* panel = FindPanel(m_pOwner); panel && panel->Covers(mouse))
        return true;
    const CFrontendManager* frontend = Frontend();
    return frontend && frontend->ControlUnderMouse();
}

void CAIPuzzleGameLogic::TickSwap()
{
    CEntity* a = m_Cells[m_Selected.m_iRow][m_Selected.m_iCol].m_pEntity;
    CEntity* b = m_Cells[m_Target.m_iRow][m_Target.m_iCol].m_pEntity;
    // A swap time below one tick completes the swap in one tick.
    const int ticks = std::max(1, m_iSwapTime);
    if (m_iStateTicks == 1)
        for (int i = 0; i < 3; ++i)
        {
            m_vSwapStart[0][i] = a->m_mLocal.m[3][i];
            m_vSwapStart[1][i] = b->m_mLocal.m[3][i];
            if (i == 2)
                a->m_mLocal.m[3][2] = b->m_mLocal.m[3][2] = kSwapZ;
        }
    for (int i = 0; i < 3; ++i)
    {
        const float d = (m_vSwapStart[1][i] - m_vSwapStart[0][i]) / float(ticks);
        a->m_mLocal.m[3][i] += d;
        b->m_mLocal.m[3][i] -= d;
    }
    if (m_iStateTicks < ticks)
        return;
    SetPosition(a, m_vSwapStart[1][0], m_vSwapStart[1][1], kCellZ);
    SetPosition(b, m_vSwapStart[0][0], m_vSwapStart[0][1], kCellZ);
    SwapRecords(m_Selected, m_Target, false);
    Deselect();
    if (UpdatePlaced() && !m_sCellPlacedSound.empty())
        CMusicManager::PlaySoundByName(m_sCellPlacedSound);
    if (CheckComplete())
        OnComplete();
    else
        SetState(1);
}

bool CAIPuzzleGameLogic::CheckComplete()
{
    if (m_bComplete)
        return true;
    if (PlacedCount() != CellCount())
        return false;
    m_bComplete = true;
    CBroker::Instance()->SetBoolSubParameter("Puzzle\\bComplete", true);
    GetGameManager()->AutoSave();
    return true;
}

void CAIPuzzleGameLogic::OnComplete()
{
    CBroker::Instance()->SetIntSubParameter("Game\\Buildings\\iJustUnlocked", m_iUnlockBuilding);
    if (!m_sPuzzleCompleteSound.empty())
        CMusicManager::PlaySoundByName(m_sPuzzleCompleteSound);
    if (CMusicManager* music = GetMusicManager())
        music->StopMusic(true);
    enEntityManager::Instance()->CreateEntityByName("Puzzle Complete Dialog");
    CFrontendManager::Instance()->ActivateDialog("PuzzleComplete");
    SetState(3);
}

void CAIPuzzleGameLogic::TickWait()
{
    CFrontendManager* frontend = Frontend();
    if (frontend && frontend->m_sCurrentDialogID == "PuzzleComplete")
        return;
    if (m_pOwner)
        SetVisible(m_pOwner->FindChild("PressAnyKeyMessage"), true);
    if (CInputManager::Instance()->AnyKeyPressed())
        SetState(4);
}

void CAIPuzzleGameLogic::TickFadeOut()
{
    if (m_iStateTicks == 1)
    {
        CEntity* fade = enEntityManager::Instance()->CreateEntityByName("FadeOut Screen");
        if (!fade)
        {
            if (m_pOwner)
                m_pOwner->Kill();
            return;
        }
        if (m_pOwner)
            Adopt(m_pOwner, fade);
    }
    if (CurrentMessage(MT_FadingFinished))
        SetState(5);
}

void CAIPuzzleGameLogic::DeleteSceneEntities()
{
    enEntityManager* manager = enEntityManager::Instance();
    for (std::int32_t id : m_SceneEntityIDs)
        if (CEntity* entity = manager->GetEntityByID(id))
            manager->DeleteEntity(entity);
    m_SceneEntityIDs.clear();
}

void CAIPuzzleGameLogic::TickLeave()
{
    enEntityManager* manager = enEntityManager::Instance();
    CBroker* broker = CBroker::Instance();
    if (m_iStateTicks == 1)
    {
        if (m_pOwner)
        {
            SetVisible(m_pOwner, false);
            if (CEntity* fade = m_pOwner->FindChild("FadeOut Screen"))
                manager->DeleteEntity(fade);
        }
        if (m_iUnlockBuilding == kLastBuilding)
        {
            gaGameManager* game = GetGameManager();
            broker->SetBoolSubParameter("Game\\bFinished", true);
            game->m_iLevel = 101;
            game->AutoSave();
            game->AddHighScore();
            game->EnableScorePublishing(true);
            broker->SetBoolSubParameter("Frontend\\bAutoActivateRelaxMode", true);
            broker->SetBoolSubParameter("Frontend\\bAutoActivateVictoryDialog", true);
            broker->SetBoolSubParameter("Frontend\\bAutoActivateHighScoreDialog", true);
            game->m_bPaused = false;
            CMessagesBroker::Instance()->Post("ResetScene");
            CMessagesBroker::Instance()->Post("LoadScene(StartUp.xml)");
            return;
        }
        CSceneManager::Instance()->LoadScene("ZAxis.xml", &m_SceneEntityIDs);
        CEntity* map = manager->FindEntityByName("ZAxis Dialog");
        if (!map)
        {
            if (m_pOwner)
                m_pOwner->Kill();
            DeleteSceneEntities();
            return;
        }
        m_iMapDialogID = map->m_iID;
        broker->SetBoolSubParameter("ZAxis\\bZAxisActive", true);
        broker->SetIntSubParameter("Game\\iBlinkLivesTimer", 180);
        broker->AddIntSubParameter("Game\\iLives", 1);
        return;
    }
    if (m_iUnlockBuilding == kLastBuilding || m_iMapDialogID < 0)
        return;
    const CEntity* map = manager->GetEntityByID(m_iMapDialogID);
    if (map && !map->m_bKilled)
        return;
    m_iMapDialogID = -1;
    broker->SetBoolSubParameter("ZAxis\\bZAxisActive", false);
    if (m_pOwner)
        m_pOwner->Kill();
    DeleteSceneEntities();
}
