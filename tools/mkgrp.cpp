// mkgrp OUT.grp FOLDER: packs a folder tree into a pack file, with its checksums.
// mkgrp --list PACK: lists a pack's files (size and path) through the engine's own reader, which
// checks the pack whole against its checksums first, and says whether it had any.
#include "core/group_file.h"
#include "platform/host_paths.h"
#include "tools/pack_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace
{

void List(const CGroupFile::tDirectory& dir, const std::string& prefix, unsigned& files,
          unsigned long long& bytes)
{
    for (const CGroupFile::tFile& f : dir.m_Files)
    {
        std::printf("%12u  %s%s\n", f.m_Size, prefix.c_str(), f.m_Name.c_str());
        ++files;
        bytes += f.m_Size;
    }
    for (const CGroupFile::tDirectory* d = dir.m_pFirstChild; d; d = d->m_pNextSibling)
        List(*d, prefix + d->m_Name.GetText() + "\\", files, bytes);
}

int ListPack(const char* pack)
{
    std::error_code ec;
    const std::string host = std::filesystem::absolute(pack, ec).string();
    CGroupFile* group = CGroupFile::Instance();
    if (ec || !std::filesystem::is_regular_file(host))
    {
        std::fprintf(stderr, "%s: error: not a readable pack: it is missing or not a regular file\n", pack);
        return 1;
    }
    if (!group->Open(plat::ToEnginePath(host)))
    {
        std::fprintf(stderr, "%s: error: not a readable pack: it %s\n", pack, group->GetOpenError().c_str());
        return 1;
    }
    unsigned files = 0;
    unsigned long long bytes = 0;
    List(group->GetRoot(), std::string(), files, bytes);
    std::printf("%u files, %llu bytes, %s\n", files, bytes,
                group->IsChecked() ? "checked: every byte matches its checksums"
                                   : "unchecked: made without checksums");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0)
        return ListPack(argv[2]);
    if (argc != 3 || argv[1][0] == '-')
    {
        std::fprintf(stderr, "usage: mkgrp OUT.grp FOLDER\n       mkgrp --list PACK\n");
        return 2;
    }
    CPackWriter writer;
    std::string error;
    if (!writer.AddFolder(argv[2], error) || !writer.Write(argv[1], error))
    {
        std::fprintf(stderr, "mkgrp: error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
