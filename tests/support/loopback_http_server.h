// A small HTTP server for tests: a thread that listens on 127.0.0.1 at a port the system
// chooses, records the head of every request and either answers each with a fixed status or
// keeps the connection open without a word. Nothing but the loopback address is ever used.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer
{
  public:
    enum class Mode
    {
        Answer, // answers every request with the status and closes
        Silent, // accepts and reads, never answers, closes only when the server goes
    };
    explicit LoopbackHttpServer(int status = 200, Mode mode = Mode::Answer);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return m_Port; }
    // The heads (request line and headers) received so far, in order.
    std::vector<std::string> Requests() const;
    int Connections() const { return m_Connections; }

  private:
    void Run();

    int m_Status;
    Mode m_Mode;
    int m_Listener = -1;
    int m_Wake[2] = {-1, -1};
    int m_Port = 0;
    std::atomic<int> m_Connections{0};
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Requests;
    std::vector<int> m_Open; // silent connections held open
    std::thread m_Thread;
};

// A loopback port nobody listens on (taken from the system and released at once).
int ClosedLoopbackPort();

// The request line's target ("/path?query") of a request head.
std::string RequestTarget(const std::string& head);
// The value of a header of a request head ("" when missing); the name ignores case.
std::string RequestHeader(const std::string& head, const std::string& name);
