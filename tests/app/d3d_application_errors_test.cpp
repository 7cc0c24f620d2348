// The frame's error messages (texts by code, once-only fatal message, no second close while
// closing) and the system description in the debug log.
#include "tests/app/app_fixture.h"

#include "platform/system_facts.h"
#include "platform/window.h"

#include <algorithm>
#include <functional>

namespace
{

using ErrorMessagesTest = AppFixture;

// What boxes that are shown (as on a display) got while `act` ran, and what went to stderr.
struct ShownBoxes
{
    std::vector<std::string> texts;
    std::string printed;
};
ShownBoxes WithBoxesShown(const std::function<void()>& act)
{
    ShownBoxes shown;
    plat::SetMessageBoxHook(nullptr);
    plat::SetModalBox(
        [&](const std::string&, const std::string& text, plat::MessageBoxIcon)
        {
            shown.texts.push_back(text);
            return true;
        });
    testing::internal::CaptureStderr();
    act();
    shown.printed = testing::internal::GetCapturedStderr();
    plat::SetModalBox(nullptr);
    return shown;
}

// The texts name what this platform has (the OpenGL device, the window, the display), never
// another platform's graphics interface.
TEST_F(ErrorMessagesTest, TextsByCode)
{
    struct Case
    {
        std::uint32_t code;
        const char* text;
    } cases[] = {
        {0x82000001, "Could not start the display."},
        {0x82000003, "Could not find a compatible OpenGL\ndevice on this display."},
        {0x82000004,
         "The game cannot run in a desktop\nwindow with the current display settings.\nPlease "
         "change your desktop settings to a\n16- or 32-bit display mode and start\nthe game again."},
        {0x82000005, "No hardware-accelerated OpenGL device\nwas found on this display."},
        {0x82000006, "The game requires functionality that is\nnot available on your OpenGL device."},
        {0x82000007, "Your OpenGL device cannot render\ninto a window.\nPress F2 while the game is running to "
                     "see a\nlist of available devices and modes."},
        {0x82000008, "Your OpenGL device cannot render\ninto a window with the current\ndisplay settings.\n"
                     "Press F2 while the game is running to see a\nlist of available devices and modes."},
        {0x82000009, "The game requires functionality that is\nnot available on your OpenGL device\nwith the "
                     "current display settings.\nPress F2 while the game is running to see a\nlist of "
                     "available devices and modes."},
        {0x8200000A, "An object of the OpenGL device has a non-zero\nreference count (meaning things were "
                     "not\nproperly cleaned up)."},
        {0x8200000B, "Could not load required media."},
        {0x8200000C, "Could not reset the OpenGL device to the\nwindow's new size or display mode."},
        {0x8200000D, "Warning: Nothing will be rendered.\nThe OpenGL device selected is a reference\ndevice "
                     "that draws nothing."},
        {0x80070002, "Could not load required media."},
        {0x8007000E, "Not enough memory."},
        {0x8876017C, "Not enough video memory."},
        {0x88760868, "Generic application error. Enable\ndebug output for detailed information."},
        {0x82000002, "Generic application error. Enable\ndebug output for detailed information."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CD3DApplication::ErrorText(static_cast<gfx::Result>(c.code)), c.text) << std::hex << c.code;

    // Every message box the frame can show, each kind: none speaks of the other platform.
    for (std::uint32_t code = 0x82000000; code <= 0x8200000E; ++code)
        for (int kind : {MSG_WARNING, MSG_SWITCHED_TO_REF})
            app.DisplayErrorMsg(static_cast<gfx::Result>(code), kind);
    app.DisplayErrorMsg(D3DAPP_E_RESET_FAILED, MSG_FATAL);
    ASSERT_EQ(boxes.size(), 31u);
    for (const auto& box : boxes)
        for (const char* foreign : {"Direct3D", "D3D", "DirectX", "sample"})
            EXPECT_EQ(box.text.find(foreign), std::string::npos) << box.text;
}

TEST_F(ErrorMessagesTest, WarningsThenOneFatalMessageThenSilence)
{
    EXPECT_EQ(app.DisplayErrorMsg(D3DAPP_E_NULL_REF_DEVICE, MSG_WARNING), D3DAPP_E_NULL_REF_DEVICE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, plat::MessageBoxIcon::Warning);
    EXPECT_EQ(boxes[0].caption, "Zephon Puzzle");

    EXPECT_EQ(app.DisplayErrorMsg(D3DAPP_E_RESET_FAILED, MSG_FATAL), D3DAPP_E_RESET_FAILED);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, plat::MessageBoxIcon::Error);
    EXPECT_EQ(boxes[1].text,
              "Could not reset the OpenGL device to the\nwindow's new size or display mode.\n\nThe game will now exit.");

    EXPECT_EQ(app.DisplayErrorMsg(gfx::result::OutOfMemory, MSG_FATAL), gfx::result::OutOfMemory);
    EXPECT_EQ(app.DisplayErrorMsg(gfx::result::OutOfMemory, MSG_WARNING), gfx::result::OutOfMemory);
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ErrorMessagesTest, FatalMessageNamesItsCauseInTheBoxTheLogAndOnStderr)
{
    // A box that is shown (as on a display) takes the text; stderr gets it as well, for whoever
    // started the game from a terminal, each line saying whose it is. A warning stays in its box.
    const auto [shown, printed] = WithBoxesShown(
        [this]
        {
            app.DisplayErrorMsg(D3DAPP_E_NULL_REF_DEVICE, MSG_WARNING);
            app.DisplayErrorMsg(D3DAPP_E_NO_DIRECT3D, MSG_FATAL,
                                "OpenGL 3.3 is needed; this system offers OpenGL 2.1.");
        });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1],
              "Could not start the display.\nOpenGL 3.3 is needed; this system offers\nOpenGL 2.1.\n\n"
              "The game will now exit."); // a line broken to fit the screen
    EXPECT_EQ(printed, "zephon: Could not start the display.\nzephon: OpenGL 3.3 is needed; this system offers "
                       "OpenGL 2.1.\nzephon: The game will now exit.\n");
    const std::vector<std::string> lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Message (code 82000001): Could not start the display."),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OpenGL 3.3 is needed; this system offers OpenGL 2.1."),
              lines.end());
    EXPECT_TRUE(app.m_bRunFailed);
}

TEST_F(ErrorMessagesTest, FatalMessageKeepsEveryByteItsCauseNames)
{
    // A path in another encoding, or with a character the box's Windows-1252 text lacks: each
    // byte of it is in the box and on stderr, so that the file can be found; what the text can
    // hold stays as it is.
    const auto [shown, printed] = WithBoxesShown(
        [this]
        {
            app.DisplayErrorMsg(D3DAPP_E_MEDIA_NOT_FOUND, MSG_FATAL,
                                "The game's data file /home/\xC3\xA9mile/dir\xFF\xFEname/\xE6\xB8\xB8/"
                                "ZephonPuzzle.grp is missing.");
        });

    const std::string path = "/home/\xC3\xA9mile/dir\\xFF\\xFEname/\\xE6\\xB8\\xB8/ZephonPuzzle.grp";
    ASSERT_EQ(shown.size(), 1u);
    std::string box = shown[0];
    std::erase(box, '\n'); // the box's lines joined
    EXPECT_NE(box.find(path), std::string::npos) << shown[0];
    EXPECT_NE(printed.find("zephon: The game's data file " + path + " is missing.\n"), std::string::npos)
        << printed;
}

TEST_F(ErrorMessagesTest, FatalMessagePostsTheCloseButNeverDuringAClose)
{
    auto window = plat::Window::CreateDetached(64, 64);
    app.m_hWnd = window.get();
    int sentCloses = 0;
    window->SetProcedure(
        [&](plat::Window*, std::uint32_t message, std::uintptr_t, std::intptr_t) -> std::intptr_t
        { return sentCloses += message == plat::wm::Close; });

    // During a close (a device that keeps references), nothing is asked for again.
    app.m_bClosing = true;
    app.DisplayErrorMsg(D3DAPP_E_NONZERO_REFCOUNT, MSG_FATAL);
    EXPECT_EQ(boxes.size(), 1u);
    plat::WindowMessage msg;
    EXPECT_FALSE(window->PeekMessage(msg));

    // Outside a close, the close is posted for the loop, never run from inside the failing code.
    CD3DApplication::s_bFatalErrorShown = false;
    app.m_bClosing = false;
    app.DisplayErrorMsg(D3DAPP_E_NO_COMPATIBLE_DEVICES, MSG_FATAL);
    EXPECT_EQ(sentCloses, 0);
    ASSERT_TRUE(window->PeekMessage(msg));
    EXPECT_EQ(msg.message, plat::wm::Close);
    app.m_hWnd = nullptr;
}

TEST_F(ErrorMessagesTest, SystemLogFromAFactRecord)
{
    plat::SystemFacts facts;
    facts.osName = "Linux";
    facts.osMajor = 6;
    facts.osMinor = 1;
    facts.osPatch = 55;
    facts.cpuVendor = "GenuineIntel";
    facts.cpuName = "Test CPU";
    facts.cpuMHz = 2400;
    facts.memoryLoad = 42;
    facts.physicalFree = 3ull << 30;
    facts.physicalTotal = 8ull << 30;
    facts.swapFree = 512ull << 20;
    facts.swapTotal = 1ull << 30;
    facts.virtualFree = facts.physicalFree + facts.swapFree;
    facts.virtualTotal = facts.physicalTotal + facts.swapTotal;
    gfx::VideoMemory video{100ull << 20, 256ull << 20, 300ull << 20, 512ull << 20};
    app.LogSystemInfo(facts, &video);

    std::vector<std::string> expected = {
        "---------------------",
        "System Info:",
        "Linux 6.1 Build 6.1.55",
        " ",
        "CPU Info:",
        "GenuineIntel ~2400MHz",
        "[Test CPU]",
        " ",
        "Memory Info:",
        "Memory Used: 42%",
        "Physical Memory (free/total): 3072Mb / 8192Mb",
        "Page File (free/total): 512Mb / 1024Mb",
        "Virtual Memory (free/total): 3584Mb / 9216Mb",
        " ",
        "Video Memory Info:",
        "Local Video Memory (free/total): 100Mb / 256Mb",
        "Total Video Memory (free/total): 300Mb / 512Mb",
        "AGP Video Memory (total): 256Mb",
    };
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(app.m_dwLocalVideoMemory, 256u << 20);
    EXPECT_EQ(app.m_dwAGPVideoMemory, 256u << 20);
}

TEST_F(ErrorMessagesTest, SystemLogLeavesOutWhatIsUnknown)
{
    app.LogSystemInfo(plat::SystemFacts{}, nullptr);
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 12u); // no processor name line, no video memory block
    EXPECT_EQ(lines[2], "Unknown system 0.0 Build 0.0.0");
    EXPECT_EQ(lines[5], "Unknown CPU ~0MHz");
    EXPECT_EQ(lines[6], " ");
    EXPECT_EQ(app.m_dwTotalVideoMemory, 0u);
}

} // namespace
