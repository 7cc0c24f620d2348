// Fuzz target: the ini reader. Any bytes give a value of at most the limit's length or the
// default, never a crash or a read out of bounds.
#include "core/private_profile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"URL", "Image0", "Image1"})
    {
        const std::string value =
            GetPrivateProfileStringFromText(key[0] == 'U' ? "InternetShortcut" : "Images", key, "\x01", text);
        if (value.size() > kPrivateProfileMaxValue)
            std::abort();
    }
    return 0;
}
