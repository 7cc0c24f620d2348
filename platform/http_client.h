// One HTTP GET with a connect and a total time-out, over libcurl: enough to hand a short record
// to a server in the query of a URL and to learn whether an answer came back, and its status.
// The answer's body is read and dropped. Blocks the calling thread for at most the total time.
#pragma once

#include <string>

namespace plat
{

struct HttpGetRequest
{
    std::string sHost;          // a name or an address (an IPv6 address without brackets)
    int iPort = 80;
    std::string sTarget;        // path and query, already percent-encoded ("/add.php?data=...")
    std::string sUserAgent;
    long iConnectTimeoutMs = 5000;
    long iTotalTimeoutMs = 10000;
};

struct HttpGetResult
{
    bool bResponded = false; // a status line came back
    int iStatus = 0;         // its status code, 0 without one
    std::string sError;      // why nothing came back ("" when something did)
};

// "http://host:port/target" as the request will use it.
std::string HttpUrl(const HttpGetRequest& request);

// Sends the request: HTTP only, no redirects followed, nothing taken from a cache (the request
// asks every cache on the way not to answer it), never through a proxy for the loopback
// addresses; otherwise the proxy the environment names is used.
HttpGetResult HttpGet(const HttpGetRequest& request);

} // namespace plat
