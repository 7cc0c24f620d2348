#include "app/d3d_settings_dialog.h"

#include "app/d3d_application.h"
#include "platform/form_runner.h"

#include "app/d3d_util.h"

#include <cstdio>

CD3DSettingsDialog* CD3DSettingsDialog::s_pDialog = nullptr;

namespace
{

using Form = plat::Form;
using Kind = plat::FormControlKind;
using Enum = CD3DEnumeration;

template <class T> T* PointerAt(CArrayList* list, std::uint32_t i) { return static_cast<T*>(list->GetEntry(i)); }
template <class T> T ValueAt(CArrayList* list, std::uint32_t i) { return *static_cast<T*>(list->GetEntry(i)); }

std::uintptr_t Data(gfx::Format f) { return std::uintptr_t(std::uint32_t(f)); }
std::uintptr_t SizeData(std::uint32_t w, std::uint32_t h) { return std::uintptr_t((w & 0xFFFF) | ((h & 0xFFFF) << 16)); }

std::string ResolutionText(std::uint32_t w, std::uint32_t h)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d by %d", int(w), int(h));
    return buf;
}

std::string RefreshText(std::uint32_t rate)
{
    if (rate == 0)
        return "Default Rate";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d Hz", int(rate));
    return buf;
}

} // namespace

const char* D3DDevTypeToString(gfx::DevType type)
{
    switch (type)
    {
    case gfx::DevType::Hal:
        return "D3DDEVTYPE_HAL";
    case gfx::DevType::Ref:
        return "D3DDEVTYPE_REF";
    case gfx::DevType::Sw:
        return "D3DDEVTYPE_SW";
    }
    return "Unknown devType";
}

const char* MultisampleTypeToString(gfx::MultiSampleType type)
{
    static const char* const kNames[] = {
        "D3DMULTISAMPLE_NONE",       "D3DMULTISAMPLE_NONMASKABLE", "D3DMULTISAMPLE_2_SAMPLES",
        "D3DMULTISAMPLE_3_SAMPLES",  "D3DMULTISAMPLE_4_SAMPLES",   "D3DMULTISAMPLE_5_SAMPLES",
        "D3DMULTISAMPLE_6_SAMPLES",  "D3DMULTISAMPLE_7_SAMPLES",   "D3DMULTISAMPLE_8_SAMPLES",
        "D3DMULTISAMPLE_9_SAMPLES",  "D3DMULTISAMPLE_10_SAMPLES",  "D3DMULTISAMPLE_11_SAMPLES",
        "D3DMULTISAMPLE_12_SAMPLES", "D3DMULTISAMPLE_13_SAMPLES",  "D3DMULTISAMPLE_14_SAMPLES",
        "D3DMULTISAMPLE_15_SAMPLES", "D3DMULTISAMPLE_16_SAMPLES",
    };
    const int n = int(type);
    return n >= 0 && n <= 16 ? kNames[n] : "Unknown Multisample Type";
}

const char* VertexProcessingTypeToString(VertexProcessingType type)
{
    switch (type)
    {
    case SOFTWARE_VP:
        return "SOFTWARE_VP";
    case MIXED_VP:
        return "MIXED_VP";
    case HARDWARE_VP:
        return "HARDWARE_VP";
    case PURE_HARDWARE_VP:
        return "PURE_HARDWARE_VP";
    }
    return "Unknown VertexProcessingType";
}

const char* PresentIntervalToString(std::uint32_t interval)
{
    switch (interval)
    {
    case 0:
        return "D3DPRESENT_INTERVAL_DEFAULT";
    case 1:
        return "D3DPRESENT_INTERVAL_ONE";
    case 2:
        return "D3DPRESENT_INTERVAL_TWO";
    case 4:
        return "D3DPRESENT_INTERVAL_THREE";
    case 8:
        return "D3DPRESENT_INTERVAL_FOUR";
    case 0x80000000u:
        return "D3DPRESENT_INTERVAL_IMMEDIATE";
    }
    return "Unknown PresentInterval";
}

CD3DSettingsDialog::CD3DSettingsDialog(CD3DEnumeration* enumeration, const CD3DSettings& settings)
    : m_Form("Direct3D Settings"), m_pEnumeration(enumeration), m_d3dSettings(settings)
{
    s_pDialog = this;
    m_Form.Add(Kind::Group, 0, "Adapter and device");
    m_Form.Add(Kind::ComboBox, IDC_ADAPTER_COMBO, "Display &Adapter:");
    m_Form.Add(Kind::ComboBox, IDC_DEVICE_COMBO, "Render &Device:");
    m_Form.Add(Kind::Group, 0, "Display mode settings");
    m_Form.Add(Kind::Radio, IDC_WINDOW, "&Windowed");
    m_Form.Add(Kind::Radio, IDC_FULLSCREEN, "&Fullscreen");
    m_Form.Add(Kind::ComboBox, IDC_ADAPTERFORMAT_COMBO, "Adapter F&ormat:");
    m_Form.Add(Kind::ComboBox, IDC_RESOLUTION_COMBO, "&Resolution:");
    m_Form.Add(Kind::ComboBox, IDC_REFRESHRATE_COMBO, "R&efresh Rate:");
    m_Form.Add(Kind::Group, 0, "Device settings");
    m_Form.Add(Kind::ComboBox, IDC_BACKBUFFERFORMAT_COMBO, "&Back Buffer Format:");
    m_Form.Add(Kind::ComboBox, IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, "De&pth/Stencil Buffer Format:");
    m_Form.Add(Kind::ComboBox, IDC_MULTISAMPLE_COMBO, "&Multisample Type:");
    m_Form.Add(Kind::ComboBox, IDC_MULTISAMPLE_QUALITY_COMBO, "Multisample &Quality:");
    m_Form.Add(Kind::ComboBox, IDC_VERTEXPROCESSING_COMBO, "&Vertex Processing:");
    m_Form.Add(Kind::ComboBox, IDC_PRESENTINTERVAL_COMBO, "Present &Interval:");
    m_Form.Add(Kind::Button, IDC_OK, "OK");
    m_Form.Add(Kind::Button, IDC_CANCEL, "Cancel");
}

void CD3DSettingsDialog::AddEntry(int id, const std::string& text, std::uintptr_t data)
{
    const bool unique = id == IDC_ADAPTERFORMAT_COMBO || id == IDC_RESOLUTION_COMBO ||
                        id == IDC_REFRESHRATE_COMBO || id == IDC_BACKBUFFERFORMAT_COMBO;
    if (unique && text.size() < 200)
        if (const plat::FormControl* c = m_Form.Find(id))
            for (const plat::FormEntry& e : c->entries)
                if (e.text == text)
                    return;
    m_Form.AddEntry(id, text, data);
}

void CD3DSettingsDialog::SelectFirstIfNone(int id)
{
    if (m_Form.Count(id) > 0 && !m_Form.HasSelection(id))
        m_Form.SelectIndex(id, 0);
}

Enum::tAdapterInfo* CD3DSettingsDialog::SelectedAdapter() const
{
    return reinterpret_cast<Enum::tAdapterInfo*>(m_Form.SelectedData(IDC_ADAPTER_COMBO));
}

Enum::tDeviceInfo* CD3DSettingsDialog::SelectedDevice() const
{
    Enum::tAdapterInfo* adapter = SelectedAdapter();
    if (!adapter || !m_Form.HasSelection(IDC_DEVICE_COMBO))
        return nullptr;
    const auto type = gfx::DevType(std::int32_t(m_Form.SelectedData(IDC_DEVICE_COMBO)));
    for (std::uint32_t i = 0; i < adapter->pDeviceInfoList->Count(); ++i)
    {
        auto* device = PointerAt<Enum::tDeviceInfo>(adapter->pDeviceInfoList, i);
        if (device->DevType == type)
            return device;
    }
    return nullptr;
}

void CD3DSettingsDialog::InitDialog()
{
    m_Form.ResetList(IDC_ADAPTER_COMBO);
    CArrayList* adapters = m_pEnumeration ? m_pEnumeration->m_pAdapterInfoList : nullptr;
    for (std::uint32_t i = 0; adapters && i < adapters->Count(); ++i)
    {
        auto* adapter = PointerAt<Enum::tAdapterInfo>(adapters, i);
        char description[512];
        SafeStrCopy(description, adapter->AdapterIdentifier.Description.c_str(), int(sizeof description));
        AddEntry(IDC_ADAPTER_COMBO, description, reinterpret_cast<std::uintptr_t>(adapter));
        const Enum::tAdapterInfo* current = m_d3dSettings.Current().pAdapterInfo;
        if (current && adapter->AdapterOrdinal == current->AdapterOrdinal)
            m_Form.SelectByData(IDC_ADAPTER_COMBO, reinterpret_cast<std::uintptr_t>(adapter));
    }
    SelectFirstIfNone(IDC_ADAPTER_COMBO);
}

void CD3DSettingsDialog::OnCommand(int id, int notification)
{
    const bool changed = notification == plat::kSelectionChanged;
    CD3DSettings::tHalf& half = m_d3dSettings.Current();
    switch (id)
    {
    case IDC_OK:
        m_Form.End(1);
        break;
    case IDC_CANCEL:
        m_Form.End(2);
        break;
    case IDC_ADAPTER_COMBO:
        if (changed)
            AdapterChanged();
        break;
    case IDC_DEVICE_COMBO:
        if (changed)
            DeviceChanged();
        break;
    case IDC_WINDOW:
    case IDC_FULLSCREEN:
        WindowedFullscreenChanged();
        break;
    case IDC_ADAPTERFORMAT_COMBO:
        if (changed)
            AdapterFormatChanged();
        break;
    case IDC_RESOLUTION_COMBO:
        if (changed)
            ResolutionChanged();
        break;
    case IDC_REFRESHRATE_COMBO:
        if (changed && !m_d3dSettings.bWindowed)
            m_d3dSettings.Fullscreen.DisplayMode.RefreshRate = std::uint32_t(m_Form.SelectedData(id));
        break;
    case IDC_BACKBUFFERFORMAT_COMBO:
        if (changed)
            BackBufferFormatChanged();
        break;
    case IDC_DEPTHSTENCILBUFFERFORMAT_COMBO:
        if (changed)
            DepthStencilBufferFormatChanged();
        break;
    case IDC_MULTISAMPLE_COMBO:
        if (changed)
            MultisampleTypeChanged();
        break;
    case IDC_VERTEXPROCESSING_COMBO:
        if (changed)
            half.VertexProcessingType = VertexProcessingType(int(m_Form.SelectedData(id)));
        break;
    case IDC_PRESENTINTERVAL_COMBO:
        if (changed)
            half.PresentInterval = std::uint32_t(m_Form.SelectedData(id));
        break;
    case IDC_MULTISAMPLE_QUALITY_COMBO:
        if (changed)
            half.MultisampleQuality = std::uint32_t(m_Form.SelectedData(id));
        break;
    default:
        break;
    }
}

void CD3DSettingsDialog::AdapterChanged()
{
    Enum::tAdapterInfo* adapter = SelectedAdapter();
    if (!adapter)
        return;
    CD3DSettings::tHalf& half = m_d3dSettings.Current();
    half.pAdapterInfo = adapter;
    m_Form.ResetList(IDC_DEVICE_COMBO);
    for (std::uint32_t i = 0; i < adapter->pDeviceInfoList->Count(); ++i)
    {
        auto* device = PointerAt<Enum::tDeviceInfo>(adapter->pDeviceInfoList, i);
        AddEntry(IDC_DEVICE_COMBO, D3DDevTypeToString(device->DevType), std::uintptr_t(std::int32_t(device->DevType)));
        if (half.pDeviceInfo && device->DevType == half.pDeviceInfo->DevType)
            m_Form.SelectByData(IDC_DEVICE_COMBO, std::uintptr_t(std::int32_t(device->DevType)));
    }
    SelectFirstIfNone(IDC_DEVICE_COMBO);
}

void CD3DSettingsDialog::DeviceChanged()
{
    Enum::tDeviceInfo* device = SelectedDevice();
    if (!device)
        return;
    m_d3dSettings.Current().pDeviceInfo = device;
    bool windowed = false, fullscreen = false;
    for (std::uint32_t i = 0; i < device->pDeviceComboList->Count(); ++i)
    {
        auto* combo = PointerAt<Enum::tDeviceCombo>(device->pDeviceComboList, i);
        (combo->IsWindowed ? windowed : fullscreen) = true;
    }
    m_Form.Enable(IDC_WINDOW, windowed);
    m_Form.Enable(IDC_FULLSCREEN, fullscreen);
    if (m_d3dSettings.bWindowed && windowed)
        m_Form.Check(IDC_WINDOW, true);
    else
        m_Form.Check(IDC_FULLSCREEN, true);
    WindowedFullscreenChanged();
}

void CD3DSettingsDialog::WindowedFullscreenChanged()
{
    Enum::tAdapterInfo* adapter = SelectedAdapter();
    Enum::tDeviceInfo* device = SelectedDevice();
    if (!adapter || !device)
        return;
    if (m_Form.IsChecked(IDC_WINDOW))
    {
        m_d3dSettings.bWindowed = true;
        m_d3dSettings.Windowed.pAdapterInfo = adapter;
        m_d3dSettings.Windowed.pDeviceInfo = device;
        const gfx::DisplayMode& mode = m_d3dSettings.Windowed.DisplayMode;
        m_Form.ResetList(IDC_ADAPTERFORMAT_COMBO);
        AddEntry(IDC_ADAPTERFORMAT_COMBO, FormatToString(mode.Format), Data(mode.Format));
        m_Form.SelectIndex(IDC_ADAPTERFORMAT_COMBO, 0);
        m_Form.ResetList(IDC_RESOLUTION_COMBO);
        AddEntry(IDC_RESOLUTION_COMBO, ResolutionText(mode.Width, mode.Height), SizeData(mode.Width, mode.Height));
        m_Form.SelectIndex(IDC_RESOLUTION_COMBO, 0);
        m_Form.ResetList(IDC_REFRESHRATE_COMBO);
        AddEntry(IDC_REFRESHRATE_COMBO, RefreshText(mode.RefreshRate), mode.RefreshRate);
        m_Form.SelectIndex(IDC_REFRESHRATE_COMBO, 0);
        m_Form.Enable(IDC_ADAPTERFORMAT_COMBO, false);
        m_Form.Enable(IDC_RESOLUTION_COMBO, false);
        m_Form.Enable(IDC_REFRESHRATE_COMBO, false);
        return;
    }
    m_d3dSettings.bWindowed = false;
    m_d3dSettings.Fullscreen.pAdapterInfo = adapter;
    m_d3dSettings.Fullscreen.pDeviceInfo = device;
    m_Form.ResetList(IDC_ADAPTERFORMAT_COMBO);
    for (std::uint32_t i = 0; i < device->pDeviceComboList->Count(); ++i)
    {
        auto* combo = PointerAt<Enum::tDeviceCombo>(device->pDeviceComboList, i);
        AddEntry(IDC_ADAPTERFORMAT_COMBO, FormatToString(combo->AdapterFormat), Data(combo->AdapterFormat));
    }
    m_Form.SelectByData(IDC_ADAPTERFORMAT_COMBO, Data(m_d3dSettings.Fullscreen.DisplayMode.Format));
    SelectFirstIfNone(IDC_ADAPTERFORMAT_COMBO);
    m_Form.Enable(IDC_ADAPTERFORMAT_COMBO, true);
    m_Form.Enable(IDC_RESOLUTION_COMBO, true);
    m_Form.Enable(IDC_REFRESHRATE_COMBO, true);
}

void CD3DSettingsDialog::AdapterFormatChanged()
{
    Enum::tAdapterInfo* adapter = SelectedAdapter();
    Enum::tDeviceInfo* device = SelectedDevice();
    if (!adapter || !device)
        return;
    const auto format = gfx::Format(std::uint32_t(m_Form.SelectedData(IDC_ADAPTERFORMAT_COMBO)));
    if (!m_d3dSettings.bWindowed)
    {
        gfx::DisplayMode& mode = m_d3dSettings.Fullscreen.DisplayMode;
        mode.Format = format;
        m_Form.ResetList(IDC_RESOLUTION_COMBO);
        for (std::uint32_t i = 0; i < adapter->pDisplayModeList->Count(); ++i)
        {
            auto m = ValueAt<gfx::DisplayMode>(adapter->pDisplayModeList, i);
            if (m.Format == format)
                AddEntry(IDC_RESOLUTION_COMBO, ResolutionText(m.Width, m.Height), SizeData(m.Width, m.Height));
        }
        m_Form.SelectByData(IDC_RESOLUTION_COMBO, SizeData(mode.Width, mode.Height));
        SelectFirstIfNone(IDC_RESOLUTION_COMBO);
    }
    const CD3DSettings::tHalf& half = m_d3dSettings.Current();
    m_Form.ResetList(IDC_BACKBUFFERFORMAT_COMBO);
    for (std::uint32_t i = 0; i < device->pDeviceComboList->Count(); ++i)
    {
        auto* combo = PointerAt<Enum::tDeviceCombo>(device->pDeviceComboList, i);
        if (combo->IsWindowed == m_d3dSettings.bWindowed && combo->AdapterFormat == half.DisplayMode.Format)
            AddEntry(IDC_BACKBUFFERFORMAT_COMBO, FormatToString(combo->BackBufferFormat), Data(combo->BackBufferFormat));
    }
    if (half.pDeviceCombo)
        m_Form.SelectByData(IDC_BACKBUFFERFORMAT_COMBO, Data(half.pDeviceCombo->BackBufferFormat));
    SelectFirstIfNone(IDC_BACKBUFFERFORMAT_COMBO);
}

void CD3DSettingsDialog::ResolutionChanged()
{
    Enum::tAdapterInfo* adapter = SelectedAdapter();
    if (m_d3dSettings.bWindowed || !adapter)
        return;
    const std::uintptr_t size = m_Form.SelectedData(IDC_RESOLUTION_COMBO);
    gfx::DisplayMode& mode = m_d3dSettings.Fullscreen.DisplayMode;
    mode.Width = std::uint32_t(size & 0xFFFF);
    mode.Height = std::uint32_t((size >> 16) & 0xFFFF);
    const auto format = gfx::Format(std::uint32_t(m_Form.SelectedData(IDC_ADAPTERFORMAT_COMBO)));
    m_Form.ResetList(IDC_REFRESHRATE_COMBO);
    for (std::uint32_t i = 0; i < adapter->pDisplayModeList->Count(); ++i)
    {
        auto m = ValueAt<gfx::DisplayMode>(adapter->pDisplayModeList, i);
        if (m.Width == mode.Width && m.Height == mode.Height && m.Format == format)
            AddEntry(IDC_REFRESHRATE_COMBO, RefreshText(m.RefreshRate), m.RefreshRate);
    }
    m_Form.SelectByData(IDC_REFRESHRATE_COMBO, mode.RefreshRate);
    SelectFirstIfNone(IDC_REFRESHRATE_COMBO);
}

void CD3DSettingsDialog::BackBufferFormatChanged()
{
    Enum::tDeviceInfo* device = SelectedDevice();
    if (!device)
        return;
    const auto adapterFormat = gfx::Format(std::uint32_t(m_Form.SelectedData(IDC_ADAPTERFORMAT_COMBO)));
    const auto backBufferFormat = gfx::Format(std::uint32_t(m_Form.SelectedData(IDC_BACKBUFFERFORMAT_COMBO)));
    Enum::tDeviceCombo* found = nullptr;
    for (std::uint32_t i = 0; i < device->pDeviceComboList->Count() && !found; ++i)
    {
        auto* combo = PointerAt<Enum::tDeviceCombo>(device->pDeviceComboList, i);
        if (combo->IsWindowed == m_d3dSettings.bWindowed && combo->AdapterFormat == adapterFormat &&
            combo->BackBufferFormat == backBufferFormat)
            found = combo;
    }
    if (!found)
        return;
    CD3DSettings::tHalf& half = m_d3dSettings.Current();
    half.pDeviceCombo = found;

    m_Form.ResetList(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO);
    if (m_pEnumeration->m_bUsesDepthBuffer)
    {
        m_Form.Enable(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, true);
        for (std::uint32_t i = 0; i < found->pDepthStencilFormatList->Count(); ++i)
        {
            auto f = ValueAt<gfx::Format>(found->pDepthStencilFormatList, i);
            AddEntry(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, FormatToString(f), Data(f));
        }
        m_Form.SelectByData(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, Data(half.DepthStencilFormat));
    }
    else
    {
        m_Form.Enable(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, false);
        AddEntry(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO, "(not used)", 0);
    }
    SelectFirstIfNone(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO);

    m_Form.ResetList(IDC_VERTEXPROCESSING_COMBO);
    for (std::uint32_t i = 0; i < found->pVertexProcessingTypeList->Count(); ++i)
    {
        auto vp = ValueAt<VertexProcessingType>(found->pVertexProcessingTypeList, i);
        AddEntry(IDC_VERTEXPROCESSING_COMBO, VertexProcessingTypeToString(vp), std::uintptr_t(vp));
    }
    m_Form.SelectByData(IDC_VERTEXPROCESSING_COMBO, std::uintptr_t(half.VertexProcessingType));
    SelectFirstIfNone(IDC_VERTEXPROCESSING_COMBO);

    m_Form.ResetList(IDC_PRESENTINTERVAL_COMBO);
    for (std::uint32_t i = 0; i < found->pPresentIntervalList->Count(); ++i)
    {
        auto interval = ValueAt<std::uint32_t>(found->pPresentIntervalList, i);
        AddEntry(IDC_PRESENTINTERVAL_COMBO, PresentIntervalToString(interval), interval);
    }
    m_Form.SelectByData(IDC_PRESENTINTERVAL_COMBO, half.PresentInterval);
    SelectFirstIfNone(IDC_PRESENTINTERVAL_COMBO);
}

void CD3DSettingsDialog::DepthStencilBufferFormatChanged()
{
    CD3DSettings::tHalf& half = m_d3dSettings.Current();
    Enum::tDeviceCombo* combo = half.pDeviceCombo;
    if (!combo)
        return;
    if (m_pEnumeration->m_bUsesDepthBuffer)
        half.DepthStencilFormat = gfx::Format(std::uint32_t(m_Form.SelectedData(IDC_DEPTHSTENCILBUFFERFORMAT_COMBO)));
    m_Form.ResetList(IDC_MULTISAMPLE_COMBO);
    for (std::uint32_t i = 0; i < combo->pMultiSampleTypeList->Count(); ++i)
    {
        auto type = ValueAt<gfx::MultiSampleType>(combo->pMultiSampleTypeList, i);
        bool conflict = false;
        for (std::uint32_t k = 0; k < combo->pDSMSConflictList->Count(); ++k)
        {
            auto c = ValueAt<Enum::tDSMSConflict>(combo->pDSMSConflictList, k);
            if (c.DSFormat == half.DepthStencilFormat && c.MSType == type)
                conflict = true;
        }
        if (!conflict)
            AddEntry(IDC_MULTISAMPLE_COMBO, MultisampleTypeToString(type), std::uintptr_t(std::int32_t(type)));
    }
    m_Form.SelectByData(IDC_MULTISAMPLE_COMBO, std::uintptr_t(std::int32_t(half.MultisampleType)));
    SelectFirstIfNone(IDC_MULTISAMPLE_COMBO);
}

void CD3DSettingsDialog::MultisampleTypeChanged()
{
    CD3DSettings::tHalf& half = m_d3dSettings.Current();
    Enum::tDeviceCombo* combo = half.pDeviceCombo;
    if (!combo)
        return;
    half.MultisampleType = gfx::MultiSampleType(std::int32_t(m_Form.SelectedData(IDC_MULTISAMPLE_COMBO)));
    std::uint32_t qualities = 0;
    for (std::uint32_t i = 0; i < combo->pMultiSampleTypeList->Count(); ++i)
        if (ValueAt<gfx::MultiSampleType>(combo->pMultiSampleTypeList, i) == half.MultisampleType &&
            i < combo->pMultiSampleQualityList->Count())
            qualities = ValueAt<std::uint32_t>(combo->pMultiSampleQualityList, i);
    m_Form.ResetList(IDC_MULTISAMPLE_QUALITY_COMBO);
    for (std::uint32_t q = 0; q < qualities; ++q)
        AddEntry(IDC_MULTISAMPLE_QUALITY_COMBO, std::to_string(q), q);
    m_Form.SelectByData(IDC_MULTISAMPLE_QUALITY_COMBO, half.MultisampleQuality);
    SelectFirstIfNone(IDC_MULTISAMPLE_QUALITY_COMBO);
}

int CD3DSettingsDialog::ShowDialog(plat::Window* owner)
{
    InitDialog();
    return plat::RunModalForm(owner, AppDevice(), m_Form, *this);
}
