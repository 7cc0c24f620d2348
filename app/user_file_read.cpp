#include "app/user_file_read.h"

#include "app/failed_save.h"
#include "app/xml_version.h"
#include "core/file_functions.h"
#include "core/user_notice.h"
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "core/xml_cache.h"
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "platform/host_paths.h"
#include "platform/terminal_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// What a look at a per-user file found before it is read.
enum class eFound
{
    Missing,
    Readable,
    NoFile,     // not a regular file, or too large: refused as a damaged one is
    Unreadable, // there, but the system refuses to open it
};

// What stands at `stored`, opened (without waiting on a pipe) and closed again; `why` says what is
// wrong with one that is no file to read (in words that follow its name) or the system's reason
// it cannot be opened.
eFound LookAt(const std::string& stored, std::string& why)
{
    plat::ReadRefusal refusal = plat::ReadRefusal::None;
    errno = ENOENT; // also what a path on no drive is
    if (std::FILE* file = plat::OpenFile(stored, "rb", &refusal))
    {
        std::fclose(file);
        return eFound::Readable;
    }
    const int error = errno;
    if (refusal == plat::ReadRefusal::NotRegular)
        why = "is not a regular file";
    else if (refusal == plat::ReadRefusal::TooLarge)
        why = "is larger than the " + std::to_string(plat::kMaxReadFileSize >> 20) + " MB the game reads";
    else if (error == ENOENT || error == ENOTDIR)
        return eFound::Missing; // none yet (a first start), a link to nothing, or no folder for it
    else
    {
        why = std::strerror(error);
        return eFound::Unreadable;
    }
    return eFound::NoFile;
}

// Why a readable file was refused: one that decodes but carries another "Version" is of another
// version; anything else is damaged.
std::string WhyRefused(const std::string& stored)
{
    std::vector<std::uint8_t> bytes;
    if (ReadWholeFile(stored, bytes) && !bytes.empty())
    {
        const std::unique_ptr<enXml> tree(CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size()));
        if (tree && !CheckXmlVersion(*tree))
            return "is of another version";
    }
    return "is damaged";
}

bool SameFile(std::string a, std::string b)
{
    NormalisePath(a);
    NormalisePath(b);
    return a == b;
}

std::string BaseName(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

std::vector<std::string>& ScreenNotices()
{
    static std::vector<std::string> notices;
    return notices;
}

// Said once for `subject`; kept for the screen when the kind is shown there.
void Say(const tUserFileKind& kind, const std::string& subject, const std::string& text)
{
    if (SayToUserOnce(subject, text) && kind.onScreen)
        ScreenNotices().push_back(text);
}

} // namespace

std::string StoredXmlPath(const std::string& path)
{
    const std::string full = MakeFullPath(path);
    return full.size() >= 3 ? full.substr(0, full.size() - 3) + "lbm" : full;
}

bool ReadUserFile(const std::string& relative, const tUserFileKind& kind,
                  const std::function<bool(const std::string& path)>& read)
{
    const std::string userFile = JoinPath(GetUserFolder(), relative);
    const std::string exeFile = JoinPath(GetExeFolder(), relative);
    const std::string stored = StoredXmlPath(userFile);
    // Either may be missing by design (a first start has no file of its own): only one that is
    // there is read, so a missing one writes no failure into the log.
    std::string why;
    const eFound found = LookAt(stored, why);
    if (found == eFound::Readable && read(userFile))
        return true;
    // The file the program writes, refused, is kept aside before anything can write over it.
    std::string keptAs;
    if (found == eFound::Readable || found == eFound::NoFile)
    {
        if (found == eFound::Readable)
            why = WhyRefused(stored);
        keptAs = plat::KeepFileAside(stored);
        CXmlCache::Instance()->Remove(userFile);
    }
    // Without a per-user folder the file the program writes is the executable folder's own, and
    // there is nothing else to read.
    const bool fromExe =
        !SameFile(stored, StoredXmlPath(exeFile)) && CXmlCache::Instance()->Exists(exeFile) && read(exeFile);
    const std::string instead = fromExe ? "the copy that came with the game" : kind.instead;
    // The path as it is on disk: the notices show it (every byte findable) as they say it, and a
    // save refused for the file looks at this very path for the copy it keeps.
    std::string host;
    if (!plat::ToHostPath(stored, host))
        host = stored;
    if (found == eFound::Unreadable)
        SayUserFileLeftAsItIs(kind, host, "cannot be read: " + why,
                              "it could not be read at the start (" + why + ")", instead);
    else if (found != eFound::Missing && keptAs.empty())
        SayUserFileLeftAsItIs(kind, host, why + " and could not be moved aside",
                              "it " + why + " and could not be moved aside", instead);
    else if (found != eFound::Missing)
        SayUserFileKeptAside(kind, host, why, keptAs, instead);
    return fromExe;
}

void SayUserFileKeptAside(const tUserFileKind& kind, const std::string& hostPath, const std::string& why,
                          const std::string& keptAs, const std::string& instead)
{
    // Each copy kept is said: the subject is the kept copy.
    Say(kind, hostPath + keptAs,
        std::string("the ") + kind.what + " \"" + hostPath + "\" " + why + "; it was kept as \"" +
            BaseName(hostPath) + keptAs + "\" and the game starts with " + instead + ".");
}

void SayUserFileLeftAsItIs(const tUserFileKind& kind, const std::string& hostPath, const std::string& why,
                           const std::string& cause, const std::string& instead)
{
    KeepFileUnwritten(hostPath, cause);
    Say(kind, hostPath,
        std::string("the ") + kind.what + " \"" + hostPath + "\" " + why +
            "; it is left as it is, the game starts with " + instead +
            " and saves nothing over it in this run.");
}

std::string TakeUserFileNoticesForScreen()
{
    std::string text;
    for (std::string notice : ScreenNotices())
    {
        notice[0] = static_cast<char>(notice[0] - 'a' + 'A'); // "the ..." begins a sentence
        // Every character and byte of the paths shown, as the fatal box shows them: one the box's
        // encoding lacks ("Пётр") as the bytes of its UTF-8 ("\xD0\x9F"), a byte that is no UTF-8
        // as "\xFF", so that the folder named is the one on disk.
        text += (text.empty() ? "" : "\n\n") + plat::Utf8ToCp1252Shown(plat::TerminalText(notice));
    }
    ScreenNotices().clear();
    return text;
}
