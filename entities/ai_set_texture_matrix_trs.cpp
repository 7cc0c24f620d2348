#include "entities/ai_set_texture_matrix_trs.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/texture_shift.h"
#include "platform/gfx/math.h"

#include <cmath>
#include <numbers>

namespace
{
const CNameAtom kTransform("p3Transform"), kRotation("p3Rotation"), kScale("p3Scale"),
    kTextureChannel("iTextureChannel");

float RowLength(const float* row)
{
    return std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
}

// Rescales the row's axis (its first three elements) to `length`; a zero row stays as it is.
void RescaleRow(float* row, float length)
{
    const float current = RowLength(row);
    if (current == 0.0f)
        return;
    const float k = length / current;
    for (int i = 0; i < 3; ++i)
        row[i] *= k;
}
} // namespace

CAISetTextureMatrixTRS::CAISetTextureMatrixTRS(const enXml* element)
{
    if (!element)
        return;
    m_bHasTransform = element->GetVector3Value(kTransform, m_vTransform);
    plat::Vec3 rotation;
    m_bHasRotation = element->GetVector3Value(kRotation, rotation);
    m_bHasScale = element->GetVector3Value(kScale, m_vScale);
    element->GetIntValue(kTextureChannel, m_iTextureChannel);
    if (!IsTextureChannel(m_iTextureChannel))
        // The model has two texture transforms; another channel would write past them.
        CDebugLog::Instance()->Print(2,
                                     "Warning: %s->CAISetTextureMatrixTRS->Wrong iTextureChannel: %d "
                                     "(must be 0 or 1); the matrix is not set. (%s)",
                                     element->m_Name.c_str(), m_iTextureChannel,
                                     element->GetFileName().c_str());

    if (m_bHasRotation)
    {
        const float toRadians = 0.0055555557f * std::numbers::pi_v<float>;
        const gfx::Matrix r =
            gfx::MatrixMultiply(gfx::MatrixMultiply(gfx::MatrixRotationX(rotation.x * toRadians),
                                                    gfx::MatrixRotationY(rotation.y * toRadians)),
                                gfx::MatrixRotationZ(rotation.z * toRadians));
        for (int row = 0; row < 2; ++row)
        {
            for (int i = 0; i < 3; ++i)
                m_RotationRows[row][i] = r.m[row][i];
            m_RotationRows[row][3] = 0.0f;
        }
        RescaleRow(m_RotationRows[0], m_vScale.x);
        RescaleRow(m_RotationRows[1], m_vScale.y);
    }
}

void CAISetTextureMatrixTRS::Tick()
{
    if (!m_pOwner || !m_pOwner->m_pModel || !IsTextureChannel(m_iTextureChannel))
        return;
    CModel& model = *m_pOwner->m_pModel;
    gfx::Matrix& m = model.m_matTexture[m_iTextureChannel];

    if (m_bHasRotation)
    {
        const float lengths[2] = {RowLength(m.m[0]), RowLength(m.m[1])};
        for (int row = 0; row < 2; ++row)
        {
            for (int i = 0; i < 4; ++i)
                m.m[row][i] = m_RotationRows[row][i];
            if (!m_bHasScale)
                RescaleRow(m.m[row], lengths[row]);
        }
    }
    else if (m_bHasScale)
    {
        RescaleRow(m.m[0], m_vScale.x);
        RescaleRow(m.m[1], m_vScale.y);
    }
    if (m_bHasTransform)
        WriteTextureShift(model, m_iTextureChannel, m_vTransform.x, m_vTransform.y);
    model.bTextureTransform[m_iTextureChannel] = true;
}
