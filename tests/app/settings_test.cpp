#include "app/failed_save.h"
#include "app/game_global_options.h"
#include "app/registry_key.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "core/xml_cache.h"
#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string_view>

namespace
{

// A temporary executable folder, log and settings folder ($XDG_CONFIG_HOME), user folder "Z:\User".
class SettingsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", (config.Path().string()).c_str(), 1);
        CDebugLog::DestroyInstance();
        CDebugLog::Instance()->Init();
        CreateFolder("Z:\\User");
        SetUserFolder("Z:\\User");
    }
    void TearDown() override
    {
        if (enGlobalOptions::s_pInstance)
            enGlobalOptions::s_pInstance->DestroyInstance();
        CXmlCache::DestroyInstance(); // the documents read hold this test's folders' files
        SetUserFolder("");
        CDebugLog::DestroyInstance();
        setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    }
    std::string SettingsFile() const { return config.ReadFile("Tarvik Games/Zephon Puzzle/settings.ini"); }
    std::string Log() const { return exe.ReadFile("DebugLogs/Debug0000.log"); }
    gaGlobalOptions* Options()
    {
        gaGlobalOptions::Register();
        return static_cast<gaGlobalOptions*>(enGlobalOptions::Instance());
    }

    TempExeFolder exe;
    TempFolder config;
    std::string oldConfig;
};

} // namespace

TEST_F(SettingsTest, RegistryKeyIsCreatedOnFirstOpenAndKeepsWhatIsWritten)
{
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Open());
        std::uint32_t width = 0;
        ReadIntRegKey(&key, "Width", &width, 800);
        EXPECT_EQ(width, 800u); // absent: the default
        EXPECT_EQ(WriteIntRegKey(&key, "FullScreen", 0), 0);
        key.SetDefaultString("/opt/zephon/zephon");
    }
    EXPECT_NE(SettingsFile().find("FullScreen=0\n"), std::string::npos);
    EXPECT_NE(SettingsFile().find("@=/opt/zephon/zephon\n"), std::string::npos);

    CRegistryKey again;
    ASSERT_TRUE(again.Open());
    std::uint32_t fullScreen = 1;
    ReadIntRegKey(&again, "FullScreen", &fullScreen, 1);
    EXPECT_EQ(fullScreen, 0u);
    EXPECT_EQ(WriteIntRegKey(nullptr, "Width", 1), static_cast<gfx::Result>(0x80004005));
}

TEST_F(SettingsTest, UnreadableValuesKeepTheDefaultAndADamagedFileIsKeptAside)
{
    // Each value there that is no 32-bit number takes the default with a line; an absent one
    // takes it without a word.
    struct Case
    {
        std::string_view stored;
        const char* shown;
    };
    using namespace std::literals;
    const Case cases[] = {
        {"wide", "wide"},
        {"-5", "-5"},
        {"99999999999", "99999999999"},
        {"4294967296", "4294967296"},
        {"8\0"
         "00"sv,
         "8\\x0000"},
        {"", ""},
        {" 800", " 800"},
        {"0x320", "0x320"},
    };
    const std::string file = config.Path().string() + "/Tarvik Games/Zephon Puzzle/settings.ini";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini",
                         "Width="s + std::string(c.stored) + "\nFullScreen=0\n");
        CRegistryKey key;
        ASSERT_TRUE(key.Open());
        std::uint32_t w = 0, h = 0, fs = 1;
        ReadIntRegKey(&key, "Width", &w, 800);
        ReadIntRegKey(&key, "Height", &h, 600);
        ReadIntRegKey(&key, "FullScreen", &fs, 1);
        EXPECT_EQ(w, 800u);
        EXPECT_EQ(h, 600u);
        EXPECT_EQ(fs, 0u);
        EXPECT_NE(Log().find("Warning! \"" + file + "\": Width is \"" + c.shown +
                             "\", not a number from 0 to 4294967295; 800 is taken instead."),
                  std::string::npos)
            << Log();
    }
    EXPECT_EQ(Log().find("Height is"), std::string::npos); // absent: no line
    EXPECT_EQ(Log().find("FullScreen is"), std::string::npos);

    config.WriteFile("Tarvik Games/Zephon Puzzle/settings.ini", "GameFinished=1\n\x01\x02 garbage without equals\n");
    CRegistryKey key;
    ASSERT_TRUE(key.Open());
    std::uint32_t finished = 7;
    ReadIntRegKey(&key, "GameFinished", &finished, 0);
    EXPECT_EQ(finished, 0u);
    EXPECT_TRUE(config.Exists("Tarvik Games/Zephon Puzzle/settings.ini.bad"));
    EXPECT_NE(Log().find("is damaged"), std::string::npos);
}

TEST_F(SettingsTest, OptionsRoundTripInTheirFixedOrder)
{
    gaGlobalOptions* o = Options();
    o->Load(); // no file anywhere: defaults
    EXPECT_TRUE(o->bFirstLaunch);
    EXPECT_EQ(o->iMusicVolume, 100);
    EXPECT_FLOAT_EQ(o->fMouseSensivity, 0.6f);
    o->iMusicVolume = 40;
    o->bMute = true;
    o->bRenderEggs = true;
    o->p3LightVector = {1, 2, 3};
    o->bMuteWhileInactive = true; // never stored
    o->m_pControls = std::make_unique<enXml>("Controls");
    o->m_pControls->AddChild("Keyboard")->SetIntAttribute("Up", 200);
    o->Save();

    enXml file;
    ASSERT_TRUE(file.LoadFromFile("Z:\\User\\Options.xml"));
    int version = 0;
    EXPECT_TRUE(file.GetIntAttribute("Version", version));
    EXPECT_EQ(version, 1);
    std::vector<std::string> order;
    for (enXml* c = file.m_pFirstChild; c; c = c->m_pNextSibling)
        order.push_back(c->m_Name.GetText());
    EXPECT_EQ(order, (std::vector<std::string>{"bRenderEggs", "bRenderShadows", "bFirstLaunch", "bWelcomeDialogShown",
                                               "bRenderBoundingBoxes", "bRenderBoundingSpheres", "bRenderCollisions",
                                               "p3LightVector", "bActivateJoystick", "fMouseSensivity",
                                               "fKeyboardSensivity", "fJoystickSensivity", "iMusicVolume",
                                               "iSoundVolume", "bMute", "iDebugInfoLevel", "Controls"}));

    o->DestroyInstance();
    o = Options();
    o->Load();
    EXPECT_FALSE(o->bFirstLaunch); // always written as false
    EXPECT_EQ(o->iMusicVolume, 40);
    EXPECT_TRUE(o->bMute);
    EXPECT_TRUE(o->bRenderEggs);
    EXPECT_FALSE(o->bMuteWhileInactive);
    EXPECT_EQ(o->p3LightVector.z, 3);
    ASSERT_TRUE(o->m_pControls);
    int up = 0;
    EXPECT_TRUE(o->m_pControls->FindChild("Keyboard")->GetIntAttribute("Up", up));
    EXPECT_EQ(up, 200);
}

TEST_F(SettingsTest, WrongVersionOrDamagedUserFileIsKeptAsideAndTheExecutablesIsRead)
{
    enXml v2("Whatever");
    v2.SetIntAttribute("Version", 2);
    v2.SetIntValue("iMusicVolume", 5);
    ASSERT_TRUE(v2.SaveToFile("Z:\\User\\Options.xml"));
    enXml exeFile("AnyRootName"); // the root's name is not checked
    exeFile.SetIntAttribute("Version", 1);
    exeFile.SetIntValue("iMusicVolume", 70);
    ASSERT_TRUE(exeFile.SaveToFile("Z:\\Options.xml"));

    gaGlobalOptions* o = Options();
    o->Load();
    EXPECT_EQ(o->iMusicVolume, 70);
    // Another version is kept aside like a damaged file, so the close does not write the
    // defaults over its volumes, bindings and flags.
    EXPECT_FALSE(exe.Exists("User/Options.lbm"));
    EXPECT_TRUE(exe.Exists("User/Options.lbm.bad"));

    o->iMusicVolume = 1;
    exe.WriteFile("User/Options.lbm", "not a compact binary document");
    CXmlCache::Instance()->Remove("Z:\\User\\Options.xml"); // as at a new start
    o->Load();
    EXPECT_EQ(o->iMusicVolume, 70); // the user file failed; the executable folder's was read
    EXPECT_TRUE(exe.Exists("User/Options.lbm.bad.1")); // the earlier copy stays
    EXPECT_EQ(exe.ReadFile("User/Options.lbm.bad.1"), "not a compact binary document");
    EXPECT_NE(Log().find("is damaged"), std::string::npos);
    EXPECT_TRUE(exe.Exists("Options.lbm")); // the executable folder's own is only read
}

TEST_F(SettingsTest, MissingOptionsFilesAreNoFailureAndADamagedOneIsNamedByItsRightPath)
{
    // A first start: neither the player's file nor one beside the program. Nothing to report.
    gaGlobalOptions* o = Options();
    o->Load();
    EXPECT_EQ(o->iMusicVolume, 100);
    EXPECT_EQ(Log().find("Failed to load XML"), std::string::npos) << Log();

    // One beside the program that is there but does not decode is a failure, named as it is.
    exe.WriteFile("Options.lbm", "not a compact binary document");
    o->Load();
    EXPECT_NE(Log().find("Failed to load XML: Z:\\Options.xml"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Z:\\\\"), std::string::npos) << "no doubled backslash: " << Log();
}

TEST_F(SettingsTest, TheDebugLogFollowsTheOptionsLevel)
{
    gaGlobalOptions* o = Options();
    CDebugLog* log = CDebugLog::Instance();
    log->Print(2, "hidden at level 1");
    o->iDebugInfoLevel = 5;
    log->Print(5, "shown at level 5");
    o->DestroyInstance();
    log->Print(2, "hidden again");
    const std::string text = Log();
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_NE(text.find("shown at level 5"), std::string::npos);
}

TEST_F(SettingsTest, OptionsOutOfRangeAreTakenIntoRangeLoggedAndWrittenCorrected)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* key;
        float saved; // floats; the volumes take it as an int
        float taken;
    };
    const Case cases[] = {
        {"fMouseSensivity", nan, 0.6f},
        {"fMouseSensivity", inf, enGlobalOptions::kMaxSensitivity},
        {"fMouseSensivity", -inf, enGlobalOptions::kMinSensitivity},
        {"fMouseSensivity", 0.0f, enGlobalOptions::kMinSensitivity},
        {"fMouseSensivity", 1e30f, enGlobalOptions::kMaxSensitivity},
        {"fMouseSensivity", 2.5f, 2.5f},
        {"fKeyboardSensivity", nan, 1.5f},
        {"fKeyboardSensivity", -3.0f, enGlobalOptions::kMinSensitivity},
        {"fJoystickSensivity", nan, 1.0f},
        {"fJoystickSensivity", 1e9f, enGlobalOptions::kMaxSensitivity},
        {"iMusicVolume", -5.0f, 0.0f},
        {"iSoundVolume", 2147483647.0f, 100.0f},
        {"iSoundVolume", 55.0f, 55.0f},
    };
    const auto value = [](gaGlobalOptions* o, const std::string& key) -> float
    {
        if (key == "fMouseSensivity")
            return o->fMouseSensivity;
        if (key == "fKeyboardSensivity")
            return o->fKeyboardSensivity;
        if (key == "fJoystickSensivity")
            return o->fJoystickSensivity;
        return static_cast<float>(key == "iMusicVolume" ? o->iMusicVolume : o->iSoundVolume);
    };
    int lines = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.saved));
        enXml file("Options");
        file.SetIntAttribute("Version", 1);
        if (c.key[0] == 'i')
            file.SetIntValue(c.key, c.saved > 2e9f ? 2147483647 : static_cast<int>(c.saved));
        else
            file.SetFloatValue(c.key, c.saved);
        ASSERT_TRUE(file.SaveToFile("Z:\\User\\Options.xml"));
        CXmlCache::Instance()->Remove("Z:\\User\\Options.xml");

        gaGlobalOptions* o = Options();
        o->Load();
        EXPECT_FLOAT_EQ(value(o, c.key), c.taken);
        EXPECT_FALSE(exe.Exists("User/Options.lbm.bad")); // sound, only out of range
        const bool changed = c.taken != c.saved;
        lines += changed ? 1 : 0;
        std::size_t count = 0;
        for (std::size_t at = Log().find("is taken instead"); at != std::string::npos;
             at = Log().find("is taken instead", at + 1))
            ++count;
        EXPECT_EQ(count, static_cast<std::size_t>(lines));
        if (changed)
        {
            EXPECT_NE(Log().find("Options.lbm\": " + std::string(c.key) + " is "), std::string::npos)
                << Log();
        }

        // The close writes the value taken, which reads back as it is.
        o->Save();
        CXmlCache::Instance()->Remove("Z:\\User\\Options.xml");
        enXml saved;
        ASSERT_TRUE(saved.LoadFromFile("Z:\\User\\Options.xml"));
        float written = -1;
        if (c.key[0] == 'i')
        {
            int volume = -1;
            saved.GetIntValue(c.key, volume);
            written = static_cast<float>(volume);
        }
        else
            saved.GetFloatValue(c.key, written);
        EXPECT_FLOAT_EQ(written, c.taken);
        o->DestroyInstance();
    }
}

TEST_F(SettingsTest, ALightVectorThatIsNoVectorOfNumbersTakesTheDefault)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        plat::Vec3 saved;
        const char* line; // "" when the vector is kept
    };
    const Case cases[] = {
        {{nan, 1.0f, 2.0f}, "p3LightVector is nan,1,2, not finite;"},
        {{1.0f, nan, 2.0f}, "p3LightVector is 1,nan,2, not finite;"},
        {{1.0f, 2.0f, nan}, "p3LightVector is 1,2,nan, not finite;"},
        {{1.0f, 2.0f, -inf}, "p3LightVector is 1,2,-inf, not finite;"},
        {{inf, 2.0f, 3.0f}, "p3LightVector is inf,2,3, not finite;"},
        {{1.0f, 2.0f, 3.0f}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        enXml file("Options");
        file.SetIntAttribute("Version", 1);
        file.SetVector3Value("p3LightVector", c.saved);
        ASSERT_TRUE(file.SaveToFile("Z:\\User\\Options.xml"));
        CXmlCache::Instance()->Remove("Z:\\User\\Options.xml");
        gaGlobalOptions* o = Options();
        o->Load();
        const plat::Vec3 expected = *c.line ? plat::Vec3{-1.0f, -1.0f, -0.5f} : c.saved;
        EXPECT_EQ(o->p3LightVector.x, expected.x);
        EXPECT_EQ(o->p3LightVector.y, expected.y);
        EXPECT_EQ(o->p3LightVector.z, expected.z);
        if (*c.line)
        {
            EXPECT_NE(Log().find(std::string(c.line) + " -1,-1,-0.5 is taken instead."), std::string::npos)
                << Log();
        }
        o->DestroyInstance();
    }
    EXPECT_EQ(Log().find("p3LightVector is 1,2,3"), std::string::npos);
}

TEST_F(SettingsTest, ASwitchThatIsNeitherTrueNorFalseTakesItsDefault)
{
    // What a damaged file can hold where a switch goes: a typed number, a text, an empty text.
    // Only "true" and "false" in any case are switches; everything else takes the default.
    struct Case
    {
        const char* text;
        bool taken; // bMute's value read (its default is false)
    };
    const Case cases[] = {
        {"nan", false}, {"-1", false},  {"2", false},   {"", false},      {"1", false},
        {"yes", false}, {"TRUE", true}, {"true", true}, {"False", false},
    };
    int lines = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        enXml file("Options");
        file.SetIntAttribute("Version", 1);
        // A second attribute keeps the text as it is in the stored form (a lone "Value" of a
        // switch would be stored as one byte).
        for (const char* key : {"bMute", "bRenderShadows"}) // bRenderShadows defaults to true
        {
            enXml* element = file.AddChild(key);
            element->SetStringAttribute("Value", c.text);
            element->SetStringAttribute("Damaged", "");
        }
        ASSERT_TRUE(file.SaveToFile("Z:\\User\\Options.xml"));
        CXmlCache::Instance()->Remove("Z:\\User\\Options.xml");
        gaGlobalOptions* o = Options();
        o->Load();
        EXPECT_EQ(o->bMute, c.taken);
        const bool isSwitch =
            std::string(c.text) == "TRUE" || std::string(c.text) == "true" || std::string(c.text) == "False";
        EXPECT_EQ(o->bRenderShadows, isSwitch ? c.taken : true);
        lines += isSwitch ? 0 : 2;
        if (!isSwitch)
        {
            EXPECT_NE(Log().find("Options.lbm\": bMute is \"" + std::string(c.text) +
                                 "\", neither true nor false; false is taken instead."),
                      std::string::npos)
                << Log();
            EXPECT_NE(Log().find("Options.lbm\": bRenderShadows is \"" + std::string(c.text) +
                                 "\", neither true nor false; true is taken instead."),
                      std::string::npos)
                << Log();
        }
        std::size_t count = 0;
        for (std::size_t at = Log().find("neither true nor false"); at != std::string::npos;
             at = Log().find("neither true nor false", at + 1))
            ++count;
        EXPECT_EQ(count, static_cast<std::size_t>(lines));
        o->DestroyInstance();
    }
}

TEST_F(SettingsTest, OptionsAndSettingsThatCannotBeSavedAreSaidOnStandardError)
{
    ForgetFailedSaves();
    // A file where the settings' folder goes once the key is open (a file, not a read-only
    // folder: the superuser writes into those).
    const std::filesystem::path folder = config.Path() / "Tarvik Games/Zephon Puzzle";
    const std::string settings = (folder / "settings.ini").string();
    testing::internal::CaptureStderr();
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Open());
        std::filesystem::remove_all(folder);
        config.WriteFile("Tarvik Games/Zephon Puzzle", "a file where a folder goes");
        WriteIntRegKey(&key, "Width", 1024);
    }
    // The next start cannot open it at all; had it something to write, it is said once.
    {
        CRegistryKey key;
        EXPECT_FALSE(key.Open());
        EXPECT_EQ(key.OpenFailure(), "Not a directory");
    }
    // The options' folder below a file.
    exe.WriteFile("Blocked", "");
    SetUserFolder("Z:\\Blocked");
    Options()->Save();
    SetUserFolder("Z:\\User");
    const std::string options = (exe.Path() / "Blocked/Options.lbm").string();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zephon: the settings file \"" + settings +
                  "\" could not be saved: Not a directory; no earlier copy of it exists.\n"
                  "zephon: the options file \"" +
                  options + "\" could not be saved: Not a directory; no earlier copy of it exists.\n");
    EXPECT_EQ(Log().find("the old one is kept"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Error: could not write the settings file \"" + settings + "\": Not a directory"),
              std::string::npos)
        << Log();
    EXPECT_TRUE(AnySaveFailed());
    ForgetFailedSaves();
}

TEST_F(SettingsTest, AFailedSaveNamesItsFileWithEveryByteOnOneLine)
{
    // A folder named in another encoding and with a line break: the line shows each byte, escaped,
    // and what stands at the path is still found (the copy saved before).
    ForgetFailedSaves();
    exe.WriteFile("dir\xFF\n/Profiles.lbm", "saved before");
    testing::internal::CaptureStderr();
    ReportFailedSave("profiles file", "Z:\\dir\xFF\n\\Profiles.lbm", "No space left on device");
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "zephon: the profiles file \"" + exe.Path().string() +
            "/dir\\xFF\\n/Profiles.lbm\" could not be saved: No space left on device; the copy saved before "
            "is kept.\n");
    ForgetFailedSaves();
}

TEST_F(SettingsTest, AFailedSaveIsSaidOnStandardErrorOnceAFileARunWithItsReason)
{
    ForgetFailedSaves();
    EXPECT_FALSE(AnySaveFailed());
    exe.WriteFile("User/Profiles.lbm", "saved before");
    const std::string kept = (exe.Path() / "User/Profiles.lbm").string();
    const std::string missing = (exe.Path() / "User/HighScores.lbm").string();
    testing::internal::CaptureStderr();
    ReportFailedSave("profiles file", "Z:\\User\\Profiles.lbm", "No space left on device");
    ReportFailedSave("profiles file", "Z:\\User\\Profiles.lbm", "No space left on device");
    ReportFailedHostSave("high-score file", missing, "Not a directory");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zephon: the profiles file \"" + kept +
                  "\" could not be saved: No space left on device; the copy saved before is kept.\n"
                  "zephon: the high-score file \"" +
                  missing + "\" could not be saved: Not a directory; no earlier copy of it exists.\n");
    const std::string log = Log();
    const std::string keptLine = "Error: could not write the profiles file \"" + kept +
                                 "\": No space left on device; the old one is kept.";
    EXPECT_NE(log.find(keptLine), std::string::npos) << log;
    EXPECT_NE(log.find(keptLine, log.find(keptLine) + 1), std::string::npos) << log; // the log says each
    EXPECT_NE(log.find("Error: could not write the high-score file \"" + missing +
                       "\": Not a directory; there is no older one."),
              std::string::npos)
        << log;
    EXPECT_TRUE(AnySaveFailed());
    ForgetFailedSaves();
    EXPECT_FALSE(AnySaveFailed());
}
