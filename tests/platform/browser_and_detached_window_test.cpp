// Opening a page in the browser (directly, never through a shell, and switched off by the
// environment), and the detached window that tests drive the frame with.
#include "platform/process.h"
#include "platform/window.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv
{
  public:
    ScopedEnv(const char* name, const std::string& value) : m_Name(name)
    {
        const char* old = std::getenv(name);
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_Had)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

  private:
    const char* m_Name;
    bool m_Had = false;
    std::string m_Old;
};

TEST(Browser, OpensThroughXdgOpenWithTheAddressAsItsOnlyArgument)
{
    TempFolder folder;
    // A stand-in opener that writes its arguments, one a line, where the test can read them.
    const std::string out = (folder.Path() / "opened.txt").string();
    folder.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + ".tmp'\nmv '" +
                                         out + ".tmp' '" + out + "'\n");
    chmod((folder.Path() / "bin/xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", (folder.Path() / "bin").string() + ":/usr/bin:/bin");

    EXPECT_EQ(plat::FindProgramOnPath("xdg-open"), (folder.Path() / "bin/xdg-open").string());
    EXPECT_EQ(plat::FindProgramOnPath("no-such-program-here"), "");

    const std::string url =
        "https://example.invalid/stats/page.html?a=1&b=$(touch " + (folder.Path() / "x").string() + ");c";
    {
        ScopedEnv off("ZEPHON_NO_BROWSER", "1");
        EXPECT_FALSE(plat::OpenInBrowser(url));
    }
    ScopedEnv on("ZEPHON_NO_BROWSER", "0");
    ASSERT_TRUE(plat::OpenInBrowser(url));
    for (int i = 0; i < 500 && !folder.Exists("opened.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(folder.ReadFile("opened.txt"), "1\n" + url + "\n");
    EXPECT_FALSE(folder.Exists("x")); // nothing of the address ran
}

TEST(DetachedWindow, QueueAndRectanglesWithoutAVideoSystem)
{
    auto window = plat::Window::CreateDetached(800, 600);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->GetClientRect().Width(), 800);
    EXPECT_EQ(window->GetClientRect().Height(), 600);
    window->SetWindowRect(plat::Rect{10, 20, 650, 500});
    EXPECT_EQ(window->GetClientRect().Width(), 640);
    EXPECT_EQ(window->GetWindowRect().left, 10);

    plat::WindowMessage msg;
    EXPECT_FALSE(window->PeekMessage(msg));
    window->PostMessage(plat::wm::Close);
    window->PostQuitMessage(0);
    ASSERT_TRUE(window->PeekMessage(msg));
    EXPECT_EQ(msg.message, plat::wm::Close);
    window->WaitMessage(msg);
    EXPECT_EQ(msg.message, plat::wm::Quit);
    EXPECT_EQ(msg.wParam, 0u);

    // Nothing can ever arrive: waiting ends with a quit that carries -1 instead of hanging.
    window->WaitMessage(msg);
    EXPECT_EQ(msg.message, plat::wm::Quit);
    EXPECT_EQ(static_cast<std::intptr_t>(msg.wParam), -1);

    window->Destroy();
    EXPECT_FALSE(window->IsOpen());
}

} // namespace
