// The OpenGL 3.3 device (through libepoxy) behind gfx::Device. Its back buffer is an offscreen
// framebuffer of the presentation parameters' size; Present shows it scaled and letterboxed in
// the window, so what was drawn stays readable and undisturbed by the window's own size. When
// the window's own back buffer can stand in for it (the same size, no depth buffer or alpha
// asked for, and a window that shows parts of its back buffer and keeps the rest), the device
// draws there instead and spares the pass that copies one into the other. It has
// no device loss: TestCooperativeLevel always succeeds. Draws go through GlRenderer, the present
// pass through GlPresenter. A frame's commands are held back until its end and then drawn only
// where they differ from the last frame's (FrameRecord): a frame that repeats the last one is
// not drawn at all (the back buffer still holds it), nor shown again while the window, untouched
// since, still shows it. A damaged rectangle drawn again over the same commands frame after frame
// gets the picture of those commands put back (KeptPictures decides; the device keeps the
// textures). A window that changes its size, and anything else drawing with the device's context
// (NoteDrawnOutside), make it draw the next frame whole.
#pragma once

#include "platform/gfx/frame_record.h"
#include "platform/gfx/kept_pictures.h"
#include "platform/gfx/state_device.h"
#include "platform/letterbox.h"

#include <memory>
#include <vector>

#include <cstdint>

namespace gfx
{

class GlPresenter;
class GlRenderer;
class GlWindowCopy;

class GlDevice : public StateDevice
{
  public:
    // Creates the context on the parameters' window and the back buffer. Null with the reason
    // in `result` when the window, the context or the framebuffer cannot be made.
    static GlDevice* Create(const DeviceCaps& caps, PresentParameters* params, Result* result);

    // Draws the frame whole: what is held of it now, and the rest as it comes, every command whole
    // (the frame is still recorded, for the next one to be compared with). The device's own back
    // buffer taking over from the window does so; checks of drawing only what changed call it for
    // the picture the partial redraw of the same frame must equal. It sets no state of its own:
    // what a frame drawn in part leaves must serve the next draw as it is.
    void DrawFrameWhole();
    // For checks of what the window shows: `width` by `height` pixels of the window's own buffer
    // from its top left, as 0xAARRGGBB rows from the top.
    Result ReadWindow(std::int32_t width, std::int32_t height, std::uint32_t* argb);

    Result GetDeviceCaps(DeviceCaps* caps) override;
    Result GetBackBufferDesc(SurfaceDesc* desc) override;
    std::uint32_t GetAvailableTextureMem() override;
    Result TestCooperativeLevel() override;
    Result Reset(PresentParameters* params) override;
    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(std::uint32_t rectCount, const ClearRect* rects, std::uint32_t flags, Color color, float z,
                 std::uint32_t stencil) override;
    Result Present() override;
    Result ReadBackBuffer(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::uint32_t* argb) override;
    void SetCursorPosition(std::int32_t x, std::int32_t y, std::uint32_t flags) override;
    bool ShowCursor(bool show) override;
    bool GetFrameStats(FrameStats* stats) override;
    std::string DescribeLastFrame() override;
    void NoteDrawnOutside() override;

  protected:
    ~GlDevice() override;
    Result SubmitDraw(const DrawCall& draw) override;

  private:
    GlDevice() = default;
    // Makes the back buffer (and its depth buffer) for the parameters; false when GL refuses.
    bool BuildBackBuffer(const PresentParameters& params);
    void FreeBackBuffer();
    // Puts the window in full screen or a window as the parameters say.
    void ApplyWindowMode(const PresentParameters& params);
    void MakeCurrent();
    // Draws the commands the frame record held back, if any, whole (context current, back
    // buffer bound); the rest of the frame is then drawn as it comes. Returns how many there were.
    std::uint32_t DrawUndrawn();
    // What Present drew of a frame: how many commands (a picture put back counts as one), over
    // how much of the back buffer, whether whole, and where (when not whole).
    struct DrawnFrame
    {
        std::uint32_t commands = 0;
        std::int64_t area = 0;
        bool whole = false;
        std::vector<PixelRect> damaged;
    };
    // Draws what is held of the frame: whole, only its damaged rectangles, or nothing.
    DrawnFrame DrawHeld();
    // Draws each command of the frame that reaches into the damaged rectangle, clipped to it, as
    // KeptPictures plans: the commands under the first new one may come from a picture put back,
    // or leave one to keep.
    std::uint32_t DrawClipped(const PixelRect& rect);
    // Puts the place's kept picture back over the rectangle, or keeps what the rectangle shows
    // there (`clip` is the rectangle in GL's rows, left as the scissor box).
    void PutBackPicture(std::size_t place, const PixelRect& rect, const ClearRect& clip);
    void KeepPicture(std::size_t place, const PixelRect& rect, const ClearRect& clip);
    // Shows the drawn frame: from the window's buffer drawn into, or through the present pass;
    // only its damaged parts (`partsOnly`) where the window still shows the rest.
    void ShowWindowBuffer(const DrawnFrame& drawn, bool partsOnly, int width, int height);
    void ShowThroughPresentPass(const DrawnFrame& drawn, bool partsOnly, int width, int height);
    // Swaps the window's buffers; a window with one buffer is flushed.
    void SwapWindow();
    // The window no longer has the back buffer's size: the device draws into its own back buffer.
    // `frameHeld`: nothing of the frame is drawn yet, and all of it is then drawn there whole;
    // otherwise what the window holds is copied there, and the next frame is drawn whole.
    void LeaveWindow(bool frameHeld);
    // Draws a command clipped to `clip` (GL's rows), with all state or the bits given.
    void DrawCommand(const FrameCommand& command, std::uint32_t changed, const ClearRect& clip);
    // The window pixels (top-left origin) that show a rectangle of the back buffer through the
    // letterbox rectangle `shown`, with a margin for the filtering of a scaled picture.
    plat::Rect WindowRectOf(const PixelRect& rect, const plat::Rect& shown) const;
    // Whether a window drawable of this size can serve as the back buffer itself.
    bool WindowCanBeBackBuffer(int width, int height) const;
    // Draws into the window (true) or the offscreen framebuffer from the next command on; a
    // change of target draws the next frame whole.
    void ChooseTarget(bool window);
    // The framebuffer the device draws into.
    std::uint32_t Target() const { return m_DrawToWindow ? 0u : m_Framebuffer; }

    std::unique_ptr<GlRenderer> m_Renderer;
    std::unique_ptr<GlPresenter> m_Presenter;
    std::unique_ptr<GlWindowCopy> m_WindowCopy; // null: whole frames are shown, unless...
    bool m_SingleBufferedWindow = false;        // ...the window's one buffer keeps what it shows
    bool m_WindowHasAlpha = false;              // the window's buffer keeps an alpha channel
    bool m_DrawToWindow = false;                // the window's back buffer is the device's
    bool m_LastDrawnIntoWindow = false;         // the last frame shown was drawn there
    FrameRecord m_Frame;
    std::uint32_t m_DrawnAsTheyCame = 0; // commands of this frame drawn before its end
    StateVector m_ReplayState;           // a held draw's state, put together to draw it
    // Pictures kept of damaged rectangles (what KeptPictures plans), one texture for each place.
    KeptPictures m_Kept;
    struct KeptTexture
    {
        std::uint32_t texture = 0;
        int width = 0, height = 0;
    };
    KeptTexture m_KeptTextures[KeptPictures::kMaxPictures];
    // What the window was last given: valid, its drawable size and its window event count then.
    bool m_ShownValid = false;
    int m_ShownWidth = 0, m_ShownHeight = 0;
    std::uint64_t m_ShownWindowEvents = 0;
    DeviceCaps m_Caps;
    PresentParameters m_Params;
    void* m_Context = nullptr; // SDL_GLContext
    void* m_Window = nullptr;  // SDL_Window*
    std::uint32_t m_Framebuffer = 0, m_ColorTexture = 0, m_DepthBuffer = 0;
    std::uint32_t m_Width = 0, m_Height = 0;
    bool m_InScene = false;
    bool m_CursorShown = true;
    std::int32_t m_CursorX = 0, m_CursorY = 0;
};

} // namespace gfx
