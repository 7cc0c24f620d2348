// The intro made of pictures listed in an ini file beside the data ("[Images]", "Image0=...",
// "Image1=...", up to the first missing number): each picture becomes the texture of the
// owner's own model and is faded from and to black by the owner's colour. A key or button press
// shortens a picture; after the last one the scene is reset and sSceneToStart loaded.
#pragma once

#include "frontend/dialog.h"
#include "frontend/intro_screen_timing.h"

#include <string>
#include <vector>

class CAIExternalIntroDialog : public CAIDialog
{
  public:
    explicit CAIExternalIntroDialog(const enXml* element);
    ~CAIExternalIntroDialog() override = default;

    void Tick() override;

    std::vector<std::string> m_Pictures; // resolved against the ini file
    CIntroScreenTiming m_Timing;
    std::string m_sSceneToStart = "StartUp.xml";
    int m_iPictureIndex = 0;
    bool m_bNextPictureWanted = true;
    int m_iPictureTicks = 0;
};
