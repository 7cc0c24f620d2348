#include "app/d3d_enumeration.h"

#include <cstdlib>
#include <new>

using gfx::Format;

std::uint32_t ColorChannelBits(Format format)
{
    switch (format)
    {
    case Format::R8G8B8:
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
        return 8;
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
        return 5;
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
        return 4;
    case Format::R3G3B2:
    case Format::A8R3G3B2:
        return 2;
    case Format::A2B10G10R10:
        return 10;
    default:
        return 0;
    }
}

std::uint32_t AlphaChannelBits(Format format)
{
    switch (format)
    {
    case Format::A8R8G8B8:
        return 8;
    case Format::A1R5G5B5:
        return 1;
    case Format::A4R4G4B4:
        return 4;
    case Format::A8R3G3B2:
        return 8;
    case Format::A2B10G10R10:
        return 2;
    default:
        return 0;
    }
}

std::uint32_t DepthBits(Format format)
{
    switch (format)
    {
    case Format::D16:
        return 16;
    case Format::D15S1:
        return 15;
    case Format::D24X8:
    case Format::D24S8:
    case Format::D24X4S4:
        return 24;
    case Format::D32:
        return 32;
    default:
        return 0;
    }
}

std::uint32_t StencilBits(Format format)
{
    switch (format)
    {
    case Format::D15S1:
        return 1;
    case Format::D24S8:
        return 8;
    case Format::D24X4S4:
        return 4;
    default:
        return 0;
    }
}

namespace
{

CArrayList* NewList(ArrayListType type, std::uint32_t bytes = 0)
{
    return new (std::nothrow) CArrayList(type, bytes);
}

template <class T> gfx::Result AddValue(CArrayList* list, T value)
{
    return list->Add(&value);
}

} // namespace

CD3DEnumeration::tAdapterInfo::~tAdapterInfo()
{
    if (pDeviceInfoList)
        for (std::uint32_t i = 0; i < pDeviceInfoList->Count(); ++i)
            delete static_cast<tDeviceInfo*>(pDeviceInfoList->GetEntry(i));
    delete pDeviceInfoList;
    delete pDisplayModeList;
}

CD3DEnumeration::tDeviceInfo::~tDeviceInfo()
{
    if (pDeviceComboList)
        for (std::uint32_t i = 0; i < pDeviceComboList->Count(); ++i)
            delete static_cast<tDeviceCombo*>(pDeviceComboList->GetEntry(i));
    delete pDeviceComboList;
}

CD3DEnumeration::tDeviceCombo::~tDeviceCombo()
{
    delete pDepthStencilFormatList;
    delete pMultiSampleTypeList;
    delete pMultiSampleQualityList;
    delete pDSMSConflictList;
    delete pVertexProcessingTypeList;
    delete pPresentIntervalList;
}

CD3DEnumeration::~CD3DEnumeration()
{
    FreeTree();
}

void CD3DEnumeration::FreeTree()
{
    if (m_pAdapterInfoList)
        for (std::uint32_t i = 0; i < m_pAdapterInfoList->Count(); ++i)
            delete static_cast<tAdapterInfo*>(m_pAdapterInfoList->GetEntry(i));
    delete m_pAdapterInfoList;
    m_pAdapterInfoList = nullptr;
    delete m_pAllowedAdapterFormatList;
    m_pAllowedAdapterFormatList = nullptr;
}

int CD3DEnumeration::SortModesCallback(const void* modeA, const void* modeB)
{
    const auto* a = static_cast<const gfx::DisplayMode*>(modeA);
    const auto* b = static_cast<const gfx::DisplayMode*>(modeB);
    if (a->Width != b->Width)
        return a->Width < b->Width ? -1 : 1;
    if (a->Height != b->Height)
        return a->Height < b->Height ? -1 : 1;
    if (a->Format != b->Format)
        return static_cast<std::int32_t>(a->Format) < static_cast<std::int32_t>(b->Format) ? -1 : 1;
    if (a->RefreshRate != b->RefreshRate)
        return a->RefreshRate < b->RefreshRate ? -1 : 1;
    return 0;
}

gfx::Result CD3DEnumeration::Enumerate()
{
    if (!m_pD3D)
        return gfx::result::Fail;
    FreeTree();

    m_pAdapterInfoList = NewList(AL_REFERENCE);
    m_pAllowedAdapterFormatList = NewList(AL_VALUE, sizeof(Format));
    if (!m_pAdapterInfoList || !m_pAllowedAdapterFormatList)
        return gfx::result::OutOfMemory;
    for (Format f : {Format::X8R8G8B8, Format::A8R8G8B8, Format::R5G6B5, Format::X1R5G5B5, Format::A1R5G5B5})
        if (gfx::Result hr = AddValue(m_pAllowedAdapterFormatList, f); hr < 0)
            return hr;

    std::uint32_t adapterCount = m_pD3D->GetAdapterCount();
    for (std::uint32_t adapter = 0; adapter < adapterCount; ++adapter)
    {
        auto* info = new (std::nothrow) tAdapterInfo;
        if (!info)
            return gfx::result::OutOfMemory;
        info->AdapterOrdinal = adapter;
        m_pD3D->GetAdapterIdentifier(adapter, 0, &info->AdapterIdentifier);
        info->pDisplayModeList = NewList(AL_VALUE, sizeof(gfx::DisplayMode));
        info->pDeviceInfoList = NewList(AL_REFERENCE);
        CArrayList adapterFormats(AL_VALUE, sizeof(Format));
        if (!info->pDisplayModeList || !info->pDeviceInfoList)
        {
            delete info;
            return gfx::result::OutOfMemory;
        }

        // The usable modes of the allowed formats, and the formats that gave any.
        for (std::uint32_t f = 0; f < m_pAllowedAdapterFormatList->Count(); ++f)
        {
            Format allowed = *static_cast<Format*>(m_pAllowedAdapterFormatList->GetEntry(f));
            std::uint32_t modeCount = m_pD3D->GetAdapterModeCount(adapter);
            for (std::uint32_t m = 0; m < modeCount; ++m)
            {
                gfx::DisplayMode mode;
                if (m_pD3D->EnumAdapterModes(adapter, m, &mode) < 0)
                    continue;
                if (mode.Width < m_dwMinFullscreenWidth || mode.Height < m_dwMinFullscreenHeight ||
                    ColorChannelBits(mode.Format) < m_dwMinColorChannelBits || mode.Format != allowed)
                    continue;
                gfx::Result hr = info->pDisplayModeList->Add(&mode);
                if (hr >= 0 && !adapterFormats.Contains(&mode.Format))
                    hr = adapterFormats.Add(&mode.Format);
                if (hr < 0)
                {
                    delete info;
                    return hr;
                }
            }
        }
        if (info->pDisplayModeList->Count() > 1)
            std::qsort(info->pDisplayModeList->GetEntry(0), info->pDisplayModeList->Count(),
                       sizeof(gfx::DisplayMode), SortModesCallback);

        gfx::Result hr = EnumerateDevices(info, &adapterFormats);
        if (hr < 0)
        {
            delete info;
            return hr;
        }
        if (info->pDeviceInfoList->Count() == 0)
        {
            delete info; // no usable device: the adapter is not listed
            continue;
        }
        if (hr = m_pAdapterInfoList->Add(info); hr < 0)
        {
            delete info;
            return hr;
        }
    }
    return gfx::result::Ok;
}

gfx::Result CD3DEnumeration::EnumerateDevices(tAdapterInfo* adapterInfo, CArrayList* adapterFormatList)
{
    for (gfx::DevType type : {gfx::DevType::Hal, gfx::DevType::Sw, gfx::DevType::Ref})
    {
        auto* info = new (std::nothrow) tDeviceInfo;
        if (!info)
            return gfx::result::OutOfMemory;
        info->AdapterOrdinal = adapterInfo->AdapterOrdinal;
        info->DevType = type;
        if (m_pD3D->GetDeviceCaps(adapterInfo->AdapterOrdinal, type, &info->Caps) < 0)
        {
            delete info;
            continue;
        }
        info->pDeviceComboList = NewList(AL_REFERENCE);
        if (!info->pDeviceComboList)
        {
            delete info;
            return gfx::result::OutOfMemory;
        }
        gfx::Result hr = EnumerateDeviceCombos(info, adapterFormatList);
        if (hr < 0)
        {
            delete info;
            return hr;
        }
        if (info->pDeviceComboList->Count() == 0)
        {
            delete info;
            continue;
        }
        if (hr = adapterInfo->pDeviceInfoList->Add(info); hr < 0)
        {
            delete info;
            return hr;
        }
    }
    return gfx::result::Ok;
}

gfx::Result CD3DEnumeration::EnumerateDeviceCombos(tDeviceInfo* deviceInfo, CArrayList* adapterFormatList)
{
    static const Format kBackBufferFormats[] = {Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5,
                                                Format::A1R5G5B5, Format::X1R5G5B5};
    for (std::uint32_t a = 0; a < adapterFormatList->Count(); ++a)
    {
        Format adapterFormat = *static_cast<Format*>(adapterFormatList->GetEntry(a));
        for (Format backBufferFormat : kBackBufferFormats)
        {
            if (AlphaChannelBits(backBufferFormat) < m_dwMinAlphaChannelBits)
                continue;
            for (bool windowed : {false, true})
            {
                if (!windowed && m_bRequiresWindowed)
                    continue;
                if (windowed && m_bRequiresFullscreen)
                    continue;
                if (m_pD3D->CheckDeviceType(deviceInfo->AdapterOrdinal, deviceInfo->DevType, adapterFormat,
                                            backBufferFormat, windowed) < 0)
                    continue;

                auto* combo = new (std::nothrow) tDeviceCombo;
                if (!combo)
                    return gfx::result::OutOfMemory;
                combo->AdapterOrdinal = deviceInfo->AdapterOrdinal;
                combo->DevType = deviceInfo->DevType;
                combo->AdapterFormat = adapterFormat;
                combo->BackBufferFormat = backBufferFormat;
                combo->IsWindowed = windowed;
                combo->pDepthStencilFormatList = NewList(AL_VALUE, sizeof(Format));
                combo->pMultiSampleTypeList = NewList(AL_VALUE, sizeof(gfx::MultiSampleType));
                combo->pMultiSampleQualityList = NewList(AL_VALUE, sizeof(std::uint32_t));
                combo->pDSMSConflictList = NewList(AL_VALUE, sizeof(tDSMSConflict));
                combo->pVertexProcessingTypeList = NewList(AL_VALUE, sizeof(VertexProcessingType));
                combo->pPresentIntervalList = NewList(AL_VALUE, sizeof(std::uint32_t));
                if (!combo->pDepthStencilFormatList || !combo->pMultiSampleTypeList ||
                    !combo->pMultiSampleQualityList || !combo->pDSMSConflictList ||
                    !combo->pVertexProcessingTypeList || !combo->pPresentIntervalList)
                {
                    delete combo;
                    return gfx::result::OutOfMemory;
                }

                gfx::Result hr = gfx::result::Ok;
                bool keep = true;
                if (m_bUsesDepthBuffer)
                {
                    BuildDepthStencilFormatList(combo);
                    keep = combo->pDepthStencilFormatList->Count() > 0;
                }
                if (keep && (hr = BuildMultiSampleTypeList(combo)) >= 0)
                    keep = combo->pMultiSampleTypeList->Count() > 0;
                if (keep && hr >= 0)
                    hr = BuildDSMSConflictList(combo);
                if (keep && hr >= 0 && (hr = BuildVertexProcessingTypeList(deviceInfo, combo)) >= 0)
                    keep = combo->pVertexProcessingTypeList->Count() > 0;
                if (keep && hr >= 0)
                    hr = BuildPresentIntervalList(deviceInfo, combo);
                if (keep && hr >= 0)
                    hr = deviceInfo->pDeviceComboList->Add(combo);
                if (hr < 0 || !keep)
                    delete combo;
                if (hr < 0)
                    return hr;
            }
        }
    }
    return gfx::result::Ok;
}

void CD3DEnumeration::BuildDepthStencilFormatList(tDeviceCombo* combo)
{
    static const Format kDepthFormats[] = {Format::D16,   Format::D15S1,   Format::D24X8,
                                           Format::D24S8, Format::D24X4S4, Format::D32};
    auto usable = [&](Format f)
    {
        return m_pD3D->CheckDeviceFormat(combo->AdapterOrdinal, combo->DevType, combo->AdapterFormat,
                                         gfx::usage::DepthStencil, gfx::ResourceType::Surface, f) >= 0 &&
               m_pD3D->CheckDepthStencilMatch(combo->AdapterOrdinal, combo->DevType, combo->AdapterFormat,
                                              combo->BackBufferFormat, f) >= 0;
    };
    for (Format f : kDepthFormats)
        if (DepthBits(f) >= m_dwMinDepthBits && StencilBits(f) >= m_dwMinStencilBits && usable(f))
            combo->pDepthStencilFormatList->Add(&f);
    if (m_bAcceptDepthWithoutStencil && m_dwMinStencilBits > 0)
        for (Format f : kDepthFormats)
            if (DepthBits(f) >= m_dwMinDepthBits && StencilBits(f) < m_dwMinStencilBits &&
                !combo->pDepthStencilFormatList->Contains(&f) && usable(f))
                combo->pDepthStencilFormatList->Add(&f);
}

gfx::Result CD3DEnumeration::BuildMultiSampleTypeList(tDeviceCombo* combo)
{
    for (int type = 0; type <= 16; ++type)
    {
        if (type == 1)
            continue; // there is no one-sample type
        auto msType = static_cast<gfx::MultiSampleType>(type);
        if (m_pD3D->CheckDeviceMultiSampleType(combo->AdapterOrdinal, combo->DevType, combo->BackBufferFormat,
                                               combo->IsWindowed, msType) < 0)
            continue;
        if (gfx::Result hr = combo->pMultiSampleTypeList->Add(&msType); hr < 0)
            return hr;
        if (gfx::Result hr = AddValue<std::uint32_t>(combo->pMultiSampleQualityList, 0); hr < 0)
            return hr;
    }
    return gfx::result::Ok;
}

gfx::Result CD3DEnumeration::BuildDSMSConflictList(tDeviceCombo* combo)
{
    for (std::uint32_t d = 0; d < combo->pDepthStencilFormatList->Count(); ++d)
    {
        Format dsFormat = *static_cast<Format*>(combo->pDepthStencilFormatList->GetEntry(d));
        for (std::uint32_t m = 0; m < combo->pMultiSampleTypeList->Count(); ++m)
        {
            auto msType = *static_cast<gfx::MultiSampleType*>(combo->pMultiSampleTypeList->GetEntry(m));
            if (m_pD3D->CheckDeviceMultiSampleType(combo->AdapterOrdinal, combo->DevType, dsFormat,
                                                   combo->IsWindowed, msType) >= 0)
                continue;
            tDSMSConflict conflict{dsFormat, msType};
            if (gfx::Result hr = combo->pDSMSConflictList->Add(&conflict); hr < 0)
                return hr;
        }
    }
    return gfx::result::Ok;
}

gfx::Result CD3DEnumeration::BuildVertexProcessingTypeList(tDeviceInfo* deviceInfo, tDeviceCombo* combo)
{
    auto offer = [&](VertexProcessingType type) -> gfx::Result
    {
        if (m_ConfirmDeviceCallback &&
            !m_ConfirmDeviceCallback(&deviceInfo->Caps, type, combo->BackBufferFormat))
            return gfx::result::Ok;
        return AddValue(combo->pVertexProcessingTypeList, type);
    };
    gfx::Result hr = gfx::result::Ok;
    if (deviceInfo->Caps.DevCaps & gfx::caps::DevHwTransformAndLight)
    {
        if ((deviceInfo->Caps.DevCaps & gfx::caps::DevPureDevice) && (hr = offer(PURE_HARDWARE_VP)) < 0)
            return hr;
        if ((hr = offer(HARDWARE_VP)) < 0)
            return hr;
        if (m_bUsesMixedVP && (hr = offer(MIXED_VP)) < 0)
            return hr;
    }
    return offer(SOFTWARE_VP);
}

gfx::Result CD3DEnumeration::BuildPresentIntervalList(tDeviceInfo* deviceInfo, tDeviceCombo* combo)
{
    static const std::uint32_t kIntervals[] = {gfx::present::IntervalImmediate, gfx::present::IntervalDefault,
                                               gfx::present::IntervalOne,       gfx::present::IntervalTwo,
                                               gfx::present::IntervalThree,     gfx::present::IntervalFour};
    for (std::uint32_t interval : kIntervals)
    {
        if (combo->IsWindowed &&
            (interval == gfx::present::IntervalTwo || interval == gfx::present::IntervalThree ||
             interval == gfx::present::IntervalFour))
            continue;
        if (interval != gfx::present::IntervalDefault && !(deviceInfo->Caps.PresentationIntervals & interval))
            continue;
        if (gfx::Result hr = combo->pPresentIntervalList->Add(&interval); hr < 0)
            return hr;
    }
    return gfx::result::Ok;
}
