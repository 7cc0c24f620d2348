// A stand-in for a full disk that holds for every user, the superuser too (who may write into a
// read-only folder): while a FileSizeLimit lives, no file of this process may grow past its
// bytes, so a write beyond them fails (EFBIG, "File too large") as a write to a full disk fails
// (ENOSPC). SIGXFSZ is ignored meanwhile, so the write fails rather than the process ending.
#pragma once

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit
{
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = SIG_DFL;
};
