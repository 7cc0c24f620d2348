// The behaviours of the sound and video subsystem, registered with the behaviour factory under
// their class names so that entity documents can name them.
#pragma once

// Registers every behaviour of this library with `g_AIBoot`. Runs once however often it is
// called; the application calls it at start-up, before any entity is made.
void RegisterMediaBehaviours();
