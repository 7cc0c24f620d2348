// Reading one value of an ini file ("[Section]" lines and "key=value" pairs), as the data's
// Internet-shortcut and picture-list files need it. Section and key names match without regard
// to ASCII case; values are trimmed of blanks and lose one pair of surrounding double quotes;
// lines starting with ';' are comments; CRLF and LF both end a line. A missing, binary or huge
// file, section or key gives the default.
#pragma once

#include <cstddef>
#include <string>

// The longest value returned, in characters (longer values are cut).
constexpr std::size_t kPrivateProfileMaxValue = 259;
// Files larger than this many bytes are not read.
constexpr std::size_t kPrivateProfileMaxFile = 1024 * 1024;

// The value of `key` in `section` of the file at the engine path `path`, or `defaultValue`.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& path);
// The same over the file's bytes (the parser alone).
std::string GetPrivateProfileStringFromText(const std::string& section, const std::string& key,
                                            const std::string& defaultValue, const std::string& text);
