// The entity handle's script class: a value class, copied into scripts; GetPosition and
// GetDirection answer three numbers.
#include "entities/entity.h"
#include "script/entity_controller.h"

#include <luabind/luabind.hpp>
#include <luabind/out_value_policy.hpp>

void CEntityController::RegisterLua(lua_State* L)
{
    using namespace luabind;
    module(L)[(class_<CEntityController>("CEntityController")
                  .def(constructor<>())
                  .def("GetChild", &CEntityController::GetChild)
                  .def("IsValid", &CEntityController::IsValid)
                  .def("SetEntityScale", &CEntityController::SetEntityScale)
                  .def("ScaleEntity", &CEntityController::ScaleEntity)
                  .def("MoveForward", &CEntityController::MoveForward)
                  .def("MoveByVector", &CEntityController::MoveByVector)
                  .def("SetUVShift", &CEntityController::SetUVShift)
                  .def("LimitChildAngle", &CEntityController::LimitChildAngle)
                  .def("Deccelerate", &CEntityController::Deccelerate)
                  .def("MakeShot", &CEntityController::MakeShot)
                  .def("RepulseFromEntities", &CEntityController::RepulseFromEntities)
                  .def("KillEntity", &CEntityController::KillEntity)
                  .def("Rotate", &CEntityController::Rotate)
                  .def("RotateLocal", &CEntityController::RotateLocal)
                  .def("TurnTowardsDirection", &CEntityController::TurnTowardsDirection)
                  .def("SpawnEntity", &CEntityController::SpawnEntity)
                  .def("SpawnChildEntity", &CEntityController::SpawnChildEntity)
                  .def("SpawnEntities", &CEntityController::SpawnEntities)
                  .def("ShiftByVector", &CEntityController::ShiftByVector)
                  .def("GetPosition", &CEntityController::GetPosition,
                       pure_out_value(_2) + pure_out_value(_3) + pure_out_value(_4))
                  .def("SetPosition", &CEntityController::SetPosition)
                  .def("GetDirection", &CEntityController::GetDirection,
                       pure_out_value(_2) + pure_out_value(_3) + pure_out_value(_4))
                  .def("SetDirection", &CEntityController::SetDirection)
                  .def("SetVisible", &CEntityController::SetVisible)
                  .def("SetAlphaFactor", &CEntityController::SetAlphaFactor)
                  .def("SetTextLabel", &CEntityController::SetTextLabel)
                  .def("ApplyAccelerationLocal", &CEntityController::ApplyAccelerationLocal))];
}
