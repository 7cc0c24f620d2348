// The data tools as the build runs them: exit codes and messages.
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

#include <gtest/gtest.h>

#include <memory>

TEST(DataTools, XmlToLbmAndBack)
{
    TempFolder dir;
    dir.WriteFile("Doc.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Entity Name=\"Caf\xC3\xA9\">\n  <fSpeed Value=\"1e-3\"/>\n</Entity>\n");
    ToolRun r =
        Tool(std::string(XML2LBM_PATH) + " " + Q(dir.Path() / "Doc.xml") + " " + Q(dir.Path() / "Doc.lbm"));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string lbm = dir.ReadFile("Doc.lbm");
    std::unique_ptr<enXml> root(
        CXmlBmlConverter::BmlToXml(reinterpret_cast<const std::uint8_t*>(lbm.data()), lbm.size()));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetRootName(), "Caf\xE9");

    r = Tool(std::string(LBM2XML_PATH) + " " + Q(dir.Path() / "Doc.lbm"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<Entity Name=\"Caf\xC3\xA9\">\n  <fSpeed Value=\"0.001\"/>\n</Entity>\n");
}

TEST(DataTools, FaultsNameTheFileAndLine)
{
    TempFolder dir;
    dir.WriteFile("Bad.xml", "<r>\n  <a/>\n  text\n</r>\n");
    ToolRun r =
        Tool(std::string(XML2LBM_PATH) + " " + Q(dir.Path() / "Bad.xml") + " " + Q(dir.Path() / "Bad.lbm"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Bad.xml:3: error: text content"), std::string::npos) << r.output;
    EXPECT_FALSE(dir.Exists("Bad.lbm"));

    dir.WriteFile("Damaged.lbm", std::string("\x00\x01\x61\x00\x00\x00\x62\x00\x00\x00\xC2\x00\x00\x01", 14));
    r = Tool(std::string(LBM2XML_PATH) + " " + Q(dir.Path() / "Damaged.lbm"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Damaged.lbm: error: not a valid .lbm document"), std::string::npos) << r.output;
}

TEST(DataTools, MkgrpPacksListsAndRefuses)
{
    TempFolder dir;
    dir.WriteFile("in/Scenes/Game.lbm", "12345");
    dir.WriteFile("in/Top.lbm", "1");
    ToolRun r = Tool(std::string(MKGRP_PATH) + " " + Q(dir.Path() / "Out.grp") + " " + Q(dir.Path() / "in"));
    ASSERT_EQ(r.status, 0) << r.output;
    r = Tool(std::string(MKGRP_PATH) + " --list " + Q(dir.Path() / "Out.grp"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "           1  top.lbm\n           5  scenes\\game.lbm\n2 files, 6 bytes\n");

    dir.WriteFile("clash/a.lbm", "1");
    dir.WriteFile("clash/A.lbm", "2");
    r = Tool(std::string(MKGRP_PATH) + " " + Q(dir.Path() / "Clash.grp") + " " + Q(dir.Path() / "clash"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("collides"), std::string::npos) << r.output;
    EXPECT_FALSE(dir.Exists("Clash.grp"));

    dir.WriteFile("Bad.grp", std::string("\x02\x00\x00\x00", 4));
    r = Tool(std::string(MKGRP_PATH) + " --list " + Q(dir.Path() / "Bad.grp"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("not a readable pack"), std::string::npos) << r.output;
}

TEST(DataTools, BuildPlacesTheDataBesideTheProgram)
{
    TempFolder dir;
    const std::string build = ZEPHON_BUILD_DIR;
    ToolRun r = Tool(std::string(MKGRP_PATH) + " --list " + Q(build + "/ZephonPuzzle.grp"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("localisation.lbm"), std::string::npos) << "kept loose, not packed";
    r = Tool(std::string(LBM2XML_PATH) + " " + Q(build + "/Localisation.lbm"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("<Translator String=\"Zephon Puzzle\""), std::string::npos) << r.output;
}
