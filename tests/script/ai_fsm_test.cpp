#include "tests/entities/test_behaviours.h"
#include "tests/script/fsm_fixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

// A host-made state whose answers the test sets, and which records what the machine does.
class TestState : public CAIFSMState
{
  public:
    TestState(std::string name, std::vector<std::string>& events) : m_Name(std::move(name)), m_Events(events) {}
    bool EnterCondition() override
    {
        if (whenAsked)
            std::exchange(whenAsked, nullptr)();
        return enter;
    }
    bool ExitCondition() override
    {
        // Asked of the active state directly; of any other only after it would be entered.
        const bool active = GetParent() && GetParent()->GetActiveChild() == this;
        if (!enter && !active)
            m_Events.push_back("exit asked of " + m_Name + " while it would not be entered");
        return exit;
    }
    void OnEnter() override { m_Events.push_back("enter " + m_Name); }
    void Tick() override { m_Events.push_back("tick " + m_Name); }
    void OnExit() override { m_Events.push_back("exit " + m_Name); }

    bool enter = false, exit = true;
    std::function<void()> whenAsked; // run once, at the next enter question

  private:
    std::string m_Name;
    std::vector<std::string>& m_Events;
};

struct RuleStep
{
    std::vector<std::tuple<std::string, bool, bool>> set; // {state, enter, exit}
    std::string current;
    std::vector<std::string> events;
};

// The fixture's state machine: the behaviour's classes, Lua state machines over an entity.
constexpr const char* kWalker = R"(
WriteLogMessage("walker loaded")

class 'Idle' (CAIFSMState)
function Idle:__init() CAIFSMState.__init(self) end
function Idle:EnterCondition() return true end
function Idle:ExitCondition() return false end
function Idle:OnEnter() WriteLogMessage("enter Idle") end
function Idle:OnExit() WriteLogMessage("exit Idle") end

class 'Walk' (CAIFSMState)
function Walk:__init() CAIFSMState.__init(self) end
function Walk:EnterCondition()
  local found, go = GetBroker():GetBoolSubParameter("Walker\\bGo", false)
  return go
end
function Walk:ExitCondition()
  local x, y, z = self:GetEntityController():GetPosition()
  return x >= 3
end
function Walk:OnEnter()
  WriteLogMessage("enter Walk")
  self.channel = GetMusicManager():PlaySoundByName("Step")
end
function Walk:Tick()
  self:GetEntityController():ShiftByVector(1, 0, 0)
  WriteLogMessage("walk " .. tostring(self.channel:IsPlaying()))
end
function Walk:OnExit()
  WriteLogMessage("exit Walk")
  GetBroker():SetBoolSubParameter("Walker\\bGo", false)
end

function CreateFSM(root)
  root:AddChild(Idle())
  root:AddChild(Walk())
end
)";

} // namespace

// The next-state rules, step by step over root -> {A, B -> {B1, B2}, C}; every state starts
// never qualifying (enter false, exit true).
TEST_F(FsmTest, NextStateRules)
{
    std::vector<std::string> events;
    std::map<std::string, std::unique_ptr<TestState>> states;
    for (const char* name : {"A", "B", "B1", "B2", "C"})
        states[name] = std::make_unique<TestState>(name, events);
    CAIFSM* machine = Machine("");
    CAIFSMState_Root& root = machine->GetRoot();
    root.AddChild(states["A"].get());
    root.AddChild(states["B"].get());
    root.AddChild(states["C"].get());
    states["B"]->AddChild(states["B1"].get());
    states["B"]->AddChild(states["B2"].get());
    ASSERT_EQ(root.GetNumOfNodes(), 6);
    ASSERT_EQ(states["B"]->GetNumOfChildren(), 2);

    const std::vector<RuleStep> steps = {
        {{}, "root", {}},
        {{{"A", true, false}, {"B", true, false}, {"C", true, false}}, "C", {"enter C", "tick C"}},
        {{{"A", false, true}, {"B", true, true}}, "C", {"tick C"}},
        {{{"C", true, true}, {"A", true, false}, {"B", true, false}, {"B1", true, false}},
         "B1",
         {"exit C", "enter B1", "tick B1"}},
        {{{"B2", true, false}}, "B2", {"exit B1", "enter B2", "tick B2"}},
        {{{"B2", true, true}, {"B1", false, true}}, "B", {"exit B2", "enter B", "tick B"}},
        {{{"B", true, true}}, "A", {"exit B", "enter A", "tick A"}},
        {{{"B", true, false}, {"C", true, false}}, "C", {"exit A", "enter C", "tick C"}},
        {{{"C", true, true}, {"B", false, true}, {"A", false, true}}, "root", {"exit C"}},
        {{}, "root", {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i));
        for (const auto& [name, enter, exit] : steps[i].set)
        {
            states[name]->enter = enter;
            states[name]->exit = exit;
        }
        events.clear();
        machine->Tick();
        const CAIFSMState* current = root.GetCurrentState();
        const std::string currentName =
            current == &root ? "root" : [&] {
                for (const auto& [name, state] : states)
                    if (state.get() == current)
                        return name;
                return std::string("?");
            }();
        EXPECT_EQ(currentName, steps[i].current);
        EXPECT_EQ(events, steps[i].events);
        EXPECT_EQ(current->GetActiveChild(), nullptr);
        // The active links lead from the root to the current state.
        const CAIFSMState* walk = &root;
        while (walk->GetActiveChild())
            walk = walk->GetActiveChild();
        EXPECT_EQ(walk, current);
    }
}

TEST_F(FsmTest, TreeOperations)
{
    std::vector<std::string> events;
    CAIFSM* machine = Machine("");
    CAIFSMState_Root& root = machine->GetRoot();
    auto* a = new TestState("A", events);
    auto* b = new TestState("B", events);
    auto* c = new TestState("C", events);
    auto* d = new TestState("D", events);
    root.AddChild(a);
    root.InsertChild(b, nullptr); // appended
    root.InsertChild(c, a);       // after A
    a->InsertChild(d, b);         // B is not A's child: appended
    EXPECT_EQ(root.GetChild(), a);
    EXPECT_EQ(a->GetNext(), c);
    EXPECT_EQ(c->GetNext(), b);
    EXPECT_EQ(root.GetLastChild(), b);
    EXPECT_EQ(d->GetParent(), a);
    // Refused: a loop and the root as a child.
    d->AddChild(a);
    a->AddChild(a);
    d->AddChild(&root);
    EXPECT_EQ(a->GetParent(), &root);
    EXPECT_EQ(root.GetNumOfNodes(), 5);
    // Moving a state takes it from its old parent; removing a stranger returns it untouched.
    b->AddChild(d);
    EXPECT_EQ(a->GetNumOfChildren(), 0);
    EXPECT_EQ(d->GetParent(), b);
    EXPECT_EQ(a->RemoveChild(d), d);
    EXPECT_EQ(d->GetParent(), b);
    EXPECT_EQ(b->RemoveChild(d), d);
    EXPECT_EQ(d->GetParent(), nullptr);
    delete d;
    // States added before the first tick get the owner then, at any depth; one added later at once.
    auto* deep = new TestState("Deep", events);
    c->AddChild(deep);
    CEntity* owner = Manager()->CreateEntityFromFile(EntityFile("Owner.xml", "Owner", "<AIList/>"));
    machine->m_pOwner = owner;
    machine->Tick();
    EXPECT_EQ(a->GetEntityController().GetEntity(), owner);
    EXPECT_EQ(deep->GetEntityController().GetEntity(), owner);
    auto* late = new TestState("Late", events);
    c->AddChild(late);
    EXPECT_EQ(late->GetEntityController().GetEntity(), owner);
    // Clear deletes host-made children (the sanitizers see every one freed once).
    root.Clear();
    EXPECT_EQ(root.GetNumOfNodes(), 1);
    EXPECT_EQ(late->GetParent(), nullptr); // let go by its deleted parent, not deleted
    delete late;
    delete deep;
}

// A host-made state cleared while the machine asks it whether it qualifies is deleted once the
// search is over; the machine stays where it was.
TEST_F(FsmTest, AStateClearedDuringTheSearchIsDeletedAfterIt)
{
    std::vector<std::string> events;
    CAIFSM* machine = Machine("");
    CAIFSMState_Root& root = machine->GetRoot();
    auto* a = new TestState("A", events);
    a->enter = true;
    a->exit = false;
    root.AddChild(a);
    a->whenAsked = [&root] { root.Clear(); };
    machine->Tick();
    EXPECT_EQ(root.GetCurrentState(), &root);
    EXPECT_EQ(root.GetNumOfNodes(), 1);
    EXPECT_TRUE(events.empty());
}

TEST_F(FsmTest, ScriptedMachineWalksItsEntityReadsTheBrokerAndPlaysASound)
{
    Script("Walker.lua", kWalker);
    CEntity* entity = Manager()->CreateEntityFromFile(EntityFile("Walker.xml", "Walker", "<AIList/>"));
    CAIFSM* machine = Machine("Walker.lua");
    machine->m_pOwner = entity;
    EXPECT_EQ(machine->GetRoot().GetNumOfNodes(), 3);
    machine->Tick();
    machine->Tick();
    CBroker::Instance()->SetBoolSubParameter("Walker\\bGo", true);
    for (int i = 0; i < 5; ++i)
        machine->Tick();
    EXPECT_NEAR(entity->m_mLocal.m[3][0], 3.0f, 1e-5f);
    bool go = true;
    EXPECT_TRUE(CBroker::Instance()->GetBoolSubParameter("Walker\\bGo", go));
    EXPECT_FALSE(go);
    const std::vector<std::string> expected = {"walker loaded", "enter Idle", "exit Idle", "enter Walk",
                                               "walk true",     "walk true",  "walk true", "exit Walk",
                                               "enter Idle"};
    std::vector<std::string> lines;
    for (const std::string& line : exe.LogMessages())
        if (line == "walker loaded" || line.rfind("enter ", 0) == 0 || line.rfind("exit ", 0) == 0 ||
            line.rfind("walk ", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, expected);
    int plays = 0;
    for (const auto& [handle, channel] : audio->channels)
        plays += channel.plays;
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FsmTest, AScriptedEntityRunsInAScene)
{
    Script("Spin.lua", R"(
class 'Spin' (CAIFSMState)
function Spin:__init() CAIFSMState.__init(self) end
function Spin:EnterCondition() return true end
function Spin:ExitCondition() return false end
function Spin:Tick() self:GetEntityController():ShiftByVector(0, 2, 0) end
function CreateFSM(root) root:AddChild(Spin()) end
)");
    Registry({{"Spinner", "Spinner.xml"}});
    EntityFile("Spinner.xml", "Spinner", AIList(AI("CAIFSM", Key("sScriptSource", "Spin.lua")), "CAINoPhysics"));
    Scene("Spin.xml", "<Entity Name=\"Spinner\"/>");
    ASSERT_TRUE(CSceneManager::Instance()->LoadScene("Spin.xml"));
    try
    {
        for (int i = 0; i < 3; ++i)
            Tick();
    }
    catch (const FatalExit&)
    {
        FAIL() << BoxTexts(boxes);
    }
    CEntity* spinner = Manager()->FindEntityByName("Spinner");
    ASSERT_NE(spinner, nullptr) << log.Text();
    EXPECT_GT(spinner->m_mLocal.m[3][1], 0.0f) << log.Text();
    EXPECT_GT(spinner->m_mLocal.m[3][1], 0.0f);
    const float before = spinner->m_mLocal.m[3][1];
    Tick();
    EXPECT_FLOAT_EQ(spinner->m_mLocal.m[3][1], before + 2);
}
