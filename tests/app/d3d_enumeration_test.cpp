// Device enumeration over a scripted display system.
#include "app/d3d_enumeration.h"
#include "tests/app/fake_display_system.h"

#include <gtest/gtest.h>

namespace
{

using Adapter = CD3DEnumeration::tAdapterInfo;
using DeviceInfo = CD3DEnumeration::tDeviceInfo;
using Combo = CD3DEnumeration::tDeviceCombo;

template <class T> std::vector<T> Values(CArrayList* list)
{
    std::vector<T> out;
    for (std::uint32_t i = 0; i < list->Count(); ++i)
        out.push_back(*static_cast<T*>(list->GetEntry(i)));
    return out;
}

template <class T> T* At(CArrayList* list, std::uint32_t i)
{
    return static_cast<T*>(list->GetEntry(i));
}

class EnumerationTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        display = new FakeDisplaySystem;
        enumeration.m_pD3D = display;
    }
    void TearDown() override
    {
        enumeration.m_pD3D = nullptr;
        display->Release();
    }
    // The combination of the first adapter's first device with these formats.
    Combo* Find(gfx::Format adapterFormat, gfx::Format backBuffer, bool windowed, std::uint32_t device = 0)
    {
        auto* info = At<DeviceInfo>(At<Adapter>(enumeration.m_pAdapterInfoList, 0)->pDeviceInfoList, device);
        for (std::uint32_t i = 0; i < info->pDeviceComboList->Count(); ++i)
        {
            Combo* c = At<Combo>(info->pDeviceComboList, i);
            if (c->AdapterFormat == adapterFormat && c->BackBufferFormat == backBuffer &&
                c->IsWindowed == windowed)
                return c;
        }
        return nullptr;
    }

    FakeDisplaySystem* display = nullptr;
    CD3DEnumeration enumeration;
};

TEST_F(EnumerationTest, KeepsModesFromTheMinimumSizeSortedAndTheirFormats)
{
    FakeDisplaySystem::Adapter a;
    a.desktop = Mode(1024, 768, 60);
    a.modes = {Mode(800, 600, 75),
               Mode(640, 400, 60),
               Mode(640, 480, 60),
               Mode(800, 600, 60),
               Mode(800, 600, 60, gfx::Format::R5G6B5),
               Mode(1024, 768, 60),
               Mode(320, 240, 60),
               Mode(800, 600, 60, gfx::Format::R8G8B8)}; // 24-bit modes are not an allowed format
    a.devices[gfx::DevType::Hal] = HardwareCaps();
    display->adapters = {a};
    ASSERT_EQ(enumeration.Enumerate(), 0);

    ASSERT_EQ(enumeration.m_pAdapterInfoList->Count(), 1u);
    auto modes = Values<gfx::DisplayMode>(At<Adapter>(enumeration.m_pAdapterInfoList, 0)->pDisplayModeList);
    ASSERT_EQ(modes.size(), 5u);
    // Width, height, format (X8R8G8B8 22 before R5G6B5 23), then refresh rate.
    EXPECT_EQ(modes[0].Width, 640u);
    EXPECT_EQ(modes[0].Height, 480u);
    EXPECT_EQ(modes[1].RefreshRate, 60u);
    EXPECT_EQ(modes[1].Format, gfx::Format::X8R8G8B8);
    EXPECT_EQ(modes[2].RefreshRate, 75u);
    EXPECT_EQ(modes[3].Format, gfx::Format::R5G6B5);
    EXPECT_EQ(modes[4].Width, 1024u);

    // Full-screen combinations exist for both adapter formats, windowed ones only for the desktop's.
    EXPECT_NE(Find(gfx::Format::R5G6B5, gfx::Format::X8R8G8B8, false), nullptr);
    EXPECT_EQ(Find(gfx::Format::R5G6B5, gfx::Format::X8R8G8B8, true), nullptr);
    EXPECT_NE(Find(gfx::Format::X8R8G8B8, gfx::Format::A8R8G8B8, true), nullptr);
    // Without a depth buffer nothing is asked about depth formats.
    EXPECT_EQ(display->checkDeviceFormatCalls, 0);
}

TEST_F(EnumerationTest, VertexProcessingTypesInOrder)
{
    FakeDisplaySystem::Adapter a;
    a.desktop = Mode(800, 600, 60);
    a.modes = {Mode(800, 600, 60)};
    a.devices[gfx::DevType::Hal] = HardwareCaps(true);
    gfx::DeviceCaps software;
    software.PresentationIntervals = gfx::present::IntervalOne;
    a.devices[gfx::DevType::Ref] = software;
    display->adapters = {a};

    ASSERT_EQ(enumeration.Enumerate(), 0);
    auto types = Values<VertexProcessingType>(
        Find(gfx::Format::X8R8G8B8, gfx::Format::X8R8G8B8, true, 0)->pVertexProcessingTypeList);
    EXPECT_EQ(types, (std::vector<VertexProcessingType>{PURE_HARDWARE_VP, HARDWARE_VP, SOFTWARE_VP}));
    types = Values<VertexProcessingType>(
        Find(gfx::Format::X8R8G8B8, gfx::Format::X8R8G8B8, true, 1)->pVertexProcessingTypeList);
    EXPECT_EQ(types, (std::vector<VertexProcessingType>{SOFTWARE_VP}));

    enumeration.m_bUsesMixedVP = true;
    ASSERT_EQ(enumeration.Enumerate(), 0);
    types = Values<VertexProcessingType>(
        Find(gfx::Format::X8R8G8B8, gfx::Format::X8R8G8B8, true, 0)->pVertexProcessingTypeList);
    EXPECT_EQ(types,
              (std::vector<VertexProcessingType>{PURE_HARDWARE_VP, HARDWARE_VP, MIXED_VP, SOFTWARE_VP}));

    // The confirmation callback can refuse types; a combination left with none is dropped, and
    // a device left without combinations too.
    enumeration.m_ConfirmDeviceCallback = [](const gfx::DeviceCaps*, VertexProcessingType type, gfx::Format)
    { return type != SOFTWARE_VP; };
    ASSERT_EQ(enumeration.Enumerate(), 0);
    auto* adapter = At<Adapter>(enumeration.m_pAdapterInfoList, 0);
    ASSERT_EQ(adapter->pDeviceInfoList->Count(), 1u);
    EXPECT_EQ(At<DeviceInfo>(adapter->pDeviceInfoList, 0)->DevType, gfx::DevType::Hal);
}

TEST_F(EnumerationTest, PresentIntervalsAndMultisampleTypes)
{
    FakeDisplaySystem::Adapter a;
    a.desktop = Mode(800, 600, 60);
    a.modes = {Mode(800, 600, 60)};
    a.devices[gfx::DevType::Hal] =
        HardwareCaps(false, gfx::present::IntervalImmediate | gfx::present::IntervalOne |
                                gfx::present::IntervalTwo | gfx::present::IntervalFour);
    display->adapters = {a};
    display->multiSampleTypes = {0, 2, 4};
    ASSERT_EQ(enumeration.Enumerate(), 0);

    Combo* full = Find(gfx::Format::X8R8G8B8, gfx::Format::X8R8G8B8, false);
    Combo* window = Find(gfx::Format::X8R8G8B8, gfx::Format::X8R8G8B8, true);
    ASSERT_TRUE(full && window);
    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(Values<std::uint32_t>(full->pPresentIntervalList),
              (V{gfx::present::IntervalImmediate, gfx::present::IntervalDefault, gfx::present::IntervalOne,
                 gfx::present::IntervalTwo, gfx::present::IntervalFour}));
    EXPECT_EQ(Values<std::uint32_t>(window->pPresentIntervalList),
              (V{gfx::present::IntervalImmediate, gfx::present::IntervalDefault, gfx::present::IntervalOne}));
    EXPECT_EQ(
        Values<gfx::MultiSampleType>(window->pMultiSampleTypeList),
        (std::vector<gfx::MultiSampleType>{gfx::MultiSampleType::None, static_cast<gfx::MultiSampleType>(2),
                                           static_cast<gfx::MultiSampleType>(4)}));
    EXPECT_EQ(Values<std::uint32_t>(window->pMultiSampleQualityList), (V{0, 0, 0}));
    // Full screen comes before windowed for each format pair.
    auto* info = At<DeviceInfo>(At<Adapter>(enumeration.m_pAdapterInfoList, 0)->pDeviceInfoList, 0);
    EXPECT_FALSE(At<Combo>(info->pDeviceComboList, 0)->IsWindowed);
    EXPECT_EQ(At<Combo>(info->pDeviceComboList, 0)->BackBufferFormat, gfx::Format::A8R8G8B8);
}

TEST_F(EnumerationTest, DepthFormatsWhenADepthBufferIsUsed)
{
    FakeDisplaySystem::Adapter a;
    a.desktop = Mode(800, 600, 60);
    a.modes = {Mode(800, 600, 60)};
    a.devices[gfx::DevType::Hal] = HardwareCaps();
    display->adapters = {a};
    display->depthFormats = {gfx::Format::D16, gfx::Format::D24X8, gfx::Format::D24S8};
    display->multiSampleTypes = {0};
    enumeration.m_bUsesDepthBuffer = true;
    enumeration.m_dwMinDepthBits = 16;
    enumeration.m_dwMinStencilBits = 4;
    ASSERT_EQ(enumeration.Enumerate(), 0);
    Combo* c = Find(gfx::Format::X8R8G8B8, gfx::Format::X8R8G8B8, true);
    ASSERT_TRUE(c);
    // Those with enough stencil first, then (depth without stencil accepted) the others in order.
    EXPECT_EQ(Values<gfx::Format>(c->pDepthStencilFormatList),
              (std::vector<gfx::Format>{gfx::Format::D24S8, gfx::Format::D16, gfx::Format::D24X8}));

    display->depthFormats.clear(); // no depth format at all: no combination, no device, no adapter
    ASSERT_EQ(enumeration.Enumerate(), 0);
    EXPECT_EQ(enumeration.m_pAdapterInfoList->Count(), 0u);
}

TEST_F(EnumerationTest, AdapterWithoutUsableDeviceIsDropped)
{
    FakeDisplaySystem::Adapter none; // no device types at all
    none.desktop = Mode(800, 600, 60);
    none.modes = {Mode(800, 600, 60)};
    FakeDisplaySystem::Adapter small; // only modes below the minimum
    small.desktop = Mode(640, 400, 60);
    small.modes = {Mode(640, 400, 60)};
    small.devices[gfx::DevType::Hal] = HardwareCaps();
    FakeDisplaySystem::Adapter good;
    good.desktop = Mode(800, 600, 60);
    good.modes = {Mode(800, 600, 60)};
    good.devices[gfx::DevType::Hal] = HardwareCaps();
    display->adapters = {none, small, good};
    ASSERT_EQ(enumeration.Enumerate(), 0);
    ASSERT_EQ(enumeration.m_pAdapterInfoList->Count(), 1u);
    EXPECT_EQ(At<Adapter>(enumeration.m_pAdapterInfoList, 0)->AdapterOrdinal, 2u);

    CD3DEnumeration without;
    EXPECT_EQ(without.Enumerate(), gfx::result::Fail);
}

} // namespace
