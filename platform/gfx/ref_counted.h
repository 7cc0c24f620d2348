// Reference counting for the display system and the device, as their users expect it: a new
// object holds one reference; Release returns the references left and deletes the object at 0.
#pragma once

#include <cstdint>

namespace gfx
{

class RefCounted
{
  public:
    std::uint32_t AddRef() { return ++m_References; }
    std::uint32_t Release()
    {
        std::uint32_t left = --m_References;
        if (left == 0)
            delete this;
        return left;
    }

  protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

  private:
    std::uint32_t m_References = 1;
};

} // namespace gfx
