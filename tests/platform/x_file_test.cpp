// The X file reader and the mesh built from a Mesh object: the same objects from the text, binary
// (32- and 64-bit floats) and compressed encodings; templates and unknown objects passed over;
// damaged and hostile files refused with a message; vertices split by normals, fans, subsets by
// material, vertex colours, referenced materials and 32-bit indices for large meshes.
#include "platform/gfx/x_file.h"
#include "platform/gfx/x_mesh.h"
#include "tests/support/x_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

const std::string kScene = R"(xof 0302txt 0032
// A comment, and a template the reader passes over.
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x;
 FLOAT y;
 FLOAT z;
}
template MeshFace { <3D82AB5F-62DA-11cf-AB39-0020AF71E433> DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices]; }
Header { 1; 0; 1; }
Material Red {
 1.000000;0.000000;0.000000;1.000000;;
 5.0;
 0.5;0.5;0.5;;
 0.0;0.0;0.0;;
 TextureFilename { "tex/red.tga"; }
}
Frame Box01 {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 10.5,-2.25,3.0,1.0;; }
 Mesh Quad {
  4;
  -1.0;-1.0;0.0;,
  1.0;-1.0;0.0;,
  1.0;1.0;0.0;,
  -1.0;1.0;0.0;;
  1;
  4;0,1,2,3;;
  MeshMaterialList { 1; 1; 0;; { Red } }
 }
 AnimationSet Unknown { Animation { { Box01 } AnimationKey { 0; 1; 0; 4; 1.0, 0.0, 0.0, 0.0;;; } } }
}
)";

// Which encodings each fixture is read in.
struct Encoding
{
    const char* name;
    std::function<std::string(const std::string&)> make;
};
const Encoding kEncodings[] = {
    {"text", [](const std::string& t) { return t; }},
    {"binary32", [](const std::string& t) { return XBinaryFromText(t, 32); }},
    {"binary64", [](const std::string& t) { return XBinaryFromText(t, 64); }},
    {"textCompressed", [](const std::string& t) { return XCompressed(t, 64); }},
    {"binaryCompressed", [](const std::string& t) { return XCompressed(XBinaryFromText(t, 32), 50); }},
};

gfx::Result Read(const std::string& bytes, gfx::XFileDocument& doc, std::string* error = nullptr)
{
    return gfx::ReadXFile(bytes.data(), bytes.size(), doc, error);
}

TEST(XFileReader, EveryEncodingGivesTheSameObjects)
{
    for (const Encoding& e : kEncodings)
    {
        SCOPED_TRACE(e.name);
        gfx::XFileDocument doc;
        std::string error;
        ASSERT_EQ(Read(e.make(kScene), doc, &error), gfx::result::Ok) << error;
        ASSERT_EQ(doc.m_Objects.size(), 3u); // Header, Material, Frame: templates are not objects
        EXPECT_EQ(doc.m_Objects[0]->m_Template, "Header");
        const gfx::XFileObject& red = *doc.m_Objects[1];
        EXPECT_EQ(red.m_Name, "Red");
        ASSERT_EQ(red.m_Numbers.size(), 11u);
        EXPECT_DOUBLE_EQ(red.m_Numbers[4], 5.0);
        ASSERT_EQ(red.m_Children.size(), 1u);
        EXPECT_EQ(red.m_Children[0].object->m_Strings, std::vector<std::string>{"tex/red.tga"});

        const gfx::XFileObject& frame = *doc.m_Objects[2];
        EXPECT_TRUE(frame.Is("frame"));
        EXPECT_EQ(frame.m_Name, "Box01");
        ASSERT_EQ(frame.m_Children.size(), 3u);
        const gfx::XFileObject& matrix = *frame.m_Children[0].object;
        ASSERT_EQ(matrix.m_Numbers.size(), 16u);
        EXPECT_DOUBLE_EQ(matrix.m_Numbers[12], 10.5);
        EXPECT_DOUBLE_EQ(matrix.m_Numbers[13], -2.25);
        const gfx::XFileObject& mesh = *frame.m_Children[1].object;
        EXPECT_EQ(mesh.m_Name, "Quad");
        EXPECT_EQ(mesh.m_Numbers.size(), 1u + 12 + 1 + 5);
        // The reference inside the material list finds the top-level material.
        const gfx::XFileObject& list = *mesh.m_Children[0].object;
        ASSERT_EQ(list.m_Children.size(), 1u);
        EXPECT_TRUE(list.m_Children[0].IsReference());
        EXPECT_EQ(list.m_Children[0].reference, "Red");
        EXPECT_EQ(list.m_Children[0].target, &red);
        // Unknown templates are kept as plain objects, with their references.
        EXPECT_EQ(frame.m_Children[2].object->m_Template, "AnimationSet");
    }
}

TEST(XFileReader, HeaderSaysEncodingAndFloatSize)
{
    gfx::XFileDocument doc;
    ASSERT_EQ(Read(XCompressed(XBinaryFromText(kScene, 64)), doc), gfx::result::Ok);
    EXPECT_EQ(doc.m_Encoding, gfx::XFileDocument::Encoding::Binary);
    EXPECT_TRUE(doc.m_bCompressed);
    EXPECT_EQ(doc.m_FloatBits, 64u);
}

// Damaged files: each is refused with a message naming the fault.
struct DamageCase
{
    const char* what;
    std::function<std::string()> make;
    const char* message;
};

std::string Nested(int depth)
{
    std::string s = "xof 0302txt 0032\n";
    for (int i = 0; i < depth; ++i)
        s += "Frame f" + std::to_string(i) + " {\n";
    for (int i = 0; i < depth; ++i)
        s += "}\n";
    return s;
}

std::string U32(std::uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A binary token (16 bits).
std::string Tok(std::uint16_t t)
{
    return {char(t), char(t >> 8)};
}

const DamageCase kDamage[] = {
    {"NotAnXFile", [] { return std::string("PNG\r\n\x1a\n and more bytes"); }, "not an X file"},
    {"TooShort", [] { return std::string("xof 0302"); }, "not an X file"},
    {"UnknownFormat", [] { return std::string("xof 0302abcd0032 Frame {}"); }, "unknown format"},
    {"UnknownFloatSize", [] { return std::string("xof 0302txt 0016 Frame {}"); }, "unknown float size"},
    {"UnclosedObject", [] { return std::string("xof 0302txt 0032 Frame a { Frame b { }"); }, "not closed"},
    {"UnterminatedString", [] { return std::string("xof 0302txt 0032 TextureFilename { \"abc"); },
     "unterminated"},
    {"NestedTooDeeply", [] { return Nested(200); }, "nested too deeply"},
    {"BinaryListBeyondTheEnd",
     []
     { return "xof 0302bin 0032" + Tok(1) + U32(4) + "Mesh" + Tok(10) + Tok(6) + U32(0x40000000) + U32(1); },
     "longer than the bytes left"},
    {"BinaryNameBeyondTheEnd", [] { return "xof 0302bin 0032" + Tok(1) + U32(0xFFFFFFF0) + "Mesh"; },
     "longer than the bytes left"},
    {"BinaryUnknownToken", [] { return "xof 0302bin 0032" + Tok(1) + U32(1) + "M" + Tok(10) + Tok(99); },
     "unexpected token"},
    {"CompressedWithoutMark",
     []
     {
         std::string s = XCompressed(kScene);
         s[16 + 4 + 4] = 'X';
         return s;
     },
     "without its CK mark"},
    {"CompressedSizeTooSmall",
     []
     {
         std::string s = XCompressed(kScene, 64);
         s.replace(16, 4, U32(100));
         return s;
     },
     "inflate beyond"},
    {"CompressedSizeImpossible",
     []
     {
         std::string s = XCompressed(kScene);
         s.replace(16, 4, U32(0xFFFFFFFF));
         return s;
     },
     "impossible size"},
    {"CompressedBlockCut", [] { return XCompressed(kScene).substr(0, 40); }, "past the end"},
    {"CompressedGarbage",
     []
     {
         std::string s = XCompressed(kScene);
         for (std::size_t i = 30; i < 60; ++i)
             s[i] = char(0xFF);
         return s;
     },
     "compressed"},
};

TEST(XFileReader, DamagedFilesAreRefusedWithAReason)
{
    for (const DamageCase& c : kDamage)
    {
        SCOPED_TRACE(c.what);
        gfx::XFileDocument doc;
        std::string error;
        EXPECT_EQ(Read(c.make(), doc, &error), gfx::result::Fail);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(doc.m_Objects.empty());
    }
}

TEST(XFileReader, TextNotANumberReadsAsZero)
{
    gfx::XFileDocument doc;
    ASSERT_EQ(Read("xof 0302txt 0032 Vector { 1.5; -1.#IND00; 1.#QNAN0; } # comment 7", doc),
              gfx::result::Ok);
    EXPECT_EQ(doc.m_Objects[0]->m_Numbers, (std::vector<double>{1.5, 0.0, 0.0}));
}

TEST(XFileReader, BinaryStringWithAWideTerminator)
{
    // A string whose separator is written in 32 bits, as some writers do.
    const std::string bytes = "xof 0302bin 0032" + Tok(1) + U32(15) + "TextureFilename" + Tok(10) + Tok(2) +
                              U32(5) + "a.png" + U32(20) + Tok(11);
    gfx::XFileDocument doc;
    std::string error;
    ASSERT_EQ(Read(bytes, doc, &error), gfx::result::Ok) << error;
    ASSERT_EQ(doc.m_Objects.size(), 1u);
    EXPECT_EQ(doc.m_Objects[0]->m_Strings, std::vector<std::string>{"a.png"});
}

TEST(XFileReader, EveryTruncationOfEveryEncodingIsSafe)
{
    for (const Encoding& e : kEncodings)
    {
        const std::string whole = e.make(kScene);
        for (std::size_t n = 0; n < whole.size(); ++n)
        {
            gfx::XFileDocument doc;
            Read(whole.substr(0, n), doc); // must neither crash nor read beyond the bytes
        }
    }
}

// --- meshes ---

struct LoadedMesh
{
    gfx::Mesh* mesh = nullptr;
    std::vector<gfx::XMaterial> materials;
    std::string error;
    ~LoadedMesh()
    {
        if (mesh)
            mesh->Release();
    }
};

// The first Mesh object of a text file (searched through frames), loaded.
gfx::Result LoadFirstMesh(const std::string& text, LoadedMesh& out)
{
    gfx::XFileDocument doc;
    if (Read(text, doc, &out.error) < 0)
        return gfx::result::Fail;
    std::function<const gfx::XFileObject*(const gfx::XFileObject&)> find =
        [&](const gfx::XFileObject& o) -> const gfx::XFileObject*
    {
        if (o.Is("Mesh"))
            return &o;
        for (const auto& c : o.m_Children)
            if (c.object)
                if (const gfx::XFileObject* m = find(*c.object))
                    return m;
        return nullptr;
    };
    for (const auto& o : doc.m_Objects)
        if (const gfx::XFileObject* m = find(*o))
            return gfx::LoadMeshFromXof(*m, gfx::meshflag::SystemMem, nullptr, nullptr, out.materials,
                                        &out.mesh, &out.error);
    return gfx::result::Fail;
}

std::vector<std::uint32_t> Indices(gfx::Mesh* mesh)
{
    std::uint8_t* p = nullptr;
    mesh->LockIndexBuffer(gfx::lock::ReadOnly, &p);
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < mesh->GetNumFaces() * 3; ++i)
    {
        if (mesh->GetIndexFormat() == gfx::Format::INDEX32)
        {
            std::uint32_t v;
            std::memcpy(&v, p + i * 4, 4);
            out.push_back(v);
        }
        else
        {
            std::uint16_t v;
            std::memcpy(&v, p + i * 2, 2);
            out.push_back(v);
        }
    }
    mesh->UnlockIndexBuffer();
    return out;
}

const char* kTwoQuads = R"(xof 0302txt 0032
Material Blue { 0;0;1;1;; 0; 0;0;0;; 0;0;0;; }
Mesh Two {
 6; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;0;0;, 2;1;0;;
 3; 4;0,1,2,3;, 4;1,4,5,2;, 3;0,2,3;;
 MeshNormals { 2; 0;0;-1;, 0;0;1;; 3; 4;0,0,0,0;, 4;1,1,1,1;, 3;0,0,0;; }
 MeshTextureCoords { 6; 0;0;, 1;0;, 1;1;, 0;1;, 2;0;, 2;1;; }
 MeshVertexColors { 1; 4; 1.0;0.0;0.0;1.0;;; }
 MeshMaterialList { 2; 3; 1, 0, 1;; { Blue } Material Green { 0;1;0;1;; 8; 1;1;1;; 0;0;0;; TextureFilename { "green.png"; } } }
}
)";

TEST(XMesh, FansSplitsSubsetsAndFormat)
{
    for (const Encoding& e : kEncodings)
    {
        SCOPED_TRACE(e.name);
        LoadedMesh m;
        ASSERT_EQ(LoadFirstMesh(e.make(kTwoQuads), m), gfx::result::Ok) << m.error;
        EXPECT_EQ(m.mesh->GetFVF(), gfx::fvf::Xyz | gfx::fvf::Normal | gfx::fvf::Diffuse | gfx::fvf::Tex1);
        EXPECT_EQ(m.mesh->GetNumBytesPerVertex(), 12u + 12 + 4 + 8);
        EXPECT_EQ(m.mesh->GetIndexFormat(), gfx::Format::INDEX16);
        // Positions 1 and 2 carry two normals each: two extra vertices at the end.
        EXPECT_EQ(m.mesh->GetNumVertices(), 8u);
        EXPECT_EQ(m.mesh->GetNumFaces(), 5u);
        ASSERT_EQ(m.materials.size(), 2u);
        EXPECT_FLOAT_EQ(m.materials[0].MatD3D.Diffuse.b, 1.0f); // by reference
        EXPECT_EQ(m.materials[1].TextureFilename, "green.png");
        EXPECT_FLOAT_EQ(m.materials[1].MatD3D.Power, 8.0f);

        // Fans in file order; faces of material 0 first once optimised.
        EXPECT_EQ(Indices(m.mesh), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 6, 4, 5, 6, 5, 7, 0, 2, 3}));
        ASSERT_EQ(m.mesh->OptimizeInplace(gfx::meshopt::VertexCache, nullptr), gfx::result::Ok);
        const auto& table = m.mesh->GetAttributeTable();
        ASSERT_EQ(table.size(), 2u);
        EXPECT_EQ(table[0].AttribId, 0u);
        EXPECT_EQ(table[0].FaceStart, 0u);
        EXPECT_EQ(table[0].FaceCount, 2u);
        EXPECT_EQ(table[1].AttribId, 1u);
        EXPECT_EQ(table[1].FaceCount, 3u);
        EXPECT_EQ(Indices(m.mesh), (std::vector<std::uint32_t>{6, 4, 5, 6, 5, 7, 0, 1, 2, 0, 2, 3, 0, 2, 3}));

        // The split vertex keeps its position and texture coordinates, with the other normal;
        // position 4 got its colour, the others are white.
        std::uint8_t* v = nullptr;
        m.mesh->LockVertexBuffer(gfx::lock::ReadOnly, &v);
        float f[3];
        std::memcpy(f, v + 6 * 36, 12);
        EXPECT_EQ((std::vector<float>{f[0], f[1], f[2]}), (std::vector<float>{1, 0, 0}));
        std::memcpy(f, v + 6 * 36 + 12, 12);
        EXPECT_FLOAT_EQ(f[2], 1.0f);
        std::memcpy(f, v + 6 * 36 + 28, 8);
        EXPECT_FLOAT_EQ(f[0], 1.0f);
        std::uint32_t colour;
        std::memcpy(&colour, v + 4 * 36 + 24, 4);
        EXPECT_EQ(colour, 0xFFFF0000u);
        std::memcpy(&colour, v + 0 * 36 + 24, 4);
        EXPECT_EQ(colour, 0xFFFFFFFFu);
        m.mesh->UnlockVertexBuffer();
    }
}

TEST(XMesh, PositionsOnlyAndLargeMeshes)
{
    LoadedMesh plain;
    ASSERT_EQ(LoadFirstMesh("xof 0302txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }", plain),
              gfx::result::Ok);
    EXPECT_EQ(plain.mesh->GetFVF(), gfx::fvf::Xyz);
    EXPECT_TRUE(plain.materials.empty());

    // More vertices than 16 bits can number: 32-bit indices.
    std::string big = "xof 0302txt 0032 Mesh {\n70000;\n";
    for (int i = 0; i < 70000; ++i)
        big += std::to_string(i % 100) + ";" + std::to_string(i / 100) + ";0;,";
    big.back() = ';';
    big += "\n1; 3;0,69998,69999;;\n}\n";
    LoadedMesh wide;
    ASSERT_EQ(LoadFirstMesh(big, wide), gfx::result::Ok) << wide.error;
    EXPECT_EQ(wide.mesh->GetIndexFormat(), gfx::Format::INDEX32);
    EXPECT_EQ(Indices(wide.mesh), (std::vector<std::uint32_t>{0, 69998, 69999}));
}

struct MeshDamage
{
    const char* what;
    const char* mesh;
    const char* message;
};

const MeshDamage kMeshDamage[] = {
    {"IndexOutOfRange", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }", "face index out of range"},
    {"VerticesBeyondTheData", "Mesh { 1000000; 0;0;0;; 0;; }", "vertex count beyond the data"},
    {"FacesBeyondTheData", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 9; 3;0,1,2;; }", "beyond the data"},
    {"CornersBeyondTheData", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 4000000000;0,1,2;; }",
     "face corners beyond"},
    {"NegativeCount", "Mesh { -3; 0;0;0;, 1;0;0;, 0;1;0;; 0;; }", "bad vertex count"},
    {"NormalsDoNotMatch",
     "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; } }",
     "do not match"},
    {"NormalIndexOutOfRange",
     "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }",
     "out of range"},
    {"MaterialIndexOutOfRange",
     "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 1;; } }",
     "material index out of range"},
    {"ColourIndexOutOfRange",
     "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshVertexColors { 1; 7; 1;1;1;1;;; } }",
     "out of range"},
    {"MaterialsWithoutEnd",
     "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 4000000000; 1; 0;; } }", "announced"},
};

TEST(XMesh, DamagedMeshesFailWithAReason)
{
    for (const MeshDamage& c : kMeshDamage)
    {
        SCOPED_TRACE(c.what);
        LoadedMesh m;
        EXPECT_EQ(LoadFirstMesh(std::string("xof 0302txt 0032 ") + c.mesh, m), gfx::result::Fail);
        EXPECT_EQ(m.mesh, nullptr);
        EXPECT_NE(m.error.find(c.message), std::string::npos) << m.error;
    }
}

} // namespace
