// The SDL2 input backend and its code tables.
#include "platform/sdl_input_backend.h"

#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace plat
{

namespace
{

struct ScanPair
{
    SDL_Scancode sdl;
    std::uint8_t dik;
};

// SDL scancodes (USB usages) and the scan codes the game's bindings use.
constexpr ScanPair kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// Both directions of the table, built once.
struct ScanTables
{
    std::uint8_t toDik[SDL_NUM_SCANCODES] = {};
    SDL_Scancode toSdl[256] = {};
    ScanTables()
    {
        for (const ScanPair& p : kScanCodes)
        {
            toDik[p.sdl] = p.dik;
            toSdl[p.dik] = p.sdl;
        }
    }
};

const ScanTables& Tables()
{
    static const ScanTables tables;
    return tables;
}

// The mouse's movement is counted over the picture the window shows, measured on the 640 by
// 480 screen the game lays its 2D entities on, whatever the window's size and letterbox. The
// game's cursor moves 10/7 of its sensitivity (0.6 unless the options change it) per count,
// so a screen unit is 7/6 of a count: at the default the cursor moves exactly as far as the
// pointer moved over the picture.
constexpr double kCountsPerScreenUnit = 7.0 / 6.0;

// The key stroke the window turns into its full-screen switch (the same test as the window's).
bool IsFullscreenSwitch(const SDL_Keysym& key)
{
    return (key.mod & KMOD_ALT) != 0 && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER);
}

std::uint32_t HatAngle(Uint8 hat)
{
    switch (hat)
    {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return 0xFFFFFFFFu;
    }
}

class SdlInputBackend final : public InputBackend
{
  public:
    explicit SdlInputBackend(Window* window)
        : m_Window(window), m_ModalInputEndsSeen(window->ModalInputEnds())
    {
        SDL_AddEventWatch(&SdlInputBackend::Watch, this);
    }

    ~SdlInputBackend() override
    {
        SDL_DelEventWatch(&SdlInputBackend::Watch, this);
        for (InputDeviceKind kind :
             {InputDeviceKind::Keyboard, InputDeviceKind::Mouse, InputDeviceKind::Joystick})
            Close(kind);
        if (m_JoystickSystem)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    bool Open(InputDeviceKind device, const InputCooperation& cooperation) override
    {
        Slot(device) = Device{true, cooperation};
        if (device == InputDeviceKind::Joystick && !OpenJoystick(false))
        {
            Slot(device).open = false;
            return false;
        }
        if (device == InputDeviceKind::Mouse && cooperation.exclusive && Usable(m_Mouse))
            SDL_SetRelativeMouseMode(SDL_TRUE);
        return true;
    }

    void Close(InputDeviceKind device) override
    {
        if (device == InputDeviceKind::Mouse && m_Mouse.open && m_Mouse.cooperation.exclusive)
            SDL_SetRelativeMouseMode(SDL_FALSE);
        if (device == InputDeviceKind::Joystick && m_Joystick)
        {
            SDL_JoystickClose(m_Joystick);
            m_Joystick = nullptr;
        }
        Slot(device).open = false;
    }

    bool Acquire(InputDeviceKind device) override
    {
        Device& d = Slot(device);
        if (!d.open || !Usable(d))
            return false;
        if (device == InputDeviceKind::Mouse)
        {
            if (d.cooperation.exclusive)
                SDL_SetRelativeMouseMode(SDL_TRUE);
            m_DeltaX = m_DeltaY = m_Wheel = 0; // movement while lost is not reported
            m_CarryX = m_CarryY = 0;
            m_ButtonsWentDown.fill(false);
        }
        if (device == InputDeviceKind::Joystick && (!m_Joystick || !SDL_JoystickGetAttached(m_Joystick)))
        {
            if (m_Joystick)
                SDL_JoystickClose(m_Joystick);
            m_Joystick = nullptr;
            return OpenJoystick(true);
        }
        return true;
    }

    bool ReadKeyboard(KeyboardState& state) override
    {
        if (!m_Keyboard.open || !Usable(m_Keyboard))
        {
            m_KeysWentDown.fill(false);
            return false;
        }
        ForgetWhatADialogTook();
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        state.fill(0);
        const ScanTables& t = Tables();
        for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc)
            if ((keys[sc] || m_KeysWentDown[sc]) && t.toDik[sc] && !m_KeysTaken[sc] &&
                !m_Window->IsKeyHeldForDialog(sc))
                state[t.toDik[sc]] = 0x80;
        m_KeysWentDown.fill(false);
        return true;
    }

    bool ReadMouse(MouseState& state) override
    {
        if (!m_Mouse.open || !Usable(m_Mouse))
        {
            m_DeltaX = m_DeltaY = m_Wheel = 0;
            m_CarryX = m_CarryY = 0;
            m_ButtonsWentDown.fill(false);
            return false;
        }
        ForgetWhatADialogTook();
        state = MouseState{};
        state.lX = Counts(m_DeltaX, m_CarryX, true);
        state.lY = Counts(m_DeltaY, m_CarryY, false);
        state.lZ = m_Wheel;
        m_DeltaX = m_DeltaY = m_Wheel = 0;
        Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        for (int b = 1; b <= 5; ++b)
        {
            int index = DirectInputMouseButton(b);
            if (index >= 0 && (buttons & SDL_BUTTON(b)))
                state.rgbButtons[index] = 0x80;
        }
        for (int index = 0; index < 8; ++index)
            if (m_ButtonsWentDown[index])
                state.rgbButtons[index] = 0x80;
        m_ButtonsWentDown.fill(false);
        return true;
    }

    bool ReadJoystick(JoystickState& state) override
    {
        if (!m_Joystick || !m_JoystickSlot.open || !Usable(m_JoystickSlot) ||
            !SDL_JoystickGetAttached(m_Joystick))
            return false;
        SDL_JoystickUpdate();
        state = JoystickState{};
        std::int32_t* axes[] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                                &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
        int axisCount = std::min(SDL_JoystickNumAxes(m_Joystick), 8);
        for (int a = 0; a < axisCount; ++a)
            *axes[a] = ScaleJoystickAxis(SDL_JoystickGetAxis(m_Joystick, a));
        for (std::uint32_t& pov : state.rgdwPOV)
            pov = 0xFFFFFFFFu;
        int hats = std::min(SDL_JoystickNumHats(m_Joystick), 4);
        for (int h = 0; h < hats; ++h)
            state.rgdwPOV[h] = HatAngle(SDL_JoystickGetHat(m_Joystick, h));
        int buttons = std::min(SDL_JoystickNumButtons(m_Joystick), 128);
        for (int b = 0; b < buttons; ++b)
            state.rgbButtons[b] = SDL_JoystickGetButton(m_Joystick, b) ? 0x80 : 0;
        return true;
    }

    std::string ObjectName(InputDeviceKind device, int offset) override
    {
        if (device == InputDeviceKind::Keyboard)
        {
            if (offset < 0 || offset > 255 || !Tables().toSdl[offset])
                return "";
            return SDL_GetScancodeName(Tables().toSdl[offset]);
        }
        int buttons = device == InputDeviceKind::Mouse ? 12 : 48;
        int count = device == InputDeviceKind::Mouse ? 8 : 128;
        if (offset == 0)
            return "X Axis";
        if (offset == 4)
            return "Y Axis";
        if (offset == 8)
            return device == InputDeviceKind::Mouse ? "Wheel" : "Z Axis";
        if (offset >= buttons && offset < buttons + count)
            return "Button " + std::to_string(offset - buttons);
        return "";
    }

    bool IsLeftAltDown() override { return (SDL_GetModState() & KMOD_LALT) != 0; }

  private:
    struct Device
    {
        bool open = false;
        InputCooperation cooperation;
    };

    Device& Slot(InputDeviceKind device)
    {
        switch (device)
        {
        case InputDeviceKind::Keyboard:
            return m_Keyboard;
        case InputDeviceKind::Mouse:
            return m_Mouse;
        default:
            return m_JoystickSlot;
        }
    }

    // A foreground device answers only while the window has the input focus.
    bool Usable(const Device& d) const
    {
        if (d.cooperation.background)
            return true;
        SDL_Window* focus = SDL_GetKeyboardFocus();
        return focus && focus == static_cast<SDL_Window*>(m_Window->NativeHandle());
    }

    // SDL's joystick system is started by the first opening of the joystick and stopped again
    // when that finds none: running, it looks for joysticks coming and going on every pump of
    // the events, which a game without one would pay for every frame. Once a joystick was
    // opened it keeps running, so that one unplugged and plugged in again is found.
    bool OpenJoystick(bool keepSystem)
    {
        if (!m_JoystickSystem)
            m_JoystickSystem = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (m_JoystickSystem && SDL_NumJoysticks() > 0)
            m_Joystick = SDL_JoystickOpen(0);
        if (!m_Joystick && m_JoystickSystem && !keepSystem)
        {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
            m_JoystickSystem = false;
        }
        return m_Joystick != nullptr;
    }

    // Sees every event as it enters SDL's queue, before the window takes it: the movement and
    // the wheel since the last read add up here, and a key or button that went down is
    // remembered until the next read, so a press and release that both fall between two reads
    // (a quick click, a touchpad tap) still read as down once and as up in the read after.
    // The Enter of Alt+Enter belongs to the window's full-screen switch: it reads as up until it
    // is let go, so no button or key binding acts on it as well.
    static int Watch(void* self, SDL_Event* event)
    {
        auto* backend = static_cast<SdlInputBackend*>(self);
        backend->ForgetWhatADialogTook();
        if (event->type == SDL_KEYDOWN || event->type == SDL_KEYUP)
        {
            const int sc = event->key.keysym.scancode;
            if (sc < 0 || sc >= SDL_NUM_SCANCODES)
                return 1;
            if (event->type == SDL_KEYUP)
                backend->m_KeysTaken[sc] = false;
            else if (!event->key.repeat)
                backend->m_KeysTaken[sc] = IsFullscreenSwitch(event->key.keysym);
            if (event->type == SDL_KEYDOWN && !backend->m_KeysTaken[sc])
                backend->m_KeysWentDown[sc] = true;
        }
        else if (event->type == SDL_MOUSEBUTTONDOWN)
        {
            const int index = DirectInputMouseButton(event->button.button);
            if (index >= 0 && index < 8)
                backend->m_ButtonsWentDown[index] = true;
        }
        else if (event->type == SDL_MOUSEMOTION)
        {
            if (backend->m_Window->TakeWarpArrival(event->motion.x, event->motion.y))
                return 1; // the pointer put under the game's cursor: no movement of the player's
            backend->m_DeltaX += event->motion.xrel;
            backend->m_DeltaY += event->motion.yrel;
        }
        else if (event->type == SDL_MOUSEWHEEL)
        {
            int steps = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
            backend->m_Wheel += steps * 120;
        }
        return 1;
    }

    // A modal dialog had the keyboard and the mouse buttons: the presses it took and that no read
    // reported yet are not the game's (the keys still held for it the window keeps).
    void ForgetWhatADialogTook()
    {
        if (m_Window->ModalInputEnds() == m_ModalInputEndsSeen)
            return;
        m_ModalInputEndsSeen = m_Window->ModalInputEnds();
        m_KeysWentDown.fill(false);
        m_ButtonsWentDown.fill(false);
    }

    Window* m_Window;
    std::uint64_t m_ModalInputEndsSeen = 0;
    bool m_JoystickSystem = false; // SDL's joystick system is started
    Device m_Keyboard, m_Mouse, m_JoystickSlot;
    SDL_Joystick* m_Joystick = nullptr;
    // Window pixels moved since the last read, into mouse counts (see kCountsPerScreenUnit);
    // the part of a count left over waits for the next read, so slow movement is not lost.
    std::int32_t Counts(std::int32_t pixels, double& carry, bool across) const
    {
        const Rect picture = m_Window->GetPictureRect();
        const int extent = across ? picture.Width() : picture.Height();
        if (extent <= 0)
        {
            carry = 0;
            return pixels; // no picture to measure against (minimised)
        }
        const double screen = across ? 640.0 : 480.0;
        const double counts = pixels * screen / extent * kCountsPerScreenUnit + carry;
        const double whole = std::trunc(counts);
        carry = counts - whole;
        return static_cast<std::int32_t>(whole);
    }

    std::int32_t m_DeltaX = 0, m_DeltaY = 0, m_Wheel = 0;
    double m_CarryX = 0, m_CarryY = 0; // parts of a count not yet reported
    std::array<bool, SDL_NUM_SCANCODES> m_KeysWentDown{}; // by SDL scancode, since the last read
    std::array<bool, SDL_NUM_SCANCODES> m_KeysTaken{};    // by SDL scancode: Alt+Enter's Enter, until let go
    std::array<bool, 8> m_ButtonsWentDown{};              // by button index, since the last read
};

} // namespace

std::unique_ptr<InputBackend> CreateSdlInputBackend(Window* window)
{
    if (!window || !window->NativeHandle())
        return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return nullptr;
    return std::make_unique<SdlInputBackend>(window);
}

int DirectInputScanCode(int sdlScancode)
{
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES)
        return 0;
    return Tables().toDik[sdlScancode];
}

int SdlScancodeOf(int scanCode)
{
    if (scanCode < 0 || scanCode > 255)
        return 0;
    return Tables().toSdl[scanCode];
}

int DirectInputMouseButton(int sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return sdlButton >= 6 && sdlButton <= 8 ? sdlButton - 1 : -1;
    }
}

int ScaleJoystickAxis(int raw)
{
    double position = std::clamp(raw / 32767.0, -1.0, 1.0);
    double magnitude = std::fabs(position) * 10000.0;
    if (magnitude <= kJoystickDeadZone)
        return 0;
    int value = kJoystickRange;
    if (magnitude < kJoystickSaturation)
        value = static_cast<int>(std::lround(kJoystickRange * (magnitude - kJoystickDeadZone) /
                                             (kJoystickSaturation - kJoystickDeadZone)));
    return position < 0 ? -value : value;
}

} // namespace plat
