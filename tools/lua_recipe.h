// Runs a Lua 5.2 recipe for a data tool: a sandbox with the safe standard libraries, a seeded
// math.random, include() of further files beside the recipe, and errors reported as
// "file:line: error: message" so the data step can name the faulty line.
#pragma once

#include <string>
#include <vector>

struct lua_State;

class LuaRecipe
{
  public:
    LuaRecipe();
    ~LuaRecipe();
    LuaRecipe(const LuaRecipe&) = delete;
    LuaRecipe& operator=(const LuaRecipe&) = delete;

    // The state, for registering the tool's own functions before a run.
    lua_State* State() const { return m_L; }

    // Runs the recipe file; its results stay on the stack (State()) when true is returned.
    bool RunFile(const std::string& path);
    // Runs recipe text under a chunk name that stands for its file (tests, generated recipes).
    bool RunText(const std::string& text, const std::string& name);

    // "file:line: error: message" of the last failed run.
    const std::string& Error() const { return m_Error; }
    // Every file the runs have read (the recipes and what they included), in order, once each.
    const std::vector<std::string>& FilesRead() const { return m_FilesRead; }

    // Raises a Lua error from a C function with the position of the Lua line that called it.
    // Never returns.
    static int RaiseError(lua_State* L, const char* message);

  private:
    static int Include(lua_State* L);
    bool Run(int loadStatus, int results);

    lua_State* m_L;
    std::string m_Error;
    std::vector<std::string> m_FilesRead;
};
