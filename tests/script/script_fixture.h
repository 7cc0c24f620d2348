// The harness of the script tests: a temporary executable folder with its debug log, message
// boxes recorded instead of shown, and the program's exit replaced by a thrown FatalExit, so a
// fatal script fault can be checked and the test goes on. Lua code runs in the host's state
// and globals are read back.
#pragma once

#include "core/group_file.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "script/lua_runner.h"
#include "script/scriptable.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>
#include <lua5.2/lua.hpp>

#include <string>
#include <vector>

// What the replaced exit throws.
struct FatalExit
{
    int code;
};

struct RecordedBox
{
    std::string caption, text;
    plat::MessageBoxIcon icon;
};

inline std::string BoxTexts(const std::vector<RecordedBox>& boxes)
{
    std::string all;
    for (const RecordedBox& box : boxes)
        all += box.caption + ": " + box.text + "\n";
    return all;
}

// The bytes of a precompiled chunk of this Lua version.
inline std::string Precompiled(const std::string& code)
{
    lua_State* L = luaL_newstate();
    std::string bytes;
    if (luaL_loadstring(L, code.c_str()) == LUA_OK)
        lua_dump(
            L,
            [](lua_State*, const void* p, size_t size, void* out) {
                static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
                return 0;
            },
            &bytes);
    lua_close(L);
    return bytes;
}

class ScriptTest : public testing::Test
{
  public:
    explicit ScriptTest(int logLevel = 5) : log(exe, logLevel)
    {
        CGroupFile::DestroyInstance();
        plat::SetMessageBoxHook([this](const std::string& caption, const std::string& text, plat::MessageBoxIcon icon) {
            boxes.push_back({caption, text, icon});
        });
        plat::SetExitHook([](int code) { throw FatalExit{code}; });
    }
    ~ScriptTest() override
    {
        plat::SetExitHook(nullptr);
        plat::SetMessageBoxHook(nullptr);
        CGroupFile::DestroyInstance();
    }

    // A script file below the executable's folder ("Scripts/A.lub").
    void Script(const std::string& relative, const std::string& code) { exe.WriteFile(relative, code); }
    // The pack beside the program, opened, with {pack path, content} entries.
    void Pack(const std::vector<std::pair<std::string, std::string>>& files)
    {
        WritePack((exe.Path() / "ZephonPuzzle.grp").string(), files);
        ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
    }

    static int Run(CScriptable& host, const std::string& code) { return script::DoString(host.GetLuaState(), code); }
    static std::string Global(CScriptable& host, const std::string& name)
    {
        lua_State* L = host.GetLuaState();
        lua_getglobal(L, name.c_str());
        std::string value = lua_isnil(L, -1) ? "nil" : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                            : lua_tostring(L, -1)                           ? lua_tostring(L, -1)
                                                                            : luaL_typename(L, -1);
        lua_pop(L, 1);
        return value;
    }
    bool Logged(const std::string& line) const
    {
        for (const std::string& message : exe.LogMessages())
            if (message == line)
                return true;
        return false;
    }
    std::string BoxTexts() const { return ::BoxTexts(boxes); }

    TempExeFolder exe;
    LogCapture log;
    std::vector<RecordedBox> boxes;
};
