// The shared part of the input devices: opening, releasing and the read-with-retry rule.
#include "app/input/input_device.h"

#include <cstring>

bool CInputDevice::Release()
{
    if (m_pDevice)
        m_pDevice->Close(m_Kind);
    m_pDevice = nullptr;
    return true;
}

bool CInputDevice::Open(plat::InputBackend* backend, const plat::InputCooperation& cooperation)
{
    Release();
    if (!backend || !backend->Open(m_Kind, cooperation))
        return false;
    m_pDevice = backend;
    return true;
}

bool CInputDevice::ReadState(const std::function<bool()>& read)
{
    if (read())
        return true;
    m_pDevice->Acquire(m_Kind);
    if (read())
        return true;
    m_pDevice->Acquire(m_Kind);
    return false;
}

std::int32_t CInputDevice::ValueAt(const void* state, std::size_t size, int offset)
{
    if (offset < 0)
        return 0;
    std::size_t at = static_cast<std::size_t>(offset) & ~std::size_t(3);
    if (at + sizeof(std::int32_t) > size)
        return 0;
    std::int32_t value = 0;
    std::memcpy(&value, static_cast<const std::uint8_t*>(state) + at, sizeof value);
    return value;
}
