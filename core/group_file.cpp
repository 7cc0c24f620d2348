#include "core/group_file.h"

#include <cstdint>
#include "platform/ascii.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/split_string.h"
#include "platform/checksum.h"
#include "platform/host_paths.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace
{

bool SameName(const CNameAtom& name, const std::string& piece, std::uint32_t hash)
{
    return name.GetEntry()->m_Hash == hash && name.GetText() == piece;
}

std::uint32_t U32At(const std::uint8_t* b)
{
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

} // namespace

// The open pack's bytes read through a window of 256 KiB: the check walks the file front to back
// entry by entry, most entries smaller than the window, so one read serves many of them and the
// bytes are summed while they are still in the processor's cache.
class CGroupFile::cReadWindow
{
  public:
    explicit cReadWindow(std::FILE* file) : m_Fd(fileno(file)), m_Bytes(256 * 1024) {}

    // Continues `crc` over the bytes [offset, offset + size); false when they cannot be read.
    bool Crc(std::uint64_t offset, std::uint64_t size, std::uint32_t& crc)
    {
        while (size > 0)
        {
            std::size_t available = 0;
            const std::uint8_t* at = At(offset, available);
            if (!at)
                return false;
            const std::size_t n = std::size_t(std::min<std::uint64_t>(size, available));
            crc = plat::Crc32(crc, at, n);
            offset += n;
            size -= n;
        }
        return true;
    }

    bool Read(std::uint64_t offset, std::size_t size, std::uint8_t* out)
    {
        while (size > 0)
        {
            std::size_t available = 0;
            const std::uint8_t* at = At(offset, available);
            if (!at)
                return false;
            const std::size_t n = std::min(size, available);
            std::memcpy(out, at, n);
            out += n;
            offset += n;
            size -= n;
        }
        return true;
    }

  private:
    // The bytes from `offset` on that the window holds, read anew when it does not hold it.
    const std::uint8_t* At(std::uint64_t offset, std::size_t& available)
    {
        if (offset < m_Start || offset >= m_Start + m_Length)
        {
            ssize_t n = -1;
            do
                n = pread(m_Fd, m_Bytes.data(), m_Bytes.size(), off_t(offset));
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return nullptr;
            m_Start = offset;
            m_Length = std::size_t(n);
        }
        available = std::size_t(m_Start + m_Length - offset);
        return m_Bytes.data() + (offset - m_Start);
    }

    int m_Fd;
    std::vector<std::uint8_t> m_Bytes;
    std::uint64_t m_Start = 0;
    std::size_t m_Length = 0;
};

CGroupFile::~CGroupFile()
{
    Close();
}

void CGroupFile::ClearRoot()
{
    while (tDirectory* child = m_Root.m_pFirstChild)
        delete child; // unlinks itself
    m_Root.m_Files.clear();
    m_Root.m_Name = CNameAtom();
}

void CGroupFile::Close()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_PackLength = 0;
    m_DataEnd = 0;
    m_bChecked = false;
    ClearRoot();
}

bool CGroupFile::ReadU32(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, m_pFile) != 4)
        return false;
    value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
            std::uint32_t(b[3]) << 24;
    return true;
}

bool CGroupFile::ReadName(CNameAtom& name, std::string* spelled)
{
    std::uint32_t length = 0;
    if (!ReadU32(length))
        return false;
    if (length == 0)
    {
        name = CNameAtom();
        if (spelled)
            spelled->clear();
        return true;
    }
    if (length > kMaxNameLength)
        return false;
    std::string text(length, '\0');
    if (std::fread(text.data(), 1, length, m_pFile) != length)
        return false;
    if (spelled)
        *spelled = text;
    NormalisePath(text);
    name = CNameAtom(text);
    return true;
}

bool CGroupFile::ReadDirectory(tDirectory& directory, int depth, const std::string& prefix,
                               std::vector<std::string>& paths)
{
    std::string spelled;
    if (depth > kMaxDepth || !ReadName(directory.m_Name, &spelled))
        return false;
    // Named as the pack lists its entries, '\' between folders ("Fonts\AllFonts.lbm").
    const std::string here = depth == 0 ? std::string() : prefix + spelled + "\\";
    // Counts are never used to reserve: a damaged count fails at the first record it lacks.
    // A count cut off by the file's end is damage, as a record cut off is.
    std::uint32_t files = 0;
    if (!ReadU32(files))
        return false;
    for (std::uint32_t i = 0; i < files; ++i)
    {
        tFile file;
        if (!ReadName(file.m_Name, &spelled) || !ReadU32(file.m_Offset) || !ReadU32(file.m_Size))
            return false;
        m_DataEnd = std::max(m_DataEnd, std::uint64_t(file.m_Offset) + file.m_Size);
        directory.m_Files.push_back(file);
        paths.push_back(here + spelled);
    }
    std::uint32_t subdirectories = 0;
    if (!ReadU32(subdirectories))
        return false;
    for (std::uint32_t i = 0; i < subdirectories; ++i)
    {
        auto sub = std::make_unique<tDirectory>();
        if (!ReadDirectory(*sub, depth + 1, here, paths))
            return false;
        directory.AppendChild(sub.release());
    }
    return true;
}

bool CGroupFile::Open(const std::string& fileName)
{
    Close();
    m_FileName = MakeFullPath(fileName);
    m_sOpenError.clear();
    // The pack is read in parts, so it may be larger than a file read whole.
    plat::ReadRefusal refusal = plat::ReadRefusal::None;
    errno = 0;
    m_pFile = plat::OpenFile(m_FileName, "rb", &refusal, UINT64_MAX);
    if (!m_pFile)
    {
        const int error = errno;
        m_sOpenError = refusal == plat::ReadRefusal::NotRegular ? "is not a regular file"
                       : error == ENOENT || error == 0
                           ? "is missing"
                           : std::string("cannot be read: ") + std::strerror(error);
        CDebugLog::Instance()->Print(1, "Failed to open group file %s.", m_FileName.c_str());
        return false;
    }
    // The length of the file opened, whatever happens to the name meanwhile.
    if (fseeko(m_pFile, 0, SEEK_END) == 0)
    {
        const off_t length = ftello(m_pFile);
        m_PackLength = length > 0 ? std::uint64_t(length) : 0;
    }
    std::rewind(m_pFile);

    std::uint32_t version = 0;
    const bool versionRead = ReadU32(version);
    if (!versionRead || version != kVersion)
    {
        m_sOpenError = !versionRead ? std::string("is damaged: it is too short to be a pack")
                                    : "is not a pack of version " + std::to_string(kVersion) +
                                          " (its version reads " + std::to_string(version) + ")";
        CDebugLog::Instance()->Print(1, "Wrong version of the group file %ui. Must be %ui.", version,
                                     kVersion);
        Close();
        return false;
    }
    std::vector<std::string> paths;
    if (!ReadDirectory(m_Root, 0, std::string(), paths))
    {
        m_sOpenError = "is damaged: its directory cannot be read";
        CDebugLog::Instance()->Print(1, "Error in group file! Its directory is damaged: %s",
                                     m_FileName.c_str());
        Close();
        return false;
    }
    // A pack cut short (or a damaged directory) names data the file does not hold: refused
    // whole, or the game would start with pieces of its data missing.
    if (m_DataEnd > m_PackLength)
    {
        m_sOpenError = "is damaged: its directory names data up to byte " + std::to_string(m_DataEnd) +
                       ", past its end at byte " + std::to_string(m_PackLength);
        CDebugLog::Instance()->Print(1, "Error in group file! Its directory names data past its end: %s",
                                     m_FileName.c_str());
        Close();
        return false;
    }
    const off_t directoryEnd = ftello(m_pFile);
    if (directoryEnd <= 0)
    {
        m_sOpenError = std::string("cannot be read: ") + std::strerror(errno);
        Close();
        return false;
    }
    return CheckSums(paths, std::uint64_t(directoryEnd));
}

void CGroupFile::RefuseAsDamaged(const std::string& what)
{
    m_sOpenError = "is damaged: " + what;
    CDebugLog::Instance()->Print(1, "Error in group file! It is damaged: %s: %s", what.c_str(),
                                 m_FileName.c_str());
    Close();
}

bool CGroupFile::FindSums(cReadWindow& window, std::uint64_t& start, std::uint32_t& count) const
{
    // The file's last 16 bytes: the count, the sums' own CRC and the magic.
    constexpr std::uint64_t kTail = 16;
    std::uint8_t tail[kTail];
    if (m_PackLength < 4 + kTail || !window.Read(m_PackLength - kTail, kTail, tail) ||
        std::memcmp(tail + 8, kChecksumMagic, 8) != 0)
        return false;
    count = U32At(tail);
    // The directory's sum, one a counted entry, and the tail, after at least the version.
    const std::uint64_t size = 4 * std::uint64_t(count) + 4 + kTail;
    if (size > m_PackLength - 4)
        return false;
    start = m_PackLength - size;
    std::uint32_t crc = 0;
    return window.Crc(start, size - 12, crc) && crc == U32At(tail + 4);
}

bool CGroupFile::CheckSums(const std::vector<std::string>& paths, std::uint64_t directoryEnd)
{
    cReadWindow window(m_pFile);
    std::string name = kChecksumEntryName;
    NormalisePath(name);
    std::vector<tFile>& rootFiles = m_Root.m_Files;
    const auto record = std::find_if(rootFiles.begin(), rootFiles.end(),
                                     [&name](const tFile& f) { return f.m_Name.GetText() == name; });
    std::uint64_t start = 0;
    std::uint32_t count = 0;
    const bool whole = FindSums(window, start, count);
    if (record == rootFiles.end())
    {
        if (whole)
        {
            // Sums that no record names: the record's name was damaged.
            RefuseAsDamaged("the bytes of its directory differ from those it was made with");
            return false;
        }
        CDebugLog::Instance()->Print(1, "The group file %s carries no checksums: its data are not checked.",
                                     m_FileName.c_str());
        return true;
    }
    if (!whole)
    {
        RefuseAsDamaged("the bytes of its checksums differ from those they were made with");
        return false;
    }

    // The directory first: a damaged one may misplace everything else.
    std::uint8_t stored[4];
    std::uint32_t crc = 0;
    const std::size_t sumsAt = std::size_t(record - rootFiles.begin());
    if (!window.Read(start, 4, stored) || !window.Crc(0, directoryEnd, crc) || crc != U32At(stored) ||
        count != paths.size() - 1 || record->m_Offset != start || record->m_Size != m_PackLength - start)
    {
        RefuseAsDamaged("the bytes of its directory differ from those it was made with");
        return false;
    }
    // The count matches the directory's: the sums are no larger than it.
    std::vector<std::uint8_t> sums(4 * std::size_t(count));
    if (!window.Read(start + 4, sums.size(), sums.data()))
    {
        RefuseAsDamaged("the bytes of its checksums differ from those they were made with");
        return false;
    }

    // The entries in record order, the sums' own left out; the first that differs is named.
    std::size_t index = 0; // into paths, which has every record
    std::size_t summed = 0;
    bool damaged = false;
    auto walk = [&](auto&& self, const tDirectory& directory) -> void
    {
        for (const tFile& f : directory.m_Files)
        {
            if (&f != &rootFiles[sumsAt])
            {
                std::uint32_t entryCrc = 0;
                damaged = !window.Crc(f.m_Offset, f.m_Size, entryCrc) || entryCrc != U32At(&sums[4 * summed]);
                if (damaged)
                    return;
                ++summed;
            }
            ++index;
        }
        for (const tDirectory* d = directory.m_pFirstChild; d && !damaged; d = d->m_pNextSibling)
            self(self, *d);
    };
    walk(walk, m_Root);
    if (damaged)
    {
        RefuseAsDamaged("the bytes of its entry \"" + paths[index] + "\" differ from those it was made with");
        return false;
    }
    rootFiles.erase(rootFiles.begin() + std::ptrdiff_t(sumsAt));
    m_bChecked = true;
    return true;
}

std::string CGroupFile::NameForMessages() const
{
    return m_FileName.empty() ? std::string("the data file")
                              : "the data file " + plat::HostPathForMessage(m_FileName);
}

const CGroupFile::tDirectory* CGroupFile::WalkDirectories(const std::vector<std::string>& pieces,
                                                          std::size_t count) const
{
    const tDirectory* dir = &m_Root;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t hash = HashString(pieces[i]);
        const tDirectory* next = nullptr;
        for (const tDirectory* d = dir->m_pFirstChild; d && !next; d = d->m_pNextSibling)
            if (SameName(d->m_Name, pieces[i], hash))
                next = d;
        if (!next)
            return nullptr;
        dir = next;
    }
    return dir;
}

const CGroupFile::tFile* CGroupFile::FindFile(const std::string& path) const
{
    std::string folder = GetExeFolder();
    std::string p = path;
    NormalisePath(folder);
    NormalisePath(p);
    if (p.size() <= folder.size() || p.compare(0, folder.size(), folder) != 0)
        return nullptr;
    std::vector<std::string> pieces;
    SplitString(p.substr(folder.size()), "\\/", pieces);
    if (pieces.empty())
        return nullptr;
    const tDirectory* dir = WalkDirectories(pieces, pieces.size() - 1);
    if (!dir)
        return nullptr;
    const std::uint32_t hash = HashString(pieces.back());
    for (const tFile& f : dir->m_Files)
        if (SameName(f.m_Name, pieces.back(), hash))
            return &f;
    return nullptr;
}

bool CGroupFile::GetFileLocation(const std::string& path, std::uint32_t& offset, std::uint32_t& size) const
{
    if (!m_pFile)
        return false;
    const tFile* f = FindFile(path);
    if (!f || std::uint64_t(f->m_Offset) + f->m_Size > m_PackLength)
        return false;
    offset = f->m_Offset;
    size = f->m_Size;
    return true;
}

bool CGroupFile::ReadFile(const std::string& path, std::vector<std::uint8_t>& data)
{
    data.clear();
    if (!m_pFile)
        return false;
    const tFile* f = FindFile(path);
    if (!f)
        return false;
    // Checked before anything is allocated: a damaged record must not ask for gigabytes.
    if (f->m_Size == 0 || std::uint64_t(f->m_Offset) + f->m_Size > m_PackLength)
    {
        CDebugLog::Instance()->Print(1,
                                     "Error in group file! Failed to read file %s! (Position %u, size %u).",
                                     path.c_str(), f->m_Offset, f->m_Size);
        return false;
    }
    if (fseeko(m_pFile, off_t(f->m_Offset), SEEK_SET) != 0)
    {
        CDebugLog::Instance()->Print(
            1, "Error in group file! Failed to seek to position %u for reading file %s!", f->m_Offset,
            path.c_str());
        return false;
    }
    data.resize(f->m_Size);
    if (std::fread(data.data(), 1, f->m_Size, m_pFile) != f->m_Size)
    {
        CDebugLog::Instance()->Print(1,
                                     "Error in group file! Failed to read file %s! (Position %u, size %u).",
                                     path.c_str(), f->m_Offset, f->m_Size);
        data.clear();
        return false;
    }
    return true;
}

void CGroupFile::ListDirectoryFiles(std::vector<std::string>& list, const tDirectory& directory,
                                    const std::string& folder, const std::string& extension, bool recursive)
{
    const std::string prefix = (!folder.empty() && folder.back() == '\\') ? folder : folder + '\\';
    for (const tFile& f : directory.m_Files)
    {
        const std::string& name = f.m_Name.GetText();
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && plat::EqualsNoCaseAscii(name.substr(dot), extension))
            list.push_back(prefix + name);
    }
    if (!recursive)
        return;
    for (const tDirectory* d = directory.m_pFirstChild; d; d = d->m_pNextSibling)
        ListDirectoryFiles(list, *d, prefix + d->m_Name.GetText(), extension, recursive);
}

void CGroupFile::ListFiles(std::vector<std::string>& list, std::string folder, const std::string& mask,
                           bool recursive) const
{
    std::string extension;
    if (plat::EqualsNoCaseAscii(mask, "*.x"))
        extension = ".x";
    else if (plat::EqualsNoCaseAscii(mask, "*.lbm"))
        extension = ".lbm";
    else
        return;
    const std::string exe = GetExeFolder();
    if (folder.size() < exe.size() || folder.compare(0, exe.size(), exe) != 0)
        return;
    std::vector<std::string> pieces;
    std::string rest = folder.substr(exe.size());
    NormalisePath(rest);
    SplitString(rest, "\\/", pieces);
    const tDirectory* dir = WalkDirectories(pieces, pieces.size());
    if (!dir)
        return;
    NormalisePath(folder);
    ListDirectoryFiles(list, *dir, folder, extension, recursive);
}
