// How a machine fails: a script that does not load, one without "CreateFSM", a condition that
// answers no boolean and a Lua error inside a state; and who frees the states scripts make.
#include "core/file_functions.h"
#include "tests/script/fsm_fixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace
{

// A state class whose behaviour the test scripts fill in.
constexpr const char* kStateClass = R"(
class 'Q' (CAIFSMState)
function Q:__init(name) CAIFSMState.__init(self) self.name = name end
function Q:EnterCondition() return true end
function Q:ExitCondition() return false end
function Q:OnEnter() WriteLogMessage("enter " .. self.name) end
function Q:OnExit() WriteLogMessage("exit " .. self.name) end
)";

struct FatalCase
{
    const char* name;
    const char* method; // the definition that fails
    const char* box;    // part of the box text
    const char* logged; // the first log line
};
// Cases print by their names.
inline void PrintTo(const FatalCase& c, std::ostream* os)
{
    *os << c.name;
}

class FsmFatalTest : public FsmTest, public testing::WithParamInterface<FatalCase>
{
};

} // namespace

TEST_P(FsmFatalTest, EndsTheProgramWithItsBoxAndLogLines)
{
    const FatalCase& c = GetParam();
    Script("Bad.lua", std::string(kStateClass) + c.method + "\nfunction CreateFSM(root) root:AddChild(Q('bad')) end");
    CAIFSM* machine = Machine("Bad.lua");
    int code = 0;
    try
    {
        machine->Tick();
    }
    catch (const FatalExit& exit)
    {
        code = exit.code;
    }
    EXPECT_EQ(code, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("\nTerminating program abnormally."), std::string::npos);
    const std::vector<std::string> lines = LogLines("Lua script has caused an error");
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    EXPECT_EQ(exe.LogMessages().back(), "Terminating program abnormally.");
}

INSTANTIATE_TEST_SUITE_P(
    Fsm, FsmFatalTest,
    testing::Values(
        FatalCase{"NumberCondition", "function Q:EnterCondition() return 5 end", "\nValue: 5\nType Name: bool\n",
                  "could not be converted. Value: 5. Type Name: bool."},
        FatalCase{"NoReturnValue", "function Q:ExitCondition() end", "\nValue: nil\nType Name: bool\n",
                  "Value: nil. Type Name: bool."},
        FatalCase{"ErrorInEnter", "function Q:OnEnter() error('entering went wrong') end",
                  "Lua script has caused an error:\n", "entering went wrong"},
        FatalCase{"NotAFunction", "Q.Tick = 7", "Lua script has caused an error:\n", "attempt to call"}),
    [](const testing::TestParamInfo<FatalCase>& info) { return std::string(info.param.name); });

TEST_F(FsmTest, AScriptThatDoesNotLoadLeavesTheLoneRoot)
{
    Script("Broken.lua", "this is not lua");
    for (const char* source : {"Missing.lua", "Broken.lua"})
    {
        SCOPED_TRACE(source);
        boxes.clear();
        CAIFSM* machine = Machine(source);
        const std::string path = MakeFullPath(std::string("Scripts\\") + source);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, "Error! Failed to create FSM instance (" + path + ").");
        EXPECT_EQ(LogLines("Error! Failed to create FSM instance (" + path + ")").size(), 1u);
        machine->Tick();
        machine->Tick();
        EXPECT_EQ(machine->GetRoot().GetCurrentState(), &machine->GetRoot());
        EXPECT_EQ(machine->GetRoot().GetNumOfNodes(), 1);
    }
    ASSERT_EQ(boxes.size(), 2u); // the broken script's alert, then its box
    EXPECT_EQ(boxes[0].text.rfind("Lua script syntax error: ", 0), 0u);
    EXPECT_EQ(LogLines("Error: Failed to find LUA script file ").size(), 1u);
}

// A script that runs but defines no "CreateFSM" does not load: the machine keeps its lone root
// and the program goes on.
TEST_F(FsmTest, AScriptWithoutCreateFSMDoesNotLoad)
{
    Script("NoCreate.lua", "x = 1");
    CAIFSM* machine = nullptr;
    EXPECT_NO_THROW(machine = Machine("NoCreate.lua"));
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetRoot().GetNumOfNodes(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error! Failed to create FSM instance (" + MakeFullPath("Scripts\\NoCreate.lua") + ").");
}

// Unlinking the subtree that holds the current state makes the state it hung from current: the
// left state's OnExit and that state's OnEnter run.
TEST_F(FsmTest, UnlinkingTheCurrentStatesSubtree)
{
    Script("Tree.lua", std::string(kStateClass) + R"(
function CreateFSM(r)
  root = r
  p = Q("p"); r:AddChild(p)
  inner = Q("inner"); p:AddChild(inner)
  leaf = Q("leaf"); inner:AddChild(leaf)
end)");
    CAIFSM* machine = Machine("Tree.lua");
    CAIFSMState_Root& root = machine->GetRoot();
    machine->Tick();
    EXPECT_EQ(root.GetCurrentState(), root.GetChild()->GetChild()->GetChild());
    ASSERT_EQ(Run(machine, "removed = p:RemoveChild(inner) == inner; inner = nil; leaf = nil; collectgarbage(); "
                           "collectgarbage()"),
              0);
    EXPECT_EQ(Global(machine, "removed"), "true");
    EXPECT_EQ(root.GetCurrentState(), root.GetChild());
    EXPECT_EQ(root.GetActiveChild(), root.GetChild());
    EXPECT_EQ(root.GetChild()->GetActiveChild(), nullptr);
    machine->Tick();
    EXPECT_EQ(root.GetCurrentState(), root.GetChild());
    ASSERT_EQ(Run(machine, "root:Clear(); p = nil; collectgarbage(); collectgarbage()"), 0);
    EXPECT_EQ(root.GetCurrentState(), &root);
    EXPECT_EQ(root.GetActiveChild(), nullptr);
    machine->Tick();
    const std::vector<std::string> expected = {"enter leaf", "exit leaf", "enter p", "exit p"};
    std::vector<std::string> lines;
    for (const std::string& line : exe.LogMessages())
        if (line.rfind("enter ", 0) == 0 || line.rfind("exit ", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(boxes.empty());
}

// Linked states live while linked, unlinked ones are freed by Lua: a script that keeps
// rebuilding its tree keeps only the latest states.
TEST_F(FsmTest, RebuiltStatesDoNotPileUp)
{
    Script("Rebuild.lua", std::string(kStateClass) + R"(
tracked = setmetatable({}, {__mode = "k"})
function Build(r)
  for i = 1, 3 do
    local s = Q("s" .. i)
    tracked[s] = true
    r:AddChild(s)
    s:AddChild(Q("under" .. i))
  end
end
function Live()
  for i = 1, 4 do collectgarbage() end
  local n = 0
  for _ in pairs(tracked) do n = n + 1 end
  return n
end
function CreateFSM(r) root = r; Build(r) end
)");
    CAIFSM* machine = Machine("Rebuild.lua");
    ASSERT_EQ(Run(machine, "first = Live()"), 0);
    EXPECT_EQ(Global(machine, "first"), "3"); // held by their links alone
    machine->Tick();
    ASSERT_EQ(Run(machine, "for i = 1, 40 do root:Clear(); Build(root) end; later = Live()"), 0);
    EXPECT_EQ(Global(machine, "later"), "3");
    EXPECT_EQ(machine->GetRoot().GetNumOfNodes(), 7);
    machine->Tick();
}

namespace
{

// A state class for scripts that change the tree while the machine works: it qualifies while
// want[name] is true, never asks to leave, and runs hooks[name .. ":" .. method] when set.
constexpr const char* kHookedClass = R"(
want, hooks = {}, {}
class 'H' (CAIFSMState)
function H:__init(name) CAIFSMState.__init(self) self.name = name end
function H:Hook(method) local h = hooks[self.name .. ":" .. method]; if h then hooks[self.name .. ":" .. method] = nil; h(self) end end
function H:EnterCondition() self:Hook("EnterCondition") return want[self.name] == true end
function H:ExitCondition() return false end
function H:OnEnter() WriteLogMessage("enter " .. self.name) end
function H:OnExit() WriteLogMessage("exit " .. self.name) self:Hook("OnExit") end
function H:Tick() ticked = self.name end
)";

struct DropCase
{
    const char* name;
    const char* tree;       // CreateFSM's body over the globals root, a, b, c
    const char* firstTick;  // run before the first tick
    const char* secondTick; // run before the second tick (sets the hook)
    const char* current;    // the state ticked by the third tick ("root": none)
    std::vector<std::string> lines;
};
inline void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class FsmDropTest : public FsmTest, public testing::WithParamInterface<DropCase>
{
};

} // namespace

// A script that unlinks states while the machine searches or switches, and lets Lua collect them
// at once: the machine keeps what it works with alive until it is done, and ends on a state still
// in its tree.
TEST_P(FsmDropTest, TheMachineOutlivesStatesDroppedUnderIt)
{
    const DropCase& c = GetParam();
    Script("Drop.lua", std::string(kHookedClass) + "function CreateFSM(r) root = r " + c.tree + " end");
    CAIFSM* machine = Machine("Drop.lua");
    const char* before[] = {c.firstTick, c.secondTick, "ticked = 'root'"};
    try
    {
        for (const char* code : before)
        {
            ASSERT_EQ(Run(machine, code), 0) << code;
            machine->Tick();
            ASSERT_EQ(Run(machine, "collectgarbage(); collectgarbage()"), 0);
        }
    }
    catch (const FatalExit&)
    {
        FAIL() << BoxTexts(boxes);
    }
    CAIFSMState_Root& root = machine->GetRoot();
    EXPECT_EQ(Global(machine, "ticked"), c.current);
    // The active links lead from the root to the current state.
    const CAIFSMState* walk = &root;
    while (walk->GetActiveChild())
        walk = walk->GetActiveChild();
    EXPECT_EQ(walk, root.GetCurrentState());
    std::vector<std::string> lines;
    for (const std::string& line : exe.LogMessages())
        if (line.rfind("enter ", 0) == 0 || line.rfind("exit ", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_TRUE(boxes.empty()) << BoxTexts(boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Fsm, FsmDropTest,
    testing::Values(
        // Leaving a for b, a's OnExit unlinks b: the switch ends on the root; a is entered again.
        DropCase{
            "OnExitDropsTheTarget",
            "a = H('a'); b = H('b'); r:AddChild(a); r:AddChild(b)",
            "want.a = true",
            "want.b = true; hooks['a:OnExit'] = function() root:RemoveChild(b); b = nil; collectgarbage(); "
            "collectgarbage() end",
            "a",
            {"enter a", "exit a", "enter a"}},
        // A state that takes itself out when it is left: the switch goes on to its target.
        DropCase{"OnExitDropsItsOwnState",
                 "a = H('a'); b = H('b'); r:AddChild(a); r:AddChild(b)",
                 "want.a = true",
                 "want.b = true; hooks['a:OnExit'] = function(s) root:RemoveChild(s); a = nil; "
                 "collectgarbage() end",
                 "b",
                 {"enter a", "exit a", "enter b"}},
        // The search descends from a into c, whose condition unlinks a (leaving it makes the root
        // current): c, no longer in the tree, is not entered.
        DropCase{"EnterConditionDropsItsParent",
                 "a = H('a'); c = H('c'); r:AddChild(a); a:AddChild(c)",
                 "want.a = true",
                 "want.c = true; hooks['c:EnterCondition'] = function(s) root:RemoveChild(s:GetParent()); "
                 "a = nil; c = nil; collectgarbage(); collectgarbage() end",
                 "root",
                 {"enter a", "exit a"}}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });
