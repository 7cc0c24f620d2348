// The files a decoder turns into a texture, a model, a sound, music or a film: the loose file
// beside the program first, then the pack's copy, the first place whose contents the decoder
// takes being used. What the user must learn of is said here, in one wording for every kind,
// once a run on standard error and in the debug log: a loose file that is there but damaged or
// cannot be read (and what is used in its place, or what the game does without it), and a pack
// entry that does not decode.
//
// Some media the screen cannot do without (the field's balls, their texture, the texts' fonts):
// they are marked as needed, and one of them that loads from no place is reported through the
// failure handler instead (the application ends the run with its fatal message), naming the
// places it was looked for in and what is wrong with each.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One place a file is taken from.
struct tMediaPlace
{
    bool m_bPacked = false; // the pack's entry, else the loose file
    std::string m_sPath;    // the engine path, of the loose file or of the entry
    // The whole file or entry, for a kind that reads it whole; otherwise empty, and a pack entry
    // is given by where it lies in the pack file (CGroupFile::GetFileName).
    std::vector<std::uint8_t> m_Bytes;
    std::uint32_t m_Offset = 0, m_Size = 0;
};

// A kind of medium: what the game does without it, and which places its decoder takes read whole.
struct tMediaKind
{
    const char* m_pszWithout; // "the sound is not played"
    bool m_bReadLoose;        // a loose file is read whole for the decoder, else it opens it itself
    bool m_bReadPacked;       // likewise a pack entry
};

class CMediaFiles : public tmSingleton<CMediaFiles>
{
  public:
    // Turns a place into the medium: true when it did. On false `why` says what is wrong with
    // the data in words ("PNG: IDAT: CRC error"); left empty it says the place was not tried for
    // a reason of the program's own (no device, no sound system), which is nothing to report.
    using Decoder = std::function<bool(const tMediaPlace& place, std::string& why)>;
    // Gets the sentence that says which needed medium failed and why.
    using FailureHandler = std::function<void(const std::string& message)>;

    // Loads the first of `paths` (full engine paths, in order of preference) that decodes: each
    // as a loose file, then each from the pack. True when one did, its place in `used` when given.
    // Every loose file and entry that is there but refused is said, with what became of the load.
    bool Load(const std::vector<std::string>& paths, const tMediaKind& kind, const Decoder& decode,
              tMediaPlace* used = nullptr);

    // Says once a run that the loose file `path`, which is read only from beside the program (a
    // film), is there but `refused` ("cannot be played") for `why` (empty: it cannot be opened),
    // and what the game does without it. Nothing when the file is not there.
    static void SayLooseRefused(const std::string& path, const char* refused, const std::string& why,
                                const char* without);

    // Marks a medium as needed: `path` relative to the executable's folder, or a folder ending in
    // '\' for every file under it; `what` says what it shows in messages ("the field's balls").
    void Need(const std::string& path, const std::string& what);
    // No medium is needed any more.
    void ClearNeeds();
    // Where a needed medium's failure is said besides the log; none: it is said as any other.
    void SetFailureHandler(FailureHandler handler);

    // A place of the engine path as messages name it: the loose file's host path, or "the copy
    // of Textures\Balls.png in" the pack.
    static std::string NameForMessage(bool packed, const std::string& path);

  private:
    struct tNeed
    {
        std::string m_sPath; // normalised full path
        std::string m_sWhat;
    };
    const tNeed* FindNeed(const std::vector<std::string>& paths) const;

    std::vector<tNeed> m_Needs;
    FailureHandler m_Failure;
};
