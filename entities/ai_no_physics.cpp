#include "entities/ai_no_physics.h"

CAINoPhysics::CAINoPhysics(const enXml*) {}
