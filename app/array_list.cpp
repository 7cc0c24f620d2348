#include "app/array_list.h"

#include <cstdlib>
#include <cstring>

CArrayList::CArrayList(ArrayListType type, std::uint32_t bytesPerEntry)
    : m_ArrayListType(type), m_BytesPerEntry(type == AL_REFERENCE ? sizeof(void*) : bytesPerEntry)
{
}

CArrayList::~CArrayList()
{
    std::free(m_pData);
}

gfx::Result CArrayList::Add(void* entry)
{
    if (m_BytesPerEntry == 0)
        return gfx::result::Fail;
    if (!m_pData || m_NumEntries == m_NumEntriesAllocated)
    {
        std::uint32_t capacity = m_NumEntriesAllocated == 0 ? 16 : m_NumEntriesAllocated * 2;
        if (capacity < m_NumEntriesAllocated ||
            static_cast<std::uint64_t>(capacity) * m_BytesPerEntry > SIZE_MAX / 2)
            return gfx::result::OutOfMemory;
        void* data = std::malloc(static_cast<std::size_t>(capacity) * m_BytesPerEntry);
        if (!data)
            return gfx::result::OutOfMemory;
        if (m_pData)
            std::memcpy(data, m_pData, static_cast<std::size_t>(m_NumEntries) * m_BytesPerEntry);
        std::free(m_pData);
        m_pData = data;
        m_NumEntriesAllocated = capacity;
    }
    auto* slot =
        static_cast<unsigned char*>(m_pData) + static_cast<std::size_t>(m_NumEntries) * m_BytesPerEntry;
    if (m_ArrayListType == AL_REFERENCE)
        std::memcpy(slot, &entry, sizeof(void*));
    else
        std::memcpy(slot, entry, m_BytesPerEntry);
    ++m_NumEntries;
    return gfx::result::Ok;
}

void* CArrayList::GetEntry(std::uint32_t index) const
{
    auto* slot = static_cast<unsigned char*>(m_pData) + static_cast<std::size_t>(index) * m_BytesPerEntry;
    if (m_ArrayListType == AL_REFERENCE)
    {
        void* pointer;
        std::memcpy(&pointer, slot, sizeof(void*));
        return pointer;
    }
    return slot;
}

bool CArrayList::Contains(const void* entry) const
{
    for (std::uint32_t i = 0; i < m_NumEntries; ++i)
    {
        if (m_ArrayListType == AL_REFERENCE)
        {
            if (GetEntry(i) == entry)
                return true;
        }
        else if (std::memcmp(GetEntry(i), entry, m_BytesPerEntry) == 0)
            return true;
    }
    return false;
}
