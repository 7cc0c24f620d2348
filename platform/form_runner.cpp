#include "platform/form_runner.h"

#include "platform/gfx/device.h"
#include "platform/third_party_leaks.h"
#include "platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <bitset>
#include <cfloat>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace plat
{
namespace
{

constexpr int kCancel = 2;

ModalFormHook g_ModalFormHook;

// Labels carry Windows-style '&' accelerators; ImGui shows them as they are, so drop the marks.
std::string Plain(const std::string& label)
{
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i)
        if (label[i] != '&' || (i + 1 < label.size() && label[i + 1] == '&' && ++i))
            out += label[i];
    return out;
}

// The paused frame as a texture, read back once from the device's back buffer.
struct Backdrop
{
    GLuint texture = 0;
    int width = 0, height = 0;

    void Capture(gfx::Device* device)
    {
        gfx::SurfaceDesc desc;
        if (!device || device->GetBackBufferDesc(&desc) != 0 || desc.Width == 0 || desc.Height == 0)
            return;
        std::vector<std::uint32_t> pixels(std::size_t(desc.Width) * desc.Height);
        if (device->ReadBackBuffer(0, 0, std::int32_t(desc.Width), std::int32_t(desc.Height), pixels.data()) != 0)
            return;
        width = int(desc.Width);
        height = int(desc.Height);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     pixels.data());
    }
    ~Backdrop()
    {
        if (texture)
            glDeleteTextures(1, &texture);
    }
};

// Input belongs to the dialog alone; window events still reach the program's queue (a close
// closes it after the dialog).
bool IsInput(const SDL_Event& e)
{
    return e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT ||
           e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
           e.type == SDL_MOUSEWHEEL;
}

void DrawControls(Form& form, FormHandler& handler)
{
    for (FormControl& c : form.Controls())
    {
        ImGui::PushID(c.id ? c.id : int(&c - form.Controls().data()) + 100000);
        ImGui::BeginDisabled(!c.enabled);
        const std::string label = Plain(c.label);
        switch (c.kind)
        {
        case FormControlKind::Group:
            ImGui::Spacing();
            ImGui::TextUnformatted(label.c_str());
            ImGui::Separator();
            break;
        case FormControlKind::Label:
            ImGui::TextUnformatted(label.c_str());
            break;
        case FormControlKind::ComboBox:
        {
            const char* preview =
                c.selected >= 0 && c.selected < int(c.entries.size()) ? c.entries[std::size_t(c.selected)].text.c_str() : "";
            ImGui::SetNextItemWidth(260);
            if (ImGui::BeginCombo(label.c_str(), preview))
            {
                for (int i = 0; i < int(c.entries.size()); ++i)
                    if (ImGui::Selectable(c.entries[std::size_t(i)].text.c_str(), i == c.selected))
                        form.SelectIndex(c.id, i);
                ImGui::EndCombo();
            }
            break;
        }
        case FormControlKind::Radio:
            if (ImGui::RadioButton(label.c_str(), c.checked))
            {
                form.Check(c.id, true);
                form.Post(c.id, kClicked);
            }
            break;
        case FormControlKind::CheckBox:
            if (ImGui::Checkbox(label.c_str(), &c.checked))
                form.Post(c.id, kClicked);
            break;
        case FormControlKind::Button:
            if (ImGui::Button(label.c_str(), ImVec2(90, 0)))
                form.Post(c.id, kClicked);
            ImGui::SameLine();
            break;
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }
    ImGui::NewLine();
    (void)handler;
}

// The dialog is laid out in the client area as the window has it, not as SDL booked it: without a
// window manager a full-screen request leaves the window at its size while SDL books the desktop's
// (the dialog would be drawn larger than the window, cut off, and the pointer would miss its
// controls), and a change of mode reaches SDL's figures after the window system's. The pointer is
// read the same way, in the window's client area.
void UseTheWindowsView(const Window& window, SDL_Window* sdlWindow)
{
    ImGuiIO& io = ImGui::GetIO();
    const Rect client = window.GetClientRect();
    int surfaceWidth = 0, surfaceHeight = 0;
    window.SurfaceSize(surfaceWidth, surfaceHeight);
    if (io.DisplaySize.x > 0 && io.DisplaySize.y > 0 && client.Width() > 0 && client.Height() > 0 &&
        surfaceWidth > 0 && surfaceHeight > 0) // not minimised
    {
        io.DisplaySize = ImVec2(float(client.Width()), float(client.Height()));
        io.DisplayFramebufferScale = ImVec2(float(surfaceWidth) / float(client.Width()),
                                            float(surfaceHeight) / float(client.Height()));
    }
    int x = 0, y = 0;
    if (io.MousePos.x != -FLT_MAX && SDL_GetMouseFocus() == sdlWindow && window.GetCursorClientPosition(x, y))
        io.MousePos = ImVec2(float(x), float(y));
}

// Once a dialog is over, the pointer is wherever the player left it while the dialog had it: a
// cursor of the program's own that moves by the mouse's movement takes its place again.
struct PointerJumpWhenOver
{
    Window* window;
    ~PointerJumpWhenOver()
    {
        if (window)
            window->NotePointerJump();
    }
};

} // namespace

void SetModalFormHook(ModalFormHook hook)
{
    g_ModalFormHook = std::move(hook);
}

int RunModalForm(Window* window, gfx::Device* device, Form& form, FormHandler& handler)
{
    const PointerJumpWhenOver jump{window};
    DrainForm(form, handler); // the dialog's own start
    if (form.EndCode())
        return form.EndCode();
    if (g_ModalFormHook)
        return g_ModalFormHook(form, handler);
    auto* sdlWindow = window ? static_cast<SDL_Window*>(window->NativeHandle()) : nullptr;
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!sdlWindow || !context)
    {
        std::fprintf(stderr, "zephon: the dialog \"%s\" needs a window with a device.\n", form.Caption().c_str());
        return kCancel;
    }

    ThirdPartyAllocations driver;
    GLint drawFramebuffer = 0, readFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);

    IMGUI_CHECKVERSION();
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // nothing written beside the program
    ImGui::StyleColorsDark();
    int result = kCancel;
    if (ImGui_ImplSDL2_InitForOpenGL(sdlWindow, context) && ImGui_ImplOpenGL3_Init("#version 330"))
    {
        Backdrop backdrop;
        backdrop.Capture(device);
        // ImGui reads a key's state once a pass: a press and its release handed over in one pass
        // would never show. The release of a key that went down in this pass therefore waits for
        // the next (and the events behind it in SDL's queue), so every press is seen once.
        std::optional<SDL_Event> heldOver;
        ImVec2 laidOutIn(0, 0); // the display size the dialog was last centred in
        while (!form.EndCode())
        {
            SDL_Event e;
            bool any = false;
            std::bitset<SDL_NUM_SCANCODES> wentDown;
            while (heldOver || SDL_PollEvent(&e))
            {
                if (heldOver)
                {
                    e = *heldOver;
                    heldOver.reset();
                }
                const int scancode =
                    e.type == SDL_KEYDOWN || e.type == SDL_KEYUP ? e.key.keysym.scancode : -1;
                if (scancode >= 0 && scancode < SDL_NUM_SCANCODES)
                {
                    if (e.type == SDL_KEYUP && wentDown[std::size_t(scancode)])
                    {
                        heldOver = e;
                        break;
                    }
                    if (e.type == SDL_KEYDOWN)
                        wentDown.set(std::size_t(scancode));
                }
                any = true;
                ImGui_ImplSDL2_ProcessEvent(&e);
                const bool close = e.type == SDL_QUIT ||
                                   (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
                if (close)
                    form.End(kCancel);
                if (!IsInput(e))
                    window->QueueNativeEvent(&e);
            }
            if (form.EndCode())
                break;

            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            UseTheWindowsView(*window, sdlWindow);
            ImGui::NewFrame();
            const ImVec2 screen = ImGui::GetIO().DisplaySize;
            if (backdrop.texture)
            {
                // Letterboxed like the frame itself.
                const float scale = std::min(screen.x / float(backdrop.width), screen.y / float(backdrop.height));
                const ImVec2 size(float(backdrop.width) * scale, float(backdrop.height) * scale);
                const ImVec2 at((screen.x - size.x) / 2, (screen.y - size.y) / 2);
                ImGui::GetBackgroundDrawList()->AddImage(ImTextureID(std::uintptr_t(backdrop.texture)), at,
                                                         ImVec2(at.x + size.x, at.y + size.y));
            }
            // Centred, and centred again when the window changes its size under the dialog (a
            // switch of mode that the window manager carries out after the dialog appeared).
            const bool resized = screen.x != laidOutIn.x || screen.y != laidOutIn.y;
            laidOutIn = screen;
            ImGui::SetNextWindowPos(ImVec2(screen.x / 2, screen.y / 2),
                                    resized ? ImGuiCond_Always : ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
            ImGui::Begin(form.Caption().c_str(), nullptr,
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
            DrawControls(form, handler);
            ImGui::End();
            if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
                form.Post(2, kClicked);
            else if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)))
                form.Post(1, kClicked);
            ImGui::Render();

            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            int w = 0, h = 0;
            window->SurfaceSize(w, h);
            glViewport(0, 0, w, h);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            SDL_GL_SwapWindow(sdlWindow);

            DrainForm(form, handler);
            if (!any)
                SDL_Delay(10); // a dialog needs no more than a few dozen pictures a second
        }
        result = form.EndCode();
        // What came while the dialog showed and its loop did not reach (behind a release held
        // over, or in the pass that ended it) is the dialog's too. The keys it took, and those
        // still held as it ends, are the dialog's, not the game's.
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!IsInput(e))
                window->QueueNativeEvent(&e);
        window->EndModalInput();
        window->NotePictureReplaced(); // the window shows the dialog until the frame is shown
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    else
        std::fprintf(stderr, "zephon: the dialog \"%s\" cannot be drawn here.\n", form.Caption().c_str());
    ImGui::DestroyContext(imgui);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    // The dialog drew into the window (the device's back buffer when it draws there) and bound
    // its own textures: the device draws its next frame whole, setting all of its state.
    if (device)
        device->NoteDrawnOutside();
    return result;
}

} // namespace plat
