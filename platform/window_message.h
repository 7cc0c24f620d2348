// The frame's own window messages. The message, size, activation and key numbers keep their
// Windows values, so handlers and log lines read as they always have; wParam and lParam carry
// what they carry there.
#pragma once

#include <cstdint>

namespace plat
{

struct WindowMessage
{
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

namespace wm
{
constexpr std::uint32_t Size = 0x0005;     // wParam: a size kind below; lParam: client width | height << 16
constexpr std::uint32_t Activate = 0x0006; // wParam: ActivateInactive/Active | minimised << 16
constexpr std::uint32_t Paint = 0x000F;
constexpr std::uint32_t Close = 0x0010;
constexpr std::uint32_t Quit = 0x0012;    // wParam: the exit code
constexpr std::uint32_t SetCursor = 0x0020; // the pointer moved over the window: choose its shape
constexpr std::uint32_t KeyDown = 0x0100; // wParam: virtual key; lParam: repeat count 1
constexpr std::uint32_t KeyUp = 0x0101;
constexpr std::uint32_t Char = 0x0102;       // wParam: one Windows-1252 byte
constexpr std::uint32_t SysKeyDown = 0x0104; // a key pressed while Alt is held
constexpr std::uint32_t SysKeyUp = 0x0105;
constexpr std::uint32_t Command = 0x0111;   // wParam: the command number
constexpr std::uint32_t MouseMove = 0x0200; // lParam: x | y << 16 in back-buffer pixels
constexpr std::uint32_t LButtonDown = 0x0201;
constexpr std::uint32_t LButtonUp = 0x0202;
constexpr std::uint32_t RButtonDown = 0x0204;
constexpr std::uint32_t RButtonUp = 0x0205;
constexpr std::uint32_t MButtonDown = 0x0207;
constexpr std::uint32_t MButtonUp = 0x0208;
constexpr std::uint32_t MouseWheel = 0x020A; // wParam: wheel delta (120 per notch) << 16

constexpr std::uintptr_t SizeRestored = 0;
constexpr std::uintptr_t SizeMinimized = 1;
constexpr std::uintptr_t SizeMaximized = 2;

constexpr std::uintptr_t ActivateInactive = 0;
constexpr std::uintptr_t ActivateActive = 1;

// The command Alt+Enter gives: switch between windowed and full screen.
constexpr std::uintptr_t CommandToggleFullscreen = 40003;
} // namespace wm

// Virtual key numbers of the keys the window reports (letters and digits are their upper-case
// characters, 'A' to 'Z' and '0' to '9').
namespace vk
{
constexpr std::uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
                        Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
                        End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                        Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B,
                        Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70;
} // namespace vk

inline std::intptr_t MakeLParam(int low, int high)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(low) & 0xFFFF) |
                                      ((static_cast<std::uint32_t>(high) & 0xFFFF) << 16));
}
inline int LowWord(std::intptr_t value)
{
    return static_cast<std::int16_t>(value & 0xFFFF);
}
inline int HighWord(std::intptr_t value)
{
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

} // namespace plat
