// The controller set: building the controllers, the frame update, loading and saving.
#include "app/input/input_controller_set.h"

#include "app/global_options.h"
#include "app/input/input_controller_joystick.h"
#include "app/input/input_controller_keyboard.h"
#include "app/input/input_controller_mouse.h"
#include "app/input/input_manager.h"
#include "core/xml.h"

namespace
{

enGlobalOptions* Options()
{
    return enGlobalOptions::s_pInstance ? enGlobalOptions::s_pInstance : enGlobalOptions::Instance();
}

} // namespace

CInputControllerSet::CInputControllerSet() = default;

CInputControllerSet::~CInputControllerSet()
{
    if (IsInitialised())
        Save();
    for (CInputController* controller :
         {static_cast<CInputController*>(m_pKeyboard.get()), static_cast<CInputController*>(m_pMouse.get()),
          static_cast<CInputController*>(m_pJoystick.get())})
        if (controller)
            controller->Clear();
}

bool CInputControllerSet::Init()
{
    CInputManager* input = CInputManager::Instance();
    m_pKeyboard = std::make_unique<CInputControllerKeyboard>(input->GetKeyboard());
    m_pKeyboard->SetDefaults();
    m_pMouse = std::make_unique<CInputControllerMouse>(input->GetMouse());
    m_pMouse->SetDefaults();
    m_pJoystick = std::make_unique<CInputControllerJoystick>(input->GetJoystick());
    m_pJoystick->SetDefaults();
    Load();
    return true;
}

void CInputControllerSet::Update(tActionStates& block)
{
    if (block.bDisplayToggle || CInputManager::Instance()->IsLeftAltDown())
        return;
    if (m_pKeyboard)
        m_pKeyboard->Update(block);
    if (m_pMouse)
        m_pMouse->Update(block);
    if (m_pJoystick)
        m_pJoystick->Update(block);
}

void CInputControllerSet::Load()
{
    enGlobalOptions* options = Options();
    if (!options || !options->m_pControls)
        return;
    const enXml& controls = *options->m_pControls;
    for (CInputController* controller :
         {static_cast<CInputController*>(m_pKeyboard.get()), static_cast<CInputController*>(m_pMouse.get()),
          static_cast<CInputController*>(m_pJoystick.get())})
        if (controller)
            if (const enXml* element = controls.FindChild(controller->GetElementName()))
                controller->Load(*element);
}

void CInputControllerSet::Save()
{
    enGlobalOptions* options = Options();
    if (!options)
        return;
    if (!options->m_pControls)
        options->m_pControls = std::make_unique<enXml>("Controls");
    enXml& controls = *options->m_pControls;
    for (CInputController* controller :
         {static_cast<CInputController*>(m_pKeyboard.get()), static_cast<CInputController*>(m_pMouse.get()),
          static_cast<CInputController*>(m_pJoystick.get())})
        if (controller)
        {
            enXml* element = controls.FindChild(controller->GetElementName());
            if (!element)
                element = controls.AddChild(controller->GetElementName());
            controller->Save(*element);
        }
}
