#include "platform/gfx/gl_shaders.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace gfx
{

std::uint32_t CompileGlShader(std::uint32_t kind, const char* source, const char* what)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "zephon: graphics: the %s shader does not compile: %s\n", what, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

std::uint32_t LinkGlProgram(std::uint32_t vertexShader, std::uint32_t fragmentShader, const char* what)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glDetachShader(program, vertexShader);
    glDetachShader(program, fragmentShader);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "zephon: graphics: the %s program does not link: %s\n", what, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

std::uint32_t BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what)
{
    GLuint vs = CompileGlShader(GL_VERTEX_SHADER, vertexSource, what);
    GLuint fs = CompileGlShader(GL_FRAGMENT_SHADER, fragmentSource, what);
    GLuint program = vs && fs ? LinkGlProgram(vs, fs, what) : 0;
    if (vs)
        glDeleteShader(vs);
    if (fs)
        glDeleteShader(fs);
    return program;
}

// Matrices arrive as Direct3D keeps them (row-major, row vectors); GL reads them column-major,
// so `M * v` here is Direct3D's v x M. Lighting runs per vertex in camera space as Direct3D's
// does. Clip space is turned from Direct3D's (depth 0..w, pixel centres on whole coordinates)
// into GL's (depth -w..w, centres on halves).
const char* const kFixedFunctionVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec2 aTexCoord;
layout(location = 5) in float aPointSize;

uniform mat4 uWorld;
uniform mat4 uWorldView;
uniform mat4 uWorldViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uTextureMatrix[3];
uniform int uTextureFlags[3];
uniform bool uPreTransformed;
uniform vec4 uViewport;      // x, y, width, height in pixels
uniform vec2 uDepthRange;    // the viewport's MinZ, MaxZ
uniform bool uHasNormal;
uniform bool uHasDiffuse;
uniform bool uHasSpecular;
uniform bool uHasPointSize;
uniform float uPointSize;

uniform bool uLighting;
uniform bool uNormalize;
uniform bool uLocalViewer;
uniform bool uSpecularEnable;
uniform ivec4 uMaterialSource; // diffuse, specular, ambient, emissive: 0 material, 1 colour 1, 2 colour 2
uniform vec4 uMaterialDiffuse;
uniform vec4 uMaterialAmbient;
uniform vec4 uMaterialSpecular;
uniform vec4 uMaterialEmissive;
uniform float uMaterialPower;
uniform vec4 uGlobalAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[8];    // camera space; w: the light type
uniform vec4 uLightDirection[8];   // camera space, towards where the light shines
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightAttenuation[8]; // a0, a1, a2, range
uniform vec4 uLightSpot[8];        // cos(theta / 2), cos(phi / 2), falloff

uniform int uClipPlaneCount;
uniform vec4 uClipPlane[6];

// The texture factor and the alpha reference are the fragment work's, but handed over from here,
// the same for every vertex: a software renderer (Mesa's llvmpipe) copies a fragment program's
// whole constant block into each draw whose constants changed, which made a texture factor that
// changes from draw to draw (an entity's fading alpha) cost many times the draw itself.
uniform vec4 uTextureFactor;
uniform int uAlphaRef;

out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord[3];
flat out vec4 vTextureFactor;
flat out int vAlphaRef;
out float gl_ClipDistance[6];

vec4 Source(int source, vec4 material, vec4 diffuse, vec4 specular)
{
    if (source == 1 && uHasDiffuse)
        return diffuse;
    if (source == 2 && uHasSpecular)
        return specular;
    return material;
}

void Light(vec3 position, vec3 normal, vec4 diffuseIn, vec4 specularIn)
{
    vec4 md = Source(uMaterialSource.x, uMaterialDiffuse, diffuseIn, specularIn);
    vec4 ms = Source(uMaterialSource.y, uMaterialSpecular, diffuseIn, specularIn);
    vec4 ma = Source(uMaterialSource.z, uMaterialAmbient, diffuseIn, specularIn);
    vec4 me = Source(uMaterialSource.w, uMaterialEmissive, diffuseIn, specularIn);
    vec3 ambient = uGlobalAmbient.rgb;
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    vec3 toEye = uLocalViewer ? normalize(-position) : vec3(0.0, 0.0, -1.0);
    for (int i = 0; i < uLightCount; ++i)
    {
        int type = int(uLightPosition[i].w);
        vec3 toLight;
        float attenuation = 1.0;
        if (type == 3) // directional
        {
            toLight = -normalize(uLightDirection[i].xyz);
        }
        else
        {
            vec3 delta = uLightPosition[i].xyz - position;
            float d = length(delta);
            if (d > uLightAttenuation[i].w)
                continue; // beyond the range the light does nothing
            toLight = d > 0.0 ? delta / d : vec3(0.0, 0.0, 1.0);
            float denominator = uLightAttenuation[i].x + uLightAttenuation[i].y * d + uLightAttenuation[i].z * d * d;
            attenuation = denominator > 0.0 ? 1.0 / denominator : 1.0;
            if (type == 2) // spot
            {
                float rho = dot(-toLight, normalize(uLightDirection[i].xyz));
                float cosTheta = uLightSpot[i].x, cosPhi = uLightSpot[i].y;
                if (rho <= cosPhi)
                    attenuation = 0.0;
                else if (rho < cosTheta)
                    attenuation *= pow(clamp((rho - cosPhi) / max(cosTheta - cosPhi, 1e-6), 0.0, 1.0),
                                       uLightSpot[i].z);
            }
        }
        ambient += attenuation * uLightAmbient[i].rgb;
        float nl = max(dot(normal, toLight), 0.0);
        diffuse += attenuation * nl * uLightDiffuse[i].rgb;
        if (uSpecularEnable && nl > 0.0)
        {
            vec3 h = normalize(toEye + toLight);
            float nh = max(dot(normal, h), 0.0);
            specular += attenuation * pow(nh, uMaterialPower) * uLightSpecular[i].rgb;
        }
    }
    vDiffuse = vec4(clamp(me.rgb + ma.rgb * ambient + md.rgb * diffuse, 0.0, 1.0), clamp(md.a, 0.0, 1.0));
    vSpecular = vec4(clamp(ms.rgb * specular, 0.0, 1.0), clamp(ms.a, 0.0, 1.0));
}

void main()
{
    vTextureFactor = uTextureFactor;
    vAlphaRef = uAlphaRef;
    vec4 diffuseIn = uHasDiffuse ? aDiffuse : vec4(1.0);
    vec4 specularIn = uHasSpecular ? aSpecular : vec4(0.0);
    vec4 clip;
    if (uPreTransformed)
    {
        // Screen pixels, depth 0..1 and 1/w: back to clip space with w restored, so that
        // texture coordinates keep their perspective.
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x - uViewport.x) * 2.0 / uViewport.z - 1.0,
                        1.0 - (aPosition.y - uViewport.y) * 2.0 / uViewport.w);
        float z = (aPosition.z - uDepthRange.x) / max(uDepthRange.y - uDepthRange.x, 1e-6);
        clip = vec4(ndc * w, z * w, w);
        vDiffuse = diffuseIn;
        vSpecular = specularIn;
        for (int i = 0; i < 6; ++i)
            gl_ClipDistance[i] = 1.0;
        for (int i = 0; i < 3; ++i)
            vTexCoord[i] = aTexCoord;
    }
    else
    {
        vec4 position = vec4(aPosition.xyz, 1.0);
        clip = uWorldViewProjection * position;
        if (uLighting)
        {
            vec3 cameraPosition = (uWorldView * position).xyz;
            vec3 normal = uHasNormal ? uNormalMatrix * aNormal : vec3(0.0);
            if (uNormalize && dot(normal, normal) > 0.0)
                normal = normalize(normal);
            Light(cameraPosition, normal, diffuseIn, specularIn);
        }
        else
        {
            vDiffuse = diffuseIn;
            vSpecular = specularIn;
        }
        vec4 world = uWorld * position;
        for (int i = 0; i < 6; ++i)
            gl_ClipDistance[i] = i < uClipPlaneCount ? dot(world, uClipPlane[i]) : 1.0;
        for (int i = 0; i < 3; ++i)
        {
            int count = uTextureFlags[i] & 255;
            if (count == 0)
            {
                vTexCoord[i] = aTexCoord;
                continue;
            }
            // Two coordinates are padded as (u, v, 1, 0) before the transform.
            vec4 t = uTextureMatrix[i] * vec4(aTexCoord, 1.0, 0.0);
            if ((uTextureFlags[i] & 256) != 0 && count >= 2)
                t.xy /= (count == 2 ? t.y : (count == 3 ? t.z : t.w));
            vTexCoord[i] = t.xy;
        }
    }
    gl_PointSize = uHasPointSize ? aPointSize : uPointSize;
    // Pixel centres: Direct3D's lie on whole screen coordinates, GL's on halves, so everything
    // moves half a pixel right and down. A hair less than half: an edge through pixel centres
    // then keeps the pixels right of it and below it, as Direct3D's top-left rule does; at
    // exactly half, GL's own rule would decide the ties, and with our flipped y it takes the
    // row below a top edge instead of the row on it.
    const float kCentre = 63.0 / 64.0; // of half a pixel, in clip units
    clip.x += kCentre * clip.w / uViewport.z;
    clip.y -= kCentre * clip.w / uViewport.w;
    // Depth: Direct3D's 0..w becomes GL's -w..w.
    clip.z = 2.0 * clip.z - clip.w;
    gl_Position = clip;
}
)";

// The texture stages as Direct3D combines them: each stage's colour and alpha operation on up
// to three arguments, stopping at the first stage whose colour operation is DISABLE. The
// functions take the operations as arguments; `main`, written for one state, passes constants,
// so the compiler keeps only the arithmetic of that state.
const char* const kFragmentShaderFunctions = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord[3];
flat in vec4 vTextureFactor;
flat in int vAlphaRef;
out vec4 fragColor;

uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;

vec4 Argument(int arg, vec4 texel, vec4 current)
{
    vec4 v;
    int which = arg & 15;
    if (which == 0)
        v = vDiffuse;
    else if (which == 2)
        v = texel;
    else if (which == 3)
        v = vTextureFactor;
    else if (which == 4)
        v = vSpecular;
    else
        v = current;
    if ((arg & 16) != 0)
        v = vec4(1.0) - v;
    if ((arg & 32) != 0)
        v = vec4(v.a);
    return v;
}

vec4 Operation(int op, vec4 a0, vec4 a1, vec4 a2, vec4 texel, vec4 current)
{
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return 2.0 * a1 * a2;
    if (op == 6) return 4.0 * a1 * a2;
    if (op == 7) return a1 + a2;
    if (op == 8) return a1 + a2 - 0.5;
    if (op == 9) return 2.0 * (a1 + a2 - 0.5);
    if (op == 10) return a1 - a2;
    if (op == 11) return a1 + a2 - a1 * a2;
    if (op == 12) return mix(a2, a1, vDiffuse.a);
    if (op == 13) return mix(a2, a1, texel.a);
    if (op == 14) return mix(a2, a1, vTextureFactor.a);
    if (op == 16) return mix(a2, a1, current.a);
    if (op == 24) return a0 + a1 * a2;
    if (op == 25) return mix(a2, a1, a0);
    return a1;
}

// One enabled stage; an alpha operation of DISABLE keeps the current alpha.
vec4 Stage(int colorOp, int alphaOp, ivec3 colorArg, ivec3 alphaArg, vec4 texel, vec4 current)
{
    vec4 c = Operation(colorOp, Argument(colorArg.x, texel, current), Argument(colorArg.y, texel, current),
                       Argument(colorArg.z, texel, current), texel, current);
    float a = current.a;
    if (alphaOp != 1)
        a = Operation(alphaOp, Argument(alphaArg.x, texel, current), Argument(alphaArg.y, texel, current),
                      Argument(alphaArg.z, texel, current), texel, current).a;
    return clamp(vec4(c.rgb, a), 0.0, 1.0);
}

bool Compare(int func, int value, int reference)
{
    if (func == 1) return false;
    if (func == 2) return value < reference;
    if (func == 3) return value == reference;
    if (func == 4) return value <= reference;
    if (func == 5) return value > reference;
    if (func == 6) return value != reference;
    if (func == 7) return value >= reference;
    return true;
}
)";

std::string FixedFunctionFragmentShader(const FixedFragmentState& state)
{
    std::string source = "#version 330 core\n";
    source += kFragmentShaderFunctions;
    source += "\nvoid main()\n{\n    vec4 current = vDiffuse;\n";
    auto number = [](int value) { return std::to_string(value); };
    auto args = [&](const std::uint8_t (&a)[3])
    { return "ivec3(" + number(a[0]) + ", " + number(a[1]) + ", " + number(a[2]) + ")"; };
    for (int i = 0; i < 3 && state.colorOp[i] != 1; ++i)
    {
        // An unbound stage samples white.
        std::string texel = state.textureBound[i]
                                ? "texture(uTexture" + number(i) + ", vTexCoord[" + number(i) + "])"
                                : std::string("vec4(1.0)");
        source += "    current = Stage(" + number(state.colorOp[i]) + ", " + number(state.alphaOp[i]) + ", " +
                  args(state.colorArg[i]) + ", " + args(state.alphaArg[i]) + ", " + texel + ", current);\n";
    }
    if (state.specularAdd)
        source += "    current.rgb = min(current.rgb + vSpecular.rgb, vec3(1.0));\n";
    if (state.alphaFunc != 0)
        source += "    if (!Compare(" + number(state.alphaFunc) +
                  ", int(floor(current.a * 255.0 + 0.5)), vAlphaRef))\n        discard;\n";
    source += "    fragColor = current;\n}\n";
    return source;
}

} // namespace gfx
