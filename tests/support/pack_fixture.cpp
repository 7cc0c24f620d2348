#include "tests/support/pack_fixture.h"

#include "core/debug_log.h"
#include "core/group_file.h"
#include "core/xml_bml_converter.h"
#include "tests/support/xml_text.h"
#include "tools/pack_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

std::string LbmFromText(std::string_view xml)
{
    auto root = XmlFromText(xml);
    if (!root)
        return std::string();
    const std::vector<std::uint8_t>* bytes = CXmlBmlConverter::XmlToBml(*root, true);
    EXPECT_NE(bytes, nullptr);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

void WritePack(const std::string& hostPath, const std::vector<std::pair<std::string, std::string>>& files)
{
    CPackWriter writer;
    std::string error;
    for (const auto& [path, content] : files)
        ASSERT_TRUE(writer.AddFile(path, content, error)) << error;
    ASSERT_TRUE(writer.Write(hostPath, error)) << error;
}

namespace
{

// A file record of a pack's directory: its path (lower case, '/' between folders), its depth,
// where the record lies and where its offset field lies, and the data place it names.
struct PackRecord
{
    std::string path;
    int depth = 0;
    std::size_t recordAt = 0, recordSize = 0, offsetAt = 0;
    std::uint32_t offset = 0, size = 0;
};

// A reader of the pack's directory, written apart from the engine's so that it checks it.
class PackDirectoryWalk
{
  public:
    explicit PackDirectoryWalk(const std::string& pack) : m_Pack(pack) {}

    // Every file record in directory order; false when the directory cannot be read.
    bool Records(std::vector<PackRecord>& records, std::size_t& rootCountAt)
    {
        m_At = 4; // after the version
        return Directory(std::string(), 0, records, rootCountAt);
    }

  private:
    bool U32(std::uint32_t& value)
    {
        if (m_At + 4 > m_Pack.size())
            return false;
        value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(m_Pack[m_At + i]);
        m_At += 4;
        return true;
    }
    bool Name(std::string& name)
    {
        std::uint32_t length = 0;
        if (!U32(length) || m_At + length > m_Pack.size())
            return false;
        name = m_Pack.substr(m_At, length);
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_At += length;
        return true;
    }
    bool Directory(const std::string& prefix, int depth, std::vector<PackRecord>& records,
                   std::size_t& countAt)
    {
        std::string name;
        std::uint32_t files = 0, folders = 0;
        if (!Name(name))
            return false;
        const std::string here = depth == 0 ? std::string() : prefix + name + "/";
        countAt = m_At;
        if (!U32(files))
            return false;
        for (std::uint32_t i = 0; i < files; ++i)
        {
            PackRecord r;
            r.depth = depth;
            r.recordAt = m_At;
            if (!Name(name))
                return false;
            r.path = here + name;
            r.offsetAt = m_At;
            if (!U32(r.offset) || !U32(r.size))
                return false;
            r.recordSize = m_At - r.recordAt;
            records.push_back(r);
        }
        if (!U32(folders))
            return false;
        for (std::uint32_t i = 0; i < folders; ++i)
        {
            std::size_t ignored = 0;
            if (!Directory(here, depth + 1, records, ignored))
                return false;
        }
        return true;
    }

    const std::string& m_Pack;
    std::size_t m_At = 0;
};

void PutU32At(std::string& pack, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        pack[at + i] = static_cast<char>(value >> (8 * i));
}

// The record of the entry `path` (any case, '/' or '\\'), its data within the pack; null when
// there is none.
const PackRecord* FindEntry(const std::string& pack, const std::string& path,
                            std::vector<PackRecord>& records)
{
    std::string wanted;
    for (const char c : path)
        wanted += c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::size_t rootCountAt = 0;
    if (!PackDirectoryWalk(pack).Records(records, rootCountAt))
        return nullptr;
    const auto entry = std::find_if(records.begin(), records.end(),
                                    [&wanted](const PackRecord& r)
                                    { return r.path == wanted && r.path != CGroupFile::kChecksumEntryName; });
    if (entry == records.end() || std::uint64_t(entry->offset) + entry->size > pack.size())
        return nullptr;
    return &*entry;
}

// Flips one bit in the middle of the entry's data, checksums or not.
bool FlipBitInData(std::string& pack, const std::string& path)
{
    std::vector<PackRecord> records;
    const PackRecord* entry = FindEntry(pack, path, records);
    if (!entry || entry->size == 0)
        return false;
    const std::size_t at = entry->offset + entry->size / 2;
    pack[at] = static_cast<char>(pack[at] ^ 0x10);
    return true;
}

} // namespace

std::string PlayableLevelText()
{
    std::string rows;
    for (int i = 0; i < 16; ++i)
        rows += "<Row/>";
    rows += "<Row>";
    for (int i = 0; i < 20; ++i)
        rows += i < 16 ? "<Cell/>" : "<Cell iColor=\"0\"/>";
    return "<Level>" + rows + "</Row></Level>";
}

bool StripPackChecksums(std::string& pack)
{
    std::vector<PackRecord> records;
    std::size_t rootCountAt = 0;
    if (!PackDirectoryWalk(pack).Records(records, rootCountAt))
        return false;
    const auto sums = std::find_if(records.begin(), records.end(),
                                   [](const PackRecord& r)
                                   { return r.depth == 0 && r.path == CGroupFile::kChecksumEntryName; });
    if (sums == records.end() || std::uint64_t(sums->offset) + sums->size > pack.size())
        return false;
    // Every other entry's data move back by the record taken out, and those after the sums' data
    // (the maker puts none there) by those too.
    for (const PackRecord& r : records)
        if (&r != &*sums)
            PutU32At(pack, r.offsetAt,
                     static_cast<std::uint32_t>(r.offset - sums->recordSize -
                                                (r.offset > sums->offset ? sums->size : 0)));
    std::uint32_t rootFiles = 0;
    for (int i = 3; i >= 0; --i)
        rootFiles = rootFiles << 8 | static_cast<unsigned char>(pack[rootCountAt + i]);
    PutU32At(pack, rootCountAt, rootFiles - 1);
    pack.erase(sums->offset, sums->size);
    pack.erase(sums->recordAt, sums->recordSize);
    return true;
}

bool FlipBitInPackEntry(std::string& pack, const std::string& path)
{
    StripPackChecksums(pack);
    return FlipBitInData(pack, path);
}

bool EditPackEntry(std::string& pack, const std::string& path, const std::function<void(std::string&)>& edit)
{
    StripPackChecksums(pack);
    std::vector<PackRecord> records;
    const PackRecord* entry = FindEntry(pack, path, records);
    if (!entry)
        return false;
    std::string data = pack.substr(entry->offset, entry->size);
    edit(data);
    if (data.size() != entry->size)
        return false;
    pack.replace(entry->offset, entry->size, data);
    return true;
}

bool FlipBitInCheckedPackEntry(std::string& pack, const std::string& path)
{
    return FlipBitInData(pack, path);
}

LogCapture::LogCapture(const TempFolder& exe, int level) : m_Exe(exe)
{
    CDebugLog::DestroyInstance();
    CDebugLog::Instance()->Init();
    CDebugLog::Instance()->SetLevel(level);
}

LogCapture::~LogCapture()
{
    CDebugLog::DestroyInstance();
}

std::string LogCapture::Text() const
{
    return m_Exe.Exists("DebugLogs/Debug0000.log") ? m_Exe.ReadFile("DebugLogs/Debug0000.log") : "";
}

int LogCapture::Count(const std::string& needle) const
{
    const std::string text = Text();
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}
