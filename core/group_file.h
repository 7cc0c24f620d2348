// The pack file: the game's data in one file beside the executable ("ZephonPuzzle.grp"). Its
// directory tree is read into memory once and the file stays open for the run; lookups take a
// full path under the executable's folder, in any letter case and with either separator.
//
// Format (integers u32 little-endian, no padding): version (1), the root directory record, then
// file data at the offsets the file records give. A directory record is its name (length +
// bytes), the file count and file records {name, offset, size}, then the subdirectory count and
// subdirectory records. A damaged pack is refused whole: a directory that cannot be read, or
// one that names data past the file's end (a pack cut short); nothing is allocated before it is
// known to fit.
#pragma once

#include "core/name_atom.h"
#include "core/singleton.h"
#include "core/tree.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CGroupFile : public tmSingleton<CGroupFile>
{
  public:
    static constexpr std::uint32_t kVersion = 1;
    // Longest name of a file or directory (the pack writer refuses longer ones).
    static constexpr std::uint32_t kMaxNameLength = 259;
    // Deepest directory nesting accepted; far beyond any real data tree.
    static constexpr int kMaxDepth = 64;

    struct tFile
    {
        CNameAtom m_Name;
        std::uint32_t m_Offset = 0;
        std::uint32_t m_Size = 0;
    };

    class tDirectory : public tmTree<tDirectory>
    {
      public:
        ~tDirectory() override = default;
        CNameAtom m_Name;
        std::vector<tFile> m_Files; // in record order
    };

    CGroupFile() = default;
    ~CGroupFile();

    // Opens the pack (a name made absolute against the executable's folder) and reads its
    // directory. A pack already open is closed first.
    bool Open(const std::string& fileName);
    // What was wrong with the pack the last Open refused, as the rest of a sentence that begins
    // with its name ("is missing", "is not a pack of version 1 ..."); empty after a good Open.
    const std::string& GetOpenError() const { return m_sOpenError; }
    // Closes the pack and forgets its directory.
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    const tFile* FindFile(const std::string& path) const;
    // The whole entry; false (data empty) when there is no pack, no such entry, or it cannot
    // be read.
    bool ReadFile(const std::string& path, std::vector<std::uint8_t>& data);
    // Where an entry lies inside the pack file, without reading it.
    bool GetFileLocation(const std::string& path, std::uint32_t& offset, std::uint32_t& size) const;
    // Appends the paths of the entries under `folder` whose extension is the mask's; only the
    // masks "*.x" and "*.lbm" (any case) list anything.
    void ListFiles(std::vector<std::string>& list, std::string folder, const std::string& mask,
                   bool recursive) const;
    static void ListDirectoryFiles(std::vector<std::string>& list, const tDirectory& directory,
                                   const std::string& folder, const std::string& extension, bool recursive);

    const tDirectory& GetRoot() const { return m_Root; }
    // The full path of the open pack (music streams open it themselves).
    const std::string& GetFileName() const { return m_FileName; }

  private:
    bool ReadDirectory(tDirectory& directory, int depth);
    bool ReadName(CNameAtom& name);
    bool ReadU32(std::uint32_t& value);
    // The directory of the pieces of `relative` (split at either separator); null when one is
    // missing.
    const tDirectory* WalkDirectories(const std::vector<std::string>& pieces, std::size_t count) const;
    void ClearRoot();

    tDirectory m_Root;
    std::string m_FileName;
    std::string m_sOpenError;
    std::FILE* m_pFile = nullptr;
    std::uint64_t m_PackLength = 0;
    std::uint64_t m_DataEnd = 0; // the farthest end of an entry's data the directory names
};
