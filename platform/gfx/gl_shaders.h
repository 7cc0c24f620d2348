// The GLSL sources of the one program that emulates Direct3D's fixed-function pipeline, and the
// builder of the GL programs the device uses.
#pragma once

#include <cstdint>

namespace gfx
{

// A linked GL program of the two sources, or 0 when either does not compile or they do not link;
// the reason goes to stderr as "Graphics: the <what> ...".
std::uint32_t BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what);

extern const char* const kFixedFunctionVertexShader;
extern const char* const kFixedFunctionFragmentShader;

} // namespace gfx
