// A triangle mesh in place of D3DX's: vertices of one flexible vertex format, three indices per
// face (16 bits while the vertices fit, else 32), one attribute (material number) per face and
// the attribute table of the subsets that DrawSubset draws. A mesh made with a device draws on
// it from device buffers; every mesh also keeps its contents in memory, which the locks hand out.
#pragma once

#include "platform/gfx/device.h"
#include "platform/gfx/ref_counted.h"

#include <cstdint>
#include <vector>

namespace gfx
{

// Mesh creation options and optimisation flags, with D3DX's numbers.
namespace meshflag
{
constexpr std::uint32_t Use32Bit = 0x001;
constexpr std::uint32_t SystemMem = 0x110;
constexpr std::uint32_t Managed = 0x220;
} // namespace meshflag
namespace meshopt
{
constexpr std::uint32_t Compact = 0x01000000;
constexpr std::uint32_t AttrSort = 0x02000000;
constexpr std::uint32_t VertexCache = 0x04000000;
} // namespace meshopt

// One subset: the faces of one attribute, and the range of vertices they use.
struct AttributeRange
{
    std::uint32_t AttribId = 0;
    std::uint32_t FaceStart = 0, FaceCount = 0;
    std::uint32_t VertexStart = 0, VertexCount = 0;
};

class Mesh : public RefCounted
{
  public:
    // A mesh of the given size with zeroed contents (Use32Bit in `options` for 32-bit indices).
    // `device` may be null: such a mesh keeps its contents in memory only and cannot draw.
    Mesh(std::uint32_t numFaces, std::uint32_t numVertices, std::uint32_t options, std::uint32_t fvf,
         Device* device);

    std::uint32_t GetNumFaces() const { return m_NumFaces; }
    std::uint32_t GetNumVertices() const { return m_NumVertices; }
    std::uint32_t GetFVF() const { return m_Fvf; }
    std::uint32_t GetOptions() const { return m_Options; }
    std::uint32_t GetNumBytesPerVertex() const { return m_Stride; }
    Format GetIndexFormat() const
    {
        return m_Options & meshflag::Use32Bit ? Format::INDEX32 : Format::INDEX16;
    }
    Device* GetDevice() const { return m_pDevice; }

    // The contents: vertices (stride bytes each), indices (three per face, 2 or 4 bytes each),
    // attributes (one per face). A lock without lock::ReadOnly writes the device buffers again
    // at its unlock. InvalidCall while the same buffer is locked.
    Result LockVertexBuffer(std::uint32_t flags, std::uint8_t** data);
    Result UnlockVertexBuffer();
    Result LockIndexBuffer(std::uint32_t flags, std::uint8_t** data);
    Result UnlockIndexBuffer();
    Result LockAttributeBuffer(std::uint32_t flags, std::uint32_t** data);
    Result UnlockAttributeBuffer();

    // Sorts the faces by attribute (stable) and builds the attribute table; the vertex-cache
    // optimisation keeps the faces' order within each subset. `adjacency` is not needed.
    Result OptimizeInplace(std::uint32_t flags, const std::uint32_t* adjacency);
    const std::vector<AttributeRange>& GetAttributeTable() const { return m_Table; }

    // A copy in another vertex format (components both formats have are copied, the others are
    // zero, a new diffuse colour white) on `device` (may be null).
    Result CloneMeshFVF(std::uint32_t options, std::uint32_t fvf, Device* device, Mesh** clone) const;

    // Draws the faces of one attribute on the mesh's device with the device's current state:
    // Ok (nothing drawn) for an attribute without faces; Fail without a device.
    Result DrawSubset(std::uint32_t attribId);

    // Asks the memory system, without waiting, for what a draw of the mesh reads: `link` 0 its
    // attribute table and buffer objects, 1 the buffers' bytes (read once the objects are in).
    void PrefetchDrawData(int link) const;

  protected:
    ~Mesh() override;

  private:
    void BuildTable();
    void WriteDeviceBuffers();
    std::uint32_t Index(std::uint32_t i) const;

    std::uint32_t m_NumFaces, m_NumVertices, m_Options, m_Fvf, m_Stride;
    Device* m_pDevice;
    std::vector<std::uint8_t> m_Vertices, m_Indices;
    std::vector<std::uint32_t> m_Attributes;
    std::vector<AttributeRange> m_Table;
    VertexBuffer* m_pVB = nullptr;
    IndexBuffer* m_pIB = nullptr;
    bool m_VertexLock = false, m_IndexLock = false, m_AttributeLock = false;
    bool m_VertexWrite = false, m_IndexWrite = false;
};

// Where the components of a vertex format lie in a vertex (byte offsets, -1 when absent).
struct FvfLayout
{
    std::int32_t normal = -1, diffuse = -1, specular = -1, tex0 = -1;
    std::uint32_t stride = 0;
};
FvfLayout GetFvfLayout(std::uint32_t fvf);

} // namespace gfx
