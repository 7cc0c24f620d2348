// Runs a recipe of the data tools: a Lua 5.2 script that describes content (a sound, an image)
// through functions the tool registers. The state holds only the base, table, string and math
// libraries, without files, clock or random numbers, so the same recipe always does the same;
// an instruction budget stops a runaway recipe instead of hanging the build. Errors come back
// as "file:line: message", naming the recipe's line wherever one is known.
#pragma once

#include <string>

struct lua_State;

class CLuaRecipe
{
  public:
    // Lua instructions a recipe may run before it is stopped.
    static constexpr long long kInstructionBudget = 500'000'000;

    CLuaRecipe();
    ~CLuaRecipe();
    CLuaRecipe(const CLuaRecipe&) = delete;
    CLuaRecipe& operator=(const CLuaRecipe&) = delete;

    lua_State* State() const { return m_pState; }

    // Loads and runs the recipe file; on success its first `results` return values are left on
    // the stack. On failure the stack is as before and `error` says what and where.
    bool Run(const std::string& path, int results, std::string& error);

  private:
    lua_State* m_pState;
};
