// Every per-user file the program writes, damaged in every way a player's disk can damage it:
// each refused file is kept aside under a name of its own (".bad", then ".bad.1", ...; an earlier
// copy is never replaced) with a log line naming it, the defaults are used, and the next save
// writes a new file beside the kept ones. A settings file that is there but cannot be read is
// left untouched. Without a per-user folder the files live beside the executable and are kept
// aside there too.
#include "app/game_global_options.h"
#include "app/registry_key.h"
#include "app/xml_version.h"
#include "core/xml_cache.h"
#include "tests/game/game_test_fixture.h"
#include "tests/support/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace
{

namespace fs = std::filesystem;

// One kind of per-user file: where it lies, how the program reads and writes it, what the log
// calls it, and a whole file of it of the given version.
struct FileKind
{
    const char* name;
    const char* relative; // under the per-user folder
    const char* logged;   // the log line's words for it
    std::function<void()> load;
    std::function<void()> save;
    std::function<std::string(int version)> document;
};

class UserFilesTest : public GameTest
{
  protected:
    UserFilesTest()
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        Options()->iDebugInfoLevel = 1;
    }
    ~UserFilesTest() override
    {
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
        unsetenv("XDG_CONFIG_HOME");
    }

    // The compact binary form of a document with this root, version and one value.
    std::string Document(const char* root, int version) const
    {
        enXml doc(root);
        doc.SetIntAttribute("Version", version);
        doc.AddChild("Profile")->SetStringAttribute("Name", "Old");
        CreateFolder("Z:\\Scratch");
        EXPECT_TRUE(doc.SaveToFile("Z:\\Scratch\\Doc.xml"));
        return exe.ReadFile("Scratch/Doc.lbm");
    }
    // The log lines that hold both texts.
    int LinesWith(const std::string& a, const std::string& b) const
    {
        int n = 0;
        std::istringstream text(log.Text());
        for (std::string line; std::getline(text, line);)
            n += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        return n;
    }

    std::vector<FileKind> Kinds()
    {
        return {
            {"options", "Options.lbm", "the options file \"", [] { Options()->Load(); },
             [] { Options()->Save(); }, [this](int version) { return Document("Options", version); }},
            {"profiles", "Profiles/Profiles.lbm", "the profiles file \"", [] { Game()->LoadProfiles(); },
             [] { Game()->SaveProfiles(); }, [this](int version) { return Document("Profiles", version); }},
            {"high scores", "HighScores/HighScores.lbm", "the high-score file \"", [] { Game()->LoadHighScores(); },
             [] { Game()->SaveHighScores(); }, [this](int version) { return Document("HighScores", version); }},
        };
    }

    TempFolder config; // $XDG_CONFIG_HOME
};

} // namespace

TEST_F(UserFilesTest, EveryRefusedFileIsKeptAsideAndNoEarlierCopyIsReplaced)
{
    struct Damage
    {
        const char* what;
        std::function<std::string(const FileKind&)> bytes;
    };
    const Damage damages[] = {
        {"garbage", [](const FileKind&) { return std::string("not a compact binary document"); }},
        {"cut short", [](const FileKind& k) { return k.document(1).substr(0, 9); }},
        {"another version", [](const FileKind& k) { return k.document(2); }},
        {"empty", [](const FileKind&) { return std::string(); }},
    };
    for (const FileKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        const std::string user = std::string("User/") + kind.relative;
        // One after the other, never clearing the kept copies between them.
        int n = 0;
        for (const Damage& damage : damages)
        {
            SCOPED_TRACE(damage.what);
            const std::string bytes = damage.bytes(kind);
            fs::create_directories((exe.Path() / user).parent_path());
            exe.WriteFile(user, bytes);
            CXmlCache::DestroyInstance(); // as at a new start
            kind.load();
            const std::string suffix = n == 0 ? ".bad" : ".bad." + std::to_string(n);
            ASSERT_TRUE(exe.Exists(user + suffix));
            EXPECT_EQ(exe.ReadFile(user + suffix), bytes);
            EXPECT_FALSE(exe.Exists(user));
            EXPECT_EQ(log.Count(kind.logged), n + 1);
            EXPECT_EQ(LinesWith(kind.logged, "it was kept as " + suffix + "."), 1) << log.Text();
            // The close writes a new file; every kept copy stays as it was.
            kind.save();
            EXPECT_TRUE(exe.Exists(user));
            EXPECT_EQ(exe.ReadFile(user + suffix), bytes);
            ++n;
        }
        EXPECT_EQ(exe.ReadFile(user + ".bad"), "not a compact binary document");
    }
}

TEST_F(UserFilesTest, FilesThatAreNoRegularFilesAreNeitherReadNorWaitedFor)
{
    for (const FileKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        const fs::path user = exe.Path() / "User" / kind.relative;
        fs::create_directories(user.parent_path());
        ASSERT_EQ(mkfifo(user.c_str(), 0644), 0); // opened naively, it would block the start
        CXmlCache::DestroyInstance();
        kind.load();
        EXPECT_TRUE(fs::is_fifo(user.string() + ".bad"));
        kind.save();
        EXPECT_TRUE(fs::is_regular_file(user));
    }
    EXPECT_EQ(log.Count("is not a regular file; it is not read."), 3);
}

TEST_F(UserFilesTest, WithoutAPerUserFolderTheFilesBesideTheProgramAreKeptAsideToo)
{
    SetUserFolder(""); // the executable's folder stands in, and the program writes there
    for (const FileKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        fs::create_directories((exe.Path() / kind.relative).parent_path());
        exe.WriteFile(kind.relative, kind.document(2));
        CXmlCache::DestroyInstance();
        kind.load();
        EXPECT_TRUE(exe.Exists(std::string(kind.relative) + ".bad"));
        EXPECT_EQ(exe.ReadFile(std::string(kind.relative) + ".bad"), kind.document(2));
        kind.save();
        EXPECT_TRUE(exe.Exists(kind.relative));
    }
}

TEST_F(UserFilesTest, ADamagedSettingsFileIsKeptAsideAndAnUnreadableOneLeftUntouched)
{
    const std::string settings = "Tarvik Games/Zephon Puzzle/settings.ini";
    const auto openAndClose = []
    {
        CRegistryKey key;
        const bool opened = key.Open();
        if (opened)
            key.SetInt("Width", 1024); // something to write back
        key.Close();
        return opened;
    };
    // Damaged twice: two kept copies.
    for (const char* text : {"Width=800\n\x01 no equals sign\n", "=\n"})
    {
        config.WriteFile(settings, text);
        EXPECT_TRUE(openAndClose());
    }
    EXPECT_EQ(config.ReadFile(settings + ".bad"), "Width=800\n\x01 no equals sign\n");
    EXPECT_EQ(config.ReadFile(settings + ".bad.1"), "=\n");
    EXPECT_EQ(log.Count("settings.ini.bad.1\" and the defaults are used."), 1);
    EXPECT_NE(config.ReadFile(settings).find("Width=1024\n"), std::string::npos);

    // There but not readable: nothing read, nothing written over it, one line each time.
    fs::remove(config.Path() / settings);
    ASSERT_EQ(mkfifo((config.Path() / settings).c_str(), 0644), 0);
    EXPECT_FALSE(openAndClose());
    EXPECT_TRUE(fs::is_fifo(config.Path() / settings));
    fs::remove(config.Path() / settings);
    if (geteuid() != 0) // the superuser reads whatever the permissions say
    {
        config.WriteFile(settings, "Width=640\n");
        fs::permissions(config.Path() / settings, fs::perms::none);
        EXPECT_FALSE(openAndClose());
        fs::permissions(config.Path() / settings, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(config.ReadFile(settings), "Width=640\n");
    }
    EXPECT_GE(log.Count("cannot be read; the defaults are used and nothing is written over it."), 1);
    EXPECT_FALSE(config.Exists(settings + ".bad.2"));
}
