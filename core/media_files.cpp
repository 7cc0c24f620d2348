#include "core/media_files.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/group_file.h"
#include "core/looked_for.h"
#include "core/user_notice.h"
#include "platform/ascii.h"
#include "platform/host_paths.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

// A place that was there but not taken: the words that follow its name ("is damaged (...)").
using tRefusal = tRefusedCopy;

std::string Normalised(const std::string& path)
{
    std::string key = MakeFullPath(path);
    NormalisePath(key);
    return key;
}

// Why a loose file that is there could not be opened for reading.
std::string Unopened(plat::ReadRefusal refusal, int error)
{
    if (refusal == plat::ReadRefusal::NotRegular)
        return "cannot be read (it is not a regular file)";
    if (refusal == plat::ReadRefusal::TooLarge)
        return "cannot be read (it is larger than " + std::to_string(plat::kMaxReadFileSize >> 20) + " MB)";
    return std::string("cannot be read (") + std::strerror(error ? error : EIO) + ")";
}

// The loose file at `path` made ready for the decoder: read whole when the kind asks, else only
// opened to see that it can be read and holds something. Empty when it is ready, else why not.
std::string ReadLoose(const std::string& path, bool whole, tMediaPlace& place)
{
    plat::ReadRefusal refusal = plat::ReadRefusal::None;
    errno = 0;
    std::FILE* file = plat::OpenFile(path, "rb", &refusal, whole ? plat::kMaxReadFileSize : UINT64_MAX);
    if (!file)
        return Unopened(refusal, errno);
    std::string why;
    if (whole)
    {
        std::uint8_t chunk[65536];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            place.m_Bytes.insert(place.m_Bytes.end(), chunk, chunk + n);
        if (std::ferror(file))
            why = std::string("cannot be read (") + std::strerror(errno ? errno : EIO) + ")";
        else if (place.m_Bytes.empty())
            why = "is damaged (the file is empty)";
    }
    else if (std::fgetc(file) == EOF)
        why = std::ferror(file) ? std::string("cannot be read (") + std::strerror(errno ? errno : EIO) + ")"
                                : std::string("is damaged (the file is empty)");
    std::fclose(file);
    return why;
}

// The pack's entry made ready likewise.
std::string ReadPacked(const CGroupFile::tFile& entry, bool whole, tMediaPlace& place)
{
    if (entry.m_Size == 0)
        return "is damaged (the entry is empty)";
    CGroupFile* pack = CGroupFile::Instance();
    if (whole ? !pack->ReadFile(place.m_sPath, place.m_Bytes)
              : !pack->GetFileLocation(place.m_sPath, place.m_Offset, place.m_Size))
        return "is damaged (it cannot be read from the data file)";
    return {};
}

// What was used in the place of a refused one.
std::string UsedInstead(const tRefusal& refused, const tMediaPlace& used)
{
    if (used.m_bPacked && Normalised(used.m_sPath) == Normalised(refused.m_sPath))
        return "the copy in " + CGroupFile::Instance()->NameForMessages() + " is used instead";
    return (used.m_bPacked ? PackEntryName(used.m_sPath) + " in " + CGroupFile::Instance()->NameForMessages()
                           : plat::HostPathForMessage(used.m_sPath)) +
           " is used instead";
}

} // namespace

std::string CMediaFiles::NameForMessage(bool packed, const std::string& path)
{
    return packed ? "the copy of " + PackEntryName(path) + " in " + CGroupFile::Instance()->NameForMessages()
                  : plat::HostPathForMessage(path);
}

bool CMediaFiles::Load(const std::vector<std::string>& paths, const tMediaKind& kind, const Decoder& decode,
                       tMediaPlace* used)
{
    std::vector<tRefusal> refusals;
    bool untried = false;
    tMediaPlace place;
    const auto attempt = [&](bool packed, const std::string& path) -> bool
    {
        place = tMediaPlace{packed, path, {}, 0, 0};
        std::string refused;
        if (!packed)
        {
            if (!PathExists(path))
                return false;
            refused = ReadLoose(path, kind.m_bReadLoose, place);
        }
        else
        {
            const CGroupFile::tFile* entry = CGroupFile::Instance()->FindFile(path);
            if (!entry)
                return false;
            refused = ReadPacked(*entry, kind.m_bReadPacked, place);
        }
        std::string why;
        if (refused.empty())
        {
            if (decode(place, why))
                return true;
            if (why.empty())
            {
                untried = true;
                return false;
            }
            refused = "is damaged (" + why + ")";
        }
        refusals.push_back(tRefusal{packed, path, refused});
        return false;
    };
    bool loaded = false;
    for (int packed = 0; packed < 2 && !loaded; ++packed)
        for (std::size_t i = 0; i < paths.size() && !loaded; ++i)
            loaded = attempt(packed != 0, paths[i]);

    const tNeed* need = loaded || untried ? nullptr : FindNeed(paths);
    if (need && m_Failure)
    {
        // The run ends on the fatal message, which names every place: said there, not here too.
        const std::string last = paths.empty() ? std::string() : paths.back();
        const std::string name = PackEntryName(last);
        const std::string places = WhereLookedFor(last, refusals);
        const std::string message = name + " (" + need->m_sWhat + ") cannot be loaded:\n" + places + ".";
        CDebugLog::Instance()->Print(1, "Error! %s", message.c_str());
        m_Failure(message);
    }
    else
        for (const tRefusal& r : refusals)
        {
            const std::string subject =
                r.m_bPacked ? CGroupFile::Instance()->GetFileName() + "|" + Normalised(r.m_sPath)
                            : plat::HostPathForMessage(r.m_sPath);
            SayToUserOnce(subject, NameForMessage(r.m_bPacked, r.m_sPath) + " " + r.m_sRefused + "; " +
                                       (loaded ? UsedInstead(r, place) : std::string(kind.m_pszWithout)) +
                                       ".");
        }
    if (loaded && used)
        *used = std::move(place);
    return loaded;
}

void CMediaFiles::SayLooseRefused(const std::string& path, const char* refused, const std::string& why,
                                  const char* without)
{
    if (!PathExists(path))
        return;
    const std::string name = plat::HostPathForMessage(path);
    SayToUserOnce(name, name + " " + refused + " (" + (why.empty() ? "it cannot be opened" : why) + "); " +
                            without + ".");
}

void CMediaFiles::Need(const std::string& path, const std::string& what)
{
    std::string key = Normalised(path);
    if (!path.empty() && (path.back() == '\\' || path.back() == '/') && key.back() != '\\')
        key += '\\';
    m_Needs.push_back(tNeed{key, what});
}

void CMediaFiles::ClearNeeds()
{
    m_Needs.clear();
}

void CMediaFiles::SetFailureHandler(FailureHandler handler)
{
    m_Failure = std::move(handler);
}

const CMediaFiles::tNeed* CMediaFiles::FindNeed(const std::vector<std::string>& paths) const
{
    for (const std::string& path : paths)
    {
        const std::string key = Normalised(path);
        for (const tNeed& need : m_Needs)
            if (need.m_sPath.back() == '\\' ? key.compare(0, need.m_sPath.size(), need.m_sPath) == 0
                                            : key == need.m_sPath)
                return &need;
    }
    return nullptr;
}
