// The base of the three input devices. Each keeps its current state and the state of the
// previous poll; a device without a backend device (none attached, or the input system could not
// start) keeps zero states and answers every test with false, so callers never need to check.
#pragma once

#include "platform/input_backend.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class CInputDevice
{
  public:
    explicit CInputDevice(plat::InputDeviceKind kind) : m_Kind(kind) {}
    virtual ~CInputDevice() = default;
    CInputDevice(const CInputDevice&) = delete;
    CInputDevice& operator=(const CInputDevice&) = delete;

    // Opens the device through the backend; false (and no device) when it cannot be had.
    virtual bool Create(plat::InputBackend* backend) = 0;
    // Closes the device, when there is one; always true.
    virtual bool Release();
    // Previous state = current state, then reads the current one (see ReadState).
    virtual void Poll() = 0;
    virtual std::string GetKeyName(int code) = 0;
    virtual std::string GetDefaultKeyName(int code) = 0;
    // The lowest newly pressed code, -1 when none.
    virtual int GetFirstPressed() = 0;

    bool HasDevice() const { return m_pDevice != nullptr; }

  protected:
    // Opens the device with this cooperation; on failure releases it.
    bool Open(plat::InputBackend* backend, const plat::InputCooperation& cooperation);
    // One read; when it fails, acquires the device and reads once more; when that fails too,
    // acquires it again and answers false, and the caller clears its state.
    bool ReadState(const std::function<bool()>& read);
    // The signed 32-bit value at `offset` rounded down to a multiple of 4; 0 when that lies
    // outside the state.
    static std::int32_t ValueAt(const void* state, std::size_t size, int offset);

    plat::InputBackend* m_pDevice = nullptr; // the backend, while the device is open
    plat::InputDeviceKind m_Kind;
};
