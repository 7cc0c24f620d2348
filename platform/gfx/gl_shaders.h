// The GLSL sources of the one program that emulates Direct3D's fixed-function pipeline.
#pragma once

namespace gfx
{

extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;

} // namespace gfx
