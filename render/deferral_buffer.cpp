#include "render/deferral_buffer.h"

#include "app/d3d_application.h"
#include "core/debug_log.h"
#include "render/model.h"
#include "render/texture_cache.h"

#include <cstring>

namespace
{

// Additive blending without depth writes gives the same picture in any order, so such a key may
// sit beside another of its kind in the later batches.
bool IsAdditiveWithoutDepthWrites(const CDeferralBuffer::tStateKey& key)
{
    return key.bUseAlpha == 1 && key.iAlphaFunction == CModel::kAlphaAdd && key.bZWriteEnable == 0;
}

// The texture factor as the vertices carry it: additive and saturating models premultiply the
// colour by the alpha (c x alpha >> 8) with alpha 255. The direct draw's PremultipliedFactor
// (model_render.cpp) divides by 255 instead: the two differ by design (each matches what its
// path always drew), so do not make them one.
gfx::Color VertexColour(const CModel& model)
{
    const gfx::Color factor = model.m_dwTextureFactor;
    if (!model.bUseAlpha ||
        (model.m_iAlphaFunction != CModel::kAlphaAdd && model.m_iAlphaFunction != CModel::kAlphaSaturate))
        return factor;
    const std::uint32_t alpha = factor >> 24;
    gfx::Color out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= ((((factor >> shift) & 0xFFu) * alpha) >> 8) << shift;
    return out;
}

} // namespace

bool CDeferralBuffer::tStateKey::Build(const CModel& model)
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    bZWriteEnable = model.bZWriteEnable;
    bZBufferEnable = model.bZBufferEnable;
    b2D = model.b2D;
    bEnableLighting = model.bEnableLighting;
    bEnableDynamicLighting = model.bEnableDynamicLighting;
    bEnableSpecular = model.bEnableSpecular;
    dwCullMode = model.m_dwCullMode;
    dwMipFilter = model.m_dwMipFilter;
    dwMinMagFilter = model.m_dwMinMagFilter;
    bUseAlpha = model.bUseAlpha;
    iAlphaFunction = model.m_iAlphaFunction;
    bTransformNormals =
        !model.b2D && (model.bEnableLighting || model.bEnableDynamicLighting || model.bEnableSpecular);
    return model.m_pMesh && model.m_pMesh->BuildFlatGeometry(&Material, &pTexture);
}

bool CDeferralBuffer::tStateKey::operator==(const tStateKey& other) const
{
    return std::memcmp(this, &other, sizeof *this) == 0;
}

CDeferralBuffer::~CDeferralBuffer()
{
    InvalidateDeviceObjects();
}

bool CDeferralBuffer::PrepareEntry(tModelEntry& entry, const CModel& model)
{
    // Custom meshes are never deferred; a model without an X file has nothing to batch.
    if (!model.m_pMesh || model.m_pCustomMesh)
        return false;
    if (!entry.Key.Build(model))
        return false;
    if (!model.m_pMesh->GetFlatGeometry(entry.pFlatVertices, entry.pFlatIndices) || !entry.pFlatVertices ||
        !entry.pFlatIndices)
        return false;
    // Geometry larger than a whole batch could never be drawn from one: the model is drawn
    // directly instead.
    if (entry.pFlatVertices->size() > kMaxVertices || entry.pFlatIndices->size() > kMaxIndices)
    {
        CDebugLog::Instance()->Print(2,
                                     "Model \"%s\" is too large for the deferral buffer (%i vertices, %i "
                                     "indices); drawing it directly.",
                                     model.m_sName.c_str(), static_cast<int>(entry.pFlatVertices->size()),
                                     static_cast<int>(entry.pFlatIndices->size()));
        return false;
    }
    entry.bPrepared = true;
    return true;
}

bool CDeferralBuffer::Add(tModelEntry& entry, CModel& model, const gfx::Matrix& world)
{
    if (!entry.bPrepared && !PrepareEntry(entry, model))
        return false;
    for (;;)
    {
        tBatch& first = m_Batches[0];
        if (first.dwVertexCount == 0 || first.Key == entry.Key)
            return AddToBatch(first, entry, model, world);
        if (IsAdditiveWithoutDepthWrites(first.Key) && IsAdditiveWithoutDepthWrites(entry.Key) &&
            first.Key.b2D == entry.Key.b2D)
            for (std::uint32_t i = 1; i < kBatchCount; ++i)
                if (m_Batches[i].dwVertexCount == 0 || m_Batches[i].Key == entry.Key)
                    return AddToBatch(m_Batches[i], entry, model, world);
        // No batch may take it: draw them all in order, then batch 0 is free.
        for (tBatch& batch : m_Batches)
            if (batch.dwVertexCount != 0)
                FlushBatch(batch, false);
    }
}

bool CDeferralBuffer::AddToBatch(tBatch& batch, const tModelEntry& entry, CModel& model,
                                 const gfx::Matrix& world)
{
    const std::uint32_t vertexCount = static_cast<std::uint32_t>(entry.pFlatVertices->size());
    const std::uint32_t indexCount = static_cast<std::uint32_t>(entry.pFlatIndices->size());
    if (!batch.pVertexBuffer && !CreateBuffers(batch))
        return false;
    if (batch.dwVertexCount == 0)
    {
        batch.Key = entry.Key;
        batch.pFirstModel = &model;
    }
    // A full batch is drawn and its buffers discarded; the entry was checked to fit an empty one.
    if (batch.dwBaseVertex + batch.dwVertexCount + vertexCount > kMaxVertices ||
        batch.dwBaseIndex + batch.dwIndexCount + indexCount > kMaxIndices)
    {
        FlushBatch(batch, true);
        batch.Key = entry.Key;
        batch.pFirstModel = &model;
    }
    // A lock that failed after a draw leaves nothing to write into.
    if (!batch.pLockedVertices || !batch.pLockedIndices)
        return false;

    const bool transformNormals = entry.Key.bTransformNormals != 0;
    const gfx::Color colour = VertexColour(model);
    const bool shiftUV = model.bTextureTransform[0];
    const gfx::Matrix& t = model.m_matTexture[0];
    const auto& m = world.m;
    CModel::tCustomVertex* out =
        reinterpret_cast<CModel::tCustomVertex*>(batch.pLockedVertices) + batch.dwVertexCount;
    for (const CD3DFile::tFlatVertex& v : *entry.pFlatVertices)
    {
        CModel::tCustomVertex o;
        o.x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
        o.y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
        o.z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
        if (transformNormals)
        {
            o.nx = v.nx * m[0][0] + v.ny * m[1][0] + v.nz * m[2][0];
            o.ny = v.nx * m[0][1] + v.ny * m[1][1] + v.nz * m[2][1];
            o.nz = v.nx * m[0][2] + v.ny * m[1][2] + v.nz * m[2][2];
        }
        else
        {
            o.nx = v.nx;
            o.ny = v.ny;
            o.nz = v.nz;
        }
        o.color = colour;
        if (shiftUV)
        {
            o.u = v.u * t.m[0][0] + v.v * t.m[1][0] + t.m[2][0];
            o.v = v.u * t.m[0][1] + v.v * t.m[1][1] + t.m[2][1];
        }
        else
        {
            o.u = v.u;
            o.v = v.v;
        }
        std::memcpy(out++, &o, sizeof o);
    }
    const std::uint32_t firstVertex = batch.dwVertexCount;
    batch.dwVertexCount += vertexCount;

    std::uint16_t* indices = batch.pLockedIndices + batch.dwIndexCount;
    for (std::uint16_t i : *entry.pFlatIndices)
        *indices++ = static_cast<std::uint16_t>(i + firstVertex);
    batch.dwIndexCount += indexCount;
    return true;
}

void CDeferralBuffer::FlushBatch(tBatch& batch, bool discard)
{
    if (batch.dwBaseVertex + batch.dwVertexCount == 0 || (!discard && batch.dwVertexCount == 0))
        return;
    if (!batch.pVertexBuffer || !batch.pIndexBuffer)
    {
        ReleaseBuffers(batch); // nothing to draw from: the counters start again
        return;
    }
    gfx::Device* device = AppDevice();

    if (batch.pVertexBuffer->IsLocked())
        batch.pVertexBuffer->Unlock();
    if (batch.pIndexBuffer->IsLocked())
        batch.pIndexBuffer->Unlock();
    batch.pLockedVertices = nullptr;
    batch.pLockedIndices = nullptr;

    // A discard with nothing waiting only makes room: there is nothing to draw.
    if (batch.dwVertexCount != 0 && batch.pFirstModel && device)
    {
        CModel& model = *batch.pFirstModel;
        model.ApplyRenderStates(device);
        // The coordinates are shifted already and the colour is in the vertices.
        device->SetTextureStageState(0, gfx::TextureStageState::TextureTransformFlags, gfx::ttff::Disable);
        device->SetRenderState(gfx::RenderState::TextureFactor, 0xFFFFFFFFu);
        if (model.bUseAlpha)
            switch (model.m_iAlphaFunction)
            {
            case CModel::kAlphaNormal:
                device->SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::ta::Diffuse);
                device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::ta::Diffuse);
                break;
            case CModel::kAlphaAdd:
            case CModel::kAlphaSaturate:
                device->SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::ta::Diffuse);
                break;
            case CModel::kAlphaTFactor:
                // The factor's alpha is in the vertices now, not in the (white) factor: a fading
                // model fades here as it does when drawn directly.
                device->SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::ta::Diffuse);
                break;
            default:
                break;
            }
        device->SetMaterial(&batch.Key.Material);
        device->SetTexture(0, batch.Key.pTexture);
        gfx::Matrix mirror = gfx::Matrix::Identity();
        mirror.m[0][0] = -1.0f; // world space, x mirrored as for every draw
        device->SetTransform(gfx::TransformType::World, &mirror);
        device->SetVertexShader(kVertexFvf);

        CDebugLog::Instance()->Print(
            3, "Rendering deferral buffer with %i vertices and %i indices. Texture \"%s\".",
            static_cast<int>(batch.dwVertexCount), static_cast<int>(batch.dwIndexCount),
            CTextureCache::Instance()->GetTextureName(batch.Key.pTexture).c_str());
        device->SetStreamSource(0, batch.pVertexBuffer, kVertexSize);
        device->SetIndices(batch.pIndexBuffer, batch.dwBaseVertex);
        device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, batch.dwVertexCount,
                                     batch.dwBaseIndex, batch.dwIndexCount / 3);
    }

    batch.dwBaseVertex += batch.dwVertexCount;
    batch.dwBaseIndex += batch.dwIndexCount;
    batch.dwVertexCount = 0;
    batch.dwIndexCount = 0;
    std::uint32_t flags = gfx::lock::NoOverwrite;
    if (discard)
    {
        CDebugLog::Instance()->Print(3, "Discarding deferral buffer with %i vertices and %i indices.",
                                     static_cast<int>(batch.dwBaseVertex),
                                     static_cast<int>(batch.dwBaseIndex));
        batch.dwBaseVertex = 0;
        batch.dwBaseIndex = 0;
        flags = gfx::lock::Discard;
    }
    std::uint8_t* vertices = nullptr;
    std::uint8_t* indices = nullptr;
    if (batch.pVertexBuffer->Lock(batch.dwBaseVertex * kVertexSize, 0, &vertices, flags) >= 0 &&
        batch.pIndexBuffer->Lock(batch.dwBaseIndex * 2, 0, &indices, flags) >= 0)
    {
        batch.pLockedVertices = vertices;
        batch.pLockedIndices = reinterpret_cast<std::uint16_t*>(indices);
    }
}

void CDeferralBuffer::FlushAll()
{
    for (tBatch& batch : m_Batches)
        if (batch.dwVertexCount != 0)
            FlushBatch(batch, false);
}

bool CDeferralBuffer::CreateBuffers(tBatch& batch)
{
    ReleaseBuffers(batch);
    gfx::Device* device = AppDevice();
    if (!device)
        return false;
    if (device->CreateVertexBuffer(kVertexBufferBytes, gfx::usage::Dynamic, kVertexFvf, gfx::Pool::Default,
                                   &batch.pVertexBuffer) < 0 ||
        !batch.pVertexBuffer ||
        device->CreateIndexBuffer(kIndexBufferBytes, gfx::usage::Dynamic, gfx::Format::INDEX16,
                                  gfx::Pool::Default, &batch.pIndexBuffer) < 0 ||
        !batch.pIndexBuffer)
    {
        ReleaseBuffers(batch);
        return false;
    }
    std::uint8_t* vertices = nullptr;
    std::uint8_t* indices = nullptr;
    if (batch.pVertexBuffer->Lock(0, 0, &vertices, gfx::lock::Discard) < 0 ||
        batch.pIndexBuffer->Lock(0, 0, &indices, gfx::lock::Discard) < 0)
    {
        ReleaseBuffers(batch);
        return false;
    }
    batch.pLockedVertices = vertices;
    batch.pLockedIndices = reinterpret_cast<std::uint16_t*>(indices);
    return true;
}

void CDeferralBuffer::ReleaseBuffers(tBatch& batch)
{
    for (gfx::BufferData* buffer : {static_cast<gfx::BufferData*>(batch.pVertexBuffer),
                                    static_cast<gfx::BufferData*>(batch.pIndexBuffer)})
        if (buffer)
        {
            if (buffer->IsLocked())
                buffer->Unlock();
            buffer->Release();
        }
    batch.pVertexBuffer = nullptr;
    batch.pIndexBuffer = nullptr;
    batch.pLockedVertices = nullptr;
    batch.pLockedIndices = nullptr;
    batch.dwBaseVertex = batch.dwVertexCount = batch.dwBaseIndex = batch.dwIndexCount = 0;
}

std::int32_t CDeferralBuffer::InvalidateDeviceObjects()
{
    for (tBatch& batch : m_Batches)
        ReleaseBuffers(batch);
    return 0;
}

void CDeferralBuffer::ForgetModel(const CModel* model)
{
    for (const tBatch& batch : m_Batches)
        if (batch.pFirstModel == model && batch.dwVertexCount != 0)
        {
            FlushAll();
            break;
        }
    for (tBatch& batch : m_Batches)
        if (batch.pFirstModel == model)
            batch.pFirstModel = nullptr;
}
