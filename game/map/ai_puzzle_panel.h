// The side panel of the picture puzzle: hidden for a while, then it slides in at the bottom (or
// the top) of the screen and shows "Collected %i/%i" and the hint button, which fills over time
// and can be pressed when full; its arrow button sends it to the other edge. It leaves once the
// picture is complete. Everything about the puzzle comes from the broker.
#pragma once

#include "frontend/dialog.h"
#include "platform/vec.h"

#include <string>

class CAIPuzzlePanel : public CAIDialog
{
  public:
    static constexpr int kHidden = 0, kSlideIn = 1, kShown = 2, kSlideOut = 3;
    static constexpr float kScreenHeight = 480.0f;

    explicit CAIPuzzlePanel(const enXml* element);

    void Tick() override;

    // Whether the panel shows a picture of its own (its ground, a button, a bar) at `point` on
    // the 640 by 480 screen: a click there is the panel's, never the board's under it.
    bool Covers(const plat::Vec2& point) const;

    // `templ` with its first two integer fields filled in; safe whatever the template holds.
    static std::string FormatCounts(const std::string& templ, int first, int second);

    int m_iPanelMoveTime = 10;     // ticks per slide, at least 1
    float m_fMoveAmount = 100.0f;  // how far a slide moves along y
    float m_fHintProgress = 90.0f; // 0..100
    int m_iHiddenStateTime = 100;  // ticks
    float m_fHintRefillStep = 1.0f; // progress per tick
    bool m_bBottom = true;

    int m_iState = kHidden;
    int m_iStateTicks = 0;
    bool m_bPuzzleComplete = false;
    int m_iBalloonID = -1; // the hint-ready balloon, -1 when none

  private:
    void SetState(int state);
    void StepState();
    void MoveY(float dy);
    void DeleteBalloon();
    void ShowBalloon();
    void FaceCentre();
};
