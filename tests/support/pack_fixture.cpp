#include "tests/support/pack_fixture.h"

#include "core/debug_log.h"
#include "core/xml_bml_converter.h"
#include "tests/support/xml_text.h"
#include "tools/pack_writer.h"

#include <gtest/gtest.h>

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

// A reader of the pack's directory, written apart from the engine's so that it checks it.
class PackDirectoryWalk
{
  public:
    explicit PackDirectoryWalk(const std::string& pack) : m_Pack(pack) {}

    // The entry's data place, walking the pieces of its path from the root record.
    bool Find(std::vector<std::string> pieces, std::uint32_t& offset, std::uint32_t& size)
    {
        m_At = 4; // after the version
        return Directory(pieces, 0, offset, size);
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
    // Reads a directory record; true once the entry is found inside it.
    bool Directory(const std::vector<std::string>& pieces, std::size_t depth, std::uint32_t& offset,
                   std::uint32_t& size)
    {
        std::string name;
        std::uint32_t files = 0, folders = 0;
        if (!Name(name) || !U32(files))
            return false;
        for (std::uint32_t i = 0; i < files; ++i)
        {
            std::uint32_t at = 0, length = 0;
            if (!Name(name) || !U32(at) || !U32(length))
                return false;
            if (depth + 1 == pieces.size() && name == pieces[depth])
            {
                offset = at;
                size = length;
                return true;
            }
        }
        if (!U32(folders))
            return false;
        for (std::uint32_t i = 0; i < folders; ++i)
        {
            const std::size_t start = m_At;
            std::string folder;
            if (!Name(folder))
                return false;
            m_At = start;
            // Only the folder on the path is looked into; the others are read past.
            if (depth + 1 < pieces.size() && folder == pieces[depth])
                return Directory(pieces, depth + 1, offset, size);
            std::uint32_t ignored = 0;
            Directory({}, 0, ignored, ignored);
        }
        return false;
    }

    const std::string& m_Pack;
    std::size_t m_At = 0;
};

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

bool FlipBitInPackEntry(std::string& pack, const std::string& path)
{
    std::vector<std::string> pieces(1);
    for (const char c : path)
    {
        if (c == '/' || c == '\\')
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    std::uint32_t offset = 0, size = 0;
    if (!PackDirectoryWalk(pack).Find(pieces, offset, size) || size == 0 ||
        std::uint64_t(offset) + size > pack.size())
        return false;
    pack[offset + size / 2] = static_cast<char>(pack[offset + size / 2] ^ 0x10);
    return true;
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
