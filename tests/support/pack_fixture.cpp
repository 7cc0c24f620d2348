#include "tests/support/pack_fixture.h"

#include "core/debug_log.h"
#include "core/xml_bml_converter.h"
#include "tests/support/xml_text.h"
#include "tools/pack_writer.h"

#include <gtest/gtest.h>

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
