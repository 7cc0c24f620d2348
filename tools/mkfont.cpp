// mkfont: renders a TrueType or OpenType font into a glyph sheet for the game's bitmap fonts
// and writes the sheet as a PNG beside its font document (text XML, for the data step).
//   mkfont [--fonts DIR] [--size PX] [--chars TEXT] [--width W] [--resolution WxH]
//          [--line-spacing N] [--shadow COLOUR] [--depfile FILE] [--metrics FILE] FONT OUT.xml
// The sheet is OUT.png. FONT is a file below --fonts (default /usr/share/fonts/truetype) or an
// absolute path. TEXT is UTF-8 (default: every printable Windows-1252 character); COLOUR is
// #rrggbb or #rrggbbaa. --metrics writes one line per cell: code, width and descent in
// texels. Errors are printed as "mkfont: error: ..." with exit code 1, the outputs untouched.
#include "platform/atomic_file.h"
#include "platform/cp1252.h"
#include "tools/glyph_sheet.h"
#include "tools/lua_recipe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr,
                 "usage: mkfont [--fonts DIR] [--size PX] [--chars TEXT] [--width W] [--resolution WxH]\n"
                 "              [--line-spacing N] [--shadow COLOUR] [--depfile FILE] [--metrics FILE]\n"
                 "              FONT OUT.xml\n");
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "mkfont: error: %s\n", message.c_str());
    return 1;
}

bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > 1 << 20)
        return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseColour(const std::string& text, std::uint32_t& argb)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
    if (*end != '\0')
        return false;
    argb = text.size() == 7 ? 0xFF000000u | static_cast<std::uint32_t>(v)
                            : static_cast<std::uint32_t>((v >> 8) | (v & 0xFF) << 24);
    return argb >> 24 != 0;
}

} // namespace

int main(int argc, char** argv)
{
    GlyphSheetOptions options;
    std::string fontFolder = "/usr/share/fonts/truetype", depfile, metrics, chars;
    bool haveChars = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        int number = 0;
        if (arg == "--fonts" && hasValue)
            fontFolder = argv[++i];
        else if (arg == "--depfile" && hasValue)
            depfile = argv[++i];
        else if (arg == "--metrics" && hasValue)
            metrics = argv[++i];
        else if (arg == "--chars" && hasValue)
            chars = argv[++i], haveChars = true;
        else if (arg == "--size" && hasValue && ParseInt(argv[i + 1], number))
            options.pixelSize = number, ++i;
        else if (arg == "--width" && hasValue && ParseInt(argv[i + 1], number) && number >= 3)
            options.sheetWidth = static_cast<std::uint32_t>(number), ++i;
        else if (arg == "--line-spacing" && hasValue)
        {
            char* end = nullptr;
            options.lineSpacing = std::strtof(argv[++i], &end);
            if (end == argv[i] || *end != '\0' ||
                !(options.lineSpacing > -1000 && options.lineSpacing < 1000))
                return Fail(std::string("not a line spacing: ") + argv[i]);
        }
        else if (arg == "--shadow" && hasValue)
        {
            if (!ParseColour(argv[++i], options.shadowColour))
                return Fail(std::string("not a colour: ") + argv[i]);
        }
        else if (arg == "--resolution" && hasValue)
        {
            const std::string value = argv[++i];
            const std::size_t cross = value.find('x');
            if (cross == std::string::npos ||
                !ParseInt(value.substr(0, cross).c_str(), options.screenWidth) ||
                !ParseInt(value.substr(cross + 1).c_str(), options.screenHeight) ||
                options.screenWidth == 0 || options.screenHeight == 0)
                return Fail("not a resolution: " + value);
        }
        else if (arg.size() > 1 && arg[0] == '-')
            return Usage();
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        return Usage();
    const std::string& font = positional[0];
    const std::string& outXml = positional[1];
    if (outXml.size() < 5 || outXml.compare(outXml.size() - 4, 4, ".xml") != 0)
        return Fail("the output must be an .xml file: " + outXml);
    const std::string outPng = outXml.substr(0, outXml.size() - 4) + ".png";
    options.fontPath = font[0] == '/' ? font : fontFolder + "/" + font;

    if (haveChars)
    {
        std::string bytes;
        char32_t bad = 0;
        if (!plat::Utf8ToCp1252Strict(chars, bytes, bad))
        {
            char text[64];
            std::snprintf(text, sizeof text, "U+%04X has no Windows-1252 code", static_cast<unsigned>(bad));
            return Fail(text);
        }
        for (char c : bytes)
        {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return Fail("control characters have no glyph");
            options.codes.push_back(static_cast<std::uint8_t>(c));
        }
        if (options.codes.empty())
            return Fail("no characters given");
    }

    std::string error;
    std::unique_ptr<GlyphSheet> sheet = GlyphSheet::Make(options, error);
    if (!sheet)
        return Fail(error);
    const std::vector<std::uint8_t> png = sheet->EncodePng();
    if (png.empty())
        return Fail("the sheet could not be encoded");
    const std::size_t slash = outPng.find_last_of('/');
    std::string document;
    if (!sheet->FontDocument(slash == std::string::npos ? outPng : outPng.substr(slash + 1), document, error))
        return Fail(error);

    if (!plat::WriteHostFileAtomically(outPng, png.data(), png.size()))
        return Fail("cannot write " + outPng);
    if (!plat::WriteHostFileAtomically(outXml, document.data(), document.size()))
        return Fail("cannot write " + outXml);
    if (!metrics.empty())
    {
        std::string text;
        for (const GlyphSheet::Cell& cell : sheet->m_Cells)
            text += std::to_string(cell.code) + " " + std::to_string(cell.width) + " " +
                    std::to_string(cell.descent) + "\n";
        if (!plat::WriteHostFileAtomically(metrics, text.data(), text.size()))
            return Fail("cannot write " + metrics);
    }
    if (!depfile.empty() && !CLuaRecipe::WriteDepfile(depfile, outXml, {options.fontPath}))
        return Fail("cannot write " + depfile);
    return 0;
}
