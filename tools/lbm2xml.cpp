// lbm2xml IN.lbm: writes a compact binary document as indented text XML (UTF-8) to standard
// output. A damaged file gives a message and exit code 1.
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "tools/xml_text_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: lbm2xml IN.lbm\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "%s: error: cannot be opened\n", argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::unique_ptr<enXml> root(CXmlBmlConverter::BmlToXml(bytes.data(), bytes.size()));
    if (!root)
    {
        std::fprintf(stderr,
                     "%s: error: not a valid .lbm document (damaged, truncated or a wrong checksum)\n",
                     argv[1]);
        return 1;
    }
    std::string text, error;
    if (!CXmlTextWriter::Write(*root, text, error))
    {
        std::fprintf(stderr, "%s: error: cannot be written as XML: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
