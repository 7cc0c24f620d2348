// The external debug channel: at start-up the program offers a block of shared memory to an
// outside call-stack logging tool, "QXDebug.exe", and starts that tool with the block's name and
// the process id. The tool is looked for beside the executable only. Without it nothing is
// created and the program runs the same.
#pragma once

#include "platform/shared_memory.h"

#include <cstdint>
#include <memory>
#include <string>

class CExternalDebug
{
  public:
    // One record of the shared block: a zero-terminated text and a little-endian 32-bit flag.
    static constexpr int kRecordTextSize = 100;
    static constexpr int kRecordSize = 104;
    static constexpr const char* kToolName = "QXDebug.exe";

    static CExternalDebug* Instance();
    // Deletes the instance, releasing the block (tests, and the end of the program).
    static void DestroyInstance();

    CExternalDebug();
    virtual ~CExternalDebug();
    CExternalDebug(const CExternalDebug&) = delete;
    CExternalDebug& operator=(const CExternalDebug&) = delete;

    // Creates the block, starts the tool and fills record 0. False, with the channel inactive
    // and nothing left behind, when the tool is absent or any step fails. Once active, further
    // calls return true and change nothing.
    bool Start();

    // Record `index` of the mapped block, or null when inactive or out of range.
    unsigned char* Record(int index) const;

    int m_RecordCount = 1000;
    bool m_bActive = false;
    std::unique_ptr<plat::SharedMemory> m_pMapping; // null when none
    std::string m_BlockName;                        // "ExternalDebug%x" with the process id
    unsigned char* m_pView = nullptr;               // the mapped records, null when none
    int m_RecordsInUse = 0;
    int m_ToolPid = 0; // the started tool, 0 when none

    static inline CExternalDebug* s_pInstance = nullptr;

  private:
    void SetRecord(int index, const char* text, std::int32_t flag);
    void CloseBlock();
};
