#include "tools/pack_writer.h"
#include "platform/ascii.h"

#include "core/group_file.h"
#include "core/split_string.h"
#include "platform/checksum.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

struct CPackWriter::tEntry
{
    std::string m_Name;
    std::string m_Data;     // the content when added from memory
    std::string m_HostPath; // else the file it is read from when the pack is written
    std::uint64_t m_Size = 0;
};

struct CPackWriter::tFolder
{
    std::string m_Name;
    std::vector<tEntry> m_Files;
    std::vector<std::unique_ptr<tFolder>> m_Folders;
};

namespace
{

constexpr std::uint64_t kMaxPackSize = 0xFFFFFFFFull;

bool CheckName(const std::string& name, std::string& error)
{
    if (name.empty() || name == "." || name == "..")
        error = "\"" + name + "\" cannot be a name in a pack";
    else if (name.size() > CGroupFile::kMaxNameLength)
        error = "\"" + name + "\" is longer than " + std::to_string(CGroupFile::kMaxNameLength) + " bytes";
    else if (std::any_of(name.begin(), name.end(),
                         [](char c)
                         {
                             return static_cast<unsigned char>(c) < 0x20 ||
                                    static_cast<unsigned char>(c) > 0x7E || c == '\\' || c == '/';
                         }))
        error = "\"" + name + "\" holds a byte a pack name cannot hold (separators, control or non-ASCII)";
    else
        return true;
    return false;
}

void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char(v >> (8 * i));
}

void PutName(std::string& out, const std::string& name)
{
    PutU32(out, std::uint32_t(name.size()));
    out += name;
}

// Entries in a stable order, so the same folder always gives the same pack.
template <class T> std::vector<const T*> Sorted(const std::vector<T>& items)
{
    std::vector<const T*> out;
    for (const T& i : items)
        out.push_back(&i);
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return a->m_Name < b->m_Name; });
    return out;
}

template <class T> std::vector<const T*> Sorted(const std::vector<std::unique_ptr<T>>& items)
{
    std::vector<const T*> out;
    for (const auto& i : items)
        out.push_back(i.get());
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return a->m_Name < b->m_Name; });
    return out;
}

} // namespace

CPackWriter::CPackWriter() : m_pRoot(std::make_unique<tFolder>()) {}
CPackWriter::~CPackWriter() = default;

bool CPackWriter::Add(const std::string& packPath, std::string data, const std::string& hostPath,
                      std::uint64_t size, std::string& error)
{
    std::vector<std::string> pieces;
    SplitString(packPath, "\\/", pieces);
    if (pieces.empty())
    {
        error = "\"" + packPath + "\" names no file";
        return false;
    }
    if (pieces.size() - 1 > std::size_t(CGroupFile::kMaxDepth))
    {
        error = packPath + ": folders nested deeper than " + std::to_string(CGroupFile::kMaxDepth);
        return false;
    }
    for (const std::string& p : pieces)
        if (!CheckName(p, error))
        {
            error = packPath + ": " + error;
            return false;
        }
    if (size == 0)
    {
        error = packPath + ": empty files cannot be read from a pack";
        return false;
    }
    if (m_DataSize + size > kMaxPackSize)
    {
        error = packPath + ": the pack would be larger than 4 GiB";
        return false;
    }

    auto collides = [&](const tFolder& f, const std::string& name, bool asFolder, tFolder** existing)
    {
        const std::string low = plat::LowerAscii(name);
        for (const tEntry& e : f.m_Files)
            if (plat::LowerAscii(e.m_Name) == low)
                return true;
        for (const auto& d : f.m_Folders)
            if (plat::LowerAscii(d->m_Name) == low)
            {
                if (asFolder && d->m_Name == name)
                {
                    *existing = d.get();
                    return false;
                }
                return true;
            }
        return false;
    };

    tFolder* folder = m_pRoot.get();
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
    {
        tFolder* existing = nullptr;
        if (collides(*folder, pieces[i], true, &existing))
        {
            error = packPath + ": \"" + pieces[i] + "\" collides with another name regardless of case";
            return false;
        }
        if (!existing)
        {
            folder->m_Folders.push_back(std::make_unique<tFolder>());
            existing = folder->m_Folders.back().get();
            existing->m_Name = pieces[i];
        }
        folder = existing;
    }
    tFolder* unused = nullptr;
    if (collides(*folder, pieces.back(), false, &unused))
    {
        error = packPath + ": \"" + pieces.back() + "\" collides with another name regardless of case";
        return false;
    }
    folder->m_Files.push_back({pieces.back(), std::move(data), hostPath, size});
    m_DataSize += size;
    return true;
}

bool CPackWriter::AddFile(const std::string& packPath, std::string data, std::string& error)
{
    const std::uint64_t size = data.size();
    return Add(packPath, std::move(data), std::string(), size, error);
}

bool CPackWriter::AddHostFolder(const std::string& hostFolder, const std::string& packPrefix,
                                std::string& error)
{
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (const auto& e : fs::directory_iterator(hostFolder, ec))
        entries.push_back(e);
    if (ec)
    {
        error = hostFolder + ": " + ec.message();
        return false;
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& e : entries)
    {
        const std::string name = e.path().filename().string();
        const std::string packPath = packPrefix.empty() ? name : packPrefix + "/" + name;
        if (e.is_directory(ec))
        {
            if (!CheckName(name, error))
            {
                error = packPath + ": " + error;
                return false;
            }
            if (!AddHostFolder(e.path().string(), packPath, error))
                return false;
        }
        else if (e.is_regular_file(ec))
        {
            if (!Add(packPath, std::string(), e.path().string(), e.file_size(ec), error))
                return false;
        }
        else
        {
            error = e.path().string() + ": not a regular file or folder";
            return false;
        }
    }
    return true;
}

bool CPackWriter::AddFolder(const std::string& hostFolder, std::string& error)
{
    if (!fs::is_directory(hostFolder))
    {
        error = hostFolder + ": not a folder";
        return false;
    }
    return AddHostFolder(hostFolder, std::string(), error);
}

bool CPackWriter::Write(const std::string& hostPath, std::string& error) const
{
    // Directory size first: the data offsets follow it. The root has one record more, the
    // checksums', whose data come after every entry's.
    const std::string sumsName = CGroupFile::kChecksumEntryName;
    std::uint64_t directorySize = 4 + sumsName.size() + 8;
    std::vector<const tEntry*> order;
    auto measure = [&](auto&& self, const tFolder& f) -> void
    {
        directorySize += 4 + f.m_Name.size() + 4 + 4;
        for (const tEntry* e : Sorted(f.m_Files))
        {
            directorySize += 4 + e->m_Name.size() + 8;
            order.push_back(e);
        }
        for (const tFolder* d : Sorted(f.m_Folders))
            self(self, *d);
    };
    measure(measure, *m_pRoot);
    // The directory's sum, one an entry, their count, their own sum and the magic.
    const std::uint64_t sumsSize = 4 + 4 * std::uint64_t(order.size()) + 4 + 4 + 8;
    if (4 + directorySize + m_DataSize + sumsSize > kMaxPackSize)
    {
        error = "the pack would be larger than 4 GiB";
        return false;
    }

    std::string header;
    PutU32(header, CGroupFile::kVersion);
    std::uint64_t offset = 4 + directorySize;
    auto emit = [&](auto&& self, const tFolder& f) -> void
    {
        PutName(header, f.m_Name);
        const auto files = Sorted(f.m_Files);
        const bool root = &f == m_pRoot.get();
        PutU32(header, std::uint32_t(files.size() + (root ? 1 : 0)));
        if (root)
        {
            PutName(header, sumsName);
            PutU32(header, std::uint32_t(4 + directorySize + m_DataSize));
            PutU32(header, std::uint32_t(sumsSize));
        }
        for (const tEntry* e : files)
        {
            PutName(header, e->m_Name);
            PutU32(header, std::uint32_t(offset));
            PutU32(header, std::uint32_t(e->m_Size));
            offset += e->m_Size;
        }
        const auto folders = Sorted(f.m_Folders);
        PutU32(header, std::uint32_t(folders.size()));
        for (const tFolder* d : folders)
            self(self, *d);
    };
    emit(emit, *m_pRoot);

    const std::string temp = hostPath + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out)
    {
        error = temp + ": cannot be created";
        return false;
    }
    std::string sums;
    PutU32(sums, plat::Crc32(0, header.data(), header.size()));
    bool ok = std::fwrite(header.data(), 1, header.size(), out) == header.size();
    for (const tEntry* e : order)
    {
        if (!ok)
            break;
        if (e->m_HostPath.empty())
        {
            PutU32(sums, plat::Crc32(0, e->m_Data.data(), e->m_Data.size()));
            ok = std::fwrite(e->m_Data.data(), 1, e->m_Data.size(), out) == e->m_Data.size();
            continue;
        }
        std::FILE* in = std::fopen(e->m_HostPath.c_str(), "rb");
        std::uint64_t copied = 0;
        std::uint32_t crc = 0;
        char buffer[65536];
        for (std::size_t n; in && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        {
            copied += n;
            crc = plat::Crc32(crc, buffer, n);
            ok = ok && std::fwrite(buffer, 1, n, out) == n;
        }
        if (in)
            std::fclose(in);
        if (!in || copied != e->m_Size)
        {
            error = e->m_HostPath + ": cannot be read, or it changed while the pack was written";
            ok = false;
        }
        PutU32(sums, crc);
    }
    PutU32(sums, std::uint32_t(order.size()));
    PutU32(sums, plat::Crc32(0, sums.data(), sums.size()));
    sums.append(CGroupFile::kChecksumMagic, 8);
    ok = ok && std::fwrite(sums.data(), 1, sums.size(), out) == sums.size();
    ok = ok && std::fflush(out) == 0 && fsync(fileno(out)) == 0;
    ok = (std::fclose(out) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), hostPath.c_str()) == 0;
    if (!ok)
    {
        if (error.empty())
            error = hostPath + ": cannot be written";
        std::remove(temp.c_str());
    }
    return ok;
}
