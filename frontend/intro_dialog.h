// The intro: a dialog that shows a sequence of start-up screens, each an entity made from its
// own entity file, faded in, held and faded out by its alpha; a key or button press shortens a
// screen. After the last screen it posts a scene reset and the load of sSceneToStart and kills
// its owner.
#pragma once

#include "frontend/dialog.h"
#include "frontend/intro_screen_timing.h"

#include <cstdint>
#include <string>
#include <vector>

class CEntity;

class CAIIntroDialog : public CAIDialog
{
  public:
    explicit CAIIntroDialog(const enXml* element);
    ~CAIIntroDialog() override = default;

    void Tick() override;

    std::vector<std::string> m_Screens; // entity files, resolved against the XML's document
    CIntroScreenTiming m_Timing;
    std::string m_sSceneToStart = "StartUp.xml";
    int m_iScreenIndex = 0;
    CEntity* m_pScreenEntity = nullptr;
    std::int32_t m_iScreenEntityID = -1;
    int m_iScreenTicks = 0;

  private:
    void NextScreen();
};

// The last step of both intros: reset the scene, load the next one, kill the intro's owner.
void FinishIntro(CAIDialog* intro, const std::string& sceneToStart);
