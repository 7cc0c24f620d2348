#include "platform/gfx/gl_presenter.h"

#include "platform/gfx/gl_shaders.h"

#include <epoxy/gl.h>


namespace gfx
{
namespace
{

// One triangle over the whole viewport, made from the vertex index (no vertex buffer): its
// texture coordinates run 0..1 across the viewport.
const char* const kVertexShader = R"(#version 330 core
out vec2 vUv;
void main()
{
    vec2 p = vec2(float((gl_VertexID & 1) << 1), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 oColor;
void main()
{
    oColor = texture(uPicture, vUv);
}
)";

} // namespace

GlPresenter::~GlPresenter()
{
    if (m_Program)
        glDeleteProgram(m_Program);
    if (m_VertexArray)
        glDeleteVertexArrays(1, &m_VertexArray);
}

bool GlPresenter::Init()
{
    m_Program = BuildGlProgram(kVertexShader, kFragmentShader, "present");
    if (!m_Program)
        return false;
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(m_Program);
    glUniform1i(glGetUniformLocation(m_Program, "uPicture"), 0);
    glUseProgram(static_cast<GLuint>(current));
    glGenVertexArrays(1, &m_VertexArray); // core profile draws need one bound, even without attributes
    return glGetError() == GL_NO_ERROR;
}

void GlPresenter::Draw(std::uint32_t texture, int pictureWidth, int pictureHeight, int windowWidth,
                       int windowHeight, const plat::Rect& target, const plat::Rect* clip)
{
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    for (int i = 0; i < 6; ++i)
        glDisable(GL_CLIP_DISTANCE0 + i);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    // GL's rows run from the bottom.
    const int x = target.left, y = windowHeight - target.bottom, w = target.Width(), h = target.Height();

    // Only the borders are cleared: the picture covers the rest, and a window the picture fills
    // exactly (a window of the back buffer's size) needs no clear at all.
    if (!clip && (w < windowWidth || h < windowHeight))
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glEnable(GL_SCISSOR_TEST);
        auto clearRect = [](int cx, int cy, int cw, int ch)
        {
            if (cw > 0 && ch > 0)
            {
                glScissor(cx, cy, cw, ch);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        };
        clearRect(0, 0, x, windowHeight);                                  // left
        clearRect(x + w, 0, windowWidth - (x + w), windowHeight);          // right
        clearRect(x, 0, w, y);                                             // bottom
        clearRect(x, y + h, w, windowHeight - (y + h));                    // top
    }
    glDisable(GL_SCISSOR_TEST);
    if (w <= 0 || h <= 0)
        return;
    if (clip)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip->left, windowHeight - clip->bottom, clip->Width(), clip->Height());
    }

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Nearest when every window pixel is one picture pixel (an exact copy), linear when scaled.
    const bool linear = w != pictureWidth || h != pictureHeight;
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST; // the driver skips an unchanged value
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glViewport(x, y, w, h);
    glUseProgram(m_Program);
    glBindVertexArray(m_VertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace gfx
