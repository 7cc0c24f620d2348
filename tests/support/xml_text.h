// Test fixtures written as text XML: builds an enXml tree from an inline document with the data
// tools' own text reader, so fixtures read like the data files they stand for.
#pragma once

#include "core/xml.h"

#include <memory>
#include <string_view>

// The tree of `text`; on a parse error the test fails and the result is null.
std::unique_ptr<enXml> XmlFromText(std::string_view text);
