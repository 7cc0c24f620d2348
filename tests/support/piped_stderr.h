// Standard error read back through a pipe while a PipedStderr lives: unlike gtest's capture into
// a file, a pipe takes the text also while a file size limit (file_size_limit.h) stops every file
// from growing. Meant for a few lines (up to the pipe's buffer).
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

class PipedStderr
{
  public:
    PipedStderr()
    {
        std::fflush(stderr);
        if (pipe(m_Pipe) != 0)
            return;
        m_Saved = dup(2);
        dup2(m_Pipe[1], 2);
    }
    ~PipedStderr() { Text(); }
    PipedStderr(const PipedStderr&) = delete;
    PipedStderr& operator=(const PipedStderr&) = delete;

    // Puts standard error back and returns what was written meanwhile (once).
    std::string Text()
    {
        if (m_Saved < 0)
            return m_Text;
        std::fflush(stderr);
        dup2(m_Saved, 2);
        close(m_Saved);
        m_Saved = -1;
        close(m_Pipe[1]);
        char chunk[4096];
        for (ssize_t n; (n = read(m_Pipe[0], chunk, sizeof chunk)) > 0;)
            m_Text.append(chunk, static_cast<std::size_t>(n));
        close(m_Pipe[0]);
        return m_Text;
    }

  private:
    int m_Pipe[2] = {-1, -1};
    int m_Saved = -1;
    std::string m_Text;
};
