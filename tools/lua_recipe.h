// Runs a recipe of the data tools: a Lua 5.2 script that describes content (an image, a sound)
// through functions the tool registers. The state is a sandbox: the base, table, string, math
// and bit32 libraries without files, clock or processes; math.random is a seeded generator of
// our own, so the same recipe makes the same bytes everywhere; include() runs further files
// relative to the including file, once each. An instruction budget stops a runaway recipe
// instead of hanging the build. Errors read "file:line: error: message", naming the full file
// and the recipe's line wherever one is known, so build logs and editors can point at it.
#pragma once

#include <string>
#include <vector>

struct lua_Debug;
struct lua_State;

class CLuaRecipe
{
  public:
    // Lua instructions one run may take (its includes count too) before it is stopped.
    static constexpr long long kInstructionBudget = 500'000'000;

    CLuaRecipe();
    ~CLuaRecipe();
    CLuaRecipe(const CLuaRecipe&) = delete;
    CLuaRecipe& operator=(const CLuaRecipe&) = delete;

    // The state, for registering the tool's own functions before a run.
    lua_State* State() const { return m_pState; }

    // Runs the recipe file. On success its first return value is left on the stack (State());
    // on failure the stack is as before and Error() says what and where.
    bool RunFile(const std::string& path);
    // Runs recipe text under a chunk name that stands for its file (tests, generated recipes).
    bool RunText(const std::string& text, const std::string& name);

    // "file:line: error: message" (or "file: error: message") of the last failed run.
    const std::string& Error() const { return m_Error; }
    // Every file the runs have read (the recipes and what they included), in order, once each.
    const std::vector<std::string>& FilesRead() const { return m_FilesRead; }

    // Raises a Lua error from a C function with the position of the Lua line that called it.
    // Never returns.
    static int RaiseError(lua_State* L, const char* message);

    // Writes a make-style dependency file (as ninja reads it) saying that `target` depends on
    // `inputs`. False when it cannot be written.
    static bool WriteDepfile(const std::string& depfile, const std::string& target,
                             const std::vector<std::string>& inputs);

  private:
    static int Include(lua_State* L);
    static void CountHook(lua_State* L, lua_Debug* ar);
    void AddFileRead(const std::string& name);
    bool Run(int loadStatus);

    lua_State* m_pState;
    long long m_BudgetLeft = 0;
    std::string m_Error;
    std::vector<std::string> m_FilesRead;
};
