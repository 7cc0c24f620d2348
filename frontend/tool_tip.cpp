#include "frontend/tool_tip.h"

#include "core/xml.h"
#include "entities/entity.h"
#include "entities/screen_fit.h"
#include "render/d3d_file.h"
#include "render/d3d_font.h"
#include "render/model.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr std::uint32_t kCenteredX = 1, kAlignRight = 2, kCenteredY = 4, kAlignTop = 8;

// Multiplies a matrix row (an axis) so that its length becomes `length`; a zero axis stays.
void ScaleAxis(gfx::Matrix& m, int row, float length)
{
    const float current =
        std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
    if (current == 0.0f)
        return;
    const float factor = length / current;
    for (int i = 0; i < 3; ++i)
        m.m[row][i] *= factor;
}

// Stretches and moves the frame pieces of a tree (this frame, its children, its next siblings).
void FitPieces(CD3DFrame* frame, float width, float height)
{
    for (; frame; frame = frame->m_pNext)
    {
        if (frame->m_pMesh)
        {
            gfx::Matrix& m = frame->m_mat;
            const char* name = frame->m_strName;
            if (!std::strcmp(name, "L"))
                ScaleAxis(m, 2, height);
            else if (!std::strcmp(name, "LT"))
                m.m[3][2] = height;
            else if (!std::strcmp(name, "T"))
            {
                m.m[3][2] = height;
                ScaleAxis(m, 0, width);
            }
            else if (!std::strcmp(name, "RT"))
            {
                m.m[3][0] = width;
                m.m[3][2] = height;
            }
            else if (!std::strcmp(name, "R"))
            {
                m.m[3][0] = width;
                ScaleAxis(m, 2, height);
            }
            else if (!std::strcmp(name, "RB"))
                m.m[3][0] = width;
            else if (!std::strcmp(name, "B"))
                ScaleAxis(m, 0, width);
            else if (!std::strcmp(name, "M"))
            {
                ScaleAxis(m, 0, width);
                ScaleAxis(m, 2, height);
            }
        }
        FitPieces(frame->m_pChild, width, height);
    }
}

void SetTextRecursive(CEntity* entity, const std::string& text)
{
    if (entity->m_bTextLabel)
        entity->m_sText = text;
    for (CEntity* child = entity->GetFirstChild(); child; child = child->GetNextSibling())
        SetTextRecursive(child, text);
}

} // namespace

CAIToolTip::CAIToolTip(const enXml* element) : CAIFrontendControl(element)
{
    if (element)
    {
        plat::Vec3 corner{};
        if (element->GetVector3Value(CNameAtom("p3TextCornerPosition"), corner))
        {
            m_fCornerX = corner.x;
            m_fCornerY = corner.y;
        }
        element->GetFloatValue(CNameAtom("fMarginLeft"), m_fMarginLeft);
        element->GetFloatValue(CNameAtom("fMarginRight"), m_fMarginRight);
        element->GetFloatValue(CNameAtom("fMarginTop"), m_fMarginTop);
        element->GetFloatValue(CNameAtom("fMarginBottom"), m_fMarginBottom);
    }
    Register();
}

CAIToolTip::~CAIToolTip()
{
    Unregister();
}

void CAIToolTip::Tick()
{
    if (!m_bLayoutPending || !m_pOwner)
        return;
    m_pOwner->UpdateMatrices(true);
    Layout(m_pOwner->m_mWorld.m[3][0], m_pOwner->m_mWorld.m[3][1]);
    m_bLayoutPending = false;
}

void CAIToolTip::SetText(const std::string& text)
{
    if (!m_pOwner)
        return;
    SetTextRecursive(m_pOwner, text);
    m_pOwner->UpdateMatrices(true);
    Layout(m_pOwner->m_mWorld.m[3][0], m_pOwner->m_mWorld.m[3][1]);
}

const gfx::Matrix& CAIToolTip::AuthoredPlacement(const CEntity* child)
{
    for (const auto& [id, matrix] : m_AuthoredPlacements)
        if (id == child->m_iID)
            return matrix;
    m_AuthoredPlacements.emplace_back(child->m_iID, child->m_mLocal);
    return m_AuthoredPlacements.back().second;
}

void CAIToolTip::Layout(float x, float y)
{
    if (!m_pOwner)
        return;
    CEntity* owner = m_pOwner;
    owner->m_mWorld.m[3][0] = x;
    owner->m_mWorld.m[3][1] = y;
    owner->UpdateLocalFromWorld();

    CEntity* text = owner->FindChild("Text");
    if (!text)
        return;

    // The text's size at scale 1; a missing font leaves 1 by 1, so the balloon is its margins.
    float w = 0, h = 0;
    if (text->m_pFont)
    {
        const CD3DFont::tExtent extent = text->m_pFont->GetTextExtent(text->m_sText, 1.0f, 1.0f);
        w = extent.fWidth;
        h = extent.fHeight;
    }
    if (w <= 1.0f)
        w = 1.0f;
    if (h <= 1.0f)
        h = 1.0f;
    const float width = m_fMarginLeft + m_fMarginRight + w;
    const float height = m_fMarginTop + m_fMarginBottom + h;

    // The fit changes the frames' matrices: on a tree of its own, so that another balloon of the
    // same cached model keeps its size.
    if (owner->m_pModel && owner->m_pModel->m_pMesh)
    {
        owner->m_pModel->MakeMeshPrivate();
        FitPieces(owner->m_pModel->m_pMesh, width, height);
    }

    // Mirrored so that it stays on the screen.
    m_bFlipX = m_fCornerX + x + width > screen::kWidth;
    m_bFlipY = y + m_fCornerY - height < 0.0f;
    owner->m_mWorld.m[0][0] = m_bFlipX ? -1.0f : 1.0f;
    owner->m_mWorld.m[1][1] = m_bFlipY ? -1.0f : 1.0f;
    // A balloon that a flip cannot save (wider than the room on either side, or anchored
    // below the screen) is moved in until it is whole.
    const float left = m_bFlipX ? x - m_fCornerX - width : x + m_fCornerX;
    const float top = m_bFlipY ? y - m_fCornerY : y + m_fCornerY - height;
    owner->m_mWorld.m[3][0] += screen::FitSpan(left, left + width, screen::kWidth, 0.0f);
    owner->m_mWorld.m[3][1] += screen::FitSpan(top, top + height, screen::kHeight, 0.0f);
    owner->UpdateLocalFromWorld();

    std::uint32_t flags = text->m_dwTextFlags & ~(kCenteredY | kAlignTop);
    if (m_bFlipY)
        flags |= kAlignTop;
    text->m_dwTextFlags = flags;

    float textX = 0;
    if (flags & kAlignRight)
        textX = m_bFlipX ? m_fCornerX + m_fMarginRight : m_fCornerX + width + m_fMarginLeft;
    else if (flags & kCenteredX)
        textX = m_fCornerX + width / 2.0f + (m_bFlipX ? m_fMarginRight : m_fMarginLeft);
    else
        textX = m_bFlipX ? m_fCornerX + width + m_fMarginRight : m_fCornerX + m_fMarginLeft;
    text->m_mLocal.m[3][0] = textX;
    text->m_mLocal.m[3][1] = m_fCornerY - (m_bFlipY ? m_fMarginTop : m_fMarginBottom);

    // The decorations, mirrored from their authored placement.
    for (CEntity* child = owner->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child == text)
            continue;
        gfx::Matrix local = AuthoredPlacement(child);
        if (m_bFlipX)
        {
            for (int i = 0; i < 3; ++i)
                local.m[0][i] = -local.m[0][i];
            const float cx = local.m[3][0];
            local.m[3][0] = cx + width - 2.0f * (cx - m_fCornerX);
        }
        if (m_bFlipY)
        {
            for (int i = 0; i < 3; ++i)
                local.m[1][i] = -local.m[1][i];
            const float cy = local.m[3][1];
            local.m[3][1] = cy - (2.0f * (cy - m_fCornerY) + height);
        }
        child->m_mLocal = local;
    }
}
