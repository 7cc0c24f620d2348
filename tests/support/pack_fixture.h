// Fixtures for documents on disk: compact binary bytes of inline text XML, and a log started in
// the temporary executable folder so tests can read what was logged.
#pragma once

#include "tests/support/temp_folder.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The .lbm bytes of an inline text-XML document.
std::string LbmFromText(std::string_view xml);
// Writes a pack with the tools' pack writer; `files` are {pack path, content}.
void WritePack(const std::string& hostPath, const std::vector<std::pair<std::string, std::string>>& files);

// The text XML of a level a player can move on: a row of four plain cells in the middle of the
// screen, every other cell a hole.
std::string PlayableLevelText();

// Flips one bit in the middle of the data of the pack entry `path` ("Scenes/Game.lbm", any case,
// '/' or '\\'), as a disk or a copy that damaged it would, in a pack made without checksums (a
// checked one loses them first, as StripPackChecksums does): the pack opens, and the entry's
// damage is left for what reads it to find. False when the pack has no such entry.
bool FlipBitInPackEntry(std::string& pack, const std::string& path);
// Rewrites the data of the pack entry `path` in a pack made without checksums (as above) by
// `edit`, which is given the entry's bytes and keeps their count: an entry that reads as
// something else, which the pack's open cannot tell. False when the pack has no such entry or
// the count changed.
bool EditPackEntry(std::string& pack, const std::string& path, const std::function<void(std::string&)>& edit);
// The same flip with the pack's checksums kept: its open finds the damage and refuses the pack.
bool FlipBitInCheckedPackEntry(std::string& pack, const std::string& path);
// Takes a checked pack's checksums out (their record and their data, the other entries' offsets
// moved to match), leaving the pack an older maker would have written; false when it had none.
bool StripPackChecksums(std::string& pack);

// Starts the debug log (at `level`) in the executable folder of `exe` and reads it back.
class LogCapture
{
  public:
    LogCapture(const TempFolder& exe, int level);
    ~LogCapture();
    std::string Text() const;
    int Count(const std::string& needle) const;

  private:
    const TempFolder& m_Exe;
};
