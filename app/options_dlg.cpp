#include "app/options_dlg.h"

#include "app/d3d_application.h"
#include "platform/form_runner.h"

#include "app/game_global_options.h"

COptionsDlg* COptionsDlg::s_pDialog = nullptr;

namespace
{
gaGlobalOptions* Options() { return static_cast<gaGlobalOptions*>(enGlobalOptions::Instance()); }
} // namespace

COptionsDlg::COptionsDlg() : m_Form("Options")
{
    gaGlobalOptions* o = Options();
    m_bRenderBoundingBoxes = o ? o->bRenderBoundingBoxes : false;
    m_bRenderEggs = o ? o->bRenderEggs : false;
    m_bRenderShadows = o ? o->bRenderShadows : true;
    m_iDebugInfoLevel = o ? o->iDebugInfoLevel : 1;
    s_pDialog = this;

    using Kind = plat::FormControlKind;
    m_Form.Add(Kind::CheckBox, IDC_DRAW_BOUNDING_BOXES, "Draw Bounding Boxes");
    m_Form.Add(Kind::CheckBox, IDC_DRAW_EGGS, "Draw Eggs");
    m_Form.Add(Kind::CheckBox, IDC_RENDER_SHADOWS, "Render Shadows");
    m_Form.Add(Kind::ComboBox, IDC_DEBUG_LEVEL, "Debug Level:");
    m_Form.Add(Kind::Button, IDC_OK, "OK");
    m_Form.Add(Kind::Button, IDC_CANCEL, "Cancel");
}

COptionsDlg::~COptionsDlg()
{
    if (s_pDialog == this)
        s_pDialog = nullptr;
}

void COptionsDlg::InitDialog()
{
    m_Form.Check(IDC_DRAW_BOUNDING_BOXES, m_bRenderBoundingBoxes);
    m_Form.Check(IDC_DRAW_EGGS, m_bRenderEggs);
    m_Form.Check(IDC_RENDER_SHADOWS, m_bRenderShadows);
    m_Form.ResetList(IDC_DEBUG_LEVEL);
    for (int level = 0; level <= 5; ++level)
        m_Form.AddEntry(IDC_DEBUG_LEVEL, std::to_string(level), std::uintptr_t(level));
    m_Form.SelectIndex(IDC_DEBUG_LEVEL, m_iDebugInfoLevel); // out of 0..5: nothing selected
}

void COptionsDlg::OnCommand(int id, int /*notification*/)
{
    if (id == IDC_CANCEL)
    {
        m_Form.End(2);
        return;
    }
    if (id != IDC_OK)
        return; // the check boxes are read on OK
    m_bRenderBoundingBoxes = m_Form.IsChecked(IDC_DRAW_BOUNDING_BOXES);
    m_bRenderEggs = m_Form.IsChecked(IDC_DRAW_EGGS);
    m_bRenderShadows = m_Form.IsChecked(IDC_RENDER_SHADOWS);
    // No selection keeps the level: it must never become -1.
    if (m_Form.HasSelection(IDC_DEBUG_LEVEL))
        m_iDebugInfoLevel = int(m_Form.SelectedData(IDC_DEBUG_LEVEL));
    if (gaGlobalOptions* o = Options())
    {
        o->bRenderBoundingBoxes = m_bRenderBoundingBoxes;
        o->bRenderEggs = m_bRenderEggs;
        o->bRenderShadows = m_bRenderShadows;
        o->iDebugInfoLevel = m_iDebugInfoLevel;
    }
    m_Form.End(1);
}

int COptionsDlg::ShowDialog(plat::Window* owner)
{
    InitDialog();
    return plat::RunModalForm(owner, AppDevice(), m_Form, *this);
}
