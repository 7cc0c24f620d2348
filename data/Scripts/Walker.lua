-- The scripted walker of the scene "Scripted.xml": a label that walks right, then left, then
-- right again across the screen. Two states under the root: Right qualifies always and Left
-- while the broker flag Scripted\bLeft is set, so Left (the later sibling) takes over as soon as
-- the flag is raised and hands back when it is lowered. Each turn plays a click.

WriteLogMessage(3, "Walker script loaded")

local kLeftKey = "Scripted\\bLeft"
local kLeftEdge, kRightEdge, kStep = 160, 360, 2

local function GoingLeft()
  local found, left = GetBroker():GetBoolSubParameter(kLeftKey, false)
  return left
end

class 'Right' (CAIFSMState)
function Right:__init() CAIFSMState.__init(self) end
function Right:EnterCondition() return true end
function Right:ExitCondition() return false end
function Right:OnEnter()
  self:GetEntityController():SetTextLabel("Scripted: walking right")
  GetMusicManager():PlaySoundByName("Click")
end
function Right:Tick()
  local controller = self:GetEntityController()
  controller:ShiftByVector(kStep, 0, 0)
  local x = controller:GetPosition()
  if x >= kRightEdge then GetBroker():SetBoolSubParameter(kLeftKey, true) end
end

class 'Left' (CAIFSMState)
function Left:__init() CAIFSMState.__init(self) end
function Left:EnterCondition() return GoingLeft() end
function Left:ExitCondition() return not GoingLeft() end
function Left:OnEnter()
  self:GetEntityController():SetTextLabel("Scripted: walking left")
  GetMusicManager():PlaySoundByName("Click")
end
function Left:Tick()
  local controller = self:GetEntityController()
  controller:ShiftByVector(-kStep, 0, 0)
  local x = controller:GetPosition()
  if x <= kLeftEdge then GetBroker():SetBoolSubParameter(kLeftKey, false) end
end

function CreateFSM(root)
  GetBroker():SetBoolSubParameter(kLeftKey, false)
  root:AddChild(Right())
  root:AddChild(Left())
end
