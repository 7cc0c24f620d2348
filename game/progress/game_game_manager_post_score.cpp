// Posting the last inserted high score (the broker's LastHighScore) to the score server with
// one HTTP GET. The server, its script's path and the publisher ID come from "Affiliate.xml"
// beside the executable. The call blocks the game for at most the post's total time-out.
#include "game/progress/game_game_manager.h"

#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "game/progress/score_record.h"
#include "game/progress/score_server.h"
#include "platform/http_client.h"

#include <charconv>

namespace
{

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 5.0; Windows 98)";
// Longer URLs are refused: servers and proxies commonly reject them, and only the player's
// name can make one this long.
constexpr std::size_t kMaxUrlLength = 2048;

struct PostTarget
{
    std::string sHost;
    int iPort = 80;
    std::string sPath = "/topscores/qk/addscore.php";
    int iPublisherId = 0;
};

// "host" or "host:port" (port 1..65535); anything else after a colon is left in the host.
void SetServer(const std::string& base, PostTarget& target)
{
    target.sHost = base;
    target.iPort = 80;
    const std::size_t colon = base.rfind(':');
    if (colon == std::string::npos || base.find(':') != colon || colon + 1 == base.size())
        return;
    int port = 0;
    const char* first = base.data() + colon + 1;
    const char* last = base.data() + base.size();
    const auto [end, error] = std::from_chars(first, last, port);
    if (error != std::errc() || end != last || port < 1 || port > 65535)
        return;
    target.sHost = base.substr(0, colon);
    target.iPort = port;
}

// The defaults, replaced attribute by attribute until the first that cannot be read.
PostTarget ReadAffiliate()
{
    const CScoreServer& defaults = DefaultScoreServer();
    PostTarget target;
    target.sHost = defaults.sHost;
    target.iPort = defaults.iPort;

    enXml document;
    std::string base;
    std::string path;
    int publisherId = 0;
    bool complete = false;
    if (document.LoadFromFile(GetExeFolder() + "Affiliate.xml") &&
        document.GetStringAttribute(CNameAtom("HighScoreAddBase"), base))
    {
        SetServer(base, target);
        if (document.GetStringAttribute(CNameAtom("HighScoreAddPath"), path))
        {
            target.sPath = path;
            if (document.GetIntAttribute(CNameAtom("HighScorePubID"), publisherId))
            {
                target.iPublisherId = publisherId;
                complete = true;
            }
        }
    }
    if (!complete)
        CDebugLog::Instance()->Print(2, "Affiliate.xml is missing or has wrong format. Using default path.");
    return target;
}

} // namespace

CScoreServer& DefaultScoreServer()
{
    static CScoreServer server;
    return server;
}

bool gaGameManager::PostScore()
{
    CBroker* broker = CBroker::Instance();
    const enXml* last = broker->FindNode("LastHighScore");
    std::string name;
    int level = 0;
    int score = 0;
    if (!last || !last->GetStringValue("sName", name) || !last->GetIntValue("iLevel", level) ||
        !last->GetIntValue("iScore", score))
        return false;

    CDebugLog* log = CDebugLog::Instance();
    log->Print(1, "Posting score");
    const PostTarget target = ReadAffiliate();

    std::string substituted;
    if (!SubstituteScoreRecord(ScoreRecord(score, name, level, target.iPublisherId), substituted))
        return false; // a byte the server cannot take: nothing is sent

    plat::HttpGetRequest request;
    request.sHost = target.sHost;
    request.iPort = target.iPort;
    request.sTarget = target.sPath + "?data=" + PercentEncodeScoreRecord(substituted);
    request.sUserAgent = kUserAgent;
    request.iConnectTimeoutMs = DefaultScoreServer().iConnectTimeoutMs;
    request.iTotalTimeoutMs = DefaultScoreServer().iTotalTimeoutMs;
    const std::string url = plat::HttpUrl(request);
    if (url.size() > kMaxUrlLength)
    {
        log->Print(1, "PostScore: Failed. The request would be %zu bytes long, more than %zu.", url.size(),
                   kMaxUrlLength);
        return false;
    }
    log->Print(2, "Posting: %s", request.sTarget.c_str());

    // Only an answer of the 2xx class counts: the score stays for another try otherwise. A server
    // that took the record but whose answer was lost may then receive it twice.
    const plat::HttpGetResult result = plat::HttpGet(request);
    if (!result.bResponded)
    {
        log->Print(1, "PostScore: Failed. No answer from %s: %s.", url.substr(0, url.find('?')).c_str(),
                   result.sError.c_str());
        return false;
    }
    if (result.iStatus < 200 || result.iStatus > 299)
    {
        log->Print(1, "PostScore: Failed. The score server answered %d.", result.iStatus);
        return false;
    }
    ClearLastHighScore();
    log->Print(1, "PostScore: Succeeded.");
    return true;
}
