// Fuzz target: the compact binary XML decoder. Any bytes must decode to a tree or to nothing,
// never crash or read out of bounds; a tree that decodes must encode again and read back.
#include "core/xml.h"
#include "core/xml_bml_converter.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<enXml> root(CXmlBmlConverter::BmlToXml(data, size));
    if (!root)
        return 0;
    const std::vector<std::uint8_t>* bytes = CXmlBmlConverter::XmlToBml(*root, true);
    if (!bytes)
        std::abort(); // whatever decodes is something the writer can store
    const std::vector<std::uint8_t> copy = *bytes;
    std::unique_ptr<enXml> again(CXmlBmlConverter::BmlToXml(copy.data(), copy.size()));
    if (!again)
        std::abort();
    return 0;
}
