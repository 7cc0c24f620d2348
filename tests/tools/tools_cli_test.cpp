// The data tools as the build runs them: exit codes and messages.
#include "core/xml.h"
#include "core/xml_bml_converter.h"
#include "tests/support/pack_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"
#include "tests/support/x_file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_EQ(r.output,
              "           1  top.lbm\n           5  scenes\\game.lbm\n2 files, 6 bytes, checked: every "
              "byte matches its checksums\n");
    std::string pack = dir.ReadFile("Out.grp");
    ASSERT_TRUE(StripPackChecksums(pack));
    dir.WriteFile("Old.grp", pack);
    r = Tool(std::string(MKGRP_PATH) + " --list " + Q(dir.Path() / "Old.grp"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("2 files, 6 bytes, unchecked: made without checksums\n"), std::string::npos)
        << r.output;
    pack = dir.ReadFile("Out.grp");
    ASSERT_TRUE(FlipBitInCheckedPackEntry(pack, "Scenes/Game.lbm"));
    dir.WriteFile("Flipped.grp", pack);
    r = Tool(std::string(MKGRP_PATH) + " --list " + Q(dir.Path() / "Flipped.grp"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("Flipped.grp: error: not a readable pack: it is damaged: the bytes of its entry "
                            "\"Scenes\\Game.lbm\" differ from those it was made with\n"),
              std::string::npos)
        << r.output;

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

TEST(DataTools, XinfoPrintsTheTreeAndBoundsOfEveryEncoding)
{
    TempFolder dir;
    const std::string text = R"(xof 0303txt 0032
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Frame A {
  FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,0,1;; }
  Mesh MA { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 1; 4;0,1,2,3;;
   MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }
 }
 Frame $Shadow { Mesh { 3; 0;0;0;, 9;0;0;, 0;9;0;; 1; 3;0,1,2;; } }
}
)";
    const std::string expected = "frame Root\n"
                                 "  frame $Shadow hidden\n"
                                 "    mesh  vertices 3 triangles 1 materials 0\n"
                                 "  frame A\n"
                                 "    mesh MA vertices 4 triangles 2 materials 1\n"
                                 "box 1 0 0 3 1 0\n"
                                 "sphere 2 0.5 0 1.41421\n"; // the radius scaled by the longest axis
    const std::pair<const char*, std::string> files[] = {
        {"text.x", text},
        {"binary.x", XBinaryFromText(text)},
        {"double.x", XBinaryFromText(text, 64)},
        {"zipped.x", XCompressed(XBinaryFromText(text), 40)},
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        dir.WriteFile(name, bytes);
        const ToolRun r = Tool(std::string(XINFO_PATH) + " " + Q(dir.Path() / name));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, expected);
    }

    // Damaged or missing: exit code 1 and one line naming the file.
    dir.WriteFile("cut.x", XBinaryFromText(text).substr(0, 60));
    for (const char* name : {"cut.x", "missing.x"})
    {
        const ToolRun r = Tool(std::string(XINFO_PATH) + " " + Q(dir.Path() / name));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(std::string(name) + ": error: "), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}
