// The scene loader: entities by file or registered name in document order, the serial IDs of
// what was created, the unreadable and the empty scene, loads that add up, and the messages.
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"

namespace
{

class SceneTest : public EntityTest
{
  protected:
    SceneTest()
    {
        RegisterTestBehaviours();
        EntityFile("a.xml", "A", "<AIList/>");
        EntityFile("b.xml", "B", "<AIList/>");
        Registry({{"Bee", "b.xml"}});
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto* list : {&Manager()->GetActiveEntities(), &Manager()->GetNewEntities()})
            for (const CEntity* e : *list)
                names.push_back(e->m_sName);
        return names;
    }
};

TEST_F(SceneTest, EntitiesComeByFileOrByNameInDocumentOrder)
{
    Scene("S.xml",
          "<Entity Name=\"Bee\"/><entity FileName=\"a.xml\" Name=\"Bee\"/><Other FileName=\"a.xml\"/>"
          "<Entity/><Entity FileName=\"missing.xml\"/><Entity Name=\"Nobody\"/><Entity FileName=\"a.xml\"/>");
    std::vector<std::int32_t> ids;
    const std::int32_t first = CEntity::PeekNextID();
    EXPECT_TRUE(CSceneManager::Instance()->LoadScene("S.xml", &ids));
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A", "A"}));
    EXPECT_EQ(ids, (std::vector<std::int32_t>{first, first + 1, first + 2}));
    EXPECT_EQ(log.Count("Load scene: S.xml."), 1);
    EXPECT_EQ(log.Count("Entity Manager Warning: Can't create entity by name: Nobody"), 1);

    // A second load adds the same entities again.
    EXPECT_TRUE(CSceneManager::Instance()->LoadScene("S.xml"));
    EXPECT_EQ(Names().size(), 6u);
}

TEST_F(SceneTest, MissingScenesAndScenesWithoutEntities)
{
    EXPECT_FALSE(CSceneManager::Instance()->LoadScene("Missing.xml"));
    Document("Scenes/Empty.xml", "<Scene><Nothing/></Scene>");
    EXPECT_TRUE(CSceneManager::Instance()->LoadScene("Empty.xml"));
    EXPECT_EQ(log.Count("Warning: Scene Empty.xml does not contain entities -- tag AllEntities not found."),
              1);
    EXPECT_TRUE(Names().empty());
}

TEST_F(SceneTest, MessagesResetAndLoadOnePerTick)
{
    Scene("S.xml", "<Entity FileName=\"a.xml\"/>");
    CSceneManager::Instance()->LoadScene("S.xml");
    CMessagesBroker::Instance()->Post("ResetScene");
    CMessagesBroker::Instance()->Post("LoadScene(S.xml)");
    CMessagesBroker::Instance()->Post("LoadScene(S.xml)");
    Tick(); // the reset: the entity loaded directly is gone after its one update
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(log.Count("Reset scene."), 1);
    Tick();
    EXPECT_EQ(Manager()->GetNewCount(), 1u);
    Tick();
    EXPECT_EQ(Manager()->GetActiveCount(), 1u);
    EXPECT_EQ(Manager()->GetNewCount(), 1u);
}

} // namespace
