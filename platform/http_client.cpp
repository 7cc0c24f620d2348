#include "platform/http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace plat
{

namespace
{

// libcurl's global set-up is not thread-safe and is done once for the program's life.
bool GlobalInit()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

size_t DropBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

struct EasyDeleter
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeadersDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

std::string HttpUrl(const HttpGetRequest& request)
{
    const bool ipv6 = request.sHost.find(':') != std::string::npos;
    std::string url = "http://";
    url += ipv6 ? "[" + request.sHost + "]" : request.sHost;
    url += ":" + std::to_string(request.iPort);
    if (request.sTarget.empty() || request.sTarget[0] != '/')
        url += '/';
    url += request.sTarget;
    return url;
}

HttpGetResult HttpGet(const HttpGetRequest& request)
{
    HttpGetResult result;
    if (!GlobalInit())
    {
        result.sError = "the HTTP library could not be set up";
        return result;
    }
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
    {
        result.sError = "the HTTP library could not be set up";
        return result;
    }
    curl_slist* list = curl_slist_append(nullptr, "Cache-Control: no-cache");
    if (list)
        list = curl_slist_append(list, "Pragma: no-cache");
    std::unique_ptr<curl_slist, HeadersDeleter> headers(list);

    const std::string url = HttpUrl(request);
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.sUserAgent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.0/8,::1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.iConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.iTotalTimeoutMs);
    // Time-outs without signals: the program's other threads must not receive SIGALRM.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, DropBody);

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.iStatus = static_cast<int>(status);
    result.bResponded = status != 0;
    if (!result.bResponded)
        result.sError = error[0] ? error : curl_easy_strerror(code);
    return result;
}

} // namespace plat
