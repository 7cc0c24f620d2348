// Every binding of the script interface called once from Lua, in a machine's script state.
#include "tests/script/fsm_fixture.h"

#include <string>

namespace
{

class BindingsTest : public FsmTest
{
  protected:
    BindingsTest()
    {
        Registry({{"Child", "Child.xml"}, {"Shot", "Shot.xml"}});
        EntityFile("Child.xml", "Child", "<AIList/>");
        EntityFile("Shot.xml", "Shot", "<AIList/>");
        entity = Manager()->CreateEntityFromFile(EntityFile("Owner.xml", "Owner", "<AIList/>"));
        Script("Bindings.lua", R"(
results = {}
function add(...)
  local n = select("#", ...)
  for i = 1, n do
    local v = select(i, ...)
    if type(v) == "number" then v = string.format("%g", v + 0.0) end
    results[#results + 1] = tostring(v)
  end
end
function CreateFSM(r) root = r end
)");
        machine = Machine("Bindings.lua");
        machine->m_pOwner = entity;
        machine->Tick(); // hands the owner to the root
    }
    // Runs the code and answers what it added.
    std::string Results(const std::string& code)
    {
        EXPECT_EQ(Run(machine, "results = {}\n" + code + "\nresult = table.concat(results, ' ')"), 0);
        return Global(machine, "result");
    }

    CEntity* entity = nullptr;
    CAIFSM* machine = nullptr;
};

} // namespace

TEST_F(BindingsTest, BrokerGetsAnswerFoundAndTheValue)
{
    EXPECT_EQ(Results(R"(
local b = GetBroker()
add(b:SetIntSubParameter("T\\iA", 5)) add(b:GetIntSubParameter("T\\iA", 0)) add(b:GetIntSubParameter("T\\iNone", 9))
add(b:SetFloatSubParameter("T\\fA", 1.5)) add(b:GetFloatSubParameter("T\\fA", 0))
add(b:SetStringSubParameter("T\\sA", "hi")) add(b:GetStringSubParameter("T\\sA", ""))
add(b:GetStringSubParameter("T\\sNone", "was"))
add(b:SetBoolSubParameter("T\\bA", true)) add(b:GetBoolSubParameter("T\\bA", false)) add(b:GetBoolSubParameter("T/bA"))
)"),
              "true true 5 false 9 true true 1.5 true true hi false was true true true true true");
    int value = 0;
    EXPECT_TRUE(CBroker::Instance()->GetIntSubParameter("T\\iA", value));
    EXPECT_EQ(value, 5);
    // A key that is no string is no matching call: a Lua error.
    EXPECT_EQ(Run(machine, "GetBroker():GetIntSubParameter(5, 0)"), 1);
}

TEST_F(BindingsTest, MusicManagerHandsOutChannelsAsValuesAndSamples)
{
    EXPECT_EQ(Results(R"(
local m = GetMusicManager()
local ch = m:PlaySoundByName("Step")
add(ch:IsValid(), ch:IsPlaying(), ch:SetVolume(50), ch:Stop(), ch:IsPlaying(), ch:Play(true), ch:IsPlaying())
add(m:PlaySoundByName("Nope"):IsValid(), CSoundChannel():IsValid())
local s = m:GetSoundByName("Step")
s:Play()
s:Stop()
add(m:GetSoundByName("Nope") == nil)
)"),
              "true true true true false true true false false true");
    int plays = 0;
    for (const auto& [handle, channel] : audio->channels)
        plays += channel.plays;
    EXPECT_EQ(plays, 3);
}

TEST_F(BindingsTest, FrontendAndGameManagers)
{
    gaGameManager* game = GetGameManager();
    const std::string expected = std::to_string(game->GetEpisodeNumber()) + " " +
                                 std::to_string(game->GetLevelNumber()) + " " +
                                 std::to_string(game->GetDifficultyLevel()) + " false false -1 -1";
    EXPECT_EQ(Results(R"(
local g = GetGameManager()
add(g:GetEpisodeNumber(), g:GetLevelNumber(), g:GetDifficultyLevel())
g:AddScore(10)
local f = GetFrontendManager()
add(f:SwitchDialog("Nowhere"), f:ActivateDialog("Nowhere"))
g:StopGame()
add(g:GetEpisodeNumber(), g:GetLevelNumber())
)"),
              expected);
    int score = 0;
    EXPECT_TRUE(CBroker::Instance()->GetIntSubParameter("Game\\Score\\iScore", score));
    EXPECT_NE(score, 0);
}

TEST_F(BindingsTest, EntityControllerFromScripts)
{
    EXPECT_EQ(Results(R"(
local c = root:GetEntityController()
local copy = c
add(c:IsValid(), CEntityController():IsValid())
c:SetPosition(1, 2, 3)
add(c:GetPosition())
c:SetDirection(1, 0, 0)
add(c:GetDirection())
c:ShiftByVector(1, 0, 0)
c:MoveForward(1, 0)
c:MoveByVector(1, 0, 0, 0, 1)
add(copy:GetPosition())
c:SetEntityScale(2, 2, 2)
c:ScaleEntity(0.5, 0.5, 0.5)
c:SetUVShift(0.5, 0.25)
c:LimitChildAngle(-180, 180, -90, 90)
c:Deccelerate(1)
c:RepulseFromEntities("All", 1, 1)
c:Rotate(0, 0, 1, 90)
c:RotateLocal(0, 0, 1, -90)
c:TurnTowardsDirection(0, -1, 0, 90)
add(c:GetDirection())
c:SetVisible(true)
c:SetAlphaFactor(255, false)
c:SetTextLabel("label")
c:ApplyAccelerationLocal(0, 0, 0, 0)
shot = c:MakeShot("Shot", 0, 0, 0, 0, 0, 0)
spawned = c:SpawnEntity("Shot", 0, 0, 0, 0, 0, 0)
add(shot ~= nil, spawned ~= nil, (pcall(function() return shot:IsValid() end)))
local child = c:SpawnChildEntity("Child", 0, 0, 0, 0, 0, 0)
add(child:IsValid(), c:GetChild("Child"):IsValid(), c:GetChild("None"):IsValid())
c:SpawnEntities("Shot;Shot")
child:KillEntity()
)"),
              "true false 1 2 3 1 0 0 3 2 4 0 -1 0 true true false true true false");
    EXPECT_EQ(entity->m_sText, "label");
    EXPECT_EQ(log.Count("Deccelerate"), 1);
    EXPECT_EQ(Manager()->GetNewCount(), 6u); // the owner, two shots, the child, two more shots
}

// The state class: its tree operations, with script objects coming back as themselves, and the
// bound defaults for methods a script class leaves out.
TEST_F(BindingsTest, StateClassFromScripts)
{
    EXPECT_EQ(Results(R"(
class 'S' (CAIFSMState)
function S:__init(name) CAIFSMState.__init(self) self.name = name end
local a, b, c, d = S("a"), S("b"), S("c"), S("d")
root:AddChild(a)
root:AddChild(c)
root:InsertChild(b, a)
a:AddChild(d)
add(root:GetChild().name, root:GetChild():GetNext().name, root:GetLastChild().name, d:GetParent().name)
add(root:GetNumOfChildren(), root:GetNumOfNodes(), c:GetNext() == nil, root:GetParent() == nil)
add(a:EnterCondition(), a:ExitCondition(), CAIFSMState():EnterCondition())
a:OnEnter() a:Tick() a:OnExit()
add(root:RemoveChild(b).name, root:GetNumOfNodes())
root:InsertChild(nil, nil)
a:Clear()
add(root:GetNumOfNodes(), d:GetParent() == nil, a:GetEntityController():IsValid())
)"),
              "a b c a 3 5 true true false true false b 4 2 true true");
}
