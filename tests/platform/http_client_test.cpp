// The HTTP client against a server thread on the loopback address: the request as sent, the
// status that came back, and the failures that must not hang (closed port, a silent server).
#include "platform/http_client.h"
#include "tests/support/loopback_http_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

plat::HttpGetRequest Request(int port, long totalMs = 10000)
{
    plat::HttpGetRequest request;
    request.sHost = "127.0.0.1";
    request.iPort = port;
    request.sTarget = "/scores/add.php?data=A%2B";
    request.sUserAgent = "Test agent/1.0";
    request.iConnectTimeoutMs = 2000;
    request.iTotalTimeoutMs = totalMs;
    return request;
}

} // namespace

TEST(HttpClient, SendsOneGetAndReportsTheStatusThatCameBack)
{
    for (int status : {200, 204, 404, 500})
    {
        SCOPED_TRACE(status);
        LoopbackHttpServer server(status);
        const plat::HttpGetResult result = plat::HttpGet(Request(server.Port()));
        EXPECT_TRUE(result.bResponded);
        EXPECT_EQ(result.iStatus, status);
        EXPECT_EQ(result.sError, "");
        ASSERT_EQ(server.Requests().size(), 1u);
        const std::string head = server.Requests()[0];
        EXPECT_EQ(head.substr(0, 4), "GET ");
        EXPECT_EQ(RequestTarget(head), "/scores/add.php?data=A%2B");
        EXPECT_EQ(RequestHeader(head, "User-Agent"), "Test agent/1.0");
        EXPECT_EQ(RequestHeader(head, "Cache-Control"), "no-cache");
        EXPECT_EQ(RequestHeader(head, "Pragma"), "no-cache");
    }
}

TEST(HttpClient, AClosedPortOrASilentServerGivesNoResponseWithinTheTimeOut)
{
    const plat::HttpGetResult closed = plat::HttpGet(Request(ClosedLoopbackPort()));
    EXPECT_FALSE(closed.bResponded);
    EXPECT_EQ(closed.iStatus, 0);
    EXPECT_NE(closed.sError, "");

    LoopbackHttpServer silent(200, LoopbackHttpServer::Mode::Silent);
    const auto start = std::chrono::steady_clock::now();
    const plat::HttpGetResult result = plat::HttpGet(Request(silent.Port(), 300));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result.bResponded);
    EXPECT_NE(result.sError, "");
    // The connection was made; the server's thread may take it from the queue only after the
    // client gave up, on a busy machine.
    for (int i = 0; i < 500 && silent.Connections() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(silent.Connections(), 1);
    // The total time-out ends the wait (far below the test's own limit).
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST(HttpClient, BuildsTheUrlFromHostPortAndTarget)
{
    plat::HttpGetRequest request;
    request.sHost = "scores.example";
    request.iPort = 8080;
    request.sTarget = "add.php?x=1";
    EXPECT_EQ(plat::HttpUrl(request), "http://scores.example:8080/add.php?x=1");
    request.sHost = "::1";
    request.sTarget = "/a";
    EXPECT_EQ(plat::HttpUrl(request), "http://[::1]:8080/a");
}
