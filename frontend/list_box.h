// The list box: a table of texts, one entity per cell made from a text template and laid out
// downward at a fixed row height under the owner, and a selection marked by the owner's child
// "Cursor". A click inside the box selects the row under the mouse while the cursor is shown.
// It never becomes the active control and posts nothing: dialogs read its rows and selection.
#pragma once

#include "frontend/frontend_control.h"
#include "platform/vec.h"

#include <string>
#include <vector>

class CEntity;

class CAIListBox : public CAIFrontendControl
{
  public:
    explicit CAIListBox(const enXml* element);
    ~CAIListBox() override;

    void Tick() override;

    // Appends a row of cells and returns its index.
    int AddRow();
    void RemoveRow(int row);
    void Clear();
    void SetCellText(int row, int column, const std::string& text);
    void SetCursorVisible(bool visible);
    // Row 0 is always taken, even with no rows; other rows only when they exist.
    void SelectRow(int row);

    plat::Vec3 m_vLeftUpCorner{0, 0, 0};
    plat::Vec3 m_vRightDownCorner{0, 0, 0};
    float m_fTextHeight = 1.0f;
    std::vector<plat::Vec3> m_Columns;
    std::string m_sTextTemplateXml;
    // Cells are scene entities; a null cell where none could be made.
    std::vector<std::vector<CEntity*>> m_Rows;
    int m_iSelectedRow = 0;
    bool m_bMouseSelect = true;
};
