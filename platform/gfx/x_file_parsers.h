// The two token grammars of the X file reader (internal to x_file*.cpp): the text form and the
// binary form of an X file's body, each filling the document's top-level objects.
#pragma once

#include "platform/gfx/x_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace gfx::xfile
{

bool ParseText(const std::uint8_t* data, std::size_t size, XFileDocument& document, std::string& error);
bool ParseBinary(const std::uint8_t* data, std::size_t size, std::uint32_t floatBits, XFileDocument& document,
                 std::string& error);

} // namespace gfx::xfile
