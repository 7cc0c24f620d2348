// Writes pack files in the format the engine's pack reader reads: version 1, the directory tree
// (names, offsets, sizes), then the file data in directory order, then the checksums (a CRC-32
// of the directory and of each file) that the reader checks the pack against. Refused: names the reader
// cannot hold (empty, over-long, with separators, control or non-ASCII bytes), names colliding
// in one folder regardless of case, empty files, folders nested deeper than the reader accepts
// and packs over 4 GiB.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPackWriter
{
  public:
    CPackWriter();
    ~CPackWriter();

    // Adds a file from memory at a pack path such as "Scenes/Game.lbm" ('/' or '\').
    bool AddFile(const std::string& packPath, std::string data, std::string& error);
    // Adds every regular file below a host folder, keeping its folder structure.
    bool AddFolder(const std::string& hostFolder, std::string& error);
    // Writes the pack to a host path: a temporary file beside it, flushed and renamed over.
    bool Write(const std::string& hostPath, std::string& error) const;

  private:
    struct tEntry;
    struct tFolder;

    bool Add(const std::string& packPath, std::string data, const std::string& hostPath, std::uint64_t size,
             std::string& error);
    bool AddHostFolder(const std::string& hostFolder, const std::string& packPrefix, std::string& error);

    std::unique_ptr<tFolder> m_pRoot;
    std::uint64_t m_DataSize = 0;
};
