// The system's OpenGL and EGL drivers keep allocations for the life of the process that leak
// checkers report as leaks (they never free them). Allocations made on this thread while a
// ThirdPartyAllocations object lives are left out of the leak report; without the leak checker
// it does nothing. Platform-internal: wrap only calls into SDL and the GL driver.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZEPHON_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEPHON_LEAK_CHECKER 1
#endif
#endif

#ifdef ZEPHON_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace plat
{

class ThirdPartyAllocations
{
  public:
#ifdef ZEPHON_LEAK_CHECKER
    ThirdPartyAllocations()
    {
        __lsan_disable();
    }
    ~ThirdPartyAllocations()
    {
        __lsan_enable();
    }
#else
    // User-provided, so that an object that does nothing is no "unused variable".
    ThirdPartyAllocations() {}
    ~ThirdPartyAllocations() {}
#endif
    ThirdPartyAllocations(const ThirdPartyAllocations&) = delete;
    ThirdPartyAllocations& operator=(const ThirdPartyAllocations&) = delete;
};

} // namespace plat
