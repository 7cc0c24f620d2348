#include "entities/ai_texture_move.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/motion_math.h"
#include "render/model.h"

#include <cmath>

namespace
{
const CNameAtom kVector("p3Vector"), kSpeed("fSpeed");
constexpr float kTinyLength = 1.1920929e-7f;
} // namespace

CAITextureMove::CAITextureMove(const enXml* element)
{
    if (!element)
        return;
    element->GetVector3Value(kVector, m_vDirection);
    if (element->GetFloatValue(kSpeed, m_fSpeed))
        m_fSpeed /= motion::kTicksPerSecond;
    const plat::Vec3& d = m_vDirection;
    if (d.x * d.x + d.y * d.y + d.z * d.z < kTinyLength)
        CDebugLog::Instance()->Print(2, "Warning: %s->CAITextureMove->Wrong vector p3Vector: (%Lg, %Lg, %Lg)",
                                     element->m_Name.c_str(), static_cast<long double>(d.x),
                                     static_cast<long double>(d.y), static_cast<long double>(d.z));
}

void CAITextureMove::Tick()
{
    if (!m_pOwner || !m_pOwner->m_pModel)
        return;
    plat::Vec3 n = m_vDirection;
    const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
    if (squared != 0.0f)
    {
        const float length = std::sqrt(squared);
        n = {n.x / length, n.y / length, n.z / length};
    }
    m_vOffset.x += m_fSpeed * n.x;
    m_vOffset.y += m_fSpeed * n.y;
    m_vOffset.z += m_fSpeed * n.z;
    m_pOwner->m_pModel->SetUVShift(m_vOffset.x, m_vOffset.y);
}
