#include "app/global_options.h"

#include "core/debug_log.h"
#include "core/xml.h"
#include "platform/ascii.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kDefaultMouseSensitivity = 0.6f;
constexpr float kDefaultKeyboardSensitivity = 1.5f;
constexpr float kDefaultJoystickSensitivity = 1.0f;
constexpr plat::Vec3 kDefaultLightVector{-1.0f, -1.0f, -0.5f};

// A float option within low..high: a value that is no number takes its default, one beyond a
// bound (infinities too) the bound; a line names the value taken instead.
void KeepFloatInRange(const std::string& file, const char* key, float& value, float low, float high,
                      float fallback)
{
    const float kept = std::isnan(value) ? fallback : std::clamp(value, low, high);
    if (kept == value)
        return;
    CDebugLog::Instance()->Print(1, "Warning! \"%s\": %s is %g, outside %g..%g; %g is taken instead.",
                                 file.c_str(), key, static_cast<double>(value), static_cast<double>(low),
                                 static_cast<double>(high), static_cast<double>(kept));
    value = kept;
}

void KeepIntInRange(const std::string& file, const char* key, int& value, int low, int high)
{
    const int kept = std::clamp(value, low, high);
    if (kept == value)
        return;
    CDebugLog::Instance()->Print(1, "Warning! \"%s\": %s is %i, outside %i..%i; %i is taken instead.",
                                 file.c_str(), key, value, low, high, kept);
    value = kept;
}

} // namespace

enGlobalOptions::enGlobalOptions() { CDebugLog::Instance()->SetLevelSource(&iDebugInfoLevel); }

enGlobalOptions::~enGlobalOptions() { CDebugLog::Instance()->SetLevelSource(nullptr); }

void enGlobalOptions::ResetEngineFields()
{
    bRenderBoundingBoxes = false;
    bRenderBoundingSpheres = false;
    bRenderCollisions = false;
    p3LightVector = kDefaultLightVector;
    bActivateJoystick = false;
    fMouseSensivity = kDefaultMouseSensitivity;
    fKeyboardSensivity = kDefaultKeyboardSensitivity;
    fJoystickSensivity = kDefaultJoystickSensitivity;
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

void enGlobalOptions::KeepSwitchReadable(const std::string& file, const enXml& root, const char* key,
                                         bool& value, bool fallback)
{
    const enXml* child = root.FindChild(key);
    std::string text;
    if (!child || !child->GetOwnStringValue(text) || plat::EqualsNoCaseAscii(text, "true") ||
        plat::EqualsNoCaseAscii(text, "false"))
        return;
    value = fallback;
    CDebugLog::Instance()->Print(
        1, "Warning! \"%s\": %s is \"%.40s\", neither true nor false; %s is taken instead.", file.c_str(),
        key, text.c_str(), fallback ? "true" : "false");
}

void enGlobalOptions::KeepInRange(const std::string& file, const enXml& root)
{
    KeepSwitchReadable(file, root, "bRenderBoundingBoxes", bRenderBoundingBoxes, false);
    KeepSwitchReadable(file, root, "bRenderBoundingSpheres", bRenderBoundingSpheres, false);
    KeepSwitchReadable(file, root, "bRenderCollisions", bRenderCollisions, false);
    KeepSwitchReadable(file, root, "bActivateJoystick", bActivateJoystick, false);
    KeepSwitchReadable(file, root, "bMute", bMute, false);
    KeepFloatInRange(file, "fMouseSensivity", fMouseSensivity, kMinSensitivity, kMaxSensitivity,
                     kDefaultMouseSensitivity);
    KeepFloatInRange(file, "fKeyboardSensivity", fKeyboardSensivity, kMinSensitivity, kMaxSensitivity,
                     kDefaultKeyboardSensitivity);
    KeepFloatInRange(file, "fJoystickSensivity", fJoystickSensivity, kMinSensitivity, kMaxSensitivity,
                     kDefaultJoystickSensitivity);
    // Kept but unused: only a vector that is no vector of numbers is replaced.
    const plat::Vec3 light = p3LightVector;
    if (!std::isfinite(light.x) || !std::isfinite(light.y) || !std::isfinite(light.z))
    {
        p3LightVector = kDefaultLightVector;
        CDebugLog::Instance()->Print(
            1, "Warning! \"%s\": p3LightVector is %g,%g,%g, not finite; %g,%g,%g is taken instead.",
            file.c_str(), static_cast<double>(light.x), static_cast<double>(light.y),
            static_cast<double>(light.z), static_cast<double>(p3LightVector.x),
            static_cast<double>(p3LightVector.y), static_cast<double>(p3LightVector.z));
    }
    KeepIntInRange(file, "iMusicVolume", iMusicVolume, 0, 100);
    KeepIntInRange(file, "iSoundVolume", iSoundVolume, 0, 100);
}
