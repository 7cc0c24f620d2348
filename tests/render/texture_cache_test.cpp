// The texture cache: where a name is looked for (loose twin, loose file, packed twin, packed
// file), the case-insensitive lookup on disk, one entry per key whatever the letter case and
// separators, failures cached, the mip-level rule and D3DX's size and format choices, names of
// textures, and loading afresh after ReleaseAll.
#include "core/group_file.h"
#include "render/texture_cache.h"
#include "tests/render/render_fixture.h"
#include "tests/support/pack_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using Files = std::vector<std::pair<std::string, std::string>>;

constexpr gfx::Color kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

class TextureCacheTest : public testing::Test
{
  protected:
    TextureCacheTest() : log(exe, 4), frame(MakeRecordingDevice(800, 600), 800, 600)
    {
        CTextureCache::DestroyInstance();
        CGroupFile::DestroyInstance();
    }
    ~TextureCacheTest() override
    {
        CTextureCache::Instance()->ReleaseAll();
        CTextureCache::DestroyInstance();
        CGroupFile::DestroyInstance();
    }

    void Install(const Files& loose, const Files& packed)
    {
        for (const auto& [path, content] : loose)
            exe.WriteFile(path, content);
        if (!packed.empty())
        {
            WritePack((exe.Path() / "ZephonPuzzle.grp").string(), packed);
            ASSERT_TRUE(CGroupFile::Instance()->Open("ZephonPuzzle.grp"));
        }
    }

    static gfx::Texture* Load(const std::string& name, std::uint32_t mipLevels = 0,
                              std::uint32_t filter = CTextureCache::kFilterLinearDither)
    {
        return CTextureCache::Instance()->LoadTexture(name, gfx::kDefault, gfx::kDefault, mipLevels, 0,
                                                      gfx::Format::Unknown, gfx::Pool::Managed, filter,
                                                      gfx::kDefault, 0, nullptr, nullptr);
    }

    // The top-left texel, read through a lock as fonts and hit masks read it.
    static gfx::Color Texel(gfx::Texture* texture)
    {
        gfx::LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, gfx::lock::ReadOnly), gfx::result::Ok);
        gfx::Color c = *static_cast<const std::uint32_t*>(locked.pBits);
        texture->UnlockRect(0);
        return c;
    }

    TempExeFolder exe;
    LogCapture log;
    RenderFrame frame;
};

// Where a request is found: which file wins and which line says so.
struct SearchCase
{
    const char* what;
    Files loose, packed;
    std::string request;
    gfx::Color texel;
    const char* line;
};

const std::string kRedDds = DdsImage(2, 2, kRed), kGreenTga = TgaImage(1, 1, {kGreen}, false),
                  kBlueDds = DdsImage(2, 2, kBlue), kYellowTga = TgaImage(1, 1, {kYellow}, false);

const SearchCase kSearchCases[] = {
    {"LooseTwinBeforeLooseFile",
     {{"Textures/Ball.dds", kRedDds}, {"Textures/Ball.tga", kGreenTga}},
     {{"Textures/Ball.dds", kBlueDds}},
     "Textures\\Ball.tga",
     kRed,
     "-- loaded generic DDS."},
    {"LooseFileBeforePackedTwin",
     {{"Textures/Ball.tga", kGreenTga}},
     {{"Textures/Ball.dds", kBlueDds}},
     "Textures\\Ball.tga",
     kGreen,
     "-- loaded generic texture."},
    {"PackedTwinBeforePackedFile",
     {},
     {{"Textures/Ball.dds", kBlueDds}, {"Textures/Ball.tga", kYellowTga}},
     "Textures\\Ball.tga",
     kBlue,
     "-- loaded grouped DDS."},
    {"PackedFile",
     {},
     {{"Textures/Ball.tga", kYellowTga}},
     "Textures\\Ball.tga",
     kYellow,
     "-- loaded grouped TGA."},
    {"UndecodableLooseFilesFallThrough",
     {{"Textures/Ball.dds", "DDS damaged"}, {"Textures/Ball.tga", "not an image"}},
     {{"Textures/Ball.tga", kYellowTga}},
     "Textures\\Ball.tga",
     kYellow,
     "-- loaded grouped TGA."},
    {"NamesOnDiskInAnyLetterCase",
     {{"TEXTURES/Ball.PNG", kGreenTga}},
     {},
     "textures/ball.png",
     kGreen,
     "-- loaded generic texture."},
    {"NameWithoutExtensionHasATwin",
     {{"Textures/Sky.dds", kRedDds}},
     {},
     "Textures/Sky",
     kRed,
     "-- loaded generic DDS."},
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.what;
}

class TextureSearch : public TextureCacheTest, public testing::WithParamInterface<SearchCase>
{
};

TEST_P(TextureSearch, FindsTheFirstPlaceInOrder)
{
    const SearchCase& c = GetParam();
    Install(c.loose, c.packed);
    gfx::Texture* texture = Load(c.request);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Texel(texture) | 0xFF000000u, c.texel);
    EXPECT_EQ(log.Count(c.line), 1) << log.Text();
    EXPECT_EQ(log.Count("-- first time."), 1);
}

INSTANTIATE_TEST_SUITE_P(Places, TextureSearch, testing::ValuesIn(kSearchCases),
                         [](const testing::TestParamInfo<SearchCase>& info)
                         { return std::string(info.param.what); });

TEST_F(TextureCacheTest, OneEntryPerKeyMovedToTheFrontWhenAskedAgain)
{
    Install({{"Textures/A.tga", TgaImage(1, 1, {kRed}, false)},
             {"Textures/B.tga", TgaImage(1, 1, {kGreen}, false)},
             {"Textures/C.tga", TgaImage(1, 1, {kBlue}, false)}},
            {});
    gfx::Texture* a = Load("Textures/A.tga");
    gfx::Texture* b = Load("Textures/B.tga");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Letter case, separators and other parameters make no second entry.
    EXPECT_EQ(Load("TEXTURES\\\\a.TGA", 1, gfx::filter::None), a);
    EXPECT_EQ(Load("Z:/Textures/A.tga"), a);
    gfx::Texture* c = Load("Textures/C.tga");
    EXPECT_EQ(Load("textures/b.tga"), b);

    CTextureCache& cache = *CTextureCache::Instance();
    std::vector<std::string> order;
    for (const CTextureCacheItem& item : cache)
        order.push_back(item.m_strName);
    EXPECT_EQ(order, (std::vector<std::string>{"z:\\textures\\b.tga", "z:\\textures\\a.tga",
                                               "z:\\textures\\c.tga"}));
    EXPECT_EQ(log.Count("-- cached."), 3);
    EXPECT_EQ(log.Count("-- first time."), 3);

    EXPECT_EQ(cache.GetTextureName(c), "z:\\textures\\c.tga");
    gfx::Texture* foreign = nullptr;
    frame.m_pd3dDevice->CreateTexture(1, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, &foreign);
    EXPECT_EQ(cache.GetTextureName(foreign), "Invalid texture name!");
    foreign->Release();
    EXPECT_EQ(Load("Textures/Missing.tga"), nullptr);
    EXPECT_EQ(cache.GetTextureName(nullptr), "Invalid texture name!");
}

TEST_F(TextureCacheTest, FailuresAreCachedAndEmptyNamesIgnored)
{
    EXPECT_EQ(Load(""), nullptr);
    EXPECT_TRUE(CTextureCache::Instance()->empty());

    EXPECT_EQ(Load("Textures/Late.tga"), nullptr);
    EXPECT_EQ(log.Count("LoadTexture( \"z:\\textures\\late.tga\" ) -- failed."), 1) << log.Text();
    // The file appearing later changes nothing: a failed name is never tried again.
    exe.WriteFile("Textures/Late.tga", TgaImage(1, 1, {kRed}, false));
    EXPECT_EQ(Load("Textures/Late.tga"), nullptr);
    EXPECT_EQ(log.Count("-- failed."), 1);
    EXPECT_EQ(log.Count("LoadTexture( \"z:\\textures\\late.tga\" ) -- cached."), 1);

    // Without a device nothing can be created: a failure too, not a crash.
    frame.m_pd3dDevice->Release();
    frame.m_pd3dDevice = nullptr;
    EXPECT_EQ(Load("Textures/Late2.tga"), nullptr);
}

TEST_F(TextureCacheTest, CreatesWithTheImagesSizeFormatAndTheMipLevelRule)
{
    exe.WriteFile("Opaque.tga", TgaImage(5, 3,
                                         {kRed, kRed, kRed, kRed, kRed, kGreen, kGreen, kGreen, kGreen,
                                          kGreen, kBlue, kBlue, kBlue, kBlue, kBlue},
                                         false));
    exe.WriteFile("Clear.tga", TgaImage(8, 8, {}, true) + std::string(8 * 8 * 4, '\x40'));
    struct Case
    {
        bool keep;
        std::uint32_t requested, levels;
    } cases[] = {
        {false, 0, 1}, {false, gfx::kDefault, 1}, {false, 3, 3}, {true, 0, 4}, {true, gfx::kDefault, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "keep " << c.keep << ", levels " << c.requested);
        CTextureCache::Instance()->m_bKeepMipLevels = c.keep;
        gfx::Texture* texture = Load("Clear.tga", c.requested);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetLevelCount(), c.levels);
        CTextureCache::Instance()->ReleaseAll();
    }

    // D3DX_DEFAULT sizes keep the image's size, not rounded to powers of two; the format follows
    // the image's alpha; level 0 reads back through a lock.
    gfx::ImageInfo info;
    gfx::Texture* opaque = CTextureCache::Instance()->LoadTexture(
        "Opaque.tga", gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown, gfx::Pool::Managed,
        CTextureCache::kFilterLinearDither, gfx::kDefault, 0, &info, nullptr);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->Width(), 5u);
    EXPECT_EQ(opaque->Height(), 3u);
    EXPECT_EQ(info.Width, 5u);
    EXPECT_EQ(opaque->GetFormat(), gfx::Format::X8R8G8B8);
    EXPECT_EQ(Texel(opaque), kRed);
    EXPECT_EQ(Load("Clear.tga")->GetFormat(), gfx::Format::A8R8G8B8);
}

TEST_F(TextureCacheTest, ReleaseAllReleasesEachTextureOnceAndLaterRequestsLoadAgain)
{
    exe.WriteFile("Ball.tga", TgaImage(1, 1, {kRed}, false));
    gfx::Texture* first = Load("Ball.tga");
    ASSERT_NE(first, nullptr);
    first->AddRef(); // kept alive to count the cache's release
    CTextureCache::Instance()->ReleaseAll();
    EXPECT_TRUE(CTextureCache::Instance()->empty());
    EXPECT_EQ(first->Release(), 0u);

    gfx::Texture* again = Load("Ball.tga");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Texel(again), kRed);
    EXPECT_EQ(log.Count("LoadTexture( \"z:\\ball.tga\" ) -- first time."), 2);
    EXPECT_EQ(log.Count("-- cached."), 0);
}

} // namespace
