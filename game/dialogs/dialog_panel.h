// What the game's sliding dialogs share: their panel keys, the slide of the owner entity along y
// between its resting height and a height A above it, the "Fade Screen" child that dims the
// scene behind the panel in step with the slide, the open and close sounds, and the two habits
// of every game dialog: reading the tick's button presses and testing newly pressed keys. A
// dialog holds one panel and calls its opening and closing steps once per tick from its own
// states.
#pragma once

#include <functional>
#include <string>

class CAIDialog;
class CEntity;
class enXml;

class CDialogPanel
{
  public:
    // The height an open panel rests at; a closed one is A above it.
    static constexpr float kRestY = 239.6f;
    // DirectInput scan codes of the keys the dialogs react to.
    static constexpr int kKeyEscape = 1, kKeySpace = 57, kKeyPause = 197;

    // How a dialog treats its "Fade Screen" while it opens.
    enum class eFade
    {
        None,  // the dialog has none (its alpha is never touched)
        Alpha, // its alpha follows the slide; it is not shown explicitly
        Shown, // it is shown at the start and its alpha follows the slide
    };

    // Reads iPanelMoveTime, fMoveAmount, sWindowAppearSound, sWindowHideSound and, with
    // `fadeKeys`, iFadeWindowStartAlpha and iFadeWindowEndAlpha from the behaviour's element;
    // missing keys keep their defaults.
    void ReadKeys(const enXml* element, bool fadeKeys);

    // One tick of the slide in. On its first tick `firstSteps` runs, then the set-up: the owner
    // (and the "Fade Screen" when `fade` is Shown) is shown, the dialog becomes the current one,
    // the appear sound plays. True on the tick the panel is open (the step counter is then 0).
    bool Open(CAIDialog& dialog, eFade fade, const std::function<void()>& firstSteps = {});
    // One tick of the slide out: the hide sound on the first, then T steps of movement. True on
    // the tick after them (or at once when T is 0), when the caller runs its finish.
    bool Close(CEntity* owner, bool fade);
    // The finish every panel shares: the owner (and the "Fade Screen", back at alpha S, when
    // `fade`) hidden and no dialog current any more.
    void Finish(CEntity* owner, bool fade) const;

    // The opening and closing curves at step k of T: the owner's y and the "Fade Screen" alpha.
    float OpeningY(int k) const;
    int OpeningAlpha(int k) const;
    float ClosingY(int k) const;
    int ClosingAlpha(int k) const;
    // The share of the way two panels have swapped places at step k of T (0 to about 1); a
    // slide too short for the curve (T below 4) is at its end at once.
    static float SwapShare(int k, int T);

    // The owner's "Fade Screen" child (exact name), or null.
    static CEntity* FadeScreen(const CEntity* owner);
    // Sets the "Fade Screen" alpha (not its children's); nothing without one.
    static void SetFadeAlpha(const CEntity* owner, int alpha);
    static void ShowFadeScreen(const CEntity* owner, bool show);
    // Shows or hides an entity and passes that on to its children; nothing for null.
    static void Show(CEntity* entity, bool show);
    // The y of an entity's local position.
    static void SetY(CEntity* entity, float y);
    static float GetY(const CEntity* entity);
    // Plays a sound by name; an empty name plays nothing.
    static void PlaySound(const std::string& name);
    // Whether the key went down in this poll (it was up in the previous one).
    static bool KeyPressed(int code);
    // Hands the argument of every ButtonPressed message of this tick to `handler`, in order.
    static void ForEachButtonPress(const std::function<void(const std::string& id)>& handler);

    // Changes the state and starts its step counter afresh.
    void SetState(int state)
    {
        m_iState = state;
        m_iStep = 0;
    }

    int m_iState = 0;
    int m_iStep = 0;            // ticks spent in the current state
    int m_iPanelMoveTime = 0;   // T, in ticks
    float m_fMoveAmount = 0.0f; // A, along y
    std::string m_sWindowAppearSound;
    std::string m_sWindowHideSound;
    int m_iFadeWindowStartAlpha = 255; // S: the "Fade Screen" while the panel is closed
    int m_iFadeWindowEndAlpha = 255;   // E: while it is open
};
