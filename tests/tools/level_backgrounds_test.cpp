// The game's level backgrounds as shipped: each world of 25 levels has a background of its own,
// and every background's living sky changes seldom and all at once, as the frame cost of a level
// asks (a frame that repeats the last is almost free; the sky covers the whole screen).
#include "core/xml.h"
#include "tools/level_layout.h"
#include "tools/xml_text_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace
{

namespace fs = std::filesystem;

const fs::path kShippedData = fs::path(ZEPHON_SOURCE_DIR) / "data";

std::unique_ptr<enXml> BackgroundDocument(const fs::path& path)
{
    CXmlTextReader::tError error;
    std::unique_ptr<enXml> root = CXmlTextReader::ParseFile(path.string(), error);
    EXPECT_TRUE(root) << path << ":" << error.m_Line << ": " << error.m_Message;
    return root;
}

// The first element named "AI" below `element` whose Name is `behaviour`.
const enXml* SkyBehaviour(const enXml& element, const std::string& behaviour)
{
    for (const enXml* child = element.GetFirstChild(); child; child = child->GetNextSibling())
    {
        std::string name;
        if (child->GetStringAttribute("Name", name) && name == behaviour)
            return child;
        if (const enXml* found = SkyBehaviour(*child, behaviour))
            return found;
    }
    return nullptr;
}

// The width and height of a PNG file, from its header.
bool WashPngSize(const fs::path& path, std::uint32_t& width, std::uint32_t& height)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    const auto word = [&](int at)
    { return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 | std::uint32_t(header[at + 2]) << 8 | header[at + 3]; };
    width = word(16);
    height = word(20);
    return header[1] == 'P' && header[2] == 'N' && header[3] == 'G';
}

TEST(LevelBackgrounds, EachWorldOf25LevelsHasABackgroundOfItsOwn)
{
    std::set<int> backgrounds;
    for (int world = 0; world < 4; ++world)
    {
        int first = -1;
        for (int level = world * 25 + 1; level <= world * 25 + 25; ++level)
        {
            const std::unique_ptr<enXml> root = BackgroundDocument(kShippedData / "Levels" / ("e1l" + std::to_string(level) + ".xml"));
            ASSERT_TRUE(root);
            CLevelLayout layout;
            std::string error;
            ASSERT_TRUE(layout.Read(*root, error)) << level << ": " << error;
            if (first == -1)
                first = layout.m_iBackGround;
            EXPECT_EQ(layout.m_iBackGround, first) << "level " << level << " leaves its world's background";
        }
        EXPECT_TRUE(backgrounds.insert(first).second) << "world " << world + 1 << " repeats background " << first;
        EXPECT_TRUE(fs::is_regular_file(kShippedData / "Entities" / "Backgrounds" / std::to_string(first) / "Background.xml")) << first;
    }
}

TEST(LevelBackgrounds, EverySkyChangesAtMostOnceASecondAndAllAtOnce)
{
    int skies = 0;
    for (const fs::directory_entry& folder : fs::directory_iterator(kShippedData / "Entities" / "Backgrounds"))
    {
        const fs::path file = folder.path() / "Background.xml";
        if (!fs::is_regular_file(file))
            continue;
        SCOPED_TRACE(file.string());
        const std::unique_ptr<enXml> root = BackgroundDocument(file);
        ASSERT_TRUE(root);
        const enXml* sky = SkyBehaviour(*root, "CAISkyEffect");
        ASSERT_TRUE(sky) << "a background is a living sky";
        ++skies;
        std::string texture;
        int cellsX = 0, cellsY = 0;
        plat::Vec3 speed{};
        ASSERT_TRUE(sky->GetStringValue("sNoiseTexture", texture));
        ASSERT_TRUE(sky->GetIntValue("iNumCellsX", cellsX));
        ASSERT_TRUE(sky->GetIntValue("iNumCellsY", cellsY));
        ASSERT_TRUE(sky->GetVector3Value("p3NoiseMoveSpeed", speed));
        ASSERT_GT(cellsX, 0);
        ASSERT_GT(cellsY, 0);

        // ".\Models\Backgrounds\WashN.png", drawn by the data step into its staged tree.
        std::string relative = texture.substr(texture.rfind("Models\\"));
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        std::uint32_t width = 0, height = 0;
        ASSERT_TRUE(WashPngSize(fs::path(ZEPHON_BUILD_DIR) / "data-stage" / "art" / relative, width, height)) << relative;

        // The sky samples its texture at whole texels: with a width a multiple of the grid's
        // cells every vertex stands on a texel's edge, so all of them step to the next texel in
        // the same tick and the frames between repeat the picture.
        EXPECT_EQ(width % std::uint32_t(cellsX), 0u) << width << " texels across, " << cellsX << " cells";
        EXPECT_EQ(height % std::uint32_t(cellsY), 0u) << height << " texels down, " << cellsY << " cells";
        // At most one texel a second (60 ticks) on each axis.
        EXPECT_LE(std::fabs(speed.x) * float(width) * 60.0f, 1.0f) << speed.x;
        EXPECT_LE(std::fabs(speed.y) * float(height) * 60.0f, 1.0f) << speed.y;
    }
    EXPECT_EQ(skies, 4);
}

} // namespace
