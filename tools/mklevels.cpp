// mklevels DATA_DIR: writes the episode's levels DATA_DIR/Levels/e1l4.xml .. e1l100.xml and
// DATA_DIR/Levels/Stats.xml from the level maker's rules, and places the field of the levels
// drawn before them (e1l1.xml .. e1l3.xml, whose cells it keeps) in the field area. The level
// backgrounds and music files that exist under DATA_DIR decide which ones the worlds use.
// Exit code 0, or 1 with a line on standard error.
#include "core/xml.h"
#include "platform/atomic_file.h"
#include "tools/level_maker.h"
#include "tools/xml_text_reader.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

bool Write(const fs::path& path, const std::string& text)
{
    if (plat::WriteHostFileAtomically(path.string(), text.data(), text.size()))
        return true;
    std::fprintf(stderr, "%s: error: cannot write the file\n", path.string().c_str());
    return false;
}

// Reads a drawn level, centres its field and writes the new origin into its text.
bool Refit(const fs::path& path, CLevelLayout& layout)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    CXmlTextReader::tError error;
    std::unique_ptr<enXml> root = CXmlTextReader::Parse(text.str(), error);
    std::string why;
    if (!root || !layout.Read(*root, why))
    {
        std::fprintf(stderr, "%s:%d: error: %s\n", path.string().c_str(), error.m_Line, root ? why.c_str() : error.m_Message.c_str());
        return false;
    }
    layout.CentreIn(CLevelLayout::kFieldArea);
    char origin[64];
    std::snprintf(origin, sizeof origin, "p3Origin=\"%g,%g,0\"", static_cast<double>(std::round(layout.m_fOriginX / 0.8f * 10.0f) / 10.0f),
                  static_cast<double>(std::round(layout.m_fOriginY / 0.8f * 10.0f) / 10.0f));
    std::string updated = text.str();
    const std::size_t at = updated.find("p3Origin=\"");
    const std::size_t end = at == std::string::npos ? at : updated.find('"', at + 10);
    if (end == std::string::npos)
    {
        std::fprintf(stderr, "%s: error: the level has no p3Origin to place\n", path.string().c_str());
        return false;
    }
    updated.replace(at, end + 1 - at, origin);
    return updated == text.str() || Write(path, updated);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: mklevels DATA_DIR\n");
        return 2;
    }
    const fs::path data = argv[1];
    std::vector<int> backgrounds;
    std::vector<std::string> music;
    for (int world = 1; world <= 4; ++world)
    {
        if (fs::exists(data / "Entities" / "Backgrounds" / std::to_string(world) / "Background.xml"))
            backgrounds.push_back(world);
        const std::string song = "action_world" + std::to_string(world) + ".ogg";
        if (fs::exists(data / "Music" / (song + ".lua")))
            music.push_back(song);
    }
    const CLevelMaker maker(backgrounds, music);
    std::vector<CLevelMaker::tStats> stats;
    for (int level = 1; level <= CLevelMaker::kLevels; ++level)
    {
        const fs::path path = data / "Levels" / ("e1l" + std::to_string(level) + ".xml");
        CLevelLayout layout;
        if (level < CLevelMaker::kFirstMadeLevel)
        {
            if (!Refit(path, layout))
                return 1;
        }
        else
        {
            layout = maker.Layout(level);
            const std::string about = "Level " + std::to_string(level) + ", made by mklevels: " + maker.Describe(level) + ".";
            if (!Write(path, layout.ToXml(about)))
                return 1;
        }
        if (!layout.FitsIn(CLevelLayout::kFieldArea))
        {
            std::fprintf(stderr, "%s: error: the field does not fit the field area\n", path.string().c_str());
            return 1;
        }
        stats.push_back(maker.Stats(level, layout));
    }
    return Write(data / "Levels" / "Stats.xml", CLevelMaker::StatsXml(stats)) ? 0 : 1;
}
