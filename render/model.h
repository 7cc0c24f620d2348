// A model: the renderable part of an entity. One mesh (an X file through the X-model cache, or
// a custom mesh that game code fills with triangles) and every render setting that decides how
// it is drawn, read once from a "Model" document: blending and alpha test, depth test and
// writes, culling, texture filters, lighting, the texture factor, a local transform, a
// texture-coordinate shift, a custom texture and a custom shader.
#pragma once

#include "platform/gfx/device.h"
#include "platform/vec.h"
#include "render/deferral_buffer.h"
#include "render/shader.h"
#include "render/x_bounds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CD3DFile;

class CModel
{
  public:
    // The alpha functions of the document's sAlphaFunction.
    static constexpr std::int32_t kAlphaNormal = 0, kAlphaAdd = 1, kAlphaSaturate = 2, kAlphaTFactor = 3,
                                  kAlphaTest = 4;
    // The flexible vertex format of custom-mesh vertices: position, normal, diffuse, u, v.
    static constexpr std::uint32_t kCustomVertexFvf = 0x152;
    // Below this a squared length counts as zero (the single-precision epsilon).
    static constexpr float kEpsilon = xbounds::kEpsilon;

    struct tCustomVertex
    {
        float x = 0, y = 0, z = 0;
        float nx = 0, ny = 0, nz = 0;
        std::uint32_t color = 0; // ARGB
        float u = 0, v = 0;
    };
    static_assert(sizeof(tCustomVertex) == 36);

    // A model's own triangles, filled directly by game code; the model only draws them.
    struct tCustomMesh
    {
        explicit tCustomMesh(CModel* owner) : m_pOwner(owner) {}

        CModel* m_pOwner;
        std::vector<tCustomVertex> m_Vertices;
        std::vector<std::uint16_t> m_Indices; // three per triangle
        gfx::Texture* m_pTexture = nullptr;   // the texture cache's, not owned

        // Draws the triangles with the texture under `world` (x mirrored as everywhere);
        // nothing without vertices, indices or texture (the device refuses an index past the
        // vertices).
        void Render(gfx::Device* device, const gfx::Matrix& world) const;
    };

    // Frees an X file the model loaded for itself (not cachable).
    struct tMeshDeleter
    {
        void operator()(CD3DFile* file) const;
    };

    CModel();
    // Releases the state block on the application's device; the custom mesh and a private
    // (uncached) mesh go with the model, a shared shader with its last model.
    virtual ~CModel();
    CModel(const CModel&) = delete;
    CModel& operator=(const CModel&) = delete;

    // Fills the model from the "Model" document at `path`. In template mode no mesh is made and
    // FileName is not required. False when the document cannot be read, is not a model, names
    // no mesh or its X file cannot be loaded; the caller then deletes the model.
    bool Create(const std::string& path, bool templateMode);
    // The mesh of the X file at `path` (used unchanged) from the X-model cache, as bCachable
    // says, and the bounds under the local transform; whether a mesh is now set.
    bool LoadMesh(const std::string& path);
    // With a mesh from the X-model cache: a private copy of it takes its place, with its
    // materials and textures, so that its frames can be changed without changing every model
    // that shares it. True when the mesh is now the model's own.
    bool MakeMeshPrivate();
    // Every setting of a template (render flags, local transform, alpha function, name, frame
    // index, bounds, texture factor, cull mode, filters, texture transforms, clip planes),
    // sharing its shader; neither its meshes nor its state block.
    void CopyTemplate(const CModel& source);

    // Deletes the state block on the device when there is one; the next draw records it anew.
    std::int32_t ResetStateBlocks();
    // The texture-coordinate shift: u and v into the third and fourth rows of texture
    // transform 0, which is put in use.
    void SetUVShift(float u, float v);

    // Drawing (model_render.cpp). Draws the model under `world`: handed to the deferral buffer
    // while it is deferrable and the buffer takes it, otherwise directly, after the buffer has
    // drawn what it holds.
    void Render(const gfx::Matrix& world);
    // Asks the memory system, without waiting, for what drawing the model reads beyond the model
    // itself, one link of the chain at a time (`link` from 0 to kDrawDataLinks - 1; a link is
    // read once the one before has come in). Most models keep copies of their own (a model
    // without `bCachable` loads its file for itself), so a frame's draws meet object after
    // object out of the processor's caches; asked for model after model, link by link, they
    // are fetched side by side.
    void PrefetchDrawData(int link) const;
    static constexpr int kDrawDataLinks = 5;
    // The camera, the state block (recorded first when there is none), the lights and the
    // texture transforms onto `device`. Also used for a deferral batch this model opened.
    void ApplyRenderStates(gfx::Device* device);
    // Records every render setting of the model, then its custom shader's, into a new state block.
    void RecordStateBlock(gfx::Device* device);
    // The clip planes and the mesh's draw under `world`.
    void DrawMesh(const gfx::Matrix& world);

    // The texture factor (ARGB); setting it drops the state block.
    void SetTextureFactor(gfx::Color colour);
    gfx::Color GetTextureFactor() const { return m_dwTextureFactor; }
    // The factor's alpha byte alone; setting it keeps the colour bytes and drops the state block.
    std::int32_t SetTFactorAlpha(std::uint8_t alpha);
    std::uint8_t GetTFactorAlpha() const { return static_cast<std::uint8_t>(m_dwTextureFactor >> 24); }

    // User clip planes (a, b, c, d in the model's space): a plane is appended and its index
    // returned; an index that was never returned is ignored by SetClipPlane.
    std::size_t AddClipPlane(const std::array<float, 4>& plane);
    void SetClipPlane(std::size_t index, const std::array<float, 4>& plane);
    void ClearClipPlanes() { m_ClipPlanes.clear(); }

    // One tick of an animated X file: the frame index steps and wraps at the frame count.
    void AdvanceFrame();

    // The device-object steps: each drops the state block; an uncached X file follows the
    // device, a cached one follows it through the X-model cache. 0 or the mesh's failure.
    std::int32_t InitDeviceObjects(gfx::Device* device);
    std::int32_t RestoreDeviceObjects();
    std::int32_t InvalidateDeviceObjects();
    std::int32_t DeleteDeviceObjects();

    // Group 1.
    bool bUseCustomMesh = false;
    bool bCachable = true;
    bool bLocalTransform = false; // m_matLocal is applied
    bool bUseAlpha = false;
    bool bAlphaTest = false; // alpha function "Test": alpha test on, blending off
    bool bZWriteEnable = true;
    bool bZBufferEnable = true;
    bool b2D = false;
    // Group 2.
    bool bDeferrable = false;
    bool bEnableLighting = false;
    bool bEnableDynamicLighting = false;
    bool bCastShadow = false; // kept, read by nothing
    bool bReceiveShadow = true;
    bool bNormalizeNormals = false;
    bool bEnableSpecular = false;
    // Group 3: texture transforms 0 and 1 in use.
    bool bTextureTransform[2] = {false, false};

    CD3DFile* m_pMesh = nullptr; // the X-model cache's with bCachable, else m_pOwnMesh
    std::unique_ptr<CD3DFile, tMeshDeleter> m_pOwnMesh;
    std::unique_ptr<tCustomMesh> m_pCustomMesh;
    gfx::Matrix m_matLocal = gfx::Matrix::Identity();
    std::int32_t m_iAlphaFunction = kAlphaNormal;
    std::string m_sName;
    std::int32_t m_iFrameIndex = -1;
    CDeferralBuffer::tModelEntry m_DeferralEntry;
    plat::Box3 m_BoundingBox = EmptyBox(); // until a mesh is loaded
    float m_fRadius = 0;
    tBoundingSphere m_BoundingSphere; // all 0 until a mesh is loaded
    gfx::Color m_dwTextureFactor = 0xFFFFFFFF;
    std::uint32_t m_dwCullMode = gfx::cull::Cw;
    std::uint32_t m_dwMipFilter = gfx::texf::Point;
    std::uint32_t m_dwMinMagFilter = gfx::texf::Point;
    std::shared_ptr<enShader> m_pCustomShader; // shared by the copies of a template
    gfx::Matrix m_matTexture[2] = {gfx::Matrix::Identity(), gfx::Matrix::Identity()};
    std::vector<std::array<float, 4>> m_ClipPlanes; // a, b, c, d
    std::uint32_t m_dwStateBlock = 0;

    // Material colours a document gives its mesh; a red (or power) below zero is absent.
    struct tMaterialColours
    {
        plat::Vec3 vDiffuse{-1, 0, 0}, vAmbient{-1, 0, 0}, vSpecular{-1, 0, 0};
        float fPower = -1;
    };

  private:
    // The X file's mesh from the X-model cache into m_pMesh (kept by the model when it is not
    // cachable); false when none comes back.
    bool LoadMeshFile(const std::string& path);
    // The box and sphere of the X-file mesh under the local transform.
    void ComputeMeshBounds();
    // The colours on every material of every mesh of the X file (the cached, shared mesh
    // included: every model sharing it sees them).
    void ApplyMaterialColours(const tMaterialColours& colours);
    // The document's custom texture on the mesh (or on the custom mesh).
    void ApplyCustomTexture(const std::string& name, const std::string& documentFile);
    // `texture` on every material of every mesh of the X file.
    void SetMeshTexture(gfx::Texture* texture, const std::string& documentFile);
    // The local transform from the document's position, rotation (degrees) and scale.
    void BuildLocalTransform(const plat::Vec3& position, const plat::Vec3& rotation, const plat::Vec3& scale);
    // The box and sphere of the X-file mesh under the local transform, when there is one, and
    // the radius from the box.
    void ComputeBounds();
};
