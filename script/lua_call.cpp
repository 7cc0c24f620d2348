#include "script/lua_call.h"

#include <cstdlib>
#include <cxxabi.h>

namespace script
{

std::string TypeName(const luabind::type_id& type)
{
    const std::string mangled = type.name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return name;
}

} // namespace script
