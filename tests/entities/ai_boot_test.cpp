// The behaviour factory: creation by exact class name with the owner set afterwards, the two
// forms of the unknown-class line, a missing name, and the engine's own classes registered at
// the first creation.
#include "entities/ai_bill_board.h"
#include "entities/ai_default_physics.h"
#include "entities/ai_no_physics.h"
#include "tests/entities/entity_fixture.h"
#include "tests/entities/test_behaviours.h"
#include "tests/support/xml_text.h"

#include <memory>

namespace
{

class AIBootTest : public EntityTest
{
  protected:
    AIBootTest() : EntityTest(0) { RegisterTestBehaviours(); }
};

TEST_F(AIBootTest, CreatesTheRegisteredClassAndSetsTheOwnerAfterwards)
{
    auto element = XmlFromText(R"(<AI Name="CAITestMoveX"><fStep Value="2.5"/></AI>)");
    CEntity owner;
    std::unique_ptr<C_AI> ai(g_AIBoot.CreateAI(element.get(), &owner));
    auto* mover = dynamic_cast<CAITestMoveX*>(ai.get());
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->m_fStep, 2.5f);
    EXPECT_EQ(ai->m_pOwner, &owner);
    EXPECT_EQ(ai->GetClassName(), "CAITestMoveX");

    // The engine's classes are there from the first creation on; a null owner stays null.
    for (const char* name : {"CAIBillBoard", "CAINoPhysics", "CAIDefaultPhysics"})
    {
        auto physics = XmlFromText(std::string("<AIPhysics Name=\"") + name + "\"/>");
        std::unique_ptr<C_AI> created(g_AIBoot.CreateAI(physics.get(), nullptr));
        ASSERT_NE(created, nullptr) << name;
        EXPECT_EQ(created->GetClassName(), name);
        EXPECT_EQ(created->m_pOwner, nullptr);
    }
    EXPECT_EQ(g_AIBoot.CreateAI(nullptr, &owner), nullptr);
}

TEST_F(AIBootTest, TheMotionBehavioursAreRegisteredUnderTheirClassNames)
{
    for (const char* name :
         {"CAIIdentityMatrix", "CAIMoveY", "CAIMoveZ", "CAIMoveByVector", "CAIMoveSinX", "CAIMoveWithParent",
          "CAIRandomMoveRotate", "CAIRotateX", "CAIRotateY", "CAIRotateZ", "CAIRotateAroundAxis", "CAIScale",
          "CAIScaleWithParent", "CAIOscillateScale", "CAIScaleBySpline", "CAIVolumePingPong", "CAIPosition",
          "CAIMoveByCircle", "CAIParticleGenerator"})
    {
        auto element = XmlFromText(std::string("<AI Name=\"") + name + "\"/>");
        CEntity owner;
        std::unique_ptr<C_AI> created(g_AIBoot.CreateAI(element.get(), &owner));
        ASSERT_NE(created, nullptr) << name;
        EXPECT_EQ(created->GetClassName(), name);
        EXPECT_EQ(created->m_pOwner, &owner);
    }
}

TEST_F(AIBootTest, UnknownAndMissingNamesGiveNothingAndSayWhy)
{
    auto document = XmlFromText(R"(<Entity><AI Name="caitestmovex"/><AI/><AI Name=""/></Entity>)");
    document->SetFileName("Z:\\entities\\ball.xml");
    const enXml* lower = document->GetFirstChild();
    CEntity owner;
    owner.m_sName = "Ball";

    // Class names are matched exactly: the lower-case spelling names nothing. The line is
    // written whatever the level (0 here), in its form with or without an owner.
    EXPECT_EQ(g_AIBoot.CreateAI(lower, &owner), nullptr);
    EXPECT_EQ(g_AIBoot.CreateAI(lower, nullptr), nullptr);
    EXPECT_EQ(g_AIBoot.CreateAI(lower->GetNextSibling(), &owner), nullptr);
    EXPECT_EQ(g_AIBoot.CreateAI(lower->GetNextSibling()->GetNextSibling(), &owner), nullptr);
    const std::vector<std::string> lines = exe.LogMessages();
    ASSERT_EQ(lines.size(), 2u) << log.Text(); // the missing names log at level 1 only
    EXPECT_EQ(lines[0],
              "Failed to create AI by name: \"caitestmovex\" -- unregistered class name (for the entity "
              "\"Ball\"). (Z:\\entities\\ball.xml)");
    EXPECT_EQ(lines[1], "Failed to create AI by name: \"caitestmovex\" -- unregistered class name. "
                        "(Z:\\entities\\ball.xml)");
}

TEST_F(AIBootTest, AMissingNameIsALevelOneLineNamingTheDocument)
{
    CDebugLog::Instance()->SetLevel(1);
    auto stored = XmlFromText(R"(<AI/>)");
    stored->SetFileName("Z:\\entities\\a.xml");
    auto unnamed = XmlFromText(R"(<AI Name=""/>)");
    EXPECT_EQ(g_AIBoot.CreateAI(stored.get(), nullptr), nullptr);
    EXPECT_EQ(g_AIBoot.CreateAI(unnamed.get(), nullptr), nullptr);
    EXPECT_EQ(exe.LogMessages(), (std::vector<std::string>{
                                     "CAIBoot::Failed to obtain AI name from xml: \"Z:\\entities\\a.xml\".",
                                     "CAIBoot::Failed to obtain AI name from xml: \"\".",
                                 }));
}

TEST_F(AIBootTest, ARegisteredNameKeepsItsFirstCreator)
{
    g_AIBoot.RegisterAll();
    const std::size_t before = g_AIBoot.Count();
    g_AIBoot.Register("CAITestMoveX", &CreateAIOf<CAITestRecord>);
    auto element = XmlFromText(R"(<AI Name="CAITestMoveX"/>)");
    CEntity owner;
    std::unique_ptr<C_AI> ai(g_AIBoot.CreateAI(element.get(), &owner));
    EXPECT_NE(dynamic_cast<CAITestMoveX*>(ai.get()), nullptr);
    EXPECT_EQ(g_AIBoot.Count(), before); // nothing is added either
}

} // namespace
