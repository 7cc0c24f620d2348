// A growable array of fixed-size entries, as the device enumeration keeps its lists: entries
// stored by value (a copy of a given number of bytes each) or pointers stored as they are.
// The list frees its storage, never what pointer entries point to. Value entries must be
// trivially copyable.
#pragma once

#include "platform/gfx/types.h"

#include <cstdint>

enum ArrayListType : int
{
    AL_VALUE = 0,     // entries are copied in
    AL_REFERENCE = 1, // entries are pointers kept as they are
};

class CArrayList
{
  public:
    // bytesPerEntry is ignored for the pointer type (a pointer's size is used).
    CArrayList(ArrayListType type, std::uint32_t bytesPerEntry = 0);
    ~CArrayList();
    CArrayList(const CArrayList&) = delete;
    CArrayList& operator=(const CArrayList&) = delete;

    // Stores a copy of the entry (value type) or the pointer itself. OutOfMemory leaves the list
    // unchanged; Fail for a list of 0 bytes per entry.
    gfx::Result Add(void* entry);
    // The stored pointer, or the address of the entry inside the storage. Not checked.
    void* GetEntry(std::uint32_t index) const;
    // Whether an equal entry (byte for byte, or the same pointer) is stored.
    bool Contains(const void* entry) const;

    std::uint32_t Count() const { return m_NumEntries; }
    std::uint32_t Capacity() const { return m_NumEntriesAllocated; }

  private:
    ArrayListType m_ArrayListType;
    void* m_pData = nullptr;
    std::uint32_t m_BytesPerEntry;
    std::uint32_t m_NumEntries = 0;
    std::uint32_t m_NumEntriesAllocated = 0;
};
