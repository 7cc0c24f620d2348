#include "core/file_functions.h"
#include "platform/ascii.h"

#include "core/debug_log.h"
#include "core/split_string.h"
#include "platform/find_file.h"
#include "platform/host_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

std::string g_ExeFolder;
std::string g_UserFolder;

bool HasDrive(const std::string& p) { return p.size() >= 2 && p[1] == ':'; }

bool IsBareDrive(const std::string& p) { return p.size() == 2 && p[1] == ':'; }

std::string JoinPieces(const std::vector<std::string>& pieces)
{
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        if (i)
            out += '\\';
        out += pieces[i];
    }
    return out;
}

} // namespace

std::string GetExeFolder()
{
    if (g_ExeFolder.empty())
        g_ExeFolder = "Z:\\";
    return g_ExeFolder;
}

std::string GetUserFolder() { return g_UserFolder.empty() ? GetExeFolder() : g_UserFolder; }

void SetUserFolder(const std::string& folder) { g_UserFolder = folder; }

std::FILE* OpenFileForReading(const std::string& path, std::string* why)
{
    plat::ReadRefusal refusal = plat::ReadRefusal::None;
    errno = 0;
    std::FILE* f = plat::OpenFile(path, "rb", &refusal);
    const int error = errno;
    const unsigned largest = static_cast<unsigned>(plat::kMaxReadFileSize >> 20);
    if (refusal == plat::ReadRefusal::NotRegular)
        CDebugLog::Instance()->Print(1, "Error: \"%s\" is not a regular file; it is not read.", path.c_str());
    else if (refusal == plat::ReadRefusal::TooLarge)
        CDebugLog::Instance()->Print(1, "Error: \"%s\" is larger than %u MB; it is not read.", path.c_str(),
                                     largest);
    if (!f && why)
        *why = refusal == plat::ReadRefusal::NotRegular ? std::string("it is not a regular file")
               : refusal == plat::ReadRefusal::TooLarge
                   ? "it is larger than " + std::to_string(largest) + " MB"
               : error != 0 ? std::string(std::strerror(error))
                            : std::string("it is not there");
    return f;
}

bool PathExists(const std::string& path)
{
    if (IsBareDrive(path))
        return true;
    std::string p = path;
    if (!p.empty() && p.back() == '\\')
        p.pop_back();
    if (IsBareDrive(p))
        return true;
    if (p.empty())
        return false;
    plat::FileSearch search;
    return search.First(p);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    const bool folderEnds = !folder.empty() && folder.back() == '\\';
    const bool nameBegins = !name.empty() && name.front() == '\\';
    if (folderEnds && nameBegins)
        return folder + name.substr(1);
    return folderEnds || nameBegins ? folder + name : folder + '\\' + name;
}

std::string MakeFullPath(const std::string& fileName, const char* base)
{
    if (base)
    {
        std::string b = base;
        size_t slash = b.rfind('\\');
        std::string folder = (b.find('.') != std::string::npos && slash != std::string::npos)
                                 ? b.substr(0, slash)
                                 : b;
        return JoinPath(folder, fileName);
    }
    if (HasDrive(fileName))
        return fileName;
    // The executable's folder ends in '\' already: one separator, so paths in the log read right.
    return JoinPath(GetExeFolder(), fileName);
}

std::string ResolveRelativePath(const std::string& path, const std::string& basePath)
{
    if (HasDrive(path))
        return path;
    if (path.empty() || path[0] == '.')
    {
        std::vector<std::string> pieces;
        SplitString(path, "\\/", pieces);
        if (pieces.empty())
            return std::string();
        std::vector<std::string> base;
        size_t first = 0;
        if (pieces[0] == ".")
        {
            first = 1;
            SplitString(GetExeFolder(), "\\/", base);
        }
        else
        {
            SplitString(basePath, "\\/", base);
            bool endsInSep = !basePath.empty() && (basePath.back() == '\\' || basePath.back() == '/');
            if (!endsInSep && !base.empty())
                base.pop_back();
        }
        while (first < pieces.size() && pieces[first] == "..")
        {
            ++first;
            if (base.size() > 1)
                base.pop_back();
        }
        base.insert(base.end(), pieces.begin() + long(first), pieces.end());
        return JoinPieces(base);
    }
    size_t sep = basePath.find_last_of("\\/");
    if (sep == std::string::npos)
        return path;
    return basePath.substr(0, sep + 1) + path;
}

void NormalisePath(std::string& path)
{
    std::string out;
    out.reserve(path.size());
    size_t i = (!path.empty() && path[0] == '\\') ? 1 : 0;
    for (; i < path.size(); ++i)
    {
        char c = plat::LowerAscii(path[i]);
        if (c == '/')
            c = '\\';
        if (c == '\\' && !out.empty() && out.back() == '\\')
            continue;
        out += c;
    }
    path = std::move(out);
}

std::int64_t GetFileModTime(const std::string& path)
{
    plat::FileSearch search;
    return search.First(path) ? search.Current().modTime : 0;
}

bool CreateFolder(const std::string& path) { return plat::MakeFolder(path); }

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, bool* opened, std::string* why)
{
    bytes.clear();
    std::FILE* f = OpenFileForReading(path, why); // regular files of a sane size only
    if (opened)
        *opened = f != nullptr;
    if (!f)
        return false;
    std::uint8_t chunk[65536];
    errno = 0;
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    const int error = errno;
    std::fclose(f);
    if (failed && why)
        *why = error != 0 ? std::strerror(error) : "it could not be read to its end";
    return !failed;
}
