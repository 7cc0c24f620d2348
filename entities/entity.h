// The node of the scene graph. Every visible or acting thing is an entity: it carries a model
// or a text label drawn with a bitmap font, a tree of sub-entities, lists of behaviours run once
// per tick, four matrices (local, world, the tick's trajectory and the trajectory composed with
// the parent's), visibility flags, hit-group masks and its render key. Built from an entity
// document by CreateFromXml (entity.cpp); updated, transformed and spawned in entity_update.cpp;
// drawn and ordered in entity_render.cpp. An entity is in the entity manager's lists from its
// constructor to its destructor.
#pragma once

#include "core/tree.h"
#include "platform/gfx/device.h"
#include "platform/vec.h"
#include "render/x_bounds.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class C_AI;
class CAIBillBoard;
class CD3DFont;
class CModel;
class enEntityManager;
class enXml;

// The identity matrix, the default of every matrix and the stand-in for a missing parent's.
extern const gfx::Matrix g_mIdentity;

class CEntity : public tmTree<CEntity>
{
  public:
    // The render bands of the priority rule.
    static constexpr std::int32_t kPriorityOpaqueReceiver = 10, kPriorityAlphaReceiver = 20,
                                  kPriorityOpaque3D = 30, kPriorityOpaque2D = 40, kPriorityAlpha3D = 50,
                                  kPriorityAlpha2D = 60;

    CEntity();
    ~CEntity() override;

    // Fills the entity from its document's root; false leaves it unusable (the caller deletes it).
    virtual bool CreateFromXml(const enXml* root);
    // One tick: behaviours, matrices, lifetime, then the children.
    virtual void Update();
    // A model built from the document at `path` (not a template), or null.
    virtual std::unique_ptr<CModel> CreateModel(const std::string& path);

    // The font of that name from the font cache (kept when it is already this one); whether
    // the entity now has a font.
    bool SetFont(const std::string& name);

    // --- update, matrices, bounds (entity_update.cpp) ---
    void UpdateMatrices(bool recursive);
    void UpdateWorldBoundingBox();
    const gfx::Matrix& GetParentWorldMatrix() const;
    const gfx::Matrix& GetParentTrajectoryMatrix() const;
    void UpdateWorldFromLocal();
    void UpdateLocalFromWorld();

    // --- tree and life ---
    CEntity* FindChild(const std::string& name) const;
    void Kill();
    // The behaviour goes to the front of the list and is owned by this entity. While the
    // entity's lists are running it waits until the pass is over.
    void AddPrefixAI(C_AI* ai);
    void AddSuffixAI(C_AI* ai);
    CEntity* SpawnEntity(const std::string& name, const gfx::Matrix& matrix, bool flatten);
    void SpawnEntities(const std::vector<std::string>& names);
    CEntity* SpawnChildEntity(const std::string& name, const gfx::Matrix& local);
    CEntity* SpawnChildEntityFromFile(const std::string& path, const gfx::Matrix& local);

    // --- visibility, alpha, colour ---
    void UpdateVisibility();
    void PropagateVisibility(bool parentVisible);
    void SetAlpha(int alpha, bool recursive);
    int GetAlpha() const;
    void SetColor(std::uint32_t colour, bool recursive);

    // --- drawing and render order (entity_render.cpp) ---
    void Render();
    void UpdateRenderKey(const plat::Vec3& viewDirection);
    void UpdateRenderPriority(bool force);
    // Whether a is drawn before b. Not a strict weak ordering (the first argument's flags pick
    // the direction): sort only with a merge sort that tolerates it.
    static bool CompareRenderOrder(const CEntity* a, const CEntity* b);
    gfx::Result InitDeviceObjects(gfx::Device* device);
    gfx::Result RestoreDeviceObjects();
    gfx::Result InvalidateDeviceObjects();
    gfx::Result DeleteDeviceObjects();

    // --- helpers of the placement and the matrix code ---
    // The matrix of a position, a rotation in degrees about X, then Y, then Z, and axis lengths.
    static gfx::Matrix BuildPlacement(const plat::Vec3& position, const plat::Vec3& rotation,
                                      const plat::Vec3& scale);
    // The inverse of the 3x3 part of `m`, or that part itself when its determinant is exactly 0.
    static void Inverse3x3(const gfx::Matrix& m, float out[3][3]);

    std::int32_t m_iID;
    std::string m_sName;
    std::unique_ptr<CModel> m_pModel;
    bool m_bNeedsWorldBB = true;
    plat::Box3 m_ModelBox = EmptyBox();
    plat::Box3 m_WorldBox = EmptyBox();
    tBoundingSphere m_ModelSphere;
    tBoundingSphere m_WorldSphere;
    bool m_bKilled = false;
    bool m_bVisible = true;
    bool m_bEffectivelyVisible = true;
    bool m_bInheritVisibility = true;
    bool m_bPausable = false;
    std::uint32_t m_dwOHG = 0; // own hit groups
    std::uint32_t m_dwCHG = 0; // groups this entity hits
    bool m_bTextLabel = false;
    CD3DFont* m_pFont = nullptr; // the font cache's
    std::string m_sText;
    std::uint32_t m_dwTextColor = 0xFFFFFFFF;
    std::uint32_t m_dwTextFlags = 0x20; // filtered
    bool m_bViewOriented = false;

  protected:
    // While the behaviour lists run, behaviours added wait in the pending lists; the flags sit
    // beside the lists, which every tick reads, so that a tick with nothing pending does not
    // read the pending lists at all.
    bool m_bRunningAIs = false;
    bool m_bHasPendingAIs = false;

  public:
    // Set from the start to the end of this entity's update, its children's included: an entity
    // with the flag is the one being updated or one of its ancestors, which must not be freed
    // until the walk has left it (enEntityManager::DeleteEntity defers it).
    bool m_bInUpdate = false;

  public:
    std::vector<C_AI*> m_PrefixAIs;
    std::vector<C_AI*> m_SuffixAIs;
    CAIBillBoard* m_pBillBoardAI = nullptr;
    C_AI* m_pPhysicsAI = nullptr;
    C_AI* m_pLifeTimeAI = nullptr;
    bool m_bParentRelativeTransform = true;
    gfx::Matrix m_mLocal = gfx::Matrix::Identity();
    gfx::Matrix m_mWorld = gfx::Matrix::Identity();
    gfx::Matrix m_mTrajectory = gfx::Matrix::Identity();
    gfx::Matrix m_mWorldTrajectory = gfx::Matrix::Identity();
    bool m_b2D = false;
    bool m_bAlpha = false;
    bool m_bShadowReceiver = true;
    float m_fDist = 0.0f;
    std::int32_t m_iRenderPriority = -1;

    // The entity manager's bookkeeping: which of its lists holds this entity and where, so
    // leaving a list never searches it.
    enum class eList : std::uint8_t
    {
        None,
        New,
        Active
    };
    eList m_eList = eList::None;
    enEntityManager* m_pManager = nullptr; // the manager that holds it, while it does
    std::list<CEntity*>::iterator m_ListPos;
    bool m_bInHitGroupList = false;
    std::list<CEntity*>::iterator m_HitGroupPos;

    // The serial number the next entity takes.
    static std::int32_t PeekNextID();
    static void SetNextIDForTest(std::int32_t next);

  protected:
    // The update of the behaviours and the children; CMQEntity leaves out the frame step and
    // the billboard.
    void RunUpdate(bool advanceFrame, bool runBillBoard);
    // The behaviours added while the lists were running, put in front of them now.
    void ApplyPendingAIs();

    std::vector<C_AI*> m_PendingPrefixAIs;
    std::vector<C_AI*> m_PendingSuffixAIs;
};
