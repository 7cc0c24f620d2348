// The device configuration of the frame: a windowed half and a full-screen half, each naming
// an adapter, device and combination of the enumeration with the mode and options chosen for
// it, and which half is in force. The settings dialog edits a copy and hands it back whole.
#pragma once

#include "app/d3d_enumeration.h"

#include "platform/gfx/types.h"

#include <cstdint>

class CD3DSettings
{
  public:
    struct tHalf
    {
        CD3DEnumeration::tAdapterInfo* pAdapterInfo = nullptr;
        CD3DEnumeration::tDeviceInfo* pDeviceInfo = nullptr;
        CD3DEnumeration::tDeviceCombo* pDeviceCombo = nullptr;
        gfx::DisplayMode DisplayMode;
        gfx::Format DepthStencilFormat = gfx::Format::Unknown;
        gfx::MultiSampleType MultisampleType = gfx::MultiSampleType::None;
        std::uint32_t MultisampleQuality = 0;
        ::VertexProcessingType VertexProcessingType = SOFTWARE_VP;
        std::uint32_t PresentInterval = 0;
    };
    struct tWindowedHalf : tHalf
    {
        std::uint32_t Width = 0, Height = 0; // the client size
    };

    bool bWindowed = false;
    tWindowedHalf Windowed;
    tHalf Fullscreen;

    // The half that bWindowed names.
    tHalf& Current() { return bWindowed ? static_cast<tHalf&>(Windowed) : Fullscreen; }
    const tHalf& Current() const { return bWindowed ? static_cast<const tHalf&>(Windowed) : Fullscreen; }
};
