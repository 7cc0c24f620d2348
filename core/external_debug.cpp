#include "core/external_debug.h"

#include "platform/host_paths.h"
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// The block is named after this process; the name also stays removable at exit when the
// instance is never deleted (a crash-free run leaves nothing in the system's shared memory).
void ReleaseAtExit()
{
    CExternalDebug::DestroyInstance();
}
} // namespace

CExternalDebug* CExternalDebug::Instance()
{
    if (!s_pInstance)
        s_pInstance = new CExternalDebug;
    return s_pInstance;
}

void CExternalDebug::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

CExternalDebug::CExternalDebug() : m_BlockName("ExternalDebug" + Hex(unsigned(plat::CurrentProcessId()))) {}

CExternalDebug::~CExternalDebug()
{
    // The tool runs on by itself; only collect it when it has already ended.
    if (m_ToolPid)
        plat::ReapProcess(m_ToolPid);
    CloseBlock();
}

void CExternalDebug::CloseBlock()
{
    m_pView = nullptr;
    m_pMapping.reset();
}

unsigned char* CExternalDebug::Record(int index) const
{
    if (!m_pView || index < 0 || index >= m_RecordCount)
        return nullptr;
    return m_pView + size_t(index) * kRecordSize;
}

void CExternalDebug::SetRecord(int index, const char* text, std::int32_t flag)
{
    unsigned char* r = Record(index);
    if (!r)
        return;
    std::memset(r, 0, kRecordTextSize);
    std::strncpy(reinterpret_cast<char*>(r), text, kRecordTextSize - 1);
    const auto u = std::uint32_t(flag);
    for (int i = 0; i < 4; ++i)
        r[kRecordTextSize + i] = (unsigned char)(u >> (8 * i));
}

bool CExternalDebug::Start()
{
    if (m_bActive)
        return true;

    // Only beside the executable: a tool of that name in whatever folder the program was started
    // from must never be run.
    const std::string tool = plat::ExeFolderHost() + kToolName;
    if (!plat::IsExecutableFile(tool))
        return false;

    auto mapping = std::make_unique<plat::SharedMemory>();
    if (!mapping->Create(m_BlockName, size_t(m_RecordCount) * kRecordSize))
        return false; // the block is created zero-filled
    m_pMapping = std::move(mapping);
    m_pView = static_cast<unsigned char*>(m_pMapping->Data());

    int pid = 0;
    if (!plat::SpawnProcess(tool, {m_BlockName, Hex(unsigned(plat::CurrentProcessId()))}, pid))
    {
        CloseBlock();
        return false;
    }
    m_ToolPid = pid;

    SetRecord(0, "Counter", 1);
    m_bActive = true;
    m_RecordsInUse = 1;

    static bool s_bExitHook = false;
    if (!s_bExitHook)
        s_bExitHook = std::atexit(ReleaseAtExit) == 0;
    return true;
}
