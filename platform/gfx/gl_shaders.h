// The GLSL sources of the programs that emulate Direct3D's fixed-function pipeline, and the
// builder of the GL programs the device uses.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace gfx
{

// A linked GL program of the two sources, or 0 when either does not compile or they do not link;
// the reason goes to stderr as "Graphics: the <what> ...".
std::uint32_t BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what);
// The two steps apart, for programs that share a compiled shader: a shader of the GL kind, or 0;
// a program of the two (which stay the caller's), or 0. Failures are logged as above.
std::uint32_t CompileGlShader(std::uint32_t kind, const char* source, const char* what);
std::uint32_t LinkGlProgram(std::uint32_t vertexShader, std::uint32_t fragmentShader, const char* what);

// What a fixed-function fragment program has compiled in: the texture stages' operations and
// arguments (up to the first disabled stage; later stages are all zero), which of those stages
// sample a texture, the specular sum and the alpha test's comparison (0: no test). Software
// renderers run every branch of a program for every pixel, so each combination the game uses
// gets a program of its own with only its own arithmetic.
struct FixedFragmentState
{
    std::uint8_t colorOp[3] = {1, 1, 1};
    std::uint8_t alphaOp[3] = {};
    std::uint8_t colorArg[3][3] = {};
    std::uint8_t alphaArg[3][3] = {};
    bool textureBound[3] = {};
    bool specularAdd = false;
    std::uint8_t alphaFunc = 0;

    auto operator<=>(const FixedFragmentState&) const = default;
};

extern const char* const kFixedFunctionVertexShader;
// The fragment program of one state.
std::string FixedFunctionFragmentShader(const FixedFragmentState& state);

} // namespace gfx
