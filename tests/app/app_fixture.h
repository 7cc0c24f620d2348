// A frame over the scripted display system, with the debug log in a temporary executable
// folder and message boxes captured instead of shown.
#pragma once

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "platform/message_box.h"
#include "tests/app/fake_display_system.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class TestApp : public CD3DApplication
{
  public:
    void Tick() override {}
    void DestroyInstance() override {}

    gfx::Result InitDeviceObjects() override
    {
        steps.push_back("Init");
        return initResult;
    }
    gfx::Result RestoreDeviceObjects() override
    {
        steps.push_back("Restore");
        return restoreResult;
    }
    gfx::Result InvalidateDeviceObjects() override
    {
        steps.push_back("Invalidate");
        return 0;
    }
    gfx::Result DeleteDeviceObjects() override
    {
        steps.push_back("Delete");
        return 0;
    }

    gfx::Result initResult = 0, restoreResult = 0;
    std::vector<std::string> steps;
};

struct ShownBox
{
    std::string caption, text;
    plat::MessageBoxIcon icon;
};

class AppFixture : public testing::Test
{
  protected:
    void SetUp() override
    {
        CDebugLog::DestroyInstance();
        CDebugLog::Instance()->Init();
        CD3DApplication::s_bFatalErrorShown = false;
        plat::SetMessageBoxHook(
            [this](const std::string& caption, const std::string& text, plat::MessageBoxIcon icon) {
                boxes.push_back({caption, text, icon});
            });
        display = new FakeDisplaySystem;
        app.m_pD3D = display;
        app.m_strWindowTitle = "Zephon Puzzle";
        app.m_rcWindowClient = plat::Rect{0, 0, 800, 600};
        app.m_d3dEnumeration.m_pD3D = display;
        app.m_d3dEnumeration.m_ConfirmDeviceCallback = ConfirmDeviceHelper;
    }
    void TearDown() override
    {
        if (app.m_pd3dDevice)
            app.m_pd3dDevice->Release();
        app.m_pd3dDevice = nullptr;
        app.m_pD3D = nullptr;
        app.m_d3dEnumeration.m_pD3D = nullptr;
        display->Release();
        plat::SetMessageBoxHook(nullptr);
        CD3DApplication::s_bFatalErrorShown = false;
        CDebugLog::DestroyInstance();
    }

    std::vector<std::string> LogLines() const { return exe.LogMessages(); }

    TempExeFolder exe;
    TestApp app;
    FakeDisplaySystem* display = nullptr;
    std::vector<ShownBox> boxes;
};
