// The ini reader: sections and keys ignoring case, trimmed and unquoted values, comments, line
// ends, the length limit and the default for whatever is missing or not an ini file.
#include "core/private_profile.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(PrivateProfile, ReadsValuesAsTheDataExpects)
{
    const std::string text = "; a comment\r\n"
                             "[Other]\r\n"
                             "URL=wrong\r\n"
                             "[ InternetShortcut ]\r\n"
                             "  url =  \"https://example.org/buy\"  \r\n"
                             ";URL=commented\n"
                             "Empty=\n"
                             "Quote=\"\n"
                             "Inner=a \"b\" c\n"
                             "NoEquals\n"
                             "[Images]\n"
                             "Image0=Logo.png";
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"InternetShortcut", "URL", "https://example.org/buy"},
        {"internetshortcut", "Url", "https://example.org/buy"},
        {"Other", "URL", "wrong"},
        {"InternetShortcut", "Empty", ""},
        {"InternetShortcut", "Quote", "\""},
        {"InternetShortcut", "Inner", "a \"b\" c"},
        {"InternetShortcut", "NoEquals", "default"},
        {"InternetShortcut", "Missing", "default"},
        {"Missing", "URL", "default"},
        {"Images", "Image0", "Logo.png"}, // last line without a line end
        {"Images", "Image1", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileStringFromText(c.section, c.key, "default", text), c.expected)
            << c.section << "/" << c.key;
}

TEST(PrivateProfile, LongValuesAreCutAndBadFilesGiveTheDefault)
{
    const std::string longValue(400, 'x');
    EXPECT_EQ(GetPrivateProfileStringFromText("S", "K", "", "[S]\nK=" + longValue), longValue.substr(0, 259));
    EXPECT_EQ(GetPrivateProfileStringFromText("S", "K", "d", std::string("[S]\nK=v\0\x01", 9)), "d");

    TempExeFolder exe;
    exe.WriteFile("good.ini", "[S]\nK=v\n");
    exe.WriteFile("huge.ini", "[S]\nK=v\n" + std::string(kPrivateProfileMaxFile, ';'));
    exe.WriteFile("Folder/inner.txt", "");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "d", "Z:\\GOOD.INI"), "v");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "d", "Z:\\huge.ini"), "d");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "d", "Z:\\missing.ini"), "d");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "d", "Z:\\Folder"), "d");
}

} // namespace
