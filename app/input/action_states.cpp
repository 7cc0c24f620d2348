// Clearing and folding the action block, and the input steps of a frame.
#include "app/input/action_states.h"

#include "app/input/input_controller_set.h"
#include "app/input/input_manager.h"

void ClearActionStates(tActionStates& block)
{
    std::uint8_t flags[2] = {block.bExtraFlags[0], block.bExtraFlags[1]};
    bool displayToggle = block.bDisplayToggle;
    block = tActionStates{};
    block.bExtraFlags[0] = flags[0];
    block.bExtraFlags[1] = flags[1];
    block.bDisplayToggle = displayToggle;
}

namespace
{

float Fold(const tButtonState& positive, const tButtonState& negative)
{
    float axis = 0;
    if (positive.down)
        axis += 1;
    if (negative.down)
        axis -= 1;
    return axis;
}

} // namespace

void FoldActionAxes(tActionStates& block)
{
    block.fAxisX += Fold(block.Left, block.Right);
    block.fAxisY += Fold(block.Up, block.Down);
    for (int i = 0; i < 3; ++i)
        block.fExtraAxis[i] += Fold(block.ExtraAxisPairs[2 * i], block.ExtraAxisPairs[2 * i + 1]);
}

bool InputFrameMove(tActionStates& block)
{
    CInputManager::Instance()->Update();
    ClearActionStates(block);
    CInputControllerSet::Instance()->Update(block);
    FoldActionAxes(block);
    block.bDisplayToggle = false;
    return block.SettingsRequest.pressed != 0;
}
