// xml2lbm IN.xml OUT.lbm [IN.xml OUT.lbm ...]: converts authored text-XML documents (UTF-8) into
// the compact binary form the program reads. The data step converts a folder's documents in one
// run (a run's start-up costs far more than one document). Faults are reported as
// "IN.xml:LINE: message"; every pair is tried, and the exit code is 1 when any failed.
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "platform/atomic_file.h"
#include "tools/xml_text_reader.h"

#include <cstdio>

namespace
{

bool Convert(const char* in, const char* out)
{
    CXmlTextReader::tError error;
    std::unique_ptr<enXml> root = CXmlTextReader::ParseFile(in, error);
    if (!root)
    {
        std::fprintf(stderr, "%s:%d: error: %s\n", in, error.m_Line, error.m_Message.c_str());
        return false;
    }
    const std::vector<std::uint8_t>* bytes = CXmlBmlConverter::XmlToBml(*root, true);
    if (!bytes)
    {
        std::fprintf(stderr, "%s:1: error: the document cannot be stored in the binary form\n", in);
        return false;
    }
    if (!plat::WriteHostFileAtomically(out, bytes->data(), bytes->size()))
    {
        std::fprintf(stderr, "%s: error: cannot write the output file\n", out);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc % 2 != 1)
    {
        std::fprintf(stderr, "usage: xml2lbm IN.xml OUT.lbm [IN.xml OUT.lbm ...]\n");
        return 2;
    }
    bool ok = true;
    for (int i = 1; i + 1 < argc; i += 2)
        ok = Convert(argv[i], argv[i + 1]) && ok;
    return ok ? 0 : 1;
}
