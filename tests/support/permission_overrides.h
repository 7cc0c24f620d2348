// Permissions that hold for the superuser too. The superuser reads and writes whatever the
// permissions of a file or a folder say (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER), so
// a file of mode 000 refuses a user but not root, under whom the tests run on CI.
// - `NoPermissionOverrides`: while it lives, the calling thread has those powers out of its
//   effective set, and the permissions refuse it as they refuse any user; they come back at its
//   end. Nothing changes for a process without them.
// - `DropPermissionOverridesForExec()`: in a child between fork and exec, drops them from the
//   bounding set, so the program it then runs never has them.
#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

inline constexpr int kPermissionOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

class NoPermissionOverrides
{
  public:
    NoPermissionOverrides()
    {
        m_Header.version = _LINUX_CAPABILITY_VERSION_3;
        m_Header.pid = 0; // this thread
        if (syscall(SYS_capget, &m_Header, m_Old) != 0)
            return;
        __user_cap_data_struct now[2] = {m_Old[0], m_Old[1]};
        for (int power : kPermissionOverrides)
            now[power / 32].effective &= ~(1u << (power % 32));
        m_Dropped = syscall(SYS_capset, &m_Header, now) == 0;
    }
    ~NoPermissionOverrides()
    {
        if (m_Dropped)
            syscall(SYS_capset, &m_Header, m_Old);
    }
    NoPermissionOverrides(const NoPermissionOverrides&) = delete;
    NoPermissionOverrides& operator=(const NoPermissionOverrides&) = delete;

  private:
    __user_cap_header_struct m_Header{};
    __user_cap_data_struct m_Old[2]{};
    bool m_Dropped = false;
};

inline void DropPermissionOverridesForExec()
{
    for (int power : kPermissionOverrides)
        prctl(PR_CAPBSET_DROP, power, 0, 0, 0);
}
