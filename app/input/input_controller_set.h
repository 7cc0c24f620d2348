// The three input controllers (keyboard, mouse, joystick) with their bindings, loaded from and
// saved into the options' Controls element, and the per-frame filling of the action block.
#pragma once

#include "app/input/action_states.h"
#include "core/singleton.h"

#include <memory>

class CInputControllerKeyboard;
class CInputControllerMouse;
class CInputControllerJoystick;

class CInputControllerSet : public tmSingleton<CInputControllerSet>
{
  public:
    CInputControllerSet();
    // Saves the bindings into the options (when Init ran), then clears and deletes the
    // controllers. Runs before the options file is written, so the file keeps the bindings.
    ~CInputControllerSet();
    CInputControllerSet(const CInputControllerSet&) = delete;
    CInputControllerSet& operator=(const CInputControllerSet&) = delete;

    // Creates the keyboard, mouse and joystick controllers over the input manager's devices,
    // each with its default bindings, then loads the bindings from the options.
    bool Init();
    // Fills the block from the devices, unless the left Alt key is held or the block's
    // bDisplayToggle is set.
    void Update(tActionStates& block);
    // Reads the bindings from the options' Controls element; without one the bindings stay.
    void Load();
    // Writes the bindings into the options' Controls element, creating what is missing.
    void Save();

    bool IsInitialised() const { return m_pKeyboard != nullptr; }
    CInputControllerKeyboard* GetKeyboard() const { return m_pKeyboard.get(); }
    CInputControllerMouse* GetMouse() const { return m_pMouse.get(); }
    CInputControllerJoystick* GetJoystick() const { return m_pJoystick.get(); }

  private:
    std::unique_ptr<CInputControllerKeyboard> m_pKeyboard;
    std::unique_ptr<CInputControllerMouse> m_pMouse;
    std::unique_ptr<CInputControllerJoystick> m_pJoystick;
};
