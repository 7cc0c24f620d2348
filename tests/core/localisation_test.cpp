#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/localisation.h"
#include "core/user_notice.h"
#include "core/xml.h"
#include "tests/support/piped_stderr.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace
{

class LocalisationTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CLocalisation::DestroyInstance();
        CDebugLog::DestroyInstance();
        CDebugLog::Instance()->Init();
    }
    void TearDown() override
    {
        CLocalisation::DestroyInstance();
        CDebugLog::DestroyInstance();
    }

    std::string Log() const { return exe.ReadFile("DebugLogs/Debug0000.log"); }

    // A "Translator" child with the given attributes (null: attribute absent).
    static void AddTranslator(enXml& root, const char* key, const char* text, const char* tag = "Translator")
    {
        enXml* t = root.AddChild(tag);
        if (key)
            t->SetStringAttribute("String", key);
        if (text)
            t->SetStringAttribute("LocalString", text);
    }

    TempExeFolder exe; // empty: no Localisation document beside the executable
};

} // namespace

TEST_F(LocalisationTest, WithoutADocumentEveryTextIsItself)
{
    CLocalisation* loc = CLocalisation::Instance();
    EXPECT_TRUE(loc->Entries().empty());
    const char* key = "New Game";
    EXPECT_EQ(loc->Translate(key), key);
    EXPECT_EQ(loc->TranslateString("Quit"), "Quit");
    EXPECT_EQ(loc->Find(key), nullptr);
    EXPECT_EQ(loc->Translate(nullptr), nullptr);
}

TEST_F(LocalisationTest, TranslatesExactKeysOnly)
{
    enXml root("Localisation");
    AddTranslator(root, "New Game", "Nouvelle partie");
    AddTranslator(root, "Quit", "Quitter");
    AddTranslator(root, "Blank", "");
    CLocalisation* loc = CLocalisation::Instance();
    loc->LoadFromTree(root);
    ASSERT_EQ(loc->Entries().size(), 3u);

    EXPECT_STREQ(loc->Translate("New Game"), "Nouvelle partie");
    EXPECT_EQ(loc->TranslateString("Quit"), "Quitter");
    EXPECT_EQ(loc->TranslateString("Blank"), "");
    const char* other = "new game";
    EXPECT_EQ(loc->Translate(other), other); // case matters for keys
    EXPECT_EQ(loc->TranslateString("Quit "), "Quit ");
    EXPECT_EQ(loc->Find("Quit")->m_Hash, HashString("Quit"));
}

TEST_F(LocalisationTest, LookupsMoveToFrontAndTranslationsStayValid)
{
    enXml root("Localisation");
    for (const char* k : {"A", "B", "C"})
        AddTranslator(root, k, (std::string(k) + "!").c_str());
    CLocalisation* loc = CLocalisation::Instance();
    loc->LoadFromTree(root);

    const char* a = loc->Translate("A");
    const char* c = loc->Translate("C");
    EXPECT_EQ(loc->Entries().front().m_Key, "C");
    loc->Translate("B");
    std::vector<std::string> order;
    for (const auto& e : loc->Entries())
        order.push_back(e.m_Key);
    EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_STREQ(a, "A!");
    EXPECT_STREQ(c, "C!");
    EXPECT_EQ(loc->Translate("A"), a);
}

TEST_F(LocalisationTest, RegistryWarningsSkipBadEntriesAndKeepTheFirstOfAKey)
{
    enXml root("localisation"); // the root name is matched ignoring case
    AddTranslator(root, "Play", "Jouer");
    AddTranslator(root, "Hello", "x", "Greeting");
    AddTranslator(root, nullptr, "orphan");
    AddTranslator(root, "Lonely", nullptr);
    AddTranslator(root, "Play", "Spielen");
    AddTranslator(root, "Help", "Aide", "TRANSLATOR");
    enXml* odd = root.AddChild("Translator");
    odd->SetStringAttribute("string", "Options"); // attribute names ignore case too
    odd->SetStringAttribute("LOCALSTRING", "Réglages");

    CLocalisation* loc = CLocalisation::Instance();
    loc->LoadFromTree(root);
    ASSERT_EQ(loc->Entries().size(), 3u);
    EXPECT_STREQ(loc->Translate("Play"), "Jouer");
    EXPECT_STREQ(loc->Translate("Help"), "Aide");
    EXPECT_STREQ(loc->Translate("Options"), "Réglages");
    const char* lonely = "Lonely";
    EXPECT_EQ(loc->Translate(lonely), lonely);

    const std::string log = Log();
    for (const char* line : {
             "Warning: Localisation.xml\\Localisation contains wrong tag: \"Greeting\".",
             "Warning: Localisation.xml\\Localisation\\Translator has no \"String\" attribute.",
             "Warning: Localisation.xml\\Localisation\\Translator has no \"LocalString\" attribute.",
             "Warning: Localisation.xml\\Localisation\\Translator has duplicated \"String\" attribute: Play "
             "-- "
             "skipping (using first one).",
         })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

    // A later document cannot replace a translation either.
    enXml more("Localisation");
    AddTranslator(more, "Play", "Spielen");
    loc->LoadFromTree(more);
    EXPECT_STREQ(loc->Translate("Play"), "Jouer");
}

TEST_F(LocalisationTest, AWrongRootLeavesTheTableEmpty)
{
    enXml root("Strings");
    AddTranslator(root, "Play", "Jouer");
    CLocalisation* loc = CLocalisation::Instance();
    loc->LoadFromTree(root);
    EXPECT_TRUE(loc->Entries().empty());
    EXPECT_NE(Log().find("Warning: Localisation.xml was not loaded -- root must be named\"Localisation\"."),
              std::string::npos);
}

// The table is read from the compact binary document beside the executable on first use.
TEST_F(LocalisationTest, ReadsTheDocumentBesideTheExecutable)
{
    enXml root("Localisation");
    AddTranslator(root, "Zephon Puzzle", "Zephon-Puzzle");
    ASSERT_TRUE(root.SaveToFile(GetExeFolder() + "Localisation.xml"));
    ASSERT_TRUE(exe.Exists("Localisation.lbm"));

    EXPECT_STREQ(CLocalisation::Instance()->Translate("Zephon Puzzle"), "Zephon-Puzzle");
}

// Read before the pack opens, a damaged table has no copy to give way to: that, and that the
// texts are shown untranslated, is said once a run, however it was damaged.
TEST_F(LocalisationTest, ADamagedDocumentIsSaidOnceAndTheTextsStandUntranslated)
{
    enXml root("Localisation");
    AddTranslator(root, "Zephon Puzzle", "Zephon-Puzzle");
    ASSERT_TRUE(root.SaveToFile(GetExeFolder() + "Localisation.xml"));
    const std::string whole = exe.ReadFile("Localisation.lbm");
    std::string flipped = whole;
    flipped[flipped.size() / 2] ^= 0x01;
    const std::pair<std::string, const char*> damages[] = {
        {whole.substr(0, whole.size() - 3), "its checksum does not match its contents"},
        {"", "it is empty"},
        {flipped, "its checksum does not match its contents"},
    };
    const std::string file = (exe.Path() / "Localisation.lbm").string();
    for (const auto& [bytes, why] : damages)
    {
        SCOPED_TRACE(why);
        exe.WriteFile("Localisation.lbm", bytes);
        ForgetSaidToUser(); // a run of its own
        PipedStderr errors;
        for (int run = 0; run < 2; ++run)
        {
            CLocalisation::DestroyInstance();
            EXPECT_STREQ(CLocalisation::Instance()->Translate("Zephon Puzzle"), "Zephon Puzzle");
        }
        EXPECT_EQ(errors.Text(),
                  "zephon: " + file + " is damaged (" + why + "); the texts are shown untranslated.\n");
    }
}
