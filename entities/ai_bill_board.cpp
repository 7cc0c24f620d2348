#include "entities/ai_bill_board.h"

#include "core/quaternion.h"
#include "entities/entity.h"
#include "render/camera_manager.h"

CAIBillBoard::CAIBillBoard(const enXml*) {}

CAIBillBoard::CAIBillBoard(CEntity* owner) : C_AI(owner) {}

namespace
{
// a x b of two 3x3 parts.
void Multiply3(const float a[3][3], const float b[3][3], float out[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}
} // namespace

void CAIBillBoard::Tick()
{
    if (!m_pOwner)
        return;
    gfx::Matrix& local = m_pOwner->m_mLocal;
    const plat::Vec3 up{local.m[1][0], local.m[1][1], local.m[1][2]};
    const plat::Vec3 view = CCameraManager::Instance()->GetCamera(0).m_vDirection;

    CQuaternion q;
    q.FromVectors(up, view);
    plat::Vec3 rows[3];
    q.ToRotationRows(rows);
    float r[3][3] = {{rows[0].x, rows[0].y, rows[0].z},
                     {rows[1].x, rows[1].y, rows[1].z},
                     {rows[2].x, rows[2].y, rows[2].z}};

    float l[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            l[i][j] = local.m[i][j];
    float lr[3][3];
    Multiply3(l, r, lr);

    float result[3][3];
    if (m_pOwner->m_bParentRelativeTransform && m_pOwner->m_pParent)
    {
        // Undo the parent's orientation, so the world Y axis is the one that faces the camera.
        const gfx::Matrix parent = m_pOwner->GetParentWorldMatrix();
        float q3[3][3];
        CEntity::Inverse3x3(parent, q3);
        Multiply3(lr, q3, result);
    }
    else
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                result[i][j] = lr[i][j];
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            local.m[i][j] = result[i][j];
        local.m[i][3] = 0.0f;
    }
}
