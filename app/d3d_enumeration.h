// What the machine can do, asked of the display system once at start-up and kept as a tree:
// adapters, each with its usable display modes and device types; each device type with its
// capabilities and the combinations (adapter format, back-buffer format, windowed or full
// screen) that work; each combination with its depth/stencil formats, multisample types,
// vertex-processing types and present intervals. The frame picks its configuration from it.
#pragma once

#include "app/array_list.h"

#include "platform/gfx/display_system.h"

#include <cstdint>

// How the device processes vertices; the numbers are stored in the settings.
enum VertexProcessingType : int
{
    SOFTWARE_VP = 0,
    MIXED_VP = 1,
    HARDWARE_VP = 2,
    PURE_HARDWARE_VP = 3,
};

class CD3DEnumeration
{
  public:
    // Asked for every vertex-processing type of a combination: whether the application can run
    // with these capabilities, this type and this back-buffer format.
    using ConfirmDeviceCallback = bool (*)(const gfx::DeviceCaps* caps, VertexProcessingType vertexProcessing,
                                           gfx::Format backBufferFormat);

    struct tAdapterInfo
    {
        std::uint32_t AdapterOrdinal = 0;
        gfx::AdapterIdentifier AdapterIdentifier;
        CArrayList* pDisplayModeList = nullptr; // gfx::DisplayMode values
        CArrayList* pDeviceInfoList = nullptr;  // tDeviceInfo pointers, owned
        ~tAdapterInfo();
    };

    struct tDeviceInfo
    {
        std::uint32_t AdapterOrdinal = 0;
        gfx::DevType DevType = gfx::DevType::Hal;
        gfx::DeviceCaps Caps;
        CArrayList* pDeviceComboList = nullptr; // tDeviceCombo pointers, owned
        ~tDeviceInfo();
    };

    // A depth/stencil format and a multisample type that cannot be used together.
    struct tDSMSConflict
    {
        gfx::Format DSFormat = gfx::Format::Unknown;
        gfx::MultiSampleType MSType = gfx::MultiSampleType::None;
    };

    struct tDeviceCombo
    {
        std::uint32_t AdapterOrdinal = 0;
        gfx::DevType DevType = gfx::DevType::Hal;
        gfx::Format AdapterFormat = gfx::Format::Unknown;
        gfx::Format BackBufferFormat = gfx::Format::Unknown;
        bool IsWindowed = false;
        CArrayList* pDepthStencilFormatList = nullptr;   // gfx::Format
        CArrayList* pMultiSampleTypeList = nullptr;      // gfx::MultiSampleType
        CArrayList* pMultiSampleQualityList = nullptr;   // std::uint32_t, one per type, always 0
        CArrayList* pDSMSConflictList = nullptr;         // tDSMSConflict
        CArrayList* pVertexProcessingTypeList = nullptr; // VertexProcessingType
        CArrayList* pPresentIntervalList = nullptr;      // std::uint32_t
        ~tDeviceCombo();
    };

    CD3DEnumeration() = default;
    ~CD3DEnumeration();
    CD3DEnumeration(const CD3DEnumeration&) = delete;
    CD3DEnumeration& operator=(const CD3DEnumeration&) = delete;

    // Builds the tree (any earlier one is freed first). Fail without a display system,
    // OutOfMemory when a record cannot be made, or the first failure of a building step.
    gfx::Result Enumerate();

    // The order of display modes: width, height, format, refresh rate, each ascending.
    static int SortModesCallback(const void* modeA, const void* modeB);

    CArrayList* m_pAdapterInfoList = nullptr; // tAdapterInfo pointers, owned
    ConfirmDeviceCallback m_ConfirmDeviceCallback = nullptr;
    std::uint32_t m_dwMinFullscreenWidth = 640;
    std::uint32_t m_dwMinFullscreenHeight = 480;
    std::uint32_t m_dwMinColorChannelBits = 5;
    std::uint32_t m_dwMinAlphaChannelBits = 0;
    std::uint32_t m_dwMinDepthBits = 15;
    std::uint32_t m_dwMinStencilBits = 0;
    bool m_bUsesDepthBuffer = false;
    bool m_bAcceptDepthWithoutStencil = true;
    bool m_bUsesMixedVP = false;
    bool m_bRequiresWindowed = false;
    bool m_bRequiresFullscreen = false;
    CArrayList* m_pAllowedAdapterFormatList = nullptr; // gfx::Format
    gfx::DisplaySystem* m_pD3D = nullptr;              // not owned

  private:
    void FreeTree();
    gfx::Result EnumerateDevices(tAdapterInfo* adapterInfo, CArrayList* adapterFormatList);
    gfx::Result EnumerateDeviceCombos(tDeviceInfo* deviceInfo, CArrayList* adapterFormatList);
    void BuildDepthStencilFormatList(tDeviceCombo* combo);
    gfx::Result BuildMultiSampleTypeList(tDeviceCombo* combo);
    gfx::Result BuildDSMSConflictList(tDeviceCombo* combo);
    gfx::Result BuildVertexProcessingTypeList(tDeviceInfo* deviceInfo, tDeviceCombo* combo);
    gfx::Result BuildPresentIntervalList(tDeviceInfo* deviceInfo, tDeviceCombo* combo);
};

// Bits of a colour format's channels (the smallest of red, green and blue) and of its alpha.
std::uint32_t ColorChannelBits(gfx::Format format);
std::uint32_t AlphaChannelBits(gfx::Format format);
// Depth and stencil bits of a depth/stencil format.
std::uint32_t DepthBits(gfx::Format format);
std::uint32_t StencilBits(gfx::Format format);
