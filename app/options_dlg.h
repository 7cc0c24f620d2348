// The development options dialog: three drawing switches and the debug-log level. It works on
// a copy of the four values it edits and, on OK, writes back exactly those four; Cancel changes
// nothing.
#pragma once

#include "platform/form.h"

namespace plat
{
class Window;
}

class COptionsDlg : public plat::FormHandler
{
  public:
    enum ControlId : int
    {
        IDC_OK = 1,
        IDC_CANCEL = 2,
        IDC_DRAW_BOUNDING_BOXES = 1027,
        IDC_DRAW_EGGS = 1028,
        IDC_DEBUG_LEVEL = 1029,
        IDC_RENDER_SHADOWS = 1030,
    };

    // Copies the values from the options singleton.
    COptionsDlg();
    virtual ~COptionsDlg();

    // Runs the dialog modally over the window: 1 for OK, 2 for Cancel.
    int ShowDialog(plat::Window* owner);
    // Shows the copied values in the controls.
    void InitDialog();
    void OnCommand(int id, int notification) override;
    plat::Form& GetForm() { return m_Form; }

    static COptionsDlg* s_pDialog;

  private:
    plat::Form m_Form;
    bool m_bRenderBoundingBoxes;
    bool m_bRenderEggs;
    bool m_bRenderShadows;
    int m_iDebugInfoLevel;
};
