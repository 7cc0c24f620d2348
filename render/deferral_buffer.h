// The deferral buffer: small models that share their render settings are gathered into a few
// large draws. A deferrable model's flat geometry is moved to world space on the processor,
// coloured with its texture factor and appended to one of four batches (dynamic vertex and
// index buffers) by its render-state key; a batch is drawn when another key needs the room, when
// it is full, before anything is drawn directly and at the end of the entity pass.
#pragma once

#include "core/singleton.h"
#include "platform/gfx/device.h"
#include "render/d3d_file.h"

#include <cstdint>
#include <vector>

class CModel;

class CDeferralBuffer : public tmSingleton<CDeferralBuffer>
{
  public:
    static constexpr std::uint32_t kBatchCount = 4;
    static constexpr std::uint32_t kMaxVertices = 10240, kMaxIndices = 40960;
    static constexpr std::uint32_t kVertexSize = 36; // CModel::tCustomVertex
    static constexpr std::uint32_t kVertexFvf = 0x152;
    static constexpr std::uint32_t kVertexBufferBytes = kMaxVertices * kVertexSize; // 0x5A000
    static constexpr std::uint32_t kIndexBufferBytes = kMaxIndices * 2;

    // What decides whether two models may share a batch. Every byte is a member (the padding
    // is spelt out and zero), it is cleared as a whole before it is filled and compared bit
    // for bit (the material's floats as bits).
    struct tStateKey
    {
        std::uint8_t bZWriteEnable = 0, bZBufferEnable = 0, b2D = 0, bEnableLighting = 0,
                     bEnableDynamicLighting = 0, bEnableSpecular = 0;
        std::uint8_t pad0[2] = {0, 0};
        std::uint32_t dwCullMode = 0, dwMipFilter = 0, dwMinMagFilter = 0;
        std::uint8_t bUseAlpha = 0;
        std::uint8_t pad1[3] = {0, 0, 0};
        std::int32_t iAlphaFunction = 0;
        gfx::Material Material;
        gfx::Texture* pTexture = nullptr;
        std::uint8_t bTransformNormals = 0;
        std::uint8_t pad2[sizeof(void*) - 1] = {};

        // The model's settings and its X file's flat material and texture; false when the file
        // cannot be flattened (or the model has none).
        bool Build(const CModel& model);
        bool operator==(const tStateKey& other) const;
    };

    // One model's part: its key and where its flat geometry lies (the X file's lists, which
    // the entry only points at).
    struct tModelEntry
    {
        bool bPrepared = false;
        tStateKey Key;
        const std::vector<CD3DFile::tFlatVertex>* pFlatVertices = nullptr;
        const std::vector<std::uint16_t>* pFlatIndices = nullptr;
    };

    // Geometry waiting under one key, drawn with the render states of the model that opened it.
    // The buffers stay locked between draws, behind what was drawn since the last discard.
    struct tBatch
    {
        tStateKey Key;
        CModel* pFirstModel = nullptr;
        gfx::VertexBuffer* pVertexBuffer = nullptr;
        gfx::IndexBuffer* pIndexBuffer = nullptr;
        std::uint8_t* pLockedVertices = nullptr;
        std::uint16_t* pLockedIndices = nullptr;
        std::uint32_t dwBaseVertex = 0, dwVertexCount = 0;
        std::uint32_t dwBaseIndex = 0, dwIndexCount = 0;
    };

    CDeferralBuffer() = default;
    // Releases the buffers (the device must still be there).
    virtual ~CDeferralBuffer();
    CDeferralBuffer(const CDeferralBuffer&) = delete;
    CDeferralBuffer& operator=(const CDeferralBuffer&) = delete;

    // Batches the model's geometry under `world`; false when the model cannot be deferred (no
    // X file, a file that does not flatten, geometry larger than a batch, buffers that cannot be
    // made), and the caller draws it directly.
    bool Add(tModelEntry& entry, CModel& model, const gfx::Matrix& world);
    // Draws every batch with waiting geometry, batches 0 to 3.
    void FlushAll();
    // Releases every batch's buffers; waiting geometry is dropped. New buffers come with the
    // next add. 0.
    std::int32_t InvalidateDeviceObjects();
    // A model going away: batches it opened are drawn now, while its states can still be read,
    // and no batch points at it afterwards.
    void ForgetModel(const CModel* model);

    tBatch m_Batches[kBatchCount];

  private:
    bool PrepareEntry(tModelEntry& entry, const CModel& model);
    bool AddToBatch(tBatch& batch, const tModelEntry& entry, CModel& model, const gfx::Matrix& world);
    void FlushBatch(tBatch& batch, bool discard);
    bool CreateBuffers(tBatch& batch);
    static void ReleaseBuffers(tBatch& batch);
};

static_assert(sizeof(CDeferralBuffer::tStateKey) ==
                  8 + 12 + 4 + 4 + sizeof(gfx::Material) + sizeof(void*) + sizeof(void*),
              "the key has no hidden padding");
