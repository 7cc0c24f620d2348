// Test-only X file encoders: the binary twin of a text X file (same objects, 32- or 64-bit
// floats) and the compressed twin of a text or binary one, so the reader's three encodings are
// checked against the same fixtures.
#pragma once

#include <string>

// The text file's tokens in the binary encoding: names, strings, GUIDs, runs of integers and of
// floats as lists, templates with their member keywords.
std::string XBinaryFromText(const std::string& text, int floatBits = 32);
// The file's body compressed in blocks of at most `blockSize` bytes, each deflated with the
// output before it as its dictionary; the header says "tzip" or "bzip".
std::string XCompressed(const std::string& file, std::size_t blockSize = 32768);
