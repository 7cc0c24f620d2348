#include "tests/support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <strings.h>

namespace
{

int LoopbackSocket(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(fd);
        throw std::runtime_error("cannot bind to the loopback address");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Reads until the blank line that ends a request head, the peer closes, or two seconds pass.
std::string ReadHead(int fd)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0)
            break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    const size_t end = head.find("\r\n\r\n");
    return end == std::string::npos ? head : head.substr(0, end + 2);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(int status, Mode mode) : m_Status(status), m_Mode(mode)
{
    m_Listener = LoopbackSocket(m_Port);
    if (listen(m_Listener, 8) != 0 || pipe(m_Wake) != 0)
        throw std::runtime_error("cannot listen");
    m_Thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    const char stop = 1;
    (void)!write(m_Wake[1], &stop, 1);
    m_Thread.join();
    for (int fd : m_Open)
        close(fd);
    close(m_Listener);
    close(m_Wake[0]);
    close(m_Wake[1]);
}

std::vector<std::string> LoopbackHttpServer::Requests() const
{
    std::lock_guard lock(m_Mutex);
    return m_Requests;
}

void LoopbackHttpServer::Run()
{
    for (;;)
    {
        pollfd p[2] = {{m_Listener, POLLIN, 0}, {m_Wake[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0 || (p[1].revents & POLLIN))
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        const int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++m_Connections;
        const std::string head = ReadHead(client);
        {
            std::lock_guard lock(m_Mutex);
            m_Requests.push_back(head);
        }
        if (m_Mode == Mode::Silent)
        {
            m_Open.push_back(client);
            continue;
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(m_Status) +
                                   " Test\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        (void)!write(client, answer.data(), answer.size());
        close(client);
    }
}

int ClosedLoopbackPort()
{
    int port = 0;
    close(LoopbackSocket(port));
    return port;
}

std::string RequestTarget(const std::string& head)
{
    const size_t first = head.find(' ');
    const size_t second = head.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return "";
    return head.substr(first + 1, second - first - 1);
}

std::string RequestHeader(const std::string& head, const std::string& name)
{
    size_t line = head.find("\r\n");
    while (line != std::string::npos)
    {
        const size_t start = line + 2;
        const size_t end = head.find("\r\n", start);
        if (end == std::string::npos)
            break;
        const std::string text = head.substr(start, end - start);
        const size_t colon = text.find(':');
        if (colon == name.size() && strncasecmp(text.c_str(), name.c_str(), colon) == 0)
        {
            size_t value = colon + 1;
            while (value < text.size() && text[value] == ' ')
                ++value;
            return text.substr(value);
        }
        line = end;
    }
    return "";
}
