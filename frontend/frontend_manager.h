// The frontend's registry and switchboard. Dialogs and controls register here under their IDs
// for their whole life (plain pointers: each belongs to its entity). The manager knows the
// current dialog, the active control (highlighted, keyboard-focused) and the last pressed one;
// it cross-fades dialogs over m_iFadeSteps ticks, handles the frontend's messages (start, stop,
// switch and the four kinds of link) once per tick, and shows the "Mouse Cursor" entity while
// the frontend is on. IDs compare exactly; an empty ID never matches.
#pragma once

#include "core/singleton.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>

class CAIDialog;
class CAIFrontendControl;
class CAIFrontendElement;
class CEntity;

class CFrontendManager : public tmSingleton<CFrontendManager>
{
  public:
    // Where links go: by default the platform's browser opener (xdg-open, started directly).
    // Tests put a recorder here.
    using tLinkOpener = std::function<void(const std::string& target)>;
    static inline tLinkOpener s_LinkOpener;

    virtual ~CFrontendManager() = default;

    // --- registration, by the bases' constructors and destructors ---
    bool RegisterDialog(CAIDialog* dialog);
    // Removes exactly this dialog (a refused duplicate of the same ID leaves the registered one
    // alone); the current dialog is deactivated first.
    bool UnregisterDialog(CAIDialog* dialog);
    bool RegisterControl(CAIFrontendControl* control);
    bool UnregisterControl(CAIFrontendControl* control);

    // --- lookups ---
    CAIFrontendControl* FindControl(const std::string& id) const;
    bool HasControl(const std::string& id) const;
    CAIDialog* FindDialog(const std::string& id) const;
    // The shown control under the mouse (`CAIFrontendControl::IsMouseOver`), enabled or not, or
    // null. A click there is the control's: game code that reads the mouse itself leaves it alone.
    CAIFrontendControl* ControlUnderMouse() const;

    // --- controls ---
    bool ActivateControl(const std::string& id);
    bool DeactivateControl();
    bool SetPressedControl(const std::string& id);

    // --- dialogs ---
    bool ActivateDialog(const std::string& id);
    bool DeactivateDialog();
    void HideAllDialogs();
    bool SwitchDialog(const std::string& id);
    void Start(const std::string& id);
    void Stop();

    // Once per tick: the messages, then a step of a running fade.
    void Update();

    bool m_bStarted = false;
    std::list<CAIDialog*> m_Dialogs;
    std::string m_sCurrentDialogID;
    std::list<CAIFrontendControl*> m_Controls;
    std::string m_sActiveControlID;
    std::string m_sPressedControlID;
    bool m_bFading = false;
    std::string m_sFadeOutDialogID;
    std::string m_sFadeInDialogID;
    int m_iFadeStep = 0;
    int m_iFadeSteps = 5;

  private:
    // The registered ones without a log line.
    CAIFrontendControl* LookUpControl(const std::string& id) const;
    CAIDialog* LookUpDialog(const std::string& id) const;
    void FadeStep();
    void OpenAffiliateLink();
    void OpenHighScoreLink();
};

// Shows or hides a dialog's whole entity tree.
void ShowDialog(CAIDialog* dialog, bool show);

// --- helpers for dialogs, by control ID (a missing control logs the manager's warning) ---
// Texts go to the text-carrying controls: buttons and tooltips so far.
bool SetControlText(const std::string& id, const std::string& text);
bool SetControlAlpha(const std::string& id, int alpha);
bool SetControlVisible(const std::string& id, bool visible);
bool IsControlVisible(const std::string& id);
void EnableControl(const std::string& id, bool enable);
bool IsControlEnabled(const std::string& id);
void SetElementAlpha(CAIFrontendElement* element, int alpha);
CEntity* GetMouseCursorEntity();
// Opens a web address or file in the user's browser (off under ZEPHON_NO_BROWSER).
void OpenURL(const std::string& text);
