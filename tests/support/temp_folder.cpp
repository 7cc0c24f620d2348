#include "tests/support/temp_folder.h"

#include "core/group_file.h"
#include "core/localisation.h"
#include "core/xml_cache.h"
#include "platform/host_paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempFolder::TempFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "zephon-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_Path = tmpl;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

void TempFolder::WriteFile(const std::string& relative, const std::string& content) const
{
    std::filesystem::path p = m_Path / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string TempFolder::ReadFile(const std::string& relative) const
{
    std::ifstream in(m_Path / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempFolder::Exists(const std::string& relative) const { return std::filesystem::exists(m_Path / relative); }

namespace
{

// What the process read from the executable's folder: the cached documents (kept by their "Z:\"
// path, which names another folder now), the pack and the translations. The cache forgets its
// documents without freeing them: a reader may still hold a tree it read from the last folder.
void ForgetWhatWasReadFromTheExeFolder()
{
    CXmlCache::Instance()->RemoveAll();
    CGroupFile::DestroyInstance();
    CLocalisation::DestroyInstance();
}

} // namespace

TempExeFolder::TempExeFolder()
{
    ForgetWhatWasReadFromTheExeFolder();
    plat::SetExeFolderOverride(Path().string());
}

TempExeFolder::~TempExeFolder()
{
    ForgetWhatWasReadFromTheExeFolder();
    plat::SetExeFolderOverride("");
}

std::vector<std::string> LogMessages(const std::filesystem::path& logFile)
{
    std::ifstream in(logFile);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
    {
        std::size_t colon = l.find("): ");
        lines.push_back(colon == std::string::npos ? l : l.substr(colon + 3));
    }
    return lines;
}
