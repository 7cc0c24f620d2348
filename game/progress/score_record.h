// The record a score post carries and its encoding: the fields in decimal text between 0x7F
// separators, every byte passed through a fixed substitution of the printable bytes 32..127
// (a permutation, so a server can invert it), a check character appended, and the result
// percent-encoded for the query of a URL.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Replacement of byte b (32..127) is kScoreSubstitution[b - 32]; the inverse maps it back.
extern const std::array<std::uint8_t, 96> kScoreSubstitution;
extern const std::array<std::uint8_t, 96> kScoreSubstitutionInverse;

// Score, separator, a space, separator, name, separator, level, and, unless the publisher ID is
// -1, a separator and the publisher ID.
std::string ScoreRecord(int score, const std::string& name, int level, int publisherId);

// The substituted record with its check character ((sum of the substituted bytes) % 192 + 32);
// false when a byte lies outside 32..127.
bool SubstituteScoreRecord(const std::string& record, std::string& out);

// ASCII digits and letters as they are; every other byte "%" and its value in upper-case hex.
std::string PercentEncodeScoreRecord(const std::string& bytes);
