// The entity manager: the registry, creation by class, when new entities become active and
// when killed ones go, reset and load from inside the update, the hit-group list, the render
// order with its bands and tie-breaks, the device steps and the dump of the trees.
#include "entities/hit_manager.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"

#include <climits>
#include <functional>
#include <memory>

namespace
{

class EntityManagerTest : public EntityTest
{
  protected:
    EntityManagerTest() { RegisterTestBehaviours(); }

    // The first tick (1-based) in which the entity named Mover has moved, or 0 within `ticks`.
    int FirstMovingTick(int ticks)
    {
        for (int tick = 1; tick <= ticks; ++tick)
        {
            Tick();
            const CEntity* mover = Manager()->FindEntityByName("Mover");
            if (mover && mover->m_mWorld.m[3][0] != 0.0f)
                return tick;
        }
        return 0;
    }
};

TEST_F(EntityManagerTest, EntitiesBecomeActiveAtTheTickAfterTheirCreation)
{
    struct Case
    {
        const char* what;
        std::function<void(EntityManagerTest&)> before;
        int firstMoving;
    };
    const Case cases[] = {
        {"scene loaded directly before tick 1",
         [](EntityManagerTest&) { CSceneManager::Instance()->LoadScene("Mover.xml"); }, 1},
        {"LoadScene posted before tick 1",
         [](EntityManagerTest&) { CMessagesBroker::Instance()->Post("LoadScene(Mover.xml)"); }, 2},
        {"ResetScene and LoadScene posted by a behaviour in tick 1",
         [](EntityManagerTest& t)
         {
             t.Manager()->CreateEntityFromFile(t.EntityFile(
                 "poster.xml", "Poster",
                 AIList(AI("CAITestPost", Key("sMessages", "ResetScene|LoadScene(Mover.xml)")))));
         },
         4},
        {"spawned by a behaviour in tick 1",
         [](EntityManagerTest& t)
         {
             t.Manager()->CreateEntityFromFile(
                 t.EntityFile("spawner.xml", "Spawner", AIList(AI("CAITestSpawn", Key("sName", "Mover")))));
         },
         2},
    };
    for (const Case& c : cases)
    {
        ResetServices();
        EntityFile("mover.xml", "Mover", AIList(AI("CAITestMoveX")));
        Registry({{"Mover", "mover.xml"}});
        Scene("Mover.xml", "<Entity FileName=\"mover.xml\"/>");
        c.before(*this);
        EXPECT_EQ(FirstMovingTick(6), c.firstMoving) << c.what;
    }
}

TEST_F(EntityManagerTest, ASpawnedEntityIsFoundAtOnceButActiveOnlyNextTick)
{
    EntityFile("mover.xml", "Mover", AIList(AI("CAITestMoveX")));
    Registry({{"Mover", "mover.xml"}});
    Manager()->CreateEntityFromFile(
        EntityFile("spawner.xml", "Spawner", AIList(AI("CAITestSpawn", Key("sName", "Mover")))));
    Manager()->Update();
    const CEntity* mover = Manager()->FindEntityByName("Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(Manager()->GetNewCount(), 1u);
    EXPECT_EQ(Manager()->GetActiveCount(), 1u);
    EXPECT_TRUE(Manager()->ContainsEntity(mover));
    EXPECT_EQ(Manager()->GetEntityByID(mover->m_iID), mover);
    EXPECT_EQ(Manager()->FindEntityByName("mover"), nullptr);
}

TEST_F(EntityManagerTest, AStoredPointerLivesOnlyWithTheSerialIDKeptBesideIt)
{
    // An address may be reused by a later entity, an ID never: a pointer kept with its ID reads
    // as alive only while both match, and a deleted one is never followed.
    CEntity* kept = Manager()->CreateEntityFromFile(EntityFile("plain.xml", "Plain", "<AIList/>"));
    ASSERT_NE(kept, nullptr);
    const std::int32_t id = kept->m_iID;
    struct
    {
        const CEntity* entity;
        std::int32_t id;
        bool alive;
        const char* what;
    } const cases[] = {
        {kept, id, true, "the same entity"},
        {kept, id + 1, false, "another entity at the address"},
        {kept, -1, false, "no ID kept"},
        {nullptr, id, false, "no pointer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Manager()->ContainsEntity(c.entity, c.id), c.alive) << c.what;
    delete kept;
    EXPECT_FALSE(Manager()->ContainsEntity(kept, id)); // gone, and not read
}

TEST_F(EntityManagerTest, KilledEntitiesGoWithTheirSubtreesInTheSameUpdate)
{
    EntityFile("leaf.xml", "Leaf", "<AIList/>");
    EntityFile("branch.xml", "Branch",
               "<SubEntityList><SubEntity FileName=\"leaf.xml\"/></SubEntityList><AIList/>");
    // A root that dies on its second tick with its subtree, a child that dies on its first, and
    // a lone entity that dies on its second.
    const std::string doomed = "<SubEntityList><SubEntity FileName=\"branch.xml\"/></SubEntityList>"
                               "<AIList><AILifeTime Name=\"CAITestKill\">" +
                               Key("iTick", "2") + "</AILifeTime></AIList>";
    EntityFile("shortlived.xml", "Short", AIList(AI("CAITestKill")));
    const std::string doomedFile = EntityFile("doomed.xml", "Doomed", doomed);
    const std::string parentFile =
        EntityFile("parent.xml", "Parent",
                   "<SubEntityList><SubEntity FileName=\"shortlived.xml\"/><SubEntity "
                   "FileName=\"leaf.xml\"/></SubEntityList><AIList/>");
    const std::string loneFile = EntityFile("lone.xml", "Lone", AIList(AI("CAITestKill", Key("iTick", "2"))));
    Manager()->CreateEntityFromFile(doomedFile);
    Manager()->CreateEntityFromFile(parentFile);
    Manager()->CreateEntityFromFile(loneFile);
    EXPECT_EQ(Manager()->GetNewCount(), 7u);

    Tick(); // the short-lived child dies
    EXPECT_EQ(Manager()->GetActiveCount(), 6u);
    EXPECT_EQ(Manager()->FindEntityByName("Short"), nullptr);
    EXPECT_NE(Manager()->FindEntityByName("Parent")->GetFirstChild(), nullptr);
    Tick(); // the doomed root with its branch and leaf, and the lone entity
    EXPECT_EQ(Manager()->GetActiveCount(), 2u);
    EXPECT_NE(Manager()->FindEntityByName("Parent"), nullptr);
    EXPECT_FALSE(Manager()->m_bEntityKilled);
}

TEST_F(EntityManagerTest, AResetAskedForDuringTheUpdateWaitsForTheKillStep)
{
    // The resetter's child and the root after it are not updated any more in that pass; all of
    // them are gone after the tick, and nothing was freed under the walk.
    EntityFile("child.xml", "Child", AIList(AI("CAITestRecord")));
    Manager()->CreateEntityFromFile(EntityFile(
        "resetter.xml", "Resetter",
        "<SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList>" + AIList(AI("CAITestReset"))));
    Manager()->CreateEntityFromFile(EntityFile("after.xml", "After", AIList(AI("CAITestRecord"))));
    enHitManager::Instance()->m_MouseHits.push_back({});
    g_TestEvents.clear();
    Tick();
    EXPECT_EQ(g_TestEvents, (std::vector<std::string>{"Resetter reset asked"}));
    EXPECT_EQ(Manager()->GetActiveCount(), 0u);
    EXPECT_EQ(Manager()->GetNewCount(), 0u);
    EXPECT_TRUE(enHitManager::Instance()->m_MouseHits.empty());

    // A scene loaded right after the reset, in the same pass, stays.
    EntityFile("still.xml", "Still", "<AIList/>");
    Scene("Still.xml", "<Entity FileName=\"still.xml\"/>");
    Manager()->CreateEntityFromFile(
        EntityFile("reloader.xml", "Reloader", AIList(AI("CAITestReset", Key("sScene", "Still.xml")))));
    Tick();
    EXPECT_EQ(Manager()->GetActiveCount(), 0u);
    ASSERT_EQ(Manager()->GetNewCount(), 1u);
    EXPECT_EQ(Manager()->GetNewEntities().front()->m_sName, "Still");
    CSceneManager::Instance()->ResetScene();

    // Reset then load, directly: only the new scene's entities remain.
    EntityFile("mover.xml", "Mover", AIList(AI("CAITestMoveX")));
    Scene("Two.xml", "<Entity FileName=\"mover.xml\"/><Entity FileName=\"mover.xml\"/>");
    CSceneManager::Instance()->LoadScene("Two.xml");
    Tick();
    CSceneManager::Instance()->ResetScene();
    CSceneManager::Instance()->LoadScene("Two.xml");
    EXPECT_EQ(Manager()->GetActiveCount(), 0u);
    EXPECT_EQ(Manager()->GetNewCount(), 2u);
}

TEST_F(EntityManagerTest, HitGroupListAndHitRecordsNeverKeepADeletedEntity)
{
    CEntity* ball = Manager()->CreateEntityFromFile(
        EntityFile("ball.xml", "Ball", Key("sHitGroup", "Ball;Mouse") + "<AIList/>"));
    CEntity* late = Manager()->CreateEntityFromFile(EntityFile("late.xml", "Late", "<AIList/>"));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_dwOHG, 0x10002u);
    Tick();
    late->m_dwOHG = 0x2; // groups given after it became active: it never joins
    Tick();
    ASSERT_EQ(Manager()->GetHitGroupEntities().size(), 1u);
    EXPECT_EQ(Manager()->GetHitGroupEntities().front(), ball);

    // Groups cleared after joining: it still leaves the list, and its hit records go with it.
    ball->m_dwOHG = 0;
    enHitManager::Instance()->m_Hits.push_back({0, 0, 0, 0, late, ball});
    enHitManager::Instance()->m_MouseHits.push_back({0, 0, 0, 0, ball, nullptr});
    ball->Kill();
    Manager()->Update(); // the hit tests start their lists afresh; check right after the deletion too
    EXPECT_TRUE(Manager()->GetHitGroupEntities().empty());
    EXPECT_EQ(enHitManager::Instance()->GetMouseHitEntity(), nullptr);
    enHitManager::Instance()->m_Hits.push_back({0, 0, 0, 0, late, nullptr});
    delete late;
    EXPECT_TRUE(enHitManager::Instance()->GetHits().empty());

    EXPECT_EQ(enHitManager::ParseHitGroups("ball,,Collidable;Nothing"), 0x12u);
    EXPECT_EQ(log.Count("Error: Wrong Hit Group name met: \"Nothing\"."), 1);
    EXPECT_EQ(enHitManager::ParseHitGroups(""), 0u);
}

TEST_F(EntityManagerTest, RenderOrderBandsAndDistanceTieBreaks)
{
    struct Placed
    {
        const char* name;
        int priority;
        bool is2D, alpha;
        float z;
    };
    // Given in an order the sort has to change; root entities keep the flags set here.
    const Placed placed[] = {
        {"alpha2D-near", 60, true, true, 1},
        {"opaque3D-far", 10, false, false, 10},
        {"alpha3D-near", 50, false, true, 2},
        {"alpha2D-far", 60, true, true, 5},
        {"opaque3D-near", 10, false, false, 2},
        {"alpha3D-far", 50, false, true, 10},
        {"opaque2D-far", 40, true, false, 5},
        {"last", 100, false, false, 0},
        {"first", 0, true, true, 0},
        {"opaque2D-near", 40, true, false, 1},
        {"tie-a", 30, false, false, 3},
        {"tie-b", 30, false, false, 3},
    };
    // The camera looks along z, so a 3D entity's distance is its z.
    CCameraManager::Instance()->GetCamera(0).SetView({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    for (const Placed& s : placed)
    {
        auto* e = new CEntity;
        e->m_sName = s.name;
        e->m_iRenderPriority = s.priority;
        e->m_b2D = s.is2D;
        e->m_bAlpha = s.alpha;
        e->m_mLocal = gfx::MatrixTranslation(0, 0, s.z);
    }
    Tick();
    std::vector<std::string> order;
    for (const CEntity* e : Manager()->GetActiveEntities())
        order.push_back(e->m_sName);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "opaque3D-near", "opaque3D-far", "tie-a", "tie-b",
                                               "opaque2D-far", "opaque2D-near", "alpha3D-far", "alpha3D-near",
                                               "alpha2D-far", "alpha2D-near", "last"}));

    // Equal keys keep the last frame's order; the order is the next tick's update order.
    auto* b = const_cast<CEntity*>(Manager()->FindEntityByName("tie-b"));
    b->m_iRenderPriority = 30;
    Tick();
    order.clear();
    for (const CEntity* e : Manager()->GetActiveEntities())
        order.push_back(e->m_sName);
    EXPECT_EQ(order[3], "tie-a");
    EXPECT_EQ(order[4], "tie-b");

    // The comparison's direction follows its first argument (not a strict weak ordering).
    CEntity* flat = Manager()->FindEntityByName("opaque2D-far");
    CEntity* solid = Manager()->FindEntityByName("tie-a");
    solid->m_iRenderPriority = flat->m_iRenderPriority;
    solid->m_fDist = 1;
    flat->m_fDist = 5;
    EXPECT_TRUE(CEntity::CompareRenderOrder(flat, solid));
    EXPECT_TRUE(CEntity::CompareRenderOrder(solid, flat));
    Tick(); // and the sort copes with it
    EXPECT_EQ(Manager()->GetActiveCount(), 12u);
}

TEST_F(EntityManagerTest, RegistryLookupsIgnoreCaseAndBadEntriesAreSkipped)
{
    Document("AllEntities.xml",
             "<AllEntities><Entity Name=\"Ball\" FileName=\"ball.xml\"/>"
             "<Entity Name=\"BALL\" FileName=\"other.xml\"/><Thing/><Entity FileName=\"x.xml\"/>"
             "<Entity Name=\"NoFile\"/></AllEntities>");
    EntityFile("ball.xml", "FromBall", "<AIList/>");
    EntityFile("other.xml", "FromOther", "<AIList/>");
    CEntity* e = Manager()->CreateEntityByName("bAlL");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_sName, "FromBall");
    EXPECT_EQ(Manager()->GetRegistry().size(), 1u);
    EXPECT_EQ(Manager()->GetFileNameByEntityName("ball"), "Z:\\Entities\\ball.xml");
    EXPECT_EQ(Manager()->GetFileNameByEntityName("Nobody"), "");
    EXPECT_EQ(Manager()->CreateEntityByName("Nobody"), nullptr);
    for (const char* line : {"Warning: AllEntities.xml\\AllEntities\\Entity has duplicated \"Name\" "
                             "attribute: BALL -- skipping (using first one).",
                             "Warning: AllEntities.xml\\AllEntities contains wrong tag: \"Thing\".",
                             "Warning: AllEntities.xml\\AllEntities\\Entity has no \"Name\" attribute.",
                             "Warning: AllEntities.xml\\AllEntities\\Entity has no \"FileName\" attribute.",
                             "Entity Manager Warning: Failed to Get FileName By EntityName: Nobody.",
                             "Entity Manager Warning: Can't create entity by name: Nobody"})
        EXPECT_EQ(log.Count(line), 1) << line;

    ResetServices();
    Document("AllEntities.xml", "<Entities/>");
    Manager();
    EXPECT_EQ(log.Count("AllEntities.lbm is damaged (it names no entity)"), 1);
}

TEST_F(EntityManagerTest, ClassIDsChooseTheEntityClass)
{
    EXPECT_EQ(Manager()->CreateEntityFromFile(Document("Entities/lower.xml", "<entity><AIList/></entity>")),
              nullptr);
    EXPECT_EQ(Manager()->CreateEntityByClassID("Cmqentity"), nullptr);
    EXPECT_EQ(log.Count("Failed to create entity by ClassID: \"Cmqentity\" -- unregistered ClassID."), 1);
    std::unique_ptr<CEntity> plain(Manager()->CreateEntityByClassID("CEntity"));
    std::unique_ptr<CEntity> mq(Manager()->CreateEntityByClassID(""));
    EXPECT_FALSE(plain->m_b2D);
    EXPECT_TRUE(mq->m_b2D);
}

TEST_F(EntityManagerTest, WithMatrixAndFlattenTheRotationFollowsTheSecondRow)
{
    EntityFile("mover.xml", "Mover", "<AIList/>");
    Registry({{"Mover", "mover.xml"}});
    gfx::Matrix m = gfx::MatrixTranslation(3, 4, 5);
    CEntity* e = Manager()->CreateEntityByNameWithMatrix("Mover", m, true);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(e->m_mLocal.m[i][j], m.m[i][j]) << i << j;
    EXPECT_EQ(e->m_SuffixAIs.size(), 1u);
}

TEST_F(EntityManagerTest, SerialIDsNeverOverflow)
{
    CEntity::SetNextIDForTest(INT_MAX);
    CEntity a, b;
    EXPECT_EQ(a.m_iID, INT_MAX);
    EXPECT_EQ(b.m_iID, 0);
}

TEST_F(EntityManagerTest, DeviceStepsReachEveryEntityAndLogOK)
{
    Manager()->CreateEntityFromFile(EntityFile("a.xml", "A", "<AIList/>"));
    Tick();
    Manager()->CreateEntityFromFile(EntityFile("b.xml", "B", "<AIList/>"));
    EXPECT_EQ(Manager()->InitDeviceObjects(device), 0);
    EXPECT_EQ(Manager()->RestoreDeviceObjects(), 0);
    EXPECT_EQ(Manager()->InvalidateDeviceObjects(), 0);
    EXPECT_EQ(Manager()->DeleteDeviceObjects(), 0);
    EXPECT_EQ(log.Count("enEntityManager::RestoreDeviceObjects()"), 1);
    EXPECT_EQ(log.Count("OK"), 4);
}

// The dump of a small scene at level 3: a root with a child, and a new entity.
TEST_F(EntityManagerTest, DumpEntitiesWritesTheTrees)
{
    EntityFile("child.xml", "Child", Key("bVisible", "false") + AIList(AI("CAITestRecord"), "CAINoPhysics"));
    Manager()->CreateEntityFromFile(
        EntityFile("root.xml", "Root",
                   Key("p3Position", "10,20,0") +
                       "<SubEntityList><SubEntity FileName=\"child.xml\"/></SubEntityList>"
                       "<AIList><SuffixAIList>" +
                       AI("CAITestMoveX", Key("fStep", "0")) + "</SuffixAIList></AIList>"));
    Tick();
    Manager()->CreateEntityFromFile(EntityFile("fresh.xml", "Fresh", "<AIList/>"));
    CDebugLog::Instance()->SetLevel(3);
    const std::size_t before = exe.LogMessages().size();
    Manager()->DumpEntities(nullptr, 1);
    std::vector<std::string> lines = exe.LogMessages();
    lines.erase(lines.begin(), lines.begin() + long(before));
    const std::vector<std::string> expected = {
        "Active Entities:",
        "\tRoot (visible)",
        "\t[fDist=0.000000, iRP=40, 2d=1, alpha=0, p3Size=(0.000000,0.000000,0.000000)]",
        "\t\t1.000000\t0.000000\t0.000000\t0.000000",
        "\t\t0.000000\t1.000000\t0.000000\t0.000000",
        "\t\t0.000000\t0.000000\t1.000000\t0.000000",
        "\t\t0.000000\t0.000000\t0.000000\t1.000000",
        "\t<PrefixAIList/>",
        "\t<SuffixAIList>",
        "\t\tCAITestMoveX",
        "\t</SuffixAIList>",
        "\t<PhysicsAI: CAIDefaultPhysics/>",
        "\t<LifeTimeAI is empty/>",
        "",
        "\t\tChild (invisible)",
        "\t\t[fDist=0.000000, iRP=40, 2d=1, alpha=0, p3Size=(0.000000,0.000000,0.000000)]",
        "\t\t\t1.000000\t0.000000\t0.000000\t0.000000",
        "\t\t\t0.000000\t1.000000\t0.000000\t0.000000",
        "\t\t\t0.000000\t0.000000\t1.000000\t0.000000",
        "\t\t\t0.000000\t0.000000\t0.000000\t1.000000",
        "\t\t<PrefixAIList>",
        "\t\t\tCAITestRecord",
        "\t\t</PrefixAIList>",
        "\t\t<SuffixAIList/>",
        "\t\t<PhysicsAI is empty/>",
        "\t\t<LifeTimeAI is empty/>",
        "",
        "New Entities:",
        "\tFresh",
    };
    EXPECT_EQ(lines, expected);

    // At level 2 only the name lines; at level 1 nothing.
    CDebugLog::Instance()->SetLevel(2);
    const std::size_t mid = exe.LogMessages().size();
    Manager()->DumpEntities(nullptr, 1);
    EXPECT_EQ(exe.LogMessages().size() - mid, 5u);
    CDebugLog::Instance()->SetLevel(1);
    Manager()->DumpEntities(nullptr, 1);
    EXPECT_EQ(exe.LogMessages().size() - mid, 5u);
}

} // namespace

namespace
{
// Asks the manager to delete the entity `m_pTarget` (its owner, an ancestor or a stranger) on
// its first tick and records whether that happened at once.
class CAITestDelete : public C_AI
{
  public:
    CAITestDelete(CEntity* target, bool* deletedNow) : m_pTarget(target), m_pDeletedNow(deletedNow) {}
    void Tick() override
    {
        if (m_pTarget)
            *m_pDeletedNow = enEntityManager::Instance()->DeleteEntity(m_pTarget);
        m_pTarget = nullptr;
    }
    CEntity* m_pTarget;
    bool* m_pDeletedNow;
};
} // namespace

TEST_F(EntityManagerTest, ABehaviourCannotFreeTheEntityBeingUpdatedOrItsAncestors)
{
    // Root > Middle > Leaf; Leaf's behaviour asks to delete, in turn, itself, its grandparent and
    // an entity outside its tree. The first two are on the walk's path: killed, not freed, and gone
    // after the tick's kill step; the stranger goes at once.
    enum Target { Self, Grandparent, Stranger };
    for (Target target : {Self, Grandparent, Stranger})
    {
        SCOPED_TRACE(int(target));
        auto* root = new CEntity;
        root->m_sName = "Root";
        auto* middle = new CEntity;
        middle->m_sName = "Middle";
        auto* leaf = new CEntity;
        leaf->m_sName = "Leaf";
        root->AppendChild(middle);
        middle->AppendChild(leaf);
        auto* stranger = new CEntity; // each registers itself with the manager
        stranger->m_sName = "Stranger";
        const std::int32_t rootID = root->m_iID, leafID = leaf->m_iID, strangerID = stranger->m_iID;
        CEntity* victim = target == Self ? leaf : target == Grandparent ? root : stranger;
        const std::string victimName = victim->m_sName;
        bool deletedNow = true;
        leaf->AddPrefixAI(new CAITestDelete(victim, &deletedNow));
        Tick(); // active
        Tick(); // the behaviour asks
        EXPECT_EQ(deletedNow, target == Stranger);
        EXPECT_EQ(log.Count("Entity Manager: \"" + victimName +
                            "\" is being updated and cannot be deleted now: it is killed instead."),
                  target == Stranger ? 0 : 1);
        // Gone after the kill step, the rest untouched.
        EXPECT_EQ(Manager()->ContainsEntityID(rootID), target != Grandparent);
        EXPECT_EQ(Manager()->ContainsEntityID(leafID), target == Stranger);
        EXPECT_EQ(Manager()->ContainsEntityID(strangerID), target != Stranger);
        Manager()->DeleteAllEntities();
    }
}
