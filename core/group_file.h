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
//
// Checksums: the pack maker adds a root file record named kChecksumEntryName, a name no data
// file can have (it holds a separator: the maker refuses one in a name, and every lookup splits
// at them). Its data, the last of the file, are u32s: the CRC-32 of the pack's bytes from its
// start to its directory's end (this record included: its name, offset and size do not depend on
// the sums), the CRC-32 of each other entry's data in directory order (a directory's files, then
// its subdirectories in turn), their count, the CRC-32 of those bytes, then the 8 bytes of
// kChecksumMagic. Open reads such a pack whole once and refuses it when a byte does not match,
// naming the first damaged part (its directory, an entry, or the sums themselves); the record is
// then hidden from lookups and listings. A pack without that record (made before the maker wrote
// one) opens unchecked, which the log says once; one whose file ends in a whole set of sums that
// no record names lost that record's name to damage, and is refused as damaged.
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
    // The root record of a checked pack's sums, and the bytes their data end with.
    static constexpr const char* kChecksumEntryName = "checksums/crc32";
    static constexpr char kChecksumMagic[9] = "PACKCRC1";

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
    // with its name ("is missing", "is not a pack of version 1 ..."; a damaged pack's begins
    // "is damaged: "); empty after a good Open.
    const std::string& GetOpenError() const { return m_sOpenError; }
    // Whether the open pack carried checksums, all of which matched.
    bool IsChecked() const { return m_bChecked; }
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
    // The pack as messages name it: "the data file /games/zephon/ZephonPuzzle.grp" (its host
    // path, every byte shown), or "the data file" before one was opened.
    std::string NameForMessages() const;

  private:
    class cReadWindow;

    // Reads a directory record; `paths` gets each file record's path as the pack spells it
    // ("Fonts\AllFonts.lbm", as mkgrp --list lists it), in record order, for the checksums' messages.
    bool ReadDirectory(tDirectory& directory, int depth, const std::string& prefix,
                       std::vector<std::string>& paths);
    bool ReadName(CNameAtom& name, std::string* spelled = nullptr);
    // Checks a pack whose directory was read (up to `directoryEnd`) against its sums; false with
    // the open error set when a part of it does not match.
    bool CheckSums(const std::vector<std::string>& paths, std::uint64_t directoryEnd);
    // Whether the file ends in a whole set of sums (their own CRC matches): where they start
    // and how many entries they cover.
    bool FindSums(cReadWindow& window, std::uint64_t& start, std::uint32_t& count) const;
    // Refuses the open pack as damaged in `what` ("its directory", ...).
    void RefuseAsDamaged(const std::string& what);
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
    bool m_bChecked = false;
};
