// The device settings dialog: adapter, device type, windowed or full screen, adapter format,
// resolution, refresh rate, back-buffer and depth/stencil formats, multisample type and quality,
// vertex processing and present interval, offering only what the enumeration found. It edits a
// copy of the frame's settings; each list is refilled from the choice above it, in a cascade of
// posted selection changes. The caller takes the edited settings back after OK.
#pragma once

#include "app/d3d_settings.h"
#include "platform/form.h"

namespace plat
{
class Window;
}

class CD3DSettingsDialog : public plat::FormHandler
{
  public:
    enum ControlId : int
    {
        IDC_OK = 1,
        IDC_CANCEL = 2,
        IDC_DEVICE_COMBO = 1000,
        IDC_ADAPTER_COMBO = 1002,
        IDC_ADAPTERFORMAT_COMBO = 1003,
        IDC_RESOLUTION_COMBO = 1004,
        IDC_MULTISAMPLE_COMBO = 1005,
        IDC_REFRESHRATE_COMBO = 1006,
        IDC_BACKBUFFERFORMAT_COMBO = 1007,
        IDC_DEPTHSTENCILBUFFERFORMAT_COMBO = 1008,
        IDC_VERTEXPROCESSING_COMBO = 1009,
        IDC_PRESENTINTERVAL_COMBO = 1010,
        IDC_MULTISAMPLE_QUALITY_COMBO = 1011,
        IDC_WINDOW = 1016,
        IDC_FULLSCREEN = 1018,
    };

    CD3DSettingsDialog(CD3DEnumeration* enumeration, const CD3DSettings& settings);

    // Runs the dialog modally over the window: 1 for OK, 2 for Cancel.
    int ShowDialog(plat::Window* owner);
    // The dialog's start: fills the adapters and selects the current one (the cascade follows
    // as the posted changes are handled).
    void InitDialog();
    void OnCommand(int id, int notification) override;

    const CD3DSettings& GetSettings() const { return m_d3dSettings; }
    plat::Form& GetForm() { return m_Form; }

    static CD3DSettingsDialog* s_pDialog;

  private:
    void AdapterChanged();
    void DeviceChanged();
    void WindowedFullscreenChanged();
    void AdapterFormatChanged();
    void ResolutionChanged();
    void BackBufferFormatChanged();
    void DepthStencilBufferFormatChanged();
    void MultisampleTypeChanged();

    // Adds an entry; in the lists that hold each text once, a text already there is skipped.
    void AddEntry(int id, const std::string& text, std::uintptr_t data);
    // Selects the first entry when the list has entries and nothing is selected.
    void SelectFirstIfNone(int id);
    CD3DEnumeration::tAdapterInfo* SelectedAdapter() const;
    CD3DEnumeration::tDeviceInfo* SelectedDevice() const;

    plat::Form m_Form;
    CD3DEnumeration* m_pEnumeration;
    CD3DSettings m_d3dSettings;
};

// The texts the dialog shows for device types, multisample types, vertex processing and present
// intervals.
const char* D3DDevTypeToString(gfx::DevType type);
const char* MultisampleTypeToString(gfx::MultiSampleType type);
const char* VertexProcessingTypeToString(VertexProcessingType type);
const char* PresentIntervalToString(std::uint32_t interval);
