// The engine's options: volumes and mute, input sensitivities and the joystick switch, a light
// direction kept but unused, the debug-log level, the debug drawing switches and a copy of the
// control bindings. One process-wide object; the game's class (gaGlobalOptions) adds its own
// fields and does the loading and saving of "\Options.xml" in the per-user folder.
#pragma once

#include "core/singleton.h"
#include "core/xml.h"
#include "platform/vec.h"

#include <memory>
#include <string>



class enGlobalOptions : public tmSingletonGI<enGlobalOptions>
{
  public:
    // A sensitivity scales the axes' counts into cursor pixels: at 0 the cursor would not move,
    // and beyond 10 a single count jumps it across much of the screen.
    static constexpr float kMinSensitivity = 0.05f;
    static constexpr float kMaxSensitivity = 10.0f;

    enGlobalOptions();
    ~enGlobalOptions() override;

    virtual void Save() = 0;
    virtual void Load() = 0;

    // Resets every engine field to its default, then reads those the element holds (a missing
    // child keeps the default) and keeps a copy of its "Controls" child when there is one.
    void ReadFromXml(const enXml& root);
    // Takes every value read from `file` (whose document is `root`) into the range its user can
    // carry: the switches "true" or "false" (a number or an empty text is neither), the
    // sensitivities finite and within kMinSensitivity..kMaxSensitivity, the light vector finite,
    // the volumes within their sliders' 0..100. One log line per value taken instead; the next
    // save writes the corrected value.
    void KeepInRange(const std::string& file, const enXml& root);
    // The switch `key` of `root` back to `fallback`, with its log line, when its text is neither
    // "true" nor "false" in any case.
    static void KeepSwitchReadable(const std::string& file, const enXml& root, const char* key, bool& value,
                                   bool fallback);
    // Appends the engine fields in their fixed order, then a copy of the Controls element.
    void WriteToXml(enXml& root) const;
    void ResetEngineFields();

    bool bRenderBoundingBoxes = false;
    bool bRenderBoundingSpheres = false;
    bool bRenderCollisions = false;
    plat::Vec3 p3LightVector{-1.0f, -1.0f, -0.5f};
    bool bActivateJoystick = false;
    float fMouseSensivity = 0.6f;
    float fKeyboardSensivity = 1.5f;
    float fJoystickSensivity = 1.0f;
    int iMusicVolume = 100;
    int iSoundVolume = 100;
    bool bMute = false;
    bool bMuteWhileInactive = false; // set by the frame while the window is inactive; not stored
    int iDebugInfoLevel = 1;         // the debug log reads it at every message
    // The bindings as the controller set last wrote them (its "Controls" element), or null.
    std::unique_ptr<enXml> m_pControls;
};
