// The "Version" attribute on the root of the program's own files (options, profiles, high
// scores): written as 1, and only 1 is accepted.
#pragma once

class enXml;

// True when the element's integer attribute "Version" reads 1 (missing or unreadable reads 0).
bool CheckXmlVersion(const enXml& element);
void WriteXmlVersion(enXml& element);
