// The timing of one intro screen, shared by both intro dialogs: blank for iBlankDelay ticks,
// fading in over iFadeTime, held for iScreenDelay, fading out over iFadeTime; and how a key
// press shortens it. Integer arithmetic throughout.
#pragma once

class enXml;

class CIntroScreenTiming
{
  public:
    // Reads iScreenDelay, iBlankDelay and iFadeTime; a fade time below 1 (it divides) becomes 1
    // with a warning naming the document.
    void Read(const enXml* element);

    // The level 0..255 at screen tick t; -1 once the screen has ended. The external intro lets
    // a screen end one tick later (`endAfterLast`).
    int Level(int t, bool endAfterLast) const;
    // The screen tick after a key press at tick t, with a video playing or not.
    int Skip(int t, bool videoPlaying) const;

    int m_iScreenDelay = 30;
    int m_iBlankDelay = 0;
    int m_iFadeTime = 10;
};

// Whether a key message arrived or a mouse or joystick button was newly pressed this tick.
bool IntroKeyPressed();
// Whether a full-window video is playing.
bool IntroVideoPlaying();
