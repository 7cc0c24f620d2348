#include "app/global_options.h"

#include "core/debug_log.h"
#include "core/xml.h"

enGlobalOptions::enGlobalOptions() { CDebugLog::Instance()->SetLevelSource(&iDebugInfoLevel); }

enGlobalOptions::~enGlobalOptions() { CDebugLog::Instance()->SetLevelSource(nullptr); }

void enGlobalOptions::ResetEngineFields()
{
    bRenderBoundingBoxes = false;
    bRenderBoundingSpheres = false;
    bRenderCollisions = false;
    p3LightVector = {-1.0f, -1.0f, -0.5f};
    bActivateJoystick = false;
    fMouseSensivity = 0.6f;
    fKeyboardSensivity = 1.5f;
    fJoystickSensivity = 1.0f;
    iMusicVolume = 100;
    iSoundVolume = 100;
    bMute = false;
    bMuteWhileInactive = false;
    iDebugInfoLevel = 1;
    m_pControls.reset();
}

void enGlobalOptions::ReadFromXml(const enXml& root)
{
    ResetEngineFields();
    root.GetBoolValue("bRenderBoundingBoxes", bRenderBoundingBoxes);
    root.GetBoolValue("bRenderBoundingSpheres", bRenderBoundingSpheres);
    root.GetBoolValue("bRenderCollisions", bRenderCollisions);
    root.GetVector3Value("p3LightVector", p3LightVector);
    root.GetBoolValue("bActivateJoystick", bActivateJoystick);
    root.GetFloatValue("fMouseSensivity", fMouseSensivity);
    root.GetFloatValue("fKeyboardSensivity", fKeyboardSensivity);
    root.GetFloatValue("fJoystickSensivity", fJoystickSensivity);
    root.GetIntValue("iMusicVolume", iMusicVolume);
    root.GetIntValue("iSoundVolume", iSoundVolume);
    root.GetBoolValue("bMute", bMute);
    root.GetIntValue("iDebugInfoLevel", iDebugInfoLevel);
    if (const enXml* controls = root.FindChild("Controls"))
        m_pControls.reset(controls->Clone());
}

void enGlobalOptions::WriteToXml(enXml& root) const
{
    root.SetBoolValue("bRenderBoundingBoxes", bRenderBoundingBoxes);
    root.SetBoolValue("bRenderBoundingSpheres", bRenderBoundingSpheres);
    root.SetBoolValue("bRenderCollisions", bRenderCollisions);
    root.SetVector3Value("p3LightVector", p3LightVector);
    root.SetBoolValue("bActivateJoystick", bActivateJoystick);
    root.SetFloatValue("fMouseSensivity", fMouseSensivity);
    root.SetFloatValue("fKeyboardSensivity", fKeyboardSensivity);
    root.SetFloatValue("fJoystickSensivity", fJoystickSensivity);
    root.SetIntValue("iMusicVolume", iMusicVolume);
    root.SetIntValue("iSoundVolume", iSoundVolume);
    root.SetBoolValue("bMute", bMute);
    root.SetIntValue("iDebugInfoLevel", iDebugInfoLevel);
    if (m_pControls)
        root.AppendChild(m_pControls->Clone());
}
