// xml2lbm IN.xml OUT.lbm: converts an authored text-XML document (UTF-8) into the compact
// binary form the program reads. Faults are reported as "IN.xml:LINE: message", exit code 1.
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "platform/atomic_file.h"
#include "tools/xml_text_reader.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: xml2lbm IN.xml OUT.lbm\n");
        return 2;
    }
    CXmlTextReader::tError error;
    std::unique_ptr<enXml> root = CXmlTextReader::ParseFile(argv[1], error);
    if (!root)
    {
        std::fprintf(stderr, "%s:%d: error: %s\n", argv[1], error.m_Line, error.m_Message.c_str());
        return 1;
    }
    const std::vector<std::uint8_t>* bytes = CXmlBmlConverter::XmlToBml(*root, true);
    if (!bytes)
    {
        std::fprintf(stderr, "%s:1: error: the document cannot be stored in the binary form\n", argv[1]);
        return 1;
    }
    if (!plat::WriteHostFileAtomically(argv[2], bytes->data(), bytes->size()))
    {
        std::fprintf(stderr, "%s: error: cannot write the output file\n", argv[2]);
        return 1;
    }
    return 0;
}
