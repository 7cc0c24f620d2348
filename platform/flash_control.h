// The movie control a movie player hosts to play vector movies into a texture: the calls the
// player makes of it and the callbacks it makes to the player. No program that plays such movies
// can be installed here, so the program's factory of controls returns none and the player's
// failure path runs; tests put in a fake control of their own.
#pragma once

#include "platform/gfx/states.h"
#include "platform/gfx/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat
{

// One argument of a control's event: a text, or a value of another kind.
struct FlashEventArg
{
    bool bText = true;
    std::string sText;
};

// What the control calls back: the areas of the movie that changed, and its events.
class FlashControlHost
{
  public:
    virtual ~FlashControlHost() = default;
    // The rectangle (movie pixels) that changed; null for the whole movie.
    virtual void InvalidateRect(const gfx::Rect* rect) = 0;
    // An event with its number and arguments; the host's answer as a result code.
    virtual std::int32_t Invoke(int dispid, const std::vector<FlashEventArg>& args) = 0;
};

class FlashControl
{
  public:
    virtual ~FlashControl() = default;

    // The host the control reports to (null: none); false when the control refuses it.
    virtual bool SetClientSite(FlashControlHost* host) = 0;
    // Whether the control accepts event callbacks (false: no events reach the host).
    virtual bool Advise(FlashControlHost* host) = 0;
    virtual bool SetWindowMode(const std::string& mode) = 0;
    // Activates the control in place, without a window of its own.
    virtual bool InPlaceActivate() = 0;
    virtual bool SetMovie(const std::string& path) = 0;
    virtual bool Play() = 0;
    virtual bool StopPlay() = 0;
    virtual bool IsPlaying() = 0;
    // -1 when unknown.
    virtual int CurrentFrame() = 0;
    virtual int TotalFrames() = 0;
    // A property of a target as text (index 8 the width, 9 the height of the movie for "/").
    virtual std::string GetProperty(const std::string& target, int index) = 0;
    virtual bool SetObjectRects(const gfx::Rect& position, const gfx::Rect& clip) = 0;
    // Renders the whole movie into a bottom-up bitmap of width x height pixels, `stride` bytes a
    // row, in the pixel format of the texture it is meant for (32-bit A8R8G8B8/X8R8G8B8 or 16-bit
    // R5G6B5/X1R5G5B5/A1R5G5B5), so its bytes can be copied as they are.
    virtual bool Draw(std::uint8_t* bits, int width, int height, int stride, gfx::Format format) = 0;
};

// A new control from the program's factory: none here.
std::unique_ptr<FlashControl> CreateFlashControl();
// Replaces the factory (tests); an empty function puts the program's back.
void SetFlashControlFactory(std::function<std::unique_ptr<FlashControl>()> factory);

} // namespace plat
