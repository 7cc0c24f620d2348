// Text bound for a terminal (standard error): every byte of it can be found again, and a line
// stays one line. Bytes that form UTF-8 stay as they are; a byte that does not (a path in another
// encoding, such as "dir\xFF\xFEname") is shown as "\xFF", and a control character as "\n",
// "\r", "\t" or "\x1B", so that an echoed word or file name never breaks the line that names it
// nor drops what would let the user find the file.
#pragma once

#include <string>
#include <string_view>

namespace plat
{

std::string TerminalText(std::string_view text);

} // namespace plat
