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

// The leak checker's defaults, written once in the file that holds a program's main (the
// environment's ASAN_OPTIONS come on top). The checker follows the dynamic TLS blocks of loaded
// libraries by watching __tls_get_addr and takes a block that starts 16 bytes into a page for one
// with the header an old C library wrote before it: a GL driver block that lands there by chance
// is read as a range from a few kilobytes to a terabyte, and the checker's tracer crashes on it at
// the exit ("Tracer caught signal 11"). Those blocks are heap allocations the checker reaches
// through the thread's own table of them anyway, so the watch is left off.
#ifdef ZEPHON_LEAK_CHECKER
#define ZEPHON_LEAK_CHECKER_DEFAULTS                                                                                   \
    extern "C" const char* __asan_default_options()                                                                    \
    {                                                                                                                  \
        return "intercept_tls_get_addr=0";                                                                             \
    }
#else
#define ZEPHON_LEAK_CHECKER_DEFAULTS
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
