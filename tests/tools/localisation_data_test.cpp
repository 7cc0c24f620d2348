// The translator's one file: every text the game shows, from the data (labels, tooltips, the
// credits' lines, the roulette's messages, text messages) and from the code, has its entry in
// data/Localisation.xml, no entry is given twice, and no text is shown spelled two ways.
#include "core/messages_broker.h"
#include "core/xml.h"
#include "tools/xml_text_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kData = fs::path(ZEPHON_SOURCE_DIR) / "data";

// Texts the code passes to the translation itself (format strings included, as the code has
// them).
const char* const kCodeTexts[] = {
    "Zephon Puzzle",
    "Button %d",
    "WELCOME,\n%s !",
    "Completed",
    "Collected %i/%i",
    "Level %i",
    "Lives %i",
    "Score: %i",
    "No more moves -- use bonuses",
    "NO MORE MOVES\nRESTARTING",
    "NO MORE TIME LEFT\nRESTARTING",
    "NO MORE MOVES\nGAME OVER",
    "NO MORE TIME LEFT\nGAME OVER",
    "Bonus \"%s\" is available.\nClick to use.",
    "Hammer",
    "Key",
    "Clock",
    "Wizard",
    "Roulette",
    "Wizard: %i s",
};

std::string Attribute(const enXml* element, const char* name)
{
    std::string value;
    element->GetStringAttribute(CNameAtom(name), value);
    return value;
}

// The texts of one data document that the program translates, with where they stand.
void CollectTexts(const enXml* element, const std::string& where, std::map<std::string, std::string>& out)
{
    const std::string& name = element->m_Name.GetText();
    const enXml* parent = element->GetParent();
    const std::string parentName = parent ? parent->m_Name.GetText() : std::string();
    std::string text;
    if (name == "sDefaultText" || name == "sToolTipText" || (parentName == "Messages" && name == "sMessage") ||
        parentName == "Text")
        text = Attribute(element, "Value");
    else if (name == "sMessage")
    {
        const CMessagesBroker::tMessage message = CMessagesBroker::ParseMessage(Attribute(element, "Value"));
        if (message.m_Type == MT_TextMessage)
            text = message.m_Argument.substr(0, message.m_Argument.find_first_of(",;"));
    }
    if (!text.empty())
        out.emplace(text, where);
    for (const enXml* child = element->GetFirstChild(); child; child = child->GetNextSibling())
        CollectTexts(child, where, out);
}

std::unique_ptr<enXml> Read(const fs::path& file)
{
    CXmlTextReader::tError error;
    auto root = CXmlTextReader::ParseFile(file.string(), error);
    EXPECT_NE(root, nullptr) << file << ":" << error.m_Line << ": " << error.m_Message;
    return root;
}

// Every text the game shows, from the code and the data, with a place that shows it.
std::map<std::string, std::string> ShownTexts()
{
    std::map<std::string, std::string> used; // text -> a file that uses it
    for (const char* text : kCodeTexts)
        used.emplace(text, "the code");
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(kData))
        if (file.is_regular_file() && file.path().extension() == ".xml" &&
            file.path().filename() != "Localisation.xml")
            if (auto root = Read(file.path()))
                CollectTexts(root.get(), fs::relative(file.path(), kData).string(), used);
    return used;
}

} // namespace

TEST(LocalisationData, EveryShownTextHasOneEntry)
{
    std::map<std::string, int> entries;
    auto table = Read(kData / "Localisation.xml");
    ASSERT_NE(table, nullptr);
    for (const enXml* entry = table->GetFirstChild(); entry; entry = entry->GetNextSibling())
        ++entries[Attribute(entry, "String")];

    const std::map<std::string, std::string> used = ShownTexts();
    ASSERT_GT(used.size(), std::size(kCodeTexts)) << "the data's texts were found";

    std::string missing;
    for (const auto& [text, where] : used)
        if (!entries.count(text))
            missing += "\n  \"" + text + "\" (" + where + ")";
    EXPECT_TRUE(missing.empty()) << "texts without an entry in Localisation.xml:" << missing;
    for (const auto& [text, count] : entries)
        EXPECT_EQ(count, 1) << "\"" << text << "\" has " << count << " entries";
    EXPECT_EQ(entries.count(""), 0u) << "an entry without its String";
}

// One word is written one way wherever it shows: two texts that differ only in letter case
// ("Ok" on one button, "OK" on the others) are one text spelled two ways.
TEST(LocalisationData, NoTwoShownTextsDifferOnlyInLetterCase)
{
    std::map<std::string, std::string> seen; // lower-case form -> the text as shown, with its place
    for (const auto& [text, where] : ShownTexts())
    {
        std::string folded = text;
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto [at, added] = seen.emplace(folded, "\"" + text + "\" (" + where + ")");
        EXPECT_TRUE(added) << at->second << " and \"" << text << "\" (" << where << ")";
    }
}
