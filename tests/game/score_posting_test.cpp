// Posting the last high score against a real HTTP server on the loopback address: the request
// as the server receives it (path, decoded record, check character, user agent), the answers
// that count as a success, and the failures that keep the score for another try. The default
// server is pointed at the test's own server, so nothing else is ever contacted.
#include "core/xml_cache.h"
#include "game/progress/score_record.h"
#include "game/progress/score_server.h"
#include "tests/game/game_test_fixture.h"
#include "tests/support/loopback_http_server.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace
{

// The fields of a posted record: percent-decoded, check character verified, substitution
// inverted, split at the separators. Empty when the check character is wrong.
std::vector<std::string> DecodeRecord(const std::string& target)
{
    const std::size_t data = target.find("?data=");
    if (data == std::string::npos)
        return {};
    const std::string encoded = target.substr(data + 6);
    std::string bytes;
    for (std::size_t i = 0; i < encoded.size(); ++i)
    {
        if (encoded[i] != '%')
        {
            bytes += encoded[i];
            continue;
        }
        bytes += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    if (bytes.empty())
        return {};
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    if (static_cast<unsigned char>(bytes.back()) != sum % 192 + 32)
        return {};
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
    {
        const char plain = static_cast<char>(kScoreSubstitutionInverse[static_cast<unsigned char>(bytes[i]) - 32]);
        if (plain == 0x7F)
            fields.emplace_back();
        else
            fields.back() += plain;
    }
    return fields;
}

class ScorePostTest : public GameTest
{
  public:
    ScorePostTest() { DefaultScoreServer() = {"127.0.0.1", ClosedLoopbackPort(), 2000, 3000}; }
    ~ScorePostTest() override { DefaultScoreServer() = CScoreServer(); }

    static void LastScore(const std::string& name, int level = 12, int score = 4500)
    {
        CBroker* broker = CBroker::Instance();
        broker->SetStringSubParameter("LastHighScore\\sName", name);
        broker->SetIntSubParameter("LastHighScore\\iLevel", level);
        broker->SetIntSubParameter("LastHighScore\\iScore", score);
        broker->SetIntSubParameter("LastHighScore\\iScorePosition", 0);
    }
    void Affiliate(const std::optional<std::string>& attributes)
    {
        std::filesystem::remove(exe.Path() / "Affiliate.lbm");
        CXmlCache::DestroyInstance();
        if (attributes)
            Document("Affiliate.xml", "<Affiliate " + *attributes + "/>");
    }
};

} // namespace

TEST_F(ScorePostTest, SendsTheEncodedRecordToTheAffiliateServerAndForgetsTheScoreOnA200)
{
    LoopbackHttpServer server(200);
    Affiliate("HighScoreAddBase=\"127.0.0.1:" + std::to_string(server.Port()) +
              "\" HighScoreAddPath=\"/scores/add.php\" HighScorePubID=\"7\" HighScoreLink=\"x\"");
    LastScore("Ann Lee-O'Neil", 12, 4500);

    EXPECT_TRUE(Game()->PostScore());
    EXPECT_FALSE(HasLastHighScore());
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string head = server.Requests()[0];
    const std::string target = RequestTarget(head);
    EXPECT_EQ(target.substr(0, target.find('?')), "/scores/add.php");
    EXPECT_EQ(DecodeRecord(target), (std::vector<std::string>{"4500", " ", "Ann Lee-O'Neil", "12", "7"}));
    // Digits and letters travel as they are, every other byte as "%" and two upper-case digits.
    const std::string data = target.substr(target.find("?data=") + 6);
    for (std::size_t i = 0; i < data.size(); ++i)
    {
        if (data[i] == '%')
        {
            ASSERT_LE(i + 2, data.size() - 1);
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(data[i + 1])) && !std::islower(data[i + 1]) &&
                        !std::islower(data[i + 2]));
            i += 2;
        }
        else
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(data[i]))) << data;
    }
    EXPECT_EQ(RequestHeader(head, "User-Agent"), "Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)");
    EXPECT_EQ(log.Count("Posting score"), 1);
    EXPECT_EQ(log.Count("PostScore: Succeeded."), 1);
    EXPECT_EQ(log.Count("Affiliate.xml is missing"), 0);

    // Nothing left to post: false without a request.
    EXPECT_FALSE(Game()->PostScore());
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(ScorePostTest, OnlyA2xxAnswerCountsAndEveryFailureKeepsTheScore)
{
    enum class Server { Closed, Silent, Answer };
    struct Case
    {
        const char* what;
        Server server;
        int status;
        std::optional<std::string> affiliate; // attributes; "{}" stands for the server's address
        std::string name;
        bool posted;
        std::string path;                 // "" when no request must arrive
        std::vector<std::string> fields;  // the decoded record
        int warnings;                     // "Affiliate.xml is missing ..." lines
    };
    const std::string deflt = "/topscores/qk/addscore.php";
    const std::string longName(2100, 'n');
    const Case cases[] = {
        {"closed port", Server::Closed, 200, "HighScoreAddBase=\"{}\" HighScoreAddPath=\"/a\" HighScorePubID=\"3\"",
         "Bo", false, "", {}, 0},
        {"silent server", Server::Silent, 200,
         "HighScoreAddBase=\"{}\" HighScoreAddPath=\"/a\" HighScorePubID=\"3\"", "Bo", false, "/a",
         {"4500", " ", "Bo", "12", "3"}, 0},
        {"server error", Server::Answer, 500, "HighScoreAddBase=\"{}\" HighScoreAddPath=\"/a\" HighScorePubID=\"3\"",
         "Bo", false, "/a", {"4500", " ", "Bo", "12", "3"}, 0},
        {"no content", Server::Answer, 204, "HighScoreAddBase=\"{}\" HighScoreAddPath=\"/a\" HighScorePubID=\"3\"",
         "Bo", true, "/a", {"4500", " ", "Bo", "12", "3"}, 0},
        {"name byte of 128 or more", Server::Answer, 200,
         "HighScoreAddBase=\"{}\" HighScoreAddPath=\"/a\" HighScorePubID=\"3\"", "Jos\xE9", false, "", {}, 0},
        {"name too long for a URL", Server::Answer, 200,
         "HighScoreAddBase=\"{}\" HighScoreAddPath=\"/a\" HighScorePubID=\"3\"", longName, false, "", {}, 0},
        {"no Affiliate.xml", Server::Answer, 200, std::nullopt, "Bo", true, deflt, {"4500", " ", "Bo", "12", "0"}, 1},
        {"publisher ID -1", Server::Answer, 200, "HighScoreAddBase=\"{}\" HighScoreAddPath=\"/a\" HighScorePubID=\"-1\"",
         "Bo", true, "/a", {"4500", " ", "Bo", "12"}, 0},
        {"no HighScoreAddBase", Server::Answer, 200, "HighScoreAddPath=\"/a\" HighScorePubID=\"-1\"", "Bo", true, deflt,
         {"4500", " ", "Bo", "12", "0"}, 1},
        {"no HighScoreAddPath: the ID after it is not read", Server::Answer, 200,
         "HighScoreAddBase=\"{}\" HighScorePubID=\"5\"", "Bo", true, deflt, {"4500", " ", "Bo", "12", "0"}, 1},
        {"no HighScorePubID", Server::Answer, 200, "HighScoreAddBase=\"{}\" HighScoreAddPath=\"/a\"", "Bo", true, "/a",
         {"4500", " ", "Bo", "12", "0"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::optional<LoopbackHttpServer> server;
        int port = ClosedLoopbackPort();
        if (c.server != Server::Closed)
        {
            server.emplace(c.status, c.server == Server::Silent ? LoopbackHttpServer::Mode::Silent
                                                                : LoopbackHttpServer::Mode::Answer);
            port = server->Port();
        }
        DefaultScoreServer() = {"127.0.0.1", port, 2000, c.server == Server::Silent ? 300 : 3000};
        std::optional<std::string> affiliate = c.affiliate;
        if (affiliate && affiliate->find("{}") != std::string::npos)
            affiliate->replace(affiliate->find("{}"), 2, "127.0.0.1:" + std::to_string(port));
        Affiliate(affiliate);
        const int warningsBefore = log.Count("Affiliate.xml is missing or has wrong format. Using default path.");
        LastScore(c.name);

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Game()->PostScore(), c.posted);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(HasLastHighScore(), !c.posted);
        EXPECT_EQ(log.Count("Affiliate.xml is missing or has wrong format. Using default path.") - warningsBefore,
                  c.warnings);
        const std::vector<std::string> requests = server ? server->Requests() : std::vector<std::string>{};
        if (c.path.empty())
        {
            EXPECT_TRUE(requests.empty());
            if (server)
            {
                EXPECT_EQ(server->Connections(), 0);
            }
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        const std::string target = RequestTarget(requests[0]);
        EXPECT_EQ(target.substr(0, target.find('?')), c.path);
        EXPECT_EQ(DecodeRecord(target), c.fields);
    }
    EXPECT_EQ(log.Count("PostScore: Failed. The request would be"), 1);
    EXPECT_EQ(log.Count("PostScore: Failed. The score server answered 500."), 1);
}

TEST_F(ScorePostTest, WithoutACompleteLastHighScoreNothingIsPosted)
{
    LoopbackHttpServer server(200);
    DefaultScoreServer().iPort = server.Port();
    Affiliate(std::nullopt);
    EXPECT_FALSE(Game()->PostScore());
    CBroker::Instance()->SetStringSubParameter("LastHighScore\\sName", "Bo");
    CBroker::Instance()->SetIntSubParameter("LastHighScore\\iScore", 10);
    EXPECT_FALSE(Game()->PostScore()); // no level
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(log.Count("Posting score"), 0);
}

TEST(ScoreRecord, TheSubstitutionIsAPermutationAndItsInverseUndoesIt)
{
    for (int byte = 32; byte < 128; ++byte)
    {
        const int replaced = kScoreSubstitution[byte - 32];
        ASSERT_GE(replaced, 32);
        ASSERT_LT(replaced, 128);
        EXPECT_EQ(kScoreSubstitutionInverse[replaced - 32], byte);
    }
    std::string out;
    EXPECT_FALSE(SubstituteScoreRecord(std::string("a\x1F", 2), out));
    EXPECT_FALSE(SubstituteScoreRecord("\x80", out));
    EXPECT_EQ(PercentEncodeScoreRecord("aZ9 \x7F\xDF"), "aZ9%20%7F%DF");
}
