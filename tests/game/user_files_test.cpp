// Every per-user file the program writes, damaged in every way a player's disk can damage it:
// each refused file is kept aside under a name of its own (".bad", then ".bad.1", ...; an earlier
// copy is never replaced) and said once on standard error with the file, why, the name it was kept
// under and what the game starts with instead; the players' and the high-score files are also
// kept for the screen. The next save writes a new file beside the kept ones. A file the system
// will not let the program read (no permission, also for the superuser here) is left as it is,
// said, and no save of the run writes over it: each refused save is said as a failed one. Without
// a per-user folder the files live beside the executable and are kept aside there too.
#include "app/failed_save.h"
#include "app/game_global_options.h"
#include "app/registry_key.h"
#include "app/user_file_read.h"
#include "core/user_notice.h"
#include "core/xml_cache.h"
#include "platform/settings_store.h"
#include "tests/game/game_test_fixture.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace
{

namespace fs = std::filesystem;

// One kind of per-user file: where it lies, how the program reads and writes it, what is said
// of it, and a whole file of it of the given version.
struct FileKind
{
    const char* name;
    const char* relative; // under the per-user folder
    const char* what;     // as the notices name it
    const char* instead;  // what the game starts with without it
    bool onScreen;
    std::function<void()> load;
    std::function<void()> save;
    std::function<std::string(int version)> document;
};

// One way a file is damaged: `make` puts it at a host path (given a whole file of its kind);
// `kept` checks what was kept aside.
struct Damage
{
    const char* what;
    const char* why; // as said
    std::function<void(const fs::path& at, const std::string& whole)> make;
    std::function<void(const fs::path& kept, const std::string& whole)> kept;
};

void Write(const fs::path& at, const std::string& bytes)
{
    std::ofstream(at, std::ios::binary) << bytes;
}

std::string Read(const fs::path& at)
{
    std::ifstream in(at, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A damage that writes bytes made from the whole file, and finds them kept.
Damage Bytes(const char* what, const char* why, std::function<std::string(const std::string&)> bytes)
{
    return {what, why, [bytes](const fs::path& at, const std::string& whole) { Write(at, bytes(whole)); },
            [bytes](const fs::path& kept, const std::string& whole) { EXPECT_EQ(Read(kept), bytes(whole)); }};
}

// The damages of a file of any kind: what is not a regular file, or too large to be one.
std::vector<Damage> NoFileDamages()
{
    return {
        {"a named pipe", "is not a regular file", // opened naively, it would block the start
         [](const fs::path& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
         [](const fs::path& kept, const std::string&) { EXPECT_TRUE(fs::is_fifo(kept)); }},
        {"a link to /dev/zero", "is not a regular file", // read naively, it would never end
         [](const fs::path& at, const std::string&) { fs::create_symlink("/dev/zero", at); },
         [](const fs::path& kept, const std::string&)
         {
             EXPECT_TRUE(fs::is_symlink(kept));
             EXPECT_EQ(fs::read_symlink(kept), "/dev/zero");
         }},
        {"too large", "is larger than the 64 MB the game reads",
         [](const fs::path& at, const std::string& whole)
         {
             Write(at, whole);
             fs::resize_file(at, (std::uintmax_t(64) << 20) + 1); // sparse: takes no room
         },
         [](const fs::path& kept, const std::string&)
         { EXPECT_EQ(fs::file_size(kept), (std::uintmax_t(64) << 20) + 1); }},
    };
}

class UserFilesTest : public GameTest
{
  protected:
    UserFilesTest()
    {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        Options()->iDebugInfoLevel = 1;
        ForgetFailedSaves();
        TakeUserFileNoticesForScreen();
    }
    ~UserFilesTest() override
    {
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
        unsetenv("XDG_CONFIG_HOME");
        ForgetFailedSaves();
        TakeUserFileNoticesForScreen();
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
            {"options", "Options.lbm", "options file", "the default options", false,
             [] { Options()->Load(); }, [] { Options()->Save(); },
             [this](int version) { return Document("Options", version); }},
            {"profiles", "Profiles/Profiles.lbm", "profiles file", "no players", true,
             [] { Game()->LoadProfiles(); }, [] { Game()->SaveProfiles(); },
             [this](int version) { return Document("Profiles", version); }},
            {"high scores", "HighScores/HighScores.lbm", "high-score file", "an empty high-score table", true,
             [] { Game()->LoadHighScores(); }, [] { Game()->SaveHighScores(); },
             [this](int version) { return Document("HighScores", version); }},
        };
    }

    // A new start: what was said before is said again, and every document is read again.
    static void NewStart()
    {
        ForgetSaidToUser();
        CXmlCache::DestroyInstance();
    }

    TempFolder config; // $XDG_CONFIG_HOME
};

} // namespace

TEST_F(UserFilesTest, EveryRefusedFileIsKeptAsideAndSaidOnceWithWhyWhereAndWhatTheGameStartsWith)
{
    std::vector<Damage> damages = {
        Bytes("garbage", "is damaged", [](const std::string&) { return "not a compact binary document"; }),
        Bytes("cut short", "is damaged",
              [](const std::string& whole) { return whole.substr(0, whole.size() / 2); }),
        Bytes("a bit flipped", "is damaged",
              [](const std::string& whole)
              {
                  std::string flipped = whole;
                  flipped[0] = static_cast<char>(flipped[0] ^ 0x80); // the root's name now runs past the end
                  return flipped;
              }),
        Bytes("empty", "is damaged", [](const std::string&) { return std::string(); }),
        {"another version", "is of another version", nullptr, nullptr},
    };
    for (Damage& d : NoFileDamages())
        damages.push_back(d);
    for (const FileKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        const fs::path user = exe.Path() / "User" / kind.relative;
        fs::create_directories(user.parent_path());
        // One after the other, never clearing the kept copies between them.
        int n = 0;
        for (const Damage& damage : damages)
        {
            SCOPED_TRACE(damage.what);
            const std::string whole = kind.document(1);
            fs::remove(user); // the file the last close wrote
            if (damage.make)
                damage.make(user, whole);
            else
                Write(user, kind.document(2));
            NewStart();
            testing::internal::CaptureStderr();
            kind.load();
            const std::string said = testing::internal::GetCapturedStderr();
            const std::string suffix = n == 0 ? ".bad" : ".bad." + std::to_string(n);
            const std::string keptName = user.filename().string() + suffix;
            const std::string line = "the " + std::string(kind.what) + " \"" + user.string() + "\" " +
                                     damage.why + "; it was kept as \"" + keptName +
                                     "\" and the game starts with " + kind.instead + ".";
            EXPECT_EQ(said, "zephon: " + line + "\n");
            EXPECT_EQ(LinesWith(line, ""), 1) << "logged as said";
            const fs::path kept = user.string() + suffix;
            ASSERT_TRUE(fs::exists(fs::symlink_status(kept)));
            if (damage.kept)
                damage.kept(kept, whole);
            else
                EXPECT_EQ(Read(kept), kind.document(2));
            EXPECT_FALSE(fs::exists(fs::symlink_status(user)));
            // The players' own files are said on the screen too, once the window shows it.
            const std::string onScreen = TakeUserFileNoticesForScreen();
            EXPECT_EQ(onScreen, kind.onScreen ? "T" + line.substr(1) : "");
            // The close writes a new file; every kept copy stays as it was.
            kind.save();
            EXPECT_TRUE(fs::is_regular_file(user));
            EXPECT_TRUE(fs::exists(fs::symlink_status(kept)));
            ++n;
        }
        EXPECT_EQ(exe.ReadFile(std::string("User/") + kind.relative + ".bad"),
                  "not a compact binary document");
    }
    EXPECT_FALSE(AnySaveFailed());
}

TEST_F(UserFilesTest, AFileTheSystemWillNotLetBeReadIsLeftAsItIsSaidAndNeverSavedOver)
{
    // Mode 000: refused to any user, and here to the superuser too.
    const std::string settings = "Tarvik Games/Zephon Puzzle/settings.ini";
    const fs::path settingsPath = config.Path() / settings;
    std::vector<FileKind> kinds = Kinds();
    // The settings as the start reads them and the close writes them.
    kinds.push_back({"settings", nullptr, "settings file", "the default window settings", false,
                     []
                     {
                         CRegistryKey key;
                         if (key.Open())
                             key.CloseUnwritten();
                     },
                     []
                     {
                         CRegistryKey key;
                         if (key.Open())
                             key.SetInt("Width", 1024);
                         else
                             SaveRefusedForKeptHostFile("settings file", plat::SettingsFileHost());
                     },
                     nullptr});
    for (const FileKind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        const fs::path file = kind.relative ? exe.Path() / "User" / kind.relative : settingsPath;
        const std::string whole = kind.document ? kind.document(1) : "Width=640\n";
        fs::create_directories(file.parent_path());
        Write(file, whole);
        fs::permissions(file, fs::perms::none);
        NewStart();
        std::string said;
        {
            NoPermissionOverrides asAnyUser;
            testing::internal::CaptureStderr();
            kind.load();
            kind.save(); // as the close does
            kind.save(); // said once
            said = testing::internal::GetCapturedStderr();
        }
        const std::string head = "zephon: the " + std::string(kind.what) + " \"" + file.string() + "\" ";
        const std::string line =
            "cannot be read: Permission denied; it is left as it is, the game starts with " +
            std::string(kind.instead) + " and saves nothing over it in this run.";
        EXPECT_EQ(said,
                  head + line + "\n" + head +
                      "could not be saved: it could not be read at the start (Permission denied); the copy "
                      "saved before is kept.\n");
        EXPECT_EQ(TakeUserFileNoticesForScreen(), kind.onScreen ? "T" + (head + line).substr(9) : "");
        EXPECT_TRUE(AnySaveFailed()) << "the run ends as one whose save failed";
        EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(Read(file), whole) << "not written over";
        EXPECT_FALSE(fs::exists(file.string() + ".bad"));
        ForgetFailedSaves(); // the next kind is a run of its own
        // A later run that can read it takes it and saves again.
        NewStart();
        kind.load();
        kind.save();
        EXPECT_FALSE(AnySaveFailed());
        EXPECT_FALSE(fs::exists(file.string() + ".bad"));
    }
}

TEST_F(UserFilesTest, AFileThatCannotBeMovedAsideIsLeftAsItIsAndNeverSavedOver)
{
    // A folder the user may not write into: the damaged file cannot be renamed, and the save
    // cannot go there either; nothing is lost, and both are said.
    const fs::path folder = exe.Path() / "User/Profiles";
    const fs::path file = folder / "Profiles.lbm";
    fs::create_directories(folder);
    Write(file, "damaged");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    std::string said;
    {
        NoPermissionOverrides asAnyUser;
        testing::internal::CaptureStderr();
        Game()->LoadProfiles();
        EXPECT_FALSE(Game()->SaveProfiles());
        said = testing::internal::GetCapturedStderr();
    }
    fs::permissions(folder, fs::perms::owner_all);
    const std::string head = "zephon: the profiles file \"" + file.string() + "\" ";
    EXPECT_EQ(said,
              head +
                  "is damaged and could not be moved aside; it is left as it is, the game starts with no "
                  "players and saves nothing over it in this run.\n" +
                  head +
                  "could not be saved: it is damaged and could not be moved aside; the copy saved "
                  "before is kept.\n");
    EXPECT_EQ(Read(file), "damaged");
    EXPECT_TRUE(AnySaveFailed());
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

TEST_F(UserFilesTest, ADamagedSettingsFileIsKeptAsideAndSaidOnce)
{
    const std::string settings = "Tarvik Games/Zephon Puzzle/settings.ini";
    const fs::path file = config.Path() / settings;
    const std::string whole = "# written by the game\nFullScreen=0\nWidth=800\n";
    std::vector<Damage> damages = {
        Bytes("garbage", "is damaged", [](const std::string&) { return "Width=800\n\x01 no equals sign\n"; }),
        Bytes("a bit flipped", "is damaged",
              [](const std::string& w)
              {
                  std::string flipped = w;
                  flipped[w.find('=')] = '<'; // '=' with its lowest bit flipped: a line that is no setting
                  return flipped;
              }),
        Bytes("a name left out", "is damaged", [](const std::string&) { return "=\n"; }),
        Bytes("empty", "is empty", [](const std::string&) { return std::string(); }),
        {"a folder", "is not a regular file",
         [](const fs::path& at, const std::string&) { fs::create_directory(at); },
         [](const fs::path& kept, const std::string&) { EXPECT_TRUE(fs::is_directory(kept)); }},
    };
    for (Damage& d : NoFileDamages())
        damages.push_back(d);
    fs::create_directories(file.parent_path());
    int n = 0;
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        fs::remove(file);
        damage.make(file, whole);
        NewStart();
        testing::internal::CaptureStderr();
        {
            CRegistryKey key;
            EXPECT_TRUE(key.Open());
            key.SetInt("Width", 1024); // something to write back
        }
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string suffix = n == 0 ? ".bad" : ".bad." + std::to_string(n);
        EXPECT_EQ(said, "zephon: the settings file \"" + file.string() + "\" " + damage.why +
                            "; it was kept as \"settings.ini" + suffix +
                            "\" and the game starts with the default window settings.\n");
        damage.kept(file.string() + suffix, whole);
        EXPECT_EQ(TakeUserFileNoticesForScreen(), "") << "said on standard error only";
        ASSERT_TRUE(fs::is_regular_file(file)) << "the close wrote no file of settings";
        EXPECT_NE(config.ReadFile(settings).find("Width=1024\n"), std::string::npos);
        ++n;
    }
    EXPECT_FALSE(AnySaveFailed());
}
