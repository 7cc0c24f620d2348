// The frame's error messages by result code and the description of the machine that starts
// the debug log.
#include "app/d3d_application.h"

#include "core/debug_log.h"
#include "platform/cp1252.h"
#include "platform/message_box.h"
#include "platform/system_facts.h"
#include "platform/window.h"

bool CD3DApplication::s_bFatalErrorShown = false;

std::string CD3DApplication::ErrorText(gfx::Result code)
{
    switch (static_cast<std::uint32_t>(code))
    {
    case 0x82000001:
        // The display system here is a window system's display with OpenGL 3.3; the cause (no
        // display, too old an OpenGL) follows on a line of its own.
        return "Could not start the display.";
    case 0x82000003:
        return "Could not find a compatible OpenGL\ndevice on this display.";
    case 0x82000004:
        return "The game cannot run in a desktop\nwindow with the current display settings.\n"
               "Please change your desktop settings to a\n16- or 32-bit display mode and start\n"
               "the game again.";
    case 0x82000005:
        return "No hardware-accelerated OpenGL device\nwas found on this display.";
    case 0x82000006:
        return "The game requires functionality that is\nnot available on your OpenGL device.";
    case 0x82000007:
        return "Your OpenGL device cannot render\ninto a window.\nPress F2 while the game is running to see a\n"
               "list of available devices and modes.";
    case 0x82000008:
        return "Your OpenGL device cannot render\ninto a window with the current\ndisplay settings.\n"
               "Press F2 while the game is running to see a\nlist of available devices and modes.";
    case 0x82000009:
        return "The game requires functionality that is\nnot available on your OpenGL device\n"
               "with the current display settings.\n"
               "Press F2 while the game is running to see a\nlist of available devices and modes.";
    case 0x8200000A:
        return "An object of the OpenGL device has a non-zero\nreference count (meaning things were not\n"
               "properly cleaned up).";
    case 0x8200000B:
    case 0x80070002:
        return "Could not load required media.";
    case 0x8200000C:
        // A reset gives the device the window's new size or full screen's display mode.
        return "Could not reset the OpenGL device to the\nwindow's new size or display mode.";
    case 0x8200000D:
        return "Warning: Nothing will be rendered.\nThe OpenGL device selected is a reference\n"
               "device that draws nothing.";
    case 0x8007000E:
        return "Not enough memory.";
    case 0x8876017C:
        return "Not enough video memory.";
    default:
        return "Generic application error. Enable\ndebug output for detailed information.";
    }
}

gfx::Result CD3DApplication::DisplayErrorMsg(gfx::Result code, int type, const std::string& cause)
{
    if (type == MSG_FATAL)
        m_bRunFailed = true;
    if (s_bFatalErrorShown)
        return code;

    std::string text = ErrorText(code);
    if (!cause.empty())
        text += "\n" + plat::Utf8ToCp1252Shown(cause); // the system's words, in UTF-8, every byte kept
    plat::MessageBoxIcon icon = plat::MessageBoxIcon::Warning;
    if (type == MSG_FATAL)
    {
        s_bFatalErrorShown = true;
        text += "\n\nThe game will now exit.";
        icon = plat::MessageBoxIcon::Error;
    }
    else if (type == MSG_SWITCHED_TO_REF)
        text += "\n\nSwitching to a software OpenGL device in a\nwindow, which draws everything the game\n"
                "needs, but runs very slowly.";

    CDebugLog::Instance()->Print(1, "Message (code %x): %s", static_cast<unsigned>(code), text.c_str());
    // A fatal message is an error: its text is on stderr before the box shows, so whoever started
    // the game from a terminal reads why it ends. A warning goes there only without its box.
    plat::ShowMessageBox(m_strWindowTitle, text, icon);

    // The ordinary close runs, with its saving: posted, so that it runs from the loop and never
    // inside the code that failed. A close already under way is not asked for again.
    if (type == MSG_FATAL && m_hWnd && !m_bClosing)
        m_hWnd->PostMessage(plat::wm::Close);
    return code;
}

namespace
{

int Megabytes(std::uint64_t bytes)
{
    return static_cast<int>(bytes >> 20);
}

std::uint32_t ClampToDword(std::uint64_t bytes)
{
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes);
}

} // namespace

void CD3DApplication::LogSystemInfo()
{
    plat::SystemFacts facts = plat::QuerySystemFacts();
    gfx::VideoMemory video;
    bool known = gfx::QueryVideoMemory(&video);
    LogSystemInfo(facts, known ? &video : nullptr);
}

void CD3DApplication::LogSystemInfo(const plat::SystemFacts& facts, const gfx::VideoMemory* video)
{
    CDebugLog* log = CDebugLog::Instance();
    log->Print(1, "---------------------");
    log->Print(1, "System Info:");
    log->Print(1, "%s %d.%d Build %i.%i.%i", facts.osName.empty() ? "Unknown system" : facts.osName.c_str(),
               facts.osMajor, facts.osMinor, facts.osMajor, facts.osMinor, facts.osPatch);

    log->Print(1, " ");
    log->Print(1, "CPU Info:");
    log->Print(1, "%s ~%iMHz", facts.cpuVendor.empty() ? "Unknown CPU" : facts.cpuVendor.c_str(),
               facts.cpuMHz);
    if (!facts.cpuName.empty())
        log->Print(1, "[%s]", facts.cpuName.c_str());

    log->Print(1, " ");
    log->Print(1, "Memory Info:");
    log->Print(1, "Memory Used: %i%%", facts.memoryLoad);
    log->Print(1, "Physical Memory (free/total): %iMb / %iMb", Megabytes(facts.physicalFree),
               Megabytes(facts.physicalTotal));
    log->Print(1, "Page File (free/total): %iMb / %iMb", Megabytes(facts.swapFree),
               Megabytes(facts.swapTotal));
    log->Print(1, "Virtual Memory (free/total): %iMb / %iMb", Megabytes(facts.virtualFree),
               Megabytes(facts.virtualTotal));

    if (video)
    {
        log->Print(1, " ");
        log->Print(1, "Video Memory Info:");
        m_dwLocalVideoMemory = ClampToDword(video->localTotal);
        log->Print(1, "Local Video Memory (free/total): %iMb / %iMb", Megabytes(video->localFree),
                   Megabytes(video->localTotal));
        m_dwTotalVideoMemory = ClampToDword(video->total);
        log->Print(1, "Total Video Memory (free/total): %iMb / %iMb", Megabytes(video->totalFree),
                   Megabytes(video->total));
        m_dwAGPVideoMemory =
            m_dwTotalVideoMemory > m_dwLocalVideoMemory ? m_dwTotalVideoMemory - m_dwLocalVideoMemory : 0;
        log->Print(1, "AGP Video Memory (total): %iMb", static_cast<int>(m_dwAGPVideoMemory >> 20));
    }
}
