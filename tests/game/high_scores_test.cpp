// The local high-score table: insertion, the broker's LastHighScore, the file in the per-user
// folder with the executable folder's as a fallback, and a refused per-user file kept aside.
#include "app/failed_save.h"
#include "app/xml_version.h"
#include "core/user_notice.h"
#include "core/xml_cache.h"
#include "tests/game/game_test_fixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace
{

class HighScoreTest : public GameTest
{
  public:
    void Table(const std::vector<int>& scores)
    {
        Game()->m_HighScores.clear();
        for (std::size_t i = 0; i < scores.size(); ++i)
            Game()->m_HighScores.push_back({"P" + std::to_string(i), 1, scores[i]});
    }
    std::vector<int> Scores() const
    {
        std::vector<int> out;
        for (const CHighScoreEntry& e : GetGameManager()->m_HighScores)
            out.push_back(e.iScore);
        return out;
    }
    void Finish(const std::string& name, int score, int level = 4)
    {
        CBroker::Instance()->SetStringSubParameter("Profile\\sPlayerName", name);
        CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", score);
        Game()->m_iLevel = level;
        Game()->AddHighScore();
    }
    static int Last(const char* key)
    {
        int value = -99;
        CBroker::Instance()->GetIntSubParameter(std::string("LastHighScore\\") + key, value);
        return value;
    }
    // A high-score document of `count` entries with the given root name and version.
    static void WriteFile(const std::string& path, int count, const char* root = "HighScores",
                          int version = 1)
    {
        CreateFolder("Z:\\HighScores");
        CreateFolder("Z:\\User\\HighScores");
        enXml doc(root);
        for (int i = 0; i < count; ++i)
        {
            enXml* e = doc.AddChild("HighScore");
            e->SetStringValue("sName", "F" + std::to_string(i));
            e->SetIntValue("iLevel", i + 1);
            e->SetIntValue("iScore", 1000 - i);
        }
        doc.SetIntAttribute("Version", version);
        ASSERT_TRUE(doc.SaveToFile(path));
    }
    static constexpr const char* kUserFile = "Z:\\User\\HighScores\\HighScores.xml";
    static constexpr const char* kExeFile = "Z:\\HighScores\\HighScores.xml";
};

} // namespace

TEST_F(HighScoreTest, ANewScoreGoesBeforeEqualOnesAndAFullTableDropsItsLast)
{
    struct Case
    {
        std::vector<int> table;
        int score;
        int position; // -1: does not enter
        std::vector<int> after;
    };
    const std::vector<int> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    const Case cases[] = {
        {{500, 300, 300, 100}, 300, 1, {500, 300, 300, 300, 100}},
        {full, 100, 9, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}},
        {full, 99, -1, full},
        {full, 2000, 0, {2000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {{50, 40}, 1, 2, {50, 40, 1}},
        {{}, 0, 0, {0}},
    };
    int previous = -99;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.score);
        Table(c.table);
        Finish("Ann", c.score, 7);
        EXPECT_EQ(Scores(), c.after);
        if (c.position < 0)
        {
            // Not even the last insertion's description changes.
            EXPECT_EQ(Last("iScorePosition"), previous);
            EXPECT_EQ(Last("iScore"), 100);
            continue;
        }
        previous = c.position;
        EXPECT_TRUE(HasLastHighScore());
        EXPECT_EQ(Last("iScorePosition"), c.position);
        EXPECT_EQ(Game()->GetLastScorePosition(), c.position);
        EXPECT_EQ(Last("iScore"), c.score);
        EXPECT_EQ(Last("iLevel"), 7);
        const CHighScoreEntry& entry = Game()->m_HighScores[static_cast<std::size_t>(c.position)];
        EXPECT_EQ(entry.sName, "Ann");
        EXPECT_EQ(entry.iLevel, 7);
    }
    // The one that did not enter was not saved either; the others were, each time.
    Game()->m_HighScores.clear();
    Game()->LoadHighScores();
    EXPECT_EQ(Scores(), (std::vector<int>{0}));
}

TEST_F(HighScoreTest, AFileInAnotherOrderIsReadBestFirstWithEqualScoresInTheFileOrder)
{
    using Entries = std::vector<std::pair<std::string, int>>;
    const struct
    {
        const char* what;
        Entries file;
        Entries read;
        bool noted; // the log says the file was out of order
    } cases[] = {
        {"equal scores mixed",
         {{"A", 100}, {"B", 300}, {"C", 100}, {"D", 300}},
         {{"B", 300}, {"D", 300}, {"A", 100}, {"C", 100}},
         true},
        {"best first already, equal scores included",
         {{"A", 300}, {"B", 300}, {"C", 100}},
         {{"A", 300}, {"B", 300}, {"C", 100}},
         false},
    };
    CreateFolder("Z:\\User\\HighScores");
    int notes = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        enXml doc("HighScores");
        for (const auto& [name, score] : c.file)
        {
            enXml* e = doc.AddChild("HighScore");
            e->SetStringValue("sName", name);
            e->SetIntValue("iScore", score);
        }
        doc.SetIntAttribute("Version", 1);
        ASSERT_TRUE(doc.SaveToFile(kUserFile));
        CXmlCache::Instance()->Remove(kUserFile);
        Game()->LoadHighScores();
        Entries read;
        for (const CHighScoreEntry& e : Game()->m_HighScores)
            read.emplace_back(e.sName, e.iScore);
        EXPECT_EQ(read, c.read);
        notes += c.noted;
        EXPECT_EQ(log.Count("lists its entries out of order; they are read best first."), notes);
    }

    // A table written lowest first (0, 1,000 ... 9,000) is read best first; a new 5,500 then
    // takes the fifth place and 0 drops out, 9,000 stays.
    CXmlCache::Instance()->Remove(kUserFile);
    enXml ascending("HighScores");
    for (int i = 0; i < 10; ++i)
    {
        enXml* e = ascending.AddChild("HighScore");
        e->SetStringValue("sName", "N" + std::to_string(i));
        e->SetIntValue("iScore", 1000 * i);
    }
    ascending.SetIntAttribute("Version", 1);
    ASSERT_TRUE(ascending.SaveToFile(kUserFile));
    CXmlCache::Instance()->Remove(kUserFile);
    Game()->LoadHighScores();
    EXPECT_EQ(Scores(), (std::vector<int>{9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 0}));
    EXPECT_EQ(Game()->m_HighScores[0].sName, "N9");
    EXPECT_EQ(log.Count("lists its entries out of order"), notes + 1);
    Finish("Ann", 5500);
    EXPECT_EQ(Last("iScorePosition"), 4);
    EXPECT_EQ(Scores(), (std::vector<int>{9000, 8000, 7000, 6000, 5500, 5000, 4000, 3000, 2000, 1000}));
}

TEST_F(HighScoreTest, LastHighScoreKeysPublishingAndClearing)
{
    EXPECT_FALSE(HasLastHighScore());
    EXPECT_FALSE(IsScorePublishingEnabled());
    EXPECT_EQ(Game()->GetLastScorePosition(), 0);

    CBroker::Instance()->SetIntSubParameter("Game\\Score\\iScore", 42); // no player name
    Game()->m_iLevel = 101;
    Game()->AddHighScore();
    std::string name = "unset";
    EXPECT_TRUE(CBroker::Instance()->GetStringSubParameter("LastHighScore\\sName", name));
    EXPECT_EQ(name, "");
    EXPECT_EQ(Last("iLevel"), 101);
    EXPECT_FALSE(IsScorePublishingEnabled()); // an insertion leaves publishing as it is

    Game()->EnableScorePublishing(true);
    EXPECT_TRUE(IsScorePublishingEnabled());
    Finish("Bo", 10);
    EXPECT_TRUE(IsScorePublishingEnabled());
    EXPECT_EQ(Last("iScorePosition"), 1);

    Game()->ClearLastHighScore();
    EXPECT_FALSE(HasLastHighScore());
    EXPECT_FALSE(IsScorePublishingEnabled());
    EXPECT_EQ(CBroker::Instance()->FindNode("LastHighScore"), nullptr);
    EXPECT_EQ(Game()->GetLastScorePosition(), 0);
    Game()->ClearLastHighScore(); // nothing to clear
}

TEST_F(HighScoreTest, SavedWholeAndLoadedFromTheUserFolderElseBesideTheExecutable)
{
    Table({300, 200});
    Game()->m_HighScores[0].sName = "Zoe Ann";
    ASSERT_TRUE(Game()->SaveHighScores());
    enXml saved;
    ASSERT_TRUE(saved.LoadFromFile(kUserFile));
    EXPECT_EQ(saved.m_Name.GetText(), "HighScores");
    EXPECT_TRUE(CheckXmlVersion(saved));
    ASSERT_NE(saved.m_pFirstChild, nullptr);
    EXPECT_EQ(saved.m_pFirstChild->m_Name.GetText(), "HighScore");
    int score = 0;
    EXPECT_TRUE(saved.m_pFirstChild->GetIntValue("iScore", score)); // a value child
    EXPECT_EQ(score, 300);

    GameTest::ResetGame();
    Game()->LoadHighScores();
    ASSERT_EQ(Scores(), (std::vector<int>{300, 200}));
    EXPECT_EQ(Game()->m_HighScores[0].sName, "Zoe Ann");

    // Without a per-user file, the one beside the executable; of twelve entries the best ten
    // are kept. Missing fields take their defaults.
    WriteFile(kExeFile, 12);
    enXml odd("highscores"); // the root's name in any case
    odd.SetIntAttribute("Version", 1);
    odd.AddChild("Anything");
    ASSERT_TRUE(odd.SaveToFile(kUserFile));
    Game()->LoadHighScores();
    ASSERT_EQ(Game()->m_HighScores.size(), 1u);
    EXPECT_EQ(Game()->m_HighScores[0].sName, "");
    EXPECT_EQ(Game()->m_HighScores[0].iLevel, 1);
    EXPECT_EQ(Game()->m_HighScores[0].iScore, 0);

    std::filesystem::remove(exe.Path() / "User/HighScores/HighScores.lbm");
    CXmlCache::Instance()->Remove(kUserFile);
    Game()->LoadHighScores();
    EXPECT_EQ(Game()->m_HighScores.size(), 10u);
    Finish("Cy", 995);
    EXPECT_EQ(Game()->m_HighScores.size(), 10u);
    EXPECT_EQ(Last("iScorePosition"), 5);

    // Neither file: a warning and an empty table.
    std::filesystem::remove(exe.Path() / "User/HighScores/HighScores.lbm");
    std::filesystem::remove(exe.Path() / "HighScores/HighScores.lbm");
    CXmlCache::DestroyInstance();
    Game()->LoadHighScores();
    EXPECT_TRUE(Game()->m_HighScores.empty());
    EXPECT_EQ(log.Count("Warning. Failed to load High Scores."), 1);
}

TEST_F(HighScoreTest, ARefusedUserFileIsKeptAsBadAndNeverOverwritten)
{
    struct Case
    {
        const char* what;
        std::function<void()> write;
    };
    const Case cases[] = {
        {"damaged",
         [this] { exe.WriteFile("User/HighScores/HighScores.lbm", "not a compact binary document"); }},
        {"version 2", [] { WriteFile(kUserFile, 3, "HighScores", 2); }},
        {"foreign root", [] { WriteFile(kUserFile, 3, "Options", 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(exe.Path() / "User/HighScores/HighScores.lbm.bad");
        c.write();
        const std::string original = exe.ReadFile("User/HighScores/HighScores.lbm");
        ForgetSaidToUser(); // a new start
        CXmlCache::DestroyInstance();
        Game()->LoadHighScores();
        EXPECT_TRUE(Game()->m_HighScores.empty());
        EXPECT_FALSE(exe.Exists("User/HighScores/HighScores.lbm"));
        ASSERT_TRUE(exe.Exists("User/HighScores/HighScores.lbm.bad"));
        EXPECT_EQ(exe.ReadFile("User/HighScores/HighScores.lbm.bad"), original);

        Finish("Di", 10); // the save writes a new file beside the kept one
        EXPECT_EQ(exe.ReadFile("User/HighScores/HighScores.lbm.bad"), original);
        ASSERT_TRUE(exe.Exists("User/HighScores/HighScores.lbm"));
        std::filesystem::remove(exe.Path() / "User/HighScores/HighScores.lbm");
    }
    EXPECT_EQ(
        log.Count(
            "; it was kept as \"HighScores.lbm.bad\" and the game starts with an empty high-score table."),
        3);
    EXPECT_EQ(log.Count("High Scores file has wrong format."), 1);
}

TEST_F(HighScoreTest, AFailedSaveIsSaidOnStandardErrorAndTheOldFileStaysWhole)
{
    ForgetFailedSaves();
    Table({5});
    ASSERT_TRUE(Game()->SaveHighScores());
    const std::string before = exe.ReadFile("User/HighScores/HighScores.lbm");
    // The user folder points below a file (as a file where the HighScores folder goes): nothing
    // can be written there, and there is no file of before there.
    exe.WriteFile("Blocked", "");
    SetUserFolder("Z:\\Blocked");
    Table({6});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Game()->SaveHighScores());
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string blocked = (exe.Path() / "Blocked/HighScores/HighScores.lbm").string();
    EXPECT_EQ(printed, "zephon: the high-score file \"" + blocked +
                           "\" could not be saved: Not a directory; no earlier copy of it exists.\n");
    EXPECT_EQ(log.Count("Error: could not write the high-score file \"" + blocked +
                        "\": Not a directory; there is no older one."),
              1);
    EXPECT_EQ(log.Count("the old one is kept"), 0);
    EXPECT_TRUE(AnySaveFailed());
    EXPECT_EQ(exe.ReadFile("User/HighScores/HighScores.lbm"), before);
    ForgetFailedSaves();
}

TEST_F(HighScoreTest, AFileLongerThanTheTableKeepsItsBestEntriesAndNamesAreCut)
{
    // A thousand entries in no order (each score 0..999 once), one of the best with a name of
    // 5,000 characters.
    CreateFolder("Z:\\User\\HighScores");
    enXml doc("HighScores");
    std::vector<std::pair<int, std::string>> best; // best first
    for (int i = 0; i < 1000; ++i)
    {
        const int score = i * 7919 % 1000;
        // Around the cut: 5,000 characters, 17 (cut to 16) and 16 (kept).
        const std::string name = score == 995   ? std::string(5000, 'n')
                                 : score == 993 ? std::string("Seventeen chars!!")
                                 : score == 991 ? std::string("Sixteen chars!!!")
                                                : "F" + std::to_string(i);
        enXml* e = doc.AddChild("HighScore");
        e->SetStringValue("sName", name);
        e->SetIntValue("iScore", score);
        if (score >= 990)
            best.emplace_back(score, name.substr(0, 16));
    }
    doc.SetIntAttribute("Version", 1);
    ASSERT_TRUE(doc.SaveToFile(kUserFile));

    std::sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Game()->LoadHighScores();
    ASSERT_EQ(Game()->m_HighScores.size(), 10u);
    for (std::size_t i = 0; i < best.size(); ++i)
    {
        EXPECT_EQ(Game()->m_HighScores[i].iScore, best[i].first) << i;
        EXPECT_EQ(Game()->m_HighScores[i].sName, best[i].second) << i;
    }
    EXPECT_FALSE(exe.Exists("User/HighScores/HighScores.lbm.bad")); // sound, only too long
    EXPECT_EQ(log.Count("holds 1000 entries, more than 10; its best 10 are taken instead."), 1);
    EXPECT_EQ(log.Count("has 5000 characters, more than 16"), 1);
    EXPECT_EQ(log.Count("has 17 characters, more than 16; \"Seventeen chars!\" is taken instead."), 1);
    EXPECT_EQ(log.Count("more than 16"), 2); // the name of 16 is kept

    // The next save writes the table as it was taken, which reads without a word.
    ASSERT_TRUE(Game()->SaveHighScores());
    Game()->LoadHighScores();
    EXPECT_EQ(Game()->m_HighScores.size(), 10u);
    EXPECT_EQ(log.Count("taken instead"), 3);
}
