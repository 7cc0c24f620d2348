// Damaged copies of the game's own media for the tests of what is said about them: the files as
// the data step staged them for the pack (`data-stage/pack/` of the build, ZEPHON_BUILD_DIR of the
// test program), the ways a file is damaged, and the check that standard error said one line of it.
#pragma once

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The game's own copy of `path` ("Textures/Balls.png").
inline std::string StagedGameFile(const std::string& path)
{
    std::ifstream in(std::filesystem::path(ZEPHON_BUILD_DIR) / "data-stage/pack" / path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << path;
    return bytes;
}

enum class Damage
{
    Cut,          // the second half lost
    Empty,        // nothing left
    Flipped,      // one bit in the middle, as FlipBitInPackEntry flips it in a pack
    FlippedCount, // one bit of the first number of a text X file's mesh (its vertex count)
    Garbage,      // another file's text in its place
    Folder,       // a folder where the file was
    // X files that read as a model of no mesh: the text file's header line alone; a binary
    // file's header alone; the text file cut in the middle of the comment that opens it.
    HeaderOnly,
    BinaryHeaderOnly,
    CutInComment,
};

// Puts `whole` damaged at `path` of the folder.
inline void PutDamaged(const TempFolder& folder, const std::string& path, const std::string& whole,
                       Damage damage)
{
    std::string bytes = whole;
    switch (damage)
    {
    case Damage::Cut:
        bytes.resize(bytes.size() / 2);
        break;
    case Damage::Empty:
        bytes.clear();
        break;
    case Damage::Flipped:
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
        break;
    case Damage::FlippedCount:
    {
        const std::size_t count = bytes.find_first_of("0123456789", bytes.find('{', bytes.find("Mesh")));
        ASSERT_NE(count, std::string::npos);
        bytes[count] = static_cast<char>(bytes[count] ^ 0x01);
        break;
    }
    case Damage::Garbage:
        bytes = "<html><body>Not Found</body></html>\n";
        break;
    case Damage::Folder:
        std::filesystem::create_directories(folder.Path() / path);
        return;
    case Damage::HeaderOnly:
        bytes.resize(bytes.find('\n') + 1);
        break;
    case Damage::BinaryHeaderOnly:
        bytes = "xof 0302bin 0032";
        break;
    case Damage::CutInComment:
    {
        const std::size_t comment = bytes.find("//");
        ASSERT_NE(comment, std::string::npos);
        bytes.resize(comment + (bytes.find('\n', comment) - comment) / 2);
        break;
    }
    }
    folder.WriteFile(path, bytes);
}

// Whether `said` (what standard error took meanwhile) is one line, "zephon: " + `begins` ... `ends`.
inline testing::AssertionResult SaidOnce(const std::string& said, const std::string& begins,
                                         const std::string& ends)
{
    const std::string start = "zephon: " + begins, end = ends + "\n";
    if (said.rfind(start, 0) != 0 || said.find('\n') != said.size() - 1 ||
        said.size() < start.size() + end.size() ||
        said.compare(said.size() - end.size(), end.size(), end) != 0)
        return testing::AssertionFailure() << "not one line \"" << start << "..." << ends << "\":\n" << said;
    return testing::AssertionSuccess();
}
