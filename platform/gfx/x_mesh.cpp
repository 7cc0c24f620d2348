#include "platform/gfx/x_mesh.h"

#include "platform/gfx/states.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace gfx
{

namespace
{

// Reads the numbers of one object in order, every count checked against what is left.
class NumberReader
{
  public:
    NumberReader(const XFileObject& object, std::string& error)
        : m_Numbers(object.m_Numbers), m_Object(object), m_Error(error)
    {
    }

    std::size_t Left() const { return m_Numbers.size() - m_At; }

    bool Count(std::uint32_t& value, const char* what)
    {
        if (Left() == 0)
            return Fail(std::string("missing ") + what);
        const double v = m_Numbers[m_At++];
        if (!(v >= 0) || v > 4294967295.0 || v != std::floor(v))
            return Fail(std::string("bad ") + what);
        value = static_cast<std::uint32_t>(v);
        return true;
    }

    // A count of items of `each` numbers that must all be present.
    bool Items(std::uint32_t& count, std::size_t each, const char* what)
    {
        if (!Count(count, what))
            return false;
        if (count > Left() / each)
            return Fail(std::string(what) + " beyond the data");
        return true;
    }

    bool Index(std::uint32_t& value, std::uint32_t limit, const char* what)
    {
        if (!Count(value, what))
            return false;
        if (value >= limit)
            return Fail(std::string(what) + " out of range");
        return true;
    }

    float Float()
    {
        if (Left() == 0)
            return 0.0f;
        const double v = m_Numbers[m_At++];
        if (v > 3.0e38)
            return 3.0e38f;
        if (v < -3.0e38)
            return -3.0e38f;
        return static_cast<float>(v);
    }

    bool Fail(const std::string& what)
    {
        if (m_Error.empty())
            m_Error = m_Object.m_Template + (m_Object.m_Name.empty() ? "" : " \"" + m_Object.m_Name + "\"") +
                      ": " + what;
        return false;
    }

  private:
    const std::vector<double>& m_Numbers;
    const XFileObject& m_Object;
    std::string& m_Error;
    std::size_t m_At = 0;
};

struct Faces
{
    std::vector<std::uint32_t> start; // first corner of each face, plus the end
    std::vector<std::uint32_t> corners;
};

// `count` faces, each a corner count (3 or more) and that many indices below `limit`.
bool ReadFaces(NumberReader& in, std::uint32_t limit, Faces& faces, std::uint32_t& count)
{
    if (!in.Items(count, 1, "face count"))
        return false;
    faces.start.reserve(std::size_t(count) + 1);
    for (std::uint32_t f = 0; f < count; ++f)
    {
        faces.start.push_back(static_cast<std::uint32_t>(faces.corners.size()));
        std::uint32_t n;
        if (!in.Items(n, 1, "face corners"))
            return false;
        // A face is a polygon: fewer corners are no face, but numbers read out of step (a
        // count damaged or a number lost).
        if (n < 3)
            return in.Fail("a face with " + std::to_string(n) + " corners");
        for (std::uint32_t c = 0; c < n; ++c)
        {
            std::uint32_t index;
            if (!in.Index(index, limit, "face index"))
                return false;
            faces.corners.push_back(index);
        }
    }
    faces.start.push_back(static_cast<std::uint32_t>(faces.corners.size()));
    return true;
}

// The objects of a template among the children, references to such objects included.
std::vector<const XFileObject*> Children(const XFileObject& object, const char* name)
{
    std::vector<const XFileObject*> found;
    for (const XFileObject::Child& child : object.m_Children)
    {
        const XFileObject* o = child.object ? child.object.get() : child.target;
        if (o && o->Is(name))
            found.push_back(o);
    }
    return found;
}

bool ReadMaterial(const XFileObject& object, XMaterial& material, std::string& error)
{
    NumberReader in(object, error);
    if (in.Left() < 11)
        return in.Fail("material data too short");
    Material& m = material.MatD3D;
    m = Material{};
    m.Diffuse = {in.Float(), in.Float(), in.Float(), in.Float()};
    m.Power = in.Float();
    m.Specular = {in.Float(), in.Float(), in.Float(), 1.0f};
    m.Emissive = {in.Float(), in.Float(), in.Float(), 1.0f};
    material.TextureFilename.clear();
    for (const XFileObject* texture : Children(object, "TextureFilename"))
        if (!texture->m_Strings.empty())
        {
            material.TextureFilename = texture->m_Strings.front();
            break;
        }
    return true;
}

XMaterial DefaultMaterial()
{
    XMaterial m;
    m.MatD3D.Diffuse = {1, 1, 1, 1};
    return m;
}

} // namespace

Result LoadMeshFromXof(const XFileObject& object, std::uint32_t options, Device* device,
                       std::vector<std::uint32_t>* adjacency, std::vector<XMaterial>& materials, Mesh** mesh,
                       std::string* errorOut)
{
    std::string error;
    auto fail = [&]()
    {
        if (errorOut)
            *errorOut = error.empty() ? "damaged mesh" : error;
        return result::Fail;
    };
    materials.clear();
    if (!mesh || !object.Is("Mesh"))
    {
        error = "not a Mesh object";
        return fail();
    }
    *mesh = nullptr;

    // Positions and faces.
    NumberReader in(object, error);
    std::uint32_t numPositions, numFaces;
    if (!in.Items(numPositions, 3, "vertex count"))
        return fail();
    std::vector<float> positions(std::size_t(numPositions) * 3);
    for (float& p : positions)
        p = in.Float();
    Faces faces;
    if (!ReadFaces(in, numPositions, faces, numFaces))
        return fail();

    // Normals, one index per corner.
    std::vector<float> normals;
    std::vector<std::uint32_t> cornerNormals;
    const auto normalObjects = Children(object, "MeshNormals");
    if (!normalObjects.empty())
    {
        NumberReader nin(*normalObjects.front(), error);
        std::uint32_t numNormals, numNormalFaces;
        if (!nin.Items(numNormals, 3, "normal count"))
            return fail();
        normals.resize(std::size_t(numNormals) * 3);
        for (float& n : normals)
            n = nin.Float();
        Faces normalFaces;
        if (!ReadFaces(nin, numNormals, normalFaces, numNormalFaces))
            return fail();
        if (numNormalFaces != numFaces || normalFaces.start != faces.start)
        {
            error = "MeshNormals: its faces do not match the mesh's";
            return fail();
        }
        cornerNormals = std::move(normalFaces.corners);
    }

    // Texture coordinates, one pair per position (missing ones are 0).
    std::vector<float> uvs;
    const auto uvObjects = Children(object, "MeshTextureCoords");
    if (!uvObjects.empty())
    {
        NumberReader tin(*uvObjects.front(), error);
        std::uint32_t numCoords;
        if (!tin.Items(numCoords, 2, "texture coordinate count"))
            return fail();
        uvs.assign(std::size_t(numPositions) * 2, 0.0f);
        for (std::uint32_t i = 0; i < numCoords; ++i)
        {
            const float u = tin.Float(), v = tin.Float();
            if (i < numPositions)
                uvs[i * 2] = u, uvs[i * 2 + 1] = v;
        }
    }

    // Vertex colours, {index, r, g, b, a} each; unlisted positions are white.
    std::vector<Color> colours;
    const auto colourObjects = Children(object, "MeshVertexColors");
    if (!colourObjects.empty())
    {
        NumberReader cin(*colourObjects.front(), error);
        std::uint32_t numColours;
        if (!cin.Items(numColours, 5, "vertex colour count"))
            return fail();
        colours.assign(numPositions, 0xFFFFFFFF);
        for (std::uint32_t i = 0; i < numColours; ++i)
        {
            std::uint32_t index;
            if (!cin.Index(index, numPositions, "vertex colour index"))
                return fail();
            auto byte = [&cin]()
            {
                const float f = cin.Float();
                return unsigned(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f));
            };
            const unsigned r = byte(), g = byte(), b = byte(), a = byte();
            colours[index] = MakeArgb(a, r, g, b);
        }
    }

    // Materials: one number per face (the last one repeats for faces beyond the list).
    std::vector<std::uint32_t> faceMaterials(numFaces, 0);
    const auto materialLists = Children(object, "MeshMaterialList");
    if (!materialLists.empty())
    {
        const XFileObject& list = *materialLists.front();
        NumberReader min(list, error);
        std::uint32_t numMaterials, numIndexes;
        if (!min.Count(numMaterials, "material count") || !min.Items(numIndexes, 1, "material index count"))
            return fail();
        std::uint32_t last = 0;
        for (std::uint32_t i = 0; i < numIndexes; ++i)
        {
            std::uint32_t index;
            if (!min.Index(index, std::max<std::uint32_t>(numMaterials, 1), "material index"))
                return fail();
            if (i < numFaces)
                faceMaterials[i] = index;
            last = index;
        }
        for (std::uint32_t i = numIndexes; i < numFaces; ++i)
            faceMaterials[i] = last;
        for (const XFileObject* m : Children(list, "Material"))
        {
            if (materials.size() == numMaterials)
                break;
            XMaterial material;
            if (!ReadMaterial(*m, material, error))
                return fail();
            materials.push_back(std::move(material));
        }
        // Fewer materials than announced: the rest are plain white, within reason.
        if (numMaterials > materials.size() + 65536)
        {
            error = "MeshMaterialList: " + std::to_string(numMaterials) + " materials announced, " +
                    std::to_string(materials.size()) + " given";
            return fail();
        }
        while (materials.size() < numMaterials)
            materials.push_back(DefaultMaterial());
    }

    // Vertices: a position keeps its number with the first normal it is used with; another
    // normal at the same position makes a new vertex at the end.
    struct Source
    {
        std::uint32_t position, normal;
    };
    std::vector<Source> vertices(numPositions);
    for (std::uint32_t i = 0; i < numPositions; ++i)
        vertices[i] = {i, UINT32_MAX};
    std::vector<std::uint32_t> cornerVertex(faces.corners.size());
    std::unordered_map<std::uint64_t, std::uint32_t> splits;
    for (std::size_t c = 0; c < faces.corners.size(); ++c)
    {
        const std::uint32_t p = faces.corners[c];
        if (cornerNormals.empty())
        {
            cornerVertex[c] = p;
            continue;
        }
        const std::uint32_t n = cornerNormals[c];
        if (vertices[p].normal == UINT32_MAX || vertices[p].normal == n)
        {
            vertices[p].normal = n;
            cornerVertex[c] = p;
            continue;
        }
        const std::uint64_t key = std::uint64_t(p) << 32 | n;
        auto [it, added] = splits.emplace(key, static_cast<std::uint32_t>(vertices.size()));
        if (added)
            vertices.push_back({p, n});
        cornerVertex[c] = it->second;
    }

    // Triangles: each face of n corners as a fan of n - 2.
    std::size_t numTriangles = 0;
    for (std::uint32_t f = 0; f < numFaces; ++f)
    {
        const std::uint32_t n = faces.start[f + 1] - faces.start[f];
        numTriangles += n >= 3 ? n - 2 : 0;
    }
    if (numTriangles > UINT32_MAX / 3 || vertices.size() > UINT32_MAX)
    {
        error = "mesh too large";
        return fail();
    }

    std::uint32_t fvf = fvf::Xyz;
    if (!cornerNormals.empty())
        fvf |= fvf::Normal;
    if (!colours.empty())
        fvf |= fvf::Diffuse;
    if (!uvs.empty())
        fvf |= fvf::Tex1;
    const bool wide = vertices.size() > 0xFFFF;
    Mesh* out =
        new Mesh(static_cast<std::uint32_t>(numTriangles), static_cast<std::uint32_t>(vertices.size()),
                 (options & ~meshflag::Use32Bit) | (wide ? meshflag::Use32Bit : 0), fvf, device);

    const FvfLayout layout = GetFvfLayout(fvf);
    std::uint8_t* vb = nullptr;
    out->LockVertexBuffer(0, &vb);
    for (std::size_t v = 0; v < vertices.size(); ++v)
    {
        std::uint8_t* dst = vb + v * layout.stride;
        const Source& s = vertices[v];
        std::memcpy(dst, &positions[std::size_t(s.position) * 3], 12);
        if (layout.normal >= 0 && s.normal != UINT32_MAX)
            std::memcpy(dst + layout.normal, &normals[std::size_t(s.normal) * 3], 12);
        if (layout.diffuse >= 0)
            std::memcpy(dst + layout.diffuse, &colours[s.position], 4);
        if (layout.tex0 >= 0)
            std::memcpy(dst + layout.tex0, &uvs[std::size_t(s.position) * 2], 8);
    }
    out->UnlockVertexBuffer();

    std::uint8_t* ib = nullptr;
    std::uint32_t* attributes = nullptr;
    out->LockIndexBuffer(0, &ib);
    out->LockAttributeBuffer(0, &attributes);
    std::size_t t = 0;
    auto put = [&](std::size_t at, std::uint32_t index)
    {
        if (wide)
            std::memcpy(ib + at * 4, &index, 4);
        else
        {
            const std::uint16_t i16 = static_cast<std::uint16_t>(index);
            std::memcpy(ib + at * 2, &i16, 2);
        }
    };
    for (std::uint32_t f = 0; f < numFaces; ++f)
    {
        const std::uint32_t first = faces.start[f], n = faces.start[f + 1] - first;
        for (std::uint32_t i = 1; i + 1 < n; ++i, ++t)
        {
            put(t * 3, cornerVertex[first]);
            put(t * 3 + 1, cornerVertex[first + i]);
            put(t * 3 + 2, cornerVertex[first + i + 1]);
            attributes[t] = faceMaterials[f];
        }
    }
    out->UnlockAttributeBuffer();
    out->UnlockIndexBuffer();

    if (adjacency)
        adjacency->assign(numTriangles * 3, UINT32_MAX);
    *mesh = out;
    return result::Ok;
}

} // namespace gfx
