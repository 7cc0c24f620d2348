// The game library's behaviours join the behaviour factory.
#pragma once

// Registers every behaviour of the play field and the game's progress; a second call changes
// nothing.
void RegisterGameBehaviours();
