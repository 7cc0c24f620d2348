-- The hot-air balloon over the world map of the menu. Under the root, Travel and then Relax; a
-- state's next sibling takes over while its condition holds. Travel holds East, which drifts
-- right across the sky, and West, which, while the broker flag Map\bBalloonWest is set, drifts
-- back left a little higher; at each edge the balloon turns by flipping the flag. Relax, while
-- the menu relaxes (Frontend\bRelaxModeOn), glides to the middle of the sky and hovers there;
-- when it ends the balloon travels on from there. Every change of height is a glide, never a
-- jump, and it bobs gently all the while.

local kWestKey = "Map\\bBalloonWest"
local kRelaxKey = "Frontend\\bRelaxModeOn"
local kLeftEdge, kRightEdge = -40, 680
local kSpeed = 0.5
local kGlide = 0.02 -- the part of the way to its new height that the balloon goes each tick
local ticks = 0
local height -- the balloon's height without its bob, from where it stood at the first tick

local function Flag(key)
  local found, value = GetBroker():GetBoolSubParameter(key, false)
  return found and value
end

-- Moves the balloon by dx and a fiftieth of the way towards the height `y`, plus its bob.
local function Drift(state, dx, y)
  ticks = ticks + 1
  local controller = state:GetEntityController()
  local x, atY = controller:GetPosition()
  height = (height or atY) + (y - (height or atY)) * kGlide
  x = x + dx
  controller:SetPosition(x, height + 6 * math.sin(ticks / 40), 0)
  return x
end

class 'Travel' (CAIFSMState)
function Travel:__init() CAIFSMState.__init(self) end
function Travel:EnterCondition() return true end
function Travel:ExitCondition() return false end

class 'East' (CAIFSMState)
function East:__init() CAIFSMState.__init(self) end
function East:EnterCondition() return true end
function East:ExitCondition() return false end
function East:Tick()
  if Drift(self, kSpeed, 96) >= kRightEdge then GetBroker():SetBoolSubParameter(kWestKey, true) end
end

class 'West' (CAIFSMState)
function West:__init() CAIFSMState.__init(self) end
function West:EnterCondition() return Flag(kWestKey) end
function West:ExitCondition() return not Flag(kWestKey) end
function West:Tick()
  if Drift(self, -kSpeed, 70) <= kLeftEdge then GetBroker():SetBoolSubParameter(kWestKey, false) end
end

class 'Relax' (CAIFSMState)
function Relax:__init() CAIFSMState.__init(self) end
function Relax:EnterCondition() return Flag(kRelaxKey) end
function Relax:ExitCondition() return not Flag(kRelaxKey) end
function Relax:OnEnter() WriteLogMessage(3, "MapBalloon: the menu relaxes, the balloon comes to the middle") end
function Relax:Tick()
  local x = self:GetEntityController():GetPosition()
  -- A fiftieth of the way to the middle of the sky each tick: a soft glide that settles.
  Drift(self, (320 - x) * kGlide, 150)
end

function CreateFSM(root)
  GetBroker():SetBoolSubParameter(kWestKey, false)
  local travel = Travel()
  travel:AddChild(East())
  travel:AddChild(West())
  root:AddChild(travel)
  root:AddChild(Relax())
end
