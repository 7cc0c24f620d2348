#include "entities/ai_set_texture_matrix_trs.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"
#include "entities/texture_shift.h"

#include <numbers>

namespace
{
const CNameAtom kTransform("p3Transform"), kRotation("p3Rotation"), kScale("p3Scale"),
    kTextureChannel("iTextureChannel");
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
        m_Rotation = motion::RotationXYZ(rotation.x * toRadians, rotation.y * toRadians, rotation.z * toRadians);
        motion::RescaleRow(m_Rotation, 0, m_vScale.x);
        motion::RescaleRow(m_Rotation, 1, m_vScale.y);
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
        const float lengths[2] = {motion::RowLength(m, 0), motion::RowLength(m, 1)};
        for (int row = 0; row < 2; ++row)
        {
            for (int i = 0; i < 4; ++i)
                m.m[row][i] = m_Rotation.m[row][i];
            if (!m_bHasScale)
                motion::RescaleRow(m, row, lengths[row]);
        }
    }
    else if (m_bHasScale)
    {
        motion::RescaleRow(m, 0, m_vScale.x);
        motion::RescaleRow(m, 1, m_vScale.y);
    }
    if (m_bHasTransform)
        WriteTextureShift(model, m_iTextureChannel, m_vTransform.x, m_vTransform.y);
    model.bTextureTransform[m_iTextureChannel] = true;
}
