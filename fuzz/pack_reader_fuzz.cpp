// Fuzz target: the pack-file reader. The bytes are written as a pack in a temporary program
// folder and opened; every entry found is looked up and read, and the listings are taken. Any
// bytes must open or be refused, a pack that opens names no data past its end, and every read
// must succeed within the file or fail cleanly. A pack with checksums (a seed has them) is read
// whole and compared at its open, through the sums' own bounds and counts; one without (the
// other seed) reaches the reads of its entries.
#include "core/group_file.h"
#include "platform/host_paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

std::string g_Folder;

std::size_t g_Size = 0; // the pack's length

void Visit(CGroupFile& pack, const CGroupFile::tDirectory& dir, const std::string& path, int& budget)
{
    for (const CGroupFile::tFile& f : dir.m_Files)
    {
        if (std::uint64_t(f.m_Offset) + f.m_Size > g_Size)
            std::abort();
        if (--budget < 0)
            return;
        std::vector<std::uint8_t> data;
        const std::string full = path + f.m_Name.GetText();
        if (pack.ReadFile(full, data) && data.size() != f.m_Size && pack.FindFile(full) == &f)
            std::abort();
    }
    for (const CGroupFile::tDirectory* d = dir.m_pFirstChild; d; d = d->m_pNextSibling)
        Visit(pack, *d, path + d->m_Name.GetText() + "\\", budget);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader opens its pack by name, so every input is written to a file first. On a disk
    // file system, truncating and rewriting that file makes each close write it out (ext4 does
    // so after a truncate), which took most of the run: the folder is made in memory-backed
    // /dev/shm when there is one.
    std::string folder = "/dev/shm/zephon-fuzz-XXXXXX";
    if (!mkdtemp(folder.data()))
    {
        folder = "/tmp/zephon-fuzz-XXXXXX";
        if (!mkdtemp(folder.data()))
            std::abort();
    }
    g_Folder = folder;
    plat::SetExeFolderOverride(g_Folder);
    std::atexit(
        []
        {
            std::remove((g_Folder + "/pack.grp").c_str());
            rmdir(g_Folder.c_str());
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen((g_Folder + "/pack.grp").c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    g_Size = size;

    CGroupFile pack;
    if (!pack.Open("pack.grp"))
        return 0;
    int budget = 64;
    Visit(pack, pack.GetRoot(), "Z:\\", budget);
    std::vector<std::string> list;
    pack.ListFiles(list, "Z:\\", "*.lbm", true);
    pack.ListFiles(list, "Z:\\", "*.x", true);
    return 0;
}
