#include "frontend/list_box.h"

#include "app/input/input_manager.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/xml.h"
#include "entities/ai_position.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/motion_math.h"

#include <cfloat>

CAIListBox::CAIListBox(const enXml* element) : CAIFrontendControl(element)
{
    Register();
    if (!element)
        return;
    element->GetVector3Value(CNameAtom("p3LeftUpCorner"), m_vLeftUpCorner);
    element->GetVector3Value(CNameAtom("p3RightDownCorner"), m_vRightDownCorner);
    element->GetFloatValue(CNameAtom("fTextHeight"), m_fTextHeight);
    if (!(m_fTextHeight >= FLT_EPSILON))
        m_fTextHeight = 1.0f;
    if (const enXml* columns = element->FindChild(CNameAtom("Columns")))
        for (const enXml* column = columns->GetFirstChild(); column; column = column->GetNextSibling())
        {
            plat::Vec3 offset{0, 0, 0};
            column->GetVector3Value(CNameAtom("p3Offset"), offset);
            m_Columns.push_back(offset);
        }
    std::string path;
    if (element->GetStringValue(CNameAtom("sTextTemplateXml"), path) && !path.empty())
        m_sTextTemplateXml = ResolveRelativePath(path, element->GetFileName());
    const std::string name = element->GetRootName();
    if (m_sTextTemplateXml.empty())
        CDebugLog::Instance()->Print(2,
                                     "Warning. List box does not contain valid text template xml. Text will "
                                     "not be displayed. Xml: %s.",
                                     name.c_str());
    if (m_Columns.empty())
        CDebugLog::Instance()->Print(2, "Warning. List box does not contain columns. Xml: %s.", name.c_str());
}

CAIListBox::~CAIListBox()
{
    Clear();
    Unregister();
}

int CAIListBox::AddRow()
{
    const int index = static_cast<int>(m_Rows.size());
    std::vector<CEntity*> row;
    for (const plat::Vec3& offset : m_Columns)
    {
        CEntity* cell = nullptr;
        if (!m_sTextTemplateXml.empty() && m_pOwner)
            cell = enEntityManager::Instance()->CreateEntityFromFile(m_sTextTemplateXml);
        if (cell)
        {
            const plat::Vec3 position{offset.x, offset.y + static_cast<float>(index) * m_fTextHeight,
                                      offset.z};
            auto* pin = new CAIPosition(cell);
            pin->m_vPosition = position;
            cell->AddSuffixAI(pin);
            motion::SetTranslation(cell->m_mLocal, position);
            m_pOwner->AppendChild(cell); // leaves any former parent
        }
        row.push_back(cell);
    }
    m_Rows.push_back(std::move(row));
    return index;
}

void CAIListBox::RemoveRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        return;
    enEntityManager* manager = enEntityManager::s_pInstance; // never made anew here
    for (CEntity* cell : m_Rows[static_cast<std::size_t>(row)])
        // A scene reset may have deleted the cell already: only a living one is killed.
        if (cell && manager && manager->ContainsEntity(cell))
            cell->Kill();
    m_Rows.erase(m_Rows.begin() + row);
    if (m_iSelectedRow >= static_cast<int>(m_Rows.size()) && !m_Rows.empty())
        SelectRow(static_cast<int>(m_Rows.size()) - 1);
}

void CAIListBox::Clear()
{
    while (!m_Rows.empty())
        RemoveRow(0);
}

void CAIListBox::SetCellText(int row, int column, const std::string& text)
{
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        return;
    const auto& cells = m_Rows[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size()) || !cells[static_cast<std::size_t>(column)])
        return;
    cells[static_cast<std::size_t>(column)]->m_sText = text;
}

void CAIListBox::SetCursorVisible(bool visible)
{
    CEntity* cursor = m_pOwner ? m_pOwner->FindChild("Cursor") : nullptr;
    if (!cursor)
        return;
    cursor->m_bVisible = visible;
    cursor->UpdateVisibility();
}

void CAIListBox::SelectRow(int row)
{
    if (row != 0 && (row < 0 || row >= static_cast<int>(m_Rows.size())))
        return;
    m_iSelectedRow = row;
    if (CEntity* cursor = m_pOwner ? m_pOwner->FindChild("Cursor") : nullptr)
    {
        // Both the local matrix and the trajectory, which a physics behaviour copies into it.
        const plat::Vec3 position{m_vLeftUpCorner.x,
                                  m_vLeftUpCorner.y + static_cast<float>(row) * m_fTextHeight,
                                  m_vLeftUpCorner.z};
        motion::SetTranslation(cursor->m_mLocal, position);
        motion::SetTranslation(cursor->m_mTrajectory, position);
    }
}

void CAIListBox::Tick()
{
    if (!m_pOwner || !m_pOwner->m_bEffectivelyVisible || !m_bMouseSelect || m_Rows.empty())
        return;
    CEntity* cursor = m_pOwner->FindChild("Cursor");
    if (!cursor || !cursor->m_bVisible)
        return;
    CInputManager* input = CInputManager::Instance();
    const bool clicked = (input->GetMouse() && input->GetMouse()->IsButtonPressed(0)) ||
                         (input->GetJoystick() && input->GetJoystick()->IsButtonPressed(0));
    if (!clicked)
        return;
    CBroker* broker = GetBroker();
    bool visible = false;
    float x = 0, y = 0;
    if (!broker || !broker->GetBoolSubParameter("Mouse\\bVisible", visible) || !visible ||
        !broker->GetFloatSubParameter("Mouse\\fXPosition", x) ||
        !broker->GetFloatSubParameter("Mouse\\fYPosition", y))
        return;
    const float ownerX = m_pOwner->m_mWorld.m[3][0], ownerY = m_pOwner->m_mWorld.m[3][1];
    const float left = ownerX + m_vLeftUpCorner.x, top = ownerY + m_vLeftUpCorner.y;
    const float right = ownerX + m_vRightDownCorner.x, bottom = ownerY + m_vRightDownCorner.y;
    if (!(x >= left && x <= right && y >= top && y <= bottom))
        return;
    int row = static_cast<int>((y - top) / m_fTextHeight);
    if (row >= static_cast<int>(m_Rows.size()))
        row = static_cast<int>(m_Rows.size()) - 1;
    SelectRow(row);
}
